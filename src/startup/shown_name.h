// Names from the command line or the disk as messages and report lines show
// them: a control character written raw would act on the terminal (move the
// cursor, change colours, clear the screen), so each is written as \xHH.
#pragma once

#include <string>
#include <string_view>

namespace tavo::startup {

std::string shown_name(std::string_view name);

} // namespace tavo::startup
