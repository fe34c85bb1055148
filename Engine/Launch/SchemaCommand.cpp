// `duskward schema level|script`: prints the JSON Schema of level files or of script files,
// made from the reflected classes, the Blueprints and the input settings of the content.
#include "Launch/BuiltinCommands.h"
#include "Launch/ContentSchema.h"

#include <memory>

FLauncherCommand MakeSchemaCommand()
{
    FLauncherCommand Command{"schema", "Print the JSON Schema of level files or script files", [](CLI::App& App) -> FLauncherCommandHandler {
        auto Kind = std::make_shared<FString>();
        CLI::Option* KindOption = App.add_option("KIND", *Kind, "level or script")->required();
        (KindOption->check)(CLI::IsMember({"level", "script"}));
        return [Kind](const FLauncherContext& Context) {
            FLoadProblems Problems = Context.StartupProblems;
            const FSchemaInputs Inputs = FContentSchema::GatherInputs(Problems);
            if (!Problems.IsEmpty()) return FLauncherOutput::ReportProblems(Problems);
            const FJson Schema = *Kind == "level" ? FContentSchema::MakeLevelSchema(Inputs) : FContentSchema::MakeScriptSchema(Inputs);
            const FString Out = Schema.dump(2) + "\n";
            std::fwrite(Out.data(), 1, Out.size(), stdout);
            return FLauncherOutput::Success;
        };
    }};
    return Command;
}
