// Map cells: reset, the lookup, the record, cell types and street layouts, block builders,
// cell operations, weekly redevelopment and decorations.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "datakit/quellatro/economy.h"
#include "foundation/random.h"
#include "economy_fixture.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/premises.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "map/warehouse.h"
#include "weekly/newspaper.h"
#include "map_fixture.h"

namespace {

// Tests how cells of five by five tiles are filled, rebuilt, ruined and saved. Both fixtures fill
// the economy tables and then create cells without tiles; tests that need a complete map call
// MakeMap themselves. SetType lays out an unbuilt cell through the ring, street and building
// builders, ChangeType and the weekly step work on one already built, and the tests read the
// result from the tile slots. The supply of the economy rows is shared by the whole city, so it
// shows whether a building was counted once when built and taken off again when removed.
class CellTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        FillEconomy(*m_City, datakit::quellatro::defaultEconomy());
        m_City->CreateCells();
    }
    CMapCell* Cell(int cx, int cy) { return m_City->GetCell(cx, cy); }
    // Gives -1 for an empty slot as well as for a tile that is no street, because the cast of a
    // null pointer is null too.
    static int Piece(CMapCell* c, int x, int y) {
        CStreetTile* s = dynamic_cast<CStreetTile*>(c->At(x, y));
        return s ? s->m_Piece : -1;
    }
    static bool Full(CMapCell* c) {
        for (CMapTile* t : c->m_pTiles)
            if (!t) return false;
        return true;
    }
};

TEST_F(CellTest, AFreshCellAndTheTileLookup) {
    CMapCell* c = Cell(39, 31);
    // Type 58 marks an unbuilt cell, the state from which SetType accepts a new type.
    EXPECT_EQ(c->m_Type, 58);
    EXPECT_EQ(c->m_District, 1);
    EXPECT_LT(c->m_Look, 4);
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(c->m_GangLevels[g], 2);
        EXPECT_EQ(c->m_OwnedTiles[g], 0);
    }
    EXPECT_EQ(c->m_BuildingCount, 0);
    EXPECT_EQ(c->m_MarkCount, 0);
    for (CMapTile* t : c->m_pTiles) EXPECT_EQ(t, nullptr);
    CMapTile* t = new CMapTile;
    // At gives the slot itself, so the assignment hands the tile to the cell. Cell (39, 31), place
    // (4, 4) is map tile (39 * 5 + 4, 31 * 5 + 4) = (199, 159), the last one of the map.
    c->At(4, 4) = t;
    EXPECT_EQ(m_City->GetTile(199, 159), t);
    EXPECT_EQ(m_City->GetTile(200, 0), nullptr);
    EXPECT_EQ(m_City->GetTile(-1, 5), nullptr);
    EXPECT_EQ(m_City->GetTile(0, 160), nullptr);
}

TEST_F(CellTest, StreetRingsAndCornerPieces) {
    CMapCell* c = Cell(3, 3);
    // The low four bits choose the sides of the ring; 15 lays all of them, with corner pieces 4 to
    // 7 where two sides meet. The nine inner slots stay empty.
    c->BuildStreetRing(15);
    const int expect[5][5] = {{5, 3, 3, 3, 4}, {1, -1, -1, -1, 0}, {1, -1, -1, -1, 0}, {1, -1, -1, -1, 0}, {6, 2, 2, 2, 7}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(Piece(c, x, y), expect[y][x]) << x << "," << y;
    CMapCell* d = Cell(4, 3);
    // Bit 0 alone is the top side. It runs through both corners with the plain piece 3, since no
    // other side meets it there.
    d->BuildStreetRing(1);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Piece(d, x, 0), 3);
    EXPECT_EQ(d->At(0, 1), nullptr);
    CMapCell* e = Cell(5, 3);
    // 16 lays the four corners alone, with pieces of their own, and leaves the sides between them
    // empty.
    e->BuildStreetRing(16);
    EXPECT_EQ(Piece(e, 0, 0), 17);
    EXPECT_EQ(Piece(e, 4, 0), 16);
    EXPECT_EQ(Piece(e, 0, 4), 18);
    EXPECT_EQ(Piece(e, 4, 4), 19);
    EXPECT_EQ(e->At(2, 0), nullptr);
}

TEST_F(CellTest, StreetAndBendCellsLayTheirGrids) {
    struct Case {
        int type;
        int row[5];  // y = 1
    } cases[] = {{19, {33, 68, 84, 69, 36}}, {20, {70, 70, 70, 70, 70}}, {21, {70, 70, 70, 78, 36}},
                 {22, {80, 75, 84, 69, 36}}, {23, {33, 68, 84, 74, 70}}, {24, {33, 79, 70, 70, 70}}};
    int cx = 0;
    for (const Case& k : cases) {
        CMapCell* c = Cell(cx++, 10);
        c->At(2, 2) = new CPlot;  // laid over whatever stands there
        ASSERT_EQ(c->SetType(k.type), 1);
        EXPECT_EQ(c->m_Type, k.type);
        ASSERT_TRUE(Full(c));
        for (int x = 0; x < 5; ++x) {
            int want = k.row[x];
            // Turns the table's 33, 34 and 35 into pieces 1, 2 and 3, and 36 into piece 0; other
            // numbers are pieces already. The first row, 33 68 84 69 36, is therefore expected as
            // 1 68 84 69 0.
            int piece = want >= 33 && want <= 35 ? want - 32 : (want == 36 ? 0 : want);
            EXPECT_EQ(Piece(c, x, 1), piece) << k.type << " x " << x;
        }
    }
}

