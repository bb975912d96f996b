// The player menu's pages and modes, the search for expiring contracts and the team bonuses.
#include "management/spieler_menue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/jugend.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/angebot.h"
#include "management/suchen_seite.h"
#include "management/suchprofil.h"
#include "management/team_info.h"
#include "management/transfer_daten.h"
#include "management/transfer_seite.h"
#include "management/umwerbung.h"
#include "management/vertraege.h"
#include "management_fixture.h"
#include "menus/zugschirm.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"

namespace {

using managementtest::ManagementTest;

// The menu works on globals that outlive a test, so SetUp puts each one used here into a known
// state and TearDown frees what a menu call may have left behind. The dialog script starts empty,
// and an unscripted question counts as answered with no.
class PlayerMenu : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        Aktueller_Manager = 0;
        Transfermodus = 0;
        Schwierigkeit = 2;
        Spiel_Optionen[0] = 3;
        // -1 marks a courting record as free; any record left taken would change how many
        // approaches can still be started.
        std::fill(std::begin(Umwerbung), std::end(Umwerbung), -1);
        for (int k = 0; k < Marktfenster_Plaetze; ++k)
            Kader_Slots[Marktfenster_Erster_Slot + k] = Kein_Spieler;
        // Selecting a mode that is already pressed returns false, so the result is ignored here;
        // only the resulting mode matters.
        Suchmodus_Waehlen(Modus_Auto_Suche);
        Manager_Daten[0][MJ::Talent_Perioden] = 0;
        Zugzeit_Abgelaufen = 0;
        Menue_Anforderung = -1;
    }
    // Pages and work picture are released before the base fixture goes. A quick call keeps its
    // picture, while a normal call has already dropped it, hence the null check.
    void TearDown() override {
        Seiten_Freigeben();
        if (Spieler_Arbeitsbild) Spieler_Arbeitsbild = Free_RP(Spieler_Arbeitsbild);
        Zugzeit_Abgelaufen = 0;
        Transfermodus = 0;
        ManagementTest::TearDown();
    }
    // Searches every recorded dialog text for a fragment, so a test need not know how many dialogs
    // came before it.
    bool said(const std::string& part) const {
        for (const auto& t : Dialog_Antworten.Texte)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PlayerMenu, TheActiveProfileFollowsTheModeAndLendsItsPositions) {
    // Indexed by mode: mode 0 uses profile 2, mode 1 profile 4, mode 2 profile 3 and mode 3
    // profile 0. Profile 1 is missing because it belongs to the market filter page.
    const int expected[4] = {2, 4, 3, 0};
    for (int mode = 0; mode < 4; ++mode) {
        // A pressed mode is refused, so the buttons are released before each round; otherwise the
        // choice below could return false.
        Suchen_Knoepfe[0].selected = Suchen_Knoepfe[1].selected = 0;
        Suchen_Knoepfe[4].selected = Suchen_Knoepfe[5].selected = 0;
        uint8_t* p = Suchprofil(0, expected[mode]);
        // The first four bytes are position switches, and byte 0 also carries the opened mark. It
        // goes from 0 to 0x40 here, yet position 0 must still show as unselected, so the mark has
        // to be masked off when the positions are lent.
        p[0] = 0, p[1] = 1, p[2] = 0, p[3] = 1;
        ASSERT_TRUE(Suchmodus_Waehlen(mode));
        EXPECT_EQ(Suchmodus_Aktiv(), mode);
        EXPECT_EQ(p[0] & 0x40, 0x40) << "the profile is marked as opened";
        EXPECT_EQ(Suchprofil_Waehlen(), expected[mode]);
        EXPECT_EQ(Suchen_Positionen[0].selected, 0);
        EXPECT_EQ(Suchen_Positionen[1].selected, 1);
        EXPECT_EQ(Suchen_Positionen[3].selected, 1);
        EXPECT_FALSE(Suchmodus_Waehlen(mode)) << "a pressed mode is not chosen again";
    }
}

