// Mouse regions on a real cache, device and virtual clock, with a scripted
// mouse and recording stand-ins for the button drawer, the query processor
// and the links outside the interactive parts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "graphics/device/device.h"
#include "interactive/mouse_regions.h"
#include "platform/virtual_clock.h"
#include "storage/cache_rig.h"

namespace tavo::interactive::regions_test {

using storage::testing::Bytes;

// The driver as a script: position and buttons as held now, presses and
// releases counted since the last query. A right button can be let go at a
// given time on the clock.
class FakeMouse final : public platform::Mouse {
public:
    explicit FakeMouse(platform::Clock& clock)
        : m_clock(clock)
    {
    }
    int reset() override
    {
        ++resets;
        return buttons_fitted;
    }
    void show() override { ++shows; }
    void hide() override { ++hides; }
    void set_position(int x, int y) override
    {
        state.x = x;
        state.y = y;
        placed = platform::MouseState { x, y, 0 };
    }
    platform::MouseState read() override
    {
        ++reads;
        if (right_let_go_at_ms && m_clock.milliseconds() >= *right_let_go_at_ms)
            state.buttons &= ~2;
        return state;
    }
    int press_count(int button) override { return take(presses, button); }
    int release_count(int button) override { return take(releases, button); }

    // A whole click between two polls: pressed and let go again.
    void quick_click(int x, int y)
    {
        state = { x, y, 0 };
        ++presses[0];
        ++releases[0];
    }
    void press(int x, int y)
    {
        state = { x, y, state.buttons | 1 };
        ++presses[0];
    }
    void release()
    {
        state.buttons &= ~1;
        ++releases[0];
    }

    int buttons_fitted = 2;
    platform::MouseState state {};
    std::array<int, 2> presses {};
    std::array<int, 2> releases {};
    std::optional<uint64_t> right_let_go_at_ms;
    std::optional<platform::MouseState> placed;
    int resets = 0;
    int shows = 0;
    int hides = 0;
    int reads = 0;

private:
    static int take(std::array<int, 2>& counts, int button)
    {
        if (button < 0 || button > 1)
            return 0;
        const int count = counts[static_cast<std::size_t>(button)];
        counts[static_cast<std::size_t>(button)] = 0;
        return count;
    }
    platform::Clock& m_clock;
};

struct DrawCall {
    RegionRecord region;
    std::string text;
    int mode = 0;
    ButtonStyle style;
};

class RecordingButtons final : public ButtonDrawer {
public:
    void button_draw(
        RegionRecord& region, int button_flags, std::string_view text, int mode, ButtonStyle& style) override
    {
        EXPECT_EQ(button_flags, 0);
        calls.push_back({ region, std::string(text), mode, style });
    }
    // How many times the region with this top-left corner was redrawn.
    int redraws_at(int x0, int y0) const
    {
        int count = 0;
        for (const DrawCall& call : calls)
            count += call.region.x0 == x0 && call.region.y0 == y0 ? 1 : 0;
        return count;
    }
    std::vector<DrawCall> calls;
};

struct QueryCall {
    uint8_t key = 0;
    int flags = 0;
    int argument = 0;
    std::string text; // the record's string when it was handed over
    int deferred_state = 0; // the regions' deferred query state meanwhile
};

class RecordingQuery final : public QueryProcessor {
public:
    explicit RecordingQuery(storage::Cache& cache)
        : m_cache(cache)
    {
    }
    int query_process(uint8_t key, int flags, int argument) override
    {
        QueryCall call { key, flags, argument, {}, regions ? regions->deferred_query_state() : 0 };
        const storage::CacheView record = m_cache.cache_get(key);
        if (record)
            call.text.assign(record.chars(), strnlen(record.chars(), record.size()));
        calls.push_back(call);
        return answer;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const QueryCall& call : calls)
            out.push_back(call.text);
        return out;
    }
    std::vector<QueryCall> calls;
    MouseRegions* regions = nullptr;
    int answer = 1;

private:
    storage::Cache& m_cache;
};

