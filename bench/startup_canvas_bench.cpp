// Times `tavo --headless --png OUT FILE` against the same with --canvas, file
// by file, for a directory of ANSI files: processor time per run (the
// median of several), the picture's height, and how much longer the canvas
// took. Files that do not scroll should cost the same either way.
//
//   startup_canvas_bench ANSI_DIR OUT_DIR [RUNS]
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless_front_end.h"
#include "platform/services.h"
#include "startup/viewer.h"
#include "viewer_run_support.h"

namespace {

using tavo::bench::median_of;
using tavo::bench::timed_headless_run;

// Processor milliseconds of one viewer run over one file.
double run_once(const std::string& file, const std::string& out_dir, bool canvas)
{
    return timed_headless_run(
        { "/p0", file }, [&](tavo::platform::HeadlessFrontEnd&, tavo::startup::ViewerOptions& options) {
            options.png_dir = out_dir;
            options.canvas = canvas;
        });
}

// The height in a PNG's header, 0 when it cannot be read.
int png_height(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return 0;
    return header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
}

bool is_ansi_file(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext == ".ANS" || ext == ".BBS" || ext == ".PCB" || ext == ".ASC" || ext == ".TXT";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ANSI_DIR OUT_DIR [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string out_dir = argv[2];
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error)) {
        if (entry.is_regular_file() && is_ansi_file(entry.path()))
            files.push_back(std::filesystem::absolute(entry.path()).string());
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "no ANSI files in %s\n", argv[1]);
        return 2;
    }
    std::sort(files.begin(), files.end());
    std::filesystem::create_directories(out_dir, error);

    std::printf("%-24s %10s %10s %8s %7s\n", "file", "plain ms", "canvas ms", "ratio", "height");
    double plain_total = 0;
    double canvas_total = 0;
    for (const auto& file : files) {
        std::vector<double> plain;
        std::vector<double> canvas;
        // Alternating runs, so that a busy moment of the machine falls on
        // both sides alike.
        for (int i = 0; i < runs; ++i) {
            plain.push_back(run_once(file, out_dir, false));
            canvas.push_back(run_once(file, out_dir, true));
        }
        const double p = median_of(plain);
        const double c = median_of(canvas);
        plain_total += p;
        canvas_total += c;
        const std::string name = std::filesystem::path(file).filename().string();
        const int height = png_height(out_dir + "/" + name + ".png"); // the canvas run wrote it last
        std::printf("%-24s %10.2f %10.2f %8.2f %7d\n", name.c_str(), p, c, p > 0 ? c / p : 0.0, height);
    }
    std::printf("%-24s %10.2f %10.2f %8.2f\n", "total", plain_total, canvas_total,
        plain_total > 0 ? canvas_total / plain_total : 0.0);
    return 0;
}
