// World files: the chunks the writer makes and their order, loading a world twice giving the
// same world, files the loader refuses before it touches the running city, the table errors,
// the type codes of the object lists and the discard list, and the lock free on every exit.
#include "persistence/world_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "city/saved_forms.h"
#include "datakit/host_fonts.h"
#include "datakit/smacker.h"
#include "host/gdi.h"
#include "host/headless.h"
#include "host/window.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/stream_io.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "shell/display_device.h"
#include "shell/session.h"
#include "shell/shell_globals.h"
#include "weekly/last_week_report.h"
#include "world_file_fixture.h"

namespace {

using namespace mapio;

std::vector<uint8_t> Int32(int32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

/// The world record of a plain map object of a kind, off the map.
std::vector<uint8_t> PlainRecord(uint8_t kind) {
    CMapObject o;
    o.m_Kind = kind;
    CBuffer b;
    o.SaveWorld(b);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    return std::vector<uint8_t>(data, data + size);
}

/// The headless screen of the game's window at 640 x 480, as the session start sets it up.
class HeadlessScreen {
public:
    HeadlessScreen() {
        host::WindowDesc desc;
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
        m_Window = host::createWindow(desc);
        m_Ready = m_Window && m_Device.InitMode(m_Window, 640, 480) && m_Device.SetResolution(640, 480);
        g_pDisplayDevice = &m_Device;
    }
    ~HeadlessScreen() {
        g_pDisplayDevice = nullptr;
        if (m_Window) host::destroyWindow(m_Window);
    }
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;
    /// The back buffer's pixels.
    std::vector<uint8_t> Pixels() {
        host::LockedRect r;
        std::vector<uint8_t> pixels;
        if (m_Device.GetBackBuffer()->lock(nullptr, r) != host::DisplayResult::Ok) return pixels;
        for (int y = 0; y < 480; ++y) pixels.insert(pixels.end(), r.bits + y * r.pitch, r.bits + y * r.pitch + 640);
        m_Device.GetBackBuffer()->unlock();
        return pixels;
    }

    host::headless::Session m_Session;
    host::Window* m_Window = nullptr;
    CDisplayDevice m_Device;
    bool m_Ready = false;
};

TEST_F(WorldFileTest, TheWriterMakesItsChunksInOrderWithTheVersionText) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    CChunkFile f;
    char name[] = "city.wld";
    ASSERT_EQ(f.Load(name, 0), 1);
    std::vector<uint8_t> ids;
    for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next) ids.insert(ids.begin(), c->m_Id);
    const std::vector<uint8_t> expected = {25, 24, 23, 22, 21, 20, 19, 16, 15, 14, 13, 12, 11,
                                           10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0,  18};
    EXPECT_EQ(ids, expected);  // no chunk 17 outside a network game
    ASSERT_EQ(f.SelectChunk(24), 1);
    const CChunk* v = f.GetCurrentChunk();
    ASSERT_EQ(v->m_Size, 24u);
    EXPECT_EQ(v->m_Data[0], 20);
    EXPECT_EQ(std::memcmp(v->m_Data + 4, "V1.0-quellatro-0(E)", 20), 0);
    EXPECT_TRUE(WorldLockFree());

    // A network game's file carries the session's chunk 17 as well.
    CNetSession net(nullptr);
    net.m_bNetworkGame = 1;
    g_pNetSession = &net;
    const bool written = !SaveWorldBytes("net.wld").empty();
    g_pNetSession = nullptr;
    ASSERT_TRUE(written);
    CChunkFile n;
    char netName[] = "net.wld";
    ASSERT_EQ(n.Load(netName, 0), 1);
    EXPECT_EQ(n.SelectChunk(17), 1);
    int count = 0;
    for (CChunk* c = n.GetFirstChunk(); c; c = c->m_Next) ++count;
    EXPECT_EQ(count, 26);
}

