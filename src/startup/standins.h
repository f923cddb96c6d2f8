// Stand-ins for the subsystems that later work brings: each keeps the
// viewer running end to end and says what it stands in for. They are
// replaced one by one as the real subsystems arrive.
#pragma once

#include <map>
#include <string>

#include "core/shared_state.h"
#include "graphics/text_screen.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "startup/config_record.h"
#include "startup/subsystem_ports.h"
#include <array>

namespace tavo::startup {

// Stands in for the byte dispatcher, the text window, graphics start-up and
// the screen state: bytes are shown as plain text on the 80 x 25 text screen
// (CR, LF, BS, TAB, wrap and scroll; every other byte as its glyph), and the
// screen never leaves text mode.
class PlainTextStandIn final : public DisplayPort, public TerminalPort, public terminal::ByteSink {
public:
    // DisplayPort
    bool text_mode_start() override { return true; }
    void text_lines_43_50() override { }
    void graphics_start() override { }
    void text_mode_return() override { }
    void text_screen_save() override { }
    void text_screen_restore() override { }
    void textwin_restart() override { }
    void textwin_clear() override;
    void textwin_set_attribute(uint8_t attribute) override { m_attribute = attribute; }
    void textwin_clear_underline() override { }
    void textwin_service_cursor(bool) override { }
    bool textwin_enabled() override { return true; }
    void blink_reset() override { }
    void caption_show(const std::string&) override { }
    void icon_draw(platform::File&) override { }
    void abort_reset() override { textwin_clear(); }
    ScreenPicture screen() override;

    // TerminalPort
    terminal::ByteSink& byte_sink() override { return *this; }
    void dispatcher_line_start() override { }
    void cmdbuf_reset() override { }
    bool cmdbuf_emergency() override { return false; }

    // ByteSink
    void stream_feed_byte(uint8_t byte) override;

    static constexpr int kColumns = platform::kTextColumns;
    static constexpr int kRows = platform::kTextRows;
    // Character in the low byte, attribute in the high byte.
    uint16_t cell(int col, int row) const { return m_cells[static_cast<size_t>(row * kColumns + col)]; }

private:
    void line_feed();
    void put(int col, int row, uint16_t value) { m_cells[static_cast<size_t>(row * kColumns + col)] = value; }

    std::array<uint16_t, kColumns * kRows> m_cells {};
    int m_col = 0;
    int m_row = 0;
    uint8_t m_attribute = 7;
};

// Stands in for the music service, the mouse regions, the appended archive
// and the scene queue: nothing plays, no region takes a key, no help record.
class QuietStandIn final : public MusicPort, public MousePort, public ArchivePort, public ScenePort {
public:
    explicit QuietStandIn(platform::Mouse& mouse)
        : m_mouse(mouse)
    {
    }
    void music_reset() override { }
    bool music_pending() override { return false; }
    bool music_poll() override { return true; }
    void music_play(const std::string&) override { }
    void mouse_poll() override { m_mouse.read(); }
    void mouse_hide() override { m_mouse.hide(); }
    bool region_key(int32_t) override { return false; }
    void register_fonts() override { }
    void play_help() override { }
    void scene_queue_run() override { }
    void scene_player_run() override { }

private:
    platform::Mouse& m_mouse;
};

// Stands in for the variable files: keeps the values in memory.
class VariableStoreStandIn final : public VariableStore {
public:
    void variable_store(const std::string& name, const std::string& value) override
    {
        m_values[name] = value;
    }
    const std::map<std::string, std::string>& values() const { return m_values; }

private:
    std::map<std::string, std::string> m_values;
};

// The removal of the work files, until the screen-state code that writes
// them takes it over.
class WorkFileCleaner final : public WorkFilesPort {
public:
    WorkFileCleaner(platform::FileSystem& files, const core::Settings& settings)
        : m_files(files)
        , m_settings(settings)
    {
    }
    void av_cleanup() override;

private:
    platform::FileSystem& m_files;
    const core::Settings& m_settings;
};

// Draws the text screen with the 8 x 14 set for the window and for PNGs,
// without the hardware cursor.
class EgaTextPainter final : public platform::TextPainter {
public:
    void paint(platform::TextCells cells, bool blink_phase_on, std::span<uint8_t> pixels) override;

private:
    graphics::TextScreenPainter m_painter;
};

} // namespace tavo::startup
