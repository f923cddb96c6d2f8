#include "terminal/command_text.h"

#include <algorithm>

namespace tavo::terminal {

using storage::kKeyCommandText;

CommandText::CommandText(storage::Cache& cache)
    : m_cache(cache)
{
}

void CommandText::cmdbuf_reset()
{
    m_length = 0;
    m_stale = false;
    m_view = m_cache.cache_get(kKeyCommandText, "", kInitialCapacity);
    if (!m_view || m_view.size() < kInitialCapacity) {
        use_emergency_buffer();
        return;
    }
    m_capacity = kInitialCapacity;
    m_emergency = false;
}

void CommandText::use_emergency_buffer()
{
    m_view = {};
    m_emergency = true;
    m_capacity = kEmergencyCapacity;
    m_length = 0;
    m_emergency_buffer.fill(0);
}

void CommandText::cmdbuf_refresh()
{
    m_stale = false;
    if (m_emergency) {
        return; // not in the cache; only a reset tries the cache again
    }
    if (m_capacity == 0) {
        cmdbuf_reset(); // first use
        return;
    }
    m_view = m_cache.cache_get(kKeyCommandText);
    // Someone may have cut the record (a mouse field keeps only its text
    // parameter): make it whole again before writing up to the capacity.
    if (m_view && m_view.size() < m_capacity) {
        m_view = m_cache.cache_get(kKeyCommandText, nullptr, m_capacity);
    }
    if (!m_view) {
        cmdbuf_reset();
        return;
    }
    m_length = std::min<uint16_t>(m_length, static_cast<uint16_t>(m_capacity - 2));
    m_view.data()[m_length] = 0;
}

bool CommandText::fetch()
{
    if (m_stale || m_capacity == 0) {
        cmdbuf_refresh();
    }
    return true;
}

uint8_t* CommandText::data()
{
    fetch();
    return m_emergency ? m_emergency_buffer.data() : m_view.data();
}

bool CommandText::cmdbuf_append(uint8_t byte)
{
    uint8_t* text = data();
    if (m_length >= m_capacity - 2) {
        return false; // full: the caller has been told already
    }
    text[m_length] = byte;
    ++m_length;
    text[m_length] = 0;
    if (m_length < m_capacity - 2) {
        return true;
    }
    if (m_capacity >= kMaxCapacity || m_emergency) {
        return false;
    }
    storage::CacheView grown
        = m_cache.cache_get(kKeyCommandText, nullptr, static_cast<uint16_t>(m_capacity + kCapacityStep));
    if (grown) {
        m_view = grown;
        m_capacity = static_cast<uint16_t>(m_capacity + kCapacityStep);
        return true;
    }
    // A failed operation leaves the record as it was; take it at the old size.
    m_view = m_cache.cache_get(kKeyCommandText, nullptr, m_capacity);
    if (!m_view) {
        cmdbuf_reset();
    }
    return false;
}

std::string_view CommandText::text()
{
    const uint8_t* bytes = data();
    return { reinterpret_cast<const char*>(bytes), m_length };
}

uint8_t CommandText::first_byte()
{
    return data()[0];
}

void CommandText::restore(uint16_t length, uint16_t capacity, uint8_t first_byte)
{
    fetch();
    if (!m_emergency && capacity > m_capacity && capacity <= kMaxCapacity) {
        storage::CacheView grown = m_cache.cache_get(kKeyCommandText, nullptr, capacity);
        if (grown) {
            m_view = grown;
            m_capacity = capacity;
        } else {
            m_stale = true; // keep the capacity it has, fetched again below
        }
    }
    m_length = std::min<uint16_t>(length, static_cast<uint16_t>(m_capacity - 2));
    uint8_t* text = data();
    if (m_length > 0) {
        text[0] = first_byte;
    }
    text[m_length] = 0;
}

} // namespace tavo::terminal
