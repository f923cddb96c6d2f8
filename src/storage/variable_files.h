// The stores of user-defined text variables: temporary variables in a
// database in cache record 6 (entries "NAME=value" and a NUL, names matched
// without regard to case) and permanent ones in the variable file, plain
// text with one "NAME=value" line each (names matched as written, an
// optional "*" or "!" marker in front asking for verification). Also the
// variable list files NAME.VAR from which "$<NAME$" picks a line.
//
// Both kinds of file are the user's: every read is bounded, and the variable
// file is only ever replaced as a whole (a new file renamed over the old
// one), so that a failed write never loses a line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/notices.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "storage/cache.h"
#include "storage/variable_neighbours.h"

namespace tavo::storage {

inline constexpr char kDefaultVariableFile[] = "TAVOVARS.DEF";
// name + value + 2, for both stores.
inline constexpr std::size_t kMaxVariableEntry = 155;
// The longest value read from a file line.
inline constexpr std::size_t kMaxFileValue = 75;
// Variable files beyond this size are read but never rewritten.
inline constexpr int64_t kMaxRewrittenFile = 64 * 1024 * 1024;

// lookup sources.
inline constexpr int kSourceMemory = 1;
inline constexpr int kSourceFile = 2;
inline constexpr int kSourceBoth = kSourceMemory | kSourceFile;

// lookup operations: 0 fetches; any other removes the memory entry; 1 also
// disables the file line.
inline constexpr int kLookupFetch = 0;
inline constexpr int kLookupReplace = 1;
inline constexpr int kLookupRemove = 2;

// The verify marker of the last file line matched.
inline constexpr int kMarkerNone = 0;
inline constexpr int kMarkerVerify = 1; // "*"
inline constexpr int kMarkerHidden = 2; // "!"

class VariableFiles {
public:
    VariableFiles(Cache& cache, platform::FileSystem& files, const core::Settings& settings);

    // The configured name or path of the variable file; empty for the
    // default.
    void set_file_name(std::string name);
    const std::string& file_name() const { return m_file_name; }
    void set_notices(core::Notices* notices) { m_notices = notices ? notices : &m_null_notices; }

    // The stores' part of lookup_variable. Answers 1 when a store holds the
    // name (for a fetch, and in the file for operation kLookupRemove), with
    // the value in *value for a fetch; else 0. A fetch finding nothing in
    // memory reads the file when sources asks for it.
    int lookup(std::string_view name, int sources, int operation, std::string* value = nullptr);
    int verify_marker() const { return m_marker; }

    // Stores a variable whose name is not a built-in one. 1 stored (also
    // when the file could not be written: that is reported once), 0 refused
    // (too long, a name that cannot be kept, a temporary name the file
    // holds, no room in the cache).
    int store(std::string_view name, std::string_view value, bool permanent);

    // A random line of the list file the reference names (text after "<":
    // its directory and extension dropped, at most 8 characters, ".VAR"
    // added). random: a non-negative draw. Nothing when the file cannot be
    // opened or read.
    std::optional<std::string> list_pick(std::string_view reference, uint32_t random);

private:
    int lookup_memory(std::string_view name, int operation, std::string* value);
    int lookup_file(std::string_view name, int operation, std::string* value);
    bool append_memory(std::string_view name, std::string_view value);
    void store_permanent(std::string_view name, std::string_view value);
    bool rewrite_file(const std::string& target, std::string contents);
    // The existing file a bare or pathed name refers to, looked for in the
    // icon directory, the program directory and the current directory.
    std::optional<std::string> find_existing(const std::string& name);
    void report_write_failure();

    Cache& m_cache;
    platform::FileSystem& m_files;
    const core::Settings& m_settings;
    std::string m_file_name = kDefaultVariableFile;
    core::Notices m_null_notices;
    core::Notices* m_notices = &m_null_notices;
    int m_marker = kMarkerNone;
    bool m_write_failure_reported = false;
};

} // namespace tavo::storage
