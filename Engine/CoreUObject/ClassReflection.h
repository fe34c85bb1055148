#pragma once
// One declaration per reflected member. A class's reflection is written once, in its source
// file, as the body of IMPLEMENT_REFLECTED_CLASS:
//
//     IMPLEMENT_REFLECTED_CLASS(AMonster, DuskwardPackage)
//     {
//         Desc.ClassFlags = DuskwardExportedClassFlags;
//         REFLECT_FUNCTION(GetHurt, ContentCallable, "deltaSeconds");
//         REFLECT_PROPERTY(WalkSpeed, CPF_EditDefaultsOnly | CPF_PlainData);
//     }
//
// The property kind and place come from the member's type; a function's parameter kinds,
// flags and block layout, and the thunk that unpacks the block and makes the call, come from
// the member function's signature. The same body gives the class object its natives when it
// is created and its members when it registers. Classes join the engine's start-up through
// a TClassQueue, which states their order; engine and game classes take the same path.
#include "CoreUObject/Registration.h"

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

/// A script package as its classes name it: path, and the registration function that runs
/// before each class of it registers (null for none).
struct FScriptPackage
{
    const char* Path;
    UPackage* (*Register)();
};

inline constexpr FScriptPackage EnginePackage{"/Script/Engine", &RegisterPackage_Engine};

/// The reflected form of a structure type used by value in a property or parameter.
/// Specialise it beside the structure's reflection (FVector, FRotator, FHitResult, ...).
template <typename T> struct TReflectedStruct;
template <> struct TReflectedStruct<FVector>
{
    static UScriptStruct* Get() { return StaticStruct_Vector(); }
};
template <> struct TReflectedStruct<FRotator>
{
    static UScriptStruct* Get() { return StaticStruct_Rotator(); }
};

