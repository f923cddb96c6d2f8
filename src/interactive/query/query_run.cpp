// Host texts: query_process, the group blocks of query_run, emitting texts
// into notices, and resuming after a dialog.
#include <algorithm>
#include <optional>

#include "interactive/query/host_text.h"
#include "interactive/query/query_dialogs.h"
#include "storage/cache_text.h"

namespace tavo::interactive {

namespace {

    using storage::Key;

    // Each pass removes text from record 187 or passes a bracket over, so a
    // run ends by itself; this only bounds a record rebuilt by a dialog.
    constexpr int kMaxRunPasses = 4 * storage::kCountToEnd;

    // Gives at most length bytes of the record. A length beyond the size, such as kCountToEnd,
    // gives the whole string, and a negative length gives nothing.
    std::string first_bytes(const std::string& bytes, int length)
    {
        if (length < 0)
            return {};
        return bytes.substr(0, std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(length)));
    }

} // namespace

// The completions are listed in the order the Step enumerators are declared, each bound to this
// object.
QueryDialogs::QueryDialogs(QueryParts parts)
    : m_parts(parts)
    , m_steps { { { *this, Step::notice }, { *this, Step::long_notice }, { *this, Step::choice },
          { *this, Step::variable_entry }, { *this, Step::define_entry } } }
{
}

// Host texts are copied into the host-text record and run block by block. Any other text is copied
// into the expand-text record and expanded once. Both paths refresh the command buffer and return
// 1.
int QueryDialogs::query_process(uint8_t key, int flags, int argument)
{
    storage::Cache& cache = m_parts.cache;
    m_flags = flags;
    if ((flags & text_flag::host_text) != 0) {
        if (key != storage::kKeyHostText)
            storage::set_record_bytes(cache, storage::kKeyHostText, storage::record_bytes(cache, key));
        query_run(argument);
    } else {
        storage::set_record_bytes(cache, storage::kKeyExpandText, storage::record_bytes(cache, key));
        m_links->expand_text(m_flags, 0);
        // When the key is the expand-text record itself, the expansion already happened in place,
        // so nothing is copied back.
        if ((flags & text_flag::write_back) != 0 && key != storage::kKeyExpandText)
            storage::set_record_bytes(cache, key, storage::record_bytes(cache, storage::kKeyExpandText));
    }
    m_links->cmdbuf_refresh();
    return 1;
}

void QueryDialogs::query_run(int argument)
{
    storage::Cache& cache = m_parts.cache;
    if (argument < 0)
        argument = m_query_argument;
    m_query_argument = argument;
    // A nonzero result stays nonzero as -1, so query_emit keeps collecting texts into the
    // dialog-text record instead of showing notices.
    if (m_dialog_result != 0)
        m_dialog_result = -1;

    // The text up to its first NUL, and the NUL.
    std::string text = storage::record_text(cache, storage::kKeyHostText);
    if (text.empty()) {
        cache.cache_delete(storage::kKeyHostText);
        return;
    }
    // The record is rewritten as the text and one NUL, dropping any bytes after the first NUL. The
    // cuts below then empty it exactly when all text is used.
    storage::set_record_bytes(cache, storage::kKeyHostText, text + '\0');

    // The block in front of the current segment.
    bool after_block = false;
    bool after_assignment = false;
    std::vector<Key> groups;
    std::size_t search_from = 0;
    // Text left in front of a block in initial-selection mode, which then
    // joins the block's segment.
    std::size_t kept = 0;
    // Each pass takes the segment before the next block, handles it according to the block that
    // preceded it, and then cuts out or steps over the block itself.
    for (int pass = 0; pass < kMaxRunPasses; ++pass) {
        // The record holds at least its NUL while there is text to run.
        if (cache.cache_length(storage::kKeyHostText) == 0)
            break;
        text = storage::record_text(cache, storage::kKeyHostText);
        const std::size_t split = query::find_block_start(text, std::min(search_from, text.size()));
        const std::string segment = text.substr(0, split);
        storage::set_record_bytes(cache, storage::kKeyExpandText, segment);

        kept = 0;
        // After an assignment block, the segment is never emitted; only the argument, when
        // nonzero, is assigned to the block's first group.
        if (after_assignment) {
            if (argument != 0 && !groups.empty())
                group_assign(groups.front(), argument);
            cache.cache_cut(storage::kKeyHostText, 0, static_cast<uint16_t>(split));
        } else if ((m_flags & text_flag::initial_selection) != 0) {
            kept = split;
        } else if (after_block) {
            cache.cache_cut(storage::kKeyHostText, 0, static_cast<uint16_t>(split));
            if (groups_collect(groups))
                query_emit(storage::kKeyDialogText, storage::kCountToEnd);
        } else {
            // Plain text in front of any block is emitted by its own length.
            storage::set_record_bytes(cache, storage::kKeyDialogText, segment);
            cache.cache_cut(storage::kKeyHostText, 0, static_cast<uint16_t>(split));
            query_emit(storage::kKeyDialogText, static_cast<int>(segment.size()));
        }
        if (split >= text.size())
            break;

        // The block, where the segment ended.
        text = storage::record_text(cache, storage::kKeyHostText);
        const std::size_t at = std::min(kept, text.size());
        const std::optional<query::GroupBlock> block
            = query::parse_group_block(text, at, (m_flags & text_flag::assignment) != 0);
        // The search resumes where the block was, which after the cut is the start of the text
        // that followed it.
        if (block) {
            cache.cache_cut(
                storage::kKeyHostText, static_cast<uint16_t>(at), static_cast<uint16_t>(block->length));
            after_block = true;
            after_assignment = block->assignment;
            groups = block->groups;
            search_from = at;
        } else {
            after_block = false;
            after_assignment = false;
            groups.clear();
            search_from = at + 1; // the "[" stays as text
        }
    }
    // The record is also deleted when the pass limit ends the loop.
    cache.cache_delete(storage::kKeyHostText);
}

