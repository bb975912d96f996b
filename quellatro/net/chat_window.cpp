// The in-game chat window: its children, labels and the hand-over of lines to the session.
#include "net/chat_window.h"

#include <algorithm>
#include <cstring>

#include "net/net_session.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "ui/list_box.h"
#include "ui/mouse_pointer.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"

namespace {

// Shows the chat lines of the network session and sends what the player types. OnCreate builds a
// scroll list, four labels and an input field. Update then runs the window: it passes a finished
// line to the session, copies history and recipients when the session's change flags are set, and
// checks for closing. Session data is used there under WorldLock. The list and field are windows
// of their own, while the labels are drawn by Draw at screen positions that DragMove has to keep
// up to date.
constexpr int kScanTab = 15;
constexpr int32_t kHitCloseIcon = 408;
constexpr int32_t kLabelText = 253, kLabelEmpty = 134;
// Room for 32 characters, the width given to the input field, and the closing zero.
constexpr int32_t kSendBufferSize = 33;

}  // namespace

// Sets only the frame's behaviour; the children wait for OnCreate. Relayout comes last so that it
// works with the border and title values set here.
CChatWindow::CChatWindow(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    // Framed like a message box.
    m_bMovable = 1;
    m_bResizable = 0;
    m_bRightDragEnabled = 0;
    m_bClickable = 1;
    m_nIconStrip = 0;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    Relayout();
}

CChatWindow::~CChatWindow() {
    // Covers a window destroyed without OnClose; after OnClose the pointer is null and this does
    // nothing.
    delete[] m_pSendBuffer;
}

void CChatWindow::OnCreate(host::Window*) {
    // Without a font, a line height of 10 and a width of 256 stand in.
    const int32_t h = InterfaceFont ? InterfaceFont->GetLineHeight() : 10;
    const int32_t w = InterfaceFont ? InterfaceFont->GetStringWidth("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX") : 256;
    m_nLabelWidth = w;
    m_nLabelHeight = h;
    // Eleven text lines: four labels, one input line and six list rows, with 34 pixels for the
    // gaps. With h = 10 the height is 144, the field starts at 50 and the list at 66.
    SetClientSize(w + 8, 11 * h + 34);
    int32_t cx, cy;
    GetClientOrigin(&cx, &cy);
    const int self = FindWindowIndex(this);

    m_nListIndex = CreateGameWindow(nullptr, 9, m_nX + 4, cy + 5 * h + 16, w, 0, self);
    // The cast gives null for a missing window or one of another type, and the later code tests
    // the pointer before use.
    m_pList = dynamic_cast<CScrollList*>(GetWindowAt(m_nListIndex));
    if (m_pList) {
        m_pList->Configure(ListBoxStyle{134, 2, 247, 253, 1, 6, 134, 147, 0, 0, 0});
        // All 20 rows exist from the start, so Update only has to replace their texts.
        m_pList->SetItemCount(20);
        // w + 8 with its scroll column.
        m_pList->EnsureTextWidth(std::max(1, w + 8 - m_pList->ArrowWidth()));
        for (int i = 0; i < 20; ++i) m_pList->SetItemText(i, "");
        m_pList->ScrollTo(0);
    } else {
        m_nListIndex = -1;
    }

    for (int i = 0; i < 4; ++i) {
        m_pLabels[i] = std::make_unique<CTextLabel>("", kLabelEmpty, kLabelText, host::Rect{0, 0, w, h});
        m_anLabelX[i] = cx + 2;
        // With h = 10 the labels start 2, 14, 26 and 38 pixels below the client origin.
        m_anLabelY[i] = cy + 2 + i * (h + 2);
    }

    m_nFieldIndex = CreateGameWindow(nullptr, 5, cx + 2, cy + 4 * h + 10, 0, 0, self);
    m_pField = dynamic_cast<CTextField*>(GetWindowAt(m_nFieldIndex));
    if (m_pField) {
        TextFieldStyle style;
        style.textColour = 31;
        style.borderWidth = 2;
        style.borderColour = 247;
        style.background = 253;
        style.width = 32;
        m_pField->Setup(style, nullptr);
        m_pField->TakeFocus();
        m_pField->SetText("");
    } else {
        m_nFieldIndex = -1;
    }

    // The list settles its own outer width from its text and scroll column, so the window is
    // fitted to it once it is known.
    if (m_pList) {
        int32_t lw, lh;
        m_pList->GetOuterSize(&lw, &lh);
        SetClientSize(lw, 11 * h + 34);
    }
    // Frees a buffer left from an earlier OnCreate; the new one starts zeroed.
    delete[] m_pSendBuffer;
    m_pSendBuffer = new char[kSendBufferSize]();
    SetCaption("Chat", 255, 0);
}

