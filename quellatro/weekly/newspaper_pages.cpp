// The newspaper as a panel of the management screen: its title, the front page's texts, the
// sections cut into pages, and the buttons that open, page and close it.
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "host/log.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "screens/game_screen.h"
#include "screens/screen_layout.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "weekly/newspaper.h"

namespace {

// The box starts at 0, 0 because only the element's size is used here; its place on the screen
// plays no part.
void SetLabel(CTextLabel* label, const ScreenTextElement& e, const char* text, bool centred) {
    if (!label) return;
    const host::Rect box{0, 0, e.width, e.height};
    // A page without text shows an empty label.
    const char* t = text ? text : "";
    if (centred) label->SetTextCentred(t, e.colour2, e.colour, box);
    else label->SetText(t, e.colour2, e.colour, box);
}

// Measuring leaves the font's margins and cursor changed. LayOutFrontPage relies on that to learn
// where the text ended, so other measuring with the same font must wait until it has read the
// cursor.
int32_t MeasureWith(CText* font, int32_t width, const char* text) {
    if (!font) return 0;
    font->SetMargins(0, width);
    font->SetCursor(0, 0);
    return font->MeasureWrapped(text);
}

}  // namespace

void CGameScreen::RefreshNewspaper() {
    CNewspaper& n = m_Newspaper;
    n.Free();
    // The labels are created together, so the title label alone tells whether they exist. The
    // fonts stand in the order of the label numbers: title, headline, sub-headline, section name
    // and section text must each match their place.
    if (!n.m_apLabels[CNewspaper::kTitleLabel]) {
        CText* fonts[CNewspaper::kLabelCount] = {m_pTitleFont, m_pHeadlineFont, m_pSmallFont, m_pTitleFont, m_pSmallFont};
        for (int i = 0; i < CNewspaper::kLabelCount; ++i) n.m_apLabels[i] = new CTextLabel(fonts[i]);
    }
    ComposeNewspaper();
    // Leaving here spares the copying of every story list when nobody reads the debug log.
    if (!host::logEnabled("weekly", host::LogLevel::Debug)) return;
    HOST_LOG("weekly", Debug, "newspaper: \"%s\"", n.m_pszHeadline ? n.m_pszHeadline : "");
    for (int section = 0; section < CNewspaper::kSections; ++section) {
        const std::vector<std::string> stories = n.Stories(section);
        for (size_t i = 0; i < stories.size(); ++i)
            HOST_LOG("weekly", Debug, "newspaper section %d story %d: %.160s", section, static_cast<int>(i),
                     stories[i].c_str());
    }
}

void CGameScreen::ChooseNewspaperTitle() {
    CNewspaper& n = m_Newspaper;
    int chosenX = -1, chosenY = -1;
    if (g_pCity) {
        CGangLeader* player = g_pCity->m_pPlayerGang;
        // Without a player the distances are taken from the corner of the map, and no candidate
        // can count as the player's own.
        CMapPos base = player ? player->m_BasePos : CMapPos(0, 0, 48, 48);
        base.m_SubX = base.m_SubY = 48;
        double best = 0, bestOwn = 0;
        int anyX = -1, anyY = -1, ownX = -1, ownY = -1;
        int candidates = 0;
        // The scan goes row by row and stops after ten cells of type 7, so on a map with more of
        // them the later ones are not considered.
        for (int y = 0; y < g_pCity->GetBlocksHigh() && candidates < 10; ++y)
            for (int x = 0; x < g_pCity->GetBlocksWide() && candidates < 10; ++x) {
                CMapCell* cell = g_pCity->GetCell(x, y);
                if (!cell || cell->m_Type != 7) continue;
                ++candidates;
                // A block is five tiles wide, so adding 2 gives its middle tile: block 12 covers
                // tiles 60 to 64 and has its centre at 62.
                const CMapPos centre(static_cast<int16_t>(x * 5 + 2), static_cast<int16_t>(y * 5 + 2), 48, 48);
                const double d = base.Distance(centre);
                // Two searches run side by side: the nearest candidate of all, and the nearest one
                // whose runner gang is the player's. A negative coordinate marks a search that has
                // found nothing yet.
                if (anyX < 0 || d < best) best = d, anyX = centre.m_X, anyY = centre.m_Y;
                CGangLeader* gang = NewspaperRunnerGang(x, y);
                if (gang && player && gang == player && (ownX < 0 || d < bestOwn))
                    bestOwn = d, ownX = centre.m_X, ownY = centre.m_Y;
            }
        // The player's own candidate wins even when another lies nearer.
        chosenX = ownX >= 0 ? ownX : anyX;
        chosenY = ownX >= 0 ? ownY : anyY;
    }
    struct Title {
        const char* name;
        uint8_t index, masthead;
    };
    static const Title kTitles[4] = {{"New Temperance Post", 0, 0},
                                     {"New Temperance Times", 1, 1},
                                     {"New Temperance Herald", 2, 1},
                                     {"New Temperance Tribune", 3, 0}};
    int quarter = 0;
    // A city without a newspaper reads the Post.
    if (chosenX >= 0) {
        const int halfX = g_pCity->GetBlocksWide() * 5 / 2, halfY = g_pCity->GetBlocksHigh() * 5 / 2;
        // The half in x adds 2 and the half in y adds 1, which picks one of four titles. On a map
        // of 20 by 20 blocks the halves begin at tile 50, so a choice at 62, 17 gives 2, the
        // Herald.
        quarter = (chosenX >= halfX ? 2 : 0) + (chosenY >= halfY ? 1 : 0);
    }
    const Title& t = kTitles[quarter];
    n.m_bTitleIndex = t.index;
    n.m_bMasthead = t.masthead;
    SetLabel(n.m_apLabels[CNewspaper::kTitleLabel], Layout(kLayoutNews).Text("Caption 1"), t.name, true);
}

