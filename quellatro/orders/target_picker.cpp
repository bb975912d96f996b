/*
 * Builds the sorted lists of persons and premises from which a target is picked. The full builds
 * run the same walk over the city twice, once to count and once to fill lists of exactly that
 * size, and then sort by name. Person lists come first in the numbering and premises lists follow
 * from kPersonLists on, so both share m_anCounts and m_anFill; each premises list has a tile grid
 * as well. Prepare builds whatever is not built yet, while the Rebuild methods renew a few lists
 * after a change. What counts as known or bribed depends on m_nPlayerGang, which Reset sets, so
 * Reset belongs before a build.
 */
#include "orders/target_picker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/economy.h"
#include "foundation/sort_array.h"
#include "gang/gangster.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/civic.h"
#include "people/accountant.h"
#include "people/city_officials.h"
#include "people/gang_member.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "people/person.h"
#include "shell/session.h"
#include "shell/text_label.h"

namespace {

// The bribed subset of each person list (-1 none).
constexpr int8_t kBribedOf[32] = {32, 33, -1, 34, 35, 36, 37, 38, 39, 40, -1, 41, 42, 43, 44, 45,
                                  46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, -1, -1};

// The picker category of a tile category (-1: in no list), and each category's columns.
int PickerCategoryOf(int tileCategory) {
    static const int8_t kMap[10] = {0, 1, 6, 2, 4, 4, 3, 2, 4, 5};
    // Categories 4 and 8 are refused along with those out of range, so their places in the table
    // are never read. Two categories can share a column: 3 and 7 both give 2.
    if (tileCategory < 0 || tileCategory > 9 || tileCategory == 4 || tileCategory == 8) return -1;
    return kMap[tileCategory];
}
// Both tables are indexed by picker category, with -1 where there is no such list. Category 0 has
// list 102 for premises the player runs and 103 for those he only owns; category 4 has only list
// 108.
constexpr int kRunByPlayerList[7] = {102, 104, 106, -1, 108, 109, 110};
constexpr int kOwnedByPlayerList[7] = {103, 105, 107, -1, -1, -1, -1};
constexpr int kCrewBaseList = 111;

const char* Name(const char* s) {
    return s ? s : "";
}

CPlot* PlotAt(int x, int y) {
    return g_pCity ? PlotOf(g_pCity->GetTile(x, y)) : nullptr;
}

// The lawyer's cases are the persons on the gang's payroll.
template <class Add>
void ForEachLawyerCase(CGangMember* lawyer, Add&& add) {
    // Gives nothing when the member is not a CLawyer, and passes over payroll records without a
    // person.
    if (CLawyer* l = AsLawyer(lawyer))
        for (CPayrollRecord* r : l->m_Payroll)
            if (r->m_pPerson) add(r->m_pPerson);
}

}  // namespace

// Compares as unsigned bytes, so characters above 127 sort after the plain letters whether or not
// char is signed. A name that begins another comes first: "Al" before "Alan", because its closing
// zero is the smaller byte. Neither argument may be null.
int CompareNameBytes(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        if (*x != *y) return *x < *y ? -1 : 1;
        if (!*x) return 0;
    }
}

const char* PremisesName(CMapTile* tile) {
    auto* plot = PlotOf(tile);
    if (!plot) return "";
    // The legal business gives the name when there is one, and the illegal one only in its
    // absence. A tile with neither has an empty name and so sorts to the front.
    const EconomicsRef r = plot->GetEconomicsRecord();
    if (r.legal) return r.legal->m_szName.c_str();
    if (r.illegal) return r.illegal->m_szName.c_str();
    return "";
}

int32_t ComparePersonNames(const void* a, const void* b, void*) {
    CEntity* x = static_cast<const TargetPerson*>(a)->person;
    CEntity* y = static_cast<const TargetPerson*>(b)->person;
    // The first name decides only between equal surnames. Missing names count as empty text, but
    // the person itself must not be null.
    if (const int c = CompareNameBytes(Name(x->GetSurname()), Name(y->GetSurname()))) return c;
    return CompareNameBytes(Name(x->GetFirstName()), Name(y->GetFirstName()));
}

