// The level and script schemas, run as a designer's tools would: the committed schemas are
// the ones `duskward schema` makes, every shipped and test level and script validates
// against them with a real validator (python3-jsonschema), and the mistakes the schemas
// exist for (unknown keys, a property the actor's class does not have, an action given an
// axis value) are flagged.
#include "Assets/ContentPath.h"
#include "Assets/ScriptStep.h"
#include "Launch/ContentSchema.h"
#include "Launch/DuskwardProcess.h"
#include "Support/CaseName.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using DuskTests::PrintTo;

namespace fs = std::filesystem;

const FString SourceDir = DUSKWARD_SOURCE_DIR;
const FString Validator = SourceDir + "/Tests/Support/validate-json.py";

// Relative is a path below Content/, the form in which FContentSchema gives its schema file names.
FString SchemaFile(const char* Relative) { return SourceDir + "/Content/" + Relative; }

// Runs the validator over Files; its exit code and what it printed.
FProcessResult Validate(const FString& Schema, const TArray<FString>& Files)
{
    // The interpreter is named by its full path, so another python3 found earlier on PATH, perhaps
    // without the jsonschema module, is not picked up. All files go into one command, so the
    // validator starts only once.
    FString Command = "/usr/bin/python3 " + ShellQuote(Validator) + " " + ShellQuote(Schema);
    for (const FString& File : Files) Command += " " + ShellQuote(File);
    FProcessResult Result;
    // Standard error is merged into the pipe, so if the script itself breaks, its error ends up in
    // Out, which the tests print on failure.
    std::FILE* Pipe = ::popen((Command + " 2>&1").c_str(), "r");
    if (!Pipe) return Result;
    char Buffer[4096];
    // The pipe is read to its end before pclose, which waits for the process; closing earlier
    // could cut the validator off while it is still writing.
    for (size_t Read; (Read = std::fread(Buffer, 1, sizeof(Buffer), Pipe)) > 0;) Result.Out.append(Buffer, Read);
    const int Status = ::pclose(Pipe);
    // pclose returns a wait status, not an exit code. A process ended by a signal has no exit code
    // and is given -1, so it can't be taken for the validator's 0 or 1.
    Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Result;
}

// Every level (a .json that is not a script) and every script of the shipped content and the test levels.
void FindContentFiles(TArray<FString>& Levels, TArray<FString>& Scripts)
{
    for (const char* Folder : {"Content/Maps", "Tests/Levels"})
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(SourceDir + "/" + Folder))
        {
            const FString Path = Entry.path().string();
            // For "Default.script.json" extension() gives only ".json", so scripts pass this test
            // too and are told apart by the longer ending below.
            if (!Entry.is_regular_file() || Entry.path().extension() != ".json") continue;
            // 12 is the length of ".script.json". Asking for more than 12 characters keeps the
            // subtraction from wrapping around and wants something before the ending.
            const bool bScript = Path.size() > 12 && Path.compare(Path.size() - 12, 12, ".script.json") == 0;
            (bScript ? Scripts : Levels).Add(Path);
        }
    // Directory iteration has no fixed order; sorting makes the command and its messages the same
    // on each run.
    std::sort(Levels.begin(), Levels.end());
    std::sort(Scripts.begin(), Scripts.end());
}

// Name is the argument of `duskward schema`; File is the committed copy of its output, relative to
// Content/.
struct FSchemaKind
{
    const char* Name;
    const char* File;
};

class CommittedSchemaTest : public testing::TestWithParam<FSchemaKind>
{
};

TEST_P(CommittedSchemaTest, IsWhatTheSchemaCommandPrints)
{
    const FProcessResult Result = RunDuskward(FString("schema ") + GetParam().Name);
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    // The texts are compared inside EXPECT_TRUE, so a difference prints the command that renews
    // the file and not both schemas in full. The match is byte for byte, so layout counts as well.
    EXPECT_TRUE(Result.Out == ReadTextFile(SchemaFile(GetParam().File)))
        << "Content/" << GetParam().File << " is out of date; make it anew with\n    build/default/duskward schema " << GetParam().Name
        << " > Content/" << GetParam().File;
}

