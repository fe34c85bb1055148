#pragma once
// Flags of objects, classes, properties and functions, and their names in words.
// The numeric values are ours; tools and tests speak of flags only in words.
#include "Core/Containers.h"
#include "Core/CoreTypes.h"

enum EObjectFlags : uint32
{
    RF_NoFlags = 0,
    RF_Public = 1u << 0,
    RF_Standalone = 1u << 1,
    RF_Native = 1u << 2,
    RF_Transient = 1u << 3,
    RF_RootSet = 1u << 4,
    RF_ClassDefaultObject = 1u << 5,
    RF_ArchetypeObject = 1u << 6,
    RF_DefaultSubObject = 1u << 7,
    RF_PendingKill = 1u << 8,
};
constexpr inline EObjectFlags operator|(EObjectFlags A, EObjectFlags B) { return EObjectFlags(uint32(A) | uint32(B)); }

enum EClassFlags : uint32
{
    CLASS_None = 0,
    CLASS_Abstract = 1u << 0,
    CLASS_Config = 1u << 1,
    CLASS_Transient = 1u << 2,
    CLASS_Native = 1u << 3,
    CLASS_NotPlaceable = 1u << 4,
    CLASS_HasInstancedReference = 1u << 5,
    CLASS_RequiredAPI = 1u << 6,
    CLASS_MinimalAPI = 1u << 7,
    CLASS_Constructed = 1u << 8,
    CLASS_Intrinsic = 1u << 9,
    CLASS_CompiledFromBlueprint = 1u << 10,
    CLASS_BlueprintType = 1u << 11,

    /// Flags a class passes on to the classes derived from it.
    CLASS_Inherit = CLASS_Config | CLASS_Transient | CLASS_NotPlaceable | CLASS_HasInstancedReference,
};
constexpr inline EClassFlags operator|(EClassFlags A, EClassFlags B) { return EClassFlags(uint32(A) | uint32(B)); }

enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 1ull << 0,
    CPF_EditConst = 1ull << 1,
    CPF_DisableEditOnInstance = 1ull << 2,
    CPF_DisableEditOnTemplate = 1ull << 3,
    CPF_BlueprintVisible = 1ull << 4,
    CPF_BlueprintReadOnly = 1ull << 5,
    CPF_Transient = 1ull << 6,
    CPF_InstancedReference = 1ull << 7,
    CPF_ExportObject = 1ull << 8,
    CPF_ZeroConstructor = 1ull << 9,
    CPF_IsPlainOldData = 1ull << 10,
    CPF_NoDestructor = 1ull << 11,
    CPF_Parm = 1ull << 12,
    CPF_OutParm = 1ull << 13,
    CPF_ReturnParm = 1ull << 14,
    CPF_ConstParm = 1ull << 15,
    CPF_ReferenceParm = 1ull << 16,

    // Common combinations, named as the editor speaks of them.
    CPF_EditAnywhere = CPF_Edit,
    CPF_EditDefaultsOnly = CPF_Edit | CPF_DisableEditOnInstance,
    CPF_VisibleAnywhere = CPF_Edit | CPF_EditConst,
    CPF_VisibleDefaultsOnly = CPF_Edit | CPF_EditConst | CPF_DisableEditOnInstance,
    CPF_BlueprintReadWrite = CPF_BlueprintVisible,
    CPF_BlueprintReadOnlyAccess = CPF_BlueprintVisible | CPF_BlueprintReadOnly,
    CPF_InstancedComponent = CPF_InstancedReference | CPF_ExportObject,
    /// The markers that plain numbers and references carry.
    CPF_PlainData = CPF_ZeroConstructor | CPF_IsPlainOldData | CPF_NoDestructor,
};
constexpr inline EPropertyFlags operator|(EPropertyFlags A, EPropertyFlags B) { return EPropertyFlags(uint64(A) | uint64(B)); }

enum EFunctionFlags : uint32
{
    FUNC_None = 0,
    FUNC_Final = 1u << 0,
    FUNC_Native = 1u << 1,
    FUNC_Public = 1u << 2,
    FUNC_BlueprintCallable = 1u << 3,
    FUNC_BlueprintPure = 1u << 4,
    FUNC_Event = 1u << 5,
    FUNC_HasOutParms = 1u << 6,
};
constexpr inline EFunctionFlags operator|(EFunctionFlags A, EFunctionFlags B) { return EFunctionFlags(uint32(A) | uint32(B)); }

TArray<FString> ObjectFlagsToWords(uint32 Flags);
TArray<FString> ClassFlagsToWords(uint32 Flags);
/// Editor access is told as one phrase ("editable anywhere", "visible only", ...), then the rest.
TArray<FString> PropertyFlagsToWords(uint64 Flags);
TArray<FString> FunctionFlagsToWords(uint32 Flags);
