// Saved games: the whole world in the chunks of one chunk file, written and read in a fixed
// order, with the references between objects in a pass of their own (chunk 12) that runs once
// every object exists. The file comes from outside: every count is checked against the bytes
// left, and every type code against the classes its list may hold.
#include <cstdlib>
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
#include "frontend/game_setup.h"
#include "gang/hood.h"
#include "host/files.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/map_cell.h"
#include "map/shot_impact.h"
#include "map/spreading_effect.h"
#include "map/stream_io.h"
#include "map/tile_effect.h"
#include "movement/junction.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "people/person_group.h"
#include "people/action.h"
#include "shell/app_state.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "host/sync.h"

using namespace mapio;
using savedforms::BytesLeft;
using savedforms::MakeObjectOfCode;
using namespace savedforms;

const char kSavedGameVersion[] = "V1.0-quellatro-0(E)";

namespace {

constexpr uint32_t kGoalSize = 40;
// The longest street name the name lists hold.
constexpr uint32_t kStreetNameMax = 31;
static_assert(kStreetPieceCount * 4 == 376, "the saved quadrant table is 376 bytes");

/// Chunks in the order a save creates them (each goes to the front of the file).
constexpr uint8_t kCreateOrder[] = {18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25};

/// Counted lists: the count, then each object, optionally preceded by its kind byte.
template <class T>
int SaveList(CBuffer& s, CList<T>& list, bool codes) {
    int ok = PutI32(s, list.m_Count);
    for (T* o : list) {
        if (codes) ok &= PutU8(s, o->m_Kind);
        ok &= o->Save(s);
    }
    return ok;
}

/// What reading a list ran into: a fault that stops the load at once, or short reads.
struct ListResult {
    int ok = 1;
    bool fatal = false;
};

/// Reads a counted list. `make` gives the object for a type code (without codes, for 0), null
/// when the list does not take it; every object takes at least one byte.
template <class T, class Make>
ListResult LoadList(CBuffer& s, CList<T>& list, bool codes, Make make) {
    ListResult r;
    int32_t n = 0;
    if (!GetI32(s, n) || n < 0 || uint64_t(n) > BytesLeft(s)) {
        r.ok = 0;
        r.fatal = n != 0;
        return r;
    }
    for (int32_t i = 0; i < n; ++i) {
        uint8_t code = 0;
        if (codes && !GetU8(s, code)) return {0, true};
        T* o = make(code);
        if (!o) return {0, true};
        r.ok &= savedforms::LoadKeepingKind(*o, s);
        list.AddUnique(o);
    }
    return r;
}

/// An object of a type code when it is one of the codes listed and of class T.
template <class T>
auto MakeOf(std::initializer_list<unsigned> accepted) {
    std::vector<unsigned> codes(accepted);
    return [codes](uint8_t code) -> T* {
        for (unsigned c : codes)
            if (c == code) {
                CMapObject* o = MakeObjectOfCode(code);
                if (T* t = dynamic_cast<T*>(o)) return t;
                delete o;
                return nullptr;
            }
        return nullptr;
    };
}

template <class T>
auto MakeNew() {
    return [](uint8_t) -> T* { return new T; };
}

}  // namespace

