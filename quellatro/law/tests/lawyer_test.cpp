// The lawyer: his life without a car, the week's reports, the saved forms; his orders with
// their keys, their cost and refusals and their turn into tasks; the payroll with its fees,
// the weekly payment and the persons who leave it.
#include <gtest/gtest.h>

#include <vector>

#include "city/city.h"
#include "city/saved_forms.h"
#include "foundation/buffer.h"
#include "known_objects.h"
#include "law/lawyer_forget.h"
#include "lawyer_fixture.h"
#include "map/map_cell.h"
#include "map/premises.h"
#include "movement/vehicle_kinds.h"

namespace {

// ---- the class ----

TEST_F(LawyerTest, WithoutACarHeLivesThroughTheWeekBeingTakenLeavingAndDying) {
    // The lawyer has a current task and no car, so the week's change must end the task without
    // touching a car.
    COrder& o = Current(38);
    (void)o;
    m_Lawyer->NewWeek();
    EXPECT_EQ(m_Lawyer->m_pCar, nullptr);
    EXPECT_EQ(m_Lawyer->m_pTask, nullptr);

    // NewWeek left him without a task, so EnsureTask gives him one before the arrest. The first
    // BeArrested answers 1 and a second, while he is held, answers 0.
    CPoliceman* cop = Police(m_Home);
    m_Lawyer->EnsureTask();
    EXPECT_EQ(m_Lawyer->BeArrested(cop), 1);
    EXPECT_EQ(m_Lawyer->m_pCar, nullptr);
    EXPECT_EQ(m_Lawyer->BeArrested(cop), 0) << "held already";

    // The held flag is cleared by hand so that he leaves as a free man. Leaving adds 64 to his
    // hostility towards the gang: 100 becomes 164.
    m_Lawyer->m_dwMemberFlags.m_bHeld = 0;
    m_Lawyer->SetHostility(1, 100);
    m_Lawyer->LeaveGang();
    EXPECT_EQ(m_Lawyer->GetHostility(1), 164);
    EXPECT_EQ(m_Lawyer->m_pBoss, nullptr);
    EXPECT_EQ(m_Lawyer->m_pFormerBoss, Gang(1));
    EXPECT_EQ(m_Lawyer->GetGang(), 15) << "free for hire, no longer counted with the gang";
    EXPECT_TRUE(ListContains(m_City->m_HirePool, m_Lawyer));
    // The test owns the lawyer, so the city's hire pool must not keep a pointer to him.
    m_City->m_HirePool.Remove(m_Lawyer);

    // Die must free the queued orders at once. The status is only checked as no longer alive,
    // since a dying man may need some ticks before he is dead.
    m_Lawyer->AddOrder(COrder());
    m_Lawyer->Die();
    EXPECT_EQ(m_Lawyer->m_Orders.m_Count, 0);
    EXPECT_NE(m_Lawyer->GetStatus(), kAlive);
}

TEST_F(LawyerTest, ADeadLawyersDeathOnlyFreesHisOrders) {
    // The status is set before Die is called, so Die meets a man who is dead already. It then
    // frees the two orders and leaves the status and the car alone, and the car does not pass to
    // the gang's vehicles.
    m_Lawyer->SetStatus(kDead);
    m_Lawyer->AddOrder(COrder());
    m_Lawyer->AddOrder(COrder());
    auto* car = new CCar;
    m_Lawyer->m_pCar = car;
    m_Lawyer->Die();
    EXPECT_EQ(m_Lawyer->m_Orders.m_Count, 0);
    EXPECT_EQ(m_Lawyer->GetStatus(), kDead);
    EXPECT_EQ(m_Lawyer->m_pCar, car) << "a dead lawyer keeps what he had";
    EXPECT_FALSE(ListContains(Gang(1)->m_Vehicles, car));
}

TEST_F(LawyerTest, ALawyerOrAccountantWhoFallsIsClearedFromHisSlotAndQueuedForDeletion) {
    auto* accountant = Make<CAccountant>(m_Home);
    accountant->m_Id = 701;
    RegisterObject(*m_City, accountant);
    Gang(1)->AttachMember(accountant);
    // The slot is filled by hand besides AttachMember, as the fixture does for the lawyer, because
    // clearing that slot is what is tested.
    Gang(1)->m_pAccountant = accountant;
    for (CGangMember* m : {static_cast<CGangMember*>(m_Lawyer), static_cast<CGangMember*>(accountant)}) {
        SCOPED_TRACE(m->m_Kind);
        m->SetPosition(m_Home);
        m->Die();
        // Die only begins the fall and the ticks complete it. The limit of 40 ends the loop if he
        // never reaches kDead, and the next assertion then reports it.
        for (int i = 0; i < 40 && m->GetStatus() != kDead; ++i) m->Tick();
        ASSERT_EQ(m->GetStatus(), kDead);
        EXPECT_EQ(m->m_pBoss, nullptr);
        // The slot was his only owner: the deletion queue must take the body or it is lost.
        EXPECT_EQ(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(m)), 1);
    }
    EXPECT_EQ(Gang(1)->m_pLawyer, nullptr);
    EXPECT_EQ(Gang(1)->m_pAccountant, nullptr);
    UnregisterObject(*m_City, accountant);
}

