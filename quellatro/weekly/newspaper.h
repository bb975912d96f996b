// The week's newspaper: a front page (title, headline, sub-headline, a picture or a gallery of
// eight victims) and six sections of short stories that the player pages through. The record
// belongs to the management screen, which composes an issue into it whenever it is set up for
// a planning phase (weekly/newspaper_*.cpp); the issue is never saved. Beside the record the
// phrase operations that turn the city's people, buildings and places into newspaper prose.
// Texts are Windows-1252; all letter case goes by the code page's ranges, never the locale.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCrimeEvent;
class CEntity;
class CPortrait;
class CTextLabel;
struct CMapPos;

/// One story of a section list; the newspaper owns the node and its text.
struct CNewspaperStory {
    std::string m_Text;
    CNewspaperStory* m_pNext = nullptr;
    CNewspaperStory* m_pPrev = nullptr;
};

class CNewspaper {
public:
    /// The labels, in their order.
    enum { kTitleLabel = 0, kHeadlineLabel, kSubHeadlineLabel, kSectionNameLabel, kSectionTextLabel, kLabelCount };
    static constexpr int kSections = 6;
    /// Section code (1..6) of each display index and its display index back.
    static int SectionCode(int displayIndex);
    static int DisplayIndex(int sectionCode);

    CNewspaper();
    ~CNewspaper();
    CNewspaper(const CNewspaper&) = delete;
    CNewspaper& operator=(const CNewspaper&) = delete;

    /// Frees everything the issue holds; button states, page indexes, current section and
    /// front-page flag stay.
    void Free();
    /// Renders the labels again after the display lost its surfaces.
    void RedrawLabels();
    /// The stories of a display index, first to last (empty for another index).
    std::vector<std::string> Stories(int displayIndex) const;
    /// The seven front-page button states: the six sections and the front-page flag.
    void ButtonRowStates(uint8_t states[7]) const;

    // Phrases ------------------------------------------------------------------------------
    /// "First Surname", or for accountants, lawyers and gang workers "First `Nick' Surname".
    static std::string FormatPersonName(CEntity* person);
    /// The same forms from the city's name table; a nickname index below 0 gives the two-part form.
    static std::string FormatNameTableName(int firstName, int surname, int nickname, int ethnicGroup, int sex);
    /// The two forms from given parts (null parts read as empty).
    static std::string TwoPartName(const char* first, const char* surname);
    static std::string ThreePartName(const char* first, const char* nickname, const char* surname);
    static const char* GetRoleName(CEntity* person);
    /// The place of a position as a phrase to follow a verb; "" when it cannot be named.
    static std::string GetLocationPhrase(const CMapPos& position);
    /// Form 0..4 of the name of the building at the position; "" when it has none.
    static std::string GetBuildingName(const CMapPos& position, int form);
    static std::string GetStreetPhrase(int blockRow);
    static std::string GetChargePhrase(CCrimeEvent* event);
    static std::string GetShortChargePhrase(CCrimeEvent* event);

    static int IsUpperLatin1(uint8_t c);
    static uint8_t ToUpperLatin1(uint8_t c);
    static uint8_t ToLowerLatin1(uint8_t c);
    static void UpperCaseText(std::string& text);
    static void LowerCaseText(std::string& text);
    static void MakeMixedCase(std::string& text);

    /// Cuts a run of stories into pages: whole stories joined by a blank line while the
    /// measured height stays within the page height; the result ends with a null entry.
    /// Each page and the array are heap allocations the caller frees with FreePages.
    static char** FitStoriesToPages(const CNewspaperStory* first, int32_t pageHeight,
                                    const std::function<int32_t(const char*)>& measure);
    static void FreePages(char**& pages);
    static int32_t CountPages(char* const* pages);

    uint8_t m_bClose = 0;
    uint8_t m_bPrevious = 2, m_bNext = 2;
    int32_t m_anStoryCounts[kSections] = {};
    int32_t m_anPageIndex[kSections] = {};
    uint8_t m_abSectionButtons[kSections] = {2, 2, 2, 2, 2, 2};
    /// 1 while the front page shows, 0 while a section does, 2 before the issue was shown.
    uint8_t m_bFrontPage = 2;
    CTextLabel* m_apLabels[kLabelCount] = {};  // owned
    uint8_t m_bTitleIndex = 0;
    uint8_t m_bMasthead = 0;
    uint8_t* m_pPressed = nullptr;
    CPortrait* m_pPicture = nullptr;
    /// By section code - 1.
    CNewspaperStory* m_apStories[kSections] = {};  // owned
    char* m_pszHeadline = nullptr;                  // owned
    char* m_pszSubHeadline = nullptr;               // owned
    CEntity* m_pDeadLeader = nullptr;               // owned
    CEntity* m_apGallery[8] = {};                   // owned
    CPortrait* m_apGalleryPortraits[8] = {};
    /// 0 on the front page, else the shown display index + 1.
    int32_t m_nSection = 0;
    char** m_appPages[kSections] = {};  // owned
    const char* m_apszSectionNames[kSections] = {};
    int32_t m_nSubHeadlineHeight = 0;
    /// 0 one line, 1 two lines, 2 more.
    uint8_t m_bLineClass = 0;
};
