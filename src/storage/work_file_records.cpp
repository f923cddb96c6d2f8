#include "storage/work_file_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavo::storage {

std::string slot_tag(std::string_view tag, char slot)
{
    std::string name(tag);
    if (slot != 0)
        name += slot;
    return name;
}

void put_word(std::span<uint8_t> bytes, std::size_t at, int value)
{
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

int16_t word_at(std::span<const uint8_t> bytes, std::size_t at)
{
    return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool record_save(WorkFiles& work_files, Cache& cache, Key key, std::string_view tag)
{
    const CacheView record = cache.cache_get(key);
    if (!record || record.size() == 0)
        return false;
    // The view would not outlive a cache operation; the file layer makes none,
    // but a copy keeps that from mattering.
    const std::vector<uint8_t> bytes(record.bytes().begin(), record.bytes().end());
    return work_files.av_write(tag, bytes);
}

std::size_t record_load(WorkFiles& work_files, Cache& cache, Key key, std::string_view tag,
    std::size_t max_bytes, std::size_t unit)
{
    std::vector<uint8_t> bytes(
        std::min({ work_files.av_length(tag), max_bytes, std::size_t { kCountToEnd } }));
    const std::size_t read = work_files.av_read(tag, bytes);
    const std::size_t count = unit > 1 ? read - read % unit : read;
    if (count == 0)
        return 0;
    // Grown first and cut after, so a cache without room keeps the record.
    const CacheView record = cache.cache_get(key, nullptr, static_cast<uint16_t>(count));
    if (!record)
        return 0;
    std::memcpy(record.data(), bytes.data(), count);
    if (cache.cache_length(key) > count && !cache.cache_cut(key, static_cast<uint16_t>(count), kCountToEnd))
        return 0;
    return count;
}

} // namespace tavo::storage
