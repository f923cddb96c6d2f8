// The music queue: a ring of 256 bytes with 8-bit indices. It is empty when
// the indices are equal and full at 255 bytes, when one more byte would make
// them equal.
#pragma once

#include <array>
#include <cstdint>

namespace tavo::sound {

class MusicQueue {
public:
    static constexpr int kEmpty = -1;

    bool empty() const { return m_read == m_write; }
    bool full() const { return static_cast<uint8_t>(m_write + 1) == m_read; }
    int size() const { return static_cast<uint8_t>(m_write - m_read); }
    void clear() { m_read = m_write = 0; }

    // False when the queue is full.
    bool push(uint8_t byte)
    {
        if (full())
            return false;
        m_bytes[m_write++] = byte;
        return true;
    }

    // The next byte, or kEmpty.
    int next()
    {
        if (empty())
            return kEmpty;
        return m_bytes[m_read++];
    }

    // Gives back the byte just taken.
    void push_back() { --m_read; }

private:
    std::array<uint8_t, 256> m_bytes {};
    uint8_t m_read = 0;
    uint8_t m_write = 0;
};

} // namespace tavo::sound
