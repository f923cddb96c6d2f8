// Converts directories of scenes (RIP, ANSI and the other display files) to
// PNG pictures in one headless run of the viewer, as
// `tavo --headless /p0 --png OUT FILES...` does, several times over, and
// reports the processor time each scene took (stream, PNG writing and the
// step to the next file): per scene the median of the runs, then the median
// and mean over the scenes, per directory and overall, and what the run
// spends before its first scene. Processor time is the figure to quote: on a
// shared machine the wall time also counts the time other programs had the
// processor.
//
//   startup_corpus_bench [--runs N] [--icons DIR] [--program FILE] OUT_DIR SCENE_DIR...
//
// --program: a built tavo whose appended archive holds the stroked fonts;
// without it the fonts are looked for beside this program and text falls
// back to the 8 x 8 font when they are missing.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless_front_end.h"
#include "platform/services.h"
#include "startup/viewer.h"
#include "viewer_run_support.h"

namespace {

using tavo::bench::median_of;
using tavo::bench::QuietConsole;

using Clock = std::chrono::steady_clock;

// Notes the moment each file begins: the viewer names the window after the
// file it is about to play.
class TimingPresentation final : public tavo::platform::Presentation {
public:
    explicit TimingPresentation(tavo::platform::Presentation& inner)
        : m_inner(inner)
    {
    }
    void show_graphics(tavo::platform::GraphicsPixels pixels, const tavo::platform::Palette& palette) override
    {
        m_inner.show_graphics(pixels, palette);
    }
    void show_text(tavo::platform::TextCells cells, bool blink_on) override
    {
        m_inner.show_text(cells, blink_on);
    }
    void set_title(const std::string& file_name) override
    {
        m_starts.push_back({ file_name, Clock::now(), std::clock() });
        m_inner.set_title(file_name);
    }
    struct Start {
        std::string file;
        Clock::time_point wall;
        std::clock_t cpu = 0;
    };
    const std::vector<Start>& starts() const { return m_starts; }

private:
    tavo::platform::Presentation& m_inner;
    std::vector<Start> m_starts;
};

// The program file the viewer reads its appended archive from.
class ProgramFile final : public tavo::platform::Process {
public:
    ProgramFile(tavo::platform::Process& inner, std::string program)
        : m_inner(inner)
        , m_program(std::move(program))
    {
    }
    bool break_requested() override { return m_inner.break_requested(); }
    void end_after_break() override { m_inner.end_after_break(); }
    void exit_now(int code) override { m_inner.exit_now(code); }
    std::string program_file() override { return m_program.empty() ? m_inner.program_file() : m_program; }

private:
    tavo::platform::Process& m_inner;
    std::string m_program;
};

double processor_ms(std::clock_t from, std::clock_t to)
{
    return 1000.0 * static_cast<double>(to - from) / static_cast<double>(CLOCKS_PER_SEC);
}

double mean_of(const std::vector<double>& values)
{
    return values.empty()
        ? 0
        : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

bool is_scene(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    for (const char* known : { ".RIP", ".ANS", ".BBS", ".PCB", ".ASC", ".TXT" })
        if (ext == known)
            return true;
    return false;
}

struct Arguments {
    int runs = 5;
    std::string icon_dir;
    std::string program;
    std::string out_dir;
    std::vector<std::string> scene_dirs;
};

bool parse_arguments(int argc, char** argv, Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--runs" && has_value)
            args.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--icons" && has_value)
            args.icon_dir = argv[++i];
        else if (arg == "--program" && has_value)
            args.program = std::filesystem::absolute(argv[++i]).string();
        else if (args.out_dir.empty())
            args.out_dir = arg;
        else
            args.scene_dirs.push_back(arg);
    }
    return !args.out_dir.empty() && !args.scene_dirs.empty();
}

// The scenes of each directory in name order, directory after directory.
std::vector<std::pair<std::string, std::string>> list_scenes(const std::vector<std::string>& dirs)
{
    std::vector<std::pair<std::string, std::string>> scenes; // directory, file
    for (const auto& dir : dirs) {
        std::vector<std::string> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
            if (entry.is_regular_file() && is_scene(entry.path()))
                files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        for (auto& file : files)
            scenes.emplace_back(dir, std::move(file));
    }
    return scenes;
}

struct RunTimes {
    double before_first_ms = 0; // viewer start to the first scene
    double total_ms = 0;
    std::vector<double> scene_ms; // in the order played
};

// One viewer over every scene; false when it did not play them all.
bool run_viewer(const Arguments& args, const std::vector<std::string>& files, RunTimes& times)
{
    tavo::platform::HeadlessFrontEnd headless({}, "");
    const tavo::platform::PlatformServices& base = headless.services();
    TimingPresentation presentation(base.presentation);
    QuietConsole console;
    ProgramFile process(base.process, args.program);
    tavo::platform::PlatformServices services { base.clock, base.keyboard, base.mouse, base.speaker,
        presentation, base.files, base.launcher, base.environment, console, process };

    tavo::startup::ViewerOptions options;
    options.png_dir = args.out_dir;
    options.headless = true;
    options.max_seconds_for_waits = true; // as tavo --headless
    std::vector<std::string> viewer_args { "/p0" };
    if (!args.icon_dir.empty())
        viewer_args.push_back("/i" + args.icon_dir);
    viewer_args.insert(viewer_args.end(), files.begin(), files.end());

    const std::clock_t cpu_start = std::clock();
    {
        tavo::startup::Viewer viewer(services, options);
        viewer.program_main(viewer_args);
    }
    const std::clock_t cpu_end = std::clock();

    const auto& starts = presentation.starts();
    if (starts.size() != files.size())
        return false;
    times.before_first_ms = processor_ms(cpu_start, starts.front().cpu);
    times.total_ms = processor_ms(cpu_start, cpu_end);
    times.scene_ms.clear();
    for (size_t i = 0; i < starts.size(); ++i)
        times.scene_ms.push_back(
            processor_ms(starts[i].cpu, i + 1 < starts.size() ? starts[i + 1].cpu : cpu_end));
    return true;
}

void print_summary(const char* label, const std::vector<double>& scene_ms)
{
    std::printf("%-36s %5zu scenes  median %7.3f  mean %7.3f  total %8.1f ms\n", label, scene_ms.size(),
        median_of(scene_ms), mean_of(scene_ms), std::accumulate(scene_ms.begin(), scene_ms.end(), 0.0));
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!parse_arguments(argc, argv, args)) {
        std::fprintf(
            stderr, "usage: %s [--runs N] [--icons DIR] [--program FILE] OUT_DIR SCENE_DIR...\n", argv[0]);
        return 2;
    }
    const auto scenes = list_scenes(args.scene_dirs);
    if (scenes.empty()) {
        std::fprintf(stderr, "no scenes in the directories given\n");
        return 2;
    }
    std::vector<std::string> files;
    for (const auto& scene : scenes)
        files.push_back(scene.second);
    std::error_code error;
    std::filesystem::create_directories(args.out_dir, error);

