#include "graphics/rip_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::graphics {
namespace {

    using namespace std::string_view_literals;

    TEST(MeganumDecode, Cases)
    {
        struct Case {
            std::string_view text;
            int width;
            int16_t expected;
        };
        const Case cases[] = {
            { "0Z", 2, 35 }, { "10", 2, 36 }, { "ZZ", 2, 1295 }, { "zz", 2, 1295 }, { "aZ", 2, 395 },
            { "1", 2, 1 }, // the end stops before multiplying
            { "1\0"sv, 2, 1 }, // so does a NUL
            { "1 ", 2, 36 }, // any other character stops after it
            { "1|", 2, 36 }, { "", 2, 0 }, { " 5", 2, 0 }, { "123", 2, 38 }, // only width characters are read
            { "Z", 1, 35 }, { "ZZZZ", 4, -24321 }, // 36^4 - 1 taken modulo 65536, read signed
            { "1000", 4, -18880 }, // 46656 read signed
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " width " + std::to_string(c.width));
            EXPECT_EQ(meganum_decode(c.text, c.width), c.expected);
        }
    }

    TEST(ParseParams, FixedListRule)
    {
        struct Case {
            std::string_view text;
            int count;
            bool ok;
            std::vector<int16_t> expected; // slots 0.. after the call; untouched slots stay 99
        };
        const Case cases[] = {
            { "00001010", 4, true, { 0, 0, 36, 36 } },
            { "000010", 4, true, { 0, 0, 36, 0 } }, // missing last parameter is 0
            { "0000101", 4, true, { 0, 0, 36, 1 } }, // single last digit counts alone
            { "0000101 ", 4, true, { 0, 0, 36, 36 } }, // followed by a space: 36 times it
            { "0000", 4, false, { 0, 0, 99, 99 } }, // third parameter missing
            { "0A!A0000", 4, false, { 10, 99, 99, 99 } }, // earlier slots keep new values
            { "0A0!0000", 4, false, { 10, 99, 99, 99 } },
            { "0102XYZ", 2, true, { 1, 2, 99 } }, // text after the last is ignored
            { "01!!", 2, true, { 1, 0, 99 } }, // the last is decoded whatever it holds
            { "", 1, true, { 0, 99 } }, { "", 0, true, { 99 } },
            { "010203040506070809", 9, true, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
            { "01020304050607080910", 10, false, { 99, 99 } }, // at most nine
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " count " + std::to_string(c.count));
            RipParams params;
            params.fill(99);
            EXPECT_EQ(parse_params(c.text, c.count, params), c.ok);
            for (size_t i = 0; i < c.expected.size(); ++i)
                EXPECT_EQ(params[i], c.expected[i]) << "slot " << i;
        }
    }

    TEST(ParseParams, CallersArrayHasNoNineLimit)
    {
        // A palette command: sixteen values.
        std::vector<int16_t> palette(16, -1);
        EXPECT_TRUE(parse_params_to("000102030405060708090A0B0C0D0E0F", palette));
        for (size_t i = 0; i < palette.size(); ++i)
            EXPECT_EQ(palette[i], static_cast<int16_t>(i));

        // A fill pattern: eight rows and the colour, here missing and so 0.
        std::vector<int16_t> pattern(9, -1);
        EXPECT_TRUE(parse_params_to("0102030405060708", pattern));
        EXPECT_EQ(pattern[7], 8);
        EXPECT_EQ(pattern[8], 0);

        std::vector<int16_t> short_list(9, -1);
        EXPECT_FALSE(parse_params_to("01020304050607", short_list));
    }

    TEST(ParseFormat, Cases)
    {
        struct Case {
            std::string_view text;
            std::string_view format;
            bool ok;
            std::vector<int16_t> numbers; // the numeric fields in order
            std::string_view tail; // the text field, when the format has one
        };
        const Case cases[] = {
            { "0A0BHello", "22s", true, { 10, 11 }, "Hello" },
            { "0A0B", "22s", true, { 10, 11 }, "" },
            { "0A0", "22s", false, { 10, 0 }, "" }, // a short field before the last fails
            { "0A", "22s", false, { 10, 0 }, "" }, // a number at the end fails unless last
            { "0A0B\\|x\\q", "22s", true, { 10, 11 }, "\\|x\\q" }, // text taken as it is
            { "000000000101", "222211", true, { 0, 0, 0, 0, 0, 1 }, "" },
            { "000000000", "222211", true, { 0, 0, 0, 0, 0, 0 }, "" }, // last at the end is 0
            { "00000000", "222211", false, { 0, 0, 0, 0, 0 }, "" },
            { "1 ", "2", true, { 36 }, "" }, // a short last field succeeds
            { "1 05", "22", false, { 36 }, "" }, // a short field before the last fails
            { "$1", "2", true, { 0 }, "" }, // the first character is taken untested
            { "1", "1s", true, { 1 }, "" },
            { "", "1s", false, { 0 }, "" },
            { "", "s", true, {}, "" },
            { "abc", "2x", false, { 371 }, "" },
            { "00ZZZZ", "24s", true, { 0, -24321 }, "" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " format " + std::string(c.format));
            std::vector<FormatField> fields(c.format.size());
            EXPECT_EQ(parse_format(c.text, c.format, fields), c.ok);
            size_t number = 0;
            for (size_t i = 0; i < c.format.size() && number < c.numbers.size(); ++i) {
                if (c.format[i] >= '1' && c.format[i] <= '9') {
                    EXPECT_EQ(fields[i].number, c.numbers[number++]) << "field " << i;
                }
            }
            if (c.ok && !c.format.empty() && c.format.back() == 's') {
                EXPECT_EQ(fields.back().text, c.tail);
            }
        }
    }

    TEST(ParseFormat, RefusesTooFewOutputs)
    {
        std::vector<FormatField> fields(2);
        EXPECT_FALSE(parse_format("000000", "222", fields));
    }

    TEST(SplitRipCommand, LevelAndLetter)
    {
        struct Case {
            std::string_view text;
            bool ok;
            int level;
            char letter;
            std::string_view params;
        };
        const Case cases[] = {
            { "L00001010", true, 0, 'L', "00001010" },
            { "1K", true, 1, 'K', "" },
            { "0Xab", true, 10, 'X', "ab" }, // the digit 0 counts as 10
            { "9\x1b", true, 9, '\x1b', "" },
            { "1234567890AB", true, 1, 'A', "B" }, // nine further digits skipped
            { "12345678901A", true, 1, '1', "A" }, // the eleventh digit is the letter
            { "", true, 0, '\0', "" },
            { "12345", false, 0, '\0', "" }, // digits only: ignored
            { "123456789012", false, 0, '\0', "" },
            { "1", false, 0, '\0', "" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text));
            const auto command = split_rip_command(c.text);
            ASSERT_EQ(command.has_value(), c.ok);
            if (!command)
                continue;
            EXPECT_EQ(command->level, c.level);
            EXPECT_EQ(command->letter, c.letter);
            EXPECT_EQ(command->params, c.params);
        }
    }

    TEST(ParsePointList, RepeatsTheFirstPoint)
    {
        RipParams params;
        params.fill(99);
        const auto points = parse_point_list("030A0B0C0D0E0F", params);
        ASSERT_TRUE(points);
        ASSERT_EQ(points->size(), 4u);
        const int16_t expected[][2] = { { 10, 11 }, { 12, 13 }, { 14, 15 }, { 10, 11 } };
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ((*points)[i].x, expected[i][0]) << i;
            EXPECT_EQ((*points)[i].y, expected[i][1]) << i;
        }
        EXPECT_EQ(params[0], 3);
        EXPECT_EQ(params[1], 99);
    }

    TEST(ParsePointList, Cases)
    {
        struct Case {
            std::string_view text;
            bool ok;
            size_t points; // including the repeated first point
        };
        const Case cases[] = {
            { "00", false, 0 }, // no points
            { "", false, 0 }, { "0", false, 0 },
            { "010A0B", true, 2 }, // one point: a point-sized closed figure
            { "010A", true, 2 }, // the very last value may be missing
            { "010A0", true, 2 }, { "01", false, 0 }, // the x of the only point is missing
            { "020A0B", false, 0 }, // a value before the last is missing
            { "020A0B0C", true, 3 }, // only the very last
            { "020A0B!C0D", false, 0 }, { "1 0A0B", false, 0 }, // count 36 with only one pair
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.text));
            RipParams params {};
            const auto points = parse_point_list(c.text, params);
            ASSERT_EQ(points.has_value(), c.ok);
            if (points) {
                EXPECT_EQ(points->size(), c.points);
            }
        }
        RipParams params {};
        const auto short_last = parse_point_list("010A0", params);
        ASSERT_TRUE(short_last);
        EXPECT_EQ((*short_last)[0].y, 0);
    }

    TEST(ParsePointList, LongListBeyondNineParameters)
    {
        std::string text = "0Z";
        for (int i = 0; i < 35; ++i)
            text += "0A0B";
        RipParams params {};
        const auto points = parse_point_list(text, params);
        ASSERT_TRUE(points);
        EXPECT_EQ(points->size(), 36u);
        EXPECT_EQ(params[0], 35);
    }

    class RecordingExpander : public RipTextExpander {
    public:
        std::optional<std::string> expand_in_place(std::string_view text) override
        {
            calls.emplace_back(text);
            if (!storage)
                return std::nullopt;
            std::string out(text);
            const auto at = out.find("$NAME$");
            if (at != std::string::npos)
                out.replace(at, 6, "Ann");
            return out;
        }
        bool storage = true;
        std::vector<std::string> calls;
    };

    TEST(ExpandRipText, OnlyTextsWithADollarAreExpanded)
    {
        RecordingExpander expander;
        EXPECT_EQ(expand_rip_text("plain text", &expander), "plain text");
        EXPECT_TRUE(expander.calls.empty());

        EXPECT_EQ(expand_rip_text("Hi $NAME$!", &expander), "Hi Ann!");
        ASSERT_EQ(expander.calls.size(), 1u);
        EXPECT_EQ(expander.calls[0], "Hi $NAME$!");

        expander.storage = false; // no storage for the copy: text as it was
        EXPECT_EQ(expand_rip_text("Hi $NAME$!", &expander), "Hi $NAME$!");

        // Until text variables exist there is no expander.
        EXPECT_EQ(expand_rip_text("Hi $NAME$!", nullptr), "Hi $NAME$!");
    }

} // namespace
} // namespace tavo::graphics