void CChatWindow::Update() {
    CWindow::Update();
    CNetSession* session = g_pNetSession;
    // What is typed here goes out as it stands: the field takes any printable character.
    if (m_pField && m_pField->TakeLastChar() == 13) {
        // The text is copied out before the field is emptied. Without a session the line is simply
        // dropped.
        m_pField->GetText(m_pSendBuffer, kSendBufferSize);
        m_pField->SetText("");
        if (session) {
            host::CriticalSectionLock hold(WorldLock);
            session->SendChatToRecipient(m_pSendBuffer);
        }
        m_pField->TakeFocus();
    }
    if (session && session->m_bChatHistoryChanged) {
        {
            // The inner block ends the lock before the window is brought to the front. The flag is
            // cleared under the same lock that covers the copying.
            host::CriticalSectionLock hold(WorldLock);
            if (m_pList) {
                for (int i = 0; i < CNetSession::kChatLines; ++i)
                    m_pList->SetItemText(i,
                                         i < session->m_nChatLines ? session->m_ChatHistory[i].c_str() : "");
                // The newest line is the sixth row shown.
                m_pList->ScrollTo(std::max(0, session->m_nChatLines - 6));
            }
            session->m_bChatHistoryChanged = 0;
        }
        BringWindowToFront(FindWindowIndex(this));
    }
    // The names fetched by UpdateRecipientLabels are pointers supplied by the session, so the lock
    // is held until the labels are set.
    if (session && session->m_bChatRecipientsChanged) {
        host::CriticalSectionLock hold(WorldLock);
        UpdateRecipientLabels();
        session->m_bChatRecipientsChanged = 0;
    }
    // Once closing is requested, the listener is not notified again.
    if (m_bCloseRequest) return;
    const int32_t hit = m_bHover && !MouseCaptured && g_LeftButtonState ? HitTest() : kHitNone;
    if (KeyStateTable[kScanTab] || hit == kHitCloseBox || hit == kHitCloseIcon) {
        m_bCloseRequest = 1;
        NotifyListener(1, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(this))), 0);
    }
}

// Slots 0 to 2 are the other players and slot 3 is the recipient.
void CChatWindow::UpdateRecipientLabels() {
    CNetSession* session = g_pNetSession;
    if (!session) return;
    const char* names[4] = {};
    session->GetChatLabelColours(names, m_anColours);
    static const char* const kForms[3] = {"F9  - %s", "F10 - %s", "F11 - %s"};
    char text[96];
    for (int i = 0; i < 4; ++i) {
        if (i < 3) {
            if (names[i])
                std::snprintf(text, sizeof text, kForms[i], names[i]);
            else
                text[0] = 0;
        } else {
            // No recipient name means the line goes to everybody.
            std::snprintf(text, sizeof text, "Send to %s", names[3] ? names[3] : "all");
        }
        // The range test guards the index into kGangColours. A named player with colour 2 gets
        // 227; colour -1 or a missing name gives the empty label's fill.
        const int32_t fill =
            m_anColours[i] >= 0 && m_anColours[i] < 4 && (i == 3 ? names[3] != nullptr : names[i] != nullptr)
                ? kGangColours[m_anColours[i]]
                : kLabelEmpty;
        if (m_pLabels[i])
            m_pLabels[i]->SetText(text, fill, kLabelText, host::Rect{0, 0, m_nLabelWidth, m_nLabelHeight});
    }
    InvalidateAll(0);
}

void CChatWindow::Draw() {
    DrawFrame();
    if (!g_pDisplayDevice) return;
    int32_t ox, oy, w, h;
    GetClientOrigin(&ox, &oy);
    GetClientSize(&w, &h);
    g_pDisplayDevice->FillRect(ox, oy, w, h, 253);
    for (int i = 0; i < 4; ++i)
        if (m_pLabels[i]) m_pLabels[i]->Draw(m_anLabelX[i], m_anLabelY[i]);
}

void CChatWindow::DragMove(int32_t mx, int32_t my) {
    if (!m_bMoving) return;
    // The base class decides how far the window really goes, so the shift is measured from its
    // position before and after: from x 100 to 112 gives dx = 12.
    const int32_t x0 = m_nX, y0 = m_nY;
    CWindow::DragMove(mx, my);
    const int32_t dx = m_nX - x0, dy = m_nY - y0;
    if (!dx && !dy) return;
    host::Rect old{};
    if (m_pList) {
        // The child reports the rectangle it left, which has to be repainted.
        m_pList->MoveBy(dx, dy, &old);
        AddDirtyRect(old);
    }
    if (m_pField) {
        m_pField->MoveBy(dx, dy, &old);
        AddDirtyRect(old);
    }
    for (int i = 0; i < 4; ++i) {
        m_anLabelX[i] += dx;
        m_anLabelY[i] += dy;
    }
}

void CChatWindow::OnShow() {
    if (m_nListIndex >= 0) ShowWindowAt(m_nListIndex);
    if (m_nFieldIndex >= 0) ShowWindowAt(m_nFieldIndex);
}

void CChatWindow::OnClose() {
    if (m_nListIndex >= 0) DestroyWindowAt(m_nListIndex);
    if (m_nFieldIndex >= 0) DestroyWindowAt(m_nFieldIndex);
    // With -1 and null here, a later OnShow, DragMove or Update passes over the destroyed
    // children. The labels are not windows and stay.
    m_nListIndex = m_nFieldIndex = -1;
    m_pList = nullptr;
    m_pField = nullptr;
    delete[] m_pSendBuffer;
    m_pSendBuffer = nullptr;
}