TEST_F(CellTest, BandCellsCrossIntoType36) {
    CMapCell* c = Cell(10, 10);
    ASSERT_EQ(c->SetType(34), 1);
    // The second band crosses the first instead of being refused, and the cell becomes type 36:
    // piece 37 along the middle row, 38 along the middle column and 39 where they meet.
    ASSERT_EQ(c->SetType(35), 1);
    EXPECT_EQ(c->m_Type, 36);
    EXPECT_EQ(Piece(c, 2, 2), 39);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(Piece(c, i, 2), 37) << i;
        EXPECT_EQ(Piece(c, 2, i), 38) << i;
    }
    EXPECT_EQ(c->SetType(36), 0);  // only when unbuilt
    CMapCell* edge = Cell(0, 12);
    ASSERT_EQ(edge->SetType(37), 1);
    EXPECT_EQ(edge->m_Type, 37);
    // Type 37 at the map's west edge also changes the neighbour to the east. At the east edge, in
    // column 39, it is the neighbour to the west that receives a piece.
    EXPECT_EQ(Piece(Cell(1, 12), 0, 1), 88);
    CMapCell* last = Cell(39, 13);
    ASSERT_EQ(last->SetType(37), 1);
    EXPECT_EQ(Piece(Cell(38, 13), 4, 2), 85);
}

TEST_F(CellTest, EveryTypeBuildsAFullCell) {
    for (int type = 0; type <= 71; ++type) {
        city fresh;
        // The global pointer has to follow the city of this turn, since the code under test may
        // reach the city through it. It is set back after the loop, because fresh is gone by then.
        g_pCity = &fresh;
        FillEconomy(fresh, datakit::quellatro::defaultEconomy());
        fresh.CreateCells();
        CMapCell* c = fresh.GetCell(20, 15);
        // Spreads the types over districts 0 to 199, so the layouts are not tried at a single
        // value; type 6, for instance, gets 222 % 200 = 22.
        c->m_District = static_cast<uint8_t>((type * 37) % 200);
        int r = c->SetType(type);
        EXPECT_EQ(r, 1) << type;
        if (type == 5 || (type >= 68 && type <= 70)) continue;  // these only replace three places
        EXPECT_TRUE(Full(c)) << type;
        // The street pieces laid on the edge: the ring of the blocks, open ground, or the
        // plain pieces of the types without a layout.
        static const int kRing[5][5] = {{5, 3, 3, 3, 4}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {6, 2, 2, 2, 7}};
        bool block = (type <= 18 && type != 5) || (type >= 42 && type <= 57 && type != 53);
        bool open = (type >= 25 && type <= 33) || (type >= 62 && type <= 67);
        bool plain = type == 53 || (type >= 58 && type <= 61) || type == 71;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                bool edge = x == 0 || y == 0 || x == 4 || y == 4;
                // -2 means that nothing is expected of this place. -1 would not do, as Piece
                // returns it for a tile that is no street.
                int want = -2;
                // Blocks carry the plain ring on their edge. Type 38 has the same ring with 8
                // added to each piece, so its top left corner is 13 instead of 5.
                if (block && edge) want = (x == 4 && y > 0 && y < 4) ? 0 : kRing[y][x];
                else if (type == 38 && edge) want = ((x == 4 && y > 0 && y < 4) ? 0 : kRing[y][x]) + 8;
                else if (open) want = 41;
                else if (plain) want = 54;
                if (want != -2) {
                    EXPECT_EQ(Piece(c, x, y), want) << "type " << type << " at " << x << "," << y;
                }
            }
        if (type != 58) {
            EXPECT_EQ(c->SetType(0), 0) << type;  // built: refused (58 stays unbuilt)
        }
    }
    g_pCity = m_City.get();
}

TEST_F(CellTest, CityBlocksByDistrict) {
    CMapCell* out = Cell(5, 5);
    // The boundary lies between 66 and 67: the same request for type 1 gives type 0 with housing
    // here, and one of the types 1 to 3 with a civilian building in the next cell.
    out->m_District = 67;
    out->SetType(1);
    EXPECT_EQ(out->m_Type, 0);
    EXPECT_EQ(m_City->m_Economy.GetRecord(m_City->m_Economy.m_nFirst[kCatHousing])->m_nSupply, 64);
    CMapCell* civ = Cell(6, 5);
    civ->m_District = 66;
    civ->SetType(1);
    EXPECT_GE(civ->m_Type, 1);
    EXPECT_LE(civ->m_Type, 3);
    int mains = 0, proxies = 0;
    for (CMapTile* t : civ->m_pTiles) {
        // Proxies are sorted out first. A proxy answers GetKind for its target, so testing the
        // kind first would count all eight tiles as main tiles.
        if (auto* p = dynamic_cast<CMapProxy*>(t)) {
            ++proxies;
            EXPECT_EQ(p->GetLinkedBuilding()->GetKind(), kTileCivilian);
        } else if (t->GetKind() == kTileCivilian) {
            ++mains;
        }
    }
    EXPECT_EQ(mains, 1);
    EXPECT_EQ(proxies, 7);
    // The civilian building covers eight tiles but counts once, with 64.
    EXPECT_EQ(m_City->m_Economy.GetRecord(m_City->m_Economy.m_nFirst[kCatCivilian])->m_nSupply, 64);
}

