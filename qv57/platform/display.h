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

/// The display calls this program makes, in place of the DirectDraw objects. The default
/// device runs on the host's display; tests may put in their own to make steps fail.
class DD_Device {
public:
    virtual ~DD_Device() = default;
    virtual int32_t Create() = 0;
    virtual int32_t Set_Cooperative_Level(bool mode_x) = 0;
    virtual int32_t Set_Display_Mode(int32_t width, int32_t height, int32_t depth) = 0;
    virtual int32_t Create_Primary() = 0;
    /// Depth 8: the zero-filled 256-entry palette; false when it cannot be had.
    virtual bool Alloc_Palette_Block() = 0;
    virtual int32_t Create_Palette() = 0;
    virtual int32_t Set_Palette() = 0;
    virtual int32_t Get_Pixel_Format(uint32_t* red, uint32_t* green, uint32_t* blue) = 0;
    virtual int32_t Get_Caps(bool* banked) = 0;
    virtual bool Is_Lost() = 0;
    virtual int32_t Restore() = 0;
    virtual int32_t Lock(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t** address, int32_t* pitch) = 0;
    virtual int32_t Unlock(uint8_t* address) = 0;
    virtual int32_t Wait_For_Vertical_Blank() = 0;
    virtual void Release_Primary() = 0;
    virtual void Free_Palette_Block() = 0;
    virtual void Release_Palette() = 0;
    virtual void Release() = 0;
};

/// The display state.
struct Display_State {
    int32_t width;
    int32_t height;
    int32_t depth;     ///< 8, 15 or 16
    bool banked;
    uint8_t* lock_address;
    int32_t last_result;
};

extern Display_State Display;

/// Replaces the device (tests); null restores the host's. Returns the previous one.
DD_Device* DD_Set_Device(DD_Device* device);

int Screen_Open(int32_t width, int32_t height, int32_t depth);
void DD_Release();
void DD_Error(const char* step, int32_t result, int32_t step_number);
uint8_t* Screen_Lock(const char* name, int32_t* pitch, int32_t x, int32_t y, int32_t w, int32_t h);
void Screen_Unlock(const char* name);
void DD_Wait_Vbl();
void Wait_Vbl(int32_t n);
int Mode_Supported(int32_t mode);
/// The three routines nothing calls.
int DD_Answer_0();
int DD_Answer_1();
void DD_Trace_Banked();

/// The error text DD_Error shows, for a result code.
const char* DD_Error_Format(int32_t result);
