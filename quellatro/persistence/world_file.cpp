// The world file's loader and writer: the chunks in their fixed order, every object through
// its world record, the references in chunk 12 once every object exists. A world file comes
// from outside: it is checked for every chunk before the running city is emptied, and every
// count is checked against the bytes left before anything is made for it.
#include "persistence/world_file.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/city_session.h"
#include "city/saved_forms.h"
#include "foundation/chunk_file.h"
#include "foundation/in_order.h"
#include "gang/hood.h"
#include "host/sync.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/map_cell.h"
#include "map/shot_impact.h"
#include "map/spreading_effect.h"
#include "map/stream_io.h"
#include "map/tile_effect.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "people/person_group.h"
#include "persistence/world_records.h"
#include "shell/app_state.h"
#include "shell/session.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "weekly/last_week_report.h"
#include "weekly/weekly_cycle.h"

using namespace mapio;
using savedforms::BytesLeft;

namespace worldfile {

// Reads an object's record but lets the kind it was made with stand. If the record brings another
// kind, the old one is put back and the result is 0 even when the read itself went well. An object
// made with kind 24 whose record says 16 is 24 again and counts as failed.
int LoadKeepingKind(CMapObject& o, CBuffer& s) {
    const uint8_t kind = o.m_Kind;
    const int ok = o.LoadWorld(s);
    if (o.m_Kind == kind) return ok;
    // Needed although the load has failed: LoadList still adds the object to its list, and its
    // kind must go on matching the class it was made as.
    o.m_Kind = kind;
    return 0;
}

// Null for a code the discard queue does not take, which LoadList turns into a fatal end.
// SaveWorld filters the queue with the same IsQueueCode test, so a file it writes holds no such
// code here.
CMapObject* MakeDiscarded(unsigned code) {
    return savedforms::IsQueueCode(code) ? savedforms::MakeObjectOfCode(code) : nullptr;
}

// A reference is a presence word and an id, or a single 0. An object that is neither a vehicle nor
// an entity has no id to write and goes out as 0, like null, so it reads back as null.
int PutRef(CBuffer& s, const CMapObject* o) {
    const CEntity* e = dynamic_cast<const CEntity*>(o);
    // The braces of AllInOrder matter: an initializer list is evaluated from left to right, so the
    // words reach the buffer in the order written here. The arguments of an ordinary call would
    // have no such order. Each element is evaluated, even after one has failed.
    if (const CVehicle* v = dynamic_cast<const CVehicle*>(o)) return AllInOrder({PutI32(s, 1), PutI32(s, v->m_Id)});
    return e ? AllInOrder({PutI32(s, 1), PutI32(s, e->m_Id)}) : PutI32(s, 0);
}

// Returns 0 only when the bytes run out. An id is looked up in the running city, and the result
// stays 1 whatever the lookup gives, so the caller has to look at the pointer as well. Without a
// city the id is still read, which keeps the buffer in step, and the pointer stays null.
int GetRef(CBuffer& s, CMapObject*& o) {
    int32_t present = 0, id = 0;
    o = nullptr;
    if (!GetI32(s, present)) return 0;
    if (!present) return 1;
    if (!GetI32(s, id)) return 0;
    if (g_pCity) o = g_pCity->FindObjectById(id);
    return 1;
}

}  // namespace worldfile

