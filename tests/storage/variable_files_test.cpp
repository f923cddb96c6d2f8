/*
 * Tests VariableFiles through a VariablesRig on in-memory files. The tests cover lookups in the
 * variable file and the marker prefixes on its lines, temporary entries kept in a cache record,
 * the stores it refuses, and how a replaced permanent line is disabled and a new one appended.
 * They also cover where a new file is created, failed writes, damaged files and picks from list
 * files. Each test builds its own rig, so no file or record carries over between tests.
 */
#include <gtest/gtest.h>

#include "storage/variables_rig.h"

namespace tavo::storage::testing {
namespace {

    // The first place the stores look for and create the variable file; when ICONS is not
    // writable, a store creates PROG\TAVOVARS.DEF instead.
    constexpr char kFile[] = "ICONS\\TAVOVARS.DEF";

    std::string fetch(VariablesRig& v, const std::string& name)
    {
        std::string value;
        return v.stores.lookup(name, kSourceBoth, kLookupFetch, &value) == 1 ? value : "<none>";
    }

    TEST(VariableFiles, FileLinesMarkersAndCase)
    {
        VariablesRig v;
        // Every line ends in CRLF except the last. NOEQUALS has no '=', LONG holds 100 x's, and
        // the LF line has a bare LF inside its value.
        v.write_file(kFile,
            "name=lower\r\n$OLD=gone\r\n**!HIDE=secret\r\nBOB=1\r\nBOB=2\r\nNOEQUALS\r\n"
            "LONG="
                + std::string(100, 'x') + "\r\nLF=a\nb\r\nLAST=end");
        EXPECT_EQ(fetch(v, "NAME"), "<none>"); // file names are compared as written
        EXPECT_EQ(fetch(v, "name"), "lower");
        EXPECT_EQ(fetch(v, "OLD"), "<none>");
        EXPECT_EQ(fetch(v, "$OLD"), "gone"); // only a "$" looked up finds a disabled line
        EXPECT_EQ(fetch(v, "HIDE"), "secret");
        // verify_marker reports the marker of the line the last lookup found: "**!" gives
        // kMarkerHidden, and the plain BOB line below gives kMarkerNone.
        EXPECT_EQ(v.stores.verify_marker(), kMarkerHidden);
        // Of two lines with the same name, the first one in the file is returned.
        EXPECT_EQ(fetch(v, "BOB"), "1");
        EXPECT_EQ(v.stores.verify_marker(), kMarkerNone);
        EXPECT_EQ(fetch(v, "NOEQUALS"), "<none>");
        // Of the 100-byte value, only the first 75 bytes come back.
        EXPECT_EQ(fetch(v, "LONG"), std::string(75, 'x'));
        EXPECT_EQ(fetch(v, "LF"), "ab"); // LF is ignored wherever it stands
        // A final line with no CRLF is still read to the end of the file.
        EXPECT_EQ(fetch(v, "LAST"), "end");
    }

    TEST(VariableFiles, MemoryEntriesIgnoreCaseAndAreReplaced)
    {
        VariablesRig v;
        // A store with false is temporary, and 1 means it was accepted.
        EXPECT_EQ(v.stores.store("name", "x", false), 1);
        EXPECT_EQ(fetch(v, "NAME"), "x");
        EXPECT_EQ(v.stores.store("NAME", "y", false), 1);
        EXPECT_EQ(fetch(v, "name"), "y");
        // The name is kept upper-cased as NAME=value plus a NUL. The second store replaced the
        // first entry rather than adding one, so the record is 7 bytes.
        EXPECT_EQ(record_bytes(v.rig.cache, kKeyTempVariables), std::string("NAME=y\0", 7));
        EXPECT_FALSE(v.rig.files.exists(kFile)); // temporary stores never touch the file
    }

