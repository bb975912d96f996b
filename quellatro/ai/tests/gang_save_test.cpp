// The saved game's record of a gang: saved, loaded into a fresh gang and its references resolved,
// it gives back the same record, people in the same order and the same sites; the record's
// empty slots, and the damaged records a load refuses without reading past them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ai/tests/gang_city.h"
#include "foundation/buffer.h"
#include "map/building.h"
#include "map/civic.h"
#include "movement/vehicle_kinds.h"

namespace {

std::vector<uint8_t> Bytes(CBuffer& b) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    return std::vector<uint8_t>(data, data + size);
}

void Fill(CBuffer& b, const std::vector<uint8_t>& bytes) {
    b.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    b.Seek(0);
}

/// Where the accountant's presence word stands: behind the names, the two positions, the goal
/// counters, the stock, the wage state, the planning words, three flag bytes, five words, the
/// evaded total, the milestones, the straight weeks and the power.
constexpr size_t kAccountantAt = 3 * 14 + 2 * 6 + 61 * 4 + 6 * 4 + 1 + 2 * 4 + 3 + 5 * 4 + 4 + 4 + 4 + 16;

class GangSaveTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        CGangLeader* g = Gang(1);
        std::strcpy(g->m_szFirstName, "Johnny");
        std::strcpy(g->m_szSurname, "Torrio");
        std::strcpy(g->m_szShortName, "J. Torrio");
        g->m_Cash = 12345;
        g->m_Budget = -77;
        g->m_Stock[1] = 4;
        g->m_Stock[5] = 2;
        g->m_bMayor = 1;
        g->m_RelationRecords = {0x0102030405060700ull, 3};
        g->m_NotedIds = {601, 777};
        g->m_Territory.SetBit(3, 4);
        g->m_TileGridB.SetBit(150, 120);
        g->m_BasePos = At(11, 11, 48, 48);
        g->m_GoalTree.Start(49, g, 0);
        Lieutenant(1, 610);
        Lieutenant(1, 611, 0, true);
        Crew(1, 620, {621, 622});
        Hood(1, 601);
        Hood(1, 602);
        g->m_Members2.AddUnique(Join<CHood>(1, 603));
        g->m_Candidates.AddUnique(Join<CHood>(1, 604));
        g->m_Candidates.AddUnique(Join<CGangster>(1, 605));
        auto* car = new CCar;
        car->m_Id = 630;
        car->m_Pos = m_Home;
        car->SetModel(0);
        g->m_Vehicles.AddUnique(car);
        auto* truck = new CTruck;
        truck->m_Id = 631;
        truck->m_Pos = m_Home;
        g->m_Vehicles.AddUnique(truck);
        // Its sites on the site block, and in the run list a tile of the wrong kind.
        m_Premises = Put(11, 11, new CBusinessPremises);
        m_Building = Put(12, 11, new CBuilding);
        m_Warehouse = Put(11, 12, new CWarehouse);
        m_Charity = Put(12, 12, new CCharityBuilding);
        g->m_Premises.AddUnique(m_Premises);
        g->m_RunBuildings.AddUnique(m_Building);
        g->m_RunBuildings.AddUnique(m_Warehouse);
        g->m_Warehouses.AddUnique(m_Warehouse);
        g->m_Charities.AddUnique(m_Charity);
    }
    void TearDown() override {
        for (CGangLeader* g : m_Loaded) Discard(g);
        m_Loaded.clear();
        GangCityTest::TearDown();
    }
    /// A loaded gang's people leave their tiles before the gang frees them.
    static void Discard(CGangLeader* g) {
        LeaveTiles(g);
        delete g;
    }
    static void LeaveTiles(CGangLeader* g) {
        CList<CGangMember> all;
        g->CollectMembers(&all);
        for (CGangster* c : g->m_Gangsters)
            for (CGangMember* m : c->m_Followers) all.AddUnique(m);
        for (CGangMember* m : g->m_Candidates) all.AddUnique(m);
        for (CGangMember* m : all) {
            m->RemoveFromTile();
            m->m_pGroup = nullptr;
            // The cars and trucks a member's record brought belong to nobody else.
            if (auto* owner = dynamic_cast<CVehicleOwner*>(m)) {
                for (CCar* v : owner->m_Cars) v->RemoveFromTile();
                for (CTruck* v : owner->m_Trucks) v->RemoveFromTile();
                owner->m_Cars.DeleteAll();
                owner->m_Trucks.DeleteAll();
            }
        }
        for (CVehicle* v : g->m_Vehicles) v->RemoveFromTile();
        g->RemoveFromTile();
    }
    std::vector<uint8_t> Record(CGangLeader* g) {
        CBuffer b;
        EXPECT_EQ(g->Save(b), 1);
        return Bytes(b);
    }
    std::vector<uint8_t> Refs(CGangLeader* g) {
        CBuffer b;
        EXPECT_EQ(g->SaveRefs(b), 1);
        return Bytes(b);
    }
    /// A fresh gang that loads the record; null when the load failed.
    CGangLeader* Load(const std::vector<uint8_t>& record, int* result = nullptr) {
        auto* g = new CGangLeader;
        m_Loaded.push_back(g);
        CBuffer b;
        Fill(b, record);
        const int ok = g->Load(b);
        if (result) *result = ok;
        return ok ? g : nullptr;
    }
    std::vector<CGangLeader*> m_Loaded;
    CBusinessPremises* m_Premises = nullptr;
    CBuilding* m_Building = nullptr;
    CWarehouse* m_Warehouse = nullptr;
    CCharityBuilding* m_Charity = nullptr;
};

