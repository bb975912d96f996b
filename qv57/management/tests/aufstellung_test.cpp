// The line-up screen's records and rules: loading, exchanging places with and without a match,
// drops, the instruction sliders, formations and the closing of the screen during a match.
#include "league/aufstellung.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/saison.h"
#include "management/aufstellung_seite.h"
#include "management_fixture.h"
#include "match/mannschaftswerte.h"
#include "match/spieltag.h"
#include "platform/kit/dialogs.h"

namespace {

// The class has the same name as the global line-up array, so the tests must write ::Aufstellung
// to reach the array. Its members are public because the case table's functions get the fixture as
// a plain reference, through which protected members could not be used.
class Aufstellung : public managementtest::ManagementTest {
public:
    void SetUp() override {
        ManagementTest::SetUp();
        reset();
    }
    // Puts rights and marks back but not the players: whoever an earlier case moved to a place
    // stays there. Cases therefore ask for players by place instead of remembering numbers. The
    // first slot has to be set before the loop that uses it.
    void reset() {
        Aktueller_Manager = 0;
        Manager_Optionen[0][0] = 0;
        Hallenturnier_Aktiv = 0;
        Spiel_Laeuft = 0;
        Auslaenderregel = 1;
        Einstellungen[79] = 3;
        first = first_slot(club());
        for (int p = 0; p < 24; ++p) {
            const uint16_t pl = player(p);
            // Bits 16 to 20 hold how long he is absent and bit 12 that he has already played; the
            // top five skill bits hold his injury. All go to zero, so everyone is fit and unused.
            Spieler_Status[pl] &= ~(31u << 16 | 1u << 12);
            Spieler_Skills[pl] &= ~(31u << 27);
            Spieler_Flags[pl] &= 0x7F;
            // Places 0 to 10 get the pitch bit 0x8000, 11 to 16 the bench bit 0x4000, and 17 to 23
            // neither, which makes them reserves. The place numbers in the tests rest on this
            // split.
            Kader_Slots[first + p] = uint16_t(pl | (p < 11 ? 0x8000 : p < 17 ? 0x4000 : 0));
        }
        // Bits 5 to 7 count the substitutions made.
        Team_Taktik[club()] &= uint16_t(~0xE0);
        Team_Wappen[club()] &= uint16_t(~0x200);
        Dialog_Antworten.Texte.clear();
    }
    // The match flag and the opponent are globals, and a test that ends in the middle of a match
    // would hand them on to the next one.
    void TearDown() override {
        Spiel_Laeuft = 0;
        Tages_Gegner[0] = -1;
        ManagementTest::TearDown();
    }
    using ManagementTest::player;
    // The whole slot word with its line-up bits, where player() gives the number alone.
    uint16_t slot(int p) const { return Kader_Slots[first + p]; }
    static void suspend(uint16_t pl) { Spieler_Status[pl] |= 2u << 16; }
    // Absence looks the same for both; the injury in the skill bits is what tells an injured
    // player from a suspended one. An injury without absence, as in the loading test, still lets
    // him play.
    static void injure(uint16_t pl) { Spieler_Status[pl] |= 2u << 16, Spieler_Skills[pl] |= 4u << 27; }
    static void foreign(uint16_t pl) { Spieler_Flags[pl] |= 0x80; }
    static std::string last_message() { return Dialog_Antworten.Texte.empty() ? "" : Dialog_Antworten.Texte.back(); }
    uint16_t first = 0;
};

TEST_F(Aufstellung, LoadingGivesFlagsMirroredOpponentKindsAndSliders) {
    Spiel_Laeuft = 1;  // the match keeps the squad as set here
    // The lowest two status bits at 0 make a goalkeeper. Player 1 gets the value 1, so that the
    // keeper flag can be checked as missing.
    Spieler_Status[player(0)] &= ~3u;
    Spieler_Status[player(1)] = (Spieler_Status[player(1)] & ~3u) | 1;
    Kader_Slots[first + 5] = player(5);  // in the eleven without a bit
    suspend(player(16));
    Spieler_Skills[player(3)] |= 2u << 27;  // knocked: he plays
    // Gives the four instructions of player 1 the values 39, 26, 13 and 0.
    for (int k = 0; k < 4; ++k) ::Aufstellung[0][1][AE::Ordnung + k] = uint8_t(39 - 13 * k);
    Aufstellung_Laden();
    const Aufstellung_Ansicht& v = Aufstellung_Team;
    EXPECT_EQ(v.flags[0], AF::Feldspieler | AF::Torwart);
    EXPECT_EQ(v.flags[1], AF::Feldspieler);
    EXPECT_EQ(v.flags[5], AF::Reservist | AF::Gesperrt) << "a reserve during a match";
    // Whether this squad player is a keeper depends on the data, so that flag is masked out.
    EXPECT_EQ(v.flags[12] & ~AF::Torwart, AF::Bankspieler);
    EXPECT_EQ(v.flags[16] & ~AF::Torwart, AF::Reservist) << "absent";
    EXPECT_EQ(v.nummer[1], (Spieler_Nummer[player(1)] & 31) + 1);
    EXPECT_EQ(v.art[3], 5);
    EXPECT_EQ(v.art[1], Spieler_Platz_Abstand(first + 1, v.pos[1][0], v.pos[1][1]) * 4 / 9);
    const int ranges[4] = {66, 98, 98, 98};
    // Instructions run from 0 to 39 and are stretched to the length of their slider, rounding
    // down: 39 gives 66, 26 * 98 / 39 gives 65, 13 * 98 / 39 gives 32, and 0 stays 0.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v.regler[1][k], (39 - 13 * k) * ranges[k] / 39) << k;
    EXPECT_EQ(Aufstellung_Gegnerverein, -1) << "no opponent during a match";

    Spiel_Laeuft = 0;
    const uint16_t other = uint16_t(club() + 1);
    Tages_Gegner[0] = int16_t(other);
    Aufstellung_Laden();
    ASSERT_EQ(Aufstellung_Gegnerverein, other);
    uint16_t ofirst;
    uint8_t ocount;
    Get_Kader_Bereich(other, &ofirst, &ocount);
    int32_t x, y;
    Spieler_Position(-1, other, 2, &x, &y);
    // The opponent plays towards the other side, so x is mirrored at 410 (100 becomes 310) while y
    // stays.
    EXPECT_EQ(Aufstellung_Gegner.pos[2][0], 410 - x);
    EXPECT_EQ(Aufstellung_Gegner.pos[2][1], y);
    EXPECT_EQ(Aufstellung_Gegner.art[2], 2);
    EXPECT_EQ(Aufstellung_Gegner.flags[2] & AF::Fest, AF::Fest);
    Tages_Gegner[0] = int16_t(Anzahl_Teams - 1);  // a team without a squad
    Aufstellung_Laden();
    EXPECT_EQ(Aufstellung_Gegnerverein, -1);
    Tages_Gegner[0] = -1;
}

TEST_F(Aufstellung, ExchangesFollowTheRulesAndARefusalChangesNothing) {
    // The prepare function is a plain pointer, so its lambdas cannot capture anything and are
    // handed the fixture instead. A null text demands that no message appears, even if the
    // exchange is refused.
    struct Case {
        const char* what;
        bool match;
        int a, b;
        void (*prepare)(Aufstellung&);
        int done;
        const char* text;  ///< expected message, null none
    };
    // Place 2 with 12 is a substitution, 2 with 7 a change inside the eleven, and 19 is a reserve.
    // The value 3 << 5 marks three substitutions as made; this stops the next one but not a change
    // of places within the eleven.
    const Case cases[] = {
        {"suspended outgoing", true, 2, 12, [](Aufstellung& t) { suspend(t.player(2)); }, 0, "gesperrt"},
        {"suspended incoming", true, 2, 12, [](Aufstellung& t) { suspend(t.player(12)); }, 0, "gesperrt"},
        {"bench for pitch", false, 2, 12, nullptr, 1, nullptr},
        {"inside the eleven", true, 2, 7, nullptr, 1, nullptr},
        {"absent incomer", true, 2, 12, [](Aufstellung& t) { injure(t.player(12)); }, 0, "nicht einsatz"},
        {"reserve during a match", true, 2, 19, nullptr, 0, nullptr},
        {"neither has the pitch bit", true, 12, 19,
         [](Aufstellung& t) { Kader_Slots[t.first + 19] |= 0x4000; }, 1, nullptr},
        {"no pitch bit, healthy", true, 5, 12,
         [](Aufstellung& t) { Kader_Slots[t.first + 5] &= 0x0FFF; }, 0, "einwechseln"},
        {"substitution limit", true, 2, 12, [](Aufstellung&) { Team_Taktik[Manager_Verein(0)] |= 3 << 5; }, 0, "alle erlaubten"},
        {"limit: inside the eleven still", true, 2, 7, [](Aufstellung&) { Team_Taktik[Manager_Verein(0)] |= 3 << 5; }, 1, nullptr},
        {"has played", true, 2, 12, [](Aufstellung& t) { Spieler_Status[t.player(12)] |= 1u << 12; }, 0, "schon gespielt"},
        {"fourth foreigner", false, 2, 12,
         [](Aufstellung& t) {
             // Three foreigners in the eleven and one on the bench: bringing on 12 for 2 would
             // make four. In the next case he replaces foreigner 3 and the number stays at three.
             for (int p : {3, 4, 5, 12}) foreign(t.player(p));
         },
         0, "Ausl"},
        {"foreigner for foreigner", false, 3, 12,
         [](Aufstellung& t) {
             for (int p : {3, 4, 5, 12}) foreign(t.player(p));
         },
         1, nullptr},
    };
    for (const Case& c : cases) {
        // The order matters: reset() clears the match flag, and loading has to come last to build
        // its view and counters from the prepared data.
        reset();
        Spiel_Laeuft = c.match ? 1 : 0;
        if (c.prepare) c.prepare(*this);
        Aufstellung_Laden();
        // The copies are taken after loading, so they show just what the exchange itself changes.
        uint16_t before[24];
        uint8_t entries[24][Eintrag_Groesse];
        for (int p = 0; p < 24; ++p) before[p] = slot(p);
        std::memcpy(entries, ::Aufstellung[0], sizeof entries);
        const int32_t made = Aufstellung_Wechsel, foreigners = Aufstellung_Auslaender;
        const uint16_t A = player(c.a), B = player(c.b);
        EXPECT_EQ(Spieler_Tauschen(c.a, c.b, 0), c.done) << c.what;
        if (c.text) EXPECT_NE(last_message().find(c.text), std::string::npos) << c.what << ": " << last_message();
        else EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << c.what << ": " << last_message();
        if (!c.done) {
            // A refusal must leave no half-finished exchange behind: the slots, line-up entries,
            // substitution count and number of foreigners all stay as they were.
            for (int p = 0; p < 24; ++p) EXPECT_EQ(slot(p), before[p]) << c.what << " place " << p;
            EXPECT_EQ(std::memcmp(entries, ::Aufstellung[0], sizeof entries), 0) << c.what;
            EXPECT_EQ(Aufstellung_Wechsel, made) << c.what;
            EXPECT_EQ(Aufstellung_Auslaender, foreigners) << c.what;
        } else {
            EXPECT_EQ(player(c.a), B) << c.what;
            EXPECT_EQ(player(c.b), A) << c.what;
            EXPECT_EQ(slot(c.a) & 0xC000, before[c.a] & 0xC000) << c.what << ": the bits stay with the places";
        }
    }
}

TEST_F(Aufstellung, ASubstituteHasPlayedAtOnceAndTheElevenWhenTheScreenCloses) {
    Spiel_Laeuft = 1;
    Aufstellung_Laden();
    const uint16_t in = player(12), out = player(2);
    // Positions are stored in two bytes, the low one first.
    const int32_t x = ::Aufstellung[0][2][AE::X] | ::Aufstellung[0][2][AE::X + 1] << 8;
    ASSERT_EQ(Spieler_Tauschen(2, 12, 0), 1);
    EXPECT_EQ(Spieler_Status[in] >> 12 & 1, 1u);
    EXPECT_EQ(::Aufstellung[0][2][AM::Platzierung], 0);
    EXPECT_EQ(::Aufstellung[0][2][AE::X] | ::Aufstellung[0][2][AE::X + 1] << 8, x) << "the position stays with place 2";
    EXPECT_EQ(Aufstellung_Wechsel, 1);
    // The count is kept twice, in the screen's variable and in the team's tactic bits, and both
    // must move together.
    EXPECT_EQ(Team_Taktik[club()] >> 5 & 7, 1);
    EXPECT_EQ(Spieler_Status[player(4)] >> 12 & 1, 0u);
    // Closing the screen marks the players in the eleven as having played. Until then just the
    // substitute carries the mark, and reserve 19 never gets it.
    DeInit();
    EXPECT_EQ(Spieler_Status[player(4)] >> 12 & 1, 1u) << "the eleven at closing";
    EXPECT_EQ(player(12), out);
    EXPECT_EQ(Spieler_Status[player(19)] >> 12 & 1, 0u);
}

TEST_F(Aufstellung, AnInjuredPlayerWithoutThePitchBitIsReplacedFromTheBenchAndLeavesTheSquad) {
    Spiel_Laeuft = 1;
    const uint16_t hurt = player(4), sub = player(13);
    injure(hurt);
    // The bare number leaves him at place 4 of the eleven without the pitch bit.
    Kader_Slots[first + 4] = hurt;
    Aufstellung_Laden();
    // The bench place comes first here, so the exchange must also work with the two places the
    // other way round.
    ASSERT_EQ(Spieler_Tauschen(13, 4, 0), 1);
    // Unlike in an ordinary exchange the bits do not simply stay with their places: place 4 had
    // none and gains the pitch bit, while place 13 loses its bench bit, so the injured player
    // cannot come back on.
    EXPECT_EQ(slot(4), sub | 0x8000);
    EXPECT_EQ(slot(13), hurt) << "neither bench nor pitch";
}

TEST_F(Aufstellung, DropsMarkMoveAndFillFreePlaces) {
    const uint16_t other = uint16_t(club() + 1);
    Tages_Gegner[0] = int16_t(other);
    Aufstellung_Laden();
    ASSERT_EQ(Aufstellung_Gegnerverein, other);
    uint16_t ofirst;
    uint8_t ocount;
    Get_Kader_Bereich(other, &ofirst, &ocount);
    // A marking stores the opponent's player number, not his place.
    const int32_t marked = Kader_Slots[ofirst + 6] & 0x0FFF;
    auto marking = [](int p) { return int32_t(int16_t(::Aufstellung[0][p][AM::Deckung] | ::Aufstellung[0][p][AM::Deckung + 1] << 8)); };
    // The last two arguments are the own place and the opponent's place dropped on, -1 for none.
    // False sends the symbol back, yet the marking has been stored.
    EXPECT_FALSE(Spieler_Absetzen(3, 200, 100, -1, 6)) << "the symbol goes back";
    EXPECT_EQ(marking(3), marked);
    EXPECT_FALSE(Spieler_Absetzen(8, 200, 100, -1, 6));
    EXPECT_EQ(marking(8), marked);
    EXPECT_EQ(marking(3), Kein_Spieler) << "one marker per opponent";

    // Onto another own entry: the two places are exchanged.
    const uint16_t two = player(2), twelve = player(12);
    EXPECT_TRUE(Spieler_Absetzen(2, 110, 70, 12, -1));
    EXPECT_EQ(player(2), twelve);
    EXPECT_EQ(player(12), two);

    // Free ground with the eleven complete: only the position changes.
    EXPECT_TRUE(Spieler_Absetzen(3, 250, 120, -1, -1));
    // The drop point is on the screen and the stored one on the pitch, 100 further left and 60
    // further up: 250, 120 becomes 150, 60.
    EXPECT_EQ(::Aufstellung[0][3][AE::X] | ::Aufstellung[0][3][AE::X + 1] << 8, 150);
    EXPECT_EQ(::Aufstellung[0][3][AE::Y] | ::Aufstellung[0][3][AE::Y + 1] << 8, 60);
    const uint16_t bench = player(12);
    // The drop is accepted, but with eleven men on the pitch no place is free and the bench player
    // stays where he was.
    EXPECT_TRUE(Spieler_Absetzen(12, 250, 120, -1, -1));
    Aufstellung_Laden();
    EXPECT_EQ(player(12), bench);

    // An injured player of the eleven frees his place for a bench player dropped on the pitch.
    Spiel_Laeuft = 1;
    injure(player(9));
    // It takes both the injury and the missing pitch bit to free place 9.
    Kader_Slots[first + 9] &= 0x0FFF;
    Aufstellung_Laden();
    EXPECT_TRUE(Spieler_Absetzen(12, 300, 100, -1, -1));
    EXPECT_EQ(slot(9), bench | 0x8000);
    EXPECT_EQ(::Aufstellung[0][9][AE::X] | ::Aufstellung[0][9][AE::X + 1] << 8, 200) << "he takes the dropped point";
    Tages_Gegner[0] = -1;
}

TEST_F(Aufstellung, SlidersSetTheInstructionAndEndTheFormation) {
    Aufstellung_Laden();
    Manager_Optionen[0][0] = 2;
    Aufstellung_Auswahl = 4;
    ::Aufstellung[0][4][AE::Ordnung + 1] = 0;
    Regler_Setzen(1, 49);
    // 49 of 98 gives 49 * 39 / 98 = 19, rounded down. The view keeps the 49 that was set; worked
    // back from 19 it would show 47.
    EXPECT_EQ(::Aufstellung[0][4][AE::Ordnung + 1], 49 * 39 / 98);
    EXPECT_EQ(Aufstellung_Team.regler[4][1], 49);
    // Formation 0 is the free line-up: a changed instruction no longer matches the chosen
    // formation.
    EXPECT_EQ(Manager_Optionen[0][0], 0);
    Manager_Optionen[0][0] = 2;
    Regler_Setzen(1, 49);
    EXPECT_EQ(Manager_Optionen[0][0], 2) << "no change, the formation stays";
    Regler_Setzen(0, 0);
    EXPECT_EQ(Manager_Optionen[0][0], 2) << "position 0 does nothing";
}

TEST_F(Aufstellung, FormationsAreStoredWithElevenAndNeverOnTheFixedButtons) {
    Aufstellung_Laden();
    const uint8_t mask = Manager_Daten[0][MD::Vorlagen];
    // Formation 3 is one of the fixed ones, so nothing is stored and no message appears.
    Formation_Speichern(3);
    EXPECT_EQ(Manager_Daten[0][MD::Vorlagen], mask);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty());
    Spiel_Laeuft = 1;
    // Without this bit just ten players are on the pitch, one too few to store a formation.
    Kader_Slots[first + 6] &= 0x0FFF;
    Formation_Speichern(6);
    EXPECT_NE(last_message().find("elf Spielern"), std::string::npos);
    EXPECT_FALSE(Manager_Daten[0][MD::Vorlagen] >> 5 & 1);
    Kader_Slots[first + 6] |= 0x8000;
    Formation_Speichern(6);
    // Formation n has bit n - 1 in the mask, so 6 is bit 5; its positions are likewise stored
    // under index 5.
    EXPECT_TRUE(Manager_Daten[0][MD::Vorlagen] >> 5 & 1);
    EXPECT_EQ(Aktuelle_Formation(), 6);
    EXPECT_EQ(Aufstellung_Vorlage[0][0][5][3], ::Aufstellung[0][3][AE::X] | ::Aufstellung[0][3][AE::X + 1] << 8);
    Spiel_Laeuft = 0;
    Formation_Waehlen(2);
    EXPECT_EQ(Aktuelle_Formation(), 2);
    // Clearing bit 6 makes formation 7 undefined, and choosing it must leave 2 in place.
    Manager_Daten[0][MD::Vorlagen] &= uint8_t(~(1 << 6));
    Formation_Waehlen(7);
    EXPECT_EQ(Aktuelle_Formation(), 2) << "an undefined formation";
    Spiel_Laeuft = 1;
    Formation_Waehlen(6);
    EXPECT_EQ(Aktuelle_Formation(), 2) << "not during a match";
}

