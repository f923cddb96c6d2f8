/*
 * Resolves text variable names to built-in codes. A case-insensitive match against a fixed name
 * table gives the name's index plus two, and 0 means not found. Names outside the table may still
 * match a numbered SAVE, RESTORE or APP, or an ENV= prefix. Mode 0 allows all of these, mode 1
 * only table names below kFirstActionIndex, and mode 2 or above nothing.
 */
#include "storage/builtin_variables.h"

#include <algorithm>
#include <array>

namespace tavo::storage {

namespace {

    // The position in this table fixes each name's code. For example, RIPVER at index 0 gives 2
    // and DATE at index 1 gives 3, so the order must not change.
    constexpr std::array<std::string_view, kBuiltinCount> kNames = { "RIPVER", "DATE", "MONTH", "MONTHNUM",
        "DAY", "DOY", "YEAR", "FYEAR", "TIME", "HOUR", "MHOUR", "MIN", "SEC", "AMPM", "DATETIME", "TIMEZONE",
        "DOW", "ADOW", "WDAY", "WOY", "WOYM", "X", "Y", "XY", "XYM", "M", "MSTAT", "TWIN", "TWFONT", "TWH",
        "TWW", "TWX0", "TWY0", "TWX1", "TWY1", "CURX", "CURY", "CURSOR", "STATBAR", "TAVO_COMPILE",
        "TAVO_VERSION", "BEEP", "BLIP", "MUSIC", "ALARM", "PHASER", "REVPHASER", "RESET", "SAVEALL",
        "RESTOREALL", "EGW", "SAVE", "XxXxXx", "RESTORE", "RESTALL", "SMF", "RMF", "MKILL", "ETW", "DTW",
        "STW", "RTW", "CON", "COFF", "SCB", "RCB", "PCB", "SBARON", "SBAROFF", "VT102ON", "VT102OFF",
        "DWAYON", "DWAYOFF", "HKEYON", "HKEYOFF", "TABON", "TABOFF", "PAUSE", "WAIT", "PON", "POFF", "CLS",
        "MORE", "POS", "CLREOL", "DELAY" };

    bool starts_ignoring_case(std::string_view text, std::string_view prefix)
    {
        return text.size() >= prefix.size() && same_name_ignoring_case(text.substr(0, prefix.size()), prefix);
    }

    // "SAVE", "RESTORE" or "APP" followed by a digit.
    bool numbered(std::string_view name, std::string_view prefix)
    {
        // The name must be longer than the prefix, and the first character after the prefix must
        // be a digit. For example, "save3" passes, while "SAVE" alone fails on length.
        return name.size() > prefix.size() && starts_ignoring_case(name, prefix) && name[prefix.size()] >= '0'
            && name[prefix.size()] <= '9';
    }

} // namespace

bool same_name_ignoring_case(std::string_view a, std::string_view b)
{
    // Only ASCII a to z are folded to upper case; every other byte must match exactly.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

std::string_view builtin_name(int index)
{
    // An index outside the table returns an empty view.
    return index >= 0 && index < kBuiltinCount ? kNames[static_cast<std::size_t>(index)] : std::string_view();
}

int builtin_lookup(std::string_view name, int mode)
{
    if (mode >= 2)
        return 0;
    for (int i = 0; i < kBuiltinCount; ++i) {
        if (same_name_ignoring_case(name, kNames[static_cast<std::size_t>(i)]))
            return mode == 1 && i >= kFirstActionIndex ? 0 : i + 2;
    }
    if (mode != 0)
        return 0;
    // Plain SAVE and RESTORE are table names and have already returned above. Only their numbered
    // forms, and only in mode 0, get this far.
    if (numbered(name, "SAVE"))
        return kNumberedSave;
    if (numbered(name, "RESTORE"))
        return kNumberedRestore;
    if (numbered(name, "APP"))
        return kNumberedApp;
    if (starts_ignoring_case(name, "ENV="))
        return kEnvironmentName;
    return 0;
}

} // namespace tavo::storage
