/*
 * Decodes RIP command texts. split_rip_command separates level digits, letter and parameter text,
 * and meganum_decode turns fixed-width base-36 fields into 16-bit wrapped numbers.
 * parse_params_to, parse_params, parse_format and parse_point_list build on meganum_decode for
 * whole parameter lists, while at and rest read the end of the text as a NUL so no read goes past
 * it. expand_rip_text hands text parameters to an expander.
 */
#include "graphics/rip_params.h"

namespace tavo::graphics {

namespace {

    bool is_decimal(char c)
    {
        return c >= '0' && c <= '9';
    }

    // Letters of either case count 10-35, so "A" and "a" are both 10; the only caller checks
    // is_meganum_digit first.
    int meganum_digit_value(char c)
    {
        if (is_decimal(c))
            return c - '0';
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 10;
        return c - 'a' + 10;
    }

    // The character at index, with the end of the text read as NUL: command
    // texts are NUL-terminated, and an embedded NUL ends them just the same.
    char at(std::string_view text, size_t index)
    {
        return index < text.size() ? text[index] : '\0';
    }

    std::string_view rest(std::string_view text, size_t from)
    {
        return from < text.size() ? text.substr(from) : std::string_view {};
    }

} // namespace

bool is_meganum_digit(char c)
{
    return is_decimal(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::optional<RipCommand> split_rip_command(std::string_view text)
{
    RipCommand command;
    size_t pos = 0;
    if (is_decimal(at(text, 0))) {
        // Only the first digit sets the level: "12L..." is level 1 with letter L, and "0" gives
        // 10.
        command.level = text[0] == '0' ? 10 : text[0] - '0';
        pos = 1;
        // Up to nine further level digits are skipped.
        for (int skipped = 0; skipped < 9 && is_decimal(at(text, pos)); ++skipped)
            ++pos;
        if (at(text, pos) == '\0')
            return std::nullopt;
        // A text of digits only is never a command, however long it is.
        bool all_digits = true;
        // Checked only up to a NUL, which ends the command text.
        for (size_t i = pos; i < text.size() && text[i] != '\0'; ++i)
            all_digits = all_digits && is_decimal(text[i]);
        if (all_digits)
            return std::nullopt;
    }
    // With no leading digit the level stays 0 and the first character is the letter.
    command.letter = at(text, pos);
    if (command.letter != '\0')
        command.params = rest(text, pos + 1);
    // Keep the parameter text NUL-terminated in the string_view sense.
    const size_t nul = command.params.find('\0');
    if (nul != std::string_view::npos)
        command.params = command.params.substr(0, nul);
    return command;
}

int16_t meganum_decode(std::string_view text, int width)
{
    uint16_t value = 0;
    // Each character multiplies the sum by 36 first: "1A" gives 1 * 36 + 10 = 46, and "ZZZ" gives
    // 46655, which wraps to -18881.
    for (int i = 0; i < width; ++i) {
        const char c = at(text, static_cast<size_t>(i));
        if (c == '\0')
            break;
        value = static_cast<uint16_t>(value * 36u);
        if (!is_meganum_digit(c))
            break;
        value = static_cast<uint16_t>(value + static_cast<unsigned>(meganum_digit_value(c)));
    }
    return static_cast<int16_t>(value);
}

bool parse_params_to(std::string_view text, std::span<int16_t> out)
{
    // Parameter i starts at offset 2i; on failure the slots before it keep their new values.
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t pos = 2 * i;
        const bool last = i + 1 == out.size();
        if (!last && !(is_meganum_digit(at(text, pos)) && is_meganum_digit(at(text, pos + 1))))
            return false;
        // For the last parameter a lone digit at the end counts alone, "5" giving 5, while an
        // absent one gives 0.
        out[i] = meganum_decode(rest(text, pos), 2);
    }
    return true;
}

bool parse_params(std::string_view text, int count, RipParams& params)
{
    // A count of 0 succeeds without reading the text.
    if (count < 0 || count > kRipParamSlots)
        return false;
    return parse_params_to(text, std::span<int16_t>(params.data(), static_cast<size_t>(count)));
}

bool parse_format(std::string_view text, std::string_view format, std::span<FormatField> outputs)
{
    if (outputs.size() < format.size())
        return false;
    size_t pos = 0;
    for (size_t f = 0; f < format.size(); ++f) {
        const char field = format[f];
        const bool last = f + 1 == format.size();
        if (field == 's' || field == 'S') {
            // The text field takes everything left up to a NUL and moves the position to the end,
            // so any field after it reads as missing.
            outputs[f].text = rest(text, pos);
            const size_t nul = outputs[f].text.find('\0');
            if (nul != std::string_view::npos)
                outputs[f].text = outputs[f].text.substr(0, nul);
            pos = text.size();
            continue;
        }
        if (field < '1' || field > '9')
            return false;
        const int width = field - '0';
        // A field with nothing left is 0 and succeeds only when it is the last: "22s" on "0A0Bhi"
        // gives 10, 11 and "hi".
        if (at(text, pos) == '\0') {
            outputs[f].number = 0;
            return last;
        }
        // The first character is consumed whatever it is; each further one must be a MegaNum
        // digit, else parsing stops, with success only on the last field.
        outputs[f].number = meganum_decode(rest(text, pos), width);
        ++pos;
        for (int i = 1; i < width; ++i) {
            if (!is_meganum_digit(at(text, pos)))
                return last;
            ++pos;
        }
    }
    return true;
}

std::optional<std::vector<RipPoint>> parse_point_list(std::string_view text, RipParams& params)
{
    // The count field is not checked for two digits; a zero or wrapped negative count fails with
    // params[0] already set.
    const int16_t count = meganum_decode(text, 2);
    params[0] = count;
    if (count <= 0)
        return std::nullopt;
    // Up to 1295 points, so at most 2590 values.
    std::vector<int16_t> values(static_cast<size_t>(count) * 2);
    if (!parse_params_to(rest(text, 2), values))
        return std::nullopt;
    std::vector<RipPoint> points;
    points.reserve(static_cast<size_t>(count) + 1);
    for (size_t i = 0; i < values.size(); i += 2)
        points.push_back({ values[i], values[i + 1] });
    points.push_back(points.front());
    return points;
}

std::string expand_rip_text(std::string_view text, RipTextExpander* expander)
{
    if (expander == nullptr || text.find('$') == std::string_view::npos)
        return std::string(text);
    // An expander that returns nothing leaves the text as given.
    if (auto expanded = expander->expand_in_place(text))
        return std::move(*expanded);
    return std::string(text);
}

} // namespace tavo::graphics
