// The command text in cache record 0: growth in 256-byte steps up to 4096,
// the emergency buffer, and fetching the record again after it moved.
#include <gtest/gtest.h>

#include <string>

#include "storage/cache_rig.h"
#include "terminal/command_text.h"

namespace tavo::terminal {
namespace {

    using storage::kKeyCommandText;
    using storage::testing::Bytes;
    using storage::testing::CacheRig;

    // Appends without checking each result and returns the whole text, not just the new bytes.
    std::string appended(CommandText& text, int count, char byte = 'a')
    {
        for (int i = 0; i < count; ++i) {
            text.cmdbuf_append(static_cast<uint8_t>(byte));
        }
        return std::string(text.text());
    }

    // Reset takes record 0 at 256 bytes and writes the NUL at its start; the record itself may be
    // longer than asked.
    TEST(CommandText, ResetTakesTheRecordAt256)
    {
        CacheRig rig;
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        EXPECT_EQ(text.capacity(), 256);
        EXPECT_EQ(text.length(), 0);
        EXPECT_FALSE(text.on_emergency_buffer());
        EXPECT_GE(rig.cache.cache_length(kKeyCommandText), 256);
        EXPECT_EQ(rig.read(kKeyCommandText)[0], 0);
    }

    // Growth comes when two bytes would be left: after 254 bytes 256 - 254 = 2, so capacity rises
    // by 256 to 512.
    TEST(CommandText, GrowsBy256WhenTwoBytesAreLeft)
    {
        CacheRig rig;
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        EXPECT_EQ(appended(text, 253), std::string(253, 'a'));
        EXPECT_EQ(text.capacity(), 256);
        EXPECT_TRUE(text.cmdbuf_append('b')); // the 254th byte leaves two: grow
        EXPECT_EQ(text.capacity(), 512);
        EXPECT_GE(rig.cache.cache_length(kKeyCommandText), 512);
        EXPECT_EQ(text.text(), std::string(253, 'a') + "b");
        const Bytes record = rig.read(kKeyCommandText);
        // The record keeps the text NUL-terminated: 254 bytes, then 0 at index 254.
        EXPECT_EQ(record[254], 0) << "NUL after the text";
    }

    TEST(CommandText, FullAt4094Bytes)
    {
        CacheRig rig;
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        for (int i = 0; i < CommandText::kMaxLength - 1; ++i) {
            ASSERT_TRUE(text.cmdbuf_append('a')) << i;
        }
        // The byte that reaches kMaxLength is stored but reported false; later bytes are refused.
        EXPECT_FALSE(text.cmdbuf_append('z')) << "the byte that fills the text";
        EXPECT_EQ(text.length(), CommandText::kMaxLength);
        EXPECT_EQ(text.text().back(), 'z') << "stays stored";
        EXPECT_FALSE(text.cmdbuf_append('y'));
        EXPECT_EQ(text.length(), CommandText::kMaxLength) << "a full text takes nothing more";
        EXPECT_EQ(text.capacity(), CommandText::kMaxCapacity);
        EXPECT_EQ(rig.cache.cache_length(kKeyCommandText), CommandText::kMaxCapacity);
        // Filling the text raises no alarm, unlike the failed reset below.
        EXPECT_EQ(rig.alarms(), 0);

        text.cmdbuf_reset();
        EXPECT_EQ(text.capacity(), 256);
        EXPECT_EQ(text.length(), 0);
        EXPECT_TRUE(text.cmdbuf_append('a'));
    }

    TEST(CommandText, EmergencyBufferWhenTheCacheHasNoRoom)
    {
        CacheRig rig(false); // closed: every request fails
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        EXPECT_TRUE(text.on_emergency_buffer());
        // With the cache closed, reset falls back to a 4-byte buffer and raises an alarm.
        EXPECT_EQ(text.capacity(), 4);
        EXPECT_GE(rig.alarms(), 1);
        EXPECT_TRUE(text.cmdbuf_append('a'));
        // The same two-left rule: 'b' leaves 2 of 4, growth fails, so 'b' is kept but reported
        // false, and 'c' is dropped.
        EXPECT_FALSE(text.cmdbuf_append('b'));
        EXPECT_FALSE(text.cmdbuf_append('c'));
        EXPECT_EQ(text.text(), "ab");
        text.cmdbuf_refresh();
        EXPECT_EQ(text.text(), "ab") << "the emergency buffer is not in the cache";

        // Once the cache works again, the next reset goes back to it.
        ASSERT_TRUE(rig.cache.cache_open(storage::kArenaBytes));
        text.cmdbuf_reset();
        EXPECT_FALSE(text.on_emergency_buffer());
        EXPECT_EQ(text.capacity(), 256);
    }

