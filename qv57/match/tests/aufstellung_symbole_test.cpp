// The line-up symbols coloured from their two masks: a yaufsym pixel takes colour row a, an
// xaufsym pixel row b, yaufsym wins where both are set, 0 stays transparent and a colour entry 0
// becomes 1; rows outside 0-15 are clamped.
#include <gtest/gtest.h>

#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/draw.h"
#include "datakit/qv57/match_art.h"
#include "management/aufstellung_symbole.h"
#include "match/tests/screen_fixture.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"

namespace {

using matchtest::pixel;

class Symbole : public matchtest::ScreenTest {
protected:
    // Masks over the whole sheet: xaufsym everywhere but column 0, yaufsym on columns 10-19.
    void writeMasks() {
        const int w = datakit::qv57::Aufsym_Breite, h = datakit::qv57::Aufsym_Hoehe;
        std::vector<uint8_t> x(size_t(w * h), 7), y(size_t(w * h), 0);
        for (int j = 0; j < h; ++j) {
            x[size_t(j * w)] = 0;
            for (int i = 10; i < 20; ++i) y[size_t(j * w + i)] = 12;
            y[size_t(j * w + 20)] = 40;  // beyond the colour entries: not a mask pixel
        }
        const std::vector<uint8_t> palette(768, 0);
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "xaufsym.all", datakit::qv57::allFile(w, h, {{8, x, false, true}}, palette)));
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "yaufsym.all", datakit::qv57::allFile(w, h, {{8, y, false, true}}, palette)));
    }
    // Colour pictures whose entry (row, k) is row * 64 + k + 1, with entry (5, 7) 0.
    void writeColours() {
        std::vector<datakit::qv57::Picture565> gfx(Gfx_Picture_Count, datakit::qv57::Picture565(2, 2, 0x1234));
        for (int n : {68, 69}) {
            datakit::qv57::Picture565 p(32, 16);
            for (int row = 0; row < 16; ++row)
                for (int k = 0; k < 32; ++k) p.set(k, row, uint16_t(row * 64 + k + 1 + (n == 69 ? 2000 : 0)));
            if (n == 68) p.set(7, 5, 0);
            gfx[size_t(n)] = std::move(p);
        }
        Close_Gfx();
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(gfx)));
        Open_Gfx();
    }
};

TEST_F(Symbole, BothMasksColourTheSymbolAndYaufsymWins) {
    writeMasks();
    writeColours();
    RastPort* s = Spieler_Symbol_Erzeugen(3, 5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bitmap->width, 26);
    EXPECT_EQ(s->bitmap->height, 52);
    EXPECT_EQ(pixel(s, 0, 10), 0) << "no mask: transparent";
    EXPECT_EQ(pixel(s, 12, 10), 3 * 64 + 12 + 1) << "yaufsym wins, row a";
    EXPECT_EQ(pixel(s, 5, 10), 1) << "xaufsym, row b, entry 7 is 0 and becomes 1";
    EXPECT_EQ(pixel(s, 20, 10), 1) << "a yaufsym value above 31 leaves the xaufsym colour";
    Free_RP(s);
    // Rows outside 0-15 are clamped; the bench symbol is 32 x 44; the opponent's colours are 69.
    RastPort* c = Symbol_Faerben(6, 69, 20, -3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bitmap->width, 32);
    EXPECT_EQ(c->bitmap->height, 44);
    EXPECT_EQ(pixel(c, 12, 10), 2000 + 15 * 64 + 12 + 1);
    EXPECT_EQ(pixel(c, 5, 10), 2000 + 0 * 64 + 7 + 1);
    Free_RP(c);
    EXPECT_EQ(Symbol_Faerben(8, 68, 0, 0), nullptr);
}

}  // namespace
