// The text field.
#include "ui/text_field.h"

#include <algorithm>
#include <cstring>

#include "host/clock.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"

namespace {

// Runs a one-line text field whose characters, per-character widths, running x offsets and
// pre-drawn surface have to stay in step. Setup sizes them and must come before any typing; until
// then the null buffer makes the insert and delete methods return at once. Update takes typed
// characters, passes them through FilterChar and edits at the caret, shifting pixels rather than
// redrawing the line, then tells the listener. Draw copies the finished surface to the back buffer
// and adds the blinking caret. KeyboardTaken is shared between fields, while m_bHasKeyboard marks
// the one that holds it.
constexpr uint32_t kBlink = 500;
constexpr int32_t kTransparentKey = 254;
constexpr int32_t kBlankWidth = 4;
constexpr const char* kPlain = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr const char* kPunctuation = ",.?!\"$%&*()[]+-#></";

// The gap at 247 mirrors the gap at 215 among the capitals (215 + 32 = 247), so converting a
// letter there and back stays within the letter ranges.
bool IsSmallLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 224 && c <= 246) || (c >= 248 && c <= 254); }

// strchr also matches the terminating zero, so 0 passes this test. FilterChar then hands back that
// same 0, which still means nothing to insert.
bool Allowed(uint8_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c >= 192 ||
        c == 163)
        return true;
    return std::strchr(kPunctuation, c) != nullptr;
}

}  // namespace

bool IsCapitalLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 214) || (c >= 216 && c <= 222); }
bool IsNotCapitalLetter(uint8_t c) { return !IsCapitalLetter(c); }
uint8_t ToCapitalLetter(uint8_t c) { return IsSmallLetter(c) ? static_cast<uint8_t>(c - 32) : c; }
uint8_t ToSmallLetter(uint8_t c) { return IsCapitalLetter(c) ? static_cast<uint8_t>(c + 32) : c; }

CTextField::CTextField(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    m_bMovable = 0;
    m_bResizable = 0;
    m_bRightDragEnabled = 0;
    m_bClickable = 0;
    m_nIconStrip = 0;
    m_nTitleStyle = 3;
    m_nBorder = 1;
    m_nNextBlink = host::tickCount() + kBlink;
    m_pFont = GetCaptionFont();
    Relayout();
}

// Deleting again after OnClose is harmless, because OnClose leaves the three pointers null.
CTextField::~CTextField() {
    delete[] m_pBuffer;
    delete[] m_pOffsets;
    delete[] m_pWidths;
}

void CTextField::OnCreate(host::Window* mainWindow) { m_pWindow = mainWindow; }

void CTextField::OnClose() {
    delete[] m_pBuffer;
    delete[] m_pOffsets;
    delete[] m_pWidths;
    m_pBuffer = nullptr;
    m_pOffsets = nullptr;
    m_pWidths = nullptr;
    if (m_pSurface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pSurface);
    m_pSurface.reset();
    // The shared flag is cleared only by the field that holds it; otherwise closing an idle field
    // would take the keyboard from another one.
    if (m_bHasKeyboard) KeyboardTaken = 0;
    m_bHasKeyboard = 0;
}

