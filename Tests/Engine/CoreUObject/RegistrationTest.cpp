// The two-stage class registration: class registrants create class objects, parent first;
// registration functions complete them once; the engine builds each class default object
// once, without a world.
#include "CoreUObject/Field.h"
#include "CoreUObject/ModuleManager.h"
#include "CoreUObject/Registration.h"
#include "Engine/CoreUObject/DuskTestsPackage.h"
#include "Runtime/Actor.h"
#include "Runtime/Engine.h"

#include <gtest/gtest.h>

namespace
{
// Each test class records when its class object was created, when its registration
// function ran and how often its constructor ran.
TArray<FString>& Events()
{
    static TArray<FString> Log;
    return Log;
}
} // namespace

// Queued in the deferred lists like any compiled-in class.
class ACountedActor : public AActor
{
    DECLARE_CLASS(ACountedActor, AActor)
public:
    ACountedActor()
    {
        ++Constructions;
        bConstructedWithWorld = GetWorld() != nullptr;
    }
    static inline int32 Constructions = 0;
    static inline bool bConstructedWithWorld = false;
    float Value;
};
IMPLEMENT_REFLECTED_CLASS(ACountedActor, DuskTestsPackage)
{
    Desc.ClassFlags = CLASS_Native;
    REFLECT_PROPERTY(Value, CPF_EditAnywhere);
}

// Not queued: created only when a test asks for them. Their registration functions are
// written out with the engine's registration steps so that they can log when they run (a
// reflected class's description also runs when its class object is created).
class ALazyParent : public AActor
{
    DECLARE_CLASS(ALazyParent, AActor)
public:
    using AActor::AActor;
    float ParentValue;
};
class ALazyChild : public ALazyParent
{
    DECLARE_CLASS(ALazyChild, ALazyParent)
public:
    using ALazyParent::ALazyParent;
    float ChildValue;
};

IMPLEMENT_CLASS(ALazyParent, "/Script/DuskTests", "LazyParent", CLASS_Intrinsic, nullptr, WithInitializer, nullptr)
IMPLEMENT_CLASS(ALazyChild, "/Script/DuskTests", "LazyChild", CLASS_Intrinsic, nullptr, WithInitializer, nullptr)
UClass* ALazyParent::StaticRegisterClass()
{
    static UClass* Cached = nullptr;
    return RunClassRegistration(Cached, &AActor::StaticRegisterClass, &RegisterPackage_DuskTests, &StaticClass, [](FClassRegistrationDesc& Desc) {
        Events().Add("register LazyParent");
        Desc.ClassFlags = CLASS_Native;
        Desc.Properties.Float("ParentValue", MEMBER_OFFSET(ALazyParent, ParentValue), CPF_EditAnywhere);
    });
}
UClass* ALazyChild::StaticRegisterClass()
{
    static UClass* Cached = nullptr;
    return RunClassRegistration(Cached, &ALazyParent::StaticRegisterClass, &RegisterPackage_DuskTests, &StaticClass, [](FClassRegistrationDesc& Desc) {
        Events().Add("register LazyChild");
        Desc.ClassFlags = CLASS_Native;
        Desc.Properties.Float("ChildValue", MEMBER_OFFSET(ALazyChild, ChildValue), CPF_EditAnywhere);
    });
}

