/*
 * Builds, reads and writes the fixed-size configuration record, and publishes the settings as
 * TAVOOPT_ variables. config_load resets the record to its defaults, opens or creates a file
 * beside the program or else TAVO.CFG, and keeps that file open. Only a file that begins with the
 * signature overlays the defaults, and an empty file is marked for writing. config_store has to
 * follow config_load, since it writes through the file that load left open and then closes it;
 * set_state can change what it does in between.
 */
#include "startup/config_record.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "startup/shown_name.h"

namespace tavo::startup {

ConfigRecord config_defaults()
{
    ConfigRecord record {};
    // sizeof counts the terminating NUL, so the NUL is written too, and config_load compares that
    // same count.
    std::memcpy(record.data(), kConfigSignature, sizeof kConfigSignature);
    record[config::kSound] = 1;
    record[config::kAntiStripping] = 1;
    record[config::kMessageHandling] = 1;
    record[config::kAnsi] = 1;
    record[config::kRip] = 1;
    // Offset 330 has no named constant; its value is the one every quick configuration row puts
    // there.
    record[330] = 0x63;
    record[config::kCaption] = 1;
    record[config::kTextSuppression] = 1;
    record[config::kAbortKeys] = 1;
    record[338] = 1;
    record[config::kPaging] = 0xFF;
    return record;
}

std::string record_text(const ConfigRecord& record, size_t offset, size_t field_bytes)
{
    // For example, offset 340 with the default 81-byte field reads at most 8 bytes, the rest of
    // the 348-byte record.
    if (offset >= record.size())
        return {};
    const size_t limit = std::min(field_bytes, record.size() - offset);
    const auto* begin = record.data() + offset;
    const auto* end = std::find(begin, begin + limit, uint8_t { 0 });
    return std::string(begin, end);
}

void set_record_text(ConfigRecord& record, size_t offset, const std::string& text, size_t field_bytes)
{
    // A field_bytes of 0 would make limit - 1 wrap around, hence the early return.
    if (offset >= record.size() || field_bytes == 0)
        return;
    const size_t limit = std::min(field_bytes, record.size() - offset);
    // Clearing the whole field first removes the tail of a longer earlier value and keeps a NUL at
    // limit - 1; a 100-character text at kIconDir keeps 80 characters, and byte 161 stays 0.
    std::fill_n(record.data() + offset, limit, uint8_t { 0 });
    std::memcpy(record.data() + offset, text.data(), std::min(text.size(), limit - 1));
}

std::string config_file_name(const std::string& program_file)
{
    // The dot counts only after the last slash or backslash, so "dir.v2/tavo" gives
    // "dir.v2/tavo.CFG", while "TAVO.EXE" gives "TAVO.CFG".
    const size_t slash = program_file.find_last_of("/\\");
    const size_t dot = program_file.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return program_file.substr(0, dot + 1) + "CFG";
    return program_file + ".CFG";
}

ConfigFile::ConfigFile(platform::FileSystem& files)
    : m_files(files)
{
}

std::unique_ptr<platform::File> ConfigFile::open_or_create(const std::string& name)
{
    // Read and write, created when missing, not shared.
    if (auto file = m_files.open(name, platform::OpenMode::read_write, platform::Share::deny_all))
        return file;
    // When the open fails but resolve finds the name, nothing is created, and config_load tries
    // its next name.
    if (m_files.resolve(name))
        return nullptr;
    return m_files.open(name, platform::OpenMode::create_new, platform::Share::deny_all);
}

std::optional<std::string> ConfigFile::config_load(
    ConfigRecord& record, bool enabled, const std::string& program_file)
{
    // Dropping the previous file and name first means a disabled or failed load still leaves the
    // defaults and no open file.
    record = config_defaults();
    m_file.reset();
    m_opened_name.clear();
    if (!enabled) {
        m_state = kConfigDisabled;
        return std::nullopt;
    }
    for (const std::string& name : { config_file_name(program_file), std::string("TAVO.CFG") }) {
        m_file = open_or_create(name);
        if (m_file) {
            m_opened_name = name;
            break;
        }
    }
    if (!m_file) {
        m_state = kConfigUnavailable;
        return std::nullopt;
    }
    ConfigRecord read_back {};
    const long count = m_file->read(read_back);
    const size_t signature_bytes = sizeof kConfigSignature; // with its NUL
    const bool signed_record = count >= static_cast<long>(signature_bytes)
        && std::memcmp(read_back.data(), kConfigSignature, signature_bytes) == 0;
    const bool linked_elsewhere = m_files.links_elsewhere(m_opened_name);
    // A negative count, like any nonzero count without the signature, rejects the file just as a
    // link out of its directory does.
    if (!signed_record && (count != 0 || linked_elsewhere)) {
        // Somebody else's file, or one elsewhere: read nothing from it,
        // write nothing to it.
        m_file.reset();
        m_state = kConfigUnavailable;
        return shown_name(m_opened_name)
            + (linked_elsewhere ? " links outside its directory; it is left as it is."
                                : " is not a TAVO configuration file; it is left as it is.");
    }
    if (!signed_record) {
        // A new or empty file gets this run's record.
        m_state = kConfigWritePending;
        return std::nullopt;
    }
    // Bytes past the end of a short file keep their defaults.
    std::copy_n(read_back.begin(), static_cast<size_t>(count), record.begin());
    // Read through a link out of its directory: never written back there.
    m_state = linked_elsewhere ? kConfigUnavailable : kConfigUnchanged;
    if (linked_elsewhere)
        m_file.reset();
    return std::nullopt;
}

std::optional<std::string> ConfigFile::config_store(const ConfigRecord& record)
{
    std::optional<std::string> message;
    if (m_state > 0) {
        long written = -1;
        if (m_file && m_file->seek(0))
            written = m_file->write(record);
        // After a write the state holds the byte count, which is still positive, so a state > 0
        // test reads it as written; a result of 0 or less becomes -1.
        m_state = static_cast<int16_t>(written > 0 ? written : -1);
        message = written >= 1 ? "Wrote new parameters to configuration file."
                               : "Not allowed or unable to write to configuration file.";
    }
    // The file is closed whether or not a write happened, so a second call with a positive state
    // reports failure.
    m_file.reset();
    return message;
}

void set_option_variables(VariableStore& store, const OptionVariableInputs& in)
{
    const core::Settings& s = in.settings;
    // Only bit 0 decides, so 3 gives "Yes" and 2 gives "No".
    auto yes_no = [](int16_t value) { return std::string((value & 1) ? "Yes" : "No"); };
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string value;
        switch (letter) {
        case 'A':
            value = yes_no(s.ansi_enabled);
            break;
        case 'B':
            value = yes_no(s.abort_keys_enabled);
            break;
        case 'F':
            value = s.font_dir;
            break;
        case 'G':
            value = yes_no(s.leave_graphics);
            break;
        case 'H':
            value = std::to_string(s.sleep_timeout);
            break;
        case 'I':
            value = s.icon_dir;
            break;
        case 'J':
            value = yes_no(s.just_view);
            break;
        case 'M':
            value = yes_no(s.message_handling);
            break;
        case 'N':
            // Here a negative value means "Yes", and bit 0 is not used.
            value = s.mouse_state < 0 ? "Yes" : "No";
            break;
        case 'O':
            value = yes_no(s.anti_stripping);
            break;
        case 'P':
            value = yes_no(s.caption_enabled);
            break;
        case 'R':
            value = yes_no(s.rip_enabled);
            break;
        case 'S':
            value = yes_no(s.sound_enabled);
            break;
        case 'W':
            value = in.config_state > 0 ? "New options written to configuration file."
                                        : "Configuration options not changed.";
            break;
        case 'X':
            value = yes_no(s.text_suppressed);
            break;
        case 'Y':
            value = "0";
            break;
        case 'Z':
            value = s.paging_count >= 0 ? "Yes" : "No";
            break;
        default:
            value = "Reserved";
            break;
        }
        store.variable_store(std::string("TAVOOPT_") + letter, value);
    }
}

} // namespace tavo::startup
