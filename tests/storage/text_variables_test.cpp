/*
 * Drives the text-variable code through VariablesRig. expand scans a whole text under given flags,
 * and evaluate asks for one variable by name. The rig's neighbours object records each outside
 * action as a string in log.calls and each entry dialog in entries. Tables cover reference syntax
 * and width formats; the single tests cover actions, screen values, pauses, special forms and
 * dialog round trips. In those round trips the scan stops with an answer offset and resumes from
 * expand_text once the answer is in the kKeyExpandText record.
 */
#include <gtest/gtest.h>

#include "storage/builtin_variables.h"
#include "storage/variables_rig.h"

namespace tavo::storage::testing {
namespace {

    // The rig's clock reads Friday 2026-01-02 12:34:56.
    struct ExpandCase {
        const char* text;
        // kFlagsRipText, kFlagsHostText, or 0 to turn references off.
        uint16_t flags;
        const char* expanded;
    };

    class Expansion : public ::testing::TestWithParam<ExpandCase> { };

    // Each row gets a fresh rig holding USER=Bob and LOOP, whose value is itself a reference.
    TEST_P(Expansion, GivesTheText)
    {
        VariablesRig v;
        v.stores.store("USER", "Bob", false);
        v.stores.store("LOOP", "$DATE$", false);
        EXPECT_EQ(v.expand(GetParam().text, GetParam().flags), GetParam().expanded);
    }

    // A lone "$$" is too short and stays as it is, while "$$" inside longer text becomes "$". A
    // name containing a space is not a reference, so in "$DATE $TIME$" only TIME expands.
    // Undefined names and unclosed references are kept literally.
    INSTANTIATE_TEST_SUITE_P(States, Expansion,
        ::testing::Values(ExpandCase { "$DATE$", kFlagsRipText, "01/02/26" },
            ExpandCase { "on $date$", kFlagsRipText, "on 01/02/26" }, // names are upper-cased
            ExpandCase { "ends $TIME$", kFlagsRipText, "ends 12:34:56" },
            ExpandCase { "a $$ b", kFlagsRipText, "a $ b" },
            ExpandCase { "$$DATE$", kFlagsRipText, "$DATE$" }, // "$$" escapes the reference
            ExpandCase { "$$", kFlagsRipText, "$$" }, // too short to scan
            ExpandCase { "a $ b", kFlagsRipText, "a $ b" },
            ExpandCase { "cut $DATE", kFlagsRipText, "cut $DATE" },
            ExpandCase { "$DATE $TIME$", kFlagsRipText, "$DATE 12:34:56" },
            ExpandCase { "$FOO$ and $FOO:5$", kFlagsRipText, "$FOO$ and $FOO:5$" },
            ExpandCase { "[$USER$]", kFlagsRipText, "[Bob]" },
            ExpandCase { "$user$", kFlagsRipText, "Bob" }, // memory names ignore case
            ExpandCase { "$LOOP$", kFlagsRipText, "$DATE$" }, // a value is not scanned again
            ExpandCase { "$BEEP$", kFlagsRipText, "$BEEP$" }, // mode 1 refuses actions
            ExpandCase { "$SAVE1$", kFlagsRipText, "$SAVE1$" },
            ExpandCase { "x$BEEP$y", kFlagsHostText, "xy" },
            ExpandCase { "$DATE$", 0, "$DATE$" }, // references off
            ExpandCase { "((a))", kFlagsRipText, "((a))" }));

    // ":12C" centres the 8-character time in 12 columns, 2 spaces each side. ":3" cuts January to
    // Jan. ":0" and ":80" leave the value as is, while ":10" pads on the right. In ":10C" the odd
    // third space goes to the right.
    INSTANTIATE_TEST_SUITE_P(Formats, Expansion,
        ::testing::Values(ExpandCase { "[$TIME:12C$]", kFlagsRipText, "[  12:34:56  ]" },
            ExpandCase { "[$MONTH:3$]", kFlagsRipText, "[Jan]" },
            ExpandCase { "[$DAY:0$]", kFlagsRipText, "[02]" },
            ExpandCase { "[$MONTH:80$]", kFlagsRipText, "[January]" },
            ExpandCase { "[$MONTH:10R$]", kFlagsRipText, "[   January]" },
            ExpandCase { "[$MONTH:10$]", kFlagsRipText, "[January   ]" },
            ExpandCase { "[$MONTH:10C$]", kFlagsRipText, "[ January  ]" },
            ExpandCase { "[$USER:5R$]", kFlagsRipText, "[  Bob]" }));