TEST_F(PlayerMenu, KeepingARunningTalentSearchKeepsModeAndSearch) {
    // Any count above zero means a talent search is running. The first attempt has no scripted
    // answer and so ends as a no, which must leave both the mode and the 5 periods alone.
    Manager_Daten[0][MJ::Talent_Perioden] = 5;
    EXPECT_FALSE(Suchmodus_Waehlen(Modus_Talentsucher));
    EXPECT_TRUE(said("Wollen Sie die aktuelle Talentsuche wirklich abbrechen?"));
    EXPECT_EQ(Suchmodus_Aktiv(), Modus_Auto_Suche);
    EXPECT_EQ(Manager_Daten[0][MJ::Talent_Perioden], 5);
    // 1 is the yes answer. Only then does the mode change, and the old search is dropped by
    // setting its periods to 0.
    Dialog_Antworten.Antworten = {1};
    EXPECT_TRUE(Suchmodus_Waehlen(Modus_Talentsucher));
    EXPECT_EQ(Suchmodus_Aktiv(), Modus_Talentsucher);
    EXPECT_EQ(Manager_Daten[0][MJ::Talent_Perioden], 0);
}

TEST_F(PlayerMenu, TheYouthSearchAsksAndTakesAYouthPlayer) {
    Suchmodus_Waehlen(Modus_Jugend);
    const uint16_t c = club();
    // Room for one more.
    const uint16_t first = first_slot(c);
    for (int k = 20; k < 24; ++k) Kader_Slots[first + k] = Kein_Spieler;
    const int before = Kader_Anzahl(c, 3);
    Suche_Starten(2, 0);
    EXPECT_TRUE(said("Wollen Sie einen Spieler aus der eigenen Jugend in Ihren Kader aufnehmen?"));
    EXPECT_EQ(Kader_Anzahl(c, 3), before) << "no: nobody joins";
    // Replacing the whole script clears the recorded texts as well as the answers, so the count
    // below covers the second search alone.
    Dialog_Antworten = Dialog_Skript{};
    Dialog_Antworten.Antworten = {1};
    Nachwuchs[0][2] = 60;
    Suche_Starten(2, 0);
    EXPECT_GE(Dialog_Antworten.Texte.size(), 2u) << "the intake's own message follows";
    // Choosing the mode had set 0x40 in this byte; the mask 0xC0 checks that both top bits are
    // gone after the search.
    EXPECT_EQ(Suchprofil(0, 2)[0] & 0xC0, 0) << "searching clears the opened bits";
}

TEST_F(PlayerMenu, TheAutomaticSearchTestsTheMarketPlayers) {
    uint16_t first;
    uint8_t count;
    // The seller must differ from the manager's own club, whichever club the fixture gave him.
    const uint16_t other = uint16_t(club() == 10 ? 11 : 10);
    Get_Kader_Bereich(other, &first, &count);
    // The low 12 bits of a squad slot hold the player number; the bits above are flags and would
    // spoil it as an index.
    const uint16_t pl = Kader_Slots[first + 3] & 0x0FFF;
    // Window slot and market entry belong together by index: slot 5 names the player,
    // Marktplatz(5) holds his terms.
    Kader_Slots[Marktfenster_Erster_Slot + 5] = pl;
    uint8_t* e = Marktplatz(5);
    std::memset(e, 0, 88);
    Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(other));
    e[TE::Preisfaktor] = 100;
    uint8_t* p = Suchprofil(0, 0);
    std::memset(p, 0, SP::Groesse);
    // Age and strength are pairs of lower and upper limit, and the lower ones stay 0 from the
    // memset. The age field has five bits, so at most 31, and an upper limit of 32 lets every age
    // through.
    p[SP::Alter + 1] = 32, p[SP::Staerke + 1] = 100;
    Suche_Starten(0, 0);
    ASSERT_FALSE(Dialog_Antworten.Texte.empty());
    EXPECT_EQ(Dialog_Antworten.Texte[0], Text(1303));
    EXPECT_TRUE(said(Spieler_Name_Text(pl))) << "the hit is reported";
}

