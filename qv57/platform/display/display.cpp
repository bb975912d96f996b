// Display set-up of the football game over the host's display: one primary surface, no
// flipping, locked per rectangle for writing only.
#include "platform/display/display.h"

#include <array>
#include <cstdio>
#include <memory>

#include "host/dialog.h"
#include "host/display.h"
#include "platform/system/shell.h"
#include "platform/system/trace.h"

// Opens the game's one full-screen display on a host display object and hands out rectangle locks
// for drawing. Screen_Open has to succeed before a lock can, because the lock routines test the
// primary surface it creates. A lock is either Screen_Lock, which gives an address in the surface,
// or Screen_Lock_Copy, which gives none and relies on the memory copy set by Screen_Show_Copy;
// Screen_Unlock ends both. Host results pass through to_result into the DD_ codes, and the latest
// code of an open or lock is kept in the shared Display state.
Display_State Display;

namespace {

std::unique_ptr<host::Display> direct_draw;
std::shared_ptr<host::Surface> primary;
// The primary shows the screen's memory copy wherever the screen kernels wrote it.
bool shows_copy = false;
// Made only for an 8-bit mode; at other depths Screen_Open neither creates one nor attaches one to
// the surface.
std::shared_ptr<host::Palette> palette;
std::unique_ptr<host::PaletteEntries> palette_block;
// One buffer for all messages: each DD_Error overwrites it, and snprintf cuts a longer text at 255
// characters.
char error_text[256];

// A host result without a case of its own becomes DDERR_OTHER, which DD_Error_Format then words as
// UNKNOWN.
int32_t to_result(host::DisplayResult r) {
    using R = host::DisplayResult;
    switch (r) {
        case R::Ok:
            return DD_OK;
        case R::Unsupported:
            return DD_E_NOTIMPL;
        case R::Generic:
            return DD_E_FAIL;
        case R::OutOfMemory:
            return DD_E_OUTOFMEMORY;
        case R::InvalidParams:
            return DD_E_INVALIDARG;
        case R::InvalidMode:
            return DDERR_INVALIDMODE;
        case R::InvalidObject:
            return DDERR_INVALIDOBJECT;
        case R::LockedSurfaces:
            return DDERR_LOCKEDSURFACES;
        case R::NoExclusiveMode:
            return DDERR_NOEXCLUSIVEMODE;
        case R::SurfaceBusy:
            return DDERR_SURFACEBUSY;
        case R::WasStillDrawing:
            return DDERR_WASSTILLDRAWING;
        case R::HwndSubclassed:
            return DDERR_HWNDSUBCLASSED;
        case R::HwndAlreadySet:
            return DDERR_HWNDALREADYSET;
        case R::ExclusiveModeAlreadySet:
            return DDERR_EXCLUSIVEMODEALREADYSET;
        case R::UnsupportedMode:
            return DDERR_UNSUPPORTEDMODE;
        default:
            return DDERR_OTHER;
    }
}

// Always gives 0, so that Screen_Open can record, show and return a failure in one statement.
int fail(const char* step, int32_t result, int32_t number) {
    Display.last_result = result;
    DD_Error(step, result, number);
    return 0;
}

}  // namespace

