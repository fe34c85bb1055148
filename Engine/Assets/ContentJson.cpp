#include "Assets/ContentJson.h"
#include "Assets/ContentPath.h"
#include "Core/NameSuggestion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <unordered_set>

namespace
{
bool IsContinuationByte(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

// The line and column of the byte at Offset (counted from 0) of Text.
FTextPlace PlaceOfOffset(const FString& Text, size_t Offset)
{
    FTextPlace Place{1, 1};
    const size_t End = std::min(Offset, Text.size());
    for (size_t Index = 0; Index < End; ++Index)
    {
        if (Text[Index] == '\n') Place = {Place.Line + 1, 1};
        else if (!IsContinuationByte(Text[Index])) ++Place.Column;
    }
    return Place;
}

// An input iterator over the text that remembers how far the parser has read, so that the
// handler knows where the bracket it is told about stands.
struct FCountingIterator
{
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* Position = nullptr;
    const char** Furthest = nullptr;

    reference operator*() const { return *Position; }
    FCountingIterator& operator++()
    {
        ++Position;
        *Furthest = Position;
        return *this;
    }
    FCountingIterator operator++(int)
    {
        FCountingIterator Before = *this;
        ++*this;
        return Before;
    }
    bool operator==(const FCountingIterator& Other) const { return Position == Other.Position; }
    bool operator!=(const FCountingIterator& Other) const { return Position != Other.Position; }
};

// Builds the document as the parser reads it. Unlike the library's own builder it stops at a
// nesting depth, notices a key given twice, adds keys without searching the object for them
// (the parser's objects are searched one key at a time, which made large objects slow) and
// reports failures instead of throwing them.
class FDocumentBuilder
{
public:
    FDocumentBuilder(const FString& InText, const char* const& InFurthest) : Text(InText), Furthest(InFurthest) {}

    FJson Root;
    /// Why the text was refused, and the byte at fault (counted from 0).
    FString Failure;
    size_t FailureOffset = 0;

    bool null() { return AddValue(nullptr); }
    bool boolean(bool Value) { return AddValue(Value); }
    bool number_integer(FJson::number_integer_t Value) { return AddValue(Value); }
    bool number_unsigned(FJson::number_unsigned_t Value) { return AddValue(Value); }
    bool number_float(FJson::number_float_t Value, const FJson::string_t&) { return AddValue(Value); }
    bool string(FJson::string_t& Value) { return AddValue(std::move(Value)); }
    bool binary(FJson::binary_t&) { return Fail("binary values are not JSON", ReadOffset()); }
    bool start_object(std::size_t) { return Open(FJson::object()); }
    bool start_array(std::size_t) { return Open(FJson::array()); }
    bool end_object()
    {
        Stack.pop_back();
        Keys.pop_back();
        return true;
    }
    bool end_array()
    {
        Stack.pop_back();
        return true;
    }
    bool key(FJson::string_t& Key)
    {
        if (!Keys.back().insert(Key).second)
        {
            // The parser has read the closing quote: the key starts at its opening quote.
            return Fail("key \"" + FContentJson::Excerpt(Key) + "\" is given twice in one object", FindKeyStart());
        }
        PendingKey = std::move(Key);
        return true;
    }
    bool parse_error(std::size_t Byte, const std::string& Token, const nlohmann::detail::exception& Error)
    {
        // 406 is a number beyond any double ("1e400"); the rest are syntax errors.
        if (Error.id == 406)
        {
            const size_t End = std::min(Byte, Text.size());
            size_t Start = End;
            while (Start > 0 && std::strchr("0123456789+-.eE", Text[Start - 1])) --Start;
            return Fail("the number " + FContentJson::Excerpt(Token) + " is too large", Start);
        }
        return Fail("broken JSON: " + DescribeSyntaxError(Error.what(), Token), Byte > 0 ? Byte - 1 : 0);
    }

private:
    const FString& Text;
    const char* const& Furthest;
    TArray<FJson*> Stack;
    TArray<std::unordered_set<FString>> Keys;
    FString PendingKey;

    size_t ReadOffset() const { return size_t(Furthest - Text.data()); }

    bool Fail(const FString& Why, size_t Offset)
    {
        if (Failure.empty())
        {
            Failure = Why;
            FailureOffset = Offset;
        }
        return false;
    }

    size_t FindKeyStart() const
    {
        // The closing quote is the last byte read; the opening one is the nearest quote before
        // it that no backslash escapes.
        size_t Index = ReadOffset() >= 2 ? ReadOffset() - 2 : 0;
        for (; Index > 0; --Index)
        {
            if (Text[Index] != '"') continue;
            size_t Backslashes = 0;
            while (Index > Backslashes && Text[Index - 1 - Backslashes] == '\\') ++Backslashes;
            if (Backslashes % 2 == 0) break;
        }
        return Index;
    }

    static FString DescribeSyntaxError(const FString& What, const FString& Token)
    {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error
        // while parsing value - invalid literal; last read: '...'": the place is given apart,
        // and what was last read may be a whole file's worth of an unclosed string.
        FString Reason = What;
        const size_t Colon = Reason.find(": ");
        if (Colon != FString::npos && Reason.compare(0, 1, "[") == 0) Reason = Reason.substr(Colon + 2);
        const size_t LastRead = Reason.find("; last read: '");
        if (LastRead != FString::npos)
        {
            const size_t Close = Reason.find("'", LastRead + 14 + Token.size());
            const FString After = Close == FString::npos ? FString() : Reason.substr(Close + 1);
            Reason = Reason.substr(0, LastRead) + "; last read: '" + FContentJson::Excerpt(Token) + "'" + After;
        }
        return Reason;
    }

    template <typename T> bool AddValue(T&& Value)
    {
        Place(FJson(std::forward<T>(Value)));
        return true;
    }

    FJson* Place(FJson&& Value)
    {
        if (Stack.empty())
        {
            Root = std::move(Value);
            return &Root;
        }
        FJson& Parent = *Stack.back();
        if (Parent.is_array())
        {
            auto& Array = Parent.get_ref<FJson::array_t&>();
            Array.push_back(std::move(Value));
            return &Array.back();
        }
        // The key was checked to be new; the object's own emplace would search for it.
        auto& Object = Parent.get_ref<FJson::object_t&>();
        Object.FJson::object_t::Container::emplace_back(std::move(PendingKey), std::move(Value));
        return &Object.back().second;
    }

    bool Open(FJson&& Container)
    {
        if (Stack.Num() >= FContentJson::MaxDepth)
            return Fail("arrays and objects nest deeper than " + std::to_string(FContentJson::MaxDepth) + " levels", ReadOffset() - 1);
        const bool bObject = Container.is_object();
        Stack.Add(Place(std::move(Container)));
        if (bObject) Keys.emplace_back();
        return true;
    }
};

// Finds where each value of a text already parsed stands, in document order (a value before
// what it holds, members in file order), with each member's key.
class FPlaceScanner
{
public:
    struct FEntry
    {
        FTextPlace Place;
        FTextPlace KeyPlace;
    };

    explicit FPlaceScanner(const FString& InText) : Text(InText)
    {
        // A byte order mark is skipped by the parser too.
        if (Text.compare(0, 3, "\xEF\xBB\xBF") == 0) Index = 3;
    }

    TArray<FEntry> Scan()
    {
        ScanValue();
        return std::move(Entries);
    }

private:
    const FString& Text;
    size_t Index = 0;
    FTextPlace Here{1, 1};
    TArray<FEntry> Entries;

    char Peek() const { return Index < Text.size() ? Text[Index] : '\0'; }
    void Advance()
    {
        if (Index >= Text.size()) return;
        const char C = Text[Index++];
        if (C == '\n') Here = {Here.Line + 1, 1};
        else if (!IsContinuationByte(C)) ++Here.Column;
    }
    void SkipSpace()
    {
        for (;;)
        {
            const char C = Peek();
            if (C == ' ' || C == '\t' || C == '\n' || C == '\r') Advance();
            else if (C == '/' && Index + 1 < Text.size() && Text[Index + 1] == '/')
                while (Index < Text.size() && Peek() != '\n') Advance();
            else if (C == '/' && Index + 1 < Text.size() && Text[Index + 1] == '*')
            {
                Advance();
                Advance();
                while (Index < Text.size() && !(Peek() == '*' && Index + 1 < Text.size() && Text[Index + 1] == '/')) Advance();
                Advance();
                Advance();
            }
            else return;
        }
    }
    void SkipString()
    {
        Advance();
        while (Index < Text.size() && Peek() != '"')
        {
            if (Peek() == '\\') Advance();
            Advance();
        }
        Advance();
    }
    // Nesting is bounded: the text was parsed with the depth limit.
    void ScanValue(FTextPlace KeyPlace = {})
    {
        SkipSpace();
        Entries.Add({Here, KeyPlace.IsKnown() ? KeyPlace : Here});
        const char C = Peek();
        if (C == '{' || C == '[')
        {
            const char Close = C == '{' ? '}' : ']';
            Advance();
            SkipSpace();
            if (Peek() == Close) return Advance();
            for (;;)
            {
                FTextPlace MemberKey;
                if (C == '{')
                {
                    SkipSpace();
                    MemberKey = Here;
                    SkipString();
                    SkipSpace();
                    Advance(); // ':'
                }
                ScanValue(MemberKey);
                SkipSpace();
                const char Next = Peek();
                Advance();
                if (Next != ',') return;
            }
        }
        if (C == '"') return SkipString();
        while (Index < Text.size() && !std::strchr(",]} \t\r\n/", Peek())) Advance();
    }
};
} // namespace

FContentDocument::FContentDocument(FString InFile, FJson InRoot) : File(std::move(InFile)), Root(std::make_unique<FJson>(std::move(InRoot))) {}
FContentDocument::FContentDocument(FContentDocument&&) noexcept = default;
FContentDocument& FContentDocument::operator=(FContentDocument&&) noexcept = default;
FContentDocument::~FContentDocument() = default;

void FContentDocument::IndexPlaces(const FString& Text)
{
    const TArray<FPlaceScanner::FEntry> Found = FPlaceScanner(Text).Scan();
    Places.clear();
    Places.reserve(Found.size());
    // The values in document order, as the scanner found them; nesting is bounded by the parse.
    auto Walk = [&](auto&& Self, const FJson& Value) -> void {
        const size_t Index = Places.size();
        if (Index >= Found.size()) return;
        Places.Add({&Value, Found[Index].Place, Found[Index].KeyPlace});
        if (Value.is_object())
            for (const auto& Member : Value.get_ref<const FJson::object_t&>()) Self(Self, Member.second);
        else if (Value.is_array())
            for (const FJson& Element : Value) Self(Self, Element);
    };
    Walk(Walk, *Root);
    std::sort(Places.begin(), Places.end(), [](const FValuePlace& A, const FValuePlace& B) { return std::less<const FJson*>()(A.Value, B.Value); });
}

const FContentDocument::FValuePlace* FContentDocument::FindPlace(const FJson& Value) const
{
    const auto It = std::lower_bound(Places.begin(), Places.end(), &Value,
                                     [](const FValuePlace& Entry, const FJson* Address) { return std::less<const FJson*>()(Entry.Value, Address); });
    return It != Places.end() && It->Value == &Value ? &*It : nullptr;
}

FTextPlace FContentDocument::PlaceOf(const FJson& Value) const
{
    const FValuePlace* Found = FindPlace(Value);
    return Found ? Found->Place : FTextPlace{};
}

FTextPlace FContentDocument::KeyPlaceOf(const FJson& Value) const
{
    const FValuePlace* Found = FindPlace(Value);
    return Found ? Found->KeyPlace : FTextPlace{};
}

const FJson* FContentDocument::Find(const FString& Pointer) const
{
    // Walked by hand: the library's pointers throw on text that is not a pointer, and its
    // object lookups are what we would do anyway.
    const FJson* Value = Root.get();
    if (Pointer.empty()) return Value;
    if (Pointer[0] != '/') return nullptr;
    size_t Start = 1;
    for (;;)
    {
        const size_t Slash = Pointer.find('/', Start);
        FString Token = Pointer.substr(Start, Slash == FString::npos ? FString::npos : Slash - Start);
        // "~1" is "/" and "~0" is "~", in that order.
        for (size_t At = Token.find('~'); At != FString::npos; At = Token.find('~', At + 1))
        {
            if (At + 1 >= Token.size() || (Token[At + 1] != '0' && Token[At + 1] != '1')) return nullptr;
            Token.replace(At, 2, Token[At + 1] == '0' ? "~" : "/");
        }
        if (Value->is_object())
        {
            const auto It = Value->find(Token);
            if (It == Value->end()) return nullptr;
            Value = &*It;
        }
        else if (Value->is_array())
        {
            size_t Element = 0;
            const auto [End, Error] = std::from_chars(Token.data(), Token.data() + Token.size(), Element);
            if (Token.empty() || Error != std::errc() || End != Token.data() + Token.size() || (Token.size() > 1 && Token[0] == '0') ||
                Element >= Value->size())
                return nullptr;
            Value = &(*Value)[Element];
        }
        else return nullptr;
        if (Slash == FString::npos) return Value;
        Start = Slash + 1;
    }
}

FTextPlace FContentDocument::PlaceAt(const FString& Pointer) const
{
    const FJson* Value = Find(Pointer);
    return Value ? PlaceOf(*Value) : FTextPlace{};
}

FTextPlace FContentDocument::KeyPlaceAt(const FString& Pointer) const
{
    const FJson* Value = Find(Pointer);
    return Value ? KeyPlaceOf(*Value) : FTextPlace{};
}

std::optional<FContentDocument> FContentJson::ReadObjectFile(const FString& File, const FString& Expected, FLoadProblems& Problems)
{
    std::optional<FContentDocument> Document = ReadFile(File, Problems);
    if (!Document || Document->GetRoot().is_object()) return Document;
    Problems.Error(File, Document->PlaceOf(Document->GetRoot()), "expected " + Expected + ", got " + DescribeKind(Document->GetRoot()));
    return std::nullopt;
}

bool FContentJson::IsOptionalFileThere(const FString& File)
{
    std::error_code Error;
    return std::filesystem::exists(File, Error) || Error;
}

std::optional<FContentDocument> FContentJson::ReadFile(const FString& File, FLoadProblems& Problems)
{
    auto Refuse = [&](const FString& Why) -> std::optional<FContentDocument> {
        Problems.Error(File, Why);
        return std::nullopt;
    };
    // Content stays inside its folder: a link there may not lead the reader elsewhere.
    if (const std::optional<FString> Outside = FContentPath::FindLinkOutside(File)) return Refuse(*Outside);
    // Opened without waiting, so that a pipe or a device is refused rather than waited on;
    // what is checked is what was opened.
    const int Descriptor = ::open(File.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Descriptor < 0) return Refuse(FString("cannot be read: ") + std::strerror(errno));
    struct FCloser
    {
        int Descriptor;
        ~FCloser() { ::close(Descriptor); }
    } Closer{Descriptor};
    struct stat Status{};
    if (::fstat(Descriptor, &Status) != 0) return Refuse(FString("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(Status.st_mode)) return Refuse("cannot be read: it is a folder, not a file");
    if (!S_ISREG(Status.st_mode)) return Refuse("cannot be read: it is not a regular file (a device, a pipe or a socket)");
    const auto TooLarge = [&] {
        return Refuse("is larger than " + std::to_string(MaxFileBytes / (1024 * 1024)) + " MiB, the most a content file may hold");
    };
    if (Status.st_size > MaxFileBytes) return TooLarge();

    // The file may grow while it is read: never more than the limit and a byte is read.
    FString Text;
    Text.resize(size_t(Status.st_size) + 1);
    size_t Read = 0;
    for (;;)
    {
        if (Read == Text.size())
        {
            if (int64(Text.size()) > MaxFileBytes) return TooLarge();
            Text.resize(std::min<size_t>(Text.size() * 2, size_t(MaxFileBytes) + 1));
        }
        const ssize_t Got = ::read(Descriptor, Text.data() + Read, Text.size() - Read);
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) return Refuse(FString("cannot be read: ") + std::strerror(errno));
        if (Got == 0) break;
        Read += size_t(Got);
    }
    if (int64(Read) > MaxFileBytes) return TooLarge();
    Text.resize(Read);
    return Parse(Text, File, Problems);
}

std::optional<FContentDocument> FContentJson::Parse(const FString& Text, const FString& File, FLoadProblems& Problems)
{
    const char* Furthest = Text.data();
    FDocumentBuilder Builder(Text, Furthest);
    const FCountingIterator Begin{Text.data(), &Furthest};
    const FCountingIterator End{Text.data() + Text.size(), &Furthest};
    bool bParsed = false;
    try
    {
        bParsed = FJson::sax_parse(Begin, End, &Builder, nlohmann::detail::input_format_t::json, true, true);
    }
    catch (const std::exception& Error)
    {
        // The handler reports what the parser finds; nothing else is expected to throw, but
        // a file must never end the program.
        if (Builder.Failure.empty()) Builder.Failure = FString("cannot be parsed: ") + Excerpt(FString(Error.what()));
    }
    if (!bParsed || !Builder.Failure.empty())
    {
        const FString Why = Builder.Failure.empty() ? FString("cannot be parsed") : Builder.Failure;
        Problems.Error(File, PlaceOfOffset(Text, Builder.FailureOffset), Why);
        return std::nullopt;
    }
    FContentDocument Document(File, std::move(Builder.Root));
    Document.IndexPlaces(Text);
    return Document;
}

FString FContentJson::DescribeKind(const FJson& Value)
{
    switch (Value.type())
    {
    case FJson::value_t::null: return "null";
    case FJson::value_t::object: return "an object";
    case FJson::value_t::array: return "an array";
    case FJson::value_t::string: return "a string";
    case FJson::value_t::boolean: return "a bool";
    case FJson::value_t::number_integer:
    case FJson::value_t::number_unsigned:
    case FJson::value_t::number_float: return "a number";
    default: return "an unreadable value";
    }
}

FString FContentJson::Excerpt(const FString& Text)
{
    if (Text.size() <= size_t(MaxExcerpt)) return Text;
    size_t Cut = size_t(MaxExcerpt) - 3;
    while (Cut > 0 && IsContinuationByte(Text[Cut])) --Cut;
    return Text.substr(0, Cut) + "...";
}

FString FContentJson::Excerpt(const FJson& Value)
{
    // Strings are cut before they are quoted, so that a long one costs nothing to describe;
    // containers are written whole first, which their bounded nesting makes safe.
    if (Value.is_string() && Value.get_ref<const FString&>().size() > size_t(MaxExcerpt))
    {
        const FString& Text = Value.get_ref<const FString&>();
        size_t Cut = size_t(MaxExcerpt) - 5;
        while (Cut > 0 && IsContinuationByte(Text[Cut])) --Cut;
        return FJson(Text.substr(0, Cut)).dump(-1, ' ', false, FJson::error_handler_t::replace) + "...";
    }
    return Excerpt(FString(Value.dump(-1, ' ', false, FJson::error_handler_t::replace)));
}

bool FContentJson::CheckKeys(const FJson& Object, std::span<const char* const> Allowed, const FString& File, const FString& Where,
                             FLoadProblems& Problems, const FContentDocument* Document)
{
    bool bAllKnown = true;
    for (const auto& [Key, Value] : Object.items())
    {
        bool bKnown = false;
        for (const char* Name : Allowed) bKnown = bKnown || Key == Name;
        if (bKnown) continue;
        const TArray<FString> Known(Allowed.begin(), Allowed.end());
        Problems.Error(File, Document ? Document->KeyPlaceOf(Value) : FTextPlace{}, Describe(At(Where, Key), "unknown key" + FNameSuggestion::DidYouMean(Key, Known)));
        bAllKnown = false;
    }
    return bAllKnown;
}

FString FContentJson::At(const FString& Where, const FString& Key) { return Where.empty() ? Key : Where + ": " + Key; }

FString FContentJson::Describe(const FString& Where, const FString& What) { return Where.empty() ? What : Where + ": " + What; }
TResult<float> FContentJson::ReadFloat(const FJson& Value)
{
    if (!Value.is_number()) return FError{"expected a number, got " + DescribeKind(Value)};
    const double Number = Value.get<double>();
    if (!std::isfinite(Number) || std::fabs(Number) > double(std::numeric_limits<float>::max()))
        return FError{"the number is too large for a float"};
    return static_cast<float>(Number);
}

namespace
{
TResult<std::array<float, 3>> ReadTriple(const FJson& Value, const char* Shape)
{
    if (!Value.is_array() || Value.size() != 3) return FError{FString("expected ") + Shape + ", got " + FContentJson::DescribeKind(Value)};
    std::array<float, 3> Out{};
    for (size_t Index = 0; Index < 3; ++Index)
    {
        TResult<float> Number = FContentJson::ReadFloat(Value[Index]);
        if (!Number) return FError{FString("expected ") + Shape + ": " + Number.GetError()};
        Out[Index] = *Number;
    }
    return Out;
}
} // namespace

TResult<FVector> FContentJson::ReadVector(const FJson& Value)
{
    auto Triple = ReadTriple(Value, "[x, y, z]");
    if (!Triple) return FError{Triple.GetError()};
    return FVector((*Triple)[0], (*Triple)[1], (*Triple)[2]);
}

TResult<FRotator> FContentJson::ReadRotator(const FJson& Value)
{
    auto Triple = ReadTriple(Value, "[pitch, yaw, roll]");
    if (!Triple) return FError{Triple.GetError()};
    return FRotator((*Triple)[0], (*Triple)[1], (*Triple)[2]);
}

FJson FContentJson::Float(float Value)
{
    // The shortest text that reads back as this float has few enough digits that the
    // nearest double prints as the same text again, which is what the writer emits.
    char Buffer[64];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer) - 1, Value);
    *Result.ptr = '\0';
    return FJson(std::strtod(Buffer, nullptr));
}

FJson FContentJson::Vector(const FVector& Value) { return FJson::array({Float(Value.X), Float(Value.Y), Float(Value.Z)}); }

FJson FContentJson::Rotator(const FRotator& Value) { return FJson::array({Float(Value.Pitch), Float(Value.Yaw), Float(Value.Roll)}); }
