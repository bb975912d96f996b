// The lawyer screen's pages: the most wanted, the court list and its entries in the detail box,
// the defendants of a court case, the election and the campaign's cost.
#include "screens/lawyer_pages.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "city/city.h"
#include "host/log.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "screens/face_set.h"
#include "screens/game_screen.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "weekly/weekly_cycle.h"

namespace {

// Indexed by a gang's code, not by its number; GangColourOf makes the change.
const uint8_t kCodeColours[4] = {188, 8, 227, 209};
// The crime categories of the last week's crimes page, as order types (22 is none).
const uint8_t kCategoryTypes[11] = {17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28};

// Takes the pointer by reference and nulls it, so freeing an empty or already freed slot does
// nothing.
void Free(CTextLabel*& l) {
    delete l;
    l = nullptr;
}

void Release(CPortrait*& p) {
    // Portraits belong to the shared head set and are handed back to it, not deleted. If the set
    // is gone, the pointer is only dropped.
    if (p && CGameScreen::s_pHeads) CGameScreen::s_pHeads->ReleasePortrait(p);
    p = nullptr;
}

CPortrait* Acquire(CEntity* person) {
    // Null for nobody or when no head set is loaded. Each portrait taken here has to go back
    // through Release.
    return person && CGameScreen::s_pHeads ? CGameScreen::s_pHeads->AcquirePortrait(person) : nullptr;
}

int LocalIndex() { return g_pCity && g_pCity->m_pPlayerGang ? g_pCity->m_pPlayerGang->m_GangNumber & 3 : 0; }

// A null string counts as empty; a longer one is cut to its first n characters.
std::string Limit(const char* s, int n = 15) { return std::string(s ? s : "").substr(0, n); }

// Crime kinds whose repeats by one suspect make one entry.
bool Merges(int kind) { return kind == 7 || kind == 18 || kind == 19; }

bool InCustody(const CPerson* p) {
    // Only gang members carry the held flag, so anyone else counts as not in custody.
    const CGangMember* m = dynamic_cast<const CGangMember*>(p);
    return m && m->m_dwMemberFlags.m_bHeld;
}

// Where a crime happened: its position, or its target's tile when a coordinate is unknown;
// false when neither is known.
bool CrimePlace(const CCrimeEvent* c, int* x, int* y) {
    if (!c) return false;
    // Both coordinates must be known: (-1, 40) falls through to the target's tile. When false is
    // returned, x and y are left unwritten.
    if (c->m_Pos.m_X != -1 && c->m_Pos.m_Y != -1) {
        *x = c->m_Pos.m_X, *y = c->m_Pos.m_Y;
        return true;
    }
    const CEntity* t = c->GetTarget();
    if (!t) return false;
    *x = t->m_Pos.m_X, *y = t->m_Pos.m_Y;
    return true;
}

// Business premises the local gang does not know are never shown.
bool Hidden(int x, int y) {
    CMapTile* tile = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    // Only tiles of kind 2 can be hidden, and there a missing plot hides the tile as well.
    if (!tile || tile->GetKind() != 2) return false;
    auto* plot = PlotOf(tile);
    return !plot || !plot->HasGangFlag(LocalIndex());
}

void MarkPlace(CBitGrid& grid, int x, int y) {
    if (!Hidden(x, y)) grid.SetBit(x, y);
}

// Agency 0 is the police and 1 the FBI, the same order as the officials array in BuildCourtList.
const char* AgencyName(int agency) { return agency ? "the FBI" : "the police"; }

/// "First Surname"; "" for nobody.
std::string FormatFullName(CPerson* person) {
    return person ? std::string(person->GetFirstName()) + " " + person->GetSurname() : std::string();
}

/// The crime kind's description as the city's crime table gives it.
std::string DescribeCrime(const CCrimeEvent* crime) {
    // The kind is checked against the table's size before it is used as an index; a kind with an
    // empty description gives its name instead.
    if (!crime || !g_pCity || crime->m_Kind >= kCrimeKindCount) return std::string();
    const CCrimeKind& k = g_pCity->m_CrimeKinds[crime->m_Kind];
    return k.m_szDescription.empty() ? k.m_szName : k.m_szDescription;
}

}  // namespace

