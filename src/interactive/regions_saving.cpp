// Saving and restoring the mouse regions in work files, for the text
// variables that ask for it: the table under "MF" + slot, each region's data
// record under its cache key's number ("44" to "171"), the default region and
// the deferred query state under "ED" + slot, the deferred query's text under
// "DQ" + slot.
#include <array>
#include <string>

#include "interactive/mouse_regions.h"
#include "storage/work_file_records.h"

namespace tavo::interactive {

namespace {

    using storage::slot_tag;
    using storage::word_at;

    constexpr std::size_t kTableBytes = storage::kRegionCount * RegionRecord::kSize;
    // A data record is the style and a text; no command text is longer.
    constexpr std::size_t kDataRecordBytes = 4096;

    std::string data_tag(int index)
    {
        return std::to_string(storage::key_region_data(index));
    }

    // -1 (queries at once), 0 (none) or a waiting query's mode 1 or 2; a
    // query saved while it ran (3) waits again as mode 2, anything else is
    // damage and means none.
    int16_t restored_query_state(int16_t stored)
    {
        if (stored == 3)
            return 2;
        return stored >= -1 && stored <= 2 ? stored : 0;
    }

} // namespace

void MouseRegions::regions_save(char slot)
{
    if (!m_work_files)
        return;
    storage::WorkFiles& files = *m_work_files;
    const std::string table_tag = slot_tag("MF", slot);
    if (region_count() == 0) {
        // An older table under the slot would come back in place of none.
        files.remove(storage::work_file_name(table_tag));
    } else if (storage::record_save(files, m_cache, storage::kKeyRegionTable, table_tag)) {
        for (int i = 0; i < region_count(); ++i) {
            // A region without data must not find an older region's.
            if (!storage::record_save(files, m_cache, storage::key_region_data(i), data_tag(i)))
                files.remove(storage::work_file_name(data_tag(i)));
        }
    }
    std::array<uint8_t, 4> words {};
    storage::put_word(words, 0, m_default_region);
    storage::put_word(words, 2, m_deferred_query_state);
    files.av_write(slot_tag("ED", slot), words);
    // Like the table, an older query text must not come back in place of none.
    const std::string query_tag = slot_tag("DQ", slot);
    if (m_deferred_query_state <= 0
        || !storage::record_save(files, m_cache, storage::kKeyDeferredQuery, query_tag))
        files.remove(storage::work_file_name(query_tag));
}

void MouseRegions::regions_restore(char slot)
{
    if (!m_work_files)
        return;
    storage::WorkFiles& files = *m_work_files;
    // Only whole region records count.
    if (storage::record_load(
            files, m_cache, storage::kKeyRegionTable, slot_tag("MF", slot), kTableBytes, RegionRecord::kSize)
        > 0) {
        for (int i = 0; i < region_count(); ++i) {
            // A region without its data must not take the page's.
            if (storage::record_load(
                    files, m_cache, storage::key_region_data(i), data_tag(i), kDataRecordBytes)
                == 0)
                m_cache.cache_delete(storage::key_region_data(i));
        }
    }
    std::array<uint8_t, 4> words {};
    if (files.av_read(slot_tag("ED", slot), words) == words.size()) {
        const int16_t default_region = word_at(words, 0);
        m_default_region = default_region >= 0 && default_region < region_count() ? default_region : -1;
        m_deferred_query_state = restored_query_state(word_at(words, 2));
        m_cancel_region = -1;
        // Only a waiting query has a text to find; -1 (queries run at once)
        // has none.
        if (m_deferred_query_state > 0
            && storage::record_load(
                   files, m_cache, storage::kKeyDeferredQuery, slot_tag("DQ", slot), kDataRecordBytes)
                == 0)
            m_deferred_query_state = 0;
    }
    set_current_none();
}

} // namespace tavo::interactive
