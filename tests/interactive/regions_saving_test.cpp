// Mouse regions saved in work files and restored: the table, each region's
// data, the default region and the deferred query; damaged or missing files
// leave the regions as they are.
#include <gtest/gtest.h>

#include <functional>

#include "interactive/regions_rig.h"

namespace tavo::interactive::regions_test {
namespace {

    using storage::testing::bytes_of;
    using Io = storage::testing::MemoryFileSystem::Io;

    // The regions rig with work files, open to the case tables below.
    class RegionsSaving : public RegionsTest {
    public:
        // Without work files, regions_save and regions_restore would have nowhere to write and
        // nowhere to read.
        RegionsSaving() { regions.set_work_files(cache_rig.work_files); }
        // An empty body makes the fixture a concrete class, so the case table can build a fresh
        // RegionsSaving directly for each case.
        void TestBody() override { }

        // Turns a short tag such as "MFF" or "44" into the full path of that work file.
        std::string work_path(const std::string& tag) const
        {
            return cache_rig.work_files.path_of(storage::work_file_name(tag));
        }
        // ASSERT_TRUE returns only from this helper if the open fails, so the calling case goes on
        // but is already marked failed.
        void replace_file(const std::string& tag, const Bytes& bytes)
        {
            auto file = cache_rig.files.open(
                work_path(tag), platform::OpenMode::create, platform::Share::deny_none);
            ASSERT_TRUE(file);
            file->write(bytes);
        }
        // Two regions, the second the Enter default, and a waiting query.
        void two_regions_saved()
        {
            mouse_ready();
            add_named(rect(10, 10, 100, 100), "FIRST");
            // Flag 1 makes SECOND the Enter default, which is saved as region index 1.
            add_named(rect(200, 10, 300, 100), "SECOND", 1);
            // A waiting query, state 1 with text LATER, so the save also has to write the deferred
            // query files.
            regions.set_deferred_query_state(1);
            cache_rig.write(storage::kKeyDeferredQuery, bytes_of(std::string("LATER") + '\0'));
            regions.regions_save('F');
        }
        // What the page holds when the saved regions are asked back.
        void page_region()
        {
            // The saved regions are removed, and PAGE sits where no saved region lies, at 400..500
            // by 200..300.
            regions.regions_kill(false);
            // A click at (450, 250) answers PAGE only when a restore leaves the page's table in
            // place.
            add_named(rect(400, 200, 500, 300), "PAGE");
        }
        std::vector<std::string> clicks_answered(std::initializer_list<std::pair<int, int>> points)
        {
            // Only the texts of these clicks come back, not those of earlier calls.
            query.calls.clear();
            for (const auto& [x, y] : points)
                click(x, y);
            return query.texts();
        }

        using RegionsTest::cache;
        using RegionsTest::cache_rig;
        using RegionsTest::query;
        using RegionsTest::regions;
    };

    TEST_F(RegionsSaving, RestoredRegionsAnswerClicksAsBefore)
    {
        two_regions_saved();
        // One file each for the table, the data of regions 44 and 45, the default record, and the
        // deferred query text.
        for (const char* tag : { "MFF", "44", "45", "EDF", "DQF" })
            EXPECT_TRUE(cache_rig.files.exists(work_path(tag))) << tag;

        regions.regions_kill(false);
        ASSERT_EQ(regions.region_count(), 0);
        // regions_kill(false) also clears the deferred query state, so a state of 1 after the
        // restore can only come from the files.
        ASSERT_EQ(regions.deferred_query_state(), 0);
        regions.regions_restore('F');

        ASSERT_EQ(regions.region_count(), 2);
        EXPECT_EQ(regions.default_region(), 1);
        EXPECT_EQ(regions.deferred_query_state(), 1);
        EXPECT_EQ(cache_rig.read(storage::kKeyDeferredQuery), bytes_of(std::string("LATER") + '\0'));
        // (250, 50) lies inside SECOND and (20, 20) inside FIRST, so the clicks prove each region
        // got its own text back.
        EXPECT_EQ(
            clicks_answered({ { 250, 50 }, { 20, 20 } }), (std::vector<std::string> { "SECOND", "FIRST" }));
        // A click outside them runs the waiting query.
        EXPECT_EQ(clicks_answered({ { 600, 300 } }), (std::vector<std::string> { "LATER" }));
    }

