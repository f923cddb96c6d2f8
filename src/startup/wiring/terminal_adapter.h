// The byte dispatcher as start-up and the stream pump see it.
#pragma once

#include "startup/subsystem_ports.h"
#include "terminal/dispatcher.h"

namespace tavo::startup::wiring {

// Adapts the dispatcher to TerminalPort. The dispatcher itself serves as the byte sink.
class TerminalAdapter final : public TerminalPort {
public:
    explicit TerminalAdapter(terminal::Dispatcher& dispatcher)
        : m_dispatcher(dispatcher)
    {
    }
    // Bytes written to the returned sink go straight into the dispatcher.
    terminal::ByteSink& byte_sink() override { return m_dispatcher; }
    void dispatcher_line_start() override { m_dispatcher.dispatcher_line_start(); }
    void cmdbuf_reset() override { m_dispatcher.cmdbuf_reset(); }
    // Asks the dispatcher's command buffer whether it is running on its emergency buffer.
    bool cmdbuf_emergency() override { return m_dispatcher.command().on_emergency_buffer(); }

private:
    terminal::Dispatcher& m_dispatcher;
};

} // namespace tavo::startup::wiring
