// The screen as one picture of colour indices with its palette: the visible
// page in graphics, the text screen painted with its 8 x 14 characters in
// text mode. What pictures and animations are made of.
#pragma once

#include "platform/gif_recorder.h"
#include "startup/subsystem_ports.h"

namespace tavo::startup {

// with_cursor: text mode's hardware cursor is drawn in the blink on-phase,
// as the window shows it; still pictures leave it out.
void paint_screen_image(const ScreenPicture& picture, bool with_cursor, platform::ScreenImage& image);

} // namespace tavo::startup
