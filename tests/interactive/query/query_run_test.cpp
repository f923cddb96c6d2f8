// Host texts run to the end: segments, group blocks and references, long
// texts in pieces, and hostile texts that must neither hang nor crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interactive/query/query_rig.h"

using namespace std::string_literals;

namespace tavo::interactive::query_test {
namespace {

    using Texts = std::vector<std::string>;

    // The same flags run_host_text passes by default, so calls that leave flags out act as a plain
    // button click.
    constexpr int kClick = 0x7F; // a clicked button's host text
    // Check-box flags with box_set included; kCheckBoxCleared leaves that bit out, so the same box
    // text unsets the box instead.
    constexpr int kCheckBoxSet = kClick | text_flag::box_set | text_flag::check_box;
    constexpr int kCheckBoxCleared = kClick | text_flag::check_box;
    // A group state record of the single byte 0x01, which the cases below treat as a radio group
    // with nothing chosen yet.
    const std::string kRadioNoneChosen(1, '\x01');

    // Each case writes group 1's state record, runs one host text, and compares the notices shown,
    // in order, with what the case expects.
    TEST(QueryRun, TextsAndGroupsAsTheyWouldBeSent)
    {
        struct Case {
            std::string name;
            std::string group1; // state record of group 1 (key 9) before
            std::string text;
            // Notice texts in the order they appeared; empty when the text produced no notice at
            // all.
            Texts shown;
        };
        const std::vector<Case> cases {
            { "plain text", "", "HELLO", { "HELLO" } },
            { "a chosen radio group", "YES\0"s, "[1]", { "YES" } },
            { "its reference", "YES\0"s, "<$?1$>", { "<YES>" } },
            { "nothing chosen", kRadioNoneChosen, "[1]", { std::string(kSelectRadioFirst) } },
            { "nothing chosen, by reference", kRadioNoneChosen, "a $?1$ b",
                { std::string(kSelectRadioFirst) } },
            { "an empty value", "\x02", "[1]", {} },
            { "a group never used", "", "[1]", {} },
            { "text before a block; the group lands in the answer", "YES\0"s, "ANSWER [1]", { "ANSWER " } },
            { "escaped brackets", "YES\0"s, "^[1] `[1]", { "^[1] `[1]" } },
            { "an unbalanced bracket", "YES\0"s, "[1 and more", { "[1 and more" } },
            { "a rejected block", "YES\0"s, "[1!]y", { "[1!]y" } },
            { "reference marks that are no references", "", "$?#$ and $?", { "$?#$ and $?" } },
            { "an empty text", "", "", {} },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh rig per case, so no group record or leftover host text carries over into the
            // next case.
            QueryRig rig;
            // An empty group1 writes nothing, so key 9 stays absent; that is how "a group never
            // used" differs from the empty-value case.
            if (!c.group1.empty())
                rig.write(9, c.group1);
            EXPECT_EQ(rig.run_host_text(c.text), c.shown);
            // No modal task left means every notice was answered and processing ran to its end,
            // rather than stopping at answer_notices' cap of 1000.
            EXPECT_EQ(rig.modal.task, nullptr);
            // answer_notices sets the result to -1 before each step, so the processor must put it
            // back to 0 when it finishes.
            EXPECT_EQ(rig.dialogs.dialog_result(), 0);
            EXPECT_EQ(rig.store.cache.cache_length(storage::kKeyHostText), 0);
        }
    }

    // Argument 44 and argument 45 stand for two buttons of the same group; the later click
    // replaces the earlier value.
    TEST(QueryRun, RadioButtonsAssignTheirGroup)
    {
        QueryRig rig;
        rig.write(9, kRadioNoneChosen);
        EXPECT_EQ(rig.run_host_text("[1:]YES", kClick, 44), Texts {});
        // The stored value is the button's text followed by a NUL byte.
        EXPECT_EQ(rig.read(9), "YES\0"s);
        EXPECT_EQ(rig.run_host_text("[1:]NO", kClick, 45), Texts {});
        EXPECT_EQ(rig.run_host_text("[1]"), Texts { "NO" });
        // An empty value, and a text in front of the block that is dropped.
        EXPECT_EQ(rig.run_host_text("dropped[1:]", kClick, 46), Texts { "dropped" });
        // An empty value is stored as the single byte 0x02, the same record the "an empty value"
        // case starts from.
        EXPECT_EQ(rig.read(9), "\x02");
    }