// Each format takes a string and then an integer, in that order; DD_Error passes the step name and
// step number to match, so a new format must keep both placeholders.
const char* DD_Error_Format(int32_t result) {
    switch (result) {
        case DD_E_NOTIMPL:
            return "%s: Error (Step %d): DDERR_UNSUPPORTED";
        case DD_E_FAIL:
            return "%s: Error (Step %d): DDERR_GENERIC";
        case DD_E_OUTOFMEMORY:
            return "%s: Error (Step %d): DDERR_OUTOFMEMORY";
        case DD_E_INVALIDARG:
            return "%s: Error (Step %d): DDERR_INVALIDPARAMS";
        case DDERR_INVALIDMODE:
            return "%s: Error (Step %d): DDERR_INVALIDMODE";
        case DDERR_INVALIDOBJECT:
            return "%s: Error (Step %d): DDERR_INVALIDOBJECT ";
        case DDERR_LOCKEDSURFACES:
            return "%s: Error (Step %d): DDERR_LOCKEDSURFACES";
        case DDERR_NOEXCLUSIVEMODE:
            return "%s: Error (Step %d): DDERR_NOEXCLUSIVEMODE";
        case DDERR_SURFACEBUSY:
            return "%s: Error (Step %d): DDERR_SURFACEBUSY";
        case DDERR_WASSTILLDRAWING:
            return "%s: Error (Step %d): DDERR_WASSTILLDRAWING";
        case DDERR_HWNDSUBCLASSED:
            return "%s: Error (Step %d): DDERR_HWNDSUBCLASSED";
        case DDERR_HWNDALREADYSET:
            return "%s: Error (Step %d): DDERR_HWNDALREADYSET";
        case DDERR_EXCLUSIVEMODEALREADYSET:
            return "%s: Error (Step %d): DDERR_EXCLUSIVEMODEALREADYSET ";
        case DDERR_UNSUPPORTEDMODE:
            return "%s: Error (Step %d): DDERR_UNSUPPORTEDMODE";
        default:
            return "%s: Error (Step %d): UNKNOWN ";
    }
}

void DD_Error(const char* step, int32_t result, int32_t step_number) {
    std::snprintf(error_text, sizeof error_text, DD_Error_Format(result), step, step_number);
    host::messageBox(Main_Window, error_text, nullptr, host::MessageBoxButtons::Ok);
}

// Gives 1 on success and 0 on failure. Width, height, depth and banked are stored only at the very
// end, so a failed open leaves those of the previous mode in Display, although mode_x and the
// primary surface have already changed.
int Screen_Open(int32_t width, int32_t height, int32_t depth) {
    // A second open (the next mode of the start-up's order) keeps the display object and
    // replaces the primary surface, which a mode change would lose anyway.
    if (!direct_draw) {
        direct_draw = host::createDisplay();
        if (!direct_draw) return fail("DirectDrawCreate", DD_E_FAIL, 1);
    }
    // From here until createPrimarySurface succeeds there is no surface, and a lock request gets
    // null or false.
    primary.reset();
    shows_copy = false;
    // For example 320x200 at 8 bits asks for mode X, while 640x480 at 8 bits or 320x200 at 16 bits
    // does not.
    Display.mode_x = depth == 8 && width == 320 && (height == 240 || height == 200);
    uint32_t flags = host::coop::kFullscreen | host::coop::kExclusive;
    if (Display.mode_x) flags |= host::coop::kAllowModeX;
    int32_t r = to_result(direct_draw->setCooperativeLevel(Main_Window, flags));
    if (r != DD_OK) return fail("SetCooperativeLevel", r, 2);
    r = to_result(direct_draw->setDisplayMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                              static_cast<uint32_t>(depth)));
    // This failure shows two boxes: the step 3 error, then a request in German to set the desktop
    // to 16-bit colour.
    if (r != DD_OK) {
        fail("SetDisplayMode", r, 3);
        host::messageBox(Main_Window, "Bitte stellen Sie Ihr Desktop auf High-Color (16 Bit) um.", nullptr,
                         host::MessageBoxButtons::Ok);
        return 0;
    }
    r = to_result(direct_draw->createPrimarySurface(0, primary));
    if (r != DD_OK) return fail("CreateSurface", r, 4);
    int32_t recorded_depth = depth;
    int32_t last_step = 5;
    if (depth == 8) {
        palette_block = std::make_unique<host::PaletteEntries>();
        if (!palette_block) return 0;
        palette.reset();
        r = to_result(direct_draw->createPalette(palette_block->data(), palette));
        // Unlike the other host calls of the open, a failed palette creation is only recorded in
        // last_result, with no message box.
        if (r != DD_OK) {
            Display.last_result = r;
            return 0;
        }
        r = to_result(primary->setPalette(palette));
        if (r != DD_OK) return fail("SetPalette", r, 7);
        last_step = 7;
    } else {
        const host::PixelFormat format = primary->pixelFormat();
        // These masks mean five bits each for red, green and blue. A mode asked for as 16 bits is
        // then recorded as depth 15, which is what Blend_Pixel looks at to pick the pixel layout.
        if (format.redMask == 0x7C00 && format.greenMask == 0x03E0 && format.blueMask == 0x001F)
            recorded_depth = 15;
    }
    (void)last_step;
    const host::DisplayCaps caps = direct_draw->caps();
    Display.banked = caps.bankSwitched;
    Display.width = width;
    Display.height = height;
    Display.depth = recorded_depth;
    Display.last_result = DD_OK;
    return 1;
}

