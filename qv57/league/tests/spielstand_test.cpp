// The save file: its layout, a reload in a new process, the refusals, damaged and cut files,
// the national-team phase and the record table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "datakit/bytes.h"
#include "league/basisdaten.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "league/aufrufe.h"
#include "menus/statistik_unterseiten.h"
#include "menus/verein_menue.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/system/common.h"
#include "platform/system/memory.h"
#include "world_fixture.h"

namespace {

// Saves a small hand-made game, alters the file or the memory, loads it again and compares. SetUp
// loads the base data and leaves marks in many tables, so that a lost or shifted block shows.
// picture turns the game's data into one byte string, which makes both "nothing was taken" and
// "everything came back" a single comparison. reload first forgets the known game ids, because
// loading a game of this run answers 2 instead of 1; tests of that refusal call Spielstand_Laden
// directly. The data are globals, so a test must change them after saving to prove that a load
// restored them.
class SaveFile : public leaguetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load();
        // The folder has to exist before the first save: saving into a missing one is refused, not
        // repaired.
        std::filesystem::create_directories(m_root / "save" / "spiel1");
        m_path = dos(6, "spiel1\\game.97");
        // The same file as m_path, by its host path, for the tests that read or change its bytes.
        m_native = m_root / "save" / "spiel1" / "game.97";
        Spielstand_Kennungen_Anzahl = 0;
        // A running game of two managers.
        Anzahl_Manager = 2;
        Spielmodus = 3;
        Schwierigkeit = 4;
        Spieltag_Zaehler = 400;
        std::strcpy(Manager_Name(0), "Anna Abel");
        std::strcpy(Manager_Name(1), "Bernd Bauer");
        Manager_U16_Setzen(0, MD::Verein, 5);
        Manager_U16_Setzen(1, MD::Verein, 100);
        Manager_I32_Setzen(0, MD::Kontostand, 1234567);
        // Line-up bytes before the money fields (wage and fee from byte 88 are amounts in range).
        for (int i = 0; i < 100; ++i) Aufstellung[0][i % 24][i % 84] = uint8_t(i + 1);
        Liga_Ergebnisse[3][17] = 0x21;
        Spieler_Skills[77] = 0x12345678;
        Kader_Slots[3000] = 77;
        std::memset(Verein_Rekorde, 0x5A, 100);
        // The button states are compared apart from picture() in the reload test, so they need a
        // mark of their own.
        Button_State_Block[1556 * 2] = 9;
        // The settings' locks as the new game derived them; loading derives them again.
        Menue_Buttons_Freischalten(nullptr, 0);
        // A value inherited from the environment would otherwise decide whether the saves succeed;
        // TearDown clears it again for the tests that follow.
        unsetenv("HOST_DISK_FREE");
    }
    void TearDown() override {
        unsetenv("HOST_DISK_FREE");
        WorldTest::TearDown();
    }
    std::vector<uint8_t> picture() const {
        std::vector<uint8_t> out;
        Spieldaten_Abbild(out);
        return out;
    }
    /// Loads as after a restart of the program (no game of this run is known).
    int32_t reload() {
        Spielstand_Kennungen_Anzahl = 0;
        return Spielstand_Laden(m_path.c_str(), 1, nullptr, nullptr);
    }
    std::string m_path;
    std::filesystem::path m_native;
};

TEST_F(SaveFile, TheBlocksHaveTheirSizes) {
    // This is the size without the record table. The picture below includes the table and is
    // 194297 - 181193 = 13104 bytes larger, before the pools.
    EXPECT_EQ(Spielstand_Blockgroesse(), 181193);
    std::vector<uint8_t> bytes;
    Spieldaten_Abbild(bytes);
    size_t pools = 0;
    // Each name pool is stored as a two-byte size followed by its contents.
    for (uint16_t s : {Teamname_Pool_Groesse, Spielername_Pool_Groesse, Name_Pool_B_Groesse, Name_Pool_C_Groesse})
        pools += 2u + s;
    EXPECT_EQ(bytes.size(), 194297u + pools);
}

