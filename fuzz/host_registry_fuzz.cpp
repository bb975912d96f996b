// The registry file: read back as the programs read their settings, then written again.
// seeds: registry.txt
// runs: 4000
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "host/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = fuzz::scratch().write("registry.txt", data, size);
    host::setRegistryFile(path.string());
    char text[64];
    uint32_t number = 0;
    host::regReadString(host::kHkeyLocalMachine, "SOFTWARE\\Pembrill\\Quellatro", "PATH", text, sizeof text);
    host::regReadDword(host::kHkeyLocalMachine, "SOFTWARE\\Pembrill\\Quellatro", "DRIVE", number);
    host::RegKey key;
    // An input without this key ends after the two reads above; enumeration and writing need the
    // open handle.
    if (host::regOpenKey(host::kHkeyLocalMachine, "SOFTWARE\\Pembrill\\Quellatro", host::kKeyAllAccess, &key) ==
        host::RegStatus::Success) {
        std::string name;
        uint8_t value[256];
        // The limit keeps a run short when the input holds a great many values.
        for (uint32_t i = 0; i < 64; ++i) {
            // Passed by address, so it is set back to the full 256 before each call.
            uint32_t bytes = sizeof value;
            host::RegType type;
            if (host::regEnumValue(key, i, &name, &type, value, &bytes) != host::RegStatus::Success) break;
        }
        // Written after the loop, so the new value does not join the enumeration. The 4 is the
        // size of `number`.
        host::regSetValue(key, "Fuzz", host::RegType::Dword, &number, 4);
        host::regCloseKey(key);
    }
    return 0;
}
