// Bitmap fonts from the font folder, and the text a device context measures and draws with them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "common/gdi_internal.h"
#include "host/files.h"
#include "ui_internal.h"

namespace host {

namespace {

// A requested height of 0 becomes this value, which createFont then compares with ascent plus
// descent, because 0 takes the non-negative branch.
constexpr int32_t kDefaultHeight = 13;

// The mutex guards both other members. The order of faces matters, because createFont settles
// equal scores in favour of the earlier one.
struct FontCache {
    std::mutex m;
    bool loaded = false;
    std::vector<std::shared_ptr<const FontFace>> faces;  // sorted by file name
};

FontCache& cache() {
    static FontCache c;
    return c;
}

// A non-empty HOST_FONT_DIR wins. Otherwise the install folder is searched ignoring case, so
// "FONTS" is found on a case-sensitive file system too. The fallback path may not exist, and
// loadLocked then finds no files.
std::filesystem::path fontFolder() {
    if (const char* env = std::getenv("HOST_FONT_DIR"); env && *env) return env;
    const std::filesystem::path install = installDir();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(install, ec)) {
        std::string name = e.path().filename().string();
        // The unsigned char parameter matters: tolower is undefined for negative values, which a
        // plain char can hold.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name == "fonts" && e.is_directory(ec)) return e.path();
    }
    return install / "Fonts";
}

// The caller must hold c.m.
void loadLocked(FontCache& c) {
    if (c.loaded) return;
    // Set before the scan, so a missing or empty folder is not searched again on each createFont.
    // Only reloadFonts clears it.
    c.loaded = true;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fontFolder(), ec))
        if (e.is_regular_file(ec)) files.push_back(e.path());
    // Directory iteration has no specified order, so sorting keeps the choice between equally good
    // faces stable.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto face = std::make_shared<FontFace>();
        // A rejected file is skipped. Each file gets a fresh FontFace, so whatever a failed parse
        // left behind is dropped with it.
        if (!parseFontFace(bytes, *face)) continue;
        face->fileName = f.filename().string();
        c.faces.push_back(std::move(face));
    }
}

bool sameFace(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The pointer is borrowed from the selected font, so it must not be kept beyond that font's life.
// Callers must handle null.
const FontFace* faceOf(const DeviceContext& dc) {
    return dc.state.font ? dc.state.font->face() : nullptr;
}

}  // namespace