uint8_t GangColourOf(const CPerson* person) {
    const CGangMember* m = dynamic_cast<const CGangMember*>(person);
    // 15 lies outside the gangs 0 to 3, so people who are not gang members take the same way out
    // below and get colour 3.
    const int g = m ? m->GetGang() : 15;
    if (g < 0 || g > 3 || !g_pCity) return 3;
    return kCodeColours[g_pCity->GetGangCode(g) & 3];
}

int32_t GetCampaignCost() {
    if (!g_pCity) return 0;
    const int local = LocalIndex();
    int32_t sum = 0;
    // Every block where the gang holds something adds its value byte.
    for (int y = 0; y < g_pCity->GetBlocksHigh(); ++y)
        for (int x = 0; x < g_pCity->GetBlocksWide(); ++x)
            if (const CMapCell* c = g_pCity->GetCell(x, y); c && c->m_OwnedTiles[local]) sum += c->m_District;
    // A quarter of the sum, rounded down: blocks worth 10, 20 and 15 make 45 and cost 11. How many
    // tiles the gang owns in a block does not matter, only that it owns one.
    return sum >> 2;
}

// The record -------------------------------------------------------------------------------------

CLawyerPages::CLawyerPages() : m_WitnessGrid(200, 160) { Reset(); }

CLawyerPages::~CLawyerPages() { FreeAll(); }

// Pointers are set to null without freeing what they held, so a filled record must go through
// FreeAll first. The witness grid is not touched.
void CLawyerPages::Reset() {
    for (CTextLabel*& l : m_apCard) l = nullptr;
    m_pCardPortrait = nullptr;
    m_bCardFlags = 0;
    m_nCategory = 0;
    for (uint8_t& b : m_abWitnessFilter) b = 0;
    m_pCourtCase = nullptr;
    m_nDefendant = 0;
    for (int i = 0; i < 6; ++i) {
        m_apWantedFirst[i] = m_apWantedNick[i] = m_apWantedSurname[i] = m_apCandidates[i] = nullptr;
        m_apWantedPortraits[i] = m_apCandidatePortraits[i] = nullptr;
        m_abWantedColours[i] = m_abCandidateColours[i] = 0;
        m_anPolls[i] = 0;
    }
    m_bMostWanted = m_bDetailBox = m_bCourtView = m_bElection = 0;
    for (CTextLabel*& l : m_apDetail) l = nullptr;
    m_pDefendant = m_pJudge = m_pAttorney = nullptr;
    for (int c = 0; c < 11; ++c) {
        m_abCategoryTypes[c] = kCategoryTypes[c];
        // Each count selects that type's page in last week's report, so the report's page has
        // changed by the time this loop ends.
        m_anCategoryCounts[c] = LastWeekCrimeCount(kCategoryTypes[c]);
        // State 2 marks a category without crimes, 0 one that can be opened.
        m_abCategoryStates[c] = m_anCategoryCounts[c] == 0 ? 2 : 0;
    }
    m_nCrimeIndex = 0;
    m_ppWitnesses = nullptr;
    m_nWitnesses = 0;
    m_pCourtHead = m_pCourtCurrent = nullptr;
    m_nCourtCount = 0;
    m_bBack = m_bForward = m_bPrevDefendant = m_bNextDefendant = 0;
}

void CLawyerPages::ClearCourtList() {
    for (CCourtEntry* e = m_pCourtHead; e;) {
        // The link is read before the entry is deleted. An entry owns its grid of places, while
        // its person, crime and case belong to others.
        CCourtEntry* next = e->m_pNext;
        delete e->m_pPlaces;
        delete e;
        e = next;
    }
    m_pCourtHead = m_pCourtCurrent = nullptr;
    m_nCourtCount = 0;
}

