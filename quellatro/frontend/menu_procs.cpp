// The controls' own procedures: each finds its element in the current front end, handles the few
// messages the pages rely on and passes the rest on to the class procedure it replaced; and the
// restore step after the program comes back from a minimise.
#include "frontend/menu_procs.h"

#include <cstring>

#include "host/controls.h"
#include "screens/face_set.h"
#include "shell/cd_player.h"
#include "shell/direct_sound.h"
#include "shell/display_device.h"
#include "shell/mixer_levels.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

namespace {

constexpr uint8_t kKeyDelete = 46;
constexpr int32_t kMultiplayerLoadPage = 17;

MenuControl* ElementOf(host::Window& window) {
    return g_pFrontEnd ? g_pFrontEnd->FindElement(&window) : nullptr;
}

intptr_t PassOn(MenuClass cls, host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!g_pFrontEnd) return 0;
    return host::callWindowProc(g_pFrontEnd->SavedClassProc(cls), window, message, wParam, lParam);
}

// The fills done while the control paints stay inside it; the main window's paint and the
// button drawing give the clipper back.
void AttachClipper(host::Window& window) {
    if (g_pDisplayDevice && g_pDisplayDevice->clipper) g_pDisplayDevice->clipper->setWindow(&window);
}

// The main window's Alt key handling works while a control has the focus.
void PostAltKeys(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if ((message == host::msg::kSysKeyDown || message == host::msg::kSysKeyUp) && g_pFrontEnd)
        host::postMessage(g_pFrontEnd->ParentWindow(), message, wParam, lParam);
}

void SetFont(host::Window& window, const MenuControl& e) {
    host::sendMessage(window, host::msg::kSetFont, reinterpret_cast<uintptr_t>(e.m_pFont), 0);
}

// The control's rectangle of the primary surface in its background index; false with none.
bool FillBackground(host::Window& window, const MenuControl& e) {
    if (e.m_BackgroundColour == kNoColour) return false;
    host::Rect rect = host::windowRect(window);
    if (g_pDisplayDevice && g_pDisplayDevice->GetPrimary())
        g_pDisplayDevice->GetPrimary()->colourFill(&rect, e.m_BackgroundIndex);
    return true;
}

}  // namespace

intptr_t ButtonProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    PostAltKeys(message, wParam, lParam);
    return PassOn(kClassButton, window, message, wParam, lParam);
}

intptr_t EditProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    AttachClipper(window);
    PostAltKeys(message, wParam, lParam);
    if (MenuControl* e = ElementOf(window)) {
        switch (message) {
            case host::msg::kPaint:
                SetFont(window, *e);
                break;
            case host::msg::kEraseBkgnd:
                if (FillBackground(window, *e)) return -1;
                break;
            case host::msg::kChar: {
                // Only typed characters are filtered: what is pasted passes as it is.
                const char c = static_cast<char>(wParam);
                if (e->m_pAllowedChars && c != 8 && (c == 0 || !std::strchr(e->m_pAllowedChars, c))) return 0;
                break;
            }
            default:
                break;
        }
    }
    return PassOn(kClassEdit, window, message, wParam, lParam);
}

intptr_t ListBoxProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    AttachClipper(window);
    PostAltKeys(message, wParam, lParam);
    MenuControl* e = ElementOf(window);
    if (message == host::msg::kKeyDown) {
        // The selection changes by mouse only; Delete removes a multiplayer saved game.
        if (g_pFrontEnd && g_pFrontEnd->Page() == kMultiplayerLoadPage && wParam == kKeyDelete)
            g_pFrontEnd->DeleteMultiplayerSavedGame(&window);
        return 0;
    }
    if (message == host::msg::kLbAddString && e) SetFont(window, *e);
    return PassOn(kClassListBox, window, message, wParam, lParam);
}

intptr_t StaticProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    AttachClipper(window);
    if (MenuControl* e = ElementOf(window)) {
        if (message == host::msg::kPaint) SetFont(window, *e);
        if (message == host::msg::kEraseBkgnd && FillBackground(window, *e)) return -1;
    }
    return PassOn(kClassStatic, window, message, wParam, lParam);
}

intptr_t ScrollBarProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    AttachClipper(window);
    PostAltKeys(message, wParam, lParam);
    if (MenuControl* e = ElementOf(window))
        if (message == host::msg::kEraseBkgnd && FillBackground(window, *e)) return -1;
    return PassOn(kClassScrollBar, window, message, wParam, lParam);
}

intptr_t CheckBoxProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    AttachClipper(window);
    PostAltKeys(message, wParam, lParam);
    if (MenuControl* e = ElementOf(window)) {
        if (message == host::msg::kEraseBkgnd) {
            if (e->m_BackgroundColour == kNoColour) return -1;
            FillBackground(window, *e);
            return -1;
        }
    }
    return PassOn(kClassCheckBox, window, message, wParam, lParam);
}

intptr_t ComboBoxProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    PostAltKeys(message, wParam, lParam);
    return PassOn(kClassComboBox, window, message, wParam, lParam);
}

host::WindowProc MenuProcedure(MenuClass cls) {
    switch (cls) {
        case kClassButton:
            return ButtonProc;
        case kClassEdit:
            return EditProc;
        case kClassListBox:
            return ListBoxProc;
        case kClassStatic:
            return StaticProc;
        case kClassScrollBar:
            return ScrollBarProc;
        case kClassCheckBox:
            return CheckBoxProc;
        case kClassComboBox:
            return ComboBoxProc;
        case kMenuClassCount:
            break;
    }
    return {};
}

void CFrontEnd::RestoreSurfaces() {
    if (!m_RestorePending) return;
    if (m_pBackground && m_pBackground->isLost() != host::DisplayResult::Ok && m_BackgroundReload)
        m_BackgroundReload();
    if (g_pDirectSound) {
        g_pDirectSound->RestoreAll();
        g_pDirectSound->ResumeAll();
    }
    if (g_pCDPlayer) g_pCDPlayer->Resume();
    if (m_pFaceSet) m_pFaceSet->RebuildPortraits(m_RemapTable.data());
    if (m_pMenuButtons) m_pMenuButtons->LoadRemapped(m_RemapTable.data());
    if (m_pFlags) m_pFlags->LoadRemapped(m_RemapTable.data());
    InvalidateElements();
    MixerSaveOriginal();
    MixerApplyGame();
    m_FadeInPending = true;
    m_RestorePending = false;
}
