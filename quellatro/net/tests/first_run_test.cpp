// The first start on a machine: the data checksum, the settings' defaults and the wait dialog.
#include "net/first_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/registry.h"
#include "foundation/tests/temp_folder.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/modeless_dialog.h"
#include "host/registry.h"

namespace {

// Gives each test an install folder of its own as the current directory, a registry file inside it
// and an empty dialog log. RunFirstTimeSetup is handed nothing but a window pointer, so what it
// reads and writes is steered by this process-wide state, which has to be in place before a test
// calls it.
class FirstRunTest : public testing::Test {
protected:
    void SetUp() override {
        host::setCurrentDirectory(m_install.path().string());
        host::setRegistryFile((m_install.path() / "registry.txt").string());
        host::clearDialogEvents();
    }
    // Runs before the members are destroyed, so the registry stops naming a file in m_install
    // while that object still exists.
    void TearDown() override { host::setRegistryFile(""); }

    // Takes names with backslashes, in the form the checksum table uses, and turns them into
    // native paths. Writing the same name again replaces the old contents, which the second-run
    // test relies on.
    void Write(const std::string& dosName, const std::vector<uint8_t>& bytes) {
        std::string native = dosName;
        for (char& c : native)
            if (c == '\\') c = '/';
        const std::filesystem::path p = m_install.path() / native;
        // An ofstream creates a file but no folders, so a deep name such as
        // Graphics\Interface\800\Faces\wsuit.spr needs its parents made first.
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the next call reads them. An empty vector still leaves a file of length 0.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    /// The key's values in the order they were created.
    std::vector<std::string> ValueNames() {
        std::vector<std::string> names;
        host::RegKey key;
        // A key that cannot be opened gives an empty list, the same as a key without values.
        if (host::regOpenKey(host::kHkeyLocalMachine, kQuellatroKey, host::kKeyRead, &key) !=
            host::RegStatus::Success)
            return names;
        std::string name;
        for (uint32_t i = 0;
             host::regEnumValue(key, i, &name, nullptr, nullptr, nullptr) == host::RegStatus::Success; ++i)
            names.push_back(name);
        host::regCloseKey(key);
        return names;
    }
    static uint32_t Dword(const char* name) {
        // Many of the defaults are 0, so a value that was not read has to show up as something
        // else than 0.
        uint32_t v = 0xDEADBEEF;
        RegistryReadDword(kQuellatroKey, name, &v);
        return v;
    }

    host::headless::Session m_session;
    TempInstallFolder m_install;
};

TEST_F(FirstRunTest, AFileCountsItsWholeLittleEndianWordsOnly) {
    Write("Data\\ten.dat", {1, 0, 0, 0, 2, 1, 0, 0, 0xFF, 0xFF});
    Write("Data\\wrap.dat", {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF});
    Write("Data\\empty.dat", {});
    Write("Data\\short.dat", {9, 9, 9});
    // These two exist only in the scrambled form. They are asked for as data\crime.TXT and
    // Data\Shout.txt, so neither the case of the folder and name nor that of the extension may
    // matter to the lookup.
    Write("Data\\Crime.xtx", {7, 0, 0, 0});
    Write("Data\\Shout.XTX", {8, 0, 0, 0});
    Write("Graphics\\Dots.xtx", {5, 0, 0, 0});
    const struct {
        const char* name;
        uint32_t sum;
    } cases[] = {
        {"Data\\ten.dat", 0x103u},  // 1 + 0x102; the last two bytes do not count
        {"Data\\wrap.dat", 0u},     // 0xFFFFFFFF + 3 + 0xFFFFFFFE wraps to 0
        {"Data\\empty.dat", 0u},   {"Data\\short.dat", 0u},
        {"data\\crime.TXT", 7u},  // the scrambled form stands in for a missing text table
        {"Data\\Shout.txt", 8u},   {"Graphics\\Dots.spr", 0u},  // only a text table has a scrambled form
        {"Data\\missing.txt", 0u},
    };
    // A missing file, an empty one and one of three bytes all give 0, so the sum alone does not
    // tell them apart.
    for (const auto& c : cases) EXPECT_EQ(SumFileWords(c.name), c.sum) << c.name;
}

TEST_F(FirstRunTest, TheTableNamesEveryDataFileOnceAndTheSumWrapsLikeEachFile) {
    int count = 0;
    // The table ends with a null pointer that is not counted: 352 names stand at 0 to 351.
    for (const char* const* f = kDataChecksumFiles; *f; ++f) ++count;
    EXPECT_EQ(count, 352);
    EXPECT_STREQ(kDataChecksumFiles[0], "Data\\illegal economics.txt");
    EXPECT_STREQ(kDataChecksumFiles[351], "Tutorials\\Tutorial4.dat");
    // None of the listed files exists yet, and each missing one adds 0 instead of failing the
    // whole sum.
    EXPECT_EQ(ComputeDataChecksum(), 0u);
    Write("Data\\economics.txt", {0xFF, 0xFF, 0xFF, 0xFF});
    Write("Graphics\\Interface\\800\\Faces\\wsuit.spr", {2, 0, 0, 0, 1});
    Write("Tutorials\\Tutorial4.dat", {3, 0, 0, 0});
    // 0xFFFFFFFF + 2 + 3 is 0x100000004, which keeps 4 in 32 bits. The fifth byte of wsuit.spr is
    // no whole word and adds nothing.
    EXPECT_EQ(ComputeDataChecksum(), 4u);
}

TEST_F(FirstRunTest, TheFirstRunStoresTheChecksumThenTheDefaultsInOrderBehindAWaitDialog) {
    // The setup does not make the key itself; without it the values have nowhere to go, as the
    // last test shows.
    ASSERT_TRUE(RegistryCreateKey(kQuellatroKey));
    Write("Data\\street.ver", {0x10, 0, 0, 0});
    Write("Sound\\Click.raw", {0, 1, 0, 0});
    // The two files give 0x10 + 0x100 = 0x110. A result of 1 says that the step ran, 0 that it had
    // been done before.
    ASSERT_EQ(RunFirstTimeSetup(nullptr), 1);

    EXPECT_EQ(Dword("Checksum"), 0x110u);
    EXPECT_EQ(Dword("FirstTime"), 1u);
    // The rows stand in the order the values are created. A row with a text is read as a string
    // and its number is ignored; the others are read as numbers.
    const struct {
        const char* name;
        uint32_t value;
        const char* text;
    } expected[] = {
        {"Checksum", 0x110, nullptr},
        {"FirstTime", 1, nullptr},
        {"RandomPlay", 0, nullptr},
        {"ContPlay", 1, nullptr},
        {"RepeatPlay", 0, nullptr},
        {"GameAmbient", 0, nullptr},
        {"InterfaceAmbient", 0, nullptr},
        {"RepeatTrack", 0, nullptr},
        {"DEFAULT_GENDER", 0, nullptr},
        {"DEFAULT_ETHNICGROUP", 0, nullptr},
        {"DEFAULT_HEAD", 0, nullptr},
        {"DEFAULT_HAIR", 0, nullptr},
        {"DEFAULT_EYES", 0, nullptr},
        {"DEFAULT_NOSE", 0, nullptr},
        {"DEFAULT_MOUTH", 0, nullptr},
        {"DEFAULT_COLOUR", 0, nullptr},
        {"DEFAULT_FIRSTNAME", 0, "Louie"},
        {"DEFAULT_SECONDNAME", 0, "Drake"},
        {"DEFAULT_NICKNAME", 0, "Pembrill"},
        {"DEFAULT_GAMETYPE", 0, nullptr},
        {"DEFAULT_SGPOWER", 20, nullptr},
        {"DEFAULT_SGWEALTH", 100000, nullptr},
        {"DEFAULT_SGTERRITORY", 100, nullptr},
        {"DEFAULT_SCREENRES", 640, nullptr},
        {"DEFAULT_ECONOMY", 1, nullptr},
        {"DEFAULT_OPPONENTS", 1, nullptr},
        {"DEFAULT_MONEY", 6000, nullptr},
        {"DEFAULT_HOODS", 6, nullptr},
        {"DEFAULT_TERRITORY", 1, nullptr},
        {"DEFAULT_MULTIPLAYER_GAMETYPE", 0, nullptr},
        {"DEFAULT_MULTIPLAYER_SGPOWER", 20, nullptr},
        {"DEFAULT_MULTIPLAYER_SGWEALTH", 100000, nullptr},
        {"DEFAULT_MULTIPLAYER_SGTERRITORY", 100, nullptr},
        {"DEFAULT_MULTIPLAYER_SCREENRES", 640, nullptr},
        {"DEFAULT_MULTIPLAYER_ECONOMY", 1, nullptr},
        {"DEFAULT_MULTIPLAYER_OPPONENTS", 3, nullptr},
        {"DEFAULT_MULTIPLAYER_MONEY", 6000, nullptr},
        {"DEFAULT_MULTIPLAYER_HOODS", 6, nullptr},
        {"DEFAULT_MULTIPLAYER_TERRITORY", 1, nullptr},
        {"SP_SOUND", 1, nullptr},
        {"SP_CD", 1, nullptr},
        {"SP_VSYNC", 1, nullptr},
        {"SP_MMX", 1, nullptr},
        {"SP_MOUSE", 0, nullptr},
        {"MIXER_SFX_VOLUME", 200, nullptr},
        {"MIXER_CD_VOLUME", 100, nullptr},
        {"MIXER_SFX_MUTE", 0, nullptr},
        {"MIXER_CD_MUTE", 0, nullptr},
    };
    const std::vector<std::string> names = ValueNames();
    // Stops the test on a different count, because the loop below uses the index of a name for the
    // expected rows too.
    ASSERT_EQ(names.size(), std::size(expected));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], expected[i].name) << i;
        if (expected[i].text) {
            char text[32] = {};
            EXPECT_TRUE(RegistryReadString(kQuellatroKey, expected[i].name, text, sizeof text));
            EXPECT_STREQ(text, expected[i].text);
        } else {
            EXPECT_EQ(Dword(expected[i].name), expected[i].value) << expected[i].name;
        }
    }
    uint32_t checksum = 0;
    EXPECT_EQ(ReadDataChecksum(&checksum), 1);
    EXPECT_EQ(checksum, 0x110u);

    // The wait dialog came up with its text and went again.
    const std::vector<host::DialogEvent> events = host::dialogEvents();
    // Must stop the test on failure, since front() and back() of an empty vector are undefined.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().kind, "create");
    EXPECT_EQ(events.front().text, "Quellatro");
    bool texted = false;
    // The text may arrive in any event between creation and destruction, so the whole log is
    // searched.
    for (const host::DialogEvent& e : events)
        texted |= e.itemId == 1050 &&
                  e.text == "Please wait....\n\n\n\n Quellatro is being run for the first time.";
    EXPECT_TRUE(texted);
    EXPECT_EQ(events.back().kind, "destroy");
}

