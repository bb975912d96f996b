// PNG writing through libpng, with its error jumps kept inside this file.
#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <bit>
#include <cstdio>
#include <vector>

namespace host::detail {

namespace {

struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

// Writes with the rows given; false on any libpng or file error. Rows of 0xAARRGGBB words
// (fromArgb) are read by libpng as its own transform, without a copy of the picture.
bool writePng(const std::string& path, uint32_t width, uint32_t height, int colourType,
              const png_color* palette, int paletteSize, std::vector<png_bytep>& rows, PngSpeed speed,
              bool fromArgb = false) {
    File file;
    file.f = std::fopen(path.c_str(), "wb");
    if (!file.f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) png_set_PLTE(png, info, palette, paletteSize);
    if (speed == PngSpeed::Fast) {
        // Run-length deflate at the lowest level: screens are long runs of one colour, and a
        // run that keeps every frame spends its time here otherwise. Run-length matches are one
        // byte back: a run of an RGB colour becomes one only as the differences to the pixel
        // before (zeros), which also makes the files a fraction of the size to write and read.
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, Z_RLE);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, colourType == PNG_COLOR_TYPE_RGB ? PNG_FILTER_SUB : PNG_FILTER_NONE);
    } else {
        png_set_compression_level(png, 3);
    }
    png_write_info(png, info);
    if (fromArgb) {
        // A little-endian word 0xAARRGGBB is the bytes B, G, R, A.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.f) == 0;
}

}  // namespace

bool writePngIndexed(const std::string& path, uint32_t width, uint32_t height, const uint8_t* indices,
                     int32_t pitch, const PaletteEntries& palette, PngSpeed speed) {
    if (width == 0 || height == 0) return false;
    png_color pal[256];
    for (size_t i = 0; i < 256; ++i) pal[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(indices + static_cast<size_t>(y) * pitch);
    return writePng(path, width, height, PNG_COLOR_TYPE_PALETTE, pal, 256, rows, speed);
}

bool writePngArgb(const std::string& path, uint32_t width, uint32_t height, const uint32_t* pixels,
                  PngSpeed speed) {
    if (width == 0 || height == 0) return false;
    if constexpr (std::endian::native == std::endian::little) {
        std::vector<png_bytep> rows(height);
        for (uint32_t y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(pixels + static_cast<size_t>(y) * width));
        return writePng(path, width, height, PNG_COLOR_TYPE_RGB, nullptr, 0, rows, speed, true);
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y) rows[y] = rgb.data() + static_cast<size_t>(y) * width * 3;
    return writePng(path, width, height, PNG_COLOR_TYPE_RGB, nullptr, 0, rows, speed);
}

}  // namespace host::detail
