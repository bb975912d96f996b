// The settings store (see einstellungen.h).
#include "menus/einstellungen.h"

#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "menus/datei_dialog.h"
#include "menus/fenster.h"
#include "menus/zugschirm.h"
#include "platform/display/rastport.h"
#include "platform/kit/dialogs.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Keeps the settings in two forms: the table Einstellungen that the game reads, and the byte lists
// that the screens edit. Einstellungen_Lesen copies table to lists and Einstellungen_Uebernehmen
// copies back, both along kZuordnung, so an edited list entry reaches the table only when
// Uebernehmen runs. A settings file carries both forms, with the sound and scene options, in the
// order of kBlocks. Reading checks the whole content before any of it is stored, and
// Einstellungen_Laden then applies the lists. In Spielfunktionen 0 is on and 1 is off.
uint8_t Spielfunktionen[30] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
uint8_t Optionen_Modus[12] = {0, 1, 0, 1};
uint8_t Optionen_Fernsehbericht[12] = {0, 0, 0, 1};
// Entry 3 is the number itself, so the start value 5 stands in the table as slider position 3.
uint8_t Optionen_Werte[13] = {3, 0, 0, 5, 3, 0, 30, 20, 16, 26, 2, 20, 100};
uint8_t Optionen_Sound[35];
uint8_t Sound_Lautstaerken[4] = {70, 90, 70, 100};
int32_t Test_Stimmen[4];
int32_t Test_Samples[4];
uint8_t Einstellungen_Reserve[400];
uint8_t Auswechslungen_Max = 3;

