// Icons, images and the clipboard. Icon files are drawn row by row onto the
// screen, into the clipboard or both; the clipboard keeps its picture in the
// second video page at the graphics viewport's top left, and is parked in a
// work file while that page is needed for the text blinking or a dialog. A
// missing icon shows a red box with its name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/shared_state.h"
#include "graphics/blink.h"
#include "graphics/device/device.h"
#include "graphics/text_window.h"
#include "interactive/file_open_searched.h"
#include "interactive/interactive_types.h"
#include "platform/files.h"
#include "storage/work_files.h"
#include "terminal/dispatcher_sinks.h"

namespace tavo::interactive {

inline constexpr std::string_view kParkFileName = "TAVO$CLX.$AV";
inline constexpr std::string_view kSavedClipboardFileName = "TAVO$CLP.$AV";
inline constexpr std::string_view kSavedOriginTag = "CSZ";
inline constexpr std::string_view kIconExtension = ".ICN";
inline constexpr std::string_view kMissingIconText = "Icon missing:";
inline constexpr int kMissingIconW1 = 100;
inline constexpr int kMissingIconH1 = 32;
inline constexpr uint8_t kMissingIconAttribute = 0x4F; // white on red
inline constexpr int kMissingIconColour = 10;
inline constexpr int kMissingIconFill = 4; // red

class IconsClipboard final : public IconsAndClipboard, public graphics::ClipboardParking {
public:
    IconsClipboard(graphics::Device& device, graphics::TextWindow& window, DrawingStateKeeper& drawing,
        platform::FileSystem& files, storage::WorkFiles& work_files, core::Settings& settings,
        core::DisplayState& display);
    IconsClipboard(const IconsClipboard&) = delete;
    IconsClipboard& operator=(const IconsClipboard&) = delete;

    // The fault alarm for an extension given without its "."; until set, the
    // silent base stands in.
    void set_fault_reporter(terminal::FaultReporter& faults) { m_faults = &faults; }

    // x, y relative to the graphics viewport; mode a putimage mode.
    void icon_load(int x, int y, int mode, int to_clipboard, std::string_view name) override;
    // Draws an icon from an open file positioned at its start.
    void icon_stream(platform::File& file, int x, int y, int mode, int to_clipboard);
    // The placeholder box for a missing icon, at absolute screen pixels.
    void icon_missing(int x, int y, std::string_view name);
    int icon_w1() const override { return m_icon_w1; }
    int icon_h1() const override { return m_icon_h1; }

    void clipboard_get(int x0, int y0, int x1, int y1, bool forget_parked) override;
    void clipboard_put(int x, int y, int mode) override;
    int clip_width() const override { return m_clip_width; }
    int clip_height() const override { return m_clip_height; }
    // Refuses the program kinds of files and never overwrites a file.
    void clipboard_write_icon(std::string_view name) override;
    void clipboard_set_origin(int x, int y);
    int clip_origin_x() const { return m_clip_origin_x; }
    int clip_origin_y() const { return m_clip_origin_y; }
    void clipboard_forget(bool forget_parked) override;
    // Parking: the picture goes to the park file while page 1 is in other
    // use, and comes back from it before the clipboard is used again.
    void clipboard_park() override;
    void clipboard_unpark() override;
    bool clip_parked() const { return m_clip_parked; }
    // The page copy of the text blinking forgets the size after parking.
    void clipboard_forget_size() override { clipboard_forget(false); }

    // The saved clipboard of the text variables: its picture and origin in
    // work files, loaded back once, and pasted where it was taken from.
    // A saved clipboard not yet loaded is kept, picture and origin alike.
    void clipboard_save();
    void clipboard_load();
    void clipboard_paste_saved();

private:
    bool empty() const { return m_clip_width == 0 || m_clip_height == 0; }
    SearchedOpen search() { return SearchedOpen { m_files, m_settings, m_faults }; }
    // Answers whether the picture reached the file whole.
    bool write_picture(platform::File& file);
    // The clipboard as one of the run's work files; a file that cannot be
    // written whole is removed.
    bool write_work_icon(std::string_view file_name);
    // Loads a work file's icon into the clipboard only, then removes it.
    void load_work_icon(std::string_view file_name);
    graphics::PutOp put_op(int mode) const;
    // Rows read from the clipboard page under the current viewport, put
    // down at (x, y) of the target viewport.
    void paste(int x, int y, int mode, const graphics::ViewSettings& target);

    graphics::Device& m_device;
    graphics::TextWindow& m_window;
    DrawingStateKeeper& m_drawing;
    platform::FileSystem& m_files;
    storage::WorkFiles& m_work_files;
    core::Settings& m_settings;
    core::DisplayState& m_display;
    terminal::FaultReporter m_no_faults;
    terminal::FaultReporter* m_faults = &m_no_faults;

    int m_clip_width = 0;
    int m_clip_height = 0;
    int m_clip_origin_x = 0;
    int m_clip_origin_y = 0;
    bool m_clip_parked = false;
    uint16_t m_icon_w1 = 0;
    uint16_t m_icon_h1 = 0;
};

} // namespace tavo::interactive
