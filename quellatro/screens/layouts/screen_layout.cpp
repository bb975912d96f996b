// The layout tables, built once per width from the page sources.
#include "screens/screen_layout.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "screens/layouts/page_source.h"

namespace {

// Narrows to 16 bits after any scaling, so the scaled value has to fit in an int16_t.
int16_t At(int v, bool big) { return static_cast<int16_t>(big ? ScaleTo800(v) : v); }

// Only the position is scaled; frames, command, help and hover are copied unchanged at both sizes.
// Sprite and Digits records both go through here.
ScreenSpriteElement SpriteOf(const PageSourceRecord& r, bool big) {
    ScreenSpriteElement e;
    e.x = At(r.x, big);
    e.y = At(r.y, big);
    e.sheet = r.sheet;
    e.frame = r.frame;
    e.frameSelected = r.frameSelected;
    e.frameDisabled = r.frameDisabled;
    e.command = r.command;
    e.help = r.help;
    e.hover = r.hover;
    return e;
}

// Walks the group's records in source order, appends each to the vector for its kind and notes
// where it landed. Records of kind Sprite, Text, Sprite end up as sprites[0], texts[0] and
// sprites[1], so an index means nothing without its kind.
ScreenLayout Build(int group, bool big) {
    ScreenLayout t;
    const PageSource& src = GetPageSource(group);
    for (int i = 0; i < src.count; ++i) {
        const PageSourceRecord& r = src.records[i];
        // An index rather than a pointer, because the vectors may reallocate as they grow.
        LayoutRef ref{r.kind, 0};
        switch (r.kind) {
            case LayoutKind::Sprite:
                // Must be read before the push_back, while the size still equals the new element's
                // position.
                ref.index = static_cast<int>(t.sprites.size());
                t.sprites.push_back(SpriteOf(r, big));
                break;
            case LayoutKind::Text: {
                ScreenTextElement e;
                e.x = At(r.x, big);
                e.y = At(r.y, big);
                e.width = static_cast<uint16_t>(At(r.width, big));
                e.height = static_cast<uint16_t>(At(r.height, big));
                // The six colours come in pairs: entries 0 and 1 normal, 2 and 3 selected, 4 and 5
                // disabled.
                e.colour = r.colours[0];
                e.colour2 = r.colours[1];
                e.colourSelected = r.colours[2];
                e.colourSelected2 = r.colours[3];
                e.colourDisabled = r.colours[4];
                e.colourDisabled2 = r.colours[5];
                e.command = static_cast<uint16_t>(r.command);
                e.help = r.help;
                e.hover = r.hover;
                e.text = r.text;
                ref.index = static_cast<int>(t.texts.size());
                t.texts.push_back(e);
                break;
            }
            case LayoutKind::Row: {
                ScreenButtonRow e;
                // Only the row's origin is scaled here. Button steps and sizes are worked out
                // separately in GetRowOffsets.
                e.x = At(r.x, big);
                e.y = At(r.y, big);
                e.kind = r.rowKind;
                e.sheet = r.sheet;
                e.frame = r.frame;
                e.firstSelected = r.frameSelected;
                e.firstDisabled = r.frameDisabled;
                e.count = r.count;
                e.firstCommand = r.command;
                e.firstHelp = r.help;
                e.firstHover = r.hover;
                ref.index = static_cast<int>(t.rows.size());
                t.rows.push_back(e);
                break;
            }
            case LayoutKind::Field: {
                ScreenTextFieldElement e;
                e.x = At(r.x, big);
                e.y = At(r.y, big);
                // Copied unscaled, unlike the pixel width below.
                e.chars = r.value;
                e.pixelWidth = static_cast<uint16_t>(At(r.width, big));
                e.textColour = r.params[0];
                e.background = r.params[1];
                e.border = r.params[2];
                e.borderWidth = r.params[3];
                ref.index = static_cast<int>(t.fields.size());
                t.fields.push_back(e);
                break;
            }
            case LayoutKind::List: {
                ScreenListBoxElement e;
                e.x = At(r.x, big);
                e.y = At(r.y, big);
                e.value = r.value;
                for (int k = 0; k < 6; ++k) e.params[k] = r.params[k];
                ref.index = static_cast<int>(t.lists.size());
                t.lists.push_back(e);
                break;
            }
            case LayoutKind::Digits: {
                ScreenDigitBox e;
                e.digits = SpriteOf(r, big);
                // SpriteOf has already scaled these, so passing them through At again would scale
                // them twice in the big table.
                e.x = e.digits.x;
                e.y = e.digits.y;
                e.width = At(r.width, big);
                e.height = At(r.height, big);
                ref.index = static_cast<int>(t.digits.size());
                t.digits.push_back(e);
                break;
            }
        }
        t.names.emplace_back(r.name, ref);
    }
    return t;
}

// Never returns, which lets Lookup index its list without a fallback. The precision in the format
// is needed because a string_view need not end in a null character.
[[noreturn]] void Missing(std::string_view name) {
    std::fprintf(stderr, "screen layout: no record \"%.*s\"\n", static_cast<int>(name.size()), name.data());
    std::abort();
}

// The kind and the list must belong together, since Find returns a position in that kind's own
// vector. The reference points into the layout and lives only as long as it does.
template <typename T>
const T& Lookup(const ScreenLayout& t, std::string_view name, LayoutKind kind, const std::vector<T>& list) {
    const int i = t.Find(name, kind);
    if (i < 0) Missing(name);
    return list[static_cast<size_t>(i)];
}

}  // namespace

