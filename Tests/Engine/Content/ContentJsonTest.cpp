// Content JSON: floats written so that they read back as the same 32-bit value, and what
// is reported for files that cannot be read or parsed.
#include "Content/ContentJson.h"
#include "Support/CaseName.h"
#include "Support/TempContent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
using DuskTests::PrintTo;

// Each run takes one float from the Values list. The runs are registered as Values/JsonFloatTest,
// so the plain TEST of the same name below forms a suite of its own.
class JsonFloatTest : public testing::TestWithParam<float>
{
};

TEST_P(JsonFloatTest, ReadsBackAsTheSameFloat)
{
    const float Value = GetParam();
    const FString Text = FContentJson::Float(Value).dump();
    // strtof rounds the decimal text straight to 32 bits; going through a double first would round
    // twice.
    const float Read = std::strtof(Text.c_str(), nullptr);
    // Bytes are compared because == holds between 0.f and -0.f and would let a lost sign pass.
    EXPECT_EQ(std::memcmp(&Read, &Value, sizeof(float)), 0) << Text;
    // Nine significant digits identify any float, so sign, point and exponent still fit in 16
    // characters. Written as a double, 0.1f would be 0.10000000149011612, which is 19.
    EXPECT_LE(Text.size(), 16u) << "the shortest digits, not a double's: " << Text;
}

// The list mixes everyday fractions with the edges of the type: both zeros, the largest float and
// the smallest denormal. 16777217 is 2^24 + 1, which a float cannot hold; the literal is already
// 16777216 when the test receives it.
INSTANTIATE_TEST_SUITE_P(Values, JsonFloatTest,
                         testing::Values(0.1f, 1.f / 60.f, 0.016666668f * 37.f, 1e-7f, -2.5f, 100.f, 16777217.f, 0.f, -0.f,
                                         std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 980.665f));

TEST(JsonFloatTest, WritesTheShortestText)
{
    EXPECT_EQ(FContentJson::Float(1.f / 60.f).dump(), "0.016666668");
    EXPECT_EQ(FContentJson::Float(0.1f).dump(), "0.1");
    // Whole numbers keep a ".0", so 1 is written as 1.0 and stays a floating-point number in the
    // JSON.
    EXPECT_EQ(FContentJson::Vector({1, 2.5f, -3}).dump(), "[1.0,2.5,-3.0]");
}

struct FReadCase
{
    const char* Name;
    FString Text;
    // The message without the leading file path, which differs on each run; the test puts it in
    // front.
    FString Expected;
};

class ContentJsonReadTest : public testing::TestWithParam<FReadCase>
{
};

TEST_P(ContentJsonReadTest, ReportsTheFileAndWhatIsWrong)
{
    FTempContent Content;
    const FString File = Content.Write("file.json", GetParam().Text);
    FLoadProblems Problems;
    EXPECT_FALSE(FContentJson::ReadFile(File, Problems).has_value());
    // The whole list is compared, so a second message for the same fault would fail the test as
    // surely as a wrong one.
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{File + ": " + GetParam().Expected}));
}

