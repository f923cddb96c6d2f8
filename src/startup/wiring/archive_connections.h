// The appended archive's neighbours: the stream pump that plays the help,
// the end-of-file wait, the notice box and the graphics device that takes
// the stroked fonts.
#pragma once

#include <span>
#include <string>

#include "graphics/device/text/text_drawer.h"
#include "startup/appendix.h"
#include "startup/subsystem_ports.h"
#include "terminal/paging_notices.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

class ArchiveHooks final : public AppendixHooks {
public:
    ArchiveHooks(KeyPort& keys, terminal::Notices& notices, graphics::TextDrawer& text)
        : m_keys(keys)
        , m_notices(notices)
        , m_text(text)
    {
    }
    // The pump belongs to the viewer and is handed over once it exists.
    void set_pump(terminal::StreamPump* pump) { m_pump = pump; }

    void stream_play(platform::File* file) override
    {
        if (m_pump)
            m_pump->stream_play(file);
    }
    void end_of_file_wait() override { m_keys.end_of_file_wait(); }
    // A progress message (length -1) needs the real notice box, which saves
    // and restores the screen under it; until the query dialogs exist it is
    // not shown, so that it does not land in the scene.
    void notice_box(const std::string& text, int length) override
    {
        if (length >= 0)
            m_notices.notice_box(text, length);
    }
    void notice_finish() override { }
    bool register_font(std::span<const uint8_t> image) override
    {
        return m_text.registerfarbgifont(image) > 0;
    }

private:
    KeyPort& m_keys;
    terminal::Notices& m_notices;
    graphics::TextDrawer& m_text;
    terminal::StreamPump* m_pump = nullptr;
};

} // namespace tavo::startup::wiring
