// Layout: the arena is paragraphs 0 to P - 1 of one address space, the spill
// file is paragraph P onwards (file offset (paragraph - P) x 16). The slot
// table holds the used records sorted by start, free entries last; the key
// map names each key's slot.
//
// Every step that could fail does so before it changes a table entry: a
// record is written to (or read from) its new place first and only then moved
// there, so a failed file transfer leaves every record as it was.
#include "storage/cache.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tavo::storage {

namespace {

    // Highest byte address a record may end at: start x 16 + length stays within
    // what 16-bit paragraph numbers can address.
    constexpr int64_t kAddressLimit = 0xFFFE0;

} // namespace

Cache::Cache(WorkFiles& work_files, FaultAlarm& alarm)
    : m_work_files(work_files)
    , m_alarm(alarm)
{
    empty_tables();
}

Cache::~Cache()
{
    cache_close();
}

bool Cache::cache_open(uint16_t arena_bytes)
{
    if (is_open())
        return true;
    invalidate_views();
    const int paragraph_count = arena_bytes / 16;
    if (paragraph_count == 0)
        return false;
    std::unique_ptr<uint8_t[]> arena(new (std::nothrow) uint8_t[static_cast<size_t>(paragraph_count) * 16]);
    if (!arena)
        return false;
    auto spill = m_work_files.create(kSpillFileName, platform::Share::deny_all);
    if (!spill)
        return false;
    std::fill_n(arena.get(), static_cast<size_t>(paragraph_count) * 16, uint8_t { 0 });
    m_arena = std::move(arena);
    m_paragraphs = paragraph_count;
    m_spill = std::move(spill);
    m_spill_path = m_work_files.path_of(kSpillFileName);
    empty_tables();
    return true;
}

void Cache::cache_close()
{
    invalidate_views();
    if (m_spill) {
        m_spill.reset();
        m_work_files.remove(kSpillFileName);
    }
    m_spill_path.clear();
    m_arena.reset();
    m_paragraphs = 0;
    empty_tables();
}

CacheView Cache::cache_get(Key key, const char* text, uint16_t min_size)
{
    invalidate_views();
    const size_t text_size = text != nullptr ? std::strlen(text) + 1 : 0;
    uint8_t* record = nullptr;
    if (key != kNoKey && text_size <= 0xFFFF)
        record = cache_access(key, std::max(static_cast<uint16_t>(text_size), min_size));
    if (record == nullptr) {
        if (min_size != 0)
            m_alarm.sound();
        return {};
    }
    if (text != nullptr)
        std::memcpy(record, text, text_size);
    return view_of(record, m_slots[m_key_map[key]].length);
}

uint16_t Cache::cache_length(Key key) const
{
    if (key == kNoKey || m_key_map[key] == kNoSlot)
        return 0;
    return m_slots[m_key_map[key]].length;
}

void Cache::cache_delete(Key key)
{
    invalidate_views();
    if (!is_open()) {
        m_alarm.sound();
        return;
    }
    if (key != kNoKey && m_key_map[key] != kNoSlot)
        cache_release(m_key_map[key]);
}

bool Cache::cache_cut(Key key, uint16_t offset, uint16_t count)
{
    invalidate_views();
    if (!is_open()) {
        m_alarm.sound();
        return false;
    }
    if (static_cast<int16_t>(count) < 1 || key == kNoKey || m_key_map[key] == kNoSlot)
        return false;
    const int length = m_slots[m_key_map[key]].length;
    if (offset >= length)
        return true;
    if (offset + count >= length) {
        // A record in the file can shrink where it is.
        m_slots[m_key_map[key]].length = offset;
    } else {
        uint8_t* record = cache_access(key, 0);
        if (record == nullptr)
            return false;
        std::memmove(record + offset, record + offset + count, static_cast<size_t>(length - offset - count));
        m_slots[m_key_map[key]].length = static_cast<uint16_t>(length - count);
    }
    if (m_slots[m_key_map[key]].length == 0)
        cache_release(m_key_map[key]);
    return true;
}