// Reads a 46-byte header with 16-bit values low byte first, then one variable-length record per
// glyph, checking the remaining size before each read. On false, out may be partly filled and must
// be discarded.
bool parseFontFace(const std::vector<uint8_t>& b, FontFace& out) {
    size_t at = 0;
    auto need = [&](size_t n) { return at + n <= b.size(); };
    if (!need(48) || std::memcmp(b.data(), "HFNT", 4) != 0) return false;
    if ((b[4] | (b[5] << 8)) != 1) return false;
    out.charHeight = b[6] | (b[7] << 8);
    out.weight = b[8] | (b[9] << 8);
    out.italic = b[10] != 0;
    out.ascent = b[11];
    out.descent = b[12];
    out.aveCharWidth = b[13];
    const char* name = reinterpret_cast<const char*>(b.data() + 14);
    // The name field is 32 bytes and need not end in a zero, hence the bounded length.
    out.faceName.assign(name, strnlen(name, 32));
    at = 46;
    const int rows = out.ascent + out.descent;
    if (rows <= 0 || out.charHeight <= 0) return false;
    for (auto& g : out.glyphs) {
        if (!need(3)) return false;
        g.advance = b[at];
        // Signed, so a glyph can begin left of the pen: byte 0xFF means one pixel to the left.
        g.left = static_cast<int8_t>(b[at + 1]);
        g.columns = b[at + 2];
        at += 3;
        // Each row is padded to whole bytes: 9 columns take 2 bytes, so 13 rows take 26. A glyph
        // with no columns has no row data.
        const size_t n = static_cast<size_t>(rows) * ((g.columns + 7) / 8);
        if (!need(n)) return false;
        g.rows.assign(b.begin() + static_cast<ptrdiff_t>(at), b.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
    }
    return true;
}

Font::Font(const LogFont& logFont, std::shared_ptr<const FontFace> face)
    : m_logFont(logFont), m_face(std::move(face)) {}
Font::~Font() = default;

const std::string& Font::fileName() const {
    // Gives the returned reference something lasting to point at when there is no face.
    static const std::string none;
    return m_face ? m_face->fileName : none;
}

// Picks the loaded face with the lowest score. The result is never null, but its face is when no
// fonts were loaded; measuring and drawing must cope with that.
std::unique_ptr<Font> createFont(const LogFont& logFont) {
    FontCache& c = cache();
    std::lock_guard lk(c.m);
    loadLocked(c);
    const bool bold = logFont.weight >= 600;
    // If no loaded face has the requested name, the name is ignored and all faces compete.
    const bool anyOfFace = std::any_of(c.faces.begin(), c.faces.end(),
                                       [&](const auto& f) { return sameFace(f->faceName, logFont.faceName); });
    std::shared_ptr<const FontFace> best;
    int bestScore = 1 << 30;
    for (const auto& f : c.faces) {
        if (anyOfFace && !sameFace(f->faceName, logFont.faceName)) continue;
        // A negative height is matched against the character height, zero or a positive one
        // against the whole cell.
        const int height = logFont.height < 0 ? f->charHeight : f->ascent + f->descent;
        const int wanted = logFont.height == 0 ? kDefaultHeight : std::abs(logFont.height);
        // The weight class matters most, then the height, then the slant.
        const int score = ((f->weight >= 600) != bold) * 10000 + std::abs(height - wanted) * 10 +
                          (f->italic != (logFont.italic != 0));
        // For a regular upright 13, a regular italic face of height 11 scores 2 * 10 + 1 = 21,
        // while a bold one of exact height scores 10000. Strict less-than keeps the first of
        // equals.
        if (score < bestScore) {
            bestScore = score;
            best = f;
        }
    }
    return std::make_unique<Font>(logFont, std::move(best));
}

// Fonts already created keep their faces through shared ownership. The folder is read again at the
// next createFont, not here.
void reloadFonts() {
    FontCache& c = cache();
    std::lock_guard lk(c.m);
    c.loaded = false;
    c.faces.clear();
}

TextMetrics getTextMetrics(const DeviceContext& dc) {
    TextMetrics m;
    const FontFace* f = faceOf(dc);
    if (!f) return m;
    m.ascent = f->ascent;
    m.descent = f->descent;
    m.height = f->ascent + f->descent;
    m.aveCharWidth = f->aveCharWidth;
    m.weight = f->weight;
    for (const auto& g : f->glyphs) m.maxCharWidth = std::max<int32_t>(m.maxCharWidth, g.advance);
    return m;
}

namespace {

int32_t advanceOf(const FontFace* f, uint8_t c) {
    if (!f) return 0;
    // An unexpanded tab is as wide as a blank.
    if (c == '\t') c = ' ';
    return f->glyphs[c].advance;
}

int32_t lineWidth(const FontFace* f, std::string_view text) {
    int32_t w = 0;
    // The cast keeps bytes from 128 up from becoming negative glyph indexes where char is signed.
    for (char c : text) w += advanceOf(f, static_cast<uint8_t>(c));
    return w;
}

// Draws one line at a screen position (the cell's top-left), clipped.
void drawLine(const DeviceContext& dc, Point at, std::string_view text, const std::vector<int32_t>* tabbed) {
    const FontFace* f = faceOf(dc);
    if (!f || text.empty()) return;
    const uint8_t ink = colourIndex(dc, dc.state.text);
    const uint8_t paper = colourIndex(dc, dc.state.background);
    const bool opaque = dc.state.mode == BkMode::Opaque;
    const LogFont* lf = dc.state.font ? &dc.state.font->logFont() : nullptr;
    const int rows = f->ascent + f->descent;
    const Rect clip = dc.state.clip;
    drawOnTarget(dc, [&](const detail::ScreenBits& s) {
        // Limiting the clip to the bitmap makes the test in put enough to keep every write inside
        // the pixels.
        const Rect c = intersect(clip, Rect{0, 0, s.width, s.height});
        auto put = [&](int32_t x, int32_t y, uint8_t v) {
            if (x >= c.left && x < c.right && y >= c.top && y < c.bottom)
                s.bits[static_cast<ptrdiff_t>(y) * s.pitch + x] = v;
        };
        int32_t pen = at.x;
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t ch = static_cast<uint8_t>(text[i]);
            int32_t advance = advanceOf(f, ch);
            // When given, tabbed must hold one entry per byte of text, as expandTabs produces.
            if (tabbed && ch == '\t') advance = (*tabbed)[i];
            // The cell is filled before its ink. Ink reaching left into the previous cell
            // therefore stays, while ink reaching right is covered by the next cell's fill.
            if (opaque)
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < advance; ++x) put(pen + x, at.y + y, paper);
            if (ch != '\t') {
                const FontGlyph& g = f->glyphs[ch];
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < g.columns; ++x)
                        if (g.bit(x, y)) put(pen + g.left + x, at.y + y, ink);
            }
            // With an ascent of 11 the underline falls on row 12 of the cell and the strike-out on
            // row 7. Both span the advance, so they run on through blanks and tabs.
            if (lf && lf->underline)
                for (int x = 0; x < advance; ++x) put(pen + x, at.y + f->ascent + 1, ink);
            if (lf && lf->strikeOut)
                for (int x = 0; x < advance; ++x) put(pen + x, at.y + f->ascent * 2 / 3, ink);
            pen += advance;
        }
    });
}

// The text is a view into the caller's string and must not outlive it.
struct TextLine {
    std::string_view text;
    int32_t width = 0;
    std::vector<int32_t> tabs;  // the width each tab takes, when tabs are expanded
};

