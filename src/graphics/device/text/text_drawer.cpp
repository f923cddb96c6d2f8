#include "graphics/device/text/text_drawer.h"

#include <algorithm>
#include <cctype>

#include "graphics/charsets.h"
#include "graphics/device/device.h"
#include "platform/files.h"

namespace tavo::graphics {

namespace {

    constexpr int kBitmapCell = 8;

    // The smallest rectangle holding the points taken so far.
    struct InkBox {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;

        bool any() const { return left <= right; }
        void take(int x, int y)
        {
            if (!any()) {
                left = right = x;
                top = bottom = y;
                return;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    };

    std::string upper(std::string_view text)
    {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    }

    // A font name becomes a file name, so it is kept to a bare DOS name part.
    bool usable_font_name(std::string_view name)
    {
        return !name.empty() && name.size() <= 4 && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
        });
    }

    // The offset a justification value selects from the three candidates.
    int pick(int justify, int for_0, int for_1, int for_2)
    {
        return justify == 0 ? for_0 : justify == 1 ? for_1 : for_2;
    }

} // namespace

TextDrawer::TextDrawer(Device& device, platform::FileSystem* files)
    : m_device(device)
    , m_files(files)
{
    for (const char* name : kStrokedFontNames)
        m_fonts.push_back(FontSlot { name, std::nullopt });
}

void TextDrawer::text_defaults()
{
    m_settings = TextSettings {};
    m_result = 0;
}

int TextDrawer::installuserfont(std::string_view name)
{
    if (!usable_font_name(name))
        return kGraphError;
    const std::string key = upper(name);
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].name == key)
            return static_cast<int>(i) + 1;
    }
    if (static_cast<int>(m_fonts.size()) >= kMaxFonts)
        return kGraphError;
    m_fonts.push_back(FontSlot { key, std::nullopt });
    return static_cast<int>(m_fonts.size());
}

int TextDrawer::registerfarbgifont(std::span<const uint8_t> image)
{
    auto font = parse_chr_font(image);
    if (!font || !usable_font_name(font->name))
        return kGraphInvalidFont;
    const int number = installuserfont(font->name);
    if (number < 0)
        return number;
    m_fonts[static_cast<size_t>(number - 1)].font = std::move(*font);
    return number;
}

std::optional<ChrFont> TextDrawer::load_font_file(const std::string& name) const
{
    if (m_files == nullptr)
        return std::nullopt;
    std::string path = m_font_dir;
    if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':')
        path += '\\';
    path += name + ".CHR";
    auto file = m_files->open(path, platform::OpenMode::read, platform::Share::deny_write);
    if (!file)
        return std::nullopt;
    const int64_t size = file->size();
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxChrFileBytes)
        return std::nullopt;
    std::vector<uint8_t> image(static_cast<size_t>(size));
    if (!file->seek(0) || file->read(image) != static_cast<long>(image.size()))
        return std::nullopt;
    return parse_chr_font(image);
}

void TextDrawer::settextstyle(int font, int direction, int charsize)
{
    m_settings.direction = direction == kVertDir ? kVertDir : kHorizDir;
    m_settings.charsize = std::clamp(charsize, kMinCharSize, kMaxCharSize);
    m_settings.font = font;
    m_result = 0;
    if (font == kDefaultFont)
        return;
    if (font > 0 && font <= static_cast<int>(m_fonts.size())) {
        FontSlot& slot = m_fonts[static_cast<size_t>(font - 1)];
        // A file that failed to load is tried again next time: it may have
        // been written in between.
        if (!slot.font)
            slot.font = load_font_file(slot.name);
        if (slot.font)
            return;
        m_result = kGraphFontNotFound;
    } else {
        m_result = kGraphInvalidFont;
    }
    m_settings.font = kDefaultFont;
    m_settings.charsize = 1;
}

void TextDrawer::settextjustify(int horiz, int vert)
{
    if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText)
        return;
    m_settings.horiz = horiz;
    m_settings.vert = vert;
}

const ChrFont* TextDrawer::current_font() const
{
    if (m_settings.font <= 0 || m_settings.font > static_cast<int>(m_fonts.size()))
        return nullptr;
    const auto& font = m_fonts[static_cast<size_t>(m_settings.font - 1)].font;
    return font ? &*font : nullptr;
}

int TextDrawer::scale(int value) const
{
    // Truncated toward zero, each coordinate on its own.
    const SizeFactor f = kStrokedSizeFactors[static_cast<size_t>(m_settings.charsize - 1)];
    return value * f.num / f.den;
}

int TextDrawer::char_advance(uint8_t code) const
{
    const ChrFont* font = current_font();
    if (font == nullptr)
        return kBitmapCell * m_settings.charsize;
    const ChrGlyph* glyph = font->glyph(code);
    return glyph == nullptr ? 0 : scale(glyph->width);
}

int TextDrawer::textwidth(std::string_view text) const
{
    int width = 0;
    for (char c : text)
        width += char_advance(static_cast<uint8_t>(c));
    return width;
}

int TextDrawer::textheight(std::string_view) const
{
    const ChrFont* font = current_font();
    if (font == nullptr)
        return kBitmapCell * m_settings.charsize;
    return scale(font->org_to_cap);
}

void TextDrawer::outtext(std::string_view text)
{
    outtextxy(m_device.getx(), m_device.gety(), text);
    if (m_settings.direction == kHorizDir && m_settings.horiz == kLeftText)
        m_device.moveto(m_device.getx() + textwidth(text), m_device.gety());
}

void TextDrawer::outtextxy(int x, int y, std::string_view text)
{
    if (text.empty())
        return;
    if (current_font() == nullptr)
        draw_bitmap_text(x, y, text);
    else
        draw_stroked_text(x, y, text);
}

