/*
 * Turns a level's JSON file into a checked FLevel, then puts that level's actors into a world.
 * Load walks the actors twice: the first pass gathers names and classes, so the second can check
 * property references to actors that stand later in the file. The player, the table of script
 * names and the script follow in that order, since each is checked against what came before.
 * Problems gather in one list, and a single error makes Load return none. Spawn relies on those
 * checks: it takes classes, names and property values from the FLevel as already valid.
 */
#include "Assets/LevelLoader.h"
#include "Assets/AssetRegistry.h"
#include "Core/NameSuggestion.h"
#include "Runtime/GameModeBase.h"
#include "Runtime/ShapeComponents.h"
#include "Runtime/World.h"
#include "Runtime/WorldLimits.h"

#include <algorithm>
#include <string>

#include <cmath>
#include <unordered_set>

// The pawn class is read from the game mode's class default object, so no game mode is created
// here. The static_cast does not check anything: GameModeClass must be null or derive from
// AGameModeBase. bPawnClassRefused is left at false.
FLevelLoadOptions FLevelLoader::OptionsFor(const FGameSettings& Settings)
{
    FLevelLoadOptions Options;
    Options.bHasGameMode = Settings.GameModeClass != nullptr;
    Options.bGameModeRefused = Settings.bGameModeRefused;
    if (Settings.GameModeClass) Options.DefaultPawnClass = static_cast<const AGameModeBase*>(Settings.GameModeClass->GetDefaultObject())->DefaultPawnClass;
    return Options;
}

// The first reason that applies is returned, and an empty string means the class can be placed.
// Each text starts with the class name, so a caller can put it straight after the place of the
// problem.
FString FLevelLoader::WhyNotPlaceable(const UClass& Class)
{
    if (!Class.IsChildOf(AActor::StaticClass())) return Class.GetName() + " is not an actor class";
    if (!Class.CanConstruct()) return Class.GetName() + " is abstract";
    if (Class.HasAnyClassFlags(CLASS_NotPlaceable)) return Class.GetName() + " is not placeable in a level";
    return {};
}

namespace
{
// The box that "extent" and "mass" size: the root component of the class's actors.
const UBoxComponent* FindRootBox(const UClass& Class)
{
    // The const_cast is there to call GetDefaultObject; the default object is only read. The
    // result is null for a class that is no actor, has no root or has another kind of root, and
    // ReadBox takes all three as having no box.
    const auto* Default = Cast<AActor>(const_cast<UClass&>(Class).GetDefaultObject());
    return Default ? Cast<UBoxComponent>(Default->RootComponent) : nullptr;
}

// The limit itself is allowed on both sides: -10000000 passes and 10000001 does not. A NaN
// coordinate fails as well, because every comparison with it is false.
bool IsWithinLevelBounds(const FVector& Value)
{
    return std::fabs(Value.X) <= FLevelLoader::MaxCoordinate && std::fabs(Value.Y) <= FLevelLoader::MaxCoordinate &&
           std::fabs(Value.Z) <= FLevelLoader::MaxCoordinate;
}

// The numbers are written out by hand, so this text has to change together with MaxCoordinate.
FString OutOfBoundsMessage() { return "every coordinate must be within -10000000 to 10000000 (100 km either way)"; }

// The working state of one Load call. It holds references to the document, file name, options and
// problem list, so it must not outlive them. Level.Actors, Labels and ActorProblems all run
// parallel to the JSON "actors" array: one index means the same actor in each. Load fills the
// fields by position, so their order here must match the initializer there.
struct FLevelReader
{
    const FContentDocument& Document;
    const FString& File;
    const FLevelLoadOptions& Options;
    FLoadProblems& Problems;
    FLevel Level;
    // Actor name to class. The class is null when it could not be read, and the first actor to use
    // a name keeps it.
    TMap<FString, UClass*> ActorClasses;
    // How messages name each actor: actors[2] "Crate", or just actors[2] when it has no usable
    // name.
    TArray<FString> Labels;
    /// Each actor's problems, so that both passes report them in file order.
    TArray<FLoadProblems> ActorProblems;
    // The list Error writes to. The actor passes point it at one actor's list and must set it back
    // to Problems afterwards, because ReadPlayer reports through it too.
    FLoadProblems* Current = &Problems;
    /// Class paths of broken assets already reported at an actor.
    std::unordered_set<FString> BrokenClassPaths;

