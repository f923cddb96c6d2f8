// The text variables' connections to the parts above the storage library:
// the text window, graphics viewport, mouse regions and scene queue; the
// terminal's pauses; the sound effects. Also the other way round: RIP texts,
// button labels and stream codes reaching the variables, and the option
// variables start-up stores.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/device/device.h"
#include "graphics/rip_params.h"
#include "graphics/text_window.h"
#include "interactive/mouse_regions.h"
#include "interactive/rip_level1.h"
#include "interactive/scene_queue.h"
#include "sound/sound_effects.h"
#include "startup/config_record.h"
#include "storage/text_variables.h"
#include "terminal/dispatcher.h"
#include "terminal/dispatcher_sinks.h"
#include "terminal/pauses.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

class VariableScreenConnections final : public storage::VariableScreen {
public:
    VariableScreenConnections(graphics::TextWindow& window, graphics::Device& device,
        interactive::MouseRegions& regions, interactive::SceneQueue& scenes)
        : m_window(window)
        , m_device(device)
        , m_regions(regions)
        , m_scenes(scenes)
    {
    }
    // The application keys belong to the viewer and are handed over once it
    // exists.
    void set_run_app(std::function<void(int, bool)> run_app) { m_run_app = std::move(run_app); }

    storage::TextWindowFacts text_window() override;
    void textwin_clear() override { m_window.textwin_clear(); }
    void textwin_disable() override { m_window.textwin_set_enabled(0); }
    void textwin_pad_to_column(int column) override { m_window.textwin_pad_to_column(column); }
    void textwin_erase_to_eol() override { m_window.textwin_erase_to_eol(); }
    void viewport_clear() override { m_device.clearviewport(); }
    storage::MouseReading mouse_read() override;
    int deferred_query_state() override { return m_regions.deferred_query_state(); }
    void set_deferred_query_state(int state) override { m_regions.set_deferred_query_state(state); }
    void regions_kill() override { m_regions.regions_kill(false); }
    void scene_queue_add(std::string_view name) override { m_scenes.scene_queue_add(name); }
    void run_app(int number) override
    {
        if (m_run_app)
            m_run_app(number, false);
    }

private:
    graphics::TextWindow& m_window;
    graphics::Device& m_device;
    interactive::MouseRegions& m_regions;
    interactive::SceneQueue& m_scenes;
    std::function<void(int, bool)> m_run_app;
};

class VariableTerminalConnections final : public storage::VariableTerminal {
public:
    VariableTerminalConnections(terminal::Dispatcher& dispatcher, terminal::Pauses& pauses)
        : m_dispatcher(dispatcher)
        , m_pauses(pauses)
    {
    }
    bool outside_rip_command() override { return m_dispatcher.dispatcher_outside_rip_command(); }
    void more_prompt() override { m_pauses.more_prompt(); }
    void pause_tenths(int tenths) override { m_pauses.pause_tenths(tenths); }

private:
    terminal::Dispatcher& m_dispatcher;
    terminal::Pauses& m_pauses;
};

class VariableSoundConnections final : public storage::VariableSounds {
public:
    explicit VariableSoundConnections(sound::SoundEffects& effects)
        : m_effects(effects)
    {
    }
    void sound_effect(storage::SoundEffect effect) override;

private:
    sound::SoundEffects& m_effects;
};

// RIP texts, button labels and "@NAME@" stream codes reach the variables.
class TextVariableLinks final : public graphics::RipTextExpander, public terminal::VariableEvaluator {
public:
    explicit TextVariableLinks(storage::TextVariables& variables)
        : m_variables(variables)
    {
    }
    std::optional<std::string> expand_in_place(std::string_view text) override
    {
        return m_variables.expand_copy(text);
    }
    void evaluate_variable(std::string_view name, int mode, uint8_t delimiter) override
    {
        m_variables.evaluate_variable(name, mode, delimiter);
    }

private:
    storage::TextVariables& m_variables;
};

// The option variables are temporary variables.
class OptionVariableStore final : public VariableStore {
public:
    explicit OptionVariableStore(storage::TextVariables& variables)
        : m_variables(variables)
    {
    }
    void variable_store(const std::string& name, const std::string& value) override
    {
        m_variables.variable_store(name, value, false);
    }

private:
    storage::TextVariables& m_variables;
};

} // namespace tavo::startup::wiring
