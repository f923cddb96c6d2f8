// The variable file and a variable list file: any bytes as TAVOVARS.DEF and
// as LIST.VAR beside the program, then a scene that defines temporary and
// permanent variables (the permanent ones rewrite the file), shows stored,
// marked, formatted and listed values in text, and runs a host text that
// asks for them again.
#include <cstddef>
#include <cstdint>

#include "viewer_run.h"

namespace {

constexpr char kVariablesScene[] = "!|1D00000NAME,20:?Your name?Bob\r\n"
                                   "!|1D00100CITY:?City?Rome\r\n"
                                   "!|1D00500PET:?Pet?cat\r\n"
                                   "!|c0F|@0A0A$NAME$ $CITY$ $PET$ $HIDE$ $A$ $<LIST$ $<NONE$\r\n"
                                   "!|1\x1b"
                                   "0000$NAME:12R$ $CITY:8C$ $*SECRET$ $<LIST$ $>NEXT$\r\n"
                                   "!|1D00100CITY:?City?Oslo\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tavo::fuzzing;
    const std::string bytes = input_bytes(data, size);
    run_viewer({ { { "prog/TAVOVARS.DEF", bytes }, { "prog/LIST.VAR", bytes }, { "V.RIP", kVariablesScene } },
        { "V.RIP" }, "" });
    return 0;
}
