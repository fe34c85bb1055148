// Reading and writing reflected properties and calling reflected functions by name, with
// the type checks every content user relies on.
#include "CoreUObject/PropertyAccess.h"
#include "Engine/CoreUObject/DuskTestsPackage.h"
#include "Runtime/Actor.h"
#include "Runtime/NavAgentInterface.h"

#include <gtest/gtest.h>

#include <functional>

// Drives SetPropertyValue, GetPropertyValueAs and FFunctionCall against one object that has a
// property of each tested kind and one callable function. A write goes in by name, is checked
// against the property's kind and, for references, the class, and then reaches the member; the
// object is told through PostPropertyChange. The tests compare the C++ members and the Changed
// list with what was asked for. The last test is separate: it calls base class operations that
// must end the program.
class AReflectedThing : public AActor
{
    DECLARE_CLASS(AReflectedThing, AActor)
public:
    using AActor::AActor;
    // No member here has an initialiser: the refusal tests count on a new object's values starting
    // as zero, false, null and empty.
    float Speed;
    int32 Count;
    bool bArmed;
    AActor* Target;
    TArray<AActor*> Friends;

    float Scale(float Factor, bool bNegate) const { return (bNegate ? -Speed : Speed) * Factor; }

    /// The properties PostPropertyChange was told of, in order.
    TArray<FName> Changed;
    void PostPropertyChange(const UProperty& Property) override { Changed.Add(Property.GetFName()); }
};

IMPLEMENT_REFLECTED_CLASS(AReflectedThing, DuskTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
    // The names follow the order of the C++ parameters, and SetParam looks arguments up by them.
    // The return value is not named here, yet it is listed as "ReturnValue".
    REFLECT_FUNCTION(Scale, FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, "Factor", "bNegate");
    REFLECT_PROPERTY(Speed, CPF_EditAnywhere);
    REFLECT_PROPERTY(Count, CPF_EditAnywhere);
    REFLECT_PROPERTY(bArmed, CPF_EditAnywhere);
    REFLECT_PROPERTY(Target, CPF_EditAnywhere);
    REFLECT_PROPERTY(Friends, CPF_EditAnywhere);
}

namespace
{
class PropertyAccessTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so Changed starts empty and no written value
    // carries over.
    PropertyAccessTest() : Thing(NewObject<AReflectedThing>()), Other(NewObject<AActor>()) {}
    TObjectOwner<AReflectedThing> Thing;
    TObjectOwner<AActor> Other;
};

TEST_F(PropertyAccessTest, WritesAndReadsEachKindByName)
{
    ASSERT_TRUE(SetPropertyValue(Thing.get(), "Speed", 2.5f));
    ASSERT_TRUE(SetPropertyValue(Thing.get(), "Count", int32(7)));
    ASSERT_TRUE(SetPropertyValue(Thing.get(), "bArmed", true));
    // References are passed as UObject pointers whatever class the property declares; the class of
    // the object itself is checked during the write.
    ASSERT_TRUE(SetPropertyValue(Thing.get(), "Target", static_cast<UObject*>(Other.get())));
    ASSERT_TRUE(SetPropertyValue(Thing.get(), "Friends", TArray<UObject*>{Other.get(), nullptr}));
    EXPECT_EQ(Thing->Speed, 2.5f);
    EXPECT_EQ(Thing->Count, 7);
    EXPECT_TRUE(Thing->bArmed);
    EXPECT_EQ(Thing->Target, Other.get());
    ASSERT_EQ(Thing->Friends.Num(), 2);
    EXPECT_EQ(Thing->Friends[0], Other.get());
    EXPECT_EQ(*GetPropertyValueAs<float>(Thing.get(), "Speed"), 2.5f);
    EXPECT_EQ(*GetPropertyValueAs<bool>(Thing.get(), "bArmed"), true);
    EXPECT_EQ(Thing->Changed, (TArray<FName>{"Speed", "Count", "bArmed", "Target", "Friends"})) << "each write is told to the object";
}

TEST_F(PropertyAccessTest, RefusesTheWrongKindAndChangesNothing)
{
    // One refused write: the property aimed at, the value offered and the exact error text
    // expected.
    struct FCase
    {
        const char* Property;
        FPropertyValue Value;
        const char* Message;
    };
    // Kinds must match exactly, with no conversion: 1.5f is not cut down to 1 for Count, and the
    // integer 1 does not count as true for bArmed. The last row fails earlier, at the name lookup.
    const FCase Cases[] = {
        {"Speed", true, "property 'Speed' is a FloatProperty, not a BoolProperty"},
        {"Count", 1.5f, "property 'Count' is a IntProperty, not a FloatProperty"},
        {"bArmed", int32(1), "property 'bArmed' is a BoolProperty, not a IntProperty"},
        {"Target", TArray<UObject*>{}, "property 'Target' is a ObjectProperty, not a ArrayProperty"},
        {"Missing", 1.f, "class ReflectedThing has no property 'Missing'"},
    };
    for (const FCase& Case : Cases)
    {
        const FStatus Status = SetPropertyValue(Thing.get(), Case.Property, Case.Value);
        EXPECT_FALSE(Status) << Case.Property;
        EXPECT_EQ(Status.GetError(), Case.Message);
    }
    EXPECT_EQ(Thing->Speed, 0.f);
    EXPECT_EQ(Thing->Count, 0);
    EXPECT_FALSE(Thing->bArmed);
    EXPECT_TRUE(Thing->Changed.empty()) << "a refused write tells nothing";
}