void CTextField::Setup(const TextFieldStyle& style, CText* font) {
    if (font) m_pFont = font;
    m_nBorder = style.borderWidth;
    m_nBorderColour = style.borderColour;
    // Background 0 becomes the key colour 254, which fills the surface and is skipped when it is
    // drawn. Text in colour 254 would vanish in such a field too.
    m_bTransparent = style.background == 0;
    m_nBackground = m_bTransparent ? kTransparentKey : style.background;
    m_nTextColour = style.textColour;
    m_nFilter = style.filter;

    const int32_t length = style.text ? static_cast<int32_t>(std::strlen(style.text)) : 0;
    // The width is a minimum, not a cut: width 12 with "Save" gives capacity 12 and length 4,
    // while width 3 with "Save" gives 4 and 4. A null text with width 0 gives an empty field that
    // accepts nothing.
    m_nCapacity = style.width != 0 && length < style.width ? style.width : length;
    m_nLength = length;
    m_nCaret = std::clamp(style.caret, 0, m_nLength);
    delete[] m_pBuffer;
    m_pBuffer = new char[m_nCapacity + 1];
    std::memset(m_pBuffer, ' ', m_nCapacity);
    m_pBuffer[m_nCapacity] = 0;
    if (length) std::memcpy(m_pBuffer, style.text, length);

    // Name fields measure half blanks: they come out about half as wide.
    std::string measure(m_nCapacity, 'W');
    if (m_nFilter == 1)
        for (int32_t i = 0; i < m_nCapacity; i += 2) measure[i] = ' ';
    m_nSurfaceHeight = m_pFont ? m_pFont->GetLineHeight() : 0;
    m_nSurfaceWidth = m_pFont ? m_pFont->GetStringWidth(measure.c_str()) : 0;
    SetClientSize(m_nSurfaceWidth, m_nSurfaceHeight);

    delete[] m_pOffsets;
    delete[] m_pWidths;
    // One entry more than there are characters: entry i is the left edge of character i, and the
    // last entry is the right edge of the padded line.
    m_pOffsets = new uint16_t[m_nCapacity + 1];
    m_pWidths = new uint8_t[std::max(m_nCapacity, 1)];
    Measure();
    Render();
}

// Unlike Setup, this keeps the capacity and cuts longer text to it. The listener is not told. The
// text must not point into the field's own buffer, which is blanked before the copy is made.
void CTextField::SetText(const char* text) {
    if (!m_pBuffer) return;
    if (!text) text = "";
    std::memset(m_pBuffer, ' ', m_nCapacity);
    m_nLength = std::min<int32_t>(static_cast<int32_t>(std::strlen(text)), m_nCapacity);
    std::memcpy(m_pBuffer, text, m_nLength);
    Measure();
    Render();
    m_nCaret = m_nLength;
}

// The result is terminated even when it is cut: 12 characters read into a buffer of size 8 give 7
// and the zero. Without a buffer it is an empty string.
void CTextField::GetText(char* buffer, int32_t size) const {
    if (!buffer || size <= 0) return;
    const int32_t n = m_pBuffer ? std::min(m_nLength, size - 1) : 0;
    if (n > 0) std::memcpy(buffer, m_pBuffer, n);
    buffer[n] = 0;
}

// Does nothing while any field holds the keyboard, this one included; only a click in Update takes
// it over from another field. Characters typed earlier are dropped so that they do not land in
// this field.
void CTextField::TakeFocus() {
    if (KeyboardTaken) return;
    m_bHasKeyboard = 1;
    KeyboardTaken = 1;
    if (g_pInput) g_pInput->ClearTypedChars();
}

int32_t CTextField::ReleaseFocus() {
    if (!m_bHasKeyboard) return 0;
    m_bHasKeyboard = 0;
    KeyboardTaken = 0;
    return 1;
}

// Reading clears the value. Update stores each character before filtering it, so the owner can
// also see the 10 or 13 that ended the input.
uint8_t CTextField::TakeLastChar() {
    const uint8_t c = m_cLastChar;
    m_cLastChar = 0;
    return c;
}

// The listener gets the window index itself in the pointer argument, so it must be cast back to a
// number and not dereferenced.
void CTextField::Notify9() {
    // The padded buffer stays with the field: listeners read it through the window.
    NotifyListener(9, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(this))), 0);
}

void CTextField::SendText() { Notify9(); }

void CTextField::Measure() {
    for (int32_t i = 0; i < m_nCapacity; ++i) {
        const char one[2] = {m_pBuffer[i], 0};
        // Widths are stored in one byte, so they are capped at 255. InsertChar applies the same
        // cap, which keeps typed and preset text measured alike.
        m_pWidths[i] = static_cast<uint8_t>(m_pFont ? std::min(255, m_pFont->GetStringWidth(one)) : 0);
    }
    BuildOffsets();
}

