/*
 * Registers two actor classes under one script package and implements their behaviour for the
 * content tests. AContentTestActor publishes fields under differing access flags and records the
 * calls made on it, so a test can read the effects afterwards. AFinderTestActor reads two static
 * paths in its constructor, so a test has to set them before the object is made; the results stay
 * in its fields.
 */
#include "Engine/Assets/ContentTestClasses.h"
#include "Assets/ConstructorHelpers.h"
#include "Assets/Texture2D.h"
#include "CoreUObject/ClassReflection.h"
#include "Runtime/PlaceableActors.h"

namespace
{
UPackage* RegisterPackage_ContentTests()
{
    // Created on the first call and kept, so both classes get the same package whichever registers
    // first.
    static UPackage* Package = CreatePackage("/Script/ContentTests");
    return Package;
}

constexpr uint64 Anywhere = CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData;
constexpr FScriptPackage ContentTestsPackage{"/Script/ContentTests", &RegisterPackage_ContentTests};
} // namespace

IMPLEMENT_REFLECTED_CLASS(AContentTestActor, ContentTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
    REFLECT_FUNCTION(Poke, FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, "times", "strength");
    REFLECT_FUNCTION(Follow, FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, "target");
    REFLECT_FUNCTION(Secretly, FUNC_Final | FUNC_Native | FUNC_Public);
    REFLECT_PROPERTY(Count, Anywhere);
    REFLECT_PROPERTY(Speed, Anywhere);
    REFLECT_PROPERTY(bAwake, Anywhere);
    REFLECT_PROPERTY(DefaultsOnly, CPF_EditDefaultsOnly | CPF_BlueprintReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(InstanceOnly, CPF_Edit | CPF_DisableEditOnTemplate | CPF_PlainData);
    REFLECT_PROPERTY(Shown, CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_PlainData);
    REFLECT_PROPERTY(Scripted, CPF_BlueprintReadWrite | CPF_PlainData);
    REFLECT_PROPERTY(Internal, CPF_PlainData);
    REFLECT_PROPERTY(Friend, Anywhere);
    REFLECT_PROPERTY(Wall, Anywhere);
    REFLECT_PROPERTY(Friends, Anywhere);
    REFLECT_PROPERTY(Offset, CPF_EditAnywhere | CPF_BlueprintReadWrite);
}

IMPLEMENT_REFLECTED_CLASS(AFinderTestActor, ContentTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
}

AContentTestActor::AContentTestActor()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    Speed = 1.5f;
}

// Poke(3, 0.5f) adds 3 to Count and 1 to Pokes, and returns 1.5.
float AContentTestActor::Poke(int32 Times, float Strength)
{
    ++Pokes;
    Count += Times;
    return float(Times) * Strength;
}

// Appends without looking for duplicates: a property changed twice is listed twice.
void AContentTestActor::PostPropertyChange(const UProperty& Property) { ChangedProperties.Add(Property.GetFName()); }

void AContentTestActor::GetDebugDescription(FDebugDescription& Out) const
{
    Out.Add({"state", FString(bAwake ? "Awake" : "Asleep")});
    Out.Add({"Pokes", Pokes});
}

// Shared by all instances and kept between tests: a path left set makes later constructions run
// its finder too.
FString AFinderTestActor::ClassPath;
FString AFinderTestActor::TexturePath;

AFinderTestActor::AFinderTestActor()
{
    // An empty path skips its finder and leaves the field initialisers standing: a null class and
    // a false success flag.
    if (!ClassPath.empty())
    {
        const ConstructorHelpers::FClassFinder<AContentTestActor> Finder(ClassPath);
        FoundClass = Finder.Class;
        bClassFinderSucceeded = Finder.Succeeded();
    }
    if (!TexturePath.empty()) FoundTexture = ConstructorHelpers::FObjectFinder<UTexture2D>(TexturePath).Object;
}

static const TClassQueue<AContentTestActor, AFinderTestActor> QueuedTestClasses;
