// Stands in for the Win32 registry (RegCreateKeyEx, RegOpenKeyEx, RegSetValueEx,
// RegQueryValueEx, RegEnumValue, RegDeleteValue, RegDeleteKey, RegCloseKey).
//
// Keys form a tree under the four roots below; key and value names compare without regard to
// ASCII case and keep the case they were created with. A value has a type and raw bytes
// (REG_DWORD: 4 bytes little-endian; REG_SZ: the text's bytes including its terminating zero,
// exactly as the writer passed them). The calls keep the Windows rules the programs rely on:
// - opening a key that does not exist fails with FileNotFound and creates nothing, so a
//   value write through such a key never happens;
// - createKey creates the key and any missing parents, and succeeds when it already exists;
// - a key opened without write access refuses writes (AccessDenied);
// - queryValue reports the stored type and size; with a buffer that is too small it fails
//   with MoreData and sets *size to the size needed (the buffer is left alone), so "a string
//   that does not fit" and "a value of the wrong type" are the caller's checks, as on Windows;
// - a denied mode (setRegistryDenied, or HOST_REGISTRY_DENY=readonly|all) makes the machine
//   roots refuse write access or every access, like an account that may not write
//   HKEY_LOCAL_MACHINE.
//
// Storage: a text file, by default $XDG_CONFIG_HOME/<program>/registry.txt (~/.config when
// XDG_CONFIG_HOME is unset; <program> from setRegistryProgram, else the executable's name);
// HOST_REGISTRY_FILE overrides it. Every change rewrites the file through a temporary file and
// a rename, under an advisory lock, after taking in changes another process made; a crash
// leaves the previous file whole. A missing file is an empty registry. Lines that cannot be
// read are skipped, so a damaged file loses only those lines.
//
// Threads: all calls may be made from any thread; each call is atomic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

/// A key handle (HKEY). The four roots are predefined; others come from openKey/createKey.
using RegKey = uint32_t;
inline constexpr RegKey kHkeyClassesRoot = 0x80000000u;
inline constexpr RegKey kHkeyCurrentUser = 0x80000001u;
inline constexpr RegKey kHkeyLocalMachine = 0x80000002u;
inline constexpr RegKey kHkeyUsers = 0x80000003u;

/// Access rights asked for when opening a key.
inline constexpr uint32_t kKeyQueryValue = 0x0001;
inline constexpr uint32_t kKeySetValue = 0x0002;
inline constexpr uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyWrite = 0x20006;
inline constexpr uint32_t kKeyAllAccess = 0xF003F;

/// Value types (REG_*).
enum class RegType : uint32_t { None = 0, Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4, MultiSz = 7 };

/// Results, with the Windows error numbers.
enum class RegStatus : int32_t {
    Success = 0,
    FileNotFound = 2,
    AccessDenied = 5,
    InvalidHandle = 6,
    InvalidParameter = 87,
    MoreData = 234,
    NoMoreItems = 259,
    KeyDeleted = 1018,
    WriteFault = 29,  ///< the registry file could not be stored; the change is undone
};

/// RegCreateKeyEx: opens or creates `subKey` below `parent`. `created` (may be null) says which.
RegStatus regCreateKey(RegKey parent, std::string_view subKey, uint32_t access, RegKey* out,
                       bool* created = nullptr);
/// RegOpenKeyEx: opens an existing key. An empty subKey opens `parent` again.
RegStatus regOpenKey(RegKey parent, std::string_view subKey, uint32_t access, RegKey* out);
/// RegCloseKey.
RegStatus regCloseKey(RegKey key);
/// RegSetValueEx: stores `size` bytes of `data` (at most 1 MB) under `name` ("" = default value).
RegStatus regSetValue(RegKey key, std::string_view name, RegType type, const void* data, uint32_t size);
/// RegQueryValueEx. `type` and `data` may be null; *size is the buffer size in, the value's size out.
RegStatus regQueryValue(RegKey key, std::string_view name, RegType* type, void* data, uint32_t* size);
/// RegEnumValue: the index-th value in creation order. `name` receives its name.
RegStatus regEnumValue(RegKey key, uint32_t index, std::string* name, RegType* type, void* data,
                       uint32_t* size);
/// RegDeleteValue.
RegStatus regDeleteValue(RegKey key, std::string_view name);
/// RegDeleteKey: removes a key that has no sub-keys.
RegStatus regDeleteKey(RegKey parent, std::string_view subKey);

/// Conveniences over the calls above (used by tools and tests).
bool regWriteDword(RegKey root, std::string_view subKey, std::string_view name, uint32_t value);
bool regWriteString(RegKey root, std::string_view subKey, std::string_view name, std::string_view text);

/// The typed reads the programs' own helpers are made of: false when the key or value is
/// missing, the stored type differs, or (strings) the text does not fit `bufferSize`. A string
/// read that succeeds always leaves a terminated text: when the stored bytes fill the buffer
/// without a zero, the last byte becomes zero.
bool regReadDword(RegKey root, std::string_view subKey, std::string_view name, uint32_t& value);
bool regReadString(RegKey root, std::string_view subKey, std::string_view name, char* buffer,
                   uint32_t bufferSize);

/// How the machine roots (HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT) treat access.
enum class RegDenyMode { None, ReadOnly, All };
void setRegistryDenied(RegDenyMode mode);

/// Names the program for the default file location. Call before the first registry use.
void setRegistryProgram(std::string_view program);
/// Uses this file from now on (tests); "" returns to the default. Open handles stay valid.
void setRegistryFile(const std::string& path);
/// The file in use.
std::string registryFile();

}  // namespace host
