// The page sources of the management screens, in 640 x 480 coordinates. The left page lies at
// (30, 12), the right page at (328, 12), both 282 x 456; the page tabs stand out at the outer
// edges and the begin-week button sits at the bottom right of the right page.
#include <cstdio>
#include <cstring>

#include "screens/layouts/page_source.h"

namespace {

using K = LayoutKind;
using A = ArtLook;

// Sheets, as the screen set numbers them.
enum : uint8_t {
    // The numbers follow from position alone: kLtLeft is 0, kLtLeft1 is 1, kLtRight is 2 and so on
    // up to kLawLeft1 at 10. A name put into the middle would shift each later sheet by one, and
    // every record that names those sheets would then carry another number, so a new sheet belongs
    // at the end.
    kLtLeft = 0, kLtLeft1, kLtRight, kLtRight1, kMap, kClip, kClip1, kOrder, kOrder1, kLawLeft, kLawLeft1,
    // This run goes from kLawRight at 11 to kGraph1 at 21. The enum is unscoped with uint8_t
    // beneath it, so a sheet passes straight into the uint8_t parameter of Pic, Btn, Row and Dig
    // without a cast.
    kLawRight, kLawRight1, kAccLeft, kAccLeft1, kAccRight, kRes, kRes1, kNews, kNews1, kGraph, kGraph1,
    // kClipC stands last, at 29, apart from the other clip sheets, so that the numbers before it
    // hold. The target picker and the placement chooser of the lieutenants' right page both draw
    // from it: the picker's frames run up to 148 and the chooser's start at 150.
    kSave, kSave1, kDipl, kDipl1, kClipB, kMoney, kBottom, kClipC,
};

// One-byte colour values. Txt puts ink, red and grey into its colour slots 0, 2 and 4, Fld uses
// ink for its text, and Lst uses ink, gold and grey among its parameters. Changing a value here
// therefore recolours the text boxes, fields and lists of all page groups together.
constexpr uint8_t kInk = 134, kRed = 176, kGrey = 174, kGold = 21;

// The base of the fixed pictures, and the starting point from which Btn and Dig make their
// records. Coordinates come in as plain int so the tables can write literals and sums such as kPY
// + kPH - kPickerY. The casts to int16_t drop higher bits without a warning, so results must stay
// within that range.
constexpr PageSourceRecord Pic(const char* n, int x, int y, int w, int h, uint8_t sheet, uint8_t frame, A look) {
    // The braces fill the first six members in the order PageSourceRecord declares them: kind,
    // name, x, y, width, height. Reordering those members would mix up the values of every helper
    // here. The members not named take their declared defaults, zero, null or ArtLook::None. The
    // casts are required, since braces refuse to narrow an int variable to int16_t.
    PageSourceRecord r{K::Sprite, n, int16_t(x), int16_t(y), int16_t(w), int16_t(h)};
    r.sheet = sheet;
    // All three states show the same frame, so selecting or disabling a plain picture changes
    // nothing on screen. For gauges and digits this number is the first of a longer run: the week
    // gauge at frame 1 takes 1 to 13, which is kGaugeFrames frames.
    r.frame = r.frameSelected = r.frameDisabled = frame;
    r.look = look;
    return r;
}

// A push button: frames f, f + 1 (selected), f + 2 (disabled).
constexpr PageSourceRecord Btn(const char* n, int x, int y, int w, int h, uint8_t sheet, uint8_t f, int cmd, int help,
                               int hover, A look = A::Button) {
    // The kind stays Sprite, as Pic sets it. A button differs from a picture by its command, its
    // two further frames and its look, not by its kind, so code that walks the records can't find
    // buttons by asking for another LayoutKind.
    PageSourceRecord r = Pic(n, x, y, w, h, sheet, f, look);
    // The three state frames must lie next to each other on the sheet. The begin-week button
    // starts at 10, so it shows 10, 11 when selected and 12 when disabled, and the help pointer on
    // the same sheet starts at 13. A new button needs three frames in a row that no other picture
    // takes.
    r.frameSelected = uint8_t(f + 1);
    // The sum is an int and is cut to one byte, so a start above 253 would wrap round to frame 0
    // or 1. The tables stay well below: their highest run, the row "Target page 1 6", ends at 198.
    r.frameDisabled = uint8_t(f + 2);
    // Command numbers have meaning within a page group and not across all of them. Command 103 is
    // "Team" on the lieutenants' page, "Hire" on the accountant's and "Manpower graph" is 107
    // among the reports, where 107 closes a card for the lieutenants. Whoever handles a command
    // has to know which group it came from.
    r.command = int16_t(cmd);
    r.help = int16_t(help);
    // Help and hover are separate numbers since they can differ: the help pointer has help 2 but
    // hover 108. Most other buttons pass the same number twice. Zero equals the record's default,
    // so a button such as "Close" with 0, 0 carries the same values as a record that sets neither.
    r.hover = int16_t(hover);
    return r;
}

// A button row: its picture is frame f, button i selected f + 1 + i, disabled f + 1 + count + i.
/// A button whose picture and hover text read differently from its name.
constexpr PageSourceRecord Labelled(PageSourceRecord r, const char* label) {
    // The record comes in by value and a changed copy goes back, so a call can wrap Btn inside a
    // table. ElementLabel then returns this label instead of the name: "Equipment" shows
    // "Information" while its name stays "Equipment". The pointer is stored, not the characters,
    // so the label must outlive the record, as a literal does. On a Row the same field holds the
    // list of button names and would be overwritten.
    r.buttons = label;
    return r;
}
// A row of n buttons takes 2n + 1 frames in one run. "Right tabs" starts at 1 with four buttons:
// the picture is 1, the selected buttons are 2 to 5, the disabled ones 6 to 9, and the begin-week
// button follows at 10. Adding a button moves the disabled frames and lengthens the run by two, so
// the frame numbers of whatever follows on that sheet must move too.
constexpr PageSourceRecord Row(const char* n, int x, int y, int kind, uint8_t sheet, uint8_t f, int count, int cmd,
                               int help, int hover, const char* buttons, A look = A::Tab) {
    // Width and height stay 0 here because RowPictureSize works them out from the kind and the
    // count. Code that needs a row's rectangle has to ask that function; reading the record's own
    // size gives an empty one.
    PageSourceRecord r{K::Row, n, int16_t(x), int16_t(y), 0, 0};
    r.sheet = sheet;
    r.frame = f;
    // For a row this is the first frame of a run, to which the button's index is added, while for
    // a button it is the one frame itself. The same holds for frameDisabled on the next line.
    r.frameSelected = uint8_t(f + 1);
    // The disabled run starts behind the selected one, so it depends on the count. "Roster tabs"
    // starts at 10 with eight buttons: selected 11 to 18, disabled 19 to 26, and "Sack" begins at
    // 27. A wrong count would make disabled buttons show selected pictures or those of the next
    // record.
    r.frameDisabled = uint8_t(f + 1 + count);
    // An index into kRowKinds, which gives the button size, the step and with it the direction. It
    // has to be 0 to 12, and nothing here checks it. Kinds with a stepX of 0 stack their buttons
    // downwards, kinds with a stepY of 0 set them side by side.
    r.rowKind = uint8_t(kind);
    r.count = uint8_t(count);
    // The command of the first button. The tables leave room for one number per button: "Left
    // tabs" has 700 and four buttons, and "Right tabs" goes on at 704. The six lawyer tabs at 719
    // reach 724 in the same way. Lengthening a row can therefore run into the commands of its
    // neighbour.
    r.command = int16_t(cmd);
    // Help and hover are starting numbers as well. The left tabs have 100 and the right tabs 104,
    // four further on, one for each button between.
    r.help = int16_t(help);
    r.hover = int16_t(hover);
    // The names are split later by RowButtonName. Their number need not equal the count: with
    // fewer names the missing ones fall back to the record's name and a number, and with more the
    // rest goes unread. "Target page 0 2" has one button and a list of eight names, of which just
    // "1" is used.
    r.buttons = buttons;
    r.look = look;
    return r;
}

// A text box in ink on the paper: red when selected, grey when disabled.
constexpr PageSourceRecord Txt(const char* n, int x, int y, int w, int h, int cmd = 0, int help = 0, int hover = 0,
                               const char* text = nullptr) {
    // The kind is Text and the look stays ArtLook::None, so no frames are drawn for it and sheet
    // and frame remain 0. The rectangle is what places it, and a text box with a command is at the
    // same time an area to click, as the follower names and the save slots are.
    PageSourceRecord r{K::Text, n, int16_t(x), int16_t(y), int16_t(w), int16_t(h)};
    // Of the six colour slots the even ones are set here, one for each of the three states. The
    // odd ones keep the 0 they get from the record's default.
    r.colours[0] = kInk;
    r.colours[2] = kRed;
    r.colours[4] = kGrey;
    r.command = int16_t(cmd);
    r.help = int16_t(help);
    r.hover = int16_t(hover);
    // Null for the text boxes whose words are not known in advance, such as names and amounts. In
    // these tables a text is given through Fixed and nowhere else.
    r.text = text;
    return r;
}

// A fixed label: its own text, in gold when it heads a box.
constexpr PageSourceRecord Fixed(const char* n, int x, int y, int w, int h, const char* text) {
    // The zeros mean that a label has no command, help or hover text. Everything else comes from
    // Txt, including its three colours, so a change to Txt changes the labels with it. It spares
    // the tables from writing three zeros before each text.
    return Txt(n, x, y, w, h, 0, 0, 0, text);
}

// The length in characters and the width in pixels are given apart, and neither is worked out from
// the other. They have to be chosen together: "Team name" allows 15 characters in 160 pixels from
// x 116, which ends at 276, short of the roster tabs at 288. Raising the one without the other
// risks text wider than its box.
constexpr PageSourceRecord Fld(const char* n, int x, int y, int chars, int px) {
    // Fields have a fixed height of 14, the height most one-line text boxes use. The literal needs
    // no cast, since the language lets a constant that fits be narrowed in braces, unlike the
    // variables before it.
    PageSourceRecord r{K::Field, n, int16_t(x), int16_t(y), int16_t(px), 14};
    r.value = uint16_t(chars);
    // The meaning of params depends on the kind. Entries 0 to 2 are text, background and border
    // both here and in Lst, but entry 3 is the border width here and the thumb colour there. Code
    // that reads params must look at the kind first.
    r.params[0] = kInk;   // text
    r.params[1] = 253;    // background
    r.params[2] = 247;    // border
    r.params[3] = 1;      // border width
    return r;
}

// Width is free, but the height follows from the rows at 14 pixels each, so the two can't
// disagree. "Target list" with 6 rows is 84 high and reaches from 262 to 346, exactly over the
// first six target lines, which are also 14 apart. The list and those lines share the space and
// are not meant to be seen together.
constexpr PageSourceRecord Lst(const char* n, int x, int y, int w, int rows) {
    PageSourceRecord r{K::List, n, int16_t(x), int16_t(y), int16_t(w), int16_t(rows * 14)};
    // The number of rows in sight, not of entries held. It has to match the 14 pixels per row used
    // for the height above; changing that row height means changing it there and nowhere in the
    // tables.
    r.value = uint16_t(rows);  // visible rows
    r.params[0] = kInk;        // text
    r.params[1] = 253;         // background
    r.params[2] = 247;         // border
    r.params[3] = kGold;       // thumb
    r.params[4] = kGrey;       // spare
    // The border width sits in the last of the six entries, because entry 3, where Fld keeps it,
    // holds the thumb colour. There is no entry left for a further list setting without enlarging
    // the array.
    r.params[5] = 1;           // border width
    return r;
}

// Digits: frames f .. f + 13 at the glyph size; the record's size is the box they centre in.
constexpr PageSourceRecord Dig(const char* n, int x, int y, int w, int h, uint8_t sheet, uint8_t f) {
    // One run of fourteen glyph frames can serve many boxes, since the box size is independent of
    // the glyph size. "Cash", "Slot number", "Equipment count" and "Order count" all start at
    // frame 98 of one sheet with boxes of 120, 40, 56 and 56 pixels. The run is 98 to 111, and the
    // portrait frame follows at 112.
    PageSourceRecord r = Pic(n, x, y, w, h, sheet, f, A::Digits);
    // Pic has set Sprite, so the kind is replaced afterwards. Left as Sprite, the record would
    // read as a single picture of frame f stretched over the whole box instead of a number made of
    // glyphs.
    r.kind = K::Digits;
    return r;
}

// Left and right pages.
constexpr int kLX = 30, kRX = 328, kPY = 12, kPW = 282, kPH = 456;

// Group 0, the parts that belong to the desk rather than to one page. Both tab rows are 26 wide:
// the left one spans 4 to 30 and meets the left page at kLX, the right one starts at 610, where
// the right page ends. The frames start at 1 because frame 0 of both sheets is the paper of the
// lieutenants' pages in the next two tables, so a sheet's frame numbers have to be kept apart
// across groups, not just within one.
const PageSourceRecord kDesk[] = {
    Row("Left tabs", 4, 40, 0, kLtLeft, 1, 4, 700, 100, 100, "Lieutenants|Accountant|Lawyer|Diplomacy"),
    Row("Right tabs", 610, 40, 1, kLtRight, 1, 4, 704, 104, 104, "Newspaper|Reports|Map|Options"),
    Btn("Begin the working week", 516, 438, 84, 22, kLtRight, 10, 400, 109, 109),
    Btn("Help pointer", 578, 18, 24, 20, kLtRight, 13, 438, 2, 108),
};

// Many records share a place because they are shown in turn, so overlapping rectangles here are
// intended. The detail box has two sets of lines at x 46: the wide one is 228 across, the narrow
// one 150, which ends at 196 and leaves room for the portrait at 208. The tab gauges follow the
// roster tabs: they start at 44, four below the row, and repeat its step of 28. Moving the row or
// changing step 28 of kind 2 means moving all eight gauges.
const PageSourceRecord kLieutenantsLeft[] = {
    Pic("Lieutenants page", kLX, kPY, kPW, kPH, kLtLeft, 0, A::Page),
    Pic("Team panel", 40, 196, 240, 152, kLtLeft1, 0, A::Box),
    Row("Roster tabs", 288, 40, 2, kLtLeft, 10, 8, 709, 132, 132, "1|2|3|4|5|6|7|8"),
    Btn("Sack", 42, 152, 64, 18, kLtLeft, 27, 101, 118, 118),
    Btn("Kill", 110, 152, 64, 18, kLtLeft, 30, 102, 119, 119),
    Btn("Team", 178, 152, 64, 18, kLtLeft, 33, 103, 120, 120),
    Btn("Demote", 42, 174, 64, 18, kLtLeft, 36, 104, 121, 121),
    Btn("Wage", 110, 174, 64, 18, kLtLeft, 39, 106, 123, 123),
    Btn("Close", 246, 174, 34, 18, kLtLeft, 42, 107, 0, 0),
    Btn("Release", 42, 376, 56, 18, kLtLeft, 45, 108, 126, 126),
    Btn("Follower sack", 102, 376, 56, 18, kLtLeft, 48, 109, 127, 127),
    Btn("Follower kill", 162, 376, 56, 18, kLtLeft, 51, 110, 128, 128),
    Btn("Promote", 222, 376, 56, 18, kLtLeft, 54, 111, 129, 129),
    Btn("Follower wage", 222, 354, 56, 18, kLtLeft, 57, 112, 130, 130),
    Btn("Target", 42, 400, 56, 18, kLtLeft, 60, 230, 114, 114),
    Labelled(Btn("Equipment", 102, 400, 76, 18, kLtLeft, 63, 118, 145, 145), "Information"),
    Btn("Orders", 182, 400, 76, 18, kLtLeft, 66, 119, 146, 146),
    Row("Equipment list", 186, 196, 5, kLtLeft, 69, 6, 719, 147, 147,
        "Orders|Events|Departures|Gang events|Targets|Hire", A::Button),
    Row("Order groups", 40, 352, 10, kLtLeft, 82, 4, 729, 153, 153, "Business|Street|Pressure|Violence", A::Button),
    Row("Order buttons", 42, 422, 9, kLtLeft, 91, 3, 739, 399, 399, "Members|Vehicles|Equipment", A::Button),
    Dig("Cash", 168, 444, 120, 18, kLtLeft, 98),
    Pic("Lieutenant portrait frame", 40, 62, 68, 68, kLtLeft, 112, A::Box),
    // Fifteen wide letters keep the field off the roster tabs.
    Fld("Team name", 116, 130, 15, 160),
    Pic("Week gauge", 240, 62, 40, 60, kLtLeft1, 1, A::Gauge),
    // The lieutenant's card and the numbers beside it.
    Pic("Lieutenant portrait border", 40, 62, 68, 68, kLtLeft1, 21, A::Frame),
    Pic("Lieutenant wage frame", 114, 112, 122, 18, kLtLeft1, 50, A::Box),
    Dig("Slot number", 240, 38, 40, 22, kLtLeft, 98),
    Dig("Equipment count", 116, 44, 56, 18, kLtLeft, 98),
    Dig("Order count", 176, 44, 56, 18, kLtLeft, 98),
    Pic("Tab gauge 1", 305, 44, 4, 22, kLtLeft1, 30, A::Gauge),
    Pic("Tab gauge 2", 305, 72, 4, 22, kLtLeft1, 30, A::Gauge),
    Pic("Tab gauge 3", 305, 100, 4, 22, kLtLeft1, 30, A::Gauge),
    Pic("Tab gauge 4", 305, 128, 4, 22, kLtLeft1, 30, A::Gauge),
    Pic("Tab gauge 5", 305, 156, 4, 22, kLtLeft1, 30, A::Gauge),
    Pic("Tab gauge 6", 305, 184, 4, 22, kLtLeft1, 30, A::Gauge),
    Pic("Tab gauge 7", 305, 212, 4, 22, kLtLeft1, 30, A::Gauge),
    Pic("Tab gauge 8", 305, 240, 4, 22, kLtLeft1, 30, A::Gauge),
    // The follower card over the team panel.
    Pic("Follower card", 36, 192, 248, 160, kLtLeft1, 51, A::Box),
    Pic("Follower portrait border", 40, 200, 68, 68, kLtLeft1, 21, A::Frame),
    Pic("Follower wage frame", 114, 248, 122, 18, kLtLeft1, 52, A::Box),
    Pic("Follower marker 1", 92, 202, 14, 14, kLtLeft1, 53, A::Box),
    Pic("Follower marker 2", 92, 220, 14, 14, kLtLeft1, 54, A::Box),
    // The order detail box and its court view.
    // Tall enough to cover the pop-up column beside it.
    Pic("Detail box", 40, 196, 240, 126, kLtLeft1, 55, A::Box),
    Btn("Detail back", 44, 298, 44, 18, kLtLeft, 122, 223, 318, 318, A::Arrow),
    Btn("Detail on", 92, 298, 44, 18, kLtLeft, 125, 224, 319, 319, A::Arrow),
    Labelled(Btn("Detail place", 140, 298, 44, 18, kLtLeft, 128, 225, 330, 330), "Place"),
    Labelled(Btn("Detail map", 188, 298, 44, 18, kLtLeft, 131, 228, 331, 331), "Map"),
    Labelled(Btn("Detail person", 236, 298, 40, 18, kLtLeft, 134, 229, 234, 234), "Person"),
    Txt("Detail box line 1", 46, 200, 228, 14), Txt("Detail box line 2", 46, 216, 228, 14),
    Txt("Detail box line 3", 46, 232, 228, 14), Txt("Detail box line 4", 46, 248, 228, 14),
    Txt("Detail box line 5", 46, 264, 228, 14),
    Txt("Detail portrait line 1", 46, 200, 150, 14), Txt("Detail portrait line 2", 46, 216, 150, 14),
    Txt("Detail portrait line 3", 46, 232, 150, 14), Txt("Detail portrait line 4", 46, 248, 150, 14),
    Pic("Detail portrait", 208, 200, 68, 68, kLtLeft, 112, A::Box),
    Pic("Detail portrait border", 208, 200, 68, 68, kLtLeft1, 21, A::Frame),
    Pic("Court box", 40, 310, 240, 62, kLtLeft1, 71, A::Box),
    Txt("Court line 1", 46, 314, 228, 14), Txt("Court line 2", 46, 330, 228, 14), Txt("Court line 3", 46, 346, 228, 14),
    Txt("Court portrait line 1", 46, 314, 160, 14), Txt("Court portrait line 2", 46, 330, 160, 14),
    Txt("Court portrait line 3", 46, 346, 160, 14),
    Pic("Court portrait", 226, 312, 50, 58, kLtLeft, 113, A::Box),
    Btn("Court earlier", 150, 352, 30, 16, kLtLeft, 137, 226, 0, 0, A::Arrow),
    Btn("Court later", 184, 352, 30, 16, kLtLeft, 140, 227, 0, 0, A::Arrow),
};

// The seven choice rows lie at the same place and start at the same command, 743, so a command
// tells which button was pressed but not in which pop-up; that has to be known from what is open.
// The wage boxes stand 32 apart. In each, the amount from 362 to 438 fits between the arrows,
// which end at 360 and start at 440. The roster wage box repeats the place and frames of the
// lieutenant's but has commands 114 and 115 instead of 160 and 161.
const PageSourceRecord kLieutenantsRight[] = {
    Pic("Lieutenants right page", kRX, kPY, kPW, kPH, kLtRight, 0, A::Page),
    Pic("Lieutenant wage box", 340, 64, 120, 24, kLtRight, 16, A::Box),
    Btn("Lieutenant wage down", 344, 68, 16, 16, kLtRight, 17, 160, 143, 143, A::Arrow),
    Btn("Lieutenant wage up", 440, 68, 16, 16, kLtRight, 20, 161, 144, 144, A::Arrow),
    Pic("Follower wage box", 340, 96, 120, 24, kLtRight, 23, A::Box),
    Btn("Follower wage down", 344, 100, 16, 16, kLtRight, 24, 162, 143, 143, A::Arrow),
    Btn("Follower wage up", 440, 100, 16, 16, kLtRight, 27, 163, 144, 144, A::Arrow),
    Pic("Accountant wage box", 340, 128, 120, 24, kLtRight, 30, A::Box),
    Btn("Accountant wage down", 344, 132, 16, 16, kLtRight, 31, 158, 369, 369, A::Arrow),
    Btn("Accountant wage up", 440, 132, 16, 16, kLtRight, 34, 159, 370, 370, A::Arrow),
    Pic("Lawyer wage box", 340, 160, 120, 24, kLtRight, 37, A::Box),
    Btn("Lawyer wage down", 344, 164, 16, 16, kLtRight, 38, 158, 340, 340, A::Arrow),
    Btn("Lawyer wage up", 440, 164, 16, 16, kLtRight, 41, 159, 341, 341, A::Arrow),
    Row("Choice 1 row 1", 340, 102, 7, kLtRight, 44, 4, 743, 161, 161, "Attack|Protect|Follow|Watch", A::Button),
    Row("Choice 1 row 2", 340, 102, 7, kLtRight, 53, 2, 743, 161, 161, "Person|Building", A::Button),
    Row("Choice 1 row 3", 340, 102, 7, kLtRight, 58, 4, 743, 165, 165, "Buy|Build|Rent|Sell", A::Button),
    Row("Choice 2 row 1", 340, 102, 7, kLtRight, 67, 7, 743, 384, 384,
        "Buy premises|Set up business|Run business|Collect protection|Adjust protection|Export|Donate", A::Button),
    Row("Choice 2 row 2", 340, 102, 7, kLtRight, 82, 5, 743, 392, 392, "Guard business|Patrol|Explore|Recruit|Go to", A::Button),
    Row("Choice 2 row 3", 340, 102, 7, kLtRight, 93, 5, 743, 182, 182, "Bribe|Intimidate|Extort|Raid|Kidnap", A::Button),
    Row("Choice 2 row 4", 340, 102, 7, kLtRight, 104, 6, 743, 188, 188, "Smash up|Assault|Torch|Bomb|Kill|Ambush",
        A::Button),
    // Under the recruit pop-up and above the picker's clipboard, which opens with them.
    Row("Target kinds", 340, 200, 10, kLtRight, 117, 3, 754, 306, 306, "Accountant|Lawyer|Hood", A::Button),
    Pic("Person card", 340, 24, 252, 30, kLtRight1, 0, A::Box),
    Dig("Lieutenant wage amount", 362, 66, 76, 20, kLtRight1, 40),
    Pic("Lieutenant purse", 462, 68, 16, 16, kLtRight1, 1, A::Purse),
    Dig("Lieutenant wage cash", 480, 66, 116, 20, kLtRight1, 40),
    Dig("Follower wage amount", 362, 98, 76, 20, kLtRight1, 40),
    Pic("Follower purse", 462, 100, 16, 16, kLtRight1, 1, A::Purse),
    Dig("Follower wage cash", 480, 98, 116, 20, kLtRight1, 40),
    Dig("Accountant wage amount", 362, 130, 76, 20, kLtRight1, 40),
    Pic("Accountant purse", 462, 132, 16, 16, kLtRight1, 1, A::Purse),
    Dig("Accountant wage cash", 480, 130, 116, 20, kLtRight1, 40),
    Dig("Lawyer wage amount", 362, 162, 76, 20, kLtRight1, 40),
    Pic("Lawyer purse", 462, 164, 16, 16, kLtRight1, 1, A::Purse),
    Dig("Lawyer wage cash", 480, 162, 116, 20, kLtRight1, 40),
    Pic("Placement chooser", 340, 200, 260, 240, kClipC, 150, A::Box),
    Btn("Place less", 348, 208, 40, 18, kClipC, 151, 199, 194, 194, A::Arrow),
    Btn("Place more", 552, 208, 40, 18, kClipC, 154, 200, 195, 195, A::Arrow),
    Btn("Place top", 458, 224, 24, 20, kClipC, 157, 201, 196, 196, A::Arrow),
    Btn("Place top right", 488, 224, 24, 20, kClipC, 160, 202, 197, 197, A::Arrow),
    Btn("Place right", 488, 252, 24, 20, kClipC, 163, 203, 198, 198, A::Arrow),
    Btn("Place bottom right", 488, 280, 24, 20, kClipC, 166, 204, 199, 199, A::Arrow),
    Btn("Place bottom", 458, 280, 24, 20, kClipC, 169, 205, 200, 200, A::Arrow),
    Btn("Place bottom left", 428, 280, 24, 20, kClipC, 172, 206, 201, 201, A::Arrow),
    Btn("Place left", 428, 252, 24, 20, kClipC, 175, 207, 202, 202, A::Arrow),
    Btn("Place top left", 428, 224, 24, 20, kClipC, 178, 208, 203, 203, A::Arrow),
    Pic("Placement centre", 454, 246, 32, 32, kClipC, 181, A::Box),
    Txt("Placement line 1", 348, 306, 244, 14, 210, 196, 196),
    Txt("Placement line 2", 348, 322, 244, 14, 211, 197, 197),
    Txt("Placement line 3", 348, 338, 244, 14, 212, 198, 198),
    Txt("Placement line 4", 348, 354, 244, 14, 213, 199, 199),
    Txt("Placement line 5", 348, 370, 244, 14, 214, 200, 200),
    Txt("Placement line 6", 348, 386, 244, 14, 215, 201, 201),
    Txt("Placement line 7", 348, 402, 244, 14, 216, 202, 202),
    Txt("Placement line 8", 348, 418, 244, 14, 217, 203, 203),
    // The wage box of the roster's slot on the right page.
    Pic("Roster wage box", 340, 64, 120, 24, kLtRight, 16, A::Box),
    Btn("Roster wage down", 344, 68, 16, 16, kLtRight, 17, 114, 143, 143, A::Arrow),
    Btn("Roster wage up", 440, 68, 16, 16, kLtRight, 20, 115, 144, 144, A::Arrow),
};

// The nine follower lines and the follower's card fill the same panel, so one takes the other's
// place. The lines are 16 apart with commands 121 to 129 in order. The eleven skills stand in two
// columns, six from x 44 and five from x 162, 12 apart. Each skill has one place for its pip, and
// the half pip has the very same place; the table gives where a rating starts, and any further
// pips have to be set off from there by the code that draws it.
const PageSourceRecord kRoster[] = {
    Txt("Lieutenant first name", 116, 66, 120, 14),
    Txt("Lieutenant nickname", 116, 82, 120, 14),
    Txt("Lieutenant surname", 116, 98, 120, 14),
    Txt("Lieutenant wage", 116, 114, 56, 14),
    Txt("Lieutenant demand", 176, 114, 56, 14),
    Txt("Follower 1", 48, 202, 180, 14, 121, 124, 124),
    Txt("Follower 2", 48, 218, 180, 14, 122, 124, 124),
    Txt("Follower 3", 48, 234, 180, 14, 123, 124, 124),
    Txt("Follower 4", 48, 250, 180, 14, 124, 124, 124),
    Txt("Follower 5", 48, 266, 180, 14, 125, 124, 124),
    Txt("Follower 6", 48, 282, 180, 14, 126, 124, 124),
    Txt("Follower 7", 48, 298, 180, 14, 127, 124, 124),
    Txt("Follower 8", 48, 314, 180, 14, 128, 124, 124),
    Txt("Follower 9", 48, 330, 180, 14, 129, 124, 124),
    Txt("Follower first name", 116, 202, 120, 14),
    Txt("Follower nickname", 116, 218, 120, 14),
    Txt("Follower surname", 116, 234, 120, 14),
    Txt("Follower wage", 116, 250, 56, 14),
    Txt("Follower demand", 176, 250, 56, 14),
    Pic("Follower portrait frame", 40, 200, 68, 68, kLtLeft, 112, A::Box),
    Fixed("Skill name 1", 44, 274, 62, 12, "Brains"),
    Pic("Skill 1 pip", 108, 276, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 1 half pip", 108, 276, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 2", 44, 286, 62, 12, "Organising"),
    Pic("Skill 2 pip", 108, 288, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 2 half pip", 108, 288, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 3", 44, 298, 62, 12, "Business"),
    Pic("Skill 3 pip", 108, 300, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 3 half pip", 108, 300, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 4", 44, 310, 62, 12, "Guns"),
    Pic("Skill 4 pip", 108, 312, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 4 half pip", 108, 312, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 5", 44, 322, 62, 12, "Fists"),
    Pic("Skill 5 pip", 108, 324, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 5 half pip", 108, 324, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 6", 44, 334, 62, 12, "Knives"),
    Pic("Skill 6 pip", 108, 336, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 6 half pip", 108, 336, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 7", 162, 274, 56, 12, "Arson"),
    Pic("Skill 7 pip", 220, 276, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 7 half pip", 220, 276, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 8", 162, 286, 56, 12, "Bombs"),
    Pic("Skill 8 pip", 220, 288, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 8 half pip", 220, 288, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 9", 162, 298, 56, 12, "Threats"),
    Pic("Skill 9 pip", 220, 300, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 9 half pip", 220, 300, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 10", 162, 310, 56, 12, "Driving"),
    Pic("Skill 10 pip", 220, 312, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 10 half pip", 220, 312, 9, 9, kLtLeft, 121, A::HalfPip),
    Fixed("Skill name 11", 162, 322, 56, 12, "Stealth"),
    Pic("Skill 11 pip", 220, 324, 9, 9, kLtLeft, 120, A::Pip),
    Pic("Skill 11 half pip", 220, 324, 9, 9, kLtLeft, 121, A::HalfPip),
};

// The map spread: the map lies under the pages and shows through the spread's window.
const PageSourceRecord kMapPage[] = {
    Pic("Map spread", kLX, kPY, 580, kPH, kMap, 0, A::Spread),
    // Map windows keep their left edge on a multiple of 4: the areas start on multiples of 16.
    Txt("Map spread map area", 48, 26, 418, 428),
    Labelled(Btn("Map back", 472, 60, 128, 22, kMap, 2, 172, 160, 160), "Close"),
    Row("Map view", 472, 30, 4, kMap, 5, 3, 779, 22, 217, "City|Area|Home", A::Button),
    Row("Map flags", 472, 120, 3, kMap, 12, 10, 782, 9, 220,
        "Territory|Team|Businesses|Police|Targets|Premises|Rivals|Crimes|Vehicles|Names", A::Button),
    Row("Small map flags", 472, 120, 3, kMap, 33, 5, 782, 9, 220, "Territory|Team|Businesses|Police|Targets",
        A::Button),
    Pic("Map page", kRX, kPY, kPW, kPH, kMap, 1, A::Spread),
    Txt("Map page map area", 336, 26, 256, 200),
    Btn("Map page back", 342, 232, 128, 22, kMap, 2, 172, 160, 160),
    Row("Map page view", 472, 232, 4, kMap, 5, 3, 779, 22, 217, "City|Area|Home", A::Button),
    Row("Map page flags", 342, 258, 3, kMap, 12, 10, 782, 9, 220,
        "Territory|Team|Businesses|Police|Targets|Premises|Rivals|Crimes|Vehicles|Names", A::Button),
    Row("Map page small flags", 342, 258, 3, kMap, 33, 5, 782, 9, 220, "Territory|Team|Businesses|Police|Targets",
        A::Button),
    Pic("Map light", 472, 30, 10, 10, kMap, 50, A::Light),
};

// The skills row holds eleven buttons of 24 pixels, 268 with its margins, and so runs from 342 to
// 610, the right edge of the page. The detail card keeps the skill order of the roster card at
// other coordinates, but its skill names are plain Txt without words, to be filled in by code. The
// sheet kClip is shared: frames 84 to 86 serve the skill rows and those from 90 on the target
// picker, so new pictures here must not run into them.
const PageSourceRecord kSkillList[] = {
    Pic("Skill clipboard", kRX, kPY, kPW, kPH, kClip, 0, A::Clipboard),
    Pic("Skill panel", 340, 36, 258, 30, kClip1, 0, A::Box),
    Row("Skills", 342, 40, 8, kClip, 1, 11, 743, 206, 206, "IQ|Org|Bus|Gun|Fst|Kni|Ars|Exp|Int|Drv|Stl", A::Button),
    Labelled(Btn("Skill back", 520, 404, 60, 20, kClip, 24, 165, 160, 160), "Close"),
    Btn("Skill scroll up", 342, 404, 40, 20, kClip, 27, 231, 0, 0, A::Arrow),
    Btn("Skill scroll down", 386, 404, 40, 20, kClip, 30, 232, 0, 0, A::Arrow),
    Btn("Skill row close", 570, 236, 20, 18, kClip, 33, 164, 0, 0),
    Labelled(Btn("Skill row sack", 346, 330, 46, 18, kClip, 36, 155, 127, 127), "Sack"),
    Labelled(Btn("Skill row kill", 396, 330, 46, 18, kClip, 39, 156, 128, 128), "Kill"),
    Labelled(Btn("Skill row promote", 446, 330, 46, 18, kClip, 42, 157, 129, 129), "Promote"),
    Labelled(Btn("Skill row wage", 496, 330, 46, 18, kClip, 45, 158, 130, 130), "Wage"),
    Labelled(Btn("Skill row assign", 546, 330, 46, 18, kClip, 48, 159, 131, 131), "Assign"),
    Pic("Skill detail", 340, 232, 258, 160, kClip1, 3, A::Box),
    Txt("Skill name 1", 346, 256, 62, 12),
    Pic("Skill 1 pip", 410, 258, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 1 half pip", 410, 258, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 2", 346, 268, 62, 12),
    Pic("Skill 2 pip", 410, 270, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 2 half pip", 410, 270, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 3", 346, 280, 62, 12),
    Pic("Skill 3 pip", 410, 282, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 3 half pip", 410, 282, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 4", 346, 292, 62, 12),
    Pic("Skill 4 pip", 410, 294, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 4 half pip", 410, 294, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 5", 346, 304, 62, 12),
    Pic("Skill 5 pip", 410, 306, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 5 half pip", 410, 306, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 6", 346, 316, 62, 12),
    Pic("Skill 6 pip", 410, 318, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 6 half pip", 410, 318, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 7", 474, 256, 56, 12),
    Pic("Skill 7 pip", 532, 258, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 7 half pip", 532, 258, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 8", 474, 268, 56, 12),
    Pic("Skill 8 pip", 532, 270, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 8 half pip", 532, 270, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 9", 474, 280, 56, 12),
    Pic("Skill 9 pip", 532, 282, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 9 half pip", 532, 282, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 10", 474, 292, 56, 12),
    Pic("Skill 10 pip", 532, 294, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 10 half pip", 532, 294, 9, 9, kClip, 61, A::HalfPip),
    Txt("Skill name 11", 474, 304, 56, 12),
    Pic("Skill 11 pip", 532, 306, 9, 9, kClip, 60, A::Pip),
    Pic("Skill 11 half pip", 532, 306, 9, 9, kClip, 61, A::HalfPip),
    Pic("Skill wage box", 340, 354, 258, 24, kClip, 88, A::Box),
    Btn("Skill wage down", 344, 358, 16, 16, kClip, 62, 162, 143, 143, A::Arrow),
    Btn("Skill wage up", 440, 358, 16, 16, kClip, 65, 163, 144, 144, A::Arrow),
    Dig("Skill wage amount", 362, 356, 76, 20, kClip, 70),
    Pic("Skill purse", 462, 358, 16, 16, kClip, 68, A::Purse),
    Dig("Skill wage cash", 480, 356, 116, 20, kClip, 70),
};

// Four rows on a grid of 82 pixels: the row boxes start at 72, 154, 236 and 318, and each part
// repeats the same step, as the names at 76, 158, 240 and 322 show. To move one part, change it in
// all four rows by the same amount. A fifth row would start at 400 and collide with the scroll
// buttons at 404. The rows use the same frames, and the portraits come from the lieutenants' sheet
// kLtLeft, which this group therefore needs as well as its own two.
const PageSourceRecord kSkillRows[] = {
    Txt("Skill row 1 name", 416, 76, 150, 14),     Txt("Skill row 1 nickname", 416, 90, 150, 14),
    Txt("Skill row 1 surname", 416, 104, 150, 14), Txt("Skill row 1 wage", 340, 146, 36, 14),
    Txt("Skill row 1 demand", 378, 146, 36, 14),   Pic("Skill row 1 portrait", 342, 74, 68, 68, kLtLeft, 112, A::Box),
    Txt("Skill row 2 name", 416, 158, 150, 14),    Txt("Skill row 2 nickname", 416, 172, 150, 14),
    Txt("Skill row 2 surname", 416, 186, 150, 14), Txt("Skill row 2 wage", 340, 228, 36, 14),
    Txt("Skill row 2 demand", 378, 228, 36, 14),   Pic("Skill row 2 portrait", 342, 156, 68, 68, kLtLeft, 112, A::Box),
    Txt("Skill row 3 name", 416, 240, 150, 14),    Txt("Skill row 3 nickname", 416, 254, 150, 14),
    Txt("Skill row 3 surname", 416, 268, 150, 14), Txt("Skill row 3 wage", 340, 310, 36, 14),
    Txt("Skill row 3 demand", 378, 310, 36, 14),   Pic("Skill row 3 portrait", 342, 238, 68, 68, kLtLeft, 112, A::Box),
    Txt("Skill row 4 name", 416, 322, 150, 14),    Txt("Skill row 4 nickname", 416, 336, 150, 14),
    Txt("Skill row 4 surname", 416, 350, 150, 14), Txt("Skill row 4 wage", 340, 392, 36, 14),
    Txt("Skill row 4 demand", 378, 392, 36, 14),   Pic("Skill row 4 portrait", 342, 320, 68, 68, kLtLeft, 112, A::Box),
    Pic("Skill row 1", 338, 72, 262, 80, kClip1, 1, A::Box),
    Pic("Skill row 1 marker", 394, 76, 14, 14, kClip, 84, A::Box),
    Pic("Skill row 1 overlay 1", 342, 74, 68, 68, kClip, 85, A::Frame),
    Pic("Skill row 1 overlay 2", 342, 74, 68, 68, kClip, 86, A::Box),
    Pic("Skill row 1 overlay 3", 342, 74, 68, 68, kClip1, 21, A::Frame),
    Pic("Skill row 1 wage frame", 338, 144, 78, 16, kClip1, 2, A::Box),
    Pic("Skill row 1 pip", 416, 122, 9, 9, kClip, 60, A::Pip),
    Pic("Skill row 1 half pip", 416, 122, 9, 9, kClip, 61, A::HalfPip),
    Pic("Skill row 2", 338, 154, 262, 80, kClip1, 1, A::Box),
    Pic("Skill row 2 marker", 394, 158, 14, 14, kClip, 84, A::Box),
    Pic("Skill row 2 overlay 1", 342, 156, 68, 68, kClip, 85, A::Frame),
    Pic("Skill row 2 overlay 2", 342, 156, 68, 68, kClip, 86, A::Box),
    Pic("Skill row 2 overlay 3", 342, 156, 68, 68, kClip1, 21, A::Frame),
    Pic("Skill row 2 wage frame", 338, 226, 78, 16, kClip1, 2, A::Box),
    Pic("Skill row 2 pip", 416, 204, 9, 9, kClip, 60, A::Pip),
    Pic("Skill row 2 half pip", 416, 204, 9, 9, kClip, 61, A::HalfPip),
    Pic("Skill row 3", 338, 236, 262, 80, kClip1, 1, A::Box),
    Pic("Skill row 3 marker", 394, 240, 14, 14, kClip, 84, A::Box),
    Pic("Skill row 3 overlay 1", 342, 238, 68, 68, kClip, 85, A::Frame),
    Pic("Skill row 3 overlay 2", 342, 238, 68, 68, kClip, 86, A::Box),
    Pic("Skill row 3 overlay 3", 342, 238, 68, 68, kClip1, 21, A::Frame),
    Pic("Skill row 3 wage frame", 338, 308, 78, 16, kClip1, 2, A::Box),
    Pic("Skill row 3 pip", 416, 286, 9, 9, kClip, 60, A::Pip),
    Pic("Skill row 3 half pip", 416, 286, 9, 9, kClip, 61, A::HalfPip),
    Pic("Skill row 4", 338, 318, 262, 80, kClip1, 1, A::Box),
    Pic("Skill row 4 marker", 394, 322, 14, 14, kClip, 84, A::Box),
    Pic("Skill row 4 overlay 1", 342, 320, 68, 68, kClip, 85, A::Frame),
    Pic("Skill row 4 overlay 2", 342, 320, 68, 68, kClip, 86, A::Box),
    Pic("Skill row 4 overlay 3", 342, 320, 68, 68, kClip1, 21, A::Frame),
    Pic("Skill row 4 wage frame", 338, 390, 78, 16, kClip1, 2, A::Box),
    Pic("Skill row 4 pip", 416, 368, 9, 9, kClip, 60, A::Pip),
    Pic("Skill row 4 half pip", 416, 368, 9, 9, kClip, 61, A::HalfPip),
};

// The layout follows the skill list: the same detail card, pips and wage box, but with pictures
// from kClipB. Commands are partly shared and partly reused. Scrolling (231, 232), closing (165)
// and the wage arrows (162, 163) mean the same, whereas 157 is "Promote" there and "Hire as
// follower" here. "Hire now" and "Hire now other" have the same picture and command 155; they
// differ in place and in their help and hover number, 415 against 419.
const PageSourceRecord kHire[] = {
    Pic("Hire clipboard", kRX, kPY, kPW, kPH, kClipB, 0, A::Clipboard),
    Row("Hire lists", 342, 40, 9, kClipB, 1, 3, 743, 412, 412, "Accountants|Lawyers|Hoods"),
    Btn("Hire all", 540, 40, 52, 20, kClipB, 8, 233, 70, 70),
    Labelled(Btn("Hire back", 520, 404, 60, 20, kClipB, 11, 165, 160, 160), "Close"),
    Btn("Hire scroll up", 342, 404, 40, 20, kClipB, 14, 231, 0, 0, A::Arrow),
    Btn("Hire scroll down", 386, 404, 40, 20, kClipB, 17, 232, 0, 0, A::Arrow),
    Btn("Hire as follower", 346, 330, 52, 18, kClipB, 20, 157, 416, 416),
    Btn("Hire close", 570, 236, 20, 18, kClipB, 23, 158, 418, 418),
    Btn("Hire as member", 402, 330, 52, 18, kClipB, 26, 159, 417, 417),
    Btn("Hire now", 458, 330, 52, 18, kClipB, 29, 155, 415, 415),
    Pic("Hire panel", 340, 64, 258, 6, kClipB, 32, A::Box),
    Btn("Hire now other", 346, 288, 52, 18, kClipB, 29, 155, 419, 419),
    Pic("Hire detail", 340, 232, 258, 160, kClipB, 33, A::Box),
    Txt("Skill name 1", 346, 256, 62, 12),
    Pic("Skill 1 pip", 410, 258, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 1 half pip", 410, 258, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 2", 346, 268, 62, 12),
    Pic("Skill 2 pip", 410, 270, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 2 half pip", 410, 270, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 3", 346, 280, 62, 12),
    Pic("Skill 3 pip", 410, 282, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 3 half pip", 410, 282, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 4", 346, 292, 62, 12),
    Pic("Skill 4 pip", 410, 294, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 4 half pip", 410, 294, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 5", 346, 304, 62, 12),
    Pic("Skill 5 pip", 410, 306, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 5 half pip", 410, 306, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 6", 346, 316, 62, 12),
    Pic("Skill 6 pip", 410, 318, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 6 half pip", 410, 318, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 7", 474, 256, 56, 12),
    Pic("Skill 7 pip", 532, 258, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 7 half pip", 532, 258, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 8", 474, 268, 56, 12),
    Pic("Skill 8 pip", 532, 270, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 8 half pip", 532, 270, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 9", 474, 280, 56, 12),
    Pic("Skill 9 pip", 532, 282, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 9 half pip", 532, 282, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 10", 474, 292, 56, 12),
    Pic("Skill 10 pip", 532, 294, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 10 half pip", 532, 294, 9, 9, kClipB, 35, A::HalfPip),
    Txt("Skill name 11", 474, 304, 56, 12),
    Pic("Skill 11 pip", 532, 306, 9, 9, kClipB, 34, A::Pip),
    Pic("Skill 11 half pip", 532, 306, 9, 9, kClipB, 35, A::HalfPip),
    Pic("Hire wage box", 340, 354, 258, 24, kClipB, 36, A::Box),
    Btn("Hire wage down", 344, 358, 16, 16, kClipB, 37, 162, 143, 143, A::Arrow),
    Btn("Hire wage up", 440, 358, 16, 16, kClipB, 40, 163, 144, 144, A::Arrow),
    Dig("Hire wage amount", 362, 356, 76, 20, kClipB, 44),
    Pic("Hire purse", 462, 358, 16, 16, kClipB, 43, A::Purse),
    Dig("Hire wage cash", 480, 356, 116, 20, kClipB, 44),
};

// The same grid of 82 pixels as the skill rows, so that both lists scroll and line up alike. A
// single price, 70 wide, takes the place of the two 36 wide boxes for wage and demand, and there
// are no pips. The four rows share frames 58 to 61 of kClipB; the target picker's runs on that
// sheet start at 64.
const PageSourceRecord kHireRows[] = {
    Txt("Hire row 1 name", 416, 76, 150, 14),     Txt("Hire row 1 nickname", 416, 90, 150, 14),
    Txt("Hire row 1 surname", 416, 104, 150, 14), Txt("Hire row 1 price", 340, 146, 70, 14),
    Pic("Hire row 1 portrait", 342, 74, 68, 68, kLtLeft, 112, A::Box),
    Txt("Hire row 2 name", 416, 158, 150, 14),    Txt("Hire row 2 nickname", 416, 172, 150, 14),
    Txt("Hire row 2 surname", 416, 186, 150, 14), Txt("Hire row 2 price", 340, 228, 70, 14),
    Pic("Hire row 2 portrait", 342, 156, 68, 68, kLtLeft, 112, A::Box),
    Txt("Hire row 3 name", 416, 240, 150, 14),    Txt("Hire row 3 nickname", 416, 254, 150, 14),
    Txt("Hire row 3 surname", 416, 268, 150, 14), Txt("Hire row 3 price", 340, 310, 70, 14),
    Pic("Hire row 3 portrait", 342, 238, 68, 68, kLtLeft, 112, A::Box),
    Txt("Hire row 4 name", 416, 322, 150, 14),    Txt("Hire row 4 nickname", 416, 336, 150, 14),
    Txt("Hire row 4 surname", 416, 350, 150, 14), Txt("Hire row 4 price", 340, 392, 70, 14),
    Pic("Hire row 4 portrait", 342, 320, 68, 68, kLtLeft, 112, A::Box),
    Pic("Hire row 1", 338, 72, 262, 80, kClipB, 58, A::Box),
    Pic("Hire row 1 marker", 394, 76, 14, 14, kClipB, 59, A::Box),
    Pic("Hire row 1 frame", 342, 74, 68, 68, kClipB, 60, A::Frame),
    Pic("Hire row 1 price frame", 338, 144, 74, 16, kClipB, 61, A::Box),
    Pic("Hire row 2", 338, 154, 262, 80, kClipB, 58, A::Box),
    Pic("Hire row 2 marker", 394, 158, 14, 14, kClipB, 59, A::Box),
    Pic("Hire row 2 frame", 342, 156, 68, 68, kClipB, 60, A::Frame),
    Pic("Hire row 2 price frame", 338, 226, 74, 16, kClipB, 61, A::Box),
    Pic("Hire row 3", 338, 236, 262, 80, kClipB, 58, A::Box),
    Pic("Hire row 3 marker", 394, 240, 14, 14, kClipB, 59, A::Box),
    Pic("Hire row 3 frame", 342, 238, 68, 68, kClipB, 60, A::Frame),
    Pic("Hire row 3 price frame", 338, 308, 74, 16, kClipB, 61, A::Box),
    Pic("Hire row 4", 338, 318, 262, 80, kClipB, 58, A::Box),
    Pic("Hire row 4 marker", 394, 322, 14, 14, kClipB, 59, A::Box),
    Pic("Hire row 4 frame", 342, 320, 68, 68, kClipB, 60, A::Frame),
    Pic("Hire row 4 price frame", 338, 390, 74, 16, kClipB, 61, A::Box),
};

// "Order target" and "Order area" are alternatives: same place, same command 189, but different
// pictures and help, 314 and 320. "Order risk" is a button that is drawn as a gauge, so its run on
// the sheet is the thirteen frames 40 to 52 and not the three of an ordinary button; nothing else
// may use these. The option box covers the order lines, and inside it the indicator from 130 to
// 210 stands between the two arrows.
const PageSourceRecord kOrderCard[] = {
    Pic("Order card", 40, 236, 262, 196, kOrder, 0, A::Box),
    Pic("Order option box", 60, 250, 220, 100, kOrder, 60, A::Box),
    Btn("Cancel", 48, 404, 56, 20, kOrder, 1, 187, 312, 312),
    Btn("Report", 110, 404, 56, 20, kOrder, 4, 188, 313, 313),
    Btn("Order target", 172, 404, 56, 20, kOrder, 7, 189, 314, 314),
    Btn("Order area", 172, 404, 56, 20, kOrder, 10, 189, 320, 320),
    Btn("Order options", 234, 404, 60, 20, kOrder, 13, 190, 315, 315),
    Btn("OK", 234, 380, 60, 20, kOrder, 16, 191, 316, 316),
    Btn("Order risk", 48, 380, 120, 18, kOrder, 40, 192, 317, 317, A::Gauge),
    Btn("Previous", 48, 356, 72, 20, kOrder, 20, 193, 318, 318),
    Btn("Next", 126, 356, 72, 20, kOrder, 23, 194, 319, 319),
    Btn("Edit", 204, 356, 72, 20, kOrder, 26, 196, 321, 321),
    Btn("Option less", 70, 320, 40, 20, kOrder, 29, 197, 141, 141, A::Arrow),
    Btn("Option more", 230, 320, 40, 20, kOrder, 32, 198, 140, 140, A::Arrow),
    Txt("Order title", 48, 244, 246, 14),
    Txt("Order line 1", 48, 262, 246, 14),
    Txt("Order line 2", 48, 278, 246, 14),
    Txt("Order line 3", 48, 294, 246, 14),
    Pic("Option indicator", 130, 320, 80, 20, kOrder1, 1, A::Gauge),
    Pic("Order cost box", 60, 356, 220, 20, kOrder, 61, A::Box),
    Dig("Order cost amount", 64, 356, 96, 20, kOrder1, 21),
    Dig("Order cost cash", 164, 356, 112, 20, kOrder1, 21),
    Pic("Order card clip", 150, 228, 40, 16, kOrder1, 40, A::Clip),
};

// The picker's clipboard covers the right page below the map area ("Map page map area"): the
// map stays in sight for the picker's highlights and for picks on the map.
constexpr int kPickerY = 228;

// The clipboard is 12 + 456 - 228 = 240 high and so ends at 468 like the full pages. In "Target
// page a b" a is the category row and b the button in it: rows 0, 1 and 3 have 8, 7 and 7 buttons
// and as many pages, while row 2 has none. Adding a category thus calls for a page too. The
// category column ends at 582 and the page column starts at 584. Commands 792 to 801 are left for
// the categories, since the pages start at 802.
const PageSourceRecord kPicker[] = {
    Pic("Target clipboard", kRX, kPickerY, kPW, kPY + kPH - kPickerY, kClipC, 0, A::Clipboard),
    Pic("Target second piece", 518, 254, 90, 150, kClipC, 1, A::Box),
    Row("Target categories 0", 520, 256, 11, kClipC, 2, 8, 792, 235, 235, "Officials|Police|FBI|Gangs|Church|Press|Runners|Citizens", A::Button),
    Row("Target categories 1", 520, 256, 11, kClipC, 19, 7, 792, 271, 271, "Businesses|Industry|Civilian|Municipal|Charity|Premises|For sale", A::Button),
    Row("Target categories 2", 520, 256, 11, kClipC, 34, 2, 792, 299, 299, "Lieutenants|Runners", A::Button),
    Row("Target categories 3", 520, 256, 11, kClipC, 39, 7, 792, 286, 286, "Officials|Police|Gangs|Church|Press|Runners|Citizens", A::Button),
    Row("Target page 0 0", 584, 256, 12, kClipC, 54, 7, 802, 243, 243, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 0 1", 584, 256, 12, kClipC, 69, 3, 802, 230, 230, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 0 2", 584, 256, 12, kClipC, 76, 1, 802, 251, 251, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 0 3", 584, 256, 12, kClipC, 79, 7, 802, 252, 252, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 0 4", 584, 256, 12, kClipC, 94, 4, 802, 259, 259, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 0 5", 584, 256, 12, kClipC, 103, 1, 802, 263, 263, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 0 6", 584, 256, 12, kClipC, 106, 4, 802, 264, 264, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 0 7", 584, 256, 12, kClipC, 115, 3, 802, 268, 268, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 1 0", 584, 256, 12, kClip, 90, 8, 802, 278, 278, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 1 1", 584, 256, 12, kClip, 107, 8, 802, 278, 278, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 1 2", 584, 256, 12, kClip, 124, 8, 802, 278, 278, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 1 3", 584, 256, 12, kClip, 141, 6, 802, 278, 278, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 1 4", 584, 256, 12, kClip, 154, 7, 802, 278, 278, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 1 5", 584, 256, 12, kClip, 169, 7, 802, 278, 278, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 1 6", 584, 256, 12, kClip, 184, 7, 802, 278, 278, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 3 0", 584, 256, 12, kClipB, 64, 6, 802, 293, 293, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 3 1", 584, 256, 12, kClipB, 77, 3, 802, 230, 230, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 3 2", 584, 256, 12, kClipB, 84, 7, 802, 252, 252, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 3 3", 584, 256, 12, kClipB, 99, 4, 802, 259, 259, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 3 4", 584, 256, 12, kClipB, 108, 1, 802, 263, 263, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 3 5", 584, 256, 12, kClipB, 111, 4, 802, 264, 264, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target page 3 6", 584, 256, 12, kClipB, 120, 3, 802, 268, 268, "1|2|3|4|5|6|7|8", A::Button),
    Row("Target choice", 342, 232, 9, kClipC, 122, 2, 736, 157, 157, "People|Premises"),
    Labelled(Btn("Target all", 540, 234, 60, 20, kClipC, 127, 173, 309, 309), "Close"),
    Btn("Target scroll up", 342, 420, 40, 20, kClipC, 130, 174, 310, 310, A::Arrow),
    Btn("Target scroll down", 386, 420, 40, 20, kClipC, 133, 175, 311, 311, A::Arrow),
    Row("Option row", 520, 256, 11, kClipC, 136, 5, 792, 301, 301, "Businesses|Industry|Civilian|Charity|Illegal", A::Button),
    Txt("Target line 1", 342, 262, 150, 14, 176),
    Pic("Target line 1 mark 1", 494, 264, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 1 mark 2", 506, 264, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 2", 342, 276, 150, 14, 177),
    Pic("Target line 2 mark 1", 494, 278, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 2 mark 2", 506, 278, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 3", 342, 290, 150, 14, 178),
    Pic("Target line 3 mark 1", 494, 292, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 3 mark 2", 506, 292, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 4", 342, 304, 150, 14, 179),
    Pic("Target line 4 mark 1", 494, 306, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 4 mark 2", 506, 306, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 5", 342, 318, 150, 14, 180),
    Pic("Target line 5 mark 1", 494, 320, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 5 mark 2", 506, 320, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 6", 342, 332, 150, 14, 181),
    Pic("Target line 6 mark 1", 494, 334, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 6 mark 2", 506, 334, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 7", 342, 346, 150, 14, 182),
    Pic("Target line 7 mark 1", 494, 348, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 7 mark 2", 506, 348, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 8", 342, 360, 150, 14, 183),
    Pic("Target line 8 mark 1", 494, 362, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 8 mark 2", 506, 362, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 9", 342, 374, 150, 14, 184),
    Pic("Target line 9 mark 1", 494, 376, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 9 mark 2", 506, 376, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 10", 342, 388, 150, 14, 185),
    Pic("Target line 10 mark 1", 494, 390, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 10 mark 2", 506, 390, 10, 10, kClipC, 148, A::Box),
    Txt("Target line 11", 342, 402, 150, 14, 186),
    Pic("Target line 11 mark 1", 494, 404, 10, 10, kClipC, 147, A::Box),
    Pic("Target line 11 mark 2", 506, 404, 10, 10, kClipC, 148, A::Box),
    Fld("Target name", 430, 422, 24, 170),
    Lst("Target list", 342, 262, 150, 6),
};

// "Equipment list" and "Order groups" open in one place at x 186, so they are shown in turn. The
// layout repeats the lieutenant's card, and 101, 102 and 106 again mean sack, kill and wage, but
// 109 and 110 are "Client" and "Close" here and the follower's sack and kill there. The history
// holds eight weeks in two columns of four lines, 14 apart. Its box and the client's card take
// frames 4 and 5 of kAccRight, the right page's sheet, so that sheet is needed even when the left
// page stands alone.
const PageSourceRecord kAccountantLeft[] = {
    Pic("Accountant page", kLX, kPY, kPW, kPH, kAccLeft, 0, A::Page),
    Pic("Accountant ledger", 40, 196, 140, 180, kAccLeft1, 0, A::Box),
    Btn("Sack", 42, 152, 64, 18, kAccLeft, 1, 101, 356, 356),
    Btn("Kill", 110, 152, 64, 18, kAccLeft, 4, 102, 357, 357),
    Btn("Wage", 178, 152, 64, 18, kAccLeft, 7, 106, 358, 358),
    Btn("Target", 42, 400, 56, 18, kAccLeft, 10, 230, 114, 114),
    Labelled(Btn("Equipment", 102, 400, 76, 18, kAccLeft, 13, 118, 145, 145), "Information"),
    Btn("Orders", 182, 400, 76, 18, kAccLeft, 16, 119, 146, 146),
    Labelled(Btn("Hire", 42, 174, 64, 18, kAccLeft, 19, 103, 359, 359), "Evade tax"),
    Labelled(Btn("Client", 110, 174, 64, 18, kAccLeft, 22, 109, 233, 233), "Stop paying"),
    Btn("Close", 246, 174, 34, 18, kAccLeft, 25, 110, 0, 0),
    Row("Order buttons", 42, 196, 5, kAccLeft, 28, 3, 739, 399, 399, "Members|Vehicles|Equipment", A::Button),
    Row("Equipment list", 186, 196, 5, kAccLeft, 43, 5, 719, 360, 360,
        "Accounts|Targets|Paid persons|History|Client", A::Button),
    Row("Order groups", 186, 196, 6, kAccLeft, 54, 1, 729, 365, 365, "Audit", A::Button),
    Txt("Accountant first name", 116, 66, 120, 14), Txt("Accountant nickname", 116, 82, 120, 14),
    Txt("Accountant surname", 116, 98, 120, 14),    Txt("Accountant wage", 116, 114, 56, 14),
    Txt("Accountant demand", 176, 114, 56, 14),
    Pic("Accountant portrait frame", 40, 62, 68, 68, kLtLeft, 112, A::Box),
    // The accountant's card.
    Pic("Accountant portrait border", 40, 62, 68, 68, kLtLeft1, 21, A::Frame),
    Pic("Accountant overlay 1", 40, 62, 68, 68, kAccLeft1, 1, A::Frame),
    Pic("Accountant overlay 2", 40, 62, 68, 68, kAccLeft1, 2, A::Box),
    Pic("Accountant overlay 3", 40, 62, 68, 68, kAccLeft1, 3, A::Frame),
    Pic("Accountant gauge", 240, 62, 40, 60, kAccLeft1, 4, A::Gauge),
    Pic("Accountant wage frame", 114, 112, 122, 18, kAccLeft1, 17, A::Box),
    Dig("Accountant vehicle", 240, 126, 40, 20, kAccLeft, 60),
    Pic("Accountant pip", 116, 134, 9, 9, kAccLeft1, 18, A::Pip),
    Pic("Accountant half pip", 116, 134, 9, 9, kAccLeft1, 19, A::HalfPip),
    Pic("Accountant empty card", 40, 62, 240, 84, kAccLeft1, 20, A::Box),
    // The books: the history box lies on this page, under the tabs that open it, since the right
    // page shows the map beside once the accounts page has closed.
    Pic("History frame", 40, 300, 240, 76, kAccRight, 4, A::Box),
    Txt("History week 1", 46, 304, 64, 14), Txt("History week 2", 46, 318, 64, 14),
    Txt("History week 3", 46, 332, 64, 14), Txt("History week 4", 46, 346, 64, 14),
    Txt("History week 5", 114, 304, 64, 14), Txt("History week 6", 114, 318, 64, 14),
    Txt("History week 7", 114, 332, 64, 14), Txt("History week 8", 114, 346, 64, 14),
    Txt("History total", 186, 304, 90, 14),
    // The client's card takes the same box: one tab is open at a time.
    Pic("Client card", 40, 300, 240, 76, kAccRight, 5, A::Box),
    Pic("Client portrait frame", 44, 304, 68, 68, kLtLeft, 112, A::Box),
    Txt("Client nickname", 116, 304, 84, 14), Txt("Client surname", 116, 318, 84, 14),
    Txt("Client wage", 116, 332, 84, 14),     Txt("Client place", 116, 358, 160, 14),
    Txt("Client amount", 204, 304, 72, 14),   Txt("Client balance", 204, 318, 72, 14),
    Txt("Client second amount", 204, 332, 72, 14),
};

// Two columns of nine lines, 16 apart from 40 to 168, each a label and an amount: 342 and 406 on
// the left, 470 and 536 on the right. The numbered names say nothing about the content; the label
// before each does, so "Accounts income 1" is the legal income. The expenses don't stand in the
// order of their numbers: 4 comes before 3, with property and assets between. Moving a line means
// moving its label and its amount together. The two wage notices share one place, as at most one
// of them applies.
const PageSourceRecord kAccountantRight[] = {
    Pic("Accounts page", kRX, kPY, kPW, kPH, kAccRight, 0, A::Page),
    Labelled(Btn("Accounts back", 520, 404, 60, 20, kAccRight, 1, 146, 0, 0), "Close"),
    // The accounts: income to net down the left column, cash to the suspicion down the right,
    // each amount after its label.
    Fixed("Accounts income 1 label", 342, 40, 62, 14, "Legal"),
    Txt("Accounts income 1", 406, 40, 60, 14),
    Fixed("Accounts income 2 label", 342, 56, 62, 14, "Illegal"),
    Txt("Accounts income 2", 406, 56, 60, 14),
    Fixed("Accounts income 3 label", 342, 72, 62, 14, "Sales"),
    Txt("Accounts income 3", 406, 72, 60, 14),
    Fixed("Accounts total income label", 342, 88, 62, 14, "Income"),
    Txt("Accounts total income", 406, 88, 60, 14),
    Fixed("Accounts total expenses label", 342, 104, 62, 14, "Expenses"),
    Txt("Accounts total expenses", 406, 104, 60, 14),
    Fixed("Accounts profit label", 342, 120, 62, 14, "Profit"),
    Txt("Accounts profit", 406, 120, 60, 14),
    Fixed("Accounts charge 1 label", 342, 136, 62, 14, "Tax due"),
    Txt("Accounts charge 1", 406, 136, 60, 14),
    Fixed("Accounts charge 2 label", 342, 152, 62, 14, "Tax paid"),
    Txt("Accounts charge 2", 406, 152, 60, 14),
    Fixed("Accounts net label", 342, 168, 62, 14, "Net"),
    Txt("Accounts net", 406, 168, 60, 14),
    Fixed("Accounts cash label", 470, 40, 64, 14, "Cash"),
    Txt("Accounts cash", 536, 40, 60, 14),
    Fixed("Accounts expense 1 label", 470, 56, 64, 14, "Wages"),
    Txt("Accounts expense 1", 536, 56, 60, 14),
    Fixed("Accounts expense 2 label", 470, 72, 64, 14, "Bribes"),
    Txt("Accounts expense 2", 536, 72, 60, 14),
    Fixed("Accounts expense 4 label", 470, 88, 64, 14, "Purchases"),
    Txt("Accounts expense 4", 536, 88, 60, 14),
    Fixed("Accounts property label", 470, 104, 64, 14, "Property"),
    Txt("Accounts property", 536, 104, 60, 14),
    Fixed("Accounts assets label", 470, 120, 64, 14, "Assets"),
    Txt("Accounts assets", 536, 120, 60, 14),
    Fixed("Accounts expense 3 label", 470, 136, 64, 14, "Other"),
    Txt("Accounts expense 3", 536, 136, 60, 14),
    Fixed("Accounts exposure label", 470, 152, 64, 14, "Exposure"),
    Txt("Accounts exposure", 536, 152, 60, 14),
    Fixed("Accounts suspicion label", 470, 168, 64, 14, "Suspicion"),
    Txt("Accounts suspicion", 536, 168, 60, 14),
    Txt("Accounts week", 342, 188, 250, 14),
    // The bribe target's card of the order dialogs.
    Pic("Bribe card", 340, 300, 258, 96, kAccRight, 6, A::Box),
    Pic("Bribe portrait frame", 348, 314, 68, 68, kLtLeft, 112, A::Box),
    Txt("Bribe first name", 424, 316, 160, 14), Txt("Bribe surname", 424, 332, 160, 14),
    Txt("Bribe payment", 424, 348, 160, 14),    Txt("Bribe total", 424, 364, 160, 14),
    Pic("Wages unpaid", 342, 370, 120, 24, kAccRight, 7, A::Box),
    Pic("Wages half paid", 342, 370, 120, 24, kAccRight, 8, A::Box),
};

// The lawyer tabs start at 719 and have six buttons, up to 724, and the order groups take 729 to
// 732; CLawyerPages keeps a state array of the same length for each, so a further button needs a
// longer array there. "Detail", "Close", "Earlier" and "Later" send 223, 224, 226 and 227, the
// commands that CLawyerPages lists as back, forward and the two defendant buttons, and which the
// lieutenants' detail box sends too.
const PageSourceRecord kLawyerLeft[] = {
    Pic("Lawyer page", kLX, kPY, kPW, kPH, kLawLeft, 0, A::Page),
    Pic("Lawyer brief", 40, 196, 140, 170, kLawLeft1, 0, A::Box),
    Btn("Sack", 42, 152, 64, 18, kLawLeft, 1, 101, 325, 325),
    Btn("Kill", 110, 152, 64, 18, kLawLeft, 4, 102, 326, 326),
    Btn("Wage", 178, 152, 64, 18, kLawLeft, 7, 106, 327, 327),
    Btn("Target", 42, 400, 56, 18, kLawLeft, 10, 230, 114, 114),
    Labelled(Btn("Equipment", 102, 400, 76, 18, kLawLeft, 13, 118, 145, 145), "Information"),
    Btn("Orders", 182, 400, 76, 18, kLawLeft, 16, 119, 146, 146),
    Btn("Detail", 42, 374, 56, 18, kLawLeft, 19, 223, 318, 318),
    Btn("Close", 102, 374, 56, 18, kLawLeft, 22, 224, 319, 319),
    Btn("Earlier", 162, 374, 56, 18, kLawLeft, 25, 226, 0, 0),
    Btn("Later", 222, 374, 56, 18, kLawLeft, 28, 227, 0, 0),
    Row("Order buttons", 42, 196, 5, kLawLeft, 31, 3, 739, 399, 399, "Members|Vehicles|Equipment", A::Button),
    Row("Lawyer tabs", 186, 196, 5, kLawLeft, 46, 6, 719, 479, 479,
        "Most wanted|Witnesses|Crimes|Election|Court|Paid persons", A::Button),
    Row("Order groups", 186, 196, 6, kLawLeft, 59, 4, 729, 332, 332, "Bribe|Employ police|Go straight|Launch campaign",
        A::Button),
    Txt("Lawyer first name", 116, 66, 120, 14), Txt("Lawyer nickname", 116, 82, 120, 14),
    Txt("Lawyer surname", 116, 98, 120, 14),    Txt("Lawyer wage", 116, 114, 56, 14),
    Txt("Lawyer demand", 176, 114, 56, 14),
    Pic("Lawyer portrait frame", 40, 62, 68, 68, kLtLeft, 112, A::Box),
    // The lawyer's card.
    Pic("Lawyer portrait border", 40, 62, 68, 68, kLtLeft1, 21, A::Frame),
    Pic("Lawyer overlay 1", 40, 62, 68, 68, kLawLeft1, 1, A::Frame),
    Pic("Lawyer overlay 2", 40, 62, 68, 68, kLawLeft1, 2, A::Box),
    Pic("Lawyer overlay 3", 40, 62, 68, 68, kLawLeft1, 3, A::Frame),
    Pic("Lawyer gauge", 240, 62, 40, 60, kLawLeft1, 4, A::Gauge),
    Pic("Lawyer wage frame", 114, 112, 122, 18, kLawLeft1, 17, A::Box),
    Dig("Lawyer vehicle", 240, 126, 40, 20, kLawLeft, 70),
    Pic("Lawyer pip", 116, 134, 9, 9, kLawLeft1, 18, A::Pip),
    Pic("Lawyer half pip", 116, 134, 9, 9, kLawLeft1, 19, A::HalfPip),
    Pic("Lawyer empty card", 40, 62, 240, 84, kLawLeft1, 20, A::Box),
};

// The six wanted slots form a grid of two columns 136 apart and three rows 66 apart; text starts
// 68 right of the slot. Candidates 1 and 2 stand on the left page at x 44 and 168, the other four
// on the right one, though all are in this table. Within a candidate's box the offsets are equal:
// portrait at 2, 2, badge at 70, 4, poll at 70, 20, rule at 70, 44, and the name directly below at
// 68. The crime categories, eleven buttons and 200 high, end at 400, just above the back button.
const PageSourceRecord kLawyerRight[] = {
    Pic("Court page", kRX, kPY, kPW, kPH, kLawRight, 0, A::Page),
    Pic("Court panel", 342, 96, 250, 120, kLawRight1, 0, A::Box),
    Labelled(Btn("Court back", 520, 404, 60, 20, kLawRight, 1, 145, 0, 0), "Close"),
    Txt("Detail line 1", 348, 102, 238, 14),
    Txt("Detail line 2", 348, 118, 238, 14),
    Txt("Detail line 3", 348, 134, 238, 14),
    Txt("Detail line 4", 348, 150, 238, 14),
    Txt("Detail line 5", 348, 166, 238, 14),
    Txt("Detail defendant", 342, 40, 250, 14), Txt("Detail judge", 342, 56, 250, 14),
    Txt("Detail attorney", 342, 72, 250, 14),
    // The most wanted and the election's candidates have pages of their own.
    Txt("Wanted 1 first name", 404, 38, 64, 14), Txt("Wanted 1 nickname", 404, 54, 64, 14),
    Txt("Wanted 1 surname", 404, 70, 64, 14),
    Txt("Wanted 2 first name", 540, 38, 64, 14), Txt("Wanted 2 nickname", 540, 54, 64, 14),
    Txt("Wanted 2 surname", 540, 70, 64, 14),
    Txt("Wanted 3 first name", 404, 104, 64, 14), Txt("Wanted 3 nickname", 404, 120, 64, 14),
    Txt("Wanted 3 surname", 404, 136, 64, 14),
    Txt("Wanted 4 first name", 540, 104, 64, 14), Txt("Wanted 4 nickname", 540, 120, 64, 14),
    Txt("Wanted 4 surname", 540, 136, 64, 14),
    Txt("Wanted 5 first name", 404, 170, 64, 14), Txt("Wanted 5 nickname", 404, 186, 64, 14),
    Txt("Wanted 5 surname", 404, 202, 64, 14),
    Txt("Wanted 6 first name", 540, 170, 64, 14), Txt("Wanted 6 nickname", 540, 186, 64, 14),
    Txt("Wanted 6 surname", 540, 202, 64, 14),
    Txt("Candidate 1", 44, 316, 120, 14),
    Txt("Candidate 2", 168, 316, 120, 14),
    Txt("Candidate 3", 342, 306, 120, 14),
    Txt("Candidate 4", 472, 306, 120, 14),
    Txt("Candidate 5", 342, 390, 120, 14),
    Txt("Candidate 6", 472, 390, 120, 14),
    // The crime categories stand over the right page while the lawyer page is open.
    Row("Crime categories", 340, 200, 7, kLawRight, 4, 11, 743, 343, 343,
        "Extortion|Threats|Bombing|Murder|Damage|Arson|Taxes|Bribery|Rackets|Assault|Other", A::Button),
    Pic("Defendant box", 336, 34, 262, 56, kLawRight1, 20, A::Box),
    Pic("Wanted page", 330, 30, 276, 204, kLawRight1, 21, A::Box),
    Pic("Election page", 330, 236, 276, 170, kLawRight1, 22, A::Box),
    Pic("Wanted 1 slot", 336, 34, 132, 64, kLawRight1, 1, A::Box),
    Pic("Wanted 1 portrait", 338, 34, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Wanted 2 slot", 472, 34, 132, 64, kLawRight1, 1, A::Box),
    Pic("Wanted 2 portrait", 474, 34, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Wanted 3 slot", 336, 100, 132, 64, kLawRight1, 1, A::Box),
    Pic("Wanted 3 portrait", 338, 100, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Wanted 4 slot", 472, 100, 132, 64, kLawRight1, 1, A::Box),
    Pic("Wanted 4 portrait", 474, 100, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Wanted 5 slot", 336, 166, 132, 64, kLawRight1, 1, A::Box),
    Pic("Wanted 5 portrait", 338, 166, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Wanted 6 slot", 472, 166, 132, 64, kLawRight1, 1, A::Box),
    Pic("Wanted 6 portrait", 474, 166, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Candidate 1 box", 44, 248, 120, 68, kLawRight1, 3, A::Box),
    Pic("Candidate 1 portrait", 46, 250, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Candidate 1 badge", 114, 252, 14, 14, kLawRight1, 4, A::Box),
    Pic("Candidate 1 rule", 114, 292, 48, 2, kLawRight1, 5, A::Box),
    Dig("Candidate 1 poll", 114, 268, 48, 20, kLawRight1, 6),
    Pic("Candidate 2 box", 168, 248, 120, 68, kLawRight1, 3, A::Box),
    Pic("Candidate 2 portrait", 170, 250, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Candidate 2 badge", 238, 252, 14, 14, kLawRight1, 4, A::Box),
    Pic("Candidate 2 rule", 238, 292, 48, 2, kLawRight1, 5, A::Box),
    Dig("Candidate 2 poll", 238, 268, 48, 20, kLawRight1, 6),
    Pic("Candidate 3 box", 342, 238, 120, 68, kLawRight1, 3, A::Box),
    Pic("Candidate 3 portrait", 344, 240, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Candidate 3 badge", 412, 242, 14, 14, kLawRight1, 4, A::Box),
    Pic("Candidate 3 rule", 412, 282, 48, 2, kLawRight1, 5, A::Box),
    Dig("Candidate 3 poll", 412, 258, 48, 20, kLawRight1, 6),
    Pic("Candidate 4 box", 472, 238, 120, 68, kLawRight1, 3, A::Box),
    Pic("Candidate 4 portrait", 474, 240, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Candidate 4 badge", 542, 242, 14, 14, kLawRight1, 4, A::Box),
    Pic("Candidate 4 rule", 542, 282, 48, 2, kLawRight1, 5, A::Box),
    Dig("Candidate 4 poll", 542, 258, 48, 20, kLawRight1, 6),
    Pic("Candidate 5 box", 342, 322, 120, 68, kLawRight1, 3, A::Box),
    Pic("Candidate 5 portrait", 344, 324, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Candidate 5 badge", 412, 326, 14, 14, kLawRight1, 4, A::Box),
    Pic("Candidate 5 rule", 412, 366, 48, 2, kLawRight1, 5, A::Box),
    Dig("Candidate 5 poll", 412, 342, 48, 20, kLawRight1, 6),
    Pic("Candidate 6 box", 472, 322, 120, 68, kLawRight1, 3, A::Box),
    Pic("Candidate 6 portrait", 474, 324, 64, 64, kLawRight1, 2, A::Frame),
    Pic("Candidate 6 badge", 542, 326, 14, 14, kLawRight1, 4, A::Box),
    Pic("Candidate 6 rule", 542, 366, 48, 2, kLawRight1, 5, A::Box),
    Dig("Candidate 6 poll", 542, 342, 48, 20, kLawRight1, 6),
};

// Items, stock and choices sit 48 apart. Each item has a pair of commands, itself and its take
// button: 233 and 234, then 235 and 236, up to 244; the stock goes on the same way from 245 to
// 256. The vehicle records at the end repeat the place, picture and command of the first three
// pairs and change the help and hover number alone, for example 427 instead of 423. The equipment
// box is 292 high for six items, the vehicle box 148 for three.
const PageSourceRecord kResources[] = {
    Pic("Resources page", kLX, kPY, kPW, kPH, kRes, 0, A::Page),
    Row("Resources buttons", 42, 422, 9, kRes, 1, 3, 739, 399, 399, "Members|Vehicles|Equipment", A::Button),
    Btn("Item 1", 42, 60, 60, 40, kRes, 8, 233, 0, 0, A::Box),
    Labelled(Btn("Take item 1", 110, 70, 60, 18, kRes, 11, 234, 423, 423), "Take back"),
    Btn("Item 2", 42, 108, 60, 40, kRes, 14, 235, 0, 0, A::Box),
    Labelled(Btn("Take item 2", 110, 118, 60, 18, kRes, 11, 236, 423, 423), "Take back"),
    Btn("Item 3", 42, 156, 60, 40, kRes, 17, 237, 0, 0, A::Box),
    Labelled(Btn("Take item 3", 110, 166, 60, 18, kRes, 11, 238, 423, 423), "Take back"),
    Btn("Item 4", 42, 204, 60, 40, kRes, 20, 239, 0, 0, A::Box),
    Labelled(Btn("Take item 4", 110, 214, 60, 18, kRes, 11, 240, 423, 423), "Take back"),
    Btn("Item 5", 42, 252, 60, 40, kRes, 23, 241, 0, 0, A::Box),
    Labelled(Btn("Take item 5", 110, 262, 60, 18, kRes, 11, 242, 423, 423), "Take back"),
    Btn("Item 6", 42, 300, 60, 40, kRes, 26, 243, 0, 0, A::Box),
    Labelled(Btn("Take item 6", 110, 310, 60, 18, kRes, 11, 244, 423, 423), "Take back"),
    Pic("Stock page", kRX, kPY, kPW, kPH, kRes1, 0, A::Page),
    Btn("Stock 1", 342, 60, 60, 40, kRes1, 1, 245, 0, 0, A::Box),
    Labelled(Btn("Give stock 1", 410, 70, 60, 18, kRes1, 4, 246, 424, 424), "Give"),
    Btn("Stock 2", 342, 108, 60, 40, kRes1, 1, 247, 0, 0, A::Box),
    Labelled(Btn("Give stock 2", 410, 118, 60, 18, kRes1, 4, 248, 424, 424), "Give"),
    Btn("Stock 3", 342, 156, 60, 40, kRes1, 1, 249, 0, 0, A::Box),
    Labelled(Btn("Give stock 3", 410, 166, 60, 18, kRes1, 4, 250, 424, 424), "Give"),
    Btn("Stock 4", 342, 204, 60, 40, kRes1, 1, 251, 0, 0, A::Box),
    Labelled(Btn("Give stock 4", 410, 214, 60, 18, kRes1, 4, 252, 424, 424), "Give"),
    Btn("Stock 5", 342, 252, 60, 40, kRes1, 1, 253, 0, 0, A::Box),
    Labelled(Btn("Give stock 5", 410, 262, 60, 18, kRes1, 4, 254, 424, 424), "Give"),
    Btn("Stock 6", 342, 300, 60, 40, kRes1, 1, 255, 0, 0, A::Box),
    Labelled(Btn("Give stock 6", 410, 310, 60, 18, kRes1, 4, 256, 424, 424), "Give"),
    Labelled(Btn("Done", 520, 404, 60, 20, kRes1, 7, 267, 425, 425), "Shop"),
    Btn("Buy", 480, 70, 50, 18, kRes1, 10, 265, 431, 431),
    Btn("Sell", 534, 70, 50, 18, kRes1, 13, 266, 432, 432),
    Pic("Price box", 480, 94, 104, 24, kRes1, 16, A::Box),
    Btn("Close", 520, 380, 60, 20, kRes1, 17, 268, 426, 426),
    Txt("Holder name", 342, 30, 250, 14),
    Pic("Equipment box", 36, 54, 140, 292, kRes, 30, A::Box),
    Pic("Vehicle box", 36, 54, 140, 148, kRes, 31, A::Box),
    Dig("Item 1 count", 110, 90, 60, 20, kRes, 32),
    Dig("Stock 1 count", 410, 90, 60, 20, kRes1, 30),
    Dig("Item 2 count", 110, 138, 60, 20, kRes, 32),
    Dig("Stock 2 count", 410, 138, 60, 20, kRes1, 30),
    Dig("Item 3 count", 110, 186, 60, 20, kRes, 32),
    Dig("Stock 3 count", 410, 186, 60, 20, kRes1, 30),
    Dig("Item 4 count", 110, 234, 60, 20, kRes, 32),
    Dig("Stock 4 count", 410, 234, 60, 20, kRes1, 30),
    Dig("Item 5 count", 110, 282, 60, 20, kRes, 32),
    Dig("Stock 5 count", 410, 282, 60, 20, kRes1, 30),
    Dig("Item 6 count", 110, 330, 60, 20, kRes, 32),
    Dig("Stock 6 count", 410, 330, 60, 20, kRes1, 30),
    Btn("Choice 1", 342, 60, 60, 40, kRes1, 44, 257, 0, 0, A::Box),
    Btn("Choice 2", 412, 60, 60, 40, kRes1, 47, 258, 0, 0, A::Box),
    Btn("Choice 3", 342, 108, 60, 40, kRes1, 50, 259, 0, 0, A::Box),
    Btn("Choice 4", 412, 108, 60, 40, kRes1, 53, 260, 0, 0, A::Box),
    Btn("Choice 5", 342, 156, 60, 40, kRes1, 56, 261, 0, 0, A::Box),
    Btn("Choice 6", 412, 156, 60, 40, kRes1, 59, 262, 0, 0, A::Box),
    Pic("Equipment heading", 342, 34, 200, 20, kRes1, 62, A::Box),
    Pic("Vehicle heading", 342, 34, 200, 20, kRes1, 63, A::Box),
    Pic("Choice panel", 336, 30, 270, 360, kRes1, 64, A::Box),
    Pic("Choice heading", 342, 34, 200, 20, kRes1, 65, A::Box),
    Btn("Price less", 484, 98, 16, 16, kRes1, 66, 263, 0, 0, A::Arrow),
    Btn("Price more", 564, 98, 16, 16, kRes1, 69, 264, 0, 0, A::Arrow),
    Dig("Price", 500, 96, 64, 20, kRes1, 72),
    Pic("Price purse", 484, 122, 16, 16, kRes1, 86, A::Purse),
    Dig("Price cash", 500, 120, 84, 20, kRes1, 72),
    Pic("Buy panel", 476, 66, 112, 26, kRes1, 87, A::Box),
    Labelled(Btn("Take vehicle 1", 110, 70, 60, 18, kRes, 11, 234, 427, 427), "Take back"),
    Labelled(Btn("Give vehicle 1", 410, 70, 60, 18, kRes1, 4, 246, 428, 428), "Give"),
    Labelled(Btn("Take vehicle 2", 110, 118, 60, 18, kRes, 11, 236, 427, 427), "Take back"),
    Labelled(Btn("Give vehicle 2", 410, 118, 60, 18, kRes1, 4, 248, 428, 428), "Give"),
    Labelled(Btn("Take vehicle 3", 110, 166, 60, 18, kRes, 11, 238, 427, 427), "Take back"),
    Labelled(Btn("Give vehicle 3", 410, 166, 60, 18, kRes1, 4, 250, 428, 428), "Give"),
    Labelled(Btn("Vehicles done", 520, 404, 60, 20, kRes1, 7, 267, 429, 429), "Shop"),
    Btn("Vehicle shop close", 520, 380, 60, 20, kRes1, 17, 268, 430, 430),
};

const PageSourceRecord kNewsPage[] = {
    Pic("Newspaper left", kLX, kPY, kPW, kPH, kNews, 0, A::Page),
    Pic("Newspaper right", kRX, kPY, kPW, kPH, kNews, 1, A::Page),
    Pic("News article", 342, 60, 256, 360, kNews1, 0, A::Box),
    Row("News sections", 250, 60, 2, kNews, 2, 7, 101, 434, 434, "1|2|3|4|5|6|7"),
    Btn("Page back", 342, 438, 60, 20, kNews, 17, 108, 441, 441, A::Arrow),
    Btn("Page on", 440, 438, 60, 20, kNews, 20, 109, 442, 442, A::Arrow),
    Txt("Headline", 42, 24, 258, 30),
    Btn("News begin week", 516, 438, 84, 22, kLtRight, 10, 400, 109, 109),
    Btn("News help pointer", 578, 18, 24, 20, kLtRight, 13, 438, 2, 108),
    Row("News sections 2", 250, 60, 2, kNews, 23, 7, 101, 434, 434, "1|2|3|4|5|6|7"),
    Pic("Masthead", 42, 60, 200, 40, kNews1, 1, A::Gauge),
    Pic("Masthead variant", 42, 102, 200, 10, kNews1, 14, A::Gauge),
    Labelled(Btn("News button", 196, 420, 40, 18, kNews, 40, 0, 0, 0), "Close"),
    Txt("Caption 1", 42, 116, 200, 30),
    Pic("Marker 1a", 42, 150, 60, 10, kNews1, 27, A::Box), Pic("Marker 1b", 182, 150, 60, 10, kNews1, 28, A::Box),
    Pic("Marker 2a", 42, 150, 60, 10, kNews1, 29, A::Box), Pic("Marker 2b", 182, 150, 60, 10, kNews1, 30, A::Box),
    Txt("Caption 2", 42, 166, 200, 40), Txt("Caption 3", 42, 236, 200, 28),
    Txt("Caption 2 portrait", 112, 166, 130, 40), Txt("Caption 3 portrait", 112, 210, 130, 14),
    Pic("Front portrait", 42, 166, 64, 64, kNews1, 31, A::Frame),
    Pic("Front picture", 42, 236, 200, 90, kNews1, 32, A::Box),
    Pic("Gallery 1", 42, 270, 64, 64, kNews1, 31, A::Frame), Pic("Gallery 2", 110, 270, 64, 64, kNews1, 31, A::Frame),
    Pic("Gallery 3", 178, 270, 64, 64, kNews1, 31, A::Frame), Pic("Gallery 4", 42, 336, 64, 64, kNews1, 31, A::Frame),
    Pic("Gallery 5", 110, 336, 64, 64, kNews1, 31, A::Frame), Pic("Gallery 6", 178, 336, 64, 64, kNews1, 31, A::Frame),
    Pic("Gallery 7", 42, 402, 64, 64, kNews1, 31, A::Frame), Pic("Gallery 8", 110, 402, 64, 64, kNews1, 31, A::Frame),
    Txt("Caption 4", 342, 40, 250, 16),
    Pic("Section rule", 342, 58, 250, 2, kNews1, 33, A::Box),
    Pic("Section title", 342, 62, 120, 14, kNews1, 34, A::Box), Pic("Section mark", 466, 62, 14, 14, kNews1, 35, A::Box),
    Pic("Section frame", 342, 80, 250, 2, kNews1, 36, A::Box),
    Txt("Caption 5", 342, 84, 250, 330),
    Pic("Section picture", 342, 100, 250, 4, kNews1, 37, A::Box),
};

// The buttons fall into three sets that work together: what is plotted (104 to 110), how (100
// line, 101 bars) and for whom (102 the own gang, 103 all). They stand 24 apart, with gaps between
// the first set and the others. The graph itself is a text box without words, so the record serves
// just to give the rectangle. The legend has four places in two columns, 124 apart.
const PageSourceRecord kGraphPage[] = {
    Pic("Report left", kLX, kPY, kPW, kPH, kGraph, 0, A::Page),
    Pic("Report right", kRX, kPY, kPW, kPH, kGraph, 1, A::Page),
    Pic("Report legend", 342, 290, 256, 80, kGraph1, 0, A::Box),
    Btn("Power graph", 42, 60, 80, 20, kGraph, 2, 104, 443, 443),
    Btn("Assets graph", 42, 84, 80, 20, kGraph, 5, 105, 444, 444),
    Btn("Territory graph", 42, 108, 80, 20, kGraph, 8, 106, 445, 445),
    Btn("Manpower graph", 42, 132, 80, 20, kGraph, 11, 107, 446, 446),
    Btn("Loyalty graph", 42, 156, 80, 20, kGraph, 14, 108, 447, 447),
    Btn("Crimes graph", 42, 180, 80, 20, kGraph, 17, 109, 448, 448),
    Btn("Suspicion graph", 42, 204, 80, 20, kGraph, 20, 110, 498, 498),
    Btn("Line graph", 42, 260, 80, 20, kGraph, 23, 100, 449, 449),
    Btn("Bar chart", 42, 284, 80, 20, kGraph, 26, 101, 450, 450),
    Btn("Own gang", 42, 308, 80, 20, kGraph, 29, 102, 451, 451),
    Btn("All gangs", 42, 332, 80, 20, kGraph, 32, 103, 452, 452),
    Txt("Report graph", 342, 60, 256, 220),
    Txt("Report title", 342, 30, 256, 20),
    Txt("Legend 1", 350, 296, 120, 14), Txt("Legend 2", 474, 296, 120, 14),
    Txt("Legend 3", 350, 314, 120, 14), Txt("Legend 4", 474, 314, 120, 14),
};

// Twelve slots stand 26 apart, and the name and the date of a slot share one command, 109 to 120,
// so a click on either picks it. The options, sound and game panels have one rectangle, and their
// buttons start at the same place, so one panel's buttons must be hidden before another's are
// shown. "Save name" and "Chosen slot" overlap as well: the name is typed in the one and merely
// shown in the other. The list cover lies over the place of the OK and cancel buttons. Markers 1
// to 12 repeat the y of their slots and have to move with them.
const PageSourceRecord kSaveLoad[] = {
    Pic("Options left", kLX, kPY, kPW, kPH, kSave, 0, A::Page),
    Pic("Options right", kRX, kPY, kPW, kPH, kSave, 1, A::Page),
    Pic("Options panel", 136, 52, 164, 220, kSave1, 0, A::Box),
    Btn("Save", 42, 60, 80, 20, kSave, 2, 100, 453, 453),
    Btn("Load", 42, 84, 80, 20, kSave, 5, 101, 454, 454),
    Btn("Game", 42, 108, 80, 20, kSave, 8, 105, 485, 485),
    Btn("Sound", 42, 132, 80, 20, kSave, 11, 124, 486, 486),
    Btn("Music", 42, 156, 80, 20, kSave, 14, 127, 487, 487),
    Btn("Objectives", 42, 180, 80, 20, kSave, 17, 140, 68, 68),
    // The chosen slot's two buttons sit at the right of its name: confirm the save or load, or
    // clear the choice.
    Labelled(Btn("Confirm slot", 504, 376, 40, 16, kSave, 20, 103, 456, 456), "OK"),
    Labelled(Btn("Clear slot", 548, 376, 48, 16, kSave, 23, 104, 457, 457), "Cancel"),
    Btn("Quit game", 140, 60, 80, 20, kSave, 26, 106, 497, 497),
    Btn("New city", 140, 84, 80, 20, kSave, 29, 107, 496, 496),
    Btn("Restart", 140, 108, 80, 20, kSave, 32, 108, 495, 495),
    Btn("Sound on", 140, 60, 80, 20, kSave, 35, 125, 493, 493),
    Btn("Music on", 140, 84, 80, 20, kSave, 38, 126, 494, 494),
    Btn("Test sound", 140, 250, 80, 20, kSave, 41, 139, 499, 499),
    Btn("Slider sound", 150, 120, 20, 12, kSave, 44, 133, 0, 0, A::Arrow),
    Btn("Slider music", 190, 120, 20, 12, kSave, 44, 134, 0, 0, A::Arrow),
    Btn("Option 1", 140, 60, 20, 20, kSave, 47, 128, 488, 488, A::Arrow),
    Btn("Option 2", 140, 84, 20, 20, kSave, 47, 129, 489, 489, A::Arrow),
    Btn("Option 3", 140, 108, 20, 20, kSave, 47, 130, 490, 490, A::Arrow),
    Btn("Option 4", 140, 132, 20, 20, kSave, 47, 131, 491, 491, A::Arrow),
    Btn("Option 5", 140, 156, 20, 20, kSave, 47, 132, 492, 492, A::Arrow),
    Txt("Option line 1", 164, 62, 130, 14), Txt("Option line 2", 164, 86, 130, 14),
    Txt("Option line 3", 164, 110, 130, 14), Txt("Option line 4", 164, 134, 130, 14),
    Txt("Slot 1 name", 342, 60, 140, 14, 109), Txt("Slot 1 date", 486, 60, 70, 14, 109),
    Txt("Slot 2 name", 342, 86, 140, 14, 110), Txt("Slot 2 date", 486, 86, 70, 14, 110),
    Txt("Slot 3 name", 342, 112, 140, 14, 111), Txt("Slot 3 date", 486, 112, 70, 14, 111),
    Txt("Slot 4 name", 342, 138, 140, 14, 112), Txt("Slot 4 date", 486, 138, 70, 14, 112),
    Txt("Slot 5 name", 342, 164, 140, 14, 113), Txt("Slot 5 date", 486, 164, 70, 14, 113),
    Txt("Slot 6 name", 342, 190, 140, 14, 114), Txt("Slot 6 date", 486, 190, 70, 14, 114),
    Txt("Slot 7 name", 342, 216, 140, 14, 115), Txt("Slot 7 date", 486, 216, 70, 14, 115),
    Txt("Slot 8 name", 342, 242, 140, 14, 116), Txt("Slot 8 date", 486, 242, 70, 14, 116),
    Txt("Slot 9 name", 342, 268, 140, 14, 117), Txt("Slot 9 date", 486, 268, 70, 14, 117),
    Txt("Slot 10 name", 342, 294, 140, 14, 118), Txt("Slot 10 date", 486, 294, 70, 14, 118),
    Txt("Slot 11 name", 342, 320, 140, 14, 119), Txt("Slot 11 date", 486, 320, 70, 14, 119),
    Txt("Slot 12 name", 342, 346, 140, 14, 120), Txt("Slot 12 date", 486, 346, 70, 14, 120),
    Fld("Save name", 342, 378, 20, 158),
    Txt("Saving message", 342, 410, 250, 14),
    Pic("Sound panel", 136, 52, 164, 220, kSave1, 1, A::Box),
    Pic("Game panel", 136, 52, 164, 220, kSave1, 2, A::Box),
    Pic("Slot list", 336, 52, 264, 320, kSave1, 3, A::Box),
    Pic("Slot chosen", 336, 374, 264, 20, kSave1, 4, A::Box),
    Txt("Chosen slot", 342, 378, 158, 14),
    Pic("List cover", 502, 374, 96, 20, kSave1, 5, A::Box),
    Pic("Slot marker 0", 338, 40, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 1", 338, 60, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 2", 338, 86, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 3", 338, 112, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 4", 338, 138, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 5", 338, 164, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 6", 338, 190, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 7", 338, 216, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 8", 338, 242, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 9", 338, 268, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 10", 338, 294, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 11", 338, 320, 4, 14, kSave1, 6, A::Box),
    Pic("Slot marker 12", 338, 346, 4, 14, kSave1, 6, A::Box),
};

// The left page: the group buttons down its right edge; above, the stance panel of the selected
// gang with the five stance buttons, which choose what to buy while an informant is selected;
// below, the informants' tabs and the panel of the selected informant with the purchase box.
// The right page lists the known people of the selected group.
const PageSourceRecord kDiplomacy[] = {
    Pic("Diplomacy left", kLX, kPY, kPW, kPH, kDipl, 0, A::Page),
    Pic("Rivals page", kRX, kPY, kPW, kPH, kDipl, 1, A::Page),
    Pic("Purchase box", 206, 376, 76, 84, kDipl, 60, A::Box),
    Row("Rival gangs", 288, 40, 2, kDipl, 2, 5, 709, 459, 459, "1|2|3|4|5"),
    Row("Intelligence", 288, 260, 2, kDipl, 13, 1, 708, 472, 472, "I"),
    Btn("Alliance", 42, 130, 70, 20, kDipl, 16, 100, 467, 467),
    Btn("Peace", 42, 154, 70, 20, kDipl, 19, 101, 468, 468),
    Btn("Cease fire", 42, 178, 70, 20, kDipl, 22, 102, 469, 469),
    Btn("Aggression", 42, 202, 70, 20, kDipl, 25, 103, 470, 470),
    Btn("War", 42, 226, 70, 20, kDipl, 28, 104, 471, 471),
    Row("Informant tabs", 40, 256, 9, kDipl, 31, 3, 714, 464, 464, "Informant 1|Informant 2|Informant 3"),
    Labelled(Btn("Buy", 210, 380, 68, 20, kDipl, 38, 116, 478, 478), "Buy"),
    Labelled(Btn("Purchase close", 210, 402, 68, 14, kDipl, 41, 117, 0, 0), "Close"),
    Txt("Gang name", 42, 30, 240, 20),
    Txt("Gang stance", 42, 54, 240, 14),
    Labelled(Btn("Rival back", 520, 404, 60, 20, kDipl, 44, 165, 160, 160), "Close"),
    Btn("Rival scroll up", 342, 404, 40, 20, kDipl, 47, 231, 0, 0, A::Arrow),
    Btn("Rival scroll down", 386, 404, 40, 20, kDipl, 50, 232, 0, 0, A::Arrow),
    // The gang rows: only the selected gang's is drawn, so all four share one place.
    Txt("Gang 1 first name", 42, 62, 160, 14), Txt("Gang 1 nickname", 42, 76, 160, 14),
    Txt("Gang 1 surname", 42, 90, 160, 14), Txt("Gang 1 name", 42, 104, 160, 14),
    Txt("Gang 2 first name", 42, 62, 160, 14), Txt("Gang 2 nickname", 42, 76, 160, 14),
    Txt("Gang 2 surname", 42, 90, 160, 14), Txt("Gang 2 name", 42, 104, 160, 14),
    Txt("Gang 3 first name", 42, 62, 160, 14), Txt("Gang 3 nickname", 42, 76, 160, 14),
    Txt("Gang 3 surname", 42, 90, 160, 14), Txt("Gang 3 name", 42, 104, 160, 14),
    Txt("Gang 4 first name", 42, 62, 160, 14), Txt("Gang 4 nickname", 42, 76, 160, 14),
    Txt("Gang 4 surname", 42, 90, 160, 14), Txt("Gang 4 name", 42, 104, 160, 14),
    Txt("Purchase line 1", 42, 376, 160, 12),
    Txt("Purchase line 2", 42, 388, 160, 12),
    Txt("Purchase line 3", 42, 400, 160, 12),
    Txt("Purchase line 4", 42, 412, 160, 12),
    Txt("Purchase line 5", 42, 424, 160, 12),
    Txt("Purchase line 6", 42, 436, 160, 12),
    Txt("Purchase line 7", 42, 448, 160, 12),
    Txt("Price tag", 210, 420, 68, 16),
    Txt("Diplomacy news", 190, 150, 260, 160),
    Txt("Intel 1 first name", 416, 70, 170, 14), Txt("Intel 1 surname", 416, 84, 170, 14),
    Txt("Intel 1 nickname", 416, 98, 170, 14),
    Txt("Intel 2 first name", 416, 128, 170, 14), Txt("Intel 2 surname", 416, 142, 170, 14),
    Txt("Intel 2 nickname", 416, 156, 170, 14),
    Txt("Intel 3 first name", 416, 186, 170, 14), Txt("Intel 3 surname", 416, 200, 170, 14),
    Txt("Intel 3 nickname", 416, 214, 170, 14),
    Txt("Intel 4 first name", 416, 244, 170, 14), Txt("Intel 4 surname", 416, 258, 170, 14),
    Txt("Intel 4 nickname", 416, 272, 170, 14),
    // The informants' names are shown on the informant panel, one informant at a time.
    Txt("Informant 1 first name", 112, 306, 164, 14), Txt("Informant 1 surname", 112, 320, 164, 14),
    Txt("Informant 2 first name", 112, 306, 164, 14), Txt("Informant 2 surname", 112, 320, 164, 14),
    Txt("Informant 3 first name", 112, 306, 164, 14), Txt("Informant 3 surname", 112, 320, 164, 14),
    Pic("Diplomacy crest", 240, 20, 40, 16, kDipl1, 1, A::Box),
    Pic("Informant panel", 36, 284, 246, 180, kDipl1, 2, A::Box),
    Pic("Informant panel title", 42, 288, 234, 12, kDipl1, 3, A::Box),
    // What the informant can name of each gang; the hoods for hire have an empty gauge.
    Pic("Informant value 1", 112, 344, 30, 12, kDipl1, 4, A::Gauge),
    Pic("Informant value 2", 146, 344, 30, 12, kDipl1, 17, A::Gauge),
    Pic("Informant value 3", 180, 344, 30, 12, kDipl1, 30, A::Gauge),
    Pic("Informant value 4", 214, 344, 30, 12, kDipl1, 43, A::Gauge),
    Pic("Informant value 5", 248, 344, 30, 12, kDipl1, 56, A::Gauge),
    // The marks of the chosen purchases, beside the five buttons that choose them.
    Pic("Purchase mark 1", 116, 133, 14, 14, kDipl1, 70, A::Light),
    Pic("Purchase mark 2", 116, 157, 14, 14, kDipl1, 71, A::Light),
    Pic("Purchase mark 3", 116, 181, 14, 14, kDipl1, 72, A::Light),
    Pic("Purchase mark 4", 116, 205, 14, 14, kDipl1, 73, A::Light),
    Pic("Purchase mark 5", 116, 229, 14, 14, kDipl1, 74, A::Light),
    Pic("Informant portrait", 42, 304, 64, 64, kDipl1, 75, A::Frame),
    Pic("Informant rule 1", 112, 338, 164, 2, kDipl1, 76, A::Box), Pic("Informant rule 2", 42, 372, 240, 2, kDipl1, 77, A::Box),
    // The stance buttons stand below the panel, with the purchase marks beside them.
    Pic("Stance panel", 36, 40, 246, 88, kDipl1, 78, A::Box),
    Pic("Stance title", 42, 44, 160, 14, kDipl1, 79, A::Box),
    Pic("Leader portrait", 212, 46, 64, 64, kDipl1, 75, A::Frame),
    Pic("Leader arrested", 212, 112, 64, 12, kDipl1, 80, A::Box),
    Pic("Leader rule", 42, 124, 234, 2, kDipl1, 81, A::Box),
    Pic("Requested stance", 136, 134, 70, 14, kDipl1, 82, A::Gauge),
    Pic("Rival stance 1", 136, 158, 70, 14, kDipl1, 95, A::Gauge),
    Pic("Rival stance 2", 136, 158, 70, 14, kDipl1, 108, A::Gauge),
    Pic("Rival stance 3", 136, 158, 70, 14, kDipl1, 121, A::Gauge),
    Pic("Rival stance 4", 136, 158, 70, 14, kDipl1, 134, A::Gauge),
    Dig("Price", 210, 420, 68, 16, kDipl1, 150),
    Pic("Purchase purse", 208, 440, 12, 12, kDipl1, 147, A::Purse),
    Dig("Purchase cash", 222, 438, 58, 18, kDipl1, 150),
    Pic("Purchase frame", 206, 376, 76, 84, kDipl1, 148, A::Frame),
    // The same five buttons with an informant selected: they choose what to buy.
    Btn("Buy on gang 1", 42, 130, 70, 20, kDipl, 16, 100, 473, 473),
    Btn("Buy on gang 2", 42, 154, 70, 20, kDipl, 19, 101, 474, 474),
    Btn("Buy on gang 3", 42, 178, 70, 20, kDipl, 22, 102, 475, 475),
    Btn("Buy on gang 4", 42, 202, 70, 20, kDipl, 25, 103, 476, 476),
    Btn("Buy on hoods", 42, 226, 70, 20, kDipl, 28, 104, 477, 477),
};

// At 1024 the 800 layout is drawn at (112, 84): the strip fills the desk under the pages.
const PageSourceRecord kPageBottom[] = {
    Pic("Page bottom", -90, 480, 820, 68, kBottom, 0, A::Page),
};

// The money clip, relative to the clip's own place.
const PageSourceRecord kMoneyClip[] = {
    // The purse and the cash under the amount: the building window holds the clip near its
    // left edge with little room beside it.
    Pic("Money clip", 0, 0, 120, 64, kMoney, 0, A::Clip),
    Btn("Clip less", 4, 12, 16, 16, kMoney, 1, 199, 143, 143, A::Arrow),
    Btn("Clip more", 100, 12, 16, 16, kMoney, 4, 200, 144, 144, A::Arrow),
    Dig("Clip amount", 22, 10, 76, 20, kMoney, 7),
    Pic("Clip purse", 6, 38, 16, 16, kMoney, 21, A::Purse),
    Dig("Clip cash", 24, 36, 90, 20, kMoney, 7),
};

// Taking the array by reference lets the compiler work out N, so a table can grow or shrink
// without a count to keep in step. A plain pointer would not be accepted here, which rules out
// passing a table whose length is lost.
template <size_t N>
constexpr PageSource Source(const char* name, const PageSourceRecord (&r)[N]) {
    // The records are not copied: the array turns into a pointer to its first element. This holds
    // because the tables live as long as the program; a local array would leave the pointer
    // dangling.
    return PageSource{name, r, static_cast<int>(N)};
}

// The position is the group number that GetPageSource takes: "Desk" is 0, "Target picker" 10,
// "Page bottom" 20 and "Money clip", the shared group, 21. The order must therefore match the
// numbering used elsewhere, and a new group can't simply be put in between. Too many entries fail
// to compile, but too few don't: the rest would be filled with a null name, null records and a
// count of 0.
const PageSource kSources[kLayoutGroupCount + 1] = {
    Source("Desk", kDesk),
    Source("Lieutenants left", kLieutenantsLeft),
    Source("Lieutenants right", kLieutenantsRight),
    Source("Roster", kRoster),
    Source("Map", kMapPage),
    Source("Skill list", kSkillList),
    Source("Skill rows", kSkillRows),
    Source("Hire", kHire),
    Source("Hire rows", kHireRows),
    Source("Order", kOrderCard),
    Source("Target picker", kPicker),
    Source("Accountant left", kAccountantLeft),
    Source("Accountant right", kAccountantRight),
    Source("Lawyer left", kLawyerLeft),
    Source("Lawyer right", kLawyerRight),
    Source("Resources", kResources),
    Source("Newspaper", kNewsPage),
    Source("Graphs", kGraphPage),
    Source("Save and load", kSaveLoad),
    Source("Diplomacy", kDiplomacy),
    Source("Page bottom", kPageBottom),
    Source("Money clip", kMoneyClip),
};

// Button size and step of each layout kind at 640.
const RowKindSource kRowKinds[kRowKindCount] = {
    {22, 56, 0, 60},   // 0 left page tabs
    {22, 56, 0, 60},   // 1 right page tabs
    {20, 26, 0, 28},   // 2 roster tabs and the other side tabs
    {128, 18, 0, 20},  // 3 map view flags, target categories
    {40, 22, 44, 0},   // 4 map view row
    {90, 18, 0, 20},   // 5 equipment and order columns
    {90, 18, 0, 20},   // 6 vehicle columns
    {110, 16, 0, 18},  // 7 pop-up choices
    {24, 20, 24, 0},   // 8 skills
    {76, 20, 80, 0},   // 9 list tabs and order buttons
    {60, 20, 64, 0},   // 10 target kinds
    {58, 16, 0, 18},   // 11 target picker categories
    {18, 16, 0, 18},   // 12 target picker sub-choices
};

}  // namespace

// The group must be 0 to 21; nothing checks it, and another number would read outside the array.
// The reference points to constant data that lives as long as the program, so a caller may keep it
// and has nothing to free.
const PageSource& GetPageSource(int group) { return kSources[group]; }

// The kind must be 0 to 12, as in a row record's rowKind. The numbers are those at 640, so a
// caller working at 800 has to scale them, and should do so for each number on its own as
// RowPictureSize does, or its buttons may miss the picture by a pixel.
const RowKindSource& GetRowKindSource(int kind) { return kRowKinds[kind]; }

// Margin, one whole button, then one step for each further button, and the margin again. The left
// tabs, kind 0 with four buttons, give 2 + 2 + 22 + 3 x 0 = 26 by 2 + 2 + 56 + 3 x 60 = 240 at
// 640. Both pointers are written through without a test, so a caller must pass two valid ones even
// if it needs a single value.
void RowPictureSize(int kind, int count, int screenWidth, int* width, int* height) {
    // No check of the kind here either: a number outside 0 to 12 reads beyond the table.
    const RowKindSource& k = kRowKinds[kind];
    // The number of steps between the buttons, one fewer than the buttons. A count of 0 or less
    // also gives 0, so the result is then the size of a single button and never a negative or
    // shrunken one.
    const int n = count > 0 ? count - 1 : 0;
    // Every width but 640 counts as the large layout. At 1024 that is right, since the 800 layout
    // is used there too; a width below 640 would get the large size as well.
    const bool big = screenWidth != 640;
    // Each part is scaled and rounded down on its own, not the finished sum. Six buttons of kind 5
    // are 94 x 122 at 640. In parts this gives 2 x 2 + 112 = 116 by 2 x 2 + 22 + 5 x 25 = 151 at
    // 800, while scaling the sums would give 117 x 152. Button positions are built from the same
    // scaled margin and steps, so the picture and the buttons on it stay together.
    auto s = [big](int v) { return big ? ScaleTo800(v) : v; };
    *width = s(2) * 2 + s(k.buttonWidth) + n * s(k.stepX);
    *height = s(2) * 2 + s(k.buttonHeight) + n * s(k.stepY);
}

// Counts separators up to name i and copies that one name out, since the list is a single string
// without an end mark after each name. The caller owns the buffer, and size must be its true
// length and above 0, as it is handed on as the limit. A longer name is cut to size - 1 characters
// and still ends properly.
const char* RowButtonName(const PageSourceRecord& record, int i, char* buffer, int size) {
    // Null for a row without a list and for a record with no label. Both skip the loop and end in
    // the numbered name. A labelled button counts as a list with a single entry, so index 0
    // returns its label.
    const char* p = record.buttons;
    // Each turn moves p to the start of the next name. With "Person|Building" and i = 1 one turn
    // leads to "Building". With i = 2 the second turn finds no further separator, p becomes null
    // and the loop ends there, which is why p is tested along with the counter.
    for (int k = 0; p && k < i; ++k) {
        p = std::strchr(p, '|');
        // Steps over the separator itself, and only when one was found: adding 1 to a null pointer
        // is undefined and would also hide from the test below that the list has run out.
        if (p) ++p;
    }
    // Two cases end here: too few names, where p is null, and a list that stops right at this
    // place, an empty string or one with a separator at its end, where p points to the closing
    // zero. An empty name between two separators is not caught: p then points to a separator, and
    // the result is an empty text.
    if (!p || !*p) {
        // Buttons count from 0 in the code and from 1 on the screen. Index 2 in the row "Choice 1
        // row 2", which has two names, gives "Choice 1 row 2 3".
        std::snprintf(buffer, static_cast<size_t>(size), "%s %d", record.name, i + 1);
        return buffer;
    }
    // Null means that p stands at the last name of the list, which is the normal end and no error.
    const char* end = std::strchr(p, '|');
    // Up to the separator, or to the end of the string for the last name. In
    // "Attack|Protect|Follow|Watch" index 1 gives 7 characters by the pointer difference, and
    // index 3 gives 5 by strlen. The casts are there because the precision in the format below has
    // to be an int.
    const int len = end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
    // The precision is needed because the name isn't closed by a zero: a plain "%s" would copy
    // "Protect|Follow|Watch" for index 1. Passing the name as an argument, not as the format, also
    // keeps a percent sign in it from being read as an instruction.
    std::snprintf(buffer, static_cast<size_t>(size), "%.*s", len, p);
    // The result is the caller's own buffer on both ways out, so it lasts as long as that buffer
    // does. A second call with the same buffer overwrites the first name; a caller that wants two
    // names at once needs two buffers.
    return buffer;
}
