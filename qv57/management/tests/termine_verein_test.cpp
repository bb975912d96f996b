// The club affairs of the dates and options menus: the automation switches' working copy, the
// camp prices, programme and the assistant's booking, and the club change with its
// bookkeeping.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/aufrufe.h"
#include "league/aufstellung.h"
#include "league/buchung.h"
#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "league/training.h"
#include "league/welt.h"
#include "management/aktien.h"
#include "management/automatik.h"
#include "management/festgeld.h"
#include "management/trainingslager.h"
#include "management/ueberblick.h"
#include "management/vereinswechsel.h"
#include "management_fixture.h"
#include "match/kabine.h"
#include "match/vereinswahl.h"
#include "menus/optionen.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tests/dialog_protokoll.h"
#include "platform/system/files.h"

namespace {

using managementtest::ManagementTest;

// Umfeld_Holen fills the one working copy, Automatik_Kopie, from the current manager's record and
// option bytes, and Automatik_Speichern writes it back. The tests change one side, make the call
// and look at the other side.
class Automation : public ManagementTest {};

// Where a card's switch and second byte live: a record byte or an option byte (and bit).
struct Card {
    // A second of -1 means that the tests expect no second byte for the card.
    int card, record, second;  // record -1: option byte `option`
    // The mask names the bits of the option byte that belong to the card. 0xFF takes the whole
    // byte; card 2 owns bit 7 alone and shares its byte with the training switches.
    int option, mask;
};
// Card 12 is not listed because its state is not a plain switch: option byte 0 holds it together
// with the chosen formation, so the test checks it separately.
constexpr Card kCards[] = {
    {0, -1, -1, 2, 0xFF},          {1, -1, -1, 1, 0xFF},          {2, -1, -1, 4, 0x80},
    {3, -1, -1, 3, 0xFF},          {4, 3108, 3109, 0, 0},         {5, 3116, 3117, 0, 0},
    {6, 3148, 3149, 0, 0},         {7, 3124, -1, 0, 0},           {8, 3132, 3133, 0, 0},
    {9, 3140, 3141, 0, 0},         {10, 3156, 3157, 0, 0},        {11, 3164, 3165, 0, 0},
};

TEST_F(Automation, TheWorkingCopyRoundTripsEveryCardSliderAndExpense) {
    // Both states are run, so a card stuck at on or at off fails in one of the passes.
    for (int on = 0; on < 2; ++on) {
        uint8_t* r = Manager_Daten[0];
        uint8_t* o = Manager_Optionen[0];
        for (const Card& c : kCards) {
            if (c.record >= 0) r[c.record] = uint8_t(on);
            else o[c.option] = uint8_t(on ? c.mask : 0);
            // The second byte gets the opposite of the switch, so that mixing up the two would
            // show.
            if (c.second >= 0) r[c.second] = uint8_t(1 - on);
        }
        // This has to follow the loop, which assigns option byte 4 as a whole for card 2 and would
        // wipe these bits.
        o[4] |= 0x15;  // the training bits below bit 7
        // Option byte 0 holds the formation number plus 1, with 0 for off: 4 means formation 3,
        // the one expected to be set below.
        o[0] = on ? 4 : 0;
        // Each amount differs from the others and from pass to pass, so a swapped offset or a
        // value left from the first pass cannot match.
        Manager_I32_Setzen(0, 3136, 111 + on);
        Manager_I32_Setzen(0, 3144, 222 + on);
        Manager_I32_Setzen(0, 3168, 333 + on);
        Manager_I32_Setzen(0, 3160, 4000000 + on);
        Umfeld_Holen();
        for (const Card& c : kCards) {
            EXPECT_EQ(Automatik_Karte(c.card)[0], on) << "card " << c.card;
            if (c.second >= 0) {
                EXPECT_EQ(Automatik_Karte(c.card)[1], 1 - on) << "card " << c.card;
            }
        }
        EXPECT_EQ(Automatik_Karte(12)[0], on);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Automatik_Formationen()[i], on && i == 3) << i;
        EXPECT_EQ(Automatik_Kopie.regler[0], 111 + on);
        EXPECT_EQ(Automatik_Kopie.regler[1], 222 + on);
        EXPECT_EQ(Automatik_Kopie.regler[2], 333 + on);
        EXPECT_EQ(*Automatik_Ausgaben(), 4000000 + on);
        // Everything flipped and stored comes back as the inverse.
        for (auto& k : Automatik_Kopie.karten) k[0] ^= 1, k[1] ^= 1;
        // The flip has changed card 12 as well. In the first pass it is now on with no formation
        // chosen, the case checked at the end of the loop.
        std::memset(Automatik_Kopie.formationen, 0, 8);
        Automatik_Kopie.regler[2] = 77;
        Automatik_Speichern();
        for (const Card& c : kCards) {
            // An option byte is compared through its mask, because bits outside it belong to other
            // settings.
            const int v = c.record >= 0 ? r[c.record] : (o[c.option] & c.mask) != 0;
            EXPECT_EQ(v, 1 - on) << "card " << c.card;
            if (c.second >= 0) {
                EXPECT_EQ(r[c.second], on) << "card " << c.card;
            }
        }
        EXPECT_EQ(o[4] & 0x7F, 0x15) << "the training bits stay";
        // "Aufstellung" on without a formation stores formation 0.
        EXPECT_EQ(o[0], on ? 0 : 1);
        EXPECT_EQ(Manager_I32(0, 3168), 77);
    }
}

