// The world object's construction from the default data set, its reset to an empty world and
// its destruction (run under the sanitizers: an object two lists hold is freed once).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "city/city.h"
#include "datakit/generator.h"
#include "frontend/front_end.h"
#include "gang/hood.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/shot_impact.h"
#include "map/spreading_effect.h"
#include "map/tile_effect.h"
#include "movement/junction.h"
#include "movement/train.h"
#include "movement/vehicle_kinds.h"
#include "movement/tram.h"
#include "orders/order_ids.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/person_group.h"
#include "screens/face_set.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "tables_fixture.h"
#include "weekly/weekly_cycle.h"

namespace {

// Builds a world object on the heap in a fresh install folder, makes it the global city and checks
// its state after construction, after ResetLists and after destruction. Tests that need the
// default tables write the data set before they build the city, as the constructor reads it; the
// others show what a city holds with no files present. The derived fixture first lays out a whole
// map and then puts objects in the lists, some of them in several lists at once. Emptying or
// deleting that world must free each object one time, which the sanitizers watch while the
// expectations check for null pointers and zero counts.
class CityObjectTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // Relative names such as EventLog.txt are looked up from the current directory, so it has
        // to be the install folder before a city is built.
        host::setCurrentDirectory(m_Install.path().string());
    }
    void TearDown() override {
        if (g_pCity == m_City.get()) g_pCity = nullptr;
        m_City.reset();
        TablesTest::TearDown();
    }
    // Runs the four wanted steps in the generator's own order, not in the order of the set. It has
    // to come before Make, since the constructor reads the tables.
    void WriteDataSet() {
        const std::set<std::string> wanted = {"city_data", "world_tables", "people_tables", "actions_txt"};
        for (const datakit::GeneratorStep& step : datakit::generatorSteps("quellatro"))
            if (wanted.count(step.name)) {
                // A fatal assertion leaves this helper alone; the calling test still goes on to
                // its next line.
                ASSERT_TRUE(step.run(m_Install.path())) << step.name;
            }
    }
    city& Make(host::Window* window = nullptr) {
        // The old city is deleted before the new one is constructed, so two never live side by
        // side. A reference from an earlier Make is dead from here on. The global gets the new
        // city once its constructor has returned.
        m_City.reset();
        m_City = std::make_unique<city>(window);
        g_pCity = m_City.get();
        return *m_City;
    }
    std::unique_ptr<city> m_City;
};

