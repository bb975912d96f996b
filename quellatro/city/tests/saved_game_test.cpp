// Saved games: the chunks and their order, exact round trips of games from fixed seeds, the
// generator and the ids going on where the save left them, absent officials, and damaged files
// that fail without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "foundation/random.h"
#include "law/crime_event.h"
#include "law/fbi.h"
#include "law/officials.h"
#include "frontend/game_setup.h"
#include "gang/gangster.h"
#include "map/stream_io.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "net/net_session.h"
#include "people/action.h"
#include "people/city_officials.h"
#include "people/person_group.h"
#include "people/task.h"
#include "saved_game_fixture.h"
#include "shell/app_state.h"
#include "shell/game_constants.h"

namespace {

std::vector<uint8_t> ChunkOrder(const char* file) {
    CChunkFile f;
    std::string name(file);
    EXPECT_EQ(f.Load(name.data(), 0), 1);
    std::vector<uint8_t> ids;
    // The reader puts each chunk it reads in front of those before it.
    for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next) ids.insert(ids.begin(), c->m_Id);
    return ids;
}

TEST_F(SavedGameTest, TheChunksLieInTheirOrderAndChunk24HoldsTheVersion) {
    MakeGame(5);
    ASSERT_FALSE(SaveBytes().empty());
    const std::vector<uint8_t> expected = {25, 24, 23, 22, 21, 20, 19, 16, 15, 14, 13, 12, 11,
                                           10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0,  18};
    EXPECT_EQ(ChunkOrder("game.sav"), expected);
    CChunkFile f;
    char name[] = "game.sav";
    ASSERT_EQ(f.Load(name, 0), 1);
    ASSERT_EQ(f.SelectChunk(24), 1);
    const CChunk* v = f.GetCurrentChunk();
    ASSERT_EQ(v->m_Size, 24u);
    EXPECT_EQ(v->m_Data[0], 20);
    EXPECT_EQ(std::memcmp(v->m_Data + 4, "V1.0-quellatro-0(E)", 20), 0);
}

TEST_F(SavedGameTest, SaveLoadAndSaveAgainGiveTheSameBytes) {
    MakeGame(5);
    const std::vector<uint8_t> first = SaveBytes();
    ASSERT_FALSE(first.empty());
    // Into the city that holds the game: everything of it goes first.
    ASSERT_EQ(C().Load("game.sav"), 1);
    EXPECT_EQ(SaveBytes("again.sav"), first) << FirstDifference("game.sav", "again.sav");
    EXPECT_EQ(C().m_Trams.m_Count, 64);
    EXPECT_EQ(C().m_Gangs[1]->m_Members.m_Count, 2);
    EXPECT_STREQ(C().m_VertStreetNames[40], "Avenue 40");
    EXPECT_EQ(C().m_ScratchCount, 1);
    // Into a new city.
    m_City.reset();
    m_City = std::make_unique<city>();
    g_pCity = m_City.get();
    LoadUniformSpriteDefs(C(), 4);
    ASSERT_EQ(C().Load("game.sav"), 1);
    EXPECT_EQ(SaveBytes("third.sav"), first) << FirstDifference("game.sav", "third.sav");
}

// A member sentenced in the middle of a week: the city holds him until his case closes, and
// his crime event names him; both come back from the save.
TEST_F(SavedGameTest, ASentencedMemberComesBackWithTheCrimeEventThatNamesHim) {
    MakeGame(5);
    city& c = C();
    c.m_GameClock = c.m_WeekStartClock + c.m_WeekLength / 2;
    CCrimeEvent* event = c.m_pPoliceChief->m_CrimeEvents.m_Head->m_Element;
    CGangMember* hood = event->GetPerp(0);
    ASSERT_NE(hood, nullptr);
    const int32_t hoodId = hood->m_Id, eventId = event->m_Id;
    const uint32_t code = hood->m_dwMemberFlags.m_nMemberGang;
    ASSERT_EQ(c.m_Gangs[1]->RemoveMember(hood), 1);
    hood->m_dwMemberFlags.m_nMemberGang = code;
    // Out of the gang he went to the hire pool; the sentence takes him from there.
    ASSERT_EQ(c.m_HirePool.Remove(hood), 1);
    c.m_Prisoners.AddUnique(hood);
    event->SetStatus(InCourt);
    ASSERT_EQ(c.FindObjectById(hoodId), hood) << "the prisoners are searched";
    const std::vector<uint8_t> first = SaveBytes();
    ASSERT_FALSE(first.empty());
    m_City.reset();
    m_City = std::make_unique<city>();
    g_pCity = m_City.get();
    LoadUniformSpriteDefs(C(), 4);
    ASSERT_EQ(C().Load("game.sav"), 1);
    ASSERT_EQ(C().m_Prisoners.m_Count, 1);
    CPerson* prisoner = C().m_Prisoners.m_Head->m_Element;
    EXPECT_EQ(prisoner->m_Id, hoodId);
    EXPECT_EQ(prisoner->m_Kind, 29);
    EXPECT_EQ(C().FindObjectById(hoodId), prisoner);
    CCrimeEvent* loaded = C().FindCrimeEvent(eventId);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->m_PerpCount, 1);
    EXPECT_EQ(loaded->GetPerp(0), prisoner) << "the event keeps him";
    EXPECT_EQ(C().m_Gangs[1]->m_Members.m_Count, 1);
    // Every list as it was: the game saves again to the same bytes.
    EXPECT_EQ(SaveBytes("again.sav"), first) << FirstDifference("game.sav", "again.sav");
}

TEST_F(SavedGameTest, AGamePlayedOnAfterALoadGoesAsTheGameWithoutTheSave) {
    MakeGame(9);
    ASSERT_FALSE(SaveBytes().empty());
    auto play = [this] {
        for (int i = 0; i < 120; ++i) C().Tick();
    };
    play();
    const std::vector<uint8_t> played = SaveBytes("played.sav");
    ASSERT_FALSE(played.empty());
    ASSERT_EQ(C().Load("game.sav"), 1);
    play();
    EXPECT_EQ(SaveBytes("replayed.sav"), played) << FirstDifference("played.sav", "replayed.sav");
    // And a game saved after its ticks reads back exactly too.
    ASSERT_EQ(C().Load("played.sav"), 1);
    EXPECT_EQ(SaveBytes("played2.sav"), played) << FirstDifference("played.sav", "played2.sav");
}