    TEST(TextVariables, HostTextActionsRunAndLeaveNothing)
    {
        VariablesRig v;
        // Actions run in text order and each is replaced by nothing; the logged argument of APP2
        // is 3.
        EXPECT_EQ(v.expand("<$BEEP$$PHASER$$CLS$$MKILL$$SAVE$$RESTORE3$$APP2$>", kFlagsHostText), "<>");
        EXPECT_EQ(v.neighbours.log.calls,
            (std::vector<std::string> { "sound 0", "sound 4", "textwin_clear", "regions_kill",
                "screen_save 0", "screen_restore 3", "run_app 3" }));
    }

    TEST(TextVariables, SaveAllRunsFourSavesAndEmptiesThePendingFormat)
    {
        VariablesRig v;
        // The width suffix is accepted, but SAVEALL leaves format_spec empty afterwards.
        EXPECT_EQ(v.evaluate("SAVEALL:5"), "");
        EXPECT_EQ(v.variables.format_spec(), "");
        EXPECT_EQ(v.neighbours.log.calls,
            (std::vector<std::string> {
                "textwin_state_save", "clipboard_save", "regions_save F", "screen_save 0" }));
        v.neighbours.log.calls.clear();
        // RESTALL restores the same four parts in the same order as SAVEALL saved them.
        v.evaluate("RESTALL");
        EXPECT_EQ(v.neighbours.log.calls,
            (std::vector<std::string> {
                "textwin_state_restore", "clipboard_load", "regions_restore F", "screen_restore 0" }));
    }

    TEST(TextVariables, StreamCodesComeBackAsWrittenWhenUnknown)
    {
        VariablesRig v;
        // An unknown name echoes the code character given in front but always ends with '@', so
        // '#' gives "#FOO@".
        EXPECT_EQ(v.evaluate("FOO", 0, '@'), "@FOO@");
        EXPECT_EQ(v.evaluate("FOO", 0, '#'), "#FOO@");
        EXPECT_EQ(v.evaluate("DATE", 0, '@'), "01/02/26");
        EXPECT_EQ(v.evaluate("BEEP", 0, '@'), "");
        EXPECT_EQ(v.neighbours.log.calls, (std::vector<std::string> { "sound 0" }));
        // A 76-character name yields empty text rather than an echo.
        EXPECT_EQ(v.evaluate(std::string(76, 'A'), 0, '@'), "");
    }

    TEST(TextVariables, ValueVariablesOfTheScreen)
    {
        VariablesRig v;
        v.neighbours.window = { true, 1, 43, 80, 2, 3, 40, 20, 5, 6, 8, 8 };
        v.neighbours.mouse = { 17, 120, 5 };
        EXPECT_EQ(v.evaluate("RIPVER"), "RIPSCRIP015450");
        EXPECT_EQ(v.evaluate("TWFONT"), "2");
        EXPECT_EQ(v.evaluate("TWH"), "43");
        EXPECT_EQ(
            v.evaluate("TWX0") + v.evaluate("TWY0") + v.evaluate("TWX1") + v.evaluate("TWY1"), "234020");
        EXPECT_EQ(v.evaluate("CURX") + "," + v.evaluate("CURY"), "5,6");
        // Both coordinates are zero-padded to four digits.
        EXPECT_EQ(v.evaluate("XYM"), "0017:0120:101");
        EXPECT_EQ(v.evaluate("CURSOR"), "YES");
        v.evaluate("COFF");
        EXPECT_EQ(v.evaluate("CURSOR"), "NO");
        EXPECT_EQ(v.evaluate("STATBAR"), "NO");
        EXPECT_EQ(v.evaluate("TAVO_VERSION"), "1.2");
        // The same XY query now gives 0002:0015 instead of the mouse's position.
        v.neighbours.deferred = 3; // a deferred query of mode 2 counts in text cells
        EXPECT_EQ(v.evaluate("XY"), "0002:0015");
        v.neighbours.window.enabled = false;
        // A disabled window reports 0 for its font and corner and NO for TWIN.
        EXPECT_EQ(v.evaluate("TWFONT") + v.evaluate("TWX1") + v.evaluate("TWIN"), "00NO");
    }