// Widths 7, 5, 4 give offsets 0, 7, 12, 16. Must run after each change to the widths, since the
// caret, the clicks and the pixel shifts all read the offsets.
void CTextField::BuildOffsets() {
    m_pOffsets[0] = 0;
    for (int32_t i = 0; i < m_nCapacity; ++i) m_pOffsets[i + 1] = static_cast<uint16_t>(m_pOffsets[i] + m_pWidths[i]);
}

// Creates the surface on first use and redraws the whole padded line. After a failed creation the
// pointer stays null, so the next call tries again; meanwhile the text can still be edited, as the
// pixel helpers skip a missing surface.
void CTextField::Render() {
    if (!g_pDisplayDevice || m_nSurfaceWidth <= 0 || m_nSurfaceHeight <= 0) return;
    if (!m_pSurface) {
        if (!g_pDisplayDevice->CreateSurface(m_nSurfaceWidth, m_nSurfaceHeight, m_pSurface) || !m_pSurface) {
            m_pSurface.reset();
            return;
        }
        if (m_bTransparent) g_pDisplayDevice->SetColourKey(m_pSurface.get(), kTransparentKey);
    }
    FillSurfaceColour(m_pSurface.get(), m_nSurfaceWidth, m_nSurfaceHeight, m_nBackground);
    if (m_pFont && m_pBuffer) m_pFont->DrawString(m_pSurface.get(), m_pBuffer, 0, 0, m_nBackground, m_nTextColour, 0);
}

void CTextField::RenderText(host::Window*) {
    if (m_pSurface) m_pSurface->restore();
    Render();
}

void CTextField::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    if (m_pSurface && m_pSurface->isLost() != host::DisplayResult::Ok) {
        // Render follows in both cases: it repaints the restored surface or, with the pointer
        // dropped, creates a new one.
        if (m_pSurface->restore() != host::DisplayResult::Ok) m_pSurface.reset();
        Render();
    }
}

void CTextField::CopySurfaceRect(int32_t x, int32_t y, host::Surface* surface, const host::Rect& rect) {
    if (!surface || !g_pDisplayDevice || rect.empty()) return;
    // Going through a temporary surface lets the source and target rectangles overlap.
    SurfacePtr temp;
    if (!g_pDisplayDevice->CreateSurface(rect.width(), rect.height(), temp) || !temp) return;
    if (temp->bltFast(0, 0, *surface, &rect, 0) == host::DisplayResult::Ok) surface->bltFast(x, y, *temp, nullptr, 0);
    g_pDisplayDevice->ReleaseSurface(temp);
}

// Moves the pixel columns [from, to) of the text surface by `by` (either way), clipped to it.
void CTextField::ShiftPixels(int32_t from, int32_t to, int32_t by) {
    if (!m_pSurface || !g_pDisplayDevice || by == 0) return;
    CDisplayDevice::LockedBits bits;
    if (!g_pDisplayDevice->LockSurface(m_pSurface.get(), bits, true)) return;
    from = std::clamp(from, 0, bits.width);
    to = std::clamp(to, from, bits.width);
    const int32_t dest = std::clamp(from + by, 0, bits.width);
    const int32_t n = std::min(to - from, bits.width - dest);
    if (n > 0)
        for (int32_t row = 0; row < bits.height; ++row) {
            uint8_t* line = bits.bits + static_cast<ptrdiff_t>(row) * bits.pitch;
            // Source and target overlap within the row, which memcpy does not allow.
            std::memmove(line + dest, line + from, n);
        }
    g_pDisplayDevice->UnlockSurface(m_pSurface.get());
}

void CTextField::FillStrip(int32_t x, int32_t width) {
    if (!m_pSurface || width <= 0) return;
    const host::Rect r = host::intersect(host::Rect{x, 0, x + width, m_nSurfaceHeight},
                                         host::Rect{0, 0, m_nSurfaceWidth, m_nSurfaceHeight});
    if (!r.empty()) m_pSurface->colourFill(&r, static_cast<uint32_t>(m_nBackground));
}

