// What scrolled off the top of the screen, as pixel lines of 640 colour
// indices, oldest first: the window front end shows them above the live
// screen when the user scrolls back.
#pragma once

#include <cstdint>
#include <span>

namespace tavo::platform {

class ScrollbackSource {
public:
    virtual ~ScrollbackSource() = default;
    virtual int line_count() const = 0;
    // Line index (0 the oldest) into out (at least 640 entries); lines
    // outside the range are left alone.
    virtual void copy_line(int index, std::span<uint8_t> out) const = 0;
};

} // namespace tavo::platform
