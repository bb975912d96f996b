// The news ring and the news text files.
#include "league/news.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "platform/game_calls.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_error.h"
#include "platform/kit/crests.h"

int32_t News_Bezug_Spieler = -1;
int32_t News_Bezug_Verein = -1;
int32_t News_Bezug_Manager = -1;
uint32_t News_Ungelesen = 0;
uint16_t Start_News_Eintraege[3];

namespace {

uint8_t* entry(int index) { return News_Ring + News_Eintrag_Groesse * index; }

// Builds the value byte by byte, lowest first, so ring and files do not depend on the machine's
// byte order. The top byte is widened before shifting to stay out of the sign bit.
uint32_t get32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24; }
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> 8 * i);
}

char* file_path(char* buffer, int32_t index) {
    char name[24];
    std::snprintf(name, sizeof name, "news%d.nws", int(index));
    return Spielstand_Pfad(buffer, name);
}

constexpr const char* kStock_Headings[6] = {"UNGLAUBLICH!",     "DER HIT!",        "WAHNSINN!",
                                            "Das gibt's nicht!", "Die Sensation!", "Einmalig!"};

}  // namespace

uint32_t News_Empfaenger(int index) { return News_Ring ? get32(entry(index)) : 0; }
void News_Empfaenger_Setzen(int index, uint32_t mask) {
    if (News_Ring) put32(entry(index), mask);
}
uint32_t News_Behalten(int index) { return News_Ring ? get32(entry(index) + 4) : 0; }
void News_Behalten_Setzen(int index, uint32_t kept) {
    if (News_Ring) put32(entry(index) + 4, kept);
}
uint16_t News_Tag(int index) { return News_Ring ? uint16_t(entry(index)[8] << 8 | entry(index)[9]) : 0; }

uint16_t News_Platz_Freimachen(uint16_t* index) {
    uint16_t best = 0;
    uint32_t best_key = 0xFFFFFFFF;
    for (int i = 0; i < News_Anzahl; ++i) {
        // Kept items get 0xF0000 added, more than a day number can reach, so an unkept item of day
        // 200 goes before a kept one of day 3. Within each group the oldest goes first; if
        // everything is kept, the oldest kept item is given up.
        const uint32_t key = (News_Behalten(i) ? 0xF0000u : 0u) | News_Tag(i);
        if (key < best_key) {
            best_key = key;
            best = uint16_t(i);
        }
    }
    put32(entry(best), 0);
    if (index) *index = best;
    return best;
}

uint16_t News_Hinzufuegen(int32_t recipient, const char* text) {
    if (!News_Ring || Manager_Verein(0) == Kein_Verein) return 0;
    // A recipient mask of zero marks a free entry. Only when the ring is full is an old item
    // displaced.
    uint16_t index = 0;
    while (index < News_Anzahl && News_Empfaenger(index)) ++index;
    if (index == News_Anzahl) News_Platz_Freimachen(&index);
    uint32_t mask;
    if (recipient == -1) {
        const int n = std::clamp<int>(Anzahl_Manager, 0, 31);
        // Three managers give 0x80000007. With none, the shift by 32 would be undefined, hence the
        // separate zero.
        mask = (n ? 0xFFFFFFFFu >> (32 - n) : 0u) | 0x80000000u;
    } else if (recipient < 0) {
        mask = uint32_t(recipient);
    } else {
        mask = 1u << (recipient & 31);
    }
    uint8_t* e = entry(index);
    put32(e, mask);
    put32(e + 4, 0);
    const uint16_t day = uint16_t(std::min<uint32_t>(Spieltag_Zaehler, 0xFFFF));
    e[8] = uint8_t(day >> 8);
    e[9] = uint8_t(day);
    uint8_t kind = 0;
    int32_t value = 0;
    // Later references win: a club replaces a player, and a manager replaces both. They are reset
    // below so that the next item does not inherit the picture.
    if (News_Bezug_Spieler >= 0) kind = 2, value = News_Bezug_Spieler;
    if (News_Bezug_Verein >= 0) {
        int32_t flag = 0;
        const int32_t crest = Get_Wappen_Nr(News_Bezug_Verein, &flag);
        kind = 1, value = flag ? crest + Kein_Verein : crest;
    }
    if (News_Bezug_Manager >= 0 && News_Bezug_Manager < 5)
        kind = 3, value = Manager_Daten[News_Bezug_Manager][MD::Bild];
    const char* t = text ? text : "";
    News_Datei_Schreiben(index, t, int32_t(std::strlen(t)) + 1, kind, value);
    News_Bezug_Spieler = News_Bezug_Verein = News_Bezug_Manager = -1;
    News_Ungelesen |= mask;
    return index;
}