    /// A problem at the place of Value in the file.
    void Error(const FJson& Value, const FString& Where, const FString& What) { Current->Error(File, Document.PlaceOf(Value), FContentJson::Describe(Where, What)); }

    // A class for placing, from a path; none with a problem.
    UClass* ReadClass(const FJson& Entry, const FString& Where, bool bRequired)
    {
        // A missing class is a problem for an actor but not for the player, who can keep the game
        // mode's pawn; both cases return null.
        if (!Entry.contains("class"))
        {
            if (bRequired) Error(Entry, FContentJson::At(Where, "class"), "missing");
            return nullptr;
        }
        const FJson& Value = Entry["class"];
        // The comma operator reports the problem and then yields null as the return value, in one
        // statement.
        if (!Value.is_string()) return Error(Value, FContentJson::At(Where, "class"), "expected a class path, got " + FContentJson::DescribeKind(Value)), nullptr;
        const FString Path = Value.get<FString>();
        // The asset's own problems go to the current actor's list, so they appear beside the actor
        // that first led to them.
        TResult<UClass*> Loaded = FAssetRegistry::Get().LoadClassOrExplain(Path, *Current);
        if (!Loaded)
        {
            // An asset that is there but broken has its own problems reported; the first actor
            // that places it says where it is used, and the others would only repeat that. A
            // path that names no class is a mistake at each place, and said at each.
            const bool bBrokenAsset = Loaded.GetError().ends_with(" cannot be loaded");
            // insert gives true only the first time a path is added, so three actors with the same
            // broken asset get one message here. The test depends on how the registry words its
            // error: if that ending changes, every use is reported again.
            if (!bBrokenAsset || BrokenClassPaths.insert(Path).second) Error(Value, FContentJson::At(Where, "class"), Loaded.GetError());
            return nullptr;
        }
        UClass* Class = *Loaded;
        // This applies to the player's class as well, so a level cannot ask for an abstract or
        // unplaceable pawn.
        const FString Refusal = FLevelLoader::WhyNotPlaceable(*Class);
        if (!Refusal.empty()) return Error(Value, FContentJson::At(Where, "class"), Refusal), nullptr;
        return Class;
    }

    // The context points into this reader and its document, so it must be used while both live. It
    // is complete only after ReadHeaders: before that, every reference would look unknown.
    FPropertyParseContext PropertyContext() const
    {
        FPropertyParseContext Context;
        Context.File = File;
        Context.Document = &Document;
        Context.Writer = EPropertyWriter::Instance;
        // Placed actors reference each other by name, whatever their order in the file.
        const TMap<FString, UClass*>* Classes = &ActorClasses;
        // A known name whose class could not be read returns a null class, not an error, so the
        // reference is not reported as naming no actor.
        Context.CheckReference = [Classes](const FString& Name) -> TResult<UClass*> {
            if (UClass* const* Class = Classes->Find(Name)) return *Class;
            TArray<FString> Known;
            for (const auto& Pair : *Classes) Known.Add(Pair.first);
            return FError{"no actor named \"" + Name + "\" in the level" + FNameSuggestion::DidYouMean(Name, Known)};
        };
        return Context;
    }

