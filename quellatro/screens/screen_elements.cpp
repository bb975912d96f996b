// Drawing, redraw marks, hit tests and the labels and windows over the element records of the
// management screens. Every position is offset by the page origin.
#include <cstdlib>
#include <string>

#include "screens/game_screen.h"
#include "screens/portrait.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "ui/list_box.h"
#include "ui/mouse_pointer.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"

namespace {

// Both far edges count as inside, so a box at x 10 with width 20 takes pointer positions 10 to 30.
// IsPointInElementRect below leaves its far edges out, so the two tests are not interchangeable.
bool InBox(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    return px >= x && py >= y && px <= x + w && py <= y + h;
}

}  // namespace

// A group without a table yields one shared empty layout, kept static so that the returned
// reference stays valid after the call. The group is used as an array index without a range check.
// Looking up a record by name in the empty layout aborts, while walking its lists simply finds
// nothing.
const ScreenLayout& CGameScreen::Layout(int group) const {
    static const ScreenLayout empty;
    const ScreenLayout* t = group == kLayoutSharedGroup ? m_pSharedLayout : m_apLayouts[group];
    return t ? *t : empty;
}

// Drawing -------------------------------------------------------------------------------------

void CGameScreen::DrawElement(const ScreenSpriteElement& e) { DrawElementFrame(e, 0); }

// State 0 is the normal look and 1 the selected one; any other value takes the disabled frame. A
// sheet that is not loaded draws nothing, as in the other drawing methods here.
void CGameScreen::DrawButton(const ScreenSpriteElement& e, int32_t state) {
    CSpriteSet* s = m_apSheets[e.sheet];
    if (!s) return;
    const int frame = state == 0 ? e.frame : state == 1 ? e.frameSelected : e.frameDisabled;
    s->Draw(e.x + m_nOriginX, e.y + m_nOriginY, frame, m_rcClient);
}

// The offset n is added to the record's normal frame, so an element whose first frame is 12 shows
// frame 15 for n = 3. The sum is not checked against the sheet.
void CGameScreen::DrawElementFrame(const ScreenSpriteElement& e, int32_t n) {
    if (CSpriteSet* s = m_apSheets[e.sheet]) s->Draw(e.x + m_nOriginX, e.y + m_nOriginY, e.frame + n, m_rcClient);
}

// Puts a separate sprite at the place of button i in a row. An index outside 0..11 draws nothing,
// because the offset tables hold kMaxRowButtons entries; i is not compared with row.count.
void CGameScreen::DrawAtRowPosition(const ScreenButtonRow& row, const ScreenSpriteElement& e, int32_t i) {
    CSpriteSet* s = m_apSheets[e.sheet];
    if (!s || i < 0 || i >= kMaxRowButtons) return;
    s->Draw(row.x + m_apRowX[row.kind][i] + m_nOriginX, row.y + m_apRowY[row.kind][i] + m_nOriginY, e.frame,
            m_rcClient);
}

// The row's picture already shows its buttons in their normal look, so it goes down first and just
// the buttons in another state are painted over it. The states array needs an entry for each
// button up to the smaller of row.count and 12.
void CGameScreen::DrawButtonRow(const ScreenButtonRow& row, const uint8_t* states) {
    CSpriteSet* s = m_apSheets[row.sheet];
    if (!s) return;
    const int ox = row.x + m_nOriginX, oy = row.y + m_nOriginY;
    s->Draw(ox, oy, row.frame, m_rcClient);
    for (int i = 0; i < row.count && i < kMaxRowButtons; ++i) {
        if (states[i] == 0) continue;
        // Selected and disabled frames lie in button order on the sheet: with firstSelected 20,
        // button 3 in state 1 uses frame 23.
        const int frame = states[i] == 1 ? row.firstSelected + i : row.firstDisabled + i;
        s->Draw(ox + m_apRowX[row.kind][i], oy + m_apRowY[row.kind][i], frame, m_rcClient);
    }
}

