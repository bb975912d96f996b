// The stadium picture: descriptions of both views and the pieces of "stadion.img".
#include "management/stadion_bild.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datakit/bytes.h"
#include "datakit/qv57/stadium_art.h"
#include "league/spieldaten.h"
#include "management/stadion.h"
#include "management_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/system/program_main.h"

namespace {

using managementtest::ManagementTest;

// Works with a zeroed stadium record and a 16-bit screen, so that pictures can be compared pixel
// by pixel with the pieces written to the file.
class StadiumPicture : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        Screen_Depth = 16;
        std::memset(st(), 0, Stadion_Groesse);
    }
    static uint8_t* st() { return Verein_Stadion[club()]; }
    // Replaces the picture file in the test's own data. A failed ASSERT here marks the test as
    // failed but returns only from this helper.
    void writeImg(const std::vector<datakit::qv57::Picture565>& pieces) {
        ASSERT_TRUE(datakit::writeFile(file("grafik", "stadion.img"), datakit::qv57::stadionImg(pieces)));
    }
    // The row offset is counted in bytes and has to be added before the cast to 16-bit pixels. The
    // coordinates are not checked and must lie inside the bitmap.
    static uint16_t pixel(RastPort* rp, int x, int y) {
        return reinterpret_cast<uint16_t*>(rp->bitmap->plane + size_t(y) * rp->bitmap->row_bytes)[x];
    }
};

// The classes fit thirds of the block's maximum, rounded up: 4 of 12 is still class 1, 5 of 12
// already class 2. Class 0 is kept for a block without places.
TEST_F(StadiumPicture, SizeClasses) {
    struct Case {
        int places, maximum, size;
    } cases[] = {{1, 8, 1}, {8, 8, 3}, {12, 12, 3}, {4, 12, 1}, {5, 12, 2}, {0, 8, 0}};
    for (const Case& c : cases) EXPECT_EQ(Block_Groessenklasse(c.places, c.maximum), c.size) << c.places;
}

// Block b uses the entries 2 + b, 10 + b and 18 + b, so block 0 fills 2, 10 and 18, and block 1
// fills 3, 11 and 19. The first argument picks the view: 0 the present stadium, 1 the ordered one.
TEST_F(StadiumPicture, TheDescriptionShowsTheCurrentOrTheOrderedStadium) {
    // This facility is only shown as present or absent, so the stored 2 becomes 1 in the
    // description.
    st()[ST::Stufe_B + 2] = 2;     // facility 16 stored at 2
    st()[ST::Stufe_B + 0] = 0x31;  // facility 14 at 1, 3 ordered
    st()[ST::Plaetze + 0] = 8, st()[ST::Flags + 0] = 3;
    // Block 1 has 4,000 places, 12,000 ordered and five weeks to go. It is absent from the present
    // view and appears at full size, class 3, in the ordered view.
    st()[ST::Plaetze + 1] = 4, st()[ST::Flags + 1] = 0x30, st()[ST::Ziel + 1] = 12, st()[ST::Wochen + 23] = 5;
    Stadion_Bild_Daten(0, club());
    EXPECT_EQ(Stadion_Beschreibung[1], 1);
    EXPECT_EQ(Stadion_Beschreibung[27], 1);
    EXPECT_EQ(Stadion_Beschreibung[10], 3);
    EXPECT_EQ(Stadion_Beschreibung[2], 3);
    EXPECT_EQ(Stadion_Beschreibung[18], 1);
    EXPECT_EQ(Stadion_Beschreibung[11], 0);  // under construction: missing now
    EXPECT_EQ(Stadion_Beschreibung[0], 0);
    EXPECT_EQ(Stadion_Beschreibung[29], 0);
    Stadion_Bild_Daten(1, club());
    EXPECT_EQ(Stadion_Beschreibung[27], 3);
    EXPECT_EQ(Stadion_Beschreibung[11], 3);
    EXPECT_EQ(Stadion_Beschreibung[3], 3);
    EXPECT_EQ(Stadion_Beschreibung[19], 1);
    // 0x21 shows level 1 now and 2 as ordered. In 0x02 the high half is 0, meaning no order, so
    // both views show the stored level 2.
    st()[ST::Stufe_A + 4] = 0x21, st()[ST::Stufe_A + 0] = 0x02;
    Peripherie_Bild_Daten(0);
    EXPECT_EQ(Peripherie_Beschreibung[0], 1);
    EXPECT_EQ(Peripherie_Beschreibung[1], 2);
    Peripherie_Bild_Daten(1);
    EXPECT_EQ(Peripherie_Beschreibung[0], 2);
    EXPECT_EQ(Peripherie_Beschreibung[1], 2);
}

