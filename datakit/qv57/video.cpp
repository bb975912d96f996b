#include "datakit/qv57/video.h"

#include <algorithm>
#include <cmath>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "platform/media/video.h"

namespace datakit::qv57 {

namespace {

constexpr int kCapacity = Video_Sound_Offset - Video_Pixel_Offset;  // pixel stream and map together

int patternRun(const uint8_t* p) {
    int run = 0;
    for (int i = 0; i < 8; ++i) run = std::max(run, p[i] + 1);
    return run;
}

// The block type with the shortest run that can show the eight values.
int chooseType(const uint8_t v[8]) {
    int best = 154, bestRun = 8;
    for (int t = 1; t <= 154; ++t) {
        const uint8_t* p = Video_Patterns[t];
        int run = patternRun(p);
        if (run >= bestRun) continue;
        bool ok = true;
        for (int i = 0; i < 8 && ok; ++i)
            for (int j = i + 1; j < 8 && ok; ++j)
                if (p[i] == p[j] && v[i] != v[j]) ok = false;
        if (ok) {
            best = t;
            bestRun = run;
        }
    }
    return best;
}

void emitLiteral(ByteWriter& out, const std::vector<uint8_t>& in, size_t from, size_t n) {
    while (n > 0) {
        size_t len = std::min<size_t>(n, 8192);
        if (len <= 32) {
            out.u8(uint8_t(len - 1));
        } else {
            size_t m = (len - 1) / 32, k = (len - 1) % 32;
            if (m > 255) m = 255, k = 31, len = 31 + 32 * 255 + 1;
            out.u8(uint8_t(0x20 | k));
            out.u8(uint8_t(m));
        }
        out.bytes(in.data() + from, len);
        from += len;
        n -= len;
    }
}

}  // namespace

std::vector<uint8_t> packVideoMap(const std::vector<uint8_t>& in) {
    ByteWriter out;
    std::vector<int> last(1 << 16, -1), prev(in.size(), -1);
    auto key = [&](size_t p) { return (in[p] | in[p + 1] << 4 | in[p + 2] << 8 | in[p + 3] << 12) & 0xFFFF; };
    size_t pos = 0, litStart = 0;
    while (pos < in.size()) {
        size_t bestLen = 0, bestDist = 0;
        if (pos + 4 <= in.size()) {
            int steps = 0;
            for (int c = last[key(pos)]; c >= 0 && steps < 64; c = prev[size_t(c)], ++steps) {
                size_t dist = pos - size_t(c);
                size_t len = 0;
                size_t limit = std::min<size_t>({dist, in.size() - pos, 31 + 32 * 255 + 4});
                while (len < limit && in[size_t(c) + len] == in[pos + len]) ++len;
                if (len >= 4 && dist - len <= 65535 && len > bestLen) bestLen = len, bestDist = dist;
            }
        }
        if (bestLen >= 4) {
            emitLiteral(out, in, litStart, pos - litStart);
            size_t o = bestDist - bestLen, extra = bestLen - 4;
            size_t m = extra / 32, n = extra % 32;
            bool wide = o > 255;
            if (m == 0) {
                out.u8(uint8_t((wide ? 0x80 : 0x40) | n));
            } else {
                out.u8(uint8_t((wide ? 0xA0 : 0x60) | n));
                out.u8(uint8_t(m));
            }
            if (wide) out.u16(uint16_t(o));
            else out.u8(uint8_t(o));
            for (size_t k = 0; k < bestLen; ++k) {
                if (pos + k + 4 <= in.size()) {
                    prev[pos + k] = last[key(pos + k)];
                    last[key(pos + k)] = int(pos + k);
                }
            }
            pos += bestLen;
            litStart = pos;
        } else {
            if (pos + 4 <= in.size()) {
                prev[pos] = last[key(pos)];
                last[key(pos)] = int(pos);
            }
            ++pos;
        }
    }
    emitLiteral(out, in, litStart, pos - litStart);
    return out.data();
}

std::vector<uint8_t> videoChunk(const VideoChunk& c) {
    std::vector<uint8_t> map(Video_Map_Size), stream;
    stream.reserve(40000);
    for (int r = 0; r < 100; ++r)
        for (int k = 0; k < 160; ++k) {
            uint8_t v[8];
            for (int pic = 0; pic < 2; ++pic) {
                const auto& p = pic ? c.picture2 : c.picture1;
                v[4 * pic] = p[size_t(2 * r) * 320 + 2 * k];
                v[4 * pic + 1] = p[size_t(2 * r) * 320 + 2 * k + 1];
                v[4 * pic + 2] = p[size_t(2 * r + 1) * 320 + 2 * k];
                v[4 * pic + 3] = p[size_t(2 * r + 1) * 320 + 2 * k + 1];
            }
            // Leave room for the rest of the blocks at one byte each and for the packed map.
            size_t blocksLeft = size_t(16000 - (r * 160 + k));
            int t = stream.size() + 8 + blocksLeft + 3000 <= size_t(kCapacity) ? chooseType(v) : 1;
            const uint8_t* p = Video_Patterns[t];
            size_t base = stream.size();
            stream.resize(base + size_t(patternRun(p)));
            for (int i = 7; i >= 0; --i) stream[base + p[i]] = v[i];
            map[size_t(r) * 160 + k] = uint8_t(t);
        }
    auto packed = packVideoMap(map);
    ByteWriter out;
    out.u16(uint16_t(stream.size()));
    out.u16(uint16_t(packed.size()));
    for (int i = 0; i < 744; ++i) out.u8(i < int(c.colours.size()) ? c.colours[size_t(i)] : 0);
    out.zeros(21);
    out.bytes(stream);
    out.bytes(packed);
    out.zeros(size_t(Video_Sound_Offset) - out.size());
    for (int i = 0; i < Video_Sound_Block; ++i) out.u8(i < int(c.sound.size()) ? c.sound[size_t(i)] : 0x80);
    return out.data();
}

std::vector<uint8_t> videoFile(const std::vector<VideoChunk>& chunks) {
    std::vector<uint8_t> out;
    for (const auto& c : chunks) {
        auto b = videoChunk(c);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

std::vector<VideoChunk> introClip(int count) {
    std::vector<VideoChunk> clip;
    std::vector<uint8_t> colours(744);
    for (int j = 1; j <= 248; ++j) {
        colours[size_t(3 * (j - 1))] = uint8_t((j * 5) % 64);
        colours[size_t(3 * (j - 1) + 1)] = uint8_t(20 + (j % 40));
        colours[size_t(3 * (j - 1) + 2)] = uint8_t((j * 3) % 64);
    }
    colours[0] = 10, colours[1] = 40, colours[2] = 10;    // 1: grass
    colours[3] = 14, colours[4] = 48, colours[5] = 14;    // 2: light grass
    colours[6] = 63, colours[7] = 63, colours[8] = 63;    // 3: white
    colours[9] = 5, colours[10] = 5, colours[11] = 5;     // 4: black
    int sample = 0;
    for (int n = 0; n < count; ++n) {
        VideoChunk c;
        c.colours = colours;
        for (int pic = 0; pic < 2; ++pic) {
            std::vector<uint8_t> p(64000);
            double t = (n * 2 + pic) / 25.0;
            int bx = int(40 + 240 * t / (count * 2 / 25.0 + 0.01)), by = int(100 + 60 * std::sin(t * 3));
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 320; ++x) {
                    uint8_t v = ((x / 32) % 2) ? 1 : 2;
                    if (y == 100 || x == 160) v = 3;
                    int dx = x - bx, dy = y - by;
                    if (dx * dx + dy * dy < 100) v = ((dx / 4 + dy / 4) & 1) ? 3 : 4;
                    p[size_t(y) * 320 + x] = v;
                }
            (pic ? c.picture2 : c.picture1) = std::move(p);
        }
        c.sound.resize(Video_Sound_Block);
        for (auto& s : c.sound) {
            s = uint8_t(128 + 60 * std::sin(2 * 3.14159265358979 * 330 * sample / 22050.0));
            ++sample;
        }
        clip.push_back(std::move(c));
    }
    return clip;
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, movie_intro) {
    return datakit::writeFile(dir / "CD" / "QV57" / "movie" / "intro.mov", datakit::qv57::videoFile(datakit::qv57::introClip(20)));
}
