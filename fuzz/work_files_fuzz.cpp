// The run's work files, damaged: the input, cut at each "\n=\n", gives the
// contents each work file read back is overwritten with first, in turn.
// The scene parks and unparks the clipboard and saves and restores every
// piece of state the text variables can keep in work files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "viewer_run.h"

namespace {

// A picture and a clipboard image; blinking text, which parks the
// clipboard; every save; drawing over and a reset, which brings the parked
// clipboard back; every restore and the saved clipboard pasted; a paste.
constexpr char kWorkFilesScene[] = "!|c0F|S0104|B00000Z0Z|1C00000A0A0|w0A0A2020|v0A0A3030\r\n"
                                   "\x1b[5mB\x1b[0m\r\n"
                                   "!|1\x1b"
                                   "0000$SAVE$$SAVE3$$SMF$$STW$$SCB$\r\n"
                                   "!|S0102|B00001010|1K|*|w00001010\r\n"
                                   "!|1\x1b"
                                   "0000$RESTORE$$RESTORE3$$RMF$$RTW$$RCB$$PCB$\r\n"
                                   "!|1P0505000\r\n";

std::vector<std::string> pieces(const std::string& bytes)
{
    static const std::string separator = "\n=\n";
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = bytes.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(bytes.substr(from, at - from));
    parts.push_back(bytes.substr(from));
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tavo::fuzzing;
    ViewerRun run { { { "W.RIP", kWorkFilesScene } }, { "W.RIP" }, "" };
    run.work_file_contents = pieces(input_bytes(data, size));
    run_viewer(run);
    return 0;
}