int32_t ComparePremisesNames(const void* a, const void* b, void*) {
    // The list holds tile pointers, so the sort passes the address of a pointer and one more step
    // is needed to reach the tile.
    return CompareNameBytes(PremisesName(*static_cast<CMapTile* const*>(a)),
                            PremisesName(*static_cast<CMapTile* const*>(b)));
}

CTargetPicker::CTargetPicker() {
    // A block is five tiles each way. Without a city the size falls back to 200 by 160, as for 40
    // by 32 blocks.
    const int w = g_pCity ? g_pCity->m_BlocksWide * 5 : 200, h = g_pCity ? g_pCity->m_BlocksHigh * 5 : 160;
    m_Highlight.Resize(w, h);
    std::fill(std::begin(m_abFilter), std::end(m_abFilter), 255);
    m_abFilter[0] = 31;
}

CTargetPicker::~CTargetPicker() {
    FreeLists();
}

void CTargetPicker::Reset() {
    // The arrays are forgotten, not freed: FreeLists ran before when they existed.
    for (auto& l : m_aPersonLists) l = {};
    for (auto& l : m_aPremisesLists) l = {};
    for (CBitGrid& g : m_aTileGrids) g = CBitGrid();
    std::fill(std::begin(m_anCounts), std::end(m_anCounts), 0);
    std::fill(std::begin(m_anFill), std::end(m_anFill), 0);
    m_bPersonListsBuilt = m_bPremisesListsBuilt = 0;
    m_bOpen = 0;
    m_nCategory = m_nSubChoice = 0;
    std::fill(std::begin(m_abCategoryStates), std::end(m_abCategoryStates), 0);
    std::fill(std::begin(m_abSubChoiceStates), std::end(m_abSubChoiceStates), 0);
    std::fill(std::begin(m_abButtonStates), std::end(m_abButtonStates), 0);
    for (uint8_t* row : {m_abRowMarks, m_abRowColours, m_abRowFlagA, m_abRowFlagB})
        std::fill(row, row + kRows, 0);
    m_ShownPersons.clear();
    m_ShownPremises.clear();
    m_nShownCount = m_nShownPremisesCount = 0;
    m_nTopRow = m_nSelected = 0;
    m_bSelectionValid = 0;
    m_nMode = 0;
    std::fill(std::begin(m_abModeStates), std::end(m_abModeStates), 0);
    m_pShownGrid = nullptr;
    m_bNothingToChoose = 0;
    m_pPressed = nullptr;
    m_nShownIndex = -1;
    CGangLeader* player = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    // One bit for each of the four gangs: gang number 2 gives 4. Without a player gang it is the
    // bit of gang 0.
    m_dwPlayerBit = 1u << ((player ? player->m_GangNumber : 0) & 3);
    m_nPlayerGang = PlayerGangNumber();
    for (int g = 0; g < 4; ++g) m_apGangs[g] = g_pCity ? g_pCity->m_Gangs[g] : nullptr;
    m_nTilesWide = g_pCity ? g_pCity->m_BlocksWide * 5 : 200;
    ClearFilter();
    m_Allowed.clear();
}

void CTargetPicker::FreeLists() {
    // The built flags are left as they are, so after this Prepare builds again only once Reset has
    // cleared them.
    for (auto& l : m_aPersonLists) l = {};
    for (auto& l : m_aPremisesLists) l = {};
    for (CBitGrid& g : m_aTileGrids) g = CBitGrid();
    m_ShownPersons = {};
    m_ShownPremises = {};
    m_nShownCount = m_nShownPremisesCount = 0;
    // TileGrid hands out pointers into m_aTileGrids, so the shown one is dropped along with the
    // grids.
    m_pShownGrid = nullptr;
    for (CTextLabel*& l : m_apRowLabels) {
        // Each label is released by its own Free before the delete. The loop works on the stored
        // pointer itself, so a second call, such as the destructor's, finds null and does nothing.
        if (l) l->Free();
        delete l;
        l = nullptr;
    }
}

int CTargetPicker::RedrawRows() {
    // Returns the result of the last label redrawn, or 1 when there are no labels.
    int result = 1;
    for (CTextLabel* l : m_apRowLabels)
        if (l) result = l->Redraw();
    return result;
}