INSTANTIATE_TEST_SUITE_P(Kinds, CommittedSchemaTest,
                         testing::Values(FSchemaKind{"level", FContentSchema::LevelSchemaFile}, FSchemaKind{"script", FContentSchema::ScriptSchemaFile}),
                         FCaseName());

TEST(ContentSchemaTest, EveryLevelNamesTheSchemaAndValidates)
{
    TArray<FString> Levels, Scripts;
    FindContentFiles(Levels, Scripts);
    // If the search found nothing, the loop below would pass without checking a level.
    ASSERT_FALSE(Levels.empty());
    for (const FString& Level : Levels)
    {
        const FJson Root = FJson::parse(ReadTextFile(Level));
        ASSERT_TRUE(Root.contains("$schema")) << Level << " does not name the level schema";
        // "$schema" is resolved from the level's own folder, as an editor would do it, so levels
        // in deeper folders need more "../" steps.
        const fs::path Named = fs::path(Level).parent_path() / Root["$schema"].get<FString>();
        // equivalent asks whether both paths lead to the same file, so it doesn't matter how the
        // relative path is spelled.
        EXPECT_TRUE(fs::exists(Named) && fs::equivalent(Named, SchemaFile(FContentSchema::LevelSchemaFile)))
            << Level << ": \"$schema\" should lead to Content/" << FContentSchema::LevelSchemaFile;
    }
    const FProcessResult Result = Validate(SchemaFile(FContentSchema::LevelSchemaFile), Levels);
    EXPECT_EQ(Result.ExitCode, 0) << Result.Out;
}

TEST(ContentSchemaTest, EveryScriptValidates)
{
    TArray<FString> Levels, Scripts;
    FindContentFiles(Levels, Scripts);
    ASSERT_FALSE(Scripts.empty());
    const FProcessResult Result = Validate(SchemaFile(FContentSchema::ScriptSchemaFile), Scripts);
    EXPECT_EQ(Result.ExitCode, 0) << Result.Out;
}

// Checks one direction: each verb the program knows needs a shape in the schema. A shape for a
// verb the program does not know would go unnoticed here.
TEST(ContentSchemaTest, DescribesEveryScriptVerb)
{
    const TArray<FString> Described = FContentSchema::GetDescribedVerbs();
    for (const FString& Verb : FScriptStepKinds::GetVerbs())
        EXPECT_NE(std::find(Described.begin(), Described.end(), Verb), Described.end()) << "the script schema has no shape for \"" << Verb << "\" steps";
}

struct FFlaggedCase
{
    const char* Name;
    const char* Level;
    /// The place and the start of the message the validator gives.
    const char* Expected;
};

class SchemaFlagsTest : public testing::TestWithParam<FFlaggedCase>
{
};

// Each level is written to a temporary folder and checked against the committed schema, not a
// freshly made one, so the result is what a designer's editor would show.
TEST_P(SchemaFlagsTest, TheMistake)
{
    FTempFolder Folder("duskward-schema");
    const FString Level = Folder.Write("level.json", GetParam().Level);
    const FProcessResult Result = Validate(SchemaFile(FContentSchema::LevelSchemaFile), {Level});
    // Exit 1 is the validator's answer for a file that breaks the schema; the message below then
    // shows that it was flagged for the intended mistake.
    EXPECT_EQ(Result.ExitCode, 1) << Result.Out;
    // The file, the place and the start of the message are joined into one search text, so the
    // right message at the wrong place fails.
    EXPECT_NE(Result.Out.find(Level + ": " + GetParam().Expected), FString::npos) << Result.Out;
}

const FString Box = R"("class": "/Script/Engine.StaticBox", "name": "Wall")";
const FString Stalker = R"("class": "/Game/Monsters/Blueprints/Monster", "name": "M")";