bool Cache::cache_insert(Key dest, Key src, uint16_t offset, bool text_mode)
{
    invalidate_views();
    if (!is_open()) {
        m_alarm.sound();
        return false;
    }
    if (dest == src || dest == kNoKey || src == kNoKey || m_key_map[src] == kNoSlot)
        return false;
    const int inserted = m_slots[m_key_map[src]].length;
    if (inserted == 0)
        return true;
    int old_length = 0;
    int at = 0;
    if (m_key_map[dest] != kNoSlot) {
        old_length = m_slots[m_key_map[dest]].length;
        at = std::min<int>(offset, old_length);
    }
    const int total = old_length + inserted;
    if (total > 0xFFFF)
        return false;
    uint8_t* record = cache_access(dest, static_cast<uint16_t>(total));
    if (record == nullptr)
        return false;

    // Growing dest may have sent src to the file. Its bytes go to dest's new
    // tail first, so that a failed read leaves dest's own bytes untouched.
    const int src_slot = m_key_map[src];
    uint8_t* tail = record + old_length;
    if (!in_file(src_slot)) {
        std::memcpy(tail, cache_address(src_slot), static_cast<size_t>(inserted));
    } else if (!file_read(file_offset(src_slot), tail, static_cast<uint16_t>(inserted))) {
        if (old_length == 0)
            cache_release(m_key_map[dest]);
        else
            m_slots[m_key_map[dest]].length = static_cast<uint16_t>(old_length);
        return false;
    }
    std::rotate(record + at, tail, tail + inserted);

    if (text_mode) {
        int length = total;
        int begin = at;
        auto cut = [&](int cut_at, int count) {
            std::memmove(
                record + cut_at, record + cut_at + count, static_cast<size_t>(length - cut_at - count));
            length -= count;
        };
        // The terminator of the text in front of the insertion point.
        if (begin > 0 && record[begin - 1] == 0) {
            cut(begin - 1, 1);
            --begin;
        }
        // The inserted text ends at its first NUL.
        for (int i = begin; i < begin + inserted; ++i) {
            if (record[i] == 0) {
                cut(i, begin + inserted - i);
                break;
            }
        }
        m_slots[m_key_map[dest]].length = static_cast<uint16_t>(length);
        if (length == 0)
            cache_release(m_key_map[dest]);
    }
    return true;
}

void Cache::cache_swap(Key a, Key b)
{
    if (a != kNoKey && b != kNoKey)
        std::swap(m_key_map[a], m_key_map[b]);
}

Residence Cache::residence(Key key) const
{
    if (key == kNoKey || m_key_map[key] == kNoSlot)
        return Residence::none;
    return in_file(m_key_map[key]) ? Residence::file : Residence::arena;
}

// ---- Internal operations ----

uint8_t* Cache::cache_access(Key key, uint16_t min_size)
{
    if (!is_open())
        return nullptr;
    const int need = paragraphs(min_size);
    if (need > m_paragraphs)
        return nullptr;
    const int slot = m_key_map[key];
    if (slot == kNoSlot)
        return place_new(key, min_size);
    const Slot record = m_slots[slot];
    if (in_file(slot))
        return access_from_file(key, min_size);

    uint8_t* address = cache_address(slot);
    if (record.length >= min_size)
        return address;
    if (m_paragraphs - record.start >= need) {
        // Grow in place: the records in the way go to the file.
        if (!clear_window(slot_end(slot), record.start + need - 1))
            return nullptr;
        std::fill(address + record.length, address + min_size, uint8_t { 0 });
        m_slots[m_key_map[key]].length = min_size;
        return address;
    }
    // No room above it: send it to the file, clear the bottom of the arena and
    // bring it back there.
    if (cache_spill(slot) == SpillResult::failed)
        return nullptr;
    if (!clear_window(0, need - 1))
        return nullptr;
    return access_from_file(key, min_size);
}

uint8_t* Cache::place_new(Key key, uint16_t size)
{
    if (size == 0)
        return nullptr;
    const int start = find_gap(paragraphs(size), size, Region::arena);
    if (start < 0) {
        // A new record never goes straight to the file: it would have no
        // defined bytes there to bring back. Room is made at the bottom of
        // the arena instead, as for a record coming back from the file.
        return access_from_file(key, size);
    }
    cache_place(key, start, size);
    uint8_t* address = cache_address(m_key_map[key]);
    std::fill_n(address, size, uint8_t { 0 });
    return address;
}

uint8_t* Cache::access_from_file(Key key, uint16_t min_size)
{
    const int slot = m_key_map[key];
    const uint16_t old_length = slot == kNoSlot ? 0 : m_slots[slot].length;
    const int64_t offset = slot == kNoSlot ? 0 : file_offset(slot);
    const uint16_t size = std::max(min_size, old_length);
    const int need = paragraphs(size);
    if (need > m_paragraphs || size == 0)
        return nullptr;

    // A gap below some record in the arena will do; otherwise records leave
    // the arena from the bottom up until the lowest paragraphs are free.
    bool gap_found = false;
    int candidate = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_slots[i].start == kFreeStart || in_file(i))
            break;
        if (m_slots[i].start - candidate >= need) {
            gap_found = true;
            break;
        }
        candidate = slot_end(i);
    }
    if (!gap_found && !spill_bottom(need))
        return nullptr;

    const int start = find_gap(need, size, Region::arena);
    if (start < 0)
        return nullptr;
    uint8_t* address = m_arena.get() + static_cast<size_t>(start) * 16;
    // The gap is free space: reading into it before the move is committed
    // keeps the record whole in the file when the read fails.
    if (old_length > 0 && !file_read(offset, address, old_length))
        return nullptr;
    std::fill(address + old_length, address + size, uint8_t { 0 });
    cache_place(key, start, size);
    return address;
}

