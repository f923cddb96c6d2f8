// A cache record as a byte string: the small copies in and out that the
// text variables and the query processor make of their work records.
#pragma once

#include <string>
#include <string_view>

#include "storage/cache.h"

namespace tavo::storage {

// The record's bytes; empty for an empty key.
std::string record_bytes(Cache& cache, Key key);
// The record becomes exactly these bytes (no terminator added); empty bytes
// delete it. False when the cache could not hold them (the record is then
// gone).
bool set_record_bytes(Cache& cache, Key key, std::string_view bytes);
// The record's text: its bytes up to the first NUL.
std::string record_text(Cache& cache, Key key);

} // namespace tavo::storage