TEST_F(Aufstellung, AutomatikGivesAFormationToAFreeLineUp) {
    Automatik_Einstellen();
    EXPECT_EQ(Manager_Optionen[0][0], 1);
}

TEST_F(Aufstellung, IndoorPartnersAreTheNearestTeamMatesAndAChangeAcrossTheElevenDissolvesThem) {
    Hallenturnier_Aktiv = 1;
    Spiel_Laeuft = 1;
    // Writes both bytes of each coordinate, as x reaches 460 for the last player and does not fit
    // into one.
    auto put = [](int p, int x, int y) {
        ::Aufstellung[0][p][AE::X] = uint8_t(x), ::Aufstellung[0][p][AE::X + 1] = uint8_t(x >> 8);
        ::Aufstellung[0][p][AE::Y] = uint8_t(y), ::Aufstellung[0][p][AE::Y + 1] = uint8_t(y >> 8);
    };
    // Lines everybody up at y 170 without a partner (255). That is 120 below player 2 and out of
    // his reach, so just the players placed below can pair with him.
    for (int p = 0; p < 24; ++p) put(p, 20 * p, 170), ::Aufstellung[0][p][AE::Partner] = 255;
    put(2, 100, 50);
    put(3, 125, 85);  // within 30 across and 40 down
    put(4, 170, 50);  // too far across
    Aufstellung_Laden();
    // Player 3 is 25 across and 35 down from him and qualifies. The pairing is entered on both
    // sides. Player 4 is 70 across from 2 and 45 from 3, too far from either.
    Hallen_Partner_Setzen(2, 100, 50);
    EXPECT_EQ(::Aufstellung[0][2][AE::Partner], 3);
    EXPECT_EQ(::Aufstellung[0][3][AE::Partner], 2);
    Hallen_Partner_Setzen(4, 170, 50);
    EXPECT_EQ(::Aufstellung[0][4][AE::Partner], 255) << "nobody near";
    EXPECT_EQ(::Aufstellung[0][3][AE::Partner], 2);
    const uint16_t leaving = player(3);
    // The position belongs to the place, so the substitute stands at 125, 85 as well and is paired
    // with player 2 at once.
    ASSERT_EQ(Spieler_Tauschen(3, 12, 0), 1);
    ASSERT_EQ(player(12), leaving);
    EXPECT_EQ(::Aufstellung[0][12][AE::Partner], 255) << "the outgoing player's partnership is gone";
    EXPECT_EQ(::Aufstellung[0][3][AE::Partner], 2) << "the incoming player pairs anew where he stands";
    EXPECT_EQ(::Aufstellung[0][2][AE::Partner], 3);
    Hallenturnier_Aktiv = 0;
    ::Aufstellung[0][2][AE::Partner] = 255;
    // Player 3 still stands within reach, so it is the outdoor match alone that prevents the
    // pairing.
    Hallen_Partner_Setzen(2, 100, 50);
    EXPECT_EQ(::Aufstellung[0][2][AE::Partner], 255) << "outdoors nobody pairs";
}

}  // namespace
