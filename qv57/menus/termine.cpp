// The dates menu (see termine.h).
#include "menus/termine.h"

#include <cstring>

#include "league/buchung.h"
#include "league/spieldaten.h"
#include "management/trainingslager.h"
#include "menus/kalender.h"
#include "menus/warnlampen.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/game_calls.h"
#include "platform/system/clock_dial.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

int32_t Gewaehlter_Tag = -1;

namespace {

int32_t& eintrag() { return Menue_Eintrag[Menue_Termine]; }

// The parts every view draws first: its background with the clock and the bars, then the
// buttons with the entry selected and the club's head line.
void ansicht_rahmen(RastPort* screen, Button* page, int32_t gfx, int32_t entry) {
    Show_Busy_Pointer();
    if (BackgroundRP) Load_Gfx_Into(BackgroundRP, gfx);
    Uhr_Zeichnen(BackgroundRP);
    Draw_Quickbar(Schnellzugriff_Zustand);
    if (BackgroundRP) Draw_FTasten(BackgroundRP, FTasten);
    // The copy comes after the clock and bars are drawn, so they reach the screen with the
    // picture.
    if (screen && BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, screen, 0, 0);
    eintrag() = entry;
    if (page) {
        for (int32_t i = 0; i < 9; ++i) page[i].selected = 0;
        page[entry].selected = 1;
        if (screen) Draw_Buttons(screen, page, 9);
    }
    if (screen && Helv11) Set_Font(screen, Helv11, 17, 2);
    Verein_Kopfzeile();
}

}  // namespace

// Mode 2 selects entry 5 and the other modes entry 7, so a view opened from entries 0 to 4 is
// remembered as 5.
void Kalender_Ansicht(RastPort* screen, Button* page, int32_t mode, int32_t club, int32_t second_club) {
    std::strcpy(Hintergrund_Name, "hgtermin.all");
    ansicht_rahmen(screen, page, 899, mode == 2 ? 5 : 7);
    Wait_Vbl(1);
    if (screen && ScreenRP) Blit(screen, 0, 0, 640, 480, ScreenRP, 0, 0);
    Tabelle_Einflug_Erlaubt = 1;
    // Mode and clubs must be set before the calendar is built, since Kalender_Aufbauen gets
    // neither as an argument.
    Buchung_Setzen(mode, uint16_t(club), uint16_t(second_club));
    Kalender_Aufbauen(screen, 0, 1);
    Tabelle_Einflug_Erlaubt = 0;
    Set_Pointer(StdPointer);
}

void Trainingslager_Ansicht(RastPort* screen, Button* page) {
    ansicht_rahmen(screen, page, Lager_Ausland ? 901 : 900, 6);
    Lager_Knoepfe_Zeichnen();
    if (screen && ScreenRP) Blit(screen, 0, 0, 640, 480, ScreenRP, 0, 0);
    Tabelle_Einflug_Erlaubt = 1;
    Get_Tabelle_TrainingsLager(screen, BackgroundRP);
    Tabelle_Einflug_Erlaubt = 0;
    Set_Pointer(StdPointer);
}

void Termine_Aufraeumen() {
    // Both days are copied before the free calls and written back after them, so nothing those
    // calls do to them can reach the caller.
    const int32_t erster = Lager_Erster_Tag, letzter = Lager_Letzter_Tag;
    Kalender_Bilder_Freigeben();
    Kalender_Freigeben();
    Lager_Bilder_Freigeben();
    // The caller of a quick call reads its choice after the menu has gone.
    Lager_Erster_Tag = erster, Lager_Letzter_Tag = letzter;
}

