// The overview sums and lines: summary amounts by kind bit, the sections' lines and figures,
// and the centring of the block.
#include "management/ueberblick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "league/geld.h"
#include "league/spieldaten.h"
#include "management/aktien.h"
#include "management/immobilien.h"
#include "management_fixture.h"

namespace {

using managementtest::ManagementTest;

// Each test starts as manager 0 with 700,000 in the account, 50,000 saved and a credit limit of
// 300,000, and with no property, loans, shares or deposits. Tests add holdings through own() and
// shares() or by writing records directly, and call Ueberblick_Berechnen() before they read the
// Ueberblick fields or the section lines.
class Overview : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        std::fill(std::begin(Banden_Besitzer), std::end(Banden_Besitzer), 0);
        std::fill(std::begin(Banden_Daten_A), std::end(Banden_Daten_A), 0);
        std::fill(std::begin(Zahlungsvertraege), std::end(Zahlungsvertraege), 0);
        // shares() later writes just the first four bytes of the cost area and the first two at
        // AK::Bestand, so the rest has to be zero beforehand.
        for (auto& a : Aktien)
            std::fill(a + 4, a + 20, 0), std::fill(a + AK::Bestand, a + AK::Bestand + 8, 0);
        std::memset(Manager_Daten[0] + MG::Wertpapiere, 0, 120);
        Manager_I32_Setzen(0, MD::Kontostand, 700000);
        Manager_I32_Setzen(0, MG::Ersparnisse, 50000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 300000);
    }
    // Owners are stored as manager index plus one: 1 is manager 0, and 0 means unowned. A kind has
    // ten places, so kind 4, object 2 is entry 42 of Banden_Besitzer.
    static void own(int kind, int object, int32_t paid, int32_t value) {
        Banden_Besitzer[kind * 10 + object] = 1;
        Immobilie_Kaufpreis_Setzen(kind, object, paid);
        Banden_Wert[kind][object] = value;
    }
    // Count and price are 16-bit values stored low byte first; a count of 300 would become the
    // bytes 44 and 1.
    static void shares(int s, int held, int32_t cost, int price) {
        Aktien[s][AK::Bestand] = uint8_t(held), Aktien[s][AK::Bestand + 1] = uint8_t(held >> 8);
        std::memcpy(Aktien[s] + 4, &cost, 4);
        Aktien[s][AK::Notiz] = uint8_t(price), Aktien[s][AK::Notiz + 1] = uint8_t(price >> 8);
    }
    static std::string detail(int section, int item, int long_form) {
        char text[240];
        return Uebersicht_Detail(section, item, long_form, text, sizeof text);
    }
};

TEST_F(Overview, TheSevenAmountsFollowTheKindBits) {
    // 100 shares at 250 are worth 25,000, whatever they cost. The loan shows its unpaid 100,000
    // under bit 4, while the total under bit 5 subtracts the full 120,000 and comes to 1,105,000.
    // The credit limit is not part of that total.
    own(2, 0, 400000, 450000);
    shares(1, 100, 20000, 250);
    int32_t* credit = Zahlungsvertrag(0, 0);
    credit[ZV::Gesamt] = 120000, credit[ZV::Gezahlt] = 20000;
    const int32_t want[7] = {700000, 50000, 450000, 25000, 100000, 700000 + 50000 + 450000 + 25000 - 120000,
                             300000};
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(Uebersicht_Betrag(kind), want[kind]) << "kind bit " << kind;
}

TEST_F(Overview, NothingHeldShowsZeroAndOpensNoLines) {
    Ueberblick_Berechnen();
    for (int s = 0; s < 3; ++s) EXPECT_EQ(Uebersicht_Zeilen(s), 0) << "section " << s;
    EXPECT_EQ(Uebersicht_Betrag(2), 0);
    EXPECT_EQ(Uebersicht_Betrag(3), 0);
    EXPECT_EQ(Ueberblick.papier_summe, 0);
    // With no line open the block is 162 high and centred on 180, so it starts at 99.
    EXPECT_EQ(Uebersicht_Oben(0), 180 - 162 / 2);
}