void CGameScreen::DrawTextItem(const ScreenTextElement& e, CTextLabel* label, int32_t state, int32_t colourOverride) {
    if (!label) return;
    int colour = e.colour, second = e.colour2;
    // The override replaces the first colour in state 0 alone, and 0 means no override, so colour
    // index 0 cannot be asked for this way. States 1 and 2 keep the record's own pairs.
    if (state == 0 && colourOverride != 0) colour = colourOverride;
    if (state == 1) colour = e.colourSelected, second = e.colourSelected2;
    if (state == 2) colour = e.colourDisabled, second = e.colourDisabled2;
    // The label is given its own text again in order to render it in the colours of the current
    // state. The second colour comes before the main one in the argument list.
    label->SetText(label->GetText(), second, colour, host::Rect{0, 0, e.width, e.height});
    // Text sits three pixels higher at width 640. InvalidateTextElement applies the same lift, and
    // the two must change together or the marked area will not match the drawn one.
    const int lift = ScreenWidth == 640 ? 3 : 0;
    label->Draw(e.x + m_nOriginX, e.y + m_nOriginY - lift);
}

void CGameScreen::StampElement(const ScreenSpriteElement& e) {
    if (CSpriteSet* s = m_apSheets[e.sheet]) DrawToBackground(s, e.frame, e.x + m_nOriginX, e.y + m_nOriginY);
}

// Digit numbers: glyphs in reading order, each advancing its width + 2, centred in the box.
int32_t CGameScreen::DrawDigits(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& digits,
                                const int* glyphs, int count) {
    CSpriteSet* s = m_apSheets[digits.sheet];
    if (!s) return 0;
    int total = 0;
    for (int i = 0; i < count; ++i) total += s->GetWidth(digits.frame + glyphs[i]) + 2;
    // The total counts a gap of 2 after the last glyph too, and the + 2 takes it out again. Three
    // glyphs 8 wide give 30; in a box 60 wide the start is (60 - 30 + 2) >> 1 = 16, leaving 16
    // pixels on both sides of the visible 28. A number wider than its box starts left of it.
    int gx = x + ((w - total + 2) >> 1);
    for (int i = 0; i < count; ++i) {
        const int frame = digits.frame + glyphs[i];
        // Glyphs are centred vertically one by one, so a glyph of another height still sits in the
        // middle of the box.
        const int gy = y + (h - s->GetHeight(frame)) / 2;
        s->Draw(gx + m_nOriginX, gy + m_nOriginY, frame, m_rcClient);
        gx += s->GetWidth(frame) + 2;
    }
    // The returned width still includes the gap after the last glyph; it is 0 when the sheet is
    // missing.
    return total;
}

