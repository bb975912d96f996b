// The faces of the owner-drawn buttons, the small fills they are made of, the page palette built
// from a background bitmap, and the menu fonts.
#include <cmath>
#include <cstdlib>

#include "frontend/front_end.h"
#include "host/controls.h"
#include "shell/bmp.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

// Shared by every button rather than kept per button: 0 means the next draw request is answered
// with another paint request, 1 means it is drawn. A request from a second button in between
// therefore takes the turn, and the first one asks again.
int32_t DrawAlternation = 0;

namespace {

// The bounds handed to the sprite drawing; Fill clips to the real size of the primary surface
// instead.
constexpr host::Rect kScreen{0, 0, 640, 480};

// A colour fill of the primary surface (right and bottom exclusive), waiting until it is done.
void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    if (!g_pDisplayDevice || !g_pDisplayDevice->GetPrimary()) return;
    host::Surface* primary = g_pDisplayDevice->GetPrimary();
    host::Rect r = host::intersect(
        host::Rect{left, top, right, bottom},
        host::Rect{0, 0, static_cast<int32_t>(primary->width()), static_cast<int32_t>(primary->height())});
    if (r.empty()) return;
    primary->colourFill(&r, colour);
}

// Rounds towards minus infinity where plain division rounds towards zero: 3 gives 1, but -3 gives
// -2 rather than -1. Negative values arise when a caption is larger than its button.
int32_t HalfDown(int32_t v) {
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

}  // namespace

// Here right and bottom are the last pixels drawn, hence the + 1 in the calls to Fill. For 0, 0,
// 9, 4 the top strip covers x 0 to 8, the right strip adds the corner at x 9, and the bottom strip
// covers x 0 to 9 at y 4.
void CFrontEnd::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    Fill(left, top, right, top + 1, colour);
    Fill(left, bottom, right + 1, bottom + 1, colour);
    Fill(left, top, left + 1, bottom, colour);
    Fill(right, top, right + 1, bottom, colour);
}

void CFrontEnd::FillBox(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    Fill(left, top, right + 1, bottom + 1, colour);
}

void CFrontEnd::VerticalLine(int32_t x, int32_t top, int32_t bottom, uint8_t colour) {
    Fill(x, top, x + 1, bottom + 1, colour);
}

void CFrontEnd::HorizontalLine(int32_t y, int32_t left, int32_t right, uint8_t colour) {
    Fill(left, y, right + 1, y + 1, colour);
}

