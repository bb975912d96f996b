// Smacker encoder: header, frame size and type tables, the four block trees, then per frame
// the palette, the sound and the block stream.
//
// Block stream: 4x4 blocks in raster order. Each "type" code carries the block kind (bits
// 0-1), an index into the run-length table (bits 2-7) and, for solid blocks, the colour (bits
// 8-15); the run covers that many blocks of the kind. A full block then holds, for each of its
// four rows, two codes of the "full" tree with the pixel pairs (2,3) and (0,1). Unchanged
// blocks keep the previous frame. Trees are Huffman trees over 16-bit values whose leaves
// spell each value as a code of a low-byte tree and one of a high-byte tree; ours are plain
// balanced trees over the values in use. Bits are written least significant first.
#include "datakit/smacker.h"

#include <algorithm>
#include <map>
#include <set>

#include "datakit/audio.h"
#include "datakit/bytes.h"

namespace datakit {

namespace {

constexpr uint32_t kTypeFull = 1, kTypeVoid = 2, kTypeSolid = 3;

constexpr int kRunSizes[64] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,  14,  15,   16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,  29,  30,  31,   32,
                               33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,  45,  46,  47,   48,
                               49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 128, 256, 512, 1024, 2048};

class BitWriter {
public:
    void bit(uint32_t b) {
        if (m_used == 0) m_bytes.push_back(0);
        if (b) m_bytes.back() |= static_cast<uint8_t>(1u << m_used);
        m_used = (m_used + 1) & 7;
    }
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bit((value >> i) & 1);
    }
    /// A code as a sequence of branch bits, first branch first.
    void code(const std::vector<uint8_t>& branches) {
        for (uint8_t b : branches) bit(b);
    }
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    int m_used = 0;
};

/// A plain prefix code over a set of values: a balanced tree over the sorted values.
class PlainTree {
public:
    explicit PlainTree(std::set<uint32_t> values, uint32_t filler) {
        // A tree needs two leaves: a lone root leaf would have an empty code.
        for (uint32_t f = filler; values.size() < 2; ++f) values.insert(f);
        m_values.assign(values.begin(), values.end());
        assign(0, m_values.size(), {});
    }

    const std::vector<uint8_t>& codeOf(uint32_t v) const { return m_codes.at(v); }
    const std::vector<uint32_t>& values() const { return m_values; }

    /// Writes the shape: 1 = node (then its 0 and 1 branches), 0 = leaf (then `leaf`).
    template <typename LeafFn>
    void writeShape(BitWriter& w, LeafFn leaf) const {
        shape(w, 0, m_values.size(), leaf);
    }

private:
    void assign(size_t lo, size_t hi, std::vector<uint8_t> prefix) {
        if (hi - lo == 1) {
            m_codes[m_values[lo]] = prefix;
            return;
        }
        const size_t mid = lo + (hi - lo) / 2;
        auto left = prefix;
        left.push_back(0);
        assign(lo, mid, left);
        prefix.push_back(1);
        assign(mid, hi, prefix);
    }

    template <typename LeafFn>
    void shape(BitWriter& w, size_t lo, size_t hi, LeafFn& leaf) const {
        if (hi - lo == 1) {
            w.bit(0);
            leaf(m_values[lo]);
            return;
        }
        w.bit(1);
        const size_t mid = lo + (hi - lo) / 2;
        shape(w, lo, mid, leaf);
        shape(w, mid, hi, leaf);
    }

    std::vector<uint32_t> m_values;
    std::map<uint32_t, std::vector<uint8_t>> m_codes;
};

/// A 16-bit value tree with its two byte trees.
struct BigTree {
    explicit BigTree(const std::set<uint32_t>& used)
        : values(used.empty() ? std::set<uint32_t>{0, 1} : used, 0),
          low(bytesOf(values.values(), 0), 0),
          high(bytesOf(values.values(), 8), 0) {}

    static std::set<uint32_t> bytesOf(const std::vector<uint32_t>& v, int shift) {
        std::set<uint32_t> out;
        for (uint32_t x : v) out.insert((x >> shift) & 0xFF);
        return out;
    }

    void write(BitWriter& w) const {
        w.bit(1);  // tree present
        for (const PlainTree* t : {&low, &high}) {
            w.bit(1);  // byte tree present
            t->writeShape(w, [&](uint32_t v) { w.bits(v, 8); });
            w.bit(0);
        }
        // Three escape values that no leaf holds, so no leaf refers to the recent-value cache.
        int found = 0;
        for (uint32_t e = 0xFFFF; found < 3; --e) {
            if (std::binary_search(values.values().begin(), values.values().end(), e)) continue;
            w.bits(e, 16);
            ++found;
        }
        values.writeShape(w, [&](uint32_t v) {
            w.code(low.codeOf(v & 0xFF));
            w.code(high.codeOf(v >> 8));
        });
        w.bit(0);
    }

    void put(BitWriter& w, uint32_t v) const { w.code(values.codeOf(v)); }

