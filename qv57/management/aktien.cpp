// The shares page: the price table with the chosen share's chart, buying within a twentieth of
// balance plus credit line, selling at today's price, the adviser and the ticker strip.
#include "management/aktien.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/finanz_menue.h"
#include "management/transfer_daten.h"
#include "management/ueberblick.h"
#include "match/interviews.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/display/sheets.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

int32_t Aktie_Gewaehlt = -1;
int32_t (*Finanz_Rechner)(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = Rechner_Eingabe;

namespace {

constexpr int32_t kWeiss = 0xFFFF, kGrund = 0x18C3, kTitel = 0x2124, kFeld = 0x2945, kLinie = 0x0010;
constexpr int32_t kW = 440, kH = 320, kBoxY = 18, kBoxH = 238, kZeileY = 44, kInfoY = 260;
constexpr int32_t kChartX = 258, kChartY = 22, kChartW = 178, kChartH = 200;
constexpr int32_t kTickerX = 6, kTickerY = 232, kTickerW = 424;
// The names of the twelve shares sit in two free runs of the text table.
constexpr int32_t kNameText[Aktien_Arten] = {1245, 1246, 1247, 1248, 1249, 1250,
                                             1251, 1252, 1256, 1257, 1258, 1259};

Button knoepfe[3] = {{"verkaufen", 130, 430, 1, 0, 0}, {"kaufen", 208, 430, 1, 0, 0}, {"Berater", 114, 354, 1, 0, 0}};

RastPort* fenster = nullptr;
RastPort* schrift = nullptr;  // picture 40, the 6 x 12 picture font
RastPort* hell = nullptr;     // its brightened copy for the chosen share
RastPort* karte = nullptr;    // the chart of 178 x 200
RastPort* rahmen[3] = {};     // border pictures 37-39
RastPort* grund = nullptr;    // background tile 45
RastPort* marke[2] = {};      // markers 43 and 44
RastPort* ticker = nullptr;
int32_t hover = -1;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
}
bool gueltig(int32_t share) {
    return share >= 0 && share < Aktien_Arten;
}
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : -1;
}
int32_t eng(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
void add32(int32_t m, int32_t offset, int64_t v) {
    Manager_I32_Setzen(m, offset, eng(Manager_I32(m, offset) + v));
}
int32_t anzeige(int64_t price) {
    return eng(price * Currency_Factor / std::max(Currency_Divisor, 1));
}

int32_t rechner(int32_t max) {
    char title[80] = "";
    Kontostand_Text(title);
    return Finanz_Rechner ? Finanz_Rechner(title, 0, max, -2, 1, 1, 0) : -1;
}

RastPort* bild(RastPort*& slot, int32_t n) {
    if (!slot) slot = Load_Gfx(n);
    return slot;
}

// Text in the picture font, transparent over the box.
void schrift_text(RastPort* rp, RastPort* sheet, const char* text, int32_t x, int32_t y) {
    if (sheet && text && *text)
        Print_Sheet_Text(sheet, 6, 12, 32, 0, 1, rp, text, x, y);
    else if (text && *text) {
        Set_Font(rp, Helv09, 16, 1);
        Print_Text(rp, text, x, y, kWeiss);
    }
}
void schrift_rechts(RastPort* rp, RastPort* sheet, const char* text, int32_t right, int32_t y) {
    schrift_text(rp, sheet, text, right - 6 * int32_t(std::strlen(text)), y);
}

void zeigen(int32_t y, int32_t h) {
    if (fenster && ScreenRP) Blit(fenster, 0, y, kW, h, ScreenRP, 100, 60 + y);
}

void info_zeile(const char* text) {
    if (!fenster) return;
    Bar(fenster, 0, kInfoY, kW, 16, kFeld);
    Set_Font(fenster, Helv09, 16, 1);
    if (text && *text) Print_Layout(fenster, text, 0, kInfoY + 2, kWeiss, nullptr);
    zeigen(kInfoY, 16);
}

// The chart picture of a share, drawn anew.
RastPort* karte_zeichnen(int32_t share) {
    if (!karte) karte = Open_Lock_RP(kChartW, kChartH, Screen_Depth);
    if (!karte) return nullptr;
    Bar(karte, 0, 0, kChartW, kChartH, 0xDEFB);
    for (int32_t y = 0; y < kChartH; y += 25) Bar(karte, 0, y, kChartW, 1, 0xB596);
    uint16_t prices[Aktien_Tage];
    for (int32_t i = 0; i < Aktien_Tage; ++i) prices[i] = uint16_t(Aktie_Tageskurs(share, i));
    Kurs_Grafik(karte, prices, Aktien_Tage);
    return karte;
}

void hell_machen() {
    if (hell || !bild(schrift, 40)) return;
    const int32_t w = schrift->bitmap->width, h = schrift->bitmap->height;
    hell = Open_Lock_RP(w, h, schrift->bitmap->BitPlanes);
    if (!hell) return;
    Blit(schrift, 0, 0, w, h, hell, 0, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (Get_Pixel(hell, x, y) >= 50000) Set_Pixel(hell, x, y, 0xFFFF);
}

void box_zeichnen(RastPort* rp) {
    if (bild(grund, 45)) {
        const int32_t tw = grund->bitmap->width, th = grund->bitmap->height;
        for (int32_t y = 0; y < kBoxH; y += th)
            for (int32_t x = 0; x < kW; x += tw)
                Blit(grund, 0, 0, std::min(tw, kW - x), std::min(th, kBoxH - y), rp, x, kBoxY + y);
    } else {
        Bar(rp, 0, kBoxY, kW, kBoxH, kFeld);
    }
    // Top and bottom edge (37), the sides and the divider (38), the two rules at the foot (39).
    RastPort* kante = bild(rahmen[0], 37);
    RastPort* seite = bild(rahmen[1], 38);
    RastPort* regel = bild(rahmen[2], 39);
    auto waag = [&](RastPort* p, int32_t y) {
        if (p)
            Blit(p, 0, 0, std::min(kW, p->bitmap->width), p->bitmap->height, rp, 0, y);
        else
            Bar(rp, 0, y, kW, 2, 0x8410);
    };
    auto senk = [&](int32_t x) {
        if (seite)
            Blit(seite, 0, 0, seite->bitmap->width, std::min(kBoxH, seite->bitmap->height), rp, x, kBoxY);
        else
            Bar(rp, x, kBoxY, 2, kBoxH, 0x8410);
    };
    waag(kante, kBoxY);
    waag(kante, kBoxY + kBoxH - (kante ? kante->bitmap->height : 2));
    senk(0);
    senk(kW - (seite ? seite->bitmap->width : 2));
    senk(256);
    waag(regel, kTickerY - 3);
    waag(regel, kTickerY + 13);
}

}  // namespace

const char* Aktie_Name(int32_t share) {
    return gueltig(share) ? Text(kNameText[share]) : "";
}
int32_t Aktie_Tageskurs(int32_t share, int32_t day) {
    if (!gueltig(share) || day < 0 || day >= Aktien_Tage) return 0;
    const uint8_t* p = Aktien[share] + AK::Verlauf + 2 * day;
    return p[0] | p[1] << 8;
}
uint32_t Aktie_Basiswert(int32_t share) {
    return gueltig(share) ? le32(Aktien[share] + AK::Kurs) : 0;
}
void Aktie_Bestand_Setzen(int32_t share, int32_t m, int32_t held) {
    if (gueltig(share) && m >= 0 && m < 4) put16(Aktien[share] + AK::Bestand + 2 * m, uint32_t(held));
}
void Aktie_Kaufkosten_Setzen(int32_t share, int32_t m, int32_t cost) {
    if (gueltig(share) && m >= 0 && m < 4) put32(Aktien[share] + 4 + 4 * m, uint32_t(cost));
}

int32_t Aktien_Kauflimit() {
    const int32_t m = manager(), k = Aktie_Gewaehlt, p = Aktie_Kurs(k);
    if (m < 0 || !gueltig(k) || p <= 0) return 0;
    Ueberblick_Berechnen();
    const int64_t money = int64_t(Manager_I32(m, MD::Kontostand)) + Manager_I32(m, MD::Kreditrahmen);
    int64_t limit = (money / 20 - Ueberblick.aktien_kaufsumme) / p;
    const int32_t held = Aktie_Bestand(k, m);
    if (held + limit > Aktien_Hoechstbestand) limit = Aktien_Hoechstbestand - held;
    return eng(limit);
}

int32_t Aktien_Kaufen(int32_t n) {
    const int32_t m = manager(), k = Aktie_Gewaehlt, p = Aktie_Kurs(k);
    if (m < 0 || !gueltig(k) || p <= 0) return 0;
    const int32_t limit = Aktien_Kauflimit();
    if (limit <= 0) {
        const int64_t money = int64_t(Manager_I32(m, MD::Kontostand)) + Manager_I32(m, MD::Kreditrahmen);
        if (money / p != 0) Meldung(Text(Aktien_Meldung_Voll));
        return 0;
    }
    if (n == 0) n = rechner(limit);
    if (n <= 0) return 0;
    // No more than the limit, so that holdings stay within 9,999.
    n = std::min(n, limit);
    int64_t cost = int64_t(p) * n;
    cost += cost * 15 / 1000;
    if (!Konto_Buchen(uint8_t(m), eng(cost), false)) return 0;
    Aktie_Bestand_Setzen(k, m, Aktie_Bestand(k, m) + n);
    add32(m, MD::Saldo_Referenz, -cost);
    Aktie_Kaufkosten_Setzen(k, m, eng(int64_t(Aktie_Kaufkosten(k, m)) + cost));
    return eng(cost);
}

int32_t Aktien_Verkaufen(int32_t n) {
    const int32_t m = manager(), k = Aktie_Gewaehlt;
    if (m < 0 || !gueltig(k)) return 0;
    const int32_t held = Aktie_Bestand(k, m);
    if (held <= 0) return 0;
    if (n == 0) n = rechner(held);
    if (n <= 0) return 0;
    n = std::min(n, held);
    const int64_t p = Aktie_Kurs(k);
    const int64_t a = uint32_t(Aktie_Kaufkosten(k, m)) / uint32_t(held);
    // The last share sold takes the rest of the purchase cost with it.
    Aktie_Kaufkosten_Setzen(k, m, n == held ? 0 : eng(Aktie_Kaufkosten(k, m) - n * a));
    if (p * n < a * n - 50000) Vereinsereignis_Eintragen(m, 43);
    Aktie_Bestand_Setzen(k, m, held - n);
    const int64_t proceeds = p * n;
    Konto_Buchen(uint8_t(m), eng(-proceeds), true);
    add32(m, MD::Saldo_Referenz, proceeds);
    return eng(proceeds);
}

int32_t Aktien_Beraterhonorar(int32_t share) {
    return 25 * Aktie_Kurs(share);
}

int32_t Aktien_Urteil() {
    const int32_t k = Aktie_Gewaehlt, m = manager();
    if (!gueltig(k)) return 2;
    const uint8_t* a = Aktien[k];
    int32_t v = a[AK::Trend_Tage] < 3 ? 0 : a[AK::Trend] - 1;
    const int32_t b = int32_t(Aktie_Basiswert(k) / 100), p = Aktie_Kurs(k);
    if (p < b - 5) ++v;
    if (p > b + 5) --v;
    if (p < b - 30) v = 2;
    if (p > b + 30) v = -2;
    v += 2;
    if (Random_Range(0, 2) == 0) v += Random_Range(0, 2) * 2 - 2;
    v = std::clamp(v, 0, 4);
    if (m >= 0) {
        const int32_t fee = Aktien_Beraterhonorar(k);
        Konto_Buchen(uint8_t(m), fee, true);
        add32(m, MV::Stat_Sonstige, fee);
    }
    return v;
}

const char* Aktien_Berater() {
    static char line[160];
    const int32_t v = Aktien_Urteil();
    std::snprintf(line, sizeof line, "@TL0004%s@TR0336%s", Aktie_Name(Aktie_Gewaehlt), Text(Aktien_Urteil_Text + v));
    return line;
}

void Kurs_Spanne(const uint16_t* prices, int32_t count, int32_t* lo_out, int32_t* hi_out) {
    int32_t lo = 0, hi = 0;
    if (prices && count > 0) {
        lo = *std::min_element(prices, prices + count);
        hi = *std::max_element(prices, prices + count);
    }
    while (hi - lo < 50) {
        ++hi;
        if (lo >= 11 && hi - (lo - 1) < 50) --lo;
    }
    *lo_out = lo, *hi_out = hi;
}

void Kurs_Grafik(RastPort* picture, const uint16_t* prices, int32_t count) {
    if (!picture || !picture->bitmap || !prices || count < 2) return;
    int32_t lo, hi;
    Kurs_Spanne(prices, count, &lo, &hi);
    // The line goes only over pixels lighter than a dark grey, so that frame and labels stay.
    int32_t limit = 4226;
    if (picture->bitmap->BitPlanes == 15) limit = (limit >> 1 & ~0x1F) | (limit & 0x1F);
    auto punkt = [&](int32_t x, int32_t y) {
        if (Get_Pixel(picture, x, y) > limit) Set_Pixel(picture, x, y, kLinie);
    };
    auto y_von = [&](int32_t price) { return 199 - (price - lo) * 199 / (hi - lo); };
    for (int32_t i = 0; i + 1 < count; ++i) {
        int32_t x0 = 1 + i * 174 / (count - 1), y0 = y_von(prices[i]);
        const int32_t x1 = 1 + (i + 1) * 174 / (count - 1), y1 = y_von(prices[i + 1]);
        const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int32_t err = dx + dy;
        for (;;) {
            punkt(x0, y0);
            if (x0 == x1 && y0 == y1) break;
            const int32_t e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
}

const char* Aktien_Ticker_Text() {
    static char text[Aktien_Arten * 40];
    text[0] = 0;
    size_t used = 0;
    for (int32_t k = 0; k < Aktien_Arten; ++k) {
        char name[6] = "";
        std::snprintf(name, sizeof name, "%s", Aktie_Name(k));
        const int32_t today = Aktie_Tageskurs(k, Aktien_Tage - 1), before = Aktie_Tageskurs(k, Aktien_Tage - 2);
        const char sign = today > before ? '+' : today < before ? '-' : '!';
        used += size_t(std::snprintf(text + used, sizeof text - used, " %s %d%c%d", name, anzeige(today), sign,
                                     anzeige(std::abs(today - before))));
        if (used >= sizeof text) break;
    }
    return text;
}

RastPort* Aktien_Ticker_Bild(const char* text) {
    const int32_t len = text ? int32_t(std::strlen(text)) : 0, w = kTickerW + 6 * len;
    RastPort* strip = Open_Lock_RP(w, 12, Screen_Depth);
    if (!strip) return nullptr;
    Bar(strip, 0, 0, w, 12, 0);
    RastPort* sheet = Load_Gfx(40);
    if (sheet && len) Print_Sheet_Text(sheet, 6, 12, 32, 0, 0, strip, text, 0, 0);
    if (sheet) Free_RP(sheet);
    // The text again from its end on, piece by piece, until the strip is full.
    for (int32_t x = 6 * len; len && x < w; x += 6 * len) Blit(strip, 0, 0, std::min(6 * len, w - x), 12, strip, x, 0);
    return strip;
}

void Aktien_Zeigen(RastPort* screen, RastPort*, int32_t with_ticker) {
    Trace_Name("Get_Tabelle_Aktien");
    const int32_t m = manager();
    if (!fenster) fenster = Open_Lock_RP(kW, kH, Screen_Depth);
    if (!fenster) return;
    Tabelle_Titel_Manager(nullptr);
    Bar(fenster, 0, 0, kW, kH, kGrund);
    Bar(fenster, 0, 0, kW, 16, kTitel);
    Set_Font(fenster, Helv09, 16, 1);
    Print_Layout(fenster, "@TZ0220Aktien", 0, 2, kWeiss, nullptr);
    box_zeichnen(fenster);
    if (gueltig(Aktie_Gewaehlt) && karte_zeichnen(Aktie_Gewaehlt))
        Blit(karte, 0, 0, kChartW, kChartH, fenster, kChartX, kChartY);
    RastPort* sheet = bild(schrift, 40);
    hell_machen();
    schrift_text(fenster, sheet, "Kurs", 106, 28);
    schrift_text(fenster, sheet, "Vortag", 140, 28);
    schrift_text(fenster, sheet, "Max", 190, 28);
    schrift_text(fenster, sheet, "Min", 230, 28);
    for (int32_t k = 0; k < Aktien_Arten; ++k) {
        const int32_t y = kZeileY + 14 * k;
        schrift_text(fenster, k == Aktie_Gewaehlt && hell ? hell : sheet, Aktie_Name(k), 20, y);
        int32_t high = 0, low = 2000;
        for (int32_t d = 0; d < Aktien_Tage; ++d) {
            high = std::max(high, Aktie_Tageskurs(k, d));
            low = std::min(low, Aktie_Tageskurs(k, d));
        }
        const int32_t column[4] = {Aktie_Tageskurs(k, Aktien_Tage - 1), Aktie_Tageskurs(k, Aktien_Tage - 2), high, low};
        const int32_t right[4] = {130, 170, 210, 250};
        for (int32_t c = 0; c < 4; ++c) {
            char number[24];
            std::snprintf(number, sizeof number, "%d", anzeige(column[c]));
            schrift_rechts(fenster, sheet, number, right[c], y);
        }
        const int32_t held = m >= 0 ? Aktie_Bestand(k, m) : 0;
        if (held > 0) {
            const uint32_t average = uint32_t(Aktie_Kaufkosten(k, m)) / uint32_t(held);
            const int32_t which = average < uint32_t(Aktie_Kurs(k)) ? 0 : 1;
            if (bild(marke[which], 43 + which))
                Blit_Transp(marke[which], 0, 0, marke[which]->bitmap->width, marke[which]->bitmap->height, fenster, 8,
                            y, 0);
            else
                Bar(fenster, 8, y + 2, 8, 8, which ? 0xF800 : 0x07E0);
        }
    }
    info_zeile("");
    Finanz_Titel_Zeile(fenster);
    if (screen && screen != ScreenRP) Blit(fenster, 0, 0, kW, kH, screen, 100, 60);
    zeigen(0, kH);
    if (ScreenRP) Draw_Pulldown(ScreenRP, knoepfe + 2, 1);
    if (screen && screen != ScreenRP) Draw_Pulldown(screen, knoepfe + 2, 1);
    if (with_ticker) {
        if (ticker) ticker = Free_RP(ticker);
        const char* text = Aktien_Ticker_Text();
        ticker = Aktien_Ticker_Bild(text);
        if (ticker)
            Anim_Set(ticker, 100 + kTickerX, 60 + kTickerY, kTickerW, 12, 6 * int32_t(std::strlen(text)), 1, 1, 1);
    }
}

int32_t Aktien_Zeile_Waehlen(int32_t* clicked) {
    if (clicked) *clicked = 0;
    const int32_t px = Get_Mouse_X(), py = Get_Mouse_Y() - 60 - kZeileY;
    if (px < 100 || px > 400 || py < 0 || py >= 14 * Aktien_Arten) return -1;
    if (Get_Buttons() == 1) {
        Wait_Release();
        if (clicked) *clicked = 1;
    }
    return py / 14;
}

const char* Aktien_Hover_Zeile(int32_t share, char* text, int32_t size) {
    text[0] = 0;
    if (!gueltig(share)) return text;
    char fee[48];
    Format_Money(fee, Aktien_Beraterhonorar(share), 0x180, "");
    int32_t used = std::snprintf(text, size_t(size), "@TL0004Berater kostet %s@TR0336", fee);
    const int32_t m = manager(), held = m >= 0 ? Aktie_Bestand(share, m) : 0;
    if (held > 0 && used < size) std::snprintf(text + used, size_t(size - used), "%d Aktien im Depot", held);
    return text;
}

void Aktien_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    Finanz_Seite_Rahmen(screen, buttons, 3, knoepfe, 2);
    hover = -1;
    Aktien_Zeigen(screen, BackgroundRP, 1);
}

void Aktien_Seite_Schritt(RastPort* screen) {
    const int32_t b = Pulldown_Select(screen, knoepfe, 3, 0, 0);
    if (b == 0 || b == 1) {
        knoepfe[b].selected = 0;
        if (b == 0)
            Aktien_Verkaufen(0);
        else
            Aktien_Kaufen(0);
        Aktien_Zeigen(screen, BackgroundRP, 0);
        return;
    }
    if (b == 2) {
        knoepfe[2].selected = 0;
        Wait_Vbl(1);
        info_zeile(Aktien_Berater());
        return;
    }
    int32_t clicked = 0;
    const int32_t k = Aktien_Zeile_Waehlen(&clicked);
    if (k >= 0 && clicked) {
        Aktie_Gewaehlt = k;
        hover = -1;
        Aktien_Zeigen(screen, BackgroundRP, 0);
        return;
    }
    if (k == hover) return;
    hover = k;
    Wait_Vbl(1);
    if (k < 0) {
        info_zeile("");
        return;
    }
    if (ScreenRP && karte_zeichnen(k)) Blit(karte, 0, 0, kChartW, kChartH, ScreenRP, 100 + kChartX, 60 + kChartY);
    char text[200];
    info_zeile(Aktien_Hover_Zeile(k, text, sizeof text));
}

void Aktien_Bilder_Freigeben() {
    if (ticker) {
        Anim_Stop(1);
        ticker = Free_RP(ticker);
    }
    for (RastPort** p : {&fenster, &schrift, &hell, &karte, &rahmen[0], &rahmen[1], &rahmen[2], &grund, &marke[0], &marke[1]})
        if (*p) *p = Free_RP(*p);
    hover = -1;
}
