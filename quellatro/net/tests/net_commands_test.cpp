// Game commands: records cut by their number, network references, the effects of records 1
// to 18 on a small world, the host's queue and its checks of a client's records, and the
// batch every machine takes or refuses whole.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "../../map/tests/map_fixture.h"
#include "gang/gangster.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/plot.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "net_fake.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "orders/person_actions.h"
#include "people/task.h"

namespace {

using nettest::FakeNet;
using nettest::Framed;
namespace msg = netmsg;

/// A command record: zeros of the given length with fields written little-endian.
struct Rec {
    // Fields that a test does not write stay 0. The setters check no bounds, so the length given
    // here must cover each offset used later.
    explicit Rec(size_t length) : b(length, 0) {}
    Rec& u8(size_t at, uint8_t v) {
        // Each setter returns the record itself, so that one can be built in a single expression.
        // The reference may point to a temporary, so the result has to be copied within the same
        // statement, as the tests do.
        b[at] = v;
        return *this;
    }
    Rec& u16(size_t at, uint32_t v) {
        msg::Put16(b.data() + at, v);
        return *this;
    }
    Rec& u32(size_t at, uint32_t v) {
        msg::Put32(b.data() + at, v);
        return *this;
    }
    /// Persons {kind, id} from an offset on.
    Rec& refs(size_t at, std::initializer_list<std::pair<int, int32_t>> persons) {
        for (const auto& [kind, id] : persons) {
            // A person takes six bytes, a 16-bit kind and a 32-bit id, without padding. Two
            // persons from offset 26 stand at 26 and 32 and end at 38.
            u16(at, static_cast<uint32_t>(kind));
            u32(at + 2, static_cast<uint32_t>(id));
            at += 6;
        }
        return *this;
    }
    std::vector<uint8_t> b;
};

// A small city with four gang leaders and a session without a transport. Outside a network game
// IssueCommand carries a record out at once, so the tests can look at the changed world straight
// after Run.
class NetCommandsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        MakeMap();
        m_Net = std::make_unique<CNetSession>(nullptr);
        // The leader of gang g has the id 500 + g, which is how the records below name him: 500 is
        // gang 0 and 501 gang 1.
        for (int g = 0; g < 4; ++g) {
            CGangLeader* l = Make<CGangLeader>();
            l->m_GangNumber = static_cast<uint8_t>(g);
            l->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
            l->m_Id = 500 + g;
            m_City->m_Gangs[g] = l;
        }
    }
    void TearDown() override {
        // The session goes before the city that its commands work on.
        m_Net.reset();
        MapTest::TearDown();
    }
    CGangster* Gangster(int gang, int32_t id) {
        CGangster* m = Make<CGangster>();
        m->m_Id = id;
        // Membership is kept in three places that have to agree: the gang number in the member's
        // flags, his pointer to the boss, and the leader's list, in which he is found by his id.
        m->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(gang);
        m->m_pBoss = m_City->m_Gangs[gang];
        m_City->m_Gangs[gang]->m_Members.AddUnique(m);
        return m;
    }
    CPlot* Plot(int x, int y) { return Put(x, y, new CPlot); }
    /// Issues a record outside a network game: it runs at once.
    int Run(int number, Rec r) { return m_Net->IssueCommand(number, r.b.data(), static_cast<int>(r.b.size())); }

    std::unique_ptr<CNetSession> m_Net;
};