TEST_F(CityObjectTest, ConstructionReadsTheDataSetAndSetsTheFixedTables) {
    WriteDataSet();
    // The log must exist beforehand, or its absence after construction would prove nothing.
    Write("EventLog.txt", std::string("last session\r\n"));
    // Counters left over from an earlier game: the constructor has to bring each back from 7 to 0.
    g_CrimeEventIdCounter = g_PersonGroupIdCounter = g_TeamOrderKeyCounter = g_TileEffectSerial = 7;
    g_OrderIdCounter = 7;
    HallOfFameHighlight = 3;
    city& c = Make();

    EXPECT_FALSE(host::fileExists("EventLog.txt"));
    EXPECT_EQ(g_CrimeEventIdCounter + g_PersonGroupIdCounter + g_TeamOrderKeyCounter + g_TileEffectSerial, 0);
    EXPECT_EQ(g_OrderIdCounter, 0);
    EXPECT_EQ(HallOfFameHighlight, -1);
    for (int g = 0; g < 4; ++g) {
        ASSERT_NE(c.m_MessageLogs[g], nullptr);
        EXPECT_EQ(c.m_MessageLogs[g]->m_GangIndex, g);
    }
    EXPECT_EQ(c.m_pCurrentLog, nullptr);
    ASSERT_NE(c.m_pHeadquartersSprites, nullptr);
    EXPECT_EQ(c.m_pHeadquartersSprites->GetCount(), 39);
    ASSERT_NE(c.m_pOpenWindows, nullptr);
    EXPECT_EQ(c.m_CrimeKinds[0].m_szName, "NOTHING");
    EXPECT_GE(c.m_Combat.m_nHitRowCount, 7);
    EXPECT_GT(c.m_CharGen.m_nCount, 0);
    EXPECT_EQ(c.m_Hoods.size(), 17u);
    EXPECT_GT(c.m_Actions.Lookup(0, 0), -1);

    // One row per vehicle kind, compared byte by byte with the first eleven bytes of the record,
    // so a change to the record's field order or widths fails here as well as a changed value.
    const uint8_t kinds[7][11] = {
        {16, 6, 4, 2, 3, 4, 2, 4, 24, 48, 2},   {16, 6, 4, 2, 4, 4, 3, 4, 24, 48, 2},
        {16, 6, 4, 2, 3, 4, 2, 4, 24, 48, 2},   {16, 12, 10, 12, 3, 3, 2, 4, 24, 48, 1},
        {4, 40, 40, 0, 3, 3, 2, 6, 32, 120, 0}, {2, 0, 0, 0, 4, 4, 3, 7, 48, 120, 0},
        {2, 40, 0, 40, 4, 4, 3, 7, 48, 120, 0},
    };
    for (int k = 0; k < 7; ++k)
        for (int b = 0; b < 11; ++b) EXPECT_EQ(reinterpret_cast<const uint8_t*>(&c.m_VehicleKinds[k])[b], kinds[k][b]) << k << " " << b;

    // Open quarters per street piece; every other entry is closed.
    const std::vector<std::vector<int>> open = {
        {0, 1}, {2, 3}, {0, 2}, {1, 3}, {1}, {3}, {2}, {0}, {0, 1}, {2, 3}, {0, 2},
        {1, 3}, {1}, {3}, {2}, {0}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}, {0, 1, 2}, {0, 1, 2, 3}, {0, 2},
        {1, 3}, {0, 1}, {2, 3}, {0}, {1}, {2}, {3}, {1}, {3}, {0}, {2}};
    // Four entries per piece, at piece x 4 + quarter, for 94 pieces. Piece 16 opens quarters 0, 1
    // and 3, which are entries 64, 65 and 67. The list above covers pieces 0 to 32.
    std::array<uint8_t, 376> expected{};
    for (size_t piece = 0; piece < open.size(); ++piece)
        for (int q : open[piece]) expected[piece * 4 + size_t(q)] = 1;
    // Piece 41 stands apart from the list and is open in all four quarters: entries 164 to 167.
    for (int q = 0; q < 4; ++q) expected[41 * 4 + q] = 1;
    // Open or closed is compared, not the stored number, as a nonzero value of another size also
    // counts as open.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(c.m_QuadrantOpen[i] != 0, expected[i] != 0) << i;
}

TEST_F(CityObjectTest, AFreshCityWithoutFilesHasItsStartState) {
    // No data set is written here, so the tables read from files stay empty while the start values
    // set in code still appear.
    city& c = Make();
    EXPECT_EQ(c.m_Hoods.size(), 0u);
    EXPECT_EQ(c.m_CrimeKinds[0].m_szName, "");
    EXPECT_EQ(c.m_Combat.m_nHitRowCount, 0);
    EXPECT_EQ(c.m_CharGen.m_nCount, 0);
    ASSERT_NE(c.m_pHeadquartersSprites, nullptr);
    EXPECT_EQ(c.m_pHeadquartersSprites->GetCount(), 0);
    EXPECT_EQ(c.m_RailBlock, 0);
    EXPECT_EQ(c.m_RiverRow, 0);
    // The top starts at 40 and the bottom at 0, so the two rows start out crossed.
    EXPECT_EQ(c.m_RiverTopRow, 40);
    EXPECT_EQ(c.m_RiverBottomRow, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.m_TramLinesX[i].m_Coord, 0);
        EXPECT_EQ(c.m_TramLinesY[i].m_Trams[1].m_Count, 0);
    }
    EXPECT_EQ(c.m_WeekLength, 0u);
    EXPECT_EQ(c.m_ScreenRes, 640);
    EXPECT_EQ(c.m_Opponents, 0);
    // Room is reserved ahead, which shows in the capacity; the size may still be zero.
    EXPECT_GE(c.m_MapDrawRecords.capacity(), 200u);
    EXPECT_EQ(c.m_PanelToggle, 1);
    EXPECT_EQ(c.m_AvoidanceOn, 1);
    EXPECT_EQ(c.m_MapDrawFlag, 1);
    EXPECT_EQ(c.m_ComputerAi, 1);
    EXPECT_EQ(c.m_pTrain, nullptr);
    EXPECT_EQ(c.m_pMayor, nullptr);
    // An x of -1 marks a landmark site without a place, since 0 is a real column.
    for (const CMapPos& p : c.m_LandmarkSites) EXPECT_EQ(p.m_X, -1);
    // The map views' work buffers fit the screen.
    EXPECT_EQ(c.m_ScreenBuffer.m_nColumns, (ScreenWidth + 32) / 32);
    EXPECT_EQ(c.m_ScreenBuffer.m_nRows, (ScreenHeight + 32) / 16);
    ASSERT_NE(c.m_ScreenBuffer.m_pAlignedPixels, nullptr);
    // One byte for each pixel of the screen and 16 bytes more.
    EXPECT_EQ(c.m_ScreenBuffer.m_nPixelBytes, uint32_t(ScreenWidth) * ScreenHeight + 16);
}