// The surface and palette go before the display object that created them. A second call finds the
// pointers empty and changes nothing more.
void DD_Release() {
    primary.reset();
    shows_copy = false;
    palette_block.reset();
    palette.reset();
    direct_draw.reset();
    Display.lock_address = nullptr;
}

// The rectangle comes in as position and size but the host wants two corners: x 10 and w 20 become
// left 10 and right 30. On failure the result is null and *pitch is 0; pitch itself may be null.
uint8_t* Screen_Lock(const char*, int32_t* pitch, int32_t x, int32_t y, int32_t w, int32_t h) {
    Display.lock_address = nullptr;
    if (pitch) *pitch = 0;
    if (!primary) return nullptr;
    // A lost surface has to be restored before it can be locked. The outcome of restore is not
    // looked at; the result of the lock decides.
    if (primary->isLost() != host::DisplayResult::Ok) primary->restore();
    const host::Rect rect{x, y, x + w, y + h};
    host::LockedRect locked;
    const host::DisplayResult r = primary->lock(&rect, locked);
    Display.last_result = to_result(r);
    if (r != host::DisplayResult::Ok) return nullptr;
    Display.lock_address = locked.bits;
    if (pitch) *pitch = locked.pitch;
    return locked.bits;
}

// Null pixels are still passed on to the host to end the showing, and the answer is then 0 even
// though the call worked.
int Screen_Show_Copy(const uint8_t* pixels, int32_t pitch) {
    if (!primary) return 0;
    const bool ok = primary->setShadow(pixels, pitch) == host::DisplayResult::Ok;
    shows_copy = ok && pixels;
    return shows_copy ? 1 : 0;
}

bool Screen_Shows_Copy() {
    return primary && shows_copy;
}

// Leaves lock_address null, because the caller writes into its own copy and not through an address
// from here.
bool Screen_Lock_Copy(const char*, int32_t x, int32_t y, int32_t w, int32_t h) {
    Display.lock_address = nullptr;
    if (!primary) return false;
    if (primary->isLost() != host::DisplayResult::Ok) primary->restore();
    const host::DisplayResult r = primary->lockShadow(host::Rect{x, y, x + w, y + h});
    Display.last_result = to_result(r);
    return r == host::DisplayResult::Ok;
}

void Screen_Unlock(const char*) {
    if (primary) primary->unlock();
}

void DD_Wait_Vbl() {
    if (direct_draw) direct_draw->waitForVerticalBlank();
}

// The count is ignored: whatever number is passed, the wait is for one vertical blank.
void Wait_Vbl(int32_t) {
    DD_Wait_Vbl();
}

int Mode_Supported(int32_t) {
    return 0;
}
int DD_Answer_0() {
    return 0;
}
int DD_Answer_1() {
    return 1;
}
void DD_Trace_Banked() {
    Debug_DD(Display.banked ? "DirectDraw: Banked" : "DirectDraw: Linear");
}
