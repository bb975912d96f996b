// The club menu's staff, youth and marketing pages without a screen: hiring and notice with
// the notice lock and staff costs, the youth curve and steps, offers and places, accepting
// boards, the extension check and the investments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/nachwuchs.h"
#include "league/spieldaten.h"
#include "management/marketing.h"
#include "management/nachwuchs_seite.h"
#include "management/umfeld.h"
#include "management_fixture.h"
#include "match/foerderung.h"
#include "platform/display/rastport.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tables.h"
#include "platform/kit/tests/dialog_protokoll.h"

namespace {

// Calls the page functions directly against the managers' byte records and global state, with no
// menu loop running. A test first writes records and selectors such as Aktueller_Manager or
// Umfeld_Kategorie and queues the answers to coming questions in Dialog_Antworten. It then calls
// the function and checks return value, records and shown text. The derived marketing fixture adds
// emptied offers and places; its tests fetch places and offers into the Marketing_ globals before
// accepting, because those globals are snapshots of the records.
class ClubPages : public managementtest::ManagementTest {
protected:
    // Two are needed because one test hires as manager 0 and then tries the same person as manager
    // 1.
    int managers() const override { return 2; }
    void SetUp() override {
        ManagementTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        Aktueller_Manager = 0;
        // Owners are stored as manager number plus one, so zero means nobody has hired the person.
        std::memset(Personal_Besitzer, 0, sizeof Personal_Besitzer);
        std::memset(Personal_Merker, 0, sizeof Personal_Merker);
        // These 12 bytes are three int32 staff costs, one per category; staff_cost reads category
        // 1 at byte 28 + 4 = 32.
        for (int m = 0; m < 2; ++m) std::memset(Nachwuchs[m] + 28, 0, 12);
        Umfeld_Kategorie = 0;
        // A fresh script drops unused answers and recorded texts, so last_text cannot match one
        // from an earlier test.
        Dialog_Antworten = Dialog_Skript{};
    }
    static int32_t staff_cost(int m, int c) {
        int32_t v;
        std::memcpy(&v, Nachwuchs[m] + 28 + 4 * c, 4);
        return v;
    }
    static void answer(int32_t a) { Dialog_Antworten.Antworten.push_back(a); }
    // Valid only after some text has been recorded, since back() needs a non-empty container.
    static const std::string& last_text() { return Dialog_Antworten.Texte.back(); }
};

TEST_F(ClubPages, StaffTableHoldsSalariesAndSpecialities) {
    EXPECT_EQ(Umfeld_Gehalt[0][7], 32000);
    EXPECT_EQ(Umfeld_Gehalt[1][0], 6000);
    EXPECT_EQ(Umfeld_Gehalt[2][3], 12000);
    EXPECT_STREQ(Umfeld_Spezialitaet[Umfeld_Fach[0][1]], "Zweikampf");
    // Texts keep their DOS code page bytes: 0x84 is a-umlaut, and 0x81 further down is u-umlaut.
    EXPECT_STREQ(Umfeld_Spezialitaet[Umfeld_Fach[1][7]], "B\x84nder");
    // The third category has no specialities; -1 must not be used as an index into
    // Umfeld_Spezialitaet.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Umfeld_Fach[2][i], -1);
}

TEST_F(ClubPages, HiringSetsTheLockAndNoticeWaitsForIt) {
    Umfeld_Kategorie = 1;
    answer(1);
    ASSERT_EQ(Umfeld_Vertrag(3), 1);
    // The person's slot is ten times the category plus the entry: 10 * 1 + 3 = 13.
    EXPECT_EQ(Personal_Besitzer[13], 1);
    EXPECT_EQ(Personal_Merker[13], 1);
    EXPECT_EQ(staff_cost(0, 1), 15000);
    EXPECT_EQ(last_text(), "Der Vertrag ist Perfekt");
    // Notice in the month of hiring is refused.
    EXPECT_EQ(Umfeld_Vertrag(3), 0);
    // The return value 0 would also fit a declined question; the text shows that the lock was the
    // reason.
    EXPECT_NE(last_text().find("fr\x81hestens"), std::string::npos);
    EXPECT_EQ(Personal_Besitzer[13], 1);
    // Once the league model has cleared the lock, a "no" keeps him and a "yes" lets him go.
    Personal_Merker[13] = 0;
    answer(0);
    EXPECT_EQ(Umfeld_Vertrag(3), 0);
    EXPECT_EQ(Personal_Besitzer[13], 1);
    answer(1);
    // Created just before the accepted notice, so that box 0 is this question and not one of the
    // earlier ones.
    kittest::Dialog_Protokoll boxes;
    EXPECT_EQ(Umfeld_Vertrag(3), 1);
    ASSERT_FALSE(boxes.Boxen().empty());
    EXPECT_EQ(boxes.Boxen()[0], boxes.Frage(Text(330), Text(338)))
        << "the notice asks with the labels 3 and 4";
    EXPECT_EQ(Personal_Besitzer[13], 0);
    EXPECT_EQ(staff_cost(0, 1), 0);
    EXPECT_EQ(last_text(), "Der Vertrag wurde gek\x81ndigt.");
}

TEST_F(ClubPages, AnotherManagersPersonCannotBeHired) {
    answer(1);
    ASSERT_EQ(Umfeld_Vertrag(5), 1);
    Aktueller_Manager = 1;
    EXPECT_EQ(Umfeld_Vertrag(5), 0);
    EXPECT_EQ(last_text(), "Der steht leider schon woanders unter Vertrag!");
    EXPECT_EQ(Personal_Besitzer[5], 1);
    // The refused attempt must not charge the second manager either.
    EXPECT_EQ(staff_cost(1, 0), 0);
    // A "no" to hiring changes nothing.
    answer(0);
    EXPECT_EQ(Umfeld_Vertrag(6), 0);
    EXPECT_EQ(Personal_Besitzer[6], 0);
}

TEST_F(ClubPages, YouthCurveAndHistory) {
    EXPECT_EQ(Nachwuchs_Kurve_Y(0), 40);
    // Integer division rounds down: 35 * 227 = 7945, divided by 36 gives 220, so the expected y is
    // 260.
    EXPECT_EQ(Nachwuchs_Kurve_Y(35), 40 + 35 * 227 / 36);
    uint8_t block[1264] = {};
    const int32_t end = -1;
    // The count is the index of the first -1. A mark in entry 0 therefore means an empty history,
    // and one in entry 5 below means five entries; zeros count as entries.
    std::memcpy(block + NW::Verlauf + 408 * 1, &end, 4);
    EXPECT_EQ(Nachwuchs_Eintraege(block, 1), 0);
    std::memcpy(block + NW::Verlauf + 408 * 2 + 4 * 5, &end, 4);
    EXPECT_EQ(Nachwuchs_Eintraege(block, 2), 5);
    // Each team's history takes 408 bytes, which is 102 int32 values and the upper limit of the
    // count.
    EXPECT_EQ(Nachwuchs_Eintraege(block, 0), 102) << "no end mark: the full history";
}

TEST_F(ClubPages, YouthFundingStepsPerTeam) {
    struct {
        // The amount is position times a step per team of 240, 480 or 600, so team 1 at position
        // 100 gives 48000.
        int32_t team, position, amount;
    } const cases[] = {{0, 1, 240}, {1, 1, 480}, {2, 1, 600}, {0, 100, 24000}, {1, 100, 48000}, {2, 100, 60000}};
    for (const auto& c : cases) {
        // Positions repeat between the teams, so the remembered one is reset to keep each case
        // independent of the last.
        Foerderung_Letzte = -1;
        Jugend_Seite_Team = c.team;
        Foerderung_Schieber.x_value = int16_t(c.position);
        Foerderung_Regler();
        EXPECT_EQ(Foerderung_Betrag(0, c.team), c.amount);
    }
    Foerderung_Freigeben();
}

TEST_F(ClubPages, TheYouthPageShowsTheManagersTitleLineNotThePreviousScreens) {
    // Leaves another screen's title behind, so the check passes only if the page sets its own.
    Tabelle_Titel_Setzen("TOTO", "Tipp");
    RastPort* target = Open_Lock_RP(640, 480, 16);
    RastPort* background = Open_Lock_RP(640, 480, 16);
    ASSERT_TRUE(target && background);
    EXPECT_EQ(Get_Tabelle_Nachwuchs_Knaben(target, background, 1), 1);
    EXPECT_STREQ(Tabelle_Titel_Links, Manager_Name(0));
    // The page's text layer goes with its slider: it belongs to this test's screen memory.
    Nachwuchs_Freigeben();
    Free_RP(target);
    Free_RP(background);
}

class Marketing : public ClubPages {
protected:
    void SetUp() override {
        ClubPages::SetUp();
        if (HasFatalFailure()) return;
        std::memset(Manager_Daten[0] + MK::Angebote_Banden, 0, 300);
        // Each of the 16 places has 24 bytes, two entries of 12: boards use places 0-13, the shirt
        // contract place 14.
        std::memset(Manager_Daten[0] + MK::Plaetze, 0, 16 * 24);
        Marketing_Kategorie = 0;
        Marketing_Periode = 0;
        Werbe_Zaehler = 7;
    }
    static uint8_t* offer(int base, int i) { return Manager_Daten[0] + base + 12 * i; }
    static uint8_t* place(int i, int half) { return Manager_Daten[0] + MK::Plaetze + 24 * i + 12 * half; }
    // Writes the amount to bytes 0-3, boards to 4, months to 5 and sponsor to 7. Byte 6 is left
    // alone; tests set it themselves.
    static void entry(uint8_t* e, int32_t amount, int boards, int months, int sponsor) {
        std::memcpy(e, &amount, 4);
        e[4] = uint8_t(boards), e[5] = uint8_t(months), e[7] = uint8_t(sponsor);
    }
    static int32_t amount(const uint8_t* e) {
        int32_t v;
        std::memcpy(&v, e, 4);
        return v;
    }
};

TEST_F(Marketing, OffersAndTheBestOne) {
    entry(offer(MK::Angebote_Banden, 2), 5000, 2, 12, 1);
    entry(offer(MK::Angebote_Banden, 5), 9000, 3, 24, 4);
    entry(offer(MK::Angebote_Banden, 8), 7000, 1, 12, 2);
    Marketing_Angebote_Holen();
    ASSERT_EQ(Marketing_Angebot_Anzahl, 3);
    EXPECT_EQ(Marketing_Angebot_Liste[0], 2);
    EXPECT_EQ(Marketing_Angebot_Liste[2], 8);
    // This indexes the compact list, not the offer slots: list entry 1 is slot 5, the offer of
    // 9000.
    EXPECT_EQ(Marketing_Angebot_Bestes, 1);
    EXPECT_EQ(Marketing_Eintrag, offer(MK::Angebote_Banden, 5));
}

TEST_F(Marketing, PlacesTakenAndFreeInBothPeriods) {
    entry(place(0, 0), 4000, 1, 6, 3);
    entry(place(1, 0), 4000, 1, 6, 3);
    // The top bit of byte 6 frees the place although its amount is still there.
    place(1, 0)[6] = 0x80;  // counts as free
    Marketing_Plaetze_Holen();
    EXPECT_EQ(Marketing_Frei[0], 0);
    EXPECT_EQ(Marketing_Frei[1], 1);
    EXPECT_EQ(Marketing_Sponsor[0], 3);
    // 255 marks a place without a sponsor, since 0 is a valid sponsor number.
    EXPECT_EQ(Marketing_Sponsor[5], 255);
    EXPECT_EQ(Marketing_Freie_Plaetze, 13);
    // In the following period a board without a running contract counts as taken.
    Marketing_Periode = 1;
    Marketing_Plaetze_Holen();
    EXPECT_EQ(Marketing_Frei[0], 1);
    EXPECT_EQ(Marketing_Frei[1], 1);
    EXPECT_EQ(Marketing_Frei[2], 0);
    // The meaning turns round: only places 0 and 1 hold contracts and are free, while the other 12
    // of 14 count as taken.
    EXPECT_EQ(Marketing_Freie_Plaetze, 2);
}

TEST_F(Marketing, BoardsGoIntoTheLastPlacesThenSorted) {
    // Eleven of the 14 boards are taken, which leaves exactly the three that the offer asks for.
    for (int i = 0; i < 11; ++i) entry(place(i, 0), 1000 + i, 1, 12, 0);
    entry(offer(MK::Angebote_Banden, 0), 8000, 3, 24, 6);
    Marketing_Plaetze_Holen();
    Marketing_Angebote_Holen();
    ASSERT_EQ(Marketing_Freie_Plaetze, 3);
    ASSERT_TRUE(Banden_Annehmen());
    // A zero amount marks the offer slot as empty, so an accepted offer cannot be taken twice.
    EXPECT_EQ(amount(offer(MK::Angebote_Banden, 0)), 0);
    EXPECT_EQ(Werbe_Zaehler, 8);
    EXPECT_EQ(Zaehle_Banden(0, 7), 3);
    // Sorted: the new contract's boards (the highest amount) come first.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(amount(place(i, 0)), 8000) << i;
    // Too few free places: refused.
    entry(offer(MK::Angebote_Banden, 1), 9000, 1, 12, 2);
    // Both are fetched again because accepting changed the records; the new offer needs one board
    // and none is free.
    Marketing_Plaetze_Holen();
    Marketing_Angebote_Holen();
    EXPECT_EQ(Marketing_Freie_Plaetze, 0);
    EXPECT_FALSE(Banden_Annehmen());
}

TEST_F(Marketing, ShirtPlaceTakenOrFree) {
    Marketing_Kategorie = 1;
    entry(offer(MK::Angebote_Trikot, 3), 20000, 0, 12, 5);
    Marketing_Plaetze_Holen();
    Marketing_Angebote_Holen();
    ASSERT_TRUE(Platz_Annehmen());
    EXPECT_EQ(amount(place(14, 0)), 20000);
    entry(offer(MK::Angebote_Trikot, 4), 30000, 0, 12, 6);
    // Only the offers are fetched again, so the refusal has to follow from what the first
    // acceptance left behind.
    Marketing_Angebote_Holen();
    EXPECT_FALSE(Platz_Annehmen()) << "the place is taken";
}

TEST_F(Marketing, EndedContractWithPendingExtensionIsAsked) {
    Marketing_Kategorie = 1;
    entry(place(14, 0), 20000, 0, 0, 2);
    // Byte 5 at 0 means the contract has ended; byte 6 holds the months of the pending extension,
    // and bytes 8-9 the sponsor's demand as int16.
    place(14, 0)[6] = 6;
    const int16_t demand = -128;  // below anything the club is worth
    std::memcpy(place(14, 0) + 8, &demand, 2);
    Marketing_Eintrag = place(14, 0);
    Marketing_Ansicht = 1;
    answer(1);
    kittest::Dialog_Protokoll boxes;
    EXPECT_EQ(Vertrag_Verlaengern(), 0);
    ASSERT_FALSE(boxes.Boxen().empty());
    EXPECT_EQ(boxes.Boxen()[0], boxes.Frage(Text(327), Text(335))) << "the labels 0 and 1";
    // The yes moves the six pending months into the running time. The mask leaves the top bit of
    // byte 6 out of the check.
    EXPECT_EQ(place(14, 0)[5], 6);
    EXPECT_EQ(place(14, 0)[6] & 0x7F, 0);
    // A running contract is not checked; an ended one the sponsor will not extend goes.
    EXPECT_EQ(Vertrag_Verlaengern(), 0);
    place(14, 0)[5] = 0, place(14, 0)[6] = 3;
    const int16_t high = 32000;
    std::memcpy(place(14, 0) + 8, &high, 2);
    EXPECT_EQ(Vertrag_Verlaengern(), 1);
    // A demand of 32000 is out of reach, so the contract is deleted and the call returns 1 instead
    // of 0.
    EXPECT_EQ(amount(place(14, 0)), 0);
}

TEST_F(Marketing, MerchandiseIsChargedThenWaits) {
    // Balance and season total are compared with their values before the booking, so the test does
    // not depend on the starting money.
    const int32_t balance = Manager_I32(0, MD::Kontostand);
    const int32_t spent = Manager_I32(0, MK::Investition_Saison);
    ASSERT_TRUE(Investition_Buchen(0, 100000));
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), balance - 100000);
    EXPECT_EQ(Manager_I32(0, MK::Investition), 100000);
    EXPECT_EQ(Manager_I32(0, MK::Investition_Saison), spent + 100000);
    const int wait = Manager_Daten[0][MK::Fanartikel_Wartezeit];
    EXPECT_GE(wait, 6);
    EXPECT_LE(wait, 9);
    EXPECT_EQ(Spiel_Optionen[5], 0);
    // The other areas only set their monthly amount.
    ASSERT_TRUE(Investition_Buchen(2, 15000));
    // Areas are int32 values in a row, so area 2 lies 8 bytes in; the balance still lacks only the
    // first 100000.
    EXPECT_EQ(Manager_I32(0, MK::Investition + 8), 15000);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), balance - 100000);
}

}  // namespace
