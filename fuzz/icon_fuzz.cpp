// Icon files: any bytes loaded by a scene onto the screen partly off its
// edges and into the clipboard, pasted back with putimage operations,
// written out again as an icon and shown on a button; then shown as an icon
// file.
#include <cstddef>
#include <cstdint>

#include "viewer_run.h"

namespace {

// Icon loads at (0,0) copy to screen and clipboard, at (600,300) xor; pastes
// at (10,10) or and at (630,340) not; the clipboard written to OUT.ICN; then
// a clickable, invertable hot-icon button showing the icon, which the keys
// select and press.
constexpr char kIconScene[] = "!|1I000000100F.ICN\r\n"
                              "!|1IGO8C01000F.ICN\r\n"
                              "!|1P0A0A02|1PHI9G04\r\n"
                              "!|1W0OUT.ICN\r\n"
                              "!|1B000005041U020F000F080700000009000000|1U2S2S3W3C0020F<>OK<>hi|#|#|#\r\n";
constexpr char kKeys[] = "{wait:2000}{Tab}{Enter}";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tavo::fuzzing;
    run_viewer(
        { { { "F.ICN", input_bytes(data, size) }, { "S.RIP", kIconScene } }, { "S.RIP", "F.ICN" }, kKeys });
    return 0;
}
