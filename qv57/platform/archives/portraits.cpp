// Player and manager portraits. sppic.bin holds entries of 40 x 46 5-6-5 pixels, entry n at
// n x 3680, without a header; a blank entry is all zeros.
#include "platform/archives/portraits.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/archives/arch_bytes.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/system/files.h"
#include "platform/display/kernels.h"
#include "platform/game_calls.h"
#include "platform/display/pcx.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

namespace {

// Stays open between portrait reads; Close_SpieKo_File must run before the file is changed.
File_Handle sppic = nullptr;
// Remembers a failed open, so that it is not tried again until Close_SpieKo_File clears the flag.
bool sppic_tried = false;

// Takes 6-bit components; red and blue lose their lowest bit, so (63, 63, 63) gives 31, 63, 31,
// which is 0xFFFF.
uint16_t to565(int r6, int g6, int b6) { return uint16_t((r6 >> 1) << 11 | g6 << 5 | (b6 >> 1)); }

// A picture of the screen's depth from a PCX picture (8-bit with its 0-63 palette, or 24-bit);
// no pixel becomes 0, so that it copies opaquely.
RastPort* to_screen(RastPort* pcx) {
    const BitMap& s = *pcx->bitmap;
    RastPort* out = Open_Lock_RP(s.width, s.height, Screen_Depth == 15 ? 15 : 16);
    if (!out) return nullptr;
    auto* dst = reinterpret_cast<uint16_t*>(out->bitmap->plane);
    // Walks the pixels as one run, so the rows of both pictures must follow each other without
    // padding.
    for (int32_t i = 0; i < s.width * s.height; ++i) {
        uint16_t c;
        if (s.BitPlanes == 8) {
            const uint8_t* p = s.palette + s.plane[i] * 3;
            c = to565(p[0] & 63, p[1] & 63, p[2] & 63);
        } else {
            const uint8_t* p = s.plane + i * 3;
            c = to565(p[0] >> 2, p[1] >> 2, p[2] >> 2);
        }
        if (Screen_Depth == 15) c = uint16_t(((c >> 1) & 0x7FE0) | (c & 0x1F));
        // Tested after the depth conversion, which can itself make a 0: 0x0020 has only green's
        // lowest bit and turns into 0 at 15 bits.
        dst[i] = c ? c : 1;
    }
    return out;
}

// A copy of `source` scaled to w x h, or the source itself when it already has that size.
RastPort* scaled(RastPort* source, int32_t w, int32_t h) {
    // Takes over `source`: it is either handed back or freed, even when no new picture can be
    // made. Callers may go on only with the result, which can be null.
    if (source->bitmap->width == w && source->bitmap->height == h) return source;
    RastPort* out = Open_Lock_RP(w, h, source->bitmap->BitPlanes);
    if (out) Blit_Scaled(source, out, w, h);
    Free_RP(source);
    return out;
}

bool open_sppic() {
    if (!sppic && !sppic_tried) {
        sppic_tried = true;
        sppic = fi_fopen(Make_Path("sppic.bin", 16), "rb");
    }
    return sppic != nullptr;
}

void read_entry(File_Handle f, int32_t n, uint8_t* out) {
    // Cleared first, so that whatever a short read does not fill stays zero and a missing entry
    // looks blank.
    std::memset(out, 0, SpieKo_Entry_Bytes);
    File_Seek(f, n * SpieKo_Entry_Bytes, 0);
    fi_fread(out, 1, SpieKo_Entry_Bytes, f);
}

// True for a picture of one single colour, whichever it is; an all-zero blank entry is the usual
// case.
bool all_equal(const uint8_t* px) {
    for (int32_t i = 2; i < SpieKo_Entry_Bytes; i += 2)
        if (px[i] != px[0] || px[i + 1] != px[1]) return false;
    return true;
}

int write_entry(const uint8_t* px565, int32_t n) {
    // Drops the reading handle and the failed-open flag, so that the next SpieKo opens the file
    // again after the change.
    Close_SpieKo_File();
    if (n < 0) return 0;
    File_Handle f = File_Open(Make_Path("sppic.bin", 16), 0);
    if (!f) return 0;
    int32_t here = File_Seek(f, 0, 2);
    int32_t size = File_Seek(f, here, 0);
    // Entries missing before n are appended blank first.
    int64_t want = int64_t(n) * SpieKo_Entry_Bytes;
    if (size < want) {
        static const uint8_t blank[SpieKo_Entry_Bytes] = {0};
        // Starts at the last whole entry, so a partial one at the end is blanked too. With 5000
        // bytes and n = 3, blanks go to 3680 and 7360, and the entry itself to 11040.
        File_Seek(f, size - size % SpieKo_Entry_Bytes, 0);
        for (int64_t at = size - size % SpieKo_Entry_Bytes; at < want; at += SpieKo_Entry_Bytes)
            File_Write(f, blank, SpieKo_Entry_Bytes);
    }
    File_Seek(f, n * SpieKo_Entry_Bytes, 0);
    File_Write(f, px565, SpieKo_Entry_Bytes);
    File_Close(f);
    return 1;
}

}  // namespace

