// Cache records kept in work files: a record written whole under a tag, and
// a tag's file read back into a record, never more than a bound the caller
// gives, so a damaged file cannot make a record larger than its kind allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/cache.h"
#include "storage/work_files.h"

namespace tavo::storage {

// A tag with its slot character after it; slot 0 is none.
std::string slot_tag(std::string_view tag, char slot);

// The 16-bit little-endian words the records are made of.
void put_word(std::span<uint8_t> bytes, std::size_t at, int value);
int16_t word_at(std::span<const uint8_t> bytes, std::size_t at);

// False when the record is empty or the file could not be written whole.
bool record_save(WorkFiles& work_files, Cache& cache, Key key, std::string_view tag);

// The record becomes the file's first bytes, at most max_bytes of them and a
// whole number of units, and only when there are some: a missing, empty,
// short or unreadable file leaves it as it was. Answers the record's new
// length, 0 when nothing was taken.
std::size_t record_load(WorkFiles& work_files, Cache& cache, Key key, std::string_view tag,
    std::size_t max_bytes, std::size_t unit = 1);

} // namespace tavo::storage