    TEST(VariableFiles, StoreRefusals)
    {
        VariablesRig v;
        v.write_file(kFile, "HELD=1\r\n");
        // A temporary entry is refused for a name the file already defines.
        EXPECT_EQ(v.stores.store("HELD", "2", false), 0); // a temporary name the file holds
        // 100 name bytes, '=', 54 value bytes and a NUL make 156 and are refused, while one byte
        // fewer is accepted, so 155 is the largest entry.
        EXPECT_EQ(v.stores.store(std::string(100, 'N'), std::string(54, 'v'), false), 0); // 156 bytes
        EXPECT_EQ(v.stores.store(std::string(100, 'N'), std::string(53, 'v'), false), 1); // 155 bytes
        // Refused are an empty name, a name holding '=', and names that begin with a marker
        // character.
        for (const char* name : { "", "A=B", "*STAR", "!BANG", "$DIS" })
            EXPECT_EQ(v.stores.store(name, "v", true), 0) << name;
        // A value with CRLF would start a new line in the file and is refused; the check below
        // shows the file unchanged.
        EXPECT_EQ(v.stores.store("LINE", "a\r\nEVIL=1", true), 0);
        EXPECT_EQ(v.file_text(kFile), "HELD=1\r\n");
    }

    TEST(VariableFiles, ReplacingAPermanentVariableDisablesItsLineAndKeepsTheMarker)
    {
        VariablesRig v;
        v.write_file(kFile, "A=1\r\n*NAME=Bob\r\nZ=26");
        EXPECT_EQ(v.stores.store("NAME", "Ann", true), 1);
        EXPECT_EQ(v.stores.store("NEW", "x", true), 1);
        // The old line's first name character becomes '$', so only a "$" lookup finds it, and its
        // "*" marker is copied to the appended line. A CRLF is added after the unterminated last
        // line before any line is appended.
        EXPECT_EQ(v.file_text(kFile), "A=1\r\n*$AME=Bob\r\nZ=26\r\n*NAME=Ann\r\nNEW=x\r\n");
        EXPECT_EQ(fetch(v, "NAME"), "Ann");
        EXPECT_EQ(v.stores.verify_marker(), kMarkerVerify);
        // No file of this name is left in ICONS after the rewrite.
        EXPECT_FALSE(v.rig.files.exists("ICONS\\TAVO$VAR.$AV"));
    }

    TEST(VariableFiles, FirstPermanentStoreCreatesTheFileInTheFirstWritablePlace)
    {
        VariablesRig v;
        // With ICONS read-only, the first permanent store creates the file in PROG.
        v.rig.files.set_writable("ICONS", false);
        EXPECT_EQ(v.stores.store("K", "v", true), 1);
        EXPECT_EQ(v.file_text("PROG\\TAVOVARS.DEF"), "K=v\r\n");
        // Later stores write to the file named here.
        v.stores.set_file_name("PROG\\OTHER.DEF");
        EXPECT_EQ(v.stores.store("J", "w", true), 1);
        EXPECT_EQ(v.file_text("PROG\\OTHER.DEF"), "J=w\r\n");
    }

    TEST(VariableFiles, AFailedWriteLosesNoLineAndIsReportedOnce)
    {
        VariablesRig v;
        const std::string before = "A=1\r\nNAME=old\r\nB=2\r\n";
        v.write_file(kFile, before);
        // Every write fails from here until the fault is cleared.
        v.rig.files.fail_io = [](MemoryFileSystem::Io io) { return io == MemoryFileSystem::Io::write; };
        // Both stores still return 1: a failed write does not show in the return value.
        EXPECT_EQ(v.stores.store("NAME", "new", true), 1);
        EXPECT_EQ(v.stores.store("C", "3", true), 1);
        v.rig.files.fail_io = nullptr;
        // Neither the disabled old line nor any appended line reached the file.
        EXPECT_EQ(v.file_text(kFile), before);
        EXPECT_FALSE(v.rig.files.exists("ICONS\\TAVO$VAR.$AV"));
        // Two failed stores gave one notice.
        EXPECT_EQ(v.neighbours.log.calls,
            (std::vector<std::string> { "notice Unable to write the variable file TAVOVARS.DEF." }));
        EXPECT_EQ(fetch(v, "NAME"), "old");
    }

