// A cache on an in-memory file system with a logging speaker, opened with
// the viewer's arena size, plus helpers that read and write whole records.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "storage/cache.h"
#include "storage/fake_machine.h"
#include "storage/memory_file_system.h"

namespace tavo::storage::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

struct CacheRig {
    MemoryFileSystem files;
    ManualClock clock;
    LoggingSpeaker speaker { clock };
    FaultAlarm alarm { speaker, clock };
    // The user's directories, for the rigs of other subsystems built on
    // this one; the cache's own files go to the private directory in RUN.
    core::Settings settings;
    WorkFiles work_files { files, { "RUN" } };
    Cache cache { work_files, alarm };

    explicit CacheRig(bool open = true)
    {
        settings.icon_dir = "ICONS\\";
        settings.program_dir = "PROG\\";
        files.add_directory("ICONS");
        files.add_directory("PROG");
        files.add_directory("RUN");
        if (open)
            cache.cache_open(kArenaBytes);
    }

    int alarms() const { return speaker.offs(); }

    // The record's bytes; empty for an empty key or a failed read.
    Bytes read(Key key)
    {
        const CacheView view = cache.cache_get(key);
        if (!view)
            return {};
        return Bytes(view.bytes().begin(), view.bytes().end());
    }

    // Makes key hold exactly these bytes.
    bool write(Key key, const Bytes& bytes)
    {
        cache.cache_delete(key);
        if (bytes.empty())
            return true;
        const CacheView view = cache.cache_get(key, nullptr, static_cast<uint16_t>(bytes.size()));
        if (!view)
            return false;
        std::memcpy(view.data(), bytes.data(), bytes.size());
        return true;
    }
};

} // namespace tavo::storage::testing