TEST_F(LawyerTest, TheWeeksEndReportsCanvassesAndBribesByTheirOutcome) {
    struct Done {
        int type;
        int progress;
        int outcome;  // -1 not reported
    };
    // Of these types only the bribe, 41, is shown at two stages: stage 1 is reported as 0 and
    // stage 2 as 1. Types 38 and 13 are reported as 1 at the stages given, while 40 and 39 leave
    // no entry although their report flag is set.
    const Done done[] = {{38, 0, 1}, {41, 1, 0}, {41, 2, 1}, {40, 0, -1}, {13, 1, 1}, {39, 0, -1}};
    std::vector<uint16_t> ids;
    for (const Done& d : done) {
        auto* t = new CTask;
        COrder o(0, 1);
        o.m_Type = static_cast<uint8_t>(d.type);
        // Bit 5 asks for a report. AddOrder sets it on queued orders, but these tasks are built
        // directly and need it set by hand.
        o.m_Flags |= 1u << 5;
        o.SetStage(d.progress);
        t->SetOrder(o);
        // The report entry is found by this id later, so the task's copy of the order must carry
        // the same one.
        ids.push_back(o.m_nId);
        m_Lawyer->m_DoneTasks.PushBack(t);
    }
    // The current bribe, paid and waiting, counts as carried out; a current go-to as not.
    COrder& current = Current(41);
    current.m_Flags |= 1u << 5;
    current.SetStage(2);
    // The id is copied out because NewWeek ends the current task, and the reference to its order
    // must not be used after that.
    const uint16_t currentId = current.m_nId;
    m_Lawyer->NewWeek();
    // Finds the outcome of the first entry of type 0 or 7 whose order has the id. With no such
    // entry it answers -1, the value the table uses for an order that is not reported.
    auto outcomeOf = [&](uint16_t id) {
        for (CReportEntry* e = m_Report.m_pHead; e; e = e->m_pNext)
            if ((e->m_Type == 0 || e->m_Type == 7) && e->m_pOrder && e->m_pOrder->m_nId == id) return e->m_Outcome;
        return -1;
    };
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(outcomeOf(ids[i]), done[i].outcome) << done[i].type;
    EXPECT_EQ(outcomeOf(currentId), 1);
    EXPECT_EQ(m_Lawyer->m_DoneTasks.GetCount(), 0);
    EXPECT_EQ(m_Lawyer->m_pTask, nullptr);
}

