// The RIP commands of level 1 (mouse fields, buttons, the clipboard, icons,
// the text block, file queries, text variable definitions, queries, queued
// scenes and region copies) and of level 9 (block transfers, which a viewer
// only records). Each command's parameters are decoded here and the command
// handed to the part that carries it out; the text block, the region copy,
// the file query replies and the scene queue are carried out here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/notices.h"
#include "core/shared_state.h"
#include "graphics/device/device.h"
#include "graphics/device/text/text_drawer.h"
#include "graphics/rip_level0.h"
#include "graphics/text_window.h"
#include "interactive/interactive_types.h"
#include "interactive/scene_queue.h"
#include "interactive/text_block.h"
#include "platform/files.h"
#include "storage/cache.h"
#include "storage/text_variables.h"

namespace tavo::interactive {

inline constexpr int kButtonStyleWords = 18;
inline constexpr char kQueryEscape = 27;
inline constexpr char kQueryGrave = '`';
inline constexpr char kQuery250 = static_cast<char>(0xFA);
// query_process flags and argument of a query the scene runs at once.
inline constexpr int kQueryFlags = 0x7E;
inline constexpr int kQueryArgument = 255;
inline constexpr size_t kTransferNameMax = 80;
inline constexpr size_t kDefinitionMax = 160;

using storage::VariableDefinition;

// Nothing for a definition that names no variable (no text, no ":", an
// empty name).
std::optional<VariableDefinition> parse_variable_definition(int flags, std::string_view text);

// What the level-1 commands reach beyond the shared seams: the terminal, the
// button and mouse-field commands, the deferred query and the text
// variables. The base does nothing.
class RipLevel1Links {
public:
    virtual ~RipLevel1Links() = default;
    // After the slow commands: a key may stop the stream. Answers stream_state.
    virtual core::StreamState abort_check() { return core::StreamState::playing; }
    // The command text record was used: fetch it again.
    virtual void cmdbuf_refresh() { }
    virtual void dispatcher_line_start() { }

    virtual void button_style_set(const std::array<int16_t, kButtonStyleWords>&) { }
    virtual void button_define(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/, int /*hot_key*/, int /*flags*/,
        std::string_view /*text*/)
    {
    }
    virtual void mouse_field_define(int /*x0*/, int /*y0*/, int /*x1*/, int /*y1*/, int /*invert*/,
        int /*reset*/, std::string_view /*text*/)
    {
    }
    virtual int deferred_query_state() { return 0; }
    virtual void set_deferred_query_state(int) { }
    // The text variables' define command (stored at once, or through the
    // entry dialog).
    virtual void variable_define(const VariableDefinition&) { }
};

struct RipLevel1Parts {
    graphics::Device& device;
    graphics::TextDrawer& text;
    graphics::TextWindow& window;
    storage::Cache& cache;
    platform::FileSystem& files;
    core::Settings& settings;
    core::DisplayState& display;
    IconsAndClipboard& clipboard;
    RegionTable& regions;
    QueryProcessor& queries;
    SceneQueue& scenes;
    // The file-query reply.
    core::Notices& notices;
};

class RipLevel1 final : public graphics::RipUpperLevels {
public:
    explicit RipLevel1(RipLevel1Parts parts);
    RipLevel1(const RipLevel1&) = delete;
    RipLevel1& operator=(const RipLevel1&) = delete;

    // Until set, the silent base stands in.
    void set_links(RipLevel1Links& links) { m_links = &links; }

    void rip_level1(char letter, std::string_view params) override;
    void rip_level9(char letter, std::string_view params) override;

    const TextBlock& text_block() const { return m_block; }

private:
    void run_command(char letter, std::string_view params);
    void query(int mode, std::string_view text);
    void copy_region_command(std::string_view params);
    void file_query(int mode, std::string_view name);
    // Makes the command text record begin with the text parameter.
    void command_text_from(std::string_view text);

    RipLevel1Parts m_parts;
    RipLevel1Links m_no_links;
    RipLevel1Links* m_links = &m_no_links;
    TextBlock m_block;
    graphics::RipParams m_params {};
};

} // namespace tavo::interactive
