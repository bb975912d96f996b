// The transfer page's rules: its lists, the marks, the button "Transfer" and poaching.
#include "management/transfer_seite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/angebot.h"
#include "management/kader_wechsel.h"
#include "management/spielerkarte.h"
#include "management/suchprofil.h"
#include "management/team_info.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"
#include "platform/display/rastport.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tables.h"

namespace {

using managementtest::ManagementTest;

// The shared starting point for the page's tests: manager 0, an empty market window, no poaching
// entries, no sanction and 50 million in the account. A test then changes only what it is about,
// mostly with offer() and direct writes to Transfer_Seite, and reads the shown texts back through
// said().
class TransferPage : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        // A fresh script empties both the prepared answers and the collected texts. Without it,
        // said() could find a text that an earlier test had shown.
        Dialog_Antworten = Dialog_Skript{};
        Aktueller_Manager = 0;
        Transfermodus = 0;
        Spiel_Optionen[0] = 3;
        // -1 marks a courting record as free. The test that fills these records with 5 gets the
        // refusal for a full table.
        std::fill(std::begin(Umwerbung), std::end(Umwerbung), -1);
        for (int k = 0; k < Marktfenster_Plaetze; ++k)
            Kader_Slots[Marktfenster_Erster_Slot + k] = Kein_Spieler;
        // Five 16-bit entries, at offsets 2292, 2294, 2296, 2298 and 2300, hold the players this
        // manager has already approached. 0xFFFF means free, and an accepted approach takes the
        // first one.
        for (int i = 0; i < 5; ++i) Manager_U16_Setzen(0, 2292 + 2 * i, 0xFFFF);
        Manager_Daten[0][MV::Sanktion] = 0;
        Manager_I32_Setzen(0, MD::Kontostand, 50000000);
        // The filter lets every player through.
        uint8_t* f = Suchprofil(0, 1);
        // Zeroing the profile also clears the position byte, and 0 there restricts nothing, while
        // 1 lets only keepers through. Only the upper ends of age and strength then have to be
        // raised.
        std::memset(f, 0, SP::Groesse);
        f[SP::Alter + 1] = 32;
        f[SP::Staerke + 1] = 100;
        Transfer_Seite = Transfer_Seite_Zustand{};
        // Reports plenty of memory, so that opening a player card only redraws the page. The
        // low-heap test puts its own answers here.
        Transfer_Speicher_Abfrage = [](int32_t) { return INT32_MAX; };
        // The seller must be another club than the manager's, or the offers and the poaching tests
        // would work on his own players. If he runs club 10, the seller is club 11.
        m_seller = uint16_t(club() == 10 ? 11 : 10);
    }
    // The page's own pictures are given back before the base fixture takes its world down. The
    // work picture is freed only if a test left one behind.
    void TearDown() override {
        Transfer_Seite_Freigeben(nullptr);
        if (Spieler_Arbeitsbild) Spieler_Arbeitsbild = Free_RP(Spieler_Arbeitsbild);
        Transfermodus = 0;
        ManagementTest::TearDown();
    }
    // Looks for a part of a text in everything shown since the script was last reset. A test with
    // several steps must therefore reset Dialog_Antworten in between, or a text from an earlier
    // step would satisfy a later check.
    bool said(const std::string& part) const {
        for (const auto& t : Dialog_Antworten.Texte)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    /// Puts squad place k of the seller club on market place `place`.
    uint16_t offer(int place, int k, int countdown = 3) {
        // The low 12 bits of a squad slot are the player number, so the mask drops whatever the
        // upper bits hold. The player also stays in the seller's squad; the market slot holds his
        // number a second time.
        const uint16_t first = first_slot(m_seller), pl = Kader_Slots[first + k] & 0x0FFF;
        Kader_Slots[Marktfenster_Erster_Slot + place] = pl;
        uint8_t* e = Marktplatz(place);
        std::memset(e, 0, 88);
        // The bidder fields need -1 after the clearing, because 0 is a valid club number and would
        // read as a bid by club 0.
        for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
        Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(m_seller));
        Feld_I32_Setzen(e + TE::Forderung, 1000000);
        e[TE::Preisfaktor] = 100;
        // The countdown decides whether an offer can still be changed: with 1 the player decides
        // this week, while the default of 3 leaves him open to bids.
        e[TE::Countdown] = uint8_t(countdown);
        return pl;
    }

public:
    uint16_t m_seller = 10;
};

