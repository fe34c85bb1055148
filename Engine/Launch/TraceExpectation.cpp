/*
 * Compares the events of a running play with the lines of a stored trace while they arrive. Open
 * loads all lines, OnEvent checks one line per event and keeps the first difference as a sentence,
 * and Finish returns that sentence or reports stored lines left over. Equality is decided on the
 * text that dump gives, the same form FTraceWriter writes; JSON is parsed just to explain a
 * mismatch. Matched is both the count of equal events and the index of the next stored line.
 */
#include "Launch/TraceExpectation.h"

#include <cstdio>
#include <fstream>

namespace
{
// Strings are quoted so that "80" and 80 look different in a message. Text over 80 bytes is cut to
// 77 plus three dots, which makes 80 again.
FString Shown(const FJson& Value)
{
    const FString Text = Value.is_string() ? "\"" + Value.get<FString>() + "\"" : Value.dump();
    return Text.size() > 80 ? Text.substr(0, 77) + "..." : Text;
}

// "frame 812 (13.55 s)", from whichever event carries them.
FString Moment(const FJson& Event)
{
    char Text[96];
    // A missing or non-integer frame shows as -1, and a missing time as 0.000, so a damaged event
    // can still be described.
    const long long Frame = Event.contains("frame") && Event["frame"].is_number_integer() ? Event["frame"].get<long long>() : -1;
    const double Time = Event.contains("time") && Event["time"].is_number() ? Event["time"].get<double>() : 0.0;
    std::snprintf(Text, sizeof(Text), "frame %lld (%.3f s)", Frame, Time);
    return Text;
}

// A whole event in a few words: "a \"state\" event of \"Stalker\"".
FString Describe(const FJson& Event)
{
    FString Out = "a " + (Event.contains("event") ? Shown(Event["event"]) : FString("nameless")) + " event";
    if (Event.contains("actor")) Out += " of " + Shown(Event["actor"]);
    return Out;
}

// The first path at which two values differ ("properties.Health"), with both values there.
bool FindLeaf(const FJson& Stored, const FJson& New, FString& Path, FString& StoredText, FString& NewText)
{
    auto Join = [](const FString& Base, const FString& Key) { return Base.empty() ? Key : Base + "." + Key; };
    if (Stored.is_object() && New.is_object())
    {
        for (const auto& [Key, Value] : Stored.items())
        {
            // The comma chain fills the three outputs and then returns true. Keys of the stored
            // object are tried first; keys that exist in the new one alone come after the loop.
            if (!New.contains(Key))
                return Path = Join(Path, Key), StoredText = Shown(Value), NewText = "nothing", true;
            // The search below works on a copy, so Path changes only once a difference has been
            // found.
            FString Inner = Join(Path, Key);
            if (Value != New[Key] && FindLeaf(Value, New[Key], Inner, StoredText, NewText)) return Path = Inner, true;
        }
        for (const auto& [Key, Value] : New.items())
            if (!Stored.contains(Key)) return Path = Join(Path, Key), StoredText = "nothing", NewText = Shown(Value), true;
        return false;
    }
    // Arrays of different length are not paired element by element; they fall through to the end
    // and are shown whole, as are values of different types.
    if (Stored.is_array() && New.is_array() && Stored.size() == New.size())
    {
        for (size_t Index = 0; Index < Stored.size(); ++Index)
        {
            FString Inner = Path + "[" + std::to_string(Index) + "]";
            if (Stored[Index] != New[Index] && FindLeaf(Stored[Index], New[Index], Inner, StoredText, NewText)) return Path = Inner, true;
        }
        return false;
    }
    if (Stored == New) return false;
    StoredText = Shown(Stored);
    NewText = Shown(New);
    return true;
}
} // namespace

TResult<std::unique_ptr<FTraceExpectation>> FTraceExpectation::Open(const FString& File)
{
    // Binary mode keeps the bytes as they are: a carriage return before a newline stays in the
    // line and makes it differ.
    std::ifstream In(File, std::ios::binary);
    if (!In) return FError{"the stored trace cannot be read"};
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<FTraceExpectation> Expectation(new FTraceExpectation(File));
    FString Line;
    while (std::getline(In, Line)) Expectation->Lines.Add(Line);
    // getline stops at the end of the file and on a read error alike; bad() tells the error apart,
    // so half a file is not taken for a shorter trace.
    if (In.bad()) return FError{"the stored trace cannot be read"};
    return Expectation;
}