TEST_F(NetCommandsTest, RecordsAreTakenOnlyAtTheLengthTheirNumberGives) {
    m_Net->m_bNetworkGame = 1;
    // A host in a network game queues its commands instead of running them, so the accepted
    // records can be looked at without a world for them to act on.
    m_Net->m_bHost = 1;
    // Number, length, where a person count sits (0: none) and the count written there.
    const struct {
        int number;
        size_t length;
        size_t countAt;
        // Group records grow by six bytes a person: number 10 has 18 + 2 * 6 = 30 with two
        // persons, number 12 has 26 + 6 = 32 with one, and number 18 has 26 + 2 * 6 = 38 with two.
        uint32_t count;
    } cases[] = {{1, 12, 0, 0},  {2, 4, 0, 0},   {3, 20, 0, 0},  {4, 8, 0, 0},   {5, 8, 0, 0},   {6, 6, 0, 0},
                 {7, 6, 0, 0},   {8, 16, 0, 0},  {9, 20, 0, 0},  {10, 18, 16, 0}, {10, 30, 16, 2}, {11, 26, 24, 0},
                 {12, 32, 24, 1}, {13, 26, 24, 0}, {14, 12, 0, 0}, {15, 12, 0, 0}, {16, 12, 0, 0}, {17, 4, 0, 0},
                 {18, 38, 24, 2}};
    for (const auto& c : cases) {
        // The right length comes last, so the end of the queue is this row's record when the loop
        // is over.
        for (const size_t length : {c.length - 1, c.length + 1, c.length}) {
            Rec r(length);
            // In a record that is one byte short the count itself may no longer fit, as with
            // number 11, whose count takes up the bytes 24 and 25 of 26.
            if (c.countAt && c.countAt + 2 <= length) r.u16(c.countAt, c.count);
            const size_t before = m_Net->m_CommandQueue.size();
            const int taken = m_Net->IssueCommand(c.number, r.b.data(), static_cast<int>(length));
            EXPECT_EQ(taken, length == c.length) << c.number << " at " << length;
            EXPECT_EQ(m_Net->m_CommandQueue.size(), before + (length == c.length)) << c.number;
        }
        // The records were passed in with 0 in their first two bytes; IssueCommand fills in the
        // number.
        EXPECT_EQ(msg::Get16(m_Net->m_CommandQueue.back().data()), c.number) << "the number is written in";
    }
    // Pointer fields of this machine travel as 0.
    Rec wage = Rec(20).u32(4, 0xDEADBEEF).u16(8, 2).u32(12, 61).u32(16, 300);
    m_Net->IssueCommand(3, wage.b.data(), 20);
    // Only the number at 0 and the cleared field at 4 differ from what was passed in; kind, id and
    // wage arrive unchanged.
    EXPECT_EQ(m_Net->m_CommandQueue.back(), Rec(20).u16(0, 3).u16(8, 2).u32(12, 61).u32(16, 300).b);
    Rec control = Rec(12).u16(2, 2).u32(4, 40).u32(8, 0xDEADBEEF);
    m_Net->IssueCommand(15, control.b.data(), 12);
    EXPECT_EQ(m_Net->m_CommandQueue.back(), Rec(12).u16(0, 15).u16(2, 2).u32(4, 40).b);
    // Numbers outside 1..18 (42 and 43 are the screens' accountant and lawyer wages) are refused.
    for (const int number : {0, 19, 42, 43, -1}) {
        Rec r(20);
        EXPECT_EQ(m_Net->IssueCommand(number, r.b.data(), 20), 0) << number;
    }
    // The same refusal has to hold where a command would run at once instead of being queued.
    m_Net->m_bNetworkGame = 0;
    Rec r(20);
    EXPECT_EQ(m_Net->IssueCommand(42, r.b.data(), 20), 0);
    EXPECT_EQ(m_Net->CommandsApplied(), 0) << "a refused command changes no state";
}

TEST_F(NetCommandsTest, ReferencesNameObjectsByKindAndAreFoundInTheCityOrNot) {
    CPerson* civilian = Make<CPerson>();
    civilian->m_Id = 1;
    m_City->m_Civilians.AddUnique(civilian);
    CGangster* g1 = Gangster(1, 2);
    CGangster* loose = Gangster(2, 3);
    // 15 is the number of no gang. He stays in the list of gang 2 and can be found there, but his
    // kind now comes from his flags.
    loose->m_dwMemberFlags.m_nMemberGang = 15;
    // The city owns these.
    m_City->m_pPoliceChief = new CPoliceChief;
    m_City->m_pPoliceChief->m_Id = 4;
    auto* policeman = new CPoliceman;
    policeman->m_Id = 9;
    // A policeman is in no list of the city itself; he is reached through the chief's reserve.
    m_City->m_pPoliceChief->m_Reserve.AddUnique(policeman);
    auto* judge = new CJudge;
    judge->m_Id = 5;
    m_City->m_Judges.AddUnique(judge);
    auto* informant = new CInformant;
    informant->m_Id = 6;
    m_City->m_Informants.AddUnique(informant);
    auto* tram = new CTram;
    tram->m_Id = 7;
    m_City->m_Trams.AddUnique(tram);
    auto* mayor = new CMayor;
    mayor->m_Id = 8;
    m_City->m_pMayor = mayor;
    CGangLeader* leader = m_City->m_Gangs[3];
    CGangLeader* stray = Make<CGangLeader>();
    // This leader is never entered in the city and his number is outside 0 to 3, so he has no gang
    // kind of his own.
    stray->m_GangNumber = 7;

    const struct {
        const CMapObject* object;
        int kind;
        int32_t id;
    } cases[] = {{civilian, 1, 1}, {g1, 3, 2}, {loose, 13, 3}, {policeman, 6, 9},
                 {judge, 17, 5},   {informant, 19, 6}, {tram, 8, 7}, {static_cast<CPerson*>(mayor), 14, 8},
                 {leader, 5, 503}, {m_City->m_pPoliceChief, 6, 4}};
    // Checks both directions: the kind made from the object, and the object found again from kind
    // and id. For gang people the kind is 2 plus the gang, so the member of gang 1 has 3 and the
    // leader of gang 3 has 5.
    for (const auto& c : cases) {
        EXPECT_EQ(GetNetObjectKind(c.object), c.kind) << c.id;
        EXPECT_EQ(FindNetObject(c.id, c.kind), c.object) << c.id;
    }
    // A leader outside the four gangs is named as the police are, where nothing finds him.
    EXPECT_EQ(GetNetObjectKind(stray), 6);
    EXPECT_EQ(GetNetObjectKind(nullptr), 0);
    // A kind that misses searches the whole city, except for the police, the FBI and the mayor.
    EXPECT_EQ(FindNetObject(1, 2), civilian);
    // Neither 0, the kind of a null object, nor a kind like 40 that belongs to nothing here ends
    // the search; the id decides.
    EXPECT_EQ(FindNetObject(2, 0), g1);
    EXPECT_EQ(FindNetObject(5, 40), judge);
    // The civilian does have the id 1, so these three would find him if the police, the FBI and
    // the mayor were searched for as widely as the rest.
    EXPECT_EQ(FindNetObject(1, 6), nullptr);
    EXPECT_EQ(FindNetObject(1, 7), nullptr);
    EXPECT_EQ(FindNetObject(1, 14), nullptr);
    EXPECT_EQ(FindNetObject(999, 1), nullptr);
    g_pCity = nullptr;
    EXPECT_EQ(FindNetObject(1, 1), nullptr);
    // The global only borrows the city from the fixture and is put back before the world is taken
    // down.
    g_pCity = m_City.get();
}

