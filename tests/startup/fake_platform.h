// A platform for viewer tests: virtual clock, scripted input, silent
// speaker, real files under a temporary directory (with a switch to refuse
// creating chosen names), and a launcher, environment, console and process
// that only record.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/headless_front_end.h"
#include "platform/posix_files.h"
#include "platform/scripted_input.h"
#include "platform/services.h"
#include "platform/speakers.h"
#include "platform/virtual_clock.h"
#include "support/map_environment.h"
#include "support/temp_dir.h"

namespace tavo::testing {

// Runs a test body with the current directory set to dir.
class CurrentDirectory {
public:
    // m_saved is taken in the initializer, before the directory changes, so the destructor can go
    // back to it.
    explicit CurrentDirectory(const std::string& dir)
        : m_saved(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~CurrentDirectory() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

// Forwards every operation to a real PosixFileSystem, except opens that the two predicates refuse.
class RefusingFileSystem final : public platform::FileSystem {
public:
    // Called with the path of each create or create_new open; returning true makes that open fail
    // with nullptr.
    std::function<bool(const std::string&)> refuse_create = [](const std::string&) { return false; };
    // Names that cannot be opened for reading, as a file without read
    // permission (which root, running the tests, would still read).
    std::function<bool(const std::string&)> refuse_read = [](const std::string&) { return false; };

    std::optional<std::string> resolve(const std::string& p) override { return m_real.resolve(p); }
    std::optional<std::string> resolve_for_create(const std::string& p) override
    {
        return m_real.resolve_for_create(p);
    }
    std::unique_ptr<platform::File> open(
        const std::string& p, platform::OpenMode mode, platform::Share share) override
    {
        // Both creating modes are covered, so an exclusive create cannot get past the refusal.
        const bool creating = mode == platform::OpenMode::create || mode == platform::OpenMode::create_new;
        if (creating && refuse_create(p))
            return nullptr;
        // Only plain read opens are checked; other modes on the same name still reach the real
        // file system.
        if (mode == platform::OpenMode::read && refuse_read(p))
            return nullptr;
        return m_real.open(p, mode, share);
    }
    bool remove(const std::string& p) override { return m_real.remove(p); }
    bool rename(const std::string& from, const std::string& to) override { return m_real.rename(from, to); }
    bool is_directory(const std::string& p) override { return m_real.is_directory(p); }
    std::vector<std::string> find(const std::string& p) override { return m_real.find(p); }
    bool links_elsewhere(const std::string& p) override { return m_real.links_elsewhere(p); }
    bool is_file_as_given(const std::string& p) override { return m_real.is_file_as_given(p); }
    std::optional<std::string> make_private_directory(const std::string& parent) override
    {
        return m_real.make_private_directory(parent);
    }
    bool remove_directory(const std::string& p) override { return m_real.remove_directory(p); }

private:
    platform::PosixFileSystem m_real;
};

// Records instead of launching: run always reports -1, and replace returns to its caller.
class RecordingLauncher final : public platform::Launcher {
public:
    std::vector<std::vector<std::string>> runs;
    std::vector<std::vector<std::string>> replacements;
    // Called at each replacement, which a real one would not come back from.
    std::function<void()> on_replace;
    int run(const std::vector<std::string>& argv) override
    {
        runs.push_back(argv);
        return -1;
    }
    void replace(const std::vector<std::string>& argv) override
    {
        replacements.push_back(argv);
        // on_replace lets a test stop the flow that a real replacement would have ended.
        if (on_replace)
            on_replace();
    }
};

// Output is collected in two separate strings, so tests can tell standard output from standard
// error.
class CapturingConsole final : public platform::Console {
public:
    std::string out_text;
    std::string err_text;
    void out(std::string_view text) override { out_text += text; }
    void err(std::string_view text) override { err_text += text; }
};

class RecordingProcess final : public platform::Process {
public:
    // A path that does not exist, so a configuration lookup beside the program finds nothing
    // unless a test sets it.
    std::string program = "/nonexistent/tavo";
    bool pending_break = false;
    int breaks_ended = 0;
    std::vector<int> exits;

    // A requested break is reported once and then cleared.
    bool break_requested() override { return std::exchange(pending_break, false); }
    void end_after_break() override { ++breaks_ended; }
    void exit_now(int code) override { exits.push_back(code); }
    std::string program_file() override { return program; }
};

struct FakePlatform {
    // input is given clock, which works because clock is declared first and so is constructed
    // first.
    explicit FakePlatform(std::vector<platform::ScriptEvent> script = {})
        : input(clock, std::move(script))
    {
    }
    // Parses a key script string into events, for tests that describe input as text.
    explicit FakePlatform(const std::string& keys)
        : FakePlatform(platform::parse_key_script(keys).events)
    {
    }

    platform::VirtualClock clock;
    platform::ScriptedInput input;
    platform::SilentSpeaker speaker;
    platform::HeadlessPresentation presentation;
    RefusingFileSystem files;
    RecordingLauncher launcher;
    MapEnvironment environment;
    CapturingConsole console;
    RecordingProcess process;
    // Declared last, so every member it refers to is already built. input fills both input roles.
    platform::PlatformServices services { clock, input, input, speaker, presentation, files, launcher,
        environment, console, process };
};

} // namespace tavo::testing