// The list holds market places, not player numbers. With the values below, the keeper on place 2
// leads, then come the defenders 4 (70) and 3 (60), the midfielder 5 (55) and the strikers 1 (80)
// and 0 (40). Position therefore outweighs strength: the striker of 80 stands behind the
// midfielder of 55.
TEST_F(TransferPage, TheMarketListHoldsTheFilteredPlayersKeepersFirstStrongestFirst) {
    const uint16_t first = first_slot(m_seller);
    // Places 0-5: two strikers, a keeper, two defenders and a midfielder of differing strength.
    const int positions[6] = {3, 3, 0, 1, 1, 2}, strengths[6] = {40, 80, 50, 60, 70, 55};
    for (int i = 0; i < 6; ++i) {
        offer(i, i);
        shape(Kader_Slots[first + i] & 0x0FFF, 8, strengths[i], strengths[i], positions[i]);
    }
    Transfer_Listen_Fuellen();
    const auto& t = Transfer_Seite;
    ASSERT_EQ(t.markt_laenge, 6);
    const int expected[6] = {2, 4, 3, 5, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.markt[i], expected[i]) << "row " << i;
    // The list runs from the lowest sort value up, so the keeper of strength 50 must get a smaller
    // value than the defender of 70.
    EXPECT_LT(Markt_Sortierwert(Kader_Slots[first + 2]), Markt_Sortierwert(Kader_Slots[first + 4]));
    // A player the filter refuses is not listed.
    Suchprofil(0, 1)[SP::Positionen] = 1;  // keepers only
    // The list is a stored result, so a changed filter shows only after it has been filled again.
    Transfer_Listen_Fuellen();
    EXPECT_EQ(t.markt_laenge, 1);
    EXPECT_EQ(t.markt[0], 2);
}

// The market list shows four rows and the own list five. Mind the order of arguments:
// Transfer_Liste_Rollen takes the list first and then the distance, while the row functions take
// the row first and then the list. List 0 is the own squad and list 1 the market.
TEST_F(TransferPage, ListsScrollWithinTheirBoundsAndTheOwnListShowsFiveRows) {
    auto& t = Transfer_Seite;
    for (int i = 0; i < 4; ++i) offer(i, i);
    Transfer_Listen_Fuellen();
    EXPECT_FALSE(Transfer_Liste_Rollen(1, 1)) << "four players never scroll";
    EXPECT_EQ(t.markt_oben, 0);
    offer(4, 4), offer(5, 5);
    Transfer_Listen_Fuellen();
    // Nine steps are cut to what is left: six players less four visible rows gives 2 as the
    // highest first row.
    EXPECT_TRUE(Transfer_Liste_Rollen(1, 9));
    EXPECT_EQ(t.markt_oben, 2);
    // The visible row is added to the first row, so row 3 with first row 2 is list index 5, the
    // last player.
    EXPECT_EQ(Transfer_Zeile_Platz(3, 1), t.markt[5]);
    EXPECT_EQ(Transfer_Zeile_Platz(0, 1), t.markt[2]);
    // Row 4 lies below the four visible rows and has no place, hence -1.
    EXPECT_EQ(Transfer_Zeile_Platz(4, 1), -1);
    // A rebuild with fewer players cuts the first row back.
    Kader_Slots[Marktfenster_Erster_Slot + 5] = Kein_Spieler;
    // Five players are left, so the first row may be at most 5 - 4 = 1. Without the cut from 2 to
    // 1, the last visible row would point past the end of the list.
    Transfer_Listen_Fuellen();
    EXPECT_EQ(t.markt_oben, 1);

    // Three players in the squad still give five rows, which do not scroll.
    const uint16_t first = first_slot(club());
    // Empties places 3 to 23, which leaves the three players on places 0 to 2.
    for (int k = 3; k < 24; ++k) Kader_Slots[first + k] = Kein_Spieler;
    Transfer_Listen_Fuellen();
    EXPECT_EQ(t.kader_laenge, 5);
    EXPECT_FALSE(Transfer_Liste_Rollen(0, 2));
}