TEST_F(NetCommandsTest, PersonAndPlotCommandsChangeTheWorldAtOnceWithoutASession) {
    CPerson* civilian = Make<CPerson>();
    civilian->m_Id = 11;
    m_City->m_Civilians.AddUnique(civilian);
    CGangster* g = Gangster(0, 12);
    CPlot* plot = Plot(20, 30);
    plot->SetPlotFlags(kPlotClosed);

    // The person is named by the kind at 8 and the id at 12; the new wage is at 16.
    EXPECT_EQ(Run(3, Rec(20).u16(8, 2).u32(12, 12).u32(16, 350)), 1);
    EXPECT_EQ(g->m_nWage, 350);
    EXPECT_EQ(m_Net->CommandsApplied(), 1);
    // Byte 6 is the switch: a value other than 0 adds the open flag and 0 takes it away. The
    // closed flag set above is a separate bit and stays in both cases.
    Run(4, Rec(8).u16(2, 20).u16(4, 30).u8(6, 1));
    EXPECT_EQ(plot->GetPlotFlags(), kPlotClosed | kPlotOpen);
    Run(4, Rec(8).u16(2, 20).u16(4, 30).u8(6, 0));
    EXPECT_EQ(plot->GetPlotFlags(), kPlotClosed);
    Run(5, Rec(8).u16(2, 20).u16(4, 30).u8(6, 1));
    EXPECT_EQ(plot->GetFlagBit1(), 1);
    // Starts from an open plot, to show that command 6 takes the open flag away as well as setting
    // its own two.
    plot->SetPlotFlags(kPlotOpen);
    Run(6, Rec(6).u16(2, 20).u16(4, 30));
    EXPECT_EQ(plot->GetPlotFlags(), kPlotClosed | kPlotAbandoned);
    plot->SetPlotFlags(kPlotOpen);
    Run(7, Rec(6).u16(2, 20).u16(4, 30));
    EXPECT_EQ(plot->GetPlotFlags(), kPlotClosed | kPlotHandOver);
    // A gangster's building switched off or shut down goes to his boss.
    auto* building = Put(22, 30, new CBuilding);
    for (const int number : {4, 6}) {
        // Set again on each pass, because the command before has already handed the building to
        // the boss.
        building->SetRunner(g);
        g->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
        // Number 4 is two bytes longer for its switch, which stays 0 here and so means off. Number
        // 6 has no such field.
        Run(number, Rec(number == 4 ? 8 : 6).u16(2, 22).u16(4, 30));
        EXPECT_EQ(building->GetRunner(), m_City->m_Gangs[0]) << number;
        EXPECT_EQ(g->m_GangsterFlags & GANGSTER_RUNS_BUSINESS, 0u) << number;
    }
    // Tile positions off the map, and tiles that are no plots, do nothing.
    for (const int number : {4, 5, 6, 7}) Run(number, Rec(number <= 5 ? 8 : 6).u16(2, 200).u16(4, 30));
    Run(6, Rec(6).u16(2, 21).u16(4, 30));
    // The flags of the plot at 20, 30 are as command 7 left them, so none of the misdirected
    // commands fell back on it.
    EXPECT_EQ(plot->GetPlotFlags(), kPlotClosed | kPlotHandOver);

    // Command 9 without its person would take the runner away: nothing happens.
    Run(9, Rec(20).u16(8, 20).u16(10, 30).u16(12, 2).u32(16, 12));
    // The first of the three records is valid and sets the runner. The next names a person who
    // does not exist, and the last has a good person but a column off the map; both must leave him
    // in place.
    EXPECT_EQ(plot->GetRunner(), g);
    Run(9, Rec(20).u16(8, 20).u16(10, 30).u16(12, 2).u32(16, 999));
    EXPECT_EQ(plot->GetRunner(), g);
    Run(9, Rec(20).u16(8, 300).u16(10, 30).u16(12, 1).u32(16, 11));
    EXPECT_EQ(plot->GetRunner(), g);
    plot->SetRunner(nullptr);

    Run(2, Rec(4).u8(2, 3).u8(3, 4));
    // The two bytes after the number are the column and the row of the tile.
    EXPECT_EQ(m_City->GetTile(3, 4)->GetKind(), 8);
    // The byte at 2 goes straight into the city's step per tick.
    Run(17, Rec(4).u8(2, 10));
    EXPECT_EQ(m_City->m_TickStep, 10);

    // A person out of play is left alone; one in play dies.
    civilian->SetStatus(kDead);
    Run(1, Rec(12).u16(6, 1).u32(8, 11));
    EXPECT_EQ(civilian->GetStatus(), static_cast<uint32_t>(kDead));
    civilian->SetStatus(kAlive);
    Run(1, Rec(12).u16(6, 1).u32(8, 11));
    // Checks only that he has left the living; which status follows is not fixed here.
    EXPECT_NE(civilian->GetStatus(), static_cast<uint32_t>(kAlive));
}

