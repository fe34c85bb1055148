// Reflection declared one line per member: property kinds and places come from the members'
// types, a function's parameters, block layout and call from its signature.
#include "CoreUObject/ClassReflection.h"
#include "CoreUObject/PropertyAccess.h"
#include "Engine/CoreUObject/DuskTestsPackage.h"
#include "Runtime/Actor.h"
#include "Support/CaseName.h"

#include <gtest/gtest.h>

#include <cstddef>

/// Settings kept in a nested structure, reflected member by member through a path.
struct FProbeSettings
{
    float Reach;
    bool bLoud;
};

// Subject of all the tests below. Its members cover numbers, bools, an object pointer, an array, a
// struct and a nested struct; its methods cover parameters by value, by pointer and by const
// reference, with and without a return value.
class ASignatureProbe : public AActor
{
    DECLARE_CLASS(ASignatureProbe, AActor)
public:
    using AActor::AActor;

    // The members have no initialisers, yet the tests expect a new object to start at zero: Count
    // must be 2 after two calls of Nudge.
    int32 Count;
    bool bArmed;
    float Speed;
    bool bLit;
    AActor* Target;
    TArray<AActor*> Friends;
    FVector Drift;
    FProbeSettings Settings;

    // Reads Speed from the object as well as its parameters, so a correct result also shows that
    // the call reached the right instance.
    float Mix(int32 Steps, float Weight, bool bInvert) const { return (bInvert ? -Weight : Weight) * static_cast<float>(Steps) + Speed; }
    // Offset is passed by value and Toward by const reference, so that the two can be told apart
    // by their deduced flags.
    void Aim(AActor* NewTarget, FVector Offset, const FVector& Toward)
    {
        Target = NewTarget;
        Drift = Offset + Toward;
    }
    bool Ready() { return bArmed; }
    void Nudge() { ++Count; }
};

// The order of the lines matters: the tests expect functions and properties to be listed in the
// order they are declared here.
IMPLEMENT_REFLECTED_CLASS(ASignatureProbe, DuskTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
    // A C++ signature carries types but no parameter names, so the names are given as text, one
    // per parameter and in the same order.
    REFLECT_FUNCTION(Mix, FUNC_Native | FUNC_BlueprintCallable, "Steps", "Weight", "bInvert");
    REFLECT_FUNCTION(Aim, FUNC_Native, "NewTarget", "Offset", "Toward");
    // With no parameters there are no names to give; the result appears under the fixed name
    // ReturnValue.
    REFLECT_FUNCTION(Ready, FUNC_Native | FUNC_BlueprintPure);
    REFLECT_FUNCTION(Nudge, FUNC_Native);
    REFLECT_PROPERTY(Count, CPF_EditAnywhere);
    REFLECT_PROPERTY(bArmed, CPF_EditAnywhere);
    REFLECT_PROPERTY(Speed, CPF_EditAnywhere | CPF_Transient);
    REFLECT_PROPERTY(bLit, CPF_BlueprintReadWrite);
    REFLECT_PROPERTY(Target, CPF_EditAnywhere);
    REFLECT_PROPERTY(Friends, CPF_EditAnywhere);
    REFLECT_PROPERTY(Drift, CPF_EditAnywhere);
    // Two member pointers form a path: the offset is that of Settings in the object plus that of
    // Reach in FProbeSettings. Settings itself does not become a property.
    Desc.Property<&ASignatureProbe::Settings, &FProbeSettings::Reach>("Reach", CPF_EditAnywhere);
    Desc.Property<&ASignatureProbe::Settings, &FProbeSettings::bLoud>("bLoud", CPF_EditAnywhere);
}
// As a static object it is constructed at program start, before any test runs. The last test looks
// for the class in the lists of deferred names.
static const TClassQueue<ASignatureProbe> QueueSignatureProbe;