    TEST(TextVariables, PausesAndPositions)
    {
        VariablesRig v;
        v.rig.settings.paging_count = 7;
        v.evaluate("POS:30");
        v.evaluate("DELAY:25");
        v.evaluate("MORE");
        // MORE shows the prompt and resets the paging count to 0.
        EXPECT_EQ(v.rig.settings.paging_count, 0);
        v.neighbours.inside_rip = true;
        EXPECT_EQ(v.evaluate("PAUSE"), "@PAUSE@"); // inside a RIP command it counts as unknown
        v.rig.settings.paging_count = 3;
        v.evaluate("PON");
        v.neighbours.inside_rip = false;
        v.evaluate("CLS");
        v.evaluate("POFF");
        v.evaluate("CLS");
        // The second more_prompt comes while paging is on, before the first clear; after POFF the
        // clear comes alone. The PAUSE refused inside RIP logs nothing.
        EXPECT_EQ(v.neighbours.log.calls,
            (std::vector<std::string> {
                "pad_to 30", "pause 25", "more_prompt", "more_prompt", "textwin_clear", "textwin_clear" }));
    }

    TEST(TextVariables, SpecialForms)
    {
        VariablesRig v;
        v.evaluate("OFF");
        v.evaluate(">C:\\BBS\\NEXT.RIP");
        EXPECT_EQ(v.evaluate("ENV=PATH"), "");
        // With code 0 the unknown form is echoed between '$' signs.
        EXPECT_EQ(v.evaluate("<NOLIST", 0, 0), "$<NOLIST$");
        // OFF logs "deferred -1", and the scene call gets only the file name from the path.
        EXPECT_EQ(v.neighbours.log.calls, (std::vector<std::string> { "deferred -1", "scene NEXT.RIP" }));
    }

    TEST(TextVariables, UndefinedNameAsksInModeZeroAndTheScanStopsForTheDialog)
    {
        VariablesRig v;
        v.neighbours.dialogs_open = true;
        // The scan stops at the reference: NAME is removed, the rest stays unexpanded, and the
        // answer goes at offset 3, the length of "Hi ".
        EXPECT_EQ(v.expand("Hi $NAME$, $DATE$", kFlagsHostText), "Hi , $DATE$");
        ASSERT_EQ(v.neighbours.entries.size(), 1u);
        EXPECT_EQ(v.neighbours.entries[0].name, "NAME");
        EXPECT_EQ(v.neighbours.entries[0].completion, EntryCompletion::variable_entry);
        EXPECT_EQ(v.neighbours.log.calls.back(), "answer_at 3");
        // The dialog's answer goes in and the scan resumes after it.
        v.neighbours.pending = false;
        v.rig.cache.cache_delete(kKeyExpandText);
        set_record_bytes(v.rig.cache, kKeyExpandText, "Hi Ann, $DATE$");
        // 6 is the length of "Hi Ann", so scanning resumes just after the inserted answer and
        // expands DATE.
        v.variables.expand_text(6);
        EXPECT_EQ(record_bytes(v.rig.cache, kKeyExpandText), "Hi Ann, 01/02/26");
    }

    TEST(TextVariables, PickListIsHandedToTheChoiceDialog)
    {
        VariablesRig v;
        v.neighbours.dialogs_open = true;
        // The pick list is cut from the text and kept whole in its own record, and the answer
        // offset is again 3, after "Go ".
        EXPECT_EQ(v.expand("Go ((Pick::A,B)) now", kFlagsHostText), "Go  now");
        EXPECT_EQ(record_bytes(v.rig.cache, kKeyPickList), "((Pick::A,B))");
        EXPECT_EQ(v.neighbours.log.calls, (std::vector<std::string> { "choice_dialog", "answer_at 3" }));
    }

