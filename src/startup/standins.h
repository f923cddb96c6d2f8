// Stand-ins for the subsystems that later work brings: each keeps the
// viewer running end to end and says what it stands in for. They are
// replaced one by one as the real subsystems arrive.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "startup/config_record.h"
#include "startup/subsystem_ports.h"

namespace tavo::startup {

// Stands in for the mouse regions and the scene queue until they are
// connected: the pointer is read so that its counts stay fresh, no region
// takes a key and no scene is queued.
class MouseAndScenesStandIn final : public MousePort, public ScenePort {
public:
    explicit MouseAndScenesStandIn(platform::Mouse& mouse)
        : m_mouse(mouse)
    {
    }
    void mouse_poll() override { m_mouse.read(); }
    void mouse_hide() override { m_mouse.hide(); }
    bool region_key(int32_t) override { return false; }
    void scene_queue_run() override { }
    void scene_player_run() override { }

private:
    platform::Mouse& m_mouse;
};

// Stands in for the variable files: keeps the values in memory.
class VariableStoreStandIn final : public VariableStore {
public:
    void variable_store(const std::string& name, const std::string& value) override
    {
        m_values[name] = value;
    }
    const std::map<std::string, std::string>& values() const { return m_values; }

private:
    std::map<std::string, std::string> m_values;
};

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
