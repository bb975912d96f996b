// The football game's one full-screen display: opened for a mode, locked per rectangle for
// writing only, released at the end. Every pixel written here also goes to Back_RP.
#pragma once

#include <cstdint>

/// Result codes of the display calls, named after the DirectDraw results they stand for.
enum DD_Result : int32_t {
    DD_OK = 0,
    DD_E_NOTIMPL,
    DD_E_FAIL,
    DD_E_OUTOFMEMORY,
    DD_E_INVALIDARG,
    DDERR_INVALIDMODE,
    DDERR_INVALIDOBJECT,
    DDERR_LOCKEDSURFACES,
    DDERR_NOEXCLUSIVEMODE,
    DDERR_SURFACEBUSY,
    DDERR_WASSTILLDRAWING,
    DDERR_HWNDSUBCLASSED,
    DDERR_HWNDALREADYSET,
    DDERR_EXCLUSIVEMODEALREADYSET,
    DDERR_UNSUPPORTEDMODE,
    DDERR_OTHER,
};

/// The display state.
struct Display_State {
    int32_t width;
    int32_t height;
    int32_t depth;  ///< 8, 15 or 16
    bool banked;
    uint8_t* lock_address;
    int32_t last_result;
    bool mode_x;  ///< the mode-X permission was asked for at the last open
};

extern Display_State Display;

int Screen_Open(int32_t width, int32_t height, int32_t depth);
void DD_Release();
void DD_Error(const char* step, int32_t result, int32_t step_number);
uint8_t* Screen_Lock(const char* name, int32_t* pitch, int32_t x, int32_t y, int32_t w, int32_t h);
void Screen_Unlock(const char* name);
/// Lets the display show `pixels` (the screen's memory copy, `pitch` bytes a row) wherever a
/// screen kernel wrote through Screen_Lock_Copy, so such a write goes to the copy alone; null
/// ends it. 1 when the display shows the copy (high colour only).
int Screen_Show_Copy(const uint8_t* pixels, int32_t pitch);
/// True while the display shows the memory copy.
bool Screen_Shows_Copy();
/// The lock of a rectangle that is written into the memory copy only; Screen_Unlock ends it and
/// the display then shows the copy's pixels there. False, as Screen_Lock's null, when it failed.
bool Screen_Lock_Copy(const char* name, int32_t x, int32_t y, int32_t w, int32_t h);
void DD_Wait_Vbl();
void Wait_Vbl(int32_t n);
int Mode_Supported(int32_t mode);
/// The three routines nothing calls.
int DD_Answer_0();
int DD_Answer_1();
void DD_Trace_Banked();

/// The error text DD_Error shows, for a result code.
const char* DD_Error_Format(int32_t result);