// Arranges the data so that exactly one player, in another club's squad, fits the profile for
// expiring contracts. Each test can then tell from the dialogs whether he was found, and varies
// only his remaining months, the squad size or the courting records.
class ExpiringContracts : public PlayerMenu {
protected:
    void SetUp() override {
        PlayerMenu::SetUp();
        m_other = uint16_t(club() == 10 ? 11 : 10);
        Suchmodus_Waehlen(Modus_Auslaufend);
        // The profile finds only players of age field 31.
        uint8_t* p = Suchprofil(0, 3);
        std::memset(p, 0, SP::Groesse);
        p[SP::Alter] = p[SP::Alter + 1] = 31;
        p[SP::Staerke + 1] = 100;
        // Anyone who already has age field 31 is set back to 0 first, so that the chosen player is
        // the sole match.
        for (int32_t pl = 0; pl < Anzahl_Spieler; ++pl)
            if ((Spieler_Status[pl] >> 21 & 31) == 31) Spieler_Status[pl] &= ~(31u << 21);
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(m_other, &first, &count);
        m_slot = first + 7;
        m_player = Kader_Slots[m_slot] & 0x0FFF;
        // 31 fills all five bits of the field, so an OR is enough without clearing it before.
        Spieler_Status[m_player] |= 31u << 21;
        // The remaining months sit in six bits from bit 9. They are cleared first, since an OR
        // alone would mix 10 with the old value.
        Spieler_Vertrag[m_player] = (Spieler_Vertrag[m_player] & ~(63u << 9)) | 10u << 9;
        // Room in the own squad.
        const uint16_t own = first_slot(club());
        for (int k = 20; k < 24; ++k) Kader_Slots[own + k] = Kein_Spieler;
    }
    uint16_t m_other = 10;
    int32_t m_slot = 0;
    uint16_t m_player = 0;
};

TEST_F(ExpiringContracts, AYesOpensTheOffersScreenForAFreeTransfer) {
    Dialog_Antworten.Antworten = {1};
    // Emptied so that entry 0 is the first window this call opens.
    Fenster_Protokoll.clear();
    Auslaufende_Vertraege();
    ASSERT_FALSE(Dialog_Antworten.Texte.empty());
    EXPECT_EQ(Dialog_Antworten.Texte[0], std::string("Wollen Sie Spieler ") + Spieler_Name_Text(m_player) +
                                             "\r(" + Team_Name_Text(m_other) +
                                             ") in 10 Monaten\rverpflichten?");
    ASSERT_FALSE(Fenster_Protokoll.empty());
    EXPECT_EQ(Fenster_Protokoll[0], "Get_Tabelle_Angebot 40");
    EXPECT_EQ(Marktplatz(40)[TE::Preisfaktor], 105);
    // Once the offers screen is done, the transfer mode, window slot 40 and the first courting
    // record are back at the values SetUp gave them.
    EXPECT_EQ(Transfermodus, 0);
    EXPECT_EQ(Kader_Slots[Marktfenster_Erster_Slot + 40], Kein_Spieler);
    EXPECT_EQ(Umwerbung[0], -1);
}

TEST_F(ExpiringContracts, ANoAsksToGoOnAndAFullSquadOrOutOfRangeMonthsAskNothing) {
    // With no answers scripted, both questions get a no: the first turns the player down, the
    // second ends the search, which gives exactly two texts.
    Auslaufende_Vertraege();
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 2u);
    EXPECT_EQ(Dialog_Antworten.Texte[1], "Soll nach weiteren Spielern gesucht werden?");
    // 1 and 19 months fall outside the accepted span, while the 10 months from SetUp were accepted
    // above.
    for (const uint32_t months : {1u, 19u}) {
        Dialog_Antworten = Dialog_Skript{};
        Spieler_Vertrag[m_player] = (Spieler_Vertrag[m_player] & ~(63u << 9)) | months << 9;
        Auslaufende_Vertraege();
        EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << months << " months";
    }
    Spieler_Vertrag[m_player] = (Spieler_Vertrag[m_player] & ~(63u << 9)) | 2u << 9;
    const uint16_t own = first_slot(club()), spare = Kader_Slots[m_slot];
    // Copies of the sought player's slot fill places 20 to 22. With the 20 places before them that
    // makes 23, which already counts as full although a squad has 24 places.
    for (int k = 20; k < 23; ++k) Kader_Slots[own + k] = spare;
    ASSERT_GE(Kader_Anzahl(club(), 3), 23);
    Dialog_Antworten = Dialog_Skript{};
    Auslaufende_Vertraege();
    EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << "a squad of 23 looks for nobody";
}