TEST_F(SaveFile, TheFileHasItsPreambleHeaderAndLength) {
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    const auto f = datakit::readFile(m_native);
    size_t pools = 0;
    for (uint16_t s : {Teamname_Pool_Groesse, Spielername_Pool_Groesse, Name_Pool_B_Groesse, Name_Pool_C_Groesse})
        pools += 2u + s;
    // 198 bytes of preamble and header come first, and the final 1 is the check byte. The pools
    // are added by their current sizes, since their lengths depend on the loaded data.
    ASSERT_EQ(f.size(), 198 + 194297 + 4 + 7780 + pools + 1);
    EXPECT_EQ(f[0], 2);
    char date[32] = {};
    Date_Text(400, date, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[1])), date);
    EXPECT_EQ(f[11], 0);
    // Manager entries start at byte 12 and take 40 bytes each: the league at 0, the name at 2 and
    // the club's name at 21. That leaves 19 bytes for the club, hence the cut to 19 characters
    // below.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[12 + 2])), "Anna Abel");
    EXPECT_EQ(f[12], 0) << "league of club 5";
    EXPECT_EQ(f[12 + 40], 5) << "league of club 100";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[12 + 40 + 21])).substr(0, 19),
              std::string(Team_Name_Text(100)).substr(0, 19));
    // There is room for four entries up to byte 172; with two managers, bytes 92 to 171 stay zero.
    for (size_t i = 12 + 80; i < 172; ++i) EXPECT_EQ(f[i], 0) << "unused manager entries";
    EXPECT_EQ(std::memcmp(&f[172], "QV57_WZT\0", 9), 0);
    for (size_t i = 182; i < 186; ++i) EXPECT_EQ(f[i], 0);
    EXPECT_EQ(std::memcmp(&f[186], "V2.80\0", 6), 0);
    EXPECT_NE(f[192] | f[193] | f[194] | f[195], 0) << "a game id";
}

TEST_F(SaveFile, ANewProcessReloadsEveryBlock) {
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    const auto saved = picture();
    ASSERT_TRUE(datakit::writeFile(m_root / "expected.bin", saved));
    // This style starts the test program anew for the child, which runs SetUp and the save again
    // before it reaches the statement. The expected bytes therefore travel in a file and the
    // verdict in the exit code, as a failed expectation inside the child would not reach the
    // parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A fresh start: the base data again, nothing of this run's games known.
            Spielstand_Kennungen_Anzahl = 0;
            Basisdaten_Laden();
            const int32_t result = Spielstand_Laden(m_path.c_str(), 1, nullptr, nullptr);
            std::exit(result == 1 && picture() == datakit::readFile(m_root / "expected.bin") &&
                              Button_State_Block[1556 * 2] == 9
                          ? 0
                          : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(SaveFile, TwoManagersKeepTheirOwnTabsAndOptionsThroughASaveAndALoad) {
    struct Marks {
        int bilanz;
        uint8_t kurve0, kurve1;
    };
    const auto set = [](Marks m) {
        for (int i = 0; i < 4; ++i) Bilanz_Knoepfe[i].selected = uint8_t(i == m.bilanz);
        Kurven_Knoepfe[0].selected = m.kurve0;
        Kurven_Knoepfe[1].selected = m.kurve1;
    };
    const auto expect = [](Marks m, const char* who) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Bilanz_Knoepfe[i].selected, i == m.bilanz ? 1 : 0) << who << " " << i;
        EXPECT_EQ(Kurven_Knoepfe[0].selected, m.kurve0) << who;
        EXPECT_EQ(Kurven_Knoepfe[1].selected, m.kurve1) << who;
    };
    const Marks anna{2, 1, 0}, bernd{1, 0, 1}, other{3, 0, 0};
    // Anna ended her turn on the balance's third tab with one curve; Bernd is playing his.
    set(anna);
    // Stores the buttons as they stand now as manager 0's set; Get_S_Buttons puts a stored set
    // back on the buttons.
    Set_S_Buttons(0);
    set(bernd);
    // Bernd's set has not been stored yet. The save itself must take it from the live buttons, and
    // it finds its owner through Aktueller_Manager.
    Aktueller_Manager = 1;
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    set(other);
    // Overwrites both stored sets, so that the values expected after the load can come from the
    // file alone.
    Set_S_Buttons(0);
    Set_S_Buttons(1);
    ASSERT_EQ(reload(), 1);
    expect(bernd, "Bernd after the load");
    Get_S_Buttons(0);
    expect(anna, "Anna's next turn");
    Get_S_Buttons(1);
    expect(bernd, "Bernd's next turn");
    // These globals outlive the test, so the current manager goes back to 0.
    Aktueller_Manager = 0;
    set({0, 1, 1});
}