// Marks are stored by market place and by squad place, not by visible row. That is why scrolling
// cannot move them to another player, while filling the lists again wipes them.
TEST_F(TransferPage, MarksSurviveScrollingAndClearOnARebuild) {
    auto& t = Transfer_Seite;
    for (int i = 0; i < 6; ++i) offer(i, i);
    Transfer_Listen_Fuellen();
    Transfer_Zeile_Markieren(0, 1);
    Transfer_Zeile_Markieren(2, 0);
    // Remembers the market place behind row 0, because after scrolling the same row stands for
    // another player.
    const int marked = t.markt[0];
    EXPECT_EQ(t.markt_marke[marked], 1);
    EXPECT_NE(t.markt_farbe[marked], 0);
    EXPECT_EQ(t.kader_marke[2], 1);
    ASSERT_TRUE(Transfer_Liste_Rollen(1, 2));
    ASSERT_TRUE(Transfer_Liste_Rollen(0, 3));
    EXPECT_EQ(t.markt_marke[marked], 1);
    EXPECT_EQ(t.kader_marke[2], 1);
    // Marking the same row again takes the mark off.
    Transfer_Zeile_Markieren(0, 0);
    // The own list was scrolled by 3, so row 0 now means squad place 3. The older mark on place 2
    // is a different one and stays.
    EXPECT_EQ(t.kader_marke[3], 1);
    Transfer_Zeile_Markieren(0, 0);
    EXPECT_EQ(t.kader_marke[3], 0);
    Transfer_Listen_Fuellen();
    EXPECT_EQ(t.markt_marke[marked], 0);
    // The colour must go together with the mark, or an unmarked row would still be drawn as
    // chosen.
    EXPECT_EQ(t.markt_farbe[marked], 0);
    EXPECT_EQ(t.kader_marke[2], 0);
}

// A card finds its player as base slot plus card number. The two lists use different card numbers,
// so the base has to be set afresh for each opening.
TEST_F(TransferPage, ARowOpensThePlayerCardOfItsPlayer) {
    auto& t = Transfer_Seite;
    for (int i = 0; i < 6; ++i) offer(i, i);
    Transfer_Listen_Fuellen();
    // The own list starts at squad place 2 from here on, which makes its row 1 squad place 3. The
    // market list moves by one, so its row 2 is list index 3.
    Transfer_Liste_Rollen(0, 2);
    Transfer_Liste_Rollen(1, 1);
    Get_Tabelle_Transfermarkt(nullptr, nullptr, 3);
    // Drops the windows logged while the table was built, so that the last entry can only come
    // from the opened card.
    Fenster_Protokoll.clear();
    Transfer_Zeile_Oeffnen(1, 0);
    // Card number 1 plus the base must give the player's slot, so the base lies one below squad
    // place 3.
    EXPECT_EQ(Spielerkarte_Basis_Slot + 1, first_slot(club()) + 3);
    ASSERT_FALSE(Fenster_Protokoll.empty());
    EXPECT_EQ(Fenster_Protokoll.back(), "Spielerkarte 1 1") << "own rows by row";
    Transfer_Zeile_Oeffnen(2, 1);
    // Market row 2 gets card number 5 + 2 = 7, behind the numbers of the five own rows.
    EXPECT_EQ(Spielerkarte_Basis_Slot + 7, Marktfenster_Erster_Slot + t.markt[3]);
    EXPECT_EQ(Fenster_Protokoll.back(), "Spielerkarte 1 7") << "market rows by 5 + row";
}

// Checks both sides of the memory limit: exactly the limit counts as enough, one less as low. The
// surviving mark tells the two paths apart, because only a rebuild fills the lists again and so
// clears it.
TEST_F(TransferPage, LowHeapFreesAndRebuildsThePageAroundTheCard) {
    auto& t = Transfer_Seite;
    for (int i = 0; i < 3; ++i) offer(i, i);
    for (const bool low : {false, true}) {
        Transfer_Speicher_Abfrage = low ? [](int32_t) { return Transfer_Speicher_Grenze - 1; }
                                        : [](int32_t) { return Transfer_Speicher_Grenze; };
        // Also clears the mark left by the first round. Otherwise marking the row again would take
        // the mark off, and the low-memory round would pass without any rebuild.
        Transfer_Listen_Fuellen();
        Get_Tabelle_Transfermarkt(nullptr, nullptr, 3);
        Transfer_Zeile_Markieren(1, 1);
        Transfer_Zeile_Oeffnen(0, 1);
        // Building the page again clears the marks; redrawing it keeps them.
        EXPECT_EQ(t.markt_marke[t.markt[1]], low ? 0 : 1) << (low ? "low" : "enough");
    }
}