uint8_t CTextField::FilterChar(uint8_t c) const {
    // A character test replaces the filter altogether, so the capitals of the names filter are not
    // applied either.
    if (m_pCharTest) return c != 0 && m_pCharTest(c) ? c : 0;
    if (m_nFilter == 1) {
        // A word starts at the beginning or after a blank, judged at the caret: typing "anna LEE"
        // gives "Anna Lee".
        const bool wordStart = m_nCaret == 0 || m_pBuffer[m_nCaret - 1] == ' ';
        c = wordStart ? ToCapitalLetter(c) : ToSmallLetter(c);
    } else if (m_nFilter == 2) {
        // Zero is tested first because strchr would find it at the end of the string.
        if (c == 0 || !std::strchr(kPlain, c)) return 0;
    }
    return Allowed(c) ? c : 0;
}

void CTextField::InsertChar(uint8_t c) {
    if (!m_pBuffer || m_nLength >= m_nCapacity) return;
    const char one[2] = {static_cast<char>(c), 0};
    const int32_t cw = m_pFont ? std::min(255, m_pFont->GetStringWidth(one)) : 0;
    const int32_t x = m_pOffsets[m_nCaret];
    // The pixels move while the offsets still describe the old line; once BuildOffsets has run,
    // the old positions are gone. Drawing the character then fills the gap.
    ShiftPixels(x, m_pOffsets[m_nCapacity], cw);
    if (m_pSurface && m_pFont) m_pFont->DrawString(m_pSurface.get(), one, x, 0, m_nBackground, m_nTextColour, 0);
    // Runs from the end so that each cell is copied before it is overwritten. The cell that drops
    // off is padding, because a full field has already returned.
    for (int32_t i = m_nCapacity - 1; i > m_nCaret; --i) {
        m_pBuffer[i] = m_pBuffer[i - 1];
        m_pWidths[i] = m_pWidths[i - 1];
    }
    m_pBuffer[m_nCaret] = static_cast<char>(c);
    m_pWidths[m_nCaret] = static_cast<uint8_t>(cw);
    BuildOffsets();
    if (m_nCaret < m_nCapacity) ++m_nCaret;
    ++m_nLength;
}

void CTextField::DeleteBack() {
    if (!m_pBuffer || m_nCaret == 0) return;
    const int32_t dw = m_pWidths[m_nCaret - 1];
    // With widths 7, 5, 4 and the caret at 2, the removed width is 5 and the columns from 12 on
    // move to 7.
    ShiftPixels(m_pOffsets[m_nCaret], m_pOffsets[m_nCapacity], -dw);
    --m_nCaret;
    for (int32_t i = m_nCaret; i < m_nCapacity - 1; ++i) {
        m_pBuffer[i] = m_pBuffer[i + 1];
        m_pWidths[i] = m_pWidths[i + 1];
    }
    m_pBuffer[m_nCapacity - 1] = ' ';
    m_pWidths[m_nCapacity - 1] = kBlankWidth;
    BuildOffsets();
    m_nLength = std::max(0, m_nLength - 1);
    // Uses the new offsets and length. If the field was full, the columns freed by the shift lie
    // right behind the shortened text and would still show the old last character.
    FillStrip(m_pOffsets[m_nLength], dw);
}

void CTextField::DeleteForward() {
    // The caret may stand at the end of the text, where only padding follows; removing that would
    // make the length wrong.
    if (!m_pBuffer || m_nLength == 0 || m_nCaret >= m_nLength) return;
    const int32_t dw = m_pWidths[m_nCaret];
    ShiftPixels(m_pOffsets[m_nCaret + 1], m_pOffsets[m_nCapacity], -dw);
    for (int32_t i = m_nCaret; i < m_nCapacity - 1; ++i) {
        m_pBuffer[i] = m_pBuffer[i + 1];
        m_pWidths[i] = m_pWidths[i + 1];
    }
    m_pBuffer[m_nCapacity - 1] = ' ';
    m_pWidths[m_nCapacity - 1] = kBlankWidth;
    BuildOffsets();
    --m_nLength;
    FillStrip(m_pOffsets[m_nLength], dw);
}

