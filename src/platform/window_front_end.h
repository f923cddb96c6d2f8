// The window front end as the program sees it. It lives in a module of its
// own (tavo-window.so beside the program), loaded only when a window is
// wanted: the window libraries and the dozens they pull in cost a headless
// run more than converting a scene does.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/scrollback_source.h"
#include "platform/services.h"

namespace tavo::platform {

class WindowFrontEnd {
public:
    virtual ~WindowFrontEnd() = default;
    virtual PlatformServices& services() = 0;
    // What scrolled off the screen, for the window's scrollback view.
    virtual void set_scrollback(const ScrollbackSource& source) = 0;
};

// The module's one entry point, by this name: a new window, or null with
// the reason in failure. text_painter draws text mode.
using OpenWindowEntry = WindowFrontEnd* (*)(TextPainter& text_painter, std::string* failure);
inline constexpr const char* kOpenWindowEntry = "tavo_open_window";
inline constexpr const char* kWindowModuleName = "tavo-window.so";

// Why no window can be shown here, when the environment names no desktop:
// a run then goes headless rather than take over a text console through a
// frame-buffer driver (SDL_VIDEODRIVER still chooses one on purpose).
std::optional<std::string> why_no_desktop();

// Loads the module from the running program's directory and opens a
// window; null with the reason in failure when there is no desktop, no
// module or no window.
std::unique_ptr<WindowFrontEnd> open_window(TextPainter& text_painter, std::string* failure);

} // namespace tavo::platform
