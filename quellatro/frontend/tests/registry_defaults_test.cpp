// The registry's pre-game settings: each group's fallbacks written together and only when its
// first value is missing, over an empty, a partial and a full registry file; numbers and texts
// only of their own types; the low byte of byte fields; the leader's looks packed into his
// details and kept inside their ranges; the start-up switches.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "datakit/generator.h"
#include "foundation/random.h"
#include "foundation/registry.h"
#include "host/registry.h"
#include "menu_fixture.h"
#include "screens/face_set.h"
#include "shell/system_startup.h"

namespace {

namespace fs = std::filesystem;

// Each test runs against its own registry file, which starts with only the program's key in it. A
// test plants or deletes single values through the static helpers, which go straight to the
// registry, then calls a loader and checks both the fields it filled and the values it wrote back.
// Loads within a test build on each other: fallbacks written by the first are stored values for
// the next, so the order of the steps matters.
class RegistryDefaults : public MenuScreen {
protected:
    void SetUp() override {
        MenuScreen::SetUp();
        // The random number keeps test processes that run at the same time from sharing one
        // registry file.
        m_file = fs::temp_directory_path() / ("defaults_" + std::to_string(std::random_device{}()) + ".txt");
        host::setRegistryFile(m_file.string());
        // The loaders write no fallbacks while the key is missing, as the last test shows, so it
        // has to exist before any other test starts.
        RegistryCreateKey(kQuellatroKey);
    }
    void TearDown() override {
        MenuScreen::TearDown();
        fs::remove(m_file);
        // Removing a path that does not exist is no error for fs::remove, so it does not matter
        // whether a lock file was made.
        fs::remove(m_file.string() + ".lock");
    }
    static void Delete(const char* name) {
        host::RegKey key{};
        ASSERT_EQ(host::regOpenKey(host::kHkeyLocalMachine, kQuellatroKey, host::kKeyAllAccess, &key),
                  host::RegStatus::Success);
        // The status is not looked at, so deleting a value that is already gone passes quietly.
        // Only a key that cannot be opened fails the test.
        host::regDeleteValue(key, name);
        host::regCloseKey(key);
    }
    static void Set(const char* name, uint32_t v) { RegistryWriteDword(kQuellatroKey, name, v); }
    static bool Has(const char* name) {
        uint32_t v = 0;
        return RegistryReadDword(kQuellatroKey, name, &v) != 0;
    }
    static uint32_t Dword(const char* name) {
        // This preset comes back when the read stores nothing, so a missing value cannot be taken
        // for a stored 0.
        uint32_t v = 0xDEAD;
        RegistryReadDword(kQuellatroKey, name, &v);
        return v;
    }
    static std::string Text(const char* name) {
        // Stays in place when there is no such text, which lets a test tell a missing value from
        // an empty one.
        char t[64] = "(missing)";
        RegistryReadString(kQuellatroKey, name, t, sizeof t);
        return t;
    }
    fs::path m_file;
};

// The ten option values of a record, in the registry's order.
std::vector<uint32_t> Values(const GameOptions& o) {
    // The order has to match the names array in the test below, because index i ties a field to
    // its registry name; the last pair is m_StartingBusinesses with TERRITORY. Widening to
    // uint32_t lets fields of different sizes be compared as one vector.
    return {o.m_GameType,      uint32_t(o.m_PowerGoal), uint32_t(o.m_WealthGoal),     uint32_t(o.m_TerritoryGoal),
            uint32_t(o.m_ScreenRes), o.m_Economy,       o.m_Opponents,                uint32_t(o.m_StartingMoney),
            uint32_t(o.m_StartingHoods), uint32_t(o.m_StartingBusinesses)};
}

TEST_F(RegistryDefaults, OptionGroupsAreFilledTogetherOnlyWhenTheirGameTypeIsMissing) {
    // The two groups differ in their prefix and in one fallback, the opponents at index 6: 1 for a
    // single game and 3 for multiplayer.
    struct Group {
        const char* prefix;
        bool multiplayer;
        std::vector<uint32_t> fallbacks;
    } groups[] = {
        {"DEFAULT_", false, {0, 20, 100000, 100, 640, 1, 1, 6000, 6, 1}},
        {"DEFAULT_MULTIPLAYER_", true, {0, 20, 100000, 100, 640, 1, 3, 6000, 6, 1}},
    };
    const char* const names[] = {"GAMETYPE", "SGPOWER", "SGWEALTH", "SGTERRITORY", "SCREENRES",
                                 "ECONOMY",  "OPPONENTS", "MONEY",  "HOODS",       "TERRITORY"};
    for (const Group& g : groups) {
        SCOPED_TRACE(g.prefix);
        auto name = [&](int i) { return std::string(g.prefix) + names[i]; };
        auto load = [&] {
            if (g.multiplayer) {
                m_frontEnd->LoadMultiplayerOptions();
                return Values(m_frontEnd->MultiplayerOptions());
            }
            m_frontEnd->LoadOptions();
            return Values(m_frontEnd->Options());
        };
        // Empty: every fallback.
        EXPECT_EQ(load(), g.fallbacks);
        // The fallbacks must also have been written to the registry, not just put into the
        // options.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Dword(name(i).c_str()), g.fallbacks[size_t(i)]) << name(i);
        // Full: read as stored, byte fields by their low byte.
        Set(name(5).c_str(), 0x102);
        Set(name(7).c_str(), 70000);
        // Index 5 is a byte field, so 0x102 is read as 2. Index 7 is wider: 70000 does not fit in
        // 16 bits and must still come back whole.
        std::vector<uint32_t> want = g.fallbacks;
        want[5] = 2;
        want[7] = 70000;
        EXPECT_EQ(load(), want);
        // Partial with the game type: the missing value is not refilled.
        Delete(name(8).c_str());
        load();
        EXPECT_FALSE(Has(name(8).c_str()));
        // Partial without it: the whole group comes back.
        Delete(name(0).c_str());
        EXPECT_EQ(load(), g.fallbacks);
        // The 70000 stored earlier was still present, yet it is overwritten, because the missing
        // game type refills all ten values and not just the gaps.
        EXPECT_EQ(Dword(name(7).c_str()), 6000u);
        // A game type stored as text does not count.
        RegistryWriteString(kQuellatroKey, name(0).c_str(), "2");
        // A marker for the refill: had the text counted as a game type, 9000 would still be there
        // after the load.
        Set(name(7).c_str(), 9000);
        load();
        EXPECT_EQ(Dword(name(7).c_str()), 6000u);
    }
}

TEST_F(RegistryDefaults, NamesComeBackTogetherWhenTheFirstNameIsMissingOrNotAText) {
    m_frontEnd->LoadLeaderNames();
    EXPECT_STREQ(m_frontEnd->Leader().m_FirstName, "Louie");
    EXPECT_STREQ(m_frontEnd->Leader().m_SecondName, "Drake");
    EXPECT_STREQ(m_frontEnd->Leader().m_NickName, "Pembrill");

    // The first load has already stored a first name, so these two texts are read as they are and
    // not replaced.
    RegistryWriteString(kQuellatroKey, "DEFAULT_SECONDNAME", "Capistrano-Valentino");
    RegistryWriteString(kQuellatroKey, "DEFAULT_NICKNAME", "Scarface");
    m_frontEnd->LoadLeaderNames();
    EXPECT_STREQ(m_frontEnd->Leader().m_SecondName, "Capistrano-Va") << "at most 13 characters";
    EXPECT_STREQ(m_frontEnd->Leader().m_NickName, "Scarface");

    Delete("DEFAULT_SECONDNAME");
    m_frontEnd->LoadLeaderNames();
    EXPECT_EQ(Text("DEFAULT_SECONDNAME"), "(missing)") << "only the first name decides";

    Delete("DEFAULT_FIRSTNAME");
    // The name exists again, but as a number. That counts as missing, so all three texts are
    // written anew and "Scarface" is lost.
    Set("DEFAULT_FIRSTNAME", 7);
    m_frontEnd->LoadLeaderNames();
    EXPECT_EQ(Text("DEFAULT_FIRSTNAME"), "Louie");
    EXPECT_EQ(Text("DEFAULT_NICKNAME"), "Pembrill");
    EXPECT_STREQ(m_frontEnd->Leader().m_SecondName, "Drake");
}

TEST_F(RegistryDefaults, LooksArePackedIntoTheDetailsWithinTheirRanges) {
    // The face word holds the head in bits 0 to 5, hair in 6 and 7, eyes in 8 to 10, nose in bit
    // 11 and mouth in 12 to 14, with 0x8000 set in each case; the male row gives 0xED8C. Too large
    // numbers go to the top of their range: head 300 becomes 50, not its low byte 44, and group 99
    // becomes 13. The flags are 0x80 plus the gender.
    struct Case {
        const char* name;
        uint32_t gender, group, head, hair, eyes, nose, mouth;
        uint8_t flags, ethnic;
        uint32_t face;
    } cases[] = {
        {"male", 0, 3, 12, 2, 5, 1, 6, 0x80, 3, 0x8000 | 12 | (2 << 6) | (5 << 8) | (1 << 11) | (6 << 12)},
        {"female", 1, 13, 40, 3, 7, 0, 7, 0x81, 13, 0x8000 | 40 | (3 << 6) | (7 << 8) | (7 << 12)},
        {"out of range", 0x105, 99, 300, 9, 9, 9, 9, 0x81, 13, 0x8000 | 50 | (3 << 6) | (7 << 8) | (1 << 11) | (7 << 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("DEFAULT_GENDER", c.gender);
        Set("DEFAULT_ETHNICGROUP", c.group);
        Set("DEFAULT_HEAD", c.head);
        Set("DEFAULT_HAIR", c.hair);
        Set("DEFAULT_EYES", c.eyes);
        Set("DEFAULT_NOSE", c.nose);
        Set("DEFAULT_MOUTH", c.mouth);
        // Leftovers from an earlier person: the load has to clear them, so both are expected to be
        // 0 afterwards.
        m_frontEnd->Leader().m_Details.m_Spare[2] = 5;
        m_frontEnd->Leader().m_Details.m_Id = 4;
        m_frontEnd->LoadLeaderLooks();
        const CPersonDetails& d = m_frontEnd->Leader().m_Details;
        EXPECT_EQ(d.m_Flags, c.flags);
        EXPECT_EQ(d.m_EthnicGroup, c.ethnic);
        EXPECT_EQ(d.m_Face, c.face);
        EXPECT_EQ(d.m_Kind, 30);
        EXPECT_EQ(d.m_Id, 0);
        EXPECT_EQ(d.m_Spare[2], 0);
    }
}

TEST_F(RegistryDefaults, MissingGenderGivesNewLooksFromTheProgramsGeneratorAndKeepsTheNames) {
    for (const auto& step : datakit::generatorSteps("quellatro"))
        if (step.name == "faces" || step.name == "people_tables") {
            ASSERT_TRUE(step.run(m_folder.path())) << step.name;
        }
    m_frontEnd->LoadMenuArt();
    CFaceSet* faces = m_frontEnd->FaceSet();
    // The group drawn below lies between 0 and 13, so at least 14 head groups are needed for each
    // possible draw to find one.
    ASSERT_GT(faces->m_nHeadGroupCount, 13);
    RegistryWriteString(kQuellatroKey, "DEFAULT_FIRSTNAME", "Frankie");
    SystemRandomSeed(1);
    m_frontEnd->LoadLeaderLooks();
    // The same seed replays the loader's draws. This works only while the loader draws the group
    // first and the head second, with no other draw before or between them.
    SystemRandomSeed(1);
    const int32_t group = SystemRandom() % 14;
    const int32_t head = SystemRandom() % static_cast<int32_t>(faces->GetHeadGroup(group)->m_Heads[0].size());
    EXPECT_EQ(Dword("DEFAULT_GENDER"), 0u);
    EXPECT_EQ(Dword("DEFAULT_ETHNICGROUP"), uint32_t(group));
    EXPECT_EQ(Dword("DEFAULT_HEAD"), uint32_t(head));
    const CHeadEntry* entry = faces->GetHead(head);
    ASSERT_NE(entry, nullptr);
    const struct {
        const char* name;
        int layer;
    } parts[] = {{"DEFAULT_HAIR", kLayerHair}, {"DEFAULT_EYES", kLayerEyes}, {"DEFAULT_NOSE", kLayerNose},
                 {"DEFAULT_MOUTH", kLayerMouth}};
    for (const auto& p : parts) {
        // A head without options for a layer gives n = 0. The limit then becomes 1, so 0 is the
        // one number accepted.
        const int32_t n = entry->OptionCount(p.layer);
        EXPECT_LT(Dword(p.name), uint32_t(n > 0 ? n : 1)) << p.name;
    }
    EXPECT_EQ(m_frontEnd->Leader().m_Details.m_EthnicGroup, group);
    EXPECT_EQ(Text("DEFAULT_FIRSTNAME"), "Frankie");

    // With the gender present nothing is drawn again.
    Set("DEFAULT_HEAD", 1);
    m_frontEnd->LoadLeaderLooks();
    EXPECT_EQ(Dword("DEFAULT_HEAD"), 1u);
}

TEST_F(RegistryDefaults, StartUpSwitchesGetTheirFallbacksWhenSoundIsMissing) {
    // Set to the opposite of its fallback, so the reset to 0 can be seen.
    MouseReversal = 1;
    LoadStartupSwitches();
    EXPECT_EQ(MouseReversal, 0);
    const uint8_t first[5] = {1, 1, 1, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StartupSwitches[i], first[i]) << i;
    // The first load left the sound value in the registry, so the next one takes the stored
    // switches and writes no fallbacks.
    Set("SP_CD", 0);
    Set("SP_MOUSE", 0x101);
    MouseReversal = 1;
    LoadStartupSwitches();
    EXPECT_EQ(StartupSwitches[1], 0);
    EXPECT_EQ(StartupSwitches[4], 1) << "the low byte";
    EXPECT_EQ(MouseReversal, 1) << "no fallbacks: the flag is left";
    // The flag is a global and outlives this test, so it is put back for those that follow.
    MouseReversal = 0;
}

TEST_F(RegistryDefaults, WithoutTheKeyNothingIsWrittenAndNothingCreated) {
    host::RegKey root{};
    // The key is removed through its parent, so the parent is what gets opened here.
    ASSERT_EQ(host::regOpenKey(host::kHkeyLocalMachine, "SOFTWARE\\Pembrill", host::kKeyAllAccess, &root),
              host::RegStatus::Success);
    ASSERT_EQ(host::regDeleteKey(root, "Quellatro"), host::RegStatus::Success);
    host::regCloseKey(root);
    m_frontEnd->LoadOptions();
    m_frontEnd->LoadLeaderNames();
    LoadStartupSwitches();
    EXPECT_FALSE(Has("DEFAULT_GAMETYPE"));
    host::RegKey key{};
    // Has gives false for a missing value as well as for a missing key, so opening the key is what
    // shows that no loader created it again.
    EXPECT_NE(host::regOpenKey(host::kHkeyLocalMachine, kQuellatroKey, host::kKeyAllAccess, &key),
              host::RegStatus::Success);
}

}  // namespace
