/*
 * Implements the host-text grammar as pure functions over the text, sharing no state. group_key_of
 * maps a character to a state record key. find_block_start finds the next unescaped "[".
 * parse_group_block reads the block that starts there, using group_key_of for each character
 * inside.
 */
#include "interactive/query/host_text.h"

namespace tavo::interactive::query {

std::optional<storage::Key> group_key_of(char c)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'Z')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z')
        value = c - 'a' + 10;
    if (value < 0)
        return std::nullopt;
    // Example: '0' gives kKeyGroupFirst, while 'a' and 'A' both give kKeyGroupFirst + 10.
    return static_cast<storage::Key>(storage::kKeyGroupFirst + value);
}

std::size_t find_block_start(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] != '[')
            continue;
        // Only the character directly before the "[" can escape it.
        const bool escaped = i > 0 && (text[i - 1] == '^' || text[i - 1] == '`');
        if (!escaped)
            return i;
    }
    return text.size();
}

std::optional<GroupBlock> parse_group_block(std::string_view text, std::size_t at, bool assignments_allowed)
{
    if (at >= text.size() || text[at] != '[')
        return std::nullopt;
    GroupBlock block;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ']') {
            block.length = i - at + 1;
            return block;
        }
        if (c == ':') {
            // When assignments are not allowed, a ":" is skipped without marking the block.
            block.assignment = assignments_allowed;
            continue;
        }
        const std::optional<storage::Key> key = group_key_of(c);
        if (!key)
            return std::nullopt;
        if (block.groups.size() < kBlockGroups)
            block.groups.push_back(*key);
        else
            block.groups.back() = *key;
    }
    return std::nullopt;
}

} // namespace tavo::interactive::query
