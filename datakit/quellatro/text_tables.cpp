#include "datakit/quellatro/text_tables.h"

#include "datakit/bytes.h"
#include "foundation/buffer.h"

namespace datakit::quellatro {

std::vector<uint8_t> scrambleXtx(std::string_view text) {
    std::vector<uint8_t> out(text.begin(), text.end());
    const size_t words = out.size() / 4;
    for (size_t i = 0; i < words; ++i) {
        for (int b = 0; b < 4; ++b) out[i * 4 + b] ^= static_cast<uint8_t>(XTX_SCRAMBLE_VALUE >> (8 * b));
    }
    const size_t trailing = out.size() % 4;
    if (trailing % 2) out[words * 4] = static_cast<uint8_t>(~out[words * 4]);
    return out;
}

bool writeXtx(const std::filesystem::path& path, std::string_view text) {
    return writeFile(path, scrambleXtx(text));
}

}  // namespace datakit::quellatro