// Pointers are nulled as they are freed, so a second call does no harm. Flags, polls, colours and
// category counts keep their values; Reset is what sets those back.
void CLawyerPages::FreeAll() {
    for (CTextLabel*& l : m_apCard) Free(l);
    Release(m_pCardPortrait);
    for (int i = 0; i < 6; ++i) {
        Free(m_apWantedFirst[i]);
        Free(m_apWantedNick[i]);
        Free(m_apWantedSurname[i]);
        Release(m_apWantedPortraits[i]);
        Free(m_apCandidates[i]);
        Release(m_apCandidatePortraits[i]);
    }
    for (CTextLabel*& l : m_apDetail) Free(l);
    Free(m_pDefendant);
    Free(m_pJudge);
    Free(m_pAttorney);
    delete[] m_ppWitnesses;
    m_ppWitnesses = nullptr;
    m_nWitnesses = 0;
    ClearCourtList();
}

void CLawyerPages::RedrawAll() {
    // Slots that were not filled hold null, so every label is tested before it is drawn.
    for (CTextLabel* l : m_apCard)
        if (l) l->Redraw();
    for (int i = 0; i < 6; ++i)
        for (CTextLabel* l : {m_apWantedFirst[i], m_apWantedNick[i], m_apWantedSurname[i], m_apCandidates[i]})
            if (l) l->Redraw();
    for (CTextLabel* l : m_apDetail)
        if (l) l->Redraw();
    for (CTextLabel* l : {m_pDefendant, m_pJudge, m_pAttorney})
        if (l) l->Redraw();
}

CCourtEntry* CLawyerPages::FindCourtEntry(const CCourtEntry& n) {
    // Only wanted and arrested entries, kinds 0 and 1, can merge, and only for the crime kinds
    // Merges names. Dropped cases and court cases get an entry each.
    if (n.m_bKind > 1 || !n.m_pCrime || !Merges(n.m_pCrime->m_Kind)) return nullptr;
    // Person, entry kind and crime kind must agree, but the agency is not compared: two crimes of
    // kind 7 by one wanted person share an entry even if one came from the police and one from the
    // FBI, and the first one's agency is shown.
    for (CCourtEntry* e = m_pCourtHead; e; e = e->m_pNext)
        if (e->m_bKind == n.m_bKind && e->m_pPerson == n.m_pPerson && e->m_pCrime &&
            e->m_pCrime->m_Kind == n.m_pCrime->m_Kind)
            return e;
    return nullptr;
}

void CLawyerPages::AddCourtEntry(const CCourtEntry& n) {
    if (CCourtEntry* found = FindCourtEntry(n)) {
        // The grid is made at the first repeat and holds only the repeats' places; ShowEntryPlace
        // adds the first crime's own place when it draws.
        if (!found->m_pPlaces) found->m_pPlaces = new CBitGrid(g_pCity ? g_pCity->m_TilesWide : 200, g_pCity ? g_pCity->m_TilesHigh : 160);
        int x = 0, y = 0;
        // A repeat without a known place adds no mark, yet is still merged.
        if (CrimePlace(n.m_pCrime, &x, &y)) MarkPlace(*found->m_pPlaces, x, y);
        return;
    }
    // The caller's entry is a local, so the list keeps its own copy, freed by ClearCourtList. Its
    // links and grid start empty whatever the caller's held.
    auto* e = new CCourtEntry(n);
    e->m_pNext = nullptr;
    e->m_pPlaces = nullptr;
    // New entries go to the end, so stepping through the list follows the order in which it was
    // built.
    CCourtEntry* tail = m_pCourtHead;
    while (tail && tail->m_pNext) tail = tail->m_pNext;
    e->m_pPrev = tail;
    if (tail) tail->m_pNext = e;
    else m_pCourtHead = e;
    ++m_nCourtCount;
}

