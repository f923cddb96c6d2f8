// A whole headless viewer run for a harness: virtual time, scripted keys
// (once used up, every wait is answered with Enter), nothing launched,
// console output kept, and the guarded file layer over a directory of the
// process's own. The stroked fonts come from the repository's font files,
// as from a font directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavo::fuzzing {

// Virtual seconds a file may run: enough for every wait to be answered.
inline constexpr unsigned kFuzzMaxSeconds = 10;

// A file laid out for the run, its name relative to the run directory.
struct RunFile {
    std::string name;
    std::string bytes;
};

struct ViewerRun {
    std::vector<RunFile> files;
    std::vector<std::string> args;
    std::string keys; // the --keys notation
    // When given, each work file the run reads is overwritten with the next
    // of these first (see GuardedFileSystem).
    std::vector<std::string> work_file_contents {};
};

// The fuzzed input as file contents.
std::string input_bytes(const uint8_t* data, size_t size);

// Empties the run directory, lays out the files and runs the viewer there
// with its program file at prog/tavo and TMPDIR at tmp/. Answers its exit
// code.
int run_viewer(const ViewerRun& run);

} // namespace tavo::fuzzing
