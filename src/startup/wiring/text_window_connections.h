// What the text window asks of its neighbours while it prints.
#pragma once

#include "graphics/text_window_hooks.h"
#include "sound/music.h"

namespace tavo::startup::wiring {

// The bell plays its jingle. The page pause and the ANSI saved cursor are
// left out until the paging and ANSI code is connected.
class WindowHooks final : public graphics::TextWindowHooks {
public:
    explicit WindowHooks(sound::Music& music)
        : m_music(music)
    {
    }
    void bell() override { m_music.play_jingle(sound::Jingle::bell); }
    void page_full() override { }
    void window_scrolled_up() override { }

private:
    sound::Music& m_music;
};

} // namespace tavo::startup::wiring
