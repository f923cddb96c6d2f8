// The SAUCE trailer: what is read, where the art ends, and which records are
// not believed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/text/memory_files.h"
#include "support/sauce_record.h"
#include "terminal/cp437_text.h"
#include "terminal/file_head.h"
#include "terminal/sauce.h"

namespace tavo::terminal::testing {
namespace {

    using graphics::testing::MemoryFile;

    using tavo::testing::sauce_record;
    using RecordFields = tavo::testing::SauceFields;

    // Padded to a field's size with spaces, as SAUCE fields are.
    std::string padded(const std::string& text, std::size_t size)
    {
        // Text longer than size is cut to size; padded("first line", 64) is the ten letters
        // followed by 54 spaces.
        return (text + std::string(size, ' ')).substr(0, size);
    }

    std::vector<uint8_t> bytes(const std::string& text)
    {
        return { text.begin(), text.end() };
    }

    // Every record starts from plain, whose file_size of 13 covers the 12 bytes of art and its
    // Ctrl-Z, and changes one field so that each row hits one check.
    TEST(Sauce, RecordsAsTheyComeAndAsTheyLie)
    {
        const std::string art = "\x1b[1;31mART\r\n";
        const std::string eof = "\x1a";
        RecordFields plain;
        plain.file_size = static_cast<uint32_t>(art.size() + 1);
        RecordFields ice = plain;
        ice.flags = 0x01;
        RecordFields ice_for_rip = ice;
        ice_for_rip.file_type = 3;
        RecordFields commented = plain;
        commented.comments = 2;
        RecordFields too_many_comments = plain;
        too_many_comments.comments = 200;
        RecordFields too_big = plain;
        too_big.file_size = 100000;
        RecordFields unknown_type = plain;
        unknown_type.data_type = 42;
        RecordFields padded_with_nuls = plain;
        // The read drops the NULs after the text, so this title comes back as "Nul".
        padded_with_nuls.title = std::string("Nul") + std::string(32, '\0');
        // Two 64-byte comment lines after the five-byte tag, matching comments = 2 in commented.
        const std::string comment_block = "COMNT" + padded("first line", 64) + padded("second", 64);

        struct Case {
            const char* name;
            std::string file;
            bool found;
            int64_t content_end;
            bool trusted;
            std::string title;
            bool ice;
        };
        // Where the art comes first, every found record gives content_end 13 whether it is
        // believed or not, and a record that fails a check is untrusted with an empty title. A
        // record alone with no file size gives content_end 0. A record of another version, or a
        // file too short to hold one, is not found. The iCE flag counts only for file types that
        // carry it, so file_type 3 ignores it.
        const std::vector<Case> table = {
            { "no record", art, false, 0, false, "", false },
            { "shorter than a record", "SAUCE00", false, 0, false, "", false },
            { "a record alone, size unknown", sauce_record(RecordFields {}), true, 0, true, "Title", false },
            { "valid", art + eof + sauce_record(plain), true, 13, true, "Title", false },
            { "iCE flag", art + eof + sauce_record(ice), true, 13, true, "Title", true },
            { "flag of a file type without one", art + eof + sauce_record(ice_for_rip), true, 13, true,
                "Title", false },
            { "comment block", art + eof + comment_block + sauce_record(commented), true, 13, true, "Title",
                false },
            { "comment count without its block", art + eof + sauce_record(commented), true, 13, false, "",
                false },
            { "comment count past the file", art + eof + sauce_record(too_many_comments), true, 13, false, "",
                false },
            { "file size past the file", art + eof + sauce_record(too_big), true, 13, false, "", false },
            { "unknown data type", art + eof + sauce_record(unknown_type), true, 13, false, "", false },
            { "NUL padding", art + eof + sauce_record(padded_with_nuls), true, 13, true, "Nul", false },
            { "another version", art + eof + "SAUCE01" + sauce_record(plain).substr(7), false, 0, false, "",
                false },
        };
        for (const Case& c : table) {
            SCOPED_TRACE(c.name);
            MemoryFile file(bytes(c.file));
            const auto sauce = sauce_read(file);
            ASSERT_EQ(sauce.has_value(), c.found);
            if (!sauce) {
                continue;
            }
            EXPECT_EQ(sauce->content_end, c.content_end);
            EXPECT_EQ(sauce->trusted, c.trusted);
            EXPECT_EQ(sauce->title, c.title);
            EXPECT_EQ(sauce->ice_colours, c.ice);
        }
    }

    // The description quotes the title and adds the author after "by" and the group in brackets,
    // leaving out empty parts; an untrusted record gives an empty string. CP437 text comes out as
    // UTF-8, so 0x82 becomes é.
    TEST(Sauce, DescriptionGivesTheFilledPartsInUtf8)
    {
        Sauce sauce;
        sauce.trusted = true;
        sauce.title = "Caf\x82";
        sauce.author = "Me";
        sauce.group = "Us";
        EXPECT_EQ(sauce_description(sauce), "\"Caf\xC3\xA9\" by Me (Us)");
        sauce.title.clear();
        sauce.group.clear();
        EXPECT_EQ(sauce_description(sauce), "by Me");
        sauce.trusted = false;
        EXPECT_EQ(sauce_description(sauce), "");
        // Control bytes cannot reach the terminal a report is printed on.
        EXPECT_EQ(cp437_to_utf8("a\x1b[2Jb\x7f\xdb"), "a [2Jb \xE2\x96\x88");
    }

    // FileHead caps the file at its limit of 4 bytes: reads stop there, size reports the limit, a
    // seek past it fails, and a seek inside it leaves only the bytes up to the limit.
    TEST(Sauce, FileHeadEndsWhereTheArtEnds)
    {
        MemoryFile file(bytes("0123456789"));
        FileHead head(file, 4);
        std::vector<uint8_t> buffer(8);
        EXPECT_EQ(head.read(buffer), 4);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "0123");
        EXPECT_EQ(head.read(buffer), 0);
        EXPECT_EQ(head.size(), 4);
        EXPECT_FALSE(head.seek(5));
        EXPECT_TRUE(head.seek(3));
        EXPECT_EQ(head.read(buffer), 1);
    }

} // namespace
} // namespace tavo::terminal::testing
