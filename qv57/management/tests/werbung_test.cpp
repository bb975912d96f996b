// Sponsor offers, the automatic signing and the order of the contract places.
#include "management/werbung.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Works on the record of manager 0. Offers lie there as three kinds (boards, shirt, television) of
// ten 12-byte records. The 16 contract places take 24 bytes each, a current half followed by a
// follow-up half: places 0 to 13 are boards, 14 the shirt and 15 television. SetUp empties both
// areas, so a test sees only the contracts it sets with running() or gets from
// Werbeangebote_Erzeugen.
class Sponsors : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        Aktueller_Manager = 0;
        Spiel_Optionen[0] = 2;
        std::memset(r() + MW_Werbung::Angebote, 0, 360);
        std::memset(r() + MD::Vertraege, 0, 16 * 24);
        settings(1, 0, 0);
        reputation(2000);
    }
    static uint8_t* r() { return Manager_Daten[0]; }
    // A kind spans 120 bytes, so offer(2, 1) lies 240 + 12 = 252 bytes into the offers.
    static uint8_t* offer(int kind, int f) { return r() + MW_Werbung::Angebote + 120 * kind + 12 * f; }
    static uint8_t* half(int place, int h) { return r() + MD::Vertraege + 24 * place + 12 * h; }
    static void settings(int automatic, int ask, int rank) {
        r()[MW_Werbung::Automatik] = uint8_t(automatic);
        r()[MW_Werbung::Fragen] = uint8_t(ask);
        // The record holds ten times the rank, so rank 10 is written as 100.
        Manager_I32_Setzen(0, MW_Werbung::Rang_Regler, 10 * rank);
    }
    static void reputation(int v) { Manager_U16_Setzen(0, MW_Werbung::Ruf, uint16_t(int16_t(v))); }
    /// A running contract of the half: value, months, group.
    static void running(int place, int h, int32_t value, uint8_t months = 12, uint8_t group = 0, uint8_t firm = 0) {
        uint8_t* c = half(place, h);
        // Clearing all 12 bytes first also removes an option or mark left from an earlier contract
        // in this half.
        std::memset(c, 0, 12);
        Feld_I32_Setzen(c + WA::Wert, value);
        c[WA::Monate] = months;
        c[WA::Plaetze] = group;
        c[WA::Firma] = firm;
    }
    // Months decide whether a half is taken, not its value. The default range covers the board
    // places only; callers pass 0 and 16 to include shirt and television.
    static int taken(int h, int from = 0, int to = 14) {
        int n = 0;
        for (int p = from; p < to; ++p) n += half(p, h)[WA::Monate] != 0;
        return n;
    }
};

TEST_F(Sponsors, TheSimpleGameHasNoOffers) {
    Spiel_Optionen[0] = 1;
    for (int i = 0; i < 20; ++i) Werbeangebote_Erzeugen(0);
    for (int k = 0; k < 3; ++k)
        for (int f = 0; f < 10; ++f) EXPECT_EQ(Feld_I32(offer(k, f)), 0);
    EXPECT_EQ(taken(0, 0, 16), 0);
}

TEST_F(Sponsors, OffersByKindAndTelevisionNeverMoreThanFive) {
    settings(0, 0, 0);
    // Counted beforehand because the news may already hold such entries. The difference must be
    // 60, one for each call.
    const int announced = news_with("Neue Angebote!");
    bool board = false, shirt = false, tv = false;
    for (int i = 0; i < 60; ++i) {
        Werbeangebote_Erzeugen(0);
        for (int f = 0; f < 10; ++f) {
            // The firm equals the offer's index even where the value is 0 and the offer is
            // therefore empty.
            EXPECT_EQ(offer(0, f)[WA::Firma], f);
            if (f >= 5) {
                EXPECT_EQ(Feld_I32(offer(2, f)), 0) << f;
            }
            for (int k = 0; k < 3; ++k) {
                const uint8_t* o = offer(k, f);
                if (!Feld_I32(o)) continue;
                (k == 0 ? board : k == 1 ? shirt : tv) = true;
                EXPECT_TRUE(o[WA::Monate] == 12 || o[WA::Monate] == 24);
                EXPECT_LE(o[WA::Option], 24);
                EXPECT_EQ(o[WA::Option] % 12, 0);
                EXPECT_GE(o[WA::Plaetze], 1);
                EXPECT_LE(o[WA::Plaetze], k == 0 ? 3 : 1);
            }
        }
    }
    EXPECT_TRUE(board && shirt && tv);
    EXPECT_EQ(taken(0, 0, 16), 0) << "without automatic signing nothing is signed";
    EXPECT_EQ(news_with("Neue Angebote!") - announced, 60);
}

