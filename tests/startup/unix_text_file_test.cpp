/*
 * Tests is_unix_text, which says whether a file's line ends are lone LFs, and UnixTextFile, which
 * reads such a file with each LF given as CR LF. BytesFile serves a string as a platform::File and
 * can fail every read from a chosen offset. read_all reads a file in pieces of a given size, so
 * the conversion is checked across piece boundaries. The cases show that bytes after a Ctrl-Z pass
 * through unchanged and do not decide the answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "startup/unix_text_file.h"

namespace {

using tavo::startup::is_unix_text;
using tavo::startup::UnixTextFile;

class BytesFile final : public tavo::platform::File {
public:
    explicit BytesFile(std::string bytes, long fail_at = -1)
        : m_bytes(std::move(bytes))
        , m_fail_at(fail_at)
    {
    }
    long read(std::span<uint8_t> into) override
    {
        // The check is made only at the start of a read. A read that starts before m_fail_at can
        // still return bytes past it, as the 6-byte read at offset 0 does in the error test.
        if (m_fail_at >= 0 && static_cast<long>(m_at) >= m_fail_at)
            return -1;
        // At the end this gives 0, which read_all takes as the end of the file.
        const size_t count = std::min(into.size(), m_bytes.size() - m_at);
        std::copy_n(m_bytes.begin() + static_cast<long>(m_at), count, into.begin());
        m_at += count;
        return static_cast<long>(count);
    }
    long write(std::span<const uint8_t>) override { return -1; }
    bool seek(int64_t offset) override
    {
        // The end offset, equal to the size, is accepted.
        if (offset < 0 || static_cast<size_t>(offset) > m_bytes.size())
            return false;
        m_at = static_cast<size_t>(offset);
        return true;
    }
    int64_t tell() override { return static_cast<int64_t>(m_at); }
    int64_t size() override { return static_cast<int64_t>(m_bytes.size()); }

private:
    std::string m_bytes;
    size_t m_at = 0;
    long m_fail_at;
};

// Everything the file gives, read in pieces of the given size.
std::string read_all(tavo::platform::File& file, size_t piece)
{
    std::string all;
    std::string buffer(piece, '\0');
    for (;;) {
        const long count = file.read(std::span(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()));
        // An error (-1) ends the loop just as the end does, so read_all returns what came before
        // the error.
        if (count <= 0)
            return all;
        all.append(buffer, 0, static_cast<size_t>(count));
    }
}

TEST(UnixText, LoneLineFeedsOfTheTextBecomeCrLf)
{
    // A CR after the Ctrl-Z must not make the file count as CR LF text.
    const std::string sauce_with_cr = std::string("SAUCE00 \r\n", 10) + std::string(3, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        bool unix_text;
        std::string read; // through UnixTextFile, when unix_text
    };
    const Case cases[] = {
        { "LF only", "AB\nCD\n", true, "AB\r\nCD\r\n" },
        { "blank lines", "\n\nX", true, "\r\n\r\nX" },
        { "CR LF", "AB\r\nCD\r\n", false, "" },
        { "one CR among LFs", "AB\nCD\r\nEF\n", false, "" },
        { "no line end", "ABC", false, "" },
        { "empty", "", false, "" },
        // The record after the end-of-file mark keeps its bytes and does not
        // count as text.
        { "SAUCE after Ctrl-Z", "AB\nCD\n\x1A" + sauce_with_cr, true, "AB\r\nCD\r\n\x1A" + sauce_with_cr },
        { "LF only after Ctrl-Z", "ABC\x1A\n\n", false, "" },
        { "long file", std::string(2000, 'x') + "\n" + std::string(700, 'y') + "\n", true,
            std::string(2000, 'x') + "\r\n" + std::string(700, 'y') + "\r\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BytesFile file(c.bytes);
        ASSERT_EQ(is_unix_text(file), c.unix_text);
        // is_unix_text must rewind the file whatever it answers.
        EXPECT_EQ(file.tell(), 0); // left at its start
        if (!c.unix_text)
            continue;
        UnixTextFile text(file);
        // Pieces of 1 byte split each CR from its LF across reads, and 512 is shorter than the
        // 2000-byte line.
        for (const size_t piece : { size_t { 1 }, size_t { 3 }, size_t { 512 } }) {
            ASSERT_TRUE(text.seek(0));
            EXPECT_EQ(read_all(text, piece), c.read) << "pieces of " << piece;
            // tell counts converted bytes, not source bytes.
            EXPECT_EQ(text.tell(), static_cast<int64_t>(c.read.size()));
        }
    }
}

TEST(UnixText, ReadErrorsPassOnAndOnlyARewindIsOffered)
{
    BytesFile failing("AB\nCD\n", 3);
    // A read error during detection gives false, so the file is read unchanged.
    EXPECT_FALSE(is_unix_text(failing)); // cannot tell: taken as it is

    BytesFile file("AB\nCD\n", 3);
    UnixTextFile text(file);
    std::array<uint8_t, 16> buffer {};
    EXPECT_EQ(text.read(buffer), 8); // all before the failing read
    EXPECT_EQ(text.read(buffer), -1);
    // Only seek(0) succeeds.
    EXPECT_FALSE(text.seek(2));
    EXPECT_EQ(text.write(buffer), -1);
    // size gives the source's 6 bytes, not the 8 that are read.
    EXPECT_EQ(text.size(), 6);
}

} // namespace