// Storing the copy fields the club's eleven afresh.
TEST_F(Automation, StoringTheCopyRerunsTheClubsLineUp) {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club(), &first, &count);
    // With fewer than eleven players the full count expected at the end could not be reached.
    ASSERT_GE(count, 11);
    // Bit 0x8000 of a slot marks a player who is in the eleven.
    auto marked = [&] {
        int n = 0;
        for (int i = 0; i < count; ++i) n += (Kader_Slots[first + i] & 0x8000) != 0;
        return n;
    };
    // Keeps the player numbers and drops the flags, so marks found afterwards can only come from
    // the store.
    for (int i = 0; i < count; ++i) Kader_Slots[first + i] &= 0x0FFF;
    ASSERT_EQ(marked(), 0);
    Umfeld_Holen();
    Automatik_Speichern();
    EXPECT_EQ(marked(), 11);
}

TEST_F(Automation, BalanceWarningAndSliderThreeStayWithTheirManager) {
    Automatik_Kopie = {};
    Umfeld_Holen();
    Automatik_Karte(10)[1] = 1;
    Automatik_Kopie.regler[2] = 42;
    Automatik_Speichern();
    // The copy is emptied between storing and fetching. Without this the values would still be in
    // it, and the test would pass even if nothing had reached the manager's record.
    Automatik_Kopie = {};
    Umfeld_Holen();
    EXPECT_EQ(Automatik_Karte(10)[1], 1);
    EXPECT_EQ(Automatik_Kopie.regler[2], 42);
}

TEST_F(Automation, AfterALoadTheCopyIsTheCurrentManagersAndTheCalendarFilesAreNew) {
    const std::string path = Make_Path("spiel1\\auto.97", 6);
    // These are the switch of card 8, the second byte of card 10 and the third slider, as in the
    // table of cards above.
    Manager_Daten[0][3132] = 1;
    Manager_Daten[0][3157] = 1;
    Manager_I32_Setzen(0, 3168, 55);
    ASSERT_TRUE(Spielstand_Speichern(path.c_str()));
    // Changed after saving, so the 1 expected below has to come out of the file.
    Manager_Daten[0][3132] = 0;
    // The test makes no Umfeld_Holen call after this; the load itself has to fill the copy.
    Automatik_Kopie = {};
    Spielstand_Kennungen_Anzahl = 0;  // as after a restart
    ASSERT_EQ(Spielstand_Laden(path.c_str(), 1, nullptr, nullptr), 1);
    EXPECT_EQ(Automatik_Karte(8)[0], 1);
    EXPECT_EQ(Automatik_Karte(10)[1], 1);
    EXPECT_EQ(Automatik_Kopie.regler[2], 55);
    for (const char* name : {"kalender.tmp", "koord.tmp"}) {
        // Mode "rb" does not create a file, so an open that succeeds shows that the load has
        // written it.
        File_Handle f = fi_fopen(Make_Path(name, 7), "rb");
        EXPECT_TRUE(f) << name;
        if (f) fi_fclose(f);
    }
}