RastPort* SpieKo(int32_t n) {
    if (Spielfunktionen[12]) return nullptr;
    if (open_sppic()) {
        RastPort* rp = Open_Lock_RP(SpieKo_Width, SpieKo_Height, 16);
        if (!rp) return nullptr;
        uint8_t* px = rp->bitmap->plane;
        read_entry(sppic, n < 0 ? 0 : n, px);
        // Only a blank entry from 2600 up is replaced, by one from 0 to 2598: 2600 shows entry 1.
        if (all_equal(px) && n >= SpieKo_Count) read_entry(sppic, n % (SpieKo_Count - 1), px);
        if (Screen_Depth == 15) {
            auto* w = reinterpret_cast<uint16_t*>(px);
            Line_565_To_555(w, w, SpieKo_Width * SpieKo_Height);
            rp->bitmap->BitPlanes = 15;
        }
        return rp;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%4d.pcx", n);
    // The number is padded with spaces, which become zeros: 7 gives "0007.pcx".
    for (char* c = name; *c; ++c)
        if (*c == ' ') *c = '0';
    if (RastPort* pcx = Load_PCX(Make_Path(name, 16), nullptr)) {
        RastPort* rp = to_screen(pcx);
        Free_RP(pcx);
        if (rp) return scaled(rp, SpieKo_Width, SpieKo_Height);
    }
    return Open_Lock_RP(SpieKo_Width, SpieKo_Height, Screen_Depth == 15 ? 15 : 16);
}

void Draw_SpieKo(int32_t player, RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!picture) return;
    const bool listed = Spieler_Bild_Nummern && player >= 0 && player < Spieler_Tabelle_Groesse;
    // Without a table, or for a player outside it, the player's index itself serves as portrait
    // number.
    int32_t number = listed ? Spieler_Bild_Nummern[player] : player;
    RastPort* face = SpieKo(number);
    if (!face) {
        Bar(picture, x, y, w, h, 31503);
        return;
    }
    // `face` now belongs to scaled, so only its result is drawn and freed.
    face = scaled(face, w, h);
    if (face) {
        Blit(face, 0, 0, w, h, picture, x, y);
        Free_RP(face);
    }
}

RastPort* Load_Manager_Bild(int32_t n) {
    char name[32];
    // File numbers start at 1: n = 0 loads m01.pcx, and a negative n loads m13.pcx.
    std::snprintf(name, sizeof name, "m%02d.pcx", n < 0 ? 13 : n + 1);
    RastPort* pcx = Load_PCX(Make_Path(name, 19), nullptr);
    if (!pcx) return nullptr;
    RastPort* rp = to_screen(pcx);
    Free_RP(pcx);
    return rp ? scaled(rp, 104, 112) : nullptr;
}

void Draw_Manager_Bild(int32_t n, RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!picture) return;
    RastPort* rp = Load_Manager_Bild(n);
    if (!rp) return;
    // Scales a second time, from 104 x 112 to the wanted size; without a picture the target is
    // left untouched.
    rp = scaled(rp, w, h);
    if (!rp) return;
    Blit(rp, 0, 0, w, h, picture, x, y);
    Free_RP(rp);
}

int Save_SpieKo(RastPort* picture, int32_t n) {
    // The exact size and two bytes per pixel are required because a whole entry is copied from the
    // plane below.
    if (!picture || picture->bitmap->width != SpieKo_Width || picture->bitmap->height != SpieKo_Height ||
        Bytes_Per_Pixel(picture->bitmap->BitPlanes) != 2)
        return 0;
    uint8_t px[SpieKo_Entry_Bytes];
    std::memcpy(px, picture->bitmap->plane, SpieKo_Entry_Bytes);
    // The archive holds 5-6-5 pixels; the conversion works on the copy, so the caller's picture
    // keeps its own format.
    if (picture->bitmap->BitPlanes == 15)
        for (int32_t i = 0; i < SpieKo_Entry_Bytes; i += 2) {
            uint16_t c = Get_LE16(px + i);
            Put_LE16(px + i, uint16_t(((c << 1) & 0xFFE0) | (c & 0x1F)));
        }
    return write_entry(px, n);
}

void Restore_SpieKo(int32_t n) {
    if (n < 0) return;
    File_Handle cd = fi_fopen(Make_Path("sppic.bin", 20), "rb");
    if (!cd) return;
    uint8_t px[SpieKo_Entry_Bytes];
    // An entry beyond the end of the source file arrives as zeros and is written as a blank one.
    read_entry(cd, n, px);
    fi_fclose(cd);
    write_entry(px, n);
}

void Close_SpieKo_File() {
    if (sppic) fi_fclose(sppic);
    sppic = nullptr;
    sppic_tried = false;
}
