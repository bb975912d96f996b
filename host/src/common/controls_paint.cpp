// How the controls paint themselves: with the colours and brush their parent answers to the
// colour messages, as palette indices of the primary surface. Owner-drawn buttons ask the parent
// to draw them instead.
#include <algorithm>
#include <utility>

#include "common/gdi_internal.h"
#include "common/gdi_internal.h"
#include "controls_internal.h"
#include "window_state.h"

namespace host::detail {

namespace {

// The plain parts every control shares: black, the grey face of arrows and thumbs, white.
struct Plain {
    uint8_t black, face, white, shadow;
};

Plain plainColours(const DeviceContext& dc) {
    return Plain{colourIndex(dc, rgb(0, 0, 0)), colourIndex(dc, rgb(192, 192, 192)),
                 colourIndex(dc, rgb(255, 255, 255)), colourIndex(dc, rgb(128, 128, 128))};
}

void frame(DeviceContext& dc, const Rect& r, uint8_t index) {
    fillIndex(dc, Rect{r.left, r.top, r.right, r.top + 1}, index);
    fillIndex(dc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, index);
    fillIndex(dc, Rect{r.left, r.top, r.left + 1, r.bottom}, index);
    fillIndex(dc, Rect{r.right - 1, r.top, r.right, r.bottom}, index);
}

// A small filled triangle pointing left, right, up or down in the box.
void arrow(DeviceContext& dc, const Rect& box, char direction, uint8_t index) {
    const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    const int32_t size = std::max(2, std::min(box.width(), box.height()) / 4);
    for (int32_t i = 0; i < size; ++i) {
        const int32_t half = direction == 'u' || direction == 'l' ? i : size - 1 - i;
        if (direction == 'u' || direction == 'd')
            fillIndex(dc, Rect{cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1}, index);
        else
            fillIndex(dc, Rect{cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1}, index);
    }
}

void raisedBox(DeviceContext& dc, const Rect& r, const Plain& p) {
    fillIndex(dc, r, p.face);
    frame(dc, r, p.black);
    fillIndex(dc, Rect{r.left + 1, r.top + 1, r.right - 1, r.top + 2}, p.white);
    fillIndex(dc, Rect{r.left + 1, r.top + 1, r.left + 2, r.bottom - 1}, p.white);
}

void paintScrollBar(DeviceContext& dc, const Rect& r, bool vertical, int32_t minimum, int32_t maximum,
                    int32_t position, const Brush* shaft) {
    const Plain p = plainColours(dc);
    const ScrollLayout l = scrollLayout(r, vertical, minimum, maximum, position);
    fillRect(dc, l.track, shaft);
    raisedBox(dc, l.lowArrow, p);
    raisedBox(dc, l.highArrow, p);
    arrow(dc, l.lowArrow, vertical ? 'u' : 'l', p.black);
    arrow(dc, l.highArrow, vertical ? 'd' : 'r', p.black);
    if (maximum > minimum) raisedBox(dc, l.thumb, p);
}

Rect client(const Window& w) {
    return Rect{0, 0, w.rect.width(), w.rect.height()};
}

void paintButton(Window& w, DeviceContext& dc) {
    ControlState& st = *w.control;
    const uint32_t type = w.style & style::kBsTypeMask;
    if (type == style::kBsOwnerDraw) {
        DrawItem item;
        item.controlId = static_cast<uint32_t>(w.id);
        item.item = &w;
        item.dc = &dc;
        item.rect = client(w);
        if (st.pressed) item.itemState |= msg::kOdsSelected;
        if (!isWindowEnabled(w)) item.itemState |= msg::kOdsDisabled;
        if (focusWindow() == &w) item.itemState |= msg::kOdsFocus;
        if (w.parent) sendMessage(*w.parent, msg::kDrawItem, static_cast<uintptr_t>(w.id), reinterpret_cast<intptr_t>(&item));
        return;
    }
    if (type == style::kBsPushButton || type == style::kBsDefPushButton) {
        // A raised grey face, pressed in while held; the default button has a second black frame.
        const Plain p = plainColours(dc);
        const Rect all = client(w);
        const bool isDefault = type == style::kBsDefPushButton;
        const Rect face = isDefault ? Rect{1, 1, all.right - 1, all.bottom - 1} : all;
        fillIndex(dc, all, p.face);
        if (isDefault) frame(dc, all, p.black);
        frame(dc, face, p.black);
        const Rect inner{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
        fillIndex(dc, Rect{inner.left, inner.top, inner.right, inner.top + 1}, st.pressed ? p.shadow : p.white);
        fillIndex(dc, Rect{inner.left, inner.top, inner.left + 1, inner.bottom}, st.pressed ? p.shadow : p.white);
        if (!st.pressed) {
            fillIndex(dc, Rect{inner.left, inner.bottom - 1, inner.right, inner.bottom}, p.shadow);
            fillIndex(dc, Rect{inner.right - 1, inner.top, inner.right, inner.bottom}, p.shadow);
        }
        selectFont(dc, controlFont(w));
        setTextColor(dc, isWindowEnabled(w) ? rgb(0, 0, 0) : rgb(128, 128, 128));
        const BkMode kept = setBkMode(dc, BkMode::Transparent);
        Rect r = st.pressed ? Rect{1, 1, all.right + 1, all.bottom + 1} : all;
        drawText(dc, windowTitle(w), r, dt::kCenter | dt::kVCenter | dt::kSingleLine);
        setBkMode(dc, kept);
        return;
    }
    // A check box: the box, its mark and the text beside it.
    Brush* brush = askColours(w, msg::kCtlColorStatic, dc);
    fillRect(dc, client(w), brush);
    const Plain p = plainColours(dc);
    const int32_t size = std::min<int32_t>(13, w.rect.height());
    const Rect box{0, (w.rect.height() - size) / 2, size, (w.rect.height() - size) / 2 + size};
    fillIndex(dc, box, p.white);
    frame(dc, box, p.black);
    if (st.check)
        for (int32_t i = 0; i < size - 6; ++i) {
            fillIndex(dc, Rect{box.left + 3 + i, box.top + 3 + i, box.left + 4 + i, box.top + 4 + i}, p.black);
            fillIndex(dc, Rect{box.right - 4 - i, box.top + 3 + i, box.right - 3 - i, box.top + 4 + i}, p.black);
        }
    selectFont(dc, controlFont(w));
    const std::string text = windowTitle(w);
    Rect r{size + 4, 0, w.rect.width(), w.rect.height()};
    drawText(dc, text, r, dt::kSingleLine | dt::kVCenter);
}

void paintEdit(Window& w, DeviceContext& dc) {
    ControlState& st = *w.control;
    const bool quiet = !isWindowEnabled(w) || (w.style & style::kEsReadOnly);
    Brush* brush = askColours(w, quiet ? msg::kCtlColorStatic : msg::kCtlColorEdit, dc);
    fillRect(dc, client(w), brush);
    if (!isWindowEnabled(w)) setTextColor(dc, rgb(128, 128, 128));
    selectFont(dc, controlFont(w));
    const std::string text = windowTitle(w);
    if (w.style & style::kEsMultiLine) {
        // Lines from the top, words wrapped at the field's width, in a sunken frame.
        const Plain p = plainColours(dc);
        frame(dc, client(w), p.shadow);
        Rect r{2, 2, w.rect.width() - 2, w.rect.height() - 2};
        drawText(dc, text, r, dt::kLeft | dt::kWordBreak);
        return;
    }
    const int32_t th = getTextMetrics(dc).height;
    const int32_t y = std::max(0, (w.rect.height() - th) / 2);
    textOut(dc, 1, y, text);
    if (focusWindow() == &w && !quiet) {
        const int32_t x = 1 + getTextExtent(dc, std::string_view(text).substr(0, std::min(st.caret, text.size()))).x;
        fillIndex(dc, Rect{x, y, x + 1, y + th}, colourIndex(dc, textColor(dc)));
    }
}

void paintRows(Window& w, DeviceContext& dc, const std::vector<ListItem>& items, int32_t top, int32_t selection,
               int32_t width) {
    const int32_t rh = std::max(1, rowHeight(w));
    const uint8_t ink = colourIndex(dc, textColor(dc));
    const uint8_t paper = colourIndex(dc, bkColor(dc));
    for (int32_t i = top; i < static_cast<int32_t>(items.size()); ++i) {
        const int32_t y = (i - top) * rh;
        if (y >= w.rect.height()) break;
        // The selected row shows reversed: the text's colour behind the background's.
        if (i == selection) {
            fillIndex(dc, Rect{0, y, width, y + rh}, ink);
            setTextColor(dc, paletteIndex(paper));
        } else {
            setTextColor(dc, paletteIndex(ink));
        }
        const BkMode kept = setBkMode(dc, BkMode::Transparent);
        Rect row{2, y, width, y + rh};
        drawText(dc, items[static_cast<size_t>(i)].text, row, dt::kSingleLine | dt::kExpandTabs);
        setBkMode(dc, kept);
    }
}

void paintList(Window& w, DeviceContext& dc) {
    ControlState& st = *w.control;
    Brush* brush = askColours(w, msg::kCtlColorListBox, dc);
    fillRect(dc, client(w), brush);
    selectFont(dc, controlFont(w));
    const bool bar = listScrolls(w);
    const int32_t width = bar ? w.rect.width() - kScrollBarWidth : w.rect.width();
    paintRows(w, dc, st.items, st.top, st.selection, width);
    if (st.owner || (w.style & style::kBorder)) frame(dc, client(w), plainColours(dc).black);
    if (bar) {
        const int32_t most = std::max<int32_t>(0, static_cast<int32_t>(st.items.size()) - visibleRows(w));
        paintScrollBar(dc, Rect{width, 0, w.rect.width(), w.rect.height()}, true, 0, most, st.top, brush);
    }
}

void paintStatic(Window& w, DeviceContext& dc) {
    Brush* brush = askColours(w, msg::kCtlColorStatic, dc);
    fillRect(dc, client(w), brush);
    selectFont(dc, controlFont(w));
    const std::string text = windowTitle(w);
    Rect r = client(w);
    const uint32_t align = (w.style & 0xF) == style::kSsCenter ? dt::kCenter : dt::kLeft;
    drawText(dc, text, r, align | dt::kWordBreak | dt::kExpandTabs);
}

void paintScroll(Window& w, DeviceContext& dc) {
    ControlState& st = *w.control;
    Brush* brush = askColours(w, msg::kCtlColorScrollBar, dc);
    paintScrollBar(dc, client(w), (w.style & style::kSbsVert) != 0, st.minimum, st.maximum, st.position, brush);
}

void paintCombo(Window& w, DeviceContext& dc) {
    ControlState& st = *w.control;
    Brush* brush = askColours(w, msg::kCtlColorEdit, dc);
    const Plain p = plainColours(dc);
    const Rect all = client(w);
    const int32_t button = all.height();
    fillRect(dc, Rect{0, 0, all.width() - button, all.height()}, brush);
    frame(dc, all, p.black);
    selectFont(dc, controlFont(w));
    if (st.selection >= 0 && st.selection < static_cast<int32_t>(st.items.size())) {
        Rect r{3, 0, all.width() - button, all.height()};
        const BkMode kept = setBkMode(dc, BkMode::Transparent);
        drawText(dc, st.items[static_cast<size_t>(st.selection)].text, r, dt::kSingleLine | dt::kVCenter);
        setBkMode(dc, kept);
    }
    const Rect drop{all.width() - button, 0, all.width(), all.height()};
    raisedBox(dc, drop, p);
    arrow(dc, drop, 'd', p.black);
}

void paintUpDown(Window& w, DeviceContext& dc) {
    const Plain p = plainColours(dc);
    const Rect all = client(w);
    if (w.style & style::kUdsHorz) {
        const Rect a{0, 0, all.width() / 2, all.height()}, b{all.width() / 2, 0, all.width(), all.height()};
        raisedBox(dc, a, p);
        raisedBox(dc, b, p);
        arrow(dc, a, 'l', p.black);
        arrow(dc, b, 'r', p.black);
    } else {
        const Rect a{0, 0, all.width(), all.height() / 2}, b{0, all.height() / 2, all.width(), all.height()};
        raisedBox(dc, a, p);
        raisedBox(dc, b, p);
        arrow(dc, a, 'u', p.black);
        arrow(dc, b, 'd', p.black);
    }
}

}  // namespace

ScrollLayout scrollLayout(const Rect& r, bool vertical, int32_t minimum, int32_t maximum, int32_t position) {
    ScrollLayout l;
    const int32_t length = vertical ? r.height() : r.width();
    const int32_t thickness = vertical ? r.width() : r.height();
    const int32_t arrowSize = std::min(thickness, length / 2);
    if (vertical) {
        l.lowArrow = Rect{r.left, r.top, r.right, r.top + arrowSize};
        l.highArrow = Rect{r.left, r.bottom - arrowSize, r.right, r.bottom};
        l.track = Rect{r.left, l.lowArrow.bottom, r.right, l.highArrow.top};
    } else {
        l.lowArrow = Rect{r.left, r.top, r.left + arrowSize, r.bottom};
        l.highArrow = Rect{r.right - arrowSize, r.top, r.right, r.bottom};
        l.track = Rect{l.lowArrow.right, r.top, l.highArrow.left, r.bottom};
    }
    const int32_t trackLength = vertical ? l.track.height() : l.track.width();
    const int32_t thumb = std::min(trackLength, std::max(8, arrowSize));
    const int32_t range = maximum - minimum;
    const int32_t at = range > 0 ? (std::clamp(position, minimum, maximum) - minimum) * (trackLength - thumb) / range : 0;
    if (vertical)
        l.thumb = Rect{r.left, l.track.top + at, r.right, l.track.top + at + thumb};
    else
        l.thumb = Rect{l.track.left + at, r.top, l.track.left + at + thumb, r.bottom};
    return l;
}

Font* controlFont(Window& w) {
    if (w.control && w.control->font) return w.control->font;
    static std::unique_ptr<Font> fallback;
    if (!fallback || !fallback->face()) fallback = createFont(LogFont{});
    return fallback.get();
}

int32_t rowHeight(Window& w) {
    const FontFace* f = controlFont(w)->face();
    return f ? f->ascent + f->descent : 13;
}

int32_t visibleRows(Window& w) {
    return std::max(1, w.rect.height() / std::max(1, rowHeight(w)));
}

bool listScrolls(Window& w) {
    return (w.style & style::kVScroll) && static_cast<int32_t>(w.control->items.size()) > visibleRows(w);
}

Brush* askColours(Window& w, uint32_t message, DeviceContext& dc) {
    // A combo's open list asks the combo's parent, as if it were its own.
    Window* parent = w.control && w.control->owner ? w.control->owner->parent : w.parent;
    if (!parent) return hollowBrush();
    const intptr_t answer =
        sendMessage(*parent, message, reinterpret_cast<uintptr_t>(&dc), reinterpret_cast<intptr_t>(&w));
    // An answer that is no brush (0, 1) paints no background.
    return answer > 1 ? reinterpret_cast<Brush*>(answer) : hollowBrush();
}

void paintControl(Window& w) {
    const PaintInfo paint = beginPaint(w);
    DeviceContext& dc = *paint.dc;
    switch (w.cls) {
        case ControlClass::Button:
            paintButton(w, dc);
            break;
        case ControlClass::Edit:
            paintEdit(w, dc);
            break;
        case ControlClass::ListBox:
            paintList(w, dc);
            break;
        case ControlClass::Static:
            paintStatic(w, dc);
            break;
        case ControlClass::ScrollBar:
            paintScroll(w, dc);
            break;
        case ControlClass::ComboBox:
            paintCombo(w, dc);
            break;
        case ControlClass::UpDown:
            paintUpDown(w, dc);
            break;
        case ControlClass::Dialog:
            break;
        case ControlClass::None:
            break;
    }
    endPaint(w, paint);
}

}  // namespace host::detail