// Paints the face straight onto the primary surface, then the caption through the item's device
// context, so the text lands on top. The clipper follows the button while it is painted and goes
// to the main window at the end. The result is 1 on every path.
intptr_t CFrontEnd::DrawButton(host::Window* mainWindow, const host::DrawItem* item) {
    if (!item || !item->item) return 1;
    host::Window* button = item->item;
    std::shared_ptr<host::Clipper> clipper = g_pDisplayDevice ? g_pDisplayDevice->clipper : nullptr;
    if (clipper) clipper->setWindow(button);

    // Each visible draw is preceded by one request that only asks for another paint.
    if (!DrawAlternation) {
        DrawAlternation = 1;
        host::invalidateRect(*button, nullptr, false);
        return 1;
    }
    DrawAlternation = 0;

    // The fills and sprites need positions on the primary surface, so the window rectangle
    // supplies the offsets L and T.
    const host::Rect r = host::windowRect(*button);
    const int32_t L = r.left, T = r.top, W = r.width(), H = r.height();
    MenuControl* e = FindElement(button);
    // For a window with no element, or one of another kind, no face or caption is drawn, but the
    // clipper still goes to the main window below.
    if (e && e->m_Kind == kMenuButton) {
        // Positions relative to the button, both ends included.
        auto box = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) { FillBox(L + x0, T + y0, L + x1, T + y1, c); };
        auto ring = [&](int32_t in, uint8_t c) { FrameRect(L + in, T + in, L + W - 1 - in, T + H - 1 - in, c); };
        auto sprite = [&](int32_t n, int32_t dx, int32_t dy) {
            if (n != -1 && m_pMenuButtons) m_pMenuButtons->DrawClipped(L + dx, T + dy, n, kScreen);
        };
        // The frame is two pixels thick at the right and bottom. With W = 100 it takes columns 0,
        // 98 and 99, the highlight column 1 and the shadow column 97, which leaves columns 2 to 96
        // for the face.
        auto bevel = [&] {
            ring(0, e->m_FrameIndex);
            box(W - 2, 1, W - 2, H - 2, e->m_FrameIndex);
            box(1, H - 2, W - 2, H - 2, e->m_FrameIndex);
            box(1, 1, W - 3, 1, e->m_HighlightIndex);
            box(1, 2, 1, H - 3, e->m_HighlightIndex);
            box(2, H - 3, W - 4, H - 3, e->m_ShadowIndex);
            box(W - 3, 2, W - 3, H - 3, e->m_ShadowIndex);
        };
        const bool selected = (item->itemState & host::msg::kOdsSelected) != 0;
        const bool disabled = (item->itemState & host::msg::kOdsDisabled) != 0;
        // Selected is tested first, so a button that is both selected and disabled gets the
        // pressed face.
        if (selected) {
            // A pressed sprite marks a button whose sprites are the whole face, placed at 0, 0
            // without a drawn frame. Otherwise the normal sprite moves from 1, 1 to 2, 2 while
            // pressed.
            if (e->m_PressedFrame != -1) {
                sprite(e->m_PressedFrame, 0, 0);
            } else {
                ring(0, e->m_FrameIndex);
                ring(1, e->m_ShadowIndex);
                if (e->m_NormalFrame != -1) sprite(e->m_NormalFrame, 2, 2);
                else box(2, 2, W - 3, H - 3, e->m_BackgroundIndex);
            }
        } else if (disabled) {
            if (e->m_DisabledFrame != -1 && e->m_PressedFrame != -1) {
                sprite(e->m_DisabledFrame, 0, 0);
            } else if (e->m_DisabledFrame != -1) {
                ring(0, e->m_FrameIndex);
                ring(1, e->m_ShadowIndex);
                sprite(e->m_DisabledFrame, 2, 2);
            } else {
                bevel();
                // A button with a normal sprite but no disabled one shows a plain area in the
                // shadow colour instead of its picture.
                box(2, 2, W - 4, H - 4, e->m_NormalFrame == -1 ? e->m_BackgroundIndex : e->m_ShadowIndex);
            }
        } else if (e->m_PressedFrame != -1) {
            sprite(e->m_NormalFrame, 0, 0);
        } else {
            bevel();
            if (e->m_NormalFrame != -1) sprite(e->m_NormalFrame, 1, 1);
            else box(2, 2, W - 4, H - 4, e->m_BackgroundIndex);
        }

        // The caption, centred with both halves taken downwards, one pixel up and left unless
        // pressed (the pressed face looks pushed in).
        if (item->dc) {
            // Text positions are relative to the button, unlike those of the fills. With W = 101
            // and a text 50 wide, x is 25 when pressed and 24 otherwise.
            host::DeviceContext& dc = *item->dc;
            host::Font* old = host::selectFont(dc, e->m_pFont);
            const std::string text = host::windowTitle(*button);
            const host::Point size = host::getTextExtent(dc, text);
            host::setBkMode(dc, host::BkMode::Transparent);
            host::setTextColor(dc, e->m_TextColour);
            int32_t x = HalfDown(W - size.x), y = HalfDown(H - size.y);
            if (!selected) {
                --x;
                --y;
            }
            host::textOut(dc, x, y, text);
            // The element's font belongs to the front end, so it must not stay selected in the
            // caller's context.
            host::selectFont(dc, old);
        }
        if (item->itemState & host::msg::kOdsFocus) FrameRect(L + 5, T + 5, L + W - 6, T + H - 6, e->m_FrameIndex);
    }
    if (clipper) clipper->setWindow(mainWindow);
    return 1;
}

// Without a bitmap the current palette stays as it is. Otherwise this replaces the palette and
// refills m_RemapTable, which RestoreSurfaces later uses to reload the portraits, buttons and
// flags.
host::GdiPalette* CFrontEnd::BuildPalette(host::Window* window, CBMP* bitmap) {
    if (!bitmap) return m_pPalette.get();
    // The system palette as it is with the bitmap's palette realised.
    host::PaletteEntries system{};
    {
        host::DeviceContextPtr dc = host::getDC(window);
        bitmap->RealizePalette(*dc);
        // Must be read between realising and restoring, as it would otherwise miss the bitmap's
        // colours.
        system = host::systemPaletteEntries();
        bitmap->RestorePalette(*dc);
    }
    host::PaletteEntry colours[256];
    bitmap->GetPalette(colours);
    {
        const host::GdiPalette temporary(0x300, system.data(), 256);
        // Entry i becomes the system palette index whose colour is closest to the bitmap's colour
        // i, so pixels can be translated by a table lookup.
        for (int i = 0; i < 256; ++i)
            m_RemapTable[i] = static_cast<uint8_t>(
                temporary.nearestIndex(host::rgb(colours[i].red, colours[i].green, colours[i].blue)));
    }
    m_PagePalette = system;
    auto block = std::make_unique<CPaletteBlock>();
    block->m_Version = 0x300;
    block->m_Entries.assign(m_PagePalette.begin(), m_PagePalette.end());
    m_pPaletteBlock = std::move(block);
    m_pPalette = host::createPalette(m_pPaletteBlock->m_Version, m_pPaletteBlock->m_Entries.data(),
                                     static_cast<uint32_t>(m_pPaletteBlock->m_Entries.size()));
    return m_pPalette.get();
}