void CTargetPicker::Prepare() {
    // Each set is built once and then kept until its flag is cleared; the modes are chosen after
    // that, when both sets are there.
    if (!m_bPersonListsBuilt) BuildPersonLists();
    if (!m_bPremisesListsBuilt) BuildPremisesLists();
    ChooseModes();
}

// Person lists -----------------------------------------------------------------------------

// Calls visit(list, person) for every candidate of every person list, in the order in which
// the sources are walked; the count and the fill pass both run it, so they always agree.
// gangsOnly walks only the gangs and the hood lists (lists 11..17, 30, 41..47).
template <class Visit>
void CTargetPicker::VisitPersons(Visit&& visit, bool gangsOnly) {
    if (!g_pCity) return;
    const int player = m_nPlayerGang;
    auto bribed = [&](CEntity* e) { return e->HasGangMark(player) != 0; };
    // A candidate of a list, and of its bribed subset when bribed.
    auto add = [&](int list, CEntity* e) {
        // Someone on list 7 who bears the player's mark is also visited for list 38, since
        // kBribedOf[7] is 38. Lists with -1 there have no bribed subset, and numbers from 32 up
        // are never looked up.
        visit(list, e);
        if (list < 32 && kBribedOf[list] >= 0 && bribed(e)) visit(kBribedOf[list], e);
    };
    auto known = [&](CGangMember* m) { return m->IsKnownToGang(player) != 0; };
    if (!gangsOnly) {
        for (CPerson* p : g_pCity->m_Civilians) {
            // Persons of kind 24 are held back here and go on lists 18 and 19 further down.
            if (!p || p->m_Kind == 24) continue;
            add(27, p);
            if (p->BelongsToGang(player)) add(28, p);
            if (p->HasReportedGang(player)) add(29, p);
        }
        for (CInformant* p : g_pCity->m_Informants) {
            if (!p) continue;
            add(27, p);
            if (p->BelongsToGang(player)) add(28, p);
            if (p->HasReportedGang(player)) add(29, p);
        }
    }
    for (uint8_t code = 0; code < 4; ++code) {
        CGangLeader* g = g_pCity->FindGangLeaderByCode(code);
        if (!g) continue;
        const bool own = g == g_pCity->m_pPlayerGang;
        // The list follows the gang's colour, not its code: colour 2 gives list 15, and 45 for the
        // bribed.
        const int colourList = 13 + (g->GetColour() & 3);
        const bool notDead = g->GetStatus() != kDead;
        if (!own && notDead) {
            if (known(g)) visit(11, g);
            if (bribed(g)) visit(41, g);
        }
        if (notDead) {
            // For the leader the two tests stand apart, so one who is bribed but not known still
            // reaches the bribed list. The members below must be known before add looks at the
            // bribe.
            if (known(g)) visit(colourList, g);
            if (bribed(g)) visit(colourList + 30, g);
        }
        auto member = [&](CGangMember* m) {
            if (m && known(m)) add(colourList, m);
        };
        auto lieutenant = [&](CLieutenant* l) {
            if (!l) return;
            member(l);
            for (CGangMember* m : l->m_Hoods) member(m);
            // Sub-leaders bring their own followers, so the walk goes down one level more. A null
            // sub-leader is stopped inside member, and again before his followers are read.
            for (CGangster* c : l->m_SubLeaders) {
                member(c);
                if (c)
                    for (CGangMember* m : c->m_Followers) member(m);
            }
        };
        for (CLieutenant* l : g->m_Lieutenants) lieutenant(l);
        for (CLieutenant* l : g->m_Lieutenants2) lieutenant(l);
        for (CGangMember* m : g->m_Members) member(m);
        for (CGangMember* m : g->m_Members2) member(m);
        for (CGangster* c : g->m_Gangsters) member(c);
        // The player's own lieutenants go on list 30 without a test for being known. Accountants
        // and lawyers are listed only for the other gangs.
        if (own) {
            for (CLieutenant* l : g->m_Lieutenants)
                if (l) visit(30, l);
            for (CLieutenant* l : g->m_Lieutenants2)
                if (l) visit(30, l);
        } else {
            if (g->m_pAccountant && known(g->m_pAccountant)) add(12, g->m_pAccountant);
            if (g->m_pLawyer && known(g->m_pLawyer)) add(12, g->m_pLawyer);
        }
    }
    for (CHood* h : g_pCity->m_HireHoods)
        if (h && known(h)) add(17, h);
    for (CGangMember* m : g_pCity->m_HirePool2)
        if (m && known(m)) add(17, m);
    // The gangs and the hoods for hire have been walked by now; everything below feeds lists that
    // RebuildGangLists leaves alone.
    if (gangsOnly) return;
    if (CPoliceChief* chief = g_pCity->m_pPoliceChief) {
        add(1, chief);
        add(7, chief);
        chief->ForEachStaff([&](CPerson* p) {
            add(7, p);
            // The staff can include people who are not policemen, so the cast decides who may be
            // asked about an investigation.
            auto* cop = dynamic_cast<CPoliceman*>(p);
            if (cop && cop->IsInvestigating(player)) add(9, p);
        });
        CGangLeader* own = g_pCity->m_pPlayerGang;
        // The cases are listed only while there is a police chief; RebuildLawyerCases keeps the
        // same condition so that both give the same list.
        if (own && own->m_pLawyer) ForEachLawyerCase(own->m_pLawyer, [&](CEntity* e) { add(8, e); });
    }
    if (CFbiHead* head = g_pCity->m_pFbiHead) {
        // Lists 2 and 10 have no bribed subset, so visit is called directly.
        visit(2, head);
        visit(10, head);
        head->ForEachStaff([&](CPerson* p) { visit(10, p); });
    }
    const int wide = g_pCity->m_BlocksWide * 5, high = g_pCity->m_BlocksHigh * 5;
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x) {
            CPlot* plot = PlotAt(x, y);
            if (!plot) continue;
            const int kind = plot->GetKind();
            if (kind < 1 || kind > 9 || kind == 8) continue;
            const bool building = kind == 3 || kind == 9;
            // A building tile linked to a main tile is passed over, so that the building's runner
            // is taken from the main tile and not once for every tile.
            if (building && plot->LinkedMain()) continue;
            CEntity* r = plot->GetRunner();
            if (!r) continue;
            add(23, r);
            if (r->IsWitnessAgainst(player)) add(25, r);
            if (r->HasReportedGang(player)) add(26, r);
            // A runner of kind 30 is put on this list only for a building; on other plots the
            // player runs, he is left out.
            if (plot->IsRunByPlayer() && (building || r->m_Kind != 30)) visit(31, r);
            if (kind == kTileCharity) {
                // The tile's kind has just been checked, which is what allows the static_cast.
                // Subtype 0 puts the runner on lists 18 and 21, subtype 2 on 18 and 20, and other
                // subtypes on none of the three.
                const int sub = static_cast<CCharityBuilding*>(plot)->GetSubType();
                if (sub == 0 || sub == 2) add(18, r);
                if (sub == 0) add(21, r);
                if (sub == 2) add(20, r);
            }
            if (plot->GetOwner() && plot->GetOwner() == g_pCity->m_pPlayerGang && (plot->GetPlotFlags() & 8))
                add(24, r);
        }
    for (CPerson* p : g_pCity->m_Civilians)
        if (p && p->m_Kind == 24) {
            add(18, p);
            add(19, p);
        }
    for (CNewspaperEditor* e : g_pCity->m_Editors) {
        if (!e) continue;
        add(22, e);
        for (CReporter* r : e->m_Reporters)
            if (r) add(22, r);
    }
    for (CJudge* j : g_pCity->m_Judges) {
        if (!j) continue;
        add(3, j);
        if (j->HasCasesAgainst(player)) add(4, j);
    }
    for (CAttorney* a : g_pCity->m_Attorneys) {
        if (!a) continue;
        add(5, a);
        if (a->HasCasesAgainst(player)) add(6, a);
    }
    if (CMayor* mayor = g_pCity->m_pMayor) add(0, static_cast<CPerson*>(mayor));
}

