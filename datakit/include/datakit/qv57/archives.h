// The football game's picture archives and data blocks at the byte level: .all files with raw
// or packed variants (packed by the game's own packer), and .img data blocks.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit::qv57 {

struct AllVariant {
    int depth = 16;               ///< 16 (5-6-5), 15 (5-5-5) or 8 (palette indices)
    std::vector<uint8_t> pixels;  ///< W x H pixels, little-endian words for 15 and 16 bits
    bool packed = false;
    bool checksum = true;         ///< packed variants only
};

/// An .all file; `palette` (768 bytes, 0-63) goes with an 8-bit variant.
std::vector<uint8_t> allFile(int w, int h, const std::vector<AllVariant>& variants,
                             const std::vector<uint8_t>& palette = {});
/// An .img data block file, raw or packed.
std::vector<uint8_t> imgFile(const std::vector<uint8_t>& data, bool packed);

/// The progress of packing a known number of bytes, as the line "Packe daten: N%": redrawn in
/// place on a terminal, a plain line at each quarter otherwise (a log or a pipe), ended when
/// the run ends. While one lives, the packing of allFile and imgFile counts towards it; packing
/// outside a run prints nothing. One run at a time.
class PackingProgress {
public:
    explicit PackingProgress(uint64_t totalBytes);
    PackingProgress(uint64_t totalBytes, bool terminal);
    ~PackingProgress();
    PackingProgress(const PackingProgress&) = delete;
    PackingProgress& operator=(const PackingProgress&) = delete;

    // Called by the packing: `bytes` more are packed; `bytes` of the input in hand are.
    void advance(uint64_t bytes);
    void partly(uint64_t bytes);

private:
    uint64_t m_total;
    uint64_t m_done = 0;
    bool m_terminal;
    int m_shown = -1;
};

/// 5-6-5 pixels converted to 5-5-5 the way the game converts them.
std::vector<uint8_t> to555(const std::vector<uint8_t>& pixels565);

}  // namespace datakit::qv57

namespace datakit::qv57 {
struct Picture565;
/// A gfx.bin of the given pictures, numbered from 0.
std::vector<uint8_t> gfxBinFile(const std::vector<Picture565>& pictures);
}  // namespace datakit::qv57
