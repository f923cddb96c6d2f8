/*
 * Detects text whose line ends are a lone LF before the Ctrl-Z mark, and wraps such a file so that
 * each LF of its text reads as CR LF. is_unix_text scans in 512-byte blocks and then rewinds.
 * UnixTextFile pulls bytes through its own block buffer and carries an owed LF across read calls.
 * It stops converting once the mark has gone by.
 */
#include "startup/unix_text_file.h"

namespace tavo::startup {

namespace {

    constexpr uint8_t kCr = 0x0D;
    constexpr uint8_t kLf = 0x0A;
    constexpr uint8_t kEndOfFileMark = 0x1A; // Ctrl-Z

} // namespace

bool is_unix_text(platform::File& file)
{
    if (!file.seek(0))
        return false;
    std::array<uint8_t, 512> block {};
    bool lf_seen = false;
    bool cr_seen = false;
    bool mark_seen = false;
    // Scanning stops at the first CR or at the mark, because after either the answer cannot
    // change; the file's end also breaks out.
    while (!cr_seen && !mark_seen) {
        const long count = file.read(block);
        if (count < 0) {
            file.seek(0);
            return false;
        }
        if (count == 0)
            break;
        for (long i = 0; i < count; ++i) {
            const uint8_t byte = block[static_cast<size_t>(i)];
            if (byte == kEndOfFileMark) {
                mark_seen = true;
                break;
            }
            cr_seen = cr_seen || byte == kCr;
            lf_seen = lf_seen || byte == kLf;
        }
    }
    return file.seek(0) && lf_seen && !cr_seen;
}

UnixTextFile::UnixTextFile(platform::File& file)
    : m_file(file)
{
}

int UnixTextFile::next_byte()
{
    if (m_block_at == m_block_size) {
        if (m_read_failed)
            return -1;
        m_block_at = 0;
        m_block_size = m_file.read(m_block);
        // A zero count is the end and a negative count a failure. A failure sticks until a rewind,
        // while an end is read again on the next call.
        if (m_block_size <= 0) {
            m_read_failed = m_block_size < 0;
            m_block_size = 0;
            return -1;
        }
    }
    return m_block[static_cast<size_t>(m_block_at++)];
}

long UnixTextFile::read(std::span<uint8_t> into)
{
    size_t count = 0;
    while (count < into.size()) {
        if (m_lf_owed) {
            m_lf_owed = false;
            into[count++] = kLf;
            continue;
        }
        const int byte = next_byte();
        if (byte < 0)
            break;
        // Example: the bytes A LF come out as A CR, then the owed LF, even when that LF falls into
        // the following read call.
        if (byte == kLf && !m_past_text) {
            into[count++] = kCr;
            m_lf_owed = true;
            continue;
        }
        m_past_text = m_past_text || byte == kEndOfFileMark;
        into[count++] = static_cast<uint8_t>(byte);
    }
    // Bytes already delivered are returned first; the failure is reported by the next call that
    // yields nothing.
    if (count == 0 && m_read_failed)
        return -1;
    m_delivered += static_cast<int64_t>(count);
    return static_cast<long>(count);
}

long UnixTextFile::write(std::span<const uint8_t>)
{
    return -1;
}

bool UnixTextFile::seek(int64_t offset)
{
    if (offset != 0 || !m_file.seek(0))
        return false;
    m_block_size = 0;
    m_block_at = 0;
    m_read_failed = false;
    m_lf_owed = false;
    m_past_text = false;
    m_delivered = 0;
    return true;
}

int64_t UnixTextFile::tell()
{
    // This counts the converted bytes, so it can run past the underlying offset; size stays the
    // underlying file's size.
    return m_delivered;
}

int64_t UnixTextFile::size()
{
    return m_file.size();
}

} // namespace tavo::startup
