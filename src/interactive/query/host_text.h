// The grammar of host texts, as pure functions over the text: where the next
// group block begins, what a block holds, and what a group character names.
// A block is "[" then group characters (0-9 for groups 1-10, A-Z or a-z for
// groups 11-36), an optional ":" and "]". A "[" with "^" or "`" in front of
// it is text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "storage/cache.h"

namespace tavo::interactive::query {

// At most this many groups in one block; further ones replace the last.
inline constexpr std::size_t kBlockGroups = 36;

// The group state record a group character names (keys 8-43), or none.
std::optional<storage::Key> group_key_of(char c);

// The first "[" at or after from that no "^" or "`" escapes; the text's
// length when there is none.
std::size_t find_block_start(std::string_view text, std::size_t from);

struct GroupBlock {
    std::vector<storage::Key> groups;
    bool assignment = false; // a ":" with assignments allowed
    std::size_t length = 0; // from "[" to "]" inclusive
};

// The block at the "[" at text[at]; none when a character other than a group
// character or ":" comes before "]", or "]" never comes.
std::optional<GroupBlock> parse_group_block(std::string_view text, std::size_t at, bool assignments_allowed);

} // namespace tavo::interactive::query
