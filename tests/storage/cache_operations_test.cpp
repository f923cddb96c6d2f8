// The cache's operations on small records: the cases callers rely on, each
// table row starting from a fresh cache.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "storage/cache_rig.h"

namespace tavo::storage::testing {
namespace {

    constexpr Key kKey = 20;
    constexpr Key kOther = 21;

    // Records are compared as text so that a failed EXPECT_EQ prints readably. NUL shows as \0,
    // and an empty key shows as "(empty key)".
    std::string show(const std::optional<Bytes>& bytes)
    {
        if (!bytes)
            return "(empty key)";
        // Long records show as their length, head and a checksum.
        std::string out;
        uint32_t sum = 0;
        for (size_t i = 0; i < bytes->size(); ++i) {
            const uint8_t b = (*bytes)[i];
            // The checksum wraps modulo 2^32 and tells apart long records whose first 32 bytes are
            // equal.
            sum = sum * 31 + b;
            if (i < 32)
                out += b == 0 ? std::string("\\0") : std::string(1, static_cast<char>(b));
        }
        if (bytes->size() > 32)
            out = std::to_string(bytes->size()) + " bytes: " + out + "... sum " + std::to_string(sum);
        return out;
    }

    const Bytes kTen = bytes_of("0123456789");

    TEST(CacheGet, SizesTextsAndRefusals)
    {
        // In before and after, nullopt means the key holds nothing.
        struct Case {
            const char* name;
            std::optional<Bytes> before;
            const char* text;
            uint16_t min_size;
            bool ok;
            std::optional<Bytes> after; // nullopt: key empty afterwards
            int alarms;
        };
        // Sizes and texts only grow a record and fill it with zeros. Asking for more than the
        // arena's 6144 bytes is refused with one alarm, and the record is kept.
        const Case cases[] = {
            { "plain read of an empty key", std::nullopt, nullptr, 0, false, std::nullopt, 0 },
            { "plain read", kTen, nullptr, 0, true, kTen, 0 },
            { "text on an empty key", std::nullopt, "abc", 0, true, Bytes { 'a', 'b', 'c', 0 }, 0 },
            { "text never shrinks a record", kTen, "abc", 0, true,
                Bytes { 'a', 'b', 'c', 0, '4', '5', '6', '7', '8', '9' }, 0 },
            { "size below the text", std::nullopt, "abc", 2, true, Bytes { 'a', 'b', 'c', 0 }, 0 },
            { "size above the text", std::nullopt, "ab", 5, true, Bytes { 'a', 'b', 0, 0, 0 }, 0 },
            { "size on an empty key reads as zeros", std::nullopt, nullptr, 5, true, Bytes(5, 0), 0 },
            { "smaller size leaves the record", kTen, nullptr, 4, true, kTen, 0 },
            { "growth keeps the bytes and adds zeros", kTen, nullptr, 20, true,
                [] {
                    Bytes b = kTen;
                    b.resize(20, 0);
                    return b;
                }(),
                0 },
            { "the whole arena", std::nullopt, nullptr, 6144, true, Bytes(6144, 0), 0 },
            { "more than the arena", kTen, nullptr, 6145, false, kTen, 1 },
            { "more than the arena, empty key", std::nullopt, nullptr, 6145, false, std::nullopt, 1 },
            { "empty text", std::nullopt, "", 0, true, Bytes { 0 }, 0 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            CacheRig rig;
            if (c.before) {
                ASSERT_TRUE(rig.write(kKey, *c.before));
            }
            const CacheView view = rig.cache.cache_get(kKey, c.text, c.min_size);
            EXPECT_EQ(static_cast<bool>(view), c.ok);
            if (view) {
                // A returned view always spans exactly the record's stored length.
                EXPECT_EQ(view.size(), rig.cache.cache_length(kKey));
            }
            EXPECT_EQ(rig.alarms(), c.alarms);
            const Bytes now = rig.read(kKey);
            // A zero length is shown as an empty key, so an empty key and an empty read compare
            // the same way.
            EXPECT_EQ(show(rig.cache.cache_length(kKey) ? std::optional(now) : std::nullopt), show(c.after));
        }
    }

    TEST(CacheCut, OffsetsAndCounts)
    {
        struct Case {
            std::optional<Bytes> before;
            uint16_t offset;
            uint16_t count;
            bool ok;
            std::optional<Bytes> after;
        };
        // Cutting at or past the end succeeds without a change, and removing every byte empties
        // the key. For example, offset 2 with count 3 removes "234", leaving "0156789".
        const Case cases[] = {
            { kTen, 3, kCountToEnd, true, bytes_of("012") },
            { kTen, 10, 1, true, kTen }, // at the end: nothing to do
            { kTen, 200, 5, true, kTen }, { kTen, 0, 10, true, std::nullopt }, // all of it: the key is empty
            { kTen, 0, kCountToEnd, true, std::nullopt }, { kTen, 2, 3, true, bytes_of("0156789") },
            { kTen, 9, 1, true, bytes_of("012345678") }, { kTen, 0, 1, true, bytes_of("123456789") },
            { kTen, 7, 3, true, bytes_of("0123456") },
            { kTen, 0, 0, false, kTen }, // a count below 1 is refused
            { kTen, 0, 0x8000, false, kTen }, // negative as a 16-bit count
            { kTen, 0, 0xFFFF, false, kTen }, { std::nullopt, 0, 1, false, std::nullopt }, // empty key
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(
                ::testing::Message() << show(c.before) << " cut at " << c.offset << " count " << c.count);
            CacheRig rig;
            if (c.before) {
                ASSERT_TRUE(rig.write(kKey, *c.before));
            }
            EXPECT_EQ(rig.cache.cache_cut(kKey, c.offset, c.count), c.ok);
            const Bytes now = rig.read(kKey);
            EXPECT_EQ(show(rig.cache.cache_length(kKey) ? std::optional(now) : std::nullopt), show(c.after));
            // Cut refuses bad counts without an alarm.
            EXPECT_EQ(rig.alarms(), 0);
        }
    }

    TEST(CacheInsert, OffsetsTextModeAndRefusals)
    {
        struct Case {
            const char* name;
            std::optional<Bytes> dest;
            std::optional<Bytes> src;
            uint16_t offset;
            bool text_mode;
            bool ok;
            std::optional<Bytes> after;
        };
        const Bytes abc0 { 'a', 'b', 'c', 0 };
        const Bytes de0 { 'd', 'e', 0 };
        // Text mode drops the destination's trailing NUL and keeps the source only up to its first
        // NUL. An insert that leaves nothing still succeeds, with the key staying empty.
        const Case cases[] = {
            { "append", bytes_of("ABC"), bytes_of("de"), kOffsetAppend, false, true, bytes_of("ABCde") },
            { "into an empty key: a copy", std::nullopt, bytes_of("de"), kOffsetAppend, false, true,
                bytes_of("de") },
            { "an empty key ignores the offset", std::nullopt, bytes_of("de"), 5, false, true,
                bytes_of("de") },
            { "at the front", bytes_of("abc"), bytes_of("de"), 0, false, true, bytes_of("deabc") },
            { "in the middle", bytes_of("abc"), bytes_of("de"), 1, false, true, bytes_of("adebc") },
            { "past the end appends", bytes_of("abc"), bytes_of("de"), 100, false, true, bytes_of("abcde") },
            { "binary mode keeps NULs", abc0, de0, kOffsetAppend, false, true,
                Bytes { 'a', 'b', 'c', 0, 'd', 'e', 0 } },
            { "text append drops both NULs", abc0, de0, kOffsetAppend, true, true, bytes_of("abcde") },
            { "text insert drops the source NUL", bytes_of("abcXYZ"), de0, 3, true, true,
                bytes_of("abcdeXYZ") },
            { "text insert stops at the first NUL", bytes_of("abc"), Bytes { 'd', 0, 'e' }, 1, true, true,
                bytes_of("adbc") },
            { "text insert of a bare NUL", bytes_of("abc"), Bytes { 0 }, kOffsetAppend, true, true,
                bytes_of("abc") },
            { "text insert of a bare NUL into an empty key", std::nullopt, Bytes { 0 }, 0, true, true,
                std::nullopt },
            { "text without NULs is kept whole", bytes_of("ab"), bytes_of("cd"), kOffsetAppend, true, true,
                bytes_of("abcd") },
            { "empty source", bytes_of("abc"), std::nullopt, 0, false, false, bytes_of("abc") },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            CacheRig rig;
            if (c.dest) {
                ASSERT_TRUE(rig.write(kKey, *c.dest));
            }
            if (c.src) {
                ASSERT_TRUE(rig.write(kOther, *c.src));
            }
            EXPECT_EQ(rig.cache.cache_insert(kKey, kOther, c.offset, c.text_mode), c.ok);
            const Bytes now = rig.read(kKey);
            EXPECT_EQ(show(rig.cache.cache_length(kKey) ? std::optional(now) : std::nullopt), show(c.after));
            // An insert copies: the source key must be unchanged whether the insert succeeds or
            // not.
            EXPECT_EQ(rig.read(kOther), c.src.value_or(Bytes {})) << "the source is left alone";
            EXPECT_EQ(rig.alarms(), 0);
        }
    }

    TEST(CacheInsert, RefusesTheSameKeyAndNoKey)
    {
        CacheRig rig;
        ASSERT_TRUE(rig.write(kKey, bytes_of("abc")));
        // Each refusal leaves the destination's bytes as they were.
        EXPECT_FALSE(rig.cache.cache_insert(kKey, kKey, 0, false));
        EXPECT_FALSE(rig.cache.cache_insert(kNoKey, kKey, 0, false));
        EXPECT_FALSE(rig.cache.cache_insert(kKey, kNoKey, 0, false));
        EXPECT_EQ(rig.read(kKey), bytes_of("abc"));
    }

    TEST(CacheSwap, ExchangesRecordsAndKeepsViews)
    {
        CacheRig rig;
        ASSERT_TRUE(rig.write(kKeyRegionTable, bytes_of("regions")));
        ASSERT_TRUE(rig.write(kKeySavedRegionTable, bytes_of("saved")));

        const CacheView view = rig.cache.cache_get(kKeyRegionTable);
        // A swap exchanges which key owns which record without copying, so the earlier view stays
        // valid and still shows "regions".
        rig.cache.cache_swap(kKeyRegionTable, kKeySavedRegionTable);
        // No bytes moved: the view taken before the swap still shows them.
        EXPECT_EQ(Bytes(view.bytes().begin(), view.bytes().end()), bytes_of("regions"));
        // Key kKeyRegionTable now holds the 5-byte "saved".
        EXPECT_EQ(rig.cache.cache_length(kKeyRegionTable), 5);
        EXPECT_EQ(rig.read(kKeyRegionTable), bytes_of("saved"));
        EXPECT_EQ(rig.read(kKeySavedRegionTable), bytes_of("regions"));

        rig.cache.cache_swap(kKeyRegionTable, kKeySavedRegionTable);
        EXPECT_EQ(rig.read(kKeyRegionTable), bytes_of("regions"));
        EXPECT_EQ(rig.read(kKeySavedRegionTable), bytes_of("saved"));

        // With an empty key, the record simply changes hands; kNoKey is refused.
        rig.cache.cache_swap(kKeyRegionTable, kKeyDeferredQuery);
        EXPECT_EQ(rig.cache.cache_length(kKeyRegionTable), 0);
        EXPECT_EQ(rig.read(kKeyDeferredQuery), bytes_of("regions"));
        // A swap with kNoKey is a no-op and keeps the record where it was.
        rig.cache.cache_swap(kKeyDeferredQuery, kNoKey);
        EXPECT_EQ(rig.read(kKeyDeferredQuery), bytes_of("regions"));
    }

    TEST(CacheDelete, EmptiesTheKeyOnly)
    {
        CacheRig rig;
        ASSERT_TRUE(rig.write(kKey, bytes_of("abc")));
        ASSERT_TRUE(rig.write(kOther, bytes_of("def")));
        // Deleting twice, and deleting kNoKey, are both harmless and sound no alarm.
        rig.cache.cache_delete(kKey);
        rig.cache.cache_delete(kKey);
        rig.cache.cache_delete(kNoKey);
        EXPECT_EQ(rig.cache.cache_length(kKey), 0);
        EXPECT_FALSE(rig.cache.cache_get(kKey));
        EXPECT_EQ(rig.read(kOther), bytes_of("def"));
        EXPECT_EQ(rig.alarms(), 0);
    }

    // A closed cache holds nothing; the operations that would change a record
    // sound the alarm, and so does a read that asked for a size.
    TEST(CacheClosed, EveryOperationIsRefused)
    {
        // alarms is the count the operation must sound on a closed cache.
        struct Case {
            const char* name;
            std::function<bool(Cache&)> op; // true when the operation reported success
            int alarms;
        };
        const Case cases[] = {
            { "plain get", [](Cache& c) { return static_cast<bool>(c.cache_get(kKey)); }, 0 },
            { "get with size", [](Cache& c) { return static_cast<bool>(c.cache_get(kKey, nullptr, 4)); }, 1 },
            { "get with text", [](Cache& c) { return static_cast<bool>(c.cache_get(kKey, "abc", 0)); }, 0 },
            { "length", [](Cache& c) { return c.cache_length(kKey) != 0; }, 0 },
            { "delete",
                [](Cache& c) {
                    c.cache_delete(kKey);
                    return false;
                },
                1 },
            { "cut", [](Cache& c) { return c.cache_cut(kKey, 0, 1); }, 1 },
            { "insert", [](Cache& c) { return c.cache_insert(kKey, kOther, 0, false); }, 1 },
            { "swap",
                [](Cache& c) {
                    c.cache_swap(kKey, kOther);
                    return false;
                },
                0 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Each operation runs both on a cache that was never opened and on one closed after
            // holding a record. The record must be gone after close.
            for (bool opened_before : { false, true }) {
                CacheRig rig(false);
                if (opened_before) {
                    ASSERT_TRUE(rig.cache.cache_open(kArenaBytes));
                    ASSERT_TRUE(rig.write(kKey, bytes_of("abc")));
                    rig.cache.cache_close();
                }
                EXPECT_FALSE(c.op(rig.cache));
                EXPECT_EQ(rig.alarms(), c.alarms);
                EXPECT_EQ(rig.cache.cache_length(kKey), 0);
            }
        }
    }

    TEST(CacheSpill, FillingTheArenaSendsTheLowestRecordsToTheFile)
    {
        CacheRig rig;
        // Ten 1000-byte records: the arena holds six of them at most.
        auto pattern = [](int n) {
            Bytes b(1000);
            for (size_t i = 0; i < b.size(); ++i)
                b[i] = static_cast<uint8_t>(n * 31 + i * 7);
            return b;
        };
        for (int n = 0; n < 10; ++n)
            ASSERT_TRUE(rig.write(static_cast<Key>(100 + n), pattern(n)));

        // Six fit; each further record sent the lowest one in the arena away.
        int in_file = 0;
        for (int n = 0; n < 10; ++n)
            in_file += rig.cache.residence(static_cast<Key>(100 + n)) == Residence::file ? 1 : 0;
        // Four were spilled and the newest is still in the arena.
        EXPECT_EQ(in_file, 4);
        EXPECT_EQ(rig.cache.residence(109), Residence::arena);
        ASSERT_TRUE(rig.files.contents(rig.cache.spill_path()));
        // The spill file must hold at least the four spilled 1000-byte records.
        EXPECT_GE(rig.files.contents(rig.cache.spill_path())->size(), 4000u);

        // Each read brings its record back into the arena and forces others out, so three rounds
        // send every record through the file repeatedly.
        for (int round = 0; round < 3; ++round) {
            for (int n = 0; n < 10; ++n) {
                SCOPED_TRACE(n);
                EXPECT_EQ(rig.read(static_cast<Key>(100 + n)), pattern(n));
                EXPECT_EQ(rig.cache.residence(static_cast<Key>(100 + n)), Residence::arena);
            }
        }
        EXPECT_EQ(rig.alarms(), 0);
    }

    // A record as large as the whole arena leaves it when anything else needs
    // room, and must still be able to come back.
    TEST(CacheSpill, WholeArenaRecordTravelsBothWays)
    {
        CacheRig rig;
        Bytes big(kArenaBytes);
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<uint8_t>(i * 5 + 1);
        ASSERT_TRUE(rig.write(kKeyFontCopyBuffer, big));
        // The tiny record still needs room, so the whole-arena record has to go to the file.
        ASSERT_TRUE(rig.write(kKeyCommandText, bytes_of("cmd")));
        EXPECT_EQ(rig.cache.residence(kKeyFontCopyBuffer), Residence::file);

        EXPECT_EQ(rig.read(kKeyFontCopyBuffer), big);
        // Bringing the large record back fills the arena, so the small one must leave in turn.
        EXPECT_EQ(rig.cache.residence(kKeyCommandText), Residence::file);
        EXPECT_EQ(rig.read(kKeyCommandText), bytes_of("cmd"));
        EXPECT_EQ(rig.read(kKeyFontCopyBuffer), big);
        EXPECT_EQ(rig.alarms(), 0);
    }

    // A record the arena cannot hold however much is spilled: refused, and the
    // key keeps what it held.
    TEST(CacheSpill, RecordLargerThanTheArenaIsNeverMet)
    {
        CacheRig rig;
        ASSERT_TRUE(rig.write(kKey, kTen));
        // 6145 bytes can never fit: refused with an alarm, and the record stays intact.
        EXPECT_FALSE(rig.cache.cache_get(kKey, nullptr, 6145));
        EXPECT_EQ(rig.alarms(), 1);
        EXPECT_EQ(rig.read(kKey), kTen);

        const std::string long_text(6144, 'x'); // 6145 bytes with its NUL
        // The text needs 6145 bytes with its NUL; it is refused without an alarm because no size
        // was given.
        EXPECT_FALSE(rig.cache.cache_get(kKey, long_text.c_str(), 0));
        EXPECT_EQ(rig.alarms(), 1) << "no size was asked for";
        EXPECT_EQ(rig.read(kKey), kTen);

        // Growth by insertion past the arena is refused the same way.
        ASSERT_TRUE(rig.write(kOther, Bytes(6140, 'y')));
        // 10 + 6140 = 6150 bytes would not fit, so the insert is refused and both keys keep their
        // bytes.
        EXPECT_FALSE(rig.cache.cache_insert(kKey, kOther, kOffsetAppend, false));
        EXPECT_EQ(rig.read(kKey), kTen);
        EXPECT_EQ(rig.read(kOther), Bytes(6140, 'y'));
    }

    // The spill file's address space ends a little under 1 MB past the arena;
    // beyond that requests fail and every record already stored stays intact.
    TEST(CacheSpill, TheFileBoundRefusesAndKeepsEveryRecord)
    {
        CacheRig rig;
        auto pattern = [](int n) {
            Bytes b(6000);
            for (size_t i = 0; i < b.size(); ++i)
                b[i] = static_cast<uint8_t>(n + i * 13);
            return b;
        };
        int stored = 0;
        // Records are written until one is refused.
        for (; stored < 254; ++stored) {
            if (!rig.write(static_cast<Key>(stored), pattern(stored)))
                break;
        }
        // 170 records of 6000 bytes (6016 with padding) fill 0xFFFE0 bytes.
        EXPECT_GT(stored, 160);
        EXPECT_LT(stored, 254);
        // Exactly one alarm is sounded over the whole fill.
        EXPECT_EQ(rig.alarms(), 1);
        // The refused key is left empty.
        EXPECT_EQ(rig.cache.cache_length(static_cast<Key>(stored)), 0);
        for (int n = 0; n < stored; n += 7) {
            SCOPED_TRACE(n);
            // Reading may need room that the full file cannot give; then the
            // record stays where it is, whole.
            const Bytes now = rig.read(static_cast<Key>(n));
            if (!now.empty()) {
                EXPECT_EQ(now, pattern(n));
            }
            // Whether or not the read found room, the length still reports the whole record.
            EXPECT_EQ(rig.cache.cache_length(static_cast<Key>(n)), 6000);
        }
        // Freeing records makes room again.
        for (int n = 0; n < 20; ++n)
            rig.cache.cache_delete(static_cast<Key>(n));
        // After 20 records are deleted, the freed space lets every sampled record be read back.
        for (int n = 20; n < stored; n += 3) {
            SCOPED_TRACE(n);
            EXPECT_EQ(rig.read(static_cast<Key>(n)), pattern(n));
        }
    }

    TEST(CacheView, EveryChangingOperationInvalidatesViews)
    {
#ifdef NDEBUG
        // Stale views are only detected in debug builds, so release builds skip this test.
        GTEST_SKIP() << "views are checked in debug builds";
#else
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        CacheRig rig;
        ASSERT_TRUE(rig.write(kKey, kTen));
        const CacheView view = rig.cache.cache_get(kKey);
        ASSERT_TRUE(view);
        EXPECT_EQ(view[3], '3');
        // length and swap leave views valid.
        EXPECT_EQ(rig.cache.cache_length(kOther), 0);
        // A length query and a swap between two other keys leave the view valid.
        rig.cache.cache_swap(kOther, 30);
        EXPECT_EQ(view.size(), 10);

        // Any get invalidates existing views, even a plain get of an empty key that returns
        // nothing; using the old view must then abort.
        rig.cache.cache_get(kOther);
        EXPECT_DEATH((void)view.data(), "");
        EXPECT_DEATH((void)view.size(), "");
        EXPECT_TRUE(rig.cache.cache_get(kKey)) << "a fresh view is fine";
#endif
    }

} // namespace
} // namespace tavo::storage::testing
