/*
 * Decides whether a window can be shown. If it can, loads the window module with dlopen from the
 * running program's directory and calls its entry point to open the window. Each failure puts its
 * reason into failure, when that is not null, and answers null.
 */
#include "platform/window_front_end.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/posix_process.h"

namespace tavo::platform {

std::optional<std::string> why_no_desktop()
{
    // Any one of the three variables counts as a desktop.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return std::nullopt;
}

std::unique_ptr<WindowFrontEnd> open_window(TextPainter& text_painter, std::string* failure)
{
    auto fail = [failure](std::string why) {
        if (failure)
            *failure = std::move(why);
        return nullptr;
    };
    if (auto why = why_no_desktop())
        return fail(std::move(*why));
    const std::string program_file = PosixProcess::running_program_file();
    // With no slash in the program path, the module is looked for in the current directory.
    const size_t slash = program_file.rfind('/');
    const std::string module
        = (slash == std::string::npos ? std::string("./") : program_file.substr(0, slash + 1))
        + kWindowModuleName;
    // Never closed: the window's code runs until the program ends.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        return fail(why ? why : "cannot load " + module);
    }
    const auto entry = reinterpret_cast<OpenWindowEntry>(::dlsym(handle, kOpenWindowEntry));
    if (!entry)
        return fail(module + " is not the window module of this program");
    // The entry point reports its own failures through failure.
    return std::unique_ptr<WindowFrontEnd>(entry(text_painter, failure));
}

} // namespace tavo::platform
