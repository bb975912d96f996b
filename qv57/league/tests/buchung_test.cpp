// The booking calendar: the days each kind of booking may choose, the camp's days, a league
// match's new date, the booked friendlies and the day's friendlies, a friendly's fee.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/buchung.h"
#include "league/saison.h"
#include "league/tabelle.h"
#include "league/tests/game_fixture.h"
#include "league/verlegte_spiele.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

namespace {

// Each test starts a new game on season day 0 with manager 0 and an empty click queue. A test sets
// the kind of booking with Buchung_Setzen, builds the calendar with Kalender_Aufbauen, queues days
// with click() and then calls Kalender_Klick once per queued day.
class BookingCalendar : public leaguetest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        Aktueller_Manager = 0;
        Saison_Tag = 0;
        // The queue is global, so clicks left over from an earlier test would otherwise be taken
        // as this test's first answers.
        Menue_Antworten.Kalender_Tage.clear();
        Kalender_Freigeben();
    }
    static uint16_t club() { return Manager_Verein(0); }
    /// The n-th matchday of the manager's league.
    static int32_t matchday(int n) { return Termin_Finden(nullptr, Get_Liga(club()), n); }
    /// The first day from `from` on whose word and both neighbours' words are 0.
    static int32_t quiet_day(int32_t from) {
        // The search starts at 1 and stops before 364, so d - 1 and d + 1 stay valid indexes. It
        // returns -1 if no such day exists, which is why several callers assert the result before
        // indexing with it.
        for (int32_t d = std::max(from, 1); d < 364; ++d)
            if (!Kalender[d - 1] && !Kalender[d] && !Kalender[d + 1]) return d;
        return -1;
    }
    // Queues one answer for the calendar: clicked = 1 chooses the day, clicked = 0 merely points
    // at it.
    static void click(int32_t day, int32_t clicked = 1) { Menue_Antworten.Kalender_Tage.push_back({day, clicked}); }
};

TEST_F(BookingCalendar, FriendliesKeepADayFromEveryMatch) {
    const uint16_t other = uint16_t(club() + 1);
    Buchung_Setzen(1, club(), other);
    Kalender_Aufbauen(nullptr, 0, 0);
    EXPECT_EQ(Kalender_Status[0], 4) << "today";
    const int32_t d = matchday(3);
    ASSERT_GT(d, 2);
    // Bit 0x8000 in Kalender_Kopie marks a day that may be chosen for the current booking. A
    // friendly needs a free day on both sides, so a match on day d closes d - 1, d and d + 1.
    for (int32_t e : {d - 1, d, d + 1}) EXPECT_EQ(Kalender_Kopie[e] & 0x8000, 0) << "day " << e << " beside " << d;
    const int32_t q = quiet_day(d + 2);
    ASSERT_GT(q, 0);
    EXPECT_EQ(Kalender_Status[q], 2);
    EXPECT_NE(Kalender_Kopie[q] & 0x8000, 0);
    // A national-team friendly takes its day and its neighbours from every club.
    ASSERT_EQ(Freundschaft_Eintragen(357, 400, q), 1);
    // The status array is filled when the calendar is built, so the new booking is checked after a
    // rebuild. The same day then goes from 2 (free) to 1 (taken).
    Kalender_Aufbauen(nullptr, 0, 0);
    EXPECT_EQ(Kalender_Status[q], 1);
    // The season's last day takes no friendly.
    for (int32_t e = 300; e < 366; ++e) {
        // Called with no buffer for its side effect: it sets Date_Month and Date_Day for the
        // season day e, counted from Saison_Starttag. The index of 30 June is found by date
        // instead of being fixed.
        Date_Text(uint32_t(Saison_Starttag + e), nullptr, 0);
        if (Date_Month == 6 && Date_Day == 30) {
            EXPECT_NE(Kalender_Status[e], 2) << "30 June";
        }
    }
}