    TEST(TextVariables, VerifyMarkerAsksWithTheStoredValue)
    {
        VariablesRig v;
        // In the file, '*' before NAME makes the dialog verify the stored value, and '!' before
        // PIN hides what is typed.
        v.write_file("ICONS\\TAVOVARS.DEF", "*NAME=Bob\r\n!PIN=1234\r\n");
        v.neighbours.dialogs_open = true;
        v.expand("$NAME$", kFlagsHostText);
        v.neighbours.pending = false;
        v.expand("$PIN$", kFlagsHostText);
        ASSERT_EQ(v.neighbours.entries.size(), 2u);
        EXPECT_EQ(v.neighbours.entries[0].default_value, "Bob");
        EXPECT_EQ(v.neighbours.entries[0].prompt, "Please verify the value of NAME.  <ESC> to cancel.");
        // A verify dialog is 60 wide and offers the stored value as its default.
        EXPECT_EQ(v.neighbours.entries[0].width, 60);
        EXPECT_FALSE(v.neighbours.entries[0].hidden);
        EXPECT_TRUE(v.neighbours.entries[1].hidden);
        // A RIP text never asks.
        v.neighbours.pending = false;
        EXPECT_EQ(v.expand("$NAME$", kFlagsRipText), "Bob");
    }

    // The define command asks through the entry dialog; the answer is stored
    // under the name it left in record 177, for the run or in the file.
    TEST(TextVariables, DefinedVariablesTakeTheEntryDialogsAnswer)
    {
        VariablesRig v;
        v.neighbours.dialogs_open = true;
        v.variables.variable_define({ "CITY", "Where?", "Paris" });
        ASSERT_EQ(v.neighbours.entries.size(), 1u);
        EXPECT_EQ(v.neighbours.entries[0].completion, EntryCompletion::define_entry);
        EXPECT_EQ(v.neighbours.entries[0].default_value, "Paris");
        v.variables.define_entry_complete("Rome");
        v.neighbours.pending = false;
        EXPECT_EQ(v.expand("$CITY$", kFlagsRipText), "Rome");
        // A definition without permanent stays for the run only and writes nothing to the file.
        EXPECT_EQ(v.file_text("ICONS\\TAVOVARS.DEF"), "");

        VariableDefinition kept { "ZONE", "", "" };
        kept.permanent = true;
        v.variables.variable_define(kept);
        v.variables.define_entry_complete("UTC");
        EXPECT_EQ(v.file_text("ICONS\\TAVOVARS.DEF"), "ZONE=UTC\r\n");
    }

    TEST(TextVariables, BuiltinNamesCannotBeStored)
    {
        VariablesRig v;
        for (const char* name : { "DATE", "beep", "SAVE4", "APP1", "ENV=X" })
            EXPECT_EQ(v.variables.variable_store(name, "x", false), 0) << name;
        EXPECT_EQ(v.variables.variable_store("SAVEX", "x", false), 1);
    }

    TEST(BuiltinVariables, TableOrderAndModes)
    {
        // builtin_lookup returns a table index, or 0 when the name is unknown or not allowed in
        // that mode. BEEP is allowed in mode 0 but not mode 1, and DATE is refused in mode 2.
        EXPECT_EQ(builtin_lookup("RIPVER", 0), 2);
        EXPECT_EQ(builtin_lookup("TAVO_VERSION", 1), 42);
        EXPECT_EQ(builtin_lookup("BEEP", 0), 43);
        EXPECT_EQ(builtin_lookup("BEEP", 1), 0);
        EXPECT_EQ(builtin_lookup("DELAY", 0), 87);
        EXPECT_EQ(builtin_lookup("xxxxxx", 0), kXxxxxx + 2);
        // Any numbered RESTORE returns the shared kNumberedRestore index rather than an index of
        // its own.
        EXPECT_EQ(builtin_lookup("RESTORE9", 0), kNumberedRestore);
        EXPECT_EQ(builtin_lookup("RESTORE9", 1), 0);
        EXPECT_EQ(builtin_lookup("DATE", 2), 0);
        EXPECT_EQ(builtin_lookup("SAVEX", 0), 0);
    }

} // namespace
} // namespace tavo::storage::testing