TEST_F(WorldFileTest, LoadingTheSameWorldTwiceGivesTheSameWorld) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    ASSERT_EQ(C().LoadWorld("city.wld"), 1);
    EXPECT_TRUE(WorldLockFree());
    const std::vector<uint8_t> first = SaveWorldBytes("first.wld");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(C().LoadWorld("city.wld"), 1);
    EXPECT_EQ(SaveWorldBytes("second.wld"), first) << FirstDifference("first.wld", "second.wld");
    city& c = C();
    ASSERT_NE(c.m_pTrain, nullptr);
    EXPECT_EQ(c.m_pTrain->m_Pos.m_X, c.m_RailBlock * 5 + 2);
    EXPECT_EQ(c.m_Trams.m_Count, 64);
    for (CGangLeader* g : c.m_Gangs) EXPECT_NE(g, nullptr);
    EXPECT_EQ(c.m_pPlayerGang, c.m_Gangs[0]);
    EXPECT_STREQ(c.m_VertStreetNames[40], "Avenue 40");
    ASSERT_EQ(c.m_BuildingNames.size(), 1u);
    EXPECT_EQ(c.m_BuildingNames[0]->m_Texts[0], "Joe's Diner");
    EXPECT_EQ(c.m_GoalAssets, 300000);
    EXPECT_EQ(c.m_WeekLength, 720000u);
    EXPECT_EQ(c.m_DayLength, 12000u);
    // The newest history row was recorded again, not added.
    ASSERT_NE(g_pLastWeekReport, nullptr);
    EXPECT_EQ(g_pLastWeekReport->m_nRows, 1);
}

TEST_F(WorldFileTest, CrimeEventsMadeAfterAWorldLoadTakeIdsAboveTheHighestLoadedOne) {
    MakeGame(5);
    C().m_pFbiHead->CreateCrimeEvent(4)->m_Id = 40;
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    for (int32_t before : {0, 500}) {
        SCOPED_TRACE(before);
        g_CrimeEventIdCounter = before;
        ASSERT_EQ(C().LoadWorld("city.wld"), 1);
        ASSERT_NE(C().FindCrimeEvent(40), nullptr);
        EXPECT_EQ(C().m_pPoliceChief->CreateCrimeEvent(3)->m_Id, 41);
    }

    // The highest id the counter gives: the events after it start again at 0.
    C().FindCrimeEvent(40)->m_Id = INT32_MAX - 1;
    ASSERT_FALSE(SaveWorldBytes("last.wld").empty());
    ASSERT_EQ(C().LoadWorld("last.wld"), 1);
    EXPECT_EQ(C().m_pPoliceChief->CreateCrimeEvent(3)->m_Id, 0);
    EXPECT_EQ(C().m_pPoliceChief->CreateCrimeEvent(3)->m_Id, 1);

    // Ids the counter never gives mark a damaged file.
    C().m_pPoliceChief->CreateCrimeEvent(3)->m_Id = -1;
    ASSERT_FALSE(SaveWorldBytes("none.wld").empty());
    C().m_pPoliceChief->CreateCrimeEvent(3)->m_Id = INT32_MAX;
    ASSERT_FALSE(SaveWorldBytes("past.wld").empty());
    EXPECT_EQ(C().LoadWorld("none.wld"), 0);
    EXPECT_EQ(C().LoadWorld("past.wld"), 0);
}

