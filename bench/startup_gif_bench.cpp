// Times `tavo --headless --png OUT FILE` against the same with --gif, file by
// file: processor time per run (the median of several), how much longer the
// animation made it, and the animation's size and frame count. The viewer
// options (a baud rate, the icon directory) go to every run.
//
//   startup_gif_bench OUT_DIR RUNS "VIEWER OPTIONS" FILES...
//   startup_gif_bench out 5 "/@2400 /icorpus/icons" corpus/rip/CITY.RIP
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gif_lib.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_front_end.h"
#include "platform/services.h"
#include "startup/viewer.h"
#include "viewer_run_support.h"

namespace {

using tavo::bench::median_of;
using tavo::bench::timed_headless_run;

double run_once(const std::vector<std::string>& args, const std::string& out_dir, bool gif)
{
    return timed_headless_run(
        args, [&](tavo::platform::HeadlessFrontEnd& headless, tavo::startup::ViewerOptions& options) {
            options.png_dir = out_dir;
            if (gif) {
                options.gif_target = out_dir;
                options.gif_recorder = &headless.gif_recorder(tavo::platform::GifRecorder::kDefaultFps);
            }
        });
}

int gif_frames(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return 0;
    const int frames = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : 0;
    DGifCloseFile(gif, &error);
    return frames;
}

std::vector<std::string> split_words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUT_DIR RUNS \"VIEWER OPTIONS\" FILES...\n", argv[0]);
        return 2;
    }
    const std::string out_dir = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::vector<std::string> viewer_options = split_words(argv[3]);
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);

    std::printf("%-20s %10s %10s %7s %9s %7s\n", "file", "png ms", "+gif ms", "ratio", "gif KB", "frames");
    for (int i = 4; i < argc; ++i) {
        const std::string file = std::filesystem::absolute(argv[i]).string();
        std::vector<std::string> args = viewer_options;
        args.push_back(file);
        std::vector<double> png;
        std::vector<double> gif;
        // Alternating runs, so that a busy moment of the machine falls on
        // both sides alike.
        for (int run = 0; run < runs; ++run) {
            png.push_back(run_once(args, out_dir, false));
            gif.push_back(run_once(args, out_dir, true));
        }
        const double p = median_of(png);
        const double g = median_of(gif);
        const std::string name = std::filesystem::path(file).filename().string();
        const std::string gif_path = out_dir + "/" + name + ".gif";
        const auto bytes = std::filesystem::file_size(gif_path, error);
        std::printf("%-20s %10.1f %10.1f %7.2f %9.1f %7d\n", name.c_str(), p, g, p > 0 ? g / p : 0.0,
            error ? 0.0 : static_cast<double>(bytes) / 1024.0, gif_frames(gif_path));
    }
    return 0;
}
