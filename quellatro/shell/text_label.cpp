#include "shell/text_label.h"

#include <cstring>

#include "shell/shell_globals.h"
#include "shell/text.h"

namespace {
// Widening by 10 columns at a time always ends: this bounds it for a text no width can hold.
constexpr int32_t kWidestLayout = 1 << 15;
constexpr int32_t kGiveUp = 9999;
}  // namespace

CTextLabel::CTextLabel(const char* t, int32_t f, int32_t c, const host::Rect& box) : font(InterfaceFont) {
    SetText(t, f, c, box);
}

CTextLabel::CTextLabel(const char* t, CText* fnt, const host::Rect& box) : font(fnt) { SetText(t, 0, 0, box); }

CTextLabel::CTextLabel(const char* t, CText* fnt, int32_t f, int32_t c, const host::Rect& box) : font(fnt) {
    SetText(t, f, c, box);
}

CTextLabel::CTextLabel(CText* fnt) : font(fnt) {}

CTextLabel::~CTextLabel() { Free(); }

int32_t CTextLabel::SetText(const char* t, int32_t f, int32_t c, const host::Rect& box) {
    return Set(t, f, c, box, false);
}

int32_t CTextLabel::SetTextCentred(const char* t, int32_t f, int32_t c, const host::Rect& box) {
    Set(t, f, c, box, true);
    return box.right;
}

int32_t CTextLabel::Set(const char* t, int32_t f, int32_t c, const host::Rect& box, bool centred) {
    const char* newText = t ? t : "";
    bool changed = false;
    if (!text || *text != newText) {
        text = newText;
        changed = true;
    }
    if (f != fill || c != colour || box.left != left || box.top != top || box.right != right || box.bottom != bottom)
        changed = true;
    fill = f;
    colour = c;
    left = box.left;
    top = box.top;
    right = box.right;
    bottom = box.bottom;
    if (!changed || !font) return 0;

    int32_t width = right;
    const int32_t textWidth = font->GetStringWidth(text->c_str());
    if (centred) centreOffset = textWidth > right ? 0 : (right - textWidth) / 2;
    if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(surface);
    surface.reset();
    auto measure = [&] {
        font->SetMargins(left, width);
        font->SetCursor(0, 0);
        font->SetLineStep(0);
        return font->MeasureWrapped(text->c_str());
    };
    height = measure();
    while (height == kGiveUp && width < left + kWidestLayout) {
        width += 10;
        height = measure();
    }
    if (height == kGiveUp) height = font->GetLineHeight();
    if (height == font->GetLineHeight() && textWidth + 10 < width) width = textWidth + 10;
    renderWidth = width;
    return Render();
}

int32_t CTextLabel::Render() {
    if (height == 0 || !font || !text || !g_pDisplayDevice) return 0;
    const int32_t surfaceWidth = renderWidth - left;
    if (!surface) {
        if (!g_pDisplayDevice->CreateSurface(surfaceWidth, height, surface)) return 0;
        {
            host::CriticalSectionLock hold(g_pDisplayDevice->lock);
            surface->colourFill(nullptr, static_cast<uint32_t>(Background()));
        }
        // Every label drawn through the colour key gets the key, so its blit never fails
        // for want of one.
        if (!Opaque()) g_pDisplayDevice->SetColourKey(surface.get(), 0);
    }
    // The text starts at the surface's left edge whatever the box's left edge is.
    font->SetMargins(0, surfaceWidth);
    font->SetCursor(0, 0);
    font->SetLineStep(0);
    font->SetSurface(surface.get());
    const int32_t result = font->WriteWrapped(text->c_str(), fill, colour);
    font->SetSurface(nullptr);
    return result;
}

void CTextLabel::Draw(int32_t x, int32_t y) {
    if (!surface || !g_pDisplayDevice) return;
    const host::Rect screen{0, 0, ScreenWidth, ScreenHeight};
    const int32_t w = renderWidth - left;
    if (Opaque())
        g_pDisplayDevice->BltFastToBack(surface.get(), x + centreOffset, y, 0, 0, w, height, screen);
    else
        g_pDisplayDevice->BltFastToBackKeyedClipped(surface.get(), x + centreOffset, y, 0, 0, w, height, screen);
}

int32_t CTextLabel::Redraw() {
    if (!surface || surface->isLost() != host::DisplayResult::SurfaceLost || !g_pDisplayDevice) return 0;
    if (surface->restore() != host::DisplayResult::Ok) {
        g_pDisplayDevice->ReleaseSurface(surface);
        surface.reset();
    } else {
        host::CriticalSectionLock hold(g_pDisplayDevice->lock);
        surface->colourFill(nullptr, static_cast<uint32_t>(Background()));
    }
    return Render();
}

void CTextLabel::Free() {
    text.reset();
    if (surface && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(surface);
    surface.reset();
}
