// Content JSON: floats written so that they read back as the same 32-bit value, and what
// is reported for files that cannot be read or parsed.
#include "Assets/ContentJson.h"
#include "Support/CaseName.h"
#include "Support/TempContent.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

namespace
{
using DuskTests::PrintTo;

// The tests take content JSON in both directions: floats are written and read back bit for bit,
// and texts and files are parsed, with the complete list of problems compared. A parsed document
// also maps values to their line and column, through a JSON pointer or from the value itself.
// Files of the wrong kind or size are refused ahead of parsing, so their messages carry no
// position. The table-driven suites pair a case struct with an otherwise empty fixture, whose only
// role is to carry the parameter type.
class JsonFloatTest : public testing::TestWithParam<float>
{
};

TEST_P(JsonFloatTest, ReadsBackAsTheSameFloat)
{
    const float Value = GetParam();
    const FString Text = FContentJson::Float(Value).dump();
    // Parsed straight to 32 bits; going through a double first could round twice.
    const float Read = std::strtof(Text.c_str(), nullptr);
    // Compares the bits, because -0.f == 0.f is true and a lost sign would go unnoticed.
    EXPECT_EQ(std::memcmp(&Read, &Value, sizeof(float)), 0) << Text;
    // Widened to a double, 0.1f would print as 0.10000000149011612, which is 19 characters and
    // fails this limit.
    EXPECT_LE(Text.size(), 16u) << "the shortest digits, not a double's: " << Text;
}

// The values include both ends of the float range and both zeros. 16777217 is 2^24 + 1, which a
// float cannot hold, so the literal itself is already 16777216.
INSTANTIATE_TEST_SUITE_P(Values, JsonFloatTest,
                         testing::Values(0.1f, 1.f / 60.f, 0.016666668f * 37.f, 1e-7f, -2.5f, 100.f, 16777217.f, 0.f, -0.f,
                                         std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 980.665f));

TEST(JsonFloatTest, WritesTheShortestText)
{
    EXPECT_EQ(FContentJson::Float(1.f / 60.f).dump(), "0.016666668");
    EXPECT_EQ(FContentJson::Float(0.1f).dump(), "0.1");
    // Whole components keep their ".0", so they are still written as floating-point numbers: 1
    // becomes 1.0.
    EXPECT_EQ(FContentJson::Vector({1, 2.5f, -3}).dump(), "[1.0,2.5,-3.0]");
}

// Expected starts with line and column, both counted from 1, and continues to the end of the
// message.
struct FReadCase
{
    const char* Name;
    FString Text;
    /// The one problem, after "FILE:".
    FString Expected;
};

class ContentJsonReadTest : public testing::TestWithParam<FReadCase>
{
};

TEST_P(ContentJsonReadTest, ReportsTheFileThePlaceAndWhatIsWrong)
{
    FTempContent Content;
    const FString File = Content.Write("file.json", GetParam().Text);
    FLoadProblems Problems;
    EXPECT_FALSE(FContentJson::ReadFile(File, Problems).has_value());
    // The whole list is compared, so a second problem following from the first would fail the test
    // too.
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{File + ":" + GetParam().Expected}));
}

// Nested(3) gives "[[[]]]"; Depth must not be negative, since it is converted to an unsigned
// length. Placed after the six characters of {"a": , the nth bracket stands in column 6 + n and
// opens level n + 1. With the limit of 100 levels, the 100th bracket is the first one refused, in
// column 106.
FString Nested(int32 Depth) { return FString(size_t(Depth), '[') + FString(size_t(Depth), ']'); }

