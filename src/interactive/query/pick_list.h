// Pick lists, "((prompt::item,item@value,...))": the prompt, then after "::"
// (or a single ":" when there is no "::") the items separated by commas. An
// item is a label, or a label, "@" and the value sent for it ("#" too when
// anti-stripping is on). A "*" right after "((" leaves out the Cancel button.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::interactive::query {

inline constexpr std::size_t kPickListItems = 20;
inline constexpr std::size_t kItemLabelShown = 78;
inline constexpr std::size_t kItemValueBytes = 80;

struct PickItem {
    std::string label;
    std::string value;
    int hot_key = 0; // the character after the first "_" or "~"; 0 none
};

struct PickList {
    std::string prompt; // empty when the list gave none
    bool cancel = true;
    std::vector<PickItem> items; // at most kPickListItems
    // The widest of the prompt and each label plus one, marks not counted.
    int width_chars = 0;
};

// None when the text has no "((" or no separator after it.
std::optional<PickList> parse_pick_list(std::string_view text, bool anti_stripping);

} // namespace tavo::interactive::query
