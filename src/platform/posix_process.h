// POSIX services of the process: program launch without a shell, the
// environment, the console streams and Ctrl-Break.
#pragma once

#include <functional>

#include "platform/services.h"

namespace tavo::platform {

// posix_spawnp / execvp with an argument vector, so no file name can change
// the command.
class PosixLauncher final : public Launcher {
public:
    int run(const std::vector<std::string>& argv) override;
    void replace(const std::vector<std::string>& argv) override;
};

class PosixEnvironment final : public Environment {
public:
    std::optional<std::string> get(const std::string& name) override;
};

class StdConsole final : public Console {
public:
    void out(std::string_view text) override;
    void err(std::string_view text) override;
};

// Ctrl-Break is SIGINT, SIGTERM, SIGHUP or SIGQUIT. They are blocked for the whole run and
// looked for with sigtimedwait, so no handler runs at an arbitrary moment
// and no global flag is needed; the window front end adds its close button
// through request_break.
class PosixProcess final : public Process {
public:
    PosixProcess();
    ~PosixProcess() override;
    PosixProcess(const PosixProcess&) = delete;
    PosixProcess& operator=(const PosixProcess&) = delete;

    bool break_requested() override;
    void end_after_break() override;
    void exit_now(int code) override;
    std::string program_file() override;

    void request_break() { m_close_requested = true; }
    // Run by end_after_break and exit_now before the process ends: the
    // front end's objects are not destroyed then, so whatever must still
    // reach its file (a recording's header) is done here.
    void set_before_exit(std::function<void()> action) { m_before_exit = std::move(action); }
    // Blocks those signals in the calling thread. Called before any
    // library starts threads of its own, so that none of them takes the
    // signal with its default action.
    static void block_break_signals();
    // The running program's file (/proc/self/exe followed).
    static std::string running_program_file();

private:
    void run_before_exit();

    int m_signal = 0;
    bool m_close_requested = false;
    std::function<void()> m_before_exit;
};

} // namespace tavo::platform