TEST_F(ExpiringContracts, AllCourtingRecordsTakenGivesText1309) {
    // Any value other than -1 marks a record as taken, so after the yes there is no free one: the
    // message appears, no window opens and the transfer mode stays 0.
    std::fill(std::begin(Umwerbung), std::end(Umwerbung), 5);
    Dialog_Antworten.Antworten = {1};
    Fenster_Protokoll.clear();
    Auslaufende_Vertraege();
    EXPECT_TRUE(said(Text(1309)));
    EXPECT_TRUE(Fenster_Protokoll.empty());
    EXPECT_EQ(Transfermodus, 0);
}

TEST_F(PlayerMenu, TeamBonusesStartAtTheHighestAndCannotBeLowered) {
    const uint16_t first = first_slot(club());
    for (int k = 0; k < 24; ++k) {
        // All seven bonuses and the wage are cleared on every place, so that only players 2 and 5
        // contribute to the start values.
        std::memset(Aufstellung[0][k] + AE_Praemien, 0, 7);
        Feld_I32_Setzen(Aufstellung[0][k] + AEV::Gehalt, 0);
    }
    Aufstellung[0][2][AE_Praemien + 0] = 9;
    Aufstellung[0][5][AE_Praemien + 0] = 4;
    Aufstellung[0][5][AE_Praemien + 6] = 30;
    // The bonuses take the maximum over the squad, here 9 from 9 and 4, but the wages are added:
    // 20000 + 30000 = 50000.
    Feld_I32_Setzen(Aufstellung[0][2] + AEV::Gehalt, 20000);
    Feld_I32_Setzen(Aufstellung[0][5] + AEV::Gehalt, 30000);
    uint8_t values[7], start[7];
    uint32_t wage = 0;
    Mannschaftspraemien_Start(values, &wage);
    EXPECT_EQ(values[0], 9);
    EXPECT_EQ(values[6], 30);
    EXPECT_EQ(values[3], 0);
    EXPECT_EQ(wage, 50000u);
    std::memcpy(start, values, 7);
    EXPECT_TRUE(Mannschaftspraemie_Setzen(values, start, 3, 12));
    EXPECT_TRUE(Mannschaftspraemie_Setzen(values, start, 0, 11));
    // Each bonus is compared with its start value, and 29 is below 30. The refusal also undoes the
    // two accepted raises, so bonus 3 falls from 12 to 0 and bonus 0 from 11 to 9.
    EXPECT_FALSE(Mannschaftspraemie_Setzen(values, start, 6, 29));
    EXPECT_EQ(Dialog_Antworten.Texte.back(), Text(972));
    EXPECT_EQ(0, std::memcmp(values, start, 7)) << "all seven return to their starts";
    values[1] = 3;
    // Writes the whole set, now 9, 3, 0, 0, 0, 0, 30, to every player of the squad, including
    // those who had no bonuses.
    Mannschaftspraemien_Anbieten(values);
    EXPECT_EQ(Dialog_Antworten.Texte.back(), Text(973));
    for (int k = 0; k < 24; ++k) {
        // An empty place holds a number beyond the last player and is not part of the offer.
        if ((Kader_Slots[first + k] & 0x0FFF) >= Anzahl_Spieler) continue;
        EXPECT_EQ(0, std::memcmp(Aufstellung[0][k] + AE_Praemien, values, 7)) << "place " << k;
    }
}

