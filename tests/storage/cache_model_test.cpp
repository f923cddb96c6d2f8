// Random operations on the cache, checked after every step against a plain
// map of byte vectors: whatever trips records make to the spill file and
// back, every record must read back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "storage/cache_rig.h"

namespace tavo::storage::testing {
namespace {

    class ModelRun {
    public:
        // Operations and injected faults draw from two separate generators, so the fault decisions
        // never use up draws that pick operations. With a rate of zero no fail_io hook is
        // installed and the file layer never fails.
        ModelRun(uint32_t seed, double io_failure_rate)
            : m_rng(seed)
            , m_fault_rng(seed ^ 0x5EEDu)
            , m_failure_rate(io_failure_rate)
        {
            // A spread of keys across the table, with both ends.
            for (int k = 0; k < 255; k += 6)
                m_keys.push_back(static_cast<Key>(k));
            // The loop's last key is 252, so the top key 254 is added by hand to cover both ends
            // of the table.
            m_keys.push_back(254);
            if (m_failure_rate > 0) {
                // The kind of file operation is ignored: every read, write or seek fails with the
                // same probability. The hook captures this, which is fine because rig is a member
                // and dies with the run.
                rig.files.fail_io = [this](MemoryFileSystem::Io) {
                    return std::uniform_real_distribution<double>(0, 1)(m_fault_rng) < m_failure_rate;
                };
            }
        }

        // Each step is followed by a full check of every record, so a fault shows up at the step
        // that caused it. The run stops early on a fatal failure or after more than 20 recorded
        // errors, which keeps the output of a broken cache readable.
        void run(int steps)
        {
            for (m_step = 0; m_step < steps; ++m_step) {
                step();
                check_all();
                if (::testing::Test::HasFatalFailure() || m_errors > 20)
                    return;
            }
        }

        // The rig is public so the tests can read the fake file's counters. failed_ops counts the
        // operations that should have succeeded but failed while the file layer reported a
        // failure.
        CacheRig rig;
        long failed_ops = 0;

    private:
        // Both bounds are inclusive, so pick(0, 99) has 100 outcomes and chance(n) is true n
        // percent of the time.
        int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
        bool chance(int percent) { return pick(0, 99) < percent; }
        Key some_key()
        {
            // About 1% of picks are kNoKey, so the refusals for it are exercised in every
            // operation.
            return chance(1) ? kNoKey : m_keys[static_cast<size_t>(pick(0, int(m_keys.size()) - 1))];
        }
        // The code only reads the model for real keys: each use is guarded by a kNoKey check or by
        // expected_ok, which already excludes kNoKey.
        Bytes& model(Key key) { return m_model[key]; }

        // Sizes are 45% up to 64, 30% from 65 to 600, 17% from 601 to 3000, 7% up to 6144, and 1%
        // from 6145 to 9000. That last band is past the arena, so those reads must be refused with
        // an alarm.
        uint16_t some_size()
        {
            const int kind = pick(0, 99);
            if (kind < 45)
                return static_cast<uint16_t>(pick(1, 64));
            if (kind < 75)
                return static_cast<uint16_t>(pick(65, 600));
            if (kind < 92)
                return static_cast<uint16_t>(pick(601, 3000));
            if (kind < 99)
                return static_cast<uint16_t>(pick(3001, 6144));
            return static_cast<uint16_t>(pick(6145, 9000));
        }
        std::string some_text()
        {
            // 3% of texts are 3000 to 6200 characters long, so with the NUL some of them no longer
            // fit the arena. The characters run from 1 to 255, so the text never holds a NUL of
            // its own and c_str() ends exactly at size().
            const int length = chance(3) ? pick(3000, 6200) : pick(0, 80);
            std::string text(static_cast<size_t>(length), 'x');
            for (char& c : text)
                c = static_cast<char>(pick(1, 255));
            return text;
        }
        // One byte in ten is a zero, so NULs appear inside records and text-mode inserts meet them
        // in the middle.
        uint8_t some_byte() { return chance(10) ? 0 : static_cast<uint8_t>(pick(0, 255)); }

