// The level-1 command table: which call each command string becomes, the
// abort check after the slow commands whether or not they parse, and the
// queries, which run at once or wait for a click.
#include <gtest/gtest.h>

#include "interactive/level1_rig.h"

namespace tavo::interactive::test {
namespace {

    // One command: its letter, its parameter text, and the calls the log must record, in order.
    struct CommandCase {
        char letter;
        std::string params;
        std::vector<std::string> calls;
    };

    // Each test gets a new rig, so logs, records and counters start empty.
    class Level1CommandsTest : public ::testing::Test {
    protected:
        std::unique_ptr<Level1Rig> rig_store = make_level1_rig();
        Level1Rig& rig = *rig_store;
    };

    TEST_F(Level1CommandsTest, EachCommandReachesItsPartWithItsDecodedFields)
    {
        const std::vector<CommandCase> cases = {
            { 'C', "0A0B1C1D", { "clipboard_get 10 11 48 49 1", "abort_check" } },
            { 'C', "0A0B1", { "abort_check" } },
            { 'P',
                "0102"
                "03",
                { "clipboard_put 1 2 3", "abort_check" } },
            { 'P', "0!02", { "abort_check" } },
            { 'G', "zz", { "abort_check" } },
            { 'R', "", { "abort_check" } },
            { 'I',
                "0A0B03"
                "1"
                "00"
                "ABC.ICN",
                { "icon_load 10 11 3 1 ABC.ICN" } },
            { 'I',
                "0A0B00"
                "0"
                "00"
                "ABC",
                { "icon_load 10 11 0 0 ABC" } },
            { 'I', "0A", {} },
            { 'K', "", { "regions_kill 0" } },
            { 'M',
                "01"
                "0A0B1C1D"
                "1"
                "0"
                "00000"
                "HOST TEXT",
                { "mouse_field_define 10 11 48 49 1 0 HOST TEXT" } },
            { 'U',
                "0A0B1C1D"
                "0D"
                "3"
                "0"
                "ICON<>Label<>host",
                { "button_define 10 11 48 49 13 3 ICON<>Label<>host" } },
            { 'W',
                "0"
                "C:\\DIR\\CLIP.ICN",
                { "clipboard_write_icon CLIP.ICN" } },
            { 'W',
                "0"
                "A:CLIP",
                { "clipboard_write_icon CLIP" } },
            // Either slash separates directories: a write cannot climb out.
            { 'W', "0../../up/CLIP.ICN", { "clipboard_write_icon CLIP.ICN" } },
            { 'B', "0102030405060708090A0B0C0D0E0F0G0H0I",
                { "button_style_set 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18" } },
            { 'B', "01020!", {} },
            { 'D',
                "007"
                "00"
                "NAME,20:?Your name?Bob",
                { "variable_define NAME|Your name?|Bob|20 1 0 1" } },
            { 'D',
                "000"
                "00"
                "CITY:Paris",
                { "variable_define CITY||Paris|60 0 1 0" } },
            { 'D',
                "000"
                "00"
                "NOCOLON",
                {} },
            { 'F',
                "05"
                "0000"
                "ANY.RIP",
                {} },
            { 'Z', "0000", {} },
        };
        for (const CommandCase& c : cases) {
            SCOPED_TRACE(std::string(1, c.letter) + c.params);
            // The log and the refresh count are reset for each case, so every expectation covers
            // this command alone.
            rig.log.calls.clear();
            rig.links.refreshes = 0;
            rig.level1.rip_level1(c.letter, c.params);
            EXPECT_EQ(rig.log.calls, c.calls);
            // Whatever the letter, the command text is fetched again.
            EXPECT_EQ(rig.links.refreshes, 1);
        }
    }

    // The mouse-field and button commands leave the text parameter at the
    // start of the command text record, where the region code takes it from.
    TEST_F(Level1CommandsTest, RegionCommandsLeaveTheirTextAtTheStartOfTheCommandText)
    {
        // The record is seeded with other text, so the test can see M and U replace it with just
        // their text parameter.
        rig.store.write(storage::kKeyCommandText, storage::testing::bytes_of(std::string("1M01xxxx") + '\0'));
        rig.level1.rip_level1('M',
            "01"
            "0A0B1C1D"
            "1"
            "0"
            "00000"
            "GO");
        // Only "GO" remains: the numeric fields before it are not kept in the record.
        EXPECT_EQ(rig.record_string(storage::kKeyCommandText), "GO");
        rig.level1.rip_level1('U',
            "0A0B1C1D"
            "0D"
            "3"
            "0"
            "ICON<>OK<>yes");
        EXPECT_EQ(rig.record_string(storage::kKeyCommandText), "ICON<>OK<>yes");
    }