void FTraceExpectation::OnEvent(const FJson& Event)
{
    // After the first difference the two traces may be out of step, so later events are ignored
    // and Matched stays where it was.
    if (!Difference.empty()) return;
    const FString Line = Event.dump();
    if (Matched >= Lines.Num())
    {
        Difference = File + ": the stored trace ends after " + std::to_string(Lines.Num()) + " events; the new one goes on at " + Moment(Event) +
                     " with " + Describe(Event);
        return;
    }
    const FString& Stored = Lines[size_t(Matched)];
    if (Stored == Line)
    {
        ++Matched;
        return;
    }
    const FString Where = File + ":" + std::to_string(Matched + 1);
    // The last argument turns exceptions off, so a line that is not JSON gives a discarded value
    // instead of a throw.
    const FJson StoredEvent = FJson::parse(Stored, nullptr, false);
    if (StoredEvent.is_discarded())
        Difference = Where + ": the stored line is not a trace event; the new trace has " + Describe(Event) + " at " + Moment(Event);
    else
    {
        // 80 and 80.0 are equal as JSON values but not as text, which gives an empty description
        // here.
        const FString What = DescribeDifference(StoredEvent, Event);
        // Equal as values but written differently (a number's digits): still a difference.
        Difference = Where + ": " + (What.empty() ? Moment(Event) + ": the same event written differently" : What);
    }
}

FString FTraceExpectation::Finish() const
{
    if (!Difference.empty()) return Difference;
    if (Matched < Lines.Num())
    {
        // The first unmatched stored line is described if it parses; otherwise the message just
        // leaves that part out.
        const FJson Next = FJson::parse(Lines[size_t(Matched)], nullptr, false);
        return File + ":" + std::to_string(Matched + 1) + ": the new trace ends after " + std::to_string(Matched) +
               " events; the stored one goes on" + (Next.is_discarded() ? FString() : " at " + Moment(Next) + " with " + Describe(Next));
    }
    return {};
}

FString FTraceExpectation::DescribeDifference(const FJson& Stored, const FJson& New)
{
    if (Stored == New) return {};
    // A missing field becomes null, so a field that both events lack counts as equal.
    const FJson Frame = Stored.value("frame", FJson()), NewFrame = New.value("frame", FJson());
    const FJson Kind = Stored.value("event", FJson()), NewKind = New.value("event", FJson());
    const FJson Actor = Stored.value("actor", FJson()), NewActor = New.value("actor", FJson());
    // A different event altogether: say what each trace has there.
    if (Frame != NewFrame || Kind != NewKind || Actor != NewActor)
        return "the stored trace has " + Describe(Stored) + " at " + Moment(Stored) + ", the new one " + Describe(New) + " at " + Moment(New);

    FString Path, StoredText, NewText;
    FindLeaf(Stored, New, Path, StoredText, NewText);
    FString Subject = Actor.is_string() ? "actor " + Shown(Actor) + ", " : FString();
    // A sample holds every actor: the actor is the first key under "actors".
    const FString SamplePrefix = "actors.";
    // FindLeaf writes this dot after stepping into "actors" on both sides. If one side lacks the
    // key, the path is plain "actors" and this block is skipped.
    if (Path.starts_with(SamplePrefix))
    {
        const FString Rest = Path.substr(SamplePrefix.size());
        // The name is matched against the stored keys because it may itself contain dots.
        // "actors.Player.properties.Health" gives Name "Player" and Property "properties.Health".
        // An actor found in the new trace alone matches no stored key, so Name keeps the whole
        // rest and the message speaks of the whole actor.
        FString Name = Rest, Property;
        for (const auto& [Key, Value] : Stored["actors"].items())
            if (Rest == Key || Rest.starts_with(Key + ".") || Rest.starts_with(Key + "["))
            {
                Name = Key;
                Property = Rest.substr(Key.size());
                if (!Property.empty() && Property[0] == '.') Property.erase(0, 1);
                break;
            }
        Subject = "actor \"" + Name + "\", ";
        Path = Property.empty() ? FString("(the whole actor)") : Property;
    }
    return Moment(New) + ", " + Shown(Kind).substr(0) + " event, " + Subject + Path + ": stored " + StoredText + ", new " + NewText;
}