    // Whatever a save of fewer regions, or none, did not write must not come
    // back from an older save under the same slot.
    TEST_F(RegionsSaving, ALaterSaveReplacesEveryFileOfAnEarlierOne)
    {
        two_regions_saved();
        regions.regions_kill(false);
        // The second save has one region and no waiting query, so it writes fewer files than the
        // first.
        add_named(rect(10, 10, 100, 100), "ONLY");
        regions.regions_save('F');
        page_region();
        regions.regions_restore('F');
        ASSERT_EQ(regions.region_count(), 1);
        // State 0 shows the restore ignored the query text left from the earlier save.
        EXPECT_EQ(regions.deferred_query_state(), 0) << "the earlier query text stays behind";
        EXPECT_EQ(clicks_answered({ { 20, 20 } }), (std::vector<std::string> { "ONLY" }));

        regions.regions_kill(false);
        // Saving an empty table still replaces the one-region save under 'F'.
        regions.regions_save('F');
        page_region();
        regions.regions_restore('F');
        // Nothing came back to replace PAGE, so the page's single region stays.
        EXPECT_EQ(regions.region_count(), 1);
        EXPECT_EQ(clicks_answered({ { 450, 250 } }), (std::vector<std::string> { "PAGE" }))
            << "an empty table saved leaves the page's regions";
    }

    TEST_F(RegionsSaving, DamagedMissingOrUnreadableFilesKeepWhatTheyCannotGiveBack)
    {
        struct Case {
            const char* name;
            std::function<void(RegionsSaving&)> damage;
            std::vector<std::string> answers; // clicks on FIRST, SECOND and PAGE
            // -1 means no default region is set.
            int default_after;
            int query_state_after;
        };
        const std::vector<std::string> saved { "FIRST", "SECOND" };
        const std::vector<std::string> page { "PAGE" };
        // The expectations show that a table cut short loses the page only if at least one saved
        // region can be read; a region whose data is missing is kept with an empty text.
        const Case cases[] = {
            { "nothing damaged", [](RegionsSaving&) {}, saved, 1, 1 },
            { "no table", [](RegionsSaving& t) { t.cache_rig.files.remove(t.work_path("MFF")); }, page, -1,
                1 },
            { "table cut inside the first region",
                [](RegionsSaving& t) { t.replace_file("MFF", Bytes(11, 0)); }, page, -1, 1 },
            { "table cut inside the second region",
                [](RegionsSaving& t) {
                    Bytes bytes = *t.cache_rig.files.contents(t.work_path("MFF"));
                    // 13 bytes are enough for the first region's entry but not the second's, so
                    // only FIRST comes back and PAGE is still replaced.
                    bytes.resize(13);
                    t.replace_file("MFF", bytes);
                },
                { "FIRST" }, -1, 1 },
            { "a region's data missing",
                [](RegionsSaving& t) { t.cache_rig.files.remove(t.work_path("45")); }, { "FIRST", "" }, 1,
                1 },
            { "short default record",
                [](RegionsSaving& t) {
                    // Two bytes are too few for a whole default record, so neither the default
                    // region nor the query state is taken from it.
                    t.replace_file("EDF", { 1, 0 });
                },
                saved, -1, 0 },
            { "default region past the table",
                [](RegionsSaving& t) {
                    // The cases show the first pair of bytes is the default region and the second
                    // pair the query state; 9 lies past the two-region table, so the default alone
                    // is dropped.
                    t.replace_file("EDF", { 9, 0, 1, 0 });
                },
                saved, -1, 1 },
            { "query state out of range",
                [](RegionsSaving& t) {
                    // Query state 77 is rejected while default 1 is kept, which shows the two
                    // values are checked separately.
                    t.replace_file("EDF", { 1, 0, 77, 0 });
                },
                saved, 1, 0 },
            { "query text missing", [](RegionsSaving& t) { t.cache_rig.files.remove(t.work_path("DQF")); },
                saved, 1, 0 },
            { "unreadable files",
                [](RegionsSaving& t) { t.cache_rig.files.fail_io = [](Io io) { return io == Io::read; }; },
                page, -1, 0 },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            RegionsSaving t;
            t.two_regions_saved();
            t.page_region();
            // The damage comes after the page region exists, so the restore meets the damaged
            // files with PAGE in place.
            c.damage(t);

            t.regions.regions_restore('F');
            // Read failures are turned off again before any clicks, so they affect only the
            // restore.
            t.cache_rig.files.fail_io = nullptr;

            EXPECT_EQ(t.regions.default_region(), c.default_after);
            EXPECT_EQ(t.regions.deferred_query_state(), c.query_state_after);
            // With no waiting query, the click at (450, 250) gives an answer only when PAGE is
            // still in the table.
            t.regions.set_deferred_query_state(0);
            std::vector<std::string> answers = t.clicks_answered({ { 20, 20 }, { 250, 50 }, { 450, 250 } });
            EXPECT_EQ(answers, c.answers);
        }
    }

    TEST_F(RegionsSaving, AnUnwritableWorkDirectoryMakesTheSaveDoNothing)
    {
        // The directory is made unwritable before the save, so no file can be created and the
        // later restore has nothing to read.
        cache_rig.files.set_writable(cache_rig.work_files.directory(), false);
        add_named(rect(10, 10, 100, 100), "FIRST");
        regions.regions_save('F');
        regions.regions_kill(false);
        regions.regions_restore('F');
        EXPECT_EQ(regions.region_count(), 0);
    }

} // namespace
} // namespace tavo::interactive::regions_test
