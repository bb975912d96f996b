// Stills of the goal scenes for looking at: 8-bit RGB rows as a PNG, stored without compression.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace matchtest {

/// A PNG of 8-bit RGB rows, stored without compression.
inline void write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    // The usual PNG checksum, bit by bit with the reflected polynomial. It returns the running
    // value; the final inversion is left to the caller.
    auto crc = [](const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int b = 0; b < 8; ++b) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c;
    };
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
    };
    // The length counts only the data, but the checksum covers the four type letters as well,
    // which is why both are joined in body first.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        be32(out, uint32_t(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
    };
    std::vector<uint8_t> ihdr;
    be32(ihdr, uint32_t(w));
    be32(ihdr, uint32_t(h));
    // Eight bits per channel, colour type 2 for RGB, then standard compression, standard filtering
    // and no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", ihdr);
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with a filter byte, 0 for unfiltered, so a row takes 1 + 3 * w bytes.
        // The pixel vector must hold at least w * h * 3 bytes.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + ptrdiff_t(y) * w * 3, rgb.begin() + ptrdiff_t(y + 1) * w * 3);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    // Adler-32 over the uncompressed rows, filter bytes included. b has to add the a just updated.
    for (uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    // A stored block holds at most 65535 bytes, as its length has 16 bits. 70000 bytes become
    // blocks of 65535 and 4465, and only the second carries the final flag. The length is followed
    // by its complement, both low byte first.
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
        z.insert(z.end(), raw.begin() + ptrdiff_t(at), raw.begin() + ptrdiff_t(at + n));
    }
    be32(z, b << 16 | a);
    chunk("IDAT", z);
    chunk("IEND", {});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
}

}  // namespace matchtest
