// Icon files: any bytes shown as an icon file, then loaded by a scene onto
// the screen partly off its edges and into the clipboard, pasted back with
// each putimage operation, and written out again as an icon.
#include <cstddef>
#include <cstdint>
#include <string>

#include "run_directory.h"
#include "viewer_run.h"

namespace {

// Icon loads at (0,0) copy to screen and clipboard, at (600,300) xor; pastes
// at (10,10) or and at (630,340) not; the clipboard written to OUT.ICN.
constexpr char kIconScene[] = "!|1I000000100F.ICN\r\n"
                              "!|1IGO8C01000F.ICN\r\n"
                              "!|1P0A0A02|1PHI9G04\r\n"
                              "!|1W0OUT.ICN\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static tavo::fuzzing::RunDirectory dir;
    dir.empty();
    dir.write("F.ICN", std::string(reinterpret_cast<const char*>(data), size));
    dir.write("S.RIP", kIconScene);
    tavo::fuzzing::run_viewer(dir, { "F.ICN", "S.RIP" });
    return 0;
}