namespace {

// Ties one list entry to one table cell: {Spielfunktionen, 1, 10, 6} is byte 9 * 10 + 6 = 96.
// Columns 0 to 3 have no entry in kZuordnung; the display panel changes them in the table
// directly.
struct Zuordnung {
    uint8_t* list;
    uint8_t entry, row, column;
};
// The list entries kept in the table, in the order they are written into it.
const Zuordnung kZuordnung[] = {
    {Spielfunktionen, 0, 2, 5},          {Spielfunktionen, 1, 10, 6},         {Spielfunktionen, 2, 11, 6},
    {Spielfunktionen, 14, 8, 6},         {Spielfunktionen, 15, 9, 6},         {Spielfunktionen, 16, 7, 5},
    {Spielfunktionen, 17, 8, 5},         {Spielfunktionen, 18, 15, 4},        {Spielfunktionen, 19, 16, 4},
    {Spielfunktionen, 20, 17, 4},        {Spielfunktionen, 21, 18, 4},        {Spielfunktionen, 22, 5, 5},
    {Optionen_Werte, 0, 10, 7},          {Optionen_Werte, 1, 0, 7},           {Optionen_Werte, 2, 7, 7},
    {Optionen_Werte, 3, 8, 7},           {Optionen_Werte, 4, 9, 7},           {Optionen_Werte, 5, 0, 8},
    {Optionen_Werte, 6, 1, 8},           {Optionen_Werte, 7, 2, 8},           {Optionen_Werte, 8, 3, 8},
    {Optionen_Werte, 9, 4, 8},           {Optionen_Werte, 10, 7, 8},          {Optionen_Werte, 11, 12, 8},
    {Optionen_Werte, 12, 14, 8},         {Optionen_Fernsehbericht, 0, 1, 6},  {Optionen_Fernsehbericht, 1, 2, 6},
    {Optionen_Fernsehbericht, 2, 3, 6},  {Optionen_Fernsehbericht, 3, 4, 6},  {Optionen_Fernsehbericht, 4, 5, 6},
    {Optionen_Fernsehbericht, 5, 6, 6},  {Optionen_Fernsehbericht, 6, 7, 6},  {Optionen_Modus, 0, 4, 4},
    {Optionen_Modus, 1, 5, 4},           {Optionen_Modus, 2, 10, 4},          {Optionen_Modus, 3, 11, 4},
    {Optionen_Modus, 4, 12, 4},          {Optionen_Modus, 5, 13, 4},
};

// The list holds the substitutions as shown, 2-5; the table the slider position.
constexpr int32_t kWechsel_Versatz = 2;
bool ist_wechsel(const Zuordnung& z) { return z.list == Optionen_Werte && z.entry == 3; }

// Highest slider positions, not list values: entry 3 allows 0 to 3 here, which is 2 to 5 in the
// list.
constexpr int32_t kWerte_Maximum[13] = {6, 9, 9, 3, 5, 200, 200, 200, 200, 200, 200, 200, 200};

constexpr int32_t kHalle_Erster_Tag = 90, kHalle_Letzter_Tag = 230;

// The eleven blocks of a settings file, in file order.
constexpr int32_t kSzenen_Block = 60;
// Null data marks the scene options, which need a conversion. gesund finds its blocks by fixed
// offsets, so a new size or order here has to be carried over there: the table starts at 30 + 12 +
// 12 + 35 + 16 + 16 + 4 + 400 + 60 = 585.
struct Block {
    void* data;
    int32_t size;
    bool handles;  ///< the running test sounds' handles: written, never read back
};
const Block kBlocks[] = {
    {Spielfunktionen, 30, false},
    {Optionen_Modus, 12, false},
    {Optionen_Fernsehbericht, 12, false},
    {Optionen_Sound, 35, false},
    {Test_Stimmen, 16, true},
    {Test_Samples, 16, true},
    {Sound_Lautstaerken, 4, false},
    {Einstellungen_Reserve, 400, false},
    {nullptr, kSzenen_Block, false},  // Szenen_Optionen and 8 zero bytes
    {Einstellungen, 180, false},
    {Optionen_Werte, 13, false},
};

// Goes byte by byte, lowest first, so the machine's own byte order plays no part: 258 becomes 2,
// 1, 0, 0.
void put32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}
// The top byte is made unsigned before its shift; as an int, 128 or more would run into the sign
// bit.
int32_t get32(const uint8_t* p) { return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// The bytes of a block as the file holds them (little-endian words).
void block_bytes(const Block& b, uint8_t* out) {
    if (!b.data) {
        // Thirteen words fill 52 of the 60 bytes; clearing first gives the last 8 their zeros.
        std::memset(out, 0, size_t(b.size));
        for (int i = 0; i < 13; ++i) put32(out + 4 * i, Szenen_Optionen[i]);
    } else if (b.data == Test_Stimmen || b.data == Test_Samples) {
        for (int i = 0; i < 4; ++i) put32(out + 4 * i, static_cast<const int32_t*>(b.data)[i]);
    } else {
        std::memcpy(out, b.data, size_t(b.size));
    }
}

// The lock bit is masked off: 0x81 counts as 1 and passes, 2 does not.
bool flag(uint8_t v) { return (v & 0x7F) <= 1; }
bool flags(const uint8_t* p, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (!flag(p[i])) return false;
    return true;
}

// A file's content is taken only when every block holds what the screens could have set.
bool gesund(const uint8_t* file) {
    const uint8_t* funktionen = file;
    const uint8_t* szenen = file + 525;
    const uint8_t* tabelle = file + 585;
    const uint8_t* werte = file + 765;
    if (!flags(funktionen, 30) || !flags(file + 30, 12) || !flags(file + 42, 12) || !flags(file + 54, 35)) return false;
    // Exactly one of entries 6, 7 and 8 is on, so the other two add up to 2; the start values 1,
    // 1, 0 pass.
    if ((funktionen[6] & 0x7F) + (funktionen[7] & 0x7F) + (funktionen[8] & 0x7F) != 2) return false;
    // 100 has to pass, since entry 3 starts there, although the sliders end at 99.
    for (int i = 0; i < 4; ++i)
        if (file[121 + i] > 100) return false;
    // The scene options form the groups 0-2, 3-5, 6-7 and 8-12, each with exactly one 1.
    const int groups[5] = {0, 3, 6, 8, 13};
    for (int g = 0; g < 4; ++g) {
        int chosen = 0;
        for (int o = groups[g]; o < groups[g + 1]; ++o) {
            const int32_t v = get32(szenen + 4 * o);
            if (v != 0 && v != 1) return false;
            chosen += v;
        }
        if (chosen != 1) return false;
    }
    for (int e = 0; e < 13; ++e) {
        // Checked as slider position: 1 gives -1 and 6 gives 4, both refused, while 2 to 5 pass.
        const int32_t held = werte[e] - (e == 3 ? kWechsel_Versatz : 0);
        if (held < 0 || held > kWerte_Maximum[e]) return false;
    }
    // Columns 0-6 are shown flags or options of up to 2, with the lock bit.
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 7; ++column)
            if ((tabelle[Einstellung(row, column)] & 0x7F) > 2) return false;
    return true;
}

}  // namespace

int32_t Optionen_Werte_Maximum(int32_t entry) {
    if (entry < 0 || entry >= 13) return 0;
    // This pins the slider at 0. gesund reads kWerte_Maximum itself, so the number of managers
    // does not decide whether a file is accepted.
    if (entry == 2 && Anzahl_Manager < 2) return 0;
    return kWerte_Maximum[entry];
}

