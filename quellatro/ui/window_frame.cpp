// The window base's drawing: the sprite frame or plain border, the caption band, the icon strip
// with its pressed and "on" images, and the caption's own surface.
#include <algorithm>
#include <cstring>

#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "ui/mouse_pointer.h"
#include "ui/window.h"
#include "ui/window_manager.h"

// Draws what windows share, the frame with its caption and the icon strip, and keeps the caption
// as a ready-made surface. SetCaption stores a copy of the text and has RenderCaption paint it;
// DrawFrame then merely copies that surface into the title band. DrawFrame also sets the client
// origin and height from the frame measures it draws with. Two look-up functions turn an icon
// strip and an icon number into a sheet frame, with -1 for no image; icons sit 24 pixels apart.
int32_t TopLeftFrameForStyle(int32_t style) {
    switch (style) {
        case 0:
            return 16;
        case 1:
            return 0;
        case 2:
            return 17;
        default:
            return 18;
    }
}

// Icons count from 0, and -1 means the icon has no pressed image. In strip 2, n = 7 gives frame
// 16, n = 3 gives -1 and n = 8 gives frame 20.
int32_t PressedIconFrame(int32_t strip, int32_t n) {
    if (n < 0) return -1;
    switch (strip) {
        case 1:
            return (n <= 9 && n != 4) ? n + 9 : -1;
        case 2:
            if (n <= 2 || (n >= 4 && n <= 7)) return n + 9;
            return (n >= 8 && n <= 17) ? n + 12 : -1;
        case 3:
            if (n <= 1 || (n >= 3 && n <= 7)) return n + 9;
            return (n >= 8 && n <= 17) ? n + 12 : -1;
        case 4:
            return n <= 3 ? n + 30 : -1;
        case 5:
            return n + 38;
        case 8:
            return n <= 2 ? n + 72 : -1;
        case 82:
            return n <= 3 ? n + 49 : -1;
        default:
            return -1;
    }
}

// Returns the slot along with the frame, because a slot can have a second image under a higher
// number. In strip 8, n = 1 is frame 73 in slot 1, and n = 4 is frame 76 in the same slot.
TitleIconImage TitleIconFrame(int32_t strip, int32_t n) {
    switch (strip) {
        case 1:
            if (n == 4) return {-1, n};
            return {n <= 9 ? n + 9 : n - 1, n};
        case 2:
            if (n == 3) return {-1, n};
            if (n <= 7) return {n + 9, n};
            return {n <= 17 ? n + 12 : n - 1, n};
        case 3:
            if (n == 2) return {-1, n};
            if (n <= 7) return {n + 9, n};
            return {n <= 17 ? n + 12 : n - 1, n};
        case 4:
            if (n <= 4) return {n + 30, n};
            if (n <= 9) return {n + 28, n - 5};
            return {n - 1, n};
        case 5:
            return {n + 38, n};
        case 7:
            if (n <= 3) return {n + 64, n};
            if (n <= 7) return {n + 64, n - 4};
            return {n - 1, n};
        case 8:
            if (n <= 2) return {n + 72, n};
            if (n <= 5) return {n + 72, n - 3};
            return {n - 1, n};
        case 82:
            // Strip 82 is numbered from 1 here: n = 1 gives frame 49 in slot 0, n = 9 gives frame
            // 57 in slot 0 again, and n = 17 gives frame 82 in slot 4.
            if (n <= 8) return {n + 48, n - 1};
            if (n <= 16) return {n + 48, n - 9};
            if (n <= 22) return {n + 65, n - 13};
            return {n - 1, n - 1};
        default:
            return {-1, n};
    }
}

namespace {

host::Rect Screen() { return host::Rect{0, 0, ScreenWidth, ScreenHeight}; }

}  // namespace

