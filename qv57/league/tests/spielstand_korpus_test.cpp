// Saves the game must survive: the data kit's damaged copies of a running game's save (cut,
// changed, huge lengths, fields out of range with the check byte made right) are each refused
// with the game unchanged, or loaded and played on for three turns; the fields a played game
// holds are always in range; and the month's sums stay within the money range.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/damaged_saves.h"
#include "game_fixture.h"
#include "league/saison.h"
#include "league/spielstand.h"
#include "management/monatsgeld.h"
#include "management/transfer_daten.h"

namespace {

class DamagedSaves : public leaguetest::GameTest {
protected:
    std::vector<uint8_t> picture() const {
        std::vector<uint8_t> out;
        Spieldaten_Abbild(out);
        return out;
    }
    /// Plays the loaded game on from its turn for three turns.
    void playThreeTurns() {
        Menue_Antworten = Menue_Skript{};
        Menue_Antworten.Ende_Nach_Zuegen = 3;
        Saison_Schleife(1);
    }
};

TEST_F(DamagedSaves, EachIsRefusedWithTheGameUnchangedOrLoadedAndPlayed) {
    newGame(2);
    Menue_Antworten.Ende_Nach_Zuegen = 2;
    Saison_Schleife(0);
    const std::string path = dos(6, "spiel1\\game.97");
    ASSERT_TRUE(Spielstand_Speichern(path.c_str()));
    const auto good = datakit::readFile(file("save", "spiel1/game.97"));
    const auto corpus = datakit::qv57::damagedSaves(good);
    ASSERT_GT(corpus.size(), 80u);
    int refused = 0, loaded = 0;
    for (const auto& c : corpus) {
        ASSERT_TRUE(datakit::writeFile(file("save", "spiel1/game.97"), c.bytes));
        const auto before = picture();
        Spielstand_Kennungen_Anzahl = 0;
        const int32_t result = Spielstand_Laden(path.c_str(), 0, Tages_Gegner, Tages_Codes);
        using E = datakit::qv57::DamagedSave::Expect;
        if (c.expect != E::Either) {
            EXPECT_EQ(result, c.expect == E::Loaded ? 1 : 0) << c.name;
        }
        if (result != 1) {
            ++refused;
            EXPECT_EQ(picture(), before) << c.name;
            continue;
        }
        ++loaded;
        playThreeTurns();
        EXPECT_EQ(Menue_Antworten.Zuege, 3) << c.name;
    }
    EXPECT_GT(refused, 50);
    EXPECT_GT(loaded, 5);
    // The good file still loads after all of them.
    ASSERT_TRUE(datakit::writeFile(file("save", "spiel1/game.97"), good));
    Spielstand_Kennungen_Anzahl = 0;
    EXPECT_EQ(Spielstand_Laden(path.c_str(), 0, Tages_Gegner, Tages_Codes), 1);
}

TEST_F(DamagedSaves, APlayedGameKeepsEveryFieldInRange) {
    newGame(2, 2, 4, 0);
    int turns = 0, outside = 0;
    Menue_Antworten.Ende_Nach_Zuegen = 60;
    Menue_Antworten.Bei_Zug = [&] {
        ++turns;
        outside += !Spielstand_Werte_Pruefen();
    };
    Saison_Schleife(0);
    EXPECT_EQ(turns, 60);
    EXPECT_EQ(outside, 0);
}

TEST_F(DamagedSaves, TheMonthsSumsStayInTheMoneyRange) {
    newGame(1);
    Aktueller_Manager = 0;
    const int32_t plain = Ausgaben_Berechnen(0);
    Feld_I32_Setzen(Manager_Daten[0] + MV::Werbung_1, 0x41414141);
    Feld_I32_Setzen(Manager_Daten[0] + MV::Werbung_2, 0x41414141);
    EXPECT_EQ(Ausgaben_Berechnen(0), INT32_MAX);
    Feld_I32_Setzen(Manager_Daten[0] + MV::Werbung_1, INT32_MIN);
    Feld_I32_Setzen(Manager_Daten[0] + MV::Werbung_2, INT32_MIN);
    EXPECT_EQ(Ausgaben_Berechnen(0), 0);
    Feld_I32_Setzen(Manager_Daten[0] + MV::Werbung_1, 0);
    Feld_I32_Setzen(Manager_Daten[0] + MV::Werbung_2, 0);
    EXPECT_EQ(Ausgaben_Berechnen(0), plain);
    for (int k = 0; k < 16; ++k) Feld_I32_Setzen(Manager_Daten[0] + MD::Vertraege + 24 * k, INT32_MAX);
    EXPECT_EQ(Einnahmen_Berechnen(0), INT32_MAX);
    Benoetigte_Zuschauer();
}

}  // namespace