// With kind 2 the zero arguments are not used as clubs: the booking takes the manager's own club
// and sets the opponent to Kein_Spieler.
TEST_F(BookingCalendar, ALeagueMatchMovesOnlyInsideTheSeasonsOpenStretch) {
    Buchung_Setzen(2, 0, 0);
    EXPECT_EQ(Buchung_Verein, club());
    EXPECT_EQ(Buchung_Gegner, Kein_Spieler);
    Kalender_Aufbauen(nullptr, 0, 0);
    for (int32_t d = 1; d < 366; ++d) {
        // Both ends count as open: day 19 and day 286 must be closed, 20 and 285 may be open. The
        // check runs one way, because a day inside the stretch can still be closed by a match.
        const bool open = d >= 20 && d <= 285 && !(d >= Winterpause_Beginn && d <= Winterpause_Ende);
        if (!open) {
            EXPECT_FALSE(Kalender_Kopie[d] & 0x8000) << "day " << d;
        }
    }
    EXPECT_TRUE(Kalender_Kopie[quiet_day(20)] & 0x8000);
    EXPECT_TRUE(Kalender_Kopie[quiet_day(Winterpause_Ende + 1)] & 0x8000);
}

// Moving a match takes two clicks. The first picks the match day and keeps it in Verlegung_Tag;
// the second gives the new day, carries out the move and sets Verlegung_Tag back to -1.
TEST_F(BookingCalendar, TheManagersMatchGetsANewDate) {
    Buchung_Setzen(2, 0, 0);
    Kalender_Aufbauen(nullptr, 0, 0);
    const int32_t league = Get_Liga(club());
    const int32_t d = matchday(5);
    const int32_t target = quiet_day(d + 2);
    ASSERT_GT(target, 0);
    // Entry 14 of the club's stadium must be set for a move; with 0 the first click is refused, as
    // the last case below shows.
    Verein_Stadion[club()][14] = 1;
    click(d);
    click(target);
    EXPECT_EQ(Kalender_Klick(nullptr, 0), -1);
    EXPECT_EQ(Verlegung_Tag, d);
    EXPECT_EQ(Kalender_Klick(nullptr, 0), -1);
    EXPECT_EQ(Verlegung_Tag, -1);
    EXPECT_GT(Verschobenes_Spiel_Suchen(target, club(), league), 0);
    EXPECT_EQ(Kalender[target] & 0x4000, 0x4000);
    // The first matchday, and a club without the facility, keep their dates.
    for (auto [day, facility] : {std::pair{matchday(0), 1}, std::pair{matchday(6), 0}}) {
        // Each case breaks one condition alone: the first matchday with the facility present, then
        // a later matchday without it. A refused pick leaves Verlegung_Tag at -1.
        Verein_Stadion[club()][14] = uint8_t(facility);
        click(day);
        Kalender_Klick(nullptr, 0);
        EXPECT_EQ(Verlegung_Tag, -1) << day;
    }
}

TEST_F(BookingCalendar, CampsTakeTheirDaysByTheCampsRule) {
    Buchung_Setzen(3, 0, 0);
    Kalender_Aufbauen(nullptr, 0, 0);
    const int32_t d = matchday(2);
    // Only the day itself counts for a camp: the day after a match may start one.
    ASSERT_EQ(Kalender[d + 1], 0);
    // The same day would be closed to a friendly, whose rule also looks at the neighbouring days.
    EXPECT_TRUE(Kalender_Kopie[d + 1] & 0x8000);
    const int32_t q = quiet_day(d + 2);
    // The cases show that the length needed depends on the camp: camp 3 accepts one or two days,
    // camp 9 refuses two but accepts three, and camp 12 refuses one. The three-day stay runs from
    // q - 1 to q + 1 because quiet_day vouches for those days and no further.
    const struct {
        int32_t camp, first, last;
        bool booked;
    } cases[] = {{3, q, q, true}, {3, q, q + 1, true}, {9, q, q + 1, false}, {9, q - 1, q + 1, true}, {12, q, q, false}};
    for (const auto& c : cases) {
        Lager_Nummer = c.camp;
        Lager_Gebucht = 0;
        // A booked case leaves its days in these globals, so they are reset before the next case
        // makes its two clicks.
        Lager_Erster_Tag = Lager_Letzter_Tag = -1;
        click(c.first);
        click(c.last);
        Kalender_Klick(nullptr, 0);
        EXPECT_EQ(Lager_Erster_Tag, c.first);
        Kalender_Klick(nullptr, 0);
        EXPECT_EQ(Lager_Gebucht != 0, c.booked) << "camp " << c.camp << " " << c.first << "-" << c.last;
        if (c.booked) {
            EXPECT_EQ(Lager_Erster_Tag, c.first);
            EXPECT_EQ(Lager_Letzter_Tag, c.last);
        } else {
            EXPECT_EQ(Lager_Erster_Tag, -1) << "the choice starts again";
        }
    }
    // A booked camp's days are the manager's own.
    Manager_U16_Setzen(0, MD::Lager_Beginn, uint16_t(q));
    Manager_U16_Setzen(0, MD::Lager_Ende, uint16_t(q + 2));
    Kalender_Aufbauen(nullptr, 0, 0);
    EXPECT_EQ(Kalender_Status[q + 1], 5);
}

