/*
 * Tests the configuration record and the file it lives in. config_defaults builds the 348-byte
 * record, and config_file_name places it beside the program. ConfigFile::config_load reads or
 * fills that record, and config_store writes it back only when load left a write pending. state()
 * carries the outcome, which set_option_variables later turns into the TAVOOPT_A to TAVOOPT_Z
 * environment values. Real files under a TempDir let link and permission cases run against the
 * POSIX file system.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix_files.h"
#include "startup/config_record.h"
#include "startup/fake_platform.h"

namespace {

using namespace tavo::startup;
using tavo::testing::TempDir;

TEST(ConfigRecord, DefaultsFollowTheLayout)
{
    // The record opens with the signature as a NUL-terminated string, so it is read back as a C
    // string.
    const ConfigRecord record = config_defaults();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data())), kConfigSignature);
    EXPECT_EQ(record[53], 0);
    // Pairs of offset and expected default byte; only these offsets are pinned, and the rest of
    // the record is left unchecked.
    const std::pair<size_t, uint8_t> bytes[] = { { 324, 1 }, { 325, 0 }, { 326, 1 }, { 327, 1 }, { 328, 1 },
        { 329, 1 }, { 330, 0x63 }, { 331, 1 }, { 332, 1 }, { 333, 1 }, { 334, 0 }, { 337, 0 }, { 338, 1 },
        { 340, 0xFF }, { 341, 0 }, { 347, 0 }, { 81, 0 }, { 162, 0 }, { 243, 0 } };
    for (const auto& [offset, value] : bytes) {
        // SCOPED_TRACE makes each failure name the offset that differed.
        SCOPED_TRACE(offset);
        EXPECT_EQ(record[offset], value);
    }
}

TEST(ConfigRecord, FileNameReplacesOrAddsTheExtension)
{
    // Only the last path component's extension is replaced, so the dot in "v1.2" is kept and
    // "tavo" gains ".CFG". The new extension is always the upper-case "CFG", whatever the
    // program's own case.
    const std::pair<const char*, const char*> cases[] = {
        { "/usr/bin/tavo", "/usr/bin/tavo.CFG" },
        { "C:\\TAVO\\TAVO.EXE", "C:\\TAVO\\TAVO.CFG" },
        { "/opt/v1.2/tavo", "/opt/v1.2/tavo.CFG" },
        { "tavo.bin", "tavo.CFG" },
    };
    for (const auto& [program, config] : cases) {
        SCOPED_TRACE(program);
        EXPECT_EQ(config_file_name(program), config);
    }
}

TEST(ConfigFile, ReadsAValidRecordAndFillsAnEmptyOne)
{
    TempDir dir;
    tavo::platform::PosixFileSystem files;
    ConfigRecord stored = config_defaults();
    // Clearing 324 from its default of 1 shows whether a loaded record came from the file or from
    // config_defaults.
    stored[324] = 0;
    dir.write("tavo.CFG", std::string(stored.begin(), stored.end()));
    ConfigFile config(files);
    ConfigRecord record {};
    // The third argument is the program path; load looks for its ".CFG" sibling. A falsy result
    // means there is nothing to tell the user.
    EXPECT_FALSE(config.config_load(record, true, dir / "tavo"));
    EXPECT_EQ(config.state(), kConfigUnchanged);
    EXPECT_EQ(record[324], 0);
    // A record read intact leaves nothing pending, so store writes nothing and returns no message.
    EXPECT_FALSE(config.config_store(record));

    // An empty file counts as a missing record: load fills in the defaults (324 back to 1) and
    // marks a write pending.
    dir.write("tavo.CFG", "");
    EXPECT_FALSE(config.config_load(record, true, dir / "tavo"));
    EXPECT_EQ(config.state(), kConfigWritePending);
    EXPECT_EQ(record[324], 1);
    EXPECT_EQ(config.config_store(record), "Wrote new parameters to configuration file.");
    // After a write, state() holds 348, the size of the written record, and the file on disk has
    // the same length.
    EXPECT_EQ(config.state(), 348);
    EXPECT_EQ(dir.read("tavo.CFG").size(), 348u);
}

// A file named like the configuration that is not ours, or that a link
// puts in another directory, is never written: the run says so once and
// goes on with the defaults (or with the record read through the link).
TEST(ConfigFile, ForeignAndLinkedFilesAreNeverWritten)
{
    // Longer than nothing and lacking the signature, so load must treat it as foreign rather than
    // empty.
    const std::string foreign = "SOMETHING ELSE ENTIRELY, which must survive every run";
    ConfigRecord signed_record = config_defaults();
    signed_record[324] = 0;
    const std::string signed_bytes(signed_record.begin(), signed_record.end());
    struct Case {
        const char* name;
        std::string target_bytes;
        bool link_elsewhere;
        const char* message_end;
        uint8_t sound;
    };
    // Each case sets the bytes at the target, whether the link points elsewhere, the expected
    // message tail (nullptr for silence), and the value record[324] must end with. Only the record
    // read through a link yields 0; the others fall back to the default of 1.
    const Case cases[] = {
        { "foreign file", foreign, false, " is not a TAVO configuration file; it is left as it is.", 1 },
        { "link elsewhere to a foreign file", foreign, true,
            " links outside its directory; it is left as it is.", 1 },
        { "link elsewhere to an empty file", "", true, " links outside its directory; it is left as it is.",
            1 },
        { "link elsewhere to a record", signed_bytes, true, nullptr, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh directory, so no file from an earlier case is seen.
        TempDir dir;
        dir.mkdir("prog");
        dir.mkdir("elsewhere");
        const std::string target = c.link_elsewhere ? "elsewhere/data" : "prog/tavo.CFG";
        dir.write(target, c.target_bytes);
        if (c.link_elsewhere)
            std::filesystem::create_symlink(dir / "elsewhere/data", dir / "prog/tavo.CFG");
        tavo::platform::PosixFileSystem files;
        ConfigFile config(files);
        ConfigRecord record {};
        const auto message = config.config_load(record, true, dir / "prog/tavo");
        if (c.message_end)
            EXPECT_EQ(message, dir / "prog/tavo.CFG" + c.message_end);
        else
            EXPECT_FALSE(message);
        EXPECT_EQ(record[324], c.sound);
        // /w now reports that nothing can be written.
        EXPECT_EQ(config.state(), kConfigUnavailable);
        EXPECT_FALSE(config.config_store(record));
        EXPECT_EQ(dir.read(target), c.target_bytes);
        // The upper-case fallback name must not be created in the test directory either.
        EXPECT_FALSE(dir.exists("TAVO.CFG"));
    }
}

TEST(ConfigFile, LinksWithinTheDirectoryAreFollowedAndDanglingOnesNeverCreated)
{
    TempDir dir;
    // An empty target inside the same directory, reached through a relative link.
    dir.write("real.cfg", "");
    std::filesystem::create_symlink("real.cfg", dir / "tavo.CFG");
    tavo::platform::PosixFileSystem files;
    ConfigFile config(files);
    ConfigRecord record {};
    EXPECT_FALSE(config.config_load(record, true, dir / "tavo"));
    EXPECT_EQ(config.config_store(record), "Wrote new parameters to configuration file.");
    // The write went through the link into real.cfg rather than replacing the link.
    EXPECT_EQ(dir.read("real.cfg").size(), 348u);

    TempDir other;
    TempDir cwd_dir;
    // The current directory is switched for the rest of the test and restored when cwd goes out of
    // scope.
    tavo::testing::CurrentDirectory cwd(cwd_dir.path());
    // A dangling link pointing into another directory; following it on write would create a file
    // there.
    std::filesystem::create_symlink(other / "made-through-the-link", dir / "viewer.CFG");
    // The same ConfigFile is reused, so this load replaces the state left by the first one.
    EXPECT_FALSE(config.config_load(record, true, dir / "viewer"));
    config.config_store(record);
    EXPECT_FALSE(other.exists("made-through-the-link"));
    // The current directory's file took its place.
    EXPECT_EQ(cwd_dir.read("TAVO.CFG").size(), 348u);
}

TEST(ConfigFile, ShortSignedFileKeepsDefaultsBeyondItsEnd)
{
    TempDir dir;
    tavo::platform::PosixFileSystem files;
    ConfigRecord stored = config_defaults();
    stored[81] = 'X';
    // Only the first 100 bytes are stored: enough for the signature and offset 81, but not offset
    // 330.
    dir.write("tavo.CFG", std::string(stored.begin(), stored.begin() + 100));
    ConfigFile config(files);
    ConfigRecord record {};
    config.config_load(record, true, dir / "tavo");
    // A short but signed file is taken as it is and not rewritten.
    EXPECT_EQ(config.state(), kConfigUnchanged);
    EXPECT_EQ(record[81], 'X');
    // Bytes past the file's end keep their defaults (330 is 0x63 in config_defaults).
    EXPECT_EQ(record[330], 0x63);
}

TEST(ConfigFile, DisabledByTheBuildOptionTouchesNothing)
{
    TempDir dir;
    tavo::platform::PosixFileSystem files;
    ConfigFile config(files);
    ConfigRecord record {};
    // Passing false disables the configuration, so no file is read or created and store stays
    // silent.
    config.config_load(record, false, dir / "tavo");
    EXPECT_EQ(config.state(), kConfigDisabled);
    EXPECT_FALSE(config.config_store(record));
    EXPECT_FALSE(dir.exists("tavo.CFG"));
}

TEST(OptionVariables, AllTwentySixInAlphabeticalOrder)
{
    // Records each variable in call order, so the test can check both names and order.
    class Recorder final : public VariableStore {
    public:
        std::vector<std::pair<std::string, std::string>> stored;
        void variable_store(const std::string& name, const std::string& value) override
        {
            stored.emplace_back(name, value);
        }
    } recorder;
    tavo::core::Settings settings;
    settings.font_dir = "/FONTS";
    settings.icon_dir = "/ICONS\\";
    settings.sleep_timeout = 42;
    settings.mouse_state = -1;
    settings.paging_count = 0;
    // Value 2 has bit 0 clear even though it is non-zero.
    settings.ansi_enabled = 2; // bit 0 clear
    // The second member is the configuration state; 0 is none of the write results, so TAVOOPT_W
    // reports no change.
    set_option_variables(recorder, { settings, 0 });
    ASSERT_EQ(recorder.stored.size(), 26u);
    // Only these ten variables have their values checked; the other sixteen are checked by name
    // and position alone.
    const std::map<std::string, std::string> expected = { { "TAVOOPT_A", "No" }, { "TAVOOPT_B", "Yes" },
        { "TAVOOPT_C", "Reserved" }, { "TAVOOPT_F", "/FONTS" }, { "TAVOOPT_H", "42" },
        { "TAVOOPT_I", "/ICONS\\" }, { "TAVOOPT_N", "Yes" },
        { "TAVOOPT_W", "Configuration options not changed." }, { "TAVOOPT_Y", "0" }, { "TAVOOPT_Z", "Yes" } };
    for (size_t i = 0; i < recorder.stored.size(); ++i) {
        // The i-th variable must be named TAVOOPT_ followed by letter i, so 0 gives A and 25 gives
        // Z.
        EXPECT_EQ(recorder.stored[i].first, std::string("TAVOOPT_") + static_cast<char>('A' + i));
        const auto it = expected.find(recorder.stored[i].first);
        if (it != expected.end()) {
            EXPECT_EQ(recorder.stored[i].second, it->second) << it->first;
        }
    }
    // A state of 348 (a record just written) changes the TAVOOPT_W text; the second call appends
    // another 26 entries.
    set_option_variables(recorder, { settings, 348 });
    // W is letter 22 from A, so it is entry 26 + 22 = 48 in the combined list.
    EXPECT_EQ(recorder.stored[26 + 22].second, "New options written to configuration file.");
}

} // namespace
