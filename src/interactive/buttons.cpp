#include "interactive/buttons.h"

#include <algorithm>

#include "graphics/rip_params.h"
#include "interactive/button_parts.h"

namespace tavo::interactive {

namespace {

    using W = ButtonStyle::Word;
    namespace bit = style_bit;

    constexpr int kLevel1ButtonMode = kButtonAutoStamp | kButtonRectIsFace | kButtonFull;
    constexpr std::string_view kHotIconExtension = ".HIC";
    // What an auto-stamp takes away once the face is in the clipboard: the
    // parts the stamp already holds.
    constexpr uint16_t kStampedAway = 1u << bit::chisel | 1u << bit::auto_stamp | 1u << bit::icon
        | 1u << bit::plain | 1u << bit::bevel | 1u << bit::sunken;

    int16_t s16(int value)
    {
        return static_cast<int16_t>(value);
    }

    // A hot icon shows "NAME.HIC" while selected.
    std::string hot_icon_name(std::string_view name)
    {
        const std::size_t dot = name.rfind('.');
        std::string hot(name.substr(0, dot));
        hot += kHotIconExtension;
        return hot;
    }

} // namespace

Buttons::Buttons(graphics::Device& device, graphics::TextDrawer& text, storage::Cache& cache,
    const core::DisplayState& display)
    : m_device(device)
    , m_text(text)
    , m_cache(cache)
    , m_display(display)
{
}

void Buttons::button_style_set(std::span<const int16_t, kStyleWords> values)
{
    for (std::size_t i = 0; i < m_style.words.size(); ++i)
        m_style.words[i] = static_cast<uint16_t>(values[i]);
    m_style[W::group] = static_cast<uint16_t>(m_style[W::group] + 1);
    m_style[W::flags2] &= 0x3FFF; // the top two bits belong to mouse fields
    m_style[W::flags] = graphics::meganum_join(m_style[W::flags], m_style[W::flags_low]);
}

void Buttons::button_style_clear()
{
    m_style = ButtonStyle {};
}

void Buttons::button_define(
    int x0, int y0, int x1, int y1, int hot_key, int button_flags, std::string_view text)
{
    // The text may lie in the command text record, which moves whenever the
    // cache is used while drawing.
    // The command text ends at its NUL.
    const std::string whole(text.substr(0, text.find('\0')));

    RegionRecord region;
    region.x0 = s16(x0);
    region.y0 = s16(y0);
    region.x1 = s16(x1);
    region.y1 = s16(y1);
    region.hot_key = static_cast<uint16_t>(hot_key);
    region.selected = 0;
    region.group = static_cast<uint8_t>(m_style[W::group] & 0xFF);

    if ((button_flags & kButtonSelected) != 0 && m_style.flag(bit::auto_stamp)) {
        // Stamp the unselected look first, so the selected one is drawn from
        // the clipboard like every later button of the style.
        RegionRecord unselected = region;
        button_draw(unselected, button_flags & ~kButtonSelected, whole, kLevel1ButtonMode, m_style);
    }
    button_draw(region, button_flags, whole, kLevel1ButtonMode, m_style);

    if (m_style.flag(bit::clickable)) {
        // The region table takes the region's text from the start of the
        // command text record.
        const std::string region_text(region_text_of(whole));
        if (m_cache.cache_get(storage::kKeyCommandText, region_text.c_str()))
            m_regions->region_add(region, m_style, storage::kKeyCommandText,
                (button_flags & kButtonDefault) != 0 ? kRegionDefault : 0);
    }
    m_links->cmdbuf_refresh();
}

void Buttons::button_draw(
    RegionRecord& region, int button_flags, std::string_view text, int mode, ButtonStyle& style)
{
    const bool selectable = style.flag(bit::radio) || style.flag2(bit::check_box);
    const bool sel = ((button_flags & kButtonSelected) != 0 && selectable) || region.selected != 0;
    bool icon_drawn = false;

    DrawingStateRecord saved;
    m_drawing_state->drawing_state_save(saved, false);

    // A copy: a region's text lives in the cache, which a label's variables
    // may rearrange.
    const std::string drawn(text.substr(0, kButtonTextDrawn));
    const ButtonText parts = split_button_text(drawn);

    m_device.setlinestyle(graphics::kSolidLine, 0xFFFF, graphics::kNormalWidth);
    m_device.setfillstyle(graphics::kSolidFill, style[W::surface_color]);
    if ((mode & kButtonAbsolute) != 0) {
        m_device.setviewport(
            0, 0, m_display.screen_max_x, std::min(m_display.screen_max_y, m_display.graphics_bottom), true);
    }

    const int bevel_size = style.signed_word(W::bevel_size);
    const int recess = style.flag(bit::recessed) ? 2 : 0;
    const int bev = recess + (style.flag(bit::bevel) ? bevel_size : 0);

    Frame f;
    if ((mode & kButtonRectIsFace) != 0) {
        f.fx0 = region.x0;
        f.fy0 = region.y0;
        f.x0 = region.x0 - bev;
        f.y0 = region.y0 - bev;
        f.x1 = region.x1 + bev;
        f.y1 = region.y1 + bev;
        // The face's far corner comes with its contents; without them it is
        // the rectangle's.
        f.fx1 = region.x1;
        f.fy1 = region.y1;
    } else {
        f.x0 = region.x0 - recess;
        f.y0 = region.y0 - recess;
        f.x1 = region.x1 + recess;
        f.y1 = region.y1 + recess;
        f.fx0 = f.x0 + bev;
        f.fy0 = f.y0 + bev;
        f.fx1 = f.x1 - bev;
        f.fy1 = f.y1 - bev;
    }

    m_links->text_cursor_hide();

    const bool shows_icon = style.flag(bit::icon) || style.flag(bit::hot_icon);
    if ((mode & kButtonFull) == 0 && style.flag(bit::invertable) && !shows_icon) {
        // A press or release of an invertable button: inverting twice
        // restores it.
        invert_area(f.x0 + recess, f.y0 + recess, f.x1 - recess, f.y1 - recess);
        finish(saved);
        return;
    }
    if (!style.flag(bit::clipboard) && !style.flag(bit::icon) && !style.flag(bit::plain)) {
        // No face at all: nothing is drawn and the record stays as given.
        finish(saved);
        return;
    }

    if ((mode & kButtonFull) != 0 || shows_icon)
        draw_face(f, bev, sel, style, parts.icon_name, icon_drawn);

    const int bright = style[W::bright_color];
    const int dark = style[W::dark_color];
    const int corner = style[W::corner_color];
    // A selected button that is inverted at the end gets its pressed look
    // from the inversion alone: its frame is drawn as if unselected, or the
    // inversion would raise it again.
    const bool inverted = sel && style.flag(bit::invertable) && !icon_drawn;
    const bool pressed_frame = sel && !inverted;

    if (style.flag(bit::sunken)) {
        border_draw(m_device, f.fx0, f.fy0, f.fx1, f.fy1, 1, pressed_frame ? bright : dark,
            pressed_frame ? dark : bright, corner);
    }

    const bool chisel = style.flag(bit::chisel);
    if (chisel || (button_flags & kButtonDefault) != 0) {
        const ChiselInset inset = chisel_inset(f.fy1 - f.fy0);
        const int cx = inset.horizontal;
        const int cy = inset.vertical;
        if (chisel) {
            // A groove: a ring dark above and left, bright below and right,
            // and inside it one the other way round.
            const int x0 = f.fx0 + cx;
            const int y0 = f.fy0 + cy;
            const int x1 = f.fx1 - cx;
            const int y1 = f.fy1 - cy;
            groove_ring_draw(m_device, x0, y0, x1, y1, dark, bright);
            groove_ring_draw(m_device, x0 + 1, y0 + 1, x1 - 1, y1 - 1, bright, dark);
        } else {
            // The default button's focus mark.
            m_device.setcolor(dark);
            m_device.setlinestyle(graphics::kDottedLine, 0xFFFF, graphics::kNormalWidth);
            m_device.rectangle(f.fx0 + cx, f.fy0 + cy, f.fx1 - cx, f.fy1 - cy);
            m_device.setlinestyle(graphics::kSolidLine, 0xFFFF, graphics::kNormalWidth);
        }
    }

    if (style.flag(bit::bevel)) {
        border_draw(m_device, f.fx0 - 1, f.fy0 - 1, f.fx1 + 1, f.fy1 + 1, bevel_size,
            pressed_frame ? dark : bright, pressed_frame ? bright : dark, corner);
    }

    if (style.flag(bit::auto_stamp) && (mode & kButtonAutoStamp) != 0) {
        m_icons->clipboard_get(f.x0 + recess, f.y0 + recess, f.x1 - recess, f.y1 - recess, true);
        style[W::flags] = static_cast<uint16_t>((style[W::flags] & ~kStampedAway) | 1u << bit::clipboard);
    }

    region.x0 = s16(f.x0 + recess);
    region.y0 = s16(f.y0 + recess);
    region.x1 = s16(f.x1 - recess);
    region.y1 = s16(f.y1 - recess);
    region.selected = sel ? 1 : 0;
    region.group = static_cast<uint8_t>(style[W::group] & 0xFF);

    if ((mode & kButtonFull) != 0 && !parts.label.empty() && style.signed_word(W::orientation) <= 4)
        draw_label(f, region, parts.label, mode, style);

    if (style.flag(bit::recessed)) {
        m_device.setcolor(0);
        m_device.rectangle(f.x0 + 1, f.y0 + 1, f.x1 - 1, f.y1 - 1);
        border_draw(m_device, f.x0, f.y0, f.x1, f.y1, 1, dark, bright, corner);
    }

    if (inverted)
        invert_area(f.x0 + recess, f.y0 + recess, f.x1 - recess, f.y1 - recess);

    finish(saved);
}

void Buttons::draw_face(
    Frame& f, int bev, bool sel, const ButtonStyle& style, std::string_view icon_name, bool& icon_drawn)
{
    if (style.flag(bit::clipboard)) {
        m_icons->clipboard_put(f.fx0, f.fy0, static_cast<int>(graphics::PutOp::copy));
        f.fx1 = f.fx0 + m_icons->clip_width() - 1;
        f.fy1 = f.fy0 + m_icons->clip_height() - 1;
    } else if (style.flag(bit::icon)) {
        const std::string name
            = sel && style.flag(bit::hot_icon) ? hot_icon_name(icon_name) : std::string(icon_name);
        m_icons->icon_load(f.fx0, f.fy0, static_cast<int>(graphics::PutOp::copy), 0, name);
        icon_drawn = true;
        f.fx1 = f.fx0 + m_icons->icon_w1();
        f.fy1 = f.fy0 + m_icons->icon_h1();
    } else { // plain: the caller saw to it that one of the three is set
        const int width = style.signed_word(W::width);
        const int height = style.signed_word(W::height);
        if (width != 0 && height != 0) {
            f.fx1 = f.fx0 + width - 1;
            f.fy1 = f.fy0 + height - 1;
        } else {
            f.fx1 = f.x1 - bev - 1;
            f.fy1 = f.y1 - bev - 1;
        }
        m_device.bar(f.fx0, f.fy0, f.fx1, f.fy1);
    }
    // The button's extent follows its face.
    f.x1 = f.fx1 + bev;
    f.y1 = f.fy1 + bev;
}

void Buttons::draw_label(const Frame& f, const RegionRecord& region, std::string_view label_text, int mode,
    const ButtonStyle& style)
{
    std::string label(label_text);
    const bool expanded = (mode & kButtonVerbatimLabel) == 0 && label.find('$') != std::string::npos;
    if (expanded)
        label = graphics::expand_rip_text(label, m_expander);

    // Hot-key marks: "_" (or "~") before the marked letters, an optional
    // second one after them; both are taken out of the drawn text.
    constexpr std::size_t npos = std::string::npos;
    std::size_t mark_start = npos;
    std::size_t mark_end = npos;
    if ((mode & kButtonMarkHotKey) != 0) {
        const auto find_mark = [&label](std::size_t from) {
            const std::size_t at = label.find('_', from);
            return at != npos ? at : label.find('~', from);
        };
        mark_start = find_mark(0);
        if (mark_start != npos) {
            label.erase(mark_start, 1);
            mark_end = mark_start < label.size() ? find_mark(mark_start + 1) : npos;
            if (mark_end != npos)
                label.erase(mark_end, 1);
            else
                mark_end = label.size();
        }
    }

    m_text.settextjustify(graphics::kLeftText, graphics::kTopText);
    const graphics::TextSettings settings = m_text.gettextsettings();
    const LabelMetrics metrics = label_metrics(settings.font, settings.charsize);
    const int tw = m_text.textwidth(label);
    // On the button, above and below it, descenders count towards the
    // label's height only when the style asks for the vertical adjustment;
    // otherwise labels with and without them sit on the same rows.
    const int th
        = metrics.base + (style.flag(bit::adjust_vertical) ? descender_allowance(label, metrics) : 0);

    // Centred across the button's width, the odd pixel going to the right.
    int cx = (f.x0 + f.x1 + 1 - tw) / 2;
    int cy = (f.y0 + f.y1 - th - metrics.top) / 2;
    // Beside the button a label sits a row lower than on it, and descenders
    // take it further down by half their depth, whatever the style says.
    const int beside_cy
        = (f.y0 + f.y1 + 2 - metrics.top - metrics.base + descender_allowance(label, metrics)) / 2;
    const int orientation = style.signed_word(W::orientation);
    switch (orientation) {
    case 0: // above and below: raised by the gap over the capitals
        cy = f.y0 - th - 2 - metrics.top;
        break;
    case 1:
        cx = f.x0 - tw - 8;
        cy = beside_cy;
        break;
    case 3:
        cx = f.x1 + 8;
        cy = beside_cy;
        break;
    case 4:
        cy = f.y1 + 2 - metrics.top;
        break;
    default:
        break; // centred
    }
    if (orientation % 2 == 0) {
        // Justified labels keep the same margin from the button's outer
        // edges on either side; a bevel does not widen it.
        const int pad = 10 + (style.flag(bit::chisel) ? 10 : 0);
        if (style.flag2(bit::label_left))
            cx = f.x0 + pad;
        else if (style.flag2(bit::label_right))
            cx = f.x1 + 1 - tw - pad;
    }

    if (style.flag(bit::drop_shadow)) {
        m_device.setcolor(style[W::shadow_color]);
        m_text.outtextxy(cx + 1, cy + 1, label);
    }
    m_device.setcolor(style[W::label_color]);
    m_text.outtextxy(cx, cy, label);

    const std::string_view shown(label);
    const int underline = style[W::underline_color];
    if (mark_start != npos) {
        m_device.setcolor(underline);
        m_text.outtextxy(cx + m_text.textwidth(shown.substr(0, mark_start)), cy,
            shown.substr(mark_start, mark_end - mark_start));
    } else if (region.hot_key != 0 && region.hot_key < 256) {
        const std::size_t at = shown.find(static_cast<char>(region.hot_key));
        if (at != npos) {
            const int x = cx + m_text.textwidth(shown.substr(0, at));
            const std::string_view letter = shown.substr(at, 1);
            m_device.setcolor(underline);
            if (style.flag2(bit::colour_hot_key))
                m_text.outtextxy(x, cy, letter);
            if (style.flag(bit::underline_hot_key)) {
                // Two rows below the descenders whether the letter has one
                // or not (for the two wrapped sizes, below the baseline),
                // as wide as the letter without its spacing column, and
                // shadowed like the label.
                const int depth = std::max(metrics.bottom, metrics.base);
                const int y = cy + depth + 2;
                const int x_end = std::max(x, x + m_text.textwidth(letter) - 2);
                if (style.flag(bit::drop_shadow)) {
                    m_device.setcolor(style[W::shadow_color]);
                    m_device.line(x + 1, y + 1, x_end + 1, y + 1);
                }
                m_device.setcolor(underline);
                m_device.line(x, y, x_end, y);
            }
        }
    }

    if (expanded)
        m_links->cmdbuf_refresh();
}

void Buttons::invert_area(int x0, int y0, int x1, int y1)
{
    // Rows off the screen change nothing; skipping them keeps a wild
    // rectangle cheap.
    const graphics::ViewSettings view = m_device.getviewsettings();
    y0 = std::max(y0, -view.top);
    y1 = std::min(y1, graphics::kMaxY - view.top);
    m_device.setwritemode(static_cast<int>(graphics::WriteMode::exclusive_or));
    m_device.setcolor(15);
    for (int y = y0; y <= y1; ++y)
        m_device.line(x0, y, x1, y);
    m_device.setwritemode(m_display.rip_write_mode);
}

void Buttons::finish(DrawingStateRecord& saved)
{
    // The restore puts the style saved on entry back; an auto-stamp's change
    // to the current style has to outlive it.
    saved.button_style = m_style;
    m_drawing_state->drawing_state_restore(saved, 0);
}

} // namespace tavo::interactive