void CTargetPicker::FreePersonList(int list) {
    m_aPersonLists[list] = {};
    m_anCounts[list] = m_anFill[list] = 0;
}

void CTargetPicker::AllocatePersonLists(int first, int last) {
    // Sets each size from the count pass and puts the fill position back to 0, so it must run
    // between the two passes.
    for (int l = first; l <= last; ++l) {
        m_aPersonLists[l].assign(static_cast<size_t>(m_anCounts[l]), TargetPerson{});
        m_anFill[l] = 0;
    }
}

void CTargetPicker::SortPersonList(int list) {
    auto& l = m_aPersonLists[list];
    if (l.size() > 1) SortArray(l.data(), l.size(), sizeof(TargetPerson), ComparePersonNames, this);
}

void CTargetPicker::BuildPersonLists() {
    // The counts must start from 0, because the first walk only adds to them.
    for (int l = 0; l < kPersonLists; ++l) FreePersonList(l);
    VisitPersons([&](int list, CEntity*) { ++m_anCounts[list]; }, false);
    AllocatePersonLists(0, kPersonLists - 1);
    VisitPersons(
        [&](int list, CEntity* e) {
            // The fill pass makes the count pass's choices again; a place past the count would
            // be a fault in the tests, never written.
            if (m_anFill[list] < m_anCounts[list])
                m_aPersonLists[list][static_cast<size_t>(m_anFill[list])] = {e, e->m_Id};
            ++m_anFill[list];
        },
        false);
    for (int l = 0; l < 5; ++l) SortPersonList(l);
    // The sorting is split so that the loading video gets a turn between the first five lists and
    // the rest.
    PumpLoadingVideo();
    ++m_nVideoPumps;
    for (int l = 5; l < kPersonLists; ++l) SortPersonList(l);
    m_bPersonListsBuilt = 1;
}

