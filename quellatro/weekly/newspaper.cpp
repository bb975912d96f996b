// The newspaper record and its phrases: names, role words, building names, places, charges,
// street names and the code page's letter case.
#include "weekly/newspaper.h"

#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "law/crime_event.h"
#include "map/entity.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/premises.h"
#include "mapview/location_description.h"
#include "people/gang_member.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "shell/text_label.h"

namespace {

// Holds one issue's contents and frees them, and turns people, places and crime events into
// English phrases. Story lists are stored by section code minus one, while the player-facing order
// is the display index, so code that crosses between the two goes through the section table. Place
// and building phrases first pass the position through FrontOf, then look up a name, and place
// phrases are then recased by MakeMixedCase. FitStoriesToPages turns a story list into a
// null-terminated array of heap strings, the form that CountPages, FreePages and Free expect.
struct SectionRow {
    const char* name;
    int code;
};
// Row order is the display order, and the codes must stay a permutation of 1 to 6. Display index 0
// has code 5, so its stories hang in m_apStories[4].
const SectionRow kSectionTable[CNewspaper::kSections] = {
    {"Business Moves", 5}, {"Law Enforcement", 2}, {"Crimes", 1},
    {"Charitable Acts", 4}, {"Deaths", 6},         {"Political News", 3},
};

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

// Portraits go back to the face set instead of being deleted. Taking the pointer by reference lets
// the caller's slot be cleared, so a repeated Free finds nothing to release.
void ReleasePortrait(CPortrait*& p) {
    // The paper's faces come from the hatless set.
    if (p && CGameScreen::s_pHatlessHeads) CGameScreen::s_pHatlessHeads->ReleasePortrait(p);
    p = nullptr;
}

// The gang from whose viewpoint the paper is written: it decides which roles are disclosed and
// which premises are moved to their front. The player slot stands in while there is no player
// gang.
int ReaderGang() {
    if (!g_pCity) return 0;
    return g_pCity->m_pPlayerGang ? g_pCity->m_pPlayerGang->m_GangNumber : g_pCity->m_PlayerSlot;
}

// A business premises that the player's gang has not flagged is placed at its front.
CMapPos FrontOf(const CMapPos& position) {
    if (!g_pCity) return position;
    CMapTile* t = g_pCity->GetTile(position.m_X, position.m_Y);
    if (t && t->GetKind() == kTilePremises)
        if (auto* premises = dynamic_cast<CBusinessPremises*>(t))
            if (!premises->HasGangFlag(ReaderGang())) return premises->m_FrontPos;
    // No tile, another kind of tile and premises flagged for the reader's gang all keep the
    // original position.
    return position;
}

}  // namespace

// Real codes start at 1, so 0 is free to mean "no such section"; Stories relies on that.
int CNewspaper::SectionCode(int i) { return i >= 0 && i < kSections ? kSectionTable[i].code : 0; }

// Inverse of SectionCode: code 6 gives 4. An unknown code gives -1, which must not be used as an
// array index.
int CNewspaper::DisplayIndex(int code) {
    for (int i = 0; i < kSections; ++i)
        if (kSectionTable[i].code == code) return i;
    return -1;
}

CNewspaper::CNewspaper() {
    // These point at string literals in the table, so Free must leave them alone.
    for (int i = 0; i < kSections; ++i) m_apszSectionNames[i] = kSectionTable[i].name;
}

CNewspaper::~CNewspaper() { Free(); }