namespace {

using worldfile::LoadKeepingKind;

/// What reading a list ran into: a fault that ends the load at once, or short reads.
struct ListResult {
    // Falls to 0 on a short read or a failed record. Unlike fatal it does not stop the caller at
    // once: it is folded into the load's own ok and takes effect at the next check of that.
    int ok = 1;
    bool fatal = false;
};

/// Reads a counted list of world records. `make` gives the object for a type code (without
/// codes, for 0), null when the list does not take the code. With `eachChecked` the first
/// failed object ends the list (and the load); else reading runs on to the list's end.
template <class T, class Make>
ListResult LoadList(CBuffer& s, CList<T>& list, bool codes, bool eachChecked, Make make) {
    int32_t n = 0;
    if (!GetI32(s, n)) return {0, false};
    // A count of zero or less is an empty list. It also leaves only positive counts for the size
    // check below, which multiplies in 64 bits so that a huge count cannot wrap. With 130 bytes
    // left, 10 objects pass, while 11 would need 143 bytes and are refused.
    if (n <= 0) return {1, false};
    // Every object takes at least its map-object record.
    if (uint64_t(n) * 13 > BytesLeft(s)) return {0, true};
    ListResult r;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t code = 0;
        // The code stands ahead of the record because the class must be known before the object
        // can read itself. Without codes it stays 0 and make ignores it.
        if (codes && !GetU8(s, code)) return {0, true};
        T* o = make(code);
        // An unknown code has to end the load: without its class the length of the record is
        // unknown, and so is the place where the next one starts.
        if (!o) return {0, true};
        const int ok = LoadKeepingKind(*o, s);
        // Added before the result is judged, so that an object which failed is still held by the
        // list and not lost.
        list.AddUnique(o);
        r.ok &= ok;
        // A list that is not checked object by object still stops once the bytes are used up.
        // Otherwise a large count would go on making objects that have nothing to read.
        if (!ok && (eachChecked || !BytesLeft(s))) return {0, true};
    }
    return r;
}

// The maker for lists of a single class, where no code is stored and the argument is unused.
template <class T>
auto MakeNew() {
    return [](uint8_t) -> T* { return new T; };
}

// The mirror of LoadList: the count, then for each object its kind, if wanted, and its record. The
// codes flag must be the same on both sides for a list, or the reader is one byte off from the
// first object on.
template <class T>
int SaveList(CBuffer& s, CList<T>& list, bool codes) {
    int ok = PutI32(s, list.m_Count);
    for (T* o : list) {
        if (codes) ok &= PutU8(s, o->m_Kind);
        ok &= o->SaveWorld(s);
    }
    return ok;
}

bool IsNetworkGame() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

/// An official behind a presence flag, read through his world record.
template <class T>
int LoadOfficial(CBuffer& s, T*& slot) {
    // The flag must be exactly 0 or 1. With 0 the slot is left as it is; a value such as 2 fails
    // the load, since nothing tells what would follow it.
    int32_t present = 0;
    if (!GetI32(s, present)) return 0;
    if (present == 0) return 1;
    if (present != 1) return 0;
    // The slot is filled before the record is read, so an official whose record fails still
    // belongs to the city.
    slot = new T;
    return LoadKeepingKind(*static_cast<CPerson*>(slot), s);
}

template <class T>
int SaveOfficial(CBuffer& s, T* o) {
    if (!o) return PutI32(s, 0);
    return AllInOrder({PutI32(s, 1), static_cast<CPerson*>(o)->SaveWorld(s)});
}

}  // namespace

// --- Loading ---

int city::LoadWorld(const char* fileName) {
    SessionTrace("city::LoadWorld %s", fileName ? fileName : "");
    // 1. The lock is held from before the read to every exit; the chunk file goes with the scope.
    host::CriticalSectionLock hold(WorldLock);
    if (!fileName) return 0;
    CChunkFile file;
    // The chunk file wants a writable name, so it gets a copy and not the caller's text.
    std::string name(fileName);
    if (!file.Load(name.data(), 0)) return 0;
    PumpLoadingVideo();
    return LoadWorldChunks(file);
}