void CWindow::DrawFrame() {
    const int32_t L = FrameLeft(), T = FrameTop(), S = StripHeight();
    const int32_t x = m_nX, y = m_nY, w = m_nWidth, h = m_nHeight;
    CSpriteSet* frames = GetFrameSheet();
    // A negative border selects the sprite frame, a positive one a plain border of that width, and
    // 0 draws neither.
    if (m_nBorder >= 0) {
        if (g_pDisplayDevice && m_nBorder > 0)
            g_pDisplayDevice->DrawFrame(host::Rect{x, y, x + w + 2 * m_nBorder, y + h + 2 * m_nBorder}, m_nBorderColour,
                                        m_nBorder);
    } else if (frames) {
        host::Rect clip = Screen();
        const int32_t topLeft = TopLeftFrameForStyle(m_nTitleStyle);
        frames->Draw(x, y, topLeft, clip);
        frames->Draw(x + L + w - 32, y, 1, clip);
        frames->Draw(x, y + T + h - 32, 5, clip);
        frames->Draw(x + L + w - 32, y + T + h - 32, 6, clip);
        // The corner fills the last 32 pixels, so an even height needs one piece fewer. For h =
        // 128 the last k is 2 and the pieces end at 96, where the corner starts; for h = 100 they
        // overlap the corner, which starts at 68.
        const int32_t sides = h % 32 == 0 ? h / 32 - 2 : h / 32 - 1;
        for (int32_t k = 0; k <= sides; ++k) {
            frames->Draw(x, y + T + 32 * k, 3, clip);
            frames->Draw(x + L + w, y + T + 32 * k, 4, clip);
        }
        // The last tile may run into the right corners, so the clip now stops where they start.
        // For w = 300 that tile covers 256 to 288 and is cut at 268.
        clip.right = std::min<int32_t>(x + L + w - 32, ScreenWidth);
        const int32_t tiles = w % 32 == 0 ? w / 32 - 3 : w / 32 - 2;
        for (int32_t i = 0; i <= tiles; ++i) {
            if (i > 0) frames->Draw(x + L + 32 + 32 * i, y, 2, clip);
            frames->Draw(x + L + 32 + 32 * i, y + T + h, 7, clip);
        }
        // The caption band starts inside the top-left piece, past its title boxes.
        if (m_pCaptionSurface && g_pDisplayDevice) {
            const host::Rect band = host::intersect(
                host::Rect{x + frames->GetWidth(topLeft) - 41, y, x + L + w, y + T}, Screen());
            // In a band from 100 to 300, a caption 80 wide starts at 100 for alignment 1, at 220
            // for 2 and at 160 otherwise.
            int32_t cx;
            // A caption wider than its band keeps its beginning: its end is cut instead.
            if (m_nCaptionAlign == 1 || m_nCaptionWidth > band.width())
                cx = band.left;
            else if (m_nCaptionAlign == 2)
                cx = band.right - m_nCaptionWidth;
            else
                cx = band.left + (band.width() - m_nCaptionWidth) / 2;
            const int32_t lineHeight = GetCaptionFont() ? GetCaptionFont()->GetLineHeight() : m_nCaptionHeight;
            const int32_t cy = y + (T - lineHeight) / 2 + 2;
            if (!band.empty())
                g_pDisplayDevice->BltFastToBackKeyedClipped(m_pCaptionSurface.get(), cx, cy, 0, 0, m_nCaptionWidth,
                                                            m_nCaptionHeight, band);
        }
    }

    CSpriteSet* icons = GetIconSheet();
    // Strip numbers are one above their sheet frame, which leaves 0 free to mean no strip.
    if (m_nIconStrip && icons) {
        const host::Rect clip{0, 0, m_rcClient.right, ScreenHeight};
        icons->Draw(x + L, y + T, m_nIconStrip - 1, clip);
        const int32_t stripWidth = icons->GetWidth(m_nIconStrip - 1);
        const int32_t last = w % 32 == 0 ? w / 32 - 1 : w / 32;
        // The division rounds down, so the filler starts at or before the end of the strip image
        // and leaves no gap; the clip cuts the last piece.
        for (int32_t k = stripWidth / 32; k <= last; ++k) icons->Draw(x + L + 32 * k, y + T, 8, clip);
    }
    m_nClientX = x + L;
    m_nClientY = y + T + S;
    m_nClientHeight = h - S;

    // The icon number, 0 to 31, is the hit code less kHitIcon.
    if (icons && m_nHit >= kHitIcon && m_nHit <= kHitIcon + 31 && g_LeftButtonState && m_bHover && !MouseCaptured) {
        const int32_t n = m_nHit - kHitIcon;
        const int32_t frame = PressedIconFrame(m_nIconStrip, n);
        if (frame >= 0) icons->Draw(x + L + 24 * n, y + T, frame, host::Rect{0, 0, m_rcClient.right, ScreenHeight});
    }
}

