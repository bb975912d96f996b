// The front end's services: launch data, display modes, head counts, the male heads without a
// face, and the credits video ended by Escape or the left button but not the right one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <random>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/smacker.h"
#include "foundation/registry.h"
#include "host/dialog.h"
#include "host/registry.h"
#include "menu_fixture.h"
#include "screens/face_set.h"
#include "shell/input.h"
#include "shell/system_startup.h"

namespace {

namespace fs = std::filesystem;

class LaunchData : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = fs::temp_directory_path() / ("launch_" + std::to_string(std::random_device{}()) + ".txt");
        host::setRegistryFile(m_file.string());
        RegistryCreateKey(kQuellatroKey);
    }
    void TearDown() override {
        fs::remove(m_file);
        fs::remove(m_file.string() + ".lock");
    }
    static std::string Stored() {
        char text[128] = "(missing)";
        RegistryReadString(kQuellatroKey, "ONLINESVC", text, sizeof text);
        return text;
    }
    fs::path m_file;
};

TEST_F(LaunchData, EightyLettersBecomeFortyBytesOnceAndFewerChangeNothing) {
    GameOptions options;
    // 9 is a mark: it must survive each call that finds no usable value, which shows that a
    // refused read leaves the options alone.
    options.m_Economy = 9;
    EXPECT_EQ(DecodeLaunchSettings(&options), 0) << "no value";
    EXPECT_EQ(options.m_Economy, 9);

    // One letter short of the 80 needed, so nothing is decoded and, unlike a good value, the text
    // is not emptied.
    RegistryWriteString(kQuellatroKey, "ONLINESVC", std::string(79, 'A').c_str());
    EXPECT_EQ(DecodeLaunchSettings(&options), 0);
    EXPECT_EQ(options.m_Economy, 9);
    EXPECT_EQ(Stored(), std::string(79, 'A')) << "left as it was";

    // A stands for 0, so eighty of them are forty zero bytes. The zeros arrive as they are:
    // decoding does not force fields into a range.
    RegistryWriteString(kQuellatroKey, "ONLINESVC", std::string(80, 'A').c_str());
    EXPECT_EQ(DecodeLaunchSettings(&options), 1);
    EXPECT_EQ(options.m_GameType, 0);
    EXPECT_EQ(options.m_Economy, 0);
    EXPECT_EQ(options.m_ScreenRes, 0);
    EXPECT_EQ(options.m_StartingMoney, 0);
    EXPECT_EQ(Stored(), "") << "emptied on the first read";
    EXPECT_EQ(DecodeLaunchSettings(&options), 0) << "a second run finds none";

    // Pairs, high half first: P P is 255, B A is 16; byte 0 the game type, 20 the economy,
    // 16..19 the resolution (little-endian), 36 the scenario.
    std::string letters(80, 'A');
    // Byte n takes letters 2n and 2n + 1, so byte 36 lies at letters 72 and 73.
    auto put = [&](int byte, const char* pair) {
        letters[static_cast<size_t>(2 * byte)] = pair[0];
        letters[static_cast<size_t>(2 * byte + 1)] = pair[1];
    };
    put(0, "AE");
    put(16, "CA");  // 0x20
    put(17, "AD");  // 0x03: 0x320 = 800
    put(20, "PP");
    put(36, "BA");
    RegistryWriteString(kQuellatroKey, "ONLINESVC", letters.c_str());
    EXPECT_EQ(DecodeLaunchSettings(&options), 1);
    EXPECT_EQ(options.m_GameType, 4);
    EXPECT_EQ(options.m_ScreenRes, 800);
    EXPECT_EQ(options.m_Economy, 255);
    EXPECT_EQ(options.m_ScenarioIndex, 16);
}

TEST(MaleHeads, HeadsWithoutAFaceStepToTheNextOrPreviousOne) {
    struct Case {
        int32_t head, next, previous;
    } cases[] = {{2, 3, 1},   {5, 6, 4},   {8, 9, 7},   {11, 12, 10}, {13, 15, 12}, {14, 15, 12},
                 {17, 18, 16}, {20, 21, 19}, {22, 24, 21}, {23, 24, 21}, {0, 0, 0},    {1, 1, 1},
                 {15, 15, 15}, {24, 24, 24}};
    // A head with a face maps to itself both ways. 13 and 14 both lack one, so either goes up to
    // 15 and down to 12, past its neighbour.
    for (const Case& c : cases) {
        EXPECT_EQ(NextMaleHead(c.head), c.next) << c.head;
        EXPECT_EQ(PreviousMaleHead(c.head), c.previous) << c.head;
    }
    // The caller takes the step of one first and then asks for a head with a face: 1 + 1 = 2 has
    // none and becomes 3, while 16 - 1 = 15 has one and stays.
    EXPECT_EQ(NextMaleHead(1 + 1), 3) << "stepping up from 1";
    EXPECT_EQ(PreviousMaleHead(16 - 1), 15) << "stepping down from 16";
}

