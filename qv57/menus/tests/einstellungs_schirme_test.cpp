// The settings panels and the settings category of the options screen, and the 3-D page, on
// the turn screen's headless stage: icons, hot spots, option bars, sliders, sound tests and CD
// tracks. HOST_SCREENSHOT_DIR keeps the panels as PNGs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "buehne_spiel.h"
#include "datakit/audio.h"
#include "datakit/qv57/scene3d_data.h"
#include "host/display.h"
#include "host/headless.h"
#include "host/sound.h"
#include "league/spieldaten.h"
#include "match/szene3d.h"
#include "match/tests/area_hash.h"
#include "menus/einstellungen.h"
#include "menus/einstellungs_schirme.h"
#include "menus/optionen.h"
#include "menus/szenen_optionen.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/tables.h"
#include "platform/media/cd_audio.h"
#include "platform/media/ds_layer.h"
#include "platform/media/sound_fx.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

uint16_t pixel(RastPort* rp, int x, int y) {
    return uint16_t(Get_Pixel(rp, x, y));
}

void zeigen(int x, int y) {
    host::headless::injectMouseMove(x, y);
    Pointer.hot_x = x, Pointer.hot_y = y;
}

// Waits until the game has read the button state `state` (true), or gives up.
bool gelesen(int32_t state, const std::atomic<bool>& done, int times = 1) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < times; ++i) {
        Pointer.buttons = -7;
        while (Pointer.buttons.load() != state)
            if (done || Clock::now() > deadline) return false;
    }
    return true;
}

struct Druck {
    int x, y;
    int button = 0;        ///< 0 left, 1 right
    const char* bild = nullptr;  ///< kept as a PNG once the press was taken
    std::function<void()> danach = nullptr;  ///< run then, while the screen waits for input
};

void keep(const std::string& name) {
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"))
        host::saveScreenshot((fs::path(dir) / (name + ".png")).string());
}

// Set where the sounds should play on between presses, as a player's ears would hear them:
// the headless mixer plays only what is rendered.
bool ton_spielt = false;

// Presses the buttons at their places in turn while `screen` runs: each press is held until
// the game has read it a while, each release likewise.
void spielen(const std::vector<Druck>& presses, const std::function<void()>& screen) {
    if (presses.empty()) return screen();
    // The first press is down before the screen polls: some tests poll only once.
    zeigen(presses[0].x, presses[0].y);
    host::headless::injectMouseButton(presses[0].button, true);
    std::atomic<bool> done{false};
    std::thread player([&] {
        for (size_t i = 0; i < presses.size() && !done; ++i) {
            const Druck& d = presses[i];
            if (i > 0) {
                // The pointer rests on its place first, as a player's does.
                zeigen(d.x, d.y);
                gelesen(0, done, 200);
                host::headless::injectMouseButton(d.button, true);
            }
            // Held over many reads: a hover test may read the press before the click's own poll.
            gelesen(d.button == 0 ? 1 : 2, done, 100);
            host::headless::injectMouseButton(d.button, false);
            gelesen(0, done, 100);
            if (d.bild) {
                zeigen(630, 470);
                gelesen(0, done, 2000);
                keep(d.bild);
            }
            if (ton_spielt) host::renderHeadlessAudio(22050);
            if (d.danach) d.danach();
        }
    });
    screen();
    done = true;
    player.join();
    for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
}

void klicken(int x, int y, const std::function<void()>& screen, int clicks = 1) {
    spielen(std::vector<Druck>(size_t(clicks), Druck{x, y}), screen);
}