// A world file's links hold as a saved game's must: a vehicle queued behind itself, wherever it
// is kept, a link naming another kind of object, and two objects of one id, either of which a
// reference could name, are refused.
TEST_F(WorldFileTest, VehiclesLinkedToThemselvesAndObjectsOfOneIdAreRefused) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("good.wld").empty());
    struct Case {
        const char* name;
        std::function<void(city&)> damage;
    };
    const std::vector<Case> cases = {
        {"a tram queued behind itself",
         [](city& c) {
             CVehicle* tram = c.m_Trams.m_Head->m_Element;
             tram->m_pQueueNext = tram;
         }},
        {"a police car queued behind itself",
         [](city& c) {
             CMapPos at = c.m_pPoliceChief->m_Pos;
             CVehicle* car = c.m_pPoliceChief->MakePoliceCar(at);
             c.m_pPoliceChief->m_LooseCars.AddUnique(car);
             car->m_pQueuePrev = car;
         }},
        {"two trams of one id",
         [](city& c) { c.m_Trams.m_Head->m_Next->m_Element->m_Id = c.m_Trams.m_Head->m_Element->m_Id; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(C().LoadWorld("good.wld"), 1);
        ASSERT_NE(C().m_pPoliceChief, nullptr);
        ASSERT_GE(C().m_Trams.m_Count, 2);
        c.damage(C());
        const bool saved = !SaveWorldBytes("bad.wld").empty();
        // The damage goes with the load that follows; until then no walk may meet it.
        for (CVehicle* v : C().m_Trams) v->m_pQueueNext = v->m_pQueuePrev = nullptr;
        for (CVehicle* v : C().m_pPoliceChief->m_LooseCars) v->m_pQueueNext = v->m_pQueuePrev = nullptr;
        ASSERT_TRUE(saved);
        EXPECT_EQ(C().LoadWorld("bad.wld"), 0);
        EXPECT_TRUE(WorldLockFree());
    }
    // A tram's link that names a citizen is damage too.
    ASSERT_EQ(C().LoadWorld("good.wld"), 1);
    CVehicle* a = C().m_Trams.m_Head->m_Element;
    CVehicle* b = C().m_Trams.m_Head->m_Next->m_Element;
    a->m_pQueueNext = b;
    const std::vector<uint8_t> record = BytesWritten([a](CBuffer& s) { return a->SaveWorldRefs(s); });
    const bool linked = !SaveWorldBytes("linked.wld").empty();
    a->m_pQueueNext = nullptr;
    ASSERT_TRUE(linked);
    RelinkWorld(record, b->m_Id, C().m_Civilians.m_Head->m_Element->m_Id);
    EXPECT_EQ(C().LoadWorld("linked.wld"), 1);
    EXPECT_EQ(C().LoadWorld("bad.wld"), 0) << "a tram queued behind a citizen";
    EXPECT_EQ(C().LoadWorld("good.wld"), 1);
}

// So do the other links: what a citizen watches is an entity, a goal's person a person, and a
// gang's goals are its own, counted on it and freed with its tree.
TEST_F(WorldFileTest, ATargetOrGoalLinkOfAnotherKindOrGangIsRefused) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("good.wld").empty());
    struct Link {
        std::vector<uint8_t> record;
        int32_t id = 0, by = 0;
    };
    const auto planned = [](city& c) {
        PlanAGoalAboutTheChief(c);
        return BytesWritten([&c](CBuffer& s) { return c.m_Gangs[1]->m_GoalTree.SaveWorldRefs(s); });
    };
    struct Case {
        const char* name;
        std::function<Link(city&)> link;
    };
    const std::vector<Case> cases = {
        {"a citizen watching a tram",
         [](city& c) {
             CPerson* a = c.m_Civilians.m_Head->m_Element;
             CPerson* b = c.m_Civilians.m_Head->m_Next->m_Element;
             if (!a->IsNear(b)) return Link{};
             a->m_Targets[0] = b;
             a->SetTargetCount(1);
             return Link{BytesWritten([a](CBuffer& s) { return a->SaveWorldRefs(s); }), b->m_Id,
                         c.m_Trams.m_Head->m_Element->m_Id};
         }},
        {"a goal about a tram",
         [&](city& c) {
             return Link{planned(c), c.m_pPoliceChief->m_Id, c.m_Trams.m_Head->m_Element->m_Id};
         }},
        {"gang 1's goals counted on gang 2",
         [&](city& c) {
             return Link{planned(c), c.m_Gangs[1]->m_Id, c.m_Gangs[2]->m_Id};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(C().LoadWorld("good.wld"), 1);
        ASSERT_GE(C().m_Civilians.m_Count, 2);
        const Link l = c.link(C());
        ASSERT_FALSE(l.record.empty()) << "the link was made";
        ASSERT_FALSE(SaveWorldBytes("linked.wld").empty());
        ASSERT_EQ(C().LoadWorld("linked.wld"), 1) << "the links as made load";
        RelinkWorld(l.record, l.id, l.by);
        EXPECT_EQ(C().LoadWorld("bad.wld"), 0);
        EXPECT_TRUE(WorldLockFree());
    }
    EXPECT_EQ(C().LoadWorld("good.wld"), 1);
}

TEST_F(WorldFileTest, TheVersionTextIsNeverCompared) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    auto chunks = Chunks("city.wld");
    chunks[24] = Int32(3);
    for (char ch : std::string("abc")) chunks[24].push_back(uint8_t(ch));
    ASSERT_TRUE(WriteChunks("other.wld", chunks));
    EXPECT_EQ(C().LoadWorld("other.wld"), 1);
    // A length beyond the chunk is a damaged chunk, not a text to skip.
    chunks[24] = Int32(1000);
    ASSERT_TRUE(WriteChunks("long.wld", chunks));
    EXPECT_EQ(C().LoadWorld("long.wld"), 0);
}