namespace ReflectionDetail
{
template <typename T> struct TMemberPointer;
template <typename TValue, typename TClass> struct TMemberPointer<TValue TClass::*>
{
    using Class = TClass;
    using Value = TValue;
};

/// Byte offset of a data member inside its class. The platform's ABI (Itanium, as on every
/// Linux compiler) stores a data member pointer as exactly that offset.
template <auto Member> int32 MemberOffset()
{
    static_assert(sizeof(Member) == sizeof(std::ptrdiff_t), "a data member pointer holds its offset");
    std::ptrdiff_t Offset;
    const auto Pointer = Member;
    std::memcpy(&Offset, &Pointer, sizeof(Offset));
    return static_cast<int32>(Offset);
}

/// A member reached through a path of members (Light, then Intensity): its offset from the
/// outermost class and its type.
template <auto... Path> struct TMemberPath;
template <auto Member> struct TMemberPath<Member>
{
    using Class = typename TMemberPointer<decltype(Member)>::Class;
    using Value = typename TMemberPointer<decltype(Member)>::Value;
    static int32 Offset() { return MemberOffset<Member>(); }
};
template <auto Member, auto Next, auto... Rest> struct TMemberPath<Member, Next, Rest...>
{
    using Class = typename TMemberPointer<decltype(Member)>::Class;
    using Value = typename TMemberPath<Next, Rest...>::Value;
    static_assert(std::is_same_v<typename TMemberPointer<decltype(Member)>::Value, typename TMemberPath<Next, Rest...>::Class>,
                  "each member of a path belongs to the type of the one before it");
    static int32 Offset() { return MemberOffset<Member>() + TMemberPath<Next, Rest...>::Offset(); }
};

/// Writes true into the bool at the path's place in a container (a bool property's setter).
template <auto... Path> void SetMemberBool(void* Container)
{
    static const int32 Offset = TMemberPath<Path...>::Offset();
    *reinterpret_cast<bool*>(static_cast<uint8*>(Container) + Offset) = true;
}
template <int32 Offset> void SetBoolAt(void* Container) { *reinterpret_cast<bool*>(static_cast<uint8*>(Container) + Offset) = true; }

template <typename T> struct TObjectArrayElement
{
    using Type = void;
};
template <typename T> struct TObjectArrayElement<TArray<T*>>
{
    using Type = T;
};

template <typename T> inline constexpr bool IsObjectPointer = std::is_pointer_v<T> && std::is_base_of_v<UObject, std::remove_pointer_t<T>>;
template <typename T> inline constexpr bool IsObjectArray = std::is_base_of_v<UObject, typename TObjectArrayElement<T>::Type>;
/// Numbers, bools and object references are plain data; structures and arrays are not.
template <typename T> inline constexpr bool IsPlainKind =
    std::is_same_v<T, float> || std::is_same_v<T, int32> || std::is_same_v<T, bool> || IsObjectPointer<T>;

/// Adds a property of type T at Offset; SetBit is the setter of a bool.
template <typename T> void AddTypedProperty(FPropertyListBuilder& List, FName Name, int32 Offset, uint64 Flags, UBoolProperty::FSetBitFn SetBit)
{
    if constexpr (std::is_same_v<T, float>) List.Float(Name, Offset, Flags);
    else if constexpr (std::is_same_v<T, int32>) List.Int(Name, Offset, Flags);
    else if constexpr (std::is_same_v<T, bool>) List.Bool(Name, SetBit, Flags);
    else if constexpr (IsObjectPointer<T>) List.Object<std::remove_pointer_t<T>>(Name, Offset, Flags);
    else if constexpr (IsObjectArray<T>) List.ObjectArray<typename TObjectArrayElement<T>::Type>(Name, Offset, Flags);
    else List.Struct(Name, Offset, Flags, &TReflectedStruct<T>::Get);
}

template <typename T> struct TFunctionSignature;
template <typename TClass, typename TReturn, typename... TArgs> struct TFunctionSignature<TReturn (TClass::*)(TArgs...)>
{
    using Class = TClass;
    using Return = TReturn;
    using Args = std::tuple<TArgs...>;
    static constexpr size_t Arity = sizeof...(TArgs);
};
template <typename TClass, typename TReturn, typename... TArgs> struct TFunctionSignature<TReturn (TClass::*)(TArgs...) const>
    : TFunctionSignature<TReturn (TClass::*)(TArgs...)>
{
};

/// The parameter block of a call with values of types TValues, laid out as a C structure
/// with those members in order: each at the next offset its alignment allows.
template <typename... TValues> struct TParmsLayout
{
    static constexpr size_t Count = sizeof...(TValues);
    struct FLayout
    {
        std::array<int32, Count> Offsets{};
        int32 Size = 0;
    };
    static constexpr FLayout Compute()
    {
        constexpr std::array<int32, Count> Sizes{static_cast<int32>(sizeof(TValues))...};
        constexpr std::array<int32, Count> Aligns{static_cast<int32>(alignof(TValues))...};
        FLayout Out;
        int32 At = 0;
        int32 MaxAlign = 1;
        for (size_t I = 0; I < Count; ++I)
        {
            At = (At + Aligns[I] - 1) / Aligns[I] * Aligns[I];
            Out.Offsets[I] = At;
            At += Sizes[I];
            MaxAlign = Aligns[I] > MaxAlign ? Aligns[I] : MaxAlign;
        }
        Out.Size = (At + MaxAlign - 1) / MaxAlign * MaxAlign;
        return Out;
    }
    static constexpr FLayout Layout = Compute();
};

/// Everything a reflected member function's call needs, deduced from its signature: the
/// parameters (then the return value) as values in the block, and the thunk.
template <auto Function> struct TFunctionCall
{
    using Signature = TFunctionSignature<decltype(Function)>;
    using Class = typename Signature::Class;
    using Return = typename Signature::Return;
    static constexpr bool bReturns = !std::is_void_v<Return>;
    template <size_t I> using Arg = std::tuple_element_t<I, typename Signature::Args>;
    template <size_t I> using Value = std::remove_cvref_t<Arg<I>>;

    template <typename TIndices> struct TLayoutOf;
    template <size_t... I> struct TLayoutOf<std::index_sequence<I...>>
    {
        using Type = std::conditional_t<bReturns, TParmsLayout<Value<I>..., std::remove_cvref_t<Return>>, TParmsLayout<Value<I>...>>;
    };
    using Layout = typename TLayoutOf<std::make_index_sequence<Signature::Arity>>::Type;
    static constexpr int32 ParmsSize = Layout::Layout.Size;
    template <size_t I> static constexpr int32 Offset = Layout::Layout.Offsets[I];

    /// Unpacks the block, calls the member function on Context, stores the return value.
    static void Thunk(UObject* Context, void* Parms)
    {
        auto* Object = static_cast<Class*>(Context);
        uint8* Block = static_cast<uint8*>(Parms);
        [&]<size_t... I>(std::index_sequence<I...>) {
            if constexpr (bReturns)
            {
                using FReturnValue = std::remove_cvref_t<Return>;
                *reinterpret_cast<FReturnValue*>(Block + Offset<Signature::Arity>) =
                    (Object->*Function)(*reinterpret_cast<Value<I>*>(Block + Offset<I>)...);
            }
            else
            {
                (Object->*Function)(*reinterpret_cast<Value<I>*>(Block + Offset<I>)...);
            }
        }(std::make_index_sequence<Signature::Arity>{});
    }

    /// A parameter passed by value is an input; by reference an output, const or not.
    template <typename TArg> static constexpr uint64 ParamFlags()
    {
        using FValue = std::remove_cvref_t<TArg>;
        uint64 Flags = CPF_Parm | (IsPlainKind<FValue> ? uint64(CPF_PlainData) : 0);
        if constexpr (std::is_reference_v<TArg>)
        {
            Flags |= CPF_OutParm | CPF_ReferenceParm;
            if constexpr (std::is_const_v<std::remove_reference_t<TArg>>) Flags |= CPF_ConstParm;
        }
        return Flags;
    }

    template <size_t I> static void AddParam(FPropertyListBuilder& Params, const char* Name)
    {
        AddTypedProperty<Value<I>>(Params, Name, Offset<I>, ParamFlags<Arg<I>>(), &SetBoolAt<Offset<I>>);
    }

    static void AddParams(FPropertyListBuilder& Params, const std::array<const char*, Signature::Arity>& Names)
    {
        [&]<size_t... I>(std::index_sequence<I...>) { (AddParam<I>(Params, Names[I]), ...); }(std::make_index_sequence<Signature::Arity>{});
        if constexpr (bReturns)
        {
            using FReturnValue = std::remove_cvref_t<Return>;
            constexpr int32 At = Offset<Signature::Arity>;
            AddTypedProperty<FReturnValue>(Params, "ReturnValue", At,
                                           CPF_Parm | CPF_OutParm | CPF_ReturnParm | (IsPlainKind<FReturnValue> ? uint64(CPF_PlainData) : 0),
                                           &SetBoolAt<At>);
        }
    }
};
} // namespace ReflectionDetail