void CLawyerPages::BuildCourtList() {
    // This only appends, so the old list has to be cleared first, as BuildWeekLists does.
    if (!g_pCity) return;
    const int local = LocalIndex();
    // The position in this array is stored as the entry's agency.
    COfficial* officials[2] = {g_pCity->m_pPoliceChief, g_pCity->m_pFbiHead};
    for (int agency = 0; agency < 2; ++agency) {
        if (!officials[agency]) continue;
        for (CCrimeEvent* c : officials[agency]->m_CrimeEvents) {
            // The status is the low five bits of the word; the higher bits are masked off.
            const uint32_t status = c->m_StatusWord & 31u;
            if (status == 5 || status == 6 || status == 7) continue;
            // The local gang needs only one perpetrator in the crime for it to be listed, but the
            // loop below then adds all of them, whatever their gang.
            if (!c->HasPerpetratorOfGang(local) || c->m_PerpCount == 0) continue;
            for (int i = 0; i < c->m_PerpCount; ++i) {
                CCourtEntry e;
                // Status 3, a dropped case, is tested first, so it wins over custody. Otherwise a
                // held suspect counts as arrested and a free one as wanted.
                e.m_bKind = status == 3 ? 2 : InCustody(c->m_pPerps[i]) ? 1 : 0;
                e.m_bAgency = static_cast<uint8_t>(agency);
                e.m_pPerson = c->m_pPerps[i];
                e.m_pCrime = c;
                AddCourtEntry(e);
            }
        }
    }
    for (CWeeklyCase* w : g_pCity->m_WeeklyCases.m_Cases) {
        // A case knows its crime only by id, so the event is looked up, and a case whose event is
        // not found is passed over.
        CCrimeEvent* c = g_pCity->FindCrimeEvent(w->m_CrimeEventId);
        if (!c || !c->HasPerpetratorOfGang(local) || c->m_PerpCount == 0) continue;
        CCourtEntry e;
        // A case makes one entry for all its defendants, so no person is set; ShowDefendant steps
        // through them from the crime.
        e.m_bKind = 3;
        e.m_pCrime = c;
        e.m_pCase = w;
        AddCourtEntry(e);
    }
    m_pCourtCurrent = m_pCourtHead;
}

// The screen set's lawyer operations --------------------------------------------------------------

void CGameScreen::ClearMapHighlight() { m_HighlightGrid.ClearAll(); }

void CGameScreen::SendHighlight() {
    // The overview map when it is open, else the small map; nobody when neither is.
    CWindow* map = m_pOverviewMap ? m_pOverviewMap : m_pSmallMap;
    // The second argument tells which map is meant: 0 for the overview, 1 for the small one.
    SendMapView(map, m_pOverviewMap ? 0 : 1, 9);
}

void CGameScreen::WrapDetailText(const char* text) {
    CLawyerPages& p = m_LawyerPages;
    const ScreenLayout& t = Layout(kLayoutLawyerRight);
    // All the text is broken to the first line's width, into at most five lines.
    const std::vector<std::string> lines = BreakLines(m_pSmallFont, text ? text : "", t.Text("Detail line 1").width, 5, 0);
    char name[32];
    for (int i = 0; i < 5; ++i) {
        std::snprintf(name, sizeof name, "Detail line %d", i + 1);
        const ScreenTextElement& e = t.Text(name);
        // Lines past the end of the text are set to "", so a short text wipes what a longer one
        // left.
        const char* piece = i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)].c_str() : "";
        if (!p.m_apDetail[i]) p.m_apDetail[i] = CreateTextItem(e, piece, 0);
        else p.m_apDetail[i]->SetText(piece, e.colour2, e.colour, host::Rect{0, 0, e.width, e.height});
    }
}