// Columns count from 1: in "{} x" the x is at column 4. In KeyTwiceInside only the repeat within
// "a" counts, since the b in "c" belongs to another object. LongNumberQuotedShort expects the
// parser's text cut to 120 characters, that is 26 up to and including the digit 1, then 94 zeros,
// then "...". The unclosed run of 100000 brackets must be reported for its depth and not for its
// missing end, so the limit has to act during parsing.
INSTANTIATE_TEST_SUITE_P(Files, ContentJsonReadTest,
                         testing::Values(FReadCase{"Empty", "", "broken JSON at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
                                         FReadCase{"Trailing", "{} x", "broken JSON at line 1, column 4: syntax error while parsing value - invalid literal; last read: '{} x'; expected end of input"},
                                         FReadCase{"SecondLine", "{\n  \"a\": 1,\n}", "broken JSON at line 3, column 1: syntax error while parsing object key - unexpected '}'; expected string literal"},
                                         FReadCase{"KeyTwiceInside", R"({"a": {"b": 1, "b": 2}, "c": {"b": 3}})", "key \"b\" is given twice in one object"},
                                         FReadCase{"NumberBeyondAnyDouble", R"({"actors": [], "x": 1e400})", "broken JSON: number overflow parsing '1e400'"},
                                         FReadCase{"NegativeNumberBeyondAnyDouble", "[-1e999]", "broken JSON: number overflow parsing '-1e999'"},
                                         FReadCase{"LongNumberQuotedShort", "[1" + FString(300, '0') + "e400]",
                                                   "broken JSON: " + ("number overflow parsing '1" + FString(300, '0')).substr(0, 120) + "..."},
                                         FReadCase{"ArraysNestedTooDeep", FString(100000, '['), "broken JSON: arrays and objects nested more than 256 deep"},
                                         FReadCase{"ObjectsNestedTooDeep", [] {
                                                       // Builds 300 nested objects around a single 1 and
                                                       // closes them all. The text is otherwise well
                                                       // formed, so only its depth, 300 against a limit of
                                                       // 256, can make it fail.
                                                       FString Text;
                                                       for (int32 Level = 0; Level < 300; ++Level) Text += "{\"a\": ";
                                                       return Text + "1" + FString(300, '}');
                                                   }(),
                                                   "broken JSON: arrays and objects nested more than 256 deep"}),
                         FCaseName());

TEST(ContentJsonReadTest, AFolderOrAMissingFileCannotBeRead)
{
    FTempContent Content;
    FLoadProblems Problems;
    EXPECT_FALSE(FContentJson::ReadFile(Content.Path(), Problems).has_value());
    EXPECT_FALSE(FContentJson::ReadFile(Content.PathOf("none.json"), Problems).has_value());
    // Both reads add to the same list, in call order. The folder has a wording of its own, while
    // the missing file gets the system's error text.
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{Content.Path() + ": cannot be read: it is a folder, not a file",
                                                        Content.PathOf("none.json") + ": cannot be read: No such file or directory"}));
}

TEST(ContentJsonReadTest, AnObjectFileMustHoldAnObject)
{
    FTempContent Content;
    FLoadProblems Problems;
    // The second argument is the phrase that follows "expected" in the message when the file holds
    // something other than an object.
    const std::optional<FJson> Object = FContentJson::ReadObjectFile(Content.Write("object.json", R"({"a": 1})"), "an object of settings", Problems);
    ASSERT_TRUE(Object.has_value());
    EXPECT_EQ((*Object)["a"], 1);
    const FString List = Content.Write("list.json", "[1]");
    EXPECT_FALSE(FContentJson::ReadObjectFile(List, "an object of settings", Problems).has_value());
    // One message after two reads also shows that the successful read of object.json added
    // nothing.
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{List + ": expected an object of settings, got an array"}));
}

TEST(ContentJsonReadTest, AnOptionalFileThatCannotBeLookedForIsReadToSayWhy)
{
    FTempContent Content;
    EXPECT_TRUE(FContentJson::IsOptionalFileThere(Content.Write("there.json", "{}")));
    EXPECT_FALSE(FContentJson::IsOptionalFileThere(Content.PathOf("absent.json")));
    // A name longer than any folder allows cannot be looked for at all.
    const FString TooLong = Content.PathOf(FString(300, 'x') + ".json");
    // The name has 305 characters. The answer is true although no such file exists: false would
    // make the caller skip the file silently, whereas true leads it to the read below, which
    // reports the reason.
    ASSERT_TRUE(FContentJson::IsOptionalFileThere(TooLong));
    FLoadProblems Problems;
    EXPECT_FALSE(FContentJson::ReadObjectFile(TooLong, "an object of settings", Problems).has_value());
    EXPECT_EQ(Problems.GetMessages(), (TArray<FString>{TooLong + ": cannot be read: File name too long"}));
}
} // namespace