TEST_F(SavedGameTest, TheGeneratorAndTheIdsGoOnWhereTheSaveLeftThem) {
    MakeGame(5);
    ASSERT_FALSE(SaveBytes().empty());
    const uint32_t state = GameRandomState();
    const int32_t nextId = C().m_NextObjectId;
    const std::vector<int32_t> next = {GameRandom(), GameRandom(), GameRandom()};
    GameRandomSeed(1234);
    ASSERT_EQ(C().Load("game.sav"), 1);
    EXPECT_EQ(GameRandomState(), state);
    EXPECT_EQ(C().m_NextObjectId, nextId);
    EXPECT_EQ((std::vector<int32_t>{GameRandom(), GameRandom(), GameRandom()}), next);
}

TEST_F(SavedGameTest, CrimeEventsMadeAfterALoadTakeIdsAboveTheHighestLoadedOne) {
    MakeGame(5);
    city& c = C();
    CCrimeEvent* high = c.m_pFbiHead->CreateCrimeEvent(4);
    high->m_Id = 40;
    ASSERT_FALSE(SaveBytes().empty());
    // However many events the session made before: loading the same game, in the same or a new
    // city, gives new events the same ids.
    for (int32_t before : {0, 3, 41, 500}) {
        SCOPED_TRACE(before);
        if (before == 0) {
            m_City.reset();
            m_City = std::make_unique<city>();
            g_pCity = m_City.get();
            LoadUniformSpriteDefs(C(), 4);
        }
        g_CrimeEventIdCounter = before;
        ASSERT_EQ(C().Load("game.sav"), 1);
        ASSERT_NE(C().FindCrimeEvent(40), nullptr);
        EXPECT_EQ(C().m_pPoliceChief->CreateCrimeEvent(3)->m_Id, 41);
        EXPECT_EQ(C().m_pFbiHead->CreateCrimeEvent(3)->m_Id, 42);
    }
}

TEST_F(SavedGameTest, AbsentOfficialsSaveAsZeroAndLoadAsNull) {
    MakeGame(5);
    city& c = C();
    ASSERT_EQ(c.m_pMayor, nullptr);
    delete c.m_pFbiHead;
    c.m_pFbiHead = nullptr;
    const std::vector<uint8_t> first = SaveBytes();
    ASSERT_FALSE(first.empty());
    CChunkFile f;
    char name[] = "game.sav";
    ASSERT_EQ(f.Load(name, 0), 1);
    ASSERT_EQ(f.SelectChunk(10), 1);
    const uint8_t* d = f.GetCurrentChunk()->m_Data;
    EXPECT_EQ(d[0] | d[1] | d[2] | d[3], 0) << "no FBI head";
    EXPECT_EQ(d[4], 1) << "the police chief follows";
    ASSERT_EQ(c.Load("game.sav"), 1);
    EXPECT_EQ(c.m_pFbiHead, nullptr);
    EXPECT_EQ(c.m_pMayor, nullptr);
    ASSERT_NE(c.m_pPoliceChief, nullptr);
    EXPECT_EQ(c.m_pPoliceChief->m_Reserve.m_Count, GameConstant(9) + 1) << "the station's reserve and one more";
    ASSERT_EQ(c.m_pPoliceChief->m_CrimeEvents.m_Count, 1);
    EXPECT_EQ(c.m_pPoliceChief->m_CrimeEvents.m_Head->m_Element->m_PerpCount, 1);
    EXPECT_EQ(SaveBytes("again.sav"), first) << FirstDifference("game.sav", "again.sav");
}

TEST_F(SavedGameTest, AGameWithoutItsMapTrainOrGangsIsNotSaved) {
    EXPECT_EQ(C().Save("none.sav"), 0) << "no map";
    MakeGame(5);
    delete C().m_Gangs[2];
    C().m_Gangs[2] = nullptr;
    EXPECT_EQ(C().Save("none.sav"), 0);
    EXPECT_FALSE(host::fileExists("none.sav"));
}

TEST_F(SavedGameTest, TheLoadCopiesTheLeadersAndTheGoalIntoTheGameSetUp) {
    MakeGame(5);
    delete[] C().m_pScenarioText;
    C().m_pScenarioText = new char[8];
    std::strcpy(C().m_pScenarioText, "Harbor");
    ASSERT_FALSE(SaveBytes().empty());
    ASSERT_EQ(C().Load("game.sav"), 1);
    EXPECT_STREQ(g_GameSetup.m_Players[3].m_FirstName, "Boss3");
    EXPECT_STREQ(g_GameSetup.m_Players[2].m_SecondName, "Family2");
    EXPECT_EQ(g_GameSetup.m_Options.m_GameType, 2);
    EXPECT_EQ(g_GameSetup.m_Options.m_WealthGoal, 300000);
    ASSERT_NE(g_GameSetup.m_pDescription, nullptr);
    EXPECT_STREQ(g_GameSetup.m_pDescription, "Harbor");
    EXPECT_EQ(g_GameSetup.m_pFileName, nullptr);
    g_GameSetup.FreeTexts();
}

// A game loaded in a program that has not played it knows only the player's colour from the
// front end; each gang's colour comes back with its gang code.
TEST_F(SavedGameTest, TheLoadGivesEveryGangTheColourOfItsCode) {
    MakeGame(5);
    const uint8_t codes[4] = {2, 0, 1, 3};
    std::memcpy(C().m_GangCodes, codes, 4);
    ASSERT_FALSE(SaveBytes().empty());
    for (PlayerSetup& p : g_GameSetup.m_Players) p.m_Colour = 0;
    ASSERT_EQ(C().Load("game.sav"), 1);
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(g_GameSetup.m_Players[g].m_Colour, codes[g]) << g;
        EXPECT_EQ(C().m_Gangs[g]->GetColour(), codes[g]) << g;
    }
    g_GameSetup.FreeTexts();
}