    // The three query letters must give identical results for every case.
    TEST_F(Level1CommandsTest, QueryLettersAreEqual)
    {
        for (const char letter : { kQueryEscape, kQueryGrave, kQuery250 }) {
            SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(letter)));
            struct QueryCase {
                int deferred_before;
                std::string params;
                std::vector<std::string> calls;
                std::string deferred_record;
            };
            const std::vector<QueryCase> cases = {
                // Mode 0 runs at once, with the text at the start of record 0.
                { 0,
                    "0"
                    "000"
                    "$DATE$",
                    { "query_process 0 126 255 $DATE$" }, "" },
                // A mode waits for a click outside every region.
                { 0,
                    "2"
                    "000"
                    "$X$,$Y$",
                    { "set_deferred_query_state 2" }, "$X$,$Y$" },
                // Unless the text variables asked for every query at once.
                { -1,
                    "1"
                    "000"
                    "now",
                    { "query_process 0 126 255 now" }, "" },
            };
            for (const QueryCase& c : cases) {
                SCOPED_TRACE(c.params);
                rig.log.calls.clear();
                // The deferred record is deleted so that its contents afterwards come only from
                // this case.
                rig.store.cache.cache_delete(storage::kKeyDeferredQuery);
                // With -1 even a mode that would wait runs at once, as the mode 1 case shows.
                rig.links.deferred_state = c.deferred_before;
                rig.level1.rip_level1(letter, c.params);
                EXPECT_EQ(rig.log.calls, c.calls);
                // The deferred record holds the query text only when the query waits; otherwise it
                // is empty.
                EXPECT_EQ(rig.record_string(storage::kKeyDeferredQuery), c.deferred_record);
            }
        }
    }

    // The name comes before the colon, with an optional ",width"; the width defaults to 60. A "?"
    // after the colon opens the question, which ends at the next "?". The rest is the default
    // value, and "AGE:?How old" has no closing "?", so the default is empty. An empty name gives
    // no definition.
    TEST_F(Level1CommandsTest, DefinitionPromptsSplitIntoQuestionAndDefault)
    {
        struct DefinitionCase {
            std::string text;
            std::optional<std::string> name;
            std::string question;
            std::string default_value;
            int width;
        };
        const std::vector<DefinitionCase> cases = {
            { "AGE:?How old are you?42", "AGE", "How old are you?", "42", 60 },
            { "AGE:?How old", "AGE", "How old", "", 60 },
            { "AGE,3:", "AGE", "", "", 3 },
            { ":?Who?", std::nullopt, "", "", 0 },
            { ",5:x", std::nullopt, "", "", 0 },
            { "", std::nullopt, "", "", 0 },
        };
        for (const DefinitionCase& c : cases) {
            SCOPED_TRACE(c.text);
            const auto d = parse_variable_definition(0, c.text);
            ASSERT_EQ(d.has_value(), c.name.has_value());
            if (!d)
                continue;
            EXPECT_EQ(d->name, *c.name);
            EXPECT_EQ(d->question, c.question);
            EXPECT_EQ(d->default_value, c.default_value);
            EXPECT_EQ(d->width, c.width);
        }
    }

    // Letter 27 stores a transfer record. Its first byte is expected to be 10 for the leading
    // fields "1" and "2", and its second byte holds "03" as 3. The name follows, cut at "<>", with
    // a terminating NUL.
    TEST_F(Level1CommandsTest, Level9RecordsOnlyTheTransferLetter)
    {
        rig.level1.rip_level9(27,
            "1"
            "2"
            "03"
            "0000"
            "FILE.ZIP<>ignored");
        const storage::testing::Bytes record = rig.store.read(storage::kKeyTransferRequest);
        ASSERT_GE(record.size(), 2u);
        EXPECT_EQ(record[0], 8 + 2);
        EXPECT_EQ(record[1], 3);
        EXPECT_EQ(std::string(record.begin() + 2, record.end()), std::string("FILE.ZIP") + '\0');
        EXPECT_EQ(rig.log.calls, std::vector<std::string> { "dispatcher_line_start" });

        // Any other letter, including NUL, stores nothing and logs nothing.
        for (const char letter : { 'A', 'D', '`', '\0' }) {
            SCOPED_TRACE(static_cast<int>(letter));
            rig.log.calls.clear();
            rig.store.cache.cache_delete(storage::kKeyTransferRequest);
            rig.level1.rip_level9(letter,
                "0"
                "1"
                "02"
                "0000"
                "OTHER.ZIP");
            EXPECT_EQ(rig.store.cache.cache_length(storage::kKeyTransferRequest), 0);
            EXPECT_TRUE(rig.log.calls.empty());
        }
    }

    // A 100-character name is stored as its first kTransferNameMax characters. The record is the
    // two leading bytes, those characters and the NUL.
    TEST_F(Level1CommandsTest, TransferNameIsCutToEightyCharacters)
    {
        const std::string name(100, 'N');
        rig.level1.rip_level9(27,
            "0"
            "0"
            "00"
            "0000"
                + name);
        const storage::testing::Bytes record = rig.store.read(storage::kKeyTransferRequest);
        EXPECT_EQ(record.size(), 2 + kTransferNameMax + 1);
        EXPECT_EQ(record[0], 0);
    }

} // namespace
} // namespace tavo::interactive::test
