/*
 * Turns each of the viewer's slash options into changes to the configuration record or to
 * OptionResults. An option text is first tried as a quick configuration, chosen by number 1 to 8
 * or by name, which copies a fixed 17-byte row over record bytes 325..341. Otherwise its first
 * character, with case folded, picks a letter option, and the rest of the text is its argument.
 * Most letters switch one record byte by the shared switch rule, store an upper-cased directory,
 * or set a result field. Options change the record in place, so a later option overrides an
 * earlier one on the same byte.
 */
#include "startup/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace tavo::startup {

namespace {

    // The row size comes from config::kQuickBytes: a row with too many bytes fails to compile, and
    // a short row is padded with zeros.
    struct QuickConfiguration {
        std::string_view name;
        std::array<uint8_t, config::kQuickBytes> bytes; // record bytes 325..341
    };

    // Column 5 lands on offset 330, where config_defaults puts the same value, and column 15 lands
    // on kPaging, where FF is kPagingOff.
    constexpr uint8_t c = 0x63;
    constexpr uint8_t FF = 0xFF;
    // Row order sets the numbers: row i is quick configuration i + 1, and both quick_configuration
    // and apply_quick_configuration rely on there being eight rows.
    constexpr QuickConfiguration kQuickConfigurations[] = {
        { "ripm", { 0, 1, 1, 1, 1, c, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0 } },
        { "ansm", { 0, 1, 1, 1, 0, c, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0 } },
        { "back", { 0, 0, 0, 1, 1, c, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1 } },
        { "rip", { 0, 0, 0, 1, 1, c, 1, 0, 1, 0, 0, 1, 0, 0, 0, FF, 1 } },
        { "rip+", { 0, 0, 0, 1, 1, c, 1, 0, 1, 0, 0, 1, 0, 1, 0, FF, 0 } },
        { "ansi", { 0, 0, 0, 1, 0, c, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1 } },
        { "net", { 0, 0, 0, 1, 1, c, 0, 0, 0, 0, 0, 1, 0, 0, 0, FF, 0 } },
        { "show", { 1, 1, 0, 1, 1, c, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1 } },
    };

    // Option letters that count as display options, compared as typed.
    constexpr std::string_view kDisplayOptionLetters = "pfis#mraxkebclnv";