bool Cache::spill_bottom(int need)
{
    for (int round = 0; round < kSlotCount; ++round) {
        if (m_slots[0].start >= need)
            return true;
        if (cache_spill(0) != SpillResult::done)
            return false;
    }
    return m_slots[0].start >= need;
}

bool Cache::clear_window(int w0, int w1)
{
    int i = 0;
    while (i < kSlotCount && m_slots[i].start != kFreeStart) {
        if (slot_end(i) <= w0) {
            ++i;
            continue;
        }
        if (m_slots[i].start > w1)
            break;
        switch (cache_spill(i)) {
        case SpillResult::failed:
            return false;
        case SpillResult::done:
            break; // the table moved down: the same index holds the next slot
        case SpillResult::nothing_to_do:
            ++i;
            break;
        }
    }
    return true;
}

Cache::SpillResult Cache::cache_spill(int slot)
{
    const Slot record = m_slots[slot];
    if (record.start == kFreeStart)
        return SpillResult::nothing_to_do;
    if (record.length == 0) {
        cache_release(slot);
        return SpillResult::done;
    }
    if (in_file(slot))
        return SpillResult::nothing_to_do;
    Key key = kNoKey;
    for (int k = 0; k < kSlotCount; ++k) {
        if (m_key_map[k] == slot) {
            key = static_cast<Key>(k);
            break;
        }
    }
    const int start = find_gap(paragraphs(record.length), record.length, Region::file);
    if (start < 0 || key == kNoKey)
        return SpillResult::failed;
    // Written before the table changes: a failed write keeps the record in
    // the arena as it was.
    if (!file_write(int64_t { start - m_paragraphs } * 16, cache_address(slot), record.length))
        return SpillResult::failed;
    cache_place(key, start, record.length);
    return SpillResult::done;
}

int Cache::find_gap(int need, uint16_t size, Region region) const
{
    int i = 0;
    int candidate = 0;
    if (region == Region::file) {
        while (i < kSlotCount && m_slots[i].start < m_paragraphs)
            ++i;
        candidate = m_paragraphs;
    }
    for (; i < kSlotCount; ++i) {
        if (region == Region::arena && candidate + need > m_paragraphs)
            return -1;
        if (m_slots[i].start >= candidate + need) {
            if (int64_t { candidate } * 16 + size > kAddressLimit)
                return -1;
            return candidate;
        }
        candidate = std::max(candidate, slot_end(i));
        // A record lies wholly in the arena or wholly in the file.
        if (candidate < m_paragraphs && candidate + need > m_paragraphs)
            candidate = m_paragraphs;
    }
    return -1;
}

void Cache::cache_place(Key key, int start, uint16_t size)
{
    if (m_key_map[key] != kNoSlot)
        cache_release(m_key_map[key]);
    int index = 0;
    while (m_slots[index].start < start)
        ++index;
    // The last entry is always free here: the key itself had no slot.
    for (int i = kSlotCount - 1; i > index; --i)
        m_slots[i] = m_slots[i - 1];
    m_slots[index] = { static_cast<uint16_t>(start), size };
    for (auto& mapped : m_key_map) {
        if (mapped != kNoSlot && mapped >= index)
            ++mapped;
    }
    m_key_map[key] = static_cast<uint8_t>(index);
}

void Cache::cache_release(int slot)
{
    for (int i = slot; i < kSlotCount - 1; ++i)
        m_slots[i] = m_slots[i + 1];
    m_slots[kSlotCount - 1] = Slot {};
    for (auto& mapped : m_key_map) {
        if (mapped == slot)
            mapped = kNoSlot;
        else if (mapped != kNoSlot && mapped > slot)
            --mapped;
    }
}

uint8_t* Cache::cache_address(int slot) const
{
    if (!is_open() || in_file(slot))
        return nullptr;
    return m_arena.get() + static_cast<size_t>(m_slots[slot].start) * 16;
}

bool Cache::file_read(int64_t offset, uint8_t* into, uint16_t count)
{
    if (!m_spill || !m_spill->seek(offset))
        return false;
    return m_spill->read({ into, count }) == count;
}

bool Cache::file_write(int64_t offset, const uint8_t* from, uint16_t count)
{
    if (!m_spill || !m_spill->seek(offset))
        return false;
    return m_spill->write({ from, count }) == count;
}

void Cache::empty_tables()
{
    m_key_map.fill(kNoSlot);
    m_slots.fill(Slot {});
}

} // namespace tavo::storage