TEST_F(CellTest, ABusinessBlockWhoseCandidatesStandNearbyFallsBackToWarehouses) {
    CEconomyTables& e = m_City->m_Economy;
    CMapCell* c = Cell(8, 8);
    c->m_District = 200;
    std::vector<int> rows;
    for (int r = e.m_nFirst[kCatIndustrial]; r < (e.m_nFirst[kCatIndustrial] + e.m_nCount[kCatIndustrial]); ++r) {
        CEconomicsRecord* rec = e.GetRecord(r);
        // Collects the industrial rows that district 200 allows and whose demand is at least 64,
        // the candidates this block could choose from.
        if (200 >= rec->m_bDistrictMin && 200 <= rec->m_bDistrictMax && rec->m_nDemand >= 64) rows.push_back(r);
    }
    ASSERT_FALSE(rows.empty());
    // The eight neighbouring cells offer nine inner places each, so at most 72 rows can be set out
    // around the cell.
    ASSERT_LE(rows.size(), 9u * 8u);
    // Every candidate already stands in a neighbouring cell.
    size_t i = 0;
    for (int dx = -1; dx <= 1 && i < rows.size(); ++dx)
        for (int dy = -1; dy <= 1 && i < rows.size(); ++dy) {
            if (!dx && !dy) continue;
            CMapCell* n = Cell(8 + dx, 8 + dy);
            for (int x = 1; x <= 3 && i < rows.size(); ++x)
                for (int y = 1; y <= 3 && i < rows.size(); ++y) {
                    CBuilding* b = new CBuilding;
                    b->m_BusinessType = static_cast<uint8_t>(rows[i++]);
                    n->At(x, y) = b;
                }
        }
    ASSERT_EQ(c->SetType(11), 1);
    EXPECT_GE(c->m_Type, 11);
    EXPECT_LE(c->m_Type, 14);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) EXPECT_EQ(c->At(x, y)->GetKind(), kTileWarehouse);
    // Nine warehouses at 64 each make 576, and the row ends 512 below that, at 64.
    EXPECT_EQ(e.GetRecord(e.m_nFirst[kCatWarehouse])->m_nSupply, 9 * 64 - 512);
}

TEST_F(CellTest, LargeBusiness139StandsOnRingPlace2Or6) {
    // Two places are allowed for the main tile, so several cells are built to give both a chance
    // to come up.
    for (int i = 0; i < 12; ++i) {
        CMapCell* c = Cell(i, 20);
        c->BuildLargeBusiness(139);
        CBuilding* main = nullptr;
        for (CMapTile* t : c->m_pTiles)
            if (auto* b = dynamic_cast<CBuilding*>(t); b && !b->GetLinkedBuilding()) main = b;
        ASSERT_NE(main, nullptr);
        // The remainder by 5 turns map coordinates into the place within the cell: ring place 2 is
        // (3, 1) and ring place 6 is (1, 3).
        int px = main->m_X % 5, py = main->m_Y % 5;
        EXPECT_TRUE((px == 3 && py == 1) || (px == 1 && py == 3)) << px << "," << py;
        EXPECT_TRUE(Full(c));
    }
    // Twelve buildings count 768 in all; the proxies around each main tile add nothing.
    EXPECT_EQ(m_City->m_Economy.GetRecord(139)->m_nSupply, 12 * 64);
}

TEST_F(CellTest, ThreePlaceBuildingsAndMunicipalLimits) {
    CMapCell* c = Cell(2, 2);
    c->BuildStreetRing(15);
    // Starts at ring place 0, the corner (1, 1), and runs along the top. The main tile takes the
    // middle place and a proxy stands at each end.
    c->BuildThreeTileBuilding(0, 1, 48);
    CBuilding* mid = dynamic_cast<CBuilding*>(c->At(2, 1));
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->GetLinkedBuilding(), nullptr);
    EXPECT_EQ(dynamic_cast<CMapProxy*>(c->At(1, 1))->GetLinkedBuilding(), mid);
    EXPECT_EQ(dynamic_cast<CMapProxy*>(c->At(3, 1))->GetLinkedBuilding(), mid);
    CMapCell* d = Cell(3, 2);
    d->BuildThreeTileBuilding(0, 1, 47);  // not a three-place row
    EXPECT_EQ(d->At(1, 1), nullptr);

    CEconomicsRecord* m0 = m_City->m_Economy.GetRecord(m_City->m_Economy.m_nFirst[kCatMunicipal]);
    // With supply equal to demand no further municipal building may be added. The block must still
    // be filled and keep its type, and the row's supply must not move.
    m0->m_nSupply = m0->m_nDemand;  // at its limit
    CMapCell* full = Cell(4, 2);
    ASSERT_EQ(full->SetType(42), 1);
    EXPECT_EQ(full->m_Type, 42);
    EXPECT_TRUE(Full(full));  // never an empty place
    EXPECT_EQ(m0->m_nSupply, m0->m_nDemand);
    CMapCell* ten = Cell(5, 2);
    // Block number 10 builds nothing at all, so the cell keeps its null slots.
    ten->BuildMunicipalBlock(10);
    for (CMapTile* t : ten->m_pTiles) EXPECT_EQ(t, nullptr);
}

TEST_F(CellTest, PictureRefreshesReachEveryTileOfTheBuilding) {
    CMapCell* c = Cell(3, 3);
    auto* main = Put(17, 16, new CCivilianBusiness);
    main->m_RowOffset = 5;
    CMapProxy* proxies[2] = {Put(16, 16, new CMapProxy(main)), Put(18, 16, new CMapProxy(main))};
    auto* other = Put(17, 18, new CCivilianBusiness);  // a business of its own
    other->SetBusinessType(7);
    for (CPlot* p : std::initializer_list<CPlot*>{main, proxies[0], proxies[1], other}) {
        p->GetGraphics()->m_Pieces = {10, 11};
        p->SetDamageLevel(3);
    }
    // The refresh starts from a proxy and has to find the main tile and the other proxy from
    // there. The separate business at (17, 18) in the same cell must be left alone.
    c->RefreshBuildingLayers(proxies[1]);
    EXPECT_EQ(main->GetGraphics()->m_OverlayMask, 3);
    for (CMapProxy* p : proxies) EXPECT_EQ(p->GetGraphics()->m_OverlayMask, 3) << "the civilian business's proxies too";
    EXPECT_EQ(other->GetGraphics()->m_OverlayMask, 0);
    // Started from the main tile this time; the ruin refresh takes the overlays off the proxies as
    // well.
    c->RefreshBuildingRuin(main);
    for (CMapProxy* p : proxies) EXPECT_EQ(p->GetGraphics()->m_OverlayMask, 0);
}