TEST_F(PropertyAccessTest, RefusesAReferenceOfTheWrongClass)
{
    // A plain UObject is of the right kind, an object reference, but is not an AActor, so only the
    // class check can refuse it.
    TObjectOwner<UObject> NotAnActor(NewObject<UObject>());
    EXPECT_FALSE(SetPropertyValue(Thing.get(), "Target", NotAnActor.get()));
    // The valid actor comes first on purpose: a write that stored elements while checking them
    // would leave it in Friends.
    EXPECT_FALSE(SetPropertyValue(Thing.get(), "Friends", TArray<UObject*>{Other.get(), NotAnActor.get()}));
    EXPECT_EQ(Thing->Target, nullptr);
    EXPECT_TRUE(Thing->Friends.empty()) << "an array is replaced whole or not at all";
}

TEST_F(PropertyAccessTest, BoolWritesAWholeByte)
{
    ASSERT_TRUE(SetPropertyValue(Thing.get(), "bArmed", true));
    // Reads the raw byte, because a bool comparison would not show whether true was stored as
    // exactly 1.
    EXPECT_EQ(*reinterpret_cast<uint8*>(&Thing->bArmed), 1);
    ASSERT_TRUE(SetPropertyValue(Thing.get(), "bArmed", false));
    EXPECT_EQ(*reinterpret_cast<uint8*>(&Thing->bArmed), 0);
}

TEST_F(PropertyAccessTest, CallsAFunctionByNameWithParameters)
{
    Thing->Speed = 3.f;
    TResult<FFunctionCall> Call = FFunctionCall::Prepare(Thing.get(), "Scale");
    ASSERT_TRUE(Call);
    ASSERT_TRUE(Call->SetParam("Factor", 2.f));
    ASSERT_TRUE(Call->SetParam("bNegate", true));
    Call->Invoke();
    // Scale negates Speed first and then multiplies: -3 x 2 = -6.
    EXPECT_EQ(std::get<float>(*Call->GetReturnValue()), -6.f);

    EXPECT_FALSE(Call->SetParam("ReturnValue", 1.f)) << "the return value is not an argument";
    EXPECT_FALSE(Call->SetParam("Factor", true));
    EXPECT_FALSE(FFunctionCall::Prepare(Thing.get(), "NoSuchFunction"));
}

TEST_F(PropertyAccessTest, FunctionParametersListInDeclarationOrder)
{
    UFunction* Function = Thing->FindFunction("Scale");
    ASSERT_NE(Function, nullptr);
    // Two arguments plus the return value, which is listed last.
    ASSERT_EQ(Function->GetParams().Num(), 3);
    EXPECT_EQ(Function->GetParams()[0]->GetName(), "Factor");
    EXPECT_EQ(Function->GetParams()[1]->GetName(), "bNegate");
    EXPECT_EQ(Function->GetReturnProperty()->GetName(), "ReturnValue");
}

// Overrides just two functions, so the other UProperty operations called below reach the base
// class versions.
class FPlaceholderProperty : public UProperty
{
public:
    FPlaceholderProperty() : UProperty(nullptr, "Placeholder", 0, CPF_None, 4) {}
    const char* GetKindName() const override { return "PlaceholderProperty"; }
    void CopyValueInContainer(void*, const void*) const override {}
};

// Overrides nothing, so GetNavAgentLocation runs the interface's own body.
class FPlaceholderAgent : public INavAgentInterface
{
};

// Discards whatever it is given; it exists because SerializeItem needs an archive argument.
class FNullArchive : public FArchive
{
public:
    void Serialize(void*, int64) override {}
};

TEST(PureVirtualPlaceholders, StopTheProgramWithTheOperationName)
{
    const FPlaceholderProperty Property;
    const FPlaceholderAgent Agent;
    FString Text;
    FNullArchive Archive;
    // Each lambda has its own type, so std::function is what lets them share one array. The null
    // arguments are never meant to be read, since the call has to stop first.
    const std::pair<const char*, std::function<void()>> Cases[] = {
        {"UProperty::GetCPPType", [&] { (void)Property.GetCPPType(); }},
        {"UProperty::GetCPPTypeForwardDeclaration", [&] { (void)Property.GetCPPTypeForwardDeclaration(); }},
        {"UProperty::Identical", [&] { (void)Property.Identical(nullptr, nullptr); }},
        {"UProperty::SerializeItem", [&] { Property.SerializeItem(Archive, nullptr); }},
        {"UProperty::ExportTextItem", [&] { Property.ExportTextItem(Text, nullptr); }},
        {"UProperty::ImportText", [&] { (void)Property.ImportText("", nullptr); }},
        {"INavAgentInterface::GetNavAgentLocation", [&] { (void)Agent.GetNavAgentLocation(); }},
    };
    // EXPECT_DEATH runs the call in a child process, so the loop goes on after each stop. The text
    // is a regular expression matched against the error output, hence the escaped brackets.
    for (const auto& [Operation, Call] : Cases)
        EXPECT_DEATH(Call(), "Pure virtual not implemented \\(" + FString(Operation) + "\\)") << Operation;
}
} // namespace

// Constructed with the program's other static objects, which puts the class in the queue without
// any test having to ask for it.
static const TClassQueue<AReflectedThing> QueuedTestClasses;
