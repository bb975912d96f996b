// Pictures of the football game: a RastPort points to a BitMap whose pixels live in a
// virtual block of the memory pool. ScreenRP is the display, Back_RP its memory copy.
#pragma once

#include <cstdint>

struct Font;

struct BitMap {
    int32_t row_bytes;        ///< width times bytes per pixel
    int32_t height;           ///< rows
    int32_t width;            ///< pixels per row, also the row stride in pixels
    int32_t palette_colours;  ///< 0 when opened; 256 once a palette was loaded
    int32_t plane_handle;     ///< virtual block of the pixels
    int32_t palette_handle;   ///< virtual block of 256 RGB triples (0..63), -1 when none
    uint8_t* plane;           ///< pixels, valid while locked
    uint8_t* palette;         ///< palette triples, valid while locked
    uint8_t BitPlanes;        ///< 8, 15, 16 or 24; 1 marks a one-colour glyph sheet
    uint8_t Packed;           ///< always 0
};

struct RastPort {
    BitMap* bitmap;  ///< null marks a free pool record
    int32_t reserved;
    Font* font;         ///< current font of the text printer
    int32_t text_mode;  ///< text-printing mode word
};

/// One pool record: the marker "RP", the RastPort and its BitMap.
struct RP_Record {
    char marker[2];
    RastPort rp;
    BitMap bm;
};

extern RastPort* ScreenRP;
extern RastPort* Back_RP;

int Init_RP_Mem(int32_t count);
void Free_RP_Mem();
RP_Record* Get_RP_Record();
void Release_RP_Record(RP_Record* record);
RastPort* Open_RP(int32_t width, int32_t height, int32_t depth);
int Lock_RP(RastPort* rp);
void Unlock_RP(RastPort* rp);
RastPort* Open_Lock_RP(int32_t width, int32_t height, int32_t depth);
RastPort* Free_RP(RastPort* rp);
int Is_Locked(RastPort* rp);
int Init_Screen_RP();
void Free_Screen_RP();
void Dump_RP_Pool(int32_t minimum);

/// Bytes per pixel of a depth: (depth + 1) / 8.
inline int32_t Bytes_Per_Pixel(int32_t depth) {
    return (depth + 1) / 8;
}
/// The pool's size (0 before Init_RP_Mem).
int32_t RP_Pool_Size();
/// The pictures open now, in the pool and beyond it: what a screen leaves behind shows here.
int32_t RP_Open_Count();
