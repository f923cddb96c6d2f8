// The cache allocates its arena and tables when it opens and never again:
// every operation works in place. A counting global operator new watches the
// heap while thousands of operations send records to the file and back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "storage/cache_rig.h"
#include "support/counting_allocator.h"

using tavo::test_support::g_allocations;

namespace tavo::storage::testing {
namespace {

    TEST(CacheAllocation, NoAllocationAfterOpen)
    {
        CacheRig rig(false);
        rig.files.reserve_bytes = 1 << 20; // the fake file's own buffer must not grow either
        rig.speaker.keep_log = false;

        const long before_open = g_allocations.load();
        ASSERT_TRUE(rig.cache.cache_open(kArenaBytes));
        EXPECT_GT(g_allocations.load(), before_open) << "the counter sees the arena";

        const long after_open = g_allocations.load();
        // A fixed-seed mix of every operation over sizes up to the arena's, with
        // no heap use of its own (no gtest assertions inside the loop).
        uint32_t state = 12345;
        auto next = [&state](uint32_t bound) {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) % bound;
        };
        long results = 0;
        for (int i = 0; i < 20000; ++i) {
            const Key key = static_cast<Key>(next(64));
            const Key other = static_cast<Key>(next(64));
            switch (next(6)) {
            case 0: {
                const uint16_t size = static_cast<uint16_t>(next(10) == 0 ? 1 + next(6144) : 1 + next(700));
                const CacheView view = rig.cache.cache_get(key, nullptr, size);
                if (view)
                    view[0] = static_cast<uint8_t>(i);
                results += view ? 1 : 0;
                break;
            }
            case 1:
                results += rig.cache.cache_get(key, "some text", 0) ? 1 : 0;
                break;
            case 2:
                results += rig.cache.cache_get(key) ? 1 : 0;
                break;
            case 3:
                results += rig.cache.cache_cut(
                    key, static_cast<uint16_t>(next(300)), static_cast<uint16_t>(1 + next(300)));
                break;
            case 4:
                results += rig.cache.cache_insert(key, other, kOffsetAppend, next(2) == 0);
                break;
            case 5:
                if (next(4) == 0)
                    rig.cache.cache_delete(key);
                else
                    rig.cache.cache_swap(key, other);
                break;
            }
        }
        const long during = g_allocations.load() - after_open;
        EXPECT_EQ(during, 0);
        EXPECT_GT(results, 10000);
        EXPECT_GT(rig.files.writes, 1000) << "records went to the file and back";
        EXPECT_GT(rig.files.reads, 1000);
    }

} // namespace
} // namespace tavo::storage::testing