TEST_F(SavedGameTest, ANetworkGameLeadsWithItsSessionChunkAndKeepsItsHumanPlayers) {
    MakeGame(5);
    CNetSession net(nullptr);
    net.m_bNetworkGame = 1;
    net.m_Slots[0].m_Id = 5;
    net.m_Slots[0].m_Gang = 1;
    net.m_Slots[0].m_Colour = 1;
    net.m_HostId = 5;
    for (int g = 0; g < 4; ++g) net.SetComputerGang(g, g % 2);
    g_pNetSession = &net;
    const std::vector<uint8_t> first = SaveBytes();
    ASSERT_FALSE(first.empty());
    const std::vector<uint8_t> order = ChunkOrder("game.sav");
    ASSERT_EQ(order.size(), 26u);
    EXPECT_EQ(order.front(), 17);
    EXPECT_EQ(order[1], 25);
    net.SetComputerGang(1, 0);
    net.SetComputerGang(2, 1);
    ASSERT_EQ(C().Load("game.sav"), 1);
    EXPECT_EQ(net.IsHumanGang(0), 1);
    EXPECT_EQ(net.IsHumanGang(1), 0);
    EXPECT_EQ(net.IsHumanGang(2), 1);
    EXPECT_EQ(net.IsHumanGang(3), 0);
    EXPECT_EQ(SaveBytes("again.sav"), first) << FirstDifference("game.sav", "again.sav");
    g_pNetSession = nullptr;
}

TEST_F(SavedGameTest, TheNotorietyListKeepsAtMostSixAndDropsThoseWhoAreGone) {
    MakeGame(5);
    city& c = C();
    int i = 0;
    for (CPerson* p : c.m_Civilians)
        if (i < 6) c.m_Scratch[i++] = p;
    c.m_ScratchCount = 6;
    ASSERT_FALSE(SaveBytes().empty());
    ASSERT_EQ(c.Load("game.sav"), 1);
    EXPECT_EQ(c.m_ScratchCount, 6);
    // The second entry's person is leaving the city when the game is saved (the leaving are
    // not saved): its id is dropped on the way back in.
    CPerson* gone = c.m_Scratch[1];
    c.m_Civilians.Remove(gone);
    c.m_LeavingPersons.AddUnique(gone);
    const int32_t goneId = gone->m_Id;
    ASSERT_FALSE(SaveBytes().empty());
    ASSERT_EQ(c.Load("game.sav"), 1);
    EXPECT_EQ(c.m_ScratchCount, 5);
    for (int k = 0; k < 5; ++k) EXPECT_NE(c.m_Scratch[k]->m_Id, goneId);
}

TEST_F(SavedGameTest, RidersOfATramGetOutWhereItStandsAfterALoad) {
    MakeGame(5);
    city& c = C();
    CTram* tram = c.m_Trams.m_Head->m_Element;
    CPerson* rider = c.m_Civilians.m_Head->m_Element;
    CPerson* tail = c.m_Civilians.m_Head->m_Next->m_Element;
    rider->EnsureTask();
    CAction* ride = new CAction(GOAL_VEHICLE);
    ride->m_Data.m_Vehicle.m_pVehicle = tram;
    ride->m_Data.m_Vehicle.m_Phase = 2;
    rider->m_pTask->m_Steps.PushFront(ride);
    // A ride nested in a tail goal: its vehicle is not among the saved references.
    tail->EnsureTask();
    CAction* follow = new CAction(GOAL_TAIL);
    if (!follow->m_Data.m_Tail.m_pSubQueue) follow->m_Data.m_Tail.m_pSubQueue = new CActionQueue;
    CAction* nested = new CAction(GOAL_VEHICLE);
    nested->m_Data.m_Vehicle.m_pVehicle = tram;
    follow->m_Data.m_Tail.m_pSubQueue->PushFront(nested);
    tail->m_pTask->m_Steps.PushFront(follow);
    const int32_t riderId = rider->m_Id, tailId = tail->m_Id;
    ASSERT_FALSE(SaveBytes().empty());
    ASSERT_EQ(c.Load("game.sav"), 1);
    CPerson* back = dynamic_cast<CPerson*>(c.FindObjectById(riderId));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->FrontStep(), nullptr);
    ASSERT_EQ(back->FrontStep()->m_Kind, GOAL_VEHICLE);
    EXPECT_EQ(back->FrontStep()->m_Data.m_Vehicle.m_Phase, 3) << "getting out";
    EXPECT_NE(dynamic_cast<CTram*>(back->FrontStep()->m_Data.m_Vehicle.m_pVehicle), nullptr);
    CPerson* tailBack = dynamic_cast<CPerson*>(c.FindObjectById(tailId));
    ASSERT_NE(tailBack, nullptr);
    ASSERT_NE(tailBack->FrontStep(), nullptr);
    ASSERT_EQ(tailBack->FrontStep()->m_Kind, GOAL_TAIL);
    ASSERT_NE(tailBack->FrontStep()->m_Data.m_Tail.m_pSubQueue, nullptr);
    EXPECT_EQ(tailBack->FrontStep()->m_Data.m_Tail.m_pSubQueue->GetCount(), 0) << "the ride without its vehicle ended";
}