/// The description of one class: what its class object is created with and, at
/// registration, its flags, functions and properties. Filled by the body of
/// IMPLEMENT_REFLECTED_CLASS, which therefore only describes and never acts.
template <typename TClass> class TClassDescription : public FClassRegistrationDesc
{
public:
    TClassDescription() : FClassRegistrationDesc(sizeof(TClass)) {}

    /// Class flags the object is created with (the compiled-in mark is always added).
    uint32 CreationFlags = CLASS_None;
    /// Configuration name at creation, or null to keep the parent's.
    const char* ConfigName = nullptr;

    /// A property at the place and of the kind of the member reached by Path (one member,
    /// or a member of a member): float, int32, bool, an object pointer, a TArray of object
    /// pointers or a structure with a TReflectedStruct.
    template <auto... Path> void Property(FName Name, uint64 Flags)
    {
        using FPath = ReflectionDetail::TMemberPath<Path...>;
        static_assert(std::is_base_of_v<typename FPath::Class, TClass>, "the member belongs to the class described");
        ReflectionDetail::AddTypedProperty<typename FPath::Value>(Properties, Name, FPath::Offset(), Flags,
                                                                  &ReflectionDetail::SetMemberBool<Path...>);
    }

    /// A function calling the member function Member; ParamNames names its parameters in
    /// order (the return value is "ReturnValue").
    template <auto Member, typename... TNames> void Function(FName Name, uint32 Flags, TNames... ParamNames)
    {
        using FCall = ReflectionDetail::TFunctionCall<Member>;
        static_assert(std::is_base_of_v<typename FCall::Class, TClass>, "the function belongs to the class described");
        static_assert(sizeof...(TNames) == FCall::Signature::Arity, "one name for each parameter");
        FCall::AddParams(FClassRegistrationDesc::Function(Name, Flags, FCall::ParmsSize), {ParamNames...});
        Natives.Add({Name, &FCall::Thunk});
    }

    /// The thunks of the described functions, by name.
    TArray<TPair<FName, FNativeFuncPtr>> Natives;
};

