// The first bytes of a file, read as if they were all of it: a stream stops
// where the art stops and never shows the SAUCE trailer behind it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/files.h"

namespace tavo::terminal {

class FileHead final : public platform::File {
public:
    FileHead(platform::File& file, int64_t end)
        : m_file(file)
        , m_end(std::max<int64_t>(end, 0))
    {
    }

    long read(std::span<uint8_t> into) override
    {
        const int64_t left = m_end - m_file.tell();
        if (left <= 0) {
            return 0;
        }
        return m_file.read(
            into.first(static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(into.size())))));
    }
    long write(std::span<const uint8_t>) override { return -1; }
    bool seek(int64_t offset) override { return offset <= m_end && m_file.seek(offset); }
    int64_t tell() override { return m_file.tell(); }
    int64_t size() override { return std::min(m_end, m_file.size()); }

private:
    platform::File& m_file;
    int64_t m_end;
};

} // namespace tavo::terminal
