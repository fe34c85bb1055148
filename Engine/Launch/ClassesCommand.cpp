// `duskward classes [--json]`: the game module's reflected classes in registration order.
#include "Launch/BuiltinCommands.h"
#include "Launch/ClassReport.h"

#include <memory>

FLauncherCommand MakeClassesCommand()
{
    FLauncherCommand Command{"classes", "List the game module's reflected classes, properties and functions", [](CLI::App& App) -> FLauncherCommandHandler {
        auto bJson = std::make_shared<bool>(false);
        App.add_flag("--json", *bJson, "Print a JSON array instead of text");
        return [bJson]() {
            const FJson Classes = FClassReport::DescribePackage(FClassReport::GetModulePackage());
            const FString Out = *bJson ? Classes.dump(2) + "\n" : FClassReport::FormatText(Classes);
            std::fwrite(Out.data(), 1, Out.size(), stdout);
            return FLauncherOutput::Success;
        };
    }};
    return Command;
}
