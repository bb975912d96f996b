// A full disk for the tests. A test binary linked through project_full_disk has every call of
// write wrapped: the writes to the files a test has filled fail as they would on a disk
// without room, and every other write goes through.
#pragma once

#include <string>

namespace fulldisk {

/// From now on the writes to the file at this path fail with "no space left", and so do
/// those to the host's temporaries for it (written beside it and renamed over it).
void Fill(const std::string& path);
/// Every file takes writes again.
void Clear();

}  // namespace fulldisk