namespace savedforms {

/// Codes the deletion queue accepts (the table of the saved game); others make the load fail.
bool IsQueueCode(unsigned code) {
    switch (code) {
        case 0: case 4: case 5: case 6: case 10: case 14: case 23: return false;
        default: return code <= 36;
    }
}

int PutCityText(CBuffer& s, const char* text) {
    if (!text) return PutU8(s, 0);
    const uint32_t n = static_cast<uint32_t>(std::strlen(text)) + 1;
    return AllInOrder({PutU8(s, 1), PutU32(s, n), s.Write(text, n)});
}

int GetCityText(CBuffer& s, char*& text) {
    delete[] text;
    text = nullptr;
    uint8_t present = 0;
    uint32_t n = 0;
    if (!GetU8(s, present)) return 0;
    if (present == 0) return 1;
    if (present != 1 || !GetU32(s, n) || n == 0 || n > BytesLeft(s)) return 0;
    text = new char[n];
    const int ok = s.Read(text, n);
    text[n - 1] = '\0';
    return ok;
}

int PutStreetName(CBuffer& s, const char* name) {
    const uint32_t n = name ? static_cast<uint32_t>(std::strlen(name)) : 0;
    if (n > 255) return 0;
    return AllInOrder({PutU8(s, static_cast<uint8_t>(n)), n ? s.Write(name, n) : 1});
}

/// A name longer than the lists' records fails the load.
int GetStreetName(CBuffer& s, char*& name) {
    delete[] name;
    name = new char[kStreetNameMax + 1]();
    uint8_t n = 0;
    if (!GetU8(s, n) || n > kStreetNameMax) return 0;
    return n ? s.Read(name, n) : 1;
}

/// A building-name text: length byte with the NUL, then the bytes.
int PutNameText(CBuffer& s, const std::string& text) {
    const uint32_t n = static_cast<uint32_t>(text.size()) + 1;
    if (n > 255) return 0;
    return AllInOrder({PutU8(s, static_cast<uint8_t>(n)), s.Write(text.c_str(), n)});
}

int GetNameText(CBuffer& s, std::string& text) {
    uint8_t n = 0;
    char bytes[256];
    if (!GetU8(s, n) || !s.Read(bytes, n)) return 0;
    text.assign(bytes, n ? std::strlen(std::string(bytes, n).c_str()) : 0);
    return 1;
}

int VehicleKinds(CBuffer& s, CVehicleKindRecord (&kinds)[7], bool save) {
    int ok = 1;
    for (CVehicleKindRecord& k : kinds) {
        uint8_t b[11] = {k.m_Headings,   k.m_LoadLimit[0], k.m_LoadLimit[1],  k.m_CrateLimit,
                         k.m_TopSpeed,   k.m_TramwayTopSpeed, k.m_Byte6,    k.m_AngleShift,
                         k.m_Bytes8To10[0], k.m_Bytes8To10[1], k.m_Bytes8To10[2]};
        if (save) {
            ok &= s.Write(b, 11);
            continue;
        }
        if (!s.Read(b, 11)) {
            ok = 0;
            continue;
        }
        k.m_Headings = b[0];
        k.m_LoadLimit[0] = b[1];
        k.m_LoadLimit[1] = b[2];
        k.m_CrateLimit = b[3];
        k.m_TopSpeed = b[4];
        k.m_TramwayTopSpeed = b[5];
        k.m_Byte6 = b[6];
        k.m_AngleShift = b[7];
        for (int i = 0; i < 3; ++i) k.m_Bytes8To10[i] = b[8 + i];
    }
    return ok;
}

bool IsHumanSlot(const city& c, int g) {
    if (g_pNetSession && g_pNetSession->IsNetworkGame()) return g_pNetSession->IsHumanGang(g) != 0;
    return g == c.m_PlayerSlot;
}

void CopyText(char*& to, const char* from) {
    std::free(to);
    to = nullptr;
    if (!from) return;
    const size_t n = std::strlen(from) + 1;
    to = static_cast<char*>(std::malloc(n));
    if (to) std::memcpy(to, from, n);
}

/// The game-goal record's ten words.
void WriteGoal(const city& c, uint8_t (&b)[kGoalSize]) {
    std::memset(b, 0, kGoalSize);
    auto put = [&b](int word, int32_t v) {
        for (int i = 0; i < 4; ++i) b[word * 4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    b[0] = c.m_GoalType;
    put(1, c.m_GoalBlocks);
    put(2, c.m_GoalAssets);
    put(3, c.m_GoalWeeks);
    put(4, c.m_ScreenRes);
    b[20] = c.m_GoalEconomy;
    b[21] = c.m_Opponents;
    put(6, c.m_StartCash);
    put(7, c.m_StartGangSize);
    put(8, c.m_StartTerritory);
    put(9, c.m_GoalWord9);
}

void ReadGoal(city& c, const uint8_t (&b)[kGoalSize]) {
    auto get = [&b](int word) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(b[word * 4 + i]) << (8 * i);
        return static_cast<int32_t>(v);
    };
    c.m_GoalType = b[0];
    c.m_GoalBlocks = get(1);
    c.m_GoalAssets = get(2);
    c.m_GoalWeeks = get(3);
    c.m_ScreenRes = get(4);
    c.m_GoalEconomy = b[20];
    c.m_Opponents = b[21];
    c.m_StartCash = get(6);
    c.m_StartGangSize = get(7);
    c.m_StartTerritory = get(8);
    c.m_GoalWord9 = get(9);
}

}  // namespace savedforms

namespace {

/// Tram riders are not saved, so a loaded tram never puts anybody off: a person riding one
/// gets out where it stands. A ride nested in another step lost its vehicle with the
/// references the save does not hold, and ends.
void EndStrandedRides(CPerson* p) {
    CActionQueue* q = p ? p->Steps() : nullptr;
    if (!q) return;
    CAction* front = q->Front();
    if (front && front->m_Kind == GOAL_VEHICLE && front->m_Data.m_Vehicle.m_Phase == 2 &&
        dynamic_cast<CTram*>(front->m_Data.m_Vehicle.m_pVehicle))
        p->React(nullptr, 6);
    for (CAction* a = q->Front(); a; a = a->m_pNext) {
        if (a->m_Kind != GOAL_TAIL || !a->m_Data.m_Tail.m_pSubQueue) continue;
        CActionQueue* sub = a->m_Data.m_Tail.m_pSubQueue;
        for (CAction* n = sub->Front(); n;) {
            CAction* next = n->m_pNext;
            if (n->m_Kind == GOAL_VEHICLE && !n->m_Data.m_Vehicle.m_pVehicle && sub->Remove(n)) delete n;
            n = next;
        }
    }
}

template <class T>
void EndStrandedRides(CList<T>& list) {
    for (T* p : list) EndStrandedRides(static_cast<CPerson*>(p));
}

}  // namespace

// --- Saving ---

int city::Save(const char* fileName) {
    host::CriticalSectionLock hold(WorldLock);
    // A game in play has its map, its train and its four gangs.
    if (!fileName || !m_ppCells || !m_pTrain) return 0;
    for (CGangLeader* g : m_Gangs)
        if (!g) return 0;
    ResolveReferences();

    CChunkFile file;
    for (uint8_t id : kCreateOrder) file.AddChunk(id);
    CBuffer& s = file;
    auto in = [&file](uint8_t id) { return file.SelectChunk(id); };

    // Each section in the order of the chunk table; a failed one ends the save.
    const std::vector<std::function<int()>> sections = {
        [&] { return AllInOrder({in(24), PutU32(s, sizeof kSavedGameVersion), s.Write(kSavedGameVersion, sizeof kSavedGameVersion)}); },
        [&] {
            uint8_t goal[kGoalSize];
            WriteGoal(*this, goal);
            return AllInOrder({in(25), s.Write(goal, kGoalSize), PutCityText(s, m_pScenarioName), PutCityText(s, m_pScenarioText)});
        },
        [&] { return AllInOrder({in(23), m_Election.Save(s)}); },
        [&] {
            int ok = AllInOrder({in(21), m_CondTrees.Save(s)});
            if (ok && g_pNetSession && g_pNetSession->IsNetworkGame()) ok &= g_pNetSession->WriteSessionChunk(&file);
            return ok;
        },
        [&] {
            int ok = AllInOrder({in(20), PutI32(s, m_Groups.m_Count)});
            for (CPersonGroup* g : m_Groups) ok &= SavePersonGroup(s, *g);
            return ok;
        },
        [&] {
            int ok = AllInOrder({in(19), PutI32(s, m_TileEffectSources.m_Count)});
            for (CTileEffectSource* src : m_TileEffectSources) ok &= src->Save(s);
            return AllInOrder({ok, SaveList(s, m_TileEffects, false), SaveList(s, m_ShotImpacts, false)});
        },
        [&] { return AllInOrder({in(18), g_pLastWeekReport ? g_pLastWeekReport->Save(s) : 0}); },
        [&] {
            int ok = in(0);
            for (const CRiverCourse& r : m_RiverCourse)
                ok &= AllInOrder({PutU32(s, r.m_Word), PutU8(s, static_cast<uint8_t>(r.m_Offset)), PutU8(s, 0), PutU16(s, 0)});
            return AllInOrder({ok, PutU8(s, m_RiverTopRow), PutU8(s, m_RiverBottomRow), PutI32(s, m_RailBlock)});
        },
        [&] { return AllInOrder({in(11), s.Write(m_QuadrantOpen.data(), static_cast<uint32_t>(m_QuadrantOpen.size()))}); },
        [&] { return AllInOrder({in(1), m_Economy.Save(s), m_IllegalEconomy.Save(s)}); },
        // The tick counters pace the groups' steps and the list passes: a loaded game goes on
        // at the same point of both.
        [&] { return in(2) ? AllInOrder({SaveWorldState(s), PutU8(s, m_Turn), PutU8(s, static_cast<uint8_t>(m_bListTick))}) : 0; },
        [&] {
            int ok = in(3);
            const uint32_t n = static_cast<uint32_t>(m_BlocksWide * m_BlocksHigh);
            const std::vector<uint8_t> empty(n, 0);
            for (uint8_t* grid : m_HireGrids) ok &= s.Write(grid ? grid : empty.data(), n);
            return ok;
        },
        [&] {
            int ok = AllInOrder({in(5), SaveList(s, m_Civilians, true), SaveList(s, m_Informants, false),
                                 SaveList(s, m_AmbientMovers, false), SaveList(s, m_Editors, false),
                                 SaveList(s, m_HireHoods, false), SaveList(s, m_HirePool, true),
                                 SaveList(s, m_HirePool2, true), SaveList(s, m_SpreadingEffects, false),
                                 SaveList(s, m_Owners, false), PutI32(s, m_pMayor ? 1 : 0)});
            if (m_pMayor) ok &= m_pMayor->Save(s);
            // The sentenced members after the mayor: their crime events name them until the
            // case closes, so they must come back with the game.
            return AllInOrder({ok, SaveList(s, m_Prisoners, true)});
        },
        [&] { return AllInOrder({in(22), SaveList(s, m_Judges, false), SaveList(s, m_Attorneys, false)}); },
        [&] { return AllInOrder({in(16), m_WeeklyCases.Save(s)}); },
        [&] {
            // Only what a load can make again goes into the file: the queue's sounds and
            // effects end with the week anyway.
            int32_t n = 0;
            for (CMapObject* o : m_DeleteQueue) n += IsQueueCode(o->m_Kind) ? 1 : 0;
            int ok = AllInOrder({in(15), PutI32(s, n)});
            for (CMapObject* o : m_DeleteQueue)
                if (IsQueueCode(o->m_Kind)) ok &= AllInOrder({PutU8(s, o->m_Kind), o->Save(s)});
            ok &= PutI32(s, static_cast<int32_t>(m_BuildingNames.size()));
            for (const CBuildingNameRecord* r : m_BuildingNames) {
                for (const std::string& t : r->m_Texts) ok &= PutNameText(s, t);
                ok &= PutI32(s, r->m_Key);
            }
            return ok;
        },
        [&] { return SaveGangChunk(file, 0); },
        [&] { return SaveGangChunk(file, 1); },
        [&] { return SaveGangChunk(file, 2); },
        [&] {
            return AllInOrder({SaveGangChunk(file, 3),
                               m_pCurrentLog ? m_pCurrentLog->Save(s) : PutU32(s, 0)});
        },
        [&] {
            int ok = AllInOrder({in(10), PutI32(s, m_pFbiHead ? 1 : 0)});
            if (m_pFbiHead) ok &= savedforms::SaveOfficial(s, *m_pFbiHead);
            ok &= PutI32(s, m_pPoliceChief ? 1 : 0);
            if (m_pPoliceChief) ok &= savedforms::SaveOfficial(s, *m_pPoliceChief);
            return ok;
        },
        [&] {
            int ok = in(13);
            for (int i = 0; i <= m_BlocksWide; ++i) ok &= PutStreetName(s, m_VertStreetNames[i]);
            for (int i = 0; i <= m_BlocksHigh; ++i) ok &= PutStreetName(s, m_HorzStreetNames[i]);
            return ok;
        },
        [&] {
            return AllInOrder({in(14), VehicleKinds(s, m_VehicleKinds, true), m_pTrain->Save(s),
                               SaveList(s, m_Trams, false), SaveList(s, m_Trucks, false), SaveList(s, m_Cars, false)});
        },
        [&] {
            int ok = AllInOrder({in(4), m_Names.SaveMarks(s)});
            for (const CHoodRecord& h : m_Hoods) ok &= PutU8(s, h.m_Bytes[0]);
            return ok;
        },
        [&] { return AllInOrder({in(12), SaveRefs(s)}); },
    };
    for (const auto& section : sections)
        if (!section()) return 0;
    // A save killed mid-write left its temporary file in the folder; it goes with the next save.
    const std::string name(fileName);
    const size_t cut = name.find_last_of("\\/");
    host::removeStaleTemporaries(cut == std::string::npos ? std::string(".") : name.substr(0, cut));
    return file.Save(fileName, 0);
}

int city::SaveGangChunk(CChunkFile& file, int g) {
    CBuffer& s = file;
    int ok = file.SelectChunk(static_cast<uint8_t>(6 + g));
    if (g == 0) {
        ok &= AllInOrder({PutU8(s, m_PlayerSlot), s.Write(m_GangCodes, 4)});
        for (int i = 0; i < 4; ++i) ok &= PutU8(s, IsHumanSlot(*this, i) ? 1 : 0);
    }
    return AllInOrder({ok, m_Gangs[g]->Save(s), m_AiEconomies[g].Save(s)});
}

int city::SaveWorldState(CBuffer& s, bool world) {
    int ok = AllInOrder({PutU32(s, GameRandomState()), PutU32(s, m_InitialSeed), PutI32(s, m_BlocksWide),
                         PutI32(s, m_BlocksHigh), PutI32(s, m_NextObjectId), PutI32(s, m_FaceSeed), PutU8(s, m_TickStep),
                         PutU8(s, m_SpeedLatch), PutU32(s, m_GameClock), PutU32(s, m_WeekStartClock),
                         s.Write(m_GangActive, 4), PutI32(s, m_ComputerAi), PutI32(s, m_WeekNumber),
                         PutI32(s, m_InformantWait), PutI32(s, m_InformantsOwed)});
    for (int32_t p : m_PowerPercent) ok &= PutI32(s, p);
    for (int i = 0; i < 4; ++i) ok &= AllInOrder({PutI32(s, m_TramLinesX[i].m_Coord), PutI32(s, m_TramLinesY[i].m_Coord)});
    for (const CMapPos& p : m_CivicSites) ok &= PutPos(s, p);
    for (const CMapPos& p : m_LandmarkSites) ok &= PutPos(s, p);
    if (!ok) return 0;
    for (CJunction* j : m_Junctions) {
        ok &= PutI32(s, j ? 1 : 0);
        if (j) ok &= j->Save(&s);
        if (!ok) return 0;
    }
    for (int y = 0; y < m_BlocksHigh; ++y)
        for (int x = 0; x < m_BlocksWide; ++x) ok &= GetCell(x, y)->Save(s, world);
    return AllInOrder({ok, m_CartTable.Save(s)});
}

int city::SaveRefs(CBuffer& s) {
    int ok = 1;
    // 1.
    ForEachCell([&](CMapCell& cell) { ok &= cell.SaveTileRefs(s); });
    // 2.
    auto refs = [&](auto& list) {
        for (auto* o : list) ok &= o->SaveRefs(s);
    };
    refs(m_Civilians), refs(m_Informants), refs(m_AmbientMovers), refs(m_Owners), refs(m_Judges);
    refs(m_Attorneys), refs(m_Editors), refs(m_HireHoods), refs(m_HirePool), refs(m_HirePool2);
    refs(m_Prisoners);
    for (CMapObject* o : m_DeleteQueue)
        if (IsQueueCode(o->m_Kind) && o->m_Kind >= 15) ok &= o->SaveRefs(s);
    // 3.
    for (int g = 0; g < 4; ++g)
        ok &= AllInOrder({m_Gangs[g]->SaveRefs(s), m_AiEconomies[g].SaveRefs(s)});
    // 4.
    if (m_pFbiHead) ok &= savedforms::SaveOfficialRefs(s, *m_pFbiHead);
    if (m_pPoliceChief) ok &= savedforms::SaveOfficialRefs(s, *m_pPoliceChief);
    if (m_pMayor) ok &= m_pMayor->SaveRefs(s);
    ok &= m_pTrain->SaveRefs(s);
    refs(m_Trams), refs(m_Trucks), refs(m_Cars);
    // 5.
    if (g_pLastWeekReport) ok &= g_pLastWeekReport->SaveRefs(s);
    // 6.
    const int scratch = m_ScratchCount < 0 ? 0 : (m_ScratchCount > 6 ? 6 : m_ScratchCount);
    ok &= PutI32(s, scratch);
    for (int i = 0; i < scratch; ++i) ok &= PutI32(s, m_Scratch[i] ? m_Scratch[i]->m_Id : -1);
    // 7.
    refs(m_Groups), refs(m_SpreadingEffects);
    ok &= m_Election.SaveRefs(s);
    // 8.
    for (CJunction* j : m_Junctions)
        if (j) ok &= j->SaveRefs(&s);
    // 9.
    for (int i = 0; i < 4; ++i)
        for (CTramLine* line : {&m_TramLinesX[i], &m_TramLinesY[i]})
            for (CList<CTram>& trams : line->m_Trams) {
                ok &= PutI32(s, trams.m_Count);
                for (CTram* t : trams) ok &= PutI32(s, t->m_Id);
            }
    return ok;
}

// --- Loading ---

int city::Load(const char* fileName) {
    SessionTrace("city::Load %s", fileName ? fileName : "");
    host::CriticalSectionLock hold(WorldLock);
    if (!fileName) return 0;
    CChunkFile file;
    std::string name(fileName);
    if (!file.Load(name.data(), 0)) return 0;
    return LoadChunks(file);
}

int city::LoadChunks(CChunkFile& file) {
    host::CriticalSectionLock hold(WorldLock);
    m_WeekLength = 720000;
    m_DayLength = 12000;
    g_HourLength = 500;
    g_HoursPerWeekUnit = 24;
    if (m_ppCells) ResolveReferences();
    ResetLists();

    CLoadedIds ids;
    CBuffer& s = file;
    int ok = 1;
    // A chunk that must be there; without one of these the load stops.
    auto need = [&file](uint8_t id) {
        if (!file.SelectChunk(id)) return false;
        file.Seek(0);
        return true;
    };
    // Any other chunk: missing, the load runs on and fails at the end.
    auto in = [&file, &ok](uint8_t id) {
        if (file.SelectChunk(id)) {
            file.Seek(0);
            return true;
        }
        ok = 0;
        return false;
    };
    auto list = [&ok](ListResult r) {
        ok &= r.ok;
        return !r.fatal;
    };

    // 24: the version text is not compared.
    in(24);
    // 25.
    if (in(25)) {
        uint8_t goal[kGoalSize] = {};
        if (s.Read(goal, kGoalSize)) ReadGoal(*this, goal);
        else ok = 0;
        ok &= AllInOrder({GetCityText(s, m_pScenarioName), GetCityText(s, m_pScenarioText)});
    }
    // 0.
    if (!need(0)) return 0;
    for (CRiverCourse& r : m_RiverCourse) {
        uint8_t offset = 0, pad[3];
        ok &= AllInOrder({GetU32(s, r.m_Word), GetU8(s, offset), s.Read(pad, 3)});
        r.m_Offset = static_cast<int8_t>(offset);
    }
    ok &= AllInOrder({GetU8(s, m_RiverTopRow), GetU8(s, m_RiverBottomRow), GetI32(s, m_RailBlock)});
    if (!savedforms::RiverAndRailHold(*this)) return 0;
    m_RiverRow = m_RiverTopRow / 5;
    // 11.
    if (!need(11)) return 0;
    ok &= s.Read(m_QuadrantOpen.data(), static_cast<uint32_t>(m_QuadrantOpen.size()));
    // 1.
    if (!need(1)) return 0;
    ok &= AllInOrder({m_Economy.Load(s), m_IllegalEconomy.Load(s)});
    // 2.
    uint32_t seed = 0;
    int32_t nextId = 0;
    if (in(2)) {
        const int state = LoadWorldState(s, seed, nextId);
        // Counters the game would overflow stop the load before any object counts on them.
        if (state < 0 || !savedforms::CountersHold(*this, nextId)) return 0;
        // The two tick counters this game writes after the CART table; a chunk that ends with the
        // table, as saves without them do, starts them afresh.
        uint8_t listTick = 0;
        m_Turn = 0;
        if (BytesLeft(s) > 0) ok &= AllInOrder({GetU8(s, m_Turn), GetU8(s, listTick)});
        ok &= state;
        m_bListTick = listTick & 1;
    }
    if (!m_ppCells) return 0;
    // 23.
    if (in(23) && !m_Election.Load(s)) return 0;
    // 21.
    if (in(21) && !m_CondTrees.Load(s)) return 0;
    // 18.
    if (!need(18)) return 0;
    g_pLastWeekReport = new CLastWeekReport;
    if (!g_pLastWeekReport->Load(s)) return 0;
    // 20.
    if (!need(20)) return 0;
    {
        int32_t n = 0;
        if (!GetI32(s, n) || n < 0 || uint64_t(n) > BytesLeft(s)) return 0;
        for (int32_t i = 0; i < n; ++i) {
            CPersonGroup* g = LoadPersonGroup(s);
            if (!g) return 0;
            m_Groups.AddUnique(g);
        }
    }
    // 3.
    if (in(3)) {
        const uint32_t n = static_cast<uint32_t>(m_BlocksWide * m_BlocksHigh);
        for (uint8_t*& grid : m_HireGrids) {
            if (!grid) grid = new uint8_t[n]();
            ok &= s.Read(grid, n);
        }
    } else {
        for (uint8_t*& grid : m_HireGrids)
            if (!grid) grid = new uint8_t[size_t(m_BlocksWide * m_BlocksHigh)]();
    }
    // 19.
    if (in(19)) {
        int32_t n = 0;
        if (GetI32(s, n) && n >= 0 && uint64_t(n) <= BytesLeft(s)) {
            for (int32_t i = 0; i < n; ++i) {
                CTileEffectSource* src = new CTileEffectSource;
                ok &= src->Load(s);
                m_TileEffectSources.AddUnique(src);
            }
        } else {
            ok = 0;
        }
        if (!list(LoadList(s, m_TileEffects, false, [](uint8_t) { return new CTileEffect; })) ||
            !list(LoadList(s, m_ShotImpacts, false, [](uint8_t) { return new CShotImpact; })))
            return 0;
    }
    // 5.
    if (in(5)) {
        if (!list(LoadList(s, m_Civilians, true, MakeOf<CPerson>({16, 24}))) ||
            !list(LoadList(s, m_Informants, false, MakeNew<CInformant>())) ||
            !list(LoadList(s, m_AmbientMovers, false, MakeNew<CAmbientMover>())) ||
            !list(LoadList(s, m_Editors, false, MakeNew<CNewspaperEditor>())) ||
            !list(LoadList(s, m_HireHoods, false, MakeNew<CHood>())) ||
            !list(LoadList(s, m_HirePool, true, MakeOf<CGangMember>({26, 27, 29}))))
            return 0;
        // The second pool does not own its members: each is the first pool's member of its id,
        // or joins the first pool.
        CList<CGangMember> second;
        if (!list(LoadList(s, second, true, MakeOf<CGangMember>({26, 27, 29})))) {
            second.DeleteAll();
            return 0;
        }
        for (CGangMember* m : second) {
            CGangMember* same = nullptr;
            for (CGangMember* p : m_HirePool)
                if (p->m_Id == m->m_Id) same = p;
            if (same) {
                m->RemoveFromTile();
                delete m;
            } else {
                m_HirePool.AddUnique(m);
                same = m;
            }
            m_HirePool2.AddUnique(same);
        }
        second.Clear();
        if (!list(LoadList(s, m_SpreadingEffects, false, MakeNew<CSpreadingEffect>())) ||
            !list(LoadList(s, m_Owners, false, MakeNew<CEntity>())))
            return 0;
        int32_t mayor = 0;
        ok &= GetI32(s, mayor);
        if (mayor == 1) {
            m_pMayor = new CMayor;
            ok &= savedforms::LoadKeepingKind(*m_pMayor, s);
        } else if (mayor != 0) {
            ok = 0;
        }
        // A sentence holds any member but the gang's leader.
        if (!list(LoadList(s, m_Prisoners, true, MakeOf<CGangMember>({26, 27, 28, 29, 31})))) return 0;
    }
    // 22.
    if (in(22) && (!list(LoadList(s, m_Judges, false, MakeNew<CJudge>())) ||
                   !list(LoadList(s, m_Attorneys, false, MakeNew<CAttorney>()))))
        return 0;
    // 16.
    if (in(16)) ok &= m_WeeklyCases.Load(s);
    // 15: queued objects are not on the map.
    if (in(15)) {
        CList<CMapObject> queued;
        bool read = false;
        {
            // A queued person may share his id with the one who took his place (a citizen who
            // was hired): the lookups find the one in play first, so the queue's ids stand apart.
            CLoadedIds queuedIds;
            read = list(LoadList(s, queued, true, [](uint8_t code) {
                return IsQueueCode(code) ? MakeObjectOfCode(code) : nullptr;
            }));
        }
        for (CMapObject* o : queued) {
            o->RemoveFromTile();
            m_DeleteQueue.AddUnique(o);
        }
        queued.Clear();
        if (!read) return 0;
        int32_t n = 0;
        if (!GetI32(s, n) || n < 0 || uint64_t(n) * 10 > BytesLeft(s)) {
            ok = 0;
            n = 0;
        }
        for (int32_t i = 0; i < n; ++i) {
            CBuildingNameRecord* r = new CBuildingNameRecord;
            for (std::string& t : r->m_Texts) ok &= GetNameText(s, t);
            ok &= GetI32(s, r->m_Key);
            m_BuildingNames.push_back(r);
        }
    }
    // 6 .. 9.
    for (int g = 0; g < 4; ++g) {
        if (!in(static_cast<uint8_t>(6 + g))) continue;
        if (g == 0) {
            uint8_t human[4] = {};
            ok &= AllInOrder({GetU8(s, m_PlayerSlot), s.Read(m_GangCodes, 4), s.Read(human, 4)});
            if (m_PlayerSlot > 3) {
                m_PlayerSlot = 0;
                ok = 0;
            }
            for (int i = 0; i < 4; ++i)
                if (g_pNetSession) g_pNetSession->SetComputerGang(i, human[i] ? 0 : 1);
            // Alone, a gang's code is its colour; the set-up the gangs read it from is the front
            // end's, which knows only the player's.
            if (!(g_pNetSession && g_pNetSession->IsNetworkGame()))
                for (int i = 0; i < 4; ++i) g_GameSetup.m_Players[i].m_Colour = static_cast<uint8_t>(m_GangCodes[i] & 3);
        }
        m_Gangs[g] = new CGangLeader;
        // A leader whose record names another kind would be freed as that kind (a street
        // tile frees its decorations by their kind) while the gang still holds him.
        if (!savedforms::LoadKeepingKind(*m_Gangs[g], s)) return 0;
        m_AiEconomies[g].Reset(m_Gangs[g]);
        ok &= m_AiEconomies[g].Load(s);
        if (g == 3) {
            m_pPlayerGang = m_Gangs[m_PlayerSlot];
            m_pCurrentLog = m_MessageLogs[m_PlayerSlot];
            if (m_pCurrentLog) {
                m_pCurrentLog->Reset();
                ok &= m_pCurrentLog->Load(s);
            }
        }
    }
    // The reference pass reads the four gangs' references in turn: without one of them it would
    // give the next gang the missing one's.
    for (CGangLeader* g : m_Gangs)
        if (!g) return 0;
    if (!savedforms::GangsHold(*this)) return 0;
    // 10.
    if (in(10)) {
        auto official = [&](auto* made) -> decltype(made) {
            int32_t present = 0;
            ok &= GetI32(s, present);
            if (present != 1) {
                ok &= present == 0;
                delete made;
                return nullptr;
            }
            ok &= savedforms::LoadOfficial(s, *made);
            return made;
        };
        m_pFbiHead = official(new CFbiHead);
        m_pPoliceChief = official(new CPoliceChief);
        RestartCrimeEventIds(m_pFbiHead, m_pPoliceChief);
    }
    // 13.
    if (in(13)) {
        for (int i = 0; i <= m_BlocksWide; ++i) ok &= GetStreetName(s, m_VertStreetNames[i]);
        for (int i = 0; i <= m_BlocksHigh; ++i) ok &= GetStreetName(s, m_HorzStreetNames[i]);
    }
    // 14.
    if (in(14)) {
        ok &= VehicleKinds(s, m_VehicleKinds, false);
        m_pTrain = new CTrain;
        ok &= savedforms::LoadKeepingKind(*m_pTrain, s);
        if (!list(LoadList(s, m_Trams, false, MakeNew<CTram>())) || !list(LoadList(s, m_Trucks, false, MakeNew<CTruck>())) ||
            !list(LoadList(s, m_Cars, false, MakeNew<CCar>())))
            return 0;
    }
    // 4.
    if (in(4)) {
        if (!m_Names.LoadMarks(s)) return 0;
        for (CHoodRecord& h : m_Hoods) ok &= GetU8(s, h.m_Bytes[0]);
    }
    // 12. Two objects of one id would leave each reference to either; a loop of vehicle links
    // would hold the junctions that follow them for good.
    if (ids.Repeated() || !in(12) || !LoadRefs(s) || !savedforms::VehicleLinksHold(*this)) return 0;

    EndStrandedRides(m_Civilians), EndStrandedRides(m_Informants), EndStrandedRides(m_Judges);
    EndStrandedRides(m_Attorneys), EndStrandedRides(m_Editors), EndStrandedRides(m_HireHoods);
    EndStrandedRides(m_HirePool);
    for (CGangLeader* g : m_Gangs)
        if (g) {
            EndStrandedRides(g);
            EndStrandedRides(g->m_Members);
        }
    if (m_pPoliceChief) {
        EndStrandedRides(m_pPoliceChief);
        m_pPoliceChief->ForEachStaff([](CPerson* officer) { EndStrandedRides(officer); });
    }
    if (m_pFbiHead) {
        EndStrandedRides(m_pFbiHead);
        m_pFbiHead->ForEachStaff([](CPerson* officer) { EndStrandedRides(officer); });
    }
    if (m_pMayor) EndStrandedRides(m_pMayor);
    // What the constructors of the loaded objects drew does not count: the game goes on
    // with the generator and the ids where the saved game left them.
    GameRandomSeed(seed);
    m_NextObjectId = nextId;

    for (int g = 0; g < 4; ++g) CopyLeaderToSetup(m_Gangs[g], g_GameSetup.m_Players[g]);
    uint8_t goal[kGoalSize];
    WriteGoal(*this, goal);
    ReadGameOptions(goal, g_GameSetup.m_Options);
    CopyText(g_GameSetup.m_pDescription, m_pScenarioText);
    CopyText(g_GameSetup.m_pFileName, m_pScenarioName);
    return ok;
}

int city::LoadWorldState(CBuffer& s, uint32_t& seed, int32_t& nextId, bool world) {
    int32_t wide = 0, high = 0;
    int ok = AllInOrder({GetU32(s, seed), GetU32(s, m_InitialSeed), GetI32(s, wide), GetI32(s, high)});
    // The junction table, the street names and the river records are made for 40 x 32 blocks.
    if (!ok || wide != 40 || high != 32) return -1;
    m_BlocksWide = wide;
    m_BlocksHigh = high;
    GameRandomSeed(seed);
    ok &= AllInOrder({GetI32(s, nextId), GetI32(s, m_FaceSeed), GetU8(s, m_TickStep), GetU8(s, m_SpeedLatch),
                      GetU32(s, m_GameClock), GetU32(s, m_WeekStartClock), s.Read(m_GangActive, 4),
                      GetI32(s, m_ComputerAi), GetI32(s, m_WeekNumber), GetI32(s, m_InformantWait),
                      GetI32(s, m_InformantsOwed)});
    m_NextObjectId = nextId;
    for (int32_t& p : m_PowerPercent) ok &= GetI32(s, p);
    for (int i = 0; i < 4; ++i) ok &= AllInOrder({GetI32(s, m_TramLinesX[i].m_Coord), GetI32(s, m_TramLinesY[i].m_Coord)});
    for (CMapPos& p : m_CivicSites) ok &= GetPos(s, p);
    for (CMapPos& p : m_LandmarkSites) ok &= GetPos(s, p);
    for (CJunction*& j : m_Junctions) {
        int32_t present = 0;
        if (!GetI32(s, present) || (present != 0 && present != 1)) return -1;
        if (!present) continue;
        j = new CJunction;
        ok &= j->Load(&s);
    }
    CreateCells();
    if (!m_ppCells) return -1;
    for (int y = 0; y < m_BlocksHigh; ++y)
        for (int x = 0; x < m_BlocksWide; ++x)
            if (!GetCell(x, y)->Load(s, world)) return -1;
    if (!m_CartTable.Load(s)) return -1;
    return ok;
}

int city::LoadRefs(CBuffer& s) {
    int ok = 1;
    // 1.
    for (int y = 0; y < m_BlocksHigh; ++y)
        for (int x = 0; x < m_BlocksWide; ++x) ok &= GetCell(x, y)->LoadTileRefs(s);
    // 2.
    auto refs = [&](auto& list) {
        for (auto* o : list) ok &= o->LoadRefs(s);
    };
    refs(m_Civilians), refs(m_Informants), refs(m_AmbientMovers), refs(m_Owners), refs(m_Judges);
    refs(m_Attorneys), refs(m_Editors), refs(m_HireHoods), refs(m_HirePool), refs(m_HirePool2);
    refs(m_Prisoners);
    for (CMapObject* o : m_DeleteQueue)
        if (o->m_Kind >= 15) ok &= o->LoadRefs(s);
    // 3.
    for (int g = 0; g < 4; ++g)
        if (m_Gangs[g]) ok &= AllInOrder({m_Gangs[g]->LoadRefs(s), m_AiEconomies[g].LoadRefs(s)});
    // 4.
    if (m_pFbiHead) ok &= savedforms::LoadOfficialRefs(s, *m_pFbiHead);
    if (m_pPoliceChief) ok &= savedforms::LoadOfficialRefs(s, *m_pPoliceChief);
    if (m_pMayor) ok &= m_pMayor->LoadRefs(s);
    if (m_pTrain) ok &= m_pTrain->LoadRefs(s);
    refs(m_Trams), refs(m_Trucks), refs(m_Cars);
    // 5.
    if (g_pLastWeekReport) ok &= g_pLastWeekReport->LoadRefs(s);
    // 6. At most the six places of the list; ids that name nobody are dropped.
    int32_t scratch = 0;
    if (!GetI32(s, scratch) || scratch < 0 || scratch > 6) return 0;
    for (CPerson*& p : m_Scratch) p = nullptr;
    m_ScratchCount = 0;
    for (int32_t i = 0; i < scratch; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        if (CPerson* p = dynamic_cast<CPerson*>(FindObjectById(id))) m_Scratch[m_ScratchCount++] = p;
    }
    // 7.
    refs(m_Groups), refs(m_SpreadingEffects);
    ok &= m_Election.LoadRefs(s);
    // 8.
    for (CJunction* j : m_Junctions)
        if (j) ok &= j->LoadRefs(&s);
    // 9.
    for (int i = 0; i < 4; ++i)
        for (CTramLine* line : {&m_TramLinesX[i], &m_TramLinesY[i]})
            for (CList<CTram>& trams : line->m_Trams) {
                int32_t n = 0;
                if (!GetI32(s, n) || n < 0 || uint64_t(n) * 4 > BytesLeft(s)) return 0;
                for (int32_t k = 0; k < n; ++k) {
                    int32_t id = 0;
                    ok &= GetI32(s, id);
                    if (CTram* t = dynamic_cast<CTram*>(FindObjectById(id))) trams.AddUnique(t);
                }
            }
    return ok;
}
