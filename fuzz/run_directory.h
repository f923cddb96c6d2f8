// Where the harnesses that run a whole viewer keep their files: a directory
// of the process's own, made the current directory and emptied before each
// input, so that every input starts from the same state.
#pragma once

#include <string>

namespace tavo::fuzzing {

class RunDirectory {
public:
    RunDirectory();
    ~RunDirectory();
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const std::string& path() const { return m_path; }
    // Removes everything inside, keeping the directory.
    void empty();
    // Names relative to the directory; parent directories are made.
    void make_directory(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};

} // namespace tavo::fuzzing