// A manager has three camp slots, whose begin, end and place number are 16-bit values two bytes
// apart. A begin of 0 marks a free slot, and the fixture frees all three.
class Camps : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        Aktueller_Manager = 0;
        for (int k = 0; k < 3; ++k) {
            Manager_U16_Setzen(0, MD::Lager_Beginn + 2 * k, 0);
            Manager_U16_Setzen(0, MD::Lager_Ende + 2 * k, 0);
        }
        // Byte 3164 switches the assistant on, as card 11 does. Byte 3165 is its second setting,
        // which the test of the proposals turns on.
        Manager_Daten[0][3164] = 1;
        Manager_Daten[0][3165] = 0;
    }
    // Counts the slots whose begin is not 0, so day 0 cannot stand for a booked camp.
    static int booked() {
        int n = 0;
        for (int k = 0; k < 3; ++k) n += Manager_U16(0, MD::Lager_Beginn + 2 * k) != 0;
        return n;
    }
    // The number of players the price is multiplied by, taken from the same squad count and never
    // below 1.
    static int32_t players() {
        uint16_t s = 0;
        uint8_t n = 0;
        Mannschaftsstaerke(club(), 0xFF, &s, &n);
        return std::max<int32_t>(n, 1);
    }
};

TEST_F(Camps, ThePriceCountsPlayersDaysTravelDaysAndTheFlightOnce) {
    const int32_t n = players();
    // With 20 players, for example, one day at place 1 costs 30.000 + 100.000 = 130.000 DM.
    EXPECT_EQ(Lager_Tagespreis(0, 1, 1, 0), 30000 + 5000 * n);
    EXPECT_EQ(Lager_Tagespreis(0, 2, 5, 0), (50000 + 5000 * n) * 5);
    // Of the five days two are for travel and are not charged. With 20 players this is 110.000 x 3
    // + 1.300 = 331.300 DM, the flight added once and not per day.
    EXPECT_EQ(Lager_Tagespreis(0, 9, 5, 1), (10000 + 5000 * n) * 3 + 1300);
    // The umlauts are single bytes of the DOS code page, 0x94 being the o umlaut, and the
    // comparison is byte by byte. A hex escape runs on as long as hex digits follow, so a text
    // with a letter from a to f next would have to be split.
    EXPECT_STREQ(Lager_Status_Text(2), "Noch 2 Buchungen m\x94glich.");
    EXPECT_STREQ(Lager_Status_Text(1), "Noch 1 Buchung m\x94glich.");
    EXPECT_STREQ(Lager_Status_Text(0), "Leider  keine  Buchung  mehr  m\x94glich !!");
}

TEST_F(Camps, RecoveryFollowsTheMeanAndDrivesTheOthersRoundRobin) {
    uint8_t* p = &Manager_Daten[0][Lager_Programm];
    p[0] = 30, p[1] = 60, p[2] = 90;
    Lager_Programm_Aendern(0, 60);
    // Recovery is 100 minus the mean of the other three: 60, 60 and 90 average 70, which leaves
    // 30.
    EXPECT_EQ(p[3], 100 - (60 + 60 + 90) / 3);
    Lager_Programm_Aendern(1, -1);
    EXPECT_EQ(p[1], 60) << "-1 changes nothing";
    Lager_Programm_Aendern(3, 100);
    // Recovery 100 needs a mean of 0, and in whole numbers 1 / 3 is already 0.
    EXPECT_EQ(p[0] + p[1] + p[2], 1) << "one left at 1";
    Lager_Programm_Aendern(3, 0);
    // Recovery 0 needs a mean of 100, which is possible only with all three at their maximum.
    EXPECT_EQ(p[0], 100);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 100);
}

