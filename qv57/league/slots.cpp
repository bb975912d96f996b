// The slot folders, grafinfo.sav, saving into and loading from a slot, and the folder copy.
#include "league/slots.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/log.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "menus/zugschirm.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/kit/crests.h"

int32_t Aktueller_Slot = 0;
int32_t Erster_Slot_Sichtbar = 0;
char Letzter_Kommentar[81];
uint8_t Slot_Abgebrochen = 0;

namespace {

constexpr const char* kLeer = "Leeres Kommentarfeld";
constexpr int32_t kKein_Wappen = -4000;

void put32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> 8 * i);
}
int32_t get32(const uint8_t* p) { return int32_t(uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24); }

// One file through the copy buffer: 1 when copied, 0 when the source could not be opened, -1 when
// the destination could not be made or took fewer bytes than given (a full disk), which fails the
// copy, not the program.
int copy_file(const char* source, const char* destination) {
    File_Handle in = File_Open(source, 0);
    if (!in) return 0;
    // A destination that cannot be made leaves the copy short as well.
    File_Handle out = host::openFile(destination, host::OpenMode::CreateWrite).release();
    if (!out) {
        File_Close(in);
        return -1;
    }
    std::vector<uint8_t> buffer(220000);
    bool whole = true;
    for (;;) {
        const int32_t got = File_Read(in, buffer.data(), int32_t(buffer.size()));
        if (got > 0 && out->write(buffer.data(), size_t(got)) != size_t(got)) {
            whole = false;
            break;
        }
        if (got < int32_t(buffer.size())) break;
    }
    File_Close(out);
    File_Close(in);
    return whole ? 1 : -1;
}

// Copies a folder's entries into another folder, leaving out the names given; `failed` is set
// when a file could not be written whole.
uint8_t copy_folder(const std::string& from, const std::string& to, const std::vector<std::string>& skip,
                    int depth, bool& failed) {
    host::FileFinder finder;
    host::FindData entry;
    uint8_t copied = 0;
    // Slot folders hold a few levels at most; a deeper tree is not ours to follow.
    if (depth > 8 || !finder.findFirst(from + "\\*.*", entry)) return 0;
    do {
        if (entry.name == "." || entry.name == "..") continue;
        bool skipped = false;
        for (const std::string& s : skip) skipped |= host::wildcardMatch(s, entry.name);
        if (skipped) continue;
        const std::string source = from + "\\" + entry.name, target = to + "\\" + entry.name;
        if (entry.attributes & host::kAttrDirectory) {
            if (!host::isDirectory(target)) Make_Dir(target.c_str());
            copied |= copy_folder(source, target, {}, depth + 1, failed);
        } else {
            const int result = copy_file(source.c_str(), target.c_str());
            copied |= result > 0;
            failed |= result < 0;
        }
    } while (!failed && finder.findNext(entry));
    return copied;
}

// Removes every file of a folder and its subfolders, the folders themselves kept.
void empty_folder(const std::string& folder, int depth) {
    host::FileFinder finder;
    host::FindData entry;
    if (depth > 8 || !finder.findFirst(folder + "\\*.*", entry)) return;
    do {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string path = folder + "\\" + entry.name;
        if (entry.attributes & host::kAttrDirectory)
            empty_folder(path, depth + 1);
        else
            host::deleteFile(path);
    } while (finder.findNext(entry));
}

std::string folder_of_pattern(const char* pattern) {
    std::string p = pattern;
    const size_t cut = p.rfind('\\');
    return cut == std::string::npos ? std::string(".") : p.substr(0, cut);
}

std::string slot_folder(int32_t n) {
    char path[300];
    Slot_Pfad(path, n, "");
    std::string s = path;
    if (!s.empty() && s.back() == '\\') s.pop_back();
    return s;
}

}  // namespace

char* Slot_Pfad(char* buffer, int32_t n, const char* file_name) {
    char base[256];
    std::snprintf(base, sizeof base, "%s", Make_Path("spiel", 6));
    std::snprintf(buffer, 256, "%s%d\\%s", base, int(n), file_name ? file_name : "");
    return buffer;
}

char* Spielstand_Pfad(char* buffer, const char* file_name) { return Slot_Pfad(buffer, Aktueller_Slot, file_name); }

bool Slot_Info_Schreiben(const char* file, int32_t picture, const char* texts, const int32_t* crests) {
    uint8_t image[Slot_Info_Groesse] = {};
    put32(image, picture);
    std::memcpy(image + 4, texts, Slot_Text_Groesse);
    for (int k = 0; k < 4; ++k) put32(image + 324 + 4 * k, crests[k]);
    return host::writeFileAtomic(file, image, sizeof image);
}

bool Slot_Info_Lesen(const char* file, int32_t* picture, char* texts, int32_t* crests) {
    File_Handle f = File_Open(file, 0);
    if (!f) return false;
    uint8_t image[Slot_Info_Groesse] = {};
    const int32_t got = File_Read(f, image, Slot_Info_Groesse);
    File_Close(f);
    // The picture number is the manager's record byte: another value draws no picture.
    if (picture && got >= 4) *picture = get32(image) >= 0 && get32(image) <= 255 ? get32(image) : -1;
    if (texts && got >= 4 + Slot_Text_Groesse) {
        std::memcpy(texts, image + 4, Slot_Text_Groesse);
        // Each line keeps its closing zero, whatever the file held.
        for (int k = 0; k < 4; ++k) texts[80 * k + 79] = 0;
    }
    if (crests && got == Slot_Info_Groesse)
        for (int k = 0; k < 4; ++k) crests[k] = get32(image + 324 + 4 * k);
    return got == Slot_Info_Groesse;
}

