/*
 * Launches child programs with posix_spawnp and waits for them, or replaces the process with
 * execvp. It also reads the environment, writes console text that is flushed at once, and handles
 * Ctrl-Break by keeping the break signals blocked and polling for them. The set from break_signals
 * is blocked by the constructor, unblocked by the destructor, polled in break_requested and reset
 * to default in children, so these paths agree on which signals count. end_after_break and
 * exit_now both run the before-exit action and flush stdio before the process ends.
 */
#include "platform/posix_process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace tavo::platform {

namespace {

    // Built afresh on each call, so blocking, unblocking, polling and child defaults all use
    // exactly this set.
    sigset_t break_signals()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        // A closed terminal and Ctrl-\ end the program as Ctrl-C does.
        sigaddset(&set, SIGHUP);
        sigaddset(&set, SIGQUIT);
        return set;
    }

    // The pointers borrow argv's strings, so the result must not outlive argv; the trailing null
    // ends the vector as spawn and exec require.
    std::vector<char*> c_argv(const std::vector<std::string>& argv)
    {
        std::vector<char*> result;
        for (const auto& arg : argv)
            result.push_back(const_cast<char*>(arg.c_str()));
        result.push_back(nullptr);
        return result;
    }

} // namespace

int PosixLauncher::run(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    // The child gets the signals back that this program keeps blocked.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Without both settings the child would inherit this process's blocked mask, and Ctrl-C would
    // never stop it.
    sigset_t empty;
    sigemptyset(&empty);
    const sigset_t defaults = break_signals();
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    auto args = c_argv(argv);
    const int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return -1;
    int status = 0;
    // A signal arriving during the wait makes waitpid fail with EINTR, and the wait is retried;
    // any other failure answers -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal also answers -1, the same as a failed launch.
    if (WIFEXITED(status)) {
        // posix_spawnp reports a program it could not find as exit 127.
        return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
    }
    return -1;
}

void PosixLauncher::replace(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return;
    // The new program image keeps the signal mask, so the block is lifted first; execvp returns
    // only on failure, and then the block is put back so break_requested keeps working.
    const sigset_t set = break_signals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    auto args = c_argv(argv);
    ::execvp(args[0], args.data());
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

std::optional<std::string> PosixEnvironment::get(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

void StdConsole::out(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void StdConsole::err(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void PosixProcess::block_break_signals()
{
    const sigset_t set = break_signals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

PosixProcess::PosixProcess()
{
    block_break_signals();
}

PosixProcess::~PosixProcess()
{
    const sigset_t set = break_signals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool PosixProcess::break_requested()
{
    // The close button's request stays set, so every later call also answers true.
    if (m_close_requested)
        return true;
    const sigset_t set = break_signals();
    // A zero timeout turns sigtimedwait into a poll: it removes one pending break signal if there
    // is one, and otherwise fails at once.
    const timespec zero {};
    const int sig = sigtimedwait(&set, nullptr, &zero);
    if (sig > 0) {
        m_signal = sig;
        return true;
    }
    return false;
}

void PosixProcess::run_before_exit()
{
    // Once only, even if the action itself ends up here again.
    if (auto action = std::exchange(m_before_exit, nullptr))
        action();
}

void PosixProcess::end_after_break()
{
    run_before_exit();
    // Die of the signal that asked, so that a parent shell sees it; the
    // window's close button counts as SIGINT.
    const int sig = m_signal != 0 ? m_signal : SIGINT;
    std::fflush(nullptr);
    // SIGQUIT's default action would also leave a core file behind.
    const rlimit no_core {};
    setrlimit(RLIMIT_CORE, &no_core);
    // The signal is unblocked only now, with its default action, so raise ends the process by it;
    // _Exit with 128 plus the signal number is reached only if it does not, giving the shell's
    // code for death by that signal.
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    std::_Exit(128 + sig);
}

void PosixProcess::exit_now(int code)
{
    run_before_exit();
    std::fflush(nullptr);
    std::exit(code);
}

std::string PosixProcess::program_file()
{
    return running_program_file();
}

std::string PosixProcess::running_program_file()
{
    char buffer[PATH_MAX + 1];
    // readlink writes no terminating null, so the string is built from the length n; on failure
    // the link's own path is returned.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return "/proc/self/exe";
    return std::string(buffer, static_cast<size_t>(n));
}

} // namespace tavo::platform