TEST_F(WorldFileTest, TheWriterLeavesNoFileForAWorldItCannotWrite) {
    MakeGame(5);
    CTrain* train = C().m_pTrain;
    C().m_pTrain = nullptr;
    EXPECT_EQ(C().SaveWorld("none.wld"), 0);
    C().m_pTrain = train;
    EXPECT_FALSE(host::fileExists("none.wld"));
    // A car of a model no reader takes is written as it is, and the reader refuses the file.
    CCar* car = new CCar;
    C().m_Cars.AddUnique(car);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    EXPECT_EQ(C().LoadWorld("city.wld"), 0);
    EXPECT_TRUE(WorldLockFree());
}

TEST_F(WorldFileTest, TheRankingHoldsAtMostSixAndDropsIdsThatNameNobody) {
    city fresh;
    g_pCity = &fresh;
    CLastWeekReport* report = g_pLastWeekReport;
    g_pLastWeekReport = nullptr;
    CPerson* known = new CPerson;
    known->m_Id = 654321;
    fresh.m_Civilians.AddUnique(known);
    auto pass = [&fresh](int32_t count, std::vector<int32_t> ids) {
        // The civilian's references (no pending source, no targets, no group), then the four
        // gangs' economy managers without a gang.
        std::vector<uint8_t> b(9 + 16, 0);
        Append(b, Int32(count));
        for (int32_t id : ids) Append(b, Int32(id));
        b.resize(b.size() + 24 + 64, 0);  // the election's six references, the tram lines' lists
        CBuffer s;
        s.SetData(b.data(), static_cast<uint32_t>(b.size()));
        return fresh.LoadWorldRefs(s);
    };
    EXPECT_EQ(pass(7, {1, 2, 3, 4, 5, 6, 7}), 0);
    EXPECT_EQ(pass(-1, {}), 0);
    EXPECT_EQ(pass(3, {99, 654321, 98}), 1);
    EXPECT_EQ(fresh.m_ScratchCount, 1);
    EXPECT_EQ(fresh.m_Scratch[0], known);
    EXPECT_EQ(fresh.m_Scratch[1], nullptr);
    g_pLastWeekReport = report;
    g_pCity = m_City.get();
}

