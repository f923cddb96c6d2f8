// The internal cache: up to 255 variable-length byte records under one-byte
// keys, kept in one small memory arena and moved out to the spill file
// TAVO$CCH.$AV, one of the run's work files, when the arena runs out of room. Every piece of
// variable-length working data of the viewer lives here.
//
// Records are byte strings with an explicit length; the cache adds no
// terminator. A view returned by cache_get points into the arena and is valid
// only until the next cache operation other than cache_length and cache_swap:
// fetch it again after any such call. Debug builds check this on every access
// through the view.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/shared_state.h"
#include "platform/files.h"
#include "storage/fault_alarm.h"
#include "storage/work_files.h"

namespace tavo::storage {

using Key = uint8_t;

// The size every run opens the cache with.
inline constexpr uint16_t kArenaBytes = 6144;
// As the count of cache_cut: to the end of the record.
inline constexpr uint16_t kCountToEnd = 0x3FFF;
// As the offset of cache_insert: append.
inline constexpr uint16_t kOffsetAppend = 0x3FFF;
inline constexpr char kSpillFileName[] = "TAVO$CCH.$AV";

// ---- Key assignments: fixed across the whole viewer ----

inline constexpr Key kNoKey = 255; // refused by the two-key operations

// RIP command line being collected (capacity 256, growing by 256 to 4096).
inline constexpr Key kKeyCommandText = 0;
// Query text run by a click outside every region; a notice box empties it.
inline constexpr Key kKeyDeferredQuery = 2;
// RIP file names waiting to be loaded, each NUL-terminated, taken from the front.
inline constexpr Key kKeySceneQueue = 5;
// Memory database of temporary text variables.
inline constexpr Key kKeyTempVariables = 6;
// Mouse-region table, 12 bytes per region, at most 128 regions.
inline constexpr Key kKeyRegionTable = 7;
// Group state records: key = 7 + group number (groups 1 to 36).
inline constexpr Key kKeyGroupFirst = 8;
inline constexpr Key kKeyGroupLast = 43;
// Region data: the 36-byte button style record, then the region's text;
// key = 44 + region index (0 to 127).
inline constexpr Key kKeyRegionDataFirst = 44;
inline constexpr Key kKeyRegionDataLast = 171;
// While a dialog is up: keys 186 to 189 of the interrupted context. 172 also
// collects the texts emitted meanwhile.
inline constexpr Key kKeySavedExpandText = 172;
inline constexpr Key kKeySavedHostText = 173;
inline constexpr Key kKeySavedTextParam = 174;
inline constexpr Key kKeySavedClickedHostText = 175;
// While a dialog is up: key 0 of the interrupted context.
inline constexpr Key kKeySavedCommandText = 176;
// Rest of a message still to be shown in notice boxes, or the name of the
// variable a define dialog asks for.
inline constexpr Key kKeyNoticeRest = 177;
// Last block-transfer request: mode and protocol byte, file-type byte, name.
inline constexpr Key kKeyTransferRequest = 178;
// One-byte work record of radio-button handling.
inline constexpr Key kKeyRadioWork = 180;
// While a dialog is up: key 7 and key 2 of the interrupted context.
inline constexpr Key kKeySavedRegionTable = 181;
inline constexpr Key kKeySavedDeferredQuery = 182;
// Pick list of a choice dialog.
inline constexpr Key kKeyPickList = 183;
// Value of a text variable or a group; answer of an entry dialog.
inline constexpr Key kKeyResult = 184;
// Text collected while a dialog is up; text assembled from groups.
inline constexpr Key kKeyDialogText = 185;
// Text being expanded and emitted.
inline constexpr Key kKeyExpandText = 186;
// Host text being run by the query processor.
inline constexpr Key kKeyHostText = 187;
// RIP text parameter or button label containing a '$', expanded in place;
// button text of a dialog being built.
inline constexpr Key kKeyTextParam = 188;
// Host text of the region just clicked.
inline constexpr Key kKeyClickedHostText = 189;
// While a dialog is up: keys 44 to 107 of the interrupted context
// (region index i goes to key 190 + i).
inline constexpr Key kKeySavedRegionDataFirst = 190;
inline constexpr Key kKeySavedRegionDataLast = 253;
// 4096-byte copy buffer for extracting font files from the appended archive.
inline constexpr Key kKeyFontCopyBuffer = 254;

inline constexpr int kGroupCount = 36;
inline constexpr int kRegionCount = 128;
inline constexpr int kSavedRegionCount = 64;

// group 1 to 36
constexpr Key key_group(int group)
{
    return static_cast<Key>(kKeyGroupFirst - 1 + group);
}
// region index 0 to 127
constexpr Key key_region_data(int index)
{
    return static_cast<Key>(kKeyRegionDataFirst + index);
}
// region index 0 to 63
constexpr Key key_saved_region_data(int index)
{
    return static_cast<Key>(kKeySavedRegionDataFirst + index);
}

// A record's bytes in the arena. Null when the operation failed or the key is
// empty. Only valid until the next cache operation that can place, grow, move
// or free a record; debug builds assert on any use after that.
class CacheView {
public:
    CacheView() = default;