    // With flags 0x421 instead of kClick, no notice appears and the text in front of the block is
    // kept in the group's value, as the following [1] shows.
    TEST(QueryRun, ButtonsCreatedSelectedOnlyAssign)
    {
        QueryRig rig;
        EXPECT_EQ(rig.run_host_text("before[1:]YES", 0x421, 44), Texts {});
        EXPECT_EQ(rig.run_host_text("[1]"), Texts { "beforeYES" });
    }

    // Boxes of group 2 are set by argument 45 first and then 44, yet the joined text puts 44's A
    // before 45's B.
    TEST(QueryRun, CheckBoxesJoinTheirTextsInRegionOrder)
    {
        QueryRig rig;
        // Set in the reverse order of their regions.
        rig.run_host_text("[2:]B", kCheckBoxSet, 45);
        rig.run_host_text("[2:]A", kCheckBoxSet, 44);
        EXPECT_EQ(rig.run_host_text("$?2$"), Texts { "AB" });
        EXPECT_EQ(rig.run_host_text("[2]"), Texts { "AB" });
        // Clearing box 44 drops only its own text from the join.
        rig.run_host_text("[2:]A", kCheckBoxCleared, 44);
        EXPECT_EQ(rig.run_host_text("$?2$"), Texts { "B" });
        // A box that is set again with a different text replaces its earlier text rather than
        // adding to it.
        rig.run_host_text("[2:]C", kCheckBoxSet, 45); // a box's new text
        EXPECT_EQ(rig.run_host_text("$?2$"), Texts { "C" });
        rig.run_host_text("[2:]C", kCheckBoxCleared, 45);
        // Once no box is set, the group gives no notice at all.
        EXPECT_EQ(rig.run_host_text("[2]"), Texts {});
    }

    // 200 characters become notices of 75, 75 and 50, cut at 75 with no regard to word boundaries.
    TEST(QueryRun, LongTextsComeInPiecesOfSeventyFive)
    {
        QueryRig rig;
        const std::string text = std::string(75, 'a') + std::string(75, 'b') + std::string(50, 'c');
        EXPECT_EQ(rig.run_host_text(text),
            (Texts { std::string(75, 'a'), std::string(75, 'b'), std::string(50, 'c') }));
        // The record holding what is still to be shown is empty once the last piece has been
        // answered.
        EXPECT_EQ(rig.store.cache.cache_length(storage::kKeyNoticeRest), 0);
    }

    TEST(QueryRun, HostileTextsEndAndLeaveNoWork)
    {
        // Very long text, runs of unbalanced brackets, a group number of 2000 digits, group names
        // that are not group digits, runs of reference marks, and embedded NULs.
        const std::vector<std::string> texts {
            std::string(10000, 'x'),
            std::string(3000, '['),
            std::string(3000, ']') + "[1]",
            "[" + std::string(2000, '1') + ":]v",
            "[z][Z][0][9]$?z$$?Z$$?0$$?9$",
            std::string(1000, '$') + std::string(1000, '?'),
            "\0[1]\0"s,
        };
        for (const std::string& text : texts) {
            SCOPED_TRACE(text.substr(0, 20));
            QueryRig rig;
            const Texts shown = rig.run_host_text(text);
            // Reaching 1000 would mean answer_notices hit its cap rather than the processor
            // running out of notices.
            EXPECT_LT(shown.size(), 1000u);
            EXPECT_EQ(rig.modal.task, nullptr);
            for (const std::string& piece : shown)
                EXPECT_LE(piece.size(), 75u);
            // Even a hostile text leaves the host text record empty afterwards.
            EXPECT_EQ(rig.store.cache.cache_length(storage::kKeyHostText), 0);
        }
    }

} // namespace
} // namespace tavo::interactive::query_test