using FrontEndServices = MenuScreen;

TEST_F(FrontEndServices, DisplayModesAreMarkedFromThoseOfEightBits) {
    auto mode = [](uint32_t w, uint32_t h, uint32_t bpp) {
        host::DisplayMode m;
        m.width = w;
        m.height = h;
        m.bitsPerPixel = bpp;
        m.format.bitsPerPixel = bpp;
        return m;
    };
    // A size counts when some 8-bit mode offers it. In the second case 800 exists at 16 bits
    // alone, and in the third the one 8-bit mode is 1280 by 1024, which is not among the three.
    struct Case {
        std::vector<host::DisplayMode> modes;
        bool a640, a800, a1024;
    } cases[] = {
        {{mode(640, 480, 8), mode(800, 600, 8), mode(1024, 768, 8)}, true, true, true},
        {{mode(640, 480, 8), mode(800, 600, 16), mode(1024, 768, 8)}, true, false, true},
        {{mode(640, 480, 16), mode(1280, 1024, 8)}, false, false, false},
    };
    for (const Case& c : cases) {
        host::headless::setAvailableModes(c.modes);
        // The same front end probes all cases, so marks left from an earlier list would show up in
        // the next one.
        m_frontEnd->ProbeDisplayModes();
        EXPECT_EQ(m_frontEnd->ModeAvailable(640), c.a640);
        EXPECT_EQ(m_frontEnd->ModeAvailable(800), c.a800);
        EXPECT_EQ(m_frontEnd->ModeAvailable(1024), c.a1024);
    }
    // The list belongs to the headless host and outlives this test, so the last case is not left
    // in it.
    host::headless::setAvailableModes({});
}

TEST_F(FrontEndServices, HeadsAreCountedByDistinctNumbersOfTheGroupsLists) {
    for (const auto& step : datakit::generatorSteps("quellatro"))
        if (step.name == "faces" || step.name == "people_tables") {
            ASSERT_TRUE(step.run(m_folder.path())) << step.name;
        }
    m_frontEnd->LoadMenuArt();
    CFaceSet* set = m_frontEnd->FaceSet();
    ASSERT_GT(set->m_nHeadGroupCount, 0);
    std::set<int32_t> male, female;
    // Sets drop heads that several groups share. At most 14 groups are counted, fewer if the files
    // hold fewer.
    for (int g = 0; g < 14 && g < set->m_nHeadGroupCount; ++g) {
        for (int32_t h : set->GetHeadGroup(g)->m_Heads[0]) male.insert(h);
        for (int32_t h : set->GetHeadGroup(g)->m_Heads[1]) female.insert(h);
    }
    m_frontEnd->Leader().m_LastMaleHead = 7;
    m_frontEnd->CountHeads();
    // Female heads are numbered on from the male ones, so the first of them equals the count of
    // distinct male heads.
    EXPECT_EQ(m_frontEnd->FirstFemaleHead(), static_cast<int32_t>(male.size()));
    EXPECT_EQ(m_frontEnd->FemaleHeadCount(), static_cast<int32_t>(female.size()));
    EXPECT_GT(m_frontEnd->FemaleHeadCount(), 0);
    EXPECT_EQ(m_frontEnd->Leader().m_LastMaleHead, 0);
    EXPECT_EQ(m_frontEnd->Leader().m_LastFemaleHead, m_frontEnd->FirstFemaleHead());
    EXPECT_EQ(m_frontEnd->FaceVariations()[0], 0);
    // The entries checked hold their index modulo 256: 300 gives 44 and 999 gives 231.
    EXPECT_EQ(m_frontEnd->FaceVariations()[300], 300 % 256);
    EXPECT_EQ(m_frontEnd->FaceVariations()[999], 999 % 256);
}