    // First pass: every actor's name and class, so that references can be checked.
    void ReadHeaders(const FJson& Actors)
    {
        // All the lists are made before the loop because Current points into this array; growing
        // it later could move the elements and leave that pointer dangling.
        ActorProblems.resize(Actors.size());
        for (size_t Index = 0; Index < Actors.size(); ++Index)
        {
            Current = &ActorProblems[Index];
            const FJson& Entry = Actors[Index];
            FString Label = "actors[" + std::to_string(Index) + "]";
            FLevelActor Actor;
            Actor.Index = int32(Index);
            Actor.Place = Document.PlaceOf(Entry);
            if (!Entry.is_object())
            {
                Error(Entry, Label, "expected an actor object, got " + FContentJson::DescribeKind(Entry));
                // An entry that is no object still gets a label and an empty actor. Without them,
                // every later actor would be matched with the wrong JSON entry in the second pass.
                Labels.Add(Label);
                Level.Actors.Add(Actor);
                continue;
            }
            if (!Entry.contains("name")) Error(Entry, FContentJson::At(Label, "name"), "missing");
            else if (!Entry["name"].is_string() || Entry["name"].get<FString>().empty())
                Error(Entry["name"], FContentJson::At(Label, "name"), "expected a name, got " + FContentJson::Excerpt(Entry["name"]));
            else
            {
                // The name is kept even when it is refused below, so that later messages about
                // this actor can show it.
                Actor.Name = Entry["name"].get<FString>();
                Label += " \"" + Actor.Name + "\"";
                if (Actor.Name == FScriptNames::PlayerName) Error(Entry["name"], FContentJson::At(Label, "name"), "\"Player\" is the player's pawn; choose another name");
                else if (ActorClasses.Contains(Actor.Name)) Error(Entry["name"], FContentJson::At(Label, "name"), "another actor already has this name");
            }
            // The class is read even when the name is wrong, so both mistakes are reported in one
            // load.
            Actor.Class = ReadClass(Entry, Label, true);
            // With two actors named "Door", references are checked against the first one's class.
            // The second is already reported as a duplicate.
            if (!Actor.Name.empty() && !ActorClasses.Contains(Actor.Name)) ActorClasses.Add(Actor.Name, Actor.Class);
            Labels.Add(Label);
            Level.Actors.Add(Actor);
        }
        Current = &Problems;
    }

    // Both keys are skipped when the class could not be read, since that is already reported. Each
    // key reports only its first failing check, starting with whether the class has a suitable
    // box. A key that is absent or refused leaves its optional empty.
    void ReadBox(const FJson& Entry, const FString& Label, FLevelActor& Actor)
    {
        const UBoxComponent* Box = Actor.Class ? FindRootBox(*Actor.Class) : nullptr;
        if (Entry.contains("extent") && Actor.Class)
        {
            TResult<FVector> Extent = FContentJson::ReadVector(Entry["extent"]);
            const FJson& Value = Entry["extent"];
            // The limit is cast to int64 for the message because std::to_string would print a
            // float with six decimals. A half size equal to the limit is accepted.
            if (!Box) Error(Value, FContentJson::At(Label, "extent"), Actor.Class->GetName() + " has no box to size (its root is not a box component)");
            else if (!Extent) Error(Value, FContentJson::At(Label, "extent"), Extent.GetError());
            else if (Extent->X <= 0.f || Extent->Y <= 0.f || Extent->Z <= 0.f) Error(Value, FContentJson::At(Label, "extent"), "every half size must be more than 0");
            else if (std::max({Extent->X, Extent->Y, Extent->Z}) > FWorldLimits::MaxHalfSize)
                Error(Value, FContentJson::At(Label, "extent"), "every half size must be at most " + std::to_string(int64(FWorldLimits::MaxHalfSize)) + " units (1 km)");
            else Actor.Extent = *Extent;
        }
        if (Entry.contains("mass") && Actor.Class)
        {
            TResult<float> Mass = FContentJson::ReadFloat(Entry["mass"]);
            const FJson& Value = Entry["mass"];
            // Testing Box first guards the access to its BodyInstance. A mass of 0 passes and is
            // stored as a given value, which differs from leaving the key out.
            if (!Box || !Box->BodyInstance.bSimulatePhysics)
                Error(Value, FContentJson::At(Label, "mass"), Actor.Class->GetName() + " has no simulated box to weigh");
            else if (!Mass) Error(Value, FContentJson::At(Label, "mass"), Mass.GetError());
            else if (*Mass < 0.f) Error(Value, FContentJson::At(Label, "mass"), "the mass cannot be negative (0 derives it from the volume)");
            else if (*Mass > FWorldLimits::MaxMassInKg)
                Error(Value, FContentJson::At(Label, "mass"), "must be at most " + std::to_string(int64(FWorldLimits::MaxMassInKg)) + " kg");
            else Actor.Mass = *Mass;
        }
    }

