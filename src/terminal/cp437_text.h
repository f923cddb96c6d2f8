// Text from files in the PC character set (code page 437) for the host's
// UTF-8 world: window titles and report lines. Control bytes become spaces,
// so that a file's text cannot steer the terminal it is printed on.
#pragma once

#include <string>
#include <string_view>

namespace tavo::terminal {

std::string cp437_to_utf8(std::string_view text);

} // namespace tavo::terminal
