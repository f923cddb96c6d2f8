// How much processor time a key wait costs: a key_wait with a sleep timeout
// on the real clock, with nobody pressing a key, and the text cursor, the
// music service and the idle work running as in a real wait. Reports the
// processor time used against the wall-clock time waited.
//
// Usage: terminal_idle_bench [seconds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "graphics/text_window.h"
#include "platform/real_clock.h"
#include "terminal/keyboard_input.h"

namespace {

using namespace tavo;

class NoKeys final : public platform::Keyboard {
public:
    bool key_waiting() override { return false; }
    int read_key() override { return 0; }
};

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    core::Settings settings;
    settings.sleep_timeout = static_cast<int16_t>(seconds);
    core::RunState run;
    core::DisplayState display;
    platform::RealClock clock;
    NoKeys keyboard;
    auto pages = std::make_unique<std::array<graphics::Page, 2>>();
    graphics::TextScreen screen;
    graphics::TextWindow window(*pages, screen, display, settings, clock);
    terminal::KeyboardInput input(keyboard, clock, window, settings, run, display);

    const std::clock_t cpu_start = std::clock();
    const auto wall_start = std::chrono::steady_clock::now();
    const int32_t key = input.key_wait();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_start;
    const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;

    std::printf("key wait ended with %d after %.2f s; processor time %.3f s (%.2f %%)\n",
        static_cast<int>(key), wall.count(), cpu, 100.0 * cpu / wall.count());
    return 0;
}