// Linear search that returns -1 when nothing matches, so a caller can test for a record without
// aborting. Name and kind must both match, so records of different kinds can share a name; among
// duplicates of one kind the first wins.
int ScreenLayout::Find(std::string_view name, LayoutKind kind) const {
    for (const auto& [n, ref] : names)
        if (ref.kind == kind && n == name) return ref.index;
    return -1;
}

// This and the accessors below abort on an unknown name, so use Find when a record may be absent.
const ScreenSpriteElement& ScreenLayout::Sprite(std::string_view n) const {
    return Lookup(*this, n, LayoutKind::Sprite, sprites);
}
const ScreenTextElement& ScreenLayout::Text(std::string_view n) const { return Lookup(*this, n, LayoutKind::Text, texts); }
const ScreenButtonRow& ScreenLayout::Row(std::string_view n) const { return Lookup(*this, n, LayoutKind::Row, rows); }
const ScreenTextFieldElement& ScreenLayout::Field(std::string_view n) const {
    return Lookup(*this, n, LayoutKind::Field, fields);
}
const ScreenListBoxElement& ScreenLayout::List(std::string_view n) const {
    return Lookup(*this, n, LayoutKind::List, lists);
}
const ScreenDigitBox& ScreenLayout::Digits(std::string_view n) const {
    return Lookup(*this, n, LayoutKind::Digits, digits);
}

// The first call builds every group at both sizes; later calls only pick a table, and the pointer
// stays valid until static destruction at exit. Returns null for a group out of range or an
// unsupported width.
const ScreenLayout* GetScreenLayout(int group, int screenWidth) {
    static const auto tables = [] {
        // Group numbers run from 0 to kLayoutGroupCount inclusive, hence the extra slot. The first
        // index is 0 for unscaled and 1 for scaled.
        std::array<std::array<ScreenLayout, kLayoutGroupCount + 1>, 2> t;
        for (int g = 0; g <= kLayoutGroupCount; ++g) {
            t[0][g] = Build(g, false);
            // The money clip is the same at every width.
            t[1][g] = Build(g, g != kLayoutSharedGroup);
        }
        return t;
    }();
    if (group < 0 || group > kLayoutGroupCount) return nullptr;
    // Comes before the width tests, so the shared group is returned even for a width that would
    // otherwise give null.
    if (group == kLayoutSharedGroup) return &tables[0][group];
    if (screenWidth == 640) return &tables[0][group];
    // 1024 has no table of its own and uses the 800 coordinates.
    if (screenWidth == 800 || screenWidth == 1024) return &tables[1][group];
    return nullptr;
}

// Here any width other than 640 selects the scaled table, with no null result. The kind indexes
// the table directly, so it must be from 0 to kRowKindCount - 1.
const RowOffsets& GetRowOffsets(int kind, int screenWidth) {
    static const auto tables = [] {
        std::array<std::array<RowOffsets, kRowKindCount>, 2> t{};
        for (int big = 0; big < 2; ++big)
            for (int k = 0; k < kRowKindCount; ++k) {
                const RowKindSource& s = GetRowKindSource(k);
                auto sc = [big](int v) { return static_cast<int16_t>(big ? ScaleTo800(v) : v); };
                RowOffsets& o = t[big][k];
                // Fills every slot up to kMaxRowButtons, since the number of buttons belongs to
                // each row and not to its kind.
                for (int i = 0; i < kMaxRowButtons; ++i) {
                    // The step is scaled once and then multiplied, which keeps the gaps equal;
                    // scaling each finished offset could round them unevenly. With a stepX of 30
                    // in the unscaled table, the buttons start at 2, 32 and 62.
                    o.x[i] = static_cast<int16_t>(sc(2) + i * sc(s.stepX));
                    o.y[i] = static_cast<int16_t>(sc(2) + i * sc(s.stepY));
                }
                o.buttonWidth = sc(s.buttonWidth);
                o.buttonHeight = sc(s.buttonHeight);
            }
        return t;
    }();
    return tables[screenWidth == 640 ? 0 : 1][kind];
}
