// The text variables over a cache rig, with neighbours that record what the
// variables asked of them, an environment from a map and the stores on the
// rig's in-memory files (icon directory ICONS, program directory PROG).
#pragma once

#include <string>
#include <vector>

#include "platform/services.h"
#include "storage/cache_rig.h"
#include "storage/cache_text.h"
#include "storage/text_variables.h"
#include "support/map_environment.h"

namespace tavo::storage::testing {

// Every call any neighbour gets, as one line of text in order.
struct CallLog {
    // Each entry is a verb followed by its argument, kept in the order the calls arrived.
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
};

// One object stands in for every neighbour, so calls to different interfaces land in one log and a
// test can check their order across interfaces.
class RecordingNeighbours final : public ScreenStateActions,
                                  public VariableDialogs,
                                  public VariableScreen,
                                  public VariableTerminal,
                                  public VariableSounds,
                                  public core::Notices {
public:
    CallLog log;
    // The fields window, mouse and deferred are returned as set by the test; no call changes them.
    TextWindowFacts window;
    MouseReading mouse;
    int deferred = 0;
    // outside_rip_command returns the opposite of this flag.
    bool inside_rip = false;
    // An entry or choice dialog leaves the modal step pending.
    bool dialogs_open = false;
    // This is what modal_pending reports; each dialog copies dialogs_open into it.
    bool pending = false;
    // Each entry request is kept whole, so a test can inspect its fields.
    std::vector<EntryRequest> entries;

    void screen_save(char slot) override { log.add("screen_save " + slot_text(slot)); }
    void screen_restore(char slot) override { log.add("screen_restore " + slot_text(slot)); }
    void regions_save(char slot) override { log.add("regions_save " + slot_text(slot)); }
    void regions_restore(char slot) override { log.add("regions_restore " + slot_text(slot)); }
    void clipboard_save() override { log.add("clipboard_save"); }
    void clipboard_load() override { log.add("clipboard_load"); }
    void clipboard_paste_saved() override { log.add("clipboard_paste_saved"); }
    void textwin_state_save() override { log.add("textwin_state_save"); }
    void textwin_state_restore() override { log.add("textwin_state_restore"); }

    void entry_dialog(const EntryRequest& request) override
    {
        entries.push_back(request);
        log.add("entry_dialog " + request.name);
        // With dialogs_open false, a dialog clears pending, as if the dialog had finished at once.
        pending = dialogs_open;
    }
    void choice_dialog() override
    {
        log.add("choice_dialog");
        pending = dialogs_open;
    }
    bool modal_pending() override { return pending; }
    void set_answer_position(uint16_t position) override { log.add("answer_at " + std::to_string(position)); }

    TextWindowFacts text_window() override { return window; }
    void textwin_clear() override { log.add("textwin_clear"); }
    void textwin_disable() override { log.add("textwin_disable"); }
    void textwin_pad_to_column(int column) override { log.add("pad_to " + std::to_string(column)); }
    void textwin_erase_to_eol() override { log.add("erase_to_eol"); }
    void viewport_clear() override { log.add("viewport_clear"); }
    MouseReading mouse_read() override { return mouse; }
    int deferred_query_state() override { return deferred; }
    // Only logs the call; deferred_query_state keeps returning the deferred field.
    void set_deferred_query_state(int state) override { log.add("deferred " + std::to_string(state)); }
    void regions_kill() override { log.add("regions_kill"); }
    void scene_queue_add(std::string_view name) override { log.add("scene " + std::string(name)); }
    void run_app(int number) override { log.add("run_app " + std::to_string(number)); }

    bool outside_rip_command() override { return !inside_rip; }
    void more_prompt() override { log.add("more_prompt"); }
    void pause_tenths(int tenths) override { log.add("pause " + std::to_string(tenths)); }

    void sound_effect(SoundEffect effect) override
    {
        log.add("sound " + std::to_string(static_cast<int>(effect)));
    }

    // The length argument is ignored, and the logged notice is the whole text.
    void notice_box(std::string_view text, int /*length*/) override
    {
        log.add("notice " + std::string(text));
    }

private:
    // Slot 0 is logged as the digit "0" rather than a NUL character.
    static std::string slot_text(char slot) { return slot == 0 ? std::string("0") : std::string(1, slot); }
};

struct VariablesRig {
    CacheRig rig;
    tavo::testing::MapEnvironment environment;
    RecordingNeighbours neighbours;
    core::DisplayState display;
    // Members are built in declaration order, so rig's cache, files, settings and clock exist
    // before stores, and stores exists before variables takes it.
    VariableFiles stores { rig.cache, rig.files, rig.settings };
    TextVariables variables { rig.cache, stores, rig.clock, environment, rig.settings, display };

    VariablesRig()
    {
        // The same object fills all five neighbour roles.
        variables.connect({ &neighbours, &neighbours, &neighbours, &neighbours, &neighbours });
        // Notices from failed variable-file writes reach notice_box and so appear in the log.
        stores.set_notices(&neighbours);
    }

    // The text after one expansion with these flags.
    std::string expand(const std::string& text, uint16_t flags)
    {
        // Expansion works on the kKeyExpandText record in place: the text is written there,
        // expanded, then read back.
        set_record_bytes(rig.cache, kKeyExpandText, text);
        variables.set_text_flags(flags);
        variables.expand_text();
        return record_bytes(rig.cache, kKeyExpandText);
    }

    // What a stream code leaves in the result record.
    std::string evaluate(const std::string& name, int mode = 0, uint8_t delimiter = '@')
    {
        // Deleting the result record first keeps an earlier call's result from being read as this
        // one's.
        rig.cache.cache_delete(kKeyResult);
        variables.evaluate_variable(name, mode, delimiter);
        return variables.result_text();
    }

    void write_file(const std::string& path, const std::string& text)
    {
        // Create mode replaces an existing file's contents; DamagedAndOddFiles relies on this when
        // it writes an empty file over the old one.
        auto file = rig.files.open(path, platform::OpenMode::create, platform::Share::compat);
        file->write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    std::string file_text(const std::string& path)
    {
        const auto* bytes = rig.files.contents(path);
        // A missing file reads as an empty string, so tests use files.exists to tell the two
        // apart.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
};

} // namespace tavo::storage::testing