TEST_F(Sponsors, ABoardOfferSignsOnlyWhereItsPlacesAreFree) {
    settings(1, 0, 0);
    // Group 200 fills board places 0 to 11 and leaves only 12 and 13 open. Shirt, television and
    // all follow-up halves are taken as well, so an offer for three boards has nowhere to go.
    for (int p = 0; p < 12; ++p) running(p, 0, 1000, 12, 200);
    running(14, 0, 1000), running(15, 0, 1000);
    running(14, 1, 1000), running(15, 1, 1000);
    for (int p = 0; p < 14; ++p) running(p, 1, 1000, 12, 201);
    bool three_left_open = false;
    for (int i = 0; i < 200 && !three_left_open; ++i) {
        // Restarting the counter each round keeps the numbers of newly signed groups away from the
        // 200 that marks the fixed contracts.
        Werbe_Zaehler = 1;
        Werbeangebote_Erzeugen(0);
        std::map<int, int> groups;
        // Empty halves add 0 to their group, so they create a map entry but never raise its count.
        for (int p = 0; p < 14; ++p) groups[half(p, 0)[WA::Plaetze]] += half(p, 0)[WA::Monate] != 0;
        for (const auto& [group, count] : groups)
            if (group != 200) {
                EXPECT_LE(count, 2) << "group " << group;
            }
        for (int f = 0; f < 10; ++f) three_left_open |= Feld_I32(offer(0, f)) && offer(0, f)[WA::Plaetze] == 3;
        // The signed places become free again for the next round.
        for (int p = 0; p < 14; ++p)
            if (half(p, 0)[WA::Plaetze] != 200) std::memset(half(p, 0), 0, 12);
    }
    EXPECT_TRUE(three_left_open) << "a three-place offer stays open with two places free";
}

TEST_F(Sponsors, TheMinimumRankOfTen) {
    settings(1, 0, 10);
    for (int i = 0; i < 300; ++i) {
        Werbeangebote_Erzeugen(0);
        for (int p = 0; p < 16; ++p) {
            if (!half(p, 0)[WA::Monate]) continue;
            // Rank 10 leaves the last of the ten firms, index 9. Television has only the firms 0
            // to 4, so there the same setting ends at index 4.
            EXPECT_EQ(half(p, 0)[WA::Firma], p == 15 ? 4 : 9) << p;
            std::memset(half(p, 0), 0, 12);
        }
    }
}

TEST_F(Sponsors, ANoOffersTheFollowUpHalf) {
    settings(1, 1, 0);
    // Seven current board places stay free, so the first question is about a current contract. The
    // scripted 0 declines it and the 1 accepts the follow-up.
    for (int p = 0; p < 7; ++p) running(p, 0, 1000, 12, 90);
    running(14, 0, 1000), running(15, 0, 1000), running(14, 1, 1000), running(15, 1, 1000);
    Dialog_Antworten.Antworten = {0, 1};
    for (int i = 0; i < 50 && Dialog_Antworten.Texte.size() < 2; ++i) Werbeangebote_Erzeugen(0);
    ASSERT_GE(Dialog_Antworten.Texte.size(), 2u);
    const std::string& first = Dialog_Antworten.Texte[0];
    const std::string& second = Dialog_Antworten.Texte[1];
    // A result of 0 from rfind with start 0 means that the text begins with these words. The later
    // comparison starts at the first bracket, where both questions must describe the same offer.
    EXPECT_EQ(first.rfind("Wollen Sie einen Werbevertrag\r", 0), 0u) << first;
    EXPECT_EQ(second.rfind("Wollen Sie einen Nachfolgevertrag\r", 0), 0u) << second;
    EXPECT_EQ(first.substr(first.find('(')), second.substr(second.find('('))) << "the same offer";
    EXPECT_EQ(taken(0), 7) << "no current contract signed";
    EXPECT_GE(taken(1), 1) << "the follow-up half signed";
}