    // Reading stops at the first bad tag, so one array gives at most one problem. A tag listed
    // twice is added once.
    void ReadTags(const FJson& Tags, const FString& Where, FLevelActor& Actor)
    {
        if (!Tags.is_array()) return Error(Tags, Where, "expected an array of names, got " + FContentJson::Excerpt(Tags));
        for (const FJson& Tag : Tags)
        {
            if (!Tag.is_string() || Tag.get<FString>().empty()) return Error(Tag, Where, "expected a name, got " + FContentJson::Excerpt(Tag));
            Actor.Tags.AddUnique(FName(Tag.get<FString>()));
        }
    }

    // Refuses more actors that work every frame than a level may hold, naming the first one
    // past the limit.
    void CheckBusyActors(const FJson& Actors)
    {
        int32 Busy = 0;
        const FLevelActor* FirstPast = nullptr;
        for (const FLevelActor& Actor : Level.Actors)
        {
            // Actors whose class could not be read are not counted; their own problem already
            // fails the load.
            const auto* Default = Actor.Class ? Cast<AActor>(Actor.Class->GetDefaultObject()) : nullptr;
            if (!Default) continue;
            const auto* Root = Cast<UPrimitiveComponent>(Default->RootComponent);
            // An actor that both ticks and has a simulated root counts once. Only the root
            // component is looked at for physics.
            if (!Default->PrimaryActorTick.bCanEverTick && !(Root && Root->BodyInstance.bSimulatePhysics)) continue;
            // Counting goes on past the limit so the message can give the full total: with 5003
            // busy actors, FirstPast is the 5001st and Busy ends at 5003.
            if (++Busy == FLevelLoader::MaxBusyActors + 1) FirstPast = &Actor;
        }
        if (!FirstPast) return;
        // This goes straight to Problems, while the actors' own lists are appended at the end of
        // ReadBodies, so it is printed ahead of them.
        Problems.Error(File, Document.PlaceOf(Actors[size_t(FirstPast->Index)]),
                       "actors: " + std::to_string(Busy) + " actors tick or are simulated every frame (" + Labels[FirstPast->Index] + ", a " +
                           FirstPast->Class->GetName() + ", is one past the limit); a level may hold at most " + std::to_string(FLevelLoader::MaxBusyActors) +
                           ", so that it plays at a useful speed");
    }

    // Second pass: placement, shape and properties.
    void ReadBodies(const FJson& Actors)
    {
        for (int32 Index = 0; Index < Level.Actors.Num(); ++Index)
        {
            const FJson& Entry = Actors[size_t(Index)];
            if (!Entry.is_object()) continue;
            // The same list the first pass used for this actor, so the problems of both passes end
            // up together.
            Current = &ActorProblems[Index];
            const FString& Label = Labels[Index];
            FLevelActor& Actor = Level.Actors[Index];
            FContentJson::CheckKeys(Entry, {"class", "name", "location", "rotation", "extent", "mass", "tags", "properties"}, File, Label, *Current, &Document);
            // An actor without a root component has no place; a position for it would be lost.
            const auto* Default = Actor.Class ? Cast<AActor>(Actor.Class->GetDefaultObject()) : nullptr;
            // When the class could not be read, Default is null and nothing is said here, as the
            // root cannot be known.
            for (const char* Key : {"location", "rotation"})
                if (Entry.contains(Key) && Default && !Default->RootComponent)
                    Error(Entry[Key], FContentJson::At(Label, Key), Actor.Class->GetName() + " has no root component to place");
            if (Entry.contains("location"))
            {
                TResult<FVector> Location = FContentJson::ReadVector(Entry["location"]);
                if (!Location) Error(Entry["location"], FContentJson::At(Label, "location"), Location.GetError());
                else if (!IsWithinLevelBounds(*Location)) Error(Entry["location"], FContentJson::At(Label, "location"), OutOfBoundsMessage());
                else Actor.Location = *Location;
            }
            if (Entry.contains("rotation"))
            {
                TResult<FRotator> Rotation = FContentJson::ReadRotator(Entry["rotation"]);
                if (Rotation) Actor.Rotation = *Rotation;
                else Error(Entry["rotation"], FContentJson::At(Label, "rotation"), Rotation.GetError());
            }
            ReadBox(Entry, Label, Actor);
            if (Entry.contains("tags")) ReadTags(Entry["tags"], FContentJson::At(Label, "tags"), Actor);
            // Without a class there is nothing to check the properties against, and the missing
            // class is already reported.
            if (Entry.contains("properties") && Actor.Class)
                ParsePropertyObject(*Actor.Class, Entry["properties"], PropertyContext(), FContentJson::At(Label, "properties"), *Current, Actor.Properties);
        }
        Current = &Problems;
        // Joining the lists by index puts the problems in file order. Append also drops repeats,
        // so an asset problem found through two actors remains once.
        for (const FLoadProblems& Found : ActorProblems) Problems.Append(Found);
    }

