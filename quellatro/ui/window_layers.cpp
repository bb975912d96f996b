// The background picture, both buffers' refresh, the game palette and the two switches
// between the city map and the management screens.
#include <cstring>

#include "city/city.h"
#include "foundation/buffer.h"
#include "mapview/map_windows.h"
#include "map/people.h"
#include "mapview/open_window_list.h"
#include "net/net_session.h"
#include "screens/face_set.h"
#include "shell/bmp.h"
#include "shell/cd_player.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/game_clock.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "ui/window_manager_state.h"

namespace {

// Keeps the background picture, copies it to the screen, loads the palette and switches between
// layer 0, the map, and layer 1, the management screens. The picture's name is kept beside its
// surface so that a lost surface can be read from file again. Drawing goes to the back buffer and
// a flip shows it, so a full refresh is done twice, once for each buffer. The two switches fade
// out, close windows that belong to the old layer, change the layer and then set up what the new
// one needs.
host::Rect Screen() { return host::Rect{0, 0, ScreenWidth, ScreenHeight}; }

void ReadBackground(const char* fileName) {
    WindowManagerState& s = WM();
    if (!g_pDisplayDevice) return;
    CBMP picture(fileName);
    if (!picture.GetPixels()) return;  // the surface stays as it was
    if (s.background) g_pDisplayDevice->ReleaseSurface(s.background);
    g_pDisplayDevice->CreateSurfaceFromBMP(picture, s.background);
    picture.Free();
}

// Copies the background (or black) to the back buffer and flips.
void ShowBackgroundOnce() {
    // The device is used without a test here; RefreshScreen has already made it.
    WindowManagerState& s = WM();
    if (s.background)
        g_pDisplayDevice->BltFastToBack(s.background.get(), 0, 0, 0, 0, static_cast<int32_t>(s.background->width()),
                                        static_cast<int32_t>(s.background->height()), Screen());
    else
        g_pDisplayDevice->FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
    g_pDisplayDevice->Flip();
}

// Returns false without a CD player, so callers may use g_pCDPlayer directly after a true result.
bool CdAmbientDiffers() { return g_pCDPlayer && g_pCDPlayer->m_GameAmbient != g_pCDPlayer->m_InterfaceAmbient; }

// The building windows (type 10) of a layer, through the open-window list so that it keeps
// no record of a freed window; any the list does not know go as well.
void CloseBuildingWindowsOf(int layer) {
    if (g_pCity && g_pCity->m_pOpenWindows) g_pCity->m_pOpenWindows->CloseBuildingWindows(layer);
    DestroyWindowsOfType(10, layer);
}

}  // namespace

// Background and screen ---------------------------------------------------------------------

