// The board vote: three ratings from the money, the team's success and the club's
// organisation, thirty ballots whose spread narrows towards the result, the vote screen with
// its needle and bars, and the forced club change after a lost vote.
#include "match/vereinswahl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/geld.h"
#include "league/kader_niveau.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/vereinswerte.h"
#include "management/transfer_daten.h"
#include "match/kabine.h"
#include "match/zuschauer.h"
#include "menus/optionen.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Works out and shows the vote on a manager and moves him to another club when he loses it. The
// manager's figures become three ratings, these become thirty precomputed ballots, and the ballots
// are then shown one after the other; the last one decides. Everything reads Aktueller_Manager,
// which must be set beforehand. The vote table has to be drawn before the ballots, since each of
// them is built on its copy in Background2RP. Pictures load on demand and stay until they are
// released at the end.
int32_t Wahl_Ergebnis[9];
// Ballot b is row b - 1. In werte, places 0, 2 and 4 hold the votes for, 1, 3 and 5 those against,
// and 6 and 7 the averages.
Wahl_Gang Wahl_Gaenge[30];
int32_t Wahl_Noten[3];

namespace {

// Indexed by the international class: class 2 weighs most, so the classes add 0, 30, 90 and 60
// points to the standing part of the team rating.
constexpr int32_t kInternational[4] = {0, 1, 3, 2};
// Width of the random range for each ballot. The 0 at the end makes the last ballot follow the
// ratings alone.
constexpr int32_t kStreuung[30] = {70, 60, 55, 54, 53, 52, 50, 45, 44, 43, 42, 41, 40, 38, 37,
                                   36, 35, 34, 33, 32, 30, 29, 26, 22, 18, 14, 11, 9,  5,  0};
// Percentage cut off at both ends of the needle's scale for each ballot. As it grows, the same
// result moves the needle further from the middle.
constexpr int32_t kRand[30] = {0,  2,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                               19, 20, 21, 23, 25, 26, 28, 29, 32, 35, 38, 40, 46, 48, 49};
constexpr int32_t kSchwarz = 0x0821;

RastPort* zeiger_bilder[2] = {};
RastPort* tafel_bild = nullptr;

int32_t farbe(int n) { return int32_t(Colour_Table[n]); }

// Loads just what is still null, so it can be called before every use.
void bilder_laden() {
    for (int i = 0; i < 2; ++i)
        if (!zeiger_bilder[i]) zeiger_bilder[i] = Load_Gfx(799 + i);
    if (!tafel_bild) tafel_bild = Load_Gfx(801);
}

// The forced club change: it ends only with a changed club.
void vereinswechsel() {
    // The club at the start is the yardstick: the loop runs until the manager's club differs from
    // it.
    const uint16_t club = Manager_Verein(Aktueller_Manager);
    Show_Busy_Pointer();
    if (BackgroundRP && Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    // The marked row and view must agree; both start at 0 and are changed together below.
    for (int i = 0; i < 4; ++i) Vereinswechsel_Zeile[i].selected = uint8_t(i == 0);
    if (Background2RP) Draw_Pulldown(Background2RP, Vereinswechsel_Zeile, 4);
    Verein_Kopfzeile();
    if (Background2RP && ScreenRP) Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    Vereinswechsel_Vorbereiten();
    int32_t view = 0;
    Get_Tabelle_VereinsWechsel(view);
    Set_Pointer(StdPointer);
    while (Manager_Verein(Aktueller_Manager) == club) {
        // Fast forward leaves the loop without waiting for a choice.
        if (Fast_Forward_Count) break;
        // Without a screen nobody can choose: the offer shown is taken.
        if (!ScreenRP) {
            Vereinswechsel_Ausfuehren(Tages_Gegner, reinterpret_cast<int8_t*>(Tages_Codes));
            break;
        }
        Poll_Input();
        if (Get_Buttons() == 2) {
            Meldung("Sie m\x81ssen schon ein Angebot annehmen!");
            // Waits for the button to be let go, or the next pass would show the notice again.
            Wait_Release();
            continue;
        }
        if (Vereinswechsel_Knopf_Pruefen() >= 0) {
            Vereinswechsel_Ausfuehren(Tages_Gegner, reinterpret_cast<int8_t*>(Tages_Codes));
            // If the club is still the same, no change has taken place, so the table is drawn
            // again and the choice goes on.
            if (Manager_Verein(Aktueller_Manager) != club) break;
            Get_Tabelle_VereinsWechsel(view);
            continue;
        }
        const int32_t entry = Vereinswechsel_Liste_Pruefen();
        if (entry >= 0) {
            Vereinswechsel_Eintrag_Setzen(entry);
            Get_Tabelle_VereinsWechsel(view);
        }
        const int32_t b = Pulldown_Select(Background2RP, Vereinswechsel_Zeile, 4, 0, 0);
        if (b >= 0) {
            for (int i = 0; i < 4; ++i) Vereinswechsel_Zeile[i].selected = uint8_t(i == b);
            view = b;
            Get_Tabelle_VereinsWechsel(view);
            Draw_Pulldown_Saved(ScreenRP, Background2RP, Vereinswechsel_Zeile, 4);
        }
    }
    // Each way out of the loop passes here, which pairs the release with
    // Vereinswechsel_Vorbereiten.
    Vereinswechsel_Freigeben();
}

}  // namespace

// Rates the change since the previous vote and then stores the new money and standing as the next
// starting point. It must therefore run once per vote: a second call straight away would find no
// change in either.
void Wahl_Noten_Berechnen(int32_t* finance, int32_t* team, int32_t* organisation) {
    const int32_t m = Aktueller_Manager;
    uint8_t* r = Manager_Daten[m];
    // Finance.
    const int32_t balance = Manager_I32(m, MD::Kontostand);
    // The balance counts up to 1000000 and the sum with the assets up to 2000000. Adding in 64
    // bits keeps the sum from overflowing before it is capped.
    const int64_t money64 = int64_t(std::min(balance, 1000000)) + Vermoegen_Berechnen(158, 0, 255);
    const int32_t money = int32_t(std::min<int64_t>(money64, 2000000));
    // Unchanged money gives 50 and every 30000 gained or lost moves it by one point: 600000 more
    // makes 70.
    int32_t f = std::clamp((money - Manager_I32(m, MH::Wahl_Finanzen)) / 30000 + 50, 0, 100);
    // Moves the rating part of the way towards 100: 60 becomes 51 + 15 = 66, while 100 stays 100.
    // The adjustments of the team rating below work the same way.
    if (r[MZ::Zuschlag_An] && f > 30) f = f * 85 / 100 + 15;
    // A balance above 1000000 costs 15 percent: 66 becomes 56.
    if (balance > 1000000) f = f * 85 / 100;
    Manager_I32_Setzen(m, MH::Wahl_Finanzen, money);
    // Team.
    const int32_t league = std::clamp<int32_t>(r[MD::Liga], 0, 8);
    const int32_t standing = Liga_Ansehen[league] + r[MH_Vereins_Ansehen];
    const int32_t klasse = std::clamp<int32_t>(Internationale_Klasse(Manager_Verein(m)), 0, 3);
    // Each point of standing gained counts three: a rise of 4 without an international bonus gives
    // 62.
    const int32_t s = std::clamp((standing - Manager_I32(m, MH::Wahl_Ansehen)) * 3 + 50 + 30 * kInternational[klasse], 0, 100);
    const int32_t success = int16_t(Manager_U16(m, MD::Werte + 8));
    // The parts weigh 2, 4 and 1 out of 7. With Bonitaet 60, s 62 and success 2750 this is (120 +
    // 248 + 50) / 7 = 59.
    int32_t t = (r[MD::Bonitaet] * 2 + s * 4 + success / 55) / 7;
    if (Manager_I32(m, MV::Gehaelter) / 20 < Manager_I32(m, MV::Praemien_Bezahlt)) t = t * 80 / 100 + 20;
    if (r[MH::Appelle] && Manager_U16(m, MH::Motivation) > 120) t = t * 90 / 100 + 10;
    if (Manager_U16(m, MH::Wahl_Eintrag_A) && Manager_U16(m, MH::Wahl_Eintrag_B)) t = t * 85 / 100 + 15;
    // May be stored only after s has been worked out from the old value.
    Manager_I32_Setzen(m, MH::Wahl_Ansehen, standing);
    // Organisation.
    const int32_t ansehen = Manager_Ansehen(m);
    const int32_t reputation = int16_t(Manager_U16(m, MD::Werte + 10));
    // Manager_Ansehen counts twice: reputation 2750 and ansehen 65 give (50 + 130) / 3 = 60. All
    // three ratings then get 10 points on top, so they can exceed 100.
    const int32_t o = (reputation / 55 + ansehen * 2) / 3;
    *finance = f + 10;
    *team = t + 10;
    *organisation = o + 10;
}

void Wahl_Gaenge_Berechnen(const int32_t* ratings) {
    // Starts with the last ballot; turning the loop round would hand the random numbers to other
    // ballots.
    for (int32_t b = 30; b >= 1; --b) {
        const int32_t spread = kStreuung[b - 1];
        int32_t* v = Wahl_Gaenge[b - 1].werte;
        int32_t sum_for = 0, sum_against = 0;
        for (int a = 0; a < 3; ++a) {
            // The range is centred on the rating: 60 with a spread of 40 gives 40 to 80. Values
            // outside 0 to 100 are brought back in steps of 5, so 103 becomes 98 and not 100.
            int32_t vote = Random_Lcg(0, spread) + ratings[a] - spread / 2;
            while (vote > 100) vote -= 5;
            while (vote < 0) vote += 5;
            v[2 * a] = vote;
            v[2 * a + 1] = 100 - vote;
            sum_for += vote;
            sum_against += 100 - vote;
        }
        v[6] = sum_for / 3;
        v[7] = sum_against / 3;
        // Rounding down can lose one point, which goes to the votes for: sums of 100 and 200 give
        // 33 and 66, then 34 and 66.
        for (bool to_for = true; v[6] + v[7] < 100; to_for = !to_for) ++v[to_for ? 6 : 7];
    }
    int32_t* last = Wahl_Gaenge[29].werte;
    // The last ballot must decide, so a tie is turned into 51 to 49 or 49 to 51 at random.
    if (last[6] == 50 && last[7] == 50) {
        if (Random_Lcg(6, 7) == 6) ++last[6], --last[7];
        else --last[6], ++last[7];
    }
}

// Maps the votes for to a needle level from 0 to 16. 60 percent gives level 9 in ballot 1 with
// margin 0, but level 10 in ballot 16 with margin 19. In the last ballot the margin of 49 leaves
// only 49 to 51, so the needle ends at one side.
int32_t Wahl_Zeiger_Stufe(int32_t b) {
    const int32_t m = kRand[std::clamp(b, 1, 30) - 1];
    const int32_t p = std::clamp(Wahl_Gaenge[b - 1].werte[6], m, 100 - m);
    return (p - m) * 16 / (100 - 2 * m);
}

void Wahl_Gang_Zeigen(RastPort* work, int32_t b) {
    b = std::clamp(b, 1, 30);
    // The result is recorded even when nothing can be drawn.
    std::memcpy(Wahl_Ergebnis, Wahl_Gaenge[b - 1].werte, sizeof Wahl_Gaenge[0].werte);
    Wahl_Ergebnis[8] = Wahl_Zeiger_Stufe(b);
    if (!work || !Background2RP || !ScreenRP) return;
    // Starts from the stored table, which wipes out the previous ballot's needle and bars. The
    // picture is finished off screen and copied over in one go.
    Blit(Background2RP, 100, 60, 440, 340, work, 0, 0);
    Wahl_Zeiger(work, 121, 186, Wahl_Ergebnis[8]);
    Wahl_Balken(work, Wahl_Ergebnis);
    Blit(work, 0, 0, 440, 340, ScreenRP, 100, 60);
}

// Returns 1 when the manager stays and 0 after a lost vote; in Spielmodus 2 there is no vote and
// the result is 51.
int32_t Vereinswahl() {
    if (Spielmodus == 2) return 51;
    Wahl_Noten_Berechnen(&Wahl_Noten[0], &Wahl_Noten[1], &Wahl_Noten[2]);
    Wahl_Gaenge_Berechnen(Wahl_Noten);
    if (BackgroundRP) {
        Load_Gfx_Into(BackgroundRP, 887);
        if (Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        if (ScreenRP) Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
    }
    // Must come before the ballots, as it puts the table into Background2RP.
    Get_Tabelle_Vereinswahl();
    RastPort* work = Open_Lock_RP(440, 340, Screen_Depth);
    // The ballots run on the screen; a game without one (a scripted season) goes on at once.
    for (int32_t b = 1; b <= 30; ++b) {
        Wahl_Gang_Zeigen(work, b);
        if (ScreenRP) NDelay(5);
    }
    if (work) Free_RP(work);
    HOST_LOG("club", Debug, "board vote of manager %d: %d for, %d against", int(Aktueller_Manager),
             int(Wahl_Gaenge[29].werte[6]), int(Wahl_Gaenge[29].werte[7]));
    if (ScreenRP) Wait_Input();
    Wahl_Freigeben();
    // Reads the last ballot, where a tie has already been broken.
    const bool stays = Wahl_Gaenge[29].werte[6] >= 50;
    if (!stays) {
        Video_Abspielen(7);
        vereinswechsel();
    } else {
        Video_Abspielen(1);
    }
    return stays ? 1 : 0;
}

void Get_Tabelle_Vereinswahl() {
    Trace_Name("Get_Tabelle_Vereinswahl");
    if (!BackgroundRP || !ScreenRP) return;
    bilder_laden();
    RastPort* ground = Open_Lock_RP(440, 340, Screen_Depth);
    RastPort* bars = Open_Lock_RP(440, 340, Screen_Depth);
    RastPort* table = Open_Lock_RP(440, 340, Screen_Depth);
    if (ground && bars && table) {
        Blit(BackgroundRP, 100, 60, 440, 340, ground, 0, 0);
        // The title bars are drawn on a copy of the background, and Blende then mixes the copy
        // with the original.
        Blit(ground, 0, 0, 440, 340, bars, 0, 0);
        // Three bars 142 wide at a step of 144, starting at 5, 149 and 293; the panels from
        // tafel_bild use the same positions.
        for (int k = 0; k < 3; ++k) Bar(bars, 5 + 144 * k, 0, 142, 16, farbe(27));
        Bar(bars, 121, 168, 198, 16, farbe(27));
        Bar(bars, 0, 313, 440, 16, farbe(27));
        Blende(ground, bars, table, 0, 0, 2, 11);
        if (tafel_bild)
            for (int k = 0; k < 3; ++k) Blit(tafel_bild, 142 * k, 0, 142, 130, table, 5 + 144 * k, 20);
        Set_Font(table, Helv09, 16, 1);
        Print_Layout(table, "@TZ0073Finanzmanagement@TZ0220Mannschaftserfolg@TZ0366Vereinsorganisation", 0, 4, kSchwarz,
                     nullptr);
        Print_Layout(table, "@TZ0220Abstimmungsergebnis", 0, 172, kSchwarz, nullptr);
        char line[200];
        char date[40] = "";
        Date_Text(Spieltag_Zaehler, date, 0);
        const char* club = Aktueller_Manager < 4 ? Team_Name_Text(Manager_Verein(Aktueller_Manager)) : "";
        std::snprintf(line, sizeof line, "@TL0004%s@TR0436%s", club ? club : "", date);
        Print_Layout(table, line, 0, 317, kSchwarz, nullptr);
        Tabelle_Areas_Clear();
        Tabelle_Area_Add(0, 0, 440, 329);
        // This copy is the ground on which Wahl_Gang_Zeigen builds every ballot.
        if (Background2RP) Blit(table, 0, 0, 440, 340, Background2RP, 100, 60);
        Show_Tabelle(table, ScreenRP, 0, 100, 60);
    }
    // Also frees those that were opened when another one was not.
    for (RastPort* rp : {ground, bars, table})
        if (rp) Free_RP(rp);
}

void Wahl_Balken(RastPort* picture, const int32_t* values) {
    if (!picture) return;
    int32_t v[8];
    // At least 1 goes to every bar; the printed percentages use the same limited values. The
    // caller must supply eight values.
    for (int i = 0; i < 8; ++i) v[i] = std::clamp(values[i], 1, 100);
    Balken_Laden(2);
    for (int k = 0; k < 3; ++k) {
        Balken_Zeichnen(picture, 144 * k + 15, 130, v[2 * k], 1);
        Balken_Zeichnen(picture, 144 * k + 95, 130, v[2 * k + 1], 0);
    }
    Balken_Laden(3);
    Balken_Zeichnen(picture, 54, 284, v[6], 2);
    Balken_Zeichnen(picture, 308, 284, v[7], 0);
    char line[64];
    Set_Font(picture, Helv13, 32, 2);
    // The percentages are printed twice: first in kSchwarz, three pixels to the right and down,
    // then in colour 27 on top, which gives a shadow.
    std::snprintf(line, sizeof line, "@TZ0097%d%%@TZ0351%d%%", v[6], v[7]);
    Print_Layout(picture, line, 0, 285, kSchwarz, nullptr);
    std::snprintf(line, sizeof line, "@TZ0094%d%%@TZ0348%d%%", v[6], v[7]);
    Print_Layout(picture, line, 0, 282, farbe(27), nullptr);
}

void Wahl_Zeiger(RastPort* picture, int32_t x, int32_t y, int32_t level) {
    bilder_laden();
    if (!picture || !zeiger_bilder[0] || !zeiger_bilder[1]) return;
    // Blended into a surface of its own, so that both needle pictures stay unchanged for the next
    // ballot.
    RastPort* mix = Open_Lock_RP(198, 122, Screen_Depth);
    if (!mix) return;
    Blende(zeiger_bilder[0], zeiger_bilder[1], mix, 0, 0, 0, std::clamp(level, 0, 16));
    Blit(mix, 0, 0, 198, 122, picture, x, y);
    Free_RP(mix);
}

// The season turn's vote on each human manager.
void Vorstandswahl(int32_t manager) {
    if (manager < 0 || manager >= 4) return;
    // The whole vote works on this global; it is not set back afterwards.
    Aktueller_Manager = uint8_t(manager);
    Vereinswahl();
}

// The picture pointers must be null afterwards, since bilder_laden loads only where it finds null.
void Wahl_Freigeben() {
    for (RastPort*& rp : zeiger_bilder)
        if (rp) rp = Free_RP(rp);
    if (tafel_bild) tafel_bild = Free_RP(tafel_bild);
    Balken_Freigeben();
}