    void ReadPlayer(const FJson& Entry)
    {
        if (!Entry.is_object()) return Error(Entry, "player", "expected an object with \"class\" and \"properties\", got " + FContentJson::DescribeKind(Entry));
        FContentJson::CheckKeys(Entry, {"class", "properties"}, File, "player", Problems, &Document);
        FLevelPlayer Player;
        Player.Class = ReadClass(Entry, "player", false);
        // The game mode's pawn class serves here to check the properties. It is not stored in
        // Player.Class, which stays null to mean that the level asks for no class of its own.
        UClass* PawnClass = Player.Class ? Player.Class : Options.DefaultPawnClass;
        if (Entry.contains("properties"))
        {
            // If the level did name a class but it was refused, and there is no default, nothing
            // more is reported: the cause is already in the list.
            if (PawnClass)
                ParsePropertyObject(*PawnClass, Entry["properties"], PropertyContext(), "player: properties", Problems, Player.Properties);
            else if (!Entry.contains("class"))
                Error(Entry["properties"], "player: properties", "there is no pawn class to check them against: name one in \"class\"");
        }
        Level.Player = Player;
    }

    // Runs after the actors and the player are read and before the script is parsed, because
    // ParseScript checks its steps against Level.Names.
    void DeclareNames()
    {
        // An actor whose class could not be read keeps its name (with no class), so that steps
        // naming it add nothing to the class's own problem.
        for (const FLevelActor& Actor : Level.Actors)
            if (!Actor.Name.empty()) Level.Names.Add(Actor.Name, Actor.Class);
        // The level's own pawn class wins over the game mode's. It still needs a game mode to
        // count: a level that names a pawn class in a project without one gets the "no game mode"
        // reason below.
        UClass* PawnClass = Level.Player && Level.Player->Class ? Level.Player->Class : Options.DefaultPawnClass;
        if (Options.bHasGameMode && PawnClass) Level.Names.SetPlayer(PawnClass);
        // The refused game mode or pawn class is reported already; "Player" is known, with
        // no class, so steps naming it do not each repeat the cause.
        else if (Options.bGameModeRefused || Options.bPawnClassRefused) Level.Names.SetPlayer(nullptr);
        else if (!Options.bHasGameMode) Level.Names.SetNoPlayerReason("there is no player: the project settings name no game mode that exists");
        else Level.Names.SetNoPlayerReason("there is no player: the game mode names no pawn class");
    }
};
} // namespace

