// The turn screen (see zugschirm.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/aktien.h"
#include "match/desk.h"
#include "menus/fenster.h"
#include "menus/warnlampen.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/game_calls.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/kit/clock_symbols.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/shapes.h"
#include "platform/media/cd_audio.h"
#include "platform/media/sound_fx.h"
#include "platform/media/video.h"
#include "platform/system/clock_dial.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"

int32_t Gegner_Heute = -1;
int32_t Spielart_Heute = 0;
uint8_t Abschied_Gewaehlt = 0;
uint8_t Spiel_Gesichert = 1;
uint8_t Zugphase_Aktiv = 0;
std::atomic<int32_t>& Zugzeit_Abgelaufen = Uhr.full;
// The clock is the one turn time: the old interface's limit stays off.
uint8_t Turn_Time_Limit = 200;
uint32_t Turn_Start_Time = 0;

namespace {

constexpr int32_t kGeld_Fenster = 11;  // the desk's money bar
constexpr int32_t kSeitenBild[8] = {904, 905, 906, 907, 908, 909, 899, 910};
const char* const kVideos[19] = {"supercup.mov", "CHAMPAGN.MOV", "CREDITS.MOV",  "intro.mov",    "DFBPOKAL.MOV",
                                 "EMPOKAL.MOV",  "HALLENME.MOV", "BALLEXPL.MOV", "LANDESME.MOV", "MEISTER.MOV",
                                 "POKALSIE.MOV", "STEUER1.MOV",  "STEUER2.MOV",  "STEUER3.MOV",  "STEUER4.MOV",
                                 "TV.MOV",       "UEFA_CUP.MOV", "VERTRAG.MOV",  "WORLDCUP.MOV"};

// What one turn holds.
struct Zug {
    int32_t manager = 0;
    uint16_t club = 0;
    int16_t* opponents = nullptr;
    int8_t* kinds = nullptr;
    RastPort* zeitung = nullptr;
    bool zeitung_hell = false;
    bool uhr = false;
};

void tagesspiel(Zug& z, const char* trace) {
    Gegner_Heute = z.opponents ? z.opponents[z.manager] : -1;
    Spielart_Heute = z.kinds ? z.kinds[z.manager] : 0;
    char line[64];
    std::snprintf(line, sizeof line, trace, int(Spielart_Heute), int(z.manager));
    Trace_Name(line);
}

void auf_den_schirm() {
    if (Background2RP && ScreenRP) Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
}

void leisten_zeichnen() {
    Draw_Quickbar(Schnellzugriff_Zustand);
    if (BackgroundRP) Draw_FTasten(BackgroundRP, FTasten);
}

constexpr int32_t kTickerX = 128, kTickerY = 468;

void hauptschirm_neu(Zug& z) {
    Draw_Hauptmenue_Hintergrund();
    leisten_zeichnen();
    Uhr_Zeichnen(BackgroundRP);
    if (BackgroundRP && Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Desk_Zeichnen();
    auf_den_schirm();
    const Fenster_Eintrag band = Fenster_Lesen(Fenster_Ticker);
    if (!Ticker_Streifen && band.shown) {
        const char* text = Aktien_Ticker_Text();
        Ticker_Streifen = Aktien_Ticker_Bild(text);
        // The window's table place only says that it is shown: the strip runs along the foot
        // of the screen, not across the desk.
        if (Ticker_Streifen)
            Anim_Set(Ticker_Streifen, kTickerX, kTickerY, 424, 12, 6 * int32_t(std::strlen(text)), 1, 1, 1);
    }
    Ticker_Starten();
    if (!Hauptwappen.animiert) {
        for (RastPort* p : {BackgroundRP, Background2RP, ScreenRP})
            if (p) Draw_Wappen(z.club, p, 565, 25);
    }
}

int32_t menue_laufen(int32_t id) {
    Button* page = Menue_Seite[id];
    switch (id) {
    case Menue_Verein: return Verein_Menue(Background2RP, 0, page);
    case Menue_Finanzen: return Finanz_Menue(Background2RP, 0, page);
    case Menue_Spieler: return Spieler_Menue(Background2RP, 0, page, 0);
    case Menue_Statistik: return Statistik_Menue(Background2RP, 0, page);
    case Menue_Saison: return Saison_Menue(Background2RP, 0, page);
    case Menue_Termine: return Termine_Menue(Background2RP, 0, page, 0, 0, 0);
    case Menue_Setup: return Setup_Menue(Background2RP, 0, page, 0);
    default: return 0;
    }
}

enum class Ausgang { Weiter, Ende, Entfernt, Abschied };

// Opens bar entry id (0-8).
Ausgang oeffnen(Zug& z, int32_t id) {
    Set_Pointer(UhrPointer);
    if (id == 8) {
        Uhr.active = 0;
        Zugzeit_Abgelaufen = 0;
        CD_Stop();
        return Ausgang::Ende;
    }
    Ticker_Freigeben();
    if (BackgroundRP) Load_Gfx_Into(BackgroundRP, kSeitenBild[id]);
    Uhr_Zeichnen(BackgroundRP);
    Wappen_In_Hintergrund(z.club);
    leisten_zeichnen();
    Menue_Eintrag_Pruefen(Menue_Seite[id], &Menue_Eintrag[id]);
    HOST_LOG("turn", Debug, "menu %d opened (request %d)", int(id), int(Menue_Anforderung));
    if (id == Menue_Optionen) {
        Optionen_Menue(0, Menue_Seite[id], z.opponents, z.kinds);
        // A load or a club change may have put the manager at another club: the crest, its
        // chant and the foreigner check follow it.
        z.club = Manager_Verein(z.manager);
        tagesspiel(z, "2:sp_art:%d %d");
        if (Abgang_Manager == z.manager) return Ausgang::Entfernt;
        if (Abschied_Gewaehlt) return Ausgang::Abschied;
        Menue_Buttons_Setzen(Spiel_Optionen[0]);
    } else {
        menue_laufen(id);
    }
    tagesspiel(z, "3:sp_art:%d %d");
    if (BackgroundRP && Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    if (Menue_Anforderung < 0 || Menue_Anforderung == Anforderung_Hauptmenue) {
        hauptschirm_neu(z);
        Menue_Anforderung = -1;
    }
    Set_Pointer(StdPointer);
    return Ausgang::Weiter;
}

// The paper and the table-place bonus book money: the money window shows the new balance at
// once, not only when the desk is next drawn.
void konto_auffrischen() {
    Desk_Zeichnen();
    const Fenster_Eintrag e = Fenster_Lesen(kGeld_Fenster);
    if (e.shown && e.w > 0 && e.h > 0 && Background2RP && ScreenRP)
        Blit(Background2RP, e.x, e.y, e.w, e.h, ScreenRP, e.x, e.y);
}

void zeitung_symbol(Zug& z) {
    const bool over = Mouse_In_Rect(10, 4, 39, 32);
    if (over && !z.zeitung_hell && Background2RP) {
        Brighten_Area(Background2RP, 10, 4, 39, 32, 50);
        if (ScreenRP) Blit(Background2RP, 10, 4, 39, 32, ScreenRP, 10, 4);
        z.zeitung_hell = true;
    }
    if (over && Get_Buttons() == 1) {
        Zeitung_Zeigen();
        konto_auffrischen();
        return;
    }
    if (!over && z.zeitung_hell) {
        if (z.zeitung && Background2RP) Blit(z.zeitung, 0, 0, 39, 32, Background2RP, 10, 4);
        if (Background2RP && ScreenRP) Blit(Background2RP, 10, 4, 39, 32, ScreenRP, 10, 4);
        z.zeitung_hell = false;
    }
}

void wappen_ruf(const Zug& z) {
    if (!Mouse_In_Rect(565, 25, 56, 56) || Get_Buttons() == 0) return;
    int32_t flag = 0;
    const int32_t n = Get_Wappen_Nr(z.club, &flag);
    if (!flag) {
        char name[32];
        std::snprintf(name, sizeof name, "v%03d.wav", int(n));
        Play_Digi_File(Make_Path(name, 14), 1, 0, -1, -1);
    }
    Wait_Release();
}

void zug_beginnen(Zug& z) {
    M_Merge();
    Menue_Buttons_Setzen(Spiel_Optionen[0]);
    z.zeitung = Load_Gfx(446);
    CD_Stop();
    if (!Optionen_Sound[0]) CD_Play_Track(std::rand() % 5 + 1);
    Load_FTasten(z.manager, FTasten);
    tagesspiel(z, "sp_art:%d %d");
    if (!Background2RP) Background2RP = Open_Lock_RP(640, 480, Screen_Depth);
    Fenster_Maske = static_cast<uint8_t*>(M_Alloc(Masken_Bytes));
    if (Fenster_Maske) {
        std::memset(Fenster_Maske, 0, Masken_Bytes);
        Maske_Laden(Fenster_Maske);
    }
    Get_S_Buttons(z.manager);
    Draw_Hauptmenue_Hintergrund();
    Warnlampen_Berechnen(z.manager);
    leisten_zeichnen();
    const int32_t zeit = Zugzeit_Einstellung();
    z.uhr = zeit >= 1 && zeit <= 199;
    HOST_LOG("turn", Debug, "turn of manager %d begins (club %d, clock %d)", int(z.manager), int(z.club), int(zeit));
    if (z.uhr) Zugzeit_Starten(zeit);
    if (BackgroundRP && Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Desk_Zeichnen();
    if (z.uhr) {
        Uhr.active = 1;
        Uhr_Zeichnen(BackgroundRP);
        Uhr_Zeichnen(Background2RP);
    }
    auf_den_schirm();
    Wappen_Starten(z.club);
    tagesspiel(z, "asp_art:%d %d");
    Set_Pointer(StdPointer);
    Platzierungs_Praemie();
    konto_auffrischen();
    Ticker_Starten();
}

void zug_beenden(Zug& z) {
    if (z.zeitung) z.zeitung = Free_RP(z.zeitung);
    Set_S_Buttons(z.manager);
    if (Fenster_Maske) {
        Free_Block(Fenster_Maske);
        Fenster_Maske = nullptr;
    }
    Ticker_Freigeben();
    Wappen_Anhalten();
    Uhr_Anhalten();
    Uhr_Freigeben();
}

}  // namespace

int32_t Zugzeit_Einstellung() {
    return Einstellungen[9 * 7 + 7];
}

void Zugzeit_Starten(int32_t marks_per_turn) {
    Uhr_Anhalten();
    Uhr_Freigeben();
    for (auto& mark : Uhr.lit) mark = 0;
    Uhr.full = 0;
    Uhr.hand = 59;
    Uhr.fill = 59;
    Uhr.half_step = 0;
    Uhr.last_drawn = -1;
    Uhr.drawn = 0;
    Uhr.marks_per_turn = marks_per_turn;
    Uhr_Laden();
}

void Uhr_Laden() {
    if (!Uhr_Dial_RP && (Uhr_Dial_RP = Load_Gfx(444))) Make_Transparent(Uhr_Dial_RP);
    if (!Uhr_Marks_RP && (Uhr_Marks_RP = Load_Gfx(445))) Make_Transparent(Uhr_Marks_RP);
}

int32_t Auslaender_Anzahl(uint16_t club) {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    int32_t n = 0;
    for (int s = 0; s < 11 && s < count && Kader_Slots; ++s) {
        const uint16_t player = Kader_Slots[first + s] & 0xFFF;
        if (player == 0xFFF) continue;
        if (!Nation_Gleichgestellt(Get_Spieler_Nation(player))) ++n;
    }
    return n;
}

void Draw_Hauptmenue_Hintergrund() {
    if (!BackgroundRP) return;
    Load_Gfx_Into(BackgroundRP, 887);
    if (Param_486) return;
    RastPort* crest = Open_Lock_RP(256, 256, Screen_Depth);
    RastPort* area = Open_Lock_RP(256, 256, Screen_Depth);
    if (crest && area && Aktueller_Manager < 4) {
        Draw_Wappen_Gross(Manager_Verein(Aktueller_Manager), crest, 0, 0);
        Blit(BackgroundRP, 192, 112, 256, 256, area, 0, 0);
        Blende(area, crest, area, 0, 0, 2, 6);
        Blit(area, 0, 0, 256, 256, BackgroundRP, 192, 112);
    }
    if (crest) Free_RP(crest);
    if (area) Free_RP(area);
}

void Verein_Kopfzeile() {
    if (Aktueller_Manager >= Anzahl_Manager || !Background2RP) {
        char line[32];
        std::snprintf(line, sizeof line, "V-Namen:%d", int(Aktueller_Manager));
        Trace_Name(line);
        return;
    }
    Set_Font(Background2RP, Helv11, 17, 1);
    const char* name = Team_Name_Text(Manager_Verein(Aktueller_Manager));
    if (!name) name = "";
    Print_Text(Background2RP, name, 636 - int32_t(Text_Width(Helv11, name)), 3, 0xFFFF);
    Print_Text(Background2RP, Version_Text, 540, 455, 0x1E0F);
}

void Video_Abspielen(int32_t n) {
    if (Param_NoVideo || n < 0 || n >= 19) return;
    char path[300];
    const char* made = Make_Path(kVideos[n], 12);
    if (!made) return;
    std::snprintf(path, sizeof path, "%s", made);
    File_Handle f = fi_fopen(path, "rb");
    if (!f) return;
    fi_fclose(f);
    CD_Stop();
    Pointer_Hide(1);
    // The video front end mixes its sound itself; without video sound it gets no sound set-up.
    if (Param_NoVideoSound) Play_Video(0, 0, 0, path);
    else Play_Video(1, 1, 1, path);
    if (ScreenRP) Bar(ScreenRP, 0, 0, 640, 480, 0);
    Pointer_Show(1);
    Set_Pointer(StdPointer);
    Pending_Key = 0;
    Forget_Typed_Keys();
}

uint16_t Manager_Zug(int32_t manager, int16_t* opponents, int8_t* kinds) {
    Zug z;
    z.manager = manager & 3;
    z.club = Manager_Verein(z.manager);
    z.opponents = opponents;
    z.kinds = kinds;
    Zugphase_Aktiv = 1;
    zug_beginnen(z);
    uint16_t result = 0;
    for (;;) {
        bool ende = false;
        while (!ende) {
            const bool close = Close_Requested.exchange(0) != 0;
            if (close || (Get_Buttons() == 1 && Get_Mouse_X() >= 639 && Get_Mouse_Y() == 0)) {
                // A game not saved since its last change asks the options screen's questions;
                // a close request of the window always does.
                if (close || !Spiel_Gesichert) {
                    HOST_LOG("turn", Debug, "the quit questions for %s",
                             close ? "the window's close" : "the quit corner");
                    Menue_Anforderung = 0;
                    const Ausgang a = oeffnen(z, Menue_Optionen);
                    if (a == Ausgang::Abschied) result = 1, ende = true;
                    else if (a == Ausgang::Entfernt) ende = true;
                    continue;
                }
                Desk_Hintergrund();
                result = 1;
                break;
            }
            zeitung_symbol(z);
            Desk_Schieber();
            Desk_Ziehen();
            int32_t id = Button_Select(Background2RP, Hauptmenue_Buttons, 9);
            Menue_Anforderung = -1;
            for (;;) {
                if (id >= 0 && id <= 8) {
                    const Ausgang a = oeffnen(z, id);
                    if (a == Ausgang::Abschied) result = 1;
                    if (a != Ausgang::Weiter) {
                        ende = true;
                        break;
                    }
                }
                if (id == 8 || Zugzeit_Abgelaufen) {
                    ende = true;
                    break;
                }
                if (Menue_Anforderung < 0 && Check_Quickbar() < 0) Check_FTasten(FTasten, 9, Hauptmenue_Buttons);
                if (Menue_Anforderung >= 0 && Menue_Anforderung != Anforderung_Hauptmenue) {
                    id = Menue_Anforderung / 10;
                    continue;
                }
                break;
            }
            if (ende) break;
            if (Mouse_In_Rect(128, 477, 384, 24)) Fenster_Leiste_Bedienen();
            Uhr_Zeichnen(Background2RP);
            Uhr_Zeichnen(BackgroundRP);
            wappen_ruf(z);
        }
        if (result == 0 && Abgang_Manager == 0xFF && Auslaender_Anzahl(z.club) >= 4) {
            if (!Zugzeit_Abgelaufen) {
                Meldung("Zu viele Ausl\x84nder im Team!");
                Desk_Zeichnen();
                auf_den_schirm();
                Set_Pointer(StdPointer);
                continue;
            }
            uint8_t& choice = Manager_Optionen[z.manager][0];
            const uint8_t kept = choice;
            choice = 0;
            Auto_Aufstellung(z.club, 100);
            choice = kept;
        }
        break;
    }
    HOST_LOG("turn", Debug, "turn of manager %d ends (result %d, time up %d)", int(z.manager), int(result),
             int(Zugzeit_Abgelaufen));
    zug_beenden(z);
    if (result == 1) {
        Video_Abspielen(2);
        if (ScreenRP) Bar(ScreenRP, 0, 0, 640, 480, 0);
    }
    Zugzeit_Abgelaufen = 0;
    Zugphase_Aktiv = 0;
    return result;
}
