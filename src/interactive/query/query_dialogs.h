// The query processor: what a RIP scene would send to a host (a clicked
// region's host text, a level-1 query) is run here instead. Radio-button and
// check-box groups are resolved, text variables expanded, pick lists and
// entry fields asked for, and the text that would have been sent is shown in
// the notice box, which also carries the system's own messages.
//
// Dialogs never block. A dialog draws itself inside the dialog context of
// the mouse regions (which parks the page's regions, drawing state,
// clipboard and screen), makes its completion the stream pump's modal step
// and returns; the step finishes the dialog once the user has answered and
// resumes the processing it interrupted. Work records of the internal cache
// carry the texts between the steps: 183 the pick list, 184 a value, 185 the
// dialog's answer and collected texts, 186 the text being emitted, 187 the
// host text being run, 188 a dialog button's text, 177 the rest of a long
// notice or the name a define dialog asks for.
//
// The pieces live in one file each: query_run.cpp (host texts and
// emitting), group_state.cpp (radio and check-box groups), notice_box.cpp,
// choice_dialog.cpp and entry_dialog.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/notices.h"
#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/text_window.h"
#include "interactive/interactive_types.h"
#include "interactive/mouse_regions.h"
#include "storage/cache.h"
#include "storage/variable_neighbours.h"
#include "terminal/stream_pump.h"

namespace tavo::interactive {

// Text flags: the switches of one run of query_process.
namespace text_flag {
    inline constexpr int assignment = 0x001; // a ":" makes a block an assignment
    inline constexpr int host_text = 0x020; // the text runs through query_run
    inline constexpr int group_refs = 0x040; // $?g$ references are substituted
    inline constexpr int box_set = 0x080; // the clicked check box is now set
    inline constexpr int check_box = 0x100; // the clicked button is a check box
    inline constexpr int write_back = 0x200; // the expanded text replaces the caller's
    inline constexpr int initial_selection = 0x400; // only assignments act
} // namespace text_flag

inline constexpr std::string_view kSelectRadioFirst = "Please select one of the radio buttons first.";
inline constexpr std::string_view kChoosePrompt = "Choose one of the following:";
inline constexpr std::string_view kEntryPrompt = "Enter the value for %s:";
inline constexpr std::string_view kEntryRequired = "An entry is required.";

// What the query processor reaches outside the interactive parts. The base
// does nothing: no variables, no keyboard, no pump.
class QueryLinks {
public:
    virtual ~QueryLinks() = default;
    // The dispatcher fetches its command text again.
    virtual void cmdbuf_refresh() { }
    // Runs the pump's pending modal step once; true while one is pending.
    virtual bool modal_callback_run() { return false; }
    // The keyboard's mark that a key was read since the last modal step was
    // set.
    virtual bool key_seen() { return false; }
    virtual void key_seen_clear() { }
    // Text variables: expands record 186 in place from byte from on, under
    // these text flags; may open a dialog (a pick list, an entry field),
    // which then sets the modal step.
    virtual void expand_text(int /*flags*/, std::size_t /*from*/) { }
    // The define dialog's answer, stored under the name in record 177.
    virtual void define_entry_complete(std::string_view /*answer*/) { }
};

using storage::EntryCompletion;
using storage::EntryRequest;

struct QueryParts {
    storage::Cache& cache;
    graphics::Device& device;
    graphics::TextDrawer& text;
    graphics::TextWindow& window;
    core::Settings& settings;
    core::DisplayState& display;
    core::RunState& run;
};

// Also the dialogs as the text variables open them (storage::VariableDialogs).
class QueryDialogs final : public QueryProcessor, public core::Notices, public storage::VariableDialogs {
public:
    static constexpr int kEntryBytes = 80;
    static constexpr int kChoiceItems = 20;

    explicit QueryDialogs(QueryParts parts);
    QueryDialogs(const QueryDialogs&) = delete;
    QueryDialogs& operator=(const QueryDialogs&) = delete;

    // The regions and buttons are made after the parts that show notices,
    // and the pump after all of them; until set, nothing is drawn and no
    // modal step is set.
    void set_links(QueryLinks& links) { m_links = &links; }
    void set_regions(MouseRegions& regions) { m_regions = &regions; }
    void set_buttons(ButtonDrawer& buttons) { m_buttons = &buttons; }
    void set_modal_callback(terminal::ModalCallback& modal) { m_modal = &modal; }