// Files that once aborted the program or ran it out of stack are among these.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentJsonReadTest,
    testing::Values(
        FReadCase{"Empty", "", "1:1: error: broken JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        FReadCase{"Trailing", "{} x", "1:4: error: broken JSON: syntax error while parsing value - invalid literal; last read: '{} x'; expected end of input"},
        FReadCase{"SecondLine", "{\n  \"a\": 1,\n}", "3:1: error: broken JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
        FReadCase{"KeyTwiceInside", "{\"a\": {\"b\": 1,\n  \"b\": 2}, \"c\": {\"b\": 3}}", "2:3: error: key \"b\" is given twice in one object"},
        FReadCase{"NumberBeyondADouble", "{\"a\": [1,\n    1e400]}", "2:5: error: the number 1e400 is too large"},
        FReadCase{"NegativeNumberBeyondADouble", "[-2e308]", "1:2: error: the number -2e308 is too large"},
        FReadCase{"NestedTooDeep", "{\"a\": " + Nested(FContentJson::MaxDepth) + "}",
                  "1:" + std::to_string(6 + FContentJson::MaxDepth) + ": error: arrays and objects nest deeper than 100 levels"},
        FReadCase{"NestedFarTooDeep", Nested(100000), "1:101: error: arrays and objects nest deeper than 100 levels"},
        FReadCase{"UnclosedLongString", "[\"" + FString(100000, 'x'),
                  "1:100003: error: broken JSON: syntax error while parsing value - invalid string: missing closing quote; last read: '\"" + FString(36, 'x') + "...'"},
        FReadCase{"BadUtf8", "[\"\xff\"]", "1:3: error: broken JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xff'"},
        FReadCase{"CommentNeverClosed", "[1 /* no end",
                  "1:13: error: broken JSON: syntax error while parsing array - invalid comment; missing closing '*/'; last read: '1 /* no end'; expected ']'"}),
    FCaseName());

TEST(ContentJsonReadTest, TheDeepestNestingAllowedIsRead)
{
    FLoadProblems Problems;
    // The other side of the limit: exactly MaxDepth levels must pass, where one more is refused.
    EXPECT_TRUE(FContentJson::Parse(Nested(FContentJson::MaxDepth), "deep.json", Problems).has_value()) << Problems.ToString();
}

TEST(ContentJsonReadTest, CommentsAreReadAsSpace)
{
    FLoadProblems Problems;
    // Comments stand in different positions: before the root, after a comma, before a key, inside
    // an array and after the end.
    const std::optional<FContentDocument> Document =
        FContentJson::Parse("// a level\n{\"a\": 1, // the first\n /* two */ \"b\": [2 // last\n]}\n// end", "commented.json", Problems);
    ASSERT_TRUE(Document.has_value()) << Problems.ToString();
    EXPECT_EQ(Document->GetRoot(), FJson::parse(R"({"a": 1, "b": [2]})"));
    EXPECT_EQ(Document->PlaceAt("/b/0"), (FTextPlace{3, 18}));
}

// Value is where the value starts and Key where its key starts. The root and array elements have
// no key, so both places are the same. An empty place stands for a pointer that leads nowhere.
struct FPlaceCase
{
    const char* Name;
    FString Pointer;
    FTextPlace Value;
    FTextPlace Key;
};

class ContentJsonPlaceTest : public testing::TestWithParam<FPlaceCase>
{
};

// Line 3 holds two-byte and three-byte characters, which count as one column each.
const FString PlacedText = "{\n"
                           "  \"actors\": [\n"
                           "    {\"name\": \"\xc3\x89t\xc3\xa9\", \"tags\": [\"\xe2\x82\xac\", true, null, -1.5e3]},\n"
                           "    {\"name\": \"B\\\"q\", \"p\": {\"a/b\": 1, \"c~d\": {}}}\n"
                           "  ],\n"
                           "\t\"script\": []\n"
                           "}\n";

TEST_P(ContentJsonPlaceTest, FindsEachValueAndItsKeyByItsPointer)
{
    FLoadProblems Problems;
    const std::optional<FContentDocument> Document = FContentJson::Parse(PlacedText, "placed.json", Problems);
    ASSERT_TRUE(Document.has_value()) << Problems.ToString();
    EXPECT_EQ(Document->PlaceAt(GetParam().Pointer), GetParam().Value);
    EXPECT_EQ(Document->KeyPlaceAt(GetParam().Pointer), GetParam().Key);
    // Checks the opposite direction, from the value itself to its place. Find returns null for
    // pointers that match nothing, and those cases end with the two checks above.
    if (const FJson* Value = Document->Find(GetParam().Pointer)) { EXPECT_EQ(Document->PlaceOf(*Value), GetParam().Value); }
}

// The tags array is expected in column 29; counting bytes would give 31, because the name before
// it holds two two-byte characters. A tab counts as one column. In a pointer, ~1 stands for a
// slash inside a key and ~0 for a tilde, and an array index may not have a leading zero.
INSTANTIATE_TEST_SUITE_P(Values, ContentJsonPlaceTest,
                         testing::Values(FPlaceCase{"Root", "", {1, 1}, {1, 1}},
                                         FPlaceCase{"Actors", "/actors", {2, 13}, {2, 3}},
                                         FPlaceCase{"FirstActor", "/actors/0", {3, 5}, {3, 5}},
                                         FPlaceCase{"NameAfterWideCharacters", "/actors/0/name", {3, 14}, {3, 6}},
                                         FPlaceCase{"TagsAfterWideCharacters", "/actors/0/tags", {3, 29}, {3, 21}},
                                         FPlaceCase{"Literal", "/actors/0/tags/1", {3, 35}, {3, 35}},
                                         FPlaceCase{"Number", "/actors/0/tags/3", {3, 47}, {3, 47}},
                                         FPlaceCase{"AfterAnEscapedQuote", "/actors/1/p", {4, 27}, {4, 22}},
                                         FPlaceCase{"EscapedSlash", "/actors/1/p/a~1b", {4, 35}, {4, 28}},
                                         FPlaceCase{"EscapedTilde", "/actors/1/p/c~0d", {4, 45}, {4, 38}},
                                         FPlaceCase{"AfterATab", "/script", {6, 12}, {6, 2}},
                                         FPlaceCase{"NoSuchKey", "/actors/0/colour", {}, {}},
                                         FPlaceCase{"IndexPastTheEnd", "/actors/2", {}, {}},
                                         FPlaceCase{"LeadingZero", "/actors/01", {}, {}},
                                         FPlaceCase{"NotAPointer", "actors", {}, {}},
                                         FPlaceCase{"IntoANumber", "/actors/0/tags/3/x", {}, {}}),
                         FCaseName());

TEST(ContentJsonPlaceTest, AValueFromElsewhereHasNoPlace)
{
    FLoadProblems Problems;
    const std::optional<FContentDocument> Document = FContentJson::Parse("[1]", "one.json", Problems);
    ASSERT_TRUE(Document.has_value());
    // Equal in content to the document's root, but a separate object: places are found by which
    // value it is, not by what it contains.
    const FJson Other = FJson::array({1});
    EXPECT_FALSE(Document->PlaceOf(Other).IsKnown());
    EXPECT_FALSE(Document->PlaceOf(Other[0]).IsKnown());
    // Moving the document keeps every value where it was.
    const FContentDocument Moved = std::move(*const_cast<std::optional<FContentDocument>&>(Document));
    EXPECT_EQ(Moved.PlaceAt("/0"), (FTextPlace{1, 2}));
}

// Make is a function because the path depends on the temporary folder, which exists only once the
// test runs.
struct FFileCase
{
    const char* Name;
    /// Makes the file to read in Folder and returns its path.
    std::function<FString(const FTempContent& Folder)> Make;
    /// The one problem, after "FILE: ".
    FString Expected;
};

class ContentJsonFileTest : public testing::TestWithParam<FFileCase>
{
};

TEST_P(ContentJsonFileTest, IsRefusedWithoutReadingIt)
{
    FTempContent Content;
    // Has to run before the read, since it puts the file, link or pipe in place.
    const FString File = GetParam().Make(Content);
    FLoadProblems Problems;
    EXPECT_FALSE(FContentJson::ReadFile(File, Problems).has_value());
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{File + ": " + GetParam().Expected}));
}

