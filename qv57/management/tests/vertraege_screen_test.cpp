// The contracts table, the contract dialog and the offers screen on a headless screen, kept as
// PNG goldens, with the clicks a player makes on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "datakit/bytes.h"
#include "host/display.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "management/angebot.h"
#include "management/transfer_daten.h"
#include "management/vertraege.h"
#include "match/tests/screen_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/calculator.h"
#include "platform/kit/tables.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "golden_png.h"
#include "test_paths.h"

namespace {

constexpr uint16_t kVertraegeGrund = 0x2104;

class ContractScreens : public matchtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Aktueller_Manager = 0;
        Vertragswunsch = 128;
        Transfermodus = 0;
        Spiel_Optionen[0] = 3;
        Bar(ScreenRP, 0, 0, 640, 480, kVertraegeGrund);
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(Manager_Verein(0), &first, &count);
        m_first = first;
        for (int k = 0; k < 24; ++k) {
            uint8_t* e = Aufstellung[0][k];
            e[AEV::Merker] = 0;
            e[AEV::Ablehnung] = 0;
            e[AEV::Versicherung] = 0;
            e[AEV::Monate] = uint8_t(12 + k);
            e[AEV::Zufriedenheit] = 100;
            Feld_I32_Setzen(e + AEV::Gehalt, 10000 + 1000 * k);
        }
        Aufstellung[0][1][AEV::Ablehnung] = 0x80;  // refused this month
        Aufstellung[0][2][AEV::Versicherung] = 64 + 10;
        Feld_I16_Setzen(Aufstellung[0][2] + AEV::Praemienwort, 240);
    }
    void TearDown() override {
        Vertraege_Freigeben();
        release();
        ScreenTest::TearDown();
    }
    static void golden(const std::string& name) { managementtest::golden_png(name); }
    // Runs a screen's loop while a player waits for its panel, then clicks at (x, y).
    template <typename Fn>
    static void click_when_shown(Fn screen, int px, int py, uint16_t colour, int x, int y) {
        std::atomic<bool> done{false};
        std::thread player([&] {
            for (int i = 0; i < 4000 && !done && matchtest::pixel(ScreenRP, px, py) != colour; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (!done) {
                click(x, y);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                release();
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
        screen();
        done = true;
        player.join();
        release();
    }
    // The table as the player menu shows it.
    static RastPort* table() {
        RastPort* pic = Open_Lock_RP(440, 340, Screen_Depth);
        Get_Tabelle_Vertrage(pic, nullptr);
        Show_Tabelle(pic, ScreenRP, -1, 100, 60);
        return pic;
    }
    int32_t m_first = 0;
};

TEST_F(ContractScreens, TheContractsTable) {
    // A contract word whose months differ from the line-up entry's follows it; months it cannot
    // hold leave it as it was.
    const uint16_t first_player = Kader_Slots[m_first] & 0x0FFF, fifth = Kader_Slots[m_first + 4] & 0x0FFF;
    Spieler_Vertrag[first_player] = (Spieler_Vertrag[first_player] & ~(63u << 9)) | 5u << 9;
    Spieler_Vertrag[fifth] = (Spieler_Vertrag[fifth] & ~(63u << 9)) | 7u << 9;
    Aufstellung[0][4][AEV::Monate] = 100;
    RastPort* pic = table();
    EXPECT_EQ(Spieler_Vertrag[first_player] >> 9 & 63, 12u);
    EXPECT_EQ(Spieler_Vertrag[fifth] >> 9 & 63, 7u) << "100 months do not fit the contract word";
    ASSERT_NE(pic, nullptr);
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 80, 440, 300, kVertraegeGrund), 20000);
    // The refusing player's contract line is in the warning colour, the others' are not.
    EXPECT_GT(matchtest::differing(ScreenRP, 324, 60 + 20 + 50 + 19, 100, 10, 0x18C3), 0);
    int warned[2] = {};
    for (int row = 0; row < 2; ++row)
        for (int y = 0; y < 10; ++y)
            for (int x = 324; x < 540; ++x)
                warned[row] += matchtest::pixel(ScreenRP, x, 60 + 20 + 50 * row + 19 + y) == 0xF800;
    EXPECT_EQ(warned[0], 0);
    EXPECT_GT(warned[1], 10);
    golden("vertraege_tabelle");
    // The name field of a row is chosen with a left click, not for the refusing player.
    click(300, 60 + 20 + 6);
    Poll_Input();
    EXPECT_EQ(Vertraege_Zeile_Waehlen(pic), 0);
    release();
    click(300, 60 + 20 + 50 + 6);
    Poll_Input();
    EXPECT_EQ(Vertraege_Zeile_Waehlen(pic), -1);
    release();
    // A career that ends (flag bit 5) or a turned-down request (bit 6) bars the row alike.
    for (const uint8_t flag : {uint8_t(0x20), uint8_t(0x40)}) {
        Aufstellung[0][0][AEV::Merker] = flag;
        Vertraege_Neu_Zeichnen();
        int warning = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 324; x < 540; ++x) warning += matchtest::pixel(ScreenRP, x, 60 + 20 + 19 + y) == 0xF800;
        EXPECT_GT(warning, 10) << int(flag);
        click(300, 60 + 20 + 6);
        Poll_Input();
        EXPECT_EQ(Vertraege_Zeile_Waehlen(pic), -1) << int(flag);
        release();
    }
    Aufstellung[0][0][AEV::Merker] = 0;
    // Scrolling shows the later players.
    Vertragsdialog.erste_zeile = 6;
    Vertraege_Neu_Zeichnen();
    keep("vertraege_tabelle_weiter");
    Free_RP(pic);
}