// Each pointer is cleared after its release, so this can run repeatedly and the destructor can
// follow an explicit call.
void CNewspaper::Free() {
    for (CTextLabel*& l : m_apLabels) {
        if (l) l->Free();
        delete l;
        l = nullptr;
    }
    ReleasePortrait(m_pPicture);
    // The lists go by code and the counts by display index. Sharing one loop variable works only
    // because both arrays are cleared completely.
    for (int s = 0; s < kSections; ++s) {
        for (CNewspaperStory* n = m_apStories[s]; n;) {
            // The link has to be read before the node holding it is deleted.
            CNewspaperStory* next = n->m_pNext;
            delete n;
            n = next;
        }
        m_apStories[s] = nullptr;
        m_anStoryCounts[s] = 0;
    }
    delete[] m_pszHeadline;
    m_pszHeadline = nullptr;
    delete[] m_pszSubHeadline;
    m_pszSubHeadline = nullptr;
    delete m_pDeadLeader;
    m_pDeadLeader = nullptr;
    for (CEntity*& e : m_apGallery) delete e, e = nullptr;
    for (CPortrait*& p : m_apGalleryPortraits) ReleasePortrait(p);
    for (char**& pages : m_appPages) FreePages(pages);
}

void CNewspaper::RedrawLabels() {
    for (CTextLabel* l : m_apLabels)
        if (l) l->Redraw();
}

// Returns copies, so the result stays valid after Free. The display index becomes a code first,
// and the code minus one picks the list.
std::vector<std::string> CNewspaper::Stories(int displayIndex) const {
    std::vector<std::string> out;
    const int code = SectionCode(displayIndex);
    if (!code) return out;
    for (const CNewspaperStory* n = m_apStories[code - 1]; n; n = n->m_pNext) out.push_back(n->m_Text);
    return out;
}

void CNewspaper::ButtonRowStates(uint8_t states[7]) const {
    std::memcpy(states, m_abSectionButtons, kSections);
    states[6] = m_bFrontPage;
}

// Names -----------------------------------------------------------------------------------------

std::string CNewspaper::TwoPartName(const char* first, const char* surname) { return Text(first) + " " + Text(surname); }

// A missing nickname still leaves its quotes: "Al", null and "Stone" give "Al `' Stone".
std::string CNewspaper::ThreePartName(const char* first, const char* nickname, const char* surname) {
    return Text(first) + " `" + Text(nickname) + "' " + Text(surname);
}

std::string CNewspaper::FormatPersonName(CEntity* person) {
    if (!person) return std::string();
    // Kinds 26 to 31 get the nickname form, but only if the cast to a gang member succeeds;
    // otherwise the two-part form below applies.
    if (person->m_Kind >= 26 && person->m_Kind <= 31)
        if (CGangMember* m = AsGangMember(person))
            return ThreePartName(person->GetFirstName(), m->GetNickname(), person->GetSurname());
    return TwoPartName(person->GetFirstName(), person->GetSurname());
}

// The table arguments 1, 2 and 3 select first name, surname and nickname. The nickname index is
// passed after the surname but printed between the names. Without a city the result is a single
// space, not an empty string.
std::string CNewspaper::FormatNameTableName(int firstName, int surname, int nickname, int ethnicGroup, int sex) {
    if (!g_pCity) return TwoPartName("", "");
    const CNameTable& t = g_pCity->m_Names;
    const char* first = t.GetName(firstName, ethnicGroup, 1, sex);
    const char* last = t.GetName(surname, ethnicGroup, 2, sex);
    if (nickname < 0) return TwoPartName(first, last);
    return ThreePartName(first, t.GetName(nickname, ethnicGroup, 3, sex), last);
}

const char* CNewspaper::GetRoleName(CEntity* person) {
    if (!person) return "Man";
    const int kind = person->m_Kind;
    const bool woman = person->GetSex() != 0;
    // Accountants, lawyers and gangsters are named as such only if the reader's gang knows them.
    // Otherwise their cases break out to the plain "Woman" or "Man", so the paper does not give
    // them away. A gang leader, kind 30, is named without this test.
    auto known = [&]() {
        CGangMember* m = AsGangMember(person);
        return m && m->IsKnownToGang(ReaderGang());
    };
    switch (kind) {
        case 17: case 18: return "Policeman";
        case 19: case 20: return "FBI agent";
        case 21: return "Judge";
        case 22: return "Attorney";
        case 23: return woman ? "Business woman" : "Business man";
        case 24: return "Priest";
        case 25: return "Reporter";
        case 26: if (known()) return "Accountant"; break;
        case 27: if (known()) return "Lawyer"; break;
        case 28: case 29: case 31: if (known()) return "Gangster"; break;
        case 30: return "Gang leader";
        case 32: return "Mayor";
        case 33: return "Police chief";
        case 34: return "FBI director";
        case 35: return "Editor";
        case 36: return "Informant";
        default: break;
    }
    return woman ? "Woman" : "Man";
}

