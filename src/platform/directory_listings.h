// Directory listings in DOS name order, kept between lookups: a batch run
// names many files in the same few directories, and reading and sorting a
// whole directory for each name cost more than drawing most scenes. A kept
// listing is used only while the directory is provably unchanged.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavo::platform {

class DirectoryListings {
public:
    // The entries of a host directory ("" is the current one) without "."
    // and "..", sorted by their DOS (upper-case) spelling, then by their own.
    const std::vector<std::string>& entries(const std::string& dir);
    // The first entry, in that order, spelt like name whatever its case.
    std::optional<std::string> first_spelt_like(const std::string& dir, const std::string& name);
    // Drops every kept listing; for when this process changed a directory.
    void forget() { m_listings.clear(); }

private:
    struct Listing {
        std::vector<std::string> names;
        std::unordered_map<std::string, size_t> first_by_upper; // DOS spelling to index in names
        struct Stamp {
            unsigned long long device = 0, inode = 0;
            long long modified_s = 0, modified_ns = 0, changed_s = 0, changed_ns = 0;
            bool operator==(const Stamp&) const = default;
        } stamp;
        bool trusted = false; // the directory was unchanged long enough before it was read
    };

    const Listing& listing(const std::string& dir);

    std::map<std::string, Listing> m_listings;
    Listing m_unreadable;
};

} // namespace tavo::platform