void CTargetPicker::RebuildGangLists() {
    // The lists a gangsOnly walk can reach. The same test guards freeing, counting, filling and
    // sorting, so the other lists keep their contents and counts.
    auto gangList = [](int l) { return (l >= 11 && l <= 17) || l == 30 || (l >= 41 && l <= 47); };
    for (int l = 0; l < kPersonLists; ++l)
        if (gangList(l)) FreePersonList(l);
    VisitPersons(
        [&](int list, CEntity*) {
            if (gangList(list)) ++m_anCounts[list];
        },
        true);
    for (int l = 0; l < kPersonLists; ++l)
        if (gangList(l)) AllocatePersonLists(l, l);
    VisitPersons(
        [&](int list, CEntity* e) {
            if (!gangList(list)) return;
            if (m_anFill[list] < m_anCounts[list])
                m_aPersonLists[list][static_cast<size_t>(m_anFill[list])] = {e, e->m_Id};
            ++m_anFill[list];
        },
        true);
    for (int l = 0; l < kPersonLists; ++l)
        if (gangList(l)) SortPersonList(l);
}

void CTargetPicker::RebuildOwnLieutenants() {
    FreePersonList(30);
    CGangLeader* own = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    if (own)
        for (CLieutenant* l : own->m_Lieutenants)
            if (l) m_aPersonLists[30].push_back({l, l->m_Id});
    // Filled in one pass with push_back, so count and fill are taken from the final size to agree
    // with the lists built in two passes.
    m_anCounts[30] = m_anFill[30] = static_cast<int32_t>(m_aPersonLists[30].size());
    SortPersonList(30);
}

void CTargetPicker::RebuildLawyerCases() {
    // The list is emptied even when there is no lawyer or police chief, so old cases never stay on
    // it.
    FreePersonList(kLawyerCases);
    CGangLeader* own = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    if (g_pCity && g_pCity->m_pPoliceChief && own && own->m_pLawyer)
        ForEachLawyerCase(own->m_pLawyer, [&](CEntity* e) { m_aPersonLists[kLawyerCases].push_back({e, e->m_Id}); });
    m_anCounts[kLawyerCases] = m_anFill[kLawyerCases] = static_cast<int32_t>(m_aPersonLists[kLawyerCases].size());
    SortPersonList(kLawyerCases);
}

CEntity* CTargetPicker::ListedPerson(int list, int index) const {
    if (list < 0 || list >= kPersonLists || index < 0 ||
        index >= static_cast<int>(m_aPersonLists[list].size()))
        return nullptr;
    const TargetPerson& p = m_aPersonLists[list][static_cast<size_t>(index)];
    // The person is found again by id instead of through the stored pointer, so one who has become
    // a new object with the same id, as in a promotion, is still reached. A caller must expect
    // null even for a valid index.
    return g_pCity ? dynamic_cast<CEntity*>(g_pCity->FindObjectById(p.id)) : nullptr;
}

