// The member list window.
#include "ui/member_list.h"

#include <algorithm>
#include <cstdio>

#include "city/city.h"
#include "map/people.h"
#include "screens/face_set.h"
#include "screens/portrait.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "ui/list_box.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// Shows up to eight of the player's gangsters in a child list box, with the chosen one's portrait
// above it. OnCreate builds the list, copies the member pointers and makes a surface for the face.
// GetSelectedMember reads the list's selection and has ShowChoice repaint that surface when the
// choice has changed; Draw only copies the surface out. The pointers are not refreshed while the
// window is open, so after OnCreate they must pass StillMember before they are followed.
constexpr int32_t kPaper = 255;

// Packs a window index into the pointer argument of NotifyListener. The value is no address, so a
// receiver must cast it back and never follow it.
void* IndexObject(int32_t index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index)); }

}  // namespace

CMemberListWindow::CMemberListWindow(int32_t x, int32_t y, int32_t width, int32_t height)
    : CWindow(x, y, width, height) {
    m_bMovable = 1;
    m_bResizable = 0;
    m_bClickable = 1;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    Relayout();
}

CMemberListWindow::~CMemberListWindow() {
    if (m_pPortrait && g_pFaceSet) g_pFaceSet->ReleasePortrait(m_pPortrait);
}

void CMemberListWindow::OnCreate(host::Window*) {
    const int self = FindWindowIndex(this);
    m_nListIndex = CreateGameWindow(nullptr, 4, m_nX + 4, m_nY + 70, 0, 0, self);
    m_pList = dynamic_cast<CListBox*>(GetWindowAt(m_nListIndex));
    // A full window table leaves the window without its list.
    if (!m_pList) {
        // The -1 keeps OnClose from destroying a window that was never made. The size is what the
        // sizing further down gives for the narrowest list with no height: 70 + 8 by 0 + 72.
        m_nListIndex = -1;
        m_bEmpty = 1;
        SetClientSize(78, 72);
        return;
    }
    SetWindowListener(m_nListIndex, this);
    ListBoxStyle style;
    style.textColour = 136;
    style.borderWidth = 3;
    style.borderColour = 168;
    style.background = 251;
    style.fixed = 1;
    style.rows = 6;
    style.spareColour = 102;
    style.thumbColour = 102;
    style.hoverHighlight = 1;
    style.markedText = 0;
    style.markedBackground = 0;
    m_pList->Configure(style);

    m_nMemberCount = 0;
    CGangLeader* gang = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    if (gang)
        for (CGangster* g : gang->m_Gangsters) {
            if (m_nMemberCount >= 8) break;
            // Null entries are skipped without using up a slot, so row i of the list is
            // m_apMembers[i] and a selection can serve as an array index.
            if (g) m_apMembers[m_nMemberCount++] = g;
        }
    if (m_nMemberCount > 0) {
        m_pList->SetItemCount(m_nMemberCount);
        char text[128];
        for (int32_t i = 0; i < m_nMemberCount; ++i) {
            std::snprintf(text, sizeof text, "\"%s\" %s", m_apMembers[i]->GetNickname(), m_apMembers[i]->GetSurname());
            m_pList->SetItemText(i, text);
        }
    } else {
        m_pList->SetItemsFromText("None", 1, 0);
        // The placeholder row stands for nobody; with this flag GetSelectedMember returns null
        // without asking the list.
        m_bEmpty = 1;
    }
    m_pList->ScrollTo(0);
    int32_t w, h;
    m_pList->GetOuterSize(&w, &h);
    w = std::max(w, 70);
    // The list starts 70 below the client's top, which leaves room for the face, and 2 remain
    // under it: a list 50 high gives a client 122 high.
    SetClientSize(w + 8, h + 72);
    int32_t cx, cy;
    GetClientOrigin(&cx, &cy);
    host::Rect old{};
    // MoveBy takes a distance, so the list's present position is subtracted from the wanted one.
    m_pList->MoveBy(m_nX + 8 - m_pList->m_nX, cy + 70 - m_pList->m_nY, &old);
    int32_t pw, ph;
    GetClientSize(&pw, &ph);
    // The surface covers the whole client area, so it can only be made once the final size is set.
    // On failure it stays null, and the drawing methods check for that.
    if (g_pDisplayDevice && g_pDisplayDevice->CreateSurface(pw, ph, m_pPortraitSurface) && m_pPortraitSurface)
        FillSurfaceColour(m_pPortraitSurface.get(), pw, ph, kPaper);
    else
        m_pPortraitSurface.reset();
}

void CMemberListWindow::OnClose() {
    if (m_nListIndex >= 0) DestroyWindowAt(m_nListIndex);
    m_nListIndex = -1;
    m_pList = nullptr;
    if (m_pPortraitSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pPortraitSurface);
    m_pPortraitSurface.reset();
}

