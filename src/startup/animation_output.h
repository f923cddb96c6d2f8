// Where --gif puts the animations of the files shown, and what goes wrong
// with them in words: a target ending in ".gif" is one file, for the first
// file shown; any other names a directory (made when missing) that gets
// <file name>.gif for each file, as --png does with pictures.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gif_recorder.h"

namespace tavo::startup {

class AnimationOutput {
public:
    // recorder: nullptr, or target empty, when no animation is asked for.
    AnimationOutput(platform::GifRecorder* recorder, std::string target);

    bool asked() const { return m_recorder && !m_target.empty(); }
    // Starts recording the file of that name. Answers what went wrong, for
    // the viewer to say; empty when it started or none was asked for.
    std::string begin(const std::string& file_name, uint64_t now_ms);
    // Ends the recording with the picture the stream left; answers as begin
    // does. Nothing to say when no recording was started.
    std::string end(const platform::ScreenImage& final_image, uint64_t now_ms);

private:
    bool single_file() const;
    std::string path_for(const std::string& file_name) const;

    platform::GifRecorder* m_recorder;
    std::string m_target;
    std::string m_path; // the file being recorded
    bool m_first_taken = false;
};

} // namespace tavo::startup