    TEST(CommandText, FailedGrowthKeepsTheOldCapacity)
    {
        CacheRig rig;
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        // The rest of the arena is taken and the spill file refuses writes, so
        // record 0 cannot grow in place nor move out.
        ASSERT_TRUE(rig.write(7, Bytes(storage::kArenaBytes - 256 - 16, 0x77)));
        rig.files.fail_io = [](auto) { return true; };
        // Marking stale makes the next append fetch record 0 anew before writing.
        text.mark_stale();
        appended(text, 253);
        // The 254th byte needs growth, which fails: it is kept, reported false, and capacity stays
        // 256.
        EXPECT_FALSE(text.cmdbuf_append('b'));
        EXPECT_EQ(text.capacity(), 256);
        EXPECT_EQ(text.length(), 254);
        EXPECT_EQ(text.text().back(), 'b');
        EXPECT_FALSE(text.cmdbuf_append('c'));
        EXPECT_EQ(text.length(), 254);
        rig.files.fail_io = nullptr;
        EXPECT_EQ(rig.read(7), Bytes(storage::kArenaBytes - 256 - 16, 0x77))
            << "the other record is untouched";
    }

    TEST(CommandText, RefreshFollowsTheRecordIntoTheFileAndBack)
    {
        CacheRig rig;
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        appended(text, 300, 'q');
        ASSERT_TRUE(rig.write(7, Bytes(3000, 0x77)));
        ASSERT_TRUE(rig.write(6, Bytes(3000, 0x66)));
        // Two 3000-byte records push record 0 out to the spill file.
        EXPECT_EQ(rig.cache.residence(kKeyCommandText), storage::Residence::file);
        // Refresh fetches the record from wherever it now lives, so the text is intact and appends
        // continue.
        text.cmdbuf_refresh();
        EXPECT_EQ(text.text(), std::string(300, 'q'));
        EXPECT_TRUE(text.cmdbuf_append('r'));
        EXPECT_EQ(text.text(), std::string(300, 'q') + "r");
    }

    TEST(CommandText, StaleTextIsFetchedBeforeTheNextAccess)
    {
        CacheRig rig;
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        appended(text, 10, 'q');
        ASSERT_TRUE(rig.write(7, Bytes(3000, 0x77)));
        ASSERT_TRUE(rig.write(6, Bytes(3000, 0x66)));
        // No refresh here: the stale mark alone makes the append fetch the moved record first.
        text.mark_stale();
        EXPECT_TRUE(text.cmdbuf_append('r'));
        EXPECT_EQ(text.text(), std::string(10, 'q') + "r");
    }

    TEST(CommandText, RefreshEmptiesTheTextWhenTheRecordIsGone)
    {
        CacheRig rig;
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        appended(text, 10);
        rig.cache.cache_delete(kKeyCommandText);
        // With record 0 deleted, refresh starts over as reset does: empty text at capacity 256.
        text.cmdbuf_refresh();
        EXPECT_EQ(text.length(), 0);
        EXPECT_EQ(text.capacity(), 256);
        EXPECT_TRUE(text.cmdbuf_append('x'));
        EXPECT_EQ(text.text(), "x");
    }

    // A mouse field cuts the front of record 0 off; the text must not then be
    // written past the record's new end.
    TEST(CommandText, RefreshAfterTheRecordWasCutGrowsItBack)
    {
        CacheRig rig;
        CommandText text(rig.cache);
        text.cmdbuf_reset();
        appended(text, 300);
        ASSERT_EQ(text.capacity(), 512);
        ASSERT_TRUE(rig.cache.cache_cut(kKeyCommandText, 0, 400));
        // Refresh finds the cut record shorter than the capacity and grows it back to at least
        // 512, so 200 more bytes fit: 300 + 200 = 500.
        text.cmdbuf_refresh();
        EXPECT_GE(rig.cache.cache_length(kKeyCommandText), 512);
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(text.cmdbuf_append('z'));
        }
        EXPECT_EQ(text.length(), 500);
    }

} // namespace
} // namespace tavo::terminal