// A piece that cannot be loaded gives a null pointer instead of a picture: an empty one, an index
// past the last, a header or pixels beyond the end of the file, or a picture wider than 640.
TEST_F(StadiumPicture, PiecesOutsideTheFileOrTooLargeAreSkipped) {
    auto pieces = datakit::qv57::stadiumPieces();
    writeImg(pieces);
    Stadion_Datei d;
    // The file is opened for 150 pieces, so 149 is the last valid index.
    ASSERT_TRUE(Stadion_Datei_Oeffnen(d, 150));
    RastPort* p = Bildteil_Laden(d, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->bitmap->width, 384);
    EXPECT_EQ(p->bitmap->height, 226);
    EXPECT_EQ(pixel(p, 150, 100), pieces[0].at(150, 100));
    // A loaded piece belongs to the caller, who has to free it.
    Free_RP(p);
    EXPECT_EQ(Bildteil_Laden(d, 140), nullptr);  // an empty piece
    EXPECT_EQ(Bildteil_Laden(d, 150), nullptr);
    d.offsets[3] = uint32_t(d.size - 4);  // the header leaves the file
    EXPECT_EQ(Bildteil_Laden(d, 3), nullptr);
    Stadion_Datei_Schliessen(d);

    pieces[1] = datakit::qv57::Picture565(641, 2, 1);  // wider than the screen
    // A small intact piece that must still load, so the failures around it come from the pieces
    // themselves and not from the file as a whole.
    pieces[6] = datakit::qv57::Picture565(4, 4, 1);
    auto bytes = datakit::qv57::stadionImg(pieces);
    bytes.resize(bytes.size() - 100);  // the last pieces lose their pixels
    ASSERT_TRUE(datakit::writeFile(file("grafik", "stadion.img"), bytes));
    ASSERT_TRUE(Stadion_Datei_Oeffnen(d, 150));
    EXPECT_EQ(Bildteil_Laden(d, 1), nullptr);
    EXPECT_EQ(Bildteil_Laden(d, 115), nullptr);
    RastPort* ok = Bildteil_Laden(d, 6);
    EXPECT_NE(ok, nullptr);
    Free_RP(ok);
    Stadion_Datei_Schliessen(d);
}

// The same drawing call runs without and with the file. The second run proves that the checked
// pixel lies on the picture, so the 0 of the first run really means that nothing was drawn.
TEST_F(StadiumPicture, WithoutTheFileThePictureStaysEmpty) {
    std::filesystem::remove(file("grafik", "stadion.img"));
    RastPort* rp = Open_Lock_RP(384, 244, 16);
    ASSERT_NE(rp, nullptr);
    // Gives the bitmap a known content; otherwise a 0 read back would prove nothing.
    Bar(rp, 0, 0, 384, 244, 0);
    Stadion_Bild_Daten(0, club());
    Stadion_Bild_Zeichnen(rp, 0, 18, Stadion_Beschreibung);
    EXPECT_EQ(pixel(rp, 150, 100), 0);
    writeImg(datakit::qv57::stadiumPieces());
    Stadion_Bild_Zeichnen(rp, 0, 18, Stadion_Beschreibung);
    EXPECT_NE(pixel(rp, 150, 100), 0);
    Free_RP(rp);
}