// With no mark in either list, the button shows one hint and nothing else.
TEST_F(TransferPage, TransferWithNothingMarkedOnlyHints) {
    Transfer_Listen_Fuellen();
    Transfer_Ausfuehren();
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    // \x84 is the umlaut in the DOS character set of the game's texts. The escape ends at the h
    // only because h is no hex digit; before a letter from a to f it would swallow that letter
    // too.
    EXPECT_EQ(Dialog_Antworten.Texte[0], "Sie sollten in Betracht ziehen, einen Spieler auszuw\x84hlen.");
}

// One press of the button works through both lists. The own player goes on the market, the open
// offer is bid for, and the offer with countdown 1 is answered with a text. A mark is cleared when
// it has been dealt with, so only the deciding player keeps his.
TEST_F(TransferPage, TransferOffersOwnPlayersBidsAndKeepsAPlayerDecidingThisWeek) {
    auto& t = Transfer_Seite;
    const uint16_t deciding = offer(0, 0, 1);
    offer(1, 1, 3);
    Transfer_Listen_Fuellen();
    const int own = 4;
    Aufstellung[0][own][6] = 0;
    Aufstellung[0][own][AE::Merker] = 0;
    // Sets the marks directly, past the row functions, so the index is the squad place here and
    // the market place in the next line.
    t.kader_marke[own] = 1;
    t.markt_marke[0] = t.markt_marke[1] = 1;
    Transfer_Ausfuehren();
    // Marktplatz_Finden returns the place plus one and 0 for a player not on the market, so the
    // check has to be greater than 0.
    EXPECT_GT(Marktplatz_Finden(first_slot(club()) + own), 0) << "the own player is on the market";
    EXPECT_TRUE(
        said(std::string(Spieler_Name_Text(deciding)) +
             " wird sich in dieser Woche entscheiden. Das Angebot kann nicht mehr ge\x84ndert werden!"));
    EXPECT_EQ(t.markt_marke[0], 1) << "the player deciding this week keeps his mark";
    EXPECT_EQ(t.markt_marke[1], 0);
    EXPECT_EQ(t.kader_marke[own], 0);
    // The mode must be back at 0 once the button's work is done, since it is shared state that
    // outlives the call.
    EXPECT_EQ(Transfermodus, 0);
}

// The ban is about buying only. The own marked player is still put on the market first, and the
// run then stops with the ban's text before any offer screen opens.
TEST_F(TransferPage, APurchaseBanStopsTheMarketMarksAfterTheOwnOnes) {
    auto& t = Transfer_Seite;
    offer(0, 0, 3);
    Transfer_Listen_Fuellen();
    // 0x20 is the bit of the sanction byte that forbids purchases. It is set after the lists are
    // filled, so the market mark exists and is stopped only by the button.
    Manager_Daten[0][MV::Sanktion] = 0x20;
    const int own = 5;
    Aufstellung[0][own][6] = 0;
    Aufstellung[0][own][AE::Merker] = 0;
    t.kader_marke[own] = 1;
    t.markt_marke[0] = 1;
    Fenster_Protokoll.clear();
    Transfer_Ausfuehren();
    EXPECT_GT(Marktplatz_Finden(first_slot(club()) + own), 0);
    EXPECT_TRUE(said(Text(1304)));
    ASSERT_FALSE(Dialog_Antworten.Texte.empty());
    EXPECT_EQ(
        Dialog_Antworten.Texte.back(),
        "Erinnern Sie sich doch:\rIhnen wurde ein Spielerkauf untersagt.\rBeachten Sie Ihre DFB-Auflagen.");
    // A logged offer table would mean that the marked market player was still bid for in spite of
    // the ban.
    for (const auto& w : Fenster_Protokoll) EXPECT_EQ(w.find("Get_Tabelle_Angebot"), std::string::npos);
}

// Picks the seller's player on squad place 6 as the one to be approached. The slot and the number
// are both kept, because the page asks by slot while the records name the player by number.
class Poaching : public TransferPage {
protected:
    void SetUp() override {
        TransferPage::SetUp();
        m_slot = first_slot(m_seller) + 6;
        m_player = Kader_Slots[m_slot] & 0x0FFF;
    }

public:
    // Public, because the prepare functions of the refusal table are plain functions outside the
    // class and reach the chosen player through a reference to the fixture.
    int32_t m_slot = 0;
    uint16_t m_player = 0;
};

// One reason for a refusal: how to bring it about, and which text must follow. The text is a
// function, so that Text() is called while the test runs and not when the static table is set up.
struct Refusal {
    const char* name;
    void (*prepare)(Poaching&);
    std::string (*text)();
};

