// The configuration file: any bytes as the file beside the program, then a
// short scene that draws with a stroked font, looks for an icon in the icon
// directory, writes coloured text and plays a note, so that the settings the
// file gives all come into use.
#include <cstddef>
#include <cstdint>

#include "viewer_run.h"

namespace {

constexpr char kSettingsScene[] = "!|c0F|L00001010|Y01000100|@0A0AHello\r\n"
                                  "!|1I0A0A00000NONE.ICN\r\n"
                                  "\x1b[1;5;33mBlinking\x1b[0m plain\r\n"
                                  "\x1b[MFT200L16C\x0e\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tavo::fuzzing;
    run_viewer(
        { { { "prog/tavo.CFG", input_bytes(data, size) }, { "A.RIP", kSettingsScene } }, { "A.RIP" }, "" });
    return 0;
}
