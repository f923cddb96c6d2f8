/*
 * Makes a fresh temporary directory, works inside it and removes it with everything in it on
 * destruction.
 */
#include "run_directory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tavo::fuzzing {

namespace fs = std::filesystem;

RunDirectory::RunDirectory()
{
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "tavo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("tavo fuzz: mkdtemp");
        std::abort();
    }
    // Stored canonical so that it compares cleanly with the canonical paths the file guard checks.
    m_path = fs::canonical(pattern).string();
    fs::current_path(m_path);
}

RunDirectory::~RunDirectory()
{
    std::error_code ignored;
    // Leaves the directory before removing it.
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(m_path, ignored);
}

void RunDirectory::empty()
{
    // Restores the current directory in case the last run moved it.
    fs::current_path(m_path);
    for (const auto& entry : fs::directory_iterator(m_path))
        fs::remove_all(entry.path());
}

void RunDirectory::make_directory(const std::string& name) const
{
    fs::create_directories(fs::path(m_path) / name);
}

void RunDirectory::write(const std::string& name, const std::string& bytes) const
{
    const fs::path path = fs::path(m_path) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace tavo::fuzzing