TEST_F(NetCommandsTest, SackingTakesTheMemberOutOfHisGang) {
    CGangster* g = new CGangster;  // the hire pool owns him once he is sacked
    g->m_Id = 13;
    g->m_dwMemberFlags.m_nMemberGang = 1;
    g->m_pBoss = m_City->m_Gangs[1];
    m_City->m_Gangs[1]->m_Members.AddUnique(g);
    Run(8, Rec(16).u16(8, 3).u32(12, 13));
    // Number 15 together with an empty boss pointer is the state of someone who belongs to no
    // gang.
    EXPECT_EQ(g->GetGang(), 15);
    EXPECT_EQ(g->m_pBoss, nullptr);
    // The pool owns him now, so the leader's list must not keep a pointer to him.
    m_City->m_Gangs[1]->m_Members.Remove(g);
}

TEST_F(NetCommandsTest, GroupOrdersBuildOneOrderForThePersonsStillInPlay) {
    Gangster(0, 21)->m_WeaponKind = 1;  // a kill order needs a weapon
    CGangster* b = Gangster(0, 22);
    CPerson* target = Make<CPerson>();
    target->m_Id = 30;
    m_City->m_Civilians.AddUnique(target);
    CGangLeader* leader = m_City->m_Gangs[0];
    b->SetStatus(kDead);

    // The place is 40, 41 with the offsets 5, 6 inside the tile; then come the leader 500, the
    // target 30, a count of 2 and the persons from 26 on, which ends at 38. Person 22 is dead, so
    // the count in the record is larger than the crew that comes out of it.
    Run(11, Rec(38).u16(2, 40).u16(4, 41).u8(6, 5).u8(7, 6).u16(8, 2).u32(12, 500).u16(16, 1).u32(20, 30).u16(24, 2)
                .refs(26, {{2, 21}, {2, 22}}));
    // The crew leader is made again for his new crew: the current object of his id carries it.
    auto current = [this](int32_t id) { return AsGangster(m_City->m_Gangs[0]->FindById(id)); };
    CGangster* crew = current(21);
    ASSERT_NE(crew, nullptr);
    ASSERT_NE(crew->m_pTask, nullptr);
    EXPECT_EQ(crew->m_pTask->m_Order.m_Type, 26);
    EXPECT_EQ(crew->m_pTask->m_Order.m_Flags & 0x192u, 0x82u) << "handed out directly";
    EXPECT_EQ(crew->m_pTask->m_Order.m_pTarget, target);
    EXPECT_EQ(crew->m_pTask->m_Order.m_TargetPos.m_X, 40);
    EXPECT_EQ(crew->m_pTask->m_Order.m_TargetPos.m_Y, 41);
    EXPECT_EQ(crew->m_pTask->m_Order.m_TargetPos.m_SubX, 5);
    EXPECT_EQ(crew->m_pTask->m_Order.m_TargetPos.m_SubY, 6);
    EXPECT_EQ(crew->m_Followers.m_Count, 0) << "the dead one is left out";
    // The order is built through the leader's own selection, so anything left there would end up
    // in his next order.
    EXPECT_EQ(leader->m_Selection.m_Count, 0) << "the selection is emptied again";

    // The order types by number; 18 adds its two flags and takes no parameters.
    const struct {
        int number;
        int type;
        uint32_t flags;
    } orders[] = {{10, 0, 0x2}, {12, 24, 0x2}, {13, 29, 0x2}, {18, 0, 0x112}};
    for (const auto& o : orders) {
        // Number 10 has no target: its count is at 16 and its persons from 18, which makes 24 with
        // one person. The others have the count at 24 and the persons from 26, which makes 32.
        Rec r(o.number == 10 ? 24 : 32);
        r.u16(2, 7).u16(8, 2).u32(12, 500).u16(o.number == 10 ? 16 : 24, 1).refs(o.number == 10 ? 18 : 26, {{2, 21}});
        Run(o.number, r);
        // Fetched again after each order, because the order may have replaced the object and an
        // older pointer would dangle.
        crew = current(21);
        ASSERT_NE(crew, nullptr) << o.number;
        ASSERT_NE(crew->m_pTask, nullptr) << o.number;
        EXPECT_EQ(crew->m_pTask->m_Order.m_Type, o.type) << o.number;
        // The mask picks three bits. 0x112 is the common 0x2 with the two extra flags 0x10 and
        // 0x100 of number 18.
        EXPECT_EQ(crew->m_pTask->m_Order.m_Flags & 0x112u, o.flags) << o.number;
        // The record for 18 carries the column 7 as well, but the order keeps -1 because that
        // number takes no parameters.
        EXPECT_EQ(crew->m_pTask->m_Order.m_TargetPos.m_X, o.number == 18 ? -1 : 7) << o.number;
    }
    // Nobody left in play: no order is given; an unknown leader: nothing at all.
    CTask* given = current(21)->m_pTask;
    // Person 22 is dead, so the crew is empty. The next record has a living person but a leader id
    // that no one has.
    Run(10, Rec(24).u16(8, 2).u32(12, 500).u16(16, 1).refs(18, {{2, 22}}));
    Run(10, Rec(24).u16(8, 2).u32(12, 777).u16(16, 1).refs(18, {{2, 21}}));
    // The same pointer as before: the task was neither replaced nor built again.
    EXPECT_EQ(current(21)->m_pTask, given);
    EXPECT_EQ(leader->m_Selection.m_Count, 0);
}