// Places -----------------------------------------------------------------------------------------

std::string CNewspaper::GetLocationPhrase(const CMapPos& position) {
    const CMapPos at = FrontOf(position);
    char buffer[200];
    // A place the descriptions cannot name reads as nothing rather than a missing text.
    const char* d = DescribeLocation(at.m_X, at.m_Y, buffer, sizeof buffer);
    std::string text = d ? std::string(d) : std::string();
    // Must precede the test below, which looks for a small "the ": "The Docks" becomes "the Docks"
    // and then "at the Docks".
    MakeMixedCase(text);
    if (text.compare(0, 4, "the ") == 0) text = "at " + text;
    return text;
}

std::string CNewspaper::GetBuildingName(const CMapPos& position, int form) {
    const CMapPos at = FrontOf(position);
    if (!g_pCity || form < 0 || form > 4) return std::string();
    // A non-empty recorded name takes precedence over the name the plot gives; an empty one counts
    // as not recorded.
    const char* recorded = g_pCity->GetRecordedName(at.m_X, at.m_Y, form);
    if (recorded && *recorded) return recorded;
    if (auto* plot = PlotOf(g_pCity->GetTile(at.m_X, at.m_Y))) return Text(plot->GetName(form));
    return std::string();
}

std::string CNewspaper::GetStreetPhrase(int row) {
    if (!g_pCity || row < 0 || row > 32) return std::string();
    std::string text = Text(g_pCity->m_HorzStreetNames[row]);
    MakeMixedCase(text);
    // MakeMixedCase makes a lone leading capital small, so "Main Street" comes back as "main
    // Street"; this restores the M.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
    return text;
}

// Nothing is inserted between the noun and the building name, so name forms 3 and 4 must read on
// directly from "bombing" and "attack".
std::string CNewspaper::GetChargePhrase(CCrimeEvent* event) {
    if (!event) return "crimes against the community";
    const int kind = event->m_Kind;
    switch (kind) {
        case 25: return "the bombing " + GetBuildingName(event->m_Pos, 3) + " " + GetLocationPhrase(event->m_Pos);
        case 26: return "the death of " + FormatPersonName(event->GetTarget());
        case 28: return "an arson attack " + GetBuildingName(event->m_Pos, 4) + " " + GetLocationPhrase(event->m_Pos);
        case 37: return "the alleged evasion of taxes";
        case 41: return "the alleged corruption of officials";
        default: break;
    }
    if (kind >= 44 && kind <= 58) return "illegal activities in contravention of the law";
    return "crimes against the community";
}

// Leaves out the location, and has its own words for kinds 18, 19 and 27, which GetChargePhrase
// leaves to the general phrase.
std::string CNewspaper::GetShortChargePhrase(CCrimeEvent* event) {
    if (!event) return "crimes against the community";
    const int kind = event->m_Kind;
    switch (kind) {
        case 18: return "extortion";
        case 19: return "intimidation";
        case 25: return "the bombing " + GetBuildingName(event->m_Pos, 3);
        case 26: return "the death of " + FormatPersonName(event->GetTarget());
        case 27: return "the trashing " + GetBuildingName(event->m_Pos, 3);
        case 28: return "an arson attack " + GetBuildingName(event->m_Pos, 4);
        case 37: return "the alleged evasion of taxes";
        case 41: return "the alleged corruption of officials";
        default: break;
    }
    if (kind >= 44 && kind <= 58) return "illegal activities";
    return "crimes against the community";
}

// Letter case --------------------------------------------------------------------------------------