TEST_F(CellTest, ACharityRowThroughABuildingReplacesItsWholeFootprint) {
    CMapCell* c = Cell(2, 3);
    c->BuildStreetRing(15);
    // The ring runs clockwise from (1, 1): place 6 is (1, 3), 7 is (1, 2), and the next wraps
    // round to 0. The main tile, in the middle of the three, thus lands on the row that the
    // charity takes.
    c->BuildThreeTileBuilding(6, 1, 48);  // (1, 3), (1, 2), (1, 1): the main tile on the row
    ASSERT_NE(dynamic_cast<CMapProxy*>(c->At(1, 1)), nullptr);
    // Type 5 replaces the middle row alone and is accepted in a cell that is already laid out. The
    // building loses its main tile to it, so the two proxies left above and below must become
    // plots.
    ASSERT_EQ(c->SetType(5), 1);
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(c->At(x, 2)->GetKind(), kTileCharity) << x;
    for (int y : {1, 3}) {
        EXPECT_EQ(dynamic_cast<CMapProxy*>(c->At(1, y)), nullptr) << "no proxy without its main tile";
        EXPECT_EQ(c->At(1, y)->GetKind(), kTilePlot) << y;
    }
}

TEST_F(CellTest, RecordRoundTripsProxiesAndShapedStreets) {
    CMapCell* c = Cell(7, 7);
    c->m_District = 90;
    c->m_DistrictFloor = 12;
    c->m_BuildingCount = 3;
    c->BuildStreetRing(15);
    auto* shaped = new CStreetTileShaped;
    shaped->m_X = 35;
    shaped->m_Y = 35;
    shaped->SetGraphicVariant(5);
    // The slot holds a plain pointer, so the old corner tile has to be deleted before the new one
    // takes its place.
    delete c->At(0, 0);
    c->At(0, 0) = shaped;
    c->BuildThreeTileBuilding(0, 1, 48);
    // The three-place building took the top row of the inner nine; six plots fill the rest, so the
    // cell is saved with a tile in each slot.
    for (int x = 1; x <= 3; ++x)
        for (int y = 2; y <= 3; ++y) {
            CPlot* p = new CPlot;
            p->m_X = static_cast<uint8_t>(35 + x);
            p->m_Y = static_cast<uint8_t>(35 + y);
            c->At(x, y) = p;
        }
    CBuffer s;
    ASSERT_EQ(c->Save(s), 1);
    std::vector<uint8_t> bytes = BytesOf(s);
    EXPECT_EQ(bytes[0], 90);
    EXPECT_EQ(bytes[1], 12);
    EXPECT_EQ(bytes[3], 3);
    CMapCell back;
    // A cell made on its own has to be reset and given its column and row before Load fills it.
    back.Reset();
    back.m_Column = back.m_Row = 7;
    s.Seek(0);
    ASSERT_EQ(back.Load(s), 1);
    EXPECT_NE(dynamic_cast<CStreetTileShaped*>(back.At(0, 0)), nullptr);
    EXPECT_EQ(dynamic_cast<CStreetTileShaped*>(back.At(1, 0)), nullptr);
    auto* p1 = dynamic_cast<CMapProxy*>(back.At(1, 1));
    ASSERT_NE(p1, nullptr);
    // The link has to lead to the main tile loaded with this cell, not to the one in the cell that
    // was saved.
    EXPECT_EQ(p1->GetLinkedBuilding(), back.At(2, 1));
    EXPECT_EQ(back.m_BuildingCount, 3);
    CBuffer again;
    back.Save(again);
    EXPECT_EQ(BytesOf(again), bytes);
    back.Clear();

    // An unknown tile kind fails the load and leaves no tile there.
    std::vector<uint8_t> bad = bytes;
    // Byte 17 is the kind of the first tile, place (0, 0). Spoiling it makes the load stop before
    // any tile is stored, as the empty slot shows.
    bad[17] = 11;
    CMapCell broken;
    broken.Reset();
    SetBytes(s, bad);
    EXPECT_EQ(broken.Load(s), 0);
    EXPECT_EQ(broken.At(0, 0), nullptr);
    broken.Clear();
}

TEST_F(CellTest, AveragesAndGangTests) {
    MakeMap();
    CGangLeader* player = Make<CGangLeader>();
    m_City->m_pPlayerGang = player;
    m_City->m_Gangs[0] = player;
    CMapCell* c = Cell(1, 1);
    // Net hostility (hostility - favour + 256) / 2 of 10, 11 and 11.
    const int favour[3] = {236, 234, 234};
    for (int i = 0; i < 3; ++i) {
        CPlot* p = Put(6 + i, 6, new CPlot);
        CEntity* e = Make<CEntity>();
        e->m_Favour[0] = static_cast<uint8_t>(favour[i]);
        p->m_pRunner = e;
        p->SetGangFlag(0);
    }
    // Favours of 236, 234 and 234 give 20 / 2 = 10 and twice 22 / 2 = 11. The sum of 32 over 3 is
    // 10.67, which is rounded to 11 and not cut to 10.
    EXPECT_EQ(c->AverageInnerTiles(), 11);
    // With no defenders inside there is nothing to average: the call answers -1, and the byte kept
    // in the cell becomes 255.
    EXPECT_EQ(c->AverageInnerDefenders(), -1);
    EXPECT_EQ(c->m_DefenceAverage, 255);
    EXPECT_EQ(c->AnyInnerBuildingFlagged(0), 1);
    EXPECT_EQ(c->AnyInnerBuildingFlagged(1), 0);
    // Clears the plots' pointers to the people made by this test, so that none remains when the
    // map is taken down.
    for (int i = 0; i < 3; ++i) dynamic_cast<CPlot*>(c->At(1 + i, 1))->m_pRunner = nullptr;
}

