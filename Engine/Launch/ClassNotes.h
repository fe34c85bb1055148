#pragma once
// What the designer tools say of a class beyond its reflection: a one-line description of
// the class and, for each property, a one-line description and the unit its number is in.
// `duskward classes --all` and the level schema show them. The notes live beside the code
// that knows the classes (the engine's here, the game module's in the module, the
// Blueprints' variables with the content graphs that read them), never in the reflection.
//
//     static FClassNotesRegistrant MonsterNotes("Monster", "A monster that wanders, chases and flees",
//         {{"PainThreshold", "s", "Pain at which it runs away"}, ...});
//
// Classes and properties are named as reflected ("Monster", "Monster_C" for a Blueprint's
// variables). Header-only, so a library can register notes without linking the launcher.
#include "Core/CoreMinimal.h"

#include <initializer_list>

struct FPropertyNote
{
    /// The unit of the number ("cm", "degrees", "s", "cm/s", ...), or empty.
    FString Unit;
    FString Description;
};

struct FClassNote
{
    FString Description;
    TMap<FString, FPropertyNote> Properties;
};

struct FPropertyNoteEntry
{
    const char* Name;
    const char* Unit;
    const char* Description;
};

/// Every registered note by class name. Filled during static initialisation; never destroyed.
inline TMap<FString, FClassNote>& GetClassNotes()
{
    static auto& Notes = *new TMap<FString, FClassNote>;
    return Notes;
}

/// Registers (or extends) the notes of one class.
inline void RegisterClassNotes(const FString& ClassName, const FString& Description, std::initializer_list<FPropertyNoteEntry> Properties)
{
    FClassNote& Note = GetClassNotes()[ClassName];
    if (!Description.empty()) Note.Description = Description;
    for (const FPropertyNoteEntry& Entry : Properties) Note.Properties[Entry.Name] = {Entry.Unit, Entry.Description};
}

/// A static that registers one class's notes when the program starts.
struct FClassNotesRegistrant
{
    FClassNotesRegistrant(const char* ClassName, const char* Description, std::initializer_list<FPropertyNoteEntry> Properties)
    {
        RegisterClassNotes(ClassName, Description, Properties);
    }
};
