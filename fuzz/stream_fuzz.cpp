// The byte stream: any bytes played as a file through a whole headless
// viewer run, so RIP commands, escape sequences, colour codes, music and
// everything they reach (buttons, icons, the clipboard, queued scenes, work
// files) see them as a caller's screen would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "run_directory.h"
#include "viewer_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tavo::fuzzing::RunDirectory dir;
    dir.empty();
    dir.write("F.RIP", std::string(reinterpret_cast<const char*>(data), size));
    tavo::fuzzing::run_viewer(dir, { "F.RIP" });
    return 0;
}
