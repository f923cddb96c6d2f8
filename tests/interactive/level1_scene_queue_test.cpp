// The scene queue: names are queued without their directories, and a
// queued scene plays through the stream pump's modal step before the outer
// stream goes on, resuming where a dialog or pause interrupted it.
#include <gtest/gtest.h>

#include "interactive/level1_rig.h"
#include "terminal/stream_pump.h"

namespace tavo::interactive::test {
namespace {

    // The pump's neighbours: only the scene queue is real.
    class SceneHooks final : public terminal::NullStreamHooks {
    public:
        explicit SceneHooks(SceneQueue& scenes)
            : m_scenes(scenes)
        {
        }
        void scene_queue_run() override { m_scenes.scene_queue_run(); }
        void scene_player_run() override { m_scenes.scene_player_run(); }

    private:
        SceneQueue& m_scenes;
    };

    // A modal step (a pause, a dialog) that is done after a number of steps.
    class CountedStep final : public terminal::ModalTask {
    public:
        CountedStep(terminal::ModalCallback& modal, int steps)
            : m_modal(modal)
            , m_steps(steps)
        {
        }
        void modal_step() override
        {
            if (--m_steps <= 0)
                m_modal.task = nullptr;
        }

    private:
        terminal::ModalCallback& m_modal;
        int m_steps;
    };

    class Level1SceneQueueTest : public ::testing::Test {
    protected:
        std::unique_ptr<Level1Rig> rig_store = make_level1_rig();
        Level1Rig& rig = *rig_store;
        SceneHooks hooks { rig.scenes };
        terminal::StreamPump pump { rig.draw.clock, rig.sink, hooks, rig.draw.settings, rig.draw.run,
            rig.draw.display };

        void SetUp() override { rig.scenes.set_modal_callback(pump.modal_callback()); }

        // Plays the outer file; the byte "Q" in it runs the scene command
        // with each of the given parameter texts, and every byte fed goes to
        // the extra watcher too.
        void play(const std::string& outer, std::vector<std::string> scene_commands,
            std::function<void(uint8_t)> extra = {})
        {
            rig.sink.on_byte = [this, scene_commands, extra](uint8_t byte) {
                if (extra)
                    extra(byte);
                if (byte != 'Q')
                    return;
                for (const std::string& params : scene_commands)
                    rig.level1.rip_level1('R', params);
            };
            rig.add_file("OUTER.TXT", outer);
            auto file
                = rig.store.files.open("OUTER.TXT", platform::OpenMode::read, platform::Share::deny_none);
            ASSERT_TRUE(file);
            pump.stream_play(file.get());
        }
    };

    TEST_F(Level1SceneQueueTest, NamesAreQueuedWithoutTheirDirectories)
    {
        rig.scenes.scene_queue_add("C:\\BBS\\SCENES\\NEXT.RIP");
        rig.scenes.scene_queue_add("D:MENU");
        rig.scenes.scene_queue_add("PLAIN");
        rig.scenes.scene_queue_add("../up/LAST");
        const std::string expected
            = std::string("NEXT.RIP") + '\0' + "MENU" + '\0' + "PLAIN" + '\0' + "LAST" + '\0';
        EXPECT_EQ(rig.store.read(storage::kKeySceneQueue), storage::testing::bytes_of(expected));
    }

    TEST_F(Level1SceneQueueTest, EmptySceneCommandQueuesNothing)
    {
        rig.level1.rip_level1('R', "");
        EXPECT_EQ(rig.store.cache.cache_length(storage::kKeySceneQueue), 0);
        EXPECT_TRUE(rig.scene_links.opened.empty());
        // The abort check runs even so.
        EXPECT_EQ(rig.log.count("abort_check"), 1);
    }

    TEST_F(Level1SceneQueueTest, QueuedScenePlaysBeforeTheOuterStreamGoesOn)
    {
        rig.add_file("SUB.RIP", "xyz");
        play("abQcd", { "00000000C:\\BBS\\SUB" });
        EXPECT_EQ(rig.scene_links.opened, std::vector<std::string> { "SUB" });
        EXPECT_EQ(rig.sink.bytes, std::string("abQxyz") + '\0' + "cd" + '\0');
        EXPECT_FALSE(rig.scenes.scene_playing());
        EXPECT_EQ(pump.modal_callback().task, nullptr);
    }

