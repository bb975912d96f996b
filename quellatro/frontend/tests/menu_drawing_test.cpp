// The button faces by state and frames, checked by pixels on the headless screen; the caption's
// place, the focus ring, the draw alternation, the page palette and the menu fonts.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "datakit/quellatro/bmp_file.h"
#include "menu_fixture.h"

namespace {

// Draws menu buttons in chosen states and compares single pixels with the colours or sprite pixels
// expected there. The ButtonFaces fixture turns the test colours into palette indices once, and
// its Draw helper calls the front end's DrawButton directly, with the alternation set so that the
// call really draws. A typical test creates a button, pumps its first paints away, fills the
// screen with index 77, draws, and then reads pixels back relative to the button's corner. The
// last two tests use the plain MenuScreen fixture and cover the page palette with its remap table,
// and the values of the menu fonts.
constexpr host::ColorRef kText = host::rgb(255, 255, 255);
constexpr host::ColorRef kDrawHighlight = host::rgb(250, 120, 110);
constexpr host::ColorRef kDrawShadow = host::rgb(130, 170, 255);
constexpr host::ColorRef kDrawFrame = host::rgb(10, 10, 10);
constexpr host::ColorRef kSwatch = host::rgb(140, 230, 130);
// Button size and its place on the screen. Probes are written relative to the button, so its last
// column is W - 1 = 127 and its last row H - 1 = 23.
constexpr int32_t W = 128, H = 24, L = 200, T = 200;

// Holds what the face tests share: the palette indices of frame, shadow, highlight and swatch
// colour, and the menu sprites used as reference. A probe can then compare a screen index directly
// with one of these members.
class ButtonFaces : public MenuScreen {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the lines below already use the front end.
        MenuScreen::SetUp();
        m_paintPage = false;
        CFrontEnd& fe = *m_frontEnd;
        F = fe.NearestColour(kDrawFrame);
        S = fe.NearestColour(kDrawShadow);
        Hl = fe.NearestColour(kDrawHighlight);
        B = fe.NearestColour(kSwatch);
        // 77 is the index the screen is filled with before a draw. If two of the five were equal,
        // a probe could pass on the wrong colour; a failed assertion in SetUp keeps the test body
        // from running.
        ASSERT_EQ((std::set<uint8_t>{F, S, Hl, B, 77}).size(), 5u) << "the colours are told apart";
        m_sprites = datakit::quellatro::menuButtonSprites();
    }

    /// Draws the button once in the state given (the alternation already past its request).
    void Draw(host::Window* button, uint32_t state) {
        host::DeviceContextPtr dc = host::getDC(button);
        host::DrawItem item;
        item.item = button;
        item.dc = dc.get();
        item.itemState = state;
        item.rect = host::Rect{0, 0, W, H};
        // Set before each draw, because a call that finds 0 only asks for another paint, and a
        // call that draws puts the value back to 0.
        DrawAlternation = 1;
        m_frontEnd->DrawButton(m_window, &item);
    }
    uint8_t At(int32_t x, int32_t y) { return Pixel(L + x, T + y); }
    /// Pixel (x, y) of menu-button sprite n as the page shows it.
    uint8_t Sprite(int n, int x, int y) { return m_frontEnd->RemapTable()[m_sprites[n].at(x, y)]; }

    uint8_t F = 0, S = 0, Hl = 0, B = 0;
    std::vector<datakit::quellatro::SprSprite> m_sprites;
};

enum Kind { Standard, Swatch, FrameOnly, SpriteButton };

