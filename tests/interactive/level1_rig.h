// The level-1 commands over a whole RIP drawing rig, a cache on an
// in-memory file system, and recording fakes of the parts they hand
// commands to: the clipboard and icons, the regions, the query processor,
// the buttons and mouse fields behind the links.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/rip_level0_fixture.h"
#include "interactive/rip_level1.h"
#include "interactive/scene_queue.h"
#include "storage/cache_rig.h"

namespace tavo::interactive::test {

using graphics::test::CallLog;

// Joins the values with one space between them and none at either end, so {3, 0, 1} gives "3 0 1"
// and an empty list gives "".
inline std::string join_words(std::initializer_list<int> values)
{
    std::string text;
    for (const int v : values)
        text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

// Appends one log line per clipboard or icon call, naming the method and its arguments in order;
// every size query reports 0.
class RecordingClipboard final : public IconsAndClipboard {
public:
    explicit RecordingClipboard(CallLog& log)
        : m_log(log)
    {
    }
    void icon_load(int x, int y, int mode, int to_clipboard, std::string_view name) override
    {
        m_log.add("icon_load " + join_words({ x, y, mode, to_clipboard }) + " " + std::string(name));
    }
    int icon_w1() const override { return 0; }
    int icon_h1() const override { return 0; }
    // The bool goes into the log as 1 or 0, so "clipboard_get 1 2 3 4 1" means the parked copy was
    // to be forgotten.
    void clipboard_get(int x0, int y0, int x1, int y1, bool forget_parked) override
    {
        m_log.add("clipboard_get " + join_words({ x0, y0, x1, y1, forget_parked ? 1 : 0 }));
    }
    void clipboard_put(int x, int y, int mode) override
    {
        m_log.add("clipboard_put " + join_words({ x, y, mode }));
    }
    int clip_width() const override { return 0; }
    int clip_height() const override { return 0; }
    void clipboard_write_icon(std::string_view name) override
    {
        m_log.add("clipboard_write_icon " + std::string(name));
    }
    // The bool is dropped, so both forms log the same line.
    void clipboard_forget(bool) override { m_log.add("clipboard_forget"); }
    void clipboard_park() override { m_log.add("clipboard_park"); }
    void clipboard_unpark() override { m_log.add("clipboard_unpark"); }

private:
    CallLog& m_log;
};

// Logs only that a region was added or the table killed, and every add reports success by
// returning 1; none of the region's record, style or key is kept.
class RecordingRegions final : public RegionTable {
public:
    explicit RecordingRegions(CallLog& log)
        : m_log(log)
    {
    }
    int region_add(const RegionRecord&, const ButtonStyle&, uint8_t, int) override
    {
        m_log.add("region_add");
        return 1;
    }
    void regions_kill(bool keep_groups) override
    {
        m_log.add(keep_groups ? "regions_kill 1" : "regions_kill 0");
    }

private:
    CallLog& m_log;
};

// Logs the query's key, flags and argument together with the text held in the cache under that key
// at the moment of the call.
class RecordingQueries final : public QueryProcessor {
public:
    RecordingQueries(CallLog& log, storage::Cache& cache)
        : m_log(log)
        , m_cache(cache)
    {
    }
    // Records the text record's string as the query processor would read it.
    int query_process(uint8_t key, int flags, int argument) override
    {
        // A missing record leaves the text empty, so the line ends in a single trailing space.
        const storage::CacheView view = m_cache.cache_get(key);
        std::string text;
        // strnlen stops at the first NUL but never reads past the view's size, so a record with no
        // NUL is taken whole.
        if (view)
            text.assign(view.chars(), strnlen(view.chars(), view.size()));
        m_log.add("query_process " + join_words({ key, flags, argument }) + " " + text);
        // Every query reports 1, whatever the text.
        return 1;
    }

private:
    CallLog& m_log;
    storage::Cache& m_cache;
};

// abort_check always answers playing, so no command sees the stream aborted; refreshes are counted
// rather than logged, and the deferred query state is a plain field that tests may preset.
class RecordingLevel1Links final : public RipLevel1Links, public core::Notices {
public:
    explicit RecordingLevel1Links(CallLog& log)
        : m_log(log)
    {
    }
    core::StreamState abort_check() override
    {
        m_log.add("abort_check");
        return core::StreamState::playing;
    }
    void cmdbuf_refresh() override { ++refreshes; }
    void dispatcher_line_start() override { m_log.add("dispatcher_line_start"); }
    void notice_box(std::string_view text, int length) override
    {
        m_log.add("notice_box " + std::string(text) + " " + std::to_string(length));
    }
    void button_style_set(const std::array<int16_t, kButtonStyleWords>& words) override
    {
        std::string text = "button_style_set";
        for (const int16_t w : words)
            text += " " + std::to_string(w);
        m_log.add(text);
    }
    void button_define(int x0, int y0, int x1, int y1, int hot_key, int flags, std::string_view text) override
    {
        m_log.add(
            "button_define " + join_words({ x0, y0, x1, y1, hot_key, flags }) + " " + std::string(text));
    }
    void mouse_field_define(
        int x0, int y0, int x1, int y1, int invert, int reset, std::string_view text) override
    {
        m_log.add(
            "mouse_field_define " + join_words({ x0, y0, x1, y1, invert, reset }) + " " + std::string(text));
    }
    int deferred_query_state() override { return deferred_state; }
    // Both stores the state, so the next deferred_query_state call returns it, and logs the
    // change.
    void set_deferred_query_state(int state) override
    {
        deferred_state = state;
        m_log.add("set_deferred_query_state " + std::to_string(state));
    }
    void variable_define(const VariableDefinition& d) override
    {
        // The three strings are separated by "|" and the four numbers follow as spaced words, e.g.
        // "variable_define NAME|Q?|X|8 1 0 1".
        m_log.add("variable_define " + d.name + "|" + d.question + "|" + d.default_value + "|"
            + join_words({ d.width, d.permanent, d.entry_required, d.store_if_known }));
    }

    int deferred_state = 0;
    int refreshes = 0;

private:
    CallLog& m_log;
};

// Records the bytes fed to it.
class RecordingSink final : public terminal::ByteSink {
public:
    // The byte is appended before the hook runs, so a hook already sees it at the end of bytes;
    // with no hook set, the byte is only kept.
    void stream_feed_byte(uint8_t byte) override
    {
        bytes.push_back(static_cast<char>(byte));
        if (on_byte)
            on_byte(byte);
    }
    std::string bytes;
    std::function<void(uint8_t)> on_byte;
};

// Opens queued scenes by their name with ".RIP" added, in the current
// directory of the in-memory file system.
class MemorySceneLinks final : public SceneQueueLinks {
public:
    MemorySceneLinks(platform::FileSystem& files, platform::Clock& clock)
        : m_files(files)
        , m_clock(clock)
    {
    }
    // Each asked-for name is recorded even when nothing opens; the exact name is tried first, then
    // the name with ".RIP", so "SUB" opens "SUB.RIP" when no file "SUB" exists.
    std::unique_ptr<platform::File> scene_open(const std::string& name) override
    {
        opened.push_back(name);
        auto file = m_files.open(name, platform::OpenMode::read, platform::Share::deny_write);
        return file ? std::move(file)
                    : m_files.open(name + ".RIP", platform::OpenMode::read, platform::Share::deny_write);
    }
    void dispatcher_line_start() override { ++line_starts; }
    // Spending time advances the drawing rig's shared clock, so any time limit read from that
    // clock counts the time scenes spend.
    void scene_time_spent(int ms) override
    {
        spent_ms += ms;
        m_clock.spend(ms);
    }
    std::vector<std::string> opened;
    int line_starts = 0;
    int spent_ms = 0;

private:
    platform::FileSystem& m_files;
    platform::Clock& m_clock;
};

// Members are built in declaration order, so draw and store exist before the fakes and the scene
// links that take their parts, and scenes exists before level1, which takes it.
struct Level1Rig {
    graphics::test::RipRig draw;
    storage::testing::CacheRig store;
    CallLog log;
    RecordingClipboard clipboard { log };
    RecordingRegions regions { log };
    RecordingQueries queries { log, store.cache };
    RecordingLevel1Links links { log };
    RecordingSink sink;
    MemorySceneLinks scene_links { store.files, draw.clock };
    SceneQueue scenes { store.cache, sink };
    RipLevel1 level1 { RipLevel1Parts { draw.device, draw.text, draw.window, store.cache, store.files,
        store.settings, draw.display, clipboard, regions, queries, scenes, links } };

    Level1Rig()
    {
        // Links are attached after construction, so until this point neither level1 nor scenes has
        // them.
        level1.set_links(links);
        scenes.set_links(scene_links);
        // Graphics are started once here and the drawing log is then emptied, so a test's log
        // holds only the calls its own commands caused.
        draw.start.graphics_start();
        draw.log.calls.clear();
    }

    void add_file(const std::string& name, const std::string& text)
    {
        auto file = store.files.open(name, platform::OpenMode::create, platform::Share::deny_none);
        // ASSERT_TRUE in a void helper fails the test and returns at once, so no write is tried on
        // a missing file.
        ASSERT_TRUE(file);
        file->write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    // The record's bytes up to its first NUL.
    std::string record_string(storage::Key key)
    {
        // Everything from the first NUL onward is dropped; a record with no NUL is returned whole,
        // and a missing record gives "".
        const storage::testing::Bytes bytes = store.read(key);
        const auto end = std::find(bytes.begin(), bytes.end(), uint8_t { 0 });
        return std::string(bytes.begin(), end);
    }
};

// Builds each rig on the heap; fixtures keep the unique_ptr and bind a reference to what it holds.
inline std::unique_ptr<Level1Rig> make_level1_rig()
{
    return std::make_unique<Level1Rig>();
}

} // namespace tavo::interactive::test