TEST_F(LawyerTest, SavedOrdersAndPayrollComeBackWithKeysFeesFlagsAndTheNextKey) {
    for (int type : {38, 40, 41}) {
        COrder o;
        o.m_Type = static_cast<uint8_t>(type);
        o.m_nSeenBy = 100 * type;
        m_Lawyer->AddOrder(o);
    }
    // The three orders took keys 0, 1 and 2. Removing key 1 leaves a gap, and the next order takes
    // key 3, so the file must hold the keys themselves and the next key, 4; numbering the list
    // again at load would give 0, 1, 2.
    m_Lawyer->RemoveOrder(1);
    COrder last;
    last.m_Type = 43;
    m_Lawyer->AddOrder(last);
    CPoliceman* a = Police(m_Home, 100, 100);
    CPoliceLieutenant* b = Police<CPoliceLieutenant>(m_Home, 180, 20);
    // The fees are worked out before the two join, because joining lowers a man's hostility. For
    // the first, net hostility is (100 - 100 + 256) / 2 = 128 and the fee 50 + 64 = 114; for the
    // second it is 208 and the fee 154.
    const int feeA = 50 + a->GetNetHostility(1) / 2, feeB = 50 + b->GetNetHostility(1) / 2;
    m_Lawyer->AddToPayroll(a);
    m_Lawyer->AddToPayroll(b);
    // Only the second record is marked, so a flag that is lost or given to the wrong record shows.
    m_Lawyer->m_Payroll.m_Tail->m_Element->m_Underpaid = 1;
    CPoliceman* contact = Police(m_Home);
    m_Lawyer->m_Contacts.AddUnique(contact);
    m_Lawyer->m_CommittedEffort = 321;

    // Both formats run the same steps. The object's own data comes first and the references
    // second, and loading must follow the same order because both parts share one buffer.
    for (bool world : {false, true}) {
        SCOPED_TRACE(world ? "world file" : "saved game");
        CBuffer s;
        ASSERT_EQ(world ? m_Lawyer->SaveWorld(s) : m_Lawyer->Save(s), 1);
        ASSERT_EQ(world ? m_Lawyer->SaveWorldRefs(s) : m_Lawyer->SaveRefs(s), 1);
        s.Seek(0);
        CLawyer back;
        ASSERT_EQ(world ? back.LoadWorld(s) : back.Load(s), 1);
        ASSERT_EQ(world ? back.LoadWorldRefs(s) : back.LoadRefs(s), 1);
        // The loaders must use up exactly the bytes the savers wrote; a field missing on one side
        // would leave the position short of the end or shift what follows.
        EXPECT_EQ(s.GetPosition(), s.GetSize());
        EXPECT_EQ(back.m_Kind, 27);
        EXPECT_EQ(back.m_NextOrderKey, 4);
        EXPECT_EQ(back.m_CommittedEffort, 321);
        std::vector<int> keys, types;
        for (CLawyerOrder* o : back.m_Orders) keys.push_back(o->m_Key), types.push_back(o->m_Order.m_Type);
        EXPECT_EQ(keys, (std::vector<int>{0, 2, 3}));
        EXPECT_EQ(types, (std::vector<int>{38, 41, 43}));
        ASSERT_EQ(back.m_Payroll.m_Count, 2);
        const CPayrollRecord* first = back.m_Payroll.m_Head->m_Element;
        const CPayrollRecord* second = back.m_Payroll.m_Tail->m_Element;
        EXPECT_EQ(first->m_Fee, feeA);
        EXPECT_EQ(first->m_Underpaid, 0);
        EXPECT_EQ(first->m_pPerson, a);
        EXPECT_EQ(second->m_Fee, feeB);
        EXPECT_EQ(second->m_Underpaid, 1);
        EXPECT_EQ(second->m_pPerson, b);
        EXPECT_TRUE(ListContains(back.m_Contacts, contact));
        // The loaded lawyer is a local, so his payroll records are freed and he is taken off the
        // map before he goes out of scope.
        back.m_Payroll.DeleteAll();
        back.RemoveFromTile();
    }
}