std::vector<int32_t> Ids(CList<CGangMember>& list) {
    std::vector<int32_t> ids;
    for (CGangMember* m : list) ids.push_back(m->m_Id);
    return ids;
}

TEST_F(GangSaveTest, ALoadedGangGivesBackItsRecordPeopleAndSites) {
    CGangLeader* old = Gang(1);
    const std::vector<uint8_t> record = Record(old), refs = Refs(old);
    CGangLeader* g = Load(record);
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->m_szFirstName, "Johnny");
    EXPECT_STREQ(g->m_szShortName, "J. Torrio");
    EXPECT_EQ(g->m_Cash, 12345);
    EXPECT_EQ(g->m_Budget, -77);
    EXPECT_EQ(g->m_bMayor, 1);
    EXPECT_EQ(g->m_GangNumber, 1);
    EXPECT_EQ(g->m_RelationRecords, old->m_RelationRecords);
    EXPECT_EQ(g->m_NotedIds, old->m_NotedIds);
    EXPECT_TRUE(g->m_TileGridB.TestBit(150, 120));
    EXPECT_EQ(Ids(g->m_Members), (std::vector<int32_t>{601, 602}));
    EXPECT_EQ(Ids(g->m_Members2), std::vector<int32_t>{603});
    EXPECT_EQ(Ids(g->m_Candidates), (std::vector<int32_t>{604, 605}));
    ASSERT_EQ(g->m_Lieutenants.m_Count, 1);
    EXPECT_EQ(g->m_Lieutenants.m_Head->m_Element->m_Id, 610);
    EXPECT_EQ(g->m_Lieutenants2.m_Head->m_Element->m_Id, 611);
    ASSERT_EQ(g->m_Gangsters.m_Count, 1);
    EXPECT_EQ(g->m_Gangsters.m_Head->m_Element->m_Followers.m_Count, 2);
    EXPECT_EQ(g->m_Candidates.m_Head->m_Next->m_Element->m_Kind, 28);
    ASSERT_EQ(g->m_Vehicles.m_Count, 2);
    EXPECT_EQ(g->m_Vehicles.m_Head->m_Element->m_Kind, 13);
    EXPECT_EQ(g->m_Vehicles.m_Head->m_Next->m_Element->m_Kind, 12);
    EXPECT_EQ(g->m_GoalCounts[49], 1);
    EXPECT_EQ(g->m_pAccountant, nullptr);

    // The references resolve through the city, which now holds the loaded gang.
    m_City->m_Gangs[1] = g;
    CBuffer b;
    Fill(b, refs);
    ASSERT_EQ(g->LoadRefs(b), 1);
    m_City->m_Gangs[1] = old;
    EXPECT_EQ(g->m_Premises.m_Count, 1);
    EXPECT_EQ(g->m_Premises.m_Head->m_Element, m_Premises);
    ASSERT_EQ(g->m_RunBuildings.m_Count, 1) << "the warehouse in the run list is dropped";
    EXPECT_EQ(g->m_RunBuildings.m_Head->m_Element, m_Building);
    EXPECT_EQ(g->m_Warehouses.m_Head->m_Element, m_Warehouse);
    EXPECT_EQ(g->m_Charities.m_Head->m_Element, m_Charity);
    EXPECT_EQ(g->m_GoalTree.m_pGang, g);
    // Saved again, the loaded gang writes the record it was loaded from.
    EXPECT_EQ(Record(g), record);
}