        // Did the file layer fail during the operation just run?
        bool io_failed_since(long failures_before) const { return rig.files.failures != failures_before; }

        // A null view is not judged here; each caller decides whether a null view is an error. A
        // non-null view must match the model in both length and content.
        void expect_view(const CacheView& view, Key key)
        {
            if (!view)
                return;
            const Bytes& want = model(key);
            if (view.size() != want.size() || !std::equal(want.begin(), want.end(), view.data())) {
                ADD_FAILURE() << "step " << m_step << ": key " << int(key) << " returned wrong bytes";
                ++m_errors;
            }
        }

        void step()
        {
            // The failure and alarm counters are taken before the operation, so the step judges
            // only what the file layer and alarm did during this one operation.
            const long failures_before = rig.files.failures;
            const int alarms_before = rig.alarms();
            int expected_alarms = 0;
            bool ok = false;
            bool expected_ok = false;
            Bytes after;
            Key key = some_key();
            // The split is 35% get, 20% cut, 25% insert, 8% swap and 12% delete.
            const int op = pick(0, 99);

            if (op < 35) {
                // cache_get: plain, with a size, with a text, or both.
                const bool with_text = chance(40);
                const std::string text = with_text ? some_text() : std::string();
                const uint16_t min_size = chance(30) ? 0 : some_size();
                // The record must hold the requested size and the text with its NUL. For example,
                // text "abc" with min_size 2 gives max(2, 4) = 4.
                const size_t size = std::max<size_t>(min_size, with_text ? text.size() + 1 : 0);
                after = key == kNoKey ? Bytes {} : model(key);
                // A get fails on kNoKey, on a size past the arena, or when there is nothing to
                // return. The last case is a plain read of an empty key with neither a size nor a
                // text; an empty text still asks for 1 byte.
                expected_ok = key != kNoKey && size <= kArenaBytes && (size > 0 || !after.empty());
                if (expected_ok) {
                    // The record grows with zeros up to the size but never shrinks. The text and
                    // its NUL overwrite the front: "abc" over a 10-byte record leaves bytes 4 to 9
                    // unchanged.
                    if (after.size() < size)
                        after.resize(size, 0);
                    if (with_text)
                        std::copy_n(
                            reinterpret_cast<const uint8_t*>(text.c_str()), text.size() + 1, after.begin());
                }
                const CacheView view = rig.cache.cache_get(key, with_text ? text.c_str() : nullptr, min_size);
                ok = static_cast<bool>(view);
                // Any failed get that asked for a size must sound exactly one alarm, whatever the
                // reason. A text-only or plain get that fails must sound none.
                if (!ok && min_size != 0)
                    expected_alarms = 1;
                if (ok && expected_ok) {
                    model(key) = after;
                    expect_view(view, key);
                    // Callers write through the view; those bytes must travel
                    // with the record.
                    if (chance(50)) {
                        // Bytes written through the view are mirrored into the model. check_all
                        // then proves they survive the record's later trips to the spill file.
                        for (int n = pick(1, 8); n > 0; --n) {
                            const size_t at = static_cast<size_t>(pick(0, view.size() - 1));
                            view[at] = some_byte();
                            model(key)[at] = view[at];
                        }
                    }
                }
            } else if (op < 55) {
                // Offsets usually fall within or just past a record. One in ten is anywhere in the
                // 16-bit range, to test offsets far past the end.
                const uint16_t offset = static_cast<uint16_t>(chance(10) ? pick(0, 0xFFFF) : pick(0, 700));
                const int count_kind = pick(0, 9);
                // A tenth of the counts are kCountToEnd and a tenth have the top bit set, which is
                // negative as a signed 16-bit count. The rest run from 0 to 700.
                const uint16_t count = count_kind == 0
                    ? kCountToEnd
                    : (count_kind == 1 ? static_cast<uint16_t>(pick(0x8000, 0xFFFF))
                                       : static_cast<uint16_t>(pick(0, 700)));
                after = key == kNoKey ? Bytes {} : model(key);
                // The count is judged as a signed 16-bit value and must be at least 1, so 0 and
                // 0x8000 through 0xFFFF are refused. An offset at or past the end succeeds and
                // changes nothing.
                expected_ok = static_cast<int16_t>(count) >= 1 && !after.empty();
                if (expected_ok && offset < after.size()) {
                    // The sum is taken in size_t. For a 10-byte record, an offset of 3 and a count
                    // of 200 reach past the end, so the record is cut to 3 bytes.
                    if (size_t { offset } + count >= after.size())
                        after.resize(offset);
                    else
                        after.erase(after.begin() + offset, after.begin() + offset + count);
                }
                ok = rig.cache.cache_cut(key, offset, count);
                if (ok && expected_ok)
                    model(key) = after;
            } else if (op < 80) {
                // The source is drawn on its own and may equal the destination, which must be
                // refused.
                const Key src = some_key();
                const uint16_t offset = static_cast<uint16_t>(chance(30) ? kOffsetAppend : pick(0, 600));
                const bool text_mode = chance(50);
                // kNothing gives the source reference something to bind to when src is kNoKey.
                static const Bytes kNothing;
                const Bytes& source = src == kNoKey ? kNothing : model(src);
                // The destination is copied by value, while the source stays a reference. This is
                // safe because the model is only changed after the cache call.
                const Bytes dest = key == kNoKey ? Bytes {} : model(key);
                // The insert is refused for the same key, for kNoKey on either side, for an empty
                // source, or when the result would not fit the arena. An empty destination is
                // allowed.
                expected_ok = key != src && key != kNoKey && src != kNoKey && !source.empty()
                    && dest.size() + source.size() <= kArenaBytes;
                if (expected_ok) {
                    after = dest;
                    // kOffsetAppend and any other offset past the end both clamp to an append.
                    const size_t at = std::min<size_t>(offset, dest.size());
                    after.insert(after.begin() + static_cast<long>(at), source.begin(), source.end());
                    // Text mode drops a NUL just before the insertion point and keeps the source
                    // only up to its first NUL. For example, "abc\0" appended with "de\0" inserts
                    // at 4, drops byte 3 and then the NUL at 5, giving "abcde".
                    if (text_mode) {
                        size_t begin = at;
                        if (begin > 0 && after[begin - 1] == 0) {
                            after.erase(after.begin() + static_cast<long>(begin) - 1);
                            --begin;
                        }
                        const auto first_nul = std::find(after.begin() + static_cast<long>(begin),
                            after.begin() + static_cast<long>(begin + source.size()), 0);
                        after.erase(first_nul, after.begin() + static_cast<long>(begin + source.size()));
                    }
                }
                ok = rig.cache.cache_insert(key, src, offset, text_mode);
                if (ok && expected_ok)
                    model(key) = after;
            } else if (op < 88) {
                // A swap always reports success. When either side is kNoKey the model is left
                // unchanged, because the cache must refuse that swap silently.
                const Key other = some_key();
                rig.cache.cache_swap(key, other);
                if (key != kNoKey && other != kNoKey)
                    std::swap(model(key), model(other));
                ok = expected_ok = true;
            } else {
                rig.cache.cache_delete(key);
                if (key != kNoKey)
                    model(key).clear();
                ok = expected_ok = true;
            }

            // A mismatch is tolerated only when an expected success became a failure while the
            // file layer failed. A success where a refusal was expected is always an error.
            if (ok != expected_ok) {
                // Only a failing file layer may turn a success into a failure.
                if (expected_ok && io_failed_since(failures_before)) {
                    ++failed_ops;
                } else {
                    ADD_FAILURE() << "step " << m_step << ": op " << op << " on key " << int(key) << " gave "
                                  << ok;
                    ++m_errors;
                }
            }
            // The alarm count must match exactly, so operations other than a sized get must never
            // alarm, not even when the file layer fails.
            if (rig.alarms() - alarms_before != expected_alarms) {
                ADD_FAILURE() << "step " << m_step << ": alarms " << rig.alarms() - alarms_before;
                ++m_errors;
            }
        }