// Each case breaks one condition and leaves the others met, so the text shown names the reason
// that was tested. The courted case writes the third of the five entries, which shows that the
// search looks beyond the first.
const Refusal kRefusals[] = {
    {"lent", [](Poaching& p) { Transferliste_Eintragen(p.m_player, p.m_seller, 20, 6); },
     [] { return std::string(Text(942)); }},
    {"courted", [](Poaching& p) { Manager_U16_Setzen(0, 2292 + 4, p.m_player); },
     [] { return std::string(Text(1307)); }},
    {"signed",
     [](Poaching& p) {
         const uint8_t b[7] = {};
         Angebot_Eintragen(-1, p.m_player, p.m_seller, 20, 20000, b, 24, 2);
     },
     [] { return std::string("Dieser Spieler hat bereits bei einem neuen Verein unterschrieben."); }},
    {"market", [](Poaching& p) { Kader_Slots[Marktfenster_Erster_Slot + 7] = p.m_player; },
     [] { return std::string(Text(1308)); }},
};

class PoachingRefusal : public Poaching, public testing::WithParamInterface<Refusal> {};

// Exactly one text may appear: a second one would mean that the approach went on to its question
// after the refusal.
TEST_P(PoachingRefusal, NamesItsReason) {
    GetParam().prepare(*this);
    EXPECT_FALSE(Spieler_Abwerben_Waehlen(m_slot));
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_EQ(Dialog_Antworten.Texte[0], GetParam().text());
    EXPECT_EQ(Manager_U16(0, 2292), 0xFFFF) << "a refusal takes no entry";
}

// The names become parts of the test names, so they must differ from each other and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PoachingRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

TEST_F(Poaching, TheButtonRefusesWithAllEntriesTakenABanOrInLoanMode) {
    // Only the last of the five entries is filled, at 2292 + 8 = 2300. Entries are taken from the
    // front, so a used last one already counts as all taken.
    Manager_U16_Setzen(0, 2292 + 8, 77);
    Spieler_Abwerben();
    EXPECT_TRUE(said(Text(1306)));
    Manager_U16_Setzen(0, 2292 + 8, 0xFFFF);
    // The script is emptied before each further step, so that each text is proved to come from its
    // own press of the button.
    Dialog_Antworten = Dialog_Skript{};
    Manager_Daten[0][MV::Sanktion] = 0x20;
    Spieler_Abwerben();
    EXPECT_TRUE(said(Text(1304)));
    Manager_Daten[0][MV::Sanktion] = 0;
    Dialog_Antworten = Dialog_Skript{};
    Transfer_Seite.leihen = 1;
    Spieler_Abwerben();
    EXPECT_TRUE(said(Text(1311)));
    // The own club's player is nobody to poach.
    EXPECT_FALSE(Spieler_Abwerben_Waehlen(first_slot(club()) + 2));
}

// The whole path of a yes: the readiness is worked out, the player is put on the work place 40
// behind the 40 ordinary market places, the offers screen opens, and the place is emptied again.
// What remains is the manager's entry, which keeps him from asking the same player twice.
TEST_F(Poaching, AnAcceptedApproachOpensTheOffersScreenAndTakesAnEntry) {
    Dialog_Antworten.Antworten = {1};
    const int32_t readiness = Wechselbereitschaft(m_player, m_seller, -1);
    // 255 stands for a club that does not let the player go. That depends on the loaded squads, so
    // the test is skipped then; a later test brings the case about on purpose.
    if (readiness == 255) GTEST_SKIP() << "the club keeps the player";
    Fenster_Protokoll.clear();
    EXPECT_TRUE(Spieler_Abwerben_Waehlen(m_slot));
    EXPECT_TRUE(said(std::string("Wollen Sie Spieler ") + Spieler_Name_Text(m_player) + " abwerben?"));
    ASSERT_FALSE(Fenster_Protokoll.empty());
    EXPECT_EQ(Fenster_Protokoll.back(), "Get_Tabelle_Angebot 40");
    // The entry on place 40 can still be read after the screen has closed, since only the squad
    // slot of that place is emptied.
    EXPECT_EQ(Marktplatz(40)[TE::Preisfaktor], readiness) << "the readiness is the price factor";
    EXPECT_GE(Marktplatz(40)[TE::Mindestgehalt], 80);
    EXPECT_LE(Marktplatz(40)[TE::Mindestgehalt], 100);
    EXPECT_EQ(Transfermodus, 0);
    EXPECT_EQ(Kader_Slots[Marktfenster_Erster_Slot + 40], Kein_Spieler);
    // Opening the screen alone must not use up a courting record; no bid was entered in it.
    EXPECT_EQ(Umwerbung[0], -1);
    EXPECT_EQ(Manager_U16(0, 2292), m_player);
    EXPECT_EQ(Manager_U16(0, 2294), 0xFFFF);
}