    TEST(VariableFiles, NoWritablePlaceIsReportedAndTheRunGoesOn)
    {
        VariablesRig v;
        v.rig.files.set_writable("ICONS", false);
        v.rig.files.set_writable("PROG", false);
        // The empty-named directory is the last place tried.
        v.rig.files.set_writable("", false);
        // The store returns 1 and logs one notice, but the value is kept nowhere, not even as a
        // temporary entry.
        EXPECT_EQ(v.stores.store("K", "v", true), 1);
        EXPECT_EQ(v.neighbours.log.calls.size(), 1u);
        EXPECT_EQ(fetch(v, "K"), "<none>");
    }

    TEST(VariableFiles, DamagedAndOddFiles)
    {
        VariablesRig v;
        std::string binary;
        for (int i = 0; i < 4096; ++i)
            binary += static_cast<char>(i * 37 % 256);
        // The bare CR after the binary run ends that line, so GOOD starts a line of its own.
        v.write_file(kFile, binary + "\rGOOD=yes\r\n" + binary);
        EXPECT_EQ(fetch(v, "GOOD"), "yes");
        v.write_file(kFile, "");
        EXPECT_EQ(fetch(v, "GOOD"), "<none>");
        // A directory where the file would be is no file.
        v.rig.files.remove(kFile);
        // A directory at the file's path reads as no file, and a store creates the file in PROG.
        v.rig.files.add_directory(kFile);
        EXPECT_EQ(fetch(v, "GOOD"), "<none>");
        EXPECT_EQ(v.stores.store("K", "v", true), 1);
        EXPECT_EQ(v.file_text("PROG\\TAVOVARS.DEF"), "K=v\r\n");
    }

    TEST(VariableFiles, TenMegabyteFileIsSearchedAndRewrittenWhole)
    {
        VariablesRig v;
        std::string big;
        // 10u << 20 is 10 MiB.
        big.reserve(10u << 20);
        while (big.size() < (10u << 20))
            big += "FILLER_" + std::to_string(big.size()) + "=" + std::string(200, 'f') + "\r\n";
        v.write_file(kFile, "NAME=first\r\n" + big + "TAIL=t\r\n");
        EXPECT_EQ(fetch(v, "TAIL"), "t");
        EXPECT_EQ(v.stores.store("NAME", "second", true), 1);
        const std::string after = v.file_text(kFile);
        // NAME, the first line, is disabled in place, and the new line goes after TAIL; every line
        // between is written back unchanged.
        EXPECT_EQ(after, "$AME=first\r\n" + big + "TAIL=t\r\nNAME=second\r\n");
    }

    TEST(VariableFiles, ListFiles)
    {
        VariablesRig v;
        v.write_file("PROG\\ONE.VAR", "only line\r\n");
        v.write_file("PROG\\EMPTY.VAR", "");
        // Unlike the variable file, a bare LF here ends a line, so green and blue are separate
        // lines. The 120-L line is cut to 80.
        v.write_file("THREE.VAR", "red\r\ngreen\nblue\r\n" + std::string(120, 'L') + "\r\n");
        // The number picks a line; on a one-line file, any number gives that line.
        EXPECT_EQ(v.stores.list_pick("<ONE", 12345), "only line");
        EXPECT_EQ(v.stores.list_pick("<C:\\X\\ONE.TXT", 7), "only line"); // directory and extension dropped
        // An empty list file gives an empty string, while a missing one gives nullopt.
        EXPECT_EQ(v.stores.list_pick("<EMPTY", 3), "");
        EXPECT_EQ(v.stores.list_pick("<MISSING", 3), std::nullopt);
        // "T*" finds nothing even though THREE.VAR exists.
        EXPECT_EQ(v.stores.list_pick("<T*", 3), std::nullopt);
        std::set<std::string> seen;
        // The picks 0 to 199 reach all four lines.
        for (uint32_t r = 0; r < 200; ++r)
            seen.insert(*v.stores.list_pick("<THREE", r));
        EXPECT_EQ(seen, (std::set<std::string> { "red", "green", "blue", std::string(80, 'L') }));
    }

} // namespace
} // namespace tavo::storage::testing