TEST_F(Camps, TheAssistantBooksOnlyAboveItsThresholdAndWithMoneyForEachFurtherCamp) {
    Manager_I32_Setzen(0, MD::Kontostand, 500000);
    Lager_Automatisch_Buchen(0);
    EXPECT_EQ(booked(), 0) << "500.000 DM book nothing";
    Manager_Daten[0][3164] = 0;
    Manager_I32_Setzen(0, MD::Kontostand, 5000000);
    Lager_Automatisch_Buchen(0);
    EXPECT_EQ(booked(), 0) << "switched off";
    Manager_Daten[0][3164] = 1;
    // One mark above the limit is enough for the first camp, while the further ones are booked at
    // exactly their limit.
    Manager_I32_Setzen(0, MD::Kontostand, 500001);
    Lager_Automatisch_Buchen(0);
    ASSERT_EQ(booked(), 1);
    const int32_t first = Manager_U16(0, MD::Lager_Beginn), last = Manager_U16(0, MD::Lager_Ende);
    // A camp must not begin on a day that has already passed.
    EXPECT_GE(first, Saison_Tag);
    EXPECT_EQ(last - first + 1, 2) << "length 1 proposes the first two days of a run";
    EXPECT_LE(Manager_U16(0, MD::Lager_Nummer), 7);
    // Bookable days were free when proposed.
    Buchung_Setzen(3, club(), club());
    Kalender_Aufbauen(nullptr, 0, 0);
    Kalender_Freigeben();
    // A second camp needs 1.000.000 DM, a third 1.500.000 DM.
    Manager_I32_Setzen(0, MD::Kontostand, 999999);
    Lager_Automatisch_Buchen(0);
    EXPECT_EQ(booked(), 1);
    Manager_I32_Setzen(0, MD::Kontostand, 1000000);
    Lager_Automatisch_Buchen(0);
    EXPECT_EQ(booked(), 2);
    Manager_I32_Setzen(0, MD::Kontostand, 1499999);
    Lager_Automatisch_Buchen(0);
    EXPECT_EQ(booked(), 2);
    Manager_I32_Setzen(0, MD::Kontostand, 1500000);
    Lager_Automatisch_Buchen(0);
    EXPECT_EQ(booked(), 3);
}

