// Registry access: the program keeps its settings as values of one key under
// HKEY_LOCAL_MACHINE (SOFTWARE\Pembrill\Quellatro). Every function opens the key with full
// access and closes it again before it returns; numbers are REG_DWORD, texts REG_SZ. All
// return 1 on success and 0 on any failure; a failed read leaves the caller's variable as it
// was, so callers put their default in first and keep it when the result is 0.
#pragma once

#include <cstdint>

/// The program's own key below HKEY_LOCAL_MACHINE.
inline constexpr const char* kRegistryKeyPath = "SOFTWARE\\Pembrill\\Quellatro";

/// Creates the key (1 also when it existed already).
int32_t RegistryCreateKey(const char* keyPath);
int32_t RegistryKeyExists(const char* keyPath);
/// Writes under an existing key only; a missing key is not created.
int32_t RegistryWriteDword(const char* keyPath, const char* valueName, uint32_t value);
int32_t RegistryWriteString(const char* keyPath, const char* valueName, const char* text);
/// 1 only when the value exists as a REG_DWORD.
int32_t RegistryReadDword(const char* keyPath, const char* valueName, uint32_t* value);
int32_t RegistryReadDword(const char* keyPath, const char* valueName, int32_t* value);
/// 1 only when the value is a REG_SZ that fits the buffer; the buffer then holds a
/// zero-terminated text.
int32_t RegistryReadString(const char* keyPath, const char* valueName, char* buffer, int32_t bufferSize);
