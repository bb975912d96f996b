// Shared routines (see common.h).
#include "platform/system/common.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "host/clock.h"
#include "league/spieldaten.h"
#include "platform/display/colours.h"
#include "platform/game_calls.h"
#include "platform/system/console.h"
#include "platform/system/memory.h"
#include "platform/system/program_error.h"

char Number_Buffer[64];
int32_t Currency_Factor = 1;
int32_t Currency_Divisor = 1;

uint8_t Date_Day = 0;
uint8_t Date_Month = 0;
uint16_t Date_Year = 0;
uint8_t Date_Weekday = 0;
uint8_t Feb_Days = 28;
uint8_t Month_Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
int32_t Time_Limit_Percent = -1;
uint8_t Old_Palette_Request = 0;
int32_t Colour_Scale_Base = 100;

namespace {

thread_local uint32_t runtime_state = 1;

void append(char* text, const char* s) {
    if (text) std::strcat(text, s);
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void sort_range(uint16_t* ids, uint32_t* v, int32_t count, bool asc) {
    while (count >= 2) {
        uint32_t pivot = v[count / 2];
        int32_t j = 0, i = count - 1;
        for (;;) {
            while (asc ? v[j] < pivot : v[j] > pivot) ++j;
            while (asc ? pivot < v[i] : pivot > v[i]) --i;
            if (j >= i) break;
            uint32_t t = v[j];
            v[j] = v[i];
            v[i] = t;
            uint16_t u = ids[j];
            ids[j] = ids[i];
            ids[i] = u;
            // Both scans move on past an exchange, so equal keys cannot hold them in place.
            ++j;
            --i;
        }
        // Recurse into the smaller part, loop over the larger one.
        if (j < count - j) {
            sort_range(ids, v, j, asc);
            ids += j;
            v += j;
            count -= j;
        } else {
            sort_range(ids + j, v + j, count - j, asc);
            count = j;
        }
    }
}

}  // namespace

char* Format_Digits(char* text, int32_t value, int32_t flags) {
    const int width = flags & 0x3F;
    const bool dots = !(flags & 0x40);
    int budget = (dots && width > 3) ? (width - 4) / 3 + 1 : 0;
    const bool negative = value < 0;
    int64_t v = negative ? -int64_t(value) : int64_t(value);
    char r[64];
    int pos = 0, ndots = 0;
    while (v > 0) {
        if (dots && (pos == 3 || pos == 7 || pos == 11)) {
            r[pos++] = '.';
            --budget;
            ++ndots;
        }
        r[pos++] = char('0' + v % 10);
        v /= 10;
    }
    while (pos < width + ndots - (negative ? 1 : 0) && pos < 60) {
        r[pos] = pos == 0 ? '0' : '%';
        ++pos;
    }
    while (budget-- > 0 && pos < 62) r[pos++] = ' ';
    if (negative) r[pos++] = '-';
    for (int k = 0; k < pos; ++k) Number_Buffer[k] = r[pos - 1 - k];
    Number_Buffer[pos] = 0;
    if (text) {
        if (flags & 0x80) text[0] = 0;
        std::strcat(text, Number_Buffer);
    }
    return Number_Buffer;
}

char* Format_Number(char* text, int32_t value, int32_t flags) {
    Format_Digits(text, value, flags);
    return Number_Buffer;
}

char* Format_Money_Scaled(char* text, int32_t value, int32_t flags) {
    int64_t scaled = int64_t(value) * Currency_Factor / (Currency_Divisor ? Currency_Divisor : 1);
    return Format_Digits(text, int32_t(scaled), flags);
}

char* Format_Money(char* text, int32_t value, int32_t flags, const char* suffix) {
    char* target = text ? text : Number_Buffer;
    if (flags & 0x100) {
        Format_Money_Scaled(text, value, flags & 0xFF);
        std::strcat(target, "  DM");
    } else {
        Format_Number(text, value, flags);
    }
    if (suffix && *suffix) std::strcat(target, suffix);
    return target;
}

int32_t Abs_Diff(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

int32_t Clamp_Int(int32_t* variable, int32_t lo, int32_t hi) {
    if (*variable < lo) *variable = lo;
    if (*variable > hi) *variable = hi;
    return *variable;
}
int16_t Clamp_Short(int16_t* variable, int16_t lo, int16_t hi) {
    if (*variable < lo) *variable = lo;
    if (*variable > hi) *variable = hi;
    return *variable;
}
int8_t Clamp_Byte(int8_t* variable, int8_t lo, int8_t hi) {
    if (*variable < lo) *variable = lo;
    if (*variable > hi) *variable = hi;
    return *variable;
}

void Swap_Byte(uint8_t* a, uint8_t* b) {
    uint8_t t = *a;
    *a = *b;
    *b = t;
}
void Swap_Word(uint16_t* a, uint16_t* b) {
    uint16_t t = *a;
    *a = *b;
    *b = t;
}
void Swap_Int(int32_t* a, int32_t* b) {
    int32_t t = *a;
    *a = *b;
    *b = t;
}
void Swap_Memory(void* a, void* b, int32_t n) {
    auto* p = static_cast<uint8_t*>(a);
    auto* q = static_cast<uint8_t*>(b);
    for (int32_t i = 0; i < n; ++i) Swap_Byte(p + i, q + i);
}
void Fill_Bytes(void* buffer, int32_t n, uint8_t value) {
    if (n > 0) std::memset(buffer, value, size_t(n));
}
void Fill_Words(void* buffer, int32_t n, uint16_t value) {
    auto* p = static_cast<uint8_t*>(buffer);
    for (int32_t i = 0; i < n; ++i) {
        p[2 * i] = uint8_t(value);
        p[2 * i + 1] = uint8_t(value >> 8);
    }
}
void Move_Bytes(const void* source, void* destination, int32_t n) {
    if (n > 0) std::memmove(destination, source, size_t(n));
}
void Move_Dwords(const void* source, void* destination, int32_t n) {
    if (n > 0) std::memmove(destination, source, size_t(n) * 4);
}
uint16_t Swap_Bytes16(uint16_t value, uint16_t* out) {
    uint16_t r = uint16_t(value >> 8 | value << 8);
    if (out) *out = r;
    return r;
}
uint32_t Swap_Bytes32(uint32_t value, uint16_t* out) {
    uint32_t r = (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
    if (out) {
        out[0] = uint16_t(r);
        out[1] = uint16_t(r >> 16);
    }
    return r;
}
int32_t Call_If_Set(int32_t (*routine)()) { return routine ? routine() : 0; }

char* Date_Text(uint32_t day, char* text, int with_weekday) {
    if (day == 0xFFFF) {
        append(text, "");
        return text;
    }
    // Days since 1 July 1998 on the real calendar: a February has 29 days exactly in the leap
    // years (2000, 2004, ...), never in others.
    int64_t d = int64_t(day) + 3;
    Date_Weekday = uint8_t((d % 7) + 2 > 6 ? (d % 7) + 2 - 7 : (d % 7) + 2);
    int year = 1998, month = 6;  // month index: July
    for (;;) {
        int season = leap(year + 1) ? 366 : 365;
        if (d < season) break;
        d -= season;
        ++year;
    }
    Feb_Days = leap(year + 1) ? 29 : 28;
    Month_Days[1] = Feb_Days;
    int y = year;
    while (d >= Month_Days[month]) {
        d -= Month_Days[month];
        if (++month == 12) {
            month = 0;
            ++y;
        }
    }
    Date_Day = uint8_t(d + 1);
    Date_Month = uint8_t(month + 1);
    Date_Year = uint16_t(y);
    if (text) {
        size_t start = std::strlen(text);
        if (with_weekday) {
            const char* name = Text_Tabelle ? Text_Tabelle[383 + Date_Weekday] : nullptr;
            append(text, name ? name : "");
            append(text, ",");
        }
        Format_Money(text, Date_Day, 2, ".");
        Format_Money(text, Date_Month, 2, ".");
        Format_Money(text, Date_Year, 4 | 0x40, "");
        for (char* c = text + start; *c; ++c)
            if (*c == '%') *c = '0';
    }
    return text;
}

void Runtime_Srand(uint32_t seed) { runtime_state = seed; }

// The C standard's sample generator, which the program's run-time library used.
int32_t Runtime_Rand() {
    runtime_state = runtime_state * 1103515245u + 12345u;
    return int32_t((runtime_state >> 16) & 0x7FFF);
}

int32_t Random_Range(int32_t lo, int32_t hi) {
    int64_t n = int64_t(hi) - lo + 1;
    if (n < 1) return lo;
    return int32_t(lo + n * Runtime_Rand() / 32768);
}

int32_t Random_Lcg(int32_t lo, int32_t hi) {
    Lcg_State = (16 * Lcg_State + 167) % 4000000;
    if (hi < lo) return lo;
    // In 64 bits: wide ranges (hundreds of thousands) would wrap a 32-bit product.
    const uint64_t product = uint64_t(int64_t(hi) - lo + 1) * Lcg_State;
    return lo + int32_t(product / 4000000);
}

int32_t Random_Stir() {
    int32_t count = Random_Range(100, 300);
    for (int32_t i = 0; i < count; ++i) Lcg_State = (16 * Lcg_State + 167) % 4000000;
    return count;
}

void Sort_By_Value(uint16_t* ids, uint32_t* values, int32_t count, uint8_t ascending) {
    if (!ids || !values) return;
    sort_range(ids, values, count, ascending != 0);
}

void Sort_Exchange(uint16_t* ids, uint32_t* values, int32_t count, int flag) {
    for (int32_t a = 0; a + 1 < count; ++a)
        for (int32_t b = a + 1; b < count; ++b)
            if (flag ? values[b] < values[a] : values[b] > values[a]) {
                std::swap(values[a], values[b]);
                std::swap(ids[a], ids[b]);
            }
}

void Shutdown(int) {
    Div_Trap_Remove();
    if (Spieler_Tabellen) {
        Free_Block(Spieler_Tabellen);
        Spieler_Tabellen = nullptr;
        Std_Printf("DIV-Errors : %d\n", static_cast<int>(Div_Trap_Count(0)));
    }
    Spieldaten_Freigeben();
}

int Time_Limit_Check(int redraw) {
    if (Turn_Time_Limit >= 200 || Turn_Start_Time == 0) return 0;
    const int64_t limit = int64_t(Turn_Time_Limit) * 60;
    const int64_t left = limit + int64_t(Turn_Start_Time) - int64_t(host::tickCount() / 1000);
    if (left < 1) return 1;
    const int32_t percent = int32_t(left * 100 / limit);
    if (percent != Time_Limit_Percent || redraw) {
        // The limit bar belongs to the old interface, whose drawing routines are empty.
        No_Op(percent);
        Time_Limit_Percent = percent;
    }
    return 0;
}

void No_Op(...) {}
intptr_t Return_Arg(intptr_t a, ...) { return a; }
bool Always_False(...) { return false; }
bool Always_True(...) { return true; }
int32_t Return_Minus1(...) { return -1; }
void* Return_Null(...) { return nullptr; }
int32_t Always_255(...) { return 255; }
int32_t Always_3(...) { return int32_t(Return_Arg(3)); }
int32_t Mask_Low_Byte(int32_t a, ...) { return a & ~0xFF; }
int32_t Set_Low_Byte(int32_t a, ...) { return a | 0xFF; }
int32_t Return_1_Low(int32_t a, ...) { return (a & ~0xFF) | 1; }
void Leer_Marke(int32_t, const char*) {}
RastPort* Bild_Uebergang_Leer(RastPort* picture, RastPort*, int32_t) { return picture; }
void Schnellaufruf_Pause() {}
void Schnellaufruf_Weiter() {}
namespace {
// The old interface's flag before the other matches; nothing reads it.
uint8_t andere_spiele_frei = 0;
}  // namespace
void Spiel_Hook_Leer() {
    andere_spiele_frei = 0;
    if (Einstellungen[9 * 0 + 5] == 0) No_Op(andere_spiele_frei);
}
uint8_t Old_Sound_Request = 0;
int32_t Settings_Answer(int32_t a, ...) {
    Old_Sound_Request = 0;
    return Spielfunktionen[5] ? 1 : a;
}

intptr_t Old_Palette_Set(const uint8_t* palette) {
    Old_Palette_Request = 2;
    return Return_Arg(reinterpret_cast<intptr_t>(palette ? palette : Palette_Copy));
}

int32_t Old_Text_Box(int32_t kind, int32_t x, int32_t y, const char* text) {
    const int32_t colour = kind ? 252 : 255;
    // Frame, background, text and flip of the old interface, all of them empty now.
    No_Op(x, y, colour);
    No_Op(x, y);
    No_Op(text, colour);
    No_Op();
    return colour;
}

void Colour_Scale(uint16_t* pixels, const uint16_t* mask, int32_t n, int32_t a) {
    if (!pixels || !mask || Colour_Scale_Base <= 0) return;
    auto scale = [a](int32_t c) {
        const int32_t v = (c * a + Colour_Scale_Base / 2) / Colour_Scale_Base;
        return v < 0 ? 0 : (v > 31 ? 31 : v);
    };
    for (int32_t i = 0; i < n; ++i) {
        if (!mask[i]) continue;
        const uint16_t p = pixels[i];
        pixels[i] = uint16_t(scale((p >> 10) & 31) << 10 | scale((p >> 5) & 31) << 5 | scale(p & 31));
    }
}
