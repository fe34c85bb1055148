/*
 * Prints the events of a play in two forms. FTraceWriter writes each event as one line of JSON,
 * the form FTraceExpectation compares with. FTimeline writes a readable line made by FormatEvent,
 * but holds back the lines of "end" events until Flush, so the caller has to call Flush for them
 * to appear.
 */
#include "Launch/TraceWriter.h"

void FTraceWriter::OnEvent(const FJson& Event)
{
    // dump without an indent stays on one line, as newlines inside strings are escaped; one line
    // per event depends on this.
    const FString Line = Event.dump() + "\n";
    std::fwrite(Line.data(), 1, Line.size(), Out);
}

void FTimeline::OnEvent(const FJson& Event)
{
    const FString Line = FormatEvent(Event);
    // An empty line is FormatEvent's sign that the event has no place in the timeline.
    if (Line.empty()) return;
    if (Event.value("event", "") == "end") Held.Add(Line);
    else std::fprintf(Out, "%s\n", Line.c_str());
}

void FTimeline::Flush()
{
    for (const FString& Line : Held) std::fprintf(Out, "%s\n", Line.c_str());
    // Clearing the list makes a second Flush print nothing twice.
    Held.clear();
}

namespace
{
FString Text(const FJson& Value) { return Value.is_string() ? Value.get<FString>() : Value.dump(); }

// A missing key gives empty text, so FormatEvent can name fields without testing for each of them.
FString Field(const FJson& Event, const char* Key) { return Event.contains(Key) ? Text(Event[Key]) : FString(); }

// A number rounded for reading: "67.5", "80".
FString Number(const FJson& Event, const char* Key)
{
    if (!Event.contains(Key) || !Event[Key].is_number()) return Field(Event, Key);
    char Buffer[32];
    // Four significant digits: 1.23456 gives "1.235", and 123456 gives "1.235e+05".
    std::snprintf(Buffer, sizeof(Buffer), "%.4g", Event[Key].get<double>());
    return Buffer;
}

FString Arguments(const FJson& Args)
{
    FString Out;
    if (!Args.is_object()) return Out;
    for (const auto& [Name, Value] : Args.items()) Out += (Out.empty() ? "" : ", ") + Name + "=" + Text(Value);
    return Out;
}

// Fields not named by the event's own format, as "key=value" pairs.
FString OtherFields(const FJson& Event, const FString& Named = "")
{
    FString Out;
    for (const auto& [Key, Value] : Event.items())
    {
        if (Key == "frame" || Key == "time" || Key == "event" || Key == "actor" || Key == Named) continue;
        Out += (Out.empty() ? "" : " ") + Key + "=" + Text(Value);
    }
    return Out;
}
} // namespace

FString FTimeline::FormatEvent(const FJson& Event)
{
    const FString Kind = Field(Event, "event");
    if (Kind == "sample" || Kind.empty()) return {};
    FString What;
    // The order of the tests counts. Input with "pressed" must come before the test that drops
    // other input, and unknown kinds come last: {"event": "sound", "sound": "Door", "volume": 1}
    // gives "sound Door volume=1".
    if (Kind == "state") What = "is now " + Field(Event, "state");
    else if (Kind == "call")
    {
        What = "call " + Field(Event, "function") + "(" + Arguments(Event.value("args", FJson::object())) + ")";
        if (Event.contains("result")) What += " -> " + Text(Event["result"]);
    }
    else if (Kind == "set") What = "set " + Field(Event, "property") + " = " + Field(Event, "value");
    else if (Kind == "move") What = "move to " + Field(Event, "location");
    else if (Kind == "spawn") What = "spawn " + Field(Event, "class") + " at " + Field(Event, "location");
    else if (Kind == "hit") What = "is hit: health " + Number(Event, "before") + " -> " + Number(Event, "health");
    else if (Kind == "end") What = Field(Event, "outcome");
    else if (Kind == "pushed") What = "is pushed (" + Number(Event, "speed") + " units/s)";
    else if (Kind == "input" && Event.contains("pressed"))
        What = FString(Event["pressed"] == true ? "presses " : "releases ") + Field(Event, "input");
    else if (Kind == "input") return {}; // held axes would drown the story
    else if (Event.contains(Kind)) What = Kind + " " + Field(Event, Kind.c_str()) + " " + OtherFields(Event, Kind);
    else What = Kind + " " + OtherFields(Event);

    char Time[32];
    // The width of 9 keeps the columns aligned up to 99999.999; 13.55 becomes "   13.550".
    std::snprintf(Time, sizeof(Time), "%9.3f", Event.value("time", 0.0));
    // Input reaches the player's pawn, which the timeline names like every other actor.
    const FString Actor = Kind == "input" && !Event.contains("actor") ? FString(FScriptNames::PlayerName) : Field(Event, "actor");
    // A hit on Player at 13.55 from 80 to 60 reads "   13.550  Player  is hit: health 80 -> 60";
    // without an actor, its column is left out.
    return FString(Time) + "  " + (Actor.empty() ? "" : Actor + "  ") + What;
}