TEST_F(SaveFile, AGameOfThisRunIsRefused) {
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    Spieler_Skills[77] = 1;
    // The save has made its game id known to this run. The load stops with 2 before it takes any
    // data, so the skill changed above stays 1.
    EXPECT_EQ(Spielstand_Laden(m_path.c_str(), 1, nullptr, nullptr), 2);
    EXPECT_EQ(Spieler_Skills[77], 1u);
    // After a restart it loads, and then it is a game of this run.
    EXPECT_EQ(reload(), 1);
    EXPECT_EQ(Spieler_Skills[77], 0x12345678u);
    // A successful load registers the id as well, which is why the same file is refused the second
    // time.
    EXPECT_EQ(Spielstand_Laden(m_path.c_str(), 1, nullptr, nullptr), 2);
}

TEST_F(SaveFile, TheVersionAndMagicAreChecked) {
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    const auto good = datakit::readFile(m_native);
    struct Case {
        size_t at;
        uint8_t value;
        int32_t result;
        int32_t text;  // 0 = no box
    };
    const Case cases[] = {
        {190, '7', 1, 0},      // "V2.87": the same program generation
        {189, '9', 0, 815},    // "V2.90"
        {186, 'W', 0, 815},
        {175, '8', 0, 814},    // "QV58_WZT"
        {180, 1, 0, 814},      // the magic's zero byte
        {181, 0x77, 1, 0},     // the byte after it is not read
    };
    for (const auto& c : cases) {
        auto f = good;
        // The check byte at the end stays as it was, yet bytes 181 and 190 may change and the file
        // still loads: the check does not cover them.
        f[c.at] = c.value;
        ASSERT_TRUE(datakit::writeFile(m_native, f));
        EXPECT_EQ(reload(), c.result) << "byte " << c.at << (c.text ? ", text " : "") << c.text;
    }
}

TEST_F(SaveFile, ADamagedFileIsReportedAndNothingOfItIsTaken) {
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    auto f = datakit::readFile(m_native);
    const auto before = picture();
    // Makes the memory differ from the file, so that a load which took some data before finding
    // the damage would show up in the comparison.
    Spieler_Skills[77] = 3;
    const auto changed = picture();
    f.back() ^= 0x40;
    ASSERT_TRUE(datakit::writeFile(m_native, f));
    EXPECT_EQ(reload(), 0);
    EXPECT_EQ(picture(), changed);
    // A byte changed inside the stream is found the same way.
    f.back() ^= 0x40;
    f[5000] ^= 0x01;
    ASSERT_TRUE(datakit::writeFile(m_native, f));
    EXPECT_EQ(reload(), 0);
    EXPECT_EQ(picture(), changed);
    // With both bits turned back the file loads, which proves that the refusals came from those
    // single bits.
    f[5000] ^= 0x01;
    ASSERT_TRUE(datakit::writeFile(m_native, f));
    EXPECT_EQ(reload(), 1);
    EXPECT_EQ(picture(), before);
}

TEST_F(SaveFile, ACutFileChangesNothing) {
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    auto f = datakit::readFile(m_native);
    Spieler_Skills[77] = 3;
    const auto changed = picture();
    // The cuts fall before the magic's zero byte at 180, right after the header, in the middle of
    // the blocks and 200 bytes before the end.
    for (size_t length : {size_t(180), size_t(198), size_t(100000), f.size() - 200}) {
        auto cut = f;
        cut.resize(length);
        ASSERT_TRUE(datakit::writeFile(m_native, cut));
        EXPECT_EQ(reload(), 0) << length;
        EXPECT_EQ(picture(), changed) << length;
    }
}

TEST_F(SaveFile, NameOffsetsOutsideTheirPoolsAreRefused) {
    // The save writes an offset outside the pool without complaint; the load is what refuses it.
    // Setting it to 0 afterwards shows that the bad offset was not taken.
    Team_Name[12] = 0xFFF0;
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    Team_Name[12] = 0;
    EXPECT_EQ(reload(), 0);
    EXPECT_EQ(Team_Name[12], 0);
}

