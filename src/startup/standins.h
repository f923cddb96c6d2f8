// Stand-ins for the subsystems that later work brings: each keeps the
// viewer running end to end and says what it stands in for. They are
// replaced one by one as the real subsystems arrive.
#pragma once

#include <cstdint>
#include <string>

#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "startup/config_record.h"
#include "startup/subsystem_ports.h"

namespace tavo::startup {

// The removal of the work files, until the screen-state code that writes
// them takes it over.
class WorkFileCleaner final : public WorkFilesPort {
public:
    WorkFileCleaner(platform::FileSystem& files, const core::Settings& settings)
        : m_files(files)
        , m_settings(settings)
    {
    }
    void av_cleanup() override;

private:
    platform::FileSystem& m_files;
    const core::Settings& m_settings;
};

} // namespace tavo::startup
