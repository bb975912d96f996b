#include "foundation/registry.h"

#include <cstring>
#include <vector>

#include "host/registry.h"

namespace {

bool openKey(const char* keyPath, host::RegKey* key) {
    if (!keyPath) return false;
    return host::regOpenKey(host::kHkeyLocalMachine, keyPath, host::kKeyAllAccess, key) == host::RegStatus::Success;
}

// The key test every value function starts with.
bool keyExists(const char* keyPath) {
    host::RegKey key = 0;
    if (!openKey(keyPath, &key)) return false;
    return host::regCloseKey(key) == host::RegStatus::Success;
}

int32_t writeValue(const char* keyPath, const char* valueName, host::RegType type, const void* data, uint32_t size) {
    if (!valueName || !keyExists(keyPath)) return 0;
    host::RegKey key = 0;
    if (!openKey(keyPath, &key)) return 0;
    const bool written = host::regSetValue(key, valueName, type, data, size) == host::RegStatus::Success;
    const bool closed = host::regCloseKey(key) == host::RegStatus::Success;
    return written && closed ? 1 : 0;
}

}  // namespace

int32_t RegistryCreateKey(const char* keyPath) {
    if (!keyPath) return 0;
    host::RegKey key = 0;
    if (host::regCreateKey(host::kHkeyLocalMachine, keyPath, host::kKeyAllAccess, &key) != host::RegStatus::Success)
        return 0;
    return host::regCloseKey(key) == host::RegStatus::Success ? 1 : 0;
}

int32_t RegistryKeyExists(const char* keyPath) { return keyExists(keyPath) ? 1 : 0; }

int32_t RegistryWriteDword(const char* keyPath, const char* valueName, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return writeValue(keyPath, valueName, host::RegType::Dword, bytes, 4);
}

int32_t RegistryWriteString(const char* keyPath, const char* valueName, const char* text) {
    if (!text) return 0;
    return writeValue(keyPath, valueName, host::RegType::Sz, text, static_cast<uint32_t>(std::strlen(text) + 1));
}

int32_t RegistryReadDword(const char* keyPath, const char* valueName, uint32_t* value) {
    if (!value || !valueName || !keyExists(keyPath)) return 0;
    host::RegKey key = 0;
    if (!openKey(keyPath, &key)) return 0;
    host::RegType type = host::RegType::None;
    uint8_t bytes[4] = {};
    uint32_t size = 4;
    const bool read = host::regQueryValue(key, valueName, &type, bytes, &size) == host::RegStatus::Success;
    host::regCloseKey(key);
    // Only a real REG_DWORD reaches the caller: a failed read keeps its default.
    if (!read || type != host::RegType::Dword || size != 4) return 0;
    *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return 1;
}

int32_t RegistryReadDword(const char* keyPath, const char* valueName, int32_t* value) {
    if (!value) return 0;
    uint32_t v = 0;
    if (!RegistryReadDword(keyPath, valueName, &v)) return 0;
    *value = static_cast<int32_t>(v);
    return 1;
}

int32_t RegistryReadString(const char* keyPath, const char* valueName, char* buffer, int32_t bufferSize) {
    if (!buffer || bufferSize <= 0 || !valueName || !keyExists(keyPath)) return 0;
    host::RegKey key = 0;
    if (!openKey(keyPath, &key)) return 0;
    host::RegType type = host::RegType::None;
    std::vector<char> bytes(static_cast<size_t>(bufferSize));
    uint32_t size = static_cast<uint32_t>(bufferSize);
    const bool read = host::regQueryValue(key, valueName, &type, bytes.data(), &size) == host::RegStatus::Success;
    host::regCloseKey(key);
    if (!read || type != host::RegType::Sz) return 0;
    std::memcpy(buffer, bytes.data(), size);
    // Stored bytes that fill the buffer without a terminator lose their last byte to one.
    if (size == 0) buffer[0] = 0;
    else if (size < static_cast<uint32_t>(bufferSize)) buffer[size] = 0;
    else if (std::memchr(buffer, 0, size) == nullptr) buffer[bufferSize - 1] = 0;
    return 1;
}