TEST_F(GangSaveTest, ThroughItsVehicleOwnerPartAGangSavesLoadsAndFreesItselfWhole) {
    CGangLeader* old = Gang(1);
    CVehicleOwner* part = old;
    CBuffer saved;
    ASSERT_EQ(part->SaveVehicles(saved), 1);
    const std::vector<uint8_t> record = Bytes(saved);
    EXPECT_EQ(record, Record(old)) << "the whole gang's record, not only its car and truck lists";
    CBuffer world, whole;
    ASSERT_EQ(part->SaveWorldVehicles(world), 1);
    ASSERT_EQ(old->SaveWorld(whole), 1);
    EXPECT_EQ(Bytes(world), Bytes(whole));

    auto* g = new CGangLeader;
    CVehicleOwner* fresh = g;
    CBuffer in;
    Fill(in, record);
    ASSERT_EQ(fresh->LoadVehicles(in), 1);
    EXPECT_STREQ(g->m_szFirstName, "Johnny");
    EXPECT_EQ(Ids(g->m_Members), (std::vector<int32_t>{601, 602}));
    EXPECT_EQ(Record(g), record);
    // Deleted through the part, the gang frees its people and vehicles (the leak check sees it).
    LeaveTiles(g);
    delete fresh;
}

TEST_F(GangSaveTest, EmptySlotsAreStoredAsZerosAndStayEmpty) {
    const std::vector<uint8_t> record = Record(Gang(1));
    ASSERT_GT(record.size(), kAccountantAt + 8);
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + kAccountantAt, record.begin() + kAccountantAt + 8),
              std::vector<uint8_t>(8, 0));
    CGangLeader* g = Load(record);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_pAccountant, nullptr);
    EXPECT_EQ(g->m_pLawyer, nullptr);
    // With an accountant the word is 1 and his record follows.
    auto* a = Join<CAccountant>(1, 640);
    Gang(1)->m_pAccountant = a;
    const std::vector<uint8_t> with = Record(Gang(1));
    EXPECT_EQ(with[kAccountantAt], 1);
    CGangLeader* h = Load(with);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h->m_pAccountant, nullptr);
    EXPECT_EQ(h->m_pAccountant->m_Id, 640);
}

TEST_F(GangSaveTest, AnUnknownKindEndsTheLoadWithNothingMadeOfIt) {
    struct Case {
        const char* name;
        std::function<void(CGangLeader&)> spoil;
    } cases[] = {
        {"a vehicle of kind 11", [](CGangLeader& g) { g.m_Vehicles.m_Head->m_Element->m_Kind = 11; }},
        {"a recruit of kind 30", [](CGangLeader& g) { g.m_Candidates.m_Head->m_Element->m_Kind = 30; }},
        {"a recruit of kind 25", [](CGangLeader& g) { g.m_Candidates.m_Head->m_Element->m_Kind = 25; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGangLeader* g = Gang(1);
        CMapObject* spoiled = c.name[2] == 'v' ? static_cast<CMapObject*>(g->m_Vehicles.m_Head->m_Element)
                                               : g->m_Candidates.m_Head->m_Element;
        const uint8_t kind = spoiled->m_Kind;
        c.spoil(*g);
        const std::vector<uint8_t> record = Record(g);
        spoiled->m_Kind = kind;
        int result = -1;
        EXPECT_EQ(Load(record, &result), nullptr);
        EXPECT_EQ(result, 0);
        CGangLeader* partial = m_Loaded.back();
        EXPECT_EQ(partial->m_GoalTree.m_pRoot, nullptr) << "nothing after the kind is read";
        EXPECT_TRUE(partial->m_NotedIds.empty());
    }
}

TEST_F(GangSaveTest, DamagedRecordsAreRefusedAndNeverReadPast) {
    CGangLeader* g = Gang(1);
    const std::vector<uint8_t> record = Record(g);
    // A grid of another size, and a name without its end.
    g->m_KnownTerritory.Resize(41, 32);
    EXPECT_EQ(Load(Record(g)), nullptr);
    g->m_KnownTerritory.Resize(40, 32);
    std::vector<uint8_t> unended = record;
    std::memset(unended.data(), 'A', 14);
    CGangLeader* named = Load(unended);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(std::strlen(named->m_szFirstName), 13u);
    // Every cut short of the whole record fails; flipped bits fail or load, and nothing breaks.
    for (size_t cut = 0; cut < record.size(); cut += 1 + cut / 4) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(Load(std::vector<uint8_t>(record.begin(), record.begin() + cut)), nullptr);
    }
    for (size_t at = 0; at < record.size(); at += 1 + record.size() / 200) {
        std::vector<uint8_t> flipped = record;
        flipped[at] ^= static_cast<uint8_t>(0x80 >> (at % 8));
        Load(flipped);
    }
}

}  // namespace
