// A new city: the world built from the game set-up at the start of its first week, with the
// four gangs at their headquarters and the first week's figures settled.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/city_session.h"
#include "frontend/game_setup.h"
#include "gang/gangster.h"
#include "host/log.h"
#include "host/dialog.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "people/city_officials.h"
#include "people/newspaper_editor.h"
#include "shell/app_state.h"
#include "shell/game_constants.h"
#include "shell/session.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "foundation/spiral_search.h"

// Builds a playable city in numbered steps under the world lock, then settles its opening week.
// NewCity copies the set-up into the city's members, has the map built, and adds people, officials
// and gang leaders. Only then does it call PlaceGangHeadquarters, which reads the finished tiles
// and their owners. That method searches outwards with SpiralSearch through two small adapters,
// one testing entrance tiles for a headquarters, the other claiming businesses through
// ClaimStartBusiness. The gangs share the grid of eligible blocks and the plots' owners, so each
// gang's choice narrows what the next one can take.
uint32_t g_HourLength = 0;
uint32_t g_HoursPerWeekUnit = 0;

namespace {

// The copy is made with new[], so whoever ends up owning it must release it with delete[]. The
// text must not be null, because strlen reads it at once.
char* CopyText(const char* text) {
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

CPlot* PlotAt(city& c, int x, int y) { return PlotOf(c.GetTile(x, y)); }

// A missing tile gives -1, which lets callers compare the result with a tile kind without a null
// test of their own.
int KindAt(city& c, int x, int y) {
    CMapTile* t = c.GetTile(x, y);
    return t ? t->GetKind() : -1;
}

// True when the tile's building is linked to another one. The office search and the homing of
// owners pass over such tiles.
bool IsProxy(CMapTile* t) {
    auto* b = BuildingOf(t);
    return b && b->GetLinkedBuilding();
}

// GetEntrancePosition rewrites its arguments, so it works on copies. If they come back unchanged,
// the tile is itself the entrance; a building tile whose entrance lies elsewhere fails the test.
bool IsOwnEntrance(int x, int y) {
    int ex = x, ey = y;
    GetEntrancePosition(ex, ey);
    return ex == x && ey == y;
}

/// The search's test for SpiralSearch: the city, the two outputs and the tried tiles.
int EntranceTileFree(int x, int y, void* c, void* outX, void* outY, void* used) {
    // The void pointers are cast without any check, so PlaceGangHeadquarters must pass the city,
    // the two int outputs and the CBitGrid of tried tiles in exactly this order.
    return static_cast<city*>(c)->IsEntranceTileFree(x, y, static_cast<int*>(outX), static_cast<int*>(outY),
                                                     static_cast<const CBitGrid*>(used));
}

// The limit and the gang are read by value while the counter goes through as a pointer, so the
// count of claims carries on from tile to tile during one search.
int ClaimStart(int x, int y, void* c, void* limit, void* counter, void* gang) {
    return static_cast<city*>(c)->ClaimStartBusiness(x, y, *static_cast<int*>(limit), static_cast<int*>(counter),
                                                     *static_cast<int*>(gang));
}

/// The owners' hostility drawn below b and the favour a added, by the blocks from the
/// headquarters 0..10.
struct Attitude {
    // The hostility bound is used as a divisor for the random draw, so it must stay above zero.
    int b, a;
};
// The index is the distance in blocks. At 3 blocks the hostility is drawn from 0 to 79 and the
// favour is set to 80 plus that draw. The eleven entries match the d > 10 test in
// PlaceGangHeadquarters, which keeps larger distances away from the table.
constexpr Attitude kOwnerAttitudes[11] = {{50, 100}, {60, 90}, {70, 90}, {80, 80}, {90, 80}, {100, 70},
                                          {100, 70}, {110, 60}, {110, 60}, {120, 50}, {120, 50}};

/// The starting member who runs the headquarters building.
constexpr uint8_t kFirstMemberSkills[10] = {4, 8, 0, 40, 20, 8, 16, 4, 8, 40};

/// Whether a tile is held by another gang than g (the relaxed searches leave those alone).
bool HeldByOtherGang(CPlot* p, CGangLeader* g) {
    // A tile without a plot counts as not held. When no other gang owns the plot the runner
    // decides, and one of kinds 28 to 31 counts as holding it whoever the owner is.
    if (!p) return false;
    if (p->GetOwner() && p->GetOwner() != g) return true;
    CEntity* r = p->GetRunner();
    return r && r->m_Kind >= 28 && r->m_Kind <= 31;
}

}  // namespace

// The result is 1 only if the report texts, the cart table and the map all succeed. A failure does
// not leave early: the remaining steps still run and the caller learns of it from the return
// value. BuildMap's result is joined with a bitwise and, so it has to report success with its
// lowest bit set.
int city::NewCity(const char* economicsFile) {
    SessionTrace("city::NewCity %s", economicsFile ? economicsFile : "");
    // 1.
    host::CriticalSectionLock lock(WorldLock);
    // 2.
    ResetLists();
    // 3.
    const GameSetup& setup = g_GameSetup;
    // The values are taken over unchecked. The gang size is limited to 2..50 only at step 27, and
    // the starting territory to 1..50 inside PlaceGangHeadquarters.
    const GameOptions& o = setup.m_Options;
    m_GoalType = o.m_GameType;
    m_GoalBlocks = o.m_TerritoryGoal;
    m_GoalAssets = o.m_WealthGoal;
    m_GoalWeeks = o.m_PowerGoal;
    m_ScreenRes = o.m_ScreenRes;
    m_GoalEconomy = o.m_Economy;
    m_Opponents = o.m_Opponents;
    m_StartCash = o.m_StartingMoney;
    m_StartGangSize = o.m_StartingHoods;
    m_StartTerritory = o.m_StartingBusinesses;
    m_GoalWord9 = o.m_ScenarioIndex;
    // 4.
    m_DayLength = 12000;
    m_WeekLength = 720000;
    // A day of 12000 makes an hour 500, and 720000 / (500 * 60) makes the week unit 24. The hour
    // must be set first because the next line divides by it.
    g_HourLength = m_DayLength / 24;
    g_HoursPerWeekUnit = m_WeekLength / (g_HourLength * 60);
    // 5. The scenario's own text is what the briefing shows and what marks a game begun from
    // a scenario; the file it came from names it. (Where the game began is the session start's
    // own record.)
    if (setup.m_pFileName) m_pScenarioName = CopyText(setup.m_pFileName);
    // CopyText cannot take a null pointer, so a set-up without a description leaves the member as
    // it is.
    if (setup.m_pDescription) m_pScenarioText = CopyText(setup.m_pDescription);
    // 6.
    g_pLastWeekReport = new CLastWeekReport;
    int r = g_pLastWeekReport->LoadTexts("Data\\LastWeekReport.txt");
    // 7.
    for (CMapPos& p : m_CivicSites) p = CMapPos();
    // Both site lists are emptied before BuildMap; steps 15 and 20 read the landmark sites after
    // it.
    for (CMapPos& p : m_LandmarkSites) p = CMapPos();
    // The economies start without a gang and are bound to their leaders at step 21, once those
    // exist.
    for (CAiEconomy& e : m_AiEconomies) e.Reset(nullptr);
    // 8.
    // A table that cannot be read stops the session start: the player is told which one, as the
    // economy tables tell theirs, rather than finding himself back on the front end.
    if (!m_CartTable.Load("Data\\CART.txt")) {
        // The build carries on after the message. Since r only passes through an and from here, it
        // stays 0 to the end.
        r = 0;
        host::messageBox(m_hWnd, "Sorry..\n\nUnable to start game as I can't access Data\\CART.txt", "Error...",
                         host::MessageBoxButtons::Ok, host::MessageBoxIcon::Stop);
    }
    // 9.
    CreateCells();
    // One byte per block, and the empty parentheses set them all to zero. The size comes from the
    // block counts, so those must be known by now.
    for (uint8_t*& grid : m_HireGrids) grid = new uint8_t[static_cast<size_t>(m_BlocksWide * m_BlocksHigh)]();
    // 10.
    r &= BuildMap(economicsFile);
    // 11.
    if (m_GoalEconomy <= 2) m_Economy.m_bEconomyLevel = static_cast<uint8_t>(80 + 20 * m_GoalEconomy);
    // 12.
    for (int cat : {kCatCommercial, kCatIndustrial})
        for (int i = 0; i < m_Economy.m_nCount[cat]; ++i)
            if (CEconomicsRecord* rec = m_Economy.GetRecord(m_Economy.m_nFirst[cat] + i); rec && rec->m_nDemand == 0)
                rec->m_nDemand = rec->m_nSupply;
    // 13.
    for (int by = 0; by < m_BlocksHigh; ++by)
        for (int bx = 0; bx < m_BlocksWide; ++bx)
            if (CMapCell* cell = GetCell(bx, by))
                for (int a = 0; a < 5; ++a)
                    for (int b = 0; b < 5; ++b)
                        if (CMapTile* t = cell->At(a, b)) {
                            // Tile 3 of block 7 gets 7 * 5 + 3 = 38. The coordinates are stored in
                            // a byte, so a map may be at most 256 tiles, or 51 whole blocks, along
                            // a side.
                            t->m_X = static_cast<uint8_t>(bx * 5 + a);
                            t->m_Y = static_cast<uint8_t>(by * 5 + b);
                        }
    // 14.
    PlaceTrams();
    PlaceTraffic(150);
    PumpLoadingVideo();
    // 15.
    for (int k = 0; k < 4; ++k) {
        const CMapPos& site = m_LandmarkSites[kSiteNewspaper + k];
        auto* editor = new CNewspaperEditor;
        editor->m_Office = site;
        bool found = false;
        for (int b = 1; b <= 3 && !found; ++b)
            for (int a = 1; a <= 3 && !found; ++a) {
                // The site is given in blocks, and only the inner three by three tiles are tried,
                // row by row. For block (6, 4) those are tiles 31 to 33 across and 21 to 23 down;
                // the first business tile that is not a proxy ends both loops.
                const int x = site.m_X * 5 + a, y = site.m_Y * 5 + b;
                CMapTile* t = GetTile(x, y);
                if (t && t->GetKind() == kTileBusiness && !IsProxy(t)) {
                    // A tile measures 96 units along each side, so 48, 48 is its middle.
                    editor->m_Office = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
                    found = true;
                }
            }
        editor->Initialise();
        m_Editors.AddUnique(editor);
        // Each paper covers its own quarter of the city, so the four share the news.
        editor->CoverQuarter(k);
    }
    // 16.
    CreateAmbientMovers();
    // 17.
    for (int n = GameConstant(1) - m_Civilians.m_Count; n > 0; --n) {
        // Only the shortfall is created, as people already in the list count towards the total.
        // The religious leaders of step 20 are added on top of it.
        auto* p = new CPerson;
        p->Initialise();
        m_Civilians.AddUnique(p);
    }
    // 18.
    TopUpOfficials();
    // 19.
    m_pMayor = new CMayor;
    m_pMayor->Initialise();
    // The police chief and the FBI head must exist before step 31, which calls NewWeek on both.
    m_pPoliceChief = new CPoliceChief;
    m_pPoliceChief->Initialise();
    PumpLoadingVideo();
    m_pFbiHead = new CFbiHead;
    m_pFbiHead->Initialise();
    // 20.
    for (int k = 0; k < 4; ++k) {
        const CMapPos& site = m_LandmarkSites[kSiteChurches + k];
        // Tile (1, 2) of the church's block is just a starting point; GetEntrancePosition moves x
        // and y to the entrance, which then serves as the leader's church, home and position, and
        // as the plot he runs.
        int x = site.m_X * 5 + 1, y = site.m_Y * 5 + 2;
        GetEntrancePosition(x, y);
        const CMapPos p(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
        auto* leader = new CReligiousLeader;
        leader->Initialise();
        leader->m_Church = p;
        leader->m_HomeX = static_cast<uint8_t>(x);
        leader->m_HomeY = static_cast<uint8_t>(y);
        leader->SetPosition(p);
        m_Civilians.AddUnique(leader);
        if (CPlot* plot = PlotAt(*this, x, y)) plot->SetRunner(leader);
    }
    // 21.
    for (int g = 0; g < 4; ++g) {
        // All four leaders exist and carry their numbers before the next step sets up the first,
        // so no leader is set up while another slot is still unfilled.
        m_Gangs[g] = new CGangLeader;
        m_Gangs[g]->m_GangNumber = static_cast<uint8_t>(g);
        m_AiEconomies[g].Reset(m_Gangs[g]);
    }
    // 22.
    for (int g = 0; g < 4; ++g) m_Gangs[g]->SetUpLeader(&setup.m_Players[g]);
    // 23.
    const int slot = m_PlayerSlot & 3;
    // The mask keeps the slot within the four gangs; a value of 5, for example, selects gang 1.
    m_pPlayerGang = m_Gangs[slot];
    m_pCurrentLog = m_MessageLogs[slot];
    if (m_pCurrentLog) m_pCurrentLog->Reset();
    // 24. The owners stand on the tiles they run.
    for (int by = 0; by < m_BlocksHigh; ++by)
        for (int bx = 0; bx < m_BlocksWide; ++bx) {
            CMapCell* cell = GetCell(bx, by);
            if (!cell) continue;
            for (int a = 0; a < 5; ++a)
                for (int b = 0; b < 5; ++b) {
                    CMapTile* t = cell->At(a, b);
                    const int kind = t ? t->GetKind() : 0;
                    // A missing tile was given kind 0 and drops out here, so t can be used freely
                    // below.
                    if (kind < 1 || kind > 11) continue;
                    const int x = bx * 5 + a, y = by * 5 + b;
                    auto* plot = PlotOf(t);
                    // A business tile linked to another building yields no runner, so its owner is
                    // not given a home on it.
                    CEntity* runner = plot && !(kind == kTileBusiness && IsProxy(t)) ? plot->GetRunner() : nullptr;
                    if (runner && runner->m_Kind == 15) {
                        runner->m_HomeX = static_cast<uint8_t>(x);
                        runner->m_HomeY = static_cast<uint8_t>(y);
                        runner->m_Pos = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
                    }
                    CMapObject* o = nullptr;
                    // Objects of kinds up to 3 get only their tile coordinates rewritten; their
                    // place within the tile is kept.
                    for (int more = t->FirstObject(&o); more && o; more = t->NextObject(&o))
                        if (o->m_Kind <= 3) {
                            o->m_Pos.m_X = static_cast<int16_t>(x);
                            o->m_Pos.m_Y = static_cast<int16_t>(y);
                        }
                }
        }
    // 25.
    PlaceGangHeadquarters();
    // 26.
    RenewHirePool();
    // 27.
    m_StartGangSize = std::clamp(m_StartGangSize, 2, 50);
    // One less than the chosen size, because the first member came with the headquarters at step
    // 25: a size of 10 adds nine more. After the limits this passes 1 to 49.
    for (CGangLeader* g : m_Gangs) g->SetUpStartingGang(m_StartGangSize - 1);
    // 28.
    CheckInformants();
    // 29.
    for (int i = 0; i < 7; ++i) m_Economy.WeeklyDrift();
    // Gang 0's cash is noted before the gangs' weekly update, and step 32 writes this amount back
    // to all four.
    const int32_t c0 = m_Gangs[0]->m_Cash;
    m_Economy.WeeklyDrift();
    // 30.
    ForEachCell([](CMapCell& cell) { cell.WeeklyRedevelop(); });
    // 31.
    m_pPoliceChief->NewWeek();
    m_pFbiHead->NewWeek();
    // 32. Every gang starts with the same money: the opening week costs nothing.
    for (CGangLeader* g : m_Gangs) {
        // The cash has to be written after WeeklyUpdate, or the costs of that update would remain
        // in it.
        g->ResolveReferences();
        g->WeeklyUpdate();
        g->m_Cash = c0;
    }
    // 33.
    UpdatePowerPercent();
    CountSitesByGang();
    // 34.
    m_Economy.RandomiseDemand();
    // 35.
    g_pLastWeekReport->RecordWeek();
    // 36.
    return r;
}

// Handles the gangs in order, giving each a random quarter of the map. For each gang it finds a
// starting point, searches outwards for a building, installs a first member there, turns the
// block's centre plot into the gang's premises, claims nearby businesses and sets how the owners
// feel about the gang. It needs the owners on their tiles and the leaders set up.
void city::PlaceGangHeadquarters() {
    const int W = m_BlocksWide, H = m_BlocksHigh, TW = W * 5, TH = H * 5;
    // 1.
    CBitGrid eligible(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const CMapCell* cell = GetCell(x, y);
            if (!cell) continue;
            // Both the type and the district must lie in matching ranges: types 0 to 3 go with
            // districts 49 to 62, types 15 to 18 with 81 to 94.
            const int t = cell->m_Type, d = cell->m_District;
            if ((t >= 0 && t <= 3 && d >= 49 && d <= 62) || (t >= 15 && t <= 18 && d >= 81 && d <= 94))
                eligible.SetBit(x, y);
        }
    // 2.
    const int r = GameRandom() % 4;
    CBitGrid regions[4] = {CBitGrid(W, H), CBitGrid(W, H), CBitGrid(W, H), CBitGrid(W, H)};
    const int hw = W / 2, hh = H / 2;
    const int quarter[4][4] = {{0, 0, hw, hh}, {hw, 0, W, hh}, {0, hh, hw, H}, {hw, hh, W, H}};
    for (int k = 0; k < 4; ++k) {
        // The random r rotates the quarters, so no two gangs share one. With r = 1, gang 0 gets
        // quarter 3 and gang 1 gets quarter 0. The same formula appears in the gang loop below and
        // the two must stay alike.
        const int* q = quarter[(k - r + 4) % 4];
        regions[k].SetRect(q[0], q[1], q[2], q[3]);
    }
    CBitGrid tiles(TW, TH);
    // The tiles the owners run, in the order the gangs meet them. No owner takes a tile over
    // while the gangs settle, so each gang looks only at these rather than at the whole map.
    auto runByOwner = [](CMapTile* t) {
        const int kind = t ? t->GetKind() : 0;
        // The cast is needed because both returns of the lambda must have the same type; a bare
        // nullptr would not compile beside the CEntity pointer.
        if (kind < 1 || kind > 10) return static_cast<CEntity*>(nullptr);
        CPlot* plot = t->ToPlot();
        CEntity* owner = plot ? plot->GetRunner() : nullptr;
        return owner && owner->m_Kind == 15 ? owner : nullptr;
    };
    // The list runs column by column, and its order decides which random draw each owner receives
    // in step 12.
    std::vector<CMapPos> ownerTiles;
    for (int tx = 0; tx < TW; ++tx)
        for (int ty = 0; ty < TH; ++ty)
            if (runByOwner(GetTile(tx, ty))) ownerTiles.emplace_back(static_cast<int16_t>(tx), static_cast<int16_t>(ty), 48, 48);
    // 3.
    for (int g = 0; g < 4; ++g) {
        CGangLeader* L = m_Gangs[g];
        if (!L) continue;
        const CBitGrid& region = regions[g];
        const int* q = quarter[(g - r + 4) % 4];
        // 4.
        tiles.ClearAll();
        // Only the quarter's blocks (its far edges included) can hold candidates.
        const int x1 = std::min(TW, (q[2] + 1) * 5), y1 = std::min(TH, (q[3] + 1) * 5);
        for (int x = std::max(0, q[0] * 5); x < x1; ++x)
            for (int y = std::max(0, q[1] * 5); y < y1; ++y) {
                if (!region.TestBit(x / 5, y / 5)) continue;
                CMapTile* t = GetTile(x, y);
                const int kind = t ? t->GetKind() : -1;
                if (kind == kTileBusiness) {
                    auto* b = BuildingOf(t);
                    const int type = b ? b->GetBusinessType() : -1;
                    // These bits only yield a centre for step 5. The headquarters need not be one
                    // of these tiles, and the grid is cleared and reused for the tried tiles in
                    // step 6.
                    if (type == 57 || type == 91 || type == 124) tiles.SetBit(x, y);
                } else if (kind == kTileMunicipal) {
                    auto* m = dynamic_cast<CMunicipalBuilding*>(t);
                    if (m && m->GetSubType() == 2) tiles.SetBit(x, y);
                }
            }
        // 5. A quarter without candidates starts at its centre.
        int sx = 0, sy = 0;
        if (!tiles.Centroid(&sx, &sy)) {
            // With 40 blocks across, a right-hand quarter gives (20 + 39) * 5 / 2 + 2 = 149, close
            // to the middle of tiles 100 to 199. The minimum keeps the far edge on the map.
            sx = (q[0] + std::min(q[2], W - 1)) * 5 / 2 + 2;
            sy = (q[1] + std::min(q[3], H - 1)) * 5 / 2 + 2;
        }
        CMapPos start(static_cast<int16_t>(sx), static_cast<int16_t>(sy), 48, 48);
        // Any other number of opponents leaves the start exactly on the centre found above.
        if (m_Opponents == 1 || m_Opponents == 3) start.RandomBuildingNear(20);
        else if (m_Opponents == 2) start.RandomBuildingNear(50);
        // 6. The search ends once every reachable tile was tried; then it ignores the eligible
        // blocks, then the quarters, and leaves other gangs' buildings alone while relaxed.
        tiles.ClearAll();
        int x = start.m_X, y = start.m_Y, E = 0;
        bool found = false;
        for (int relax = 0; relax < 3 && !found; ++relax) {
            if (relax > 0) {
                HOST_LOG("city", Warning, "new city: gang %d finds no headquarters%s; searching %s", g,
                         relax == 1 ? " on an eligible block" : " in its quarter",
                         relax == 1 ? "its whole quarter" : "the whole map");
                // Tiles refused under the stricter rules become available again, and the search
                // returns to the original start.
                tiles.ClearAll();
                x = start.m_X;
                y = start.m_Y;
            }
            while (!found) {
                int nx = x, ny = y;
                // A non-zero result means that no untried entrance tile is left, which ends this
                // pass. Otherwise nx and ny hold the next candidate, and the following search
                // starts out from there.
                if (SpiralSearch(x, y, TW, TH, EntranceTileFree, this, &nx, &ny, &tiles)) break;
                x = nx;
                y = ny;
                // Marked before the tests below, since a refused tile would otherwise be offered
                // again and the loop would not end.
                tiles.SetBit(x, y);
                const int bx = x / 5, by = y / 5;
                if (relax < 2 && !region.TestBit(bx, by)) continue;
                if (relax < 1 && !eligible.TestBit(bx, by)) continue;
                const int cx = x - x % 5 + 2, cy = y - y % 5 + 2;
                CMapTile* t = GetTile(x, y);
                if (relax > 0 && HeldByOtherGang(PlotOf(t), L)) continue;
                // The middle tile of the block must be a plain plot, as step 9 replaces it with
                // the premises. For x = 38 the middle column is 38 - 3 + 2 = 37.
                if (KindAt(*this, cx, cy) != kTilePlot) continue;
                if (t->GetKind() == kTileBusiness) {
                    auto* b = BuildingOf(t);
                    CEconomicsRecord* rec = b ? m_Economy.GetRecord(b->GetBusinessType()) : nullptr;
                    const CMapCell* cell = GetCell(bx, by);
                    // Dividing the district by 16 picks the row: 49 to 62 give 3 and 81 to 94 give
                    // 5. A business qualifies only with a result of 15 to 17, while other entrance
                    // tiles pass with E at 0.
                    E = rec && cell ? m_Economy.m_IncomeGroups.At(cell->m_District / 16, rec->m_bIncomeGroup) : 0;
                    found = E >= 15 && E <= 17;
                } else {
                    E = 0;
                    found = true;
                }
            }
        }
        if (!found) {
            // No building the gang could start from: the leader waits at the search's start.
            HOST_LOG("city", Warning, "new city: gang %d has no headquarters", g);
            L->m_BasePos = L->m_BasePos2 = start;
            L->SetPosition(start);
            // Steps 7 to 12 are skipped, so this gang gets no first member, premises or claimed
            // businesses here, and the owners' feelings towards it stay as they were.
            continue;
        }
        // Step 7 uses this block to clear the eligible blocks up to 10 away in both directions, so
        // a later gang can settle closer only in a relaxed pass.
        const int bx = x / 5, by = y / 5, cx = x - x % 5 + 2, cy = y - y % 5 + 2;
        // 7.
        for (int ey = by - 10; ey <= by + 10; ++ey)
            for (int ex = bx - 10; ex <= bx + 10; ++ex) eligible.ClearBit(ex, ey);
        // 8.
        auto* hq = BuildingOf(GetTile(x, y));
        hq->SetHealth(E == 15 ? 118 : E == 16 ? 113 : E == 17 ? 108 : 85);
        // The former runner leaves the world before the new member takes over the building below.
        if (CEntity* old = hq->GetRunner()) old->RemoveFromWorld();
        auto* first = new CGangster;
        first->Initialise();
        first->m_FlagWord &= ~1u;
        PickPersonAppearance(first);
        // The last argument asks for a male name. PickName also marks the combination as used, so
        // it is not drawn again until the group's combinations run out.
        m_Names.PickName(first->m_FirstName, first->m_Surname, first->GetEthnicGroup(), 0);
        first->SetHostility(g, 128);
        first->SetFavour(g, 128);
        first->m_bIntelligence = 128;
        for (int i = 0; i < 10; ++i) first->m_Skills[i] = kFirstMemberSkills[i];
        // Drawn from 64 to 191 before the member is attached but stored afterwards, so this value
        // stands whatever AttachMember sets.
        const uint8_t loyalty = static_cast<uint8_t>(64 + GameRandom() % 128);
        L->AttachMember(first);
        first->m_bLoyalty = loyalty;
        L->m_Gangsters.AddUnique(first);
        // He runs the building from where it stands.
        const CMapPos at(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
        first->m_HomeX = static_cast<uint8_t>(x);
        first->m_HomeY = static_cast<uint8_t>(y);
        first->SetPosition(at);
        hq->SetRunner(first);
        hq->SetOwner(L);
        // 9.
        CMapCell* cell = GetCell(bx, by);
        // A reference to the cell's own pointer, so assigning to it below puts the premises into
        // the map in place of the plot.
        CMapTile*& slot = cell->At(cx % 5, cy % 5);
        if (CPlot* old = PlotOf(slot); old && old->GetRunner()) old->GetRunner()->RemoveFromWorld();
        auto* premises = new CBusinessPremises;
        // What stands on the plot stays on the premises.
        premises->m_pObjects = slot->m_pObjects;
        premises->m_pOccupants = slot->m_pOccupants;
        // The lists now belong to the premises; clearing them here keeps the deletion of the old
        // tile from reaching them.
        slot->m_pObjects = slot->m_pOccupants = nullptr;
        delete slot;
        slot = premises;
        premises->SetUp(10);
        // The premises stand in the middle of the block, while their front is the building the
        // first member runs.
        premises->m_FrontPos = at;
        premises->m_X = static_cast<uint8_t>(cx);
        premises->m_Y = static_cast<uint8_t>(cy);
        premises->SetRunner(L);
        premises->SetOwner(L);
        L->m_Premises.AddUnique(premises);
        // 10.
        const CMapPos base(static_cast<int16_t>(cx), static_cast<int16_t>(cy), 48, 48);
        L->m_BasePos = base;
        L->SetPosition(base);
        L->m_BasePos2 = base;
        // 11.
        m_StartTerritory = std::clamp(m_StartTerritory, 1, 50);
        // The headquarters counts as the first business, so a territory of 5 claims four more and
        // a territory of 1 claims none.
        int counter = 0, limit = m_StartTerritory - 1, gang = g;
        SpiralSearch(cx, cy, TW, TH, ClaimStart, this, &limit, &counter, &gang);
        // 12.
        for (const CMapPos& at : ownerTiles) {
            // Asked again because the owner may have gone since the list was made: settling a gang
            // removes the former runner of its building.
            CEntity* owner = runByOwner(GetTile(at.m_X, at.m_Y));
            if (!owner || !IsOwnEntrance(at.m_X, at.m_Y)) continue;
            // A block is 5 tiles of 96 units, hence 480; a distance of 1500 counts as 3 blocks.
            const int d = static_cast<int>(base.Distance(at)) / 480;
            if (d > 10) {
                // Distant owners have hostility added to what they already feel, 24 at 12 blocks,
                // without a random draw. Nearer ones have theirs replaced.
                owner->AddHostility(g, static_cast<int16_t>(2 * d));
            } else {
                owner->SetHostility(g, GameRandom() % kOwnerAttitudes[d].b);
                // The favour builds on the hostility just set: at 3 blocks a draw of 30 gives a
                // favour of 110.
                owner->SetFavour(g, kOwnerAttitudes[d].a + owner->GetHostility(g));
            }
        }
    }
}

// Called for one tile at a time as the search moves outwards. It returns 0 when the quota is
// filled or the gang is missing, and 1 when the tile was claimed or passed over, so that the
// search goes on.
int city::ClaimStartBusiness(int x, int y, int limit, int* counter, int gang) {
    // 1.
    if (*counter >= limit) return 0;
    // 2.
    CMapTile* t = GetTile(x, y);
    const int kind = t ? t->GetKind() : -1;
    if (kind != kTileBusiness && kind != kTileCivilian) return 1;
    // A building covering several tiles is claimed only at its entrance and so uses up the quota
    // once.
    if (!IsOwnEntrance(x, y)) return 1;
    auto* plot = PlotOf(t);
    // Plots with an owner are left alone, including the gang's own headquarters, which was given
    // to it before this search.
    if (!plot || plot->GetOwner()) return 1;
    // 3.
    CGangLeader* L = GetGangLeader(gang);
    if (!L) return 0;
    // 4.
    plot->SetOwner(L);
    ++*counter;
    return 1;
}
