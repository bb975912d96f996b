// The hall of fame on the front end: the 11 entries read from the file, the top three on page
// 2 and places four to eleven on page 3, the leader the local player just entered in red, and
// the reset to the default entries after a question.
#include <cstdio>

#include "foundation/buffer.h"
#include "frontend/front_end.h"
#include "host/controls.h"
#include "map/entity.h"

namespace {

// Loads the eleven hall-of-fame records into m_HallOfFame and builds two views of them, which
// share one set of control slots, m_HallOfFamePage. A view begins its page, empties the slots and
// sets m_Page before it makes the buttons, because the first button's caption depends on the page.
// A click arrives as a window pointer, is matched against the slots and switches the view, returns
// to the main menu or swaps the button row for a question. Answering Yes rewrites the file, loads
// it again and rebuilds the view that was up.
constexpr host::ColorRef kHighlightRed = host::rgb(255, 0, 0);

}  // namespace

// The default flag starts at 1 and is ANDed with the flag of each record read, so one entered
// leader is enough to make it 0. When the rebuilt file cannot be loaded either, the entries keep
// what they held and the flag stays 1, which leaves Clear disabled.
void CFrontEnd::LoadHallOfFame() {
    m_HallOfFameIsDefault = 1;
    CBuffer file;
    if (!LoadFileNamed(file, kHallOfFameFile)) {
        ResetHallOfFame();
        if (!LoadFileNamed(file, kHallOfFameFile)) return;
    }
    for (HallOfFameEntry& e : m_HallOfFame) {
        uint8_t record[kHallOfFameRecordSize];
        // A failed read skips the entry: it keeps its earlier contents and has no say in the
        // default flag.
        if (!file.Read(record, kHallOfFameRecordSize)) continue;
        ReadHallOfFameEntry(record, e);
        m_HallOfFameIsDefault &= static_cast<uint8_t>(e.m_Default & 0xFF);
    }
}

// The slots belong to pages 2 and 3; on another page, or for a control not on show at the moment,
// the answer is null.
host::Window* CFrontEnd::HallOfFameControlWindow(int index) const {
    if ((m_Page != 2 && m_Page != 3) || index < 0 || index >= kHallOfFameControlCount) return nullptr;
    return m_HallOfFamePage[static_cast<size_t>(index)];
}

// Used when a view is built and again after No, when the row has to come back. Clear is disabled
// while the table holds nothing but default entries.
void CFrontEnd::ShowHallOfFameButtons() {
    host::Font* font = m_pLargeFont.get();
    const char* move = m_Page == 3 ? "Top Quellatro" : "Next Best";
    const auto button = [&](const char* text, int32_t x) {
        return CreateButton(text, x, 440, 128, 24, kMenuButtonText, kMenuButtonHighlight, kMenuButtonShadow,
                            kMenuButtonFrame, font, 9, 12);
    };
    m_HallOfFamePage[kHallOfFameMove] = button(move, 48);
    m_HallOfFamePage[kHallOfFameClear] = button("Clear", 256);
    m_HallOfFamePage[kHallOfFameExit] = button("Exit", 464);
    if (m_HallOfFameIsDefault && m_HallOfFamePage[kHallOfFameClear])
        host::enableWindow(*m_HallOfFamePage[kHallOfFameClear], false);
}

// The details go into the person before AddPortrait, which acquires the portrait from the person
// as it stands. That lets the callers pass one entity for slot after slot.
void CFrontEnd::ShowHallOfFameLeader(int32_t slot, CEntity& person, int32_t portraitX, int32_t portraitY, int32_t x,
                                     int32_t y, int32_t width) {
    const HallOfFameEntry& e = m_HallOfFame[static_cast<size_t>(slot)];
    person.ApplyDetails(e.m_Details, 10, 10);
    AddPortrait(&person, portraitX, portraitY);
    // The highlight is a slot counted from 0, so 0 colours the best entry and 10 the last one.
    const host::ColorRef colour = HallOfFameHighlight == slot ? kHighlightRed : kMenuWhite;
    host::Font* font = m_pLargeFont.get();
    char nick[32];
    std::snprintf(nick, sizeof nick, "\"%s\"", e.m_NickName);
    // The three labels are 45 high but start only 15 apart, so they overlap; kNoColour keeps their
    // backgrounds transparent.
    CreateCentredLabel(e.m_FirstName, x, y, width, 45, colour, kNoColour, font);
    CreateCentredLabel(nick, x, y + 15, width, 45, colour, kNoColour, font);
    CreateCentredLabel(e.m_SecondName, x, y + 30, width, 45, colour, kNoColour, font);
}

