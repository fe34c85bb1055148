#include "Launch/ClassReport.h"
#include "CoreUObject/ModuleManager.h"
#include "CoreUObject/Property.h"

namespace
{
FJson Words(const TArray<FString>& List)
{
    FJson Out = FJson::array();
    for (const FString& Word : List) Out.push_back(Word);
    return Out;
}

FJson DescribeProperty(const UProperty& Property)
{
    FJson Out = FJson::object();
    Out["name"] = Property.GetName();
    Out["kind"] = Property.GetKindName();
    Out["flags"] = Words(PropertyFlagsToWords(Property.GetPropertyFlags()));
    if (const auto* Object = dynamic_cast<const UObjectProperty*>(&Property)) Out["class"] = Object->GetPropertyClass()->GetName();
    else if (const auto* Array = dynamic_cast<const UArrayProperty*>(&Property)) Out["class"] = Array->GetInner()->GetPropertyClass()->GetName();
    else if (const auto* Struct = dynamic_cast<const UStructProperty*>(&Property)) Out["struct"] = Struct->GetStruct()->GetName();
    return Out;
}

FString Join(const FJson& Words)
{
    FString Out;
    for (const FJson& Word : Words) Out += (Out.empty() ? "" : ", ") + Word.get<FString>();
    return Out;
}

FString PropertyLine(const FJson& Property)
{
    FString Line = Property["name"].get<FString>() + ": " + Property["kind"].get<FString>();
    if (Property.contains("class")) Line += " of " + Property["class"].get<FString>();
    if (Property.contains("struct")) Line += " " + Property["struct"].get<FString>();
    return Line + " [" + Join(Property["flags"]) + "]";
}
} // namespace

FString FClassReport::GetModulePackage()
{
    const FString GameName = GetGameName();
    return GameName.empty() ? FString() : "/Script/" + GameName;
}

FJson FClassReport::DescribeClass(const UClass& Class)
{
    FJson Out = FJson::object();
    Out["name"] = Class.GetName();
    Out["cppName"] = Class.GetCppName().ToString();
    Out["parent"] = Class.GetSuperClass() ? FJson(Class.GetSuperClass()->GetName()) : FJson(nullptr);
    Out["package"] = Class.GetPackageName().ToString();
    Out["config"] = Class.GetConfigName().ToString();
    Out["classFlags"] = Words(ClassFlagsToWords(Class.GetClassFlags()));
    Out["properties"] = FJson::array();
    for (const UProperty* Property : Class.GetOwnProperties()) Out["properties"].push_back(DescribeProperty(*Property));
    Out["functions"] = FJson::array();
    for (const UFunction* Function : Class.GetOwnFunctions())
    {
        FJson Entry = FJson::object();
        Entry["name"] = Function->GetName();
        Entry["flags"] = Words(FunctionFlagsToWords(Function->GetFunctionFlags()));
        Entry["params"] = FJson::array();
        for (const UProperty* Param : Function->GetParams()) Entry["params"].push_back(DescribeProperty(*Param));
        Out["functions"].push_back(Entry);
    }
    return Out;
}

FJson FClassReport::DescribePackage(const FString& PackageName)
{
    FJson Out = FJson::array();
    if (const UPackage* Package = FindPackage(FName(PackageName)))
        for (const UClass* Class : Package->GetClasses()) Out.push_back(DescribeClass(*Class));
    return Out;
}

FString FClassReport::FormatText(const FJson& Classes)
{
    FString Out;
    for (const FJson& Class : Classes)
    {
        if (!Out.empty()) Out += "\n";
        Out += Class["name"].get<FString>() + " (" + Class["cppName"].get<FString>() + ")";
        if (Class["parent"].is_string()) Out += " : " + Class["parent"].get<FString>();
        Out += "\n  package " + Class["package"].get<FString>() + ", config " + Class["config"].get<FString>() + "\n";
        Out += "  flags: " + Join(Class["classFlags"]) + "\n";
        for (const FJson& Property : Class["properties"]) Out += "  property " + PropertyLine(Property) + "\n";
        for (const FJson& Function : Class["functions"])
        {
            Out += "  function " + Function["name"].get<FString>() + " [" + Join(Function["flags"]) + "]\n";
            for (const FJson& Param : Function["params"]) Out += "    param " + PropertyLine(Param) + "\n";
        }
    }
    return Out;
}