// The widths of a line's characters with tabs expanded to the next stop.
int32_t expandTabs(const FontFace* f, std::string_view text, int32_t tabWidth, std::vector<int32_t>& tabs) {
    tabs.assign(text.size(), 0);
    int32_t x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t' && tabWidth > 0) {
            // With stops every 40 pixels, a tab at 50 goes to 80 and takes 30. A tab exactly on a
            // stop moves a full 40, so its width is never zero.
            const int32_t next = (x / tabWidth + 1) * tabWidth;
            tabs[i] = next - x;
            x = next;
        } else {
            x += advanceOf(f, static_cast<uint8_t>(text[i]));
        }
    }
    return x;
}

}  // namespace

Point getTextExtent(const DeviceContext& dc, std::string_view text) {
    const FontFace* f = faceOf(dc);
    if (!f) return Point{};
    return Point{lineWidth(f, text), f->ascent + f->descent};
}

bool textOut(DeviceContext& dc, int32_t x, int32_t y, std::string_view text) {
    drawLine(dc, dc.toScreen(Point{x, y}), text, nullptr);
    return true;
}

// Splits and measures the lines first, then either sizes rect or draws. Returns the height of all
// lines, or 0 with rect untouched when there is no face.
int32_t drawText(DeviceContext& dc, std::string_view text, Rect& rect, uint32_t format) {
    const FontFace* f = faceOf(dc);
    if (!f) return 0;
    const int32_t rowHeight = f->ascent + f->descent;
    // Zero means tabs are not expanded. The lower bound of 1 keeps an average width of 0 from
    // being taken for that.
    const int32_t tabWidth = (format & dt::kExpandTabs) ? 8 * std::max(1, f->aveCharWidth) : 0;
    const int32_t maxWidth = rect.width();

    // Lines at the line breaks, then words wrapped to the width.
    std::vector<TextLine> lines;
    auto measure = [&](std::string_view piece) {
        std::vector<int32_t> tabs;
        const int32_t w = tabWidth ? expandTabs(f, piece, tabWidth, tabs) : lineWidth(f, piece);
        return std::pair{w, tabs};
    };
    size_t start = 0;
    // The comparison includes the end, so empty text gives one empty line and "a\n" gives two
    // lines.
    while (start <= text.size()) {
        size_t end = (format & dt::kSingleLine) ? std::string_view::npos : text.find('\n', start);
        std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (!(format & dt::kWordBreak) || (format & dt::kSingleLine)) {
            auto [w, tabs] = measure(para);
            lines.push_back(TextLine{para, w, std::move(tabs)});
        } else {
            // Greedy wrap at blanks; a word wider than the line stands alone on its line.
            std::string_view rest = para;
            // The body runs at least once, so an empty paragraph still takes up a row.
            do {
                size_t cut = rest.size();
                if (measure(rest).first > maxWidth) {
                    size_t lastFit = std::string_view::npos;
                    // Finds the last blank whose preceding text fits. With 10-pixel characters and
                    // a width of 50, "aaaa bbbb" is cut at index 4.
                    for (size_t i = 0; i < rest.size(); ++i)
                        if (rest[i] == ' ' && measure(rest.substr(0, i)).first <= maxWidth) lastFit = i;
                    cut = lastFit == std::string_view::npos ? rest.find(' ') : lastFit;
                    if (cut == std::string_view::npos) cut = rest.size();
                }
                std::string_view piece = rest.substr(0, cut);
                auto [w, tabs] = measure(piece);
                lines.push_back(TextLine{piece, w, std::move(tabs)});
                // The cut can be 0 only when rest starts with a blank, which the next loop
                // removes, so each pass shortens rest and the wrap ends.
                rest.remove_prefix(cut);
                while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            } while (!rest.empty());
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const int32_t height = rowHeight * static_cast<int32_t>(lines.size());
    if (format & dt::kCalcRect) {
        int32_t widest = 0;
        for (const auto& l : lines) widest = std::max(widest, l.width);
        // Only a single line changes the right edge, to fit its text. Several lines keep the given
        // width and change just the bottom.
        if (lines.size() == 1) rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }
    int32_t y = rect.top;
    if ((format & dt::kSingleLine) && (format & dt::kVCenter)) y = rect.top + (rect.height() - rowHeight) / 2;
    // Restored after drawing, so narrowing the clip to rect does not outlast this call.
    DeviceContext::State kept = dc.state;
    if (!(format & dt::kNoClip)) intersectClip(dc, rect);
    for (const auto& l : lines) {
        int32_t x = rect.left;
        // A line wider than rect gets a negative offset: 40 pixels centred in 30 starts 5 left of
        // it.
        if (format & dt::kCenter) x = rect.left + (maxWidth - l.width) / 2;
        else if (format & dt::kRight) x = rect.right - l.width;
        // Without expansion the tabs vector is empty, so null is passed to keep drawLine from
        // indexing it.
        drawLine(dc, dc.toScreen(Point{x, y}), l.text, tabWidth ? &l.tabs : nullptr);
        y += rowHeight;
    }
    dc.state = kept;
    return height;
}

}  // namespace host