    explicit operator bool() const { return m_data != nullptr; }
    uint8_t* data() const
    {
        check();
        return m_data;
    }
    char* chars() const { return reinterpret_cast<char*>(data()); }
    // The record's length when the view was taken.
    uint16_t size() const
    {
        check();
        return m_size;
    }
    std::span<uint8_t> bytes() const { return { data(), size() }; }
    uint8_t& operator[](std::size_t index) const
    {
        assert(index < size());
        return data()[index];
    }

private:
    friend class Cache;
    CacheView(uint8_t* data, uint16_t size, const uint32_t* generation_source)
        : m_data(data)
        , m_size(size)
        , m_generation_source(generation_source)
        , m_generation(*generation_source)
    {
    }
    void check() const { assert(m_data == nullptr || *m_generation_source == m_generation); }

    uint8_t* m_data = nullptr;
    uint16_t m_size = 0;
    const uint32_t* m_generation_source = nullptr;
    uint32_t m_generation = 0;
};

enum class Residence {
    none, // the key holds no record
    arena,
    file,
};

class Cache {
public:
    // The spill file is one of the run's work files.
    Cache(WorkFiles& work_files, FaultAlarm& alarm);
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Allocates the arena (arena_bytes rounded down to whole 16-byte
    // paragraphs) and creates the spill file. True when open, also when it
    // already was; false when the arena or the file could not be had, in
    // which case the cache stays closed and nothing is left behind. Nothing
    // is allocated after this until the cache closes.
    bool cache_open(uint16_t arena_bytes);
    // Closes and deletes the spill file, frees the arena and forgets every
    // record. Safe to call when closed.
    void cache_close();
    bool is_open() const { return m_arena != nullptr; }

    // text null, min_size 0: plain read; the record is brought into the arena
    // if it was in the file; null for an empty key.
    // text null, min_size n: the record is made at least n bytes long.
    // text given: the record is made at least max(n, strlen + 1) bytes long and
    // the text with its NUL is copied to its start; the record never shrinks.
    // Bytes a record grows by read as 0. Failure (no room, file error, cache
    // closed) returns null and, when a size was asked for, sounds the alarm;
    // every record keeps its bytes and length when an operation fails.
    CacheView cache_get(Key key, const char* text = nullptr, uint16_t min_size = 0);
    // 0 for an empty key.
    uint16_t cache_length(Key key) const;
    // cache_delete, cache_cut and cache_insert sound the alarm on a closed
    // cache.
    void cache_delete(Key key);
    // Removes count bytes at offset (count kCountToEnd: to the end). True when
    // done, also when nothing had to change; false when refused (count below 1
    // as a signed 16-bit value, empty key, cache closed) or failed.
    bool cache_cut(Key key, uint16_t offset, uint16_t count);
    // Inserts a copy of record src into record dest at offset (kOffsetAppend or
    // any offset past the end: append). Text mode then removes dest's NUL just
    // before the insertion point, and the inserted bytes from their first NUL
    // on, so that text joined this way carries no terminator.
    // False when refused (dest == src, either is kNoKey, src empty, cache
    // closed) or failed.
    bool cache_insert(Key dest, Key src, uint16_t offset, bool text_mode);
    // Each key names the other's record afterwards; nothing moves, views stay
    // valid.
    void cache_swap(Key a, Key b);

    // Where a key's record lives now (for tests and diagnostics).
    Residence residence(Key key) const;
    // The DOS path of the spill file while open, else empty.
    const std::string& spill_path() const { return m_spill_path; }

private:
    struct Slot {
        uint16_t start = 0xFFFF; // paragraph; 0xFFFF free
        uint16_t length = 0; // bytes
    };
    enum class Region {
        arena,
        file,
    };
    enum class SpillResult {
        failed,
        done,
        nothing_to_do,
    };
    static constexpr int kSlotCount = 255;
    static constexpr uint8_t kNoSlot = 255;
    static constexpr uint16_t kFreeStart = 0xFFFF;

    uint8_t* cache_access(Key key, uint16_t min_size);
    uint8_t* place_new(Key key, uint16_t size);
    uint8_t* access_from_file(Key key, uint16_t min_size);
    SpillResult cache_spill(int slot);
    bool clear_window(int w0, int w1);
    bool spill_bottom(int need);
    int find_gap(int need, uint16_t size, Region region) const;
    void cache_place(Key key, int start, uint16_t size);
    void cache_release(int slot);
    uint8_t* cache_address(int slot) const;
    static int paragraphs(int bytes) { return (bytes + 15) / 16; }
    int slot_end(int slot) const { return m_slots[slot].start + paragraphs(m_slots[slot].length); }
    bool in_file(int slot) const { return m_slots[slot].start >= m_paragraphs; }
    int64_t file_offset(int slot) const { return int64_t { m_slots[slot].start - m_paragraphs } * 16; }
    bool file_read(int64_t offset, uint8_t* into, uint16_t count);
    bool file_write(int64_t offset, const uint8_t* from, uint16_t count);
    void empty_tables();
    void invalidate_views() { ++m_generation; }
    CacheView view_of(uint8_t* data, uint16_t size) const { return { data, size, &m_generation }; }

    WorkFiles& m_work_files;
    FaultAlarm& m_alarm;
    std::unique_ptr<uint8_t[]> m_arena;
    int m_paragraphs = 0; // arena size in paragraphs; 0 while closed
    std::unique_ptr<platform::File> m_spill;
    std::string m_spill_path;
    std::array<uint8_t, kSlotCount> m_key_map {};
    std::array<Slot, kSlotCount> m_slots {};
    uint32_t m_generation = 0;
};

} // namespace tavo::storage
