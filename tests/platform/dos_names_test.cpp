/*
 * Table tests for the DOS path helpers: splitting a path into components with an absolute flag,
 * joining a directory and a name, and matching DOS wildcards, where a pattern's name and extension
 * are compared separately and case is ignored.
 */
#include <gtest/gtest.h>

#include "platform/dos_names.h"

namespace {

using namespace tavo::platform;

TEST(DosPath, SlashesAndDrivePrefix)
{
    struct Case {
        const char* path;
        bool absolute;
        std::vector<std::string> components;
    };
    // Either slash separates components, and empty parts from doubled or trailing slashes are
    // dropped. A drive letter is stripped and counts as absolute only when a slash follows it, so
    // C:SCENE.RIP is relative.
    const Case cases[] = {
        { "C:\\TAVO\\ICONS\\", true, { "TAVO", "ICONS" } },
        { "/home/me//icons", true, { "home", "me", "icons" } },
        { "a\\b/c", false, { "a", "b", "c" } },
        { "C:SCENE.RIP", false, { "SCENE.RIP" } },
        { "", false, {} },
        { "..\\X", false, { "..", "X" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DosPath path = split_dos_path(c.path);
        EXPECT_EQ(path.absolute, c.absolute);
        EXPECT_EQ(path.components, c.components);
    }
}

TEST(DosPath, JoinsDirectoryAndName)
{
    struct Case {
        const char* dir;
        const char* joined;
    };
    // A backslash is added only when the directory is not empty and does not already end in a
    // slash or a drive colon.
    const Case cases[] = {
        { "", "X.$AV" },
        { "ICONS", "ICONS\\X.$AV" },
        { "ICONS\\", "ICONS\\X.$AV" },
        { "icons/", "icons/X.$AV" },
        { "C:", "C:X.$AV" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(join_dos_path(c.dir, "X.$AV"), c.joined);
    }
}

TEST(DosWildcards, NameAndExtensionMatchSeparately)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        { "*.*", "scene.rip", true },
        { "*.*", "README", true },
        { "*.RIP", "scene.rip", true },
        { "*.RIP", "OTHER.Rip", true },
        { "*.RIP", "scene.ripx", false },
        { "*.RIP", "rip", false },
        { "S*.RIP", "scene.rip", true },
        { "S*.RIP", "other.rip", false },
        { "SCENE", "scene", true },
        { "SCENE", "scene.rip", false },
        { "NAME*", "names", true },
        { "NAME*", "names.txt", false },
        { "*.", "readme", true },
        { "*.", "readme.txt", false },
        { "SCENE.", "SCENE", true },
        { "?.RIP", "a.rip", true },
        { "?.RIP", "ab.rip", false },
        { "FILE????.TXT", "file.txt", true },
        { "A*B.TXT", "axyz.txt", true }, // text after "*" in a part is ignored, as on DOS
        { "TAVO$*.$AV", "TAVO$CCH.$AV", true },
        { "TAVO$*.$AV", "tavo$mf1.$av", true },
        { "TAVO$*.$AV", "TAVO.CFG", false },
        { "*.*", ".hidden", true },
        { "*.GZ", "a.tar.gz", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(dos_wildcard_match(c.pattern, c.name), c.match);
    }
}

} // namespace