TEST_F(StadiumPicture, BlocksAreDrawnTierByTierAndTheSurroundingsHoldTheReducedStadium) {
    auto pieces = datakit::qv57::stadiumPieces();
    // Block A (slot 0): tier 1 plain is piece 2 * 8 + 18, at (96, 48).
    pieces[34] = datakit::qv57::Picture565(8, 8, 0x1234);
    writeImg(pieces);
    // 2,000 of 8,000 places is size class 1, so the block has its first tier only.
    st()[ST::Plaetze + 0] = 2;
    Stadion_Bild_Daten(0, club());
    RastPort* rp = Open_Lock_RP(384, 244, 16);
    ASSERT_NE(rp, nullptr);
    Bar(rp, 0, 0, 384, 244, 0);
    Stadion_Bild_Zeichnen(rp, 0, 0, Stadion_Beschreibung);
    // The piece is 8 x 8 pixels at (96, 48), so this point lies 4 pixels inside it in both
    // directions.
    EXPECT_EQ(pixel(rp, 100, 52), 0x1234);
    RastPort* land = Open_Lock_RP(400, 240, 16);
    ASSERT_NE(land, nullptr);
    Bar(land, 0, 0, 400, 240, 0);
    Peripherie_Bild_Daten(0);
    // The reduced stadium is drawn from the description filled further up, which must still be
    // that of this club.
    Peripherie_Bild_Zeichnen(land, 0, 0, Stadion_Beschreibung, Peripherie_Beschreibung);
    // The background is shown from its column 10 on: column 5 of the picture is column 15 of the
    // piece.
    EXPECT_EQ(pixel(land, 5, 5), pieces[105].at(15, 5));
    // The reduced stadium covers the middle of the surroundings, which stay beside it.
    EXPECT_NE(pixel(land, 192, 48), pieces[105].at(202, 48));
    EXPECT_EQ(pixel(land, 100, 48), pieces[105].at(110, 48));
    Free_RP(land);
    Free_RP(rp);
}

TEST_F(StadiumPicture, TitleAndSideList) {
    // The total is kept in thousands; the title writes it out with a dot.
    st()[ST::Gesamt] = 23;
    Stadion_Titel();
    EXPECT_NE(std::string(Stadion_Titel_Text()).find(" - 23.000"), std::string::npos) << Stadion_Titel_Text();
    // Darkened at the maximum: 14 and 15 above 3, 16 and 17 when present, 18-21 above 2.
    st()[ST::Stufe_B + 0] = 4, st()[ST::Stufe_B + 1] = 3, st()[ST::Stufe_B + 2] = 1, st()[ST::Stufe_B + 4] = 3;
    Stadion_Bild_Daten(0, club());
    const bool inner[8] = {true, false, true, false, true, false, false, false};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(Leiste_Abgedunkelt(0, n), inner[n]) << n;
    // The outer list has its own order: index 4 is entry 0, index 0 is entry 1 and index 2 is
    // entry 4. Level 3 therefore darkens entry 1 but not entry 0, which can still reach 4.
    st()[ST::Stufe_A + 0] = 3, st()[ST::Stufe_A + 2] = 1, st()[ST::Stufe_A + 4] = 3;
    Peripherie_Bild_Daten(0);
    const bool outer[8] = {false, true, false, false, true, false, false, false};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(Leiste_Abgedunkelt(1, n), outer[n]) << n;
    // With weeks left, the present view counts no places for the block and the ordered view shows
    // the 7,000 to come. Once the weeks are 0, the present view shows the stored 4,000 and ignores
    // the target.
    st()[ST::Plaetze + 2] = 4, st()[ST::Ziel + 2] = 7, st()[ST::Wochen + 24] = 3;
    EXPECT_EQ(Tribuenen_Leiste_Plaetze(2, 0), 0);
    EXPECT_EQ(Tribuenen_Leiste_Plaetze(2, 1), 7000);
    st()[ST::Wochen + 24] = 0;
    EXPECT_EQ(Tribuenen_Leiste_Plaetze(2, 0), 4000);
}

// A value v lies at 190 - v, and values above 70 stay at 120.
TEST_F(StadiumPicture, DataCurves) {
    EXPECT_EQ(Kurve_Y(0), 190);
    EXPECT_EQ(Kurve_Y(35), 155);
    EXPECT_EQ(Kurve_Y(70), 120);  // the top of the area, not the bottom axis
    EXPECT_EQ(Kurve_Y(99), 120);
    RastPort* rp = Open_Lock_RP(440, 360, 16);
    ASSERT_NE(rp, nullptr);
    Bar(rp, 0, 0, 440, 360, 0);
    // A single value has no second point to join, so the row where it would lie, 190 - 30 = 160,
    // must stay empty over the whole width.
    const uint8_t one[1] = {30};
    Stadion_Kurve_Zeichnen(rp, one, 1, 0x07E0);
    for (int x = 0; x < 440; ++x) ASSERT_EQ(pixel(rp, x, 160), 0) << x;
    // Two values span the whole area: the first lies at the left end, x = 3, and the last at the
    // right end, x = 432.
    const uint8_t two[2] = {0, 70};
    Stadion_Kurve_Zeichnen(rp, two, 2, 0x07E0);
    EXPECT_EQ(pixel(rp, 3, 190), 0x07E0);
    EXPECT_EQ(pixel(rp, 432, 120), 0x07E0);
    Free_RP(rp);
}

}  // namespace
