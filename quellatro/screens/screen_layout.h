// The element records of the management screens and the layout tables that hold them: one
// table per page group and screen width (640, or 800 for both 800 and 1024), plus one table that
// is the same at every width. The tables are built once from the declarative page sources in
// layouts/, which also drive the generated art, so that every record's frame exists on its sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A picture or a button.
struct ScreenSpriteElement {
    int16_t x = 0, y = 0;
    uint8_t sheet = 0;
    uint8_t frame = 0;
    uint8_t frameSelected = 0;
    uint8_t frameDisabled = 0;
    int16_t command = 0;
    int16_t help = 0;
    int16_t hover = 0;
};

/// A text box; its size is also the size of the label's surface.
struct ScreenTextElement {
    int16_t x = 0, y = 0;
    uint16_t width = 0, height = 0;
    /// The pairs (colour, second colour) of states 0, 1 and 2.
    uint8_t colour = 0, colour2 = 0;
    uint8_t colourSelected = 0, colourSelected2 = 0;
    uint8_t colourDisabled = 0, colourDisabled2 = 0;
    uint16_t command = 0;
    int16_t help = 0;
    int16_t hover = 0;
    /// Fixed text of the pages' fixed labels; null elsewhere.
    const char* text = nullptr;
};

/// A column or row of buttons painted on one picture.
struct ScreenButtonRow {
    int16_t x = 0, y = 0;
    uint8_t kind = 0;  ///< 0..10: the row offset tables
    uint8_t sheet = 0;
    uint8_t frame = 0;
    uint8_t firstSelected = 0;
    uint8_t firstDisabled = 0;
    uint8_t count = 0;
    int16_t firstCommand = 0;
    int16_t firstHelp = 0;
    int16_t firstHover = 0;
};

struct ScreenTextFieldElement {
    int16_t x = 0, y = 0;
    uint16_t chars = 0;       ///< width in characters
    uint16_t pixelWidth = 0;  ///< field width in pixels
    uint8_t textColour = 0, background = 0, border = 0, borderWidth = 0;
};

/// A list box: the 16-bit value at record byte 4 and the six parameter bytes at 6..11.
struct ScreenListBoxElement {
    int16_t x = 0, y = 0;
    uint16_t value = 0;
    uint8_t params[6] = {};
};

/// A number drawn with digit sprites: the digits' element and the box it is centred in.
struct ScreenDigitBox {
    ScreenSpriteElement digits;
    int16_t x = 0, y = 0, width = 0, height = 0;
};

/// The page groups of the screens; each has one table per width.
enum ScreenPageGroup : int {
    kLayoutDesk,               ///< begin-week and help-pointer buttons, the page tabs
    kLayoutLieutenantsLeft,    ///< the roster page
    kLayoutLieutenantsRight,   ///< the right page's person boxes and pop-up rows
    kLayoutRoster,             ///< the roster's labels and faces
    kLayoutMap,                ///< the map spread and the map panels
    kLayoutSkillList,          ///< the clipboard of the skill lists
    kLayoutSkillRows,          ///< the skill list's rows
    kLayoutHire,               ///< the clipboard of the hire lists
    kLayoutHireRows,           ///< the hire list's rows
    kLayoutOrder,              ///< the order card
    kLayoutPicker,             ///< the target picker's clipboard
    kLayoutAccountantLeft,
    kLayoutAccountantRight,
    kLayoutLawyerLeft,
    kLayoutLawyerRight,
    kLayoutResources,
    kLayoutNews,
    kLayoutGraph,
    kLayoutSaveLoad,
    kLayoutDiplomacy,
    kLayoutPageBottom,  ///< the strip under the pages at 1024
    kLayoutGroupCount,  ///< 21
};

/// The table that is the same at every width: the money clip, placed relative to the clip.
inline constexpr int kLayoutSharedGroup = kLayoutGroupCount;

/// What a record of a page source is.
enum class LayoutKind : uint8_t { Sprite, Text, Row, Field, List, Digits };

/// One record's place in its table: the kind's own list and the index in it.
struct LayoutRef {
    LayoutKind kind;
    int index;
};

class ScreenLayout {
public:
    std::vector<ScreenSpriteElement> sprites;
    std::vector<ScreenTextElement> texts;
    std::vector<ScreenButtonRow> rows;
    std::vector<ScreenTextFieldElement> fields;
    std::vector<ScreenListBoxElement> lists;
    std::vector<ScreenDigitBox> digits;
    /// Every record's name, in source order, with its place.
    std::vector<std::pair<std::string, LayoutRef>> names;

    /// The record of that name; aborts on a name the source lacks (a program fault).
    const ScreenSpriteElement& Sprite(std::string_view name) const;
    const ScreenTextElement& Text(std::string_view name) const;
    const ScreenButtonRow& Row(std::string_view name) const;
    const ScreenTextFieldElement& Field(std::string_view name) const;
    const ScreenListBoxElement& List(std::string_view name) const;
    const ScreenDigitBox& Digits(std::string_view name) const;
    /// -1 when no record has the name.
    int Find(std::string_view name, LayoutKind kind) const;
};

/// The table of a page group for a screen width (640; 800 and 1024 share the 800 tables);
/// null at any other width. The shared group is the same at every width.
const ScreenLayout* GetScreenLayout(int group, int screenWidth);

/// The row offset tables of a layout kind at a width: button i of a row lies at
/// (x + x[i], y + y[i]).
inline constexpr int kMaxRowButtons = 12;
struct RowOffsets {
    int16_t x[kMaxRowButtons];
    int16_t y[kMaxRowButtons];
    int16_t buttonWidth, buttonHeight;
};
const RowOffsets& GetRowOffsets(int kind, int screenWidth);
inline constexpr int kRowKindCount = 13;
/// The target picker's categories of a mode that have a row of sub-choices ("Target page m c"):
/// 8, 7, none and 7.
inline constexpr int PickerPages(int mode) { return mode == 0 ? 8 : mode == 1 || mode == 3 ? 7 : 0; }
/// The right page's pop-up row `index` of choice 0 or 1 (kLayoutLieutenantsRight); null for none.
const char* PopupRowName(int choice, int index);
