/*
 * Shared checks for command-line values and output files. The two validators return an error text,
 * or an empty string to accept the value, while the file check adds to the caller's problem list.
 */
#include "Launch/CommandOptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

const CLI::Validator& FCommandOptions::NonEmptyName()
{
    static const CLI::Validator Check(
        [](std::string& Value) -> std::string { return Value.empty() ? "the value is empty: give a name" : std::string(); }, "", "non-empty");
    return Check;
}

const CLI::Validator& FCommandOptions::AtLeastOneFrame()
{
    static const CLI::Validator Check(
        [](std::string& Value) -> std::string {
            // Text that is not a whole number is left to the conversion, which says so.
            long long Number = 0;
            const auto [End, Error] = std::from_chars(Value.data(), Value.data() + Value.size(), Number);
            // A number too large for long long passes here and is left to the conversion, while
            // one too far below zero is refused at once.
            if (Error == std::errc::result_out_of_range) return Value.starts_with('-') ? "must be 1 or more" : std::string();
            if (Error != std::errc() || End != Value.data() + Value.size()) return {};
            return Number < 1 ? "must be a whole number of frames, 1 or more" : std::string();
        },
        "", "at least 1");
    return Check;
}

void FCommandOptions::CheckCanBeWritten(const FString& File, const char* Option, FLoadProblems& Problems)
{
    // Non-blocking, so a pipe without a reader is refused rather than waited on.
    std::error_code Error;
    // The link itself is examined, so a dangling link counts as existing and is opened without
    // O_CREAT, which fails. O_EXCL ensures that the file unlinked below was made by this call.
    const bool bExisted = std::filesystem::exists(std::filesystem::symlink_status(File, Error));
    const int Descriptor = ::open(File.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | (bExisted ? 0 : O_CREAT | O_EXCL), 0666);
    if (Descriptor < 0) return Problems.Add(File, Option, FString("cannot be written: ") + std::strerror(errno));
    ::close(Descriptor);
    if (!bExisted) ::unlink(File.c_str());
}