TEST_F(CellTest, RuinedThreePlaceBuildingLeavesThreePlots) {
    MakeMap();
    CGangLeader* boss = Make<CGangLeader>();
    boss->m_GangNumber = 2;
    m_City->m_Gangs[2] = boss;
    CMapCell* c = Cell(3, 3);
    for (int x = 1; x <= 3; ++x) {
        // MakeMap has already filled these places. The old tiles are deleted and their slots
        // emptied before the building is put there.
        delete c->At(x, 1);
        c->At(x, 1) = nullptr;
    }
    c->BuildThreeTileBuilding(0, 1, 48);
    CBuilding* main = dynamic_cast<CBuilding*>(c->At(2, 1));
    ASSERT_NE(main, nullptr);
    CGangster* g = Make<CGangster>();
    // The gangster needs both the gang number and the boss pointer, because the plots left by the
    // ruin are to pass to his leader.
    g->m_dwMemberFlags.m_nMemberGang = 2;
    g->m_pBoss = boss;
    main->SetRunner(g);
    main->SetRepairTime(3);
    // The names of each of its places, as the papers name them while it stands.
    std::map<int, std::vector<std::string>> names;
    for (int x = 1; x <= 3; ++x) {
        CPlot* p = dynamic_cast<CPlot*>(c->At(x, 1));
        ASSERT_NE(p, nullptr);
        // A missing name is kept as an empty string, as a std::string cannot be built from a null
        // pointer. Entries 0 to 4 are the tile's own names, and entry 5 is the one the newspaper
        // uses.
        for (int i = 0; i < 5; ++i) names[x].push_back(p->GetName(i) ? p->GetName(i) : "");
        names[x].push_back(CNewspaper::GetBuildingName(CMapPos(p->m_X, p->m_Y, 48, 48), 3));
    }
    // Read before the ruin, which replaces these tiles. For the same reason the loop after it
    // fetches each tile from the cell again.
    const int tx = c->At(1, 1)->m_X, ty = c->At(1, 1)->m_Y;
    // Called on a proxy at the end of the row, yet the whole building has to go.
    c->RuinBuilding(c->At(1, 1));
    for (int x = 1; x <= 3; ++x) {
        CPlot* p = dynamic_cast<CPlot*>(c->At(x, 1));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetKind(), kTilePlot) << x;
        EXPECT_EQ(p->GetIdleWeeks(), 4);
        EXPECT_EQ(p->GetRunner(), boss);
        // The building is gone, its names are kept for the papers and the court.
        const char* type = m_City->GetRecordedTypeName(tx + x - 1, ty);
        ASSERT_NE(type, nullptr) << x;
        EXPECT_EQ(std::string(type), m_City->m_Economy.GetRecord(48)->m_szName);
        for (int i = 0; i < 5; ++i) {
            const char* kept = m_City->GetRecordedName(tx + x - 1, ty, i);
            EXPECT_EQ(std::string(kept ? kept : ""), names[x][size_t(i)]) << x << " name " << i;
        }
        EXPECT_EQ(CNewspaper::GetBuildingName(CMapPos(p->m_X, p->m_Y, 48, 48), 3), names[x][5]);
    }
    EXPECT_FALSE(names[1][5].empty()) << "the papers named the building";
    EXPECT_EQ(m_City->m_BuildingNames.size(), 3u);
    // The ruin leaves 32 in the row's supply, not 0.
    EXPECT_EQ(m_City->m_Economy.GetRecord(48)->m_nSupply, 32);
    // One change is noted for each of the three places, just as one set of names is kept for each.
    EXPECT_EQ(m_City->m_TileChanges.size(), 3u);
    for (int x = 1; x <= 3; ++x) dynamic_cast<CPlot*>(c->At(x, 1))->m_pRunner = nullptr;
    m_City->m_Owners.RemoveAll();
}

TEST_F(CellTest, NewspaperEditorsTakeQuadrants) {
    MakeMap();
    CMapCell* c = Cell(25, 5);
    c->m_Type = 7;
    c->PlaceNewspaperEditor(At(127, 27));
    ASSERT_EQ(m_City->m_Editors.m_Count, 1);
    // Tile (127, 27) lies in cell (25, 5), so the first editor takes the quadrant around it, which
    // holds cell (20, 0). The second takes another one, with cell (0, 0).
    EXPECT_TRUE(ListAt(m_City->m_Editors, 0)->m_Beat.TestBit(20, 0));
    EXPECT_FALSE(ListAt(m_City->m_Editors, 0)->m_Beat.TestBit(0, 0));
    c->PlaceNewspaperEditor(At(127, 27));
    ASSERT_EQ(m_City->m_Editors.m_Count, 2);
    EXPECT_TRUE(ListAt(m_City->m_Editors, 1)->m_Beat.TestBit(0, 0));
    // Seven calls in all, but the map has four quadrants and each gets one editor, so the count
    // stops at 4.
    for (int i = 0; i < 5; ++i) c->PlaceNewspaperEditor(At(127, 27));
    EXPECT_EQ(m_City->m_Editors.m_Count, 4);
}

