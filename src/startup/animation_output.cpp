/*
 * Maps the --gif target to a path for each file shown, starts and finishes the recorder around
 * each file, and turns the outcome into a message for the viewer. begin must come before end for
 * each file.
 */
#include "startup/animation_output.h"

#include <cctype>
#include <cstdio>

#include "platform/output_directory.h"
#include "startup/shown_name.h"

namespace tavo::startup {

namespace {

    bool ends_with_gif(const std::string& path)
    {
        // A name shorter than four characters cannot end in ".gif".
        if (path.size() < 4)
            return false;
        std::string extension = path.substr(path.size() - 4);
        // The match ignores case, so "OUT.GIF" is a single-file target too.
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return extension == ".gif";
    }

    std::string size_text(uint64_t bytes)
    {
        // Sizes of a million bytes or more are shown in decimal megabytes and rounded, so
        // 2,600,000 becomes "3 MB".
        if (bytes < 1'000'000)
            return std::to_string(bytes) + " bytes";
        char text[32];
        std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / 1e6);
        return text;
    }

} // namespace

AnimationOutput::AnimationOutput(platform::GifRecorder* recorder, std::string target)
    : m_recorder(recorder)
    , m_target(std::move(target))
{
}

bool AnimationOutput::single_file() const
{
    return ends_with_gif(m_target);
}

std::string AnimationOutput::path_for(const std::string& file_name) const
{
    if (single_file())
        return m_target;
    // Only reached after asked(), so m_target is not empty here. For example, "shots" and "demo"
    // give "shots/demo.gif".
    return m_target + (m_target.back() == '/' ? "" : "/") + file_name + ".gif";
}

std::string AnimationOutput::begin(const std::string& file_name, uint64_t now_ms)
{
    // Cleared first so that a refused or failed start leaves no earlier path behind.
    m_path.clear();
    if (!asked())
        return {};
    if (single_file() && m_first_taken)
        return shown_name(file_name) + " is not recorded: " + shown_name(m_target)
            + " holds the first file's animation (give --gif a directory for one per file)";
    // Set before the start is tried, so a single-file target whose first recording failed still
    // refuses later files.
    m_first_taken = true;
    const std::string path = path_for(file_name);
    // The directory is made only for directory targets. If that fails, the recorder is not
    // started.
    if ((!single_file() && !platform::make_output_directory(m_target)) || !m_recorder->start(path, now_ms))
        return "could not write " + shown_name(path);
    m_path = path;
    return {};
}

std::string AnimationOutput::end(const platform::ScreenImage& final_image, uint64_t now_ms)
{
    // Nothing to report when begin refused or failed, since no recording is running.
    if (!asked() || !m_recorder->recording())
        return {};
    switch (m_recorder->finish(final_image, now_ms)) {
    case platform::GifOutcome::whole:
        return {};
    case platform::GifOutcome::cut_at_size_bound: {
        char seconds[32];
        // One decimal place, so a cut after 12345 ms reads "12.3".
        std::snprintf(
            seconds, sizeof seconds, "%.1f", static_cast<double>(m_recorder->cut_after_ms()) / 1000.0);
        return shown_name(m_path) + " reached the size bound of " + size_text(m_recorder->max_bytes())
            + ": the animation stops after " + seconds + " virtual seconds";
    }
    case platform::GifOutcome::not_written:
        break;
    }
    return "could not write " + shown_name(m_path);
}

} // namespace tavo::startup