// Draws at the slot TitleIconFrame returns, which for a second image differs from the number in
// the hit code.
void CWindow::DrawTitleIcon(int32_t hit) {
    CSpriteSet* icons = GetIconSheet();
    if (!icons) return;
    const TitleIconImage image = TitleIconFrame(m_nIconStrip, hit - kHitIcon);
    if (image.frame < 0) return;
    icons->Draw(m_nX + FrameLeft() + 24 * image.slot, m_nY + FrameTop(), image.frame,
                host::Rect{0, 0, m_rcClient.right, ScreenHeight});
}

void CWindow::DrawIconMarker(int32_t hit) {
    CSpriteSet* icons = GetIconSheet();
    if (!icons) return;
    icons->Draw(m_nX + FrameLeft() + 24 * (hit - kHitIcon), m_nY + FrameTop(), 78,
                host::Rect{0, 0, m_rcClient.right, ScreenHeight});
}

// Caption -----------------------------------------------------------------------------------

int32_t CWindow::SetCaption(const char* text, int32_t colour, int32_t align) {
    if (!text) return 0;
    // The same text is not rendered again, and the colour and alignment passed with it are not
    // taken over. The test also catches a call with m_pszCaption itself, which would otherwise be
    // deleted before the copy.
    if (m_pszCaption && std::strcmp(m_pszCaption, text) == 0) return 1;
    delete[] m_pszCaption;
    const size_t n = std::strlen(text);
    m_pszCaption = new char[n + 1];
    std::memcpy(m_pszCaption, text, n + 1);
    m_nCaptionColour = colour;
    m_nCaptionAlign = align;
    RenderCaption(GetMainWindowHandle());
    return 1;
}

void CWindow::RenderCaption(host::Window*) {
    CText* font = GetCaptionFont();
    if (!m_pszCaption || !font || !g_pDisplayDevice) return;
    // An empty caption still gets a surface at least one pixel wide.
    m_nCaptionWidth = std::max(font->GetStringWidth(m_pszCaption), 1);
    m_nCaptionHeight = std::max(font->GetLineHeight(), 1);
    if (m_pCaptionSurface) g_pDisplayDevice->ReleaseSurface(m_pCaptionSurface);
    if (!g_pDisplayDevice->CreateSurface(m_nCaptionWidth, m_nCaptionHeight, m_pCaptionSurface)) return;
    g_pDisplayDevice->SetColourKey(m_pCaptionSurface.get(), 0);
    // The fill uses the key colour and must come before the text, so that pixels the letters leave
    // bare stay transparent when DrawFrame copies the surface.
    FillSurfaceColour(m_pCaptionSurface.get(), m_nCaptionWidth, m_nCaptionHeight, 0);
    font->DrawString(m_pCaptionSurface.get(), m_pszCaption, 0, 0, 0, m_nCaptionColour, 0);
    ++m_nCaptionRenders;
}

// Paints the caption again from the stored text; a window without a caption surface is left alone.
void CWindow::ResetSurfaces(host::Window* mainWindow) {
    if (m_pCaptionSurface) RenderCaption(mainWindow);
}
