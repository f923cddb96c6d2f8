/*
 * Reads the SAUCE trailer at the end of a file and decides how much it can be believed.
 * content_end, where the art stops, is set as soon as the "SAUCE00" id matches, and it moves back
 * to a comment block when one is found. Title, author, group and the ice colour flag are filled in
 * only when the data type, the comment block and the stored file size all agree with the file.
 * sauce_description turns such a trusted record into display text.
 */
#include "terminal/sauce.h"

#include <array>
#include <span>
#include <string_view>

#include "terminal/cp437_text.h"

namespace tavo::terminal {

namespace {

    // Field offsets in the record.
    constexpr std::size_t kTitle = 7;
    constexpr std::size_t kTitleSize = 35;
    constexpr std::size_t kAuthor = 42;
    constexpr std::size_t kAuthorSize = 20;
    constexpr std::size_t kGroup = 62;
    constexpr std::size_t kGroupSize = 20;
    constexpr std::size_t kFileSize = 90;
    constexpr std::size_t kDataType = 94;
    constexpr std::size_t kFileType = 95;
    constexpr std::size_t kComments = 104;
    constexpr std::size_t kFlags = 105;

    constexpr uint8_t kLastDataType = 8; // executable
    constexpr uint8_t kCharacterType = 1; // ASCII, ANSI, ANSImation, ...
    constexpr uint8_t kLastFlaggedCharacterFile = 2; // ASCII, ANSI, ANSImation carry the flags
    constexpr uint8_t kBinaryTextType = 5;
    constexpr uint8_t kNonBlinkFlag = 0x01;

    using Record = std::array<uint8_t, kSauceRecordSize>;

    // A seek failure or a short read both count as absent.
    bool read_at(platform::File& file, int64_t offset, std::span<uint8_t> into)
    {
        return file.seek(offset) && file.read(into) == static_cast<long>(into.size());
    }

    // Trims trailing blanks and NULs. For example, "Foo  " followed by NULs gives "Foo", and an
    // all-blank field gives an empty string.
    std::string field(const Record& record, std::size_t offset, std::size_t size)
    {
        std::string text(reinterpret_cast<const char*>(record.data() + offset), size);
        const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
        text.resize(end == std::string::npos ? 0 : end + 1);
        return text;
    }

    // Bytes 10 27 00 00 give 0x2710, which is 10000.
    uint32_t little_endian32(const Record& record, std::size_t offset)
    {
        return static_cast<uint32_t>(record[offset]) | static_cast<uint32_t>(record[offset + 1]) << 8
            | static_cast<uint32_t>(record[offset + 2]) << 16
            | static_cast<uint32_t>(record[offset + 3]) << 24;
    }

    // Where the comment block the record announces starts, when it is there.
    std::optional<int64_t> comment_block_start(platform::File& file, int64_t record_start, int comments)
    {
        // The comment count is one byte, 0 to 255. The block sits just before the record: the id,
        // then that many lines.
        const int64_t start = record_start - kSauceCommentIdSize - comments * kSauceCommentLineSize;
        std::array<uint8_t, kSauceCommentIdSize> id {};
        if (start < 0 || !read_at(file, start, id)
            || std::string_view(reinterpret_cast<const char*>(id.data()), id.size()) != "COMNT") {
            return std::nullopt;
        }
        return start;
    }

} // namespace

std::optional<Sauce> sauce_read(platform::File& file)
{
    const int64_t size = file.size();
    Record record {};
    // A file shorter than one record, or one whose last record lacks the id, has no trailer.
    if (size < kSauceRecordSize || !read_at(file, size - kSauceRecordSize, record)
        || std::string_view(reinterpret_cast<const char*>(record.data()), 7) != "SAUCE00") {
        return std::nullopt;
    }
    Sauce sauce;
    // Set before the checks, so even an untrusted record keeps the trailer out of the content.
    sauce.content_end = size - kSauceRecordSize;
    bool sound = record[kDataType] <= kLastDataType;
    if (const int comments = record[kComments]; comments > 0) {
        const auto block = comment_block_start(file, sauce.content_end, comments);
        if (block) {
            sauce.content_end = *block;
        } else {
            // The record promises comments that are not there.
            sound = false;
        }
    }
    // For example, a stored size of 6000 with content_end 5000 marks the record as untrusted.
    if (little_endian32(record, kFileSize) > static_cast<uint64_t>(sauce.content_end)) {
        sound = false;
    }
    // An untrusted record answers only content_end, with empty text fields and ice_colours off.
    if (!sound) {
        return sauce;
    }
    sauce.trusted = true;
    sauce.title = field(record, kTitle, kTitleSize);
    sauce.author = field(record, kAuthor, kAuthorSize);
    sauce.group = field(record, kGroup, kGroupSize);
    const uint8_t type = record[kDataType];
    // Only character files up to file type 2 and binary text carry the flags. For other types the
    // flag byte is ignored.
    const bool flagged_type = (type == kCharacterType && record[kFileType] <= kLastFlaggedCharacterFile)
        || type == kBinaryTextType;
    sauce.ice_colours = flagged_type && (record[kFlags] & kNonBlinkFlag);
    return sauce;
}

std::string sauce_description(const Sauce& sauce)
{
    if (!sauce.trusted) {
        return {};
    }
    // Appended in steps: GCC 12 misreads a sum with a leading literal as
    // overlapping copies.
    std::string text;
    if (!sauce.title.empty()) {
        text += '"';
        text += cp437_to_utf8(sauce.title);
        text += '"';
    }
    if (!sauce.author.empty()) {
        // The separators depend on what came before. Title and author give "\"Foo\" by Bar"; a
        // group alone gives "(Grp)".
        text += text.empty() ? "by " : " by ";
        text += cp437_to_utf8(sauce.author);
    }
    if (!sauce.group.empty()) {
        text += text.empty() ? "(" : " (";
        text += cp437_to_utf8(sauce.group);
        text += ')';
    }
    return text;
}

} // namespace tavo::terminal