    /// The size of the decoded tree as the header gives it: its nodes and leaves at four bytes
    /// each, with room for the three cache entries and to spare.
    uint32_t tableBytes() const { return static_cast<uint32_t>((values.values().size() * 2 + 16) * 4); }

    PlainTree values, low, high;
};

struct Run {
    uint32_t kind;
    uint32_t colour;
    int blocks;
};

struct FrameBlocks {
    std::vector<Run> runs;
    std::vector<std::vector<uint32_t>> fullCodes;  ///< per full block, 8 codes in stream order
};

uint8_t level6(uint8_t v) {
    return static_cast<uint8_t>(v >> 2);
}

FrameBlocks analyse(const SmackerVideo& v, const std::vector<uint8_t>& cur,
                    const std::vector<uint8_t>* prev) {
    FrameBlocks fb;
    const uint32_t bw = v.width / 4, bh = v.height / 4;
    auto px = [&](const std::vector<uint8_t>& f, uint32_t bx, uint32_t by, int x, int y) {
        return f[(by * 4 + y) * v.width + bx * 4 + x];
    };
    for (uint32_t by = 0; by < bh; ++by)
        for (uint32_t bx = 0; bx < bw; ++bx) {
            bool same = prev != nullptr, solid = true;
            const uint8_t first = px(cur, bx, by, 0, 0);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const uint8_t c = px(cur, bx, by, x, y);
                    if (prev && c != px(*prev, bx, by, x, y)) same = false;
                    if (c != first) solid = false;
                }
            Run r{same ? kTypeVoid : solid ? kTypeSolid : kTypeFull, same || !solid ? 0u : first, 1};
            if (r.kind == kTypeFull) {
                std::vector<uint32_t> codes;
                for (int y = 0; y < 4; ++y) {
                    codes.push_back(px(cur, bx, by, 2, y) | px(cur, bx, by, 3, y) << 8);
                    codes.push_back(px(cur, bx, by, 0, y) | px(cur, bx, by, 1, y) << 8);
                }
                fb.fullCodes.push_back(codes);
            }
            if (!fb.runs.empty() && fb.runs.back().kind == r.kind && fb.runs.back().colour == r.colour)
                ++fb.runs.back().blocks;
            else
                fb.runs.push_back(r);
        }
    return fb;
}

/// Splits a run into lengths of the run-length table: (table index, blocks).
std::vector<std::pair<uint32_t, int>> splitRun(int blocks) {
    std::vector<std::pair<uint32_t, int>> out;
    while (blocks > 0) {
        int i = 63;
        while (kRunSizes[i] > blocks) --i;
        out.push_back({static_cast<uint32_t>(i), kRunSizes[i]});
        blocks -= kRunSizes[i];
    }
    return out;
}

}  // namespace

uint8_t smackerPaletteLevel(uint8_t level) {
    // Six bits widened by repeating the top bits, so that 63 reads back as 255.
    const uint32_t q = level6(level);
    return static_cast<uint8_t>(q << 2 | q >> 4);
}