TEST_F(Overview, ThreeObjectsOfOneKindAndOneOfAnotherMakeOneLine) {
    own(1, 0, 200000, 210000), own(1, 4, 200000, 210000), own(1, 9, 200000, 210000);
    own(4, 2, 1600000, 1500000);
    // Entry 5 belongs to kind 0; if it were counted, immo_arten would be 3.
    Banden_Besitzer[5] = 2;  // another manager's
    Ueberblick_Berechnen();
    ASSERT_EQ(Ueberblick.immo_arten, 2);
    EXPECT_EQ(Uebersicht_Zeilen(0), 1);
    EXPECT_EQ(Ueberblick.immo_anzahl[1], 3);
    char name[64];
    // The four characters after @TL or @TR belong to the tag, so "43" ends the tag with 4 and
    // begins the text with the count 3. The amount is the price paid, 3 times 200,000. The second
    // kind fills the right half of the same line.
    EXPECT_EQ(detail(0, 0, 0),
              std::string("@TL0  43  ") + Immobilien_Name(1, 1, name) + "@TR0192(600.000  DM)");
    EXPECT_EQ(detail(0, 1, 0),
              std::string("@TL02261  ") + Immobilien_Name(4, 0, name) + "@TR0414(1.600.000  DM)");
    // Kind 1 gained 30,000 in value (a negative figure), kind 4 lost 100,000.
    EXPECT_EQ(Ueberblick.immo_zahl, -30000 + 100000);
    EXPECT_NE(detail(0, 0, 1).find(Text(1286)), std::string::npos);
    EXPECT_NE(detail(0, 1, 1).find(Text(1285)), std::string::npos);
    // The one open line adds 14 to the height, which moves the top from 99 to 92.
    EXPECT_EQ(Uebersicht_Oben(0), 180 - (14 + 162) / 2);
}

TEST_F(Overview, SignsOfTheFigures) {
    own(0, 0, 100000, 150000);  // the value rose above the price paid
    shares(3, 10, 2000, 250);   // bought below today's price
    Ueberblick_Berechnen();
    // Property counts as price paid minus value, shares as value minus cost: 10 times 250 less
    // 2,000 gives +500. A gain is therefore negative in immo_zahl but positive in aktien_zahl.
    EXPECT_EQ(Ueberblick.immo_zahl, -50000) << "shown with \"-\"";
    EXPECT_EQ(Ueberblick.aktien_zahl, 500) << "shown with \"+\"";
    EXPECT_EQ(Ueberblick.aktien_kaufsumme, 2000);
    // rfind with start 0 matches at the beginning or not at all, so this is a prefix check that
    // leaves the rest of the line open.
    EXPECT_EQ(detail(1, 0, 0).rfind("@TL0  410  " + std::string(Aktie_Name(3)) + "@TR0192akt. Kurs:", 0), 0u);
    EXPECT_EQ(detail(1, 0, 1).rfind("@TL0004Kaufpreis f\x81r 10 " + std::string(Aktie_Name(3)) + " Aktien: ", 0),
              0u);
}

TEST_F(Overview, DepositsAreListedOneALine) {
    // Deposit records are 12 bytes long. Places 3 and 7 are used to leave gaps, which the list has
    // to skip while papier_platz keeps the original place.
    uint8_t* p = Manager_Daten[0] + MG::Wertpapiere + 12 * 3;
    const int32_t amount = 100000, due = 800;
    std::memcpy(p, &amount, 4), std::memcpy(p + 4, &due, 4);
    // The rate is held in tenths, so 55 is printed as 5.5; the next byte is the term in years.
    p[8] = 55, p[9] = 3, p[10] = 1;
    uint8_t* q = Manager_Daten[0] + MG::Wertpapiere + 12 * 7;
    std::memcpy(q, &amount, 4);
    q[8] = 40, q[9] = 1, q[10] = 9;
    Ueberblick_Berechnen();
    ASSERT_EQ(Ueberblick.papiere, 2);
    EXPECT_EQ(Ueberblick.papier_platz[0], 3);
    EXPECT_EQ(Ueberblick.papier_summe, 200000);
    EXPECT_EQ(Uebersicht_Zeilen(2), 2);
    const std::string first = detail(2, 0, 0);
    EXPECT_EQ(first.rfind("@TL0004Bundesobligation@TR0240100.000  DM@TR0330", 0), 0u);
    EXPECT_NE(first.find("@TZ03565.5 #@TR04363 Jahre"), std::string::npos);
    // "1 Jahr" is also the start of "1 Jahre", so the singular needs the second check as well.
    EXPECT_NE(detail(2, 1, 0).find("1 Jahr"), std::string::npos);
    EXPECT_EQ(detail(2, 1, 0).find("1 Jahre"), std::string::npos);
    EXPECT_EQ(detail(2, 0, 1), "") << "deposits have no detail line";
}

}  // namespace
