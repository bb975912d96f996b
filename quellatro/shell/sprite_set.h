// Sprite sets: one .spr file's table of sprites kept in memory, each sprite's pixels in its own
// off-screen surface colour-keyed on index 0. Lost surfaces are reloaded from the file on
// request; sprites are drawn with their offsets, clipped, and hit-tested through 1-bit masks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "shell/display_device.h"

class CSpriteSet {
public:
    /// Copies the name and loads the set.
    explicit CSpriteSet(const char* fileName);
    /// An empty set (for InitSingle).
    CSpriteSet() = default;
    ~CSpriteSet();
    CSpriteSet(const CSpriteSet&) = delete;
    CSpriteSet& operator=(const CSpriteSet&) = delete;

    /// A set of one sprite that wraps the caller's surface; the set never releases it.
    void InitSingle(host::Surface* surface, int32_t width, int32_t height);
    /// Reads the table once, then (re)loads every sprite whose surface is missing or lost.
    void Load();
    /// As Load, and passes every reloaded lost surface through the colour table.
    void LoadRemapped(const uint8_t* table);
    void Free();

    int32_t Draw(int32_t x, int32_t y, int32_t n, const host::Rect& clip);
    int32_t DrawTo(host::Surface* surface, int32_t x, int32_t y, int32_t n, const host::Rect& clip);
    /// Clips to the rectangle itself and copies to the primary surface without colour key.
    int32_t DrawClipped(int32_t x, int32_t y, int32_t n, const host::Rect& clip);

    int32_t GetWidth(int32_t n) const;
    int32_t GetHeight(int32_t n) const;
    int32_t GetOffsetX(int32_t n) const;
    int32_t GetOffsetY(int32_t n) const;
    host::Surface* GetSurface(int32_t n) const;
    int32_t GetCount() const { return count; }
    /// The sprite's rectangle drawn at the origin; returns its bottom.
    int32_t GetBounds(int32_t n, host::Rect& rect) const;
    /// Enlarges the rectangle to cover sprite n's rectangle too.
    void UnionBounds(int32_t n, host::Rect& rect) const;

    int32_t BuildHitMasks();
    /// Non-zero when (px, py) falls on a set pixel of sprite n drawn at (x, y).
    int32_t HitTest(int32_t x, int32_t y, int32_t n, int32_t px, int32_t py) const;
    void RemapAll(const uint8_t* table);

private:
    struct Sprite {
        int16_t width = 0;
        int16_t height = 0;
        int16_t xOffset = 0;
        int16_t yOffset = 0;
        int16_t extra1 = 0;
        int16_t extra2 = 0;
        SurfacePtr surface;
        uint32_t pixelOffset = 0;
        bool hasMask = false;
        std::vector<uint8_t> hitMask;
    };

    const Sprite* At(int32_t n) const;
    void LoadSprites(const uint8_t* table);

    std::vector<Sprite> entries;
    int32_t count = 0;
    std::optional<std::string> fileName;
};

/// Replaces every byte of the surface by table[byte] (locked, not under the device lock);
/// the failure of the lock or the result of the unlock (0 on success).
int32_t RemapSurfaceBytes(host::Surface* surface, const uint8_t* table);