    TEST_F(Level1SceneQueueTest, ScenesPlayInTurnAndMissingOnesAreSkipped)
    {
        rig.add_file("ONE.RIP", "11");
        rig.add_file("TWO.RIP", std::string("22") + char(26) + "ignored");
        play("aQb", { "00000000ONE", "00000000NONE", "00000000TWO" });
        EXPECT_EQ(rig.scene_links.opened, (std::vector<std::string> { "ONE", "NONE", "TWO" }));
        // Each scene that opened starts at a line start.
        EXPECT_EQ(rig.scene_links.line_starts, 2);
        EXPECT_EQ(rig.sink.bytes, std::string("aQ11") + '\0' + "22" + '\0' + "b" + '\0');
    }

    TEST_F(Level1SceneQueueTest, InterruptedSceneResumesAfterTheByteThatInterruptedIt)
    {
        // Longer than a block, so the interruption falls inside a full read
        // and the rest comes from a read after it.
        const std::string scene = std::string(600, 's') + "P" + std::string(10, 't');
        rig.add_file("SUB.RIP", scene);
        CountedStep pause(pump.modal_callback(), 3);
        int pauses = 0;
        play("aQb", { "00000000SUB" }, [&](uint8_t byte) {
            if (byte == 'P') {
                ++pauses;
                pump.modal_callback().task = &pause;
            }
        });
        EXPECT_EQ(pauses, 1);
        EXPECT_EQ(rig.sink.bytes, std::string("aQ") + scene + '\0' + "b" + '\0');
    }

    TEST_F(Level1SceneQueueTest, SceneThatQueuesItselfSpendsTimeEachRound)
    {
        // 1,600 bytes: 100 ms of reading and drawing a round, besides the
        // pump's wait between modal steps. Free rounds would come every
        // wait, a hundred in the second the limit allows.
        rig.add_file("LOOP.RIP", "Q" + std::string(1599, 'x'));
        pump.set_time_limit_ms(1000);
        play("Q", { "00000000LOOP" });
        EXPECT_TRUE(pump.last_stats().cut_by_time_limit);
        EXPECT_GE(rig.scene_links.opened.size(), 8u);
        EXPECT_LE(rig.scene_links.opened.size(), 12u);
        // Every round played whole was charged; the last one opened may
        // have been cut.
        EXPECT_GE(rig.scene_links.spent_ms, (static_cast<int>(rig.scene_links.opened.size()) - 1) * 100);
    }

    TEST_F(Level1SceneQueueTest, AbandonDropsOnlyAWaitingScene)
    {
        rig.add_file("ONE.RIP", "1");
        rig.add_file("TWO.RIP", "2");
        rig.scenes.set_modal_callback(pump.modal_callback());
        rig.scenes.scene_queue_add("ONE");
        rig.scenes.scene_queue_add("TWO");
        rig.scenes.scene_queue_run();
        ASSERT_EQ(pump.modal_callback().task, &rig.scenes);
        rig.scenes.scene_abandon();
        EXPECT_EQ(pump.modal_callback().task, nullptr);
        EXPECT_FALSE(rig.scenes.scene_playing());
        EXPECT_EQ(rig.store.cache.cache_length(storage::kKeySceneQueue), 0);
        EXPECT_FALSE(pump.modal_callback_run());
        EXPECT_EQ(rig.sink.bytes, "");

        // A scene that resets the screen while it feeds plays on.
        rig.scenes.scene_queue_add("TWO");
        rig.sink.on_byte = [this](uint8_t) { rig.scenes.scene_abandon(); };
        rig.scenes.scene_queue_run();
        while (pump.modal_callback_run()) { }
        EXPECT_EQ(rig.sink.bytes, std::string("2") + '\0');
    }

} // namespace
} // namespace tavo::interactive::test