void CGameScreen::SetDetailLine(CTextLabel*& label, const char* element, const char* text) {
    const ScreenTextElement& e = Layout(kLayoutLawyerRight).Text(element);
    // The label is made on first use and kept in the caller's slot through the reference; later
    // calls only change its text.
    if (!label) label = CreateTextItem(e, text, 0);
    else label->SetText(text, e.colour2, e.colour, host::Rect{0, 0, e.width, e.height});
}

void CGameScreen::ShowEntryPlace(CCourtEntry* entry) {
    ClearMapHighlight();
    // The repeats' grid is assigned over the highlight, so the entry's own crime has to be marked
    // after it.
    if (entry->m_pPlaces && entry->m_bKind != 3) m_HighlightGrid = *entry->m_pPlaces;
    int x = 0, y = 0;
    if (CrimePlace(entry->m_pCrime, &x, &y)) MarkPlace(m_HighlightGrid, x, y);
    SendHighlight();
    m_nCentredOnHighlight++;
}

void CGameScreen::ShowCourtEntry() {
    CLawyerPages& p = m_LawyerPages;
    CCourtEntry* e = p.m_pCourtCurrent;
    if (!e) {
        // An empty list shows empty lines and no steps.
        WrapDetailText("");
        p.m_bBack = p.m_bForward = 2;
        return;
    }
    char text[512];
    const std::string name = FormatFullName(e->m_pPerson);
    const std::string crime = DescribeCrime(e->m_pCrime);
    switch (e->m_bKind) {
        case 0:
        case 1:
            std::snprintf(text, sizeof text, e->m_bKind == 0 ? "%s wanted by %s for %s" : "%s arrested by %s for %s",
                          name.c_str(), AgencyName(e->m_bAgency), crime.c_str());
            p.m_bCourtView = 0;
            WrapDetailText(text);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%s have dropped the case against %s for %s", AgencyName(e->m_bAgency),
                          name.c_str(), crime.c_str());
            // The agency's name opens this sentence, so "the police" becomes "The police".
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
            p.m_bCourtView = 0;
            WrapDetailText(text);
            break;
        default: {
            p.m_bCourtView = 1;
            // Each showing of a case starts at its first defendant. The index and the case must be
            // set before ShowDefendant, which reads both.
            p.m_nDefendant = 0;
            p.m_pCourtCase = e->m_pCrime;
            ShowDefendant();
            const CCrimeEvent* c = e->m_pCrime;
            std::string line = c && c->m_pJudge ? "Judge: " + FormatFullName(c->m_pJudge) : "";
            SetDetailLine(p.m_pJudge, "Detail judge", line.c_str());
            line = c && c->m_pAttorney ? "Attorney: " + FormatFullName(c->m_pAttorney) : "";
            SetDetailLine(p.m_pAttorney, "Detail attorney", line.c_str());
            std::snprintf(text, sizeof text, "For %s.", crime.c_str());
            // This writes all five detail lines, so the status has to go on the fifth afterwards.
            WrapDetailText(text);
            static const char* const kStates[3] = {"Status: Interrogating", "Status: Part read", "Status: Adjourned"};
            static const char* const kOutcomes[4] = {"Status: No verdict", "Verdict: Not guilty", "Verdict: Guilty",
                                                     "Status: Case dropped"};
            const CWeeklyCase* w = e->m_pCase;
            // States 0 to 2 describe a case still under way; from 3 on the outcome is shown
            // instead. State 1 reads "Part read", while state 3 with outcome 2 reads "Verdict:
            // Guilty".
            const char* status = !w ? "" : w->m_State < 3 ? kStates[w->m_State] : kOutcomes[w->m_Outcome & 3];
            SetDetailLine(p.m_apDetail[4], "Detail line 5", status);
            break;
        }
    }
    ShowEntryPlace(e);
    // 2 blocks a step at the end of the list and 0 allows it.
    p.m_bBack = e->m_pPrev ? 0 : 2;
    p.m_bForward = e->m_pNext ? 0 : 2;
}

