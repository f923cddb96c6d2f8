// The archive appended to the program file: the help-and-demo script played
// when no file is named, the ten stroked fonts registered at start-up, and
// the one-time extraction of the font files into the font directory when a
// scene needs a font that is missing there. Everything after the executable
// image is optional: without it the program runs, only without these.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/notices.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "startup/appendix_format.h"
#include "startup/subsystem_ports.h"

namespace tavo::startup {

// The file names of the RIP fonts 1..10 in the font directory.
inline constexpr std::array<const char*, 10> kFontFileNames
    = { "TRIP", "LITT", "SANS", "GOTH", "SCRI", "SIMP", "TSCR", "LCOM", "EURO", "BOLD" };

inline constexpr char kCreatingFontsNotice[] = "Creating the ten *.CHR font files...";

// Stroked-font images larger than this are not read: the format's offsets
// are 16-bit, so a real font is far smaller.
inline constexpr int64_t kMaxFontFileBytes = 128 * 1024;

// What the archive needs from its neighbours.
class AppendixHooks {
public:
    virtual ~AppendixHooks() = default;
    // Plays an open file as a terminal stream from its position.
    virtual void stream_play(platform::File* file) = 0;
    virtual void end_of_file_wait() = 0;
    // Registers a stroked-font image with the graphics device; false when
    // the device refuses it.
    virtual bool register_font(std::span<const uint8_t> image) = 0;
};

// Copies count bytes from input's position to output's, in 4096-byte
// pieces; stops early at the end of the input or on an error.
void copy_bytes(platform::File& output, platform::File& input, int64_t count);

class Appendix final : public ArchivePort {
public:
    Appendix(platform::FileSystem& files, std::string program_file, const core::Settings& settings,
        const core::RunState& run, AppendixHooks& hooks, core::Notices& notices);

    // The program file, open for reading and positioned at the first record
    // header; null when the file cannot be read, is not an executable whose
    // image end can be found, or carries no record after its image.
    std::unique_ptr<platform::File> appendix_open();

    // Plays the help-and-demo record, then the end-of-file wait unless the
    // stream was aborted. Shows nothing without an archive.
    void help_play();

    // Reads the ten font files from the font directory and registers them,
    // stopping at the first that fails; fonts_preloaded() when all ten were.
    void fonts_register();

    // Writes every record after the first into the font directory, creating
    // only files that do not exist, then registers the fonts. Tried once per
    // run; true when the archive was found and processed.
    bool fonts_extract();

    bool fonts_preloaded() const { return m_fonts_preloaded; }

    // ArchivePort.
    void register_fonts() override { fonts_register(); }
    void play_help() override { help_play(); }

private:
    std::string font_path(const std::string& name) const;

    platform::FileSystem& m_files;
    std::string m_program_file;
    const core::Settings& m_settings;
    const core::RunState& m_run;
    AppendixHooks& m_hooks;
    core::Notices& m_notices;
    bool m_fonts_preloaded = false;
    bool m_extraction_tried = false;
};

} // namespace tavo::startup
