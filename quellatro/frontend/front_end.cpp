// The small front end: one page, two choices.
#include "frontend/front_end.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "host/controls.h"
#include "host/dialog.h"
#include "host/files.h"
#include "host/window.h"
#include "screens/face_set.h"
#include "shell/bmp.h"
#include "shell/display_device.h"
#include "shell/gdi_font.h"
#include "shell/input.h"
#include "shell/mixer_levels.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"

CFrontEnd* g_pFrontEnd = nullptr;
int32_t HallOfFameHighlight = -1;

namespace {

std::deque<GameSetup> g_Presets;

constexpr int32_t kTextColour = 255;  // the glyphs' own colours
// The picture's caption ends about a half of the screen's height down; the panel starts below.
constexpr int32_t kPanelTop = 280;
// The menu's lettering: the large headline font, else the small text font.
constexpr const char* kLabelFont = "Graphics\\Interface\\800\\SP_HEADLINE_FONT.spr";
constexpr const char* kFallbackFont = "graphics\\TextFont.spr";

char* CopyText(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

bool Inside(const host::Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

void PresetFrontEndChoice(const GameSetup& setup) {
    GameSetup copy = setup;
    copy.m_pFileName = nullptr;
    copy.m_pDescription = nullptr;
    g_Presets.push_back(copy);
    g_Presets.back().m_pFileName = CopyText(setup.m_pFileName);
    g_Presets.back().m_pDescription = CopyText(setup.m_pDescription);
}

void ClearFrontEndChoices() {
    for (GameSetup& s : g_Presets) s.FreeTexts();
    g_Presets.clear();
}

CFrontEnd::CFrontEnd(void* instance) : m_hInstance(instance) {
    m_Elements.reserve(100);
    if (g_pDisplayDevice) m_pPrimary = g_pDisplayDevice->GetPrimary();
    for (int i = 0; i < 256; ++i) m_RemapTable[i] = static_cast<uint8_t>(i);
}

CFrontEnd::~CFrontEnd() {
    ClearElements();
    m_pBackground.reset();
    if (m_pFaceSet) m_pFaceSet->Free();
    if (g_pFrontEnd == this) g_pFrontEnd = nullptr;
}

void CFrontEnd::LoadMenuArt() {
    m_pMenuButtons = std::make_unique<CSpriteSet>("Graphics\\Menu\\Menu Buttons.spr");
    m_pMenuButtons->RemapAll(m_RemapTable.data());
    m_pFlags = std::make_unique<CSpriteSet>("Graphics\\Menu\\Flags.spr");
    m_pFlags->RemapAll(m_RemapTable.data());
    m_pFaceSet = std::make_unique<CFaceSet>(m_pMainWindow);
    m_pFaceSet->Load("graphics\\Menu\\Heads.dat", "graphics\\Menu\\", 64, 64);
}

void CFrontEnd::DeleteMultiplayerSavedGame(host::Window*) {
    // The multiplayer saved-game list comes with the load pages.
}

void CFrontEnd::MakeCurrent(host::Window* mainWindow) {
    g_pFrontEnd = this;
    m_pMainWindow = mainWindow;
}

void CFrontEnd::Enter(host::Window* mainWindow, int entry) {
    m_pMainWindow = mainWindow;
    m_Entry = entry;
    if (!m_pFont) m_pFont = std::make_unique<CText>(host::fileExists(kLabelFont) ? kLabelFont : kFallbackFont);
    if (g_pInput) {
        g_pInput->ClearTypedChars();
        g_pInput->FlushMouse();
    }
    DrawPage();
}

void CFrontEnd::DrawPage() {
    if (!g_pDisplayDevice || !g_pDisplayDevice->GetBackBuffer()) return;
    if (!m_pFont) m_pFont = std::make_unique<CText>(host::fileExists(kLabelFont) ? kLabelFont : kFallbackFont);
    host::Surface* back = g_pDisplayDevice->GetBackBuffer();
    g_pDisplayDevice->ClearScreen();
    host::PaletteEntries palette{};
    bool havePalette = false;
    CBMP picture("graphics\\Loading640.bmp");
    if (picture.GetPixels()) {
        picture.GetPalette(palette.data());
        havePalette = true;
        g_pDisplayDevice->SetPaletteEntries(palette.data());
        SurfacePtr surface;
        if (g_pDisplayDevice->CreateSurfaceFromBMP(picture, surface)) {
            g_pDisplayDevice->BltFastToBackUnclipped(surface.get(), 0, 0, 0, 0, picture.GetWidth(), picture.GetHeight());
            g_pDisplayDevice->ReleaseSurface(surface);
        }
    }

    // The choices sit on a plain light panel below the picture's own caption, so that the
    // dark lettering never stands on the lit windows of the city.
    const char* newGame = "New game";
    const char* quit = "Quit";
    const int32_t h = m_pFont->GetLineHeight() > 0 ? m_pFont->GetLineHeight() : 16;
    const int32_t wNew = m_pFont->GetStringWidth(newGame), wQuit = m_pFont->GetStringWidth(quit);
    const int32_t gap = h / 2 > 8 ? h / 2 : 8;
    const int32_t panelWidth = std::max(wNew, wQuit) + 8 * gap;
    const int32_t panelHeight = 2 * h + 5 * gap;
    m_Panel = {320 - panelWidth / 2, kPanelTop, 320 - panelWidth / 2 + panelWidth, kPanelTop + panelHeight};
    const int32_t paper = havePalette ? NearestPaletteIndex(palette, 236, 226, 196) : 255;
    const int32_t ink = havePalette ? NearestPaletteIndex(palette, 24, 20, 16) : 0;
    g_pDisplayDevice->FillRect(m_Panel.left, m_Panel.top, panelWidth, panelHeight, paper);
    g_pDisplayDevice->DrawFrame(m_Panel, ink, 2);

    const int32_t y = m_Panel.top + 2 * gap;
    m_NewGame = {320 - wNew / 2, y, 320 - wNew / 2 + wNew, y + h};
    m_Quit = {320 - wQuit / 2, y + h + gap, 320 - wQuit / 2 + wQuit, y + 2 * h + gap};
    m_pFont->DrawString(back, newGame, m_NewGame.left, m_NewGame.top, kTextColour, kTextColour, 0);
    m_pFont->DrawString(back, quit, m_Quit.left, m_Quit.top, kTextColour, kTextColour, 0);
    g_pDisplayDevice->Flip();
    ++m_PagesDrawn;
}

int32_t CFrontEnd::Choose(int32_t kind, GameSetup& out) {
    out.FreeTexts();
    out = GameSetup{};
    out.m_Kind = kind;
    return kind;
}

int32_t CFrontEnd::Idle(GameSetup& out) {
    if (!g_Presets.empty()) {
        out.FreeTexts();
        out = g_Presets.front();  // the texts move over to the caller's record
        g_Presets.pop_front();
        return out.m_Kind;
    }
    if (!g_pInput) return kGameNone;
    uint8_t c = 0;
    while (g_pInput->GetTypedChar(&c)) {
        if (c == 'n' || c == 'N' || c == '\r') return Choose(kGameNew, out);
        if (c == 'q' || c == 'Q' || c == 27) return Choose(kGameQuit, out);
    }
    host::Point position;
    int32_t left = 0, right = 0, doubleClick = 0, drag = 0;
    // The page is under the system's pointer, as the menu pages' controls are.
    if (g_pInput->ReadMouse(&position, &left, &right, &doubleClick, &drag) && left) {
        position = host::cursorPos();
        if (Inside(m_NewGame, position.x, position.y)) return Choose(kGameNew, out);
        if (Inside(m_Quit, position.x, position.y)) return Choose(kGameQuit, out);
    }
    return kGameNone;
}

void CFrontEnd::Leave() {
    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    m_pFont.reset();
}

intptr_t CFrontEnd::OnCommand(int controlId, host::Window* control, int notification) {
    m_LastCommand = {controlId, control, notification};
    return 0;
}

void CFrontEnd::Paint(const host::Rect&) {
    // This page draws itself whole: after a restore it shows again.
    if (m_FadeInPending) {
        m_FadeInPending = false;
        DrawPage();
    }
}

void CFrontEnd::OnMinimise() {
    m_RestorePending = true;
    MixerSaveGame();
    MixerRestoreOriginal();
}