TEST_F(WorldFileTest, ACellsTileKindsChooseTheirClasses) {
    // A cell of plain tiles with two buildings, written in its world form.
    auto cellBytes = [] {
        CMapCell cell;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) cell.At(x, y) = x == 1 && y == 2 ? new CBuilding : (x == 2 && y == 1 ? new CBuilding : new CMapTile);
        CBuffer b;
        EXPECT_EQ(cell.Save(b, true), 1);
        uint8_t* data = nullptr;
        uint32_t size = 0;
        b.GetData(&data, &size);
        std::vector<uint8_t> bytes(data, data + size);
        for (CMapTile*& t : cell.m_pTiles) {
            delete t;
            t = nullptr;
        }
        return bytes;
    };
    const std::vector<uint8_t> bytes = cellBytes();
    CMapTile plain;
    CBuffer one;
    plain.SaveWorld(one);
    const uint32_t tileEntry = 9 + one.GetSize();
    constexpr uint32_t kHeader = 17;
    auto load = [](const std::vector<uint8_t>& b, CMapCell& cell) {
        CBuffer s;
        s.SetData(b.data(), static_cast<uint32_t>(b.size()));
        return cell.Load(s, true);
    };
    // Tile 0 (the first stored) takes the kind byte of each case.
    for (uint8_t kind : {11, 14, 200}) {
        std::vector<uint8_t> b = bytes;
        b[kHeader] = kind;
        CMapCell cell;
        EXPECT_EQ(load(b, cell), 0) << int(kind);
        for (CMapTile*& t : cell.m_pTiles) delete t, t = nullptr;
    }
    for (uint8_t kind : {12, 13}) {
        std::vector<uint8_t> b = bytes;
        b[kHeader] = kind;
        CMapCell cell;
        EXPECT_EQ(load(b, cell), 1) << int(kind);
        for (CMapTile*& t : cell.m_pTiles) delete t, t = nullptr;
    }
    // Tile 7 (stored twelfth, the cell writing row by row) with link values 2 and 1 stands
    // for tile 11 of its cell (stored eighth).
    CBuilding building;
    CBuffer big;
    building.SaveWorld(big);
    std::vector<uint8_t> b = bytes;
    const uint32_t at = kHeader + 10 * tileEntry + 9 + big.GetSize();
    ASSERT_EQ(b[at], 3);
    const std::vector<uint8_t> x = Int32(2), y = Int32(1);
    std::copy(x.begin(), x.end(), b.begin() + at + 1);
    std::copy(y.begin(), y.end(), b.begin() + at + 5);
    CMapCell cell;
    ASSERT_EQ(load(b, cell), 1);
    CMapProxy* proxy = dynamic_cast<CMapProxy*>(cell.At(1, 2));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetLinkedBuilding(), cell.At(2, 1));
    // Any other link is damage: outside the cell, at a plain tile or at the proxy itself.
    const std::pair<int32_t, int32_t> damaged[] = {{5, 1}, {2, 5}, {0, 0}, {1, 2}, {-2, 0}};
    for (const auto& [lx, ly] : damaged) {
        SCOPED_TRACE(testing::Message() << lx << ", " << ly);
        std::vector<uint8_t> d = bytes;
        const std::vector<uint8_t> dx = Int32(lx), dy = Int32(ly);
        std::copy(dx.begin(), dx.end(), d.begin() + at + 1);
        std::copy(dy.begin(), dy.end(), d.begin() + at + 5);
        CMapCell bad;
        EXPECT_EQ(load(d, bad), 0);
        for (CMapTile*& t : bad.m_pTiles) delete t, t = nullptr;
    }
    CMapCell kept;
    ASSERT_EQ(load(bytes, kept), 1);
    EXPECT_EQ(dynamic_cast<CMapProxy*>(kept.At(1, 2)), nullptr);
    EXPECT_NE(dynamic_cast<CBuilding*>(kept.At(1, 2)), nullptr);
    for (CMapCell* c : {&cell, &kept})
        for (CMapTile*& t : c->m_pTiles) delete t, t = nullptr;
}