TEST_F(Camps, DecliningAndSearchingOnProposesTheSameRunOneDayLonger) {
    Manager_Daten[0][3165] = 1;
    Manager_I32_Setzen(0, MD::Kontostand, 500001);
    // The first run of bookable days the assistant meets.
    Buchung_Setzen(3, club(), club());
    Kalender_Aufbauen(nullptr, 0, 0);
    // Searches from today for the first two neighbouring bookable days, marked by bit 0x8000. The
    // expected days come from the calendar itself, so the test does not rely on fixed dates.
    int32_t e = Saison_Tag;
    while (e < 365 && !(Kalender_Kopie[e] & 0x8000 && Kalender_Kopie[e + 1] & 0x8000)) ++e;
    // Tells whether the run has a third day. It has to be read before the calendar is released on
    // the next line.
    const bool longer = Kalender_Kopie[e + 2] & 0x8000;
    Kalender_Freigeben();
    // No to the first proposal, yes to searching on, yes to the second proposal.
    Dialog_Antworten.Antworten = {0, 1, 1};
    // The log has to exist before the call, since it is to record the boxes shown during it.
    kittest::Dialog_Protokoll boxes;
    Lager_Automatisch_Buchen(0);
    ASSERT_EQ(booked(), 1);
    const int32_t first = Manager_U16(0, MD::Lager_Beginn), last = Manager_U16(0, MD::Lager_Ende);
    if (longer) {
        // The start stays and the end moves on by one day, from e + 1 to e + 2.
        EXPECT_EQ(first, e);
        EXPECT_EQ(last, e + 2);
    } else {
        // A run of just two days cannot grow, so the next proposal has to start behind it.
        EXPECT_GT(first, e + 1) << "the next run";
    }
    ASSERT_GE(Dialog_Antworten.Texte.size(), 3u);
    EXPECT_NE(Dialog_Antworten.Texte[0].find("Soll das Trainingslager "), std::string::npos);
    EXPECT_NE(Dialog_Antworten.Texte[0].find("f\x81r 2 Tage gebucht werden?"), std::string::npos)
        << Dialog_Antworten.Texte[0];
    EXPECT_EQ(Dialog_Antworten.Texte[1], "Wollen Sie nach weiteren Terminen suchen lassen?");
    // The proposal asks with the labels 3 and 5, the search on with the plain pair.
    ASSERT_GE(boxes.Boxen().size(), 2u);
    EXPECT_EQ(boxes.Boxen()[0], boxes.Frage(Text(330), Text(339)));
    EXPECT_EQ(boxes.Boxen()[1], boxes.Frage(Text(327), Text(334)));
    // No and no again ends the search.
    Dialog_Antworten = Dialog_Skript{};
    Dialog_Antworten.Antworten = {0, 0};
    // Enough for a second camp, whose limit is 1.000.000 DM, so it is the two refusals and not the
    // money that keep the count at 1.
    Manager_I32_Setzen(0, MD::Kontostand, 2000000);
    Lager_Automatisch_Buchen(0);
    EXPECT_EQ(booked(), 1);
}

// Without a free slot the board's refusal is all the dialog gives; an abroad place asks about
// its flight first, and a no ends the booking before the calendar.
TEST_F(Camps, TheBookingDialogRefusesAFourthCampAndAsksAboutTheFlight) {
    for (int k = 0; k < 3; ++k) Manager_U16_Setzen(0, MD::Lager_Beginn + 2 * k, uint16_t(10 + k));
    Lager_Buchen(1, 1);
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_EQ(Dialog_Antworten.Texte[0], "Der Vorstand verbietet\rweitere Trainingslagerbesuche.");
    // Offset 4 is the third slot, which is now free, so the dialog gets past the refusal.
    Manager_U16_Setzen(0, MD::Lager_Beginn + 4, 0);
    Manager_U16_Setzen(0, MD::Lager_Nummer + 4, 0);
    Dialog_Antworten = Dialog_Skript{};
    Dialog_Antworten.Antworten = {0};
    // The 7 is a marker: it survives only if the calendar is not opened.
    Lager_Erster_Tag = 7;  // the calendar would start afresh
    Lager_Buchen(1, 1);    // place 9, 1.300 DM a player
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    const std::string& frage = Dialog_Antworten.Texte[0];
    // rfind with position 0 looks at the beginning alone, so this checks what the text starts
    // with.
    EXPECT_EQ(frage.rfind("Zus\x84tzlich werden Flugkosten in H\x94he von ", 0), 0u) << frage;
    EXPECT_NE(frage.find("1.300"), std::string::npos) << frage;
    EXPECT_NE(frage.find(" pro Spieler f\x84llig."), std::string::npos) << frage;
    EXPECT_EQ(Manager_U16(0, MD::Lager_Beginn + 4), 0) << "no booking";
    EXPECT_EQ(Manager_U16(0, MD::Lager_Nummer + 4), 0);
    EXPECT_EQ(Lager_Erster_Tag, 7) << "the calendar was not called";
    // The marker is a global value and is put back so that it does not reach later tests.
    Lager_Erster_Tag = -1;
}

