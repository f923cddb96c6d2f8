/*
 * Implements icons and the clipboard over the graphics device. icon_load finds an icon file, and
 * icon_stream draws its rows onto the screen, into the top left of page 1 (the clipboard), or
 * both; a complete load records the clipboard's size. Page 1 is active only while an
 * OnClipboardPage lives, so drawing otherwise goes to page 0. Parking writes the picture to a work
 * file, and unparking loads it back through icon_stream; pasting, writing an icon and saving
 * unpark first. The saved clipboard keeps its picture in one work file and its origin as four
 * bytes under a tag.
 */
#include "interactive/icons_clipboard.h"

#include <algorithm>
#include <utility>

#include "interactive/icon_file.h"
#include "platform/dos_names.h"

namespace tavo::interactive {

namespace {

    constexpr std::string_view kHotIconExtension = ".HIC";
    constexpr int kInvertedMode = 4;
    // Matched as substrings of the upper-cased name by clipboard_write_icon.
    constexpr std::array<std::string_view, 3> kProgramExtensions { ".EXE", ".COM", ".BAT" };

    // Page 1 active for the scope, page 0 afterwards.
    class OnClipboardPage {
    public:
        explicit OnClipboardPage(graphics::Device& device)
            : m_device(device)
        {
            m_device.setactivepage(1);
        }
        // Page 0 is put back on every way out of the scope, early returns included.
        ~OnClipboardPage() { m_device.setactivepage(0); }
        OnClipboardPage(const OnClipboardPage&) = delete;
        OnClipboardPage& operator=(const OnClipboardPage&) = delete;

    private:
        graphics::Device& m_device;
    };