TEST_F(WorldFileTest, AFileWithoutAChunkOrNotUnpackingLeavesTheCityAsItWas) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    for (uint8_t missing : worldfile::kReadOrder) {
        SCOPED_TRACE(int(missing));
        auto chunks = Chunks("city.wld");
        chunks.erase(missing);
        ASSERT_TRUE(WriteChunks("cut.wld", chunks));
        CMapCell** cells = C().m_ppCells;
        const int trams = C().m_Trams.m_Count;
        EXPECT_EQ(C().LoadWorld("cut.wld"), 0);
        EXPECT_EQ(C().m_ppCells, cells);
        EXPECT_EQ(C().m_Trams.m_Count, trams);
        EXPECT_TRUE(WorldLockFree());
    }
    ASSERT_TRUE(datakit::writeFile(m_Install.path() / "junk.wld", std::string("not a world at all")));
    EXPECT_EQ(C().LoadWorld("junk.wld"), 0);
    EXPECT_EQ(C().LoadWorld("nowhere.wld"), 0);
    EXPECT_EQ(C().m_Trams.m_Count, 64);
    EXPECT_TRUE(WorldLockFree());
}

TEST_F(WorldFileTest, AMissingTableEndsTheLoadWithItsMessage) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    struct Case {
        const char* file;
        const char* line;
        const char* text;
    };
    const Case cases[] = {
        {"Data\\Land Value Reductions.txt", "Error in creation of economic table",
         "Sorry..\n\nUnable to start game as I can't access the economic table"},
        {"Data\\economics.txt", "Error in creation of economic table",
         "Sorry..\n\nUnable to start game as I can't access the economic table"},
        {"Data\\illegal economics.txt", "Error in creation of illegal economic table",
         "Sorry..\n\nUnable to start game as I can't access the illegal economics"},
    };
    // The loader's line is drawn in the system font of the installation's fonts folder.
    ASSERT_TRUE(datakit::writeFrontEndFonts(m_Install.path()));
    host::reloadFonts();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        ASSERT_TRUE(datakit::quellatro::writeEconomy(m_Install.path(), datakit::quellatro::defaultEconomy()));
        std::filesystem::remove(datakit::installPath(m_Install.path(), k.file));
        {
            HeadlessScreen screen;
            ASSERT_TRUE(screen.m_Ready);
            ASSERT_EQ(screen.m_Device.FillRect(0, 0, 640, 480, 17), 1);
            host::headless::clearMessageBoxes();
            EXPECT_EQ(C().LoadWorld("city.wld"), 0);
            // The loader's line is the same line drawn alone at the top left.
            const std::vector<uint8_t> drawn = screen.Pixels();
            ASSERT_EQ(screen.m_Device.FillRect(0, 0, 640, 480, 17), 1);
            ASSERT_EQ(screen.m_Device.DrawText(0, 0, k.line), 1);
            EXPECT_TRUE(drawn == screen.Pixels());
            EXPECT_NE(drawn, std::vector<uint8_t>(640 * 480, 17));
            const auto boxes = host::headless::messageBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, k.text);
            EXPECT_EQ(boxes[0].caption, "Error...");
            EXPECT_EQ(boxes[0].icon, host::MessageBoxIcon::Stop);
        }
        EXPECT_TRUE(WorldLockFree());
    }
    std::filesystem::remove_all(m_Install.path() / "Fonts");
    host::reloadFonts();
}

