/*
 * Turns pick-list text into a PickList. The text is first cut at the first "))", then read from
 * just after the first "((". An optional "*" clears the Cancel flag, and the prompt is split off
 * at "::" or a lone ":". The rest is cut at commas into items. make_item splits each item into a
 * label and a value, truncates both, and reads the item's hot key. shown_length lets the width
 * ignore the "_" and "~" marks.
 */
#include "interactive/query/pick_list.h"

#include <algorithm>

namespace tavo::interactive::query {

namespace {

    // Counts the bytes other than "_" and "~", so "_Yes" gives 3.
    int shown_length(std::string_view label)
    {
        return static_cast<int>(
            std::count_if(label.begin(), label.end(), [](char c) { return c != '_' && c != '~'; }));
    }

    int hot_key_of(std::string_view label)
    {
        const std::size_t mark = label.find_first_of("_~");
        // A mark that is the label's last byte, as in "Ok_", gives no hot key.
        if (mark == std::string_view::npos || mark + 1 >= label.size())
            return 0;
        return static_cast<unsigned char>(label[mark + 1]);
    }

    PickItem make_item(std::string_view item, bool anti_stripping)
    {
        // With anti-stripping, "#" splits like "@", so "Yes#y" gives label "Yes" and value "y";
        // without it the "#" stays in the label.
        const std::size_t at = item.find_first_of(anti_stripping ? "@#" : "@");
        PickItem made;
        made.label = std::string(item.substr(0, at));
        // The value is copied before the label is truncated, so a long label without "@" still
        // gives up to kItemValueBytes of value.
        made.value = at == std::string_view::npos ? made.label : std::string(item.substr(at + 1));
        made.label.resize(std::min(made.label.size(), kItemLabelShown));
        made.value.resize(std::min(made.value.size(), kItemValueBytes));
        made.hot_key = hot_key_of(made.label);
        return made;
    }

} // namespace

std::optional<PickList> parse_pick_list(std::string_view text, bool anti_stripping)
{
    // The "))" is cut before "((" is searched, so a "))" ahead of "((" leaves no opening and gives
    // none.
    const std::size_t close = text.find("))");
    if (close != std::string_view::npos)
        text = text.substr(0, close);
    const std::size_t open = text.find("((");
    if (open == std::string_view::npos)
        return std::nullopt;
    std::string_view body = text.substr(open + 2);
    PickList list;
    if (!body.empty() && body.front() == '*') {
        list.cancel = false;
        body.remove_prefix(1);
    }
    // "::" wins over ":", so "((P::a:b,c))" gives items "a:b" and "c".
    std::size_t separator = body.find("::");
    std::size_t separator_length = 2;
    if (separator == std::string_view::npos) {
        separator = body.find(':');
        separator_length = 1;
    }
    if (separator == std::string_view::npos)
        return std::nullopt;
    list.prompt = std::string(body.substr(0, separator));
    list.width_chars = static_cast<int>(list.prompt.size());

    std::string_view items = body.substr(separator + separator_length);
    // An empty item list still makes one item with an empty label. Items past kPickListItems are
    // dropped. For "((P:a,_bc))" the width is max(1, 1+1, 2+1) = 3.
    while (list.items.size() < kPickListItems) {
        const std::size_t comma = items.find(',');
        list.items.push_back(make_item(items.substr(0, comma), anti_stripping));
        list.width_chars = std::max(list.width_chars, shown_length(list.items.back().label) + 1);
        if (comma == std::string_view::npos)
            break;
        items.remove_prefix(comma + 1);
    }
    return list;
}

} // namespace tavo::interactive::query
