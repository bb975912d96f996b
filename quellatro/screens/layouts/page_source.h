// The declarative sources of the management screens' layouts: per page group one list of
// records, each with its kind, name, rectangle at 640 x 480, sheet and frames of states 0, 1 and
// 2, colours, command, help topic and hover text. The 800 x 600 tables are the same sources
// scaled by five quarters; the art generator draws every sheet's frames from the same records,
// so a record's frame always exists at its size, and the hover and help texts of the ids come
// from the names.
#pragma once

#include <cstdint>

#include "screens/screen_layout.h"

/// How the art generator draws a record's frames.
enum class ArtLook : uint8_t {
    None,     ///< text, field, list: no frames
    Page,     ///< a paper page
    Spread,   ///< a frame of paper round a window onto the map
    Button,   ///< a brass push button naming its function
    Tab,      ///< a filing tab
    Box,      ///< a paper box with a rule (wage boxes, card panels)
    Clip,     ///< the money clip
    Digits,   ///< gold digits 0..9 and the glyphs "$", "+", "-" and "."
    Clipboard,
    Arrow,    ///< a small brass arrow button
    Frame,    ///< a border round a portrait, open inside
    Gauge,    ///< frames f .. f + 12: a bar filled by twelfths
    Pip,      ///< a full rating pip
    HalfPip,  ///< half a rating pip
    Purse,    ///< the purse beside a cash amount
    Light,    ///< the light over a lit map button
};

/// The frames a gauge record draws from: its frame + 0 .. + 12.
inline constexpr int kGaugeFrames = 13;

struct PageSourceRecord {
    LayoutKind kind;
    const char* name;
    int16_t x, y, width, height;  ///< at 640; a row's size follows from its kind and count
    uint8_t sheet = 0;
    uint8_t frame = 0, frameSelected = 0, frameDisabled = 0;
    uint8_t rowKind = 0, count = 0;
    int16_t command = 0, help = 0, hover = 0;
    uint8_t colours[6] = {};
    const char* text = nullptr;
    ArtLook look = ArtLook::None;
    /// A row's button names, separated by '|'; a button's own label where its name is not
    /// what it shows; a list box's or field's parameters below.
    const char* buttons = nullptr;
    uint16_t value = 0;
    uint8_t params[6] = {};
};

struct PageSource {
    const char* name;
    const PageSourceRecord* records;
    int count;
};

/// What a single element shows and its hover text names: its label, else its name.
inline const char* ElementLabel(const PageSourceRecord& r) {
    return r.kind != LayoutKind::Row && r.buttons ? r.buttons : r.name;
}

/// The source of a page group 0..20, or of the shared group (21).
const PageSource& GetPageSource(int group);
/// A 640 coordinate or size at 800.
inline int ScaleTo800(int v) { return v * 5 / 4; }
/// The layout kind's button size and step at 640: button i lies at (2 + i x stepX, 2 + i x stepY).
struct RowKindSource {
    int16_t buttonWidth, buttonHeight, stepX, stepY;
};
const RowKindSource& GetRowKindSource(int kind);
/// The size of a row's whole picture at a width.
void RowPictureSize(int kind, int count, int screenWidth, int* width, int* height);
/// The name of button i of a row record, or the record's name with the number.
const char* RowButtonName(const PageSourceRecord& record, int i, char* buffer, int size);