namespace {

// The decimal digits of |value|, most significant first; 0 gives the digit 0.
int Digits(int32_t value, int* out) {
    // Negating in unsigned arithmetic keeps the lowest int32_t value defined: its magnitude
    // 2147483648 does not fit in a signed 32-bit number.
    uint32_t v = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    int tmp[12], n = 0;
    do {
        // Digits come out lowest first and are reversed below: 307 is stored as 7, 0, 3 and handed
        // out as 3, 0, 7. A 32-bit value has at most ten digits, so tmp has room to spare.
        tmp[n++] = static_cast<int>(v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

}  // namespace

// Fills g with offsets from the digit element's first frame: 0 to 9 are the digits, 10 to 13 the
// extra glyphs. Signed -25 becomes 12, 2, 5, 13, and LeadGlyph 40 becomes 10, 4, 0. The longest
// result is ten digits with two extra glyphs, 12 entries, so the callers' arrays of 16 suffice.
int NumberGlyphs(NumberForm form, int32_t value, int* g) {
    int n = 0;
    if (form == NumberForm::LeadGlyph) {
        g[n++] = 10;
        // A negative value is shown as 0 in this form. The plain and trailing forms show the
        // magnitude without a sign, since Digits drops it.
        if (value < 1) value = 0;
    }
    if (form == NumberForm::Signed) g[n++] = value >= 0 ? 11 : 12;
    n += Digits(value, g + n);
    if (form == NumberForm::Signed) g[n++] = 13;
    if (form == NumberForm::TrailGlyph) g[n++] = 10;
    return n;
}

void CGameScreen::DrawNumberLeadGlyph(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& d,
                                      int32_t value) {
    int g[16];
    DrawDigits(x, y, w, h, d, g, NumberGlyphs(NumberForm::LeadGlyph, value, g));
}

void CGameScreen::DrawSignedNumber(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& d,
                                   int32_t value) {
    int g[16];
    DrawDigits(x, y, w, h, d, g, NumberGlyphs(NumberForm::Signed, value, g));
}

void CGameScreen::DrawNumberTrailGlyph(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& d,
                                       int32_t value) {
    int g[16];
    DrawDigits(x, y, w, h, d, g, NumberGlyphs(NumberForm::TrailGlyph, value, g));
}

void CGameScreen::DrawNumber(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& d, int32_t value) {
    int g[16];
    DrawDigits(x, y, w, h, d, g, NumberGlyphs(NumberForm::Plain, value, g));
}

// Redraw marks --------------------------------------------------------------------------------

void CGameScreen::InvalidateElement(const ScreenSpriteElement& e) {
    if (CSpriteSet* s = m_apSheets[e.sheet]) InvalidateSprite(s, e.x + m_nOriginX, e.y + m_nOriginY, e.frame);
}

void CGameScreen::InvalidateRowPicture(const ScreenButtonRow& row) {
    if (CSpriteSet* s = m_apSheets[row.sheet]) InvalidateSprite(s, row.x + m_nOriginX, row.y + m_nOriginY, row.frame);
}

// Uses the same position and index limits as DrawAtRowPosition, so that a sprite drawn there can
// be marked at the same spot.
void CGameScreen::InvalidateRowPosition(const ScreenButtonRow& row, const ScreenSpriteElement& e, int32_t i) {
    CSpriteSet* s = m_apSheets[e.sheet];
    if (!s || i < 0 || i >= kMaxRowButtons) return;
    InvalidateSprite(s, row.x + m_apRowX[row.kind][i] + m_nOriginX, row.y + m_apRowY[row.kind][i] + m_nOriginY,
                     e.frame);
}

// Marks the area of several consecutive frames at one position. This matters when the frames
// differ in size, because marking one of them might not cover what another has painted.
void CGameScreen::InvalidateFrames(const ScreenSpriteElement& e, int32_t count) {
    CSpriteSet* s = m_apSheets[e.sheet];
    if (!s) return;
    for (int i = 0; i < count; ++i) InvalidateSprite(s, e.x + m_nOriginX, e.y + m_nOriginY, e.frame + i);
}

void CGameScreen::InvalidateTextElement(const ScreenTextElement& e) {
    const int lift = ScreenWidth == 640 ? 3 : 0;
    const int x = e.x + m_nOriginX, y = e.y + m_nOriginY - lift;
    // The rectangle is given by its corners, left, top, right and bottom, not by a width and
    // height.
    AddDirtyRect(host::Rect{x, y, x + e.width, y + e.height});
    m_bRedraw = 1;
    m_bRestoreBack = 1;
}

// Takes a position relative to the page and adds the origin itself; passing screen coordinates
// would shift the area twice.
void CGameScreen::InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    x += m_nOriginX;
    y += m_nOriginY;
    AddDirtyRect(host::Rect{x, y, x + w, y + h});
    m_bRedraw = 1;
    m_bRestoreBack = 1;
}

// Hit tests ------------------------------------------------------------------------------------

int32_t CGameScreen::IsMouseOnElement(const ScreenSpriteElement& e) {
    // The test uses the normal frame whatever state the button is shown in, so the sensitive area
    // does not change when the button is selected or disabled.
    CSpriteSet* s = m_apSheets[e.sheet];
    return s && s->HitTest(e.x + m_nOriginX, e.y + m_nOriginY, e.frame, MouseX, MouseY) ? 1 : 0;
}

// A disabled element (state 2) still sets its hover text and help topic but returns no command, so
// the user can read what it is for. A miss leaves the hover, help and pick fields as they were, so
// several elements can be tested in turn without wiping an earlier hit.
int32_t CGameScreen::HitElement(const ScreenSpriteElement& e, int32_t state) {
    if (!IsMouseOnElement(e)) return 0;
    m_nHoverText = e.hover;
    m_nHelpTopic = e.help;
    m_nPickX = e.x + m_nOriginX + 5;
    m_nPickY = e.y + m_nOriginY - 10;
    return state == 2 ? 0 : e.command;
}

int32_t CGameScreen::HitElementIf(const ScreenSpriteElement& e, int32_t enabled) {
    const int32_t c = HitElement(e, 0);
    // The hit is taken before the check, so the tip appears even when the command is withheld.
    return enabled ? c : 0;
}

int32_t CGameScreen::HitElementTipBelow(const ScreenSpriteElement& e) {
    const int32_t c = HitElement(e, 0);
    // The second test is needed because a return of 0 is ambiguous: it can mean a miss or an
    // element whose command is 0. Passing it also proves that the sheet is loaded, which the size
    // queries below rely on.
    if (!IsMouseOnElement(e)) return c;
    CSpriteSet* s = m_apSheets[e.sheet];
    m_nPickX = e.x + m_nOriginX + s->GetWidth(e.frame) / 2;
    m_nPickY = e.y + m_nOriginY + s->GetHeight(e.frame) + 5;
    return c;
}

int32_t CGameScreen::HitElementTipAtCursor(const ScreenSpriteElement& e, int32_t flag) {
    // Unlike HitElementIf, a zero flag skips the tip as well as the command.
    if (!flag) return 0;
    CSpriteSet* s = m_apSheets[e.sheet];
    // The stored test point decides the hit, while the tip below is placed from the current
    // pointer position.
    if (!s || !s->HitTest(e.x + m_nOriginX, e.y + m_nOriginY, e.frame, m_nTestX, m_nTestY)) return 0;
    m_nHoverText = e.hover;
    m_nHelpTopic = e.help;
    m_nPickX = MouseX + 10;
    m_nPickY = MouseY + 15;
    return e.command;
}

int32_t CGameScreen::HitElementTipAtCursorUnless2(const ScreenSpriteElement& e, int32_t state) {
    return state == 2 ? 0 : HitElementTipAtCursor(e, 1);
}

int32_t CGameScreen::HitTextElement(const ScreenTextElement& e) {
    const int x = e.x + m_nOriginX, y = e.y + m_nOriginY;
    if (!InBox(MouseX, MouseY, x, y, e.width, e.height)) return 0;
    m_nHoverText = e.hover;
    m_nHelpTopic = e.help;
    m_nPickX = x;
    m_nPickY = y + e.height + 5;
    return e.command;
}

int32_t CGameScreen::HitButtonRow(const ScreenButtonRow& row) { return HitButtonRowEnabled(row, nullptr); }

// Returns 0 off the row's picture, 10 on the picture but on no button, 11 on a disabled button,
// and otherwise the button's command. Callers must therefore treat 10 and 11 as hits without a
// command of their own. Without states the buttons count as enabled.
int32_t CGameScreen::HitButtonRowEnabled(const ScreenButtonRow& row, const uint8_t* states) {
    CSpriteSet* s = m_apSheets[row.sheet];
    const int x = row.x + m_nOriginX, y = row.y + m_nOriginY;
    if (!s || !s->HitTest(x, y, row.frame, MouseX, MouseY)) return 0;
    for (int i = 0; i < row.count && i < kMaxRowButtons; ++i) {
        // Button sizes come from the selected frames, because the normal look is part of the row
        // picture and has no frames of its own.
        const int w = s->GetWidth(row.firstSelected + i), h = s->GetHeight(row.firstSelected + i);
        const int bx = x + m_apRowX[row.kind][i], by = y + m_apRowY[row.kind][i];
        if (!InBox(MouseX, MouseY, bx, by, w, h)) continue;
        // Hover texts, help topics and commands run in button order from the row's first value, so
        // button 2 with firstHover 300 gives text 302. If two boxes share an edge, the lower index
        // wins.
        m_nHoverText = static_cast<int16_t>(row.firstHover + i);
        m_nHelpTopic = static_cast<int16_t>(row.firstHelp + i);
        // The row kind decides where the tip goes: to the right for 0, 10, 3 and 9, below for 4,
        // and to the left for the rest. Kinds 0 and 10 measure from the row's left edge, so a row
        // at x 100 with buttons 40 wide puts it at 150; 3 and 9 measure from the button itself.
        switch (row.kind) {
            case 0:
            case 10: m_nPickX = x + w + 10, m_nPickY = by + h / 2; break;
            case 3:
            case 9: m_nPickX = bx + w + 5, m_nPickY = by; break;
            case 4: m_nPickX = bx, m_nPickY = y + h + 5; break;
            case 5: m_nPickX = x - 45, m_nPickY = by; break;
            default: m_nPickX = x - 55, m_nPickY = by; break;
        }
        if (states && states[i] == 2) return 11;
        return row.firstCommand + i;
    }
    return 10;
}

int32_t CGameScreen::IsPointInElementRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t value) {
    x += m_nOriginX;
    y += m_nOriginY;
    // The far edges are excluded here: a box at 10 with width 20 takes 10 to 29. The point tested
    // is the stored one, not the live pointer.
    return m_nTestX >= x && m_nTestY >= y && m_nTestX < x + w && m_nTestY < y + h ? value : 0;
}

int32_t CGameScreen::IsPointOnPortrait(CPortrait* portrait, int32_t x, int32_t y, int32_t value) {
    if (!portrait || !portrait->GetSprite()) return 0;
    CSpriteSet* s = portrait->GetSprite();
    // The whole rectangle of frame 0 counts as the portrait; transparent pixels are not left out.
    return IsPointInElementRect(x, y, s->GetWidth(0), s->GetHeight(0), value);
}

// Labels and windows over elements ----------------------------------------------------------

CTextLabel* CGameScreen::CreateTextItem(const ScreenTextElement& e, const char* text, int32_t colourOverride) {
    auto* label = new CTextLabel(m_pSmallFont);
    // Null text becomes an empty label and an override of 0 means the record's colour. The
    // rendered size is the record's box. The pointer is handed to the caller and not kept here.
    label->SetText(text ? text : "", e.colour2, colourOverride ? colourOverride : e.colour,
                   host::Rect{0, 0, e.width, e.height});
    return label;
}

CTextLabel* CGameScreen::CreateFixedTextItem(const ScreenTextElement& e) { return CreateTextItem(e, e.text, 0); }

CTextField* CGameScreen::CreateTextField(const ScreenTextFieldElement& e) {
    int x = e.x + m_nOriginX, y = e.y + m_nOriginY;
    // At 640 the fields sit at the record's place, three pixels higher.
    if (ScreenWidth == 640) x = e.x, y = e.y - 3;
    const int lineHeight = InterfaceFont ? InterfaceFont->GetLineHeight() : 14;
    // Window type 5 is what makes the cast to CTextField below valid, so the two must change
    // together. A negative index means that no window was made, and the caller gets null.
    const int index = CreateGameWindow(GetMainWindowHandle(), 5, x, y, e.pixelWidth, lineHeight, FindWindowIndex(this));
    if (index < 0) return nullptr;
    auto* field = static_cast<CTextField*>(GetWindowAt(index));
    SetWindowListener(index, this);
    TextFieldStyle style{};
    style.textColour = e.textColour;
    style.borderWidth = e.borderWidth;
    style.borderColour = e.border;
    style.background = e.background;
    // The field measures its characters as the font's widest; it keeps to its element's width
    // with fewer of them rather than reach over the page beside it.
    int32_t chars = e.chars;
    // If W is 9 pixels wide and widths simply add up, 20 characters in a field of 150 pixels come
    // down to 16, which need 144. The count is not reduced below 1, and without a font the
    // record's count is used unchanged.
    if (m_pSmallFont && e.pixelWidth > 0)
        while (chars > 1 && m_pSmallFont->GetStringWidth(std::string(static_cast<size_t>(chars), 'W').c_str()) > e.pixelWidth)
            --chars;
    style.width = chars;
    field->Setup(style, m_pSmallFont);
    return field;
}

namespace {

// The type must be one whose window is a CListBox, because the result is cast without a check; the
// two callers pass 4 and 9. Returns null when no window could be made.
CListBox* MakeList(CGameScreen* screen, int type, const ScreenListBoxElement& e) {
    const int index = CreateGameWindow(GetMainWindowHandle(), type, e.x + screen->m_nOriginX, e.y + screen->m_nOriginY,
                                       32, 32, -1);
    if (index < 0) return nullptr;
    SetWindowListener(index, screen);
    // The parameter block from the record's bytes: positions 6..11 are params[0..5].
    ListBoxStyle p;
    // The parameter bytes do not follow the order of the style fields: 0 is text, 1 background, 2
    // border colour, 3 thumb, 4 spare colour and 5 border width.
    p.textColour = e.params[0];
    p.borderWidth = e.params[5];
    p.borderColour = e.params[2];
    p.background = e.params[1];
    p.fixed = 0;
    p.rows = e.value;
    p.spareColour = e.params[4];
    p.thumbColour = e.params[3];
    p.hoverHighlight = 1;
    p.markedText = 0;
    p.markedBackground = 0;
    auto* list = static_cast<CListBox*>(GetWindowAt(index));
    list->Configure(p);
    return list;
}

}  // namespace

CListBox* CGameScreen::CreateListBox(const ScreenListBoxElement& e) { return MakeList(this, 4, e); }
CListBox* CGameScreen::CreateScrollList(const ScreenListBoxElement& e) { return MakeList(this, 9, e); }

// Cuts the text into at most maxLines pieces; what is left after the last one is dropped. Empty
// text gives no lines. Without a font the whole remainder becomes one line, since end keeps its
// starting value.
std::vector<std::string> BreakLines(const CText* font, const std::string& text, int32_t width, int maxLines,
                                    int maxChars) {
    std::vector<std::string> lines;
    int32_t at = 0;
    const int32_t length = static_cast<int32_t>(text.size());
    while (at < length && static_cast<int>(lines.size()) < maxLines) {
        int32_t end = length;
        if (font) font->FindLineBreak(text.c_str(), width, at, &end);
        // Forces at least one character per line. If the font reports no progress, for instance
        // when not even one character fits, the loop would otherwise stay at the same position
        // until maxLines is reached.
        if (end <= at) end = at + 1;
        std::string line = text.substr(static_cast<size_t>(at), static_cast<size_t>(end - at));
        // Characters over maxChars are lost, not moved to the next line: with a break at 12 and a
        // limit of 10, the line keeps characters 0 to 9 and the next one starts at 12.
        if (maxChars > 0 && static_cast<int>(line.size()) > maxChars) line.resize(static_cast<size_t>(maxChars));
        lines.push_back(std::move(line));
        at = end;
    }
    return lines;
}
