/*
 * Copies cache records to and from std::string, so no view is held past later cache calls;
 * set_record_bytes deletes first, so the regrown record has exactly the new length.
 */
#include "storage/cache_text.h"

#include <algorithm>
#include <cstring>

namespace tavo::storage {

std::string record_bytes(Cache& cache, Key key)
{
    const CacheView view = cache.cache_get(key);
    return view ? std::string(view.chars(), view.size()) : std::string();
}

std::string record_text(Cache& cache, Key key)
{
    std::string bytes = record_bytes(cache, key);
    // With no NUL, find gives npos and min keeps every byte.
    bytes.resize(std::min(bytes.size(), bytes.find('\0')));
    return bytes;
}

bool set_record_bytes(Cache& cache, Key key, std::string_view bytes)
{
    cache.cache_delete(key);
    if (bytes.empty())
        return true;
    if (bytes.size() > 0xFFFF)
        return false;
    const CacheView view = cache.cache_get(key, nullptr, static_cast<uint16_t>(bytes.size()));
    if (!view || view.size() < bytes.size())
        return false;
    std::memcpy(view.data(), bytes.data(), bytes.size());
    return true;
}

} // namespace tavo::storage