        // Reads every key, in a new order each time so that the arena's layout
        // keeps changing; a read that the file layer failed must leave the record
        // as it was.
        void check_all()
        {
            // Every key in the table is checked, so keys that are never picked must keep a length
            // of 0.
            for (int key = 0; key < 255; ++key) {
                if (rig.cache.cache_length(static_cast<Key>(key))
                    != m_model[static_cast<size_t>(key)].size()) {
                    ADD_FAILURE() << "step " << m_step << ": key " << key << " has length "
                                  << rig.cache.cache_length(static_cast<Key>(key)) << ", want "
                                  << m_model[static_cast<size_t>(key)].size();
                    ++m_errors;
                }
            }
            std::vector<Key> order = m_keys;
            // The shuffle draws from m_rng, so the seed alone fixes both the operations and the
            // read order.
            std::shuffle(order.begin(), order.end(), m_rng);
            for (Key key : order) {
                const long failures_before = rig.files.failures;
                const CacheView view = rig.cache.cache_get(key);
                // A read may fail only if the file layer failed during it. The record's content is
                // then checked again by the next pass.
                if (!view && !model(key).empty() && !io_failed_since(failures_before)) {
                    ADD_FAILURE() << "step " << m_step << ": key " << int(key) << " could not be read";
                    ++m_errors;
                }
                if (view && model(key).empty()) {
                    ADD_FAILURE() << "step " << m_step << ": key " << int(key) << " should be empty";
                    ++m_errors;
                }
                expect_view(view, key);
            }
        }

