// SAUCE: the 128-byte record that ANSI editors append to art files (title,
// author, group, the kind of file and how to show it), with an optional
// comment block of 64-byte lines before it. The record is metadata: it is
// kept out of the stream, and its fields are believed only when the record
// holds together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

namespace tavo::terminal {

inline constexpr int64_t kSauceRecordSize = 128;
inline constexpr int64_t kSauceCommentLineSize = 64;
inline constexpr int64_t kSauceCommentIdSize = 5; // "COMNT"

struct Sauce {
    // Where the art ends: the start of the comment block or of the record.
    int64_t content_end = 0;
    // False for a damaged or lying record (a comment count reaching past the
    // file or missing its block, a file size beyond the file, an unknown
    // data type): then nothing below is taken from it.
    bool trusted = false;
    // Code page 437 bytes, trailing spaces and NULs cut.
    std::string title;
    std::string author;
    std::string group;
    // Attribute bit 7 is a bright background rather than blink.
    bool ice_colours = false;
};

// The trailer at the end of the file, when the file has one ("SAUCE00" 128
// bytes from its end). The file position is left anywhere.
std::optional<Sauce> sauce_read(platform::File& file);

// "Title" by Author (Group) in UTF-8, the parts the record fills; empty when
// it fills none or is not trusted.
std::string sauce_description(const Sauce& sauce);

} // namespace tavo::terminal