TEST_F(WorldFileTest, ALoadShowsTwoFramesOfTheLoadingVideo) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    ASSERT_TRUE(datakit::writeFile(m_Install.path() / "Video" / "City640.smk",
                                   datakit::smackerBytes(datakit::demoSmackerVideo(640, 480, 12, 1, false))));
    HeadlessScreen screen;
    ASSERT_TRUE(screen.m_Ready);
    // The frames a video has left: each shown one answers 1 while more follow.
    auto framesLeft = [] {
        int n = 0;
        while (n < 100 && PumpLoadingVideo()) ++n;
        return n;
    };
    OpenCityVideo();
    ASSERT_NE(g_pVideoPlayer, nullptr);
    const int whole = framesLeft();
    ASSERT_GT(whole, 2);
    OpenCityVideo();
    EXPECT_EQ(C().LoadWorld("city.wld"), 1);
    EXPECT_EQ(whole - framesLeft(), 2) << "after opening the file and before the gangs";
    CloseCityVideo();
    EXPECT_TRUE(WorldLockFree());
}

TEST_F(WorldFileTest, TheObjectListsTakeOnlyTheirTypeCodes) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    struct Case {
        const char* name;
        uint8_t chunk;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    for (uint8_t code : {0, 15, 17, 26, 25}) {
        std::vector<uint8_t> b = Int32(1);
        b.push_back(code);
        Append(b, PlainRecord(code));
        cases.push_back({"plain person", 5, b});
    }
    // The mixed list comes sixth in chunk 5, after five empty lists.
    for (uint8_t code : {16, 28, 30}) {
        std::vector<uint8_t> b;
        for (int i = 0; i < 5; ++i) Append(b, Int32(0));
        Append(b, Int32(1));
        b.push_back(code);
        Append(b, PlainRecord(code));
        cases.push_back({"mixed list", 5, b});
    }
    for (uint8_t code : {0, 4, 5, 6, 10, 14, 23, 37, 38, 200}) {
        std::vector<uint8_t> b = Int32(1);
        b.push_back(code);
        Append(b, PlainRecord(code));
        Append(b, Int32(0));
        cases.push_back({"discard list", 15, b});
    }
    {
        std::vector<uint8_t> b = Int32(1);
        b.push_back(4);
        b.resize(64, 0);
        cases.push_back({"group type 4", 20, b});
    }
    // Counts far beyond the bytes.
    cases.push_back({"huge plain-person count", 5, Int32(0x7FFFFFFF)});
    cases.push_back({"huge discard count", 15, Int32(0x40000000)});
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " " + std::to_string(k.bytes.size() > 4 ? k.bytes[4 + (k.name[0] == 'm' ? 20 : 0)] : 0));
        auto chunks = Chunks("city.wld");
        chunks[k.chunk] = k.bytes;
        ASSERT_TRUE(WriteChunks("bad.wld", chunks));
        EXPECT_EQ(C().LoadWorld("bad.wld"), 0);
        EXPECT_TRUE(WorldLockFree());
    }
}

TEST_F(WorldFileTest, DiscardedObjectsComeBackOnlyInTheDiscardList) {
    MakeGame(5);
    std::vector<unsigned> codes;
    for (unsigned code = 0; code < 40; ++code) {
        CMapObject* o = worldfile::MakeDiscarded(code);
        EXPECT_EQ(o != nullptr, savedforms::IsQueueCode(code)) << code;
        if (!o) continue;
        codes.push_back(code);
        if (CCar* car = dynamic_cast<CCar*>(o)) car->SetModel(1);
        o->m_Pos = CMapPos(60, 60, 10, 10);
        C().m_DeleteQueue.AddUnique(o);
    }
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    ASSERT_EQ(C().LoadWorld("city.wld"), 1);
    std::vector<unsigned> loaded;
    for (CMapObject* o : C().m_DeleteQueue) {
        loaded.push_back(o->m_Kind);
        for (CMapObject* on = C().GetTile(60, 60)->m_pObjects; on; on = on->m_pNext) EXPECT_NE(on, o) << int(o->m_Kind);
    }
    // The adjustments may add the persons they discard; the file's objects come first.
    ASSERT_GE(loaded.size(), codes.size());
    loaded.resize(codes.size());
    EXPECT_EQ(loaded, codes);
}

}  // namespace