class SettingsScreens : public zugtest::StageGameTest {
protected:
    void SetUp() override {
        zugtest::StageGameTest::SetUp();
        if (HasFatalFailure()) return;
        stage();
        if (HasFatalFailure()) return;
        std::memcpy(m_funktionen, Spielfunktionen, sizeof m_funktionen);
        std::memcpy(m_szenen, Szenen_Optionen, sizeof m_szenen);
        std::memcpy(m_sound, Optionen_Sound, sizeof m_sound);
        std::memcpy(m_laut, Sound_Lautstaerken, sizeof m_laut);
        std::memcpy(m_modus, Optionen_Modus, sizeof m_modus);
        std::memcpy(m_bericht, Optionen_Fernsehbericht, sizeof m_bericht);
        std::memcpy(m_werte, Optionen_Werte, sizeof m_werte);
        for (uint8_t& f : Spielfunktionen) f = 1;
        Spielfunktionen[6] = 1, Spielfunktionen[7] = 1, Spielfunktionen[8] = 0;  // panels as a plain copy
        Spielfunktionen[9] = 1;
        // The lists the table does not hold, as at program start.
        std::memset(Optionen_Sound, 0, sizeof Optionen_Sound);
        const uint8_t volumes[4] = {70, 90, 70, 100};
        std::memcpy(Sound_Lautstaerken, volumes, 4);
        Optionen_Modus[6] = Optionen_Modus[7] = 0;
        Optionen_Fernsehbericht[7] = 0;
        Tabelle_Einflug_Erlaubt = 0;
        Tabelle_Titel_Setzen("", "");  // whatever an earlier screen left
        zeigen(620, 10);
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    }
    void TearDown() override {
        Einstellungen_Freigeben();
        Szenen_Seite_Verlassen();
        Sound_Reset();
        CD_Release();
        std::memcpy(Spielfunktionen, m_funktionen, sizeof m_funktionen);
        std::memcpy(Szenen_Optionen, m_szenen, sizeof m_szenen);
        std::memcpy(Optionen_Sound, m_sound, sizeof m_sound);
        std::memcpy(Sound_Lautstaerken, m_laut, sizeof m_laut);
        std::memcpy(Optionen_Modus, m_modus, sizeof m_modus);
        std::memcpy(Optionen_Fernsehbericht, m_bericht, sizeof m_bericht);
        std::memcpy(Optionen_Werte, m_werte, sizeof m_werte);
        for (Button* row : {Anzeige_Reiter, Optionen_Reiter, Einstellungen_Reihe}) row[0].selected = 1;
        for (int i = 1; i < 5; ++i) Anzeige_Reiter[i].selected = Einstellungen_Reihe[i].selected = 0;
        for (int i = 1; i < 4; ++i) Optionen_Reiter[i].selected = 0;
        Low_Memory_Mode = 0;
        zugtest::StageGameTest::TearDown();
    }
    void ton_an() {
        Param_NoSound = 0;
        Sound_Start(0);
        ASSERT_EQ(NoDigiSound, 0);
    }
    uint8_t m_funktionen[30], m_sound[35], m_laut[4], m_modus[12], m_bericht[12], m_werte[13];
    int32_t m_szenen[13];
};

// ---- the display panel ----

struct Fleck {
    int row, x, y;
};
// A point of each icon, as its hot spot places it (the cups at their bowls).
const Fleck kFlecken[] = {{0, 222, 100},  {1, 271, 100},  {2, 320, 100},  {3, 368, 100},  {4, 415, 100},
                          {5, 153, 160},  {6, 193, 160},  {7, 231, 160},  {8, 272, 160},  {9, 314, 160},
                          {10, 347, 160}, {11, 387, 160}, {12, 429, 160}, {13, 471, 160}, {16, 252, 239},
                          {15, 315, 239}, {14, 387, 239}, {17, 272, 286}, {18, 323, 286}, {19, 371, 286}};

bool auf_reiter(int row, int tab) {
    return row <= 4 || row >= 17 ? tab <= 3 : tab != 3;
}

class DisplayTabs : public SettingsScreens, public ::testing::WithParamInterface<int> {};

TEST_P(DisplayTabs, TheTabShowsItsIconsDarkenedWhereItsColumnIsNotZero) {
    const int tab = GetParam();
    const int c = Anzeige_Spalte(tab);
    const int columns[5] = {1, 2, 3, 0, 0};
    EXPECT_EQ(c, columns[tab]);
    for (int row = 0; row < 20; ++row) Einstellungen[Einstellung(row, c)] = 0;
    Get_Tabelle_Einstellungen_Anzeige(Background2RP, BackgroundRP, tab);
    std::vector<uint16_t> shown;
    for (const Fleck& f : kFlecken) shown.push_back(pixel(ScreenRP, f.x, f.y));
    for (int row = 0; row < 20; ++row) Einstellungen[Einstellung(row, c)] = 1;
    Get_Tabelle_Einstellungen_Anzeige(Background2RP, BackgroundRP, tab);
    for (size_t i = 0; i < std::size(kFlecken); ++i) {
        const Fleck& f = kFlecken[i];
        // The panel's place is the same either way; only an icon changes, unless this game locks
        // its entry (a locked entry reads as not shown).
        const bool gesperrt = Einstellungen[Einstellung(f.row, c)] & Einstellung_Gesperrt;
        EXPECT_EQ(pixel(ScreenRP, f.x, f.y) != shown[i], auf_reiter(f.row, tab) && !(tab == 4 && f.row == 13) && !gesperrt)
            << "row " << f.row;
    }
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 340), matchtest::area_hash(Background2RP, 100, 60, 440, 340)) << "the target holds it";
    // Half shown, half not, for the picture kept.
    for (int row = 0; row < 20; ++row) Einstellungen[Einstellung(row, c)] = row % 2;
    for (int t = 0; t < 5; ++t) Anzeige_Reiter[t].selected = t == tab;
    Get_Tabelle_Einstellungen_Anzeige(Background2RP, BackgroundRP, tab);
    keep("einstellungen_anzeige_" + std::to_string(tab));
    // A change of the panel, its icons or the pictures changes it: look at the new PNG and,
    // when it is right, keep its hash here.
    const uint64_t golden[5] = {0xacb40290df0c9e3full, 0xe68a65eb36677d1cull, 0x3b3d75d3ab3f278cull,
                                0x924eb96ce64d058aull, 0xa00d827caac333eaull};
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 340), golden[tab])
        << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 100, 60, 440, 340);
}