TEST_F(BookingCalendar, BookedFriendliesStayInDateOrderAndComeOutOnTheirDay) {
    const int32_t q = quiet_day(40);
    // The latest day is booked first, so the two later calls must insert in front of it for the
    // list to stay sorted.
    ASSERT_EQ(Freundschaft_Eintragen(1, 2, q + 5), 1);
    ASSERT_EQ(Freundschaft_Eintragen(3, 4, q), 1);
    ASSERT_EQ(Freundschaft_Eintragen(5, 6, q), 1);
    EXPECT_EQ(Freundschaft_Eintragen(7, 8, 0), 0) << "day 0 is refused";
    EXPECT_EQ(Kalender[q] & 0x4001, 0x4001);
    // The count is of participants, not matches: three friendlies make 6.
    EXPECT_EQ(Wettbewerbe[30][WB::Anzahl], 6);
    const std::vector<uint16_t> order = {Freundschaft_Termine[0], Freundschaft_Termine[1], Freundschaft_Termine[2]};
    EXPECT_EQ(order, (std::vector<uint16_t>{uint16_t(q), uint16_t(q), uint16_t(q + 5)}));
    Saison_Tag = uint16_t(q);
    // Moves the friendlies of Saison_Tag from the booked list (competition 30) to the day's list
    // (competition 24). Two of the three fall on day q, so 4 participants move and 2 stay.
    Freundschaftsspiele_Des_Tages();
    EXPECT_EQ(Wettbewerbe[24][WB::Anzahl], 4);
    EXPECT_EQ(Wettbewerbe[30][WB::Anzahl], 2);
    // Both of the day, in the list's order: the later booking of the same day second.
    const std::vector<uint16_t> today(Freundschaft_Heute_Teilnehmer, Freundschaft_Heute_Teilnehmer + 4);
    // A booking goes in front of those already on its day, so 5 and 6, booked after 3 and 4, come
    // out first.
    EXPECT_EQ(today, (std::vector<uint16_t>{5, 6, 3, 4}));
    EXPECT_EQ(Freundschaft_Heute_Ergebnisse[0], NICHT_GESPIELT);
    // The remaining friendly moves up to the front and the freed entry becomes 0, a day that can't
    // be booked.
    EXPECT_EQ(Freundschaft_Termine[0], q + 5);
    EXPECT_EQ(Freundschaft_Termine[1], 0);
}

TEST_F(BookingCalendar, ThirtyFriendliesFillTheList) {
    for (int i = 0; i < 30; ++i) ASSERT_EQ(Freundschaft_Eintragen(uint16_t(i), uint16_t(i + 100), 30 + i), 1) << i;
    // Day 100 is not used by the loop, which fills days 30 to 59; the refusal comes from the full
    // list.
    EXPECT_EQ(Freundschaft_Eintragen(1, 2, 100), 0) << "a 31st";
    EXPECT_EQ(Wettbewerbe[30][WB::Anzahl], 60);
    // The last one played is counted out of the list as well.
    for (int i = 0; i < 30; ++i) {
        Saison_Tag = uint16_t(30 + i);
        Freundschaftsspiele_Des_Tages();
    }
    EXPECT_EQ(Wettbewerbe[30][WB::Anzahl], 0);
    // The day's list is replaced on each call, not added to: after thirty days it holds the last
    // match's 2 participants, not 60.
    EXPECT_EQ(Wettbewerbe[24][WB::Anzahl], 2);
}