// Returns 1 only when the whole world is in place. A 0 from the chunk check leaves the running
// city untouched; a 0 from any later step leaves it emptied or half filled. The lock is taken
// again under LoadWorld's own, which covers a caller that comes straight here with a chunk file;
// it must therefore let one thread enter twice.
int city::LoadWorldChunks(CChunkFile& file) {
    host::CriticalSectionLock hold(WorldLock);
    // A file without one of its chunks could never load: the running city stays as it is.
    for (uint8_t id : worldfile::kReadOrder)
        if (!file.SelectChunk(id)) return 0;

    // 2.
    m_WeekLength = 720000;
    // The lengths fit together: 24 hours of 500 make the day of 12000, and 60 such days make the
    // 720000 above.
    m_DayLength = 12000;
    g_HourLength = 500;
    g_HoursPerWeekUnit = 24;
    // 3. Emptied even without a map: a load that failed before the map leaves objects too.
    if (m_ppCells) ResolveReferences();
    ResetLists();
    // Lives until the load ends, as Repeated() is asked only when the objects of all chunks have
    // been made.
    CLoadedIds ids;
    // 4.
    int legal = m_Economy.LoadEconomics("Data\\economics.txt");
    // Joined with &= and not &&, so each table is tried even after one has failed, and a single
    // message covers them all.
    legal &= m_Economy.LoadRunningCosts("Data\\RunningCosts.txt");
    legal &= m_Economy.LoadIncomeGroups("Data\\Income Groups.txt");
    legal &= m_Economy.LoadEmptyLandCost("Data\\Empty Land Cost.txt");
    legal &= m_Economy.LoadMarketShare("Data\\Market Share.txt");
    legal &= m_Economy.LoadLandValueReductions("Data\\Land Value Reductions.txt");
    if (!legal) {
        ShowTableError("Error in creation of economic table",
                       "Sorry..\n\nUnable to start game as I can't access the economic table");
        return 0;
    }
    // 5.
    int illegal = m_IllegalEconomy.LoadTable("Data\\illegal economics.txt");
    illegal &= m_IllegalEconomy.LoadProfit("Data\\illegal profit.txt");
    if (!illegal) {
        ShowTableError("Error in creation of illegal economic table",
                       "Sorry..\n\nUnable to start game as I can't access the illegal economics");
        return 0;
    }
    // 6.
    delete g_pLastWeekReport;
    g_pLastWeekReport = new CLastWeekReport;
    g_pLastWeekReport->LoadTexts("Data\\LastWeekReport.txt");

    // 7.
    CBuffer& s = file;
    // Gathers the short reads between the checks. A section may read on after a failure, but ok
    // never rises again, so the next check ends the load.
    int ok = 1;
    // Must come before each section: s is the chunk file itself and reads from whichever chunk is
    // selected. The result of SelectChunk is not needed here because the ids were checked before
    // the city was emptied.
    auto in = [&file](uint8_t id) {
        file.SelectChunk(id);
        file.Seek(0);
    };
    // False only for a fatal end. A list that was merely read short gives true and lowers ok,
    // which is why most callers test !ok beside it.
    auto list = [&ok](ListResult r) {
        ok &= r.ok;
        return !r.fatal;
    };

    // 24: any text is accepted.
    in(24);
    {
        // The text is stepped over by its length and not compared with anything. The length is
        // held against the bytes left first, so the seek stays inside the chunk.
        int32_t n = 0;
        if (GetI32(s, n) && n >= 0 && uint32_t(n) <= BytesLeft(s)) s.Seek(s.GetPosition() + uint32_t(n));
        else ok = 0;
    }
    // 25.
    in(25);
    {
        // The goal is a form of 40 bytes and is applied only when it was read whole, so a short
        // chunk does not set a goal made partly of zeros.
        uint8_t goal[40] = {};
        if (s.Read(goal, sizeof goal)) savedforms::ReadGoal(*this, goal);
        else ok = 0;
        ok &= AllInOrder({savedforms::GetCityText(s, m_pScenarioName), savedforms::GetCityText(s, m_pScenarioText)});
    }
    // 0.
    in(0);
    for (CRiverCourse& r : m_RiverCourse) {
        // A course takes eight bytes: the word, the offset and three of padding, which SaveWorld
        // writes as zeros. The offset is signed but travels as an unsigned byte, so 255 comes back
        // as -1.
        uint8_t offset = 0, pad[3];
        ok &= AllInOrder({GetU32(s, r.m_Word), GetU8(s, offset), s.Read(pad, 3)});
        r.m_Offset = static_cast<int8_t>(offset);
    }
    ok &= AllInOrder({GetU8(s, m_RiverTopRow), GetU8(s, m_RiverBottomRow), GetI32(s, m_RailBlock)});
    // Not stored but derived: a block is five tiles high, so tile row 37 lies in block row 7.
    m_RiverRow = m_RiverTopRow / 5;
    if (!ok || !savedforms::RiverAndRailHold(*this)) return 0;
    // 11.
    in(11);
    if (!s.Read(m_QuadrantOpen.data(), static_cast<uint32_t>(m_QuadrantOpen.size()))) return 0;
    // 1.
    in(1);
    ok &= AllInOrder({m_Economy.LoadWorld(s), m_IllegalEconomy.LoadWorld(s)});
    // 2.
    in(2);
    uint32_t seed = 0;
    int32_t nextId = 0;
    // The map must stand once this chunk is read, for the hire grids and street names further on
    // are sized by m_BlocksWide and m_BlocksHigh. The seed and the next id are only kept here and
    // are applied at the very end.
    const int state = LoadWorldState(s, seed, nextId, true);
    if (state <= 0 || !ok || !m_ppCells) return 0;
    // 23, 21, 18, 20.
    in(23);
    if (!m_Election.LoadWorld(s)) return 0;
    in(21);
    if (!m_CondTrees.Load(s)) return 0;
    in(18);
    if (!g_pLastWeekReport->LoadWorld(s)) return 0;
    in(20);
    {
        int32_t n = 0;
        // A group is taken to need at least one byte, which bounds the count by the chunk's size.
        // A negative count makes no group.
        if (!GetI32(s, n) || (n > 0 && uint64_t(n) > BytesLeft(s))) return 0;
        for (int32_t i = 0; i < n; ++i) {
            CPersonGroup* g = worldfile::LoadGroup(s);
            if (!g) return 0;
            m_Groups.AddUnique(g);
        }
    }
    // 3.
    in(3);
    {
        const uint32_t n = static_cast<uint32_t>(m_BlocksWide * m_BlocksHigh);
        for (uint8_t*& grid : m_HireGrids) {
            // SaveWorld writes zeros for a grid that does not exist, so a missing grid comes back
            // as a real one filled with zeros.
            if (!grid) grid = new uint8_t[n]();
            ok &= s.Read(grid, n);
        }
        if (!ok) return 0;
    }
    // 19.
    in(19);
    {
        int32_t n = 0;
        if (!GetI32(s, n) || (n > 0 && uint64_t(n) * 4 > BytesLeft(s))) return 0;
        for (int32_t i = 0; i < n; ++i) {
            CTileEffectSource* src = new CTileEffectSource;
            ok &= src->LoadWorld(s);
            m_TileEffectSources.AddUnique(src);
        }
        if (!list(LoadList(s, m_TileEffects, false, false, MakeNew<CTileEffect>())) ||
            !list(LoadList(s, m_ShotImpacts, false, false, MakeNew<CShotImpact>())) || !ok)
            return 0;
    }
    // 5.
    in(5);
    // Only kinds 16 and 24 may stand among the civilians; any other code gives null and so ends
    // the load.
    auto person = [](uint8_t code) -> CPerson* {
        if (code == 16) return new CPerson;
        if (code == 24) return new CReligiousLeader;
        return nullptr;
    };
    // The hire pool takes three kinds. The cast also gives null if the object made for the code is
    // no gang member.
    auto member = [](uint8_t code) -> CGangMember* {
        if (code != 26 && code != 27 && code != 29) return nullptr;
        return dynamic_cast<CGangMember*>(savedforms::MakeObjectOfCode(code));
    };
    // Nothing in the chunk marks where one list ends and the next begins. The order here and the
    // codes flags must match the section for chunk 5 in SaveWorld, and a change to one needs the
    // same change in the other.
    if (!list(LoadList(s, m_Civilians, true, true, person)) || !ok) return 0;
    if (!list(LoadList(s, m_Informants, false, false, MakeNew<CInformant>())) || !ok) return 0;
    if (!list(LoadList(s, m_AmbientMovers, false, false, MakeNew<CAmbientMover>())) || !ok) return 0;
    if (!list(LoadList(s, m_Editors, false, false, MakeNew<CNewspaperEditor>())) || !ok) return 0;
    if (!list(LoadList(s, m_HireHoods, false, true, MakeNew<CHood>())) || !ok) return 0;
    if (!list(LoadList(s, m_HirePool, true, true, member)) || !ok) return 0;
    if (!list(LoadList(s, m_SpreadingEffects, false, false, MakeNew<CSpreadingEffect>()))) return 0;
    if (!list(LoadList(s, m_Owners, false, false, MakeNew<CEntity>()))) return 0;
    {
        // No return here on a bad flag: ok falls to 0 and the check after the judges and attorneys
        // ends the load.
        int32_t present = 0;
        ok &= GetI32(s, present);
        if (present == 1) {
            m_pMayor = new CMayor;
            ok &= LoadKeepingKind(*static_cast<CPerson*>(m_pMayor), s);
        } else if (present != 0) {
            ok = 0;
        }
    }
    // 22.
    in(22);
    if (!list(LoadList(s, m_Judges, false, false, MakeNew<CJudge>())) ||
        !list(LoadList(s, m_Attorneys, false, false, MakeNew<CAttorney>())) || !ok)
        return 0;
    // 16.
    in(16);
    ok &= m_WeeklyCases.Load(s);
    // 15: discarded objects stand only in the discard list.
    in(15);
    {
        CList<CMapObject> discarded;
        // The result is kept and not acted on at once, so that objects read before a failure still
        // move to the delete queue, which then holds them, instead of being lost with this local
        // list.
        bool read = false;
        {
            // A discarded person may share his id with the one who took his place: the lookups
            // find the one in play first, so the discard list's ids stand apart.
            CLoadedIds discardedIds;
            read = list(LoadList(s, discarded, true, false,
                                 [](uint8_t code) { return worldfile::MakeDiscarded(code); }));
        }
        for (CMapObject* o : discarded) {
            o->RemoveFromTile();
            m_DeleteQueue.AddUnique(o);
        }
        discarded.Clear();
        if (!read || !ok) return 0;
        int32_t n = 0;
        // A record holds at least six length bytes and its key.
        if (!GetI32(s, n) || (n > 0 && uint64_t(n) * 10 > BytesLeft(s))) return 0;
        // Each record joins m_BuildingNames even when a text or the key was short, so the city
        // holds it when the load ends below.
        for (int32_t i = 0; i < n; ++i) {
            CBuildingNameRecord* r = new CBuildingNameRecord;
            for (std::string& t : r->m_Texts) ok &= savedforms::GetNameText(s, t);
            ok &= GetI32(s, r->m_Key);
            m_BuildingNames.push_back(r);
        }
        if (!ok) return 0;
    }
    PumpLoadingVideo();
    // 6 .. 9.
    for (int g = 0; g < 4; ++g) {
        in(static_cast<uint8_t>(6 + g));
        if (g == 0) {
            // Chunk 6 opens with nine bytes of set-up ahead of the first gang: the player's slot,
            // four gang codes and four human flags. A network game reads them too, though it does
            // not use them, because the leader's record starts right behind.
            uint8_t slot = 0, codes[4] = {}, human[4] = {};
            ok &= AllInOrder({GetU8(s, slot), s.Read(codes, 4), s.Read(human, 4)});
            // In a network game the session's set-up stands.
            if (!IsNetworkGame()) {
                // The slot later indexes m_Gangs and m_MessageLogs, which are used with 0 to 3
                // here, so a 4 must not get through.
                if (slot > 3) return 0;
                m_PlayerSlot = slot;
                // The codes are kept whole, while the set-up below takes only their two lowest
                // bits as the colour: code 6 gives colour 2.
                std::memcpy(m_GangCodes, codes, 4);
                for (int i = 0; i < 4; ++i)
                    if (g_pNetSession) g_pNetSession->SetComputerGang(i, human[i] ? 0 : 1);
                // Alone, a gang's code is its colour, as in a saved game: the front end's set-up
                // knows only the player's.
                for (int i = 0; i < 4; ++i)
                    g_GameSetup.m_Players[i].m_Colour = static_cast<uint8_t>(codes[i] & 3);
            }
        }
        m_Gangs[g] = new CGangLeader;
        ok &= LoadKeepingKind(*static_cast<CGangMember*>(m_Gangs[g]), s);
        // The player's slot can be any of the four, so his gang can be looked up only after the
        // last leader is made. With slot 2, an earlier lookup would not find the new leader.
        if (g == 3) {
            m_pPlayerGang = m_Gangs[m_PlayerSlot];
            m_pCurrentLog = m_MessageLogs[m_PlayerSlot];
        }
        // Reset gives the economy its new leader first; Load then fills it from the bytes that
        // follow the leader's record.
        m_AiEconomies[g].Reset(m_Gangs[g]);
        ok &= m_AiEconomies[g].Load(s);
        if (!ok) return 0;
    }
    // 10.
    in(10);
    if (!AllInOrder({LoadOfficial(s, m_pFbiHead), LoadOfficial(s, m_pPoliceChief)})) return 0;
    RestartCrimeEventIds(m_pFbiHead, m_pPoliceChief);
    // 13.
    in(13);
    // One street more than there are blocks, as streets bound the city on both sides: 10 blocks
    // across have 11 vertical streets. The writer uses the same limits.
    for (int i = 0; i <= m_BlocksWide; ++i) ok &= savedforms::GetStreetName(s, m_VertStreetNames[i]);
    for (int i = 0; i <= m_BlocksHigh; ++i) ok &= savedforms::GetStreetName(s, m_HorzStreetNames[i]);
    if (!ok) return 0;
    // 14.
    in(14);
    // One function serves both directions: false reads the kinds here, true writes them in
    // SaveWorld.
    ok &= savedforms::VehicleKinds(s, m_VehicleKinds, false);
    // The train has neither count nor flag, since SaveWorld refuses a world without one.
    m_pTrain = new CTrain;
    ok &= LoadKeepingKind(*m_pTrain, s);
    if (!list(LoadList(s, m_Trams, false, false, MakeNew<CTram>())) ||
        !list(LoadList(s, m_Trucks, false, false, MakeNew<CTruck>())) ||
        !list(LoadList(s, m_Cars, false, false, MakeNew<CCar>())) || !ok)
        return 0;
    // 4.
    in(4);
    ok &= m_Names.LoadMarks(s);
    // Only the first byte of a hood record is stored in the file.
    for (CHoodRecord& h : m_Hoods) ok &= GetU8(s, h.m_Bytes[0]);
    if (!ok) return 0;
    // 8. Two objects of one id would leave each reference to either; a loop of vehicle links
    // would hold the junctions that follow them for good.
    in(12);
    // The order counts: ids must be unique before references are resolved through them, and the
    // vehicle links can be followed only once the references are set.
    if (ids.Repeated() || !LoadWorldRefs(s) || !savedforms::VehicleLinksHold(*this)) return 0;

    // What the constructors of the loaded objects drew does not count.
    GameRandomSeed(seed);
    // Set only now, when the load makes no more objects, so that nothing made on the way can move
    // it from the saved value.
    m_NextObjectId = nextId;
    // 9.
    AdjustLoadedWorld();
    // One row is taken off before RecordWeek runs; a report without rows stays at 0 and does not
    // go negative.
    if (g_pLastWeekReport->m_nRows > 0) --g_pLastWeekReport->m_nRows;
    g_pLastWeekReport->RecordWeek();
    return 1;
}