INSTANTIATE_TEST_SUITE_P(Tabs, DisplayTabs, ::testing::Values(0, 1, 2, 3, 4));

TEST_F(SettingsScreens, HotSpotsReactOnlyOnTheirTabsAndTheHelpLineChangesOnlyOnAnother) {
    Get_Tabelle_Einstellungen_Anzeige(Background2RP, BackgroundRP, 3);
    zeigen(10, 10);
    EXPECT_EQ(Anzeige_Klick(Background2RP, 3), -1);
    EXPECT_EQ(Hilfezeile_Index, -1) << "shown empty once";
    zeigen(153, 170);  // the DFB cup's hot spot: not on "Tabelle"
    EXPECT_EQ(Anzeige_Klick(Background2RP, 3), -1);
    EXPECT_EQ(Hilfezeile_Index, -1);
    zeigen(222, 100);
    EXPECT_EQ(Anzeige_Klick(Background2RP, 3), -1);
    EXPECT_EQ(Hilfezeile_Index, 0);
    const uint64_t line = matchtest::area_hash(ScreenRP, 100, 380, 440, 16);
    EXPECT_EQ(line, matchtest::area_hash(Background2RP, 100, 380, 440, 16));
    // Within the same hot spot the line is not drawn again.
    Bar(ScreenRP, 100, 380, 4, 4, 0xF800);
    zeigen(225, 105);
    Anzeige_Klick(Background2RP, 3);
    EXPECT_EQ(pixel(ScreenRP, 101, 381), 0xF800);
    zeigen(415, 100);
    Anzeige_Klick(Background2RP, 3);
    EXPECT_EQ(Hilfezeile_Index, 4);
    EXPECT_NE(matchtest::area_hash(ScreenRP, 100, 380, 440, 16), line) << "\"Oberliga\"";

    int32_t row = -2;
    klicken(232 + 20, 224 + 15, [&] { row = Anzeige_Klick(Background2RP, 4); });
    EXPECT_EQ(row, 16) << "the indoor tournament on \"Auslosung\"";
    klicken(272, 286, [&] { row = Anzeige_Klick(Background2RP, 4); });
    EXPECT_EQ(row, -1) << "no foreign tables on \"Auslosung\"";
}

// ---- the option panels ----

TEST_F(SettingsScreens, OptionColoursMarkSetClearAndDisabledEntries) {
    EXPECT_EQ(Option_Farbe(0), int32_t(Colour_Table[25] & 0xFFFF));
    EXPECT_EQ(Option_Farbe(1), 42068);
    EXPECT_EQ(Option_Farbe(0x80), 31503);
    EXPECT_EQ(Option_Farbe(0x81), 31503);
}

struct OptionPanel {
    const char* name;
    void (*build)(RastPort*, RastPort*);
    int count;
    int entry, x, y;  ///< one option's area
    int tab;           ///< its options tab, -1 none
    uint64_t golden;
};
void PrintTo(const OptionPanel& p, std::ostream* os) {
    *os << p.name;
}

class OptionPanels : public SettingsScreens, public ::testing::WithParamInterface<OptionPanel> {};

TEST_P(OptionPanels, EachPanelListsItsOptionAreas) {
    const OptionPanel& p = GetParam();
    for (int t = 0; t < 4; ++t) Optionen_Reiter[t].selected = t == p.tab;
    p.build(Background2RP, BackgroundRP);
    EXPECT_EQ(Option_Flaechen_Anzahl, p.count);
    EXPECT_EQ(Option_Flaechen[p.entry][0], p.x);
    EXPECT_EQ(Option_Flaechen[p.entry][1], p.y);
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 340), matchtest::area_hash(Background2RP, 100, 60, 440, 340));
    keep(std::string("einstellungen_") + p.name);
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 100, 60, 440, 340), p.golden) << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 100, 60, 440, 340);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, OptionPanels,
    ::testing::Values(OptionPanel{"funktionen", Get_Tabelle_Einstellungen_Optionen_Funktionen, 28, 27, 322, 326, 0,
                                  0x4a61a11bb0597ad7ull},
                      OptionPanel{"modus", Get_Tabelle_Einstellungen_Modus, 8, 5, 322, 60 + 38 + 28, 2,
                                  0x532cca30aadfcb42ull},
                      OptionPanel{"fernsehbericht", Get_Tabelle_Einstellungen_Fernsehbericht, 8, 6, 100, 60 + 38 + 42, 3,
                                  0xf3822eaa1ca0de16ull},
                      OptionPanel{"sound", Get_Tabelle_Einstellungen_Sound, 16, 13, 100, 60 + 260, -1,
                                  0xc8aa56562778fc55ull}),
    [](const ::testing::TestParamInfo<OptionPanel>& i) { return std::string(i.param.name); });