void Einstellungen_Lesen() {
    Menue_Buttons_Freischalten(nullptr, 0);
    for (const Zuordnung& z : kZuordnung) {
        const uint8_t v = Einstellungen[Einstellung(z.row, z.column)];
        z.list[z.entry] = uint8_t(ist_wechsel(z) ? v + kWechsel_Versatz : v);
    }
}

void Einstellungen_Uebernehmen() {
    // The rules correct the lists and so have to stand before the loop that copies them into the
    // table.
    if (Anzahl_Manager < 2) Spielfunktionen[2] = 0;
    if (Spielmodus == 2) Spielfunktionen[20] = 0;
    // The table still holds the state in force. On days 90 to 230 a list entry of 1 against a
    // table entry of 0 is an attempt to switch off and goes back to 0; the opposite case goes back
    // to 1.
    if (Saison_Tag >= kHalle_Erster_Tag && Saison_Tag <= kHalle_Letzter_Tag) {
        const uint8_t halle = Einstellungen[Einstellung(16, 4)];
        if (Spielfunktionen[19] && !halle) {
            Meldung("Bis nach den Hallenturnieren ist das Deaktivieren nicht m\x94glich!");
            Spielfunktionen[19] = 0;
        } else if (!Spielfunktionen[19] && halle) {
            Meldung("Bis nach den Hallenturnieren ist ist das Aktivieren nicht m\x94glich!");
            Spielfunktionen[19] = 1;
        }
    }
    for (const Zuordnung& z : kZuordnung) {
        const uint8_t v = z.list[z.entry];
        Einstellungen[Einstellung(z.row, z.column)] = uint8_t(ist_wechsel(z) ? v - kWechsel_Versatz : v);
    }
    // The loop has just overwritten bit 7 with what the lists held, so the locks are set anew.
    Menue_Buttons_Freischalten(nullptr, 0);
    Auswechslungen_Max = Optionen_Werte[3];
}

bool Einstellungen_Datei_Schreiben(const char* path) {
    if (!path) return false;
    File_Handle f = fi_fopen(path, "wb+");
    if (!f) return false;
    bool ok = true;
    uint8_t bytes[400];
    for (const Block& b : kBlocks) {
        block_bytes(b, bytes);
        // The write stands before ok, so the remaining blocks are still written after one has
        // failed.
        ok = fi_fwrite(bytes, 1, b.size, f) == b.size && ok;
    }
    fi_fclose(f);
    return ok;
}

bool Einstellungen_Datei_Lesen(const char* path) {
    if (!path) return false;
    File_Handle f = fi_fopen(path, "rb");
    if (!f) return false;
    // One byte more than allowed: a longer file then yields 779 bytes and is refused instead of
    // being cut off unnoticed.
    uint8_t file[Einstellungen_Datei_Groesse + 1];
    const int32_t n = fi_fread(file, 1, sizeof file, f);
    fi_fclose(f);
    if (n != Einstellungen_Datei_Groesse || !gesund(file)) return false;
    int32_t at = 0;
    for (const Block& b : kBlocks) {
        const uint8_t* p = file + at;
        // Moves on before the skip below, or the blocks after the handles would be read from the
        // wrong place.
        at += b.size;
        if (b.handles) continue;
        if (!b.data) {
            for (int i = 0; i < 13; ++i) Szenen_Optionen[i] = get32(p + 4 * i);
        } else {
            std::memcpy(b.data, p, size_t(b.size));
        }
    }
    return true;
}

void Einstellungen_Speichern() {
    char name[16] = "einstell";
    if (ScreenRP) Set_Font(ScreenRP, Helv09, 17, 1);
    if (Background2RP) Set_Font(Background2RP, Helv09, 17, 1);
    // A cancelled entry writes nothing; a name that is no plain file name neither.
    if (!Text_Feld_Eingabe(270, 410, name, 8) || !Design_Name_Gueltig(name)) return;
    char file[24];
    // name holds at most 15 characters, so with the ending and the closing zero 20 of the 24 bytes
    // are enough.
    std::snprintf(file, sizeof file, "%s.est", name);
    // Applied before writing, so that the table and the lists in the file agree.
    Einstellungen_Uebernehmen();
    Einstellungen_Datei_Schreiben(Make_Path(file, 6));
}

void Einstellungen_Laden() {
    char chosen[300] = "";
    if (Datei_Laden_Dialog(148, 240, Make_Path("", 6), "*.est", chosen, sizeof chosen)) Einstellungen_Datei_Lesen(chosen);
    // Also runs after a cancelled dialog or a refused file; the lists are then applied as they
    // stand.
    Einstellungen_Uebernehmen();
}