// Vereinswechsel_Vorbereiten has to come before the change, as it provides the interested clubs
// and the chosen one. Vereinswechsel_Durchfuehren then asks three questions and moves the club
// only after three times yes.
class ClubChange : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        // Answers left over from another test would otherwise be given to the first questions
        // here.
        Dialog_Antworten = Dialog_Skript{};
        Aktueller_Manager = 0;
    }
};

TEST_F(ClubChange, TheInterestedClubsComeOutTheSameEachTimeAndNeverNone) {
    for (uint32_t seed : {1u, 4711u, 123456u, 3999999u}) {
        // The choice of clubs depends on this stored start value, so the same value has to give
        // the same list again.
        Zufall_Startwert = seed;
        const uint32_t lcg = Lcg_State;
        const int32_t n = Interessenten_Bestimmen();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 7);
        // The second call writes into the same array, so the first result is copied out for the
        // comparison.
        std::vector<uint16_t> first;
        for (int32_t i = 0; i < n; ++i) first.push_back(Interessenten[i].verein);
        EXPECT_EQ(Lcg_State, lcg) << "the generator is left as it was";
        ASSERT_EQ(Interessenten_Bestimmen(), n);
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_EQ(Interessenten[i].verein, first[size_t(i)]);
            EXPECT_NE(Interessenten[i].verein, club());
            // A club has shares or securities to offer only if its account holds more than 100.000
            // DM.
            if (Interessenten[i].konto < 100001) {
                EXPECT_EQ(Interessenten[i].aktien, 0);
                EXPECT_EQ(Interessenten[i].wertpapiere, 0);
            }
        }
    }
}

TEST_F(ClubChange, AnyNoChangesNothing) {
    Vereinswechsel_Vorbereiten();
    const uint16_t before = club();
    // The three questions' labels: 3 and 4, 4 and 5, then the plain pair.
    const std::string boxes[3] = {kittest::Dialog_Protokoll::Frage(Text(330), Text(338)),
                                  kittest::Dialog_Protokoll::Frage(Text(331), Text(339)),
                                  kittest::Dialog_Protokoll::Frage(Text(327), Text(334))};
    // Pass number no answers yes that many times and then no, so each question is refused once and
    // the questions after it must not appear.
    for (int no = 0; no < 3; ++no) {
        Dialog_Antworten = Dialog_Skript{};
        for (int i = 0; i < no; ++i) Dialog_Antworten.Antworten.push_back(1);
        Dialog_Antworten.Antworten.push_back(0);
        kittest::Dialog_Protokoll shown;
        EXPECT_FALSE(Vereinswechsel_Durchfuehren(nullptr, nullptr));
        EXPECT_EQ(club(), before);
        EXPECT_EQ(Dialog_Antworten.Texte.size(), size_t(no + 1));
        // Only the first no + 1 expected boxes are compared, in the order in which they were
        // asked.
        EXPECT_EQ(shown.Boxen(), std::vector<std::string>(boxes, boxes + no + 1));
    }
}

