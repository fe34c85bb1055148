// A saved trace (one JSON event a line), read by `duskward report TRACE -o FILE.html` against
// the shipped level, in this process; the page goes to the harness's own folder.
#include "FuzzSupport.h"
#include "Launch/Launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    FFuzzSupport::StartEngine();
    const FString Trace = FFuzzSupport::WriteInput(Data, Size, "trace.jsonl");
    const FString Report = FFuzzSupport::ScratchFolder() + "/report.html";
    const char* Argv[] = {"duskward", "report", Trace.c_str(), "-o", Report.c_str()};
    const int ExitCode = RunLauncher(5, Argv);
    std::fflush(stdout);
    // The launcher's exit codes: 0 done, 1 failed while running, 2 bad usage or input.
    if (ExitCode < 0 || ExitCode > 2) __builtin_trap();
    return 0;
}