// /dev/zero never reaches an end and a pipe may have no writer, so the kind of file has to be
// settled before any reading, or the test would not finish.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentJsonFileTest,
    testing::Values(FFileCase{"Folder", [](const FTempContent& Content) { return Content.Path(); }, "cannot be read: it is a folder, not a file"},
                    FFileCase{"Missing", [](const FTempContent& Content) { return Content.PathOf("none.json"); },
                              "cannot be read: No such file or directory"},
                    FFileCase{"EndlessDevice", [](const FTempContent&) { return FString("/dev/zero"); },
                              "cannot be read: it is not a regular file (a device, a pipe or a socket)"},
                    FFileCase{"LinkToADevice",
                              [](const FTempContent& Content) {
                                  // The same device as in the case above, but reached through a
                                  // link inside the content folder, which gives a different
                                  // message.
                                  std::filesystem::create_symlink("/dev/zero", Content.PathOf("zero.json"));
                                  return Content.PathOf("zero.json");
                              },
                              // In the content folder, a link is refused before what it leads to is opened.
                              "refused: a symbolic link in the content folder leads it outside the folder, to /dev/zero"},
                    FFileCase{"Pipe",
                              [](const FTempContent& Content) {
                                  const FString Pipe = Content.PathOf("pipe.json");
                                  // Opening a pipe for reading normally waits until someone opens
                                  // it for writing, and nobody does here.
                                  EXPECT_EQ(::mkfifo(Pipe.c_str(), 0600), 0);
                                  return Pipe;
                              },
                              "cannot be read: it is not a regular file (a device, a pipe or a socket)"},
                    FFileCase{"TooLarge",
                              [](const FTempContent& Content) {
                                  // Sparse: the size is there without the bytes being written.
                                  const FString File = Content.Write("huge.json", "[]");
                                  // One byte over the limit, the smallest size that must be
                                  // refused. The conversion comes before the addition, so the sum
                                  // is made in the wide type.
                                  std::filesystem::resize_file(File, uintmax_t(FContentJson::MaxFileBytes) + 1);
                                  return File;
                              },
                              "is larger than 64 MiB, the most a content file may hold"}),
    FCaseName());

