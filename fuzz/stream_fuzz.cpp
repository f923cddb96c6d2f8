// The byte stream: any bytes played as a file through a whole headless
// viewer run, so RIP commands, escape sequences, colour codes, music and
// everything they reach (buttons, icons, the clipboard, queued scenes, work
// files) see them as a caller's screen would. Once the stream has ended, a
// user tabs to a button and presses it, clicks the screen's middle and its
// corner, and answers with the right button, so that regions, buttons and
// what they send are used too.
#include <cstddef>
#include <cstdint>

#include "viewer_run.h"

namespace {

constexpr char kUserKeys[] = "{wait:2000}{Tab}{Enter}{wait:1500}{click:320,175}{wait:1500}"
                             "{Tab}{Tab}{Enter}{wait:1500}{click:5,5}{wait:1500}{rclick}";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tavo::fuzzing;
    run_viewer({ { { "F.RIP", input_bytes(data, size) } }, { "F.RIP" }, kUserKeys });
    return 0;
}