TEST_F(BookingCalendar, AFriendlysFeeAndItsRefund) {
    EXPECT_EQ(Freundschaft_Gebuehr(50, 50), 100000);
    EXPECT_EQ(Freundschaft_Gebuehr(0, 0), 0);
    // The order of the whole-number divisions matters: 13 x 170,000 / 7,000 is cut to 315 and then
    // taken in thousands. Without cutting 170,000 / 13,000 to 13 first, the result would be 317.
    EXPECT_EQ(Freundschaft_Gebuehr(90, 80), 315000) << "170,000 / 13,000 = 13, x 170,000 / 7,000 = 315";
    // Against itself a club gets no request.
    EXPECT_EQ(Freundschaft_Anfragen(club()), 0);
    // A guest's request against a computer club costs nothing and swaps home and away.
    const int32_t money = Manager_I32(0, MD::Kontostand);
    const uint16_t other = uint16_t(club() == 20 ? 21 : 20);
    ASSERT_EQ(Freundschaft_Anfragen(other), 1);
    EXPECT_EQ(Anfrage.heim, other);
    EXPECT_EQ(Anfrage.gast, club());
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), money);
    const int32_t q = quiet_day(40);
    Freundschaft_Termin_Buchen(q);
    EXPECT_EQ(Freundschaft_Termine[0], q);
    // A fee paid for a friendly that got no day goes back, out of the expenses too.
    Anfrage = Freundschaft_Anfrage{club(), other, 100000, 50, 255, 0};
    // Sets up the books as if the fee had been paid: 100,000 off the balance and the same amount
    // on the expenses.
    Manager_I32_Setzen(0, MD::Kontostand, money - 100000);
    const int32_t spent = Manager_I32(0, MD::Ausgaben);
    Manager_I32_Setzen(0, MD::Ausgaben, spent + 100000);
    // Day -1 stands for no day chosen, and both entries must return to their earlier values.
    Freundschaft_Termin_Buchen(-1);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), money);
    EXPECT_EQ(Manager_I32(0, MD::Ausgaben), spent);
}

TEST_F(BookingCalendar, PointingAtACupDayNamesTheClubsPairingOfThatLeg) {
    const struct {
        int16_t kind;
        int32_t date;  // the record's date index: 1 is a two-legged tie's return match
    } cases[] = {{POKAL, 0}, {UEFA_POKAL, 0}, {UEFA_POKAL, 1}};
    const uint16_t other = uint16_t(club() + 1);
    for (const auto& c : cases) {
        const int32_t r = Get_Wettbewerb(c.kind, 0);
        ASSERT_GE(r, 0) << c.kind;
        const Wettbewerb_Listen& lists = Wettbewerb_Liste[r];
        ASSERT_NE(lists.Teilnehmer, nullptr) << c.kind;
        ASSERT_NE(lists.Ergebnisse, nullptr) << c.kind;
        const bool legs = (Wettbewerbe[r][WB::Flags] & HIN_UND_RUECK) && (Wettbewerbe[r][WB::Flags] & KO);
        ASSERT_TRUE(c.date == 0 || (legs && lists.Rueckspiele)) << c.kind;
        // The day is unsigned, so a negative result would become a huge number and fail the check
        // against 366.
        const uint16_t day = Termin_Finden(Wettbewerbe[r], -1, c.date);
        ASSERT_LT(day, 366) << c.kind;
        // The club is placed second in the first pairing, so it plays the first leg away. The
        // return match has its own result list and is shown with the clubs swapped.
        lists.Teilnehmer[0] = other;
        lists.Teilnehmer[1] = club();
        uint16_t* results = c.date ? lists.Rueckspiele : lists.Ergebnisse;
        results[0] = NICHT_GESPIELT;
        const std::string pairing = c.date ? std::string(Team_Name_Text(club())) + " - " + Team_Name_Text(other)
                                           : std::string(Team_Name_Text(other)) + " - " + Team_Name_Text(club());
        Buchung_Setzen(0, 0, 0);
        Kalender_Aufbauen(nullptr, 0, 0);
        click(day, 0);
        Kalender_Klick(nullptr, 0);
        EXPECT_NE(Kalender_Zeile.find(pairing + " " + Text(Runden_Name(r, 0))), std::string::npos)
            << Kalender_Zeile;
        // A cup result packs the first side's goals above the lowest five bits and the second
        // side's into them: 1 << 5 | 3 is 1:3.
        results[0] = uint16_t(1 << 5 | 3);
        click(day, 0);
        Kalender_Klick(nullptr, 0);
        EXPECT_NE(Kalender_Zeile.find(pairing + " 1:3"), std::string::npos)
            << Kalender_Zeile;
        // The last two cases use the same competition's lists, so the first leg's result is
        // cleared before the return match is tested.
        results[0] = NICHT_GESPIELT;
    }
}