bool CMemberListWindow::StillMember(int32_t i) const {
    // The list outlives weeks on the map; a lieutenant who left the gang since may be freed,
    // so his pointer is only compared with the gang's own list, never followed.
    const CGangLeader* gang = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    if (!gang || i < 0 || i >= m_nMemberCount || !m_apMembers[i]) return false;
    for (const CGangster* g : gang->m_Gangsters)
        if (g == m_apMembers[i]) return true;
    return false;
}

// Swaps the held portrait for that of row m_nLastShown. The old one is released and the paper
// cleared first, so a row of -1 or a member who has left ends as blank paper with no portrait
// held.
void CMemberListWindow::ShowChoice() {
    if (m_pPortrait && g_pFaceSet) g_pFaceSet->ReleasePortrait(m_pPortrait);
    m_pPortrait = nullptr;
    ClearPortrait();
    if (!StillMember(m_nLastShown) || !g_pFaceSet) return;
    m_pPortrait = g_pFaceSet->AcquirePortrait(m_apMembers[m_nLastShown]);
    if (m_pPortrait && m_pPortraitSurface) {
        int32_t w, h;
        GetClientSize(&w, &h);
        m_pPortrait->Draw(m_pPortraitSurface.get(), 4, 4, host::Rect{0, 0, w, h});
    }
}

CGangster* CMemberListWindow::GetSelectedMember() {
    if (m_bEmpty || !m_pList) return nullptr;
    const int32_t choice = m_pList->GetSelection();
    if (choice < 0 || choice >= m_nMemberCount) return nullptr;
    // m_nLastShown starts at -1, so the first valid selection counts as a change and gets its face
    // drawn.
    if (choice != m_nLastShown) {
        m_nLastShown = choice;
        ShowChoice();
    }
    // Checked on every call, because a member can leave the gang while his row stays chosen.
    return StillMember(choice) ? m_apMembers[choice] : nullptr;
}

// Repaints even when the selection is the same, which GetSelectedMember would skip.
void CMemberListWindow::RefreshPortrait() {
    if (!m_pList) return;
    m_nLastShown = m_pList->GetSelection();
    ShowChoice();
}

// Only compares pointers, so the member passed in is never followed; without a match the list
// stays where it is.
void CMemberListWindow::SelectMember(const CGangster* member) {
    if (!m_pList) return;
    for (int32_t i = 0; i < m_nMemberCount; ++i)
        if (m_apMembers[i] == member) m_pList->ScrollTo(i);
}

void CMemberListWindow::ClearPortrait() {
    if (!m_pPortraitSurface) return;
    int32_t w, h;
    GetClientSize(&w, &h);
    FillSurfaceColour(m_pPortraitSurface.get(), w, h, kPaper);
}

// Passes the list's event 4 on under this window's own index, so the listener hears from this
// window and not from its child. Other events stop here.
int32_t CMemberListWindow::Notify(int32_t event, void*, int32_t) {
    if (event == 4) NotifyListener(4, IndexObject(FindWindowIndex(this)), 0);
    return 1;
}

void CMemberListWindow::CloseByBox() {
    PlayClickSound();
    m_bCloseRequest = 1;
    NotifyListener(1, IndexObject(FindWindowIndex(this)), 0);
}

void CMemberListWindow::CheckCloseBox() {
    if (HitTest() == kHitCloseBox) CloseByBox();
}

void CMemberListWindow::Update() {
    CWindow::Update();
    // The button state stays set while the mouse is held, so m_bCloseRequest keeps one press from
    // clicking and notifying again at each update.
    if (g_LeftButtonState && m_bHover && !m_bCloseRequest && HitTest() == kHitCloseBox) CloseByBox();
}

// The list is a window of its own and does not follow the base class's move, so it is shifted by
// the distance this window really went: from x 100 to 108 moves it by 8.
void CMemberListWindow::DragMove(int32_t mx, int32_t my) {
    if (!m_bMoving) return;
    const int32_t x0 = m_nX, y0 = m_nY;
    CWindow::DragMove(mx, my);
    if (!m_pList || (m_nX == x0 && m_nY == y0)) return;
    host::Rect old{};
    m_pList->MoveBy(m_nX - x0, m_nY - y0, &old);
    AddDirtyRect(old);
}

void CMemberListWindow::Draw() {
    DrawFrame();
    if (!m_pPortraitSurface || !g_pDisplayDevice) return;
    int32_t cx, cy, w, h;
    GetClientOrigin(&cx, &cy);
    GetClientSize(&w, &h);
    g_pDisplayDevice->BltFastToBack(m_pPortraitSurface.get(), cx, cy, 0, 0, w, h, m_rcClient);
}

void CMemberListWindow::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    if (m_pPortraitSurface && m_pPortraitSurface->isLost() != host::DisplayResult::Ok) {
        m_pPortraitSurface->restore();
        ClearPortrait();
        int32_t w, h;
        GetClientSize(&w, &h);
        // The portrait is still held, so it is drawn again over the fresh paper without going back
        // to the face set.
        if (m_pPortrait) m_pPortrait->Draw(m_pPortraitSurface.get(), 4, 4, host::Rect{0, 0, w, h});
    }
}
