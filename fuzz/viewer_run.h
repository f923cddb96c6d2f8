// A whole headless viewer run for a harness: virtual time, scripted keys
// (once used up, every wait is answered with Enter), nothing launched,
// console output kept,
// and the guarded file layer over the run directory. The stroked fonts come
// from the repository's font files, as from a font directory.
#pragma once

#include <string>
#include <vector>

#include "run_directory.h"

namespace tavo::fuzzing {

// Virtual seconds a file may run: enough for every wait to be answered.
inline constexpr unsigned kFuzzMaxSeconds = 10;

// Runs the viewer with the program file at prog/tavo inside dir (prog/ is
// made when missing); keys in the --keys notation. Answers its exit code.
int run_viewer(const RunDirectory& dir, const std::vector<std::string>& args, const std::string& keys = "");

} // namespace tavo::fuzzing