const char* CTargetPicker::DescribePersonRow(CEntity* person, uint8_t* colour) {
    // One buffer serves all calls, so the text lasts only until the next one and must be copied to
    // be kept. Longer names are cut to fit the 80 bytes with the closing zero.
    static char text[80];
    static const uint8_t kGangColours[4] = {188, 8, 227, 209};
    if (colour) *colour = 0;
    text[0] = 0;
    if (!person) return text;
    bool marker = false;
    auto* m = person->IsGangMember() ? dynamic_cast<CGangMember*>(person) : nullptr;
    // Only a gang member the player knows about gets a colour or a marker; anyone else keeps
    // colour 0 and the plain "Surname, First name".
    if (m && m->IsKnownToGang(m_nPlayerGang) && m->GetGang() != 15) {
        if (colour) *colour = kGangColours[g_pCity ? g_pCity->GetGangCode(m->GetGang()) & 3 : 0];
        const uint32_t word = m->m_dwMemberFlags.Pack();
        // The marker needs bit 0x40 without bit 0x80: flags of 0x40 show it, 0xC0 do not.
        marker = (word & 0x40) && !(word & 0x80);
    }
    if (marker)
        std::snprintf(text, sizeof text, "%c%s, %s", 141, Name(person->GetSurname()),
                      Name(person->GetFirstName()));
    else
        std::snprintf(text, sizeof text, "%s, %s", Name(person->GetSurname()), Name(person->GetFirstName()));
    return text;
}

// Premises lists ---------------------------------------------------------------------------

