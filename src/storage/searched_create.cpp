/*
 * Joins a directory and a bare name into a DOS path, and creates a file by trying the icon
 * directory, then the program directory, then the bare name itself. The first open that succeeds
 * wins, and its path is returned with it.
 */
#include "storage/searched_create.h"

namespace tavo::storage {

std::string join_dos_path(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    const char last = dir.back();
    // A drive colon is joined directly, so "C:" and "A.TXT" give "C:A.TXT".
    if (last == '\\' || last == '/' || last == ':')
        return dir + name;
    return dir + '\\' + name;
}

CreatedFile create_searched(platform::FileSystem& files, const std::string& icon_dir,
    const std::string& program_dir, const std::string& name, platform::Share share)
{
    for (const std::string* dir : { &icon_dir, &program_dir }) {
        if (dir->empty())
            continue;
        std::string path = join_dos_path(*dir, name);
        if (auto file = files.open(path, platform::OpenMode::create, share))
            return { std::move(file), std::move(path) };
    }
    if (auto file = files.open(name, platform::OpenMode::create, share))
        return { std::move(file), name };
    return {};
}

} // namespace tavo::storage
