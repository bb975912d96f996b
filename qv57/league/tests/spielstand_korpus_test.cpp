// Saves the game must survive: a save killed while it wrote leaves the old file whole and its
// temporary file goes with the next save or load; the data kit's damaged copies of a running
// game's save (cut, changed, huge lengths, fields out of range with the check byte made right) are each
// refused with the game unchanged, or loaded and played on for three turns; the fields a played game holds
// are always in range; and the month's sums stay within the money range.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/damaged_saves.h"
#include "game_fixture.h"
#include "league/saison.h"
#include "league/spielstand.h"
#include "league/welt.h"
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
    // A booking holds the balance and the season's sums at the ends of the range.
    Schwierigkeit = 4;
    Manager_I32_Setzen(0, MD::Kontostand, -2000000000);
    ASSERT_TRUE(Konto_Buchen(0, 2000000000, true));
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), INT32_MIN);
    Manager_I32_Setzen(0, MD::Kontostand, 2000000000);
    Manager_I32_Setzen(0, MD::Einnahmen, 5);
    Spiel_Optionen[5] = 1;
    ASSERT_TRUE(Konto_Buchen(0, INT32_MIN, true));
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), INT32_MAX);
    EXPECT_EQ(Manager_I32(0, MD::Einnahmen), INT32_MAX);
}

}  // namespace

namespace {

// A save killed while it wrote leaves its half-written temporary file, named after its process,
// beside the old save: the old save stays whole and loads, and the next load or save removes
// the temporary file. One of a process that still runs stays.
TEST_F(DamagedSaves, AKilledSaveLeavesTheOldOneWholeAndNoTemporaryFile) {
    newGame(1);
    const std::string path = dos(6, "spiel1\\game.97");
    ASSERT_TRUE(Spielstand_Speichern(path.c_str()));
    const auto old = datakit::readFile(file("save", "spiel1/game.97"));
    // A process number above any the system hands out is one that ended; process 1 runs.
    const auto half = std::vector<uint8_t>(old.begin(), old.begin() + long(old.size() / 2));
    const std::string dead = ".~game.97.999999999.0.tmp";
    const std::string running = ".~game.97.1.0.tmp";
    ASSERT_TRUE(datakit::writeFile(file("save", "spiel1/" + dead), half));
    ASSERT_TRUE(datakit::writeFile(file("save", "spiel1/" + running), half));
    EXPECT_EQ(datakit::readFile(file("save", "spiel1/game.97")), old);
    Spielstand_Kennungen_Anzahl = 0;
    EXPECT_EQ(Spielstand_Laden(path.c_str(), 1, nullptr, nullptr), 1);
    EXPECT_FALSE(std::filesystem::exists(file("save", "spiel1/" + dead)));
    EXPECT_TRUE(std::filesystem::exists(file("save", "spiel1/" + running)));
    std::filesystem::remove(file("save", "spiel1/" + running));
    ASSERT_TRUE(datakit::writeFile(file("save", "spiel1/" + dead), half));
    ASSERT_TRUE(Spielstand_Speichern(path.c_str()));
    for (const auto& e : std::filesystem::directory_iterator(file("save", "spiel1")))
        EXPECT_EQ(e.path().filename().string().rfind(".~", 0), std::string::npos) << e.path();
}

// The slot list's description names the saving manager's picture by his record byte: another
// number from a damaged file draws no picture.
TEST_F(DamagedSaves, ASlotDescriptionsPictureIsTheManagersRecordByte) {
    const std::string info = dos(6, "spiel1\\grafinfo.sav");
    char texts[Slot_Text_Groesse] = "Kommentar";
    const int32_t crests[4] = {3, -4000, -4000, -4000};
    for (const auto& [stored, read] : {std::pair{7, 7}, {255, 255}, {256, -1}, {INT32_MAX, -1}, {-2, -1}}) {
        ASSERT_TRUE(Slot_Info_Schreiben(info.c_str(), stored, texts, crests));
        int32_t picture = 0;
        EXPECT_TRUE(Slot_Info_Lesen(info.c_str(), &picture, texts, nullptr));
        EXPECT_EQ(picture, read) << stored;
    }
}

}  // namespace