TEST_F(Sponsors, TheGroupCounterWraps) {
    settings(1, 0, 0);
    Werbe_Zaehler = 255;
    // Stops after the first call that signs a board, so all groups found come from one run of the
    // counter. With two groups they are 255 and 0, and the counter ends at 1.
    for (int i = 0; i < 50 && !taken(0); ++i) Werbeangebote_Erzeugen(0);
    std::set<int> groups;
    for (int p = 0; p < 14; ++p)
        if (half(p, 0)[WA::Monate]) groups.insert(half(p, 0)[WA::Plaetze]);
    ASSERT_FALSE(groups.empty());
    EXPECT_TRUE(groups.count(255));
    EXPECT_EQ(Werbe_Zaehler, uint8_t(255 + groups.size()));
    std::set<int> expected = {255};
    for (int g = 0; g + 1 < int(groups.size()); ++g) expected.insert(g);
    EXPECT_EQ(groups, expected) << "255, then 0, 1, ...";
}

TEST_F(Sponsors, TheBestOpenOffer) {
    EXPECT_EQ(Bestes_Werbeangebot(0), 255);
    Feld_I32_Setzen(offer(0, 2), 5000);
    Feld_I32_Setzen(offer(0, 6), 7000);
    Feld_I32_Setzen(offer(0, 8), 7000);
    EXPECT_EQ(Bestes_Werbeangebot(0), 8) << "of equal values the higher index";
    // The far higher value at index 7 has to be passed over, since television offers end at index
    // 4.
    Feld_I32_Setzen(offer(2, 7), 90000);
    Feld_I32_Setzen(offer(2, 1), 100);
    EXPECT_EQ(Bestes_Werbeangebot(2), 1) << "television uses offers 0-4 only";
    EXPECT_EQ(Bestes_Werbeangebot(1), 255);
}

TEST_F(Sponsors, BoardPlacesAreSortedByValueMarkedOnesLast) {
    running(0, 0, 100), running(1, 0, 0, 0), running(2, 0, 300), running(3, 0, 200);
    // The mark outweighs the value: without it, 300 would come first. The empty place 1 goes
    // behind all of them, so the order becomes 200, 100, 300.
    half(2, 0)[WA::Option] = 0x80;  // a mark of the monthly countdown
    Werbevertraege_Sortieren(0);
    EXPECT_EQ(Feld_I32(half(0, 0)), 200);
    EXPECT_EQ(Feld_I32(half(1, 0)), 100);
    EXPECT_EQ(Feld_I32(half(2, 0)), 300) << "the marked one after the unmarked";
    for (int p = 3; p < 14; ++p) EXPECT_EQ(Feld_I32(half(p, 0)), 0);
}