TEST_F(NetCommandsTest, TaskControlsActOnAGangsterInPlayByHisTask) {
    CGangster* g = Gangster(0, 40);
    // Builds a known state: a current task of the given type, if wanted with one step at its
    // front, and exactly one waiting task of type 99. If 99 is current afterwards, the old task
    // was dropped and the next one taken.
    auto give = [&](int type, int frontKind) {
        delete g->m_pTask;
        g->m_pTask = new CTask;
        g->m_pTask->m_Order.m_Type = static_cast<uint8_t>(type);
        if (frontKind >= 0) {
            g->m_pTask->m_Steps.PushFront(new CAction(frontKind));
        }
        auto* queued = new CTask;
        queued->m_Order.m_Type = 99;
        // A case that changes nothing leaves its waiting task behind, so the queue is emptied
        // before the new one goes in.
        g->m_Tasks.DeleteAll();
        g->m_Tasks.PushBack(queued);
    };
    // Command, the current task's type, its front step's kind (-1: none), whether the member
    // is in play, and the current task's type afterwards (30: halted to wait).
    const struct {
        int number, type, front;
        bool inPlay;
        int after;
    } cases[] = {{14, 3, -1, true, 99}, {14, 16, -1, true, 16}, {14, 3, -1, false, 3}, {15, 30, -1, true, 99},
                 {15, 3, 10, true, 30}, {16, 3, 10, true, 30}, {16, 3, 4, true, 3},   {16, 3, 10, false, 3}};
    // Number 14 drops a task of type 3 but not one of type 16. Number 15 halts a task of type 3
    // and, on one already halted, moves on to the next. Number 16 halts only with a front step of
    // kind 10, not 4. A dead member keeps his task.
    for (const auto& c : cases) {
        // Each case starts from fresh tasks, since the command before may have dropped or changed
        // them.
        give(c.type, c.front);
        g->SetStatus(c.inPlay ? kAlive : kDead);
        Run(c.number, Rec(12).u16(2, 2).u32(4, 40));
        ASSERT_NE(g->m_pTask, nullptr) << c.number << " " << c.type;
        EXPECT_EQ(g->m_pTask->m_Order.m_Type, c.after) << c.number << " " << c.type;
    }
    g->SetStatus(kAlive);
}

