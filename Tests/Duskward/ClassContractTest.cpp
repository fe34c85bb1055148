// The module's class contract, stated once: Classes.golden.json beside this file is what
// `duskward classes --json` must print (the classes in registration order, their parents,
// packages, configuration, flags, properties and functions with their parameters). A change
// to the contract is made on purpose by writing the file again:
//     build/default/duskward classes --json > Tests/Duskward/Classes.golden.json
#include "Launch/DuskwardProcess.h"

#include <gtest/gtest.h>

namespace
{
using FJsonValue = nlohmann::json;

/// A readable name for an element of a list: its "name" when it has one.
FString ElementLabel(const FJsonValue& Element, size_t Index)
{
    FString Label = "[" + std::to_string(Index) + "]";
    if (Element.is_object() && Element.contains("name") && Element["name"].is_string()) Label += " " + Element["name"].get<FString>();
    return Label;
}

/// Appends one line for each place where Actual differs from Expected, by path.
void Compare(const FJsonValue& Expected, const FJsonValue& Actual, const FString& Path, TArray<FString>& Out)
{
    if (Expected.type() != Actual.type())
    {
        Out.Add(Path + ": expected " + Expected.dump() + ", got " + Actual.dump());
        return;
    }
    if (Expected.is_object())
    {
        for (const auto& [Key, Value] : Expected.items())
        {
            if (!Actual.contains(Key)) Out.Add(Path + "." + Key + ": missing (expected " + Value.dump() + ")");
            else Compare(Value, Actual[Key], Path + "." + Key, Out);
        }
        for (const auto& [Key, Value] : Actual.items())
            if (!Expected.contains(Key)) Out.Add(Path + "." + Key + ": not expected (got " + Value.dump() + ")");
        return;
    }
    if (Expected.is_array())
    {
        // Words (flag lists) read best whole; lists of named things element by element.
        const bool bNamedElements = !Expected.empty() && Expected[0].is_object();
        if (!bNamedElements || Expected.size() != Actual.size())
        {
            if (!bNamedElements)
            {
                if (Expected != Actual) Out.Add(Path + ": expected " + Expected.dump() + ", got " + Actual.dump());
                return;
            }
            TArray<FString> ExpectedNames, ActualNames;
            for (size_t I = 0; I < Expected.size(); ++I) ExpectedNames.Add(ElementLabel(Expected[I], I));
            for (size_t I = 0; I < Actual.size(); ++I) ActualNames.Add(ElementLabel(Actual[I], I));
            FString Line = Path + ": expected " + std::to_string(Expected.size()) + " entries, got " + std::to_string(Actual.size()) + " (";
            for (const FString& Name : ActualNames) Line += Name + (Name == ActualNames.back() ? "" : ", ");
            Out.Add(Line + ")");
            return;
        }
        for (size_t I = 0; I < Expected.size(); ++I) Compare(Expected[I], Actual[I], Path + ElementLabel(Expected[I], I), Out);
        return;
    }
    if (Expected != Actual) Out.Add(Path + ": expected " + Expected.dump() + ", got " + Actual.dump());
}

TEST(ClassContract, TheProgramListsExactlyTheGoldenClasses)
{
    const FString GoldenFile = FString(DUSKWARD_SOURCE_DIR) + "/Tests/Duskward/Classes.golden.json";
    const FString GoldenText = ReadTextFile(GoldenFile);
    ASSERT_FALSE(GoldenText.empty()) << "cannot read " << GoldenFile;
    const FProcessResult Run = RunDuskward("classes --json");
    ASSERT_EQ(Run.ExitCode, 0) << Run.Err;

    TArray<FString> Differences;
    Compare(FJsonValue::parse(GoldenText), FJsonValue::parse(Run.Out), "classes", Differences);
    FString Report;
    for (const FString& Line : Differences) Report += "  " + Line + "\n";
    EXPECT_TRUE(Differences.empty()) << "`duskward classes --json` differs from " << GoldenFile << ":\n"
                                     << Report << "If the change is meant, write the file again with `duskward classes --json`.";
}

// The comparison itself: it must name the place of each difference.
TEST(ClassContract, TheDifferenceNamesEachPlace)
{
    const FJsonValue Golden = FJsonValue::parse(R"([
        {"name": "Monster", "classFlags": ["native"], "properties": [{"name": "Pain", "kind": "FloatProperty"}]},
        {"name": "NavPoint", "properties": []}])");
    const FJsonValue Listed = FJsonValue::parse(R"([
        {"name": "Monster", "classFlags": ["native", "exported"], "properties": [{"name": "Pain", "kind": "IntProperty"}], "extra": 1},
        {"name": "NavPoint"}])");
    TArray<FString> Differences;
    Compare(Golden, Listed, "classes", Differences);
    EXPECT_EQ(Differences, (TArray<FString>{
                               R"(classes[0] Monster.classFlags: expected ["native"], got ["native","exported"])",
                               R"(classes[0] Monster.properties[0] Pain.kind: expected "FloatProperty", got "IntProperty")",
                               R"(classes[0] Monster.extra: not expected (got 1))",
                               R"(classes[1] NavPoint.properties: missing (expected []))",
                           }));

    TArray<FString> Reordered;
    Compare(Golden, FJsonValue::parse(R"([{"name": "NavPoint", "properties": []}])"), "classes", Reordered);
    EXPECT_EQ(Reordered, (TArray<FString>{"classes: expected 2 entries, got 1 ([0] NavPoint)"}));
    TArray<FString> Same;
    Compare(Golden, Golden, "classes", Same);
    EXPECT_TRUE(Same.empty());
}
} // namespace