TEST_F(SettingsScreens, TheHoveredBarIsFilledBehindItsTextAndADisabledOptionNeitherLightsNorReacts) {
    Spielfunktionen[23] = 0;         // a clear option
    Optionen_Modus[6] = 0x81;        // the modes panel's: disabled
    Optionen_Modus[7] = 0;
    Get_Tabelle_Einstellungen_Modus(Background2RP, BackgroundRP);
    EXPECT_EQ(Option_Flaechen[4][0], 100);
    EXPECT_EQ(Option_Flaechen[4][1], 126);
    // Optionen_Modus 7 at (322, 140): clear; its left edge has no text.
    zeigen(323, 141);
    EXPECT_EQ(Option_Klick(Background2RP, Optionen_Modus), -1);
    EXPECT_EQ(Option_Markiert, 7);
    EXPECT_EQ(pixel(ScreenRP, 323, 141), uint16_t(Colour_Table[25]));
    // Onto the disabled one: the bar before is restored, this one does not light.
    zeigen(101, 141);
    EXPECT_EQ(Option_Klick(Background2RP, Optionen_Modus), -1);
    EXPECT_EQ(pixel(ScreenRP, 323, 141), pixel(Background2RP, 323, 141));
    EXPECT_EQ(pixel(ScreenRP, 101, 141), pixel(Background2RP, 101, 141));
    int32_t k = -2;
    klicken(101, 141, [&] { k = Option_Klick(Background2RP, Optionen_Modus); });
    EXPECT_EQ(k, -1) << "disabled";
    klicken(323, 141, [&] { k = Option_Klick(Background2RP, Optionen_Modus); });
    EXPECT_EQ(k, 7);
    zeigen(600, 20);
    Option_Klick(Background2RP, Optionen_Modus);
    EXPECT_EQ(Option_Markiert, -1);
    EXPECT_EQ(pixel(ScreenRP, 323, 141), pixel(Background2RP, 323, 141)) << "restored once";
}

// ---- values and sound ----

TEST_F(SettingsScreens, TheValueSlidersRunToTheirMaximaAndSubstitutionsShowTwoToFive) {
    Anzahl_Manager = 1;
    Optionen_Werte[3] = 4;
    Einstellungen_Uebernehmen();
    Get_Tabelle_Einstellungen(Background2RP, BackgroundRP);
    const int maxima[13] = {6, 9, 0, 3, 5, 200, 200, 200, 200, 200, 200, 200, 200};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(Werte_Regler[i].x_max, maxima[i]) << i;
        EXPECT_EQ(Werte_Regler[i].view_x, 300);
        EXPECT_EQ(Werte_Regler[i].view_y, 80 + 20 * i);
    }
    EXPECT_EQ(Werte_Regler[3].x_value, 2) << "4 substitutions at slider position 2";
    keep("einstellungen_werte");
    const uint64_t box = matchtest::area_hash(ScreenRP, 500, 82 + 60, 40, 16);
    Werte_Regler[3].x_value = 3;
    Scroll_View_Shown_Record = &Werte_Regler[3];
    Wert_Geaendert();
    EXPECT_EQ(Optionen_Werte[3], 5);
    EXPECT_NE(matchtest::area_hash(ScreenRP, 500, 142, 40, 16), box) << "the number is drawn again";
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 500, 142, 40, 16), matchtest::area_hash(Background2RP, 500, 142, 40, 16));
    Einstellungen_Uebernehmen();
    EXPECT_EQ(Einstellungen[Einstellung(8, 7)], 3);
    EXPECT_EQ(Auswechslungen_Max, 5);
}