TEST_F(ContractScreens, TheContractDialog) {
    RastPort* pic = table();
    Vertrag_Vorbereiten(2, 0);
    Vertragsdialog.gehalt = Feld_I32(Aufstellung[0][2] + AEV::Gehalt);
    Aufstellung[0][2][AE_Praemien] = 10;
    Aufstellung[0][2][AE_Praemien + 3] = 4;
    Vertrag_Vorbereiten(2, 0);
    Vertragsdialog.gehalt = 12000;
    Vertrag_Dialog_Zeigen(2);
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 80, 440, 286, kVertraegeGrund), 50000);
    golden("vertrag_dialog");
    // The dialog's own loop: "Abbruch" leaves it without an offer, the screen as before.
    Vertraege_Neu_Zeichnen();
    const auto before = matchtest::differing(ScreenRP, 0, 0, 640, 480, kVertraegeGrund);
    click_when_shown([] { Vertrag_Dialog(0); }, 330, 90, 0x18C3, 346 + 36, 335 + 8);
    EXPECT_EQ(matchtest::differing(ScreenRP, 0, 0, 640, 480, kVertraegeGrund), before);
    EXPECT_EQ(Feld_I32(Aufstellung[0][0] + AEV::Gehalt), 10000);
    EXPECT_EQ(Aufstellung[0][0][AEV::Ablehnung], 0);
    Free_RP(pic);
}

TEST_F(ContractScreens, TheOffersScreen) {
    const uint16_t seller = uint16_t(Manager_Verein(0) == 10 ? 11 : 10);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(seller, &first, &count);
    ASSERT_TRUE(Kaufangebot_Starten(first + 4, 0, 100, 100, 1, 0));
    uint8_t* e = Marktplatz(40);
    const uint16_t others[2] = {20, 30};
    for (int i = 0; i < 2; ++i) {
        Feld_I16_Setzen(e + TE::Bieter + 2 * i, int16_t(others[i]));
        Feld_I32_Setzen(e + TE::Gehalt + 4 * i, 30000 + 5000 * i);
        Feld_I32_Setzen(e + TE::Abloese + 4 * i, 1500000 + 250000 * i);
        e[TE::Laufzeit + i] = uint8_t(i ? 12 + 128 : 36);
    }
    Angebot_Slot = Marktfenster_Erster_Slot + 40;
    Prognose_Startwert = 777;
    Lcg_State = Prognose_Startwert;
    Angebot_Schaetzung = Random_Lcg(92, 108);
    Angebot_Zeigen(40, -1);
    EXPECT_GT(matchtest::differing(ScreenRP, 100, 60, 440, 340, kVertraegeGrund), 100000);
    golden("angebot");
    // The screen's loop: "Abbruch" leaves, and the screen under it comes back.
    Bar(ScreenRP, 0, 0, 640, 480, kVertraegeGrund);
    click_when_shown([] { Get_Tabelle_Angebot(40, 0, -1, 1); }, 105, 65, 0xC618, 182 + 36, 415 + 8);
    EXPECT_EQ(matchtest::differing(ScreenRP, 0, 0, 640, 480, kVertraegeGrund), 0);
    EXPECT_EQ(Markt_Bieter(e, 2), -1) << "leaving submits nothing";
}

// A bonus value through the calculator: counts are stored as entered, amounts divided by 5; the
// entry starts from the stored value (times 5 for amounts, 0 for a stored 255) and its quick
// values step by the kind's step from 0.
TEST_F(ContractScreens, ABonusEntryStepsAndStoresByItsKind) {
    const struct {
        int32_t kind;
        uint8_t before;
        bool typed;  // "50" typed over the start value, else only "enter"
        uint8_t after;
        int32_t step;
    } cases[] = {{1, 4, false, 4, 1},  {3, 255, false, 0, 50}, {6, 7, false, 7, 20},
                 {1, 4, true, 20, 1},  {4, 2, true, 10, 40}};
    // The calculator's keys: clear, 5, 0, enter.
    const int keys[4][2] = {{104 + 16, 157 + 10}, {37 + 16, 117 + 10}, {5 + 16, 157 + 10}, {136 + 16, 157 + 10}};
    for (const auto& c : cases) {
        Bar(ScreenRP, 0, 0, 640, 480, kVertraegeGrund);
        uint8_t value = c.before;
        Rechner_Felder[7] = -99;
        std::atomic<bool> done{false};
        std::thread player([&] {
            // The quick values are set just before the panel is drawn.
            for (int i = 0; i < 4000 && !done && Rechner_Felder[7] == -99; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // "Enter" again until the entry ends, so that a press the loop missed cannot hang it.
            for (int k = c.typed ? 0 : 3; !done; k = std::min(k + 1, 3)) {
                click(Rechner_X + keys[k][0], Rechner_Y + keys[k][1]);
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
                release();
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
        });
        const bool entered = Praemie_Eingeben(&value, c.kind, nullptr, nullptr);
        done = true;
        player.join();
        release();
        EXPECT_TRUE(entered) << c.kind << c.typed;
        EXPECT_EQ(value, c.after) << c.kind << c.typed;
        EXPECT_EQ(Rechner_Felder[0], 0) << c.kind;
        EXPECT_EQ(Rechner_Felder[1] - Rechner_Felder[0], c.step) << c.kind;
        EXPECT_EQ(Rechner_Felder[7], c.kind < 3 ? 20 : 1000) << c.kind;
    }
}

}  // namespace
