// Whole-file access of the foundation's streams, through the host's files service: DOS
// paths resolve case-insensitively under the installation folder, and a saved file replaces
// the old one through a temporary file, so an interrupted save leaves the previous one whole.
#include "foundation/file_access.h"

#include "host/files.h"

int FoundationReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes) {
    if (host::readWholeFile(fileName, bytes, 0xFFFFFFFFull)) return 1;
    switch (host::lastFileError()) {
    case host::FileError::NotFound:
    case host::FileError::PathNotFound:
    case host::FileError::Refused:
    case host::FileError::AccessDenied:
        return -1;  // the file did not open
    default:
        return 0;
    }
}

int FoundationWriteWholeFile(const char* fileName, const uint8_t* data, uint32_t size) {
    return host::writeFileAtomic(fileName, data, size) ? 1 : 0;
}
