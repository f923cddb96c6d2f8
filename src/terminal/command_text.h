// The command text: the bytes of the sequence the dispatcher is collecting
// (escape parameters, a RIP command, an "@PLAY(" argument, a music string,
// colour-code digits), NUL-terminated, in record 0 of the internal cache.
//
// The record may move whenever anyone uses the cache, so the text is never
// trusted across a call: the owner marks it stale on every entry from outside
// and after every call-out, and the next access fetches the record again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/cache.h"

namespace tavo::terminal {

class CommandText {
public:
    static constexpr uint16_t kInitialCapacity = 256;
    static constexpr uint16_t kCapacityStep = 256;
    static constexpr uint16_t kMaxCapacity = 4096;
    // The longest text: room is kept for the NUL and one spare byte.
    static constexpr uint16_t kMaxLength = kMaxCapacity - 2;
    static constexpr uint16_t kEmergencyCapacity = 4;

    explicit CommandText(storage::Cache& cache);
    CommandText(const CommandText&) = delete;
    CommandText& operator=(const CommandText&) = delete;

    // Length 0, capacity back to 256; falls back to the 4-byte emergency
    // buffer when the cache cannot give 256 bytes.
    void cmdbuf_reset();
    // Stores the byte and a NUL after it. False when the text is full: the
    // byte that filled it stays stored, a byte offered to a full text is not.
    bool cmdbuf_append(uint8_t byte);
    // Fetches the record again now; empties the text if the record is gone.
    void cmdbuf_refresh();
    // The record may have moved: fetch it again before the next access.
    void mark_stale() { m_stale = true; }

    uint16_t length() const { return m_length; }
    uint16_t capacity() const { return m_capacity; }
    bool empty() const { return m_length == 0; }
    bool on_emergency_buffer() const { return m_emergency; }
    // The collected bytes (which may include NUL); valid until the next call
    // of anything that can use the cache.
    std::string_view text();
    // Puts back a length and first byte saved earlier, at the given capacity
    // (the More prompt empties the text while it shows itself).
    void restore(uint16_t length, uint16_t capacity, uint8_t first_byte);
    uint8_t first_byte();

private:
    uint8_t* data();
    bool fetch();
    void use_emergency_buffer();

    storage::Cache& m_cache;
    storage::CacheView m_view;
    std::array<uint8_t, kEmergencyCapacity> m_emergency_buffer {};
    uint16_t m_length = 0;
    uint16_t m_capacity = 0;
    bool m_emergency = false;
    bool m_stale = true;
};

} // namespace tavo::terminal