TEST_F(SettingsScreens, TheSoundTestsLoopAtTheirVolumesAndAreStoppedWhenFreed) {
    ton_an();
    Sound_Lautstaerken[0] = 40, Sound_Lautstaerken[2] = 60;
    Einstellungen_Reihe[0].selected = 0, Einstellungen_Reihe[2].selected = 1;
    Tabelle_Titel_Setzen("TOTO", "Tipp");  // what the pool's page left
    Get_Tabelle_Einstellungen_Sound(Background2RP, BackgroundRP);
    EXPECT_STREQ(Tabelle_Titel_Links, Manager_Name(Aktueller_Manager < 5 ? Aktueller_Manager : 0))
        << "the title line is the manager's";
    EXPECT_EQ(Lautstaerke_Regler[2].x_max, 99);
    EXPECT_EQ(Lautstaerke_Regler[2].x_value, 60);
    keep("einstellungen_sound");
    // "Test" of the crowd and of the reaction, each a click on its button.
    for (int k : {0, 2}) klicken(464 + 30, 104 + 24 * k + 6, [] { Einstellungen_Seite_Schritt(); });
    EXPECT_EQ(Test_Knoepfe[0].selected, 1);
    EXPECT_EQ(Test_Knoepfe[2].selected, 1);
    EXPECT_EQ(Test_Stimmen[0], 72) << "the crowd streams";
    ASSERT_GE(Sound_Slots[72].handle, 0);
    EXPECT_EQ(DS_Current_Volume(Sound_Slots[72].handle), DS_Volume_Scale(40));
    const int32_t voice = Test_Stimmen[2];
    ASSERT_GE(voice, 0);
    ASSERT_LT(voice, 8);
    EXPECT_EQ(Voice_Status(voice), 3);
    EXPECT_EQ(Sound_Slots[voice].priority, 2);
    EXPECT_EQ(DS_Current_Volume(Sound_Slots[voice].handle), DS_Volume_Scale(60));
    // The reaction's slider changes its playing sound at once; the ball's only its volume.
    Lautstaerke_Regler[2].x_value = 20;
    Lautstaerke_Geaendert(2);
    EXPECT_EQ(DS_Current_Volume(Sound_Slots[voice].handle), DS_Volume_Scale(20));
    Lautstaerke_Regler[1].x_value = 33;
    Lautstaerke_Geaendert(1);
    EXPECT_EQ(Sound_Lautstaerken[1], 33);
    const int32_t sample = Test_Samples[2];
    Einstellungen_Freigeben();
    EXPECT_EQ(Test_Knoepfe[0].selected + Test_Knoepfe[2].selected, 0);
    EXPECT_EQ(Sound_Slots[72].data, nullptr) << "the stream stopped";
    EXPECT_EQ(Sound_Slots[voice].data, nullptr) << "the voice stopped";
    EXPECT_EQ(Sound_Slots[sample].data, nullptr) << "the sample freed";
}

TEST_F(SettingsScreens, TheCrowdIsRefilledEveryPassAndRestartsFromTheFilesStart) {
    ton_an();
    host::setHeadlessAudioCapture(true);
    host::takeHeadlessAudio();
    Einstellungen_Reihe[0].selected = 0, Einstellungen_Reihe[2].selected = 1;
    Get_Tabelle_Einstellungen_Sound(Background2RP, BackgroundRP);
    std::vector<int16_t> first, again;
    for (std::vector<int16_t>* heard : {&first, &again}) {
        klicken(494, 110, [] { Einstellungen_Seite_Schritt(); });
        ASSERT_EQ(Test_Knoepfe[0].selected, 1);
        zeigen(620, 10);
        // Past one buffer: only the refills of the passes keep the stream going.
        while (heard->size() < 2 * 250000) {
            host::renderHeadlessAudio(1000);
            const auto got = host::takeHeadlessAudio();
            heard->insert(heard->end(), got.begin(), got.end());
            Einstellungen_Seite_Schritt();
        }
        klicken(494, 110, [] { Einstellungen_Seite_Schritt(); });
        EXPECT_EQ(Test_Knoepfe[0].selected, 0);
        EXPECT_EQ(Sound_Slots[72].data, nullptr);
        host::renderHeadlessAudio(100);
        host::takeHeadlessAudio();
    }
    host::setHeadlessAudioCapture(false);
    ASSERT_EQ(first.size(), again.size());
    size_t differ = 0;
    while (differ < first.size() && first[differ] == again[differ]) ++differ;
    EXPECT_EQ(differ, first.size()) << "the same sound from the start, and no stale half";
}

TEST_F(SettingsScreens, ListeningToATrackPlaysItUntilAClickWhichIsNotPassedOn) {
    ASSERT_TRUE(datakit::writeCdTracks(m_root / "CD", {3, 3, 3, 3, 3, 3}, {22050, 16, 1}));
    Einstellungen_Reihe[0].selected = 0, Einstellungen_Reihe[2].selected = 1;
    Get_Tabelle_Einstellungen_Sound(Background2RP, BackgroundRP);
    const uint8_t level = Install_Level;
    for (uint8_t l : {uint8_t(1), uint8_t(2)}) {
        Install_Level = l;
        CD_Last_Track = -1;
        // The button's click, then the click that ends the track.
        klicken(494, 264 + 6, [] { Einstellungen_Seite_Schritt(); }, 2);
        EXPECT_EQ(CD_Last_Track, CD_Base_Track + 3) << "track k + 1";
        EXPECT_EQ(Anhoeren_Knoepfe[2].selected, 0);
        EXPECT_EQ(Get_Buttons(), 0);
    }
    Install_Level = level;
}

// ---- the category ----