// Damaged copies of a saved game: each gives 0 without harm, and the city is playable again
// once a sound game is loaded. Each group of damages is a suite of its own, so that none runs
// long under the sanitizers.
class DamagedSaveTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        MakeGame(5);
        m_Good = SaveBytes("good.sav");
        ASSERT_FALSE(m_Good.empty());
    }
    void TearDown() override {
        // After whatever the damaged files left, the sound game loads, plays and saves as before.
        if (!HasFatalFailure()) {
            EXPECT_EQ(C().Load("good.sav"), 1);
            EXPECT_EQ(SaveBytes("restored.sav"), m_Good);
            for (int i = 0; i < 4; ++i) C().Tick();
        }
        SavedGameTest::TearDown();
    }
    void ExpectFails(const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(C().Load("bad.sav"), 0);
    }
    /// A copy with one chunk cut to half its size, or taken out.
    void Damage(uint8_t id, bool drop) {
        Rewrite("good.sav", "bad.sav", [&](CChunkFile& f) {
            ASSERT_EQ(f.SelectChunk(id), 1);
            CChunk* c = f.GetCurrentChunk();
            c->m_Size = drop ? 0 : c->m_Size / 2;
            if (drop) c->m_Id = 50;  // a chunk no reader asks for
        });
    }
    std::vector<uint8_t> m_Good;
};

class DamagedSaveCutTest : public DamagedSaveTest {};

TEST_F(DamagedSaveCutTest, EveryChunkCutShortFails) {
    for (uint8_t id : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 25}) {
        Damage(id, false);
        ExpectFails(std::to_string(id) + " cut");
    }
}

class DamagedSaveMissingTest : public DamagedSaveTest {};

TEST_F(DamagedSaveMissingTest, AMissingChunkFails) {
    // 0, 1, 11, 18 and 20 stop the load at once; any other makes it fail at the end.
    for (uint8_t id : {0, 1, 11, 18, 20, 2, 4, 6, 7, 9, 12, 14}) {
        Damage(id, true);
        ExpectFails(std::to_string(id) + " missing");
    }
}

// Gangs whose leaders have plans: without the first gang's chunk, each gang after it would take
// the references of the one before, its goals counted on that gang's leader, and the city's
// reset would free each leader before the goals that count on him.
TEST_F(DamagedSaveMissingTest, AMissingGangChunkStopsTheLoadBeforeTheReferences) {
    for (CGangLeader* g : C().m_Gangs) g->m_GoalTree.Start(1, g, 0);
    ASSERT_FALSE(SaveBytes("planned.sav").empty());
    for (uint8_t id : {6, 7}) {
        Rewrite("planned.sav", "bad.sav", [id](CChunkFile& f) {
            ASSERT_EQ(f.SelectChunk(id), 1);
            f.GetCurrentChunk()->m_Size = 0;
            f.GetCurrentChunk()->m_Id = 50;
        });
        ExpectFails(std::to_string(id) + " missing");
        EXPECT_EQ(C().Load("planned.sav"), 1);
    }
    // A goal linked to another gang is refused as well.
    CGoal* root = C().m_Gangs[2]->m_GoalTree.m_pRoot;
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->m_pGang, C().m_Gangs[2]);
    const int32_t own = C().m_Gangs[2]->m_Id, other = C().m_Gangs[1]->m_Id;
    // The tree's references: its gang, then the root goal's (its gang first).
    CBuffer refs;
    ASSERT_EQ(C().m_Gangs[2]->m_GoalTree.SaveRefs(refs), 1);
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    refs.GetData(&bytes, &size);
    const std::vector<uint8_t> record(bytes, bytes + size);
    Rewrite("planned.sav", "bad.sav", [&](CChunkFile& f) {
        ASSERT_EQ(f.SelectChunk(12), 1);
        CChunk* c = f.GetCurrentChunk();
        uint8_t* at = std::search(c->m_Data, c->m_Data + c->m_Size, record.begin(), record.end());
        ASSERT_NE(at, c->m_Data + c->m_Size) << "the goal's references";
        ASSERT_EQ(at[12] | at[13] << 8 | at[14] << 16 | at[15] << 24, own);
        for (int i = 0; i < 4; ++i) at[12 + i] = static_cast<uint8_t>(uint32_t(other) >> (8 * i));
    });
    ExpectFails("a goal of gang 2 counted on gang 1");
}

TEST_F(DamagedSaveMissingTest, TheVersionTextAndChunk17AreNotChecked) {
    Rewrite("good.sav", "other.sav", [](CChunkFile& f) {
        ASSERT_EQ(f.SelectChunk(24), 1);
        f.GetCurrentChunk()->m_Data[10] = 'X';
        f.AddChunk(17);
        f.SelectChunk(17);
        f.Write("anything", 8);
    });
    EXPECT_EQ(C().Load("other.sav"), 1);
}

// Chunk 2 ends with the CART table and this game's two tick counters; a save without the
// counters loads with them started afresh, and the rest of the game as saved.
TEST_F(DamagedSaveMissingTest, AWorldStateEndingWithTheCartTableLoads) {
    for (int i = 0; i < 7; ++i) C().Tick();
    ASSERT_NE(C().m_Turn, 0);
    ASSERT_FALSE(SaveBytes("played.sav").empty());
    uint32_t size = 0;
    Rewrite("played.sav", "short.sav", [&size](CChunkFile& f) {
        ASSERT_EQ(f.SelectChunk(2), 1);
        size = f.GetCurrentChunk()->m_Size;
        f.GetCurrentChunk()->m_Size -= 2;
    });
    ASSERT_EQ(C().Load("short.sav"), 1);
    EXPECT_EQ(C().m_Turn, 0);
    EXPECT_EQ(C().m_bListTick, 0);
    ASSERT_FALSE(SaveBytes("again.sav").empty());
    EXPECT_EQ(FirstDifference("played.sav", "again.sav"),
              "chunk 2 at " + std::to_string(size - 2) + " of " + std::to_string(size))
        << "only the counters differ";
    // One byte of the two is damage.
    Rewrite("played.sav", "bad.sav", [](CChunkFile& f) {
        ASSERT_EQ(f.SelectChunk(2), 1);
        f.GetCurrentChunk()->m_Size -= 1;
    });
    ExpectFails("one counter");
}