    // ---- host texts (query_run.cpp) ----
    int query_process(uint8_t key, int flags, int argument) override;
    // argument -1: the argument of the last run.
    void query_run(int argument);
    void query_emit(storage::Key record, int length);
    int text_send(storage::Key record, int n);
    void query_resume(storage::Key answer);
    int text_flags() const { return m_flags; }
    // Where in record 186 the answer of the dialog that opens next goes.
    void set_answer_position(uint16_t position) override { m_answer_position = position; }
    bool modal_pending() override { return step_pending(); }

    // ---- groups (group_state.cpp) ----
    void group_assign(storage::Key group, int code);
    // The value in record 184; false when the radio group has nothing chosen
    // (the notice says so and the query's work records are dropped).
    bool group_value(storage::Key group);
    bool group_refs_substitute();

    // ---- the notice box (notice_box.cpp) ----
    void notice_box(std::string_view text, int length) override;
    void notice_finish() override;
    void notice_record(storage::Key record);
    // The text of the notice box now up; empty when none is.
    const std::string& notice_label() const { return m_notice_label; }

    // ---- dialogs (choice_dialog.cpp, entry_dialog.cpp) ----
    // The pick list in record 183.
    void choice_dialog() override;
    void entry_dialog(const EntryRequest& request) override { entry_dialog_open(request); }
    // False when the dialog does not fit and so does not open.
    bool entry_dialog_open(const EntryRequest& request);
    void entry_key(int32_t key);
    const std::string& entry_buffer() const { return m_entry; }

    // ---- the state the regions and graphics start read ----
    int dialog_result() const { return m_dialog_result; }
    void set_dialog_result(int result) { m_dialog_result = result; }
    int dialog_key_mode() const { return m_dialog_key_mode; }
    void dialog_state_clear();
    // A graphics start drops a pending dialog step.
    void modal_cancel();

private:
    enum class Step {
        notice,
        long_notice,
        choice,
        variable_entry,
        define_entry,
    };
    // The pump's modal step: one per kind of completion.
    class Completion final : public terminal::ModalTask {
    public:
        Completion(QueryDialogs& owner, Step step)
            : m_owner(owner)
            , m_step(step)
        {
        }
        void modal_step() override { m_owner.complete(m_step); }

    private:
        QueryDialogs& m_owner;
        Step m_step;
    };

    void complete(Step step);
    void set_step(Step step);
    // Clears the pending step, answering it.
    terminal::ModalTask* take_step();
    bool step_pending() const { return m_modal && m_modal->task; }
    void dialog_context(bool enter);

    // Record 185 = the groups' values in turn (the last one stays); false
    // when one of them stopped the query.
    bool groups_collect(const std::vector<storage::Key>& groups);

    // Drawing.
    ButtonStyle dialog_style() const;
    void draw_button(int x0, int y0, int x1, int y1, std::string_view label, int mode, ButtonStyle style);
    void add_region(int x0, int y0, int x1, int y1, int hot_key, std::string_view label,
        std::string_view value, int mode, const ButtonStyle& style, int flags);

    // Entry editing.
    void entry_write(std::string_view text);
    void entry_clear();
    void entry_complete_variable();
    void entry_complete_define();

    QueryParts m_parts;
    QueryLinks m_no_links;
    QueryLinks* m_links = &m_no_links;
    MouseRegions* m_regions = nullptr;
    ButtonDrawer* m_buttons = nullptr;
    terminal::ModalCallback* m_modal = nullptr;
    std::array<Completion, 5> m_steps;

    int m_flags = 0;
    int m_dialog_result = 0;
    int m_dialog_key_mode = 0;
    int m_query_argument = 0;
    int m_answer_position = 0;
    std::string m_notice_label;
    // The entry field: its text, -1 while the default is untouched, the
    // accepted length, whether Esc may cancel.
    std::string m_entry;
    int m_entry_length = -1;
    int m_entry_max = 0;
};

} // namespace tavo::interactive
