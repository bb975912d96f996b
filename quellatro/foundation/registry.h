// The program's settings: values of one registry key, read and written by six small
// functions that open and close the key on every call. 1 on success, 0 on any failure.
#pragma once

#include <cstdint>

/// The one key every setting lives under (below HKEY_LOCAL_MACHINE).
inline constexpr const char* kQuellatroKey = "SOFTWARE\\Pembrill\\Quellatro";

int32_t RegistryCreateKey(const char* keyPath);
int32_t RegistryKeyExists(const char* keyPath);
/// A missing key is not created: the write fails.
int32_t RegistryWriteDword(const char* keyPath, const char* valueName, uint32_t value);
int32_t RegistryWriteString(const char* keyPath, const char* valueName, const char* text);
/// On failure *value is left as the caller set it.
int32_t RegistryReadDword(const char* keyPath, const char* valueName, uint32_t* value);
/// On success the buffer holds a zero-terminated text; on failure it is left as it was.
int32_t RegistryReadString(const char* keyPath, const char* valueName, char* buffer, uint32_t bufferSize);
