#pragma once
// A recorded play: what a player did in the window, saved in the script format so that any
// session (the window's, or `duskward run`) replays it exactly. On disk it is one object:
//     { "level": "Content/Maps/Default.json", "levelDigest": "9f3c...", "step": 0.016666668,
//       "endFrame": 1234, "steps": [ { "at": 0.5, "input": "MoveForward", "axis": 1 }, ... ] }
// "level" is the level file as the recording session was given it, "levelDigest" a digest of
// that file's bytes (a replay of a level changed since is refused rather than left to drift),
// "step" the seconds per frame it was made with, "endFrame" how many frames it played, and
// "steps" the input steps at the game time of the frame at which the game read them. Every key
// is required. A `--script` file is either such a recording or a bare array of steps.
#include "Assets/ContentJson.h"

#include <memory>
#include <optional>

struct FScriptRecording
{
    FString Level;
    FString LevelDigest;
    /// Seconds per frame, the session's own float step.
    float Step = 0.f;
    /// Frames the recorded play ran: a replay plays exactly that many.
    int64 EndFrame = 0;
    /// The steps, a JSON array as in a script file.
    FJson Steps = FJson::array();

    /// The digest "levelDigest" holds: FNV-1a (64 bits) of the file's bytes, in hexadecimal.
    static TResult<FString> DigestFile(const FString& File);
    /// The recording as the JSON object written to disk.
    FJson ToJson() const;
};

/// A `--script` file as read: its steps, and what it was recorded with when it is a recording.
struct FScriptFileContents
{
    /// The file as parsed, which knows where each step stands.
    std::shared_ptr<const FContentDocument> Document;
    /// The array of steps, inside Document.
    const FJson* Steps = nullptr;
    std::optional<FScriptRecording> Recording;
};

/// Reads a `--script` file: a bare array of steps or a recording object. Problems name the
/// file and the key at fault; none when there are any.
std::optional<FScriptFileContents> ReadScriptFileContents(const FString& File, FLoadProblems& Problems);

/// Builds a recording as a play goes on: the window calls it for every input the game reads,
/// at the frame that reads it. Actions are written on every press and release, axes only when
/// their value changes (an axis starts at 0, as the player's input does).
class FScriptRecordingWriter
{
public:
    /// Level as given to the session; Step its seconds per frame.
    FScriptRecordingWriter(FString Level, FString LevelDigest, float Step);
    /// An action pressed or released during the frame whose game time is At.
    void AddAction(double At, const FString& Action, bool bPressed);
    /// An axis value held from the frame whose game time is At.
    void AddAxis(double At, const FString& Axis, float Value);
    /// The recording of a play that ran EndFrame frames.
    FScriptRecording Finish(int64 EndFrame) const;
    /// Writes the recording to File completely or not at all (a temporary file beside it is
    /// renamed into place), so an interrupted write never leaves half a recording.
    FStatus WriteFile(const FString& File, int64 EndFrame) const;

private:
    FScriptRecording Recording;
    TMap<FString, float> AxisValues;
};