// Adds a fake transport with two players, Hanna as 300 and Carl as 200. Each test first picks its
// role with ResetForHost or ResetForClient, then feeds in messages as if they came from the other
// machine.
class NetBatchTest : public NetCommandsTest {
protected:
    void SetUp() override {
        NetCommandsTest::SetUp();
        m_Fake = new FakeNet;
        // The session owns the fake; m_Fake serves only to read what was sent.
        m_Net->m_pDirectPlay.reset(m_Fake);
        m_Fake->players = {{300, "Hanna"}, {200, "Carl"}};
        // Commands come in the game.
        m_Net->m_bGameStartReceived = 1;
    }
    void Deliver(uint32_t from, std::vector<uint8_t> m) {
        // Each delivery gets the next sequence number, so equal records in a row are still
        // separate messages.
        auto framed = Framed(std::move(m), m_Sequence++);
        m_Net->DispatchMessage(from, framed.data(), static_cast<uint32_t>(framed.size()));
    }
    FakeNet* m_Fake = nullptr;
    uint32_t m_Sequence = 1;
};

TEST_F(NetBatchTest, TheHostQueuesOnlyWhatTheSendingPlayerMayAsk) {
    m_Net->ResetForHost(300);
    ASSERT_EQ(m_Net->FindSlot(200), 1);
    Gangster(1, 61);
    Gangster(0, 62);
    // Both references carry kind 2, which is the kind of gang 0. Gang 1's leader 501 and member 61
    // are therefore found by their ids alone, through the wider search after a kind that misses.
    auto order = [](int32_t leader, int32_t person) {
        return Rec(24).u16(0, 10).u16(8, 2).u32(12, static_cast<uint32_t>(leader)).u16(16, 1).refs(18, {{2, person}}).b;
    };
    // Carl holds slot 1 and plays gang 1.
    const struct {
        std::vector<uint8_t> record;
        bool queued;
    } cases[] = {
        {order(501, 61), true},
        {order(500, 62), false},                          // another player's gang
        {order(999, 61), false},                          // no such leader
        {Rec(24).u16(0, 10).u16(16, 2).b, false},         // two persons do not fit
        {Rec(4).u16(0, 17).u8(2, 2).b, true},
        {Rec(5).u16(0, 17).b, false},
        {Rec(4).u16(0, 19).b, false},
    };
    for (const auto& c : cases) {
        const size_t before = m_Net->m_CommandQueue.size();
        Deliver(200, msg::Record(msg::kClientCommand, c.record.data(), static_cast<uint32_t>(c.record.size())));
        // The record with a count of 2 has 24 bytes where 18 + 2 * 6 = 30 are needed. The record
        // of 5 bytes is one too long for number 17, and 19 is not a number that a client may send.
        EXPECT_EQ(m_Net->m_CommandQueue.size(), before + c.queued) << msg::Get16(c.record.data());
    }
    // The field counts from 1, so 1 stands for gang 0. It takes precedence over the slot, and the
    // order for the leader 500 that was refused above is now accepted.
    m_Net->m_Slots[1].m_Gang = 1;  // a resumed game gave Carl the first gang
    Deliver(200, msg::Record(msg::kClientCommand, order(500, 62).data(), 24));
    // Two records from the table and this last one.
    EXPECT_EQ(m_Net->m_CommandQueue.size(), 3u);
}