TEST_F(SaveFile, TooLittleRoomStopsTheSaveBeforeTheFileIsTouched) {
    setenv("HOST_DISK_FREE", "900000", 1);
    EXPECT_FALSE(Spielstand_Speichern(m_path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(m_native));
    // Over an old file its own room counts.
    unsetenv("HOST_DISK_FREE");
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    // The same free room that was too little for a new file is enough now, because the old file's
    // bytes are added to it. That file has 202280 bytes plus the pools, so the room asked for lies
    // above 900000 and within that addition.
    setenv("HOST_DISK_FREE", "900000", 1);
    EXPECT_TRUE(Spielstand_Speichern(m_path.c_str()));
}

TEST_F(SaveFile, AFolderThatCannotBeListedIsRefused) {
    const std::string missing = dos(6, "spiel9\\game.97");
    EXPECT_FALSE(Spielstand_Speichern(missing.c_str()));
    EXPECT_EQ(Spielstand_Laden(missing.c_str(), 1, nullptr, nullptr), 0);
    EXPECT_EQ(Spielstand_Laden("", 1, nullptr, nullptr), 0);
}

TEST_F(SaveFile, LongPathsAreUsedWhole) {
    std::string folder = "spiel1";
    std::filesystem::path native = m_root / "save" / "spiel1";
    // Each part adds 30 characters with its separator, so eight of them add 240.
    for (int i = 0; i < 8; ++i) {
        const std::string part = "ein_recht_langer_ordnername_" + std::to_string(i);
        folder += "\\" + part;
        native /= part;
    }
    std::filesystem::create_directories(native);
    const std::string path = dos(6, folder + "\\game.97");
    ASSERT_GT(path.size(), 200u);
    ASSERT_TRUE(Spielstand_Speichern(path.c_str()));
    EXPECT_TRUE(std::filesystem::exists(native / "game.97"));
    Spielstand_Kennungen_Anzahl = 0;
    EXPECT_EQ(Spielstand_Laden(path.c_str(), 1, nullptr, nullptr), 1);
}

TEST_F(SaveFile, WithoutARecordTableNoneIsSavedOrLoaded) {
    // The table, its pointer and the flag change together; a save taken in this state is shorter
    // by the table's 13104 bytes.
    Mem_Free(Verein_Rekorde, 0);
    Verein_Rekorde = nullptr;
    Verein_Rekorde_Vorhanden = 0;
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    const auto f = datakit::readFile(m_native);
    size_t pools = 0;
    for (uint16_t s : {Teamname_Pool_Groesse, Spielername_Pool_Groesse, Name_Pool_B_Groesse, Name_Pool_C_Groesse})
        pools += 2u + s;
    EXPECT_EQ(f.size(), 198 + 181193 + 4 + 7780 + pools + 1);
    // Puts a table back before the load, so that the load has to remove it and not merely leave it
    // absent.
    Verein_Rekorde = static_cast<uint8_t*>(Mem_Alloc(Rekorde_Groesse, 1));
    Verein_Rekorde_Vorhanden = 1;
    EXPECT_EQ(reload(), 1);
    EXPECT_EQ(Verein_Rekorde, nullptr);
    EXPECT_EQ(Verein_Rekorde_Vorhanden, 0u);
}

TEST_F(SaveFile, ASaveInTheNationalTeamPhaseKeepsTheClubsOwnRecords) {
    std::vector<uint8_t> lineup(&Aufstellung[0][0][0], &Aufstellung[0][0][0] + sizeof Aufstellung[0]);
    Manager_Daten[0][MD::Kandidat] = 1;  // the national side goes to its candidate
    // Manager 0 now leads the national side without a club and counts as the sole manager. His
    // club record waits in slot 4, where the check after the save finds club 5.
    Nationalteam_Beginnen(0);
    ASSERT_EQ(Manager_Verein(0), Kein_Verein);
    ASSERT_EQ(Anzahl_Manager, 1);
    ASSERT_TRUE(Spielstand_Speichern(m_path.c_str()));
    // The phase runs on after the save.
    EXPECT_EQ(Nationalteam_Phase, 1);
    EXPECT_EQ(Manager_Verein(0), Kein_Verein);
    EXPECT_EQ(Manager_Verein(4), 5);
    const auto during = picture();
    // Leaves the phase before loading, so that the phase seen afterwards must come from the file.
    Nationalteam_Beenden(0);
    EXPECT_EQ(reload(), 1);
    EXPECT_EQ(picture(), during) << "the loaded game is in its phase again";
    // Ending the phase a second time works from the loaded data: club, name, manager count and
    // line-up return only if the save held the records set aside.
    Nationalteam_Beenden(0);
    EXPECT_EQ(Manager_Verein(0), 5);
    EXPECT_EQ(std::string(Manager_Name(0)), "Anna Abel");
    EXPECT_EQ(Anzahl_Manager, 2);
    EXPECT_EQ(std::vector<uint8_t>(&Aufstellung[0][0][0], &Aufstellung[0][0][0] + sizeof Aufstellung[0]), lineup);
}

}  // namespace