void CGameScreen::PreviousCourtEntry() {
    CLawyerPages& p = m_LawyerPages;
    // At the first entry the current one stays and is only shown again; NextCourtEntry does the
    // same at the last.
    if (p.m_pCourtCurrent && p.m_pCourtCurrent->m_pPrev) p.m_pCourtCurrent = p.m_pCourtCurrent->m_pPrev;
    ShowCourtEntry();
}

void CGameScreen::NextCourtEntry() {
    CLawyerPages& p = m_LawyerPages;
    if (p.m_pCourtCurrent && p.m_pCourtCurrent->m_pNext) p.m_pCourtCurrent = p.m_pCourtCurrent->m_pNext;
    ShowCourtEntry();
}

void CGameScreen::ShowDefendant() {
    CLawyerPages& p = m_LawyerPages;
    const CCrimeEvent* c = p.m_pCourtCase;
    const int n = c ? c->m_PerpCount : 0;
    if (n == 0) {
        SetDetailLine(p.m_pDefendant, "Detail defendant", "");
        p.m_bPrevDefendant = p.m_bNextDefendant = 2;
        return;
    }
    // The index is pulled back to the last defendant if the case has fewer than it points to.
    if (p.m_nDefendant >= n) p.m_nDefendant = n - 1;
    CPerson* d = c->m_pPerps[p.m_nDefendant];
    const std::string text = Limit(d->GetFirstName()) + " " + Limit(d->GetSurname());
    SetDetailLine(p.m_pDefendant, "Detail defendant", text.c_str());
    // With a single defendant the index is both first and last, so both steps are blocked.
    p.m_bPrevDefendant = p.m_nDefendant == 0 ? 2 : 0;
    p.m_bNextDefendant = p.m_nDefendant == n - 1 ? 2 : 0;
}

void CGameScreen::PreviousDefendant() {
    if (m_LawyerPages.m_nDefendant > 0) --m_LawyerPages.m_nDefendant;
    ShowDefendant();
}

void CGameScreen::NextDefendant() {
    const CCrimeEvent* c = m_LawyerPages.m_pCourtCase;
    // Without a case or at the last defendant the index stays put.
    if (c && m_LawyerPages.m_nDefendant + 1 < c->m_PerpCount) ++m_LawyerPages.m_nDefendant;
    ShowDefendant();
}

void CGameScreen::BuildMostWanted() {
    CLawyerPages& p = m_LawyerPages;
    const ScreenLayout& t = Layout(kLayoutLawyerRight);
    char name[48];
    for (int i = 0; i < 6; ++i) {
        // Each slot is emptied before the city's list is read, so slots past the end of a shorter
        // list show nobody.
        Release(p.m_apWantedPortraits[i]);
        Free(p.m_apWantedFirst[i]);
        Free(p.m_apWantedNick[i]);
        Free(p.m_apWantedSurname[i]);
        // The city's notoriety list, rebuilt at each week's end.
        CPerson* person = g_pCity && i < g_pCity->m_ScratchCount ? g_pCity->m_Scratch[i] : nullptr;
        if (!person) continue;
        p.m_apWantedPortraits[i] = Acquire(person);
        auto* m = dynamic_cast<CGangMember*>(person);
        std::snprintf(name, sizeof name, "Wanted %d first name", i + 1);
        p.m_apWantedFirst[i] = CreateTextItem(t.Text(name), Limit(person->GetFirstName()).c_str(), 0);
        std::snprintf(name, sizeof name, "Wanted %d nickname", i + 1);
        // The nickname stands between a backquote and an apostrophe; someone who is no gang member
        // gets the two marks with nothing between them.
        p.m_apWantedNick[i] = CreateTextItem(t.Text(name), (std::string("`") + (m ? m->GetNickname() : "") + "'").c_str(), 0);
        std::snprintf(name, sizeof name, "Wanted %d surname", i + 1);
        p.m_apWantedSurname[i] = CreateTextItem(t.Text(name), Limit(person->GetSurname()).c_str(), 0);
        p.m_abWantedColours[i] = GangColourOf(person);
    }
    HOST_LOG("screens", Debug, "most wanted: %d", g_pCity ? g_pCity->m_ScratchCount : 0);
}

