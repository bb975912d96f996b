#include "shell/bmp.h"

#include "host/gdi.h"

#include "shell/game_file.h"

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;
constexpr size_t kColourTable = 1024;

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

void fail(const char* fileName, const char* caption) {
    ShowShellMessage(fileName, caption, host::MessageBoxIcon::Stop);
}

}  // namespace

CBMP::CBMP(const char* fileName) {
    std::vector<uint8_t> file;
    if (!ReadGameFile(fileName, file)) {
        fail(fileName, "CBMP - File not found");
        return;
    }
    if (file.size() < kFileHeader || u16(file, 0) != 0x4D42) {
        fail(fileName, "CBMP - Not a BMP file");
        return;
    }
    // A file too short for its headers, colour table and pixels is refused whole, as is a
    // top-down or empty picture: the reader takes rows in the file's order and nothing else.
    if (file.size() < kFileHeader + kInfoHeader) {
        fail(fileName, "CBMP - Not a BMP file");
        return;
    }
    const size_t info = kFileHeader;
    if (u16(file, info + 14) != 8) {
        fail(fileName, "CBMP - Not 256 Colours");
        return;
    }
    const auto w = static_cast<int32_t>(u32(file, info + 4));
    const auto h = static_cast<int32_t>(u32(file, info + 8));
    const size_t table = info + kInfoHeader;
    const size_t pixelStart = table + kColourTable;
    if (w <= 0 || h <= 0 || file.size() < pixelStart ||
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > file.size() - pixelStart) {
        fail(fileName, "CBMP - Not a BMP file");
        return;
    }
    width = w;
    height = h;
    header.assign(file.begin() + info, file.begin() + pixelStart);
    for (int i = 0; i < 256; ++i) {
        const size_t e = table + 4 * static_cast<size_t>(i);
        logicalPalette[i] = host::PaletteEntry{file[e + 2], file[e + 1], file[e], 0};
    }
    palette = std::make_shared<const host::PaletteEntries>(logicalPalette);
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    pixels.assign(file.begin() + pixelStart, file.begin() + pixelStart + n);
}

CBMP::~CBMP() { Free(); }

int32_t CBMP::Free() {
    pixels.clear();
    pixels.shrink_to_fit();
    header.clear();
    header.shrink_to_fit();
    const int32_t hadPalette = palette ? 1 : 0;
    palette.reset();
    return hadPalette;
}

void CBMP::GetPalette(host::PaletteEntry* out) const {
    if (!out) return;
    for (int i = 0; i < 256; ++i) {
        if (header.size() >= kInfoHeader + kColourTable) {
            const size_t e = kInfoHeader + 4 * static_cast<size_t>(i);
            out[i] = host::PaletteEntry{header[e + 2], header[e + 1], header[e], 0};
        } else {
            out[i] = host::PaletteEntry{};
        }
    }
}

int32_t CBMP::RealizePalette(host::DeviceContext& context) {
    if (!palette) return 0;
    gdiPalette = host::createPalette(0x300, palette->data(), 256);
    previousPalette = host::selectPalette(context, gdiPalette.get(), false);
    previousKept = true;
    return static_cast<int32_t>(host::realizePalette(context));
}

void CBMP::RestorePalette(host::DeviceContext& context) {
    if (!previousKept) return;
    host::selectPalette(context, previousPalette, false);
    previousPalette = nullptr;
    previousKept = false;
}

void CBMP::RemapPixels(const uint8_t* table) {
    if (!table) return;
    for (uint8_t& p : pixels) p = table[p];
}

void RemapBytes(uint8_t* block, int32_t width, int32_t height, const uint8_t* table) {
    if (!block || !table || width <= 0 || height <= 0) return;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i) block[i] = table[block[i]];
}
