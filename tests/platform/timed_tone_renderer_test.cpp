#include "platform/timed_tone_renderer.h"

#include "platform/wav_file_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavo::platform {
namespace {

    using tavo::testing::find_tones;
    using tavo::testing::measured_pitch_hz;

    constexpr int kRate = 44100;
    constexpr size_t kBuffer = 512;

    // Plays the role of an audio device asking for buffers in real time:
    // before each buffer, the switches made up to that moment are posted.
    struct Device {
        struct Change {
            uint64_t time_us;
            int freq_hz;
        };

        std::vector<int16_t> run(TimedToneRenderer& renderer, const std::vector<Change>& changes,
            uint64_t length_us, uint64_t jitter_us = 0)
        {
            std::vector<int16_t> out;
            size_t next = 0;
            for (uint64_t buffer = 0; buffer * kBuffer * 1000000 / kRate < length_us; ++buffer) {
                // Callbacks come late or early by up to the jitter, alternately.
                uint64_t now_us = buffer * kBuffer * 1000000 / kRate + (buffer % 2 ? jitter_us : 0);
                while (next < changes.size() && changes[next].time_us <= now_us) {
                    renderer.post(changes[next].time_us, changes[next].freq_hz);
                    ++next;
                }
                std::vector<int16_t> samples(kBuffer);
                renderer.render(samples);
                out.insert(out.end(), samples.begin(), samples.end());
            }
            return out;
        }
    };

    TEST(TimedToneRenderer, KeepsTheSpacingOfSwitchesToTheSample)
    {
        TimedToneRenderer renderer(kRate, 3 * kBuffer);
        // Tones of 473.7 ms in 535.6 ms slots, switched at odd moments.
        std::vector<Device::Change> changes;
        uint64_t t = 3141;
        for (int i = 0; i < 4; ++i) {
            changes.push_back({ t, 1046 + 100 * i });
            changes.push_back({ t + 473700, 0 });
            t += 535600;
        }
        auto samples = Device().run(renderer, changes, t + 200000, 7000);
        auto tones = find_tones(samples);
        ASSERT_EQ(tones.size(), 4u);
        for (size_t i = 0; i < tones.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(static_cast<double>(tones[i].length), 0.4737 * kRate, 2.0);
            if (i > 0) {
                EXPECT_NEAR(static_cast<double>(tones[i].start - tones[i - 1].start), 0.5356 * kRate, 2.0);
            }
            EXPECT_NEAR(measured_pitch_hz(samples, tones[i], kRate),
                speaker_pitch_hz(1046 + 100 * static_cast<int>(i)), 3.0);
        }
        // The first switch plays one latency after the buffer that saw it.
        EXPECT_LE(tones[0].start, 4 * kBuffer);
    }

    TEST(TimedToneRenderer, PlaysEveryStepOfA2MsSweep)
    {
        TimedToneRenderer renderer(kRate, 3 * kBuffer);
        std::vector<Device::Change> changes;
        uint64_t t = 100000;
        for (int f = 2500; f >= 50; f -= 20) {
            changes.push_back({ t, f });
            t += 2000;
        }
        changes.push_back({ t, 0 });
        auto samples = Device().run(renderer, changes, t + 100000, 5000);
        auto tones = find_tones(samples);
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_NEAR(static_cast<double>(tones[0].length), 123 * 0.002 * kRate, 2.0);
    }

    TEST(TimedToneRenderer, PlacesLateSwitchesAnewAndKeepsTheirSpacing)
    {
        TimedToneRenderer renderer(kRate, 3 * kBuffer);
        renderer.post(0, 1000);
        renderer.post(20000, 0);
        std::vector<int16_t> samples(kBuffer);
        // The device plays a second while the program is held up.
        for (int i = 0; i < 92; ++i)
            renderer.render(samples);
        // Switches made at 0.5 s by the program's clock would lie in the past;
        // they are placed a latency ahead and keep their spacing.
        renderer.post(500000, 2000);
        renderer.post(550000, 0);
        std::vector<int16_t> out;
        for (int i = 0; i < 20; ++i) {
            renderer.render(samples);
            out.insert(out.end(), samples.begin(), samples.end());
        }
        auto tones = find_tones(out);
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_EQ(tones[0].start, 3 * kBuffer);
        EXPECT_NEAR(static_cast<double>(tones[0].length), 0.05 * kRate, 2.0);
    }

    TEST(TimedToneRenderer, ADeviceClockThatDriftsChangesGapsNotTones)
    {
        // Capture drivers under load ask for samples some per cent slower or
        // faster than real time; the difference is taken up in the silences.
        for (double device_speed : { 0.97, 1.05 }) {
            SCOPED_TRACE(device_speed);
            TimedToneRenderer renderer(kRate, 4 * kBuffer);
            std::vector<Device::Change> changes;
            uint64_t t = 10000;
            for (int i = 0; i < 16; ++i) {
                changes.push_back({ t, 1000 });
                changes.push_back({ t + 473700, 0 });
                t += 535600;
            }
            std::vector<int16_t> out;
            size_t next = 0;
            for (uint64_t buffer = 0; out.size() < 10 * static_cast<size_t>(kRate); ++buffer) {
                auto now_us = static_cast<uint64_t>(
                    static_cast<double>(buffer * kBuffer) * 1e6 / kRate / device_speed);
                while (next < changes.size() && changes[next].time_us <= now_us) {
                    renderer.post(changes[next].time_us, changes[next].freq_hz);
                    ++next;
                }
                std::vector<int16_t> samples(kBuffer);
                renderer.render(samples);
                out.insert(out.end(), samples.begin(), samples.end());
            }
            auto tones = find_tones(out);
            ASSERT_EQ(tones.size(), 16u);
            for (size_t i = 0; i < tones.size(); ++i) {
                SCOPED_TRACE(i);
                // Within 2 ms: a switch that falls a little late plays at once.
                EXPECT_NEAR(static_cast<double>(tones[i].length), 0.4737 * kRate, 0.002 * kRate);
                if (i > 0) {
                    size_t gap = tones[i].start - (tones[i - 1].start + tones[i - 1].length);
                    EXPECT_GE(gap, static_cast<size_t>(0.025 * kRate));
                }
            }
        }
    }

    TEST(TimedToneRenderer, ASwitchDuringAToneThatComesLatePlaysAtOnce)
    {
        TimedToneRenderer renderer(kRate, 3 * kBuffer);
        std::vector<int16_t> samples(kBuffer);
        std::vector<int16_t> out;
        auto render = [&](int buffers) {
            for (int i = 0; i < buffers; ++i) {
                renderer.render(samples);
                out.insert(out.end(), samples.begin(), samples.end());
            }
        };
        renderer.post(0, 1000);
        // The program stalls mid-tone; its next switches are long overdue.
        render(42);
        renderer.post(30000, 1500);
        renderer.post(60000, 0);
        render(10);
        auto tones = find_tones(out);
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_EQ(tones[0].start, 3 * kBuffer);
        EXPECT_EQ(tones[0].start + tones[0].length, 42 * kBuffer);
    }

} // namespace
} // namespace tavo::platform
