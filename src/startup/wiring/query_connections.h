// What the query processor reaches outside the interactive parts: the
// dispatcher's command text, the stream pump's modal step, the keyboard's
// mark that a key was read and the text variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interactive/query/query_dialogs.h"
#include "storage/text_variables.h"
#include "terminal/dispatcher.h"
#include "terminal/keyboard_input.h"
#include "terminal/stream_pump.h"

namespace tavo::startup::wiring {

class QueryConnections final : public interactive::QueryLinks {
public:
    // The variables are made after the dialogs (they open them) and are only
    // used once a text runs.
    QueryConnections(terminal::Dispatcher& dispatcher, terminal::KeyboardInput& keyboard,
        storage::TextVariables& variables)
        : m_dispatcher(dispatcher)
        , m_keyboard(keyboard)
        , m_variables(variables)
    {
    }
    // The pump belongs to the viewer and is handed over once it exists.
    void set_pump(terminal::StreamPump* pump) { m_pump = pump; }

    void cmdbuf_refresh() override { m_dispatcher.cmdbuf_refresh(); }
    bool modal_callback_run() override { return m_pump && m_pump->modal_callback_run(); }
    bool key_seen() override { return m_keyboard.key_seen; }
    void key_seen_clear() override { m_keyboard.key_seen = false; }
    void expand_text(int flags, std::size_t from) override
    {
        m_variables.set_text_flags(static_cast<uint16_t>(flags));
        m_variables.expand_text(from);
    }
    void define_entry_complete(std::string_view answer) override
    {
        m_variables.define_entry_complete(answer);
    }

private:
    terminal::Dispatcher& m_dispatcher;
    terminal::KeyboardInput& m_keyboard;
    storage::TextVariables& m_variables;
    terminal::StreamPump* m_pump = nullptr;
};

} // namespace tavo::startup::wiring