TEST_F(ClubChange, TheChangeConvertsTheNewClubsMoneyAndLetsTheOldTiesGo) {
    Vereinswechsel_Vorbereiten();
    Interessent& c = Interessenten[Interessent_Gewaehlt];
    c.konto = 2500000, c.wertpapiere = 1000000, c.aktien = 300000;
    // Both are noted before the change, because club() gives the new club afterwards.
    const uint16_t old = club(), target = c.verein;
    // Owner numbers are the manager's index plus 1, with 0 for nobody: 1 is the manager who
    // leaves, 2 is someone else.
    Banden_Besitzer[3] = 1;
    Banden_Besitzer[4] = 2;
    Personal_Besitzer[12] = 1;
    Personal_Merker[12] = 5;
    // The staff member's salary runs in the staff costs.
    int32_t base, cost;
    // The costs lie inside a byte record, so memcpy is used to read the four bytes without relying
    // on alignment.
    std::memcpy(&base, &Nachwuchs[0][28 + 4], 4);
    Personal_Kosten_Buchen(1, 2, 1);
    std::memcpy(&cost, &Nachwuchs[0][28 + 4], 4);
    ASSERT_EQ(cost, base + Personal_Gehaelter[1][2]);
    Aktie_Bestand_Setzen(3, 0, 50);
    Dialog_Antworten.Antworten = {1, 1, 1};
    ASSERT_TRUE(Vereinswechsel_Durchfuehren(nullptr, nullptr));
    EXPECT_EQ(club(), target);
    // Bit 0x1000 marks the club the manager is in charge of, so it has to move from the old club
    // to the new one.
    EXPECT_FALSE(Team_Merkmale[old] & 0x1000);
    EXPECT_TRUE(Team_Merkmale[target] & 0x1000);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 2500000);
    int32_t sum = 0, papers = 0;
    for (int i = 0; i < Festgeld_Plaetze; ++i) {
        int32_t v;
        std::memcpy(&v, Festgeld_Papier(0, i) + FG::Betrag, 4);
        // An amount of 0 is an empty deposit slot.
        if (!v) continue;
        ++papers;
        // The securities are split into deposits that are multiples of 100.000 DM, so 1.000.000 DM
        // can fill ten of them at most.
        EXPECT_EQ(v % 100000, 0);
        EXPECT_GE(v, 100000);
        sum += v;
    }
    EXPECT_EQ(sum, 1000000) << "the deposits add up to the securities";
    EXPECT_LE(papers, 10);
    int32_t shares = 0;
    for (int k = 0; k < Aktien_Arten; ++k) shares += Aktie_Bestand(k, 0);
    EXPECT_GT(shares, 0);
    EXPECT_EQ(Banden_Besitzer[3], 0);
    EXPECT_EQ(Banden_Besitzer[4], 2) << "another manager's objects stay";
    EXPECT_EQ(Personal_Besitzer[12], 0);
    EXPECT_EQ(Personal_Merker[12], 0);
    std::memcpy(&cost, &Nachwuchs[0][28 + 4], 4);
    EXPECT_EQ(cost, 10000) << "the new club's staff costs hold no salary of the staff gone";
    // Every switch in the byte is on afterwards, the four of the training and bit 7 of automation
    // card 2 included.
    EXPECT_EQ(Manager_Optionen[0][4], 0xFF);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Manager_U16(0, MD::Lager_Beginn + 2 * k), 0);
    // The league is read after the change, and the expected standing is that league's value plus
    // 10.
    EXPECT_EQ(Manager_I32(0, MH::Wahl_Ansehen), Liga_Ansehen[Manager_Daten[0][MD::Liga]] + 10);
}

// Buying for a given sum makes no progress on a share that costs nothing. The change still has to
// end, leave such shares out and put money into the one kind that has a price.
TEST_F(ClubChange, ASharePricedZeroDoesNotHangTheChange) {
    Vereinswechsel_Vorbereiten();
    Interessent& c = Interessenten[Interessent_Gewaehlt];
    c.aktien = 500000, c.wertpapiere = 0;
    uint16_t saved[Aktien_Arten];
    for (int k = 0; k < Aktien_Arten; ++k) {
        // The prices are global, so they are kept here and put back in the loop at the end.
        std::memcpy(&saved[k], Aktien[k] + AK::Notiz, 2);
        if (k != 5) std::memset(Aktien[k] + AK::Notiz, 0, 2);
    }
    Dialog_Antworten.Antworten = {1, 1, 1};
    ASSERT_TRUE(Vereinswechsel_Durchfuehren(nullptr, nullptr));
    for (int k = 0; k < Aktien_Arten; ++k) {
        if (k != 5) {
            EXPECT_EQ(Aktie_Bestand(k, 0), 0) << k;
        }
        std::memcpy(Aktien[k] + AK::Notiz, &saved[k], 2);
    }
    EXPECT_GT(Aktie_Bestand(5, 0), 0);
}

}  // namespace