void CTextField::Update() {
    CWindow::Update();
    uint8_t c = 0;
    // The conditions are checked again for each character, so a listener that takes the focus away
    // or closes the field during Notify9 ends the loop.
    while (m_bHasKeyboard && m_pBuffer && g_pInput && g_pInput->GetTypedChar(&c)) {
        m_cLastChar = c;
        m_bCaretVisible = 1;
        m_nNextBlink = host::tickCount() + kBlink;
        // Either line-end code gives up the keyboard and stops reading, so characters typed after
        // it are not inserted here.
        if (c == 10 || c == 13) {
            ReleaseFocus();
            break;
        }
        // The codes from 128 to 137 handled here move the caret or delete. After 8 and 137 the
        // listener is told even if there was nothing to remove, so it must not assume that the
        // text changed.
        switch (c) {
            case 131:
                if (m_nCaret > 0) --m_nCaret;
                break;
            case 132:
                if (m_nCaret < m_nLength && m_nCaret < m_nCapacity) ++m_nCaret;
                break;
            case 128:
                m_nCaret = 0;
                break;
            case 133:
                m_nCaret = m_nLength;
                break;
            case 8:
                DeleteBack();
                Notify9();
                break;
            case 137:
                DeleteForward();
                Notify9();
                break;
            default:
                // Control codes are dropped before the filter, so not even a character test can
                // let them in.
                if (c < 32) break;
                if (const uint8_t f = FilterChar(c)) {
                    InsertChar(f);
                    Notify9();
                }
                break;
        }
    }

    // Tests the button state and not a press, so while it is held over the text the caret follows
    // the mouse and typed characters are discarded.
    if (!g_LeftButtonState || MouseCaptured || !m_bHover || !m_pBuffer || HitTest() != kHitClient) return;
    if (KeyboardTaken && !m_bHasKeyboard) ReleaseAllTextFocus();
    if (g_pInput) g_pInput->ClearTypedChars();
    KeyboardTaken = 1;
    m_bHasKeyboard = 1;
    const int32_t px = MouseX - m_nX - FrameLeft();
    // Finds the first character edge at or right of the mouse: with offsets 0, 7, 12, 16 and the
    // mouse at 9 the caret becomes 2, behind the character clicked. A click in the padding goes to
    // the end of the text.
    int32_t i = 0;
    while (i < m_nCapacity && m_pOffsets[i] < px) ++i;
    m_nCaret = std::min(i, m_nLength);
}

void CTextField::Draw() {
    DrawFrame();
    if (!m_pSurface || !g_pDisplayDevice) return;
    int32_t ox, oy;
    GetClientOrigin(&ox, &oy);
    const host::Rect screen{0, 0, ScreenWidth, ScreenHeight};
    if (m_bTransparent)
        g_pDisplayDevice->BltFastToBackKeyedClipped(m_pSurface.get(), ox, oy, 0, 0, m_nSurfaceWidth, m_nSurfaceHeight,
                                                    screen);
    else
        g_pDisplayDevice->BltFastToBack(m_pSurface.get(), ox, oy, 0, 0, m_nSurfaceWidth, m_nSurfaceHeight, screen);
    if (!m_bHasKeyboard) return;
    const uint32_t now = host::tickCount();
    // The signed difference keeps the blink working when the tick counter wraps round to zero.
    if (static_cast<int32_t>(now - m_nNextBlink) > 0) {
        m_nNextBlink = now + kBlink;
        m_bCaretVisible = !m_bCaretVisible;
    }
    if (!m_bCaretVisible) return;
    // The caret is two pixels wide and ends at the character edge: origin 100 and offset 12 put it
    // on columns 110 and 111. At position 0 it starts at the origin instead, to stay inside the
    // field.
    const int32_t x = m_nCaret > 0 ? ox + m_pOffsets[m_nCaret] - 2 : ox;
    const host::Rect caret = host::intersect(host::Rect{x, oy, x + 2, oy + m_nSurfaceHeight}, screen);
    if (!caret.empty()) g_pDisplayDevice->FillRect(caret.left, caret.top, caret.width(), caret.height(), m_nTextColour);
}