void CGameScreen::LayOutFrontPage() {
    CNewspaper& n = m_Newspaper;
    const ScreenLayout& t = Layout(kLayoutNews);
    CText* font = m_pSmallFont;
    const int32_t line = font ? font->GetLineHeight() : 0;
    const bool picture = n.m_pPicture != nullptr;
    const ScreenTextElement& story1 = t.Text("Caption 3");
    const ScreenTextElement& story2 = t.Text("Caption 3 portrait");
    SetLabel(n.m_apLabels[CNewspaper::kHeadlineLabel], t.Text(picture ? "Caption 2 portrait" : "Caption 2"),
             n.m_pszHeadline, true);
    const char* sub = n.m_pszSubHeadline ? n.m_pszSubHeadline : "";
    // The sub-headline is measured at the width that goes with the picture or its absence, so
    // m_pPicture must be settled before this method runs.
    const int32_t height = MeasureWith(font, picture ? story2.width : story1.width, sub);
    CTextLabel* label = n.m_apLabels[CNewspaper::kSubHeadlineLabel];
    // A text taller than one line is set uncentred in the wide element; a single line is centred.
    // With a line height of 12, a height of 12 gives class 0, 24 gives class 1 and 36 gives class
    // 2.
    if (height > line) {
        SetLabel(label, story1, sub, false);
        n.m_bLineClass = height > 2 * line ? 2 : 1;
    } else {
        n.m_bLineClass = 0;
        SetLabel(label, picture ? story2 : story1, sub, true);
    }
    // The cursor stands on the last line the measure laid out.
    int32_t cx = 0, cy = 0;
    if (font) font->GetCursor(&cx, &cy);
    n.m_nSubHeadlineHeight = cy;
    // Pagination comes last because it measures with the same small font and would overwrite the
    // cursor read above.
    PaginateNewspaper();
}

void CGameScreen::PaginateNewspaper() {
    CNewspaper& n = m_Newspaper;
    const ScreenTextElement& e = Layout(kLayoutNews).Text("Caption 5");
    CText* font = m_pSmallFont;
    for (int i = 0; i < CNewspaper::kSections; ++i) {
        // Old pages are released before new ones are fitted, so the method can run again for the
        // same issue.
        CNewspaper::FreePages(n.m_appPages[i]);
        // Two numberings meet here: pages go by display index, while story lists go by section
        // code, which starts at 1. SectionCode translates from the first to the second.
        const CNewspaperStory* first = n.m_apStories[CNewspaper::SectionCode(i) - 1];
        n.m_appPages[i] = CNewspaper::FitStoriesToPages(
            first, e.height, [&](const char* text) { return MeasureWith(font, e.width, text); });
    }
}

void CGameScreen::OpenNewspaper() {
    CNewspaper& n = m_Newspaper;
    // Only sections with stories get state 0. The others keep the state they had, and a button in
    // state 2 is left alone by the resets in SelectNewsSection.
    for (int i = 0; i < CNewspaper::kSections; ++i)
        if (n.m_anStoryCounts[i] > 0) n.m_abSectionButtons[i] = 0;
    n.m_bFrontPage = 1;
    n.m_nSection = 0;
}