int CNewspaper::IsUpperLatin1(uint8_t c) {
    // The gap at 215 is the multiplication sign, which has no small form. Capitals lie 32 below
    // their small letters, as 196 does below 228.
    return (c >= 'A' && c <= 'Z') || (c >= 192 && c <= 214) || (c >= 216 && c <= 222);
}

uint8_t CNewspaper::ToUpperLatin1(uint8_t c) {
    // 247, the division sign, and 255, whose capital is not 32 places below it, are left
    // unchanged.
    if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 246) || (c >= 248 && c <= 254)) return static_cast<uint8_t>(c - 32);
    return c;
}

uint8_t CNewspaper::ToLowerLatin1(uint8_t c) { return IsUpperLatin1(c) ? static_cast<uint8_t>(c + 32) : c; }

void CNewspaper::UpperCaseText(std::string& text) {
    for (char& c : text) c = static_cast<char>(ToUpperLatin1(static_cast<uint8_t>(c)));
}

void CNewspaper::LowerCaseText(std::string& text) {
    for (char& c : text) c = static_cast<char>(ToLowerLatin1(static_cast<uint8_t>(c)));
}

// Only ever lowers capitals. Text starting with two capitals keeps its first, so "NEW YORK"
// becomes "New York"; any other text loses a leading capital, so "Main" becomes "main".
void CNewspaper::MakeMixedCase(std::string& text) {
    bool makeSmall = !(text.size() >= 2 && IsUpperLatin1(static_cast<uint8_t>(text[0])) &&
                       IsUpperLatin1(static_cast<uint8_t>(text[1])));
    for (char& ch : text) {
        const uint8_t c = static_cast<uint8_t>(ch);
        if (IsUpperLatin1(c)) {
            // A kept capital uses up the permission, so the capitals after it are lowered. A small
            // letter does not use it up.
            if (makeSmall) ch = static_cast<char>(ToLowerLatin1(c));
            else makeSmall = true;
        } else if (c == ' ' || c == '.' || c == ',' || c == '-') {
            // A separator lets the next capital stand. An apostrophe is not one: "O'BRIEN" becomes
            // "O'brien".
            makeSmall = false;
        }
    }
}

// Pages ----------------------------------------------------------------------------------------------

namespace {
char* HeapCopy(const std::string& s) {
    char* p = new char[s.size() + 1];
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
}
}  // namespace

// Each page takes its first story whatever its height, so a story taller than the page stands
// alone and the loop always advances. With height 100, stories of 40, 50 and 30 and a blank line
// of 10, the first two measure exactly 100 and share a page; the third starts another.
char** CNewspaper::FitStoriesToPages(const CNewspaperStory* first, int32_t pageHeight,
                                     const std::function<int32_t(const char*)>& measure) {
    int32_t count = 0;
    for (const CNewspaperStory* n = first; n; n = n->m_pNext) ++count;
    // There are never more pages than stories, so count + 1 zeroed entries leave a terminating
    // null. An empty list gives an array holding only that null.
    char** pages = new char*[count + 1]();
    int32_t out = 0;
    for (const CNewspaperStory* n = first; n;) {
        std::string page = n->m_Text;
        int32_t height = measure(page.c_str());
        n = n->m_pNext;
        while (n && height <= pageHeight) {
            std::string trial = page + "\n\n" + n->m_Text;
            // The whole joined text is measured afresh instead of adding heights, so the blank
            // line is included.
            const int32_t h = measure(trial.c_str());
            if (h > pageHeight) break;
            page.swap(trial);
            height = h;
            n = n->m_pNext;
        }
        pages[out++] = HeapCopy(page);
    }
    return pages;
}

// Stops at the first null entry, so the array must be terminated and have no gaps. The caller's
// pointer is cleared too.
void CNewspaper::FreePages(char**& pages) {
    if (!pages) return;
    for (char** p = pages; *p; ++p) delete[] *p;
    delete[] pages;
    pages = nullptr;
}

int32_t CNewspaper::CountPages(char* const* pages) {
    int32_t n = 0;
    if (pages)
        while (pages[n]) ++n;
    return n;
}