/// Puts a 32-bit value into a chunk's data at an offset.
void Poke32(CChunkFile& f, uint8_t id, uint32_t offset, uint32_t v) {
    ASSERT_EQ(f.SelectChunk(id), 1);
    CChunk* c = f.GetCurrentChunk();
    ASSERT_LE(offset + 4, c->m_Size);
    for (int i = 0; i < 4; ++i) c->m_Data[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

class DamagedSaveValueTest : public DamagedSaveTest {
protected:
    /// bad.sav: `from` with the first id `id` of the reference record `record` put as `by`;
    /// with `part`, the first id of the last `part` of the record.
    static void Relink(const char* from, const std::vector<uint8_t>& record, int32_t id, int32_t by,
                       const std::vector<uint8_t>& part = {}) {
        Rewrite(from, "bad.sav", [&](CChunkFile& f) {
            ASSERT_EQ(f.SelectChunk(12), 1);
            CChunk* c = f.GetCurrentChunk();
            uint8_t* at = std::search(c->m_Data, c->m_Data + c->m_Size, record.begin(), record.end());
            ASSERT_NE(at, c->m_Data + c->m_Size) << "the record";
            uint8_t* end = at + record.size();
            if (!part.empty()) {
                at = std::find_end(at, end, part.begin(), part.end());
                ASSERT_NE(at, end) << "the part";
                end = at + part.size();
            }
            const uint8_t want[4] = {uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16),
                                     uint8_t(uint32_t(id) >> 24)};
            uint8_t* found = std::search(at, end, want, want + 4);
            ASSERT_NE(found, end) << "the id in the record";
            for (int i = 0; i < 4; ++i) found[i] = static_cast<uint8_t>(uint32_t(by) >> (8 * i));
        });
    }
};

TEST_F(DamagedSaveValueTest, HugeCountsWrongSizesAndUnknownCodesFail) {
    struct Case {
        const char* name;
        std::function<void(CChunkFile&)> edit;
    };
    const std::vector<Case> cases = {
        // Chunk 0: 40 river course records of 8 bytes, the river's top and bottom rows, the
        // railway block column.
        {"a railway column far past the map", [](CChunkFile& f) { Poke32(f, 0, 322, 0x1999999A); }},
        {"a railway column before the map", [](CChunkFile& f) { Poke32(f, 0, 322, 0xFFFFFFFF); }},
        {"a river starting below the map", [](CChunkFile& f) { Poke32(f, 0, 8, 0x7Fu << 1); }},
        {"a river row below the map", [](CChunkFile& f) {
             ASSERT_EQ(f.SelectChunk(0), 1);
             f.GetCurrentChunk()->m_Data[321] = 250;
         }},
        {"a map of 41 blocks", [](CChunkFile& f) { Poke32(f, 2, 8, 41); }},
        {"a map of 16 rows", [](CChunkFile& f) { Poke32(f, 2, 12, 16); }},
        {"a huge group count", [](CChunkFile& f) { Poke32(f, 20, 0, 0x7FFFFFFF); }},
        {"a negative group count", [](CChunkFile& f) { Poke32(f, 20, 0, 0xFFFFFFFF); }},
        {"a huge citizen count", [](CChunkFile& f) { Poke32(f, 5, 0, 0x40000000); }},
        {"a citizen's code 5",
         [](CChunkFile& f) {
             ASSERT_EQ(f.SelectChunk(5), 1);
             f.GetCurrentChunk()->m_Data[4] = 5;
         }},
        {"a huge judge count", [](CChunkFile& f) { Poke32(f, 22, 0, 0x7FFFFFF0); }},
        {"a huge report entry count",
         [](CChunkFile& f) {
             // The entry count follows the report's 13 texts, each its length and its bytes.
             ASSERT_EQ(f.SelectChunk(18), 1);
             const uint8_t* d = f.GetCurrentChunk()->m_Data;
             uint32_t at = 0;
             for (int i = 0; i < 13; ++i) at += 4 + (d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24);
             Poke32(f, 18, at, 0x7FFFFFFF);
         }},
        {"a street name too long",
         [](CChunkFile& f) {
             ASSERT_EQ(f.SelectChunk(13), 1);
             f.GetCurrentChunk()->m_Data[0] = 200;
         }},
        {"a scenario name without its text",
         [](CChunkFile& f) {
             ASSERT_EQ(f.SelectChunk(25), 1);
             f.GetCurrentChunk()->m_Data[40] = 1;
         }},
    };
    for (const Case& c : cases) {
        Rewrite("good.sav", "bad.sav", c.edit);
        ExpectFails(c.name);
    }
}

/// Where a gang leader's field lies in his record: the one place that differs when he is saved
/// with the field changed.
size_t LeaderFieldAt(CGangLeader& leader, const std::function<void(CGangLeader&, bool)>& set) {
    CBuffer before, after;
    set(leader, true);
    EXPECT_EQ(leader.Save(after), 1);
    set(leader, false);
    EXPECT_EQ(leader.Save(before), 1);
    uint8_t *a = nullptr, *b = nullptr;
    uint32_t na = 0, nb = 0;
    before.GetData(&a, &na);
    after.GetData(&b, &nb);
    EXPECT_EQ(na, nb);
    return size_t(std::mismatch(a, a + na, b).first - a);
}

// Values a saved game can hold but the game cannot carry on from: the next object id and the
// week number would overflow as the game goes on, a gang's cash with its first takings, and
// speeds, gang codes and game types outside their few values index the game's tables.
TEST_F(DamagedSaveValueTest, ValuesOutsideWhatTheGameCarriesAreRefused) {
    CGangLeader& second = *C().m_Gangs[1];
    const int32_t cash = second.m_Cash;
    const size_t cashAt =
        LeaderFieldAt(second, [cash](CGangLeader& l, bool changed) { l.m_Cash = changed ? ~cash : cash; });
    // Chunk 2: seed, initial seed, width, height, next id (16), face seed, tick step (24), speed
    // latch, the two clocks, the gangs' active flags, the computer's play, the week (42).
    constexpr uint32_t kNextId = 16, kTickStep = 24, kWeek = 42;
    struct Case {
        const char* name;
        std::function<void(CChunkFile&)> edit;
    };
    const auto byte = [](uint8_t id, uint32_t at, uint8_t v) {
        return [=](CChunkFile& f) {
            ASSERT_EQ(f.SelectChunk(id), 1);
            ASSERT_LT(at, f.GetCurrentChunk()->m_Size);
            f.GetCurrentChunk()->m_Data[at] = v;
        };
    };
    const std::vector<Case> cases = {
        {"next id at the top of its range", [](CChunkFile& f) { Poke32(f, 2, kNextId, 0x7FFFFFFF); }},
        {"next id 0", [](CChunkFile& f) { Poke32(f, 2, kNextId, 0); }},
        {"next id -1", [](CChunkFile& f) { Poke32(f, 2, kNextId, 0xFFFFFFFF); }},
        {"week at the top of its range", [](CChunkFile& f) { Poke32(f, 2, kWeek, 0x7FFFFFFF); }},
        {"week -1", [](CChunkFile& f) { Poke32(f, 2, kWeek, 0xFFFFFFFF); }},
        {"tick step 0", byte(2, kTickStep, 0)},
        {"tick step 255", byte(2, kTickStep, 255)},
        {"tick step 3", byte(2, kTickStep, 3)},
        {"gang code 0xFF", byte(6, 2, 0xFF)},
        {"goal type 99", byte(25, 0, 99)},
        {"a gang's cash at the top of its range",
         [&](CChunkFile& f) { Poke32(f, 7, static_cast<uint32_t>(cashAt), 0x7FFFFFFF); }},
        {"a gang's cash at the bottom of its range",
         [&](CChunkFile& f) { Poke32(f, 7, static_cast<uint32_t>(cashAt), 0x80000000); }},
    };
    for (const Case& c : cases) {
        Rewrite("good.sav", "bad.sav", c.edit);
        ExpectFails(c.name);
    }
    // The edits themselves are sound: the same places with values the game carries load.
    Rewrite("good.sav", "fine.sav", [&](CChunkFile& f) {
        Poke32(f, 2, kNextId, 5000000);
        Poke32(f, 2, kWeek, 200);
        byte(2, kTickStep, 10)(f);
        byte(25, 0, 3)(f);
        Poke32(f, 7, static_cast<uint32_t>(cashAt), static_cast<uint32_t>(-250000));
    });
    EXPECT_EQ(C().Load("fine.sav"), 1);
    EXPECT_EQ(C().m_Gangs[1]->m_Cash, -250000);
    EXPECT_EQ(C().m_WeekNumber, 200);
}

// A vehicle linked to itself or round a loop would hold every walk along its junction's queue for
// good: such a game is refused, whatever the links are, and the links are put back for the city.
TEST_F(DamagedSaveValueTest, VehiclesLinkedRoundALoopAreRefused) {
    ASSERT_GE(C().m_Trams.m_Count, 2);
    CVehicle* a = C().m_Trams.m_Head->m_Element;
    CVehicle* b = C().m_Trams.m_Head->m_Next->m_Element;
    struct Case {
        const char* name;
        std::function<void(CVehicle&, CVehicle&)> link;
    };
    const std::vector<Case> cases = {
        {"queued behind itself", [](CVehicle& x, CVehicle&) { x.m_pQueueNext = &x; }},
        {"queued after itself", [](CVehicle& x, CVehicle&) { x.m_pQueuePrev = &x; }},
        {"led by itself", [](CVehicle& x, CVehicle&) { x.m_pLeader = &x; }},
        {"two queued behind each other",
         [](CVehicle& x, CVehicle& y) {
             x.m_pQueueNext = &y;
             y.m_pQueueNext = &x;
         }},
    };
    for (const Case& c : cases) {
        c.link(*a, *b);
        const bool saved = C().Save("bad.sav") == 1;
        for (CVehicle* v : {a, b}) v->m_pQueueNext = v->m_pQueuePrev = v->m_pLeader = nullptr;
        ASSERT_TRUE(saved) << c.name;
        ExpectFails(c.name);
        ASSERT_EQ(C().Load("good.sav"), 1);
        a = C().m_Trams.m_Head->m_Element;
        b = C().m_Trams.m_Head->m_Next->m_Element;
    }
    // A queue of two that ends loads, and so do two vehicles each with the other ahead, as two
    // in a jam are in a played game.
    const Case fine[] = {{"a queue of two",
                          [](CVehicle& x, CVehicle& y) {
                              x.m_pQueueNext = &y;
                              y.m_pQueuePrev = &x;
                          }},
                         {"two in a jam", [](CVehicle& x, CVehicle& y) { x.m_pLeader = &y, y.m_pLeader = &x; }}};
    for (const Case& c : fine) {
        a = C().m_Trams.m_Head->m_Element;
        b = C().m_Trams.m_Head->m_Next->m_Element;
        c.link(*a, *b);
        const bool saved = C().Save("fine.sav") == 1;
        for (CVehicle* v : {a, b}) v->m_pQueueNext = v->m_pQueuePrev = v->m_pLeader = nullptr;
        ASSERT_TRUE(saved) << c.name;
        EXPECT_EQ(C().Load("fine.sav"), 1) << c.name;
    }
}

// The officials' cars run through the junctions as all traffic does: one queued behind itself
// is refused wherever it is kept.
TEST_F(DamagedSaveValueTest, OfficialsCarsLinkedToThemselvesAreRefused) {
    struct Case {
        const char* name;
        std::function<CVehicle*(city&)> keep;
    };
    const std::vector<Case> cases = {
        {"a police car",
         [](city& c) {
             CMapPos at = c.m_pPoliceChief->m_Pos;
             CVehicle* car = c.m_pPoliceChief->MakePoliceCar(at);
             c.m_pPoliceChief->m_LooseCars.AddUnique(car);
             return car;
         }},
        {"an FBI car",
         [](city& c) {
             CMapPos at = c.m_pFbiHead->m_Pos;
             CVehicle* car = c.m_pFbiHead->MakeCar(at);
             c.m_pFbiHead->m_LooseVehicles.AddUnique(car);
             return car;
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(C().Load("good.sav"), 1);
        ASSERT_NE(C().m_pPoliceChief, nullptr);
        ASSERT_NE(C().m_pFbiHead, nullptr);
        CVehicle* car = c.keep(C());
        ASSERT_NE(car, nullptr) << c.name;
        car->m_pQueueNext = car;
        const bool saved = C().Save("bad.sav") == 1;
        car->m_pQueueNext = nullptr;
        ASSERT_TRUE(saved) << c.name;
        ExpectFails(c.name);
    }
}

// A vehicle's links name vehicles and its riders persons: an id that names another kind of
// object is damage, which the junctions and the rides would take for what they expect.
TEST_F(DamagedSaveValueTest, AVehicleLinkOrRiderOfAnotherKindIsRefused) {
    CVehicle* a = C().m_Trams.m_Head->m_Element;
    CVehicle* b = C().m_Trams.m_Head->m_Next->m_Element;
    CPerson* citizen = C().m_Civilians.m_Head->m_Element;
    a->m_pQueueNext = b;
    a->m_Passengers.AddUnique(citizen);
    const std::vector<uint8_t> record = BytesWritten([a](CBuffer& s) { return a->SaveRefs(s); });
    ASSERT_EQ(C().Save("linked.sav"), 1);
    a->m_pQueueNext = nullptr;
    a->m_Passengers.Clear();
    const int32_t behind = b->m_Id, rider = citizen->m_Id;
    ASSERT_EQ(C().Load("linked.sav"), 1) << "the links as played load";
    // The record's one id of the rider and of the vehicle behind, each put in the other's place.
    Relink("linked.sav", record, behind, rider);
    ExpectFails("a tram queued behind a citizen");
    Relink("linked.sav", record, rider, behind);
    ExpectFails("a tram carrying a tram");
}

// The other links name one kind each as well: what a citizen watches and who told him are
// entities, a group's members persons, a team's leader a gangster and its ride a vehicle, a
// goal tree's gang a gang and a goal's person a person. An id of another kind is damage.
TEST_F(DamagedSaveValueTest, ATargetGroupOrGoalLinkOfAnotherKindIsRefused) {
    /// A link made in the game: the references it shows in (the last `part` of them), the id
    /// there and what replaces it.
    struct Link {
        std::vector<uint8_t> record;
        int32_t id = 0, by = 0;
        std::vector<uint8_t> part = {};
    };
    const auto tram = [](city& c) { return c.m_Trams.m_Head->m_Element->m_Id; };
    const auto citizen = [](city& c) { return c.m_Civilians.m_Head->m_Element; };
    // Two citizens within sight of each other.
    const auto watching = [](city& c) {
        for (CPerson* a : c.m_Civilians)
            for (CPerson* b : c.m_Civilians)
                if (a != b && a->IsNear(b)) return std::pair{a, b};
        return std::pair<CPerson*, CPerson*>{nullptr, nullptr};
    };
    const auto planned = [](city& c) {
        PlanAGoalAboutTheChief(c);
        return BytesWritten([&c](CBuffer& s) { return c.m_Gangs[1]->m_GoalTree.SaveRefs(s); });
    };
    // A team of gang 1 led by a new gangster of the gang, riding a tram.
    const auto team = [](city& c) {
        auto* leader = new CGangster;
        leader->Initialise();
        leader->m_pBoss = c.m_Gangs[1];
        c.m_Gangs[1]->m_Gangsters.AddUnique(leader);
        auto* t = new CTeamGroup;
        t->m_pLeader = leader;
        t->m_pVehicle = c.m_Trams.m_Head->m_Element;
        c.m_Groups.AddUnique(t);
        return t;
    };
    struct Case {
        const char* name;
        std::function<Link(city&)> link;
    };
    const std::vector<Case> cases = {
        {"a citizen told by a tram",
         [&](city& c) {
             auto [a, b] = watching(c);
             if (!a) return Link{};
             a->m_pPendingSource = b;
             return Link{BytesWritten([a](CBuffer& s) { return a->SaveRefs(s); }), b->m_Id, tram(c)};
         }},
        {"a citizen watching a tram",
         [&](city& c) {
             auto [a, b] = watching(c);
             if (!a) return Link{};
             a->m_Targets[0] = b;
             a->SetTargetCount(1);
             return Link{BytesWritten([a](CBuffer& s) { return a->SaveRefs(s); }), b->m_Id, tram(c)};
         }},
        {"a group with a tram for a member",
         [&](city& c) {
             auto* g = new CPersonGroup;
             g->m_Members.AddUnique(citizen(c));
             c.m_Groups.AddUnique(g);
             return Link{BytesWritten([g](CBuffer& s) { return g->SaveRefs(s); }), citizen(c)->m_Id, tram(c)};
         }},
        {"a team led by a tram",
         [&](city& c) {
             CTeamGroup* t = team(c);
             return Link{BytesWritten([t](CBuffer& s) { return t->SaveRefs(s); }), t->m_pLeader->m_Id, tram(c)};
         }},
        {"a team riding a citizen",
         [&](city& c) {
             CTeamGroup* t = team(c);
             return Link{BytesWritten([t](CBuffer& s) { return t->SaveRefs(s); }), tram(c), citizen(c)->m_Id};
         }},
        // A tree without goals: with a root, that goal's own gang link refuses the file.
        {"a goal tree of a citizen",
         [&](city& c) {
             CGangLeader* gang = c.m_Gangs[1];
             if (gang->m_GoalTree.m_pRoot) return Link{};
             gang->m_GoalTree.m_pGang = gang;
             return Link{BytesWritten([gang](CBuffer& s) { return gang->SaveRefs(s); }), gang->m_Id,
                         citizen(c)->m_Id,
                         BytesWritten([gang](CBuffer& s) { return gang->m_GoalTree.SaveRefs(s); })};
         }},
        {"a goal about a tram",
         [&](city& c) {
             return Link{planned(c), c.m_pPoliceChief->m_Id, tram(c)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(C().Load("good.sav"), 1);
        const Link l = c.link(C());
        ASSERT_FALSE(l.record.empty()) << "the link was made";
        ASSERT_EQ(C().Save("linked.sav"), 1);
        ASSERT_EQ(C().Load("linked.sav"), 1) << "the links as played load";
        Relink("linked.sav", l.record, l.id, l.by, l.part);
        ExpectFails(c.name);
    }
}

// Every reference names its object by id: with two objects of one id it could name either.
TEST_F(DamagedSaveValueTest, TwoObjectsOfOneIdAreRefused) {
    struct Case {
        const char* name;
        std::function<void(city&)> share;
    };
    const std::vector<Case> cases = {
        {"two trams",
         [](city& c) { c.m_Trams.m_Head->m_Next->m_Element->m_Id = c.m_Trams.m_Head->m_Element->m_Id; }},
        {"a tram and a citizen",
         [](city& c) { c.m_Trams.m_Head->m_Element->m_Id = c.m_Civilians.m_Head->m_Element->m_Id; }},
        {"a gang leader and the police chief", [](city& c) { c.m_Gangs[3]->m_Id = c.m_pPoliceChief->m_Id; }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(C().Load("good.sav"), 1);
        ASSERT_GE(C().m_Trams.m_Count, 2);
        ASSERT_GE(C().m_Civilians.m_Count, 1);
        c.share(C());
        ASSERT_EQ(C().Save("bad.sav"), 1) << c.name;
        ExpectFails(c.name);
    }
}

TEST_F(DamagedSaveValueTest, ACarriageOfAnotherKindIsRefused) {
    // The train's record, carriages last, lies whole in chunk 14; a carriage whose kind byte
    // says "car" would be freed as one with the city.
    CTrain& train = *C().m_pTrain;
    CBuffer whole, carriages;
    ASSERT_EQ(train.Save(whole), 1);
    for (CCarriage* c : train.m_pCarriages) ASSERT_EQ(c->Save(carriages), 1);
    uint8_t *record = nullptr, *tail = nullptr;
    uint32_t size = 0, tailSize = 0;
    whole.GetData(&record, &size);
    carriages.GetData(&tail, &tailSize);
    ASSERT_GT(size, tailSize);
    Rewrite("good.sav", "bad.sav", [&](CChunkFile& f) {
        ASSERT_EQ(f.SelectChunk(14), 1);
        CChunk* c = f.GetCurrentChunk();
        const uint8_t* at = std::search(c->m_Data, c->m_Data + c->m_Size, record, record + size);
        ASSERT_NE(at, c->m_Data + c->m_Size) << "the train's record";
        const size_t first = size_t(at - c->m_Data) + size - tailSize;
        constexpr size_t kKindByte = 6;  // after the animation bytes, the set and the variant
        ASSERT_EQ(c->m_Data[first + kKindByte], 10);
        c->m_Data[first + kKindByte] = 12;
    });
    ExpectFails("a carriage loaded as a car");
}

TEST_F(DamagedSaveValueTest, AGangLeaderOfAnotherKindIsRefused) {
    // Chunk 7 is the second gang, its leader's record first. Where his kind byte lies shows
    // as the one byte that differs when he is saved with another kind.
    CGangLeader& leader = *C().m_Gangs[1];
    CBuffer as30, as77;
    ASSERT_EQ(leader.m_Kind, 30);
    ASSERT_EQ(leader.Save(as30), 1);
    leader.m_Kind = 77;
    ASSERT_EQ(leader.Save(as77), 1);
    leader.m_Kind = 30;
    uint8_t *a = nullptr, *b = nullptr;
    uint32_t na = 0, nb = 0;
    as30.GetData(&a, &na);
    as77.GetData(&b, &nb);
    ASSERT_EQ(na, nb);
    const size_t at = size_t(std::mismatch(a, a + na, b).first - a);
    ASSERT_LT(at, na);
    Rewrite("good.sav", "bad.sav", [&](CChunkFile& f) {
        ASSERT_EQ(f.SelectChunk(7), 1);
        CChunk* c = f.GetCurrentChunk();
        ASSERT_LT(at, c->m_Size);
        ASSERT_EQ(c->m_Data[at], 30);
        // Kind 0 at the map's corner: that street tile frees him with its decorations while
        // the gang still holds him.
        ASSERT_LT(at + 8, c->m_Size);
        std::fill(c->m_Data + at, c->m_Data + at + 9, uint8_t(0));
    });
    ExpectFails("a leader loaded as kind 0");
}

TEST_F(DamagedSaveValueTest, AFileThatIsNoChunkFileFails) {
    ASSERT_TRUE(host::writeFileAtomic("bad.sav", "not a saved game", 16));
    ExpectFails("text");
    std::vector<uint8_t> cut(m_Good.begin(), m_Good.begin() + static_cast<long>(m_Good.size() / 3));
    ASSERT_TRUE(host::writeFileAtomic("bad.sav", cut.data(), cut.size()));
    ExpectFails("a third of the file");
    EXPECT_EQ(C().Load("no such file.sav"), 0);
}

class DamagedSaveBitsTest : public DamagedSaveTest {};

TEST_F(DamagedSaveBitsTest, FlippedBitsNeverCrash) {
    // Bits flipped at spread places of a chunk; the load may give 0 or 1, but it never reads or
    // writes outside what it owns, and the next load empties whatever it made.
    for (uint8_t id : {0, 2, 5, 6, 10, 12, 14, 15, 19, 20}) {
        Rewrite("good.sav", "bad.sav", [&](CChunkFile& f) {
            ASSERT_EQ(f.SelectChunk(id), 1);
            CChunk* c = f.GetCurrentChunk();
            for (uint32_t at = id % 7; at < c->m_Size; at += c->m_Size / 9 + 13) c->m_Data[at] ^= 0xA5;
        });
        SCOPED_TRACE(int(id));
        C().Load("bad.sav");
    }
}

}  // namespace