// The answer is an index into the page palette once one is built, so indices obtained before
// BuildPalette replaces it may stand for other colours afterwards.
uint8_t CFrontEnd::NearestColour(host::ColorRef colour) const {
    if (m_pPalette) return static_cast<uint8_t>(m_pPalette->nearestIndex(colour));
    return host::nearestIndex(host::systemPaletteEntries(), colour);
}

// An 8 by 8 bitmap of one byte per pixel, all holding the same palette index, makes the brush
// paint exactly that index. The result is null if the bitmap can't be created.
std::unique_ptr<host::Brush> CFrontEnd::CreateColourBrush(host::ColorRef colour) const {
    uint8_t pixels[64];
    std::fill(std::begin(pixels), std::end(pixels), NearestColour(colour));
    std::unique_ptr<host::GdiBitmap> bitmap = host::createBitmap(8, 8, 1, 8, pixels);
    return bitmap ? host::createPatternBrush(*bitmap) : nullptr;
}

// Height and width are in tenths of a point. The attribute bits are 1 bold, 2 italic, 4 underline
// and 8 strikeout. A null dc borrows the screen's until the function returns.
std::unique_ptr<host::Font> CreateMenuFont(host::DeviceContext* dc, const char* faceName, int32_t height,
                                           int32_t width, int32_t attributes, int32_t fixedResolution) {
    host::DeviceContextPtr own;
    if (!dc) {
        own = host::getDC(nullptr);
        dc = own.get();
    }
    const int32_t saved = host::saveDC(*dc);
    // World transforms need the advanced mode, so it is set before the reset. With both origins at
    // zero, the conversion below scales a size without shifting it.
    host::setGraphicsMode(*dc, host::GraphicsMode::Advanced);
    host::resetWorldTransform(*dc);
    host::setViewportOrg(*dc, 0, 0);
    host::setWindowOrg(*dc, 0, 0);

    double xDpi = 96.0, yDpi = 96.0;
    if (!fixedResolution) {
        const int32_t mmX = host::getDeviceCaps(*dc, host::caps::kHorzSize);
        const int32_t mmY = host::getDeviceCaps(*dc, host::caps::kVertSize);
        // Pixels per inch from the reported size: 1024 pixels over 320 mm give about 81. A size of
        // zero keeps 96.
        if (mmX > 0) xDpi = 25.4 * host::getDeviceCaps(*dc, host::caps::kHorzRes) / mmX;
        if (mmY > 0) yDpi = 25.4 * host::getDeviceCaps(*dc, host::caps::kVertRes) / mmY;
    }
    const host::Point point = host::deviceToLogical(
        *dc, host::Point{static_cast<int32_t>(width * xDpi / 72), static_cast<int32_t>(height * yDpi / 72)});

    host::LogFont lf;
    // Negative asks for the character height rather than the cell height. At 96 dpi with one
    // logical unit per pixel, 100 becomes 133 and then -13.
    lf.height = -static_cast<int32_t>(std::abs(point.y) / 10.0 + 0.5);
    lf.weight = (attributes & 1) ? 700 : 0;
    lf.italic = (attributes & 2) ? 1 : 0;
    lf.underline = (attributes & 4) ? 1 : 0;
    lf.strikeOut = (attributes & 8) ? 1 : 0;
    lf.faceName = faceName ? faceName : "";
    std::unique_ptr<host::Font> font = host::createFont(lf);
    // The first font is made to measure its average character width, which is then scaled by the
    // ratio of width to height; equal values keep the natural proportions. Width 0 keeps the first
    // font, and the test of point.y avoids a division by zero.
    if (width != 0 && point.y != 0) {
        host::Font* old = host::selectFont(*dc, font.get());
        const host::TextMetrics metrics = host::getTextMetrics(*dc);
        // The font has to be deselected before it is destroyed on the next line.
        host::selectFont(*dc, old);
        font.reset();
        lf.width = static_cast<int32_t>(std::abs(point.x) / static_cast<double>(std::abs(point.y)) *
                                            metrics.aveCharWidth +
                                        0.5);
        font = host::createFont(lf);
    }
    host::restoreDC(*dc, saved);
    return font;
}

// Sizes of 10 and 8 points at a fixed 96 dpi, so the text does not vary with the physical size the
// display reports.
void CFrontEnd::CreateFonts() {
    host::DeviceContextPtr dc = host::getDC(m_pMainWindow);
    m_pLargeFont = CreateMenuFont(dc.get(), "Arial", 100, 100, 0, 1);
    m_pSmallFont = CreateMenuFont(dc.get(), "Arial", 80, 80, 0, 1);
}
