// The world object's construction, its reset between games and its destruction.
#include "city/city.h"

#include <cstring>
#include <set>
#include <type_traits>

#include "foundation/angles.h"
#include "frontend/front_end.h"
#include "gang/hood.h"
#include "host/dialog.h"
#include "host/files.h"
#include "host/window.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "movement/vehicle.h"
#include "people/accountant.h"
#include "map/spreading_effect.h"
#include "map/tile_effect.h"
#include "mapview/open_window_list.h"
#include "movement/junction.h"
#include "movement/train.h"
#include "movement/vehicle_kinds.h"
#include "movement/vehicle_script.h"
#include "movement/tram.h"
#include "orders/order_ids.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/person_group.h"
#include "screens/face_set.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"

// Builds the world object, empties it between games and destroys it. The constructor loads tables
// and sets up what lasts for the object's whole life; the map comes later, when CreateCells fills
// m_ppCells. ResetLists takes one game's objects apart and leaves a city that CreateCells can fill
// again, and the destructor calls it before freeing the lasting parts. An object can sit in more
// than one list, so a reset uses an OwnedDeleter, which remembers the addresses it has handled.
city* g_pCity = nullptr;

namespace {

void SetUnset(CMapPos* sites, int n) {
    for (int i = 0; i < n; ++i) sites[i] = CMapPos();
}

// Objects that two owned lists hold by mistake (a member queued for deletion while still in
// the hire pool, a dying editor still in the editors' list) are deleted once: every owned
// list of a reset deletes only what no list before it has deleted.
class OwnedDeleter {
public:
    template <class T>
    void DeleteList(CList<T>& list) {
        for (CListNode<T>* n = list.m_Head; n; n = n->m_Next) Delete(n->m_Element);
        list.Clear();
    }
    template <class T>
    void Delete(T* object) {
        // The key goes into the set before the delete, so an object met again, in another list or
        // twice in this one, is skipped by address alone, without reading freed memory.
        if (object && m_Deleted.insert(Key(object)).second) delete object;
    }
    /// Marks an object deleted by its owner's destructor.
    template <class T>
    void Note(T* object) {
        if (object) m_Deleted.insert(Key(object));
    }
    template <class T>
    bool Deleted(T* object) const {
        return object && m_Deleted.count(Key(object));
    }
    /// Unlinks what a list before has deleted, then marks the rest as deleted by the list's
    /// owner (a gang deletes its members itself).
    template <class T>
    void HandOver(CList<T>& list) {
        // An object noted from an earlier list counts as deleted here, though it is still alive: a
        // person in both m_Lieutenants and m_Members is unlinked from m_Members by the later call,
        // so the gang deletes him once.
        for (CListNode<T>* n = list.m_Head; n;) {
            CListNode<T>* next = n->m_Next;
            if (m_Deleted.count(Key(n->m_Element))) list.Remove(n->m_Element);
            else Note(n->m_Element);
            n = next;
        }
    }
    template <class T>
    void HandOver(T*& slot) {
        if (slot && m_Deleted.count(Key(slot))) slot = nullptr;
        else Note(slot);
    }

private:
    // The same address whichever class a list holds the object by: its map-object part, found
    // without reading the object (it may already be gone).
    template <class T>
    static const void* Key(T* object) {
        // With several bases, the CMapObject part may not start where the object does, so raw
        // pointers to one object could differ between lists.
        if constexpr (std::is_base_of_v<CMapObject, T>) {
            return static_cast<const CMapObject*>(object);
        } else {
            return object;
        }
    }
    std::set<const void*> m_Deleted;
};

// A map surface goes back to the display device, which made it.
void ReleaseMapSurface(MapSurfacePtr& s) {
    // The city must therefore go before the device, as in DefaultCityBench's destructor; with no
    // device left, the pointer is only dropped.
    if (s && g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(s);
    s.reset();
}

template <class T>
void FreeSpriteSet(T*& set) {
    if (!set) return;
    set->Free();
    delete set;
    set = nullptr;
}

}  // namespace

// Leaves no map, gangs, officials or train: those pointers are null until a game is made, which
// lets ResetLists run on a fresh object.
city::city(host::Window* hWnd) {
    m_ScreenBuffer.Init();  // freed with the member
    WatchIdTableLists();
    // 1. The business suspicion table.
    m_bListTick = 0;
    LoadBusinessSuspicion("Data\\Business Suspicion.txt");
    // 2. Every session starts its event log afresh.
    host::deleteFile("EventLog.txt");
    // 3. One message log per gang slot.
    for (int g = 0; g < 4; ++g) {
        m_MessageLogs[g] = new CMessageLog;
        m_MessageLogs[g]->m_GangIndex = static_cast<uint8_t>(g);
    }
    // 4. The headquarters icons.
    m_pHeadquartersSprites = new CSpriteSet("Graphics\\Headquarters.spr");
    // 5. Sizes, prices and switches.
    m_BlocksWide = 40;
    m_BlocksHigh = 32;
    // Five tiles to a block each way: 40 x 5 = 200 across and 32 x 5 = 160 down. The cell table is
    // sized by the blocks and DetachAllTiles walks the tiles, so the two pairs must change
    // together.
    m_TilesWide = 200;
    m_TilesHigh = 160;
    std::memset(m_PowerPercent, 0, sizeof m_PowerPercent);
    static const uint16_t equipment[6] = {3000, 2000, 750, 750, 100, 500};
    static const uint16_t vehicles[3] = {3000, 3000, 5000};
    std::memcpy(m_EquipmentPrices, equipment, sizeof m_EquipmentPrices);
    std::memcpy(m_VehiclePrices, vehicles, sizeof m_VehiclePrices);
    m_DrawListCount = 0;
    m_MapDrawFlag = 1;
    m_ComputerAi = 1;
    // 6.
    SetUnset(m_CivicSites, 7);
    SetUnset(m_LandmarkSites, 30);
    // 7.
    for (uint8_t& active : m_GangActive) active = 1;
    m_GameOver = 0;
    m_EndPage = 0;
    m_HallOfFameRank = -1;
    HallOfFameHighlight = -1;
    m_MapGraphicsFlag = 0;
    m_pOpenWindows = nullptr;
    // May be null, as for the benchmarks' plain city c: construction goes on, and the message
    // below appears only when some window is active.
    m_hWnd = hWnd;
    // 8.
    if (!hWnd)
        if (host::Window* active = host::activeWindow())
            host::messageBox(active, "Invalid HWND.", "city::city", host::MessageBoxButtons::Ok);
    // 9. Id counters and the cleared state.
    g_OrderIdCounter = 0;
    // Like g_OrderIdCounter, these are globals rather than members, so constructing a second city
    // restarts the numbering for the first one too.
    g_CrimeEventIdCounter = 0;
    g_TileEffectSerial = 0;
    g_PersonGroupIdCounter = 0;
    g_TeamOrderKeyCounter = 0;
    m_ppCells = nullptr;
    m_Turn = 0;
    m_NextObjectId = 0;
    m_pDotSprites = m_pMedMapVehicleSprites = nullptr;
    for (uint8_t*& grid : m_HireGrids) grid = nullptr;
    m_WeekStartClock = 0;
    m_WeekEnding = 0;
    m_NetworkTicks = 0;
    m_Paused = 0;
    m_InitialSeed = 0;
    for (CPerson*& p : m_Scratch) p = nullptr;
    m_ScratchCount = 0;
    m_AvoidanceOn = 1;
    // 10.
    m_TickStep = 1;
    m_SpeedLatch = 1;
    m_RailBlock = m_RiverRow = 0;
    m_RiverTopRow = 40;
    m_RiverBottomRow = 0;
    // 11. Direction tables and computer-gang profiles.
    SetFixedTables();
    // 12.
    for (CGangLeader*& g : m_Gangs) g = nullptr;
    m_pPoliceChief = nullptr;
    m_pFbiHead = nullptr;
    m_pMayor = nullptr;
    m_pTrain = nullptr;
    m_PanelToggle = 1;
    // 13. The crime kinds, row k also order type k.
    ReadCrimeKinds(m_CrimeKinds, "Data\\crime.txt");
    m_TickIdle = 0;
    // 14.
    m_QuadrantOpen = DefaultQuadrantOpen();
    // 15.
    m_pOpenWindows = new COpenWindowList;
    // 16.
    for (char*& n : m_HorzStreetNames) n = nullptr;
    for (char*& n : m_VertStreetNames) n = nullptr;
    for (const char*& n : m_ParkNames) n = nullptr;
    m_pRailroadName = m_pRiverName = nullptr;
    for (int i = 0; i < 4; ++i) m_TramLinesX[i].m_Coord = m_TramLinesY[i].m_Coord = 0;
    // 17.
    BuildTrigTables();
    // 18.
    m_Actions.Load("graphics\\actions.txt");
    // 19.
    m_pPlayerGang = nullptr;
    m_PlayerSlot = 0;
    for (int g = 0; g < 4; ++g) m_GangCodes[g] = static_cast<uint8_t>(g);
    m_pCurrentLog = nullptr;
    SetVehicleKinds();
    // 20. Hit and damage tables.
    m_Combat.Load();
    // 21.
    SetUnset(m_CivicSites, 7);
    SetUnset(m_LandmarkSites, 30);
    m_WeekNumber = 0;
    for (CJunction*& j : m_Junctions) j = nullptr;
    m_InformantWait = m_InformantsOwed = 0;
    for (CAiEconomy& e : m_AiEconomies) e.Reset(nullptr);
    // 22. The game goal of a fresh object.
    m_GoalType = 0;
    m_GoalBlocks = m_GoalAssets = m_GoalWeeks = 0;
    m_ScreenRes = 640;
    m_GoalEconomy = m_Opponents = 0;
    m_pScenarioName = m_pScenarioText = nullptr;
    m_MapDrawRecords.reserve(200);
    // 23. The named hoods.
    LoadHoods("data\\Hoods.txt");
    // 24.
    m_WeekLength = m_DayLength = 0;
    m_CharGen.Load("data\\Character Generation.txt");
    // 25.
    m_bTutorial = 0;
    m_ClockScale = m_GameClock = 0;
    m_FaceSeed = 0;
    for (CRiverCourse& r : m_RiverCourse) r = CRiverCourse{};
    std::memset(m_MapDrawState, 0, sizeof m_MapDrawState);
    for (void*& d : m_DrawList) d = nullptr;
}

// The order matters: ResetLists still resets the message logs, so they are freed after it, and
// g_pCity is cleared last so that it stays set while the game's objects are deleted.
city::~city() {
    // 1.
    ResolveReferences();
    ResetLists();
    // 2.
    for (CMessageLog*& log : m_MessageLogs) {
        delete log;
        log = nullptr;
    }
    m_pCurrentLog = nullptr;
    // 3.
    FreeSpriteSet(m_pHeadquartersSprites);
    delete m_pVehicleScript;
    m_pVehicleScript = nullptr;
    // 4. The overview images go back to the display device (which holds them).
    for (auto* images : {&m_OverviewCellImages[0], &m_OverviewCellImagesAlt[0]})
        for (int i = 0; i < 71; ++i) ReleaseMapSurface(images[i]);
    for (MapSurfacePtr& s : m_OverviewImages) ReleaseMapSurface(s);
    for (MapSurfacePtr& s : m_SmallMapImages) ReleaseMapSurface(s);
    m_MapGraphics.Free();
    // 5.
    m_Hoods.clear();
    m_Hoods.shrink_to_fit();
    // 6.
    FreeSpriteSet(m_pDotSprites);
    FreeSpriteSet(m_pMedMapVehicleSprites);
    delete m_pOpenWindows;
    m_pOpenWindows = nullptr;
    m_ScreenBuffer.Free();
    // 7.
    ClearDrawList();
    if (g_pCity == this) g_pCity = nullptr;
}

// Must run while both the tiles and the objects on them exist, so ResetLists calls it before its
// first delete. A place without a tile gives null and is passed over.
void city::DetachAllTiles() {
    for (int x = 0; x < m_TilesWide; ++x)
        for (int y = 0; y < m_TilesHigh; ++y)
            if (CMapTile* t = GetTile(x, y)) t->PurgeObjects();
}

// May be called on a city that is already empty, since deleted pointers are nulled and lists
// cleared on the way. The officials go first, then the cells, the city's own lists, the gangs, the
// train and the remaining vehicles.
void city::ResetLists() {
    // One record per reset, never a lasting one: a later game may get the same heap addresses
    // again, and an old entry would make its live objects look deleted.
    OwnedDeleter owned;
    // 1.
    for (CPerson*& p : m_Scratch) p = nullptr;
    m_ScratchCount = 0;
    m_WeekNumber = 0;
    // 2.
    if (m_ppCells) DetachAllTiles();
    // 3.
    m_Election.Reset();
    m_WeeklyCases.Reset();
    m_ExtraTickPersons.Clear();
    for (CAiEconomy& e : m_AiEconomies) e.Clear();
    // 4. The officials take their officers with them.
    if (m_pPoliceChief) {
        // Noted before the chief is deleted, because his staff can no longer be walked afterwards;
        // an officer who is also in a list below is then skipped there.
        m_pPoliceChief->ForEachStaff([&](CPerson* officer) { owned.Note(officer); });
        owned.Delete(static_cast<COfficial*>(m_pPoliceChief));
    }
    if (m_pFbiHead) {
        m_pFbiHead->ForEachStaff([&](CPerson* officer) { owned.Note(officer); });
        owned.Delete(static_cast<COfficial*>(m_pFbiHead));
    }
    m_pPoliceChief = nullptr;
    m_pFbiHead = nullptr;
    owned.Delete(m_pMayor);
    m_pMayor = nullptr;
    // 5.
    FreeCells();
    // 6.
    owned.DeleteList(m_ShotImpacts);
    // Records such as CBattleNoise come from malloc, so this list frees them itself;
    // OwnedDeleter's delete would not match.
    m_PlainAllocs.DeleteAll();
    owned.DeleteList(m_Groups);
    m_Names.ClearMarks();
    owned.DeleteList(m_SpreadingEffects);
    owned.DeleteList(m_TileEffects);
    for (CTileEffectSource* src : m_TileEffectSources) {
        src->Detach();
        owned.Delete(src);
    }
    m_TileEffectSources.Clear();
    owned.DeleteList(m_Civilians);
    owned.DeleteList(m_Informants);
    owned.DeleteList(m_Editors);
    owned.DeleteList(m_Judges);
    owned.DeleteList(m_Attorneys);
    owned.DeleteList(m_AmbientMovers);
    owned.DeleteList(m_Owners);
    owned.DeleteList(m_DeleteQueue);
    owned.DeleteList(m_HireHoods);
    owned.DeleteList(m_HirePool);
    // Emptied without deleting, so it must not be the only owner of anything in it.
    m_HirePool2.Clear();
    owned.DeleteList(m_LeavingPersons);
    owned.DeleteList(m_Prisoners);
    // 7. The trams stay in their own list; the lines only point at them.
    for (CGangLeader*& g : m_Gangs) {
        // A leader that a list before held as well (queued for deletion while still the
        // gang's) is gone already: only the slot is cleared.
        if (owned.Deleted(g)) g = nullptr;
        if (g) {
            // From the top down: each list loses its deleted objects before the loops below follow
            // its pointers, so that a lieutenant or gangster already deleted from the queue is not
            // read.
            owned.HandOver(g->m_Lieutenants);
            owned.HandOver(g->m_Lieutenants2);
            owned.HandOver(g->m_Gangsters);
            for (CList<CLieutenant>* list : {&g->m_Lieutenants, &g->m_Lieutenants2})
                for (CListNode<CLieutenant>* n = list->m_Head; n; n = n->m_Next) {
                    CLieutenant* l = n->m_Element;
                    owned.HandOver(l->m_Hoods);
                    owned.HandOver(l->m_Captured);
                    owned.HandOver(l->m_Followers);
                    owned.HandOver(l->m_SubLeaders);
                    for (CListNode<CGangster>* c = l->m_SubLeaders.m_Head; c; c = c->m_Next)
                        owned.HandOver(c->m_Element->m_Followers);
                }
            for (CListNode<CGangster>* c = g->m_Gangsters.m_Head; c; c = c->m_Next)
                owned.HandOver(c->m_Element->m_Followers);
            owned.HandOver(g->m_Members);
            owned.HandOver(g->m_Members2);
            owned.HandOver(g->m_Vehicles);
            owned.HandOver(g->m_Candidates);
            owned.HandOver(g->m_pAccountant);
            owned.HandOver(g->m_pLawyer);
        }
        owned.Delete(g);
        g = nullptr;
    }
    if (m_pTrain) {
        // The train deletes its carriages itself, so they are marked while the array can still be
        // read; a carriage also held in a vehicle list below would otherwise be deleted twice.
        for (CVehicle* carriage : m_pTrain->m_pCarriages) owned.Note(carriage);
        owned.Delete(m_pTrain);
        m_pTrain = nullptr;
    }
    for (int i = 0; i < 4; ++i)
        for (int d = 0; d < 2; ++d) {
            m_TramLinesX[i].m_Trams[d].Clear();
            m_TramLinesY[i].m_Trams[d].Clear();
        }
    // 8.
    owned.DeleteList(m_Trams);
    // Vehicles that a gang owned were noted when its m_Vehicles was handed over, so these lists
    // delete only the rest.
    owned.DeleteList(m_Trucks);
    owned.DeleteList(m_Cars);
    // 9.
    for (uint8_t*& grid : m_HireGrids) {
        delete[] grid;
        grid = nullptr;
    }
    // 10.
    if (m_HorzStreetNames[0]) {
        // The first horizontal name stands for both sets: while it is null nothing here is freed,
        // so the horizontal and vertical names must be allocated together.
        for (char*& n : m_HorzStreetNames) {
            delete[] n;
            n = nullptr;
        }
        for (char*& n : m_VertStreetNames) {
            delete[] n;
            n = nullptr;
        }
    }
    // 11.
    for (CMessageLog* log : m_MessageLogs)
        if (log) log->Reset();
    // 12.
    delete g_pLastWeekReport;
    g_pLastWeekReport = nullptr;
    // 13.
    for (CJunction*& j : m_Junctions) {
        delete j;
        j = nullptr;
    }
    // 14.
    if (g_pFaceSet) g_pFaceSet->FreePortraits();
    // 15.
    delete[] m_pScenarioName;
    delete[] m_pScenarioText;
    m_pScenarioName = m_pScenarioText = nullptr;
    // 16.
    m_IllegalEconomy.Clear();
    m_CartTable.Free();
    m_Economy.Clear();
    // 17.
    PruneBuildingNames();
    m_bTutorial = 0;
}

// Calls FreeCells first, so a second call replaces the map rather than leaking the old one. With
// 40 x 32 blocks it makes 1280 cells, and the loops fill every slot of the array, which new leaves
// uninitialised.
void city::CreateCells() {
    FreeCells();
    m_ppCells = new CMapCell*[static_cast<size_t>(m_BlocksWide * m_BlocksHigh)];
    for (int cy = 0; cy < m_BlocksHigh; ++cy)
        for (int cx = 0; cx < m_BlocksWide; ++cx) {
            CMapCell* c = new CMapCell;
            c->Reset();
            c->m_Column = static_cast<uint8_t>(cx);
            c->m_Row = static_cast<uint8_t>(cy);
            // Row by row: column 3 of row 2 goes to 2 x 40 + 3 = 83.
            m_ppCells[cy * m_BlocksWide + cx] = c;
        }
}

void city::FreeCells() {
    if (!m_ppCells) return;
    CMapCell** cells = m_ppCells;
    // Counted from the current sizes, so m_BlocksWide and m_BlocksHigh must not change while a map
    // exists, or cells would be missed or read past the end.
    int n = m_BlocksWide * m_BlocksHigh;
    // Tiles being deleted must not see a half-freed table.
    m_ppCells = nullptr;
    for (int i = 0; i < n; ++i) {
        if (cells[i]) cells[i]->Clear();
        delete cells[i];
    }
    delete[] cells;
}

int city::GetFrameCount(int set, int variant, int anim) const { return m_GraphicDefs.GetFrameCount(set, variant, anim); }

// What callers get as the animation count is the number of variants the graphic definitions give
// for the set.
int city::GetAnimCount(int set) const { return m_GraphicDefs.GetVariantCount(set); }