TEST_F(ButtonFaces, EveryRowOfTheFaceTable) {
    const uint32_t kSel = host::msg::kOdsSelected, kDis = host::msg::kOdsDisabled;
    struct Probe {
        int x, y;
        // Sprite 0 cannot be named this way, since 0 is read as a palette index.
        int expect;  // an index; -1..-99 names sprite -expect at (sx, sy)
        int sx = 0, sy = 0;
    };
    struct Case {
        const char* name;
        Kind kind;
        uint32_t state;
        std::vector<Probe> probes;
    };
    // Any letter other than F, S or H gives the swatch index B.
    auto idx = [&](char c) -> int { return c == 'F' ? F : c == 'S' ? S : c == 'H' ? Hl : B; };
    // The probe at 5, 5 reveals where a frame was placed: finding sprite pixel 4, 4 there means it
    // starts at 1, 1, and finding 3, 3 means it starts at 2, 2. Sprite buttons show pixel 7, 9 at
    // 7, 9 in both the normal and the disabled state, so they have no offset.
    const std::vector<Case> cases = {
        // The raised bevel and the normal frame at 1, 1 (it covers the bevel's inner light edges).
        {"standard normal", Standard, 0,
         {{0, 0, idx('F')}, {W - 1, H - 1, idx('F')}, {W - 2, 5, idx('F')}, {5, H - 2, idx('F')},
          {5, 5, -9, 4, 4}, {1, 1, -9, 0, 0}}},
        // Two rings and the normal frame pushed in to 2, 2.
        {"standard pressed", Standard, kSel, {{0, 0, idx('F')}, {1, 1, idx('S')}, {1, 5, idx('S')}, {5, 5, -9, 3, 3}}},
        // The disabled frame inside the two rings, without the bevel.
        {"standard disabled", Standard, kDis, {{0, 0, idx('F')}, {5, 1, idx('S')}, {1, 5, idx('S')}, {5, 5, -12, 3, 3}}},
        {"pressed wins over disabled", Standard, kSel | kDis, {{1, 1, idx('S')}, {5, 5, -9, 3, 3}}},
        // A swatch: the bevel around its colour, columns 2..W-4.
        {"swatch normal", Swatch, 0,
         {{0, 0, idx('F')}, {5, 1, idx('H')}, {1, 5, idx('H')}, {5, H - 3, idx('S')}, {W - 3, 5, idx('S')},
          {W - 2, 5, idx('F')}, {2, 2, idx('B')}, {W - 4, H - 4, idx('B')}}},
        // Pressed: the two rings around the same colour, columns 2..W-3.
        {"swatch pressed", Swatch, kSel,
         {{0, 0, idx('F')}, {1, 1, idx('S')}, {W - 2, 5, idx('S')}, {W - 3, H - 3, idx('B')}, {2, 2, idx('B')}}},
        {"swatch disabled", Swatch, kDis, {{5, 1, idx('H')}, {W - 3, 5, idx('S')}, {W - 4, H - 4, idx('B')}}},
        // A frame button without a disabled frame: the bevel and the shadow colour inside.
        {"frame disabled", FrameOnly, kDis, {{0, 0, idx('F')}, {5, 1, idx('H')}, {5, 5, idx('S')}, {W - 4, H - 4, idx('S')}}},
        {"frame normal", FrameOnly, 0, {{0, 0, idx('F')}, {5, 5, -9, 4, 4}}},
        // With a pressed frame every state is one sprite at 0, 0.
        {"sprite normal", SpriteButton, 0, {{0, 0, -9, 0, 0}, {7, 9, -9, 7, 9}}},
        {"sprite pressed", SpriteButton, kSel, {{0, 0, -2, 0, 0}, {W - 1, H - 1, -2, W - 1, H - 1}}},
        {"sprite disabled", SpriteButton, kDis, {{0, 0, -12, 0, 0}, {7, 9, -12, 7, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrontEnd& fe = *m_frontEnd;
        // Removes the button of the previous case, as all cases place theirs at the same spot.
        fe.ClearElements();
        host::Window* button = nullptr;
        switch (c.kind) {
            case Standard:
                button = fe.CreateButton("", L, T, W, H, kText, kDrawHighlight, kDrawShadow, kDrawFrame, fe.LargeFont(), 9, 12);
                break;
            case Swatch:
                button = fe.CreateSwatchButton("", L, T, W, H, kText, kSwatch, kDrawHighlight, kDrawShadow, kDrawFrame, fe.LargeFont());
                break;
            case FrameOnly:
                button = fe.CreateFrameButton("", L, T, W, H, kText, kDrawHighlight, kDrawShadow, kDrawFrame, fe.LargeFont(), 9);
                break;
            case SpriteButton:
                button = fe.CreateSpriteButton("", L, T, W, H, kText, fe.LargeFont(), 9, 2, 12);
                break;
        }
        // Lets the paints caused by creating the button run now; otherwise they could land on the
        // filled screen later.
        Pump();
        FillScreen(77);
        Draw(button, c.state);
        for (const Probe& p : c.probes) {
            // A negative expectation is turned into a sprite number, so -12 with 3, 3 means pixel
            // 3, 3 of sprite 12 after remapping.
            const int want = p.expect >= 0 ? p.expect : Sprite(-p.expect, p.sx, p.sy);
            EXPECT_EQ(At(p.x, p.y), want) << p.x << "," << p.y;
        }
        // One pixel diagonally outside the top left corner and one outside the bottom right must
        // keep the fill.
        EXPECT_EQ(Pixel(L - 1, T - 1), 77) << "nothing outside the button";
        EXPECT_EQ(Pixel(L + W, T + H), 77);
    }
}

TEST_F(ButtonFaces, AStandardDisabledButtonShowsTheRingsAndItsDisabledFrameWithoutTheBevel) {
    CFrontEnd& fe = *m_frontEnd;
    host::Window* button = fe.CreateButton("", L, T, W, H, kText, kDrawHighlight, kDrawShadow, kDrawFrame, fe.LargeFont(), 9, 12);
    Pump();
    FillScreen(77);
    Draw(button, host::msg::kOdsDisabled);
    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(At(x, 0), F);
        EXPECT_EQ(At(x, H - 1), F);
    }
    // Row 1 is in the shadow colour along its whole length, from column 1 to 126. A raised bevel
    // would show the highlight colour in this row.
    for (int x = 1; x < W - 1; ++x) EXPECT_EQ(At(x, 1), S) << x;
    // Compares the full inside of the two rings, columns 2 to 125 and rows 2 to 21, with sprite 12
    // shifted by 2. The assertion ends the test at the first wrong pixel instead of reporting up
    // to 2480 of them.
    for (int y = 2; y < H - 2; ++y)
        for (int x = 2; x < W - 2 && x - 2 < 125; ++x) ASSERT_EQ(At(x, y), Sprite(12, x - 2, y - 2)) << x << "," << y;
}

TEST_F(ButtonFaces, CaptionsAreCentredRoundingDownAndPushedInWhenPressed) {
    CFrontEnd& fe = *m_frontEnd;
    const char* caption = "Start Game";
    host::Window* button = fe.CreateSwatchButton(caption, L, T, W, H, kText, kSwatch, kDrawHighlight, kDrawShadow, kDrawFrame,
                                                 fe.LargeFont());
    Pump();
    const uint8_t ink = fe.NearestColour(kText);
    // Finds the smallest rectangle around the pixels in the caption's colour. Right and bottom lie
    // one past the last such pixel, as in the other rectangles here.
    auto inkBox = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        // Starts inside out, so the first ink pixel sets all four sides. If no ink is found, the
        // rectangle stays that way.
        host::Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(x, y) == ink) box = host::Rect{std::min(box.left, x), std::min(box.top, y),
                                                          std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        return box;
    };
    // Where the font puts its ink relative to the pen.
    FillScreen(77);
    host::DeviceContextPtr dc = host::getDC(m_window);
    host::selectFont(*dc, fe.LargeFont());
    host::setBkMode(*dc, host::BkMode::Transparent);
    host::setTextColor(*dc, kText);
    // The caption is drawn once with the pen at 10, 10, so reference.left - 10 is the gap between
    // the pen and the first ink. The checks below use that gap because the font need not put ink
    // right at the pen.
    host::textOut(*dc, 10, 10, caption);
    const host::Rect reference = inkBox(0, 0, 300, 60);
    const host::Point size = host::getTextExtent(*dc, caption);
    // With positive values integer division rounds down: a text 71 wide would give (128 - 71) / 2
    // = 28.
    const int32_t x = (W - size.x) / 2, y = (H - size.y) / 2;  // both positive here

    FillScreen(77);
    Draw(button, 0);
    host::Rect normal = inkBox(L, T, L + W, T + H);
    // A button that is not pressed has its caption one pixel left of and above the centred place;
    // pressing moves it one right and one down, which is exactly x, y.
    EXPECT_EQ(normal.left, L + x - 1 + reference.left - 10);
    EXPECT_EQ(normal.top, T + y - 1 + reference.top - 10);
    FillScreen(77);
    Draw(button, host::msg::kOdsSelected);
    host::Rect pressed = inkBox(L, T, L + W, T + H);
    EXPECT_EQ(pressed.left, normal.left + 1);
    EXPECT_EQ(pressed.top, normal.top + 1);

    // A caption wider than its button starts left of it; the button's context clips it.
    fe.ClearElements();
    // The button is only 40 wide, so half the difference between its width and the caption's is
    // negative and the text starts outside the button.
    host::Window* narrow = fe.CreateSwatchButton("A caption far too wide", L, T, 40, H, kText, kSwatch, kDrawHighlight,
                                                 kDrawShadow, kDrawFrame, fe.LargeFont());
    Pump();
    FillScreen(77);
    host::DeviceContextPtr ndc = host::getDC(narrow);
    host::DrawItem item;
    item.item = narrow;
    item.dc = ndc.get();
    DrawAlternation = 1;
    fe.DrawButton(m_window, &item);
    // Searches 50 pixels beyond both sides of the button, so that ink outside it would be found
    // and move the rectangle's edges past L or L + 40.
    const host::Rect clipped = inkBox(L - 50, T, L + 90, T + H);
    EXPECT_GE(clipped.left, L);
    EXPECT_LE(clipped.right, L + 40);
    // Ink this close to the edge shows that the text was cut off there, not moved to fit inside
    // the button.
    EXPECT_LT(clipped.left, L + 3) << "the ink runs into the left edge";
}

TEST_F(ButtonFaces, TheFocusRingSitsFivePixelsInAfterTheCaption) {
    CFrontEnd& fe = *m_frontEnd;
    host::Window* button = fe.CreateSwatchButton("", L, T, W, H, kText, kSwatch, kDrawHighlight, kDrawShadow, kDrawFrame,
                                                 fe.LargeFont());
    Pump();
    FillScreen(77);
    // The caption is empty, so the frame colour at these places can come only from the ring.
    Draw(button, host::msg::kOdsFocus);
    for (int x = 5; x <= W - 6; ++x) {
        EXPECT_EQ(At(x, 5), F);
        EXPECT_EQ(At(x, H - 6), F);
    }
    for (int y = 5; y <= H - 6; ++y) {
        EXPECT_EQ(At(5, y), F);
        EXPECT_EQ(At(W - 6, y), F);
    }
    // The pixels just inside and just outside the left side still have the swatch colour, so the
    // ring is one pixel thick.
    EXPECT_EQ(At(6, 6), B);
    EXPECT_EQ(At(4, 6), B);
}

// DrawAlternation is one value shared by all buttons: a draw at 0 invalidates the button and sets
// 1, a draw at 1 paints it and sets 0. With two buttons, a may ask and b then use up the 1 by
// painting; a is still invalid, so it asks again and paints on the following turn. In either order
// both end up painted.
TEST_F(ButtonFaces, TheFirstDrawOnlyAsksForAnotherPaintAndTwoButtonsBothEndUpDrawn) {
    CFrontEnd& fe = *m_frontEnd;
    host::Window* a = fe.CreateSwatchButton("", L, T, W, H, kText, kSwatch, kDrawHighlight, kDrawShadow, kDrawFrame, fe.LargeFont());
    host::Window* b = fe.CreateSwatchButton("", L, T + 40, W, H, kText, kSwatch, kDrawHighlight, kDrawShadow, kDrawFrame,
                                            fe.LargeFont());
    Pump();
    FillScreen(77);
    host::DeviceContextPtr dc = host::getDC(a);
    host::DrawItem item;
    item.item = a;
    item.dc = dc.get();
    DrawAlternation = 0;
    // Both kinds of call return 1, so the result does not tell whether anything was drawn.
    EXPECT_EQ(fe.DrawButton(m_window, &item), 1);
    EXPECT_EQ(At(0, 0), 77) << "nothing drawn";
    host::Rect update;
    EXPECT_TRUE(host::getUpdateRect(*a, update)) << "another paint asked for";
    EXPECT_EQ(DrawAlternation, 1);
    EXPECT_EQ(fe.DrawButton(m_window, &item), 1);
    EXPECT_EQ(At(0, 0), F);
    EXPECT_EQ(DrawAlternation, 0);

    // The alternation is back at 0 at this point, so the two buttons start with a request and not
    // with a drawing.
    FillScreen(77);
    host::invalidateRect(*a, nullptr, false);
    host::invalidateRect(*b, nullptr, false);
    Pump();
    EXPECT_EQ(At(0, 0), F);
    EXPECT_EQ(Pixel(L, T + 40), F);
    // No update region may be left over, or the buttons would go on asking for paints without end.
    EXPECT_FALSE(host::anyUpdateRegion(*m_window));
    EXPECT_EQ(m_device->clipper->window(), m_window) << "the clipper is the main window's again";
}

TEST_F(MenuScreen, BuildPaletteGivesTheRemapTableAndThePagePalette) {
    datakit::quellatro::BmpPicture picture;
    picture.width = 4;
    picture.height = 4;
    // All pixels are 0, because only the palette of the picture matters to this test.
    picture.pixels.assign(16, 0);
    for (int i = 0; i < 256; ++i)
        picture.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
    // Red equals the index in the formula above, so the colours are all different until this line
    // makes 20 a copy of 10.
    picture.palette[20] = picture.palette[10];  // two entries of one colour
    ASSERT_TRUE(datakit::quellatro::writeBmpFile(m_folder.path() / "Page.bmp", picture));
    // The picture is opened by its bare name, so it must already have been written to the
    // fixture's folder.
    CBMP bitmap("Page.bmp");
    host::GdiPalette* palette = m_frontEnd->BuildPalette(m_window, &bitmap);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette, m_frontEnd->Palette());
    const uint8_t* remap = m_frontEnd->RemapTable();
    EXPECT_EQ(remap[5], 5);
    EXPECT_EQ(remap[10], 10);
    EXPECT_EQ(remap[20], 10) << "the nearest index is the lowest of equals";
    // Entry 200 follows from the formula: red 200, green 255 - 200 = 55, blue 200 / 2 = 100.
    EXPECT_EQ(m_frontEnd->PagePalette()[200], (host::PaletteEntry{200, 55, 100, 0}));
    ASSERT_NE(m_frontEnd->PaletteBlock(), nullptr);
    // 0x300 is the version number that a Windows logical palette carries.
    EXPECT_EQ(m_frontEnd->PaletteBlock()->m_Version, 0x300);
    EXPECT_EQ(m_frontEnd->PaletteBlock()->m_Entries.size(), 256u);
    EXPECT_EQ(m_frontEnd->NearestColour(host::rgb(200, 55, 100)), 200);
    const auto brush = m_frontEnd->CreateColourBrush(host::rgb(200, 55, 100));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->indexAt(7, 7), 200);
}

