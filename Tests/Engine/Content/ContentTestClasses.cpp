/*
 * Defines two actor classes for content tests and registers them under /Script/ContentTests.
 * AContentTestActor offers properties with differing edit and script flags, plus native functions
 * that are called through parameter blocks: a caller fills a block, the matching Exec function
 * casts it and acts on the actor, and a return value goes back in the same block. The structs, the
 * Exec functions and the Desc table must therefore agree on names, types and offsets.
 * AFinderTestActor looks up a class and a texture in its constructor, from static paths that have
 * to be set before the actor is created.
 */
#include "Engine/Content/ContentTestClasses.h"
#include "Content/ConstructorHelpers.h"
#include "Content/Texture2D.h"
#include "CoreUObject/Registration.h"
#include "Runtime/PlaceableActors.h"

namespace
{
UPackage* RegisterPackage_ContentTests()
{
    // Being a function static, the package is created on the first call, and both classes then
    // share it.
    static UPackage* Package = CreatePackage("/Script/ContentTests");
    return Package;
}

// Parameter block of Poke: the caller writes times and strength, and ExecPoke writes ReturnValue.
// The Desc table takes its offsets from this struct, so members can move as long as both sides
// keep using it.
struct FPokeParms
{
    int32 times;
    float strength;
    float ReturnValue;
};
struct FFollowParms
{
    AActor* target;
};

void ExecPoke(UObject* Context, void* Parms)
{
    // Neither cast is checked: Context must be an AContentTestActor and Parms must point to an
    // FPokeParms.
    auto* P = static_cast<FPokeParms*>(Parms);
    P->ReturnValue = static_cast<AContentTestActor*>(Context)->Poke(P->times, P->strength);
}
// No method stands behind Follow; the thunk stores the target itself, and a null target clears
// Friend.
void ExecFollow(UObject* Context, void* Parms) { static_cast<AContentTestActor*>(Context)->Friend = static_cast<FFollowParms*>(Parms)->target; }
// Takes no parameters, so its block has size 0 and the pointer is ignored. It raises the same
// counter as Poke, which makes the call visible to a test.
void ExecSecretly(UObject* Context, void*) { ++static_cast<AContentTestActor*>(Context)->Pokes; }

// These names repeat the ones given to Desc.Function below; rename them together.
void AddTestNatives(UClass* Class)
{
    Class->AddNativeFunction("Poke", &ExecPoke);
    Class->AddNativeFunction("Follow", &ExecFollow);
    Class->AddNativeFunction("Secretly", &ExecSecretly);
}

// Offset, a struct, spells out its flags in the table instead of using this constant, because it
// goes without CPF_PlainData.
constexpr uint64 Anywhere = CPF_EditAnywhere | CPF_BlueprintReadWrite | CPF_PlainData;
} // namespace

// The trailing arguments are the statements that fill in Desc. A class with nothing to declare
// passes none, and nullptr as its natives hook.
#define IMPLEMENT_CONTENT_TEST_CLASS(TClass, ReflectedName, NativesHook, ...)                                     \
    IMPLEMENT_REGISTERED_CLASS(TClass, "/Script/ContentTests", &RegisterPackage_ContentTests, ReflectedName, nullptr, Default, \
                               NativesHook, CLASS_Native, __VA_ARGS__)

// Secretly differs from the other two functions in lacking FUNC_BlueprintCallable. Pokes and
// ChangedProperties have no entry here, so they are plain C++ state outside reflection.
IMPLEMENT_CONTENT_TEST_CLASS(AContentTestActor, "ContentTestActor", &AddTestNatives,
    Desc.Function("Poke", FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, sizeof(FPokeParms))
        .Int("times", MEMBER_OFFSET(FPokeParms, times), CPF_Parm | CPF_PlainData)
        .Float("strength", MEMBER_OFFSET(FPokeParms, strength), CPF_Parm | CPF_PlainData)
        .Float("ReturnValue", MEMBER_OFFSET(FPokeParms, ReturnValue), CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_PlainData);
    Desc.Function("Follow", FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, sizeof(FFollowParms))
        .Object<AActor>("target", MEMBER_OFFSET(FFollowParms, target), CPF_Parm | CPF_PlainData);
    Desc.Function("Secretly", FUNC_Final | FUNC_Native | FUNC_Public, 0);
    Desc.Properties
        .Int("Count", MEMBER_OFFSET(AContentTestActor, Count), Anywhere)
        .Float("Speed", MEMBER_OFFSET(AContentTestActor, Speed), Anywhere)
        .Bool("bAwake", BOOL_SETTER(AContentTestActor, bAwake), Anywhere)
        .Float("DefaultsOnly", MEMBER_OFFSET(AContentTestActor, DefaultsOnly), CPF_EditDefaultsOnly | CPF_BlueprintReadWrite | CPF_PlainData)
        .Float("InstanceOnly", MEMBER_OFFSET(AContentTestActor, InstanceOnly), CPF_Edit | CPF_DisableEditOnTemplate | CPF_PlainData)
        .Float("Shown", MEMBER_OFFSET(AContentTestActor, Shown), CPF_VisibleAnywhere | CPF_BlueprintReadOnlyAccess | CPF_PlainData)
        .Float("Scripted", MEMBER_OFFSET(AContentTestActor, Scripted), CPF_BlueprintReadWrite | CPF_PlainData)
        .Float("Internal", MEMBER_OFFSET(AContentTestActor, Internal), CPF_PlainData)
        .Object<AActor>("Friend", MEMBER_OFFSET(AContentTestActor, Friend), Anywhere)
        .Object<AStaticBox>("Wall", MEMBER_OFFSET(AContentTestActor, Wall), Anywhere)
        .ObjectArray<AActor>("Friends", MEMBER_OFFSET(AContentTestActor, Friends), Anywhere)
        .Struct("Offset", MEMBER_OFFSET(AContentTestActor, Offset), CPF_EditAnywhere | CPF_BlueprintReadWrite, &StaticStruct_Vector);)

IMPLEMENT_CONTENT_TEST_CLASS(AFinderTestActor, "FinderTestActor", nullptr, )

AContentTestActor::AContentTestActor()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("Root");
    Speed = 1.5f;
}

// Leaves three traces of a call: Poke(3, 2.5) raises Pokes by 1 and Count by 3, and returns 7.5.
float AContentTestActor::Poke(int32 Times, float Strength)
{
    ++Pokes;
    Count += Times;
    return float(Times) * Strength;
}

void AContentTestActor::PostPropertyChange(const UProperty& Property) { ChangedProperties.Add(Property.GetFName()); }

void AContentTestActor::GetDebugDescription(FDebugDescription& Out) const
{
    Out.Add({"state", FString(bAwake ? "Awake" : "Asleep")});
    Out.Add({"Pokes", Pokes});
}

// Static because the constructor takes no arguments. A path stays set for every later actor until
// it is changed, so a test has to clear it when done.
FString AFinderTestActor::ClassPath;
FString AFinderTestActor::TexturePath;

AFinderTestActor::AFinderTestActor()
{
    if (!ClassPath.empty())
    {
        const ConstructorHelpers::FClassFinder<AContentTestActor> Finder(ClassPath);
        FoundClass = Finder.Class;
        // Kept apart from FoundClass so that a test can check the finder's own verdict as well as
        // the class it gave.
        bClassFinderSucceeded = Finder.Succeeded();
    }
    if (!TexturePath.empty()) FoundTexture = ConstructorHelpers::FObjectFinder<UTexture2D>(TexturePath).Object;
}
