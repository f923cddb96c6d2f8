/*
 * Tests the command-line rules: switch_value's treatment of ON, OFF, Y, N, 1, 0 and empty
 * arguments, the numbers and names quick_configuration accepts, and what apply_option changes in a
 * ConfigRecord from config_defaults and in OptionResults. Most cases start from a fresh record and
 * results, so one option cannot affect the next. StateChangingOptions and the invalid-letter test
 * instead apply options in turn to one record and results and check the state that builds up.
 */
#include <gtest/gtest.h>

#include "startup/command_line.h"

namespace {

using namespace tavo::startup;

TEST(SwitchRule, EmptyInvertsOnOffSetsAnyOtherTakesTheLowBit)
{
    struct Case {
        uint8_t current;
        const char* argument;
        uint8_t expected;
    };
    // Empty yields 1 only from 0, so 0xFF also gives 0; ON, OFF, Y, N, 1 and 0 set the bit
    // regardless of case; ox and ONE leave the current value as it was.
    const Case cases[] = {
        { 0, "", 1 },
        { 1, "", 0 },
        { 0xFF, "", 0 },
        { 0, "on", 1 },
        { 1, "OFF", 0 },
        { 1, "oFf", 0 },
        { 1, "ox", 1 },
        { 0, "ox", 0 },
        { 0, "ONE", 0 },
        { 0, "Y", 1 },
        { 0, "y", 1 },
        { 0, "1", 1 },
        { 1, "N", 0 },
        { 1, "n", 0 },
        { 1, "0", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + " on " + std::to_string(c.current));
        EXPECT_EQ(switch_value(c.current, c.argument), c.expected);
    }
}

TEST(QuickConfigurations, NumbersAndNamesSelectThem)
{
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    // Digits 1 to 8, optionally with a leading +, and the names show, ripm, rip, rip+ and net are
    // accepted; 43 is left for the line-count option, and s0 and shows match nothing.
    const Case cases[] = {
        { "4", 4 },
        { "+4", 4 },
        { "8", 8 },
        { "show", 8 },
        { "SHOW", 8 },
        { "ripm", 1 },
        { "rip", 4 },
        { "rip+", 5 },
        { "net", 7 },
        { "43", std::nullopt },
        { "0", std::nullopt },
        { "9", std::nullopt },
        { "s0", std::nullopt },
        { "shows", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(quick_configuration(c.text), c.number);
    }
}

TEST(QuickConfigurations, OverwriteRecordBytes325To341)
{
    ConfigRecord record = config_defaults();
    OptionResults results;
    apply_option("back", record, results);
    // Applying back writes these 17 bytes over offsets 325 to 341.
    const uint8_t expected[] = { 0, 0, 0, 1, 1, 0x63, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1 };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(325 + i);
        EXPECT_EQ(record[325 + i], expected[i]);
    }
    EXPECT_EQ(record[324], 1); // sound is not part of it
}

TEST(Options, LetterOptionsChangeTheirRecordBytes)
{
    struct Case {
        const char* text;
        size_t offset;
        uint8_t expected;
    };
    // Each case starts from the defaults: s alone turns sound off because the empty switch inverts
    // it, while sox leaves it at 1.
    const Case cases[] = {
        { "s0", config::kSound, 0 },
        { "S0", config::kSound, 0 },
        { "sN", config::kSound, 0 },
        { "s", config::kSound, 0 },
        { "sox", config::kSound, 1 },
        { "#n", config::kAntiStripping, 0 },
        { "a0", config::kAnsi, 0 },
        { "a", config::kAnsiReserved, 0 },
        { "b0", config::kAbortKeys, 0 },
        { "jy", config::kJustView, 1 },
        { "m0", config::kMessageHandling, 0 },
        { "n1", config::kNoMouse, 1 },
        { "poff", config::kCaption, 0 },
        { "r0", config::kRip, 0 },
        { "x0", config::kTextSuppression, 0 },
        { "+", config::kPaging, 0 }, // paging is off by default: the empty switch turns it on
        { "+y", config::kPaging, 0 },
        { "+n", config::kPaging, 0xFF },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigRecord record = config_defaults();
        OptionResults results;
        apply_option(c.text, record, results);
        EXPECT_EQ(record[c.offset], c.expected);
        EXPECT_TRUE(results.messages.empty());
    }
}

// Paging by the switch rule, from off (0xFF), on (0) and on as a quick
// configuration leaves it (1): an empty argument inverts, a word that is
// neither ON nor OFF keeps the byte.
TEST(Options, PagingFollowsTheSwitchRule)
{
    struct Case {
        const char* text;
        uint8_t from;
        uint8_t to;
    };
    // From 1, + gives 0xFF and +OFF gives 0xFF, while +1 and +ox leave 1; from 0, +Y leaves 0 and
    // +n gives 0xFF.
    const Case cases[] = {
        { "+", 0xFF, 0 },
        { "+", 0, 0xFF },
        { "+", 1, 0xFF },
        { "+y", 0xFF, 0 },
        { "+Y", 0, 0 },
        { "+1", 1, 1 },
        { "+n", 0, 0xFF },
        { "+0", 0xFF, 0xFF },
        { "+on", 0xFF, 0 },
        { "+OFF", 1, 0xFF },
        { "+ox", 1, 1 },
        { "+ox", 0xFF, 0xFF },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        ConfigRecord record = config_defaults();
        record[config::kPaging] = c.from;
        OptionResults results;
        apply_option(c.text, record, results);
        EXPECT_EQ(record[config::kPaging], c.to);
    }
}

TEST(Options, BaudRateGivesTheDivisor)
{
    struct Case {
        const char* text;
        int16_t divisor;
    };
    // Rates below 50 baud would overflow ten bit times in 16 bits: they run
    // at 50 baud.
    const Case cases[] = { { "@2400", 48 }, { "@9600", 12 }, { "@300", 384 }, { "@115200", 1 },
        { "@50", 2304 }, { "@0", 0 }, { "@", 0 }, { "@10", 2304 }, { "@1", 2304 }, { "@200000", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigRecord record = config_defaults();
        OptionResults results;
        apply_option(c.text, record, results);
        EXPECT_EQ(results.baud_divisor, c.divisor);
    }
}

TEST(Options, DirectoriesAreUpperCasedAndBounded)
{
    ConfigRecord record = config_defaults();
    OptionResults results;
    apply_option("i/home/me/icons", record, results);
    // A 200-character font directory is cut to 80 upper-cased bytes.
    apply_option("f" + std::string(200, 'x'), record, results);
    EXPECT_EQ(record_text(record, config::kIconDir), "/HOME/ME/ICONS");
    EXPECT_EQ(record_text(record, config::kFontDir), std::string(80, 'X'));
    EXPECT_EQ(record[config::kVarsFile], 0); // the font field did not run over
}

TEST(Options, StateChangingOptions)
{
    ConfigRecord record = config_defaults();
    OptionResults results;
    // Options here accumulate in one results object, so each check sees the effect of those before
    // it.
    apply_option("g", record, results);
    EXPECT_EQ(results.leave_graphics, 1);
    EXPECT_EQ(results.end_wait, 0);
    apply_option("gW", record, results);
    EXPECT_EQ(results.end_wait, 1);
    apply_option("gi", record, results);
    EXPECT_EQ(results.end_wait, -1);
    apply_option("z30", record, results);
    EXPECT_EQ(results.sleep_timeout, 30);
    apply_option("?", record, results);
    EXPECT_TRUE(results.help_requested);
    apply_option("43", record, results);
    EXPECT_TRUE(results.text_lines_requested);
    apply_option("u", record, results);
    // u sets resident_mode to -1 and is not a display option.
    EXPECT_EQ(results.resident_mode, -1);
    EXPECT_FALSE(results.display_option_given);
    apply_option("t", record, results);
    EXPECT_EQ(results.resident_mode, 1);
    // After t, resident_mode is 1 and config_state is kConfigWritePending.
    EXPECT_EQ(results.config_state, kConfigWritePending);
}

TEST(Options, InvalidLetterStillCountsAsDisplayOptionAndBlocksWriting)
{
    ConfigRecord record = config_defaults();
    OptionResults results;
    apply_option("k", record, results);
    // After the invalid /k, w is refused with the second message and config_state becomes
    // kConfigUnavailable.
    apply_option("w", record, results);
    ASSERT_EQ(results.messages.size(), 2u);
    EXPECT_EQ(results.messages[0], "Invalid command line option: /k");
    EXPECT_EQ(results.messages[1], "Not allowed or unable to write to configuration file.");
    EXPECT_EQ(results.config_state, kConfigUnavailable);
    EXPECT_TRUE(results.display_option_given);
    // Upper-case display letters do not count: they are compared as typed.
    OptionResults upper;
    apply_option("P", record, upper);
    EXPECT_FALSE(upper.display_option_given);
}

} // namespace
