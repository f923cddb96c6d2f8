/*
 * Removes work files matching TAVO$*.$AV from the icon directory, the program directory and the
 * bare pattern.
 */
#include "startup/standins.h"

namespace tavo::startup {

void WorkFileCleaner::av_cleanup()
{
    for (const std::string& dir : { m_settings.icon_dir, m_settings.program_dir, std::string() }) {
        for (const auto& name : m_files.find(dir + "TAVO$*.$AV"))
            m_files.remove(dir + name);
    }
}

} // namespace tavo::startup
