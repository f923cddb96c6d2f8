// The whole set of machine services one viewer runs on, and the few that
// platform.h and files.h do not cover: the environment, the console and the
// end of the process. A front end builds one PlatformServices and hands it to
// the viewer; tests build one from fakes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/platform.h"

namespace tavo::platform {

class Environment {
public:
    virtual ~Environment() = default;
    virtual std::optional<std::string> get(const std::string& name) = 0;
};

// Standard output for the console messages, standard error for reports.
class Console {
public:
    virtual ~Console() = default;
    virtual void out(std::string_view text) = 0;
    virtual void err(std::string_view text) = 0;
};

// Ctrl-Break and leaving the process from deep inside a run.
class Process {
public:
    virtual ~Process() = default;
    // True once when SIGINT, SIGTERM, SIGHUP, SIGQUIT or the window's close
    // button asked the program to stop since the last call.
    virtual bool break_requested() = 0;
    // Ends the process after a Ctrl-Break the way the break itself would.
    // Returns only in tests.
    virtual void end_after_break() = 0;
    // Ends the process with an exit code. Returns only in tests.
    virtual void exit_now(int code) = 0;
    // The program file and the directory it is in (with a trailing "/").
    virtual std::string program_file() = 0;
};

struct PlatformServices {
    Clock& clock;
    Keyboard& keyboard;
    Mouse& mouse;
    Speaker& speaker;
    Presentation& presentation;
    FileSystem& files;
    Launcher& launcher;
    Environment& environment;
    Console& console;
    Process& process;
};

} // namespace tavo::platform