        std::mt19937 m_rng;
        std::mt19937 m_fault_rng;
        double m_failure_rate = 0;
        std::vector<Key> m_keys;
        // The model is indexed directly by key; an empty vector stands for an empty key.
        std::array<Bytes, 256> m_model;
        int m_step = 0;
        int m_errors = 0;
    };

    TEST(CacheModel, RandomOperationsMatchAPlainMap)
    {
        // Two seeds, each run for 3000 steps with no faults, so every mismatch is reported as an
        // error.
        for (uint32_t seed : { 1u, 20261212u }) {
            SCOPED_TRACE(seed);
            ModelRun run(seed, 0.0);
            run.run(3000);
            // The run must have worked the spill file hard.
            EXPECT_GT(run.rig.files.writes, 20000);
            // These thresholds prove the run sent records through the spill file many times, not
            // just kept them in the arena.
            EXPECT_GT(run.rig.files.reads, 20000);
            ::testing::Test::RecordProperty(
                "spill_writes_seed_" + std::to_string(seed), std::to_string(run.rig.files.writes));
            ::testing::Test::RecordProperty(
                "spill_reads_seed_" + std::to_string(seed), std::to_string(run.rig.files.reads));
        }
    }

    // With reads, writes and seeks of the spill file failing at random, an
    // operation may fail, but no record ever changes unless the operation
    // succeeded.
    TEST(CacheModel, FailingFileLeavesEveryRecordIntact)
    {
        // With 2% of file operations failing, the thresholds check that failures really happened
        // and that some operations failed because of them.
        ModelRun run(77u, 0.02);
        run.run(3000);
        EXPECT_GT(run.rig.files.failures, 500);
        EXPECT_GT(run.failed_ops, 20);
        ::testing::Test::RecordProperty("io_failures", std::to_string(run.rig.files.failures));
        ::testing::Test::RecordProperty("failed_ops", std::to_string(run.failed_ops));
    }

} // namespace
} // namespace tavo::storage::testing