TEST_F(NetBatchTest, AClientsCommandsActOnlyOnItsOwnGangPeopleAndPremises) {
    m_Net->ResetForHost(300);
    ASSERT_EQ(m_Net->GangOfPlayer(200), 1);
    // A player without a slot has no gang, which is told by -1 because 0 is a real gang.
    ASSERT_EQ(m_Net->GangOfPlayer(999), -1);
    Gangster(1, 61);  // Carl's man
    Gangster(0, 62);  // the host's
    // One plot for each case: Carl's own, the host's, and one without an owner, which belongs to
    // no client either.
    Plot(3, 4)->SetOwner(m_City->m_Gangs[1]);
    Plot(5, 6)->SetOwner(m_City->m_Gangs[0]);
    Plot(7, 8);
    const auto wage = [](int kind, int32_t id) { return Rec(20).u16(0, 3).u16(8, kind).u32(12, id).u32(16, 900).b; };
    const auto sack = [](int kind, int32_t id) { return Rec(16).u16(0, 8).u16(8, kind).u32(12, id).b; };
    const auto runner = [](int x, int y, int32_t id) {
        return Rec(20).u16(0, 9).u16(8, x).u16(10, y).u16(12, 3).u32(16, id).b;
    };
    const auto task = [](int number, int kind, int32_t id) { return Rec(12).u16(0, number).u16(2, kind).u32(4, id).b; };
    // The leader and the first person are Carl's own. Only the second person changes, so one
    // stranger among them is enough to refuse the whole record.
    const auto group = [](int32_t person) {
        return Rec(30).u16(0, 10).u16(8, 3).u32(12, 501).u16(16, 2).refs(18, {{3, 61}, {2, person}}).b;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> record;
        bool queued;
    } cases[] = {
        {"kill a man", Rec(12).u16(0, 1).u16(6, 3).u32(8, 61).b, false},
        {"change a tile", Rec(4).u16(0, 2).u8(2, 3).u8(3, 4).b, false},
        {"own man's wage", wage(3, 61), true},
        {"rival's wage", wage(2, 62), false},
        {"rival's wage, own kind code", wage(3, 62), false},
        {"rival sacked", sack(2, 62), false},
        {"own man sacked", sack(3, 61), true},
        {"own plot opened", Rec(8).u16(0, 4).u16(2, 3).u16(4, 4).u8(6, 1).b, true},
        {"rival's plot closed", Rec(8).u16(0, 4).u16(2, 5).u16(4, 6).b, false},
        {"nobody's plot sold", Rec(6).u16(0, 7).u16(2, 7).u16(4, 8).b, false},
        {"own runner", runner(3, 4, 61), true},
        {"rival runner on own plot", runner(3, 4, 62), false},
        {"own task control", task(14, 3, 61), true},
        {"rival's task control", task(15, 2, 62), false},
        {"speed 10", Rec(4).u16(0, 17).u8(2, 10).b, true},
        {"speed 0", Rec(4).u16(0, 17).u8(2, 0).b, false},
        {"speed 255", Rec(4).u16(0, 17).u8(2, 255).b, false},
        {"group order of own men", group(61), true},
        {"group order taking a rival's man", group(62), false},
    };
    // The gang of the object found decides, not the kind in the record: the host's man 62 is
    // refused even when he is sent as kind 3, the kind of Carl's gang. Killing and changing a tile
    // are refused from a client whatever they name, and of the three speeds only 10 passes.
    for (const auto& c : cases) {
        const size_t before = m_Net->m_CommandQueue.size();
        Deliver(200, msg::Record(msg::kClientCommand, c.record.data(), static_cast<uint32_t>(c.record.size())));
        EXPECT_EQ(m_Net->m_CommandQueue.size(), before + c.queued) << c.what;
    }
    // A peer without a slot gives nothing.
    const auto own = wage(3, 61);
    const size_t before = m_Net->m_CommandQueue.size();
    auto framed = Framed(msg::Record(msg::kClientCommand, own.data(), 20), m_Sequence++);
    m_Net->DispatchMessage(999, framed.data(), static_cast<uint32_t>(framed.size()));
    EXPECT_EQ(m_Net->m_CommandQueue.size(), before);
}

TEST_F(NetBatchTest, AClientsGameCommandsNameItsOwnGang) {
    m_Net->ResetForHost(300);
    CGangster* carlsMan = Gangster(1, 61);
    CGangster* hostsMan = Gangster(0, 62);
    Plot(3, 4)->SetOwner(m_City->m_Gangs[1]);
    Plot(5, 6)->SetOwner(m_City->m_Gangs[0]);
    Plot(7, 8);
    // The person may be left out, for actions that need only a place. He goes into the first
    // reference and is the one who takes over or is sacked.
    const auto premises = [](int id, int x, int y, CMapObject* person = nullptr) {
        PersonActionArgs a;
        a.x = x;
        a.y = y;
        a.ref[0] = person;
        return MakePersonActionRecord(id, a);
    };
    // Person actions: their gang byte, and the people a roster action acts on.
    const auto action = [](int id, int32_t person, uint8_t gang) {
        // Kind, id and gang byte are written over a finished record, so that the gang byte can
        // disagree with the person's real gang.
        auto r = MakePersonActionRecord(id, PersonActionArgs{});
        msg::Put16(r.data() + 8, person == 61 ? 3 : 2);
        msg::Put32(r.data() + 12, static_cast<uint32_t>(person));
        r[16] = gang;  // both are of the one-person shape
        return r;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> record;
        bool queued;
    } cases[] = {
        {"own hood sacked", action(kActSackHood, 61, 1), true},
        {"rival's hood sacked", action(kActSackHood, 62, 0), false},
        {"rival's hood, own gang byte", action(kActSackHood, 62, 1), false},
        {"own hood, rival's gang byte", action(kActSackHood, 61, 0), false},
        {"a rival's man killed", action(kActKillHood, 62, 0), false},
        // The premises' actions: only on the sender's premises, by its own people.
        {"own premises shut down", premises(kActShutDown, 3, 4), true},
        {"the host's premises shut down", premises(kActShutDown, 5, 6), false},
        {"nobody's premises put up for sale", premises(kActSellBusiness, 7, 8), false},
        {"the host's premises opened", premises(kActOpenSwitch, 5, 6), false},
        {"the host's premises' flag", premises(kActFlagSwitch, 5, 6), false},
        {"the host's premises sold", premises(kActSellBusiness, 5, 6), false},
        {"own premises taken over by own leader", premises(kActTakeOver, 3, 4, m_City->m_Gangs[1]), true},
        {"the host's premises taken over", premises(kActTakeOver, 5, 6, m_City->m_Gangs[1]), false},
        {"own premises taken over by the host's leader", premises(kActTakeOver, 3, 4, m_City->m_Gangs[0]),
         false},
        {"own runner sacked", premises(kActSackRunner, 0, 0, carlsMan), true},
        {"the host's runner sacked", premises(kActSackRunner, 0, 0, hostsMan), false},
    };
    // Both have to fit: the gang byte must name the sender's gang and the person must belong to
    // it. For premises the owner is checked, and for a takeover the new holder too, so the host's
    // leader is refused even on Carl's own plot.
    for (const auto& c : cases) {
        // These commands have a queue of their own, apart from m_CommandQueue.
        const size_t before = m_Net->m_GameCommands.size();
        Deliver(200, msg::Record(msg::kInterfaceCommand, c.record.data(), static_cast<uint32_t>(c.record.size())));
        EXPECT_EQ(m_Net->m_GameCommands.size(), before + c.queued) << c.what;
    }
}

