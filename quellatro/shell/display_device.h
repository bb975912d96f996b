// The display device: the exclusive full-screen 8-bit palettised mode with its flipping pair
// of primary surface and back buffer, the 256-entry palette and the window clipper, and every
// off-screen surface, block copy, blit, fill, fade and flip the rest of the program draws with.
// Every surface operation runs under the device's own lock; Flip takes WorldLock first.
// Palette index 0 is transparent in every colour-keyed copy and the colour of every clear.
#pragma once

#include <cstdint>
#include <memory>

#include "host/display.h"
#include "host/geometry.h"
#include "host/sync.h"

class CBMP;

/// An off-screen or flipping surface; whoever asked for it owns the slot.
using SurfacePtr = std::shared_ptr<host::Surface>;

class CDisplayDevice {
public:
    CDisplayDevice();
    ~CDisplayDevice();
    CDisplayDevice(const CDisplayDevice&) = delete;
    CDisplayDevice& operator=(const CDisplayDevice&) = delete;

    // Set-up and mode ----------------------------------------------------------------------
    /// First set-up at start-up: the desktop size at 8 bits, primary with one back buffer,
    /// the system palette and a clipper on the primary.
    int32_t Init(host::Window* window);
    /// Set-up before the logo video: width x height, black palette, clipper not attached.
    int32_t InitMode(host::Window* window, int32_t width, int32_t height);
    /// Stores the size in ScreenWidth/ScreenHeight; remakes primary and palette when the mode changes.
    int32_t SetResolution(int32_t width, int32_t height);
    int32_t AttachClipper();
    int32_t DetachClipper();
    int32_t RestoreStartupMode();
    void SetOptions(int32_t emulation, int32_t verticalSync);
    void ReleaseSurfaces();
    void ReleaseAll();
    host::Display* GetDirectDraw() const { return directDraw.get(); }
    host::Surface* GetPrimary() const { return primary.get(); }
    host::Surface* GetBackBuffer() const { return backBuffer; }
    int32_t FlipToGDISurface();

    // Surfaces -----------------------------------------------------------------------------
    /// An off-screen surface in the slot: a surface already there is restored and kept.
    int32_t CreateSurface(int32_t width, int32_t height, SurfacePtr& slot);
    int32_t CreateSurfaceAlt(int32_t width, int32_t height, SurfacePtr& slot);
    int32_t CreateSystemSurface(int32_t width, int32_t height, SurfacePtr& slot);
    /// Releases the slot's surface; 1 when no other reference is left.
    int32_t ReleaseSurface(SurfacePtr& slot);
    int32_t CreateSurfaceFromBMP(const CBMP& picture, SurfacePtr& slot);
    int32_t SetColourKey(host::Surface* surface, int32_t index);

    // Block copies between memory and surfaces ---------------------------------------------
    int32_t CopyToSurface(host::Surface* surface, const uint8_t* source, int32_t x, int32_t y, int32_t rowLength,
                          int32_t rowCount);
    int32_t CopyToSurfaceTransparent(host::Surface* surface, const uint8_t* source, int32_t x, int32_t y,
                                     int32_t width, int32_t height);
    int32_t CopyRectToSurface(host::Surface* surface, const uint8_t* image, int32_t sourceX, int32_t sourceY,
                              int32_t rowLength, int32_t rowCount, int32_t sourceStride);
    int32_t RemapSurface(host::Surface* surface);
    int32_t BlitRotated(host::Surface* destination, host::Surface* source, int32_t x, int32_t y);

    // Blits (source rectangle as four values, right and bottom exclusive) ------------------
    int32_t BltFastToBackUnclipped(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st, int32_t sr,
                                   int32_t sb);
    int32_t BltFastToBackKeyed(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st, int32_t sr,
                               int32_t sb);
    int32_t BltFastToBack(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st, int32_t sr, int32_t sb,
                          const host::Rect& clip);
    int32_t BltFastToBackKeyedClipped(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st, int32_t sr,
                                      int32_t sb, const host::Rect& clip);
    int32_t BltFastClipped(host::Surface* destination, host::Surface* source, int32_t x, int32_t y, int32_t sl,
                           int32_t st, int32_t sr, int32_t sb, const host::Rect& clip);
    int32_t BltFastKeyedClipped(host::Surface* destination, host::Surface* source, int32_t x, int32_t y, int32_t sl,
                                int32_t st, int32_t sr, int32_t sb, const host::Rect& clip);
    /// A same-sized copy to (x, y) of the primary, through the clipper.
    int32_t BltRect(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st, int32_t sr, int32_t sb);

    // Colour fills on the back buffer ------------------------------------------------------
    int32_t FillRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
    int32_t FillRectRaw(host::Rect& rect);
    int32_t DrawFrame(const host::Rect& rect, int32_t colour, int32_t thickness);
    int32_t DrawFrameClipped(const host::Rect& rect, int32_t colour, int32_t thickness, const host::Rect& clip);
    int32_t ClearScreen();
    /// An error line on the back buffer: black text on red cells, in the system font of the
    /// fonts folder, through the host's device context of the surface.
    int32_t DrawText(int32_t x, int32_t y, const char* text);

    // Vertical blank and flip --------------------------------------------------------------
    void PollVerticalBlank();
    void WaitVerticalBlank();
    int32_t Flip();

    // Palette ------------------------------------------------------------------------------
    int32_t SetPaletteEntries(const host::PaletteEntry* entries);
    void FadeOut(int32_t step);
    /// Fades from black to the target; the result of the last palette update (0 on success).
    int32_t FadeToPalette(const host::PaletteEntry* target, int32_t step);
    int32_t BlackOut();

    // Direct access to a surface's pixels for the font and sprite code ---------------------
    struct LockedBits {
        uint8_t* bits = nullptr;
        int32_t pitch = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    /// Enters the device lock and locks the surface; with retry a failed lock restores the
    /// surface and tries once more. On failure the device lock is left again and 0 returned.
    int32_t LockSurface(host::Surface* surface, LockedBits& out, bool retry);
    /// Unlocks a surface locked by LockSurface and leaves the device lock.
    void UnlockSurface(host::Surface* surface);

    // Fields in the device's own order -----------------------------------------------------
    host::CriticalSection lock;
    std::shared_ptr<host::Clipper> clipper;
    std::unique_ptr<host::Display> directDraw;
    SurfacePtr primary;
    host::Surface* backBuffer = nullptr;  ///< belongs to the primary
    std::shared_ptr<host::Palette> palette;
    host::PaletteEntries paletteEntries{};
    int32_t emulationOnly = 0;
    int32_t vsync = 1;
    int32_t startupWidth = 0;
    int32_t startupHeight = 0;

private:
    int32_t MakeSurface(int32_t width, int32_t height, SurfacePtr& slot, bool videoFirst);
    int32_t CreatePrimaryAndBackBuffer();
    int32_t FailSetUp();
    void WaitForBlankStatus();
    host::DisplayResult SetPaletteRetry(const host::PaletteEntry* entries);
    int32_t FillBack(const host::Rect& rect, int32_t colour, bool retry);
    int32_t BltFastRetry(host::Surface* destination, host::Surface* source, int32_t x, int32_t y,
                         const host::Rect& sourceRect, uint32_t flags, host::Surface* restoreTarget);
    int32_t BltFastClip(host::Surface* destination, host::Surface* source, int32_t x, int32_t y, int32_t sl,
                        int32_t st, int32_t sr, int32_t sb, const host::Rect& clip, uint32_t flags,
                        host::Surface* restoreTarget);
};

/// The fixed remap table of RemapSurface.
extern const uint8_t DisplayRemapTable[256];