TEST_F(CityObjectTest, ANullWindowIsReportedOnlyWhileAWindowIsActive) {
    host::headless::Session session;
    // Counts the boxes with this one text, so other messages recorded in the session don't disturb
    // the tests below.
    auto boxes = [] {
        int n = 0;
        for (const host::headless::MessageBoxRecord& r : host::headless::messageBoxes())
            if (r.text == "Invalid HWND.") {
                EXPECT_EQ(r.caption, "city::city");
                ++n;
            }
        return n;
    };
    Make();
    EXPECT_EQ(boxes(), 0) << "no window at all";
    host::WindowDesc desc;
    desc.title = "Quellatro";
    desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return host::defWindowProc(w, m, wp, lp); };
    host::Window* window = host::createWindow(desc);
    ASSERT_NE(window, nullptr);
    // The constructor's check depends on the active window, so the new window has to be active
    // before the next city is built.
    host::headless::injectActivate(true);
    ASSERT_EQ(host::activeWindow(), window);
    host::headless::clearMessageBoxes();
    city& c = Make(window);
    EXPECT_EQ(c.m_hWnd, window);
    EXPECT_EQ(boxes(), 0);
    // This deletes the city behind c. A null argument with another window active is the case that
    // gives the one box.
    city& d = Make(nullptr);
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(d.m_BlocksWide, 40) << "built all the same";
    // The session is a local object, so without this line the city would live on past it until
    // TearDown.
    m_City.reset();
    host::destroyWindow(window);
}

TEST_F(CityObjectTest, ResetOnAFreshCityKeepsTheFixedTables) {
    WriteDataSet();
    city& c = Make();
    // A value away from the start value, so that the 100 below shows the reset has written it.
    c.m_Economy.m_bEconomyLevel = 80;
    // The sizes repeat the city's own tables, 24 x 7 and 150 x 15 bytes, because the copies and
    // the comparisons run over the local arrays' full size.
    uint8_t profiles[24][7], suspicion[150][15];
    std::memcpy(profiles, c.m_AiProfiles, sizeof profiles);
    std::memcpy(suspicion, c.m_BusinessSuspicion, sizeof suspicion);
    c.ResetLists();
    EXPECT_EQ(c.m_Economy.m_bEconomyLevel, 100);
    EXPECT_EQ(std::memcmp(profiles, c.m_AiProfiles, sizeof profiles), 0);
    EXPECT_EQ(c.m_Hoods.size(), 17u);
    EXPECT_EQ(c.m_CrimeKinds[0].m_szName, "NOTHING");
    EXPECT_GE(c.m_Combat.m_nHitRowCount, 7);
    EXPECT_GT(c.m_CharGen.m_nCount, 0);
    EXPECT_EQ(c.m_VehicleKinds[4].m_LoadLimit[0], 40);
    EXPECT_EQ(c.m_DirByStep[5], 7);
    EXPECT_EQ(c.m_EquipmentPrices[0], 3000);
    EXPECT_EQ(std::memcmp(suspicion, c.m_BusinessSuspicion, sizeof suspicion), 0);
}