TEST_F(LawyerTest, AContactThatNowNamesABuildingOrNobodyIsDroppedAtLoad) {
    CPoliceman* person = Police(m_Home);
    // Both entities are registered, so looking up their ids succeeds, but neither is a person. The
    // load must check what it found before it takes the object for a contact.
    CEntity building;
    building.m_Kind = 14;
    building.m_Id = 4444;
    RegisterObject(*m_City, &building);
    CEntity citizen;
    citizen.m_Kind = 15;
    citizen.m_Id = 4445;
    RegisterObject(*m_City, &citizen);
    CBuffer s;
    // The saved contact list: four ids, one of them nobody's.
    m_Lawyer->m_Contacts.AddUnique(person);
    ASSERT_EQ(m_Lawyer->Save(s), 1);
    // Save and SaveRefs write to one buffer, so the position between them is where the references
    // begin.
    const uint32_t refsAt = s.GetPosition();
    ASSERT_EQ(m_Lawyer->SaveRefs(s), 1);
    // Rewrite the contacts as the ids of a building, a citizen entity, nobody and the person.
    CBuffer patched;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    s.GetData(&data, &size);
    // The member part of the references is saved alone to learn its length, since the contact
    // count follows it. The qualified call runs the base class's own SaveRefs instead of the
    // lawyer's override.
    CBuffer member;
    ASSERT_EQ(static_cast<CGangMember*>(m_Lawyer)->CGangMember::SaveRefs(member), 1);
    const uint32_t countAt = refsAt + member.GetSize();
    std::vector<uint8_t> bytes(data, data + countAt);
    // Appends four bytes with the lowest first, so 4444 becomes 5C 11 00 00. The value is made
    // unsigned before the shift so that the shift works on plain bits.
    auto put = [&bytes](int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    put(4);
    for (int32_t id : {4444, 4445, 99999, person->m_Id.Value()}) put(id);
    // Eight bytes are skipped, the old count and its single id of four bytes each. The rest of the
    // references follows unchanged, so the load can still read to the end.
    bytes.insert(bytes.end(), data + countAt + 8, data + size);
    patched.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    patched.Seek(0);
    CLawyer back;
    ASSERT_EQ(back.Load(patched), 1);
    ASSERT_EQ(back.LoadRefs(patched), 1);
    std::vector<CPerson*> contacts;
    for (CPerson* p : back.m_Contacts) contacts.push_back(p);
    EXPECT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(ListContains(back.m_Contacts, person)) << "the person stays";
    back.RemoveFromTile();
    // The two entities are locals and must leave the city's registry before they go out of scope.
    UnregisterObject(*m_City, &building);
    UnregisterObject(*m_City, &citizen);
}

TEST_F(LawyerTest, CountsTheFileCannotHoldFailTheLoad) {
    CBuffer s;
    ASSERT_EQ(m_Lawyer->Save(s), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    s.GetData(&data, &size);
    // The order count follows the member part and the two values.
    CBuffer member;
    ASSERT_EQ(static_cast<CGangMember*>(m_Lawyer)->CGangMember::Save(member), 1);
    std::vector<uint8_t> bytes(data, data + size);
    const uint32_t at = member.GetSize() + 8;
    // The count becomes 0x7F7F7F7F, which is 2139062143. It is positive, so a test for negative
    // counts alone would let it through; the load has to compare it with what the file can hold.
    for (int i = 0; i < 4; ++i) bytes[at + i] = 0x7F;
    CBuffer bad;
    bad.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bad.Seek(0);
    CLawyer back;
    EXPECT_EQ(back.Load(bad), 0);
    EXPECT_EQ(back.m_Orders.m_Count, 0);
    back.RemoveFromTile();
}

TEST_F(LawyerTest, ACarOfAnUnknownKindFailsTheLoad) {
    // With a car present the file holds a kind after the presence flag; without one there would be
    // no kind to spoil.
    m_Lawyer->m_pCar = new CCar;
    CBuffer s;
    ASSERT_EQ(m_Lawyer->Save(s), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    s.GetData(&data, &size);
    CBuffer member;
    ASSERT_EQ(static_cast<CGangMember*>(m_Lawyer)->CGangMember::Save(member), 1);
    // The length of the done tasks is measured by saving them alone, as is done for the member
    // part, so the offset stays right if either format changes.
    CBuffer tasks;
    m_Lawyer->m_DoneTasks.Save(tasks);
    // Member part, two values, two empty counts, the done tasks, the presence flag: the kind.
    std::vector<uint8_t> bytes(data, data + size);
    bytes[member.GetSize() + 16 + tasks.GetSize() + 4] = 11;
    CBuffer bad;
    bad.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bad.Seek(0);
    CLawyer back;
    EXPECT_EQ(back.Load(bad), 0);
    // A load that fails here must leave no half-read car behind.
    EXPECT_EQ(back.m_pCar, nullptr);
    back.RemoveFromTile();
}

// ---- orders ----

TEST_F(LawyerTest, KeysRunFromZeroAndAnEqualOrderIsQueuedAndNoted) {
    COrder o;
    o.m_Type = 38;
    // Starting from -1 shows that AddOrder writes the answer in both cases, 0 for a new order and
    // 1 for one equal to an order already queued. The equal order is still added, under its own
    // key.
    int already = -1;
    EXPECT_EQ(m_Lawyer->AddOrder(o, &already), 0);
    EXPECT_EQ(already, 0);
    EXPECT_EQ(m_Lawyer->AddOrder(o, &already), 1);
    EXPECT_EQ(already, 1);
    EXPECT_EQ(m_Lawyer->m_Orders.m_Count, 2);
    EXPECT_NE(m_Lawyer->FindOrder(1)->m_Flags & (1u << 5), 0u) << "queued orders report";
    EXPECT_EQ(m_Lawyer->RemoveOrder(0), 1);
    EXPECT_EQ(m_Lawyer->RemoveOrder(0), 0);
    EXPECT_EQ(m_Lawyer->AddOrder(o), 2) << "a removed key is not reused";
}

TEST_F(LawyerTest, TheCostCheckAnswersTheEffortOrARefusal) {
    CGangLeader* g = Gang(1);
    // The territory needs the size of the city's block grid before bits can be set in it.
    g->m_Territory.Resize(m_City->GetBlocksWide(), m_City->GetBlocksHigh());
    CPoliceChief& chief = *m_City->m_pPoliceChief;
    struct Case {
        const char* name;
        std::vector<int> types;
        std::vector<int32_t> efforts;  // base effort of each order's type
        int32_t cash;
        int blocks;        // territory blocks of the gang
        int week;          // the election's campaign week
        bool standing;     // the gang stands already
        int32_t amount;    // a bribe's amount
        int expect;
    };
    // Efforts add up to at most 12000, so 6000 and 6001 are refused. An effort of -5 read as
    // unsigned is 4294967291 and is far over the limit. Four blocks at 100 / 10 each make a
    // campaign cost 40, so cash of 39 gives -7 and 40 passes. In the fifth week a new campaign is
    // refused, while a gang that stands already passes with neither cash nor blocks. A bribe may
    // equal the cash but not exceed it.
    const Case cases[] = {
        {"empty", {}, {}, 0, 0, 0, false, 0, 0},
        {"not a lawyer's order", {37}, {0}, 0, 0, 0, false, 0, -1},
        {"a full week", {38, 42}, {6000, 6000}, 0, 0, 0, false, 0, 12000},
        {"over the week", {38, 42}, {6000, 6001}, 0, 0, 0, false, 0, -1},
        {"compared unsigned", {38}, {-5}, 0, 0, 0, false, 0, -1},
        {"no election", {40}, {100}, 5000, 4, 0, false, 0, -9},
        {"too few blocks", {40}, {100}, 5000, 3, 2, false, 0, -8},
        {"cost above the cash", {40}, {100}, 39, 4, 2, false, 0, -7},
        {"cost met", {40}, {100}, 40, 4, 2, false, 0, 100},
        {"fifth week", {40}, {100}, 5000, 4, 5, false, 0, -1},
        {"fifth week standing", {40}, {100}, 0, 0, 5, true, 0, 100},
        {"bribe equal to the cash", {41}, {200}, 700, 0, 0, false, 700, 200},
        {"bribe above the cash", {41}, {200}, 700, 0, 0, false, 701, -7},
        {"withdraw and resume", {43, 42, 38}, {1, 2, 3}, 0, 0, 0, false, 0, 6},
    };
    // A campaign here needs four blocks of territory, whatever the data set asks.
    const int32_t fewestBlocks = GameConstant(121);
    SetGameConstant(121, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Lawyer->FreeOrders();
        // The 99 is a marker. An accepted check must overwrite it, even with 0 when the queue is
        // empty.
        m_Lawyer->m_CommittedEffort = 99;
        g->m_Cash = c.cash;
        g->m_Territory.ClearAll();
        for (int b = 0; b < c.blocks; ++b) {
            g->m_Territory.SetBit(b, 0);
            m_City->GetCell(b, 0)->m_District = 100;  // ten a block at the divisor of 10
        }
        m_City->m_Election.Reset();
        m_City->m_Election.m_Week = static_cast<uint8_t>(c.week);
        if (c.standing) m_City->m_Election.AddGangCandidate(g);
        for (size_t i = 0; i < c.types.size(); ++i) {
            m_City->m_CrimeKinds[c.types[i]].m_nBaseEffort = c.efforts[i];
            COrder o;
            o.m_Type = static_cast<uint8_t>(c.types[i]);
            // A bribe's order carries its amount in this field, and the check compares it with the
            // gang's cash.
            o.m_nSeenBy = c.amount;
            m_Lawyer->AddOrder(o);
        }
        EXPECT_EQ(m_Lawyer->CheckOrdersCost(), c.expect);
        if (c.expect >= 0) {
            EXPECT_EQ(m_Lawyer->m_CommittedEffort, c.expect);
        }
        EXPECT_EQ(m_Lawyer->m_Orders.m_Count, static_cast<int>(c.types.size())) << "the check changes no order";
        // Efforts are set back to 0 so that no case inherits those of an earlier one.
        for (int t : c.types) m_City->m_CrimeKinds[t].m_nBaseEffort = 0;
    }
    (void)chief;
    // The constant is shared by the whole program, so the data set's value is put back for the
    // tests that follow.
    SetGameConstant(121, fewestBlocks);
}

TEST_F(LawyerTest, GoingStraightNeedsAssetsAFreeLawyerNoOpenCaseAndOnlyBases) {
    CGangLeader* g = Gang(1);
    // Each call empties the queue and adds one order of type 39, so an answer never depends on
    // earlier calls. The fixture sets base efforts to 0, which is why acceptance answers 0.
    auto check = [&] {
        m_Lawyer->FreeOrders();
        COrder o;
        o.m_Type = 39;
        m_Lawyer->AddOrder(o);
        return m_Lawyer->CheckOrdersCost();
    };
    // Cash counts towards the assets, and 250,000 is the least that is enough. With one straight
    // week behind it the gang passes even at 249,999.
    g->m_Cash = 249999;
    EXPECT_EQ(check(), -7) << "assets of 249,999";
    g->m_nStraightWeeks = 1;
    EXPECT_EQ(check(), 0) << "a gang gone straight already";
    g->m_nStraightWeeks = 0;
    g->m_Cash = 250000;
    EXPECT_EQ(check(), 0);
    m_Lawyer->m_dwMemberFlags.m_bHeld = 1;
    EXPECT_EQ(check(), -7) << "held";
    m_Lawyer->m_dwMemberFlags.m_bHeld = 0;

    CHood* perp = Member(801);
    CCrimeEvent* e = m_City->m_pPoliceChief->CreateCrimeEvent(5);
    e->AddPerpetrator(perp);
    // Statuses 1 to 3 do not stand in the way, while 4 to 7 count as an open case and give -11.
    for (int status = 1; status <= 7; ++status) {
        e->SetStatus(status);
        EXPECT_EQ(check(), status >= 4 ? -11 : 0) << status;
    }
    // The case is dropped first, because an open one would give the same -11 as the business
    // tested below.
    e->SetStatus(Dropped);
    const CMapPos at = EntranceTile();
    auto* premises = ReplaceTile<CBusinessPremises>(at.m_X, at.m_Y);
    g->m_Premises.AddUnique(premises);
    premises->m_BusinessType = 10;
    EXPECT_EQ(check(), 0) << "a base";
    premises->m_BusinessType = 12;
    EXPECT_EQ(check(), -11) << "a business";
    g->m_Premises.Clear();
}

TEST_F(LawyerTest, TheWeeksStartKeepsTheLastDeclarationAndTheStandingOrders) {
    auto add = [&](int type, uint32_t flags = 0) {
        COrder o;
        o.m_Type = static_cast<uint8_t>(type);
        o.m_Flags |= flags;
        return m_Lawyer->AddOrder(o);
    };
    m_City->m_CrimeKinds[41].m_nBaseEffort = 77;
    add(39);
    add(42);
    add(39);
    add(40);
    add(43);
    add(41, 1u << 9);
    // Types 39 and 42 cancel each other, as do 40 and 43, and the last of each pair counts. From
    // 39, 42, 39, 40, 43 there remain the second 39 and the 43. The bribe comes last, and its bit
    // 9 marks it as a standing order, so it becomes a task and also stays queued under its key 5.
    ASSERT_EQ(m_Lawyer->ExecuteOrders(), 1);
    std::vector<int> tasks;
    for (CTask* t = m_Lawyer->m_Tasks.m_pHead; t; t = t->m_pNext) tasks.push_back(t->m_Order.m_Type);
    EXPECT_EQ(tasks, (std::vector<int>{39, 43, 41}));
    EXPECT_EQ(m_Lawyer->m_Tasks.m_pTail->m_Order.m_nParamA, 77) << "a bribe's time is its effort";
    ASSERT_EQ(m_Lawyer->m_Orders.m_Count, 1) << "the standing order stays queued";
    EXPECT_EQ(m_Lawyer->m_Orders.m_Head->m_Element->m_Key, 5);
}

TEST_F(LawyerTest, OrdersAreGivenAsTasksForTheLawyersTypesOnly) {
    // This position differs from the lawyer's home, so the targets of types 13 and 16 can be told
    // apart.
    Gang(1)->m_BasePos2 = At(20, 20);
    COrder o;
    for (int type : {1, 17, 37}) {
        o.m_Type = static_cast<uint8_t>(type);
        EXPECT_EQ(m_Lawyer->GiveOrder(o), 0) << type;
    }
    EXPECT_EQ(m_Lawyer->m_Tasks.GetCount(), 0);
    o.m_Type = 13;
    EXPECT_EQ(m_Lawyer->GiveOrder(o), 1);
    EXPECT_EQ(m_Lawyer->m_Tasks.m_pTail->m_Order.m_TargetPos, At(20, 20));
    o.m_Type = 16;
    EXPECT_EQ(m_Lawyer->GiveOrder(o), 1);
    EXPECT_EQ(m_Lawyer->m_Tasks.m_pTail->m_Order.m_TargetPos, m_Home);

    // Resuming crime is at once: the current task ends and the next one begins.
    Gang(1)->m_nStraightWeeks = 2;
    COrder& current = Current(38);
    (void)current;
    // The ended task moves to the done list and is not deleted, so the pointer stays valid for the
    // checks below.
    CTask* before = m_Lawyer->m_pTask;
    o.m_Type = 42;
    EXPECT_EQ(m_Lawyer->GiveOrder(o), 1);
    EXPECT_EQ(Gang(1)->m_nStraightWeeks, 0);
    EXPECT_EQ(Entries(18), 1);
    EXPECT_TRUE(m_Lawyer->m_DoneTasks.Contains(before));
    EXPECT_NE(before->m_Order.m_Flags & 1u, 0u);
    ASSERT_NE(m_Lawyer->m_pTask, nullptr);
    // Type 13 was given before type 16, so it is next in line. The order to resume crime takes
    // effect without becoming the current task.
    EXPECT_EQ(m_Lawyer->m_pTask->m_Order.m_Type, 13);
}

// ---- payroll ----

TEST_F(LawyerTest, APolicemanJoinsAtAFeeOfHisNetHostilityAndGrowsFriendlier) {
    // Net hostility is (140 - 196 + 256) / 2 = 100, so the fee is 50 + 100 / 2 = 100. Joining
    // halves his hostility from 140 to 70.
    CPoliceman* p = Police(m_Home, 140, 196);
    ASSERT_EQ(p->GetNetHostility(1), 100);
    m_Lawyer->AddToPayroll(p);
    EXPECT_EQ(m_Lawyer->GetFee(p), 100);
    EXPECT_EQ(p->GetHostility(1), 70);
    EXPECT_EQ(p->IsOnPayroll(1), 1);
    m_Lawyer->AddToPayroll(p);
    EXPECT_EQ(m_Lawyer->m_Payroll.m_Count, 1) << "once only";
    // This is the friendliest a man can be: (0 - 255 + 256) / 2 rounds down to 0 and leaves the
    // lowest fee, 50.
    CPoliceman* q = Police(m_Home, 0, 255);
    m_Lawyer->AddToPayroll(q);
    EXPECT_EQ(m_Lawyer->GetFee(q), 50);
    EXPECT_EQ(m_Lawyer->TotalFees(), 150);
    EXPECT_EQ(m_Lawyer->GetFee(Police(m_Home)), 0);
    EXPECT_EQ(CLawyer::IsOnGangPayroll(m_Lawyer, q), 1);
    EXPECT_EQ(CLawyer::IsOnGangPayroll(Member(802), Police(m_Home)), 0);
}

TEST_F(LawyerTest, ForgettingAPersonAngersHimAndClearsHisMark) {
    CPoliceman* p = Police(m_Home, 160, 100);
    m_Lawyer->AddToPayroll(p);
    ASSERT_EQ(p->GetHostility(1), 80);
    // Forgetting him takes the hostility from 80 up to 255, the top of the range. A second call
    // finds no record, answers 0 and changes nothing.
    EXPECT_EQ(m_Lawyer->ForgetPerson(p), 1);
    EXPECT_EQ(p->GetHostility(1), 255);
    EXPECT_EQ(p->IsOnPayroll(1), 0);
    EXPECT_EQ(m_Lawyer->m_Payroll.m_Count, 0);
    EXPECT_EQ(m_Lawyer->ForgetPerson(p), 0);
    EXPECT_EQ(p->GetHostility(1), 255);

    // The FBI's purge reaches every gang's lawyer through one call.
    m_Lawyer->AddToPayroll(p);
    LawyerForgetPerson(p);
    EXPECT_EQ(m_Lawyer->m_Payroll.m_Count, 0);
    // A null person must be accepted and do nothing.
    LawyerForgetPerson(nullptr);
}

TEST_F(LawyerTest, TheWeeklyPaymentPaysInFullThenHalfThenNobody) {
    struct Case {
        int32_t cash;
        int32_t total;
        std::vector<int> underpaid;  // by record, in payment order
        int staying;
    };
    // Each fee is 100. Cash of 250 pays two men in full, and the third gets half, 50, and is
    // marked underpaid. With 120 the second man gets his half although only 20 is left, so the
    // total is 150, and the third gets nothing and leaves the payroll. With 1000 all three are
    // paid in full.
    for (const Case& c : {Case{250, 250, {0, 0, 1}, 3}, Case{120, 150, {0, 1}, 2}, Case{1000, 300, {0, 0, 0}, 3}}) {
        SCOPED_TRACE(c.cash);
        m_Lawyer->m_Payroll.DeleteAll();
        std::vector<CPoliceman*> people;
        // Net hostilities 104, 102 and 100 (fees 102, 101, 100 at first): paid in that order.
        for (int i = 0; i < 3; ++i) {
            CPoliceman* p = Police(m_Home, 108 - 2 * i, 100);
            m_Lawyer->AddToPayroll(p);
            // Both values are set after joining, which would otherwise halve the hostility.
            // Favours of 32, 36 and 40 against a hostility of 40 give net hostilities of 132, 130
            // and 128.
            p->SetHostility(1, 40);
            p->SetFavour(1, 40 - 2 * (2 - i) * 2);
            people.push_back(p);
        }
        for (CPayrollRecord* r : m_Lawyer->m_Payroll) r->m_Fee = 100;
        Gang(1)->m_Cash = c.cash;
        EXPECT_EQ(m_Lawyer->PayPayroll(), c.total);
        // PayPayroll answers the sum but does not take it from the cash itself.
        EXPECT_EQ(Gang(1)->m_Cash, c.cash) << "the gang's accounts pay";
        EXPECT_EQ(m_Lawyer->m_Payroll.m_Count, c.staying);
        std::vector<int> flags;
        for (CPayrollRecord* r : m_Lawyer->m_Payroll) flags.push_back(r->m_Underpaid);
        EXPECT_EQ(flags, c.underpaid);
        if (c.staying == 2) {
            EXPECT_EQ(people[2]->IsOnPayroll(1), 0) << "the one not paid at all loses the mark";
            // His hostility goes from 40 to 60 and is then doubled to 120.
            EXPECT_EQ(people[2]->GetHostility(1), 40 * 3 / 2 * 2);
        }
    }
}

TEST_F(LawyerTest, APersonPaidInFullAfterAHalfPaymentIsAppeased) {
    CPoliceman* p = Police(m_Home, 100, 100);
    m_Lawyer->AddToPayroll(p);
    // The mark of an earlier half payment is set by hand. A full payment then clears it and halves
    // the hostility from 60 to 30; the fee of 114 is the one fixed when he joined.
    m_Lawyer->m_Payroll.m_Head->m_Element->m_Underpaid = 1;
    p->SetHostility(1, 60);
    p->SetFavour(1, 60);
    Gang(1)->m_Cash = 1000;
    EXPECT_EQ(m_Lawyer->PayPayroll(), 114);
    EXPECT_EQ(p->GetHostility(1), 30);
    EXPECT_EQ(m_Lawyer->m_Payroll.m_Head->m_Element->m_Underpaid, 0);
}

TEST_F(LawyerTest, AManTooHostileLeavesThePayrollWithHisMarkAndSoursTheRest) {
    CPoliceman* hostile = Police(m_Home, 100, 100);
    CPoliceman* after = Police(m_Home, 100, 100);
    m_Lawyer->AddToPayroll(hostile);
    m_Lawyer->AddToPayroll(after);
    // His net hostility is now (200 - 50 + 256) / 2 = 203, too much for him to stay. He leaves
    // unpaid with 32 more hostility, 232, and the man who stays loses 32 favour, from 100 to 68.
    hostile->SetHostility(1, 200);
    hostile->SetFavour(1, 50);
    after->SetHostility(1, 60);
    after->SetFavour(1, 100);
    Gang(1)->m_Cash = 1000;
    EXPECT_EQ(m_Lawyer->PayPayroll(), 114) << "the other's fee alone";
    EXPECT_EQ(m_Lawyer->m_Payroll.m_Count, 1);
    EXPECT_EQ(m_Lawyer->GetFee(hostile), 0);
    EXPECT_EQ(hostile->IsOnPayroll(1), 0) << "off the payroll, out of the gang's pay";
    EXPECT_EQ(hostile->GetHostility(1), 232);
    EXPECT_EQ(after->GetFavour(1), 68);
}

TEST_F(LawyerTest, AFeeFallenBelowAFifthOfTheAskAngersByTheShortfall) {
    CPoliceman* p = Police(m_Home, 100, 100);
    m_Lawyer->AddToPayroll(p);
    m_Lawyer->m_Payroll.m_Head->m_Element->m_Fee = 10;
    // Net hostility (180 - 80 + 256) / 2 = 178: a fifth of his ask is (50 + 89) / 5 = 27.
    p->SetHostility(1, 180);
    p->SetFavour(1, 80);
    Gang(1)->m_Cash = 1000;
    EXPECT_EQ(m_Lawyer->PayPayroll(), 10);
    // The shortfall is 27 - 10 = 17, which is added to 180. At a net hostility of 178 he still
    // takes his fee of 10.
    EXPECT_EQ(p->GetHostility(1), 197);
}

TEST_F(LawyerTest, TheReferencePassDropsTheDeadAndFollowsAReplacedPerson) {
    CPoliceman* dead = Police(m_Home);
    CPoliceman* replaced = Police(m_Home);
    CPoliceLieutenant* successor = Police<CPoliceLieutenant>(m_Home);
    // The successor takes over the id, and the replaced man leaves the registry, so a lookup by
    // that id leads to the successor.
    successor->m_Id = replaced->m_Id;
    UnregisterObject(*m_City, replaced);
    m_Lawyer->AddToPayroll(dead);
    m_Lawyer->AddToPayroll(replaced);
    m_Lawyer->m_Contacts.AddUnique(dead);
    m_Lawyer->m_Contacts.AddUnique(replaced);
    // The two statuses are treated differently: the dead man leaves both lists, while the deleted
    // one is exchanged for the person who now has his id.
    dead->SetStatus(kDead);
    replaced->SetStatus(kDeleted);
    m_Lawyer->ResolveReferences();
    ASSERT_EQ(m_Lawyer->m_Payroll.m_Count, 1);
    EXPECT_EQ(m_Lawyer->m_Payroll.m_Head->m_Element->m_pPerson, successor);
    ASSERT_EQ(m_Lawyer->m_Contacts.m_Count, 1);
    EXPECT_EQ(m_Lawyer->m_Contacts.m_Head->m_Element, successor);
}

}  // namespace
