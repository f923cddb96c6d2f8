// The 348-byte configuration record, stored in the configuration file exactly
// as in memory, and the file that keeps it beside the program.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/shared_state.h"
#include "platform/files.h"

namespace tavo::startup {

inline constexpr size_t kConfigBytes = 348;
using ConfigRecord = std::array<uint8_t, kConfigBytes>;

inline constexpr char kConfigSignature[] = "TAVO RIPscrip protocol emulator, configuration data\r\n";

// Field offsets.
namespace config {
    inline constexpr size_t kIconDir = 81;
    inline constexpr size_t kFontDir = 162;
    inline constexpr size_t kVarsFile = 243;
    inline constexpr size_t kDirBytes = 81; // 80 characters and a NUL
    inline constexpr size_t kSound = 324;
    inline constexpr size_t kQuickFirst = 325; // quick configurations overwrite 325..341
    inline constexpr size_t kAntiStripping = 326;
    inline constexpr size_t kMessageHandling = 327;
    inline constexpr size_t kAnsi = 328;
    inline constexpr size_t kRip = 329;
    inline constexpr size_t kCaption = 331;
    inline constexpr size_t kTextSuppression = 332;
    inline constexpr size_t kAbortKeys = 333;
    inline constexpr size_t kNoMouse = 334;
    inline constexpr size_t kAnsiReserved = 337; // cleared by option a
    inline constexpr size_t kPaging = 340;
    inline constexpr size_t kJustView = 341;
    inline constexpr size_t kQuickBytes = 17;
} // namespace config

// Configuration states.
inline constexpr int16_t kConfigDisabled = -2;
inline constexpr int16_t kConfigUnavailable = -1;
inline constexpr int16_t kConfigUnchanged = 0;
inline constexpr int16_t kConfigWritePending = 1;

ConfigRecord config_defaults();

// A NUL-terminated text field; never reads past the field.
std::string record_text(const ConfigRecord& record, size_t offset, size_t field_bytes = config::kDirBytes);
// Stores at most field_bytes - 1 characters and a NUL.
void set_record_text(
    ConfigRecord& record, size_t offset, const std::string& text, size_t field_bytes = config::kDirBytes);

// The configuration file name for a program file: its extension replaced by
// "CFG", or ".CFG" appended when its name has none.
std::string config_file_name(const std::string& program_file);

class ConfigFile {
public:
    explicit ConfigFile(platform::FileSystem& files);

    // Builds the defaults into record, then, when enabled, opens the file
    // beside the program (else "TAVO.CFG" in the current directory) and reads
    // it; sets state(). The file stays open for config_store. A file that
    // is not ours (it holds something without the signature) is never
    // written, nor one reached through a link that leads out of its
    // directory; answers the console message that says so, if any.
    std::optional<std::string> config_load(
        ConfigRecord& record, bool enabled, const std::string& program_file);
    // Writes when a write is pending and closes the file. Answers the
    // console message to print, if any.
    std::optional<std::string> config_store(const ConfigRecord& record);

    int16_t state() const { return m_state; }
    void set_state(int16_t state) { m_state = state; }
    const std::string& opened_name() const { return m_opened_name; }

private:
    std::unique_ptr<platform::File> open_or_create(const std::string& name);

    platform::FileSystem& m_files;
    std::unique_ptr<platform::File> m_file;
    std::string m_opened_name;
    int16_t m_state = kConfigUnavailable;
};

// Where the option variables go (the variable store keeps them as temporary
// user variables, not written to the variables file).
class VariableStore {
public:
    virtual ~VariableStore() = default;
    virtual void variable_store(const std::string& name, const std::string& value) = 0;
};

struct OptionVariableInputs {
    const core::Settings& settings;
    int16_t config_state = 0;
};

// Stores TAVOOPT_A .. TAVOOPT_Z in alphabetical order.
void set_option_variables(VariableStore& store, const OptionVariableInputs& in);

} // namespace tavo::startup
