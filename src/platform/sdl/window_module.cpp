// The entry point of the window module (tavo-window.so), which the program
// loads only when it opens a window.
#include <type_traits>

#include "platform/sdl/sdl_front_end.h"
#include "platform/window_front_end.h"

extern "C" __attribute__((visibility("default"))) tavo::platform::WindowFrontEnd* tavo_open_window(
    tavo::platform::TextPainter& text_painter, std::string* failure)
{
    return tavo::platform::SdlFrontEnd::open(text_painter, failure).release();
}

// The entry point keeps the type the program calls it through.
static_assert(std::is_same_v<decltype(&tavo_open_window), tavo::platform::OpenWindowEntry>);