bool Spielstand_Belegt(int32_t n) {
    char path[300];
    File_Handle f = File_Open(Slot_Pfad(path, n, "grafinfo.sav"), 0);
    if (!f) return false;
    File_Close(f);
    return true;
}

void Slot_Zeilen(int32_t n, char lines[4][96]) {
    for (int k = 0; k < 4; ++k) lines[k][0] = 0;
    char path[300], texts[Slot_Text_Groesse];
    if (!Slot_Info_Lesen(Slot_Pfad(path, n, "grafinfo.sav"), nullptr, texts, nullptr)) {
        std::snprintf(lines[0], 96, "@TZ0137Freier Speicherplatz Nr: %d", int(n + 1));
        return;
    }
    for (int k = 0; k < 4; ++k) std::snprintf(lines[k], 96, "@TZ0137%s", texts + 80 * k);
}

bool Spielstand_Sichern(int32_t n, int32_t ask_comment) {
    const int m = Aktueller_Manager < 5 ? Aktueller_Manager : 0;
    int32_t picture = Manager_Daten[m][MD::Bild];
    char texts[Slot_Text_Groesse] = {};
    std::snprintf(texts, 80, "%s", kLeer);
    const int32_t old = Aktueller_Slot;
    char path[300];
    if (!Speicher_Pruefen(0, Spielstand_Pfad(path, "game.97"))) return false;
    Slot_Info_Lesen(Spielstand_Pfad(path, "grafinfo.sav"), &picture, texts, nullptr);
    texts[79] = 0;
    picture = Manager_Daten[m][MD::Bild];
    char comment[81];
    std::snprintf(comment, sizeof comment, "%s", texts);
    if (!comment[0] && Letzter_Kommentar[0]) std::snprintf(comment, sizeof comment, "%s", Letzter_Kommentar);
    Slot_Abgebrochen = 0;
    if (ask_comment) {
        if (!Text_Feld_Eingabe(270, 84 + 60 * (n - Erster_Slot_Sichtbar), comment, 80)) {
            Slot_Abgebrochen = 1;
            return false;
        }
        std::snprintf(Letzter_Kommentar, sizeof Letzter_Kommentar, "%s", comment);
    }
    Show_Busy_Pointer();
    int32_t crests[4] = {kKein_Wappen, kKein_Wappen, kKein_Wappen, kKein_Wappen};
    for (int k = 0; k < Anzahl_Manager && k < 4; ++k) {
        int32_t flag = 0;
        const int32_t crest = Get_Wappen_Nr(Manager_Verein(k), &flag);
        crests[k] = flag ? crest | 0x1000000 : crest;
    }
    // The new slot's own files stay as they are until its game.97 is written; only then do the
    // old slot's side files follow the game.
    Aktueller_Slot = n;
    if (!Spielstand_Speichern(Spielstand_Pfad(path, "game.97"))) {
        Aktueller_Slot = old;
        Set_Pointer(StdPointer);
        return false;
    }
    bool failed = false;
    if (n != old) copy_folder(slot_folder(old), slot_folder(n), {"game.97", "grafinfo.sav"}, 0, failed);
    // A side file the disk had no room for fails the save: the new slot, its old game given up
    // already, is left empty rather than holding a game without all its files.
    if (failed) {
        empty_folder(slot_folder(n), 0);
        Aktueller_Slot = old;
        Set_Pointer(StdPointer);
        return false;
    }
    std::memset(texts, 0, sizeof texts);
    std::snprintf(texts, 80, "%s", Letzter_Kommentar[0] && !comment[0] ? Letzter_Kommentar : comment);
    Date_Text(Spieltag_Zaehler, texts + 80, 1);
    const uint16_t club = Manager_Verein(m);
    std::snprintf(texts + 160, 80, "%s", Team_Name_Text(club));
    if (club != Kein_Verein) std::snprintf(texts + 240, 80, "%s", Liga_Name[Get_Liga(club) % Anzahl_Ligen]);
    const bool written = Slot_Info_Schreiben(Spielstand_Pfad(path, "grafinfo.sav"), picture, texts, crests);
    Cache_Gueltig = 0;  // the slot screen is drawn afresh
    Set_Pointer(StdPointer);
    // Without its description the slot shows as free: the game stays with the slot it had.
    if (!written) {
        Aktueller_Slot = old;
        return false;
    }
    Spiel_Gesichert = 1;
    return true;
}

int32_t Spielstand_Slot_Laden(int32_t n, int16_t* day_words, uint8_t* day_bytes) {
    const int32_t old = Aktueller_Slot;
    Aktueller_Slot = n;
    Show_Busy_Pointer();
    char path[300];
    const int32_t result = Spielstand_Laden(Spielstand_Pfad(path, "game.97"), 0, day_words, day_bytes);
    if (result != 1) {
        Set_Pointer(StdPointer);
        Aktueller_Slot = old;
    } else {
        HOST_LOG("save", Debug, "slot %d loaded (day %u)", int(n), unsigned(Spieltag_Zaehler));
    }
    return result;
}

uint8_t Dateien_Kopieren(const char* source, const char* destination, int32_t flags, int32_t) {
    if (!source || !destination) return 0;
    bool failed = false;
    if (flags == 12) return copy_folder(folder_of_pattern(source), destination, {}, 0, failed);
    return copy_file(source, destination) > 0 ? 1 : 0;
}
