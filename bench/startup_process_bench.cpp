// Times whole processes of `PROGRAM --headless /p0 --png OUT_DIR FILE`, the
// one-file-per-process use of shell loops: processor time (user + system,
// the kernel's accounting of the finished child) and wall time of each run,
// with their minimum and median. The same with `--version` shows what the
// process costs before the viewer starts at all.
//
//   startup_process_bench PROGRAM FILE OUT_DIR [RUNS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "viewer_run_support.h"

extern char** environ;

namespace {

using tavo::bench::median_of;

struct ProcessTime {
    double cpu_ms = 0;
    double wall_ms = 0;
    int status = -1;
};

double timeval_ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

// Runs the command with its output thrown away; status -1 when it could not
// be started.
ProcessTime run_process(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const auto& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    ProcessTime time;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return time;
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child)
        return time;
    time.wall_ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    time.cpu_ms = timeval_ms(usage.ru_utime) + timeval_ms(usage.ru_stime);
    time.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return time;
}

void report(const char* label, const std::vector<std::string>& command, int runs)
{
    run_process(command); // warm-up: page cache, the fonts written beside the program
    std::vector<double> cpu;
    std::vector<double> wall;
    int status = 0;
    for (int i = 0; i < runs; ++i) {
        const ProcessTime t = run_process(command);
        if (t.status < 0) {
            std::printf("%-10s could not be started\n", label);
            return;
        }
        status = t.status;
        cpu.push_back(t.cpu_ms);
        wall.push_back(t.wall_ms);
    }
    std::printf("%-10s processor min %6.2f median %6.2f ms   wall min %6.2f median %6.2f ms   exit %d\n",
        label, *std::min_element(cpu.begin(), cpu.end()), median_of(cpu),
        *std::min_element(wall.begin(), wall.end()), median_of(wall), status);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PROGRAM FILE OUT_DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = std::filesystem::absolute(argv[1]).string();
    const std::string file = argv[2];
    const std::string out_dir = argv[3];
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 20;
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);

    std::printf("%d runs each\n", runs);
    report("--version", { program, "--version" }, runs);
    report("one file", { program, "--headless", "/p0", "--png", out_dir, file }, runs);
    return 0;
}
