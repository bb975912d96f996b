#include "foundation/registry.h"

#include <cstring>
#include <vector>

#include "host/registry.h"

namespace {

using host::RegStatus;

bool OpenKey(const char* keyPath, host::RegKey* out) {
    return keyPath && host::regOpenKey(host::kHkeyLocalMachine, keyPath, host::kKeyAllAccess, out) == RegStatus::Success;
}

int32_t WriteValue(const char* keyPath, const char* valueName, host::RegType type, const void* data, uint32_t size) {
    if (!RegistryKeyExists(keyPath) || !valueName) return 0;
    host::RegKey key;
    if (!OpenKey(keyPath, &key)) return 0;
    bool ok = host::regSetValue(key, valueName, type, data, size) == RegStatus::Success;
    ok = host::regCloseKey(key) == RegStatus::Success && ok;
    return ok ? 1 : 0;
}

// Reads into a scratch buffer so that a value of the wrong type never reaches the caller's
// variable: a failed read must leave the caller's default in place.
int32_t ReadValue(const char* keyPath, const char* valueName, host::RegType wanted, std::vector<uint8_t>& out,
                  uint32_t capacity) {
    if (!RegistryKeyExists(keyPath) || !valueName) return 0;
    host::RegKey key;
    if (!OpenKey(keyPath, &key)) return 0;
    out.assign(capacity, 0);
    host::RegType type = host::RegType::None;
    uint32_t size = capacity;
    RegStatus st = host::regQueryValue(key, valueName, &type, out.data(), &size);
    host::regCloseKey(key);
    if (st != RegStatus::Success || type != wanted) return 0;
    out.resize(size);
    return 1;
}

}  // namespace

int32_t RegistryCreateKey(const char* keyPath) {
    if (!keyPath) return 0;
    host::RegKey key;
    if (host::regCreateKey(host::kHkeyLocalMachine, keyPath, host::kKeyAllAccess, &key) != RegStatus::Success)
        return 0;
    return host::regCloseKey(key) == RegStatus::Success ? 1 : 0;
}

int32_t RegistryKeyExists(const char* keyPath) {
    host::RegKey key;
    if (!OpenKey(keyPath, &key)) return 0;
    return host::regCloseKey(key) == RegStatus::Success ? 1 : 0;
}

int32_t RegistryWriteDword(const char* keyPath, const char* valueName, uint32_t value) {
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return WriteValue(keyPath, valueName, host::RegType::Dword, bytes, 4);
}

int32_t RegistryWriteString(const char* keyPath, const char* valueName, const char* text) {
    if (!text) return 0;
    return WriteValue(keyPath, valueName, host::RegType::Sz, text, static_cast<uint32_t>(std::strlen(text) + 1));
}

int32_t RegistryReadDword(const char* keyPath, const char* valueName, uint32_t* value) {
    std::vector<uint8_t> bytes;
    if (!value || !ReadValue(keyPath, valueName, host::RegType::Dword, bytes, 4) || bytes.size() != 4) return 0;
    *value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
             static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return 1;
}

int32_t RegistryReadString(const char* keyPath, const char* valueName, char* buffer, uint32_t bufferSize) {
    std::vector<uint8_t> bytes;
    if (!buffer || bufferSize == 0 || !ReadValue(keyPath, valueName, host::RegType::Sz, bytes, bufferSize)) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    // Stored bytes that fill the buffer without a terminator lose their last byte to one.
    size_t end = bytes.size() < bufferSize ? bytes.size() : bufferSize - 1;
    if (bytes.empty() || bytes.back() != 0 || bytes.size() == bufferSize) buffer[end] = 0;
    return 1;
}
