// The shared readers of the city's text tables.
#include "city/table_text.h"

#include <cstring>

#include "foundation/buffer.h"
#include "host/log.h"

namespace tabletext {

int LoadFile(CBuffer& b, const char* fileName) {
    if (!fileName) return 0;
    // LoadFile may rewrite the name to its twin's, so it gets a copy of its own.
    char name[260];
    std::strncpy(name, fileName, sizeof name - 1);
    name[sizeof name - 1] = 0;
    return b.LoadFile(name);
}

int ReadU8(CBuffer& b, uint8_t& v) {
    int32_t x = 0;
    const int ok = b.ReadInt(&x);
    v = static_cast<uint8_t>(x);
    return ok;
}

int ReadI16(CBuffer& b, int16_t& v) {
    int32_t x = 0;
    const int ok = b.ReadInt(&x);
    v = static_cast<int16_t>(x);
    return ok;
}

int ReadI32(CBuffer& b, int32_t& v) { return b.ReadInt(&v); }

int ReadText(CBuffer& b, std::string& out, size_t maxLength, const char* fileName) {
    char field[kTextFieldMax + 2];
    const int ok = b.ReadField(field, sizeof field);
    const size_t length = std::strlen(field);
    if (length > maxLength) {
        HOST_LOG("tables", Warning, "%s: the text \"%.40s...\" is cut to %zu characters", fileName ? fileName : "",
                 field, maxLength);
        field[maxLength] = 0;
    }
    out = field;
    return ok;
}

}  // namespace tabletext
