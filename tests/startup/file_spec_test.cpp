/*
 * Tests how command-line file specs become files. expand_directory_forms turns directory-like
 * specs into wildcard patterns. candidate_patterns lists extensionless names with the extensions
 * to try, in order. directory_part splits off the directory prefix, and resolve_file_spec runs the
 * patterns against a real directory with case-insensitive matching.
 */
#include <gtest/gtest.h>

#include "platform/posix_files.h"
#include "startup/fake_platform.h"
#include "startup/file_spec.h"

namespace {

using namespace tavo::startup;
using tavo::testing::TempDir;

TEST(FileSpec, DirectoryForms)
{
    // Trailing "." or ".." and a trailing separator or drive colon become wildcards. A plain name,
    // or one ending in a single dot after other characters, is left as given.
    const std::pair<const char*, const char*> cases[] = {
        { ".", "*.*" },
        { "C:.", "C:*.*" },
        { "DIR\\.", "DIR\\*.*" },
        { "DIR\\", "DIR\\*" },
        { "DIR/", "DIR/*" },
        { "C:", "C:*" },
        { "DIR\\..", "DIR\\..\\*" },
        { "..", ".." }, // too short for the ".." rule
        { "SCENE", "SCENE" },
        { "A.", "A." },
        { "X..", "X..\\*" },
    };
    for (const auto& [spec, expanded] : cases) {
        SCOPED_TRACE(spec);
        EXPECT_EQ(expand_directory_forms(spec), expanded);
    }
}

TEST(FileSpec, ExtensionSearchOrder)
{
    // The dot in "DIR.X" belongs to the directory, so the name still counts as having no
    // extension. A spec that already has one yields just itself.
    EXPECT_EQ(candidate_patterns("SCENE"),
        (std::vector<std::string> { "SCENE.RIP", "SCENE.", "SCENE.ICN", "SCENE.ANS" }));
    EXPECT_EQ(candidate_patterns("DIR.X\\SCENE"),
        (std::vector<std::string> {
            "DIR.X\\SCENE.RIP", "DIR.X\\SCENE.", "DIR.X\\SCENE.ICN", "DIR.X\\SCENE.ANS" }));
    EXPECT_EQ(candidate_patterns("*.RIP"), (std::vector<std::string> { "*.RIP" }));
}

TEST(FileSpec, DirectoryPart)
{
    // The prefix ends at the last separator of either kind or at a drive colon; with neither, it
    // is empty.
    const std::pair<const char*, const char*> cases[] = { { "A\\B\\*.RIP", "A\\B\\" },
        { "/home/me/*.RIP", "/home/me/" }, { "C:*.RIP", "C:" }, { "*.RIP", "" } };
    for (const auto& [pattern, dir] : cases) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(directory_part(pattern), dir);
    }
}

TEST(FileSpec, WildcardsFindAnyCaseInNameOrder)
{
    TempDir dir;
    dir.write("scene.rip", "");
    dir.write("OTHER.Rip", "");
    dir.write("notes.txt", "");
    tavo::platform::PosixFileSystem files;
    const ResolvedFiles found = resolve_file_spec(dir / "*.RIP", files);
    // Matching ignores case in both the pattern and the file names; notes.txt does not match.
    EXPECT_EQ(found.names, (std::vector<std::string> { "OTHER.Rip", "scene.rip" }));
    // The directory comes back with a trailing separator, ready to be joined with each name.
    EXPECT_EQ(found.directory, dir.path() + "/");
}

TEST(FileSpec, NameWithoutExtensionTriesRipThenBareThenIcnThenAns)
{
    TempDir dir;
    tavo::platform::PosixFileSystem files;
    const std::string spec = dir / "SCENE";
    struct Step {
        const char* create;
        const char* found;
    };
    // Each step adds a file that an earlier pattern finds.
    const Step steps[] = {
        { "scene.ans", "scene.ans" },
        { "Scene.Icn", "Scene.Icn" },
        { "scene", "scene" },
        { "SCENE.RIP", "SCENE.RIP" },
    };
    // Each step's file matches a pattern earlier in the search order than the previous one, so the
    // newest file always wins.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.create);
        dir.write(step.create, "");
        const ResolvedFiles found = resolve_file_spec(spec, files);
        ASSERT_EQ(found.names.size(), 1u);
        EXPECT_EQ(found.names[0], step.found);
    }
    // No match gives an empty list rather than an error.
    EXPECT_TRUE(resolve_file_spec(dir / "NONE", files).names.empty());
}

} // namespace