TEST(ContentJsonReadTest, AnObjectFileMustHoldAnObject)
{
    FTempContent Content;
    FLoadProblems Problems;
    // The description passed in is quoted in the message after "expected" when the root is
    // something else.
    const std::optional<FContentDocument> Object = FContentJson::ReadObjectFile(Content.Write("object.json", R"({"a": 1})"), "an object of settings", Problems);
    ASSERT_TRUE(Object.has_value());
    EXPECT_EQ(Object->GetRoot()["a"], 1);
    const FString List = Content.Write("list.json", "\n  [1]");
    EXPECT_FALSE(FContentJson::ReadObjectFile(List, "an object of settings", Problems).has_value());
    // Problems was also passed to the successful read, so a list of one shows that reading the
    // valid file added nothing.
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{List + ":2:3: error: expected an object of settings, got an array"}));
}

TEST(ContentJsonReadTest, AnOptionalFileThatCannotBeLookedForIsReadToSayWhy)
{
    FTempContent Content;
    EXPECT_TRUE(FContentJson::IsOptionalFileThere(Content.Write("there.json", "{}")));
    EXPECT_FALSE(FContentJson::IsOptionalFileThere(Content.PathOf("absent.json")));
    // A name longer than any folder allows cannot be looked for at all.
    const FString TooLong = Content.PathOf(FString(300, 'x') + ".json");
    // True here means "not known to be absent". The caller then goes on to read the file, and that
    // read reports the real reason; false would make the failure look like a file that was simply
    // left out.
    ASSERT_TRUE(FContentJson::IsOptionalFileThere(TooLong));
    FLoadProblems Problems;
    EXPECT_FALSE(FContentJson::ReadObjectFile(TooLong, "an object of settings", Problems).has_value());
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{TooLong + ": cannot be read: File name too long"}));
}

// Value is the JSON to be quoted and Expected the exact excerpt, with three dots where something
// was cut off.
struct FExcerptCase
{
    const char* Name;
    FJson Value;
    FString Expected;
};

class ContentJsonExcerptTest : public testing::TestWithParam<FExcerptCase>
{
};

TEST_P(ContentJsonExcerptTest, QuotesAtMostAShortPart)
{
    EXPECT_EQ(FContentJson::Excerpt(GetParam().Value), GetParam().Expected);
    // The limit is in bytes and includes the three dots and any quotes.
    EXPECT_LE(FContentJson::Excerpt(GetParam().Value).size(), size_t(FContentJson::MaxExcerpt));
}

// LongString keeps 35 of its 1000 characters: with two quotes and three dots that makes 40 bytes.
// The cut array ends in dots without its closing bracket.
INSTANTIATE_TEST_SUITE_P(Values, ContentJsonExcerptTest,
                         testing::Values(FExcerptCase{"Short", FJson::array({1, "a"}), R"([1,"a"])"},
                                         FExcerptCase{"LongString", FJson(FString(1000, 'x')), "\"" + FString(35, 'x') + "\"..."},
                                         FExcerptCase{"LongArray", FJson(TArray<int32>(1000, 7)), "[" + FString("7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,") + "..."},
                                         // A cut never splits a character: "é" is two bytes.
                                         FExcerptCase{"WideCharacters", FJson(FString(20, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"),
                                                      "\"" + FString(20, 'a') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9..."}),
                         FCaseName());
} // namespace