void CFrontEnd::ShowHallOfFameTop() {
    BeginPage("Graphics\\Menu\\Hall Of Fame1.bmp");
    m_HallOfFamePage.fill(nullptr);
    m_Page = 2;
    host::Font* font = m_pLargeFont.get();
    CreateCentredLabel("Hall of Fame", 200, 20, 240, 20, kMenuWhite, kNoColour, font);
    ShowHallOfFameButtons();
    // Portrait and names share a centre line: for the first place 288 + 32 and 256 + 64 both give
    // 320, the middle of the screen.
    static constexpr int32_t kPortrait[3][2] = {{288, 40}, {128, 224}, {448, 224}};
    static constexpr int32_t kNames[3][2] = {{256, 104}, {96, 288}, {416, 288}};
    static constexpr int32_t kFigures[3][2] = {{208, 150}, {45, 334}, {368, 334}};
    CEntity person;
    for (int32_t e = 0; e < 3; ++e)
        ShowHallOfFameLeader(e, person, kPortrait[e][0], kPortrait[e][1], kNames[e][0], kNames[e][1], 128);
    for (int32_t e = 0; e < 3; ++e) {
        char figures[160];
        FormatHallOfFameStats(figures, sizeof figures, m_HallOfFame[static_cast<size_t>(e)]);
        CreateLabel(figures, kFigures[e][0], kFigures[e][1], 244, 80, kMenuWhite, kNoColour, font);
    }
    EndPage(2);
}

void CFrontEnd::ShowHallOfFameNext() {
    BeginPage("Graphics\\Menu\\Hall Of Fame2.bmp");
    m_HallOfFamePage.fill(nullptr);
    m_Page = 3;
    host::Font* font = m_pLargeFont.get();
    CreateCentredLabel("Hall of Fame", 200, 10, 240, 20, kMenuWhite, kNoColour, font);
    ShowHallOfFameButtons();
    CEntity person;
    for (int32_t e = 3; e < kHallOfFameEntries; ++e) {
        // Odd slots go left and even ones right, two to a row: slots 3 and 4 give row 0, slot 10
        // gives row 3 on the right with y = 37 + 288 = 325.
        const int32_t row = (e - 3) / 2;
        const bool odd = e % 2 == 1;
        const int32_t x = odd ? 88 : 392;
        const int32_t y = 37 + 96 * row;
        ShowHallOfFameLeader(e, person, odd ? 24 : 328, 36 + 96 * row, x, y, 160);
        char score[32];
        std::snprintf(score, sizeof score, "Score: \t %i", m_HallOfFame[static_cast<size_t>(e)].m_Score);
        CreateCentredLabel(score, x, y + 45, 160, 16, kMenuWhite, kNoColour, font);
    }
    EndPage(3);
}

// Yes and No lie across the places of the ordinary buttons, so the caller removes those first.
void CFrontEnd::AskClearHallOfFame() {
    host::Font* font = m_pLargeFont.get();
    m_HallOfFamePage[kHallOfFameQuestion] =
        CreateCentredLabel("Are you sure?", 220, 417, 200, 20, kMenuWhite, kNoColour, font);
    m_HallOfFamePage[kHallOfFameYes] = CreateButton("Yes", 184, 440, 128, 24, kMenuButtonText, kMenuButtonHighlight,
                                                    kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    m_HallOfFamePage[kHallOfFameNo] = CreateButton("No", 328, 440, 128, 24, kMenuButtonText, kMenuButtonHighlight,
                                                   kMenuButtonShadow, kMenuButtonFrame, font, 9, 12);
    if (m_pMainWindow) host::updateWindow(*m_pMainWindow);
}

void CFrontEnd::OnHallOfFameCommand(host::Window* control) {
    int which = -1;
    for (int i = 0; i < kHallOfFameControlCount; ++i)
        if (m_HallOfFamePage[static_cast<size_t>(i)] == control) which = i;
    // Works on a run of neighbouring slots and empties each one, so that no later click is
    // compared with a destroyed window.
    const auto destroy = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            host::Window*& w = m_HallOfFamePage[static_cast<size_t>(i)];
            if (w) DestroyElement(reinterpret_cast<uintptr_t>(w));
            w = nullptr;
        }
    };
    const auto showView = [&](bool top) {
        ClearElements();
        m_HallOfFamePage.fill(nullptr);
        if (top)
            ShowHallOfFameTop();
        else
            ShowHallOfFameNext();
    };
    switch (which) {
        case kHallOfFameMove:
            // The argument asks for the top view, so page 3 goes to the top three and page 2 to
            // the next eight.
            showView(m_Page == 3);
            break;
        case kHallOfFameExit:
            ClearElements();
            m_HallOfFamePage.fill(nullptr);
            ShowMainMenu();
            break;
        case kHallOfFameClear:
            destroy(kHallOfFameMove, kHallOfFameExit);
            AskClearHallOfFame();
            break;
        case kHallOfFameYes:
            ResetHallOfFame();
            LoadHallOfFame();
            // Here the test is the other way round from the Move case: the view that was up is
            // built again with the new entries.
            showView(m_Page == 2);
            break;
        case kHallOfFameNo:
            destroy(kHallOfFameQuestion, kHallOfFameNo);
            ShowHallOfFameButtons();
            break;
        default:
            break;
    }
}
