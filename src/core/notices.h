// The notice box as every part sees it: the modal message box that shows the
// system's warnings, the terminal's replies and the texts a RIP scene would
// have sent to a host. It never blocks: it puts itself up as the pending
// modal step and the stream holds until the user answers it.
#pragma once

#include <string_view>

namespace tavo::core {

// Notices longer than this are shown in pieces of this many characters.
inline constexpr int kNoticePieceLength = 75;

// The base shows nothing, so a part works alone (tests, tools) until the
// real box is handed to it.
class Notices {
public:
    virtual ~Notices() = default;
    // The text, cut to length when 0 <= length <= 75 and to 75 characters
    // otherwise, with a Continue button; length -1: a progress message
    // without the button, put away by notice_finish.
    virtual void notice_box(std::string_view /*text*/, int /*length*/) { }
    // Puts the box away and resumes what it interrupted.
    virtual void notice_finish() { }
    void notice_text(std::string_view text) { notice_box(text, static_cast<int>(text.size())); }
};

} // namespace tavo::core