void QueryDialogs::query_emit(Key record, int length)
{
    storage::Cache& cache = m_parts.cache;
    // While a dialog result is set, the text is only collected into the dialog-text record and no
    // notice is shown.
    if (m_dialog_result != 0) {
        if (record != storage::kKeyDialogText)
            storage::set_record_bytes(
                cache, storage::kKeyDialogText, first_bytes(storage::record_bytes(cache, record), length));
        else
            storage::set_record_bytes(
                cache, record, first_bytes(storage::record_bytes(cache, record), length));
        return;
    }
    if (length < 1)
        return;
    storage::set_record_bytes(
        cache, storage::kKeyExpandText, first_bytes(storage::record_bytes(cache, record), length));
    if ((m_flags & text_flag::group_refs) != 0 && !group_refs_substitute())
        return;
    // While a step is still pending, the text is appended to the saved record and deleted.
    // text_send below then finds an empty record and sends nothing.
    if (m_links->modal_callback_run()) {
        // A step is still pending: the text waits with the context it
        // interrupted.
        cache.cache_insert(
            storage::kKeySavedExpandText, storage::kKeyExpandText, storage::kOffsetAppend, false);
        cache.cache_delete(storage::kKeyExpandText);
    } else {
        m_links->expand_text(m_flags, 0);
    }
    const std::string emitted = storage::record_bytes(cache, storage::kKeyExpandText);
    // find gives npos when there is no NUL, so the min picks the whole size.
    text_send(storage::kKeyExpandText, static_cast<int>(std::min(emitted.size(), emitted.find('\0'))));
}

// Returns 0 on an empty record. Otherwise it shows the first n bytes as a notice and cuts them
// with their NUL; for n = 5, 6 bytes go. An n of 0 cuts only the leading byte, with no notice. The
// cut is capped at kCountToEnd - 1.
int QueryDialogs::text_send(Key record, int n)
{
    storage::Cache& cache = m_parts.cache;
    if (cache.cache_length(record) == 0)
        return 0;
    if (n != 0) {
        notice_record(record);
        n = n + 1;
    } else {
        n = 1;
    }
    cache.cache_cut(record, 0, static_cast<uint16_t>(std::min<int>(n, storage::kCountToEnd - 1)));
    return 1;
}

// Answers the step and leaves the dialog context. It then inserts the answer into the expand-text
// record, expands the rest, sends it and runs the host text again with the last argument. Each
// stage first checks that the expansion opened no new dialog.
void QueryDialogs::query_resume(Key answer)
{
    storage::Cache& cache = m_parts.cache;
    take_step();
    dialog_context(false);
    if (!step_pending()) {
        // The answer position is clamped into the record. For example, position 12 in a 10-byte
        // record inserts at 10.
        const uint16_t at = static_cast<uint16_t>(
            std::clamp<int>(m_answer_position, 0, cache.cache_length(storage::kKeyExpandText)));
        const std::size_t before = cache.cache_length(storage::kKeyExpandText);
        if (cache.cache_length(answer) > 0) {
            if (before == 0)
                storage::set_record_bytes(
                    cache, storage::kKeyExpandText, storage::record_bytes(cache, answer));
            else
                cache.cache_insert(storage::kKeyExpandText, answer, at, true);
        }
        // Only the rest is expanded: the answer is what the user typed or
        // chose, never a reference to run.
        const std::size_t inserted = cache.cache_length(storage::kKeyExpandText) - before;
        // For a 10-byte record, position 4 and a 3-byte answer, expansion starts at 7. An empty
        // record replaced by a 3-byte answer starts at 3.
        m_links->expand_text(m_flags, (before == 0 ? 0 : at) + inserted);
    }
    if (!step_pending()) {
        const std::string text = storage::record_bytes(cache, storage::kKeyExpandText);
        text_send(storage::kKeyExpandText, static_cast<int>(std::min(text.size(), text.find('\0'))));
    }
    if (!step_pending()) {
        cache.cache_delete(storage::kKeyExpandText);
        query_run(-1);
    }
}

} // namespace tavo::interactive