class Credits : public MenuScreen {
protected:
    void SetUp() override {
        MenuScreen::SetUp();
        // Key and button states are globals; one left down from elsewhere could end the video at
        // once.
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        g_LeftButtonState = 0;
        m_input = std::make_unique<CInput>();
        ASSERT_EQ(m_input->Init(nullptr, m_window, nullptr), 1);
        g_pInput = m_input.get();
        VideoDrive = host::cdDriveLetter();
    }
    void TearDown() override {
        // The global is cleared first, so it never points at a destroyed CInput.
        g_pInput = nullptr;
        m_input.reset();
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        g_LeftButtonState = 0;
        MenuScreen::TearDown();
    }
    // A video of many short frames on the CD.
    void WriteCredits(int frames) {
        datakit::SmackerVideo v;
        v.width = 640;
        v.height = 480;
        v.frameMs = 5;
        for (int f = 0; f < frames; ++f) {
            datakit::SmackerFrame frame;
            // Each frame is one flat colour, index 16 + f, so with 40 frames they run from 16 to
            // 55.
            frame.pixels.assign(640 * 480, static_cast<uint8_t>(16 + f));
            frame.hasPalette = f == 0;
            // i / 3 gives the three bytes of an entry the same value, a grey ramp: entry 16 is 16,
            // 16, 16.
            for (int i = 0; i < 768; ++i) frame.palette[static_cast<size_t>(i)] = static_cast<uint8_t>(i / 3);
            v.frames.push_back(frame);
        }
        ASSERT_TRUE(datakit::writeFile(m_folder.path() / "CD" / "Video" / "Credits.smk", datakit::smackerBytes(v)));
    }
    std::unique_ptr<CInput> m_input;
};

TEST_F(Credits, EscapeOrTheLeftButtonEndTheVideoButTheRightButtonDoesNot) {
    // A first run without the video leaves the screen faded, so that every case below fades
    // the same; frames presented then count the video's frames and a few fade steps.
    m_frontEnd->PlayCredits();
    constexpr int kFrames = 40;
    WriteCredits(kFrames);
    struct Case {
        const char* name;
        std::function<void()> press;
        bool toTheEnd;
    } cases[] = {
        {"nothing", [] {}, true},
        {"right button", [] { host::headless::injectMouseButton(1, true); }, true},
        {"Escape", [] { host::headless::injectKey(1, true); }, false},
        {"left button", [] { host::headless::injectMouseButton(0, true); }, false},
    };
    uint32_t full = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t before = host::headless::presentedFrames();
        // Page 0 is a mark: finding page 1 afterwards proves that PlayCredits itself went back to
        // the main menu.
        m_frontEnd->SetPage(0);
        c.press();
        m_frontEnd->PlayCredits();
        const uint32_t shown = host::headless::presentedFrames() - before;
        // Against the whole video ("nothing" comes first): the same, or most frames fewer.
        if (full == 0) full = shown;
        // Two frames fewer still count as the whole video; an early end must save more than half
        // of the 40, so over 20.
        if (c.toTheEnd) {
            EXPECT_GE(shown + 2, full);
        } else {
            EXPECT_LT(shown + kFrames / 2, full);
        }
        EXPECT_EQ(m_frontEnd->Page(), 1) << "the main menu again";
        EXPECT_NE(m_frontEnd->MainMenuButton(CFrontEnd::kQuit), nullptr);
        // showCursor(true) raises the display count by one to read it; the next line takes that
        // one back.
        EXPECT_GE(host::showCursor(true), 0) << "the cursor is shown again";
        host::showCursor(false);
        // All three are released in each case, pressed or not, and the keyboard is read once
        // before the table is cleared, so that no press reaches the next case.
        host::headless::injectKey(1, false);
        host::headless::injectMouseButton(0, false);
        host::headless::injectMouseButton(1, false);
        m_input->ReadKeyboard(KeyStateTable);
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        g_LeftButtonState = 0;
    }
}

TEST_F(Credits, WithoutTheVideoTheMainMenuComesBackWithoutAMessage) {
    host::headless::clearMessageBoxes();
    m_frontEnd->SetPage(0);
    m_frontEnd->PlayCredits();
    EXPECT_EQ(m_frontEnd->Page(), 1);
    EXPECT_NE(m_frontEnd->MainMenuButton(CFrontEnd::kNewGame), nullptr);
    // The page waits in black, so one pump and one idle step bring its colours up before the
    // picture is taken.
    if (const char* dir = std::getenv("FRONTEND_SCREENSHOT_DIR"); dir && *dir) {
        Pump();
        GameSetup out;
        m_frontEnd->Idle(out);
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/credits-return.png"));
    }
    for (const auto& box : host::headless::messageBoxes())
        EXPECT_EQ(box.text.find("Credits"), std::string::npos) << box.caption << ": " << box.text;
}

}  // namespace