TEST(PlayerMenuRows, APriceLevelSetsItsClassAndThoseBelow) {
    uint8_t p[SP::Groesse] = {};
    const uint8_t expected[3][3] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    // Starting with the highest level shows that classes are also cleared: going from 2 to 0 must
    // switch off classes 1 and 2, and going on to 1 must switch class 1 on again.
    for (int level : {2, 0, 1}) {
        Preisstufe_Setzen(p, level);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(p[SP::Preis + c], expected[level][c]) << level;
    }
}

TEST(PlayerMenuRows, AHandedOverRowScrollsNoFurtherThanSixRowsBeforeTheEnd) {
    struct Case {
        int row, rows, first;
    } const cases[] = {{0, 24, 0}, {3, 24, 3}, {18, 24, 18}, {22, 24, 18}, {5, 4, 0}};
    // The first row is limited to rows - 6 and never negative: row 22 of 24 gives 18, and row 5 of
    // 4 rows would give -2 and becomes 0.
    for (const auto& c : cases)
        EXPECT_EQ(Vertraege_Erste_Zeile(c.row, c.rows), c.first) << c.row << "/" << c.rows;
}

TEST_F(PlayerMenu, TheMenuOpensThePendingOrTheLastPageAndAQuickCallItsOwnPage) {
    Button bar[9] = {};
    // With the turn time already over, a page closes as soon as it has opened, so the menu returns
    // without any input.
    Zugzeit_Abgelaufen = 1;
    Spieler_Seite = 5;
    // Request 37 stands for page 7 and takes precedence over the remembered page 5; the menu uses
    // it up and sets it back to -1.
    Menue_Anforderung = 37;
    Spieler_Menue(nullptr, 0, bar, 0);
    EXPECT_EQ(Spieler_Seite, 7);
    EXPECT_EQ(Menue_Anforderung, -1);
    EXPECT_EQ(bar[7].selected, 1);
    EXPECT_EQ(Spieler_Arbeitsbild, nullptr) << "the work picture goes on leaving";
    Spieler_Menue(nullptr, 0, bar, 0);
    EXPECT_EQ(Spieler_Seite, 7) << "the last page";
    // A quick call opens the page it set as the menu's: the search call the market filter, the
    // contract call the contracts. Its frame (here entry 2 marked) keeps its marks.
    for (const int32_t quick_page : {6, 7}) {
        // Only entry 2 is marked, so any mark the menu sets or removes on a quick call would show.
        std::fill(std::begin(bar), std::end(bar), Button{});
        bar[2].selected = 1;
        Suchen_Profil = nullptr;
        Spieler_Seite = quick_page;
        Spieler_Menue(nullptr, 0, bar, 1);
        EXPECT_EQ(Spieler_Seite, quick_page) << "a quick call leaves the page it found";
        EXPECT_EQ(bar[2].selected, 1) << quick_page;
        EXPECT_EQ(bar[quick_page].selected, 0) << quick_page;
        // Page 6 lends profile 1 to the search page; page 7 needs none and leaves the pointer
        // null.
        EXPECT_EQ(Suchen_Profil, quick_page == 6 ? Suchprofil(0, 1) : nullptr) << quick_page;
        EXPECT_NE(Spieler_Arbeitsbild, nullptr) << "a quick call keeps the work picture";
    }
}

}  // namespace

namespace {

TEST_F(PlayerMenu, ACourtedPlayersRowOpensTheApproachOthersTheContractDialog) {
    Vertragswunsch = 128;
    Vertraege_Init();
    const uint16_t pl = player(2);
    // A record keeps the player number from bit 10 up, so multiplying by 1024 shifts it into place
    // and leaves the low ten bits zero. Player 300, for example, gives 307200.
    Umwerbung[1] = int32_t(uint32_t(pl) * 1024);  // manager 0 is courted for him
    ASSERT_GT(Umworben_Finden(0, pl), 0);
    Vertraege_Zeile_Oeffnen(2);
    EXPECT_FALSE(Dialog_Antworten.Texte.empty()) << "the approach asks its question";
    // Row 3 is not courted and must raise no question, which can be seen only if the texts of the
    // approach are gone.
    Dialog_Antworten = Dialog_Skript{};
    Vertraege_Zeile_Oeffnen(3);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty());
    EXPECT_EQ(Vertragsdialog.gehalt, Feld_I32(Aufstellung[0][3] + AEV::Gehalt))
        << "the contract dialog's player";
}