// A world with something in every list the reset empties.
class FilledWorldTest : public CityObjectTest {
protected:
    // Gives the object back so that it can be placed and added to a list in one expression. The
    // tile at the position must exist first, as SetPosition chains a person onto it.
    template <class T>
    T* Placed(T* o, int x, int y) {
        CMapPos p;
        p.m_X = static_cast<int16_t>(x);
        p.m_Y = static_cast<int16_t>(y);
        o->SetPosition(p);
        return o;
    }
    void Fill(city& c) {
        // The cells come first, then their tiles, then the persons: each step stores into what the
        // step before it made.
        c.CreateCells();
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 160; ++y) {
                // The slot is a reference into the cell, so the assignment below hands the tile to
                // the map. Tile (170, 10) falls in cell (34, 2) at place (0, 0).
                CMapTile*& slot = c.GetCell(x / 5, y / 5)->At(x % 5, y % 5);
                slot = new CMapTile;
                slot->m_X = static_cast<uint8_t>(x);
                slot->m_Y = static_cast<uint8_t>(y);
            }
        // Persons standing east of column 160: the tiles there are detached too.
        c.m_Civilians.AddUnique(Placed(new CPerson, 170, 10));
        c.m_Informants.AddUnique(new CInformant);
        c.m_Editors.AddUnique(new CNewspaperEditor);
        c.m_HireHoods.AddUnique(new CHood);
        c.m_Judges.AddUnique(new CJudge);
        c.m_Attorneys.AddUnique(new CAttorney);
        c.m_AmbientMovers.AddUnique(new CAmbientMover);
        c.m_Owners.AddUnique(new CEntity);
        c.m_ShotImpacts.AddUnique(new CShotImpact);
        c.m_SpreadingEffects.AddUnique(new CSpreadingEffect);
        // A malloc block among objects made with new: it needs free and not delete, and the
        // address sanitizer reports a mismatch.
        c.m_PlainAllocs.AddUnique(std::malloc(32));
        CPersonGroup* group = new CPersonGroup;
        c.m_Groups.AddUnique(group);
        // A member who left his gang stands in the hire pool and the deletion queue at once.
        CHood* leaver = new CHood;
        c.m_HirePool.AddUnique(leaver);
        c.m_HirePool2.AddUnique(leaver);
        c.m_DeleteQueue.AddUnique(leaver);
        c.m_LeavingPersons.AddUnique(new CPerson);
        c.m_ExtraTickPersons.AddUnique(leaver);
        c.m_pPoliceChief = new CPoliceChief;
        // The last tile of the map, so a loop over the tiles that stops early would leave him
        // attached.
        CPoliceman* officer = Placed(new CPoliceman, 199, 159);
        c.m_pPoliceChief->m_Reserve.AddUnique(officer);
        c.m_DeleteQueue.AddUnique(officer);  // a dead officer waiting for the week's end
        c.m_pFbiHead = new CFbiHead;
        c.m_pMayor = new CMayor;
        for (CGangLeader*& g : c.m_Gangs) g = new CGangLeader;
        c.m_pTrain = new CTrain;
        // The tram stands in the general list and on two lines, yet it is a single object to free.
        CTram* tram = new CTram;
        c.m_Trams.AddUnique(tram);
        c.m_TramLinesX[1].m_Trams[0].AddUnique(tram);
        c.m_TramLinesY[2].m_Trams[1].AddUnique(tram);
        c.m_Trucks.AddUnique(new CTruck);
        c.m_Cars.AddUnique(new CCar);
        // Arrays made with new[], 40 x 32 = 1280 bytes each, one byte for each cell of the map.
        for (uint8_t*& grid : c.m_HireGrids) grid = new uint8_t[40 * 32]();
        for (char*& n : c.m_HorzStreetNames) n = new char[8]();
        for (char*& n : c.m_VertStreetNames) n = new char[8]();
        c.m_pScenarioName = new char[4]();
        c.m_pScenarioText = new char[4]();
        c.m_Junctions[0] = new CJunction;
        // The first and the last entry of the 41 x 33 array, index 1352, so a clearing loop that
        // is one short is noticed.
        c.m_Junctions[41 * 33 - 1] = new CJunction;
        c.m_WeeklyCases.m_Cases.AddUnique(new CWeeklyCase);
        // This report hangs on a global and not on the city, but the reset and the destructor have
        // to release it too.
        g_pLastWeekReport = new CLastWeekReport;
        c.m_BuildingNames.push_back(new CBuildingNameRecord);
        c.m_MessageLogs[2]->AddPoliceRaidMessage(leaver);
        c.m_Scratch[0] = leaver;
        c.m_ScratchCount = 1;
        c.m_WeekNumber = 12;
        c.m_bTutorial = 1;
        // Count and array are kept in step, with one move in each.
        c.m_CartTable.m_nCount = 1;
        c.m_CartTable.m_Moves.resize(1);
    }
};

