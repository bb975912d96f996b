// The scoreboard and the goal-scene panel on a headless screen: what a board entry stores, the
// drawing pass's rules (presentation flag, bad board, minute bar only, pixel (0, 0)), the event
// strip's layout, the digits, the toggle and the panel's poll codes. With HOST_SCREENSHOT_DIR
// set the single view, a four-board conference and the intermediate page are written as PNGs.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "league/spieldaten.h"
#include "match/anzeige.h"
#include "match/szenen_panel.h"
#include "match/tests/screen_fixture.h"

namespace {

using matchtest::differing;
using matchtest::pixel;

class Anzeige : public matchtest::ScreenTest {
protected:
    /// Board n with two clubs of the first league and a few events up to minute 70.
    static void board(int n, bool events = true) {
        const int32_t counters[10] = {0, 0, 0, 2 + n, 1, 0, 0, 0, 3, 0};
        Anzeige_Eintragen(2 * n, 2 * n + 1, n % 3, 1, counters, 23000 + 1000 * n, n, 12 + n);
        std::snprintf(Anzeige_Tafel.ort[n], sizeof Anzeige_Tafel.ort[n], "Stadion %d", n + 1);
        if (!events) return;
        event(n, 0, 12, 3, 0, "Torjaeger");
        event(n, 1, 12, 2, 0, "Abraeumer");
        event(n, 2, 44, 3, 1, "Konter", "Vorlage");
        event(n, 3, 67, 5, 1, "Hitzkopf");
        event(n, 4, 68, 4, 0, "Pechvogel");
    }
    static void event(int n, int i, int minute, int kind, int side, const char* name, const char* second = "") {
        Anzeige_Ereignisblock& e = Anzeige_Tafel.ereignisse[n];
        e.minute[i] = uint16_t(minute);
        e.art[i] = uint16_t(kind);
        e.spieler[i] = uint16_t(i + 10 * n);
        e.seite[i] = uint8_t(side);
        std::snprintf(e.name1[i], sizeof e.name1[i], "%s", name);
        std::snprintf(e.name2[i], sizeof e.name2[i], "%s", second);
    }
};

TEST_F(Anzeige, AnEntryStoresTemperatureCountersAndClubsAndRefusesABoardBeyondFour) {
    struct Case {
        int32_t temperature;
        const char* shown;
    } cases[] = {{200, "-56"}, {60, "50"}, {50, "50"}, {12, "12"}, {129, "-127"}};
    for (const Case& c : cases) {
        Anzeige_Eintragen(3, 4, 2, 1, nullptr, 18000, 1, c.temperature);
        EXPECT_STREQ(Anzeige_Tafel.temperatur[1], c.shown) << c.temperature;
    }
    // Without counters the boards in use stay and the counters are 0.
    EXPECT_EQ(Anzeige_Tafel.anzahl, 0);
    EXPECT_STREQ(Anzeige_Tafel.zuschauer[1], "18000");
    EXPECT_EQ(Anzeige_Tafel.tore[1][0], 2);
    EXPECT_EQ(Anzeige_Tafel.gelb[1][0] + Anzeige_Tafel.rot[1][1], 0);
    EXPECT_EQ(Anzeige_Tafel.refresh & Anzeige_Neu, Anzeige_Neu);
    const int32_t counters[10] = {9, 9, 9, 2, 1, 9, 9, 9, 3, 4};
    Anzeige_Eintragen(3, 4, 2, 1, counters, 18000, 2, 10);
    EXPECT_EQ(Anzeige_Tafel.anzahl, 3);
    EXPECT_EQ(Anzeige_Tafel.gelb[2][0], 2);
    EXPECT_EQ(Anzeige_Tafel.gelb[2][1], 3);
    EXPECT_EQ(Anzeige_Tafel.rot[2][0], 1);
    EXPECT_EQ(Anzeige_Tafel.rot[2][1], 4);
    EXPECT_STREQ(Anzeige_Tafel.namen[2][1], Team_Name_Text(4));
    // A board outside 0-3 writes nothing.
    const Anzeige_Tafel_Daten before = Anzeige_Tafel;
    EXPECT_EQ(Anzeige_Eintragen(5, 6, 1, 1, counters, 1, 4, 10), 0);
    EXPECT_EQ(Anzeige_Eintragen(5, 6, 1, 1, counters, 1, -1, 10), 0);
    EXPECT_EQ(std::memcmp(&before, &Anzeige_Tafel, sizeof before), 0);
    // While a club window replays a scene the counters stay 0.
    Torszenen_Fenster = 1;
    Anzeige_Eintragen(3, 4, 2, 1, counters, 18000, 0, 10);
    EXPECT_EQ(Anzeige_Tafel.gelb[0][0], 0);
}

TEST_F(Anzeige, TheDigitsDrawTheSeparatorOneDigitCentredOrTwoDigits) {
    RastPort* digits = Open_Lock_RP(506, 102, 16);
    for (int c = 0; c < 11; ++c) Bar(digits, 46 * c, 0, 46, 102, 0x0800 * (c + 1) + 1);
    RastPort* target = Open_Lock_RP(300, 110, 16);
    struct Case {
        int32_t value;
        std::vector<std::pair<int, int>> cells;  // (left edge, cell)
    } cases[] = {{138, {{100 - 23, 10}}}, {0x80 + 3, {{100 - 23, 3}}}, {7, {{100 - 23, 7}}}, {12, {{100 - 46, 1}, {100, 2}}}};
    for (const Case& c : cases) {
        Bar(target, 0, 0, 300, 110, 0);
        Ziffern_Zeichnen(target, digits, 100, 4, c.value);
        int covered = 0;
        for (const auto& [left, cell] : c.cells) {
            EXPECT_EQ(pixel(target, left + 1, 5), 0x0800 * (cell + 1) + 1) << c.value;
            EXPECT_EQ(pixel(target, left + 45, 105), 0x0800 * (cell + 1) + 1) << c.value;
            covered += 46 * 102;
        }
        EXPECT_EQ(differing(target, 0, 0, 300, 110, 0), covered) << c.value;
    }
    Free_RP(target);
    Free_RP(digits);
}

TEST_F(Anzeige, SameMinuteLabelsSpreadRightWhenThereIsRoomElseTheFirstMovesLeft) {
    struct Case {
        std::vector<int32_t> p, w, expected;
    } cases[] = {
        {{300, 300}, {30, 30}, {300, 360}},
        {{602, 602}, {30, 30}, {542, 602}},
        {{100, 140}, {21, 21}, {100, 142}},
        {{100, 300}, {21, 21}, {100, 300}},
        {{200, 200, 200}, {21, 21, 21}, {200, 242, 284}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> p = c.p;
        Beschriftung_Verteilen(p.data(), c.w.data(), int32_t(p.size()));
        EXPECT_EQ(p, c.expected);
    }
    // The pushes fail at the ends of the range.
    std::vector<int32_t> p = {10, 30}, w = {21, 21};
    EXPECT_EQ(Beschriftung_Links_Schieben(p.data(), w.data(), 2, 1, 20), -1);
    EXPECT_EQ(Beschriftung_Links_Schieben(p.data(), w.data(), 2, 0, 1), -1);
    EXPECT_EQ(Beschriftung_Rechts_Schieben(p.data(), w.data(), 2, 1, 1), -1);
    EXPECT_EQ(Beschriftung_Rechts_Schieben(p.data(), w.data(), 2, 0, 1), 1);
    EXPECT_EQ(p[1], 31);
}

TEST_F(Anzeige, CrowdedLabelsLieSideBySideWithinTheStrip) {
    struct Case {
        std::vector<int32_t> p, w, expected;
    } cases[] = {
        // A push towards the right end is given up; the labels are laid side by side instead.
        {{464, 464, 468, 482}, {23, 35, 33, 25}, {418, 476, 544, 602}},
        {{505, 528, 528, 537}, {34, 23, 24, 32}, {442, 499, 546, 602}},
        // Labels that spread on their own stay where the spreading put them.
        {{200, 200, 200}, {21, 21, 21}, {200, 242, 284}},
        // More than the strip holds: in range, overlapping at the right end.
        {std::vector<int32_t>(9, 300), std::vector<int32_t>(9, 40), {0, 80, 160, 240, 320, 400, 480, 560, 602}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> p = c.p;
        Beschriftung_Verteilen(p.data(), c.w.data(), int32_t(p.size()));
        EXPECT_EQ(p, c.expected);
    }
}

TEST_F(Anzeige, TheStripShowsOnlyEventsUpToTheCurrentMinuteAndMinute120SitsAt602) {
    board(0, false);
    event(0, 0, 0, 3, 0, "Nullminute");
    event(0, 1, 120, 3, 0, "Spaet");
    event(0, 2, 100, 3, 1, "Zukunft");
    Anzeige_Tafel.minute = 99;
    Anzeige_Zeichnen();
    // No symbol at minute 0 (x 50), none in minute 100 on the away side.
    const uint16_t ball = datakit::qv57::rgb565(250, 250, 250);
    auto symbol_at = [&](int x, int top) {
        int n = 0;
        for (int j = top; j < top + 18; ++j)
            for (int i = x - 9; i < x + 9; ++i) n += pixel(ScreenRP, i, j) == ball;
        return n;
    };
    EXPECT_EQ(symbol_at(Ereignis_X(0), 258), 0);
    EXPECT_EQ(symbol_at(Ereignis_X(100), 296), 0);
    EXPECT_EQ(symbol_at(Ereignis_X(120), 258), 0);
    Anzeige_Tafel.minute = 120;
    Anzeige_Tafel.refresh = Anzeige_Neu;
    Anzeige_Zeichnen();
    EXPECT_EQ(Ereignis_X(120), 602);
    EXPECT_GT(symbol_at(602, 258), 20);
    EXPECT_GT(symbol_at(Ereignis_X(100), 296), 20);
    EXPECT_EQ(symbol_at(Ereignis_X(0), 258), 0);
}

TEST_F(Anzeige, ADrawingPassLeavesTheScreenAloneUnderThePresentationFlagAndForABadBoard) {
    board(0);
    Anzeige_Tafel.minute = 50;
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    // The presentation flag: background and back buffer prepared, refresh cleared.
    Praesentation_Laeuft = 1;
    Anzeige_Zeichnen();
    EXPECT_EQ(differing(ScreenRP, 0, 0, 640, 480, 0x1234), 0);
    EXPECT_EQ(Anzeige_Tafel.refresh, 0);
    EXPECT_NE(pixel(Background2RP, 320, 240), 0);
    Praesentation_Laeuft = 0;
    // A selected board outside 0-3 and no board in use leave the refresh word set.
    for (int32_t bad : {4, -1}) {
        Anzeige_Tafel.refresh = Anzeige_Neu;
        Anzeige_Tafel.auswahl = bad;
        Anzeige_Zeichnen();
        EXPECT_EQ(Anzeige_Tafel.refresh, Anzeige_Neu);
    }
    Anzeige_Tafel.auswahl = 0;
    Anzeige_Tafel.anzahl = 0;
    Anzeige_Zeichnen();
    EXPECT_EQ(Anzeige_Tafel.refresh, Anzeige_Neu);
    EXPECT_EQ(differing(ScreenRP, 0, 0, 640, 480, 0x1234), 0);
    // A full pass draws and puts pixel (0, 0) back.
    Anzeige_Tafel.anzahl = 1;
    Set_Pixel(ScreenRP, 0, 0, 0x4321);
    Anzeige_Zeichnen();
    EXPECT_EQ(Anzeige_Tafel.refresh, 0);
    EXPECT_EQ(Anzeige_Gezeichnet, 1);
    EXPECT_EQ(pixel(ScreenRP, 0, 0), 0x4321);
    EXPECT_GT(differing(ScreenRP, 0, 0, 640, 480, 0x1234), 100000);
    // The minute bar pass copies only rows 279-290.
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    Anzeige_Minute(90);
    EXPECT_EQ(differing(ScreenRP, 0, 0, 640, 279, 0x1234), 0);
    EXPECT_EQ(differing(ScreenRP, 0, 291, 640, 189, 0x1234), 0);
    EXPECT_GT(differing(ScreenRP, 50, 279, 414, 12, 0x1234), 400 * 12);
    EXPECT_EQ(Anzeige_Tafel.refresh, 0);
    // A request while the hold flag is set asks for nothing.
    Anzeige_Halten = 1;
    Anzeige_Anfordern();
    EXPECT_EQ(Anzeige_Tafel.refresh, 0);
    Anzeige_Halten = 0;
    Anzeige_Anfordern();
    EXPECT_EQ(Anzeige_Tafel.refresh, Anzeige_Neu);
}

TEST_F(Anzeige, TheToggleWritesBothSceneSwitches) {
    board(0);
    Anzeige_Zeichnen();
    EXPECT_EQ(Anzeige_Tafel.szenen, 1);
    move(300, 200);
    EXPECT_FALSE(Szenen_Schalter(&Anzeige_Tafel));
    // The toggle waits for the release: the button is let go once the switches are written.
    for (uint8_t expected : {uint8_t(1), uint8_t(0)}) {
        std::thread releaser([expected] {
            while (reinterpret_cast<volatile uint8_t&>(Spielfunktionen[24]) != expected) std::this_thread::yield();
            release();
        });
        click(40, 430);
        EXPECT_TRUE(Szenen_Schalter(&Anzeige_Tafel));
        releaser.join();
        EXPECT_EQ(Anzeige_Tafel.szenen, expected ? 0 : 1);
        EXPECT_EQ(Spielfunktionen[24], expected);
        EXPECT_EQ(Spielfunktionen[25], expected);
        move(300, 200);
        EXPECT_FALSE(Szenen_Schalter(&Anzeige_Tafel));
    }
}

TEST_F(Anzeige, ThePanelCountsPauseOnceUntilLeftAndResynchronisesAfterARequest) {
    Szenen_Pause = 0;
    Szenen_Loop = 0;
    // The right button and "Zurueck" both give 9.
    click(300, 300, 1);
    EXPECT_EQ(Szenen_Panel_Pruefen(), 9);
    release();
    click(460, 455);
    EXPECT_EQ(Szenen_Panel_Pruefen(), 9);
    release();
    move(300, 300);
    EXPECT_EQ(Szenen_Panel_Pruefen(), -1);
    // "Pause" twice without leaving counts once.
    click(550, 455);
    EXPECT_EQ(Szenen_Panel_Pruefen(), 11);
    release();
    move(552, 456);
    EXPECT_EQ(Szenen_Panel_Pruefen(), -1);
    click(552, 456);
    EXPECT_EQ(Szenen_Panel_Pruefen(), -1);
    EXPECT_EQ(Szenen_Pause, 1);
    release();
    move(300, 300);
    Szenen_Panel_Pruefen();
    click(550, 455);
    EXPECT_EQ(Szenen_Panel_Pruefen(), 11);
    EXPECT_EQ(Szenen_Pause, 2);
    release();
    // "Loop" inverts the loop flag; a camera and a row are chosen.
    move(300, 300);
    Szenen_Panel_Pruefen();
    click(550, 430);
    EXPECT_EQ(Szenen_Panel_Pruefen(), 10);
    EXPECT_EQ(Szenen_Loop, 1);
    release();
    click(190, 440);
    EXPECT_EQ(Szenen_Panel_Pruefen(), 1);
    EXPECT_EQ(Szenen_Panel_Pruefen(), -1);
    release();
    click(10, 420 + 30);
    EXPECT_EQ(Szenen_Panel_Pruefen(), 4 + 2);
    release();
    move(300, 300);
    // After a redraw request the next poll returns the current camera and redraws the panel.
    Bar(ScreenRP, 0, 400, 640, 80, 0x1234);
    Anzeige_Anfordern();
    EXPECT_EQ(Szenen_Panel_Pruefen(), 1);
    EXPECT_GT(differing(ScreenRP, 90, 415, 330, 65, 0x1234), 1000);
    EXPECT_GT(differing(ScreenRP, 446, 418, 194, 62, 0x1234), 1000);
    EXPECT_GT(differing(ScreenRP, 0, 418, 82, 62, 0x1234), 1000);
    EXPECT_EQ(Szenen_Panel_Pruefen(), -1);
}

TEST_F(Anzeige, TheLooksOfTheSingleViewTheConferenceAndTheIntermediatePage) {
    board(0);
    Anzeige_Tafel.minute = 70;
    Anzeige_Tafel.refresh = Anzeige_Neu;
    Anzeige_Zeichnen();
    EXPECT_EQ(Anzeige_Tafel.anzahl, 1);
    keep("anzeige_einzel");
    for (int n = 1; n < 4; ++n) board(n);
    Anzeige_Tafel.auswahl = 2;
    Anzeige_Tafel.refresh = Anzeige_Neu;
    Anzeige_Zeichnen();
    EXPECT_EQ(Anzeige_Tafel.anzahl, 4);
    // The selection frame stands over board 2.
    EXPECT_EQ(pixel(ScreenRP, 308 + 1, 90), pixel(ScreenRP, 308 + 1, 100));
    keep("anzeige_konferenz");
    Zwischenstand_Zeigen(1);
    keep("anzeige_zwischenstand");
}

}  // namespace