TEST_F(FirstRunTest, OnceDoneNothingIsReadShownOrWrittenAndTheSumStays) {
    ASSERT_TRUE(RegistryCreateKey(kQuellatroKey));
    Write("Data\\Cart.txt", {1, 0, 0, 0});
    ASSERT_EQ(RunFirstTimeSetup(nullptr), 1);
    const std::vector<std::string> before = ValueNames();
    // Differs from the default of 6, so defaults written a second time would be noticed.
    RegistryWriteDword(kQuellatroKey, "DEFAULT_HOODS", 12);
    // The file now sums to 2, so a stored checksum that is still 1 proves that it was not computed
    // again.
    Write("Data\\Cart.txt", {2, 0, 0, 0});
    host::clearDialogEvents();

    EXPECT_EQ(RunFirstTimeSetup(nullptr), 0);
    EXPECT_TRUE(host::dialogEvents().empty());
    EXPECT_EQ(ValueNames(), before);
    EXPECT_EQ(Dword("Checksum"), 1u);
    EXPECT_EQ(Dword("DEFAULT_HOODS"), 12u);
}

TEST_F(FirstRunTest, WithoutTheKeyNothingIsKeptAndTheStepRunsAgain) {
    Write("Data\\Cart.txt", {1, 0, 0, 0});
    // The step reports that it ran even though none of its values could be stored.
    EXPECT_EQ(RunFirstTimeSetup(nullptr), 1);
    EXPECT_FALSE(RegistryKeyExists(kQuellatroKey));
    // A failed read must leave the caller's variable as it was, hence a start value that no sum
    // here gives.
    uint32_t checksum = 77;
    EXPECT_EQ(ReadDataChecksum(&checksum), 0);
    EXPECT_EQ(checksum, 77u);
    // The mark of a finished first run is itself a registry value, so without the key each start
    // counts as the first.
    EXPECT_EQ(RunFirstTimeSetup(nullptr), 1);

    // A FirstTime of 0 counts as not done.
    ASSERT_TRUE(RegistryCreateKey(kQuellatroKey));
    ASSERT_TRUE(RegistryWriteDword(kQuellatroKey, "FirstTime", 0));
    // The value of FirstTime decides, not its presence: 0 lets the step run, and the run then sets
    // it to 1.
    EXPECT_EQ(RunFirstTimeSetup(nullptr), 1);
    EXPECT_EQ(Dword("FirstTime"), 1u);
    EXPECT_EQ(Dword("Checksum"), 1u);
}

}  // namespace