TEST_F(CellTest, RedevelopmentFollowsTheBuildingCount) {
    struct Case {
        // District 60 is scaled by the buildings standing now over last week's count: 60 * 2 / 4 =
        // 30 and 60 * 6 / 4 = 90. A result under the floor is raised to it, 30 to 40. A count of 0
        // gives nothing to divide by, and the district stays at 60.
        int buildings, floor, count, district;
    } cases[] = {{2, 0, 4, 30}, {2, 40, 4, 40}, {6, 0, 4, 90}, {3, 0, 0, 60}};
    int cx = 0;
    for (const Case& k : cases) {
        CMapCell* c = Cell(cx++, 9);
        c->m_District = 60;
        c->m_DistrictFloor = static_cast<uint8_t>(k.floor);
        c->m_BuildingCount = static_cast<uint8_t>(k.count);
        c->BuildStreetRing(15);
        int n = 0;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) {
                CMapTile* t;
                if (n++ < k.buildings) {
                    CBuilding* b = new CBuilding;
                    b->m_BusinessType = 150;  // does not trade
                    t = b;
                } else {
                    t = new CMapTile;
                }
                t->m_X = static_cast<uint8_t>(c->m_Column * 5 + x);
                t->m_Y = static_cast<uint8_t>(45 + y);
                c->At(x, y) = t;
            }
        c->WeeklyRedevelop();
        EXPECT_EQ(c->m_District, k.district) << k.buildings << "/" << k.count;
        // The stored count becomes the number found this week, ready for the next comparison; a
        // count of 0 stays 0 even with three buildings standing.
        EXPECT_EQ(c->m_BuildingCount, k.count ? k.buildings : 0);
    }
}

TEST_F(CellTest, IdlePlotsAreBuiltOnButNeverTheCentreOrASideMiddleForThreePlaces) {
    CMapCell* c = Cell(12, 12);
    c->m_District = 100;
    c->BuildStreetRing(15);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            CPlot* p = new CPlot;
            p->m_X = static_cast<uint8_t>(60 + x);
            p->m_Y = static_cast<uint8_t>(60 + y);
            // Each plot has one idle week left, so the single weekly step below can bring it to 0
            // and build on it.
            p->SetIdleWeeks(1);  // lowered to 0 this week, then built on
            c->At(x, y) = p;
        }
    c->m_Type = 15;
    c->WeeklyRedevelop();
    // The centre plot is idle like the others but must not be built on.
    EXPECT_EQ(c->At(2, 2)->GetKind(), kTilePlot);
    CEconomyTables& e = m_City->m_Economy;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            CBuilding* b = dynamic_cast<CBuilding*>(c->At(x, y));
            // Proxies are passed over, since the rule concerns where the main tile stands.
            if (!b || b->GetLinkedBuilding()) continue;
            int fp = e.GetRecord(b->GetBusinessType())->m_bSizeClass;
            // A building of three lies along one side of the ring with its main tile between two
            // proxies. A main tile on a corner would have no room for a proxy on one side.
            if (fp == 3) {
                EXPECT_TRUE(x == 2 || y == 2) << "a three-place main stands in the middle of its line";
            }
        }
    EXPECT_TRUE(Full(c));
    EXPECT_GE(c->m_Type, 15);
    EXPECT_LE(c->m_Type, 18);
}

// A business row is wanted exactly while demand * 32768 / (supply + 32) is above 32768, and
// never once its supply has fallen to -32 or below; its size and district bounds hold as well.
TEST_F(CellTest, ABusinessRowIsWantedWhileItsDemandIsAboveItsSupply) {
    CEconomyTables& e = m_City->m_Economy;
    CMapCell* c = Cell(6, 6);
    c->m_Type = 15;
    c->m_District = 100;
    const int first = e.m_nFirst[kCatCommercial];
    int row = -1;
    for (int r = first; r < first + e.m_nCount[kCatCommercial]; ++r) {
        CEconomicsRecord* rec = e.GetRecord(r);
        // With the demand of the other commercial rows at 0 none of them is wanted, so the one row
        // under test is the only commercial row that can be picked.
        rec->m_nDemand = 0;
        if (row < 0 && rec->m_bSizeClass == 1 && rec->m_bDistrictMin <= 100 && rec->m_bDistrictMax >= 100) row = r;
    }
    ASSERT_GE(row, 0);
    CEconomicsRecord* rec = e.GetRecord(row);
    // The answer when no row is wanted is the number of rows searched, commercial and industrial
    // together, cut to a byte.
    const int none = (e.m_nCount[kCatCommercial] + e.m_nCount[kCatIndustrial]) & 0xFF;
    struct Case {
        // A demand of 33 against 0 gives 33 * 32768 / 32 = 33792, above the limit, while 32 gives
        // exactly 32768 and is not wanted. A supply of -32 makes the divisor 0. A demand of 1 <<
        // 30 has a product of 2^45, which does not fit into 32 bits, yet the row must still come
        // out as wanted.
        int32_t demand, supply;
        int footprint;
        bool wanted;
    } const cases[] = {
        {32, 0, 1, false},      {33, 0, 1, true},        {32768, 32736, 1, false},
        {32769, 32736, 1, true}, {64, 32, 1, false},      {65, 32, 1, true},
        {1000, -32, 1, false},  {1000, -40, 1, false},   {-5, 0, 1, false},
        {1 << 30, 64, 1, true}, {33, 0, 0, false},       {2147483647, 2147483632, 1, false},
    };
    // The search from a drawn start visits every second row: a wanted row is found from some
    // of a few starts, an unwanted one from none.
    auto found = [&](int footprint) {
        bool any = false;
        for (int n = 0; n < 12; ++n) {
            const int picked = c->PickBusinessRow(footprint);
            // Each search must end in the tested row or in the answer for none; another row would
            // mean that its demand of 0 was ignored.
            EXPECT_TRUE(picked == row || picked == none) << picked;
            any = any || picked == row;
        }
        return any;
    };
    GameRandomSeed(7);
    for (const Case& k : cases) {
        rec->m_nDemand = k.demand;
        rec->m_nSupply = k.supply;
        EXPECT_EQ(found(k.footprint), k.wanted) << k.demand << "/" << k.supply << "/" << k.footprint;
    }
    rec->m_nDemand = 1000;
    rec->m_nSupply = 0;
    // One is added to this bound in the next line. From 255 the byte would wrap to 0, and the
    // district would lie below the row's range instead of above it.
    ASSERT_LT(rec->m_bDistrictMax, 255);
    c->m_District = static_cast<uint8_t>(rec->m_bDistrictMax + 1);
    EXPECT_FALSE(found(1)) << "above the row's districts";
}