TEST_F(SettingsScreens, ADisplayClickFlipsTheEntryOfTheTabsColumn) {
    Einstellungen_Seite_Zeichnen(Background2RP, nullptr);
    Anzeige_Reiter[0].selected = 0, Anzeige_Reiter[4].selected = 1;  // "Auslosung": column 0
    Get_Tabelle_Einstellungen_Anzeige(Background2RP, BackgroundRP, 4);
    Einstellungen[Einstellung(16, 0)] = 0;
    klicken(252, 239, [] { Einstellungen_Seite_Schritt(); });
    EXPECT_EQ(Einstellungen[Einstellung(16, 0)], 1);
    klicken(252, 239, [] { Einstellungen_Seite_Schritt(); });
    EXPECT_EQ(Einstellungen[Einstellung(16, 0)], 0);
    // A tab is chosen by its button.
    klicken(126 + 30, 350 + 6, [] { Einstellungen_Seite_Schritt(); });
    EXPECT_EQ(Anzeige_Reiter[0].selected, 1);
    EXPECT_EQ(Anzeige_Reiter[4].selected, 0);
    Einstellungen[Einstellung(0, 1)] = 2;
    klicken(222, 100, [] { Einstellungen_Seite_Schritt(); });
    EXPECT_EQ(Einstellungen[Einstellung(0, 1)], 0) << "non-zero becomes 0";
}

TEST_F(SettingsScreens, AClickOnTheTableLooksLeavesExactlyThatOneOn) {
    Einstellungen_Reihe[0].selected = 0, Einstellungen_Reihe[1].selected = 1;
    Get_Tabelle_Einstellungen_Optionen_Funktionen(Background2RP, BackgroundRP);
    for (int k : {6, 7, 8, 7}) {
        const int x = Option_Flaechen[k][0] + 1, y = Option_Flaechen[k][1] + 1;
        klicken(x, y, [] { Einstellungen_Seite_Schritt(); });
        for (int e = 6; e <= 8; ++e) EXPECT_EQ(Spielfunktionen[e], e == k ? 0 : 1) << k << " " << e;
    }
    // Another option flips.
    const uint8_t was = Spielfunktionen[12];
    klicken(Option_Flaechen[12][0] + 1, Option_Flaechen[12][1] + 1, [] { Einstellungen_Seite_Schritt(); });
    EXPECT_EQ(Spielfunktionen[12], was ^ 1);
}

// Entry 10 (the crests) renews the crest at the top right at once, except in low memory.
TEST_F(SettingsScreens, TheCrestEntryRenewsTheCrestOutsideLowMemory) {
    Einstellungen_Reihe[0].selected = 0, Einstellungen_Reihe[1].selected = 1;
    Get_Tabelle_Einstellungen_Optionen_Funktionen(Background2RP, BackgroundRP);
    auto crest_area = [] {
        int painted = 0;
        for (int y = 25; y < 81; ++y)
            for (int x = 565; x < 625; ++x) painted += Get_Pixel(ScreenRP, x, y) == 0x1234;
        return painted;
    };
    const uint8_t low = Low_Memory_Mode;
    for (uint8_t mode : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(mode));
        Low_Memory_Mode = mode;
        Bar(ScreenRP, 565, 25, 60, 56, 0x1234);
        const uint8_t was = Spielfunktionen[10];
        klicken(Option_Flaechen[10][0] + 1, Option_Flaechen[10][1] + 1, [] { Einstellungen_Seite_Schritt(); });
        EXPECT_EQ(Spielfunktionen[10], was ^ 1);
        if (mode) EXPECT_EQ(crest_area(), 60 * 56) << "left as it was";
        else EXPECT_LT(crest_area(), 60 * 56 / 2) << "the cover and the crest drawn anew";
    }
    Low_Memory_Mode = low;
}

TEST_F(SettingsScreens, SavingAndLoadingRunAndReopenThePageBefore) {
    Einstellungen_Seite_Zeichnen(Background2RP, nullptr);
    Sound_Lautstaerken[3] = 17;
    // "Speichern", then a click that confirms the preset name.
    klicken(322 + 30, 448 + 6, [] { Einstellungen_Seite_Schritt(); }, 2);
    ASSERT_TRUE(fs::exists(m_root / "save" / "einstell.est"));
    EXPECT_EQ(fs::file_size(m_root / "save" / "einstell.est"), 778u);
    EXPECT_EQ(Einstellungen_Reihe[4].selected, 0);
    EXPECT_EQ(Einstellungen_Reihe[0].selected, 1) << "back on the page before";
    // "Laden", its dialog cancelled by the right button: the lists are applied all the same.
    Optionen_Werte[0] = 5;
    spielen({{230 + 30, 448 + 6}, {300, 300, 1}}, [] { Einstellungen_Seite_Schritt(); });
    EXPECT_EQ(Einstellungen[Einstellung(10, 7)], 5);
    EXPECT_EQ(Einstellungen_Reihe[3].selected, 0);
    EXPECT_EQ(Einstellungen_Reihe[0].selected, 1);
}

// ---- the 3-D page ----

