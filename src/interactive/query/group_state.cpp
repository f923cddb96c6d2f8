// Radio-button and check-box groups: the group state records 8-43 that the
// buttons' host texts write ([g:]text) and read ([g], $?g$).
//
// A radio group's record is the chosen value and its NUL, the single byte 1
// while nothing is chosen, or the single byte 2 for an empty value. A
// check-box group's record is a 0 byte, then one entry per set box (its
// region key as one code byte, its text and a NUL) in ascending code order.
#include <algorithm>

#include "interactive/query/host_text.h"
#include "interactive/query/query_dialogs.h"
#include "storage/cache_text.h"

namespace tavo::interactive {

namespace {

    using storage::Key;

    constexpr char kRadioNoneChosen = 1;
    constexpr char kRadioEmptyValue = 2;

    bool is_check_box_record(const std::string& record)
    {
        return !record.empty() && record[0] == '\0';
    }

    // The set boxes' texts joined in code order.
    std::string check_box_texts(const std::string& record)
    {
        std::string joined;
        std::size_t i = 1;
        while (i < record.size()) {
            ++i; // the code byte
            const std::size_t end = std::min(record.find('\0', i), record.size());
            joined.append(record, std::min(i, record.size()), end - std::min(i, record.size()));
            i = end + 1;
        }
        return joined;
    }

    std::string radio_record(const std::string& text)
    {
        return text.empty() ? std::string(1, kRadioEmptyValue) : text + '\0';
    }

    // The check-box record with the entry of code set to text, or removed.
    std::string check_box_update(const std::string& record, uint8_t code, const std::string& text, bool set)
    {
        std::string updated(1, '\0');
        bool placed = false;
        const std::string entry = std::string(1, static_cast<char>(code)) + text + '\0';
        std::size_t i = 1;
        while (i < record.size()) {
            const uint8_t entry_code = static_cast<uint8_t>(record[i]);
            const std::size_t end = std::min(record.find('\0', i + 1), record.size());
            const std::size_t next = std::min(end + 1, record.size());
            if (!placed && entry_code >= code) {
                if (set)
                    updated += entry;
                placed = true;
            }
            if (entry_code != code)
                updated.append(record, i, next - i);
            i = next;
        }
        if (!placed && set)
            updated += entry;
        return updated;
    }

} // namespace

void QueryDialogs::group_assign(Key group, int code)
{
    storage::Cache& cache = m_parts.cache;
    const std::string text = storage::record_text(cache, storage::kKeyExpandText);
    storage::set_record_bytes(cache, storage::kKeyExpandText, text + '\0');
    const std::string record = storage::record_bytes(cache, group);
    const bool check_box = (m_flags & text_flag::check_box) != 0;
    const bool set = (m_flags & text_flag::box_set) != 0;
    if (record.empty()) {
        if (!check_box)
            storage::set_record_bytes(cache, group, radio_record(text));
        else if (set)
            storage::set_record_bytes(
                cache, group, check_box_update(std::string(1, '\0'), static_cast<uint8_t>(code), text, true));
    } else if (!is_check_box_record(record)) {
        storage::set_record_bytes(cache, group, radio_record(text));
    } else {
        storage::set_record_bytes(
            cache, group, check_box_update(record, static_cast<uint8_t>(code), text, set));
    }
}

bool QueryDialogs::group_value(Key group)
{
    storage::Cache& cache = m_parts.cache;
    const std::string record = storage::record_bytes(cache, group);
    std::string value;
    if (record.size() == 1 && record[0] == kRadioNoneChosen) {
        for (int key = storage::kKeyResult; key <= storage::kKeyClickedHostText; ++key)
            cache.cache_delete(static_cast<Key>(key));
        notice_box(kSelectRadioFirst, core::kNoticePieceLength);
        return false;
    }
    if (record.size() == 1 && record[0] == kRadioEmptyValue)
        value.clear();
    else if (is_check_box_record(record))
        value = check_box_texts(record);
    else
        value = record.substr(0, std::min(record.size(), record.find('\0')));
    storage::set_record_bytes(cache, storage::kKeyResult, value);
    return true;
}

bool QueryDialogs::groups_collect(const std::vector<Key>& groups)
{
    storage::Cache& cache = m_parts.cache;
    for (const Key group : groups) {
        // The groups' values, as $?g$ reads them, rather than their raw
        // state records, whose check-box form starts with a NUL.
        if (!group_value(group))
            return false;
        storage::set_record_bytes(
            cache, storage::kKeyExpandText, storage::record_bytes(cache, storage::kKeyResult));
        if ((m_flags & text_flag::group_refs) != 0 && !group_refs_substitute())
            return false;
        cache.cache_swap(storage::kKeyDialogText, storage::kKeyExpandText);
    }
    return true;
}

bool QueryDialogs::group_refs_substitute()
{
    storage::Cache& cache = m_parts.cache;
    for (int pass = 0; pass < 2; ++pass) {
        std::string text = storage::record_bytes(cache, storage::kKeyExpandText);
        std::size_t at = 0;
        while ((at = text.find("$?", at)) != std::string::npos) {
            std::size_t length = 0;
            std::optional<Key> group;
            if (at + 2 < text.size() && text[at + 2] == '$') {
                length = 3;
            } else if (at + 3 < text.size() && text[at + 3] == '$') {
                group = query::group_key_of(text[at + 2]);
                length = group ? 4 : 0;
            }
            if (length == 0) {
                at += 2;
                continue;
            }
            std::string value;
            if (group) {
                if (!group_value(*group))
                    return false;
                value = storage::record_bytes(cache, storage::kKeyResult);
            } else {
                value = storage::record_text(cache, storage::kKeyDialogText);
            }
            value.resize(std::min(value.size(), value.find('\0')));
            text.replace(at, length, value);
            at += value.size();
            if (text.size() >= storage::kCountToEnd)
                text.resize(storage::kCountToEnd - 1);
        }
        storage::set_record_bytes(cache, storage::kKeyExpandText, text);
    }
    return true;
}

} // namespace tavo::interactive
