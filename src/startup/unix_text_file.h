// Display files stored with Unix line ends: art that lost its CR bytes in a
// modern archive, or was kept LF-only by a BBS package that adds the CR as it
// sends, would otherwise come out as a staircase. A file whose text before
// its end-of-file mark (Ctrl-Z; a SAUCE record after it may hold CR bytes of
// its own) holds no CR is read with each LF as CR LF. Files with a CR in
// their text are read as they are.
#pragma once

#include <array>
#include <cstdint>

#include "platform/files.h"

namespace tavo::startup {

// True when the file's text up to its end-of-file mark holds an LF and no CR.
// Reads the file from its start and leaves it at its start; false when it
// cannot be read or rewound.
bool is_unix_text(platform::File& file);

// A file read with a CR put before every LF of its text; past the
// end-of-file mark the bytes come as they are. Read only: writes fail, and
// only a rewind to the start is offered.
class UnixTextFile final : public platform::File {
public:
    explicit UnixTextFile(platform::File& file);

    long read(std::span<uint8_t> into) override;
    long write(std::span<const uint8_t> from) override;
    bool seek(int64_t offset) override;
    int64_t tell() override;
    int64_t size() override;

private:
    // The next byte of the file, or -1 at its end or on an error.
    int next_byte();

    platform::File& m_file;
    std::array<uint8_t, 512> m_block {};
    long m_block_size = 0;
    long m_block_at = 0;
    bool m_read_failed = false;
    bool m_lf_owed = false; // the LF of a CR LF made from a lone LF
    bool m_past_text = false; // the end-of-file mark has been read
    int64_t m_delivered = 0;
};

} // namespace tavo::startup