void CGameScreen::OpenElection() {
    CLawyerPages& p = m_LawyerPages;
    p.m_bElection = 1;
    SetPanelMode(m_nLeftMode, 8);
    // The last showing's labels and portraits go back first, so a candidate who is no longer
    // standing leaves an empty slot.
    for (int i = 0; i < 6; ++i) {
        Free(p.m_apCandidates[i]);
        Release(p.m_apCandidatePortraits[i]);
    }
    if (!g_pCity) return;
    CElection& el = g_pCity->m_Election;
    const ScreenLayout& t = Layout(kLayoutLawyerRight);
    char text[64], name[32];
    // Candidates are numbered from 1 to 6 but stored from 0, so candidate 6 goes into slot 5.
    for (int k = 6; k >= 1; --k) {
        CPerson* c = el.GetCandidate(k);
        if (!c) continue;
        uint8_t colour = 0;
        // A person of kind 21 or 32 is shown by title and keeps colour 0; anyone else gets a
        // nickname, empty if no gang member, and a gang colour.
        if (c->m_Kind == 21) std::snprintf(text, sizeof text, "Judge %s", c->GetSurname());
        else if (c->m_Kind == 32) std::snprintf(text, sizeof text, "Mayor %s", c->GetSurname());
        else {
            auto* m = dynamic_cast<CGangMember*>(c);
            std::snprintf(text, sizeof text, "'%s' %s", m ? m->GetNickname() : "", c->GetSurname());
            colour = GangColourOf(c);
        }
        p.m_abCandidateColours[k - 1] = colour;
        p.m_apCandidatePortraits[k - 1] = Acquire(c);
        std::snprintf(name, sizeof name, "Candidate %d", k);
        const ScreenTextElement& e = t.Text(name);
        p.m_apCandidates[k - 1] = CreateTextItem(e, "", colour);
        // Colour 0 means none of their own, so the layout's colour is used instead.
        p.m_apCandidates[k - 1]->SetTextCentred(text, e.colour2, colour ? colour : e.colour,
                                                host::Rect{0, 0, e.width, e.height});
        p.m_anPolls[k - 1] = el.GetPollPoints(k);
    }
}

void CGameScreen::CloseLawyerTab() {
    CLawyerPages& p = m_LawyerPages;
    // What is undone depends on the tab that is open; with none open, -1, only the last line has
    // an effect.
    switch (m_nOpenTab) {
        case 0:
            p.m_bMostWanted = 0;
            SetPanelMode(m_nLeftMode, 2);
            break;
        case 1:
        case 5:
            HidePickerPanel();
            ResetPickerFilter();
            if (m_nOpenTab == 5) m_AccountantPages.m_bPersonCard = 0;
            break;
        case 2:
        case 4:
            p.m_bDetailBox = 0;
            // Court cases and last week's crimes share the detail box, so the tab decides whether
            // the court view or the picker's filter is reset.
            if (m_nOpenTab == 4) p.m_bCourtView = 0;
            else ResetPickerFilter();
            // The marks of the last entry or crime would otherwise stay in the grid after the box
            // has closed.
            ClearMapHighlight();
            SendMapView(m_pOverviewMap ? m_pOverviewMap : m_pSmallMap, m_pOverviewMap ? 0 : 1, 0x800000);
            break;
        case 3:
            p.m_bElection = 0;
            SetPanelMode(m_nLeftMode, 2);
            break;
        default: break;
    }
    // Done last, because the cases above still read the open tab.
    m_nOpenTab = m_nOpenSubPage = -1;
}
