// The host-text grammar: where blocks begin, what they hold, and pick lists.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "interactive/query/host_text.h"
#include "interactive/query/pick_list.h"

namespace tavo::interactive::query {
namespace {

    TEST(HostText, GroupCharactersNameTheirStateRecords)
    {
        // Digits map to keys 8 to 17 and letters continue from 18, so the keys run from 8 to 43.
        EXPECT_EQ(group_key_of('0'), storage::Key { 8 });
        EXPECT_EQ(group_key_of('9'), storage::Key { 17 });
        EXPECT_EQ(group_key_of('A'), storage::Key { 18 });
        EXPECT_EQ(group_key_of('z'), storage::Key { 43 });
        // Brackets, colon, the other marks, space, a control byte and a high byte all name no
        // group; int(c) prints the failing byte.
        for (const char c : std::string("[]:$?# \x01\xff"))
            EXPECT_EQ(group_key_of(c), std::nullopt) << int(c);
    }

    TEST(HostText, EscapedBracketsAreText)
    {
        struct Case {
            std::string text;
            std::size_t from;
            std::size_t start;
        };
        // The result is the index of the first unescaped '[' at or after from, or the text's
        // length if there is none; '^' and '`' escape it, a lone "[" still counts as a start, and
        // a from past the end gives the length.
        const std::vector<Case> cases {
            { "ANSWER [1]", 0, 7 },
            { "^[1] [2]", 0, 5 },
            { "`[1]", 0, 4 },
            { "[1]", 1, 3 },
            { "", 0, 0 },
            { "no block", 0, 8 },
            { "[", 0, 0 },
            { "x", 5, 1 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(find_block_start(c.text, c.from), c.start);
        }
    }

    TEST(HostText, BlocksHoldGroupsAndAnAssignmentMark)
    {
        struct Case {
            std::string text;
            bool valid;
            std::vector<storage::Key> groups;
            bool assignment;
            std::size_t length;
        };
        // Each group character becomes its key, and the length covers the brackets and the colon
        // but not the text after them; an unclosed block, a foreign character, a space or a nested
        // bracket makes the block invalid.
        const std::vector<Case> cases {
            { "[1]", true, { 9 }, false, 3 },
            { "[1:]YES", true, { 9 }, true, 4 },
            { "[12a]", true, { 9, 10, 18 }, false, 5 },
            { "[]", true, {}, false, 2 },
            { "[1", false, {}, false, 0 },
            { "[1!]", false, {}, false, 0 },
            { "[ 1]", false, {}, false, 0 },
            { "[[1]]", false, {}, false, 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const std::optional<GroupBlock> block = parse_group_block(c.text, 0, true);
            ASSERT_EQ(block.has_value(), c.valid);
            if (!block)
                continue;
            EXPECT_EQ(block->groups, c.groups);
            EXPECT_EQ(block->assignment, c.assignment);
            EXPECT_EQ(block->length, c.length);
        }
        // Without the assignment flag a ":" is allowed but assigns nothing.
        EXPECT_FALSE(parse_group_block("[1:]", 0, false)->assignment);
        // More than 36 groups: the last place takes the rest.
        const std::string many = "[" + std::string(40, '1') + "2]";
        const std::optional<GroupBlock> block = parse_group_block(many, 0, false);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->groups.size(), kBlockGroups);
        EXPECT_EQ(block->groups.back(), storage::Key { 10 });
    }

    TEST(PickList, PromptItemsValuesAndHotKeys)
    {
        // The list is found between "((" and "))" inside the other text; the text before "::"
        // becomes the prompt, and "::" also turns Cancel on.
        const std::optional<PickList> list
            = parse_pick_list("before ((Pick one::_Red@R,~Green@G,Blue)) after", false);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->prompt, "Pick one");
        EXPECT_TRUE(list->cancel);
        ASSERT_EQ(list->items.size(), 3u);
        // The '_' and '~' marks stay in the labels, and those marked items get hot keys 'R' and
        // 'G'; Blue has no mark and no '@', so its value is its label and its hot key is 0.
        EXPECT_EQ(list->items[0].label, "_Red");
        EXPECT_EQ(list->items[0].value, "R");
        EXPECT_EQ(list->items[0].hot_key, 'R');
        EXPECT_EQ(list->items[1].hot_key, 'G');
        EXPECT_EQ(list->items[2].value, "Blue");
        EXPECT_EQ(list->items[2].hot_key, 0);
        // 8 matches the prompt's length, which is the longest text in this list.
        EXPECT_EQ(list->width_chars, 8);
    }

    TEST(PickList, SeparatorsCancelAndLimits)
    {
        struct Case {
            std::string text;
            bool valid;
            std::string prompt;
            bool cancel;
            std::size_t items;
        };
        // A "*" prompt leaves the prompt empty and turns Cancel off; a single ':' also separates,
        // with prompt "a:b" coming from "a:b::c"; without "((" and a separator, nothing is parsed;
        // "::" alone gives one empty item; 31 items from 30 commas are capped at kPickListItems;
        // an unclosed list keeps its items.
        const std::vector<Case> cases {
            { "((*::A,B))", true, "", false, 2 }, { "((Colour:Red,Green))", true, "Colour", true, 2 },
            { "((a:b::c))", true, "a:b", true, 1 }, { "((no separator))", false, "", true, 0 },
            { "(single(", false, "", true, 0 }, { "((::))", true, "", true, 1 },
            { "((P::" + std::string(30, ',') + "))", true, "P", true, kPickListItems },
            { "((P::A,B", true, "P", true, 2 }, // never closed
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const std::optional<PickList> list = parse_pick_list(c.text, false);
            ASSERT_EQ(list.has_value(), c.valid);
            if (!list)
                continue;
            EXPECT_EQ(list->prompt, c.prompt);
            EXPECT_EQ(list->cancel, c.cancel);
            EXPECT_EQ(list->items.size(), c.items);
        }
    }

    TEST(PickList, LongLabelsAndValuesAreCutAndHashSeparatesOnlyWhenAntiStripping)
    {
        const std::string label(200, 'L');
        const std::string value(200, 'V');
        // Labels and values of 200 characters are each cut to their limit; '#' stays in the value
        // unless the second argument is true, and then only the text after it, "y", is kept.
        const std::optional<PickList> list = parse_pick_list("((P::" + label + "@" + value + ",x#y))", false);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->items[0].label.size(), kItemLabelShown);
        EXPECT_EQ(list->items[0].value.size(), kItemValueBytes);
        EXPECT_EQ(list->items[1].value, "x#y");
        EXPECT_EQ(parse_pick_list("((P::x#y))", true)->items[0].value, "y");
    }

} // namespace
} // namespace tavo::interactive::query