void CGameScreen::SelectNewsSection(int32_t b) {
    CNewspaper& n = m_Newspaper;
    // m_nSection is the display index plus one, with 0 for the front page, so choosing the section
    // already shown changes nothing.
    if (n.m_nSection == b + 1) return;
    if (b == 6 && n.m_nSection != 0) {
        // The page is invalidated before the flag changes, because InvalidateNewspaperPage reads
        // m_bFrontPage to decide whose elements to mark.
        InvalidateNewspaperPage();
        n.m_bFrontPage = 1;
        n.m_nSection = 0;
    }
    // Clearing the row first keeps at most one button in state 1, the one pressed below.
    for (uint8_t& s : n.m_abSectionButtons)
        if (s != 2) s = 0;
    if (b < 0 || b >= CNewspaper::kSections) return;
    n.m_abSectionButtons[b] = 1;
    ShowNewsSection(b);
}

void CGameScreen::ShowNewsSection(int32_t i) {
    CNewspaper& n = m_Newspaper;
    if (i < 0 || i >= CNewspaper::kSections) return;
    // This must precede the changes below: it depends on the old m_bFrontPage and on the height of
    // the text label before the new page is put in.
    InvalidateNewspaperPage();
    const ScreenLayout& t = Layout(kLayoutNews);
    char** pages = n.m_appPages[i];
    const int32_t count = CNewspaper::CountPages(pages);
    // Each section keeps its own page index, so coming back to a section shows the page last read
    // there.
    const int32_t page = n.m_anPageIndex[i];
    SetLabel(n.m_apLabels[CNewspaper::kSectionTextLabel], t.Text("Caption 5"),
             page >= 0 && page < count ? pages[page] : nullptr, false);
    SetLabel(n.m_apLabels[CNewspaper::kSectionNameLabel], t.Text("Caption 4"), n.m_apszSectionNames[i], true);
    // Both buttons start in state 2 and are set to 0 only if there is a page to go to. With three
    // pages, index 0 frees only the next button, 1 frees both and 2 frees only the previous one.
    n.m_bPrevious = n.m_bNext = 2;
    if (page + 1 < count) n.m_bNext = 0;
    if (page > 0) n.m_bPrevious = 0;
    n.m_bFrontPage = 0;
    n.m_nSection = i + 1;
}

void CGameScreen::NextNewsPage() {
    CNewspaper& n = m_Newspaper;
    // The front page is section 0 and has no pages to turn, so the call ends here;
    // PreviousNewsPage tests the same range.
    if (n.m_nSection < 1 || n.m_nSection > CNewspaper::kSections) return;
    ++n.m_anPageIndex[n.m_nSection - 1];
    ShowNewsSection(n.m_nSection - 1);
}

void CGameScreen::PreviousNewsPage() {
    CNewspaper& n = m_Newspaper;
    if (n.m_nSection < 1 || n.m_nSection > CNewspaper::kSections) return;
    --n.m_anPageIndex[n.m_nSection - 1];
    ShowNewsSection(n.m_nSection - 1);
}

void CGameScreen::InvalidateNewspaperPage() {
    const CNewspaper& n = m_Newspaper;
    const ScreenLayout& t = Layout(kLayoutNews);
    if (n.m_bFrontPage == 1) {
        // Both mastheads and both sets of captions are marked, so it does not matter which variant
        // was drawn.
        InvalidateElement(t.Sprite("Masthead"));
        InvalidateElement(t.Sprite("Masthead variant"));
        InvalidateRowPicture(t.Row("News sections"));
        for (const char* e : {"Caption 1", "Caption 2", "Caption 3", "Caption 2 portrait", "Caption 3 portrait"})
            InvalidateTextElement(t.Text(e));
        InvalidateElement(t.Sprite("Front portrait"));
        InvalidateElement(t.Sprite("Front picture"));
    } else {
        InvalidateRowPicture(t.Row("News sections 2"));
        InvalidateTextElement(t.Text("Caption 4"));
        InvalidateTextElement(t.Text("Caption 5"));
        for (const char* e : {"Section rule", "Section title", "Section mark", "Section frame", "Page back", "Page on"})
            InvalidateElement(t.Sprite(e));
        // A copy of the element is moved, leaving the shared layout as it is. The picture hangs 3
        // below the text: with the caption at 100 and a text height of 60 it lies at 163.
        ScreenSpriteElement rule = t.Sprite("Section picture");
        const CTextLabel* text = n.m_apLabels[CNewspaper::kSectionTextLabel];
        rule.y = static_cast<int16_t>(t.Text("Caption 5").y + (text ? text->GetHeight() : 0) + 3);
        InvalidateElement(rule);
    }
}
