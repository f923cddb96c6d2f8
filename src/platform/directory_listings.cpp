#include "platform/directory_listings.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <utility>

#include "platform/dos_names.h"

namespace tavo::platform {

namespace {

    // A directory last modified longer ago than this when it is read gets a
    // new modification time from any later change to its entries: file
    // systems stamp changes from a clock coarser than a nanosecond but far
    // finer than this. (Its change time, also compared, catches a
    // modification time set back by hand.)
    constexpr long long kSettledSeconds = 2;

    bool stamp_of(const std::string& dir, auto& stamp)
    {
        struct stat st { };
        if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0)
            return false;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.modified_s = st.st_mtim.tv_sec;
        stamp.modified_ns = st.st_mtim.tv_nsec;
        stamp.changed_s = st.st_ctim.tv_sec;
        stamp.changed_ns = st.st_ctim.tv_nsec;
        return true;
    }

    bool settled(const auto& stamp)
    {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return stamp.modified_s + kSettledSeconds < now.tv_sec;
    }

    std::vector<std::string> read_sorted(const std::string& dir)
    {
        std::vector<std::pair<std::string, std::string>> keyed; // DOS spelling, own spelling
        if (DIR* d = ::opendir(dir.empty() ? "." : dir.c_str())) {
            while (const dirent* entry = ::readdir(d)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..")
                    keyed.emplace_back(dos_upper(name), std::move(name));
            }
            ::closedir(d);
        }
        std::sort(keyed.begin(), keyed.end());
        std::vector<std::string> names;
        names.reserve(keyed.size());
        for (auto& [upper, name] : keyed)
            names.push_back(std::move(name));
        return names;
    }

} // namespace

const DirectoryListings::Listing& DirectoryListings::listing(const std::string& dir)
{
    Listing::Stamp stamp;
    if (!stamp_of(dir, stamp))
        return m_unreadable;
    Listing& kept = m_listings[dir];
    if (kept.trusted && kept.stamp == stamp)
        return kept;
    kept.stamp = stamp;
    kept.trusted = settled(stamp);
    kept.names = read_sorted(dir);
    kept.first_by_upper.clear();
    for (size_t i = 0; i < kept.names.size(); ++i)
        kept.first_by_upper.emplace(dos_upper(kept.names[i]), i); // keeps the first of each spelling
    return kept;
}

const std::vector<std::string>& DirectoryListings::entries(const std::string& dir)
{
    return listing(dir).names;
}

std::optional<std::string> DirectoryListings::first_spelt_like(
    const std::string& dir, const std::string& name)
{
    const Listing& found = listing(dir);
    const auto it = found.first_by_upper.find(dos_upper(name));
    if (it == found.first_by_upper.end())
        return std::nullopt;
    return found.names[it->second];
}

} // namespace tavo::platform