TEST_F(CellTest, ALargeBusinessClearsEveryBuildingOfItsLot) {
    CEconomyTables& e = m_City->m_Economy;
    int large = -1, small = -1;
    for (int r = 0; r < e.m_nFirst[kCatIndustrial] + e.m_nCount[kCatIndustrial]; ++r) {
        const int fp = e.GetRecord(r)->m_bSizeClass;
        // The large row is the first one from the industrial rows on that takes 8 or 9 places; the
        // small one may come from any group before or among them.
        if ((fp == 8 || fp == 9) && r >= e.m_nFirst[kCatIndustrial] && large < 0) large = r;
        if (fp == 1 && small < 0) small = r;
    }
    ASSERT_GE(large, 0);
    ASSERT_GE(small, 0);
    CMapCell* c = Cell(8, 8);
    c->m_Type = 15;
    c->BuildStreetRing(15);
    // Two single-place buildings stand in the lot's ring: both go, each with its count, for
    // the large business.
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            // The two buildings stand on opposite corners, map tiles (41, 41) and (43, 43), with
            // plots on the other seven places.
            const bool building = (x == 1 && y == 1) || (x == 3 && y == 3);
            CPlot* t = building ? new CBuilding : new CPlot;
            if (building) static_cast<CBuilding*>(t)->m_BusinessType = static_cast<uint8_t>(small);
            t->m_X = static_cast<uint8_t>(40 + x);
            t->m_Y = static_cast<uint8_t>(40 + y);
            c->At(x, y) = t;
        }
    // Two buildings at 64 each. Both have to be taken off for the supply to reach 0 after the
    // large business is built.
    e.GetRecord(small)->m_nSupply = 128;
    // Asked for at place (1, 2), which is a plot itself; the buildings cleared stand elsewhere in
    // the lot.
    c->BuildBusinessAt(1, 2, large);
    EXPECT_EQ(e.GetRecord(small)->m_nSupply, 0);
    EXPECT_TRUE(Full(c));
    // The two cleared buildings leave their names; the plots of the lot leave none.
    for (int xy : {41, 43}) {
        const char* type = m_City->GetRecordedTypeName(xy, xy);
        ASSERT_NE(type, nullptr) << xy;
        EXPECT_EQ(std::string(type), e.GetRecord(small)->m_szName);
    }
    EXPECT_EQ(m_City->GetRecordedTypeName(42, 41), nullptr);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (auto* b = dynamic_cast<CBuilding*>(c->At(x, y))) {
                EXPECT_NE(b->GetBusinessType(), small);
            }
}

TEST_F(CellTest, DecorationsOnOpenGroundAndStreets) {
    CMapCell* open = Cell(1, 1);
    open->SetType(26);
    // At 100 each of the 25 tiles receives exactly one object. The cell of type 62 below stays
    // bare at the same figure, so the type decides before the chance does.
    open->ScatterGroundObjects(100);
    for (CMapTile* t : open->m_pTiles) {
        int n = 0;
        for (CMapObject* o = t->m_pObjects; o; o = o->m_pNext) ++n;
        EXPECT_EQ(n, 1);
    }
    CMapCell* none = Cell(2, 1);
    none->SetType(62);
    none->ScatterGroundObjects(100);
    for (CMapTile* t : none->m_pTiles) EXPECT_EQ(t->m_pObjects, nullptr);

    CMapCell* block = Cell(3, 1);
    block->m_District = 220;
    block->SetType(10);
    block->PlaceStreetFurniture();
    int set3 = 0;
    for (CMapTile* t : block->m_pTiles)
        for (CMapObject* o = t->m_pObjects; o; o = o->m_pNext) {
            if (o->m_AnimSet == 3 && o->m_Kind == 3) ++set3;
            EXPECT_NE(o->m_AnimSet, 26);  // no edge pairs at a district of 204 or more
        }
    // A cell carries at most one object of this set and kind, so the count runs over all its tiles
    // and is checked once at the end.
    EXPECT_LE(set3, 1);
}

}  // namespace

namespace {

// Like CellTest it fills the economy before it creates the cells, but it has no helpers. Its tests
// take cells already laid out and put them through the tick, a building order or a change of type.
class CellPlayTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        FillEconomy(*m_City, datakit::quellatro::defaultEconomy());
        m_City->CreateCells();
    }
};

