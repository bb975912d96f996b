// Warning lamps of the quick-call bar (see warnlampen.h).
#include "menus/warnlampen.h"

#include "host/log.h"
#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/desk.h"
#include "menus/zugschirm.h"
#include "platform/kit/ftasten.h"

// Works out ten attention flags for one manager from share, record and squad data.
// Warnlampen_Berechnen collects them in a local array, copies them to Warnlampen and compares them
// with Schnellzugriff_Zustand, so that the bar is redrawn on a difference and left alone
// otherwise. Finanz_Pruefung supplies the last lamp and can also be called on its own with a
// record.
uint8_t Warnlampen[Warnlampen_Anzahl];
uint8_t Schnellzugriff_Zustand[Warnlampen_Anzahl];

namespace {

constexpr uint16_t kNationalteam = 357;
constexpr int kTraining = 113;       // seven training-setting bytes
constexpr int kTaktik = 127;         // the record byte the tactics lamp reads
constexpr int kVertragHaelfte = 12;  // two halves per advertising entry

int32_t get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

bool gewinn_aktie(int32_t m) {
    for (const auto& a : Aktien) {
        const int32_t held = get16(a + AK::Bestand + 2 * m);
        // Skipping empty holdings also keeps the division below defined. 1000 paid for 3 shares
        // gives 333, so a price of 334 counts as a gain and 333 does not.
        if (held == 0) continue;
        const int32_t paid = get32(a + 4 + 4 * m);
        // Today's price, in DM as the purchases paid it (the base value is in hundredths).
        if (int64_t(get16(a + AK::Notiz)) > paid / held) return true;
    }
    return false;
}

bool freier_werbeplatz(int32_t m) {
    const uint8_t* entries = Manager_Daten[m] + MD::Vertraege;
    for (int e = 0; e < 16; ++e) {
        const uint8_t* entry = entries + 24 * e;
        // An entry is free when byte 5 is 0 in both of its 12-byte halves.
        if (entry[5] == 0 && entry[kVertragHaelfte + 5] == 0) return true;
    }
    return false;
}

}  // namespace

int32_t Finanz_Pruefung(const uint8_t* record) {
    if (!record) return 0;
    int32_t f = 100;
    Faktoren_Anwenden(Aktueller_Manager, 2, &f);
    // What is still owed to every payee counts against the holdings, as at the licence decision.
    const int64_t v = int64_t(Vermoegen_Berechnen(0x8F, 0, 0)) - Vermoegen_Berechnen(0x10, 0, 0xFF) +
                      int64_t(record[MD::Bonitaet]) * f * 800;
    if (v < -4000000) return 1;
    const uint8_t goal = record[MD::Auflage];
    // The byte packs a kind in its top three bits and an amount in the lower five: 0x45 is kind 2
    // with 5, so 500000 of transfer spending is enough to return 1.
    if (goal >> 5 == 2 && int64_t(goal & 31) * 100000 <= get32(record + MD::Transferausgaben)) return 1;
    return 0;
}

void Warnlampen_Berechnen(int32_t manager) {
    if (manager < 0 || manager >= Anzahl_Manager || manager > 3 || !Zugphase_Aktiv) return;
    const int32_t m = manager;
    const uint16_t club = Manager_Verein(m);
    const bool national = club == kNationalteam;
    uint8_t lamp[Warnlampen_Anzahl] = {};
    lamp[0] = !national && gewinn_aktie(m);
    lamp[1] = Manager_I32(m, MD::Kontostand) < -Manager_I32(m, MD::Kreditrahmen) && Vermoegen_Berechnen(14, 0, 0) != 0;
    lamp[2] = Manager_Verein(0) != kNationalteam && !national && freier_werbeplatz(m);
    int32_t training = 0;
    for (int i = 0; i < 7; ++i) training += Manager_Daten[m][kTraining + i];
    // Lit from a sum of 16 up: 15 leaves 3 of 18 and stays dark, 16 leaves 2.
    lamp[3] = 18 - training < 3;
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    int32_t in_lineup = 0, on_bench = 0;
    for (int s = 0; s < count && Kader_Slots; ++s) {
        const uint16_t slot = Kader_Slots[first + s];
        // All twelve low bits set mark an empty slot, which is not counted; bits 15 and 14 tell
        // line-up and bench.
        if ((slot & 0xFFF) == 0xFFF) continue;
        // Slots from 24 on share the last entry, which caps the index at 23.
        const uint8_t* entry = Aufstellung[m][s < 24 ? s : 23];
        if (s < 11 && entry[AE::Belastung] > 69) lamp[4] = 1;
        if (entry[AE::Vertragsmonate] < 4) lamp[8] = 1;
        in_lineup += (slot & 0x8000) != 0;
        on_bench += (slot & 0x4000) != 0;
    }
    lamp[5] = in_lineup < 11;
    lamp[6] = on_bench < 5;
    lamp[7] = Manager_Daten[m][kTaktik] > 8;
    lamp[9] = !national && Finanz_Pruefung(Manager_Daten[m]);
    bool changed = false;
    for (int i = 0; i < Warnlampen_Anzahl; ++i) {
        Warnlampen[i] = lamp[i];
        if (Schnellzugriff_Zustand[i] != lamp[i]) {
            Schnellzugriff_Zustand[i] = lamp[i];
            changed = true;
        }
    }
    if (!changed) return;
    Draw_Quickbar(Schnellzugriff_Zustand);
    char lit[Warnlampen_Anzahl + 1] = {};
    for (int i = 0; i < Warnlampen_Anzahl; ++i) lit[i] = char('0' + lamp[i]);
    HOST_LOG("turn", Debug, "warning lamps of manager %d now %s", int(m), lit);
}