char* News_Text_Voranstellen(char* text, const char* heading) {
    const size_t t = std::strlen(text), h = std::strlen(heading);
    // The 2 stands for separator and closing zero. A text of 200 characters thus takes a heading
    // of up to 18.
    if (t + h + 2 > 220) {
        Program_Error(403);
        // The text keeps its own buffer's bound; a separator of its own makes it a headed text.
        if (t >= 2) text[1] = 1;
        return text;
    }
    // The ranges overlap, so memmove is needed; t + 1 carries the closing zero along.
    std::memmove(text + h + 1, text, t + 1);
    std::memcpy(text, heading, h);
    text[h] = 1;
    return text;
}

// Cuts the caller's buffer at the separator and moves the text pointer behind it, so repeated
// calls yield heading after heading. Without a separator, the length picks a stock heading: 20
// characters give number 2. That heading is a constant and must not be written to.
void News_Teil_Holen(char** text, char** part) {
    char* separator = std::strchr(*text, 1);
    if (!separator) {
        *part = const_cast<char*>(kStock_Headings[std::strlen(*text) % 6]);
        return;
    }
    *separator = 0;
    *part = *text;
    *text = separator + 1;
}

void News_Datei_Schreiben(int32_t index, const char* text, int32_t length, uint8_t kind, int32_t value) {
    char path[300];
    File_Handle f = File_Open(file_path(path, index), 1);
    if (!f) return;
    // The file starts with nine bytes: kind, four of value, four of length. News_Datei_Lesen
    // relies on this layout.
    uint8_t head[9] = {kind};
    put32(head + 1, uint32_t(value));
    put32(head + 5, uint32_t(length));
    File_Write(f, head, 9);
    File_Write(f, text, length);
    File_Close(f);
}

char* News_Datei_Lesen(int32_t index, uint8_t* kind, int32_t* length, int32_t* value) {
    char path[300];
    File_Handle f = File_Open(file_path(path, index), 0);
    if (!f) return nullptr;
    uint8_t head[9] = {};
    const int32_t got = File_Read(f, head, 9);
    // The value is handed out before the checks, so it may change even when null is returned; kind
    // and length are set only on success.
    if (value) *value = int32_t(get32(head + 1));
    const int32_t stored = int32_t(get32(head + 5));
    // The stored length is the file's word: it must fit the file and a news text's buffer.
    File_Seek(f, 0, 2);
    // The second seek's result is taken as the file size, the position the first one reached, and
    // leaves the file at byte 9, where the text begins.
    const int32_t size = File_Seek(f, 9, 0), rest = size >= 9 ? size - 9 : 0;
    const int32_t most = index >= News_Anzahl ? News_Bericht_Groesse : News_Text_Groesse;
    if (got != 9 || stored <= 0 || stored > rest || stored > most) {
        File_Close(f);
        return nullptr;
    }
    char* text = static_cast<char*>(Mem_Alloc(stored + 1, 1));
    if (!text) {
        File_Close(f);
        return nullptr;
    }
    const int32_t read = File_Read(f, text, stored);
    File_Close(f);
    // Ends the text where reading stopped; a failed read gives an empty text. The extra byte
    // allocated above holds the zero after a full read.
    text[std::clamp(read, 0, stored)] = 0;
    text[stored] = 0;
    if (kind) *kind = head[0];
    if (length) *length = stored;
    return text;
}

void Start_News_Senden(int32_t recipient) {
    const char* const headings[3] = {"Happy Birthday!", "Er war dabei!", "Jehooovaaa!"};
    for (int i = 0; i < 3; ++i) {
        char text[News_Text_Groesse] = {};
        std::snprintf(text, sizeof text, "%s", Text(1001 + i));
        News_Text_Voranstellen(text, headings[i]);
        // 255 becomes -1, the value News_Hinzufuegen takes for every human manager; other
        // recipients pass through unchanged.
        Start_News_Eintraege[i] = News_Hinzufuegen(recipient == 255 ? -1 : recipient, text);
    }
}