// Opens the remembered or requested view, then polls until the button state is 2, entry 8 is
// chosen, another menu entry is requested, the turn time runs out or a quick call has its choice.
int32_t Termine_Menue(RastPort* screen, int32_t, Button* page, int32_t mode, int32_t club, int32_t second_club) {
    if (Menue_Anforderung != -1) {
        // The last digit is the entry: 62 gives 2. The request is then cleared, because the view
        // stores entry 5 and the loop would take 62 against 65 as a reason to leave.
        eintrag() = Menue_Anforderung % 10;
        Menue_Anforderung = -1;
    }
    // A day left from an earlier call would end a mode 1 call in its first pass.
    Gewaehlter_Tag = -1;
    int32_t modus = mode;
    bool verlassen = false;
    switch (eintrag()) {
    case 6: Trainingslager_Ansicht(screen, page); break;
    case 7: Kalender_Ansicht(screen, page, modus, club, second_club); break;
    case 8: verlassen = true; break;
    // The caller's mode is dropped here, so modes 1 and 3 take effect only when the menu opens on
    // entry 7.
    default: modus = 2, Kalender_Ansicht(screen, page, 2, club, second_club); break;
    }
    Set_Pointer(StdPointer);
    int32_t gezeigter_ort = -1;
    while (Get_Buttons() != 2) {
        if (verlassen) break;
        const int32_t id = Button_Select(screen, page, 9);
        // The old view is freed before another is built; for entry 8 the call after the loop does
        // it.
        if (id >= 0 && id != 8) Termine_Aufraeumen();
        if (id == 6) {
            Trainingslager_Ansicht(screen, page);
            gezeigter_ort = -1;
        } else if (id == 7) {
            modus = 0;
            Kalender_Ansicht(screen, page, 0, club, second_club);
        } else if (id == 8) {
            break;
        } else if (id >= 0 && id <= 5) {
            modus = 2;
            Kalender_Ansicht(screen, page, 2, club, second_club);
        }
        if (eintrag() == 6) {
            if (Lager_Knopf_Waehlen() >= 0) {
                Lager_Ausland ^= 1;
                Termine_Aufraeumen();
                Trainingslager_Ansicht(screen, page);
                gezeigter_ort = -1;
            }
            int32_t klick = 0;
            const int32_t ort = Lager_Ort_Waehlen(&klick);
            if (ort >= 0) {
                // The info is drawn only when the place changes, not on each pass.
                if (ort != gezeigter_ort) {
                    Lager_Info_Zeigen(Lager_Ausland, ort);
                    gezeigter_ort = ort;
                }
                if (klick) {
                    Lager_Buchen(Lager_Ausland, ort);
                    // The shown place is kept, so the info stays away after a booking until
                    // another place is picked or the pointer leaves this one.
                    Lager_Info_Loeschen();
                }
            } else if (gezeigter_ort >= 0) {
                Lager_Info_Loeschen();
                gezeigter_ort = -1;
            }
        } else {
            const int32_t tag = Kalender_Klick(screen, 0);
            if (modus == 1 && tag >= 0) Gewaehlter_Tag = tag;
        }
        if (Menue_Anforderung < 0 && Check_FTasten(FTasten, Menue_Termine, page) < 0) Check_Quickbar();
        if (Menue_Anforderung >= 0) {
            // A request for the entry already shown is dropped, such as 65 while entry 5 is open.
            // Another one ends the loop and stays set.
            if (Menue_Anforderung == 60 + eintrag()) Menue_Anforderung = -1;
            else break;
        }
        Uhr_Zeichnen(screen);
        Uhr_Zeichnen(BackgroundRP);
        if (Zugzeit_Abgelaufen) break;
        // Switching to the camp view leaves modus at 1 or 3, so entry 6 is excluded here. Mode 1
        // needs one day, mode 3 both the first and the last.
        if (eintrag() != 6 && ((modus == 1 && Gewaehlter_Tag >= 0) ||
                               (modus == 3 && Lager_Erster_Tag >= 0 && Lager_Letzter_Tag >= 0)))
            break;
    }
    // Waiting for the release keeps the same press from being read again by whatever polls the
    // buttons next.
    if (Get_Buttons() == 2) Wait_Release();
    Termine_Aufraeumen();
    return 0;
}