std::vector<uint8_t> smackerBytes(const SmackerVideo& v) {
    if (v.width == 0 || v.height == 0 || v.width % 4 || v.height % 4 || v.frames.empty()) return {};
    for (const auto& f : v.frames)
        if (f.pixels.size() != static_cast<size_t>(v.width) * v.height) return {};

    std::vector<FrameBlocks> blocks;
    std::set<uint32_t> typeValues, fullValues;
    for (size_t i = 0; i < v.frames.size(); ++i) {
        blocks.push_back(analyse(v, v.frames[i].pixels, i ? &v.frames[i - 1].pixels : nullptr));
        for (const auto& r : blocks.back().runs)
            for (const auto& [index, n] : splitRun(r.blocks))
                typeValues.insert(r.kind | index << 2 | r.colour << 8);
        for (const auto& codes : blocks.back().fullCodes) fullValues.insert(codes.begin(), codes.end());
    }
    const BigTree typeTree(typeValues), fullTree(fullValues);

    BitWriter trees;
    trees.bit(0);  // no mono-block map tree
    trees.bit(0);  // no mono-block colour tree
    fullTree.write(trees);
    typeTree.write(trees);
    const std::vector<uint8_t> treeBytes = trees.bytes();

    std::vector<std::vector<uint8_t>> frameData;
    uint32_t maxAudio = 0;
    for (size_t i = 0; i < v.frames.size(); ++i) {
        const SmackerFrame& f = v.frames[i];
        ByteWriter w;
        if (f.hasPalette || i == 0) {
            // Every colour as a literal entry; the length byte counts 4-byte units.
            const size_t start = w.size();
            w.u8(0);
            for (int c = 0; c < 768; ++c) w.u8(level6(f.palette[c]));
            while ((w.size() - start) % 4) w.u8(0);
            w.data()[start] = static_cast<uint8_t>((w.size() - start) / 4);
        }
        if (v.hasAudio) {
            w.u32(static_cast<uint32_t>(f.audio.size() + 4));
            w.bytes(f.audio);
            maxAudio = std::max<uint32_t>(maxAudio, static_cast<uint32_t>(f.audio.size()));
        }
        BitWriter bits;
        size_t full = 0;
        for (const auto& r : blocks[i].runs)
            for (const auto& [index, n] : splitRun(r.blocks)) {
                typeTree.put(bits, r.kind | index << 2 | r.colour << 8);
                if (r.kind == kTypeFull)
                    for (int b = 0; b < n; ++b, ++full)
                        for (uint32_t code : blocks[i].fullCodes[full]) fullTree.put(bits, code);
            }
        w.bytes(bits.bytes());
        while (w.size() % 4) w.u8(0);
        frameData.push_back(w.data());
    }

    ByteWriter out;
    out.text("SMK2");
    out.u32(v.width);
    out.u32(v.height);
    out.u32(static_cast<uint32_t>(v.frames.size()));
    out.i32(static_cast<int32_t>(v.frameMs));
    out.u32(0);  // flags
    for (int t = 0; t < 7; ++t) out.u32(t == 0 && v.hasAudio ? maxAudio : 0);
    out.u32(static_cast<uint32_t>(treeBytes.size()));
    out.u32(16 * 4);  // mono map table (no tree)
    out.u32(16 * 4);  // mono colour table (no tree)
    out.u32(fullTree.tableBytes());
    out.u32(typeTree.tableBytes());
    for (int t = 0; t < 7; ++t) {
        uint32_t rate = 0;
        if (t == 0 && v.hasAudio) {
            rate = (v.audioRate & 0xFFFFFF) | 0x40000000u;  // present, uncompressed
            if (v.audioBits == 16) rate |= 0x20000000u;
            if (v.audioChannels == 2) rate |= 0x10000000u;
        }
        out.u32(rate);
    }
    out.u32(0);
    for (size_t i = 0; i < frameData.size(); ++i)
        out.u32(static_cast<uint32_t>(frameData[i].size()) | (i == 0 ? 1u : 0u));  // bit 0: key frame
    for (size_t i = 0; i < v.frames.size(); ++i) {
        uint8_t type = (v.frames[i].hasPalette || i == 0) ? 1 : 0;
        if (v.hasAudio) type |= 2;
        out.u8(type);
    }
    out.bytes(treeBytes);
    for (const auto& f : frameData) out.bytes(f);
    return out.data();
}

SmackerVideo demoSmackerVideo(uint32_t width, uint32_t height, uint32_t frames, uint32_t seed, bool sound) {
    SmackerVideo v;
    v.width = width;
    v.height = height;
    v.frameMs = 100;
    v.hasAudio = sound;
    DetRandom rng(seed);
    const int hueA = rng.range(0, 255), hueB = rng.range(0, 255);
    auto palette = [](int hue) {
        std::array<uint8_t, 768> p{};
        for (int i = 0; i < 256; ++i) {
            p[3 * i] = static_cast<uint8_t>((i + hue) & 0xFF);
            p[3 * i + 1] = static_cast<uint8_t>(i);
            p[3 * i + 2] = static_cast<uint8_t>(255 - ((i + hue / 2) & 0xFF));
        }
        return p;
    };
    const uint32_t samplesPerFrame = 22050 * v.frameMs / 1000;
    const auto tone =
        sound ? toneBytes({22050, 16, 1}, 220.0 + rng.range(0, 220), samplesPerFrame * frames, 0.3)
              : std::vector<uint8_t>{};
    std::vector<uint8_t> px(static_cast<size_t>(width) * height);
    const uint32_t side = std::max<uint32_t>(4, height / 6) & ~3u;
    for (uint32_t f = 0; f < frames; ++f) {
        const bool repeat = f == frames / 3 && f > 0;  // one frame that changes nothing
        if (!repeat) {
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x)
                    px[y * width + x] = static_cast<uint8_t>(16 + (y * 8 / height) * 24 + (x * 24 / width));
            const uint32_t sx = (f * 4 * width / (frames + 1)) % (width - side) & ~3u;
            const uint32_t sy = (height - side) / 2 & ~3u;
            for (uint32_t y = sy; y < sy + side; ++y)
                for (uint32_t x = sx; x < sx + side; ++x) px[y * width + x] = static_cast<uint8_t>(x ^ y);
        }
        SmackerFrame fr;
        fr.pixels = px;
        fr.hasPalette = f == 0 || f == frames / 2;
        fr.palette = palette(f < frames / 2 || frames < 2 ? hueA : hueB);
        if (sound)
            fr.audio.assign(tone.begin() + static_cast<ptrdiff_t>(f * samplesPerFrame * 2),
                            tone.begin() + static_cast<ptrdiff_t>((f + 1) * samplesPerFrame * 2));
        v.frames.push_back(std::move(fr));
    }
    return v;
}

}  // namespace datakit
