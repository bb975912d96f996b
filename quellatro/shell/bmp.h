// 256-colour BMP pictures: the header with its colour table, a palette made from the table,
// and the raw pixel rows in the file's order (bottom row first). Users turn the picture into
// a surface (CDisplayDevice::CreateSurfaceFromBMP), take its colours for the display palette
// or realise its palette on a drawing context, and free it at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/display.h"
#include "host/gdi.h"

class CBMP {
public:
    /// Reads the file; on any failure shows its box and stays empty.
    explicit CBMP(const char* fileName);
    ~CBMP();
    CBMP(const CBMP&) = delete;
    CBMP& operator=(const CBMP&) = delete;

    /// Frees pixels and header and deletes the palette; 1 when there was a palette.
    int32_t Free();
    const uint8_t* GetPixels() const { return pixels.empty() ? nullptr : pixels.data(); }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    /// The colour table as red, green, blue, 0 for each of the 256 entries.
    void GetPalette(host::PaletteEntry* out) const;
    /// Selects the picture's palette into the context, keeping the previous one, and realises
    /// it; the entries realised.
    int32_t RealizePalette(host::DeviceContext& context);
    /// Selects the kept palette back; nothing when none is kept.
    void RestorePalette(host::DeviceContext& context);
    /// Replaces every pixel p by table[p].
    void RemapPixels(const uint8_t* table);

private:
    std::vector<uint8_t> header;  // the 40-byte info header and the 1024-byte colour table
    std::vector<uint8_t> pixels;
    std::shared_ptr<const host::PaletteEntries> palette;
    int32_t width = 0;
    int32_t height = 0;
    host::PaletteEntries logicalPalette{};
    std::unique_ptr<host::GdiPalette> gdiPalette;
    host::GdiPalette* previousPalette = nullptr;
    bool previousKept = false;
};

/// Replaces every byte p of a width x height block by table[p].
void RemapBytes(uint8_t* block, int32_t width, int32_t height, const uint8_t* table);
