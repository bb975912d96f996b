// Hover help boxes.
#include "ui/tooltips.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/clock.h"
#include "host/log.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "ui/indexed_text.h"

namespace {

// Shows a small help box for the item under the mouse, with text given directly or read by number
// from an indexed data file. SetTextId and SetText only record a request; Update, called
// regularly, compares it with what was last shown, applies the delays and has BuildBox paint the
// text once into a surface. Draw then copies that surface to the screen. The index is loaded at
// construction, and the texts are read when needed.
constexpr uint8_t kFill = 247, kInk = 9, kLight = 251, kShade = 213;

char* Copy(const char* text) {
    if (!text) return nullptr;
    const size_t n = std::strlen(text);
    char* c = new char[n + 1];
    std::memcpy(c, text, n + 1);
    return c;
}

// Copies before deleting, so the new text may be the slot's own string.
void Replace(char*& slot, const char* text) {
    char* c = Copy(text);
    delete[] slot;
    slot = c;
}

// Two nulls are equal, but null and an empty string differ: null means that no text was given.
bool SameText(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

host::Rect ScreenRect() { return host::Rect{0, 0, ScreenWidth, ScreenHeight}; }

}  // namespace

CTooltips::CTooltips(const char* baseName) {
    m_pFont = new CText("Graphics\\TooltipFont.spr");
    const std::string base = baseName ? baseName : "";
    m_pDataFile = Copy((base + ".dat").c_str());
    // A negative result from the index reader becomes a count of 0, and Update then rejects every
    // number.
    m_nCount = std::max(0, ReadTextIndex((base + ".idx").c_str(), m_Offsets, m_Lengths));
}

CTooltips::~CTooltips() {
    ReleaseBox();
    FreeText();
    delete[] m_pRequestedText;
    delete[] m_pShownText;
    delete[] m_pDataFile;
    delete m_pFont;
}

// The requested text has to go, because Update prefers a text to a number. Number 0 without a text
// asks for no box.
void CTooltips::SetTextId(int32_t id, host::Point point) {
    m_nRequestedId = id;
    m_nRequestedX = point.x;
    m_nRequestedY = point.y;
    delete[] m_pRequestedText;
    m_pRequestedText = nullptr;
}

void CTooltips::SetText(const char* text, host::Point point) {
    Replace(m_pRequestedText, text);
    m_nRequestedId = 0;
    m_nRequestedX = point.x;
    m_nRequestedY = point.y;
}

int CTooltips::Update() {
    if (!m_bEnabled) return 0;
    const uint32_t now = host::tickCount();
    const bool changed = m_nRequestedId != m_nShownId || !SameText(m_pRequestedText, m_pShownText);
    // A first box waits 1000 ticks, and a request changed meanwhile does not restart the wait.
    // With a box already up, or within 500 ticks of a request with number 0, the new one appears
    // at once, so moving between neighbouring items does not wait again.
    if (changed && !m_pBox && !m_bPending && static_cast<int32_t>(now - m_nQuietTime) >= 0) {
        m_nShowTime = now + 1000;
        m_bPending = 1;
        return 0;
    }
    if (static_cast<int32_t>(now - m_nShowTime) < 0) return 0;
    m_bPending = 0;
    if (!changed) return 0;

    m_nShownId = m_nRequestedId;
    Replace(m_pShownText, m_pRequestedText);
    if (m_nRequestedId == 0) m_nQuietTime = now + 500;
    // Must come before the new position is stored, since it records the area of the old box.
    Hide();
    m_nBoxX = m_nRequestedX;
    m_nBoxY = m_nRequestedY;

    const int32_t id = m_nShownId;
    // The range is tested first so that the lengths are not read out of bounds. Without a text,
    // BuildBox only removes the old box.
    if (!m_pShownText && (id < 1 || id > m_nCount || m_Lengths[id] == 0)) {
        FreeText();
        BuildBox();
        return 0;
    }
    if (m_pShownText) {
        Replace(m_pCurrentText, m_pShownText);
    } else {
        std::string text;
        // The number already counts as shown, so a failed read is not tried again until the
        // request changes.
        if (!ReadIndexedText(m_pDataFile, m_Offsets[id], m_Lengths[id], text)) {
            FreeText();
            BuildBox();
            return 0;
        }
        FreeText();
        m_pCurrentText = Copy(text.c_str());
    }
    BuildBox();
    if (!m_pBox) return 0;
    HOST_LOG("ui", Debug, "hover box: %s", m_pCurrentText);
    const int32_t w = m_nBoxWidth + 4, h = m_nBoxHeight + 4;
    // Needs the size set by BuildBox. On a screen 800 wide, a box 158 wide asked for at 700 moves
    // to 642; one larger than the screen starts at 0.
    m_nBoxX = std::max(0, std::min(m_nBoxX, ScreenWidth - w));
    m_nBoxY = std::max(0, std::min(m_nBoxY, ScreenHeight - h));
    return 1;
}

void CTooltips::BuildBox() {
    ReleaseBox();
    if (!m_pCurrentText || !m_pFont || !g_pDisplayDevice) return;
    const int32_t lineHeight = m_pFont->GetLineHeight();
    // A single word cannot wrap and gets its own width; other text starts at 54 and widens in
    // steps of 10.
    int32_t width = std::strchr(m_pCurrentText, ' ') ? 54 : m_pFont->GetStringWidth(m_pCurrentText);
    // The box grows until the text takes two lines at most; never past the screen.
    int32_t height = 0;
    for (;;) {
        m_pFont->SetMargins(0, width);
        m_pFont->SetCursor(0, 0);
        height = m_pFont->MeasureWrapped(m_pCurrentText);
        // The 14 is the next step of 10 plus the 4 pixels of border, so the box stops growing
        // before it would pass the screen.
        if (height <= 2 * lineHeight || width + 14 > ScreenWidth) break;
        width += 10;
    }
    height = std::min(height, ScreenHeight - 4);
    m_nBoxWidth = width;
    m_nBoxHeight = height;
    if (!g_pDisplayDevice->CreateSurface(width + 4, height + 4, m_pBox) || !m_pBox) {
        m_pBox.reset();
        return;
    }
    m_pBox->colourFill(nullptr, kFill);
    m_pFont->SetSurface(m_pBox.get());
    // Shifted by the border of 2 but as wide as measured, so the lines break where they did above.
    m_pFont->SetMargins(2, width + 2);
    m_pFont->SetCursor(0, 2);
    m_pFont->WriteWrapped(m_pCurrentText, 0, kInk);
    // The font outlives the box and must not keep pointing to a surface that may be released.
    m_pFont->SetSurface(nullptr);
    const int32_t w = width + 4, h = height + 4;
    host::Rect r{0, 0, w, 1};
    m_pBox->colourFill(&r, kLight);
    r = host::Rect{0, h - 1, w, h};
    m_pBox->colourFill(&r, kShade);
    r = host::Rect{0, 1, 1, h - 1};
    m_pBox->colourFill(&r, kShade);
    r = host::Rect{w - 1, 1, w, h - 1};
    m_pBox->colourFill(&r, kLight);
}

void CTooltips::ReleaseBox() {
    if (m_pBox && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(m_pBox);
    m_pBox.reset();
}

void CTooltips::Draw() {
    if (!m_bEnabled || !m_pBox || !g_pDisplayDevice) return;
    g_pDisplayDevice->BltFastToBack(m_pBox.get(), m_nBoxX, m_nBoxY, 0, 0, m_nBoxWidth + 4, m_nBoxHeight + 4,
                                    ScreenRect());
}

// Only records the area the box covered, cut to the screen. The surface remains, so after
// Enable(0) and Enable(1) the same box is drawn again.
void CTooltips::Hide() {
    if (!m_pBox) return;
    m_rcBox = host::intersect(host::Rect{m_nBoxX, m_nBoxY, m_nBoxX + m_nBoxWidth + 4, m_nBoxY + m_nBoxHeight + 4},
                              ScreenRect());
}

void CTooltips::Enable(int32_t on) {
    if (!on) {
        if (m_bEnabled) Hide();
        m_bEnabled = 0;
        return;
    }
    m_bEnabled = 1;
}

// Repaints from the current text and leaves the position alone, so the box comes back in place.
void CTooltips::RestoreIfLost(host::Window*) {
    if (m_pBox && m_pBox->isLost() != host::DisplayResult::Ok) BuildBox();
}

void CTooltips::FreeText() {
    delete[] m_pCurrentText;
    m_pCurrentText = nullptr;
}

void CTooltips::ClearBox() {
    if (m_pBox) m_pBox->colourFill(nullptr, kFill);
}

void CTooltips::ShowAll() {
    for (int32_t id = 0; id < 1000; ++id) {
        SetTextId(id, host::Point{0, 0});
        Update();
    }
}