    std::vector<std::vector<double>> per_scene(files.size()); // every run's time of each scene
    std::vector<double> before_first;
    std::vector<double> totals;
    for (int run = 0; run < args.runs; ++run) {
        RunTimes times;
        if (!run_viewer(args, files, times)) {
            std::fprintf(stderr, "the viewer did not play every scene\n");
            return 1;
        }
        before_first.push_back(times.before_first_ms);
        totals.push_back(times.total_ms);
        for (size_t i = 0; i < files.size(); ++i)
            per_scene[i].push_back(times.scene_ms[i]);
    }

    std::vector<double> scene_medians;
    std::map<std::string, std::vector<double>> by_dir;
    for (size_t i = 0; i < files.size(); ++i) {
        scene_medians.push_back(median_of(per_scene[i]));
        by_dir[scenes[i].first].push_back(scene_medians.back());
    }
    std::printf(
        "processor time, median of %d runs per scene (the last scene also carries the exit)\n", args.runs);
    for (const auto& dir : args.scene_dirs)
        if (by_dir.count(dir))
            print_summary(dir.c_str(), by_dir[dir]);
    print_summary("all", scene_medians);
    std::printf("before the first scene               median %7.3f ms\n", median_of(before_first));
    std::printf("whole run                            median %7.1f ms\n", median_of(totals));

    std::vector<size_t> order(files.size());
    std::iota(order.begin(), order.end(), size_t { 0 });
    std::sort(
        order.begin(), order.end(), [&](size_t a, size_t b) { return scene_medians[a] > scene_medians[b]; });
    std::printf("slowest scenes:\n");
    for (size_t i = 0; i < order.size() && i < 8; ++i)
        std::printf("  %8.3f ms  %s\n", scene_medians[order[i]], files[order[i]].c_str());
    return 0;
}