TEST_F(Sponsors, ARemovedContractLeavesItsPlaceAsTheKindSays) {
    // Boards: the signed ones close up behind the removed one; its follow-up half is cleared.
    running(0, 0, 300), running(1, 0, 200), running(2, 0, 100);
    // Unlike the shirt's, a board's follow-up does not move in. The 900 is cleared, and the 100
    // from place 2 closes up.
    running(1, 1, 900);
    Vertrag_Entfernen(r(), 1);
    EXPECT_EQ(Feld_I32(half(0, 0)), 300);
    EXPECT_EQ(Feld_I32(half(1, 0)), 100);
    EXPECT_EQ(Feld_I32(half(2, 0)), 0);
    EXPECT_EQ(Feld_I32(half(1, 1)), 0);
    // The shirt's follow-up contract moves in; the TV place without one is emptied.
    running(14, 0, 5000, 3, 0, 1), running(14, 1, 7000, 24, 0, 2);
    running(15, 0, 9000, 2, 0, 3);
    Vertrag_Entfernen(r(), 14);
    Vertrag_Entfernen(r(), 15);
    EXPECT_EQ(Feld_I32(half(14, 0)), 7000);
    EXPECT_EQ(half(14, 0)[WA::Firma], 2);
    EXPECT_EQ(half(14, 0)[WA::Monate], 24);
    EXPECT_EQ(Feld_I32(half(14, 1)), 0);
    EXPECT_EQ(Feld_I32(half(15, 0)), 0);
    // Another manager's record is ordered, not the current manager's; a place outside 0-15 and
    // no record change nothing.
    uint8_t* other = Manager_Daten[1];
    uint8_t kept[16 * 24];
    // SetUp prepares only manager 0, so the other record is saved here and put back at the end.
    // The checks in between are EXPECT, which lets the test run on to that copy after a failure.
    std::memcpy(kept, other + MD::Vertraege, sizeof kept);
    std::memset(other + MD::Vertraege, 0, sizeof kept);
    Feld_I32_Setzen(other + MD::Vertraege, 400), Feld_I32_Setzen(other + MD::Vertraege + 24, 500);
    // These two are deliberately in the wrong order: sorting manager 0 by mistake would bring the
    // 2 to the front, and the check for 1 would fail.
    running(0, 0, 1), running(1, 0, 2);
    Vertrag_Entfernen(other, 0);
    EXPECT_EQ(Feld_I32(other + MD::Vertraege), 500);
    EXPECT_EQ(Feld_I32(half(0, 0)), 1) << "the current manager's places stay";
    Vertrag_Entfernen(other, 16);
    Vertrag_Entfernen(nullptr, 0);
    EXPECT_EQ(Feld_I32(other + MD::Vertraege), 500);
    std::memcpy(other + MD::Vertraege, kept, sizeof kept);
}

TEST_F(Sponsors, FollowUpGroupsMoveInByLength) {
    for (int p = 0; p < 12; ++p) running(p, 0, 1000 + p, 6, 50);
    // Follow-ups: a group of three, then a group of one; two current places are free.
    for (int p = 0; p < 3; ++p) running(p, 1, 5000, 12, 7, 3);
    running(3, 1, 4000, 12, 8, 4);
    // Place 12 selects the boards. Places 12 and 13 are free, too few for group 7 with its three,
    // so group 8 with one place passes it and one place remains empty.
    Nachfolgevertraege_Aktivieren(r(), 12);
    int from_one = 0, from_three = 0, free_current = 0;
    for (int p = 0; p < 14; ++p) {
        from_one += half(p, 0)[WA::Plaetze] == 8;
        from_three += half(p, 0)[WA::Plaetze] == 7;
        free_current += !Feld_I32(half(p, 0));
    }
    EXPECT_EQ(from_one, 1) << "the shorter group behind moves in";
    EXPECT_EQ(from_three, 0) << "the group of three waits";
    EXPECT_EQ(free_current, 1);
    int waiting = 0;
    // Group and value are checked together, so a half that was emptied does not count as waiting.
    for (int p = 0; p < 14; ++p) waiting += half(p, 1)[WA::Plaetze] == 7 && Feld_I32(half(p, 1));
    EXPECT_EQ(waiting, 3);

    // Shirt: the follow-up becomes current, its half is free again.
    running(14, 1, 7777, 24, 0, 5);
    Nachfolgevertraege_Aktivieren(r(), 14);
    EXPECT_EQ(Feld_I32(half(14, 0)), 7777);
    EXPECT_EQ(half(14, 0)[WA::Monate], 24);
    EXPECT_EQ(Feld_I32(half(14, 1)), 0);
    EXPECT_EQ(half(14, 1)[WA::Monate], 0);
    EXPECT_EQ(Vertrag_Genehmigt(half(14, 0), 1, 1), 1);
}

}  // namespace