std::optional<FLevel> FLevelLoader::Load(const FString& File, const FLevelLoadOptions& Options, FLoadProblems& Problems)
{
    // Kept apart from the caller's list, which may already hold errors of other files; testing
    // that list would fail a level that has none itself.
    FLoadProblems Found;
    const std::optional<FContentDocument> Document = FContentJson::ReadObjectFile(File, "a level object with \"actors\"", Found);
    if (!Document)
    {
        Problems.Append(Found);
        return std::nullopt;
    }
    const FJson& Root = Document->GetRoot();
    // Problems and Current both start at Found, so whatever the reader reports is seen by the
    // HasErrors test at the end.
    FLevelReader Reader{*Document, File, Options, Found, {}, {}, {}, {}, &Found, {}};
    Reader.Level.File = File;
    // "$schema" names the level schema for editors; the loader checks the level itself.
    FContentJson::CheckKeys(Root, {"$schema", "player", "actors", "script"}, File, "", Found, &*Document);
    // A level without "actors" is accepted and simply has none.
    if (Root.contains("actors"))
    {
        const FJson& Actors = Root["actors"];
        if (!Actors.is_array()) Found.Error(File, Document->PlaceOf(Actors), "actors: expected an array of actors, got " + FContentJson::DescribeKind(Actors));
        else
        {
            // The order matters: the count needs the classes from the headers, and the bodies need
            // every name to be known.
            Reader.ReadHeaders(Actors);
            Reader.CheckBusyActors(Actors);
            Reader.ReadBodies(Actors);
        }
    }
    // Read after the actors, wherever it stands in the file, because the player's properties may
    // refer to them by name.
    if (Root.contains("player")) Reader.ReadPlayer(Root["player"]);
    Reader.DeclareNames();
    // The script is parsed even after earlier errors, so that its own problems show up in the same
    // load.
    if (Root.contains("script")) Reader.Level.Script = ParseScript(Root["script"], File, Reader.Level.Names, Found, &*Document);

    // Appended before the test so that warnings reach the caller even when the level loads.
    Problems.Append(Found);
    if (Found.HasErrors()) return std::nullopt;
    // Level is a member of Reader, which return would copy; std::move avoids copying all the
    // actors and the script.
    return std::move(Reader.Level);
}

// Expects a level that Load returned: every actor then has a class and a unique name. The steps
// run over all actors in turn, so each step can count on the one before being done for the whole
// level.
TResult<TArray<AActor*>> FLevelLoader::Spawn(UWorld& World, const FLevel& Level)
{
    // All names are tested before the first spawn, so a clash leaves the world untouched.
    for (const FLevelActor& Actor : Level.Actors)
        if (World.FindActorByName(FName(Actor.Name))) return FError{Level.File + ": an actor named \"" + Actor.Name + "\" is already in the world"};

    TArray<AActor*> Spawned;
    TMap<FString, AActor*> ByName;
    for (const FLevelActor& Desc : Level.Actors)
    {
        FActorSpawnParameters Params;
        Params.Name = FName(Desc.Name);
        // Deferred so that size, mass, tags and properties are in place before FinishSpawningActor
        // is called.
        Params.bDeferConstruction = true;
        AActor* Actor = World.SpawnActor(Desc.Class, Desc.Location, Desc.Rotation, Params);
        if (!Actor)
        {
            // Only a name the world still holds for a dying actor gets here; undo the rest.
            for (AActor* Done : Spawned) Done->Destroy();
            return FError{Level.File + ": actor \"" + Desc.Name + "\" could not be spawned"};
        }
        if (auto* Box = Cast<UBoxComponent>(Actor->RootComponent))
        {
            // Values the level does not give are left alone, so the box keeps those of its class.
            if (Desc.Extent) Box->SetBoxExtent(*Desc.Extent);
            if (Desc.Mass) Box->BodyInstance.MassInKg = *Desc.Mass;
        }
        for (const FName& Tag : Desc.Tags) Actor->Tags.AddUnique(Tag);
        // Added in file order, so Spawned[Index] belongs to Level.Actors[Index] when the
        // properties are applied.
        Spawned.Add(Actor);
        ByName.Add(Desc.Name, Actor);
    }

    // Holds ByName by reference, so it may be used only within this call. An unknown name resolves
    // to null.
    const FReferenceResolver Resolver = [&ByName](const FString& Name) -> UObject* {
        AActor* const* Found = ByName.Find(Name);
        return Found ? *Found : nullptr;
    };
    // A loop of its own because the first actor may refer to the last, which has to exist by then.
    for (int32 Index = 0; Index < Spawned.Num(); ++Index)
    {
        // The values were checked against these very classes and names when the file loaded.
        const FStatus Status = ApplyPropertyAssignments(Level.Actors[Index].Properties, Spawned[Index], Resolver);
        check(Status.IsOk());
    }
    // Also a separate loop: when the first actor is finished, every other one already has its
    // properties.
    for (AActor* Actor : Spawned) World.FinishSpawningActor(Actor);
    return Spawned;
}
