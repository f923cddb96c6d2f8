// Converts a directory of RIP scenes to PNG pictures in one headless run of
// the viewer, as `tavo --headless /p0 --png OUT FILES...` does, and reports
// the wall time of the whole run and the time each file took (stream, PNG
// writing and the step to the next file), with their median. Processor time
// is given beside wall time: on a shared machine the wall time also counts
// the time other programs had the processor.
//
//   startup_corpus_bench RIP_DIR OUT_DIR [ICON_DIR [PROGRAM_FILE]]
//
// PROGRAM_FILE: a built tavo whose appended archive holds the stroked fonts;
// without it the fonts are looked for beside this program and text falls
// back to the 8 x 8 font when they are missing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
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

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double processor_ms(std::clock_t from, std::clock_t to)
{
    return 1000.0 * static_cast<double>(to - from) / static_cast<double>(CLOCKS_PER_SEC);
}

struct FileTime {
    double wall_ms = 0;
    double cpu_ms = 0;
    std::string file;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RIP_DIR OUT_DIR [ICON_DIR [PROGRAM_FILE]]\n", argv[0]);
        return 2;
    }
    const std::string rip_dir = argv[1];
    const std::string out_dir = argv[2];
    const std::string icon_dir = argc > 3 ? argv[3] : "";
    const std::string program = argc > 4 ? std::filesystem::absolute(argv[4]).string() : "";

    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(rip_dir, error)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
        if (entry.is_regular_file() && ext == ".RIP")
            files.push_back(entry.path().string());
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "no .RIP files in %s\n", rip_dir.c_str());
        return 2;
    }
    std::sort(files.begin(), files.end());
    std::filesystem::create_directories(out_dir, error);

    tavo::platform::HeadlessFrontEnd headless({}, "");
    const tavo::platform::PlatformServices& base = headless.services();
    TimingPresentation presentation(base.presentation);
    QuietConsole console;
    ProgramFile process(base.process, program);
    tavo::platform::PlatformServices services { base.clock, base.keyboard, base.mouse, base.speaker,
        presentation, base.files, base.launcher, base.environment, console, process };

    tavo::startup::ViewerOptions options;
    options.png_dir = out_dir;
    options.headless = true;
    options.max_seconds_for_waits = true; // as tavo --headless
    std::vector<std::string> args { "/p0" };
    if (!icon_dir.empty())
        args.push_back("/i" + icon_dir);
    args.insert(args.end(), files.begin(), files.end());

    const Clock::time_point start = Clock::now();
    const std::clock_t cpu_start = std::clock();
    int exit_code = 0;
    {
        tavo::startup::Viewer viewer(services, options);
        exit_code = viewer.program_main(args);
    }
    const Clock::time_point end = Clock::now();
    const std::clock_t cpu_end = std::clock();

    const auto& starts = presentation.starts();
    if (starts.empty()) {
        std::fprintf(stderr, "the viewer played no file (exit code %d)\n", exit_code);
        return 1;
    }
    std::vector<FileTime> per_file;
    std::vector<double> walls;
    std::vector<double> cpus;
    for (size_t i = 0; i < starts.size(); ++i) {
        const bool last = i + 1 == starts.size();
        FileTime t;
        t.file = starts[i].file;
        t.wall_ms = ms((last ? end : starts[i + 1].wall) - starts[i].wall);
        t.cpu_ms = processor_ms(starts[i].cpu, last ? cpu_end : starts[i + 1].cpu);
        walls.push_back(t.wall_ms);
        cpus.push_back(t.cpu_ms);
        per_file.push_back(t);
    }
    std::sort(per_file.begin(), per_file.end(),
        [](const FileTime& a, const FileTime& b) { return a.cpu_ms > b.cpu_ms; });

    std::printf("files             %zu\n", per_file.size());
    std::printf("wall time         %.1f ms (viewer start to end)\n", ms(end - start));
    std::printf("processor time    %.1f ms\n", processor_ms(cpu_start, cpu_end));
    std::printf("per file median   %.3f ms wall, %.3f ms processor\n", median_of(walls), median_of(cpus));
    std::printf("slowest files (processor, wall):\n");
    for (size_t i = 0; i < per_file.size() && i < 5; ++i)
        std::printf(
            "  %8.3f %8.3f ms  %s\n", per_file[i].cpu_ms, per_file[i].wall_ms, per_file[i].file.c_str());
    return 0;
}