// The attributes are bits: 1 gives weight 700, 2 italic, 4 underline and 8 strike-out, so 15 asks
// for all four. A height argument of 100 becomes a logical height of -13 and 80 becomes -11; the
// negative sign means character height, without the internal leading. The fixed argument makes no
// difference to the height at this resolution.
TEST_F(MenuScreen, MenuFontsAtTheFixedResolution) {
    host::DeviceContextPtr dc = host::getDC(m_window);
    struct Case {
        int32_t height, width, attributes, fixed;
        int32_t logicalHeight;
        int32_t weight;
    } cases[] = {
        {100, 100, 0, 1, -13, 0}, {80, 80, 0, 1, -11, 0}, {100, 0, 1, 1, -13, 700},
        {100, 100, 15, 1, -13, 700}, {100, 100, 0, 0, -13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        std::unique_ptr<host::Font> font = CreateMenuFont(dc.get(), "Arial", c.height, c.width, c.attributes, c.fixed);
        ASSERT_NE(font, nullptr);
        const host::LogFont& lf = font->logFont();
        EXPECT_EQ(lf.height, c.logicalHeight);
        EXPECT_EQ(lf.weight, c.weight);
        EXPECT_EQ(lf.faceName, "Arial");
        EXPECT_EQ(lf.italic, (c.attributes & 2) ? 1 : 0);
        EXPECT_EQ(lf.underline, (c.attributes & 4) ? 1 : 0);
        EXPECT_EQ(lf.strikeOut, (c.attributes & 8) ? 1 : 0);
        if (c.width == 0) {
            // A width argument of 0 stays 0, which leaves the choice of width to the font mapping.
            EXPECT_EQ(lf.width, 0);
        } else {
            // Width and height arguments equal: the face's own average character width.
            host::Font* old = host::selectFont(*dc, font.get());
            EXPECT_EQ(lf.width, host::getTextMetrics(*dc).aveCharWidth);
            // The old font goes back into the context before this one is destroyed at the end of
            // the loop pass.
            host::selectFont(*dc, old);
        }
    }
    EXPECT_EQ(host::textColor(*dc), 0u) << "the context's state is restored";
    ASSERT_NE(m_frontEnd->LargeFont(), nullptr);
    EXPECT_EQ(m_frontEnd->LargeFont()->logFont().height, -13);
    EXPECT_EQ(m_frontEnd->SmallFont()->logFont().height, -11);
}

}  // namespace
