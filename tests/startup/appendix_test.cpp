/*
 * Tests the reader for an archive appended to the program file. It covers the ELF image end, the
 * 21-byte record headers, the record-name check, opening, help playback, font extraction, font
 * registration and the bounded byte copy. Program files are built here byte by byte from three
 * parts: an ELF header whose section table sets the image end, one filler byte, and a chain of
 * records. AppendixTest writes each one into a fresh temporary directory whose fonts subdirectory
 * the settings point at. FakeHooks serves as both hook sets and records streamed bytes, waits,
 * notices and registered font images, so each test checks Appendix through what reached them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/posix_files.h"
#include "startup/appendix.h"

namespace {

namespace fs = std::filesystem;
using tavo::core::RunState;
using tavo::core::Settings;
using tavo::core::StreamState;
using tavo::platform::File;
using tavo::startup::Appendix;
using tavo::startup::AppendixHooks;

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Stores the low count bytes of value from out[at] on, least significant first; out must already
// be large enough, as indexing never grows it.
void put_le(Bytes& out, size_t at, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The start of a 64-bit little-endian ELF file whose section header table
// (3 entries of 64 bytes at 1000) ends at 1192, padded to that size.
constexpr uint64_t kImageEnd = 1192;
Bytes elf64_image()
{
    // Everything but the identity, e_shoff, e_shentsize and e_shnum stays 0xCC, so elf_image_end
    // must not depend on any other header field.
    Bytes image(kImageEnd, 0xCC);
    // Magic, then class 2 (64-bit), data 1 (little-endian) and version 1, as the ELF standard lays
    // out the identity bytes.
    const uint8_t ident[] = { 0x7F, 'E', 'L', 'F', 2, 1, 1 };
    std::copy(std::begin(ident), std::end(ident), image.begin());
    put_le(image, 0x28, 1000, 8); // e_shoff
    put_le(image, 0x3A, 64, 2); // e_shentsize
    put_le(image, 0x3C, 3, 2); // e_shnum
    return image;
}

struct Record {
    std::string name;
    Bytes data;
};

// The program file as the build writes it, spelt out byte by byte here
// rather than with the shared encoder, so that the layout itself is checked:
// one filler byte after the image, then 21-byte headers (next, length, name
// in 12 NUL-padded bytes, 0x20) each followed by its data.
Bytes program_with(const std::vector<Record>& records)
{
    Bytes file = elf64_image();
    // With this filler byte the first record header starts at kImageEnd + 1 = 1193.
    file.push_back(0);
    for (const auto& r : records) {
        const size_t at = file.size();
        file.resize(at + 21, 0);
        // next is the absolute offset of the following header: HELP.RIP's 12 data bytes give 1193
        // + 21 + 12 = 1226, where BOLD.CHR's header starts, and the last record's next equals the
        // file size.
        put_le(file, at, at + 21 + r.data.size(), 4);
        put_le(file, at + 4, r.data.size(), 4);
        // The name is copied unterminated into the zeroed field, so names of up to 12 bytes fit
        // and shorter ones are NUL-padded.
        std::copy(r.name.begin(), r.name.end(), file.begin() + static_cast<long>(at + 8));
        file[at + 20] = 0x20;
        file.insert(file.end(), r.data.begin(), r.data.end());
    }
    return file;
}

const char* const kFontNames[]
    = { "BOLD", "EURO", "GOTH", "LCOM", "LITT", "SANS", "SCRI", "SIMP", "TRIP", "TSCR" };

std::vector<Record> standard_records()
{
    // Record 0 is the help text, and every test treats it so: help_play streams it, while
    // fonts_extract writes only the records after it.
    std::vector<Record> records { { "HELP.RIP", bytes_of("!|*\r\nHello\x1a\x1a") } };
    for (const char* name : kFontNames)
        records.push_back({ std::string(name) + ".CHR", bytes_of(std::string("PK\x08\x08 font ") + name) });
    records.push_back({ "FONTS.TXT", bytes_of("About the fonts.\n") });
    return records;
}

class FakeHooks : public AppendixHooks, public tavo::core::Notices {
public:
    void stream_play(File* file) override
    {
        ++streams;
        // Reading through a 512-byte buffer until read returns 0 collects the whole stream,
        // however Appendix bounds it.
        uint8_t buffer[512];
        long got = 0;
        while ((got = file->read(buffer)) > 0)
            played.insert(played.end(), buffer, buffer + got);
        // Setting the shared run state lets a test simulate a user abort while the stream plays.
        if (abort_stream)
            run->stream_state = StreamState::aborted;
    }
    void end_of_file_wait() override { ++waits; }
    void notice_box(std::string_view text, int length) override
    {
        notices.push_back({ std::string(text), length });
    }
    void notice_finish() override { ++notices_finished; }
    bool register_font(std::span<const uint8_t> image) override
    {
        registered.emplace_back(image.begin(), image.end());
        // The count is 1-based, so refuse_font_number 5 refuses the fifth image, while 0 never
        // matches, since registered already holds at least one image here.
        return static_cast<int>(registered.size()) != refuse_font_number;
    }

    // Must point at the RunState given to Appendix for abort_stream to be seen; SetUp links it to
    // m_run.
    RunState* run = nullptr;
    bool abort_stream = false;
    int refuse_font_number = 0;
    int streams = 0;
    int waits = 0;
    int notices_finished = 0;
    Bytes played;
    std::vector<std::pair<std::string, int>> notices;
    std::vector<Bytes> registered;
};

class AppendixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A random number plus the test name keeps concurrent or leftover runs from sharing a
        // directory.
        m_dir = fs::temp_directory_path()
            / ("tavo_appendix_" + std::to_string(std::random_device {}()) + "_" + info->name());
        // Clears any directory left by an earlier crashed run, so listings start empty.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "fonts");
        m_settings.font_dir = (m_dir / "fonts").string();
        m_hooks.run = &m_run;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string write_program(const Bytes& content)
    {
        const auto path = m_dir / "TAVO";
        std::ofstream(path, std::ios::binary)
            .write(
                reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        return path.string();
    }
    Bytes read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Appendix make(const std::string& program)
    {
        // m_hooks is passed twice, once as AppendixHooks and once as Notices.
        return Appendix(m_files, program, m_settings, m_run, m_hooks, m_hooks);
    }
    fs::path font_dir() const { return m_dir / "fonts"; }
    std::vector<std::string> font_dir_listing()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(font_dir()))
            names.push_back(entry.path().filename().string());
        // Sorted so listings compare with sorted expectations regardless of directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
    tavo::platform::PosixFileSystem m_files;
    Settings m_settings;
    RunState m_run;
    FakeHooks m_hooks;
};

TEST(ElfImageEnd, EndOfTheSectionHeaderTable)
{
    Bytes elf64 = elf64_image();
    // Only the 64-byte header is passed: the image end must come from e_shoff + e_shentsize ×
    // e_shnum alone, 1000 + 64 × 3 = 1192.
    elf64.resize(64);
    EXPECT_EQ(tavo::startup::elf_image_end(elf64), kImageEnd);

    Bytes elf32(52, 0);
    const uint8_t ident32[] = { 0x7F, 'E', 'L', 'F', 1, 1, 1 };
    std::copy(std::begin(ident32), std::end(ident32), elf32.begin());
    put_le(elf32, 0x20, 5000, 4);
    put_le(elf32, 0x2E, 40, 2);
    put_le(elf32, 0x30, 10, 2);
    // For 32-bit the same fields sit at 0x20, 0x2E and 0x30: 5000 + 40 × 10 = 5400.
    EXPECT_EQ(tavo::startup::elf_image_end(elf32), 5400u);

    struct Bad {
        const char* what;
        Bytes header;
    };
    Bytes big_endian = elf64;
    // Byte 5 is the ELF data encoding; 2 marks big-endian.
    big_endian[5] = 2;
    Bytes no_table = elf64;
    put_le(no_table, 0x28, 0, 8);
    Bytes huge_offset = elf64;
    // An all-ones offset must be rejected, not wrapped round to a small end.
    put_le(huge_offset, 0x28, ~uint64_t { 0 }, 8);
    Bytes short_header(elf64.begin(), elf64.begin() + 40);
    const Bad bad[] = {
        { "DOS program", bytes_of(std::string("MZ") + std::string(62, '\0')) },
        { "big-endian", big_endian },
        { "no section table", no_table },
        { "offset beyond any file", huge_offset },
        { "header cut short", short_header },
        { "empty", {} },
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_FALSE(tavo::startup::elf_image_end(b.header));
    }
}

TEST(RecordHeaderLayout, NameEndsAtItsNulOrFillsTheField)
{
    Bytes raw(21, 0);
    put_le(raw, 0, 0x01020304, 4);
    put_le(raw, 4, 14670, 4);
    const std::string twelve = "ABCDEFGH.XYZ";
    std::copy(twelve.begin(), twelve.end(), raw.begin() + 8);
    raw[20] = 0x20;
    // Bytes 0–3 hold next and 4–7 hold length, little-endian; bytes 8–19 hold the name.
    auto header = tavo::startup::decode_record_header(std::span<const uint8_t, 21>(raw.data(), 21));
    EXPECT_EQ(header.next, 0x01020304u);
    EXPECT_EQ(header.length, 14670u);
    // A name of twelve bytes fills the field with no NUL, and byte 20 is not read as part of it.
    EXPECT_EQ(header.name, twelve); // the separator is not part of it

    raw[8 + 4] = 0; // bytes after the NUL do not count
    header = tavo::startup::decode_record_header(std::span<const uint8_t, 21>(raw.data(), 21));
    EXPECT_EQ(header.name, "ABCD");

    // Round trip: encoding must write the 0x20 separator and a field that decodes to the same
    // values.
    const auto encoded = tavo::startup::encode_record_header({ 77, 5, "BOLD.CHR" });
    const auto decoded = tavo::startup::decode_record_header(encoded);
    EXPECT_EQ(decoded.next, 77u);
    EXPECT_EQ(decoded.length, 5u);
    EXPECT_EQ(decoded.name, "BOLD.CHR");
    EXPECT_EQ(encoded[20], 0x20);
}

TEST(RecordName, OnlyPlainNamesMayBecomeFiles)
{
    struct Case {
        const char* name;
        bool plain;
    };
    // A name passes only if it is nonempty, not . or .., has no separator, drive colon, space or
    // wildcard, and is no longer than the field's 12 bytes.
    const Case cases[] = {
        { "TRIP.CHR", true },
        { "fonts.txt", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "..\\AUTOEXEC.BAT", false },
        { "../x", false },
        { "C:EVIL", false },
        { "A B", false },
        { "*.CHR", false },
        { "TOOLONGNAME.CHR", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tavo::startup::record_name_is_plain(c.name), c.plain);
    }
}

TEST_F(AppendixTest, OpenFindsTheFirstHeaderOneByteAfterTheImage)
{
    auto appendix = make(write_program(program_with(standard_records())));
    auto file = appendix.appendix_open();
    ASSERT_TRUE(file);
    // The returned file is positioned at the first header, 1193.
    EXPECT_EQ(file->tell(), static_cast<int64_t>(kImageEnd + 1));
}

TEST_F(AppendixTest, NoArchiveWhenThereIsNothingToRead)
{
    Bytes image_only = elf64_image();
    Bytes filler_only = image_only;
    filler_only.push_back(0);
    Bytes partial_header = program_with(standard_records());
    // 20 bytes after the filler, one short of a full header.
    partial_header.resize(kImageEnd + 1 + 20);
    struct Case {
        const char* what;
        Bytes content;
    };
    const Case cases[] = {
        { "cut at the image end", image_only },
        { "cut after the filler byte", filler_only },
        { "cut inside the first header", partial_header },
        { "not an executable", bytes_of(std::string(2000, 'x')) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto appendix = make(write_program(c.content));
        EXPECT_FALSE(appendix.appendix_open());
        appendix.help_play();
        EXPECT_EQ(m_hooks.streams, 0);
        EXPECT_EQ(m_hooks.waits, 0);
        EXPECT_FALSE(appendix.fonts_extract());
        // Without an archive none of the hooks is reached and nothing is written, checked for
        // every case.
        EXPECT_TRUE(m_hooks.notices.empty());
    }
    EXPECT_TRUE(font_dir_listing().empty());
    // A missing program file must also yield no archive rather than an error.
    EXPECT_FALSE(make((m_dir / "MISSING").string()).appendix_open());
}

TEST_F(AppendixTest, OurOwnProgramFileIsReadAsAnImageWithoutArchive)
{
    // The test program has no archive appended: its image must end exactly
    // at the end of the file, and no archive is found.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::ifstream in(self, std::ios::binary);
    Bytes header(tavo::startup::kElfHeaderBytes);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    // An image that ends exactly at the file size leaves no room for the filler byte, so no
    // archive is found.
    EXPECT_EQ(tavo::startup::elf_image_end(header), fs::file_size(self));
    EXPECT_FALSE(make(self.string()).appendix_open());
}

TEST_F(AppendixTest, HelpPlaysTheFirstRecordThenWaits)
{
    auto records = standard_records();
    auto appendix = make(write_program(program_with(records)));
    appendix.help_play();
    EXPECT_EQ(m_hooks.streams, 1);
    EXPECT_EQ(m_hooks.played, records[0].data);
    EXPECT_EQ(m_hooks.waits, 1);
}

TEST_F(AppendixTest, HelpWithoutCtrlZStopsAtTheEndOfItsRecord)
{
    auto records = standard_records();
    records[0].data = bytes_of("no end mark");
    auto appendix = make(write_program(program_with(records)));
    appendix.help_play();
    // The help stream is bounded by its record length, so the next header and font data never
    // reach stream_play.
    EXPECT_EQ(m_hooks.played, records[0].data); // no font bytes shown as text
}

TEST_F(AppendixTest, AbortedHelpSkipsTheEndOfFileWait)
{
    auto appendix = make(write_program(program_with(standard_records())));
    m_hooks.abort_stream = true;
    appendix.help_play();
    EXPECT_EQ(m_hooks.streams, 1);
    // An aborted stream skips the end-of-file wait.
    EXPECT_EQ(m_hooks.waits, 0);
}

TEST_F(AppendixTest, ExtractionWritesEveryRecordButTheFirstOnce)
{
    const auto records = standard_records();
    auto appendix = make(write_program(program_with(records)));
    ASSERT_TRUE(appendix.fonts_extract());

    std::vector<std::string> expected;
    // Expected names are every record after the help record: ten fonts plus FONTS.TXT.
    for (size_t i = 1; i < records.size(); ++i)
        expected.push_back(records[i].name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(font_dir_listing(), expected);
    for (size_t i = 1; i < records.size(); ++i) {
        SCOPED_TRACE(records[i].name);
        EXPECT_EQ(read(font_dir() / records[i].name), records[i].data);
    }
    ASSERT_EQ(m_hooks.notices.size(), 1u);
    EXPECT_EQ(m_hooks.notices[0].first, "Creating the ten *.CHR font files...");
    // The notice is shown with length -1 and finished exactly once.
    EXPECT_EQ(m_hooks.notices[0].second, -1);
    EXPECT_EQ(m_hooks.notices_finished, 1);
    // Registered afterwards, in font-number order, from the new files.
    ASSERT_EQ(m_hooks.registered.size(), 10u);
    // Font-number order differs from the alphabetical record order: TRIP comes first and BOLD
    // last.
    EXPECT_EQ(m_hooks.registered[0], read(font_dir() / "TRIP.CHR"));
    EXPECT_EQ(m_hooks.registered[9], read(font_dir() / "BOLD.CHR"));
    EXPECT_TRUE(appendix.fonts_preloaded());

    // A second missing-font event in the same run does nothing.
    fs::remove(font_dir() / "GOTH.CHR");
    // Extraction runs once per Appendix; the second call returns false and writes nothing back.
    EXPECT_FALSE(appendix.fonts_extract());
    EXPECT_FALSE(fs::exists(font_dir() / "GOTH.CHR"));
    EXPECT_EQ(m_hooks.notices.size(), 1u);
}

TEST_F(AppendixTest, ExistingFilesAreNeitherOverwrittenNorDoubled)
{
    const Bytes damaged = bytes_of("damaged");
    std::ofstream(font_dir() / "SANS.CHR") << "damaged";
    // A lower-case trip.chr already present counts as TRIP.CHR, so the name comparison ignores
    // case.
    std::ofstream(font_dir() / "trip.chr") << "damaged";
    auto appendix = make(write_program(program_with(standard_records())));
    ASSERT_TRUE(appendix.fonts_extract());
    EXPECT_EQ(read(font_dir() / "SANS.CHR"), damaged);
    EXPECT_EQ(read(font_dir() / "trip.chr"), damaged);
    EXPECT_FALSE(fs::exists(font_dir() / "TRIP.CHR"));
    // 11 = 12 records minus help: SANS.CHR and trip.chr are kept, and nine new files are written.
    EXPECT_EQ(font_dir_listing().size(), 11u);
    EXPECT_TRUE(fs::exists(font_dir() / "BOLD.CHR"));
}

TEST_F(AppendixTest, RecordNamesCannotLeadOutOfTheFontDirectory)
{
    auto records = standard_records();
    // Two records with path names are put right after the help record, ahead of the fonts.
    records.insert(records.begin() + 1, { "..\\EVIL.TXT", bytes_of("x") });
    records.insert(records.begin() + 2, { "../EVIL2", bytes_of("x") });
    auto appendix = make(write_program(program_with(records)));
    ASSERT_TRUE(appendix.fonts_extract());
    EXPECT_FALSE(fs::exists(m_dir / "EVIL.TXT"));
    EXPECT_FALSE(fs::exists(m_dir / "EVIL2"));
    EXPECT_EQ(font_dir_listing().size(), 11u); // the records after them still come out
}

TEST_F(AppendixTest, ALengthPastTheNextHeaderIsCutThere)
{
    auto records = standard_records();
    Bytes program = program_with(records);
    // Record 2 (BOLD.CHR) claims more bytes than lie before record 3.
    const size_t second = kImageEnd + 1 + 21 + records[0].data.size();
    // Second header at 1226; its length field at 1230 now claims 100000 bytes.
    put_le(program, second + 4, 100000, 4);
    auto appendix = make(write_program(program));
    ASSERT_TRUE(appendix.fonts_extract());
    // The data is cut at next, so BOLD.CHR keeps only its own bytes and EURO.CHR is still read
    // from its own header.
    EXPECT_EQ(read(font_dir() / "BOLD.CHR"), records[1].data);
    EXPECT_EQ(read(font_dir() / "EURO.CHR"), records[2].data);
}

TEST_F(AppendixTest, AChainThatTurnsBackStops)
{
    auto records = standard_records();
    Bytes program = program_with(records);
    const size_t second = kImageEnd + 1 + 21 + records[0].data.size();
    // A next that does not move forward ends the chain after this record; extraction still reports
    // success for what came out.
    put_le(program, second, second, 4); // BOLD.CHR's next points at itself
    auto appendix = make(write_program(program));
    ASSERT_TRUE(appendix.fonts_extract());
    EXPECT_EQ(font_dir_listing(), std::vector<std::string> { "BOLD.CHR" });
}

TEST_F(AppendixTest, AHelpRecordPointingBackIsNoArchive)
{
    Bytes program = program_with(standard_records());
    // If the help record's next does not lead past its own header, the file is treated as having
    // no archive.
    put_le(program, kImageEnd + 1, 0, 4); // back to the executable header
    auto appendix = make(write_program(program));
    EXPECT_FALSE(appendix.fonts_extract());
    EXPECT_TRUE(m_hooks.notices.empty());
    EXPECT_TRUE(font_dir_listing().empty());
}

TEST_F(AppendixTest, RegistrationStopsAtTheFirstMissingOrRefusedFont)
{
    // Registration reads the font directory only, so no program file is needed.
    auto appendix = make("");
    std::ofstream(font_dir() / "TRIP.CHR") << "PK font 1";
    std::ofstream(font_dir() / "LITT.CHR") << "PK font 2";
    std::ofstream(font_dir() / "GOTH.CHR") << "PK font 4"; // SANS is missing
    appendix.fonts_register();
    // Font order starts TRIP, LITT, SANS, GOTH: SANS is third and missing, so only two are
    // registered.
    EXPECT_EQ(m_hooks.registered.size(), 2u);
    EXPECT_FALSE(appendix.fonts_preloaded());

    for (const char* name : tavo::startup::kFontFileNames)
        std::ofstream(font_dir() / (std::string(name) + ".CHR")) << "PK " << name;
    m_hooks.registered.clear();
    m_hooks.refuse_font_number = 5;
    appendix.fonts_register();
    // The refused fifth image is counted in registered, and registration stops there.
    EXPECT_EQ(m_hooks.registered.size(), 5u);
    EXPECT_FALSE(appendix.fonts_preloaded());

    m_hooks.registered.clear();
    m_hooks.refuse_font_number = 0;
    appendix.fonts_register();
    EXPECT_EQ(m_hooks.registered.size(), 10u);
    // Index 2 is SANS, confirming the font-number order used when reading the files.
    EXPECT_EQ(m_hooks.registered[2], bytes_of("PK SANS"));
    EXPECT_TRUE(appendix.fonts_preloaded());
}

TEST_F(AppendixTest, FontDirectoryWithOrWithoutTrailingSeparator)
{
    // A trailing slash or backslash on the directory must not stop the fonts from being found.
    for (const std::string suffix : { "", "/", "\\" }) {
        SCOPED_TRACE(suffix);
        m_settings.font_dir = font_dir().string() + suffix;
        for (const char* name : tavo::startup::kFontFileNames)
            std::ofstream(font_dir() / (std::string(name) + ".CHR")) << "PK";
        m_hooks.registered.clear();
        auto appendix = make("");
        appendix.fonts_register();
        EXPECT_EQ(m_hooks.registered.size(), 10u);
    }
}

class MemoryFile : public File {
public:
    explicit MemoryFile(Bytes data = {})
        : m_data(std::move(data))
    {
    }
    long read(std::span<uint8_t> into) override
    {
        // Reads at most what remains after m_pos; past the end it returns 0.
        const size_t n = std::min(into.size(), m_data.size() - m_pos);
        std::copy_n(m_data.begin() + static_cast<long>(m_pos), n, into.begin());
        m_pos += n;
        ++reads;
        return static_cast<long>(n);
    }
    long write(std::span<const uint8_t> from) override
    {
        m_data.insert(m_data.end(), from.begin(), from.end());
        return static_cast<long>(from.size());
    }
    bool seek(int64_t offset) override
    {
        // Moves m_pos to the given offset.
        m_pos = static_cast<size_t>(offset);
        return true;
    }
    int64_t tell() override { return static_cast<int64_t>(m_pos); }
    int64_t size() override { return static_cast<int64_t>(m_data.size()); }
    const Bytes& data() const { return m_data; }
    int reads = 0;

private:
    Bytes m_data;
    size_t m_pos = 0;
};

TEST(CopyBytes, CopiesTheCountOrWhatTheInputHas)
{
    Bytes source(10000);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 7);
    struct Case {
        int64_t count;
        size_t expected;
    };
    // Counts straddle 4096 to cover a copy split across more than one read, and 20000 asks for
    // more than the 10000 bytes present.
    const Case cases[]
        = { { 0, 0 }, { 1, 1 }, { 4096, 4096 }, { 4097, 4097 }, { 10000, 10000 }, { 20000, 10000 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        MemoryFile in(source);
        MemoryFile out;
        tavo::startup::copy_bytes(out, in, c.count);
        EXPECT_EQ(out.data(), Bytes(source.begin(), source.begin() + static_cast<long>(c.expected)));
        // The input is read no further than the count.
        EXPECT_EQ(in.tell(), static_cast<int64_t>(c.expected));
    }
}

} // namespace
