// The appended archive's neighbours: the stream pump that plays the help,
// the end-of-file wait and the graphics device that takes the stroked fonts.
#pragma once

#include <span>
#include <string>

#include "graphics/device/text/text_drawer.h"
#include "startup/appendix.h"
#include "startup/subsystem_ports.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

class ArchiveHooks final : public AppendixHooks {
public:
    ArchiveHooks(KeyPort& keys, graphics::TextDrawer& text)
        : m_keys(keys)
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
    bool register_font(std::span<const uint8_t> image) override
    {
        return m_text.registerfarbgifont(image) > 0;
    }

private:
    KeyPort& m_keys;
    graphics::TextDrawer& m_text;
    terminal::StreamPump* m_pump = nullptr;
};

} // namespace tavo::startup::wiring