void CTargetPicker::BuildPremisesLists() {
    for (int l = 0; l < kPremisesLists; ++l) {
        m_aPremisesLists[l] = {};
        m_anCounts[kPersonLists + l] = m_anFill[kPersonLists + l] = 0;
    }
    if (!g_pCity) {
        // Marked as built even without a city, so Prepare does not try again until the flag is
        // cleared.
        m_bPremisesListsBuilt = 1;
        return;
    }
    m_nTilesWide = g_pCity->m_BlocksWide * 5;
    const int wide = m_nTilesWide, high = g_pCity->m_BlocksHigh * 5;
    for (CBitGrid& g : m_aTileGrids) g = CBitGrid(wide, high);
    const int player = m_nPlayerGang;
    int gangNumber[4];
    for (int code = 0; code < 4; ++code) {
        CGangLeader* g = g_pCity->FindGangLeaderByCode(static_cast<uint8_t>(code));
        // A code without a leader gets -1, which the walk skips, so no tile is tested against a
        // missing gang.
        gangNumber[code] = g ? g->m_GangNumber : -1;
    }
    // Both passes: visit(list, tile, x, y) for every listed tile, in walking order.
    auto walk = [&](auto&& visit) {
        for (int y = 0; y < high; ++y)
            for (int x = 0; x < wide; ++x) {
                CMapTile* t = g_pCity->GetTile(x, y);
                if (!t) continue;
                const int kind = t->GetKind();
                if (kind < 1 || kind > 10) continue;
                const int tileCategory = t->GetCategory();
                const int c = PickerCategoryOf(tileCategory);
                if (c < 0) continue;
                auto* plot = PlotOf(t);
                const bool known = plot && plot->HasGangFlag(player);
                // Each category has six lists: all, one for each gang code, and no gang. For
                // category 2 the base is 72; a known tile of the gang with code 1 goes on 72 and
                // 74, and a known tile of no gang on 72 and 77.
                const int base = 60 + 6 * c;
                // Category 5 is the exception: its tiles stay off even the general list until the
                // player knows them.
                if (c != 5 || known) visit(base, t, x, y);
                bool anyGang = false;
                for (int code = 0; code < 4; ++code) {
                    const int n = gangNumber[code];
                    // Running and owning both count, so a tile run by one gang and owned by
                    // another appears on the lists of both.
                    if (n < 0 || !(t->IsRunByGang(n) || t->IsOwnedByGang(n))) continue;
                    anyGang = true;
                    if (known) visit(base + 1 + code, t, x, y);
                }
                if (known && !anyGang) visit(base + 5, t, x, y);
                const bool run = t->IsRunByPlayer() != 0;
                if (run && kRunByPlayerList[c] >= 0) visit(kRunByPlayerList[c], t, x, y);
                // The owned list takes only what the player does not also run, so a tile never
                // stands on both of his lists.
                if (!run && t->IsOwnedByPlayer() && kOwnedByPlayerList[c] >= 0)
                    visit(kOwnedByPlayerList[c], t, x, y);
            }
        for (int code = 0; code < 4; ++code) {
            CGangLeader* g = g_pCity->FindGangLeaderByCode(static_cast<uint8_t>(code));
            if (!g) continue;
            for (CGangster* c : g->m_Gangsters) {
                if (!c || !c->IsKnownToGang(player)) continue;
                CMapTile* t = g_pCity->GetTile(c->m_HomeX, c->m_HomeY);
                auto* plot = PlotOf(t);
                // A crew's home is listed only when the player knows both the gangster and the
                // place. Each gangster adds an entry, so two with the same home list that tile
                // twice.
                if (!t || t->GetKind() == 0 || !plot || !plot->HasGangFlag(player)) continue;
                visit(kCrewBaseList + code, t, c->m_HomeX, c->m_HomeY);
            }
        }
    };
    walk([&](int list, CMapTile* t, int x, int y) {
        ++m_anCounts[list];
        // The counts use the full list number, while the grids and premises lists start at 0,
        // hence the subtraction here and in the fill pass. The grids are complete after this first
        // walk, as setting a bit needs no count.
        CBitGrid& grid = m_aTileGrids[list - kPersonLists];
        grid.SetBit(x, y);
        // A crew base shows the whole of its building within the block.
        if (list >= kCrewBaseList) t->VisitBlock(grid, x, y);
    });
    for (int l = 0; l < kPremisesLists; ++l) {
        m_aPremisesLists[l].assign(static_cast<size_t>(m_anCounts[kPersonLists + l]), nullptr);
        m_anFill[kPersonLists + l] = 0;
    }
    walk([&](int list, CMapTile* t, int, int) {
        // Counts up even when there is no room to store, so a difference between the passes would
        // show as a fill above the count.
        int32_t& fill = m_anFill[list];
        if (fill < m_anCounts[list]) m_aPremisesLists[list - kPersonLists][static_cast<size_t>(fill)] = t;
        ++fill;
    });
    // Each tile's name is looked up once: the sort then compares the names as
    // ComparePremisesNames does, so the order is the same.
    struct NamedTile {
        // Not a copy: it points at the text that PremisesName returned, so the names must stay
        // unchanged until the sort is done.
        const char* name;
        CMapTile* tile;
    };
    auto byName = [](const void* a, const void* b, void*) -> int32_t {
        return CompareNameBytes(static_cast<const NamedTile*>(a)->name,
                                static_cast<const NamedTile*>(b)->name);
    };
    std::vector<NamedTile> named;
    for (int l = 0; l < kPremisesLists; ++l) {
        auto& list = m_aPremisesLists[l];
        if (list.size() > 1) {
            named.clear();
            for (CMapTile* t : list) named.push_back({PremisesName(t), t});
            SortArray(named.data(), named.size(), sizeof(NamedTile), byName, this);
            // Only the order is written back; the list keeps its size and the same tiles.
            for (size_t i = 0; i < named.size(); ++i) list[i] = named[i].tile;
        }
        // Gives the loading video a turn halfway through the sorting, besides the one at the end.
        if (l == kPremisesLists / 2) {
            PumpLoadingVideo();
            ++m_nVideoPumps;
        }
    }
    PumpLoadingVideo();
    ++m_nVideoPumps;
    m_bPremisesListsBuilt = 1;
}

const CBitGrid* CTargetPicker::TileGrid(int list) const {
    // Takes the full list number, so person lists, which have no grid, and numbers past the end
    // give null. The pointer is good only until the grids are built anew or freed.
    return list >= kPersonLists && list < kListCount ? &m_aTileGrids[list - kPersonLists] : nullptr;
}