TEST_F(NetBatchTest, AClientsCommandGoesToTheHostAndComesBackInTheBatch) {
    m_Net->ResetForClient(200);
    // Set after the reset, so that the session knows where to send its commands and whose batch to
    // take.
    m_Net->m_HostId = 300;
    m_Fake->sent.clear();
    uint8_t speed[4] = {0, 0, 8, 0};
    EXPECT_EQ(m_Net->IssueCommand(17, speed, 4), 1);
    const auto sent = m_Fake->of(msg::kClientCommand);
    ASSERT_EQ(sent.size(), 1u);
    // The record follows 8 bytes of message header. Its first two bytes, passed in as 0, now hold
    // the number 17 with the low byte first.
    EXPECT_EQ(std::vector<uint8_t>(sent[0].bytes.begin() + 8, sent[0].bytes.end()), (std::vector<uint8_t>{17, 0, 8, 0}));
    // A client does not carry out its own command. It waits for the host's batch, so that every
    // machine applies the same commands in the same order.
    EXPECT_EQ(m_City->m_TickStep, 1) << "not before the batch";
    EXPECT_EQ(m_Net->CommandsApplied(), 0);
    // The command is on its way and stays pending until a batch has been carried out.
    EXPECT_EQ(m_Net->NoCommandPending(), 0);

    // Records follow each other without a length between them. The number of each tells where the
    // next begins: 4 bytes for 17, then 20 for 3.
    std::vector<uint8_t> records = {17, 0, 8, 0};
    const auto wage = Rec(20).u16(0, 3).u16(8, 2).u32(12, 61).u32(16, 300).b;
    records.insert(records.end(), wage.begin(), wage.end());
    CGangster* g = Gangster(0, 61);
    Deliver(300, msg::CommandBatch(2, records.data(), static_cast<uint32_t>(records.size())));
    // Receiving only stores the batch; the world changes in ExecuteCommandBatch.
    ASSERT_EQ(m_Net->CountReceivedCommands(), 2);
    // A further batch while this one waits is ignored on this machine.
    Deliver(300, msg::CommandBatch(1, records.data(), 4));
    EXPECT_EQ(m_Net->CountReceivedCommands(), 2);
    m_Net->ExecuteCommandBatch();
    EXPECT_EQ(m_City->m_TickStep, 8);
    EXPECT_EQ(g->m_nWage, 300);
    // A yes or no and not a count: two commands were carried out.
    EXPECT_EQ(m_Net->CommandsApplied(), 1);
    EXPECT_EQ(m_Net->NoCommandPending(), 1);
}

TEST_F(NetBatchTest, ABatchThatCannotBeCutEndsTheSession) {
    // Bad records: a number outside 1..19 (19 is the host's mark of the held game commands); a
    // person count running past the message.
    const std::vector<std::vector<uint8_t>> bad = {
        {17, 0, 1, 0, 21, 0, 0, 0},
        Rec(24).u16(0, 10).u16(16, 3).b,
    };
    // In the first batch a good record of 4 bytes is followed by number 21. In the second the
    // count of 3 asks for 18 + 3 * 6 = 36 bytes where there are 24.
    for (const auto& records : bad) {
        m_Net->ResetForClient(200);
        m_Net->m_HostId = 300;
        Deliver(300, msg::CommandBatch(2, records.data(), static_cast<uint32_t>(records.size())));
        // The good first record is not kept either: a batch is cut completely before any of it
        // counts, or the machines would drift apart.
        EXPECT_EQ(m_Net->CountReceivedCommands(), 0);
        EXPECT_EQ(m_Net->m_StatusCode, 9);
        EXPECT_EQ(m_Net->IsNetworkGame(), 0);
        // The session was ended, so the next pass gets a new transport with both players in it.
        // The reset below frees the old one, and m_Fake already points to its successor.
        m_Fake = new FakeNet;
        m_Fake->players = {{300, "Hanna"}, {200, "Carl"}};
        m_Net->m_pDirectPlay.reset(m_Fake);
    }
}

}  // namespace