namespace
{
// The blocks the engine's callers lay out by hand (as its events do): the deduced layout
// must agree with them member for member.
struct FMixParms
{
    int32 Steps;
    float Weight;
    bool bInvert;
    // The bool before it takes one byte at offset 8, but a float needs 4-byte alignment, so this
    // lands at 12 and the block is 16 bytes. A layout that merely added up sizes would put it at
    // 9.
    float ReturnValue;
};
struct FAimParms
{
    AActor* NewTarget;
    FVector Offset;
    // A full vector although Aim takes a reference: the block holds the value, and the call refers
    // to it there.
    FVector Toward;
};
struct FReadyParms
{
    bool ReturnValue;
};

struct FParamCase
{
    const char* Name;
    const char* Kind;
    // Filled with offsetof on the structs above, so the compiler's own padding is the yardstick
    // for the deduced layout.
    int32 Offset;
    uint64 Flags;
};
struct FFunctionCase
{
    const char* Name;
    uint32 Flags;
    // Written as 0 for a function without parameters or result, since sizeof an empty struct would
    // give at least 1.
    int32 ParmsSize;
    std::vector<FParamCase> Params;
};
// GoogleTest finds this through the type's namespace and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const FFunctionCase& Case, std::ostream* Out) { *Out << Case.Name; }

// These combine into the expected flags. Numbers, bools and object pointers add Plain; structs do
// not.
constexpr uint64 In = CPF_Parm;
constexpr uint64 Plain = CPF_PlainData;
constexpr uint64 Return = CPF_Parm | CPF_OutParm | CPF_ReturnParm;
// A const reference still carries the out flag; CPF_ConstParm is what marks it as input only.
constexpr uint64 ConstRef = CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm;

class ReflectedFunction : public testing::TestWithParam<FFunctionCase>
{
};

TEST_P(ReflectedFunction, ParametersAreDeducedFromTheSignature)
{
    const FFunctionCase& Case = GetParam();
    const UFunction* Function = ASignatureProbe::StaticClass()->FindFunctionByName(Case.Name);
    // Stops here on null, because every line below dereferences Function.
    ASSERT_NE(Function, nullptr);
    EXPECT_EQ(Function->GetFunctionFlags(), Case.Flags);
    EXPECT_EQ(Function->GetParmsSize(), Case.ParmsSize);
    EXPECT_NE(Function->GetNativeFunc(), nullptr) << "the thunk is found by name at registration";
    // Also a guard: the loop indexes the parameters by the expected count, so a shorter list must
    // end the test first. The return value counts as a parameter, which gives Mix four.
    ASSERT_EQ(Function->GetParams().Num(), static_cast<int32>(Case.Params.size()));
    for (size_t I = 0; I < Case.Params.size(); ++I)
    {
        const UProperty* Param = Function->GetParams()[static_cast<int32>(I)];
        const FParamCase& Expected = Case.Params[I];
        SCOPED_TRACE(Expected.Name);
        EXPECT_EQ(Param->GetName(), Expected.Name);
        // Kind names are C strings, so their characters are compared; EXPECT_EQ would compare the
        // two pointers.
        EXPECT_STREQ(Param->GetKindName(), Expected.Kind);
        EXPECT_EQ(Param->GetOffset(), Expected.Offset);
        EXPECT_EQ(Param->GetPropertyFlags(), Expected.Flags);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signatures, ReflectedFunction,
    testing::Values(FFunctionCase{"Mix", FUNC_Native | FUNC_BlueprintCallable, int32(sizeof(FMixParms)),
                                  {{"Steps", "IntProperty", int32(offsetof(FMixParms, Steps)), In | Plain},
                                   {"Weight", "FloatProperty", int32(offsetof(FMixParms, Weight)), In | Plain},
                                   {"bInvert", "BoolProperty", int32(offsetof(FMixParms, bInvert)), In | Plain},
                                   {"ReturnValue", "FloatProperty", int32(offsetof(FMixParms, ReturnValue)), Return | Plain}}},
                    FFunctionCase{"Aim", FUNC_Native, int32(sizeof(FAimParms)),
                                  {{"NewTarget", "ObjectProperty", int32(offsetof(FAimParms, NewTarget)), In | Plain},
                                   {"Offset", "StructProperty", int32(offsetof(FAimParms, Offset)), In},
                                   {"Toward", "StructProperty", int32(offsetof(FAimParms, Toward)), ConstRef}}},
                    FFunctionCase{"Ready", FUNC_Native | FUNC_BlueprintPure, int32(sizeof(FReadyParms)),
                                  {{"ReturnValue", "BoolProperty", 0, Return | Plain}}},
                    FFunctionCase{"Nudge", FUNC_Native, 0, {}}),
    FCaseName());

class ClassReflectionTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so values set on Probe in one test do not
    // reach the next.
    ASignatureProbe* Probe = NewObject<ASignatureProbe>();
};

TEST_F(ClassReflectionTest, FunctionsAreInOrderAndTheThunksAreTheClassNatives)
{
    const UClass* Class = ASignatureProbe::StaticClass();
    TArray<FString> Names;
    for (const UFunction* Function : Class->GetOwnFunctions())
    {
        Names.Add(Function->GetName());
        // Looks up the same thunk by a second route, the class's table of natives, and expects the
        // identical pointer.
        EXPECT_EQ(Class->FindNativeFunction(Function->GetFName()), Function->GetNativeFunc()) << Function->GetName();
    }
    EXPECT_EQ(Names, (TArray<FString>{"Mix", "Aim", "Ready", "Nudge"}));
}

TEST_F(ClassReflectionTest, ACallByNameUnpacksEveryParameterAndStoresTheReturnValue)
{
    Probe->Speed = 0.5f;
    // Prepare looks the function up by name and may fail, so the result is asserted before use.
    // Parameters are then set by name, and Invoke runs the method on Probe.
    TResult<FFunctionCall> Mix = FFunctionCall::Prepare(Probe, "Mix");
    ASSERT_TRUE(Mix);
    ASSERT_TRUE(Mix->SetParam("Steps", int32(3)));
    ASSERT_TRUE(Mix->SetParam("Weight", 2.f));
    ASSERT_TRUE(Mix->SetParam("bInvert", true));
    Mix->Invoke();
    TResult<FPropertyValue> Result = Mix->GetReturnValue();
    ASSERT_TRUE(Result);
    // bInvert turns the weight 2 into -2, so the result is -2 x 3 + 0.5 = -5.5. A lost flag would
    // give 6.5.
    EXPECT_EQ(std::get<float>(*Result), -5.5f);

    AActor* Other = NewObject<AActor>();
    TResult<FFunctionCall> Aim = FFunctionCall::Prepare(Probe, "Aim");
    ASSERT_TRUE(Aim);
    // Passed as a UObject pointer; the thunk has to hand it to Aim as an AActor pointer again,
    // which the check of Target confirms.
    ASSERT_TRUE(Aim->SetParam("NewTarget", static_cast<UObject*>(Other)));
    ASSERT_TRUE(Aim->SetParam("Offset", FVector(1.f, 2.f, 3.f)));
    ASSERT_TRUE(Aim->SetParam("Toward", FVector(10.f, 20.f, 30.f)));
    Aim->Invoke();
    EXPECT_EQ(Probe->Target, Other);
    // Offset and Toward add up component by component: 1 + 10, 2 + 20 and 3 + 30.
    EXPECT_EQ(Probe->Drift, FVector(11.f, 22.f, 33.f));

    Probe->bArmed = true;
    TResult<FFunctionCall> Ready = FFunctionCall::Prepare(Probe, "Ready");
    ASSERT_TRUE(Ready);
    Ready->Invoke();
    ASSERT_TRUE(Ready->GetReturnValue());
    EXPECT_EQ(std::get<bool>(*Ready->GetReturnValue()), true);

    TResult<FFunctionCall> Nudge = FFunctionCall::Prepare(Probe, "Nudge");
    ASSERT_TRUE(Nudge);
    Nudge->Invoke();
    // One prepared call may be invoked repeatedly, and each Invoke runs the method again: Count
    // goes from 0 to 2.
    Nudge->Invoke();
    EXPECT_EQ(Probe->Count, 2);
}

struct FPropertyCase
{
    const char* Name;
    const char* Kind;
    int32 Offset;
    uint64 Flags;
};

TEST_F(ClassReflectionTest, PropertiesTakeTheirKindAndPlaceFromTheMember)
{
    // Measures the distance in bytes from the start of the live object to a member. The class has
    // a base and virtual functions, for which offsetof is not guaranteed to work; for a nested
    // member the distance already includes the place of Settings.
    const auto OffsetOf = [this](const void* Member) {
        return static_cast<int32>(static_cast<const uint8*>(Member) - reinterpret_cast<const uint8*>(Probe));
    };
    // Rows follow the order of the declarations above. The flags are exactly those passed in:
    // unlike parameters, properties get no CPF_PlainData added.
    const FPropertyCase Cases[] = {
        {"Count", "IntProperty", OffsetOf(&Probe->Count), CPF_EditAnywhere},
        {"bArmed", "BoolProperty", OffsetOf(&Probe->bArmed), CPF_EditAnywhere},
        {"Speed", "FloatProperty", OffsetOf(&Probe->Speed), CPF_EditAnywhere | CPF_Transient},
        {"bLit", "BoolProperty", OffsetOf(&Probe->bLit), CPF_BlueprintReadWrite},
        {"Target", "ObjectProperty", OffsetOf(&Probe->Target), CPF_EditAnywhere},
        {"Friends", "ArrayProperty", OffsetOf(&Probe->Friends), CPF_EditAnywhere},
        {"Drift", "StructProperty", OffsetOf(&Probe->Drift), CPF_EditAnywhere},
        {"Reach", "FloatProperty", OffsetOf(&Probe->Settings.Reach), CPF_EditAnywhere},
        {"bLoud", "BoolProperty", OffsetOf(&Probe->Settings.bLoud), CPF_EditAnywhere},
    };
    const TArray<UProperty*>& Own = ASignatureProbe::StaticClass()->GetOwnProperties();
    // Keeps the loop within Cases, and also shows that properties inherited from AActor are not
    // listed among the class's own.
    ASSERT_EQ(Own.Num(), static_cast<int32>(std::size(Cases))) << "declaration order, one property per line";
    for (int32 I = 0; I < Own.Num(); ++I)
    {
        SCOPED_TRACE(Cases[I].Name);
        EXPECT_EQ(Own[I]->GetName(), Cases[I].Name);
        EXPECT_STREQ(Own[I]->GetKindName(), Cases[I].Kind);
        EXPECT_EQ(Own[I]->GetOffset(), Cases[I].Offset);
        EXPECT_EQ(Own[I]->GetPropertyFlags(), Cases[I].Flags);
    }
}

TEST_F(ClassReflectionTest, ABoolWrittenByNameChangesOnlyItsOwnMember)
{
    // Neighbouring bools in the object and inside the nested structure: each setter must
    // find its own byte.
    for (const char* Name : {"bArmed", "bLit", "bLoud"})
    {
        // A new object for each name, so a bool set in an earlier round cannot hide or fake a
        // result.
        ASignatureProbe* Fresh = NewObject<ASignatureProbe>();
        ASSERT_TRUE(SetPropertyValue(Fresh, Name, true)) << Name;
        // Wrapped in std::string to compare text rather than addresses. Of the three checks, just
        // the one for the current name expects true.
        EXPECT_EQ(Fresh->bArmed, std::string(Name) == "bArmed") << Name;
        EXPECT_EQ(Fresh->bLit, std::string(Name) == "bLit") << Name;
        EXPECT_EQ(Fresh->Settings.bLoud, std::string(Name) == "bLoud") << Name;
        // Count lies directly before bArmed, so a write that lands too low would show here.
        EXPECT_EQ(Fresh->Count, 0) << Name;
    }
}

TEST_F(ClassReflectionTest, TheClassObjectIsNamedAndBuiltAsItsConstructorsSay)
{
    UClass* Class = ASignatureProbe::StaticClass();
    // The reflected name drops the leading A, while the C++ name keeps it.
    EXPECT_EQ(Class->GetName(), "SignatureProbe");
    EXPECT_EQ(Class->GetCppName(), FName("ASignatureProbe"));
    EXPECT_EQ(Class->GetPackageName(), FName("/Script/DuskTests"));
    // The class body sets only CLASS_Native, so this flag and the next must come from registration
    // and construction.
    EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Intrinsic));
    EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Constructed));
    EXPECT_TRUE(GetDeferredClassNames().Contains("ASignatureProbe"));
    EXPECT_TRUE(GetDeferredRegistrationNames().Contains("ASignatureProbe"));
    ASSERT_NE(Class->GetDefaultObject(false), nullptr);
}
} // namespace