TEST_F(SettingsScreens, AClickChoosesItsOptionAloneInItsGroup) {
    const int32_t start[13] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0};
    struct Case {
        int option;
        std::vector<int> chosen;
        int window;  ///< the preview's view size afterwards (it was 2)
    };
    const Case cases[] = {
        // A new detail choice sets the preview up again: it reads all the choices.
        {2, {2, 3, 6, 8}, 2},  {4, {0, 4, 6, 8}, 1}, {7, {0, 3, 7, 8}, 1},
        {10, {0, 3, 6, 10}, 3}, {12, {0, 3, 6, 12}, 2},  // 12 only for the next scene
        {8, {0, 3, 6, 8}, 1},  // already chosen: still sets the size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::copy(std::begin(start), std::end(start), Szenen_Optionen);
        Scene_Window = 2;
        Szenen_Option_Anwenden(c.option);
        std::vector<int> chosen;
        for (int n = 0; n < 13; ++n)
            if (Szenen_Optionen[n]) chosen.push_back(n);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(Scene_Window, c.window);
        if (c.option <= 2) {
            EXPECT_EQ(Scene_Resolution, c.option);
        }
    }
    Scene_Window = 1;
}

TEST_F(SettingsScreens, ThePagesPicturesAreDarkenedWhereNotChosen) {
    std::fill(std::begin(Szenen_Optionen), std::end(Szenen_Optionen), 0);
    Szenen_Optionen[0] = Szenen_Optionen[3] = Szenen_Optionen[6] = Szenen_Optionen[8] = 1;
    Szenen_Optionen_Zeichnen(Background2RP, BackgroundRP);
    const uint16_t chosen = pixel(ScreenRP, 175 + 10, 385 + 8);
    keep("szenen_optionen");
    EXPECT_EQ(matchtest::area_hash(ScreenRP, 175, 385, 355, 95), 0x955e43674f5a2397ull) << std::hex << "new hash 0x" << matchtest::area_hash(ScreenRP, 175, 385, 355, 95);
    Szenen_Optionen[0] = 0;
    Szenen_Optionen_Zeichnen(Background2RP, BackgroundRP);
    const uint16_t dark = pixel(ScreenRP, 175 + 10, 385 + 8);
    EXPECT_NE(chosen, dark);
    EXPECT_LT((dark >> 11) & 31, ((chosen >> 11) & 31) + 1);
    EXPECT_EQ(pixel(Background2RP, 185, 393), dark) << "drawn into the picture, then copied";
}

TEST_F(SettingsScreens, TheLowMemoryModeSetsItsChoicesAndRefusesTheDetailAndFullViewOptions) {
    Szenen_Optionen_Vorgabe();
    const int32_t want[13] = {1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0};
    for (int n = 0; n < 13; ++n) EXPECT_EQ(Szenen_Optionen[n], want[n]) << n;
    Low_Memory_Mode = 1;
    for (int n = 0; n < 13; ++n) {
        const int16_t* f = Szenen_Option_Flaechen[n];
        int32_t got = -2;
        klicken(f[0] + f[2] / 2, f[1] + f[3] / 2, [&] { got = Szenen_Option_Waehlen(); });
        EXPECT_EQ(got, (n >= 3 && n <= 6) || n == 12 ? -1 : n) << n;
    }
    Low_Memory_Mode = 0;
}

TEST_F(SettingsScreens, InTheLowMemoryModeThePageParksBothBackgroundsWhileItIsOpen) {
    Low_Memory_Mode = 1;
    std::fill(std::begin(Szenen_Optionen), std::end(Szenen_Optionen), 0);
    Szenen_Optionen[2] = Szenen_Optionen[3] = Szenen_Optionen[6] = Szenen_Optionen[12] = 1;
    const uint64_t back = matchtest::area_hash(BackgroundRP, 0, 0, 640, 480);
    Szenen_Seite_Oeffnen();
    EXPECT_EQ(BackgroundRP, nullptr);
    EXPECT_EQ(Background2RP, nullptr);
    const int32_t want[13] = {1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0};
    for (int n = 0; n < 13; ++n) EXPECT_EQ(Szenen_Optionen[n], want[n]) << n;
    // The pictures show those choices, drawn straight onto the screen.
    Szenen_Seite_Schritt();
    Szenen_Seite_Verlassen();
    Low_Memory_Mode = 0;
    ASSERT_NE(BackgroundRP, nullptr);
    ASSERT_NE(Background2RP, nullptr);
    EXPECT_EQ(matchtest::area_hash(BackgroundRP, 0, 0, 640, 480), back) << "read back from its work file";
}

TEST_F(SettingsScreens, ThePreviewRunsFromOpeningToClosing) {
    Szenen_Seite_Oeffnen();
    EXPECT_EQ(Scene_Preview, 1);
    Szenen_Seite_Schritt();
    Szenen_Seite_Verlassen();
    EXPECT_EQ(Scene_Preview, 0);
    EXPECT_EQ(Szene_Aktiv, 0);
}

// ---- through the options screen ----