TEST_F(FilledWorldTest, ResetLeavesNoObjectAndFreesEachOnce) {
    city& c = Make();
    Fill(c);
    // Two persons the city does not own, chained on a tile of the far east: the reset takes
    // them off it like every other.
    CPerson first, second;
    Placed(&first, 185, 150);
    Placed(&second, 185, 150);
    // The later arrival goes to the front of the tile's chain and points to the earlier one.
    ASSERT_EQ(second.m_pNext, &first);
    CFaceSet faces(nullptr);
    // The reset reaches the portraits through this global. It is cleared again right afterwards
    // because the set is local to the test.
    g_pFaceSet = &faces;
    c.ResetLists();
    g_pFaceSet = nullptr;

    EXPECT_EQ(c.m_ppCells, nullptr);
    EXPECT_EQ(c.m_Civilians.m_Count + c.m_Informants.m_Count + c.m_Editors.m_Count + c.m_HireHoods.m_Count +
                  c.m_Judges.m_Count + c.m_Attorneys.m_Count + c.m_AmbientMovers.m_Count + c.m_Owners.m_Count +
                  c.m_ShotImpacts.m_Count + c.m_SpreadingEffects.m_Count + c.m_PlainAllocs.m_Count +
                  c.m_Groups.m_Count + c.m_HirePool.m_Count + c.m_HirePool2.m_Count + c.m_DeleteQueue.m_Count +
                  c.m_LeavingPersons.m_Count + c.m_ExtraTickPersons.m_Count + c.m_Trams.m_Count +
                  c.m_Trucks.m_Count + c.m_Cars.m_Count + c.m_TileEffects.m_Count +
                  c.m_TileEffectSources.m_Count,
              0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.m_Gangs[i], nullptr);
        EXPECT_EQ(c.m_HireGrids[i], nullptr);
        EXPECT_EQ(c.m_TramLinesX[i].m_Trams[0].m_Count + c.m_TramLinesY[i].m_Trams[1].m_Count, 0);
        for (const auto& category : c.m_MessageLogs[i]->m_Categories) EXPECT_EQ(category.m_Count, 0);
    }
    EXPECT_EQ(c.m_pPoliceChief, nullptr);
    EXPECT_EQ(c.m_pFbiHead, nullptr);
    EXPECT_EQ(c.m_pMayor, nullptr);
    EXPECT_EQ(c.m_pTrain, nullptr);
    // A fatal check, so a failure stops at the first entry instead of repeating for up to 1353 of
    // them.
    for (CJunction* j : c.m_Junctions) ASSERT_EQ(j, nullptr);
    for (char* n : c.m_HorzStreetNames) ASSERT_EQ(n, nullptr);
    for (char* n : c.m_VertStreetNames) ASSERT_EQ(n, nullptr);
    EXPECT_EQ(c.m_pScenarioName, nullptr);
    EXPECT_EQ(c.m_pScenarioText, nullptr);
    EXPECT_EQ(c.m_WeeklyCases.GetCount(), 0);
    EXPECT_EQ(g_pLastWeekReport, nullptr);
    EXPECT_TRUE(c.m_BuildingNames.empty());
    EXPECT_EQ(c.m_Scratch[0], nullptr);
    EXPECT_EQ(c.m_ScratchCount, 0);
    EXPECT_EQ(c.m_WeekNumber, 0);
    EXPECT_EQ(c.m_bTutorial, 0);
    EXPECT_EQ(c.m_CartTable.m_nCount, 0);
    EXPECT_EQ(faces.m_nPortraitFrees, 1);
    EXPECT_EQ(c.FindObjectById(0), nullptr);
    // The link between the two persons is cut, not just the tile's pointer to the first in the
    // chain.
    EXPECT_EQ(second.m_pNext, nullptr);
}

TEST_F(FilledWorldTest, TheDestructorEmptiesAFilledWorld) {
    city& c = Make();
    Fill(c);
    m_City.reset();  // the sanitizers see any object freed twice or left behind
    // The destructor clears the global report just as ResetLists does.
    EXPECT_EQ(g_pLastWeekReport, nullptr);
}

}  // namespace