/// The class object and registration function of a class described by TReflection.
template <typename TClass, typename TReflection> struct TReflectedClass
{
    static UClass* GetClass(const FScriptPackage& Package)
    {
        static UClass* Class = nullptr;
        if (!Class)
        {
            TClassDescription<TClass> Desc;
            TReflection::Describe(Desc);
            Class = CreateNativeClass({Package.Path, TClass::CppClassName + 1, TClass::CppClassName, sizeof(TClass),
                                       CLASS_Intrinsic | Desc.CreationFlags, Desc.ConfigName, Constructor(), &TClass::Super::StaticClass,
                                       &AddNatives});
        }
        return Class;
    }

    static UClass* Register(const FScriptPackage& Package)
    {
        static UClass* Cached = nullptr;
        return RunClassRegistration(Cached, &TClass::Super::StaticRegisterClass, Package.Register, &TClass::StaticClass,
                                    [](FClassRegistrationDesc& Desc) {
                                        TClassDescription<TClass> Full;
                                        TReflection::Describe(Full);
                                        Desc = static_cast<FClassRegistrationDesc&>(Full);
                                    });
    }

    /// A class whose constructor takes the object initializer is built with it; any other
    /// without arguments; an abstract class is never built.
    static constexpr FClassConstructor Constructor()
    {
        if constexpr (std::is_abstract_v<TClass>) return nullptr;
        else if constexpr (std::is_constructible_v<TClass, const FObjectInitializer&>) return &InternalConstructorWithInitializer<TClass>;
        else return &InternalConstructorDefault<TClass>;
    }

    /// The native-function hook: adds the described thunks by name to the new class object.
    static void AddNatives(UClass* Class)
    {
        TClassDescription<TClass> Desc;
        TReflection::Describe(Desc);
        for (const auto& [Name, Thunk] : Desc.Natives) Class->AddNativeFunction(Name, Thunk);
    }
};

/// Queues classes for the engine's start-up, in the order given: their class registrants
/// in the deferred class list, then their registration functions in the deferred
/// registration list. A package's (or a source file's) classes are queued by one static
/// of this type; a class that is not queued is created and registered on first use.
template <typename... TClasses> struct TClassQueue
{
    TClassQueue()
    {
        (UClassCompiledInDefer(&Registrant<TClasses>, TClasses::CppClassName, sizeof(TClasses), 0), ...);
        (UObjectCompiledInDefer(&TClasses::StaticRegisterClass, TClasses::CppClassName), ...);
    }

private:
    template <typename T> static inline const TClassRegistrant<T> Registrant;
};

/// Defines the class object and registration of TClass in Package (an FScriptPackage); the
/// braces that follow describe the class through Desc (a TClassDescription), with one
/// REFLECT_PROPERTY or REFLECT_FUNCTION line per member. The reflected name is the C++ name
/// without its prefix letter; the construction form follows the constructors the class has.
#define IMPLEMENT_REFLECTED_CLASS(TClass, Package)                                                     \
    struct FReflection_##TClass                                                                        \
    {                                                                                                  \
        using ThisClass = TClass;                                                                      \
        static void Describe(TClassDescription<TClass>& Desc);                                         \
    };                                                                                                 \
    UClass* TClass::StaticClass() { return TReflectedClass<TClass, FReflection_##TClass>::GetClass(Package); } \
    UClass* TClass::StaticRegisterClass() { return TReflectedClass<TClass, FReflection_##TClass>::Register(Package); } \
    void FReflection_##TClass::Describe([[maybe_unused]] TClassDescription<TClass>& Desc)

/// One reflected property, named as the member.
#define REFLECT_PROPERTY(Member, Flags) Desc.Property<&ThisClass::Member>(#Member, Flags)
/// One reflected function, named as the member function, with the names of its parameters.
#define REFLECT_FUNCTION(Member, Flags, ...) Desc.Function<&ThisClass::Member>(#Member, Flags __VA_OPT__(, ) __VA_ARGS__)