// The options screen as the turn screen opens it: the settings changed on every panel, a settings
// file saved and read back, each sound test and a CD track, then the 3-D page; the right button
// leaves.
TEST_F(SettingsScreens, ThePlaythroughChangesEveryPanelAndOpensTheThreeDPage) {
    ton_an();
    ton_spielt = true;
    ASSERT_TRUE(datakit::writeCdTracks(m_root / "CD", {3, 3, 3, 3, 3, 3}, {22050, 16, 1}));
    ASSERT_TRUE(datakit::qv57::writeScene3dData(m_root));
    Button page[9] = {{"QV57@beenden", 73, 1, 1, 0, 0},     {"Laden@Sichern", 41, 39, 1, 0, 0},
                      {"3DKonfi-@guration", 16, 82, 1, 0, 0}, {"Einstel-@lungen", 0, 129, 1, 0, 0},
                      {"Editor", 0, 303, 1, 0, 0},           {"Automatik", 16, 350, 1, 0, 0},
                      {"Neuer@Spieler", 41, 393, 1, 0, 0},    {"Vereins-@wechsel", 73, 431, 1, 0, 0},
                      {"Haupt@Menu", 576, 416, 1, 0, 0}};
    Menue_Eintrag[Menue_Optionen] = 1;
    Menue_Anforderung = -1, Zugzeit_Abgelaufen = 0;
    Einstellungen[Einstellung(6, 1)] = 1;
    Spielfunktionen[12] = 0;
    const uint8_t modus0 = Optionen_Modus[0], bericht4 = Optionen_Fernsehbericht[4], sound0 = Optionen_Sound[0];
    const uint8_t wert0 = Optionen_Werte[0];
    bool laufend[4] = {};
    std::vector<Druck> script = {
        {630, 300},                           // beside everything
        {24, 153, 0, "spiel_einstellungen"},  // the category
        {193, 170, 0, "spiel_anzeige_uefa"},  // "UEFA-Pokal" at half-time
        {390, 356},                           // "Tabelle"
        {271, 100, 0, "spiel_anzeige_tabelle"},
        {312, 418},                           // "Optionen": "Funktionen"
        {105, 190, 0, "spiel_funktionen"},    // "Spielerbilder zeigen"
        {268, 356},                           // "Werte"
        {497, 90, 0, "spiel_werte"},          // the autosave's slider, beside its ball
        {360, 356},                           // "Modus"
        {105, 100, 0, "spiel_modus"},
        {442, 356},                           // "Fernsehbericht"
        {105, 128, 0, "spiel_fernsehbericht"},
        {390, 418},                           // "Sound"
        {105, 100},                           // "Hintergrundmusik aktiviert"
        {494, 110}, {494, 134}, {494, 158}, {494, 182, 0, "spiel_sound_tests", [&] {
             for (int k = 0; k < 4; ++k) laufend[k] = Test_Knoepfe[k].selected && Test_Stimmen[k] >= 0;
         }},
        {494, 110}, {494, 134}, {494, 158}, {494, 182},
        {494, 230}, {300, 300, 0, "spiel_sound"},  // track 1 until a click
        {352, 454}, {300, 300, 0, "spiel_gespeichert"},  // "Speichern", the preset name taken
    };
    std::vector<Druck> rest = {
        {260, 454},                            // "Laden": the dialog
        {268, 344}, {190, 266, 0, "spiel_geladen"},  // the file, its "Laden"
        {40, 106, 0, "spiel_3d"},              // the 3-D page, its preview running
        {630, 470, 0, "spiel_3d_vorschau"},
        {196, 457, 0, "spiel_3d_modus"},       // render mode 2
        {600, 20, 1},
    };
    // Between the save and the load the music's switch goes back: the load brings the saved one.
    script.push_back({105, 100});
    script.insert(script.end(), rest.begin(), rest.end());
    int16_t opponents[8] = {};
    int8_t kinds[4] = {};
    spielen(script, [&] { Optionen_Menue(0, page, opponents, kinds); });
    ton_spielt = false;
    EXPECT_EQ(Einstellungen[Einstellung(6, 1)], 0) << "UEFA-Pokal shown at half-time";
    EXPECT_EQ(Spielfunktionen[12], 1);
    EXPECT_NE(Optionen_Werte[0], wert0);
    EXPECT_EQ(Optionen_Modus[0], modus0 ^ 1);
    EXPECT_EQ(Optionen_Fernsehbericht[4], bericht4 ^ 1);
    EXPECT_EQ(Optionen_Sound[0], sound0 ^ 1) << "as saved";
    EXPECT_TRUE(fs::exists(m_root / "save" / "einstell.est"));
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(laufend[k]) << "test " << k << " played";
    for (const Button& b : Test_Knoepfe) EXPECT_EQ(b.selected, 0);
    EXPECT_EQ(CD_Last_Track, CD_Base_Track + 1);
    EXPECT_EQ(Szenen_Optionen[2], 1);
    EXPECT_EQ(Scene_Preview, 0) << "ended on leaving";
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 2);
    Menue_Eintrag[Menue_Optionen] = 3;
}

}  // namespace