// --- Writing ---

int city::SaveWorld(const char* fileName) {
    // 1.
    CChunkFile file;
    host::CriticalSectionLock hold(WorldLock);
    // A world in play has its map, its train, its report and its four gangs.
    if (!fileName || !m_ppCells || !m_pTrain || !g_pLastWeekReport) return 0;
    for (CGangLeader* g : m_Gangs)
        if (!g) return 0;
    // Runs before the first count is written, so that whatever it changes in the lists is what the
    // file shows.
    ResolveReferences();
    // 2.
    for (uint8_t id : worldfile::kCreateOrder) file.AddChunk(id);
    CBuffer& s = file;
    // Gives back the result of the selection so that it can lead a section's AllInOrder. Unlike
    // the loader's it does not seek to the start, as the chunks have just been added and are still
    // empty.
    auto in = [&file](uint8_t id) { return file.SelectChunk(id); };

    // 3. Each section in the writer's order; the first failed one ends the save without a file.
    const std::vector<std::function<int()>> sections = {
        [&] {
            return AllInOrder({in(24), PutI32(s, sizeof worldfile::kWorldVersion),
                               s.Write(worldfile::kWorldVersion, sizeof worldfile::kWorldVersion)});
        },
        [&] {
            uint8_t goal[40];
            savedforms::WriteGoal(*this, goal);
            return AllInOrder({in(25), s.Write(goal, sizeof goal), savedforms::PutCityText(s, m_pScenarioName),
                               savedforms::PutCityText(s, m_pScenarioText)});
        },
        [&] { return AllInOrder({in(23), m_Election.SaveWorld(s)}); },
        [&] {
            int ok = AllInOrder({in(21), m_CondTrees.Save(s)});
            // The session's chunk is written only in a network game, and only when the trees
            // before it went well.
            if (ok && IsNetworkGame()) ok &= g_pNetSession->WriteSessionChunk(&file);
            return ok;
        },
        [&] {
            int ok = AllInOrder({in(20), PutI32(s, m_Groups.m_Count)});
            for (CPersonGroup* g : m_Groups) ok &= worldfile::SaveGroup(s, *g);
            return ok;
        },
        [&] {
            int ok = AllInOrder({in(19), PutI32(s, m_TileEffectSources.m_Count)});
            for (CTileEffectSource* src : m_TileEffectSources) ok &= src->SaveWorld(s);
            return AllInOrder({ok, SaveList(s, m_TileEffects, false), SaveList(s, m_ShotImpacts, false)});
        },
        [&] { return AllInOrder({in(18), g_pLastWeekReport->SaveWorld(s)}); },
        [&] {
            int ok = in(0);
            for (const CRiverCourse& r : m_RiverCourse)
                ok &= AllInOrder({PutU32(s, r.m_Word), PutU8(s, static_cast<uint8_t>(r.m_Offset)), PutU8(s, 0), PutU16(s, 0)});
            return AllInOrder({ok, PutU8(s, m_RiverTopRow), PutU8(s, m_RiverBottomRow), PutI32(s, m_RailBlock)});
        },
        [&] { return AllInOrder({in(11), s.Write(m_QuadrantOpen.data(), static_cast<uint32_t>(m_QuadrantOpen.size()))}); },
        [&] { return AllInOrder({in(1), m_Economy.SaveWorld(s), m_IllegalEconomy.SaveWorld(s)}); },
        [&] { return in(2) ? SaveWorldState(s, true) : 0; },
        [&] {
            int ok = in(3);
            const uint32_t n = static_cast<uint32_t>(m_BlocksWide * m_BlocksHigh);
            // Stands in for a grid that does not exist, because the reader expects the full number
            // of bytes for each grid.
            const std::vector<uint8_t> empty(n, 0);
            for (uint8_t* grid : m_HireGrids) ok &= s.Write(grid ? grid : empty.data(), n);
            return ok;
        },
        [&] {
            int ok = AllInOrder({in(5), SaveList(s, m_Civilians, true), SaveList(s, m_Informants, false),
                                 SaveList(s, m_AmbientMovers, false), SaveList(s, m_Editors, false),
                                 SaveList(s, m_HireHoods, false), SaveList(s, m_HirePool, true),
                                 SaveList(s, m_SpreadingEffects, false), SaveList(s, m_Owners, false)});
            return AllInOrder({ok, SaveOfficial(s, m_pMayor)});
        },
        [&] { return AllInOrder({in(22), SaveList(s, m_Judges, false), SaveList(s, m_Attorneys, false)}); },
        [&] { return AllInOrder({in(16), m_WeeklyCases.Save(s)}); },
        [&] {
            // Only what a reader can make again: the queue's sounds end with the week anyway.
            int32_t n = 0;
            // The count must pass the same test as the loop that writes. With ten objects queued
            // and three of them not to be kept, 7 is stored and seven records follow; the plain
            // list count would make the reader look for three more.
            for (CMapObject* o : m_DeleteQueue) n += savedforms::IsQueueCode(o->m_Kind) ? 1 : 0;
            int ok = AllInOrder({in(15), PutI32(s, n)});
            for (CMapObject* o : m_DeleteQueue)
                if (savedforms::IsQueueCode(o->m_Kind)) ok &= AllInOrder({PutU8(s, o->m_Kind), o->SaveWorld(s)});
            ok &= PutI32(s, static_cast<int32_t>(m_BuildingNames.size()));
            for (const CBuildingNameRecord* r : m_BuildingNames) {
                for (const std::string& t : r->m_Texts) ok &= savedforms::PutNameText(s, t);
                ok &= PutI32(s, r->m_Key);
            }
            return ok;
        },
        [&] {
            int ok = in(6);
            // These nine bytes must stay ahead of the first leader, where the loader takes them
            // off before reading him.
            ok &= AllInOrder({PutU8(s, m_PlayerSlot), s.Write(m_GangCodes, 4)});
            for (int i = 0; i < 4; ++i) ok &= PutU8(s, savedforms::IsHumanSlot(*this, i) ? 1 : 0);
            return AllInOrder({ok, static_cast<CGangMember*>(m_Gangs[0])->SaveWorld(s), m_AiEconomies[0].Save(s)});
        },
        [&] { return AllInOrder({in(7), static_cast<CGangMember*>(m_Gangs[1])->SaveWorld(s), m_AiEconomies[1].Save(s)}); },
        [&] { return AllInOrder({in(8), static_cast<CGangMember*>(m_Gangs[2])->SaveWorld(s), m_AiEconomies[2].Save(s)}); },
        [&] { return AllInOrder({in(9), static_cast<CGangMember*>(m_Gangs[3])->SaveWorld(s), m_AiEconomies[3].Save(s)}); },
        [&] { return AllInOrder({in(10), SaveOfficial(s, m_pFbiHead), SaveOfficial(s, m_pPoliceChief)}); },
        [&] {
            int ok = in(13);
            for (int i = 0; i <= m_BlocksWide; ++i) ok &= savedforms::PutStreetName(s, m_VertStreetNames[i]);
            for (int i = 0; i <= m_BlocksHigh; ++i) ok &= savedforms::PutStreetName(s, m_HorzStreetNames[i]);
            return ok;
        },
        [&] {
            return AllInOrder({in(14), savedforms::VehicleKinds(s, m_VehicleKinds, true), m_pTrain->SaveWorld(s),
                               SaveList(s, m_Trams, false), SaveList(s, m_Trucks, false), SaveList(s, m_Cars, false)});
        },
        [&] {
            int ok = AllInOrder({in(4), m_Names.SaveMarks(s)});
            for (const CHoodRecord& h : m_Hoods) ok &= PutU8(s, h.m_Bytes[0]);
            return ok;
        },
        // 4.
        [&] { return AllInOrder({in(12), SaveWorldRefs(s)}); },
    };
    for (const auto& section : sections)
        if (!section()) return 0;
    // 5. Written through a temporary name: an interrupted save leaves the old file whole.
    return file.Save(fileName, 0);
}