// Bitmap text is laid out by its cells: a horizontal text is textwidth x
// 8n pixels with its top left at the justified position. A vertical text reads
// bottom to top, each glyph turned a quarter left (its top row on the left).
// Left justification puts its cells left of x, ending just before it (where
// stroked text starts its capitals right of x: the original library placed
// the two kinds so, and scenes are laid out for it); top justification ends
// its last character at y. A character whose cell is not wholly inside the
// clip area (the viewport, or the screen with clipping off) is left out, as
// the library's bitmap font did.
void TextDrawer::draw_bitmap_text(int x, int y, std::string_view text)
{
    const int n = m_settings.charsize;
    const int cell = kBitmapCell * n;
    const int width = textwidth(text);
    const int colour = m_device.getcolor();
    const ViewSettings view = m_device.getviewsettings();
    // The clip area in viewport coordinates.
    const int clip_left = view.clip ? 0 : -view.left;
    const int clip_top = view.clip ? 0 : -view.top;
    const int clip_right = view.clip ? view.right - view.left : kMaxX - view.left;
    const int clip_bottom = view.clip ? view.bottom - view.top : kMaxY - view.top;
    const auto fits = [&](int left, int top) {
        return left >= clip_left && top >= clip_top && left + cell - 1 <= clip_right
            && top + cell - 1 <= clip_bottom;
    };

    const bool vertical = m_settings.direction == kVertDir;
    int left = 0;
    int top = 0;
    if (vertical) {
        left = x - cell + pick(m_settings.horiz, 0, cell / 2, cell);
        top = y + pick(m_settings.vert, -width, -width / 2, 0);
    } else {
        left = x - pick(m_settings.horiz, 0, width / 2, width);
        top = y - pick(m_settings.vert, cell, cell / 2, 0);
    }
    for (size_t k = 0; k < text.size(); ++k) {
        const uint8_t* rows = &kCharset8x8[static_cast<size_t>(static_cast<uint8_t>(text[k])) * 8];
        const int offset = static_cast<int>(k) * cell;
        // The cell of character k: left to right, or bottom to top.
        const int cell_left = vertical ? left : left + offset;
        const int cell_top = vertical ? top + width - offset - cell : top;
        if (!fits(cell_left, cell_top))
            continue;
        for (int row = 0; row < kBitmapCell; ++row) {
            for (int col = 0; col < kBitmapCell; ++col) {
                if ((rows[row] & (0x80 >> col)) == 0)
                    continue;
                // Top left of the n x n block of glyph pixel (col, row).
                const int bx = vertical ? cell_left + row * n : cell_left + col * n;
                const int by = vertical ? cell_top + cell - (col + 1) * n : cell_top + row * n;
                for (int dy = 0; dy < n; ++dy)
                    for (int dx = 0; dx < n; ++dx)
                        m_device.plot(bx + dx, by + dy, colour, WriteMode::copy);
            }
        }
    }
}

// Stroked text hangs from its baseline: with top justification the baseline
// lies the scaled ascent (org_to_cap) below y, with centre justification half
// that, with bottom justification on y. Glyph coordinates are scaled one by
// one and truncated toward zero. A vertical text turns the same layout a
// quarter left: the ascent is measured rightward from x, the text runs upward
// and with top justification ends at y. Strokes are solid thin lines in copy
// mode whatever the line settings, clipped like lines.
void TextDrawer::draw_stroked_text(int x, int y, std::string_view text)
{
    const ChrFont& font = *current_font();
    const int ascent = scale(font.org_to_cap);
    const int width = textwidth(text);
    const bool vertical = m_settings.direction == kVertDir;

    const LineSettings saved_line = m_device.getlinesettings();
    const WriteMode saved_mode = m_device.getwritemode();
    m_device.setlinestyle(kSolidLine, 0xFFFF, kNormalWidth);
    m_device.setwritemode(static_cast<int>(WriteMode::copy));

    // pen: along the text; base: the baseline across it.
    int pen = 0;
    int base = 0;
    if (vertical) {
        pen = y + pick(m_settings.vert, 0, width / 2, width);
        base = x + pick(m_settings.horiz, ascent, ascent / 2, 0);
    } else {
        pen = x - pick(m_settings.horiz, 0, width / 2, width);
        base = y + pick(m_settings.vert, 0, ascent / 2, ascent);
    }
    InkBox ink;
    for (char c : text) {
        const ChrGlyph* glyph = font.glyph(static_cast<uint8_t>(c));
        if (glyph == nullptr)
            continue;
        // A draw before any move starts at the glyph's origin.
        int last_x = vertical ? base : pen;
        int last_y = vertical ? pen : base;
        for (const StrokeOp& op : glyph->strokes) {
            const int along = scale(op.x);
            const int up = scale(op.y);
            const int px = vertical ? base - up : pen + along;
            const int py = vertical ? pen - along : base - up;
            if (op.draw) {
                draw_stroke(last_x, last_y, px, py);
                ink.take(last_x, last_y);
                ink.take(px, py);
            }
            last_x = px;
            last_y = py;
        }
        pen += vertical ? -scale(glyph->width) : scale(glyph->width);
    }
    // Fills seeded in the letters are kept inside this box.
    if (ink.any())
        m_device.note_text_box(ink.left, ink.top, ink.right, ink.bottom);

    m_device.setwritemode(static_cast<int>(saved_mode));
    m_device.setlinestyle(saved_line.style, saved_line.pattern, saved_line.thickness);
}

void TextDrawer::draw_stroke(int x0, int y0, int x1, int y1)
{
    m_device.line(x0, y0, x1, y1);
}

} // namespace tavo::graphics