    // A work file cut short (a full disk, a damaged file) is not drawn into
    // the clipboard page at all.
    bool holds_whole_picture(platform::File& file)
    {
        // This consumes the header, so a caller that goes on reading must seek back to the start
        // first.
        const std::optional<IconHeader> header = icon_read_header(file);
        if (!header)
            return false;
        // 64-bit so that a large height times a wide row cannot overflow. For width1 15 and
        // height1 1, the width is 16, a row is 4 × 2 = 8 bytes, and the file needs 4 + 2 × 8 = 20
        // bytes.
        const int64_t rows = int64_t { header->height1 } + 1;
        return file.size() >= int64_t { kImageHeaderBytes } + rows * icon_row_bytes(header->width1 + 1);
    }

} // namespace

IconsClipboard::IconsClipboard(graphics::Device& device, graphics::TextWindow& window,
    DrawingStateKeeper& drawing, platform::FileSystem& files, storage::WorkFiles& work_files,
    core::Settings& settings, core::DisplayState& display)
    : m_device(device)
    , m_window(window)
    , m_drawing(drawing)
    , m_files(files)
    , m_work_files(work_files)
    , m_settings(settings)
    , m_display(display)
{
}

graphics::PutOp IconsClipboard::put_op(int mode) const
{
    // Modes outside the five the device knows are drawn as copies.
    return mode >= 0 && mode <= kInvertedMode ? static_cast<graphics::PutOp>(mode) : graphics::PutOp::copy;
}

void IconsClipboard::icon_load(int x, int y, int mode, int to_clipboard, std::string_view name)
{
    // Negative coordinates are dropped silently; the icon and clipboard sizes stay as they were.
    if (x < 0 || y < 0)
        return;
    const auto open = [this](std::string_view file_name) {
        return file_open_searched(search(), file_name, kIconExtension, ExtensionMode::added_first,
            platform::OpenMode::read, platform::Share::deny_write);
    };
    if (auto file = open(name)) {
        icon_stream(*file, x, y, mode, to_clipboard);
        return;
    }
    // Case-sensitive, and only the first ".HIC" is replaced: "BTN.HIC" is tried as "BTN.ICN".
    const std::size_t hot = name.find(kHotIconExtension);
    if (hot != std::string_view::npos) {
        // A selected hot icon without its own picture shows its normal
        // picture inverted.
        std::string normal(name);
        normal.replace(hot, kHotIconExtension.size(), kIconExtension);
        if (auto file = open(normal)) {
            icon_stream(*file, x, y, kInvertedMode, to_clipboard);
            return;
        }
        // A clipboard-only load (negative to_clipboard) draws no placeholder, since nothing was
        // meant for the screen.
        if (to_clipboard >= 0)
            icon_missing(x, y, name);
    } else if (to_clipboard >= 0) {
        icon_missing(x, y, name);
    }
    // A failed load that targets the clipboard empties it, but a parked copy and its file are
    // kept.
    if (to_clipboard != 0)
        clipboard_forget(false);
}

void IconsClipboard::icon_stream(platform::File& file, int x, int y, int mode, int to_clipboard)
{
    if (x < 0 || y < 0)
        return;
    // The origin is set before the header is read, so even a failed load moves it.
    clipboard_set_origin(x, y);
    const std::optional<IconHeader> header = icon_read_header(file);
    if (!header) {
        // With an unreadable header the icon sizes read 0 and the clipboard size is left alone.
        m_icon_w1 = 0;
        m_icon_h1 = 0;
        return;
    }
    m_icon_w1 = header->width1;
    m_icon_h1 = header->height1;
    // An icon larger than the screen keeps its reported sizes but draws nothing and leaves the
    // clipboard as it was.
    if (m_icon_w1 > m_display.screen_max_x || m_icon_h1 > m_display.screen_max_y)
        return;

    m_window.textwin_service_cursor(1);
    // The picture now drawn into page 1 replaces a parked one, so that one must not be loaded back
    // over it.
    if (to_clipboard != 0)
        m_clip_parked = false;
    const graphics::PutOp op = put_op(mode);
    IconRow row(m_icon_w1 + 1);
    bool whole = true;
    for (int r = 0; r <= m_icon_h1; ++r) {
        if (!row.read(file)) {
            whole = false;
            break;
        }
        // Rows below graphics_bottom are still read and still reach the clipboard; only the screen
        // put is skipped.
        if (to_clipboard >= 0 && y + r <= m_display.graphics_bottom)
            m_device.putimage(x, y + r, row.image(), op);
        if (to_clipboard != 0) {
            // The page is switched for each row, so the screen put of the next row lands on page
            // 0.
            OnClipboardPage page(m_device);
            m_device.putimage(0, r, row.image(), graphics::PutOp::copy);
        }
    }
    // A short file leaves the old clipboard size even though some rows of page 1 were overwritten.
    if (to_clipboard != 0 && whole) {
        m_clip_width = m_icon_w1 + 1;
        m_clip_height = m_icon_h1 + 1;
    }
}

void IconsClipboard::icon_missing(int x, int y, std::string_view name)
{
    DrawingStateRecord saved;
    // The box's colours, fonts, viewport and styles last only until the restore at the end.
    m_drawing.drawing_state_save(saved, false);
    m_window.textwin_set_attribute(kMissingIconAttribute);
    m_device.setcolor(kMissingIconColour);
    m_display.cursor_suppressed = true;
    m_window.textwin_set_font(1);
    m_window.textwin_reset();
    m_window.textwin_service_cursor(1);
    // A long name is cut at the screen's edge rather than wrapped, so that
    // it can never scroll the screen.
    m_window.textwin_set_wrap_mode(1);

    // A viewport over the whole screen makes x and y absolute pixels, and ending it at
    // graphics_bottom keeps the box from being drawn below that line.
    m_device.setviewport(
        0, 0, m_display.screen_max_x, std::min(m_display.screen_max_y, m_display.graphics_bottom), true);
    m_device.setlinestyle(graphics::kDottedLine, 0, 1);
    m_device.setfillstyle(graphics::kSolidFill, kMissingIconFill);

    // The box is 101 by 33 pixels, and icon_w1 and icon_h1 report it as they would a loaded icon.
    m_icon_w1 = kMissingIconW1;
    m_icon_h1 = kMissingIconH1;
    m_device.bar(x, y, x + kMissingIconW1, y + kMissingIconH1);
    m_device.rectangle(x, y, x + kMissingIconW1, y + kMissingIconH1);

    // The text starts two cells in from the box's corner: x 80 with 8-pixel cells gives column 12.
    const int col = x / m_window.state().cell_width + 2;
    const int row = y / m_window.state().cell_height + 2;
    m_window.textwin_goto(col, row);
    m_window.textwin_put_string(kMissingIconText);
    m_window.textwin_goto(col, row + 1);
    m_window.textwin_put_string(name);

    m_drawing.drawing_state_restore(saved, kRestoreTextWindow);
}

void IconsClipboard::clipboard_set_origin(int x, int y)
{
    // The origin is kept in absolute pixels by adding the viewport's corner.
    const graphics::ViewSettings view = m_device.getviewsettings();
    m_clip_origin_x = x + view.left;
    m_clip_origin_y = y + view.top;
}

void IconsClipboard::clipboard_get(int x0, int y0, int x1, int y1, bool forget_parked)
{
    // The corners may come in either order.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // Bounds are checked in viewport-relative coordinates; a rectangle off the screen is ignored
    // and leaves everything as it was.
    if (x0 < 0 || y0 < 0 || x1 > m_display.screen_max_x || y1 > m_display.screen_max_y)
        return;
    // A rectangle that reaches below graphics_bottom in absolute pixels empties the clipboard
    // instead.
    if (y1 + m_device.getviewsettings().top > m_display.graphics_bottom) {
        m_clip_width = 0;
        m_clip_height = 0;
        return;
    }
    clipboard_set_origin(x0, y0);
    if (forget_parked)
        m_clip_parked = false;
    const graphics::ViewSettings view = m_device.getviewsettings();
    // Row by row from the page in use (the visible one, once the first row
    // is across) onto the clipboard page.
    int from_page = m_device.active_page();
    for (int y = y0; y <= y1; ++y) {
        OnClipboardPage page(m_device);
        // Each row lands at (0, y - y0) on page 1, which builds the picture at that page's top
        // left.
        m_device.put_row_from_page(
            from_page, x0 + view.left, y + view.top, x1 - x0 + 1, 0, y - y0, graphics::PutOp::copy);
        from_page = 0;
    }
    // Corners (10, 5) and (19, 8) give a 10 by 4 clipboard.
    m_clip_width = x1 - x0 + 1;
    m_clip_height = y1 - y0 + 1;
}

void IconsClipboard::clipboard_put(int x, int y, int mode)
{
    paste(x, y, mode, m_device.getviewsettings());
}

void IconsClipboard::paste(int x, int y, int mode, const graphics::ViewSettings& target)
{
    // A picture wider or taller than the screen is not pasted.
    if (empty() || m_clip_width > m_display.screen_max_x + 1 || m_clip_height > m_display.screen_max_y + 1)
        return;
    // A failed reload drops the size to 0, and the loop below then does nothing.
    clipboard_unpark();
    const graphics::PutOp op = put_op(mode);
    const graphics::ViewSettings source = m_device.getviewsettings();
    // The viewport is switched only when the target differs from the current one.
    const bool elsewhere = source.left != target.left || source.top != target.top
        || source.right != target.right || source.bottom != target.bottom || source.clip != target.clip;
    // Row by row from the clipboard page, where it lies at the current
    // viewport's corner, onto the visible page through the target viewport.
    for (int i = 0; i < m_clip_height; ++i) {
        // Stops at the first row whose absolute y lies past graphics_bottom.
        if (y + i + target.top > m_display.graphics_bottom)
            break;
        m_device.setactivepage(0);
        if (elsewhere)
            m_device.setviewport(target.left, target.top, target.right, target.bottom, target.clip);
        // The source is read from page 1 at the current viewport's corner, the same corner
        // clipboard_get and icon loads fill, and the row is put at (x, y + i) through the target
        // viewport.
        m_device.put_row_from_page(1, source.left, source.top + i, m_clip_width, x, y + i, op);
        // The current viewport is put back after each row, so the scene's viewport is unchanged
        // once the loop ends.
        if (elsewhere)
            m_device.setviewport(source.left, source.top, source.right, source.bottom, source.clip);
    }
}

void IconsClipboard::clipboard_write_icon(std::string_view name)
{
    // Upper-casing first makes the program check ignore case: "x.exe" is refused.
    const std::string upper = platform::dos_upper(name);
    if (empty())
        return;
    for (const std::string_view program : kProgramExtensions) {
        // A substring match, so "A.BATS" is refused too.
        if (upper.find(program) != std::string::npos)
            return;
    }
    clipboard_unpark();
    // A park file that could not be read back leaves nothing to write.
    if (empty())
        return;
    // The file is created only when none exists under that name.
    auto file = file_open_searched(search(), upper, kIconExtension, ExtensionMode::added_first,
        platform::OpenMode::create_new, platform::Share::deny_all);
    if (file)
        write_picture(*file);
}

bool IconsClipboard::write_picture(platform::File& file)
{
    bool whole = icon_write_header(file,
        IconHeader { static_cast<uint16_t>(m_clip_width - 1), static_cast<uint16_t>(m_clip_height - 1) });
    {
        OnClipboardPage page(m_device);
        // Stops at the first failed row; the closing word is still written below.
        for (int r = 0; whole && r < m_clip_height; ++r) {
            // A one-row getimage of page 1, whose record header icon_row_data strips off.
            const std::vector<uint8_t> row = m_device.getimage(0, r, m_clip_width - 1, r);
            const std::span<const uint8_t> data = icon_row_data(row);
            whole = file.write(data) == static_cast<long>(data.size());
        }
    }
    // The closing word is written first, so it is attempted even when a row failed; the result is
    // false if any write failed.
    return icon_write_word(file, 0) && whole;
}

bool IconsClipboard::write_work_icon(std::string_view file_name)
{
    auto file = m_work_files.create(file_name, platform::Share::deny_all);
    if (!file)
        return false;
    const bool whole = write_picture(*file);
    // The file is closed before it may be removed.
    file.reset();
    if (!whole)
        m_work_files.remove(file_name);
    return whole;
}

void IconsClipboard::load_work_icon(std::string_view file_name)
{
    auto file = m_work_files.open(file_name, platform::Share::deny_write);
    // A truncated file never reaches page 1; seek(0) undoes the header read of the check.
    if (file && holds_whole_picture(*file) && file->seek(0))
        icon_stream(*file, 0, 0, 0, -1);
    else
        clipboard_forget(false);
    file.reset();
    // The file is removed whether the load worked or not.
    m_work_files.remove(file_name);
}

void IconsClipboard::clipboard_forget(bool forget_parked)
{
    m_clip_width = 0;
    m_clip_height = 0;
    // A parked copy forgotten goes with its file.
    if (forget_parked && std::exchange(m_clip_parked, false))
        m_work_files.remove(kParkFileName);
}

void IconsClipboard::clipboard_park()
{
    // An already parked picture is not written again.
    if (m_clip_parked || empty())
        return;
    // Parked only when the picture really reached the park file; otherwise
    // there is nothing to bring back.
    m_clip_parked = write_work_icon(kParkFileName);
}

void IconsClipboard::clipboard_unpark()
{
    if (!m_clip_parked)
        return;
    // Cleared before the load, so a failed load leaves the clipboard empty and not parked.
    m_clip_parked = false;
    m_window.blink_reset();
    load_work_icon(kParkFileName);
}

void IconsClipboard::clipboard_save()
{
    // An earlier save not yet loaded stays as it was: its origin must go
    // with its picture.
    if (m_work_files.open(kSavedClipboardFileName, platform::Share::deny_none))
        return;
    clipboard_unpark();
    if (empty())
        return;
    // Two little-endian 16-bit values: x 300 is stored as 0x2C, 0x01.
    const std::array<uint8_t, 4> origin { static_cast<uint8_t>(m_clip_origin_x & 0xFF),
        static_cast<uint8_t>((m_clip_origin_x >> 8) & 0xFF), static_cast<uint8_t>(m_clip_origin_y & 0xFF),
        static_cast<uint8_t>((m_clip_origin_y >> 8) & 0xFF) };
    if (!m_work_files.av_write(kSavedOriginTag, origin))
        return;
    // The origin is removed with a failed picture, so a load never finds one without the other.
    if (!write_work_icon(kSavedClipboardFileName))
        m_work_files.remove(storage::work_file_name(kSavedOriginTag));
}

void IconsClipboard::clipboard_load()
{
    std::array<uint8_t, 4> origin {};
    // Both halves are checked before anything changes, so a missing half leaves the clipboard as
    // it is.
    if (m_work_files.av_read(kSavedOriginTag, origin) != origin.size())
        return;
    {
        // Scoped so that this handle closes before load_work_icon opens the file again.
        auto file = m_work_files.open(kSavedClipboardFileName, platform::Share::deny_none);
        if (!file || !holds_whole_picture(*file))
            return;
    }
    // The load removes the picture file, so a second clipboard_load finds nothing and changes
    // nothing.
    load_work_icon(kSavedClipboardFileName);
    // The icon load set the origin to the clipboard page's corner.
    m_clip_origin_x = static_cast<int16_t>(origin[0] | origin[1] << 8);
    m_clip_origin_y = static_cast<int16_t>(origin[2] | origin[3] << 8);
}

void IconsClipboard::clipboard_paste_saved()
{
    // Put down at its absolute origin through the whole screen, but read
    // from the clipboard page where it lies: at the current viewport's
    // corner.
    const graphics::ViewSettings whole { 0, 0, m_display.screen_max_x, m_display.screen_max_y, true };
    // Mode 0 puts the picture down as a plain copy.
    paste(m_clip_origin_x, m_clip_origin_y, 0, whole);
}

} // namespace tavo::interactive