TEST_F(CellPlayTest, TheWeeklyTickStepsEntrancesAndRuinsAbandonedBuildings) {
    CMapCell* c = m_City->GetCell(4, 4);
    c->SetType(10);  // nine warehouses on a street ring
    CBuildingLayout doors;
    for (uint8_t& d : doors.m_Doors) d = 48;
    m_City->m_BuildingLayouts = {doors};
    // With a single layout in the city, location 0 on each tile makes them share its doors, and
    // these make (1, 1) the entrance.
    for (CMapTile* t : c->m_pTiles) t->GetGraphics()->m_Location = 0;
    CWarehouse* entrance = dynamic_cast<CWarehouse*>(c->At(1, 1));
    ASSERT_NE(entrance, nullptr);
    // The nine warehouses start with the same repair time, so whichever count falls shows which
    // tile the tick stepped.
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) dynamic_cast<CPlot*>(c->At(x, y))->SetRepairTime(2);
    c->TickTiles();
    // Only the entrance tile is its own entrance: only it counted its repair down.
    EXPECT_EQ(entrance->GetRepairTime(), 1);
    EXPECT_EQ(dynamic_cast<CPlot*>(c->At(2, 2))->GetRepairTime(), 2);
    // An abandoned building comes down once its repair time is 0. The flag is set on the entrance
    // alone, yet the next tick turns the whole block into plots.
    entrance->SetPlotFlag(kPlotAbandoned, true);
    entrance->SetRepairTime(0);
    c->TickTiles();
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) EXPECT_EQ(c->At(x, y)->GetKind(), kTilePlot) << x << "," << y;
}

TEST_F(CellPlayTest, BuildingOnAPlotByOrder) {
    CMapCell* c = m_City->GetCell(6, 6);
    c->m_District = 100;
    c->BuildStreetRing(15);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            CPlot* p = new CPlot;
            p->m_X = static_cast<uint8_t>(30 + x);
            p->m_Y = static_cast<uint8_t>(30 + y);
            c->At(x, y) = p;
        }
    c->m_Type = 1;
    // A footprint-3 row on the centre builds nothing but still makes a mixed block.
    CMapTile* centre = c->At(2, 2);
    // The tile that already stood there comes back, so the caller gets a valid pointer although
    // nothing was built.
    EXPECT_EQ(c->ReplaceTileAt(At(32, 32), kTileBusiness, 48), centre);
    EXPECT_EQ(c->At(2, 2)->GetKind(), kTilePlot);
    EXPECT_GE(c->m_Type, 15);
    EXPECT_LE(c->m_Type, 18);
    // A single-place business on a corner: built, under construction, paid by the gang.
    CMapTile* b = c->ReplaceTileAt(At(31, 31), kTileBusiness, 10);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetKind(), kTileBusiness);
    CBuilding* building = dynamic_cast<CBuilding*>(b);
    // Level 4 stands for a building under construction, above the 3 at which attack damage stops.
    EXPECT_EQ(building->GetDamageLevel(), 4);
    EXPECT_EQ(building->GetFlagBit1(), 1);
    EXPECT_EQ(building->IsInCellList(), 1);
    EXPECT_EQ(m_City->m_Economy.GetRecord(10)->m_nSupply, 64);
    // Premises on another plot; nothing on a tile that is no plot.
    CMapTile* prem = c->ReplaceTileAt(At(33, 33), kTilePremises, 8);
    ASSERT_NE(prem, nullptr);
    EXPECT_EQ(prem->GetKind(), kTilePremises);
    // (31, 31) carries the business built above and is no longer a plot, so the order gives null.
    // The next one names a real plot, but kind 5 cannot be ordered and gives null as well.
    EXPECT_EQ(c->ReplaceTileAt(At(31, 31), kTilePremises, 8), nullptr);
    EXPECT_EQ(c->ReplaceTileAt(At(31, 33), 5, 0), nullptr);
}

TEST_F(CellPlayTest, ChangingABuiltBlock) {
    CEconomyTables& e = m_City->m_Economy;
    CMapCell* d = m_City->GetCell(8, 7);
    d->m_District = 200;
    d->SetType(0);
    ASSERT_EQ(d->m_Type, 0);
    int before = e.GetRecord(e.m_nFirst[kCatHousing])->m_nSupply;
    EXPECT_EQ(d->ChangeType(1), 1);  // rebuilt: the outskirts again at this district
    // The old block's 64 is taken off and the new one's added, so the supply ends where it began.
    EXPECT_EQ(e.GetRecord(e.m_nFirst[kCatHousing])->m_nSupply, before);
    EXPECT_EQ(d->ChangeType(20), 0);  // another family: refused, but the count falls
    EXPECT_EQ(e.GetRecord(e.m_nFirst[kCatHousing])->m_nSupply, before - 64);

    CMapCell* m = m_City->GetCell(9, 7);
    m->m_District = 90;
    m->SetType(15);
    // SetType(15) may settle on any of the mixed types 15 to 18. The change is tried for 15 to 17,
    // to a different type of the same family.
    if (m->m_Type >= 15 && m->m_Type <= 17) {
        int built = 0;
        for (const CEconomicsRecord& r : e.m_Records) built += r.m_nSupply;
        // After the change no slot may be left empty, even where the old building covered several
        // places and the new layout does not.
        EXPECT_EQ(m->ChangeType(m->m_Type == 15 ? 17 : 15), 1);
        EXPECT_TRUE([&] {
            for (CMapTile* t : m->m_pTiles)
                if (!t) return false;
            return true;
        }());
        (void)built;
    }
    CMapCell* s = m_City->GetCell(10, 7);
    s->SetType(19);
    // A street cell is not turned into a business block; the refusal leaves its type as it was.
    EXPECT_EQ(s->ChangeType(11), 0);
    EXPECT_EQ(s->m_Type, 19);
}

}  // namespace