// Places are paths into the JSON, with "/" for the top and list entries counted from 0. "False
// schema does not allow" is what jsonschema says when a known key is switched off for the case at
// hand, such as extent on a NavPoint or axis on the action Sprint. Some rows depend on the exact
// class: SightRadius takes a number on the Monster Blueprint but is unknown on ScriptedMonster,
// and WalkSpeed can't be set on a placed Monster.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, SchemaFlagsTest,
    testing::Values(
        FFlaggedCase{"UnknownTopKey", R"({"actors": [], "actor": []})", "/: Additional properties are not allowed ('actor' was unexpected)"},
        FFlaggedCase{"UnknownActorKey", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "Wall", "colour": 1}]})",
                     "/actors/0: Additional properties are not allowed ('colour' was unexpected)"},
        FFlaggedCase{"UnknownClass", R"({"actors": [{"class": "/Script/Engine.Wall", "name": "Wall"}]})", "/actors/0/class: '/Script/Engine.Wall' is not one of"},
        FFlaggedCase{"PropertyOfAnotherClass", R"({"actors": [{"class": "/Script/Engine.StaticBox", "name": "Wall", "properties": {"Neighbors": []}}]})",
                     "/actors/0/properties: Additional properties are not allowed ('Neighbors' was unexpected)"},
        FFlaggedCase{"MisspelledModuleProperty", R"({"actors": [{"class": "/Script/Duskward.Monster", "name": "M", "properties": {"PainTreshold": 1}}]})",
                     "/actors/0/properties: Additional properties are not allowed ('PainTreshold' was unexpected)"},
        FFlaggedCase{"BlueprintVariableOnAnotherBlueprint",
                     R"({"actors": [{"class": "/Game/Monsters/Blueprints/ScriptedMonster", "name": "M", "properties": {"SightRadius": 900}}]})",
                     "/actors/0/properties: Additional properties are not allowed ('SightRadius' was unexpected)"},
        FFlaggedCase{"DefaultsOnlyPropertyOnAnInstance", R"({"actors": [{"class": "/Game/Monsters/Blueprints/Monster", "name": "M", "properties": {"WalkSpeed": 1}}]})",
                     "/actors/0/properties: Additional properties are not allowed ('WalkSpeed' was unexpected)"},
        FFlaggedCase{"WrongValueKind", R"({"actors": [{"class": "/Game/Monsters/Blueprints/Monster", "name": "M", "properties": {"SightRadius": "far"}}]})",
                     "/actors/0/properties/SightRadius: 'far' is not of type 'number'"},
        FFlaggedCase{"ExtentOfAClassWithoutABox", R"({"actors": [{"class": "/Script/Duskward.NavPoint", "name": "N", "extent": [1, 1, 1]}]})",
                     "/actors/0/extent: False schema does not allow [1, 1, 1]"},
        FFlaggedCase{"PlayerPropertyThePawnLacks", R"({"player": {"properties": {"SightRadius": 3}}, "actors": []})",
                     "/player/properties: Additional properties are not allowed ('SightRadius' was unexpected)"},
        FFlaggedCase{"AxisValueForAnAction", R"({"actors": [], "script": [{"at": 1, "input": "Sprint", "axis": 1}]})", "/script/0/axis: False schema does not allow 1"},
        FFlaggedCase{"UnknownInput", R"({"actors": [], "script": [{"at": 1, "input": "Sprnt", "pressed": true}]})", "/script/0/input: 'Sprnt' is not one of"},
        FFlaggedCase{"StepWithoutTime", R"({"actors": [], "script": [{"input": "Sprint", "pressed": true}]})", "/script/0: 'at' is a required property"}),
    FCaseName());

TEST(ContentSchemaTest, ABrokenBlueprintIsReportedNotLeftOut)
{
    FTempFolder Folder("duskward-schema");
    // The real settings are copied so that the Blueprint written next is the only thing broken on
    // purpose in this content folder.
    fs::copy(SourceDir + "/Content/Config", Folder.PathOf("Config"), fs::copy_options::recursive);
    // The parent is a class that does not exist, so this Blueprint can't be loaded and its
    // properties can't be described.
    Folder.Write("Monsters/Broken.json", R"({"parent": "/Script/Duskward.Nope"})");
    const FProcessResult Result = RunDuskward("schema level --content " + ShellQuote(Folder.Path()));
    EXPECT_EQ(Result.ExitCode, 2);
    EXPECT_NE(Result.Err.find("Broken.json"), FString::npos) << Result.Err;
    // Nothing may be printed: the schema is made by redirecting this output to a file, and a
    // partial one would reject levels that use the missing class.
    EXPECT_TRUE(Result.Out.empty());
}
} // namespace