TEST_F(BookingCalendar, PointingAtADayDescribesTheManagersOwnMatch) {
    Buchung_Setzen(0, 0, 0);
    Kalender_Aufbauen(nullptr, 0, 0);
    const int32_t league = Get_Liga(club());
    uint16_t pairs[20];
    // Matchdays are counted from 1 here but from 0 in matchday(), so this 3 and matchday(2) mean
    // the same day, which the calendar line also calls 3.
    Paarungen_Holen(pairs, 3, Liga_Spieltage[league] / 2, Liga_Plan(league), Liga_Erster_Verein[league]);
    int p = 0;
    while (pairs[2 * p] != club() && pairs[2 * p + 1] != club()) ++p;
    const std::string pairing = std::string(Team_Name_Text(pairs[2 * p])) + " - " + Team_Name_Text(pairs[2 * p + 1]);
    click(matchday(2), 0);
    Kalender_Klick(nullptr, 0);
    EXPECT_NE(Kalender_Zeile.find(pairing + " 3" + Text(935)), std::string::npos)
        << Kalender_Zeile;
    // Ten results are kept per matchday, so the third one starts at index 20. League results use
    // four bits per side, unlike the cup's five: 0x21 is 2:1.
    Liga_Ergebnisse[league][20 + p] = 0x21;
    click(matchday(2), 0);
    Kalender_Klick(nullptr, 0);
    EXPECT_NE(Kalender_Zeile.find(pairing + " 2:1"), std::string::npos) << Kalender_Zeile;
    // A day without a match shows its date.
    const int32_t q = quiet_day(40);
    click(q, 0);
    Kalender_Klick(nullptr, 0);
    char date[64] = "";
    Date_Text(uint32_t(Saison_Starttag + q), date, 1);
    EXPECT_NE(Kalender_Zeile.find(date), std::string::npos) << Kalender_Zeile;
}

TEST_F(BookingCalendar, AHostPaysTheFeeOnlyWhenHeConfirmsAndCanCoverIt) {
    const uint16_t other = uint16_t(club() == 20 ? 21 : 20);
    const int32_t money = 5000000;
    Manager_I32_Setzen(0, MD::Kontostand, money);
    // The first answer accepts hosting, the second confirms the fee. The last case confirms both,
    // so its refusal comes from the balance alone.
    struct Case {
        std::vector<int32_t> answers;
        int32_t balance;
        int32_t requested;
        int32_t charged;
    } cases[] = {
        {{1, 1}, money, 1, 1},  // hosts and confirms the fee
        {{1, 0}, money, 0, 0},  // hosts, but the fee is too much for him
        {{1, 1}, -100000000, 0, 0},  // the account cannot cover it
    };
    for (const Case& c : cases) {
        Manager_I32_Setzen(0, MD::Kontostand, c.balance);
        Dialog_Antworten.Antworten.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(Freundschaft_Anfragen(other), c.requested) << c.answers[1];
        // The fee is worked out even when the request fails, so the balance check can use it in
        // all three cases.
        const int32_t fee = Anfrage.gebuehr;
        EXPECT_GT(fee, 0);
        EXPECT_EQ(Manager_I32(0, MD::Kontostand), c.balance - (c.charged ? fee : 0)) << c.answers[1];
        if (c.requested) {
            EXPECT_EQ(Anfrage.heim, club());
            EXPECT_EQ(Anfrage.gast, other);
        }
    }
    // The answers are global too, and any left here would answer dialogs in later tests.
    Dialog_Antworten.Antworten.clear();
}

}  // namespace