class RecordingLinks final : public MouseRegionLinks {
public:
    void text_cursor_hide() override { ++cursor_hides; }
    void textwin_reset() override { ++window_resets; }
    void run_app(int number, bool shifted) override { apps.push_back(shifted ? -number : number); }
    void graphics_start() override { ++graphics_starts; }
    bool modal_pending() override { return modal; }
    void modal_callback_run() override { ++modal_runs; }
    void cmdbuf_refresh() override { ++refreshes; }
    void cmdbuf_reset() override { ++cmdbuf_resets; }
    int dialog_key_mode() override { return key_mode; }
    void entry_key(int32_t key) override { entry_keys.push_back(key); }
    void set_dialog_result(int result) override { dialog_result = result; }
    void dialog_state_clear() override
    {
        dialog_result = 0;
        key_mode = 0;
    }
    void blink_reset() override { ++blink_resets; }
    int blink_pages() override { return blink; }
    void set_blink_pages(int value) override { blink = value; }
    void blink_copy_page(int direction) override { page_copies.push_back(direction); }

    int cursor_hides = 0;
    int window_resets = 0;
    std::vector<int> apps; // F-key number, negative when shifted
    int graphics_starts = 0;
    bool modal = false;
    int modal_runs = 0;
    int refreshes = 0;
    int cmdbuf_resets = 0;
    int key_mode = 0;
    std::vector<int32_t> entry_keys;
    int dialog_result = 0;
    int blink_resets = 0;
    int blink = 0;
    std::vector<int> page_copies;
};

// Style words of a plain clickable button with the given flags.
inline ButtonStyle style_with(uint16_t flags, uint16_t flags2 = 0, uint16_t group = 0)
{
    ButtonStyle style;
    style[ButtonStyle::flags] = static_cast<uint16_t>(flags | 0x0400);
    style[ButtonStyle::flags2] = flags2;
    style[ButtonStyle::group] = group;
    return style;
}

inline RegionRecord rect(int x0, int y0, int x1, int y1, uint16_t hot_key = 0)
{
    RegionRecord r;
    r.x0 = static_cast<int16_t>(x0);
    r.y0 = static_cast<int16_t>(y0);
    r.x1 = static_cast<int16_t>(x1);
    r.y1 = static_cast<int16_t>(y1);
    r.hot_key = hot_key;
    r.selected = 0;
    r.group = 0;
    return r;
}

class RegionsTest : public ::testing::Test {
protected:
    RegionsTest()
    {
        display.graphics_active = true;
        regions.set_links(links);
        regions.set_button_drawer(buttons);
        regions.set_query_processor(query);
        query.regions = &regions;
    }

    // A button-style region whose text is "icon<>label<>host".
    int add(const RegionRecord& r, const ButtonStyle& style, const std::string& text, int flags = 0)
    {
        cache_rig.write(storage::kKeyTextParam, storage::testing::bytes_of(text + std::string(1, '\0')));
        return regions.region_add(r, style, storage::kKeyTextParam, flags);
    }
    // A plain button whose host text is its name.
    int add_named(const RegionRecord& r, const std::string& name, int flags = 0)
    {
        return add(r, style_with(0), "<>" + name + "<>" + name, flags);
    }
    void mouse_ready()
    {
        regions.mouse_init();
        display.rip_quiet_until = 0;
    }
    // Pressed, polled, let go, polled twice: the press is still counted
    // at the first poll after the release, which holds the button down for
    // one more poll, and the release fires at the next.
    void click(int x, int y)
    {
        mouse.press(x, y);
        regions.mouse_poll(true);
        mouse.release();
        regions.mouse_poll(true);
        regions.mouse_poll(true);
    }

    platform::VirtualClock clock;
    storage::testing::CacheRig cache_rig;
    storage::Cache& cache = cache_rig.cache;
    graphics::Device device;
    FakeMouse mouse { clock };
    core::Settings settings;
    core::DisplayState display;
    core::RunState run;
    MouseRegions regions { device, cache, mouse, clock, settings, display, run };
    RecordingButtons buttons;
    RecordingQuery query { cache };
    RecordingLinks links;
};

} // namespace tavo::interactive::regions_test