TEST_F(PlayerMenu, SellAndLendArePairedAndTheFilterRebuildsTheLists) {
    Transfer_Seite = Transfer_Seite_Zustand{};
    Transfer_Knopf(nullptr, 2);  // "Verleihen"
    EXPECT_EQ(Transfer_Seite.leihen, 1);
    EXPECT_EQ(Transfer_Knoepfe[1].selected, 0);
    EXPECT_EQ(Transfer_Knoepfe[2].selected, 1);
    Transfer_Knopf(nullptr, 2);
    EXPECT_EQ(Transfer_Seite.leihen, 0) << "pressing either one toggles both";
    EXPECT_EQ(Transfer_Knoepfe[1].selected, 1);
    Transfer_Knopf(nullptr, 3);
    EXPECT_EQ(Transfer_Seite.markieren, 1);
    // A mark set by hand serves as a probe: it disappears only if the lists are built anew.
    Transfer_Seite.kader_marke[4] = 1;
    Spieler_Seite = 5;
    Zugzeit_Abgelaufen = 1;  // the search page opens and closes at once
    Transfer_Knopf(nullptr, 5);
    EXPECT_EQ(Transfer_Seite.kader_marke[4], 0) << "the lists are rebuilt";
    EXPECT_EQ(Spieler_Seite, 5);
}

}  // namespace

namespace {

// A result of -1 stays on the page, 0 leaves the menu and anything else is the page to open. Codes
// 35 to 37 lead to pages 5 to 7, the code less 30. Requests the menu handles itself are used up,
// while those for other menus stay pending.
TEST(PlayerMenuRows, FunctionKeysSwitchPagesIgnoreTheirOwnAndLeaveForOtherMenus) {
    struct Case {
        int32_t code, page, result, pending;
    } const cases[] = {
        {-1, 5, -1, -1},                                                   // nothing pending
        {35, 5, -1, -1},                                                   // the current page
        {36, 5, 6, -1},  {37, 6, 7, -1}, {35, 7, 5, -1}, {31, 5, -1, -1},  // an entry without a page
        {38, 5, 0, -1},                                                    // "Haupt@Menu"
        {12, 5, 0, 12},  // another menu: left, the request stays for the turn screen
        {90, 6, 0, 90},
    };
    for (const auto& c : cases) {
        Menue_Anforderung = c.code;
        EXPECT_EQ(Spieler_Anforderung(c.page), c.result) << c.code << " on " << c.page;
        EXPECT_EQ(Menue_Anforderung, c.pending) << c.code;
    }
    // There is no fixture here to reset the request, so a leftover code would reach whatever runs
    // next.
    Menue_Anforderung = -1;
}

}  // namespace

namespace {

TEST_F(PlayerMenu, AProposalFillsTheProfileWithTheClubsNeeds) {
    uint8_t* p = Suchprofil(0, 3);
    // The filler makes untouched bytes visible: the proposal writes 18 bytes, and byte 18 must
    // still be 0xEE.
    std::memset(p, 0xEE, SP::Groesse);
    Suchprofil_Vorschlag(3);
    int32_t means[5] = {};
    // The expected bytes come from the same analysis and need calculation, so this checks how the
    // proposal joins them and not the amounts. Only the first four of the five means are used.
    Kader_Analyse(nullptr, 0, 0, club(), 1, means, 0, 0);
    const uint16_t values[4] = {uint16_t(means[0]), uint16_t(means[1]), uint16_t(means[2]),
                                uint16_t(means[3])};
    uint8_t expected[18];
    Vereinsbedarf_Profil(expected, values, club());
    EXPECT_EQ(0, std::memcmp(p, expected, 18));
    EXPECT_EQ(p[18], 0xEE) << "the bytes after the profile stay";
}

}  // namespace
