#include "datakit/qv57/archives.h"

#include <cstdio>

#include "datakit/bytes.h"
#include "host/console.h"
#include "platform/archives/packer.h"

namespace datakit::qv57 {

namespace {

PackingProgress* active_run = nullptr;
uint64_t packing_bytes = 0;  // the size of the input Pack is working on

void silent(int) {}
void onPackProgress(int percent) {
    if (active_run) active_run->partly(packing_bytes * uint64_t(percent) / 100);
}

// A packed variant body: the 24-byte header (T, U, P, three carried zeros) and the packed bytes.
std::vector<uint8_t> packBody(const std::vector<uint8_t>& data, uint32_t* sum) {
    std::vector<uint8_t> out(data.size());
    uint32_t tail = 0;
    packing_bytes = data.size();
    Pack_Progress_Hook = active_run ? onPackProgress : silent;
    uint32_t p = Pack(data.data(), out.data(), uint32_t(data.size()), &tail);
    Pack_Progress_Hook = nullptr;
    if (active_run) active_run->advance(data.size());
    ByteWriter w;
    if (p > data.size()) {
        // Stored whole as the raw tail.
        w.u32(uint32_t(data.size()));
        w.u32(uint32_t(data.size()));
        w.u32(uint32_t(data.size()));
        w.zeros(12);
        w.bytes(data);
        p = uint32_t(data.size());
        tail = p;
    } else {
        w.u32(tail);
        w.u32(uint32_t(data.size()));
        w.u32(p);
        w.zeros(12);
        w.bytes(out.data() + (data.size() - p), p);
    }
    uint32_t s = tail + uint32_t(data.size()) + p;
    for (size_t i = 24; i < w.size(); ++i) s += w.data()[i];
    *sum = s;
    return w.data();
}

}  // namespace

PackingProgress::PackingProgress(uint64_t totalBytes) : PackingProgress(totalBytes, host::consoleIsTerminal()) {}

PackingProgress::PackingProgress(uint64_t totalBytes, bool terminal) : m_total(totalBytes), m_terminal(terminal) {
    active_run = this;
}

PackingProgress::~PackingProgress() {
    if (m_terminal && m_shown >= 0) host::consoleOut("\n");
    if (active_run == this) active_run = nullptr;
}

void PackingProgress::advance(uint64_t bytes) {
    m_done += bytes;
    partly(0);
}

void PackingProgress::partly(uint64_t bytes) {
    if (m_total == 0) return;
    uint64_t done = m_done + bytes;
    if (done > m_total) done = m_total;
    const int percent = int(done * 100 / m_total);
    // A terminal follows every percent; a log gets the quarters only.
    const int step = m_terminal ? percent : percent / 25 * 25;
    if (step <= m_shown || (!m_terminal && step == 0)) return;
    m_shown = step;
    char line[40];
    std::snprintf(line, sizeof line, m_terminal ? "\rPacke daten: %d%%" : "Packe daten: %d%%\n", step);
    host::consoleOut(line);
}

std::vector<uint8_t> allFile(int w, int h, const std::vector<AllVariant>& variants, const std::vector<uint8_t>& palette) {
    ByteWriter out;
    out.text("ALLF");
    out.u32(uint32_t(w));
    out.u32(uint32_t(h));
    for (int i = 0; i < 13; ++i) out.i32(-1);
    for (const auto& v : variants) {
        int entry = v.depth == 16 ? 1 : v.depth == 15 ? 2 : 3;
        out.patchU32(12 + 4 * entry, uint32_t(out.size()));
        if (!v.packed) {
            out.u32(0);
            out.u32(uint32_t(v.pixels.size()));
            out.bytes(v.pixels);
        } else {
            uint32_t sum = 0;
            auto body = packBody(v.pixels, &sum);
            uint32_t n = uint32_t(body.size()) + (v.checksum ? 4 : 0);
            out.u32(1);
            out.u32(n);
            out.bytes(body);
            if (v.checksum) out.u32(sum + n);
        }
        if (entry == 3 && palette.size() == 768) {
            out.patchU32(12 + 4 * 11, uint32_t(out.size()));
            out.bytes(palette);
        }
    }
    return out.data();
}

std::vector<uint8_t> imgFile(const std::vector<uint8_t>& data, bool packed) {
    ByteWriter out;
    out.text("IMAG");
    if (!packed) {
        out.u32(uint32_t(data.size()));
        out.u8(0);
        out.bytes(data);
        return out.data();
    }
    uint32_t sum = 0;
    auto body = packBody(data, &sum);
    out.u32(uint32_t(body.size()));
    out.u8(1);
    out.bytes(body);
    return out.data();
}

std::vector<uint8_t> to555(const std::vector<uint8_t>& px) {
    std::vector<uint8_t> out(px.size());
    for (size_t i = 0; i + 1 < px.size(); i += 2) {
        uint16_t c = uint16_t(px[i] | px[i + 1] << 8);
        uint16_t d = uint16_t(((c >> 1) & 0x7FE0) | (c & 0x1F));
        out[i] = uint8_t(d);
        out[i + 1] = uint8_t(d >> 8);
    }
    return out;
}

}  // namespace datakit::qv57

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

std::vector<uint8_t> gfxBinFile(const std::vector<Picture565>& pictures) {
    ByteWriter out;
    out.zeros(16000);
    uint32_t offset = 16000;
    out.patchU32(0, offset);
    for (size_t n = 0; n < pictures.size(); ++n) {
        const auto& p = pictures[n];
        out.u32(uint32_t(p.w));
        out.u32(uint32_t(p.h));
        out.bytes(p.bytes());
        offset += uint32_t(p.w * p.h * 2 + 8);
        out.patchU32(4 * (n + 1), offset);
    }
    return out.data();
}

}  // namespace datakit::qv57