    // The size check must come first, because three-iterator std::equal reads as many characters
    // of b as a has.
    bool equal_ignoring_case(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

    // Leading decimal digits, with an optional "+"; stops at the first other
    // character and saturates instead of overflowing.
    long leading_number(std::string_view text)
    {
        size_t i = 0;
        if (i < text.size() && text[i] == '+')
            ++i;
        long value = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            value = std::min(value * 10 + (text[i] - '0'), 1000000L);
        return value;
    }

    std::string upper(std::string_view text)
    {
        std::string result(text);
        for (char& ch : result)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return result;
    }

} // namespace

// An empty argument inverts the byte, with 0 becoming 1 and any nonzero value becoming 0. "ON" and
// "OFF" set it in any case, and other o-words such as "ox" leave it as it is. Any other text uses
// the low bit of its first character, so "1", "y" or "+" give 1 and "0" or "n" give 0.
uint8_t switch_value(uint8_t current, std::string_view argument)
{
    if (argument.empty())
        return current == 0 ? 1 : 0;
    if (argument[0] == 'o' || argument[0] == 'O') {
        if (equal_ignoring_case(argument, "ON"))
            return 1;
        if (equal_ignoring_case(argument, "OFF"))
            return 0;
        return current;
    }
    return static_cast<uint8_t>(argument[0] & 1);
}

uint8_t paging_switch(uint8_t current, std::string_view argument)
{
    // The switch rule works on on and off, as for every other switch: the
    // byte's own values (0xFF off, anything else on, counting lines) would
    // make an empty argument invert 0xFF into 0xFF and change nothing.
    const uint8_t on = current != kPagingOff ? 1 : 0;
    // For example, 0xFF with an empty argument gives on 0 and wanted 1, so the byte becomes 0; a
    // count of 24 gives wanted 0 and becomes 0xFF, while 24 with "ON" stays 24.
    const uint8_t wanted = switch_value(on, argument);
    if (wanted == on)
        return current;
    return wanted ? uint8_t { 0 } : kPagingOff;
}

// A leading number wins over names: "3abc" selects 3, while "43" gives nothing here and later
// reaches letter option 4. A name must match the whole text.
std::optional<int> quick_configuration(std::string_view option_text)
{
    const long number = leading_number(option_text);
    if (number >= 1 && number <= 8)
        return static_cast<int>(number);
    if (number == 0) {
        for (size_t i = 0; i < std::size(kQuickConfigurations); ++i) {
            if (equal_ignoring_case(option_text, kQuickConfigurations[i].name))
                return static_cast<int>(i + 1);
        }
    }
    return std::nullopt;
}

void apply_quick_configuration(int number, ConfigRecord& record)
{
    if (number < 1 || number > 8)
        return;
    const auto& bytes = kQuickConfigurations[number - 1].bytes;
    // Offsets 325..341 cover every switch byte from anti-stripping to just-view, plus paging, but
    // not sound at 324, so letter options given earlier are overwritten.
    std::copy(bytes.begin(), bytes.end(), record.begin() + config::kQuickFirst);
}

void apply_option(std::string_view option_text, ConfigRecord& record, OptionResults& results)
{
    // Checking quick configurations first means "rip" or "ansi" is never read as a letter with an
    // argument.
    if (const auto quick = quick_configuration(option_text)) {
        apply_quick_configuration(*quick, record);
        return;
    }
    if (option_text.empty()) {
        results.messages.push_back("Invalid command line option: /");
        results.config_state = kConfigUnavailable;
        return;
    }
    const char typed = option_text[0];
    const std::string_view argument = option_text.substr(1);
    // This check uses the letter as typed, while the switch below folds case, so "/P" switches the
    // caption without marking a display option.
    if (kDisplayOptionLetters.find(typed) != std::string_view::npos)
        results.display_option_given = true;
    auto toggle = [&](size_t offset) { record[offset] = switch_value(record[offset], argument); };
    switch (std::tolower(static_cast<unsigned char>(typed))) {
    case '#':
        toggle(config::kAntiStripping);
        break;
    case '+':
        record[config::kPaging] = paging_switch(record[config::kPaging], argument);
        break;
    // These cases are reached only when the leading number is above 8, such as "/43" or "/50",
    // because "/4" selects quick configuration 4.
    case '4':
    case '5':
        results.text_lines_requested = true;
        break;
    case '?':
        results.help_requested = true;
        break;
    case '@': {
        // For example, "/@2400" gives 115200 / 2400 = 48, "/@30" gives 3840, which is held at
        // kMaxBaudDivisor, and a missing rate gives 0.
        const long rate = leading_number(argument);
        // Rates below 50 baud would need ten bit times beyond 16 bits;
        // they run at 50 baud.
        results.baud_divisor = rate < 1
            ? int16_t { 0 }
            : static_cast<int16_t>(std::min(115200L / rate, long { kMaxBaudDivisor }));
        break;
    }
    case 'a':
        record[config::kAnsiReserved] = 0;
        toggle(config::kAnsi);
        break;
    case 'b':
        toggle(config::kAbortKeys);
        break;
    case 'f':
        set_record_text(record, config::kFontDir, upper(argument));
        break;
    case 'g':
        results.leave_graphics = 1;
        if (!argument.empty() && (argument[0] == 'i' || argument[0] == 'I'))
            results.end_wait = -1;
        else if (!argument.empty() && (argument[0] == 'w' || argument[0] == 'W'))
            results.end_wait = 1;
        break;
    case 'i':
        set_record_text(record, config::kIconDir, upper(argument));
        break;
    case 'j':
        toggle(config::kJustView);
        break;
    case 'm':
        toggle(config::kMessageHandling);
        break;
    case 'n':
        toggle(config::kNoMouse);
        break;
    case 'p':
        toggle(config::kCaption);
        break;
    case 'r':
        toggle(config::kRip);
        break;
    case 's':
        toggle(config::kSound);
        break;
    case 't':
        results.resident_mode = 1;
        // Only a state of 0 or above is moved to pending; a negative state stays quiet here,
        // unlike w.
        if (results.config_state >= 0)
            results.config_state = kConfigWritePending;
        break;
    case 'u':
        results.resident_mode = -1;
        break;
    case 'w':
        if (results.config_state < 0)
            results.messages.push_back("Not allowed or unable to write to configuration file.");
        else
            results.config_state = kConfigWritePending;
        break;
    case 'x':
        toggle(config::kTextSuppression);
        break;
    case 'z':
        // For example, "/z90000" gives 32767, and text without digits gives 0.
        results.sleep_timeout = static_cast<int16_t>(std::min(leading_number(argument), 32767L));
        break;
    default:
        results.messages.push_back("Invalid command line option: /" + std::string(option_text));
        results.config_state = kConfigUnavailable;
        break;
    }
}

} // namespace tavo::startup