void SetBackgroundBitmap(host::Window*, const char* fileName) {
    // A null name removes the picture and refreshes the screen at once. With a name the picture is
    // only loaded, and the caller has to call RefreshScreen to show it, as EnterInterfaceLayer
    // does.
    WindowManagerState& s = WM();
    s.backgroundName.clear();
    s.hasBackgroundName = false;
    if (!fileName) {
        if (s.background && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(s.background);
        s.background.reset();
        RefreshScreen();
        return;
    }
    // The name is recorded before the load, so ReloadBackground can try again even if this read
    // fails.
    s.backgroundName = fileName;
    s.hasBackgroundName = true;
    ReadBackground(fileName);
}

void ReloadBackground(host::Window*) {
    WindowManagerState& s = WM();
    if (s.hasBackgroundName) ReadBackground(s.backgroundName.c_str());
}

void ReloadBackgroundIfLost() {
    WindowManagerState& s = WM();
    if (s.background && s.background->isLost() == host::DisplayResult::SurfaceLost) ReloadBackground(s.mainWindow);
}

void RefreshScreen() {
    SessionTrace("RefreshScreen");
    if (g_pDisplayDevice && g_pDisplayDevice->GetPrimary()) {
        // The flips take the world lock: it goes before the pointer lock.
        host::CriticalSectionLock world(WorldLock);
        host::CriticalSectionLock pointer(PointerLock);
        ReloadBackgroundIfLost();
        // One call fills one buffer and flips; the second fills the other, so later flips do not
        // bring back the old picture.
        ShowBackgroundOnce();
        ShowBackgroundOnce();
    }
    // Runs after both locks have been released at the end of the block, and also when there is no
    // primary surface.
    ResetPointer();
}

// Changes the background surface itself, so the sprite appears with the next copy to the screen
// and is lost when the picture is read from file again.
void DrawToBackground(CSpriteSet* sheet, int frame, int x, int y) {
    WindowManagerState& s = WM();
    if (sheet && s.background) sheet->DrawTo(s.background.get(), x, y, frame, Screen());
}

void ClearBothBuffers() {
    if (!g_pDisplayDevice) return;
    for (int i = 0; i < 2; ++i) {
        g_pDisplayDevice->FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
        g_pDisplayDevice->Flip();
    }
}

void LoadGamePalette() {
    WindowManagerState& s = WM();
    SessionTrace("LoadGamePalette");
    CBuffer file;
    char name[] = "graphics\\game.pal";
    // Entries are collected here and copied only after all 256 have been read, so a short file
    // cannot leave a half-changed palette.
    host::PaletteEntries read{};
    bool ok = file.LoadFile(name) == 1;
    for (int i = 0; ok && i < 3; ++i) ok = file.SkipLine() != 0;
    for (int i = 0; ok && i < 256; ++i) {
        int8_t c[3];
        for (int k = 0; ok && k < 3; ++k) ok = file.ReadByte(&c[k]) == 1;
        // The casts undo the signed reading: a component of 200 arrives as -56 and becomes 200
        // again.
        if (ok) read[i] = host::PaletteEntry{static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                                             static_cast<uint8_t>(c[2]), 0};
    }
    if (ok) {
        s.palette = read;
        // On a failed read, the first call falls back to the device's palette; later calls keep
        // the one already held.
        s.paletteRead = true;
    } else if (!s.paletteRead && g_pDisplayDevice) {
        s.palette = g_pDisplayDevice->paletteEntries;
        s.paletteRead = true;
    }
    if (g_pDisplayDevice) g_pDisplayDevice->FadeToPalette(s.palette.data(), 7);
}

// Bit 0x80 of the player's gang status picks the prison picture. Without a city or a player gang
// the loading picture is used, and widths other than 800 and 1024 get the 640 files.
const char* GetLoadingScreenBitmap() {
    const CGangLeader* leader = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    const bool prison = leader && (leader->m_StatusFlags & 0x80);
    if (ScreenWidth == 800) return prison ? "Graphics\\Prison800.bmp" : "Graphics\\Loading800.bmp";
    if (ScreenWidth == 1024) return prison ? "Graphics\\Prison1024.bmp" : "Graphics\\Loading1024.bmp";
    return prison ? "Graphics\\Prison640.bmp" : "Graphics\\Loading640.bmp";
}

// Layer switches ----------------------------------------------------------------------------

void EnterInterfaceLayer() {
    WindowManagerState& s = WM();
    if (s.layer == 1) return;
    SessionTrace("EnterInterfaceLayer");
    MouseCaptured = 1;
    // The fade comes first, so the picture is exchanged while the screen is dark; LoadGamePalette
    // fades it in again.
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    // The building windows of the map close through the open-window list, which would
    // otherwise keep records of freed windows.
    CloseBuildingWindowsOf(0);
    SetBackgroundBitmap(s.mainWindow, GetLoadingScreenBitmap());
    RefreshScreen();
    LoadGamePalette();
    for (int i = 0; i < kMaxGameWindows; ++i) {
        const GameWindowSlot& e = s.table[i];
        // The cast below relies on this filter: types 0 and 1 are the overview and small map
        // windows.
        if (!e.window || e.layer != 0 || (e.type != 0 && e.type != 1)) continue;
        CViewFlagMessage message;
        message.m_Op = kViewClear;
        message.m_Bits = 0xFFFFFFFFu;
        static_cast<CMapWindowBase*>(e.window)->SetViewFlags(&message);
    }
    DestroyWindowsOfType(21, 0);
    if (IsWindowTypeOpen(11)) DestroyWindowsOfType(11, 0);
    if (CdAmbientDiffers()) g_pCDPlayer->PlayNextTrack(1);
    if (g_pNetSession) g_pNetSession->RequestStatusRefresh();
    // The layer must change before the game screen is created, because CreateGameWindow files a
    // window under the current layer.
    SetWindowLayer(1);
    MouseCaptured = 0;
    if (g_pCity) g_pCity->FreeMapLayerGraphics();
    if (s.gameScreen < 0) {
        // A full table leaves the layer without its screen set: nothing is recorded.
        s.gameScreen = CreateGameWindow(nullptr, 13, 0, 0, ScreenWidth, ScreenHeight, -1);
    }
    if (IsWindowTypeOpen(20) && g_pNetSession) g_pNetSession->CloseChat();
    if (g_pInput) g_pInput->ClearTypedChars();
    RefreshScreen();
}

void ResumeMapLayer() {
    WindowManagerState& s = WM();
    // Forgotten before the layer test, so the index is cleared even when the map is already
    // showing.
    s.gameScreen = -1;
    if (s.layer == 0) return;
    SessionTrace("ResumeMapLayer");
    MouseCaptured = 1;
    CloseBuildingWindowsOf(1);
    if (s.tooltips) s.tooltips->Enable(1);
    if (CdAmbientDiffers()) g_pCDPlayer->PlayNextTrack(0);
    if (g_pCity) g_pCity->LoadMapLayerGraphics();
    MouseCaptured = 0;
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    SetWindowLayer(0);
    const CGangLeader* leader = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    // The bottom window is taken to be the map. A tile is 96 units wide, so tile 10 with an offset
    // of 48 centres on 1008.
    if (CWindow* map = GetBottomWindow(); map && leader)
        map->CentreOn(leader->m_Pos.m_X * 96 + leader->m_Pos.m_SubX, leader->m_Pos.m_Y * 96 + leader->m_Pos.m_SubY, 0);
    if (g_pFaceSet) g_pFaceSet->FreePortraits();
    // A chat window on the layer just left is preferred. ShowWindowAt then files it under the
    // current layer, so it stays open across the switch.
    int chat = FindWindowOfType(20, 1);
    if (chat < 0) chat = FindWindowOfType(20, 0);
    if (chat >= 0) {
        ShowWindowAt(chat);
        GetWindowAt(chat)->OnShow();
    }
    SetClockVisible(1);
    if (g_pClock) g_pClock->m_bButtons = 1;
    if (g_pInput) g_pInput->ClearTypedChars();
    if (g_pCity) g_pCity->m_WeekEnding = 0;
}
