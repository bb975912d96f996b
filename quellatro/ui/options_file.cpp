// The options file.
#include "ui/options_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/file_access.h"

namespace {

struct Option {
    const char* name;
    uint8_t value;
};

Option g_Options[] = {{"", 0}};

}  // namespace

int ReadOptions(const char* fileName) {
    std::vector<uint8_t> bytes;
    // A failed read returns before the reset, so the old values stay.
    if (FoundationReadWholeFile(fileName, bytes) < 0) return 0;
    for (Option& o : g_Options) o.value = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        // Lines of at most 100 characters; a longer one goes on as the next.
        std::string line;
        while (at < bytes.size() && bytes[at] != '\n' && line.size() < 100) line += static_cast<char>(bytes[at++]);
        // Takes the newline that ended the line; after a cut at 100 characters there may be none,
        // and the rest is read as a new line.
        if (at < bytes.size() && bytes[at] == '\n') ++at;
        for (Option& o : g_Options) {
            const size_t n = std::strlen(o.name);
            if (line.compare(0, n, o.name) != 0) continue;
            // The name and one separator; the empty name's number starts at the second character.
            const size_t from = n + 1;
            // atoi gives 0 for text without a number, and the cast keeps the low byte: 300 becomes
            // 44. When several lines match one option, the last with a separator wins.
            if (from <= line.size()) o.value = static_cast<uint8_t>(std::atoi(line.c_str() + from));
            break;
        }
    }
    return 1;
}

int WriteOptions(const char* fileName) {
    std::string text;
    for (const Option& o : g_Options) {
        char line[128];
        // A byte prints as 0 to 255. snprintf cuts an overlong line to fit the buffer, which would
        // lose its newline.
        std::snprintf(line, sizeof line, "%s %i\n", o.name, o.value);
        text += line;
    }
    return FoundationWriteWholeFile(fileName, reinterpret_cast<const uint8_t*>(text.data()),
                                    static_cast<uint32_t>(text.size()));
}

int32_t GetOption(const char* name) {
    if (!name) return 0;
    for (const Option& o : g_Options)
        if (std::strcmp(o.name, name) == 0) return o.value;
    return 0;
}

int SetOption(const char* name, int32_t value) {
    if (!name) return 0;
    for (Option& o : g_Options)
        if (std::strcmp(o.name, name) == 0) {
            // Values outside 0 to 255 wrap: 256 is stored as 0, -1 as 255.
            o.value = static_cast<uint8_t>(value);
            return 1;
        }
    return 0;
}