namespace
{
TEST(Registration, DefaultObjectIsBuiltOnceWithoutAWorld)
{
    FEngine::Initialize(); // a second start-up pass must not build anything again
    EXPECT_EQ(ACountedActor::Constructions, 1);
    EXPECT_FALSE(ACountedActor::bConstructedWithWorld);
    UObject* Default = ACountedActor::StaticClass()->GetDefaultObject(false);
    ASSERT_NE(Default, nullptr);
    EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
    EXPECT_EQ(Default->GetWorld(), nullptr);
}

TEST(Registration, ClassObjectJoinsItsPackageUnderItsReflectedName)
{
    UClass* Class = FindClassByPath("/Script/DuskTests.CountedActor");
    ASSERT_EQ(Class, ACountedActor::StaticClass());
    EXPECT_EQ(Class->GetName(), "CountedActor");
    EXPECT_EQ(Class->GetCppName(), FName("ACountedActor"));
    EXPECT_EQ(Class->GetSuperClass(), AActor::StaticClass());
    EXPECT_EQ(Class->GetWithinClass(), UObject::StaticClass());
    EXPECT_EQ(Class->GetConfigName(), FName("Engine")) << "inherited from the actor class";
    EXPECT_TRUE(Class->HasAnyFlags(RF_Public | RF_Standalone));
    EXPECT_TRUE(Class->HasAnyFlags(RF_RootSet));
    EXPECT_TRUE(Class->HasAnyClassFlags(CLASS_Constructed));
    EXPECT_EQ(FindClassByPath("/Script/DuskTests.NoSuchClass"), nullptr);
    EXPECT_EQ(FindClassByPath("CountedActor"), nullptr);
}

TEST(Registration, SecondCallOfARegistrationFunctionChangesNothing)
{
    UClass* First = ACountedActor::StaticRegisterClass();
    const int32 Properties = First->GetAllProperties().Num();
    const uint32 Flags = First->GetClassFlags();
    UClass* Second = ACountedActor::StaticRegisterClass();
    EXPECT_EQ(First, Second);
    EXPECT_EQ(Second->GetAllProperties().Num(), Properties);
    EXPECT_EQ(Second->GetOwnProperties().Num(), 1);
    EXPECT_EQ(Second->GetClassFlags(), Flags);
}

TEST(Registration, ParentIsCreatedAndRegisteredBeforeItsChild)
{
    Events().Reset();
    // The child is asked for first; its registrant obtains the parent through the parent's.
    UClass* Child = ALazyChild::StaticClass();
    UClass* Parent = ALazyParent::StaticClass();
    EXPECT_EQ(Child->GetSuperClass(), Parent);
    EXPECT_LT(GetAllClasses().Find(Parent), GetAllClasses().Find(Child)) << "the parent's class object exists first";

    // Running the child's registration completes the parent's first.
    EXPECT_EQ(ALazyChild::StaticRegisterClass(), Child);
    ASSERT_EQ(Events().Num(), 2);
    EXPECT_EQ(Events()[0], "register LazyParent");
    EXPECT_EQ(Events()[1], "register LazyChild");
    EXPECT_TRUE(Parent->HasAnyClassFlags(CLASS_Constructed));
    ASSERT_EQ(Child->GetAllProperties().Num(), Parent->GetAllProperties().Num() + 1);
    EXPECT_EQ(Child->GetAllProperties().Last()->GetName(), "ChildValue");
    EXPECT_EQ(ALazyParent::StaticRegisterClass(), Parent);
    EXPECT_EQ(Events().Num(), 2) << "the parent's registration ran only once";
}

TEST(Registration, PropertiesListInDeclarationOrder)
{
    struct FThree
    {
        float A;
        int32 B;
        bool C;
    };
    auto* Struct = new UScriptStruct("Three", "FThree", sizeof(FThree));
    FPropertyListBuilder Builder(sizeof(FThree));
    Builder.Float("A", MEMBER_OFFSET(FThree, A), CPF_None).Int("B", MEMBER_OFFSET(FThree, B), CPF_None).Bool("C", BOOL_SETTER(FThree, C), CPF_None);
    Builder.CreateIn(Struct);
    Struct->StaticLink();
    ASSERT_EQ(Struct->GetAllProperties().Num(), 3);
    EXPECT_EQ(Struct->GetAllProperties()[0]->GetName(), "A");
    EXPECT_EQ(Struct->GetAllProperties()[1]->GetName(), "B");
    EXPECT_EQ(Struct->GetAllProperties()[2]->GetName(), "C");
    EXPECT_EQ(Struct->GetAllProperties()[2]->GetOffset(), MEMBER_OFFSET(FThree, C)) << "found through the setter";
    delete Struct;
}
} // namespace

static const TClassQueue<ACountedActor> QueuedTestClasses;
