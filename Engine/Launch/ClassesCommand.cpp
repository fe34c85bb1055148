// `duskward classes [--all] [--json]`: the game module's reflected classes in registration
// order; with --all also the engine's placeable classes and the content's Blueprints, each
// with defaults, units and a description for designers.
#include "Launch/BuiltinCommands.h"
#include "Launch/ClassCatalogue.h"
#include "Launch/ClassReport.h"

#include <memory>

FLauncherCommand MakeClassesCommand()
{
    FLauncherCommand Command{"classes", "List the game module's reflected classes, properties and functions", [](CLI::App& App) -> FLauncherCommandHandler {
        auto bJson = std::make_shared<bool>(false);
        auto bAll = std::make_shared<bool>(false);
        App.add_flag("--json", *bJson, "Print a JSON array instead of text");
        App.add_flag("--all", *bAll, "Also the engine's placeable classes and the Blueprints, with defaults, units and descriptions");
        return [bJson, bAll](const FLauncherContext& Context) {
            FString Out;
            if (*bAll)
            {
                // The Blueprints come from the content, so its problems count here.
                FLoadProblems Problems = Context.StartupProblems;
                const TArray<FCatalogueClass> Placeable = FClassCatalogue::LoadPlaceableClasses(Problems);
                if (!Problems.IsEmpty()) return FLauncherOutput::ReportProblems(Problems);
                const FJson Classes = FClassReport::DescribeAll(Placeable);
                Out = *bJson ? Classes.dump(2) + "\n" : FClassReport::FormatDesignerText(Classes);
            }
            else
            {
                const FJson Classes = FClassReport::DescribePackage(FClassReport::GetModulePackage());
                Out = *bJson ? Classes.dump(2) + "\n" : FClassReport::FormatText(Classes);
            }
            std::fwrite(Out.data(), 1, Out.size(), stdout);
            return FLauncherOutput::Success;
        };
    }};
    return Command;
}
