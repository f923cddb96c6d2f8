// The entry dialog's field: what typing, clearing and the keys that end it
// leave in the buffer, which dialogs do not open, and what completes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interactive/query/query_rig.h"

namespace tavo::interactive::query_test {
namespace {

    // Ctrl-Y is ASCII 25; extended keys carry their scan code in the high byte, as with Ctrl-Home
    // and Left.
    constexpr int32_t kCtrlY = 25;
    constexpr int32_t kCtrlHome = 0x7700;
    constexpr int32_t kLeft = 0x4B00;

    struct EntryRig : QueryRig {
        EntryRig() { draw.start.graphics_start(); }
        // Builds a request named NAME; width 0 is the default, and the result says whether the
        // dialog opened.
        bool open(std::string_view default_value, int width = 0, bool cancellable = true)
        {
            EntryRequest request;
            request.name = "NAME";
            request.default_value = default_value;
            request.width = width;
            request.cancellable = cancellable;
            return dialogs.entry_dialog_open(request);
        }
        // Keys go straight to the dialogs, bypassing the regions.
        void type(const std::vector<int32_t>& keys)
        {
            for (const int32_t key : keys)
                dialogs.entry_key(key);
        }
    };

    std::vector<int32_t> keys_of(std::string_view text)
    {
        return std::vector<int32_t>(text.begin(), text.end());
    }

    TEST(EntryDialog, EditingTheField)
    {
        struct Case {
            std::string name;
            std::string default_value;
            int width;
            std::vector<int32_t> keys;
            std::string buffer;
        };
        // The default counts as untouched until the first key: a typed character replaces it whole
        // and backspace clears it; with width 3, "abcdef" keeps only "abc", while a longer default
        // is kept in full.
        const std::vector<Case> cases {
            { "the default untouched", "Joe", 0, {}, "Joe" },
            { "the first key replaces the default", "Joe", 0, keys_of("Ann"), "Ann" },
            { "backspace on the default clears it", "Joe", 0, { 8 }, "" },
            { "backspace removes the last character", "", 0, keys_of("Ann\b"), "An" },
            { "backspace on an empty field", "", 0, keys_of("\b\b"), "" },
            { "Ctrl-Y clears", "Joe", 0, { 'A', 'B', kCtrlY, 'C' }, "C" },
            { "Ctrl-Home clears", "Joe", 0, { kCtrlHome }, "" },
            { "bell, tab, line and form feed are ignored", "", 0, { 'a', 7, 9, 10, 12, 'b' }, "ab" },
            { "extended keys are ignored", "x", 0, { kLeft, 'y' }, "y" },
            { "the length limit", "", 3, keys_of("abcdef"), "abc" },
            { "a default longer than the width widens it", "abcdef", 3, {}, "abcdef" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EntryRig rig;
            ASSERT_TRUE(rig.open(c.default_value, c.width));
            rig.type(c.keys);
            EXPECT_EQ(rig.dialogs.entry_buffer(), c.buffer);
            // Mode 1 means the field is still taking keys, since none of these keys ends the
            // entry.
            EXPECT_EQ(rig.dialogs.dialog_key_mode(), 1);
        }
    }

    TEST(EntryDialog, EnterNeedsAnEntryUnlessTheDialogCanBeCancelled)
    {
        EntryRig required;
        // Without Cancel, Enter on an empty field is refused and the mode stays 1; after 'a',
        // Enter ends it and the mode drops to 0.
        ASSERT_TRUE(required.open("", 0, false));
        required.type({ 13 });
        EXPECT_EQ(required.dialogs.dialog_key_mode(), 1);
        required.type({ 'a', 13 });
        EXPECT_EQ(required.dialogs.dialog_key_mode(), 0);
        // Esc without a Cancel region does nothing.
        EntryRig no_cancel;
        ASSERT_TRUE(no_cancel.open("x", 0, false));
        no_cancel.type({ 27 });
        EXPECT_EQ(no_cancel.dialogs.dialog_key_mode(), 1);
    }

    TEST(EntryDialog, DialogsThatDoNotFitDoNotOpen)
    {
        EntryRig rig;
        EntryRequest long_name;
        // A 33-character name or a 78-character prompt makes the dialog too big to open, so no
        // task is queued and the result stays 0.
        long_name.name = std::string(33, 'N');
        EXPECT_FALSE(rig.dialogs.entry_dialog_open(long_name));
        EntryRequest wide_prompt;
        wide_prompt.name = "N";
        wide_prompt.prompt = std::string(78, 'p');
        EXPECT_FALSE(rig.dialogs.entry_dialog_open(wide_prompt));
        EXPECT_EQ(rig.modal.task, nullptr);
        EXPECT_EQ(rig.dialogs.dialog_result(), 0);
    }

    TEST(EntryDialog, TheAnswerIsShownAndADefinitionStored)
    {
        EntryRig rig;
        ASSERT_TRUE(rig.open(""));
        rig.type(keys_of("Ann"));
        // Enter queues a modal task, and a single step shows the typed text as the answer.
        rig.type({ 13 });
        ASSERT_NE(rig.modal.task, nullptr);
        rig.modal.task->modal_step();
        EXPECT_EQ(rig.answer_notices(), std::vector<std::string> { "Ann" });

        EntryRig define;
        // The length of 5 is needed because the text begins with a NUL byte, at which the plain
        // C-string constructor would stop.
        define.write(storage::kKeyNoticeRest, std::string("\0TEMP", 5));
        EntryRequest request;
        request.name = "TEMP";
        request.completion = EntryCompletion::define_entry;
        ASSERT_TRUE(define.dialogs.entry_dialog_open(request));
        // The trailing carriage return is Enter, which ends the entry so the step can store the
        // definition.
        define.type(keys_of("v1\r"));
        define.modal.task->modal_step();
        EXPECT_EQ(define.modal.task, nullptr);
        EXPECT_EQ(define.links.stored, std::vector<std::string> { "v1" });
    }

} // namespace
} // namespace tavo::interactive::query_test