// The approach fails although the answer was yes, because no courting record is free. The
// manager's entry is taken all the same, so a false result does not mean that nothing was changed.
TEST_F(Poaching, AllCourtingRecordsTakenStillTakesTheEntryAndANoChangesNothing) {
    std::fill(std::begin(Umwerbung), std::end(Umwerbung), 5);
    Dialog_Antworten.Antworten = {1};
    if (Wechselbereitschaft(m_player, m_seller, -1) == 255) GTEST_SKIP() << "the club keeps the player";
    EXPECT_FALSE(Spieler_Abwerben_Waehlen(m_slot));
    EXPECT_TRUE(said(Text(1309)));
    EXPECT_EQ(Manager_U16(0, 2292), m_player);
    // Answered no: nothing is entered.
    Manager_U16_Setzen(0, 2292, 0xFFFF);
    Dialog_Antworten = Dialog_Skript{};
    // The fresh script holds no prepared answer, which counts as a no. The courting records are
    // still full here, but the question comes before they matter.
    EXPECT_FALSE(Spieler_Abwerben_Waehlen(m_slot));
    EXPECT_EQ(Manager_U16(0, 2292), 0xFFFF);
}

}  // namespace

namespace {

// Reaches the 255 that the tests above skip. The question has already been answered with yes, and
// still no entry may be taken, no window opened and no mode left switched on.
TEST_F(Poaching, ARefusingPlayerEndsTheApproach) {
    // A club short of players lets nobody go.
    const uint16_t first = first_slot(m_seller);
    // Leaves the seller the players on places 0 to 9, with the approached one on place 6 among
    // them.
    for (int k = 10; k < 24; ++k)
        if (first + k != m_slot) Kader_Slots[first + k] = Kein_Spieler;
    // Makes sure that the thinned squad really gives the refusal, since the checks below would
    // otherwise test another path.
    ASSERT_EQ(Wechselbereitschaft(m_player, m_seller, -1), 255);
    Dialog_Antworten = Dialog_Skript{};
    Dialog_Antworten.Antworten = {1};
    Fenster_Protokoll.clear();
    EXPECT_FALSE(Spieler_Abwerben_Waehlen(m_slot));
    EXPECT_EQ(Manager_U16(0, 2292), 0xFFFF);
    EXPECT_TRUE(Fenster_Protokoll.empty());
    EXPECT_EQ(Transfermodus, 0);
}

}  // namespace

namespace {

// Opening the frame saves the table's title and resets the sliders; closing it puts the title back
// and frees the picture. Opening and closing therefore belong together, or the page would keep the
// title of the offer.
TEST_F(TransferPage, TheOffersFrameResetsItsSlidersAndGivesTheTitleBack) {
    Tabelle_Titel_Setzen("Links", "Rechts");
    // Values other than -1, so that the reset on opening can be seen.
    Angebot_Regler[0] = Angebot_Regler[1] = 3;
    Angebot_Rahmen_Oeffnen();
    EXPECT_EQ(Angebot_Regler[0], -1);
    EXPECT_EQ(Angebot_Regler[1], -1);
    Vertragsjahre_Regler(2);
    EXPECT_EQ(Vertragsjahre_Position, 2) << "three years";
    // The positions run from 0 to 4, so -1 and 7 lie just outside and well outside. Position 2
    // must stand after both.
    Vertragsjahre_Regler(-1);
    Vertragsjahre_Regler(7);
    EXPECT_EQ(Vertragsjahre_Position, 2) << "no position, or none of the five, changes nothing";
    Angebot_Regler_Merken(4);
    EXPECT_EQ(Angebot_Regler[1], 4);
    // Overwrites the title as the offers screen does, so that getting the old one back proves it
    // was saved and not merely left alone.
    Tabelle_Titel_Setzen("Angebot", "");
    Angebot_Rahmen_Schliessen();
    EXPECT_STREQ(Tabelle_Titel_Links, "Links");
    EXPECT_STREQ(Tabelle_Titel_Rechts, "Rechts");
    EXPECT_EQ(Spieler_Arbeitsbild, nullptr) << "the frame frees the work picture it made";
}

}  // namespace
