// Making a replaced file's new name last: after the rename of a temporary file over its target,
// the folder itself is synced, so that a crash of the machine keeps the new entry (with the
// file's data, synced before) rather than the old one or none.
#pragma once

#include <string>

namespace host::detail {

/// fsync of the folder that holds `path`; false when it cannot be opened or synced.
bool syncFolderOf(const std::string& path);

}  // namespace host::detail
