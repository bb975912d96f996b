// The person actions on a generated game: every entry of the management screens applied at once
// in a game of one player, each checked against the world before and after; the records they
// travel as, byte for byte; the cases the pages meet; and the checks every machine makes of a
// record before it changes anything.
#include "orders/person_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "../../city/tests/new_city_fixture.h"
#include "gang/gangster.h"
#include "host/sound.h"
#include "map/building.h"
#include "map/list_walk.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/premises.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "orders/captive_actions.h"
#include "orders/equipment_actions.h"
#include "orders/game_commands.h"
#include "orders/staff_actions.h"
#include "orders/target_picker.h"
#include "people/accountant.h"
#include "people/target_tracker.h"
#include "screens/game_screen.h"
#include "scripted_answers.h"
#include "shell/direct_sound.h"

namespace {

// Writes each byte as two lower-case digits, high nibble first and with no separators, so 0x0D
// becomes "0d". That lets the expected records below be written as adjacent string literals, one
// per field.
std::string Hex(const std::vector<uint8_t>& r) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : r) s += digits[b >> 4], s += digits[b & 15];
    return s;
}

// The records ---------------------------------------------------------------------------------

TEST(PersonActionRecords, EachShapeIsLaidOutByteForByteAndNamesObjectsByReference) {
    // The city is a local, so the global pointer to it has to be cleared before the test returns.
    // The checks here are all EXPECTs, which do not leave early, so the reset at the end is
    // reached even when a case fails.
    city world;
    g_pCity = &world;
    CLieutenant l;
    // Four different bytes in the id make the byte order visible: it has to come out as
    // "0d0c0b0a", lowest byte first.
    l.m_Id = 0x0A0B0C0D;
    l.m_dwMemberFlags.m_nMemberGang = 1;  // network kind 3
    CHood h;
    h.m_Id = 0x11;
    h.m_dwMemberFlags.m_nMemberGang = 1;
    // A member of another gang, so that the kind half of a reference is seen to follow the gang:
    // gang 1 gives kind 3 and gang 2 gives kind 4, written "0400000022000000" with his id 0x22.
    CHood third;
    third.m_Id = 0x22;
    third.m_dwMemberFlags.m_nMemberGang = 2;  // kind 4
    CGangLeader boss;
    boss.m_Id = 0x30;
    boss.m_GangNumber = 1;  // kind 3
    // Fills the references in the order given and sets the gang to 1. The gang shows up as the
    // closing "01000000" of the P and PP records and as the third byte of K's last group; RR and
    // PPP end with their last reference and carry no gang.
    auto args = [&](std::initializer_list<CMapObject*> refs) {
        PersonActionArgs a;
        int i = 0;
        for (CMapObject* o : refs) a.ref[i++] = o;
        a.gang = 1;
        return a;
    };
    struct Case {
        const char* shape;
        int id;
        PersonActionArgs args;
        const char* bytes;
    };
    // 0x1234 has two different bytes, so the expected "34120000" proves a four-byte field with the
    // low byte first.
    PersonActionArgs pw = args({&h});
    pw.value = 0x1234;
    // The item row travels in byte0 but takes four bytes in the record, "04000000". The PIV case
    // is the same record with the price after it: 250 is 0xFA, written "fa000000".
    PersonActionArgs pi = args({&l});
    pi.byte0 = 4;
    PersonActionArgs piv = pi;
    piv.value = 250;
    // The two holder bytes share one four-byte group, so 2 and 0 give "02000000". The HVP case
    // adds a price of 900, which is 0x384 and so "84030000".
    PersonActionArgs hv = args({&l});
    hv.byte0 = 2;
    hv.byte1 = 0;
    PersonActionArgs hvp = hv;
    hvp.value = 900;
    // In the X and XS shapes the reference follows four zero bytes and its kind is only two bytes
    // wide, padded by two more zeros. The wage of 60 closes the X record as "3c000000".
    PersonActionArgs x = args({&h});
    x.value = 60;
    // The tile coordinates are two 16-bit numbers, x first: 0x102 and 0x304 become "0201" and
    // "0403". The same arguments serve T0, whose record stops after the coordinates although byte0
    // is set, so a field the shape lacks must not leak into it.
    PersonActionArgs t;
    t.x = 0x102;
    t.y = 0x304;
    t.byte0 = 1;
    PersonActionArgs tp = t;
    tp.ref[0] = &boss;
    // Three single bytes packed together and padded to four: 40 is 0x28, 50 is 0x32, then the gang
    // 1, giving "28320100".
    PersonActionArgs k = args({&h});
    k.byte0 = 40;
    k.byte1 = 50;
    // The gang number and the stance are packed as single bytes, 2 and 4, and padded to
    // "02040000".
    PersonActionArgs d = args({&boss});
    d.byte0 = 2;
    d.byte1 = 4;
    PersonActionArgs pf = args({&h});
    pf.byte0 = 1;
    // Each expected record opens with eight bytes holding the action's number in the lowest one,
    // so 46 starts with "2e" and seven zero bytes. What follows depends on the shape alone; P, for
    // instance, adds an eight-byte reference and a four-byte gang, 20 bytes in all.
    const Case cases[] = {
        {"P", 2, args({&l}), "0200000000000000" "030000000d0c0b0a" "01000000"},
        {"PP", 1, args({&l, &h}), "0100000000000000" "030000000d0c0b0a" "0300000011000000" "01000000"},
        {"RR", 46, args({&l, &h}), "2e00000000000000" "030000000d0c0b0a" "0300000011000000"},
        {"PPP", 10, args({&l, &h, &third}),
         "0a00000000000000" "030000000d0c0b0a" "0300000011000000" "0400000022000000"},
        {"PW", 12, pw, "0c00000000000000" "0300000011000000" "34120000"},
        {"PW flag", 44, pf, "2c00000000000000" "0300000011000000" "01000000"},
        {"PI", 27, pi, "1b00000000000000" "030000000d0c0b0a" "04000000"},
        {"PIV", 29, piv, "1d00000000000000" "030000000d0c0b0a" "04000000" "fa000000"},
        {"HV", 31, hv, "1f00000000000000" "030000000d0c0b0a" "02000000"},
        {"HVP", 33, hvp, "2100000000000000" "030000000d0c0b0a" "02000000" "84030000"},
        {"X", 35, x, "2300000000000000" "00000000" "0300" "0000" "11000000" "3c000000"},
        {"XS", 40, args({&h}), "2800000000000000" "00000000" "0300" "0000" "11000000"},
        {"T", 36, t, "2400000000000000" "02010403" "01000000"},
        {"T0", 38, t, "2600000000000000" "02010403"},
        {"TP", 41, tp, "2900000000000000" "00000000" "02010403" "0300000030000000"},
        {"K", 23, k, "1700000000000000" "0300000011000000" "28320100"},
        {"D", 45, d, "2d00000000000000" "0300000030000000" "02040000"},
    };
    // The length is compared with GameCommandShape as well as with the literal, because the
    // sender's layout and the receivers' length check are separate code and have to agree for
    // every shape.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto r = MakePersonActionRecord(c.id, c.args);
        EXPECT_EQ(Hex(r), c.bytes);
        EXPECT_EQ(r.size(), GameCommandShape(c.id)) << "the length the receivers check";
    }
    EXPECT_TRUE(MakePersonActionRecord(21, args({&l})).empty()) << "not a person action";
    // 47 is the highest action the steps below use, so 48 tries the number just past the end. A
    // refused number gives an empty record.
    EXPECT_TRUE(MakePersonActionRecord(48, args({&l})).empty());
    g_pCity = nullptr;
}

// The generated game ---------------------------------------------------------------------------

class PersonActions : public NewCityFixture {
protected:
    // The order matters: the city must be built before its player gang can be read, and the screen
    // must have refreshed its roster before a test asks for a slot. The session is left as
    // constructed, which makes this a game of one player where actions apply at once; a test that
    // wants them posted calls ResetForHost itself.
    void SetUp() override {
        NewCityFixture::SetUp();
        ASSERT_EQ(Build(77), 1);
        m_gang = C().m_pPlayerGang;
        ASSERT_NE(m_gang, nullptr);
        m_screen = std::make_unique<CGameScreen>(0, 0, 640, 480);
        m_screen->RefreshRoster();
        ASSERT_GT(m_screen->m_nRosterCount, 0);
        m_screen->m_nLeftMode = 3;
        m_screen->m_nLeftSlot = 0;
        m_net = std::make_unique<CNetSession>(nullptr);
        g_pNetSession = m_net.get();
    }
    // Undoes SetUp backwards. The global session pointer is cleared before the session is freed,
    // and the screen goes while the city it was showing still exists.
    void TearDown() override {
        g_pNetSession = nullptr;
        m_net.reset();
        m_screen.reset();
        NewCityFixture::TearDown();
    }
    // Reads the roster as it was last refreshed, without refreshing it. The cast gives null when
    // the slot holds no lieutenant, so callers that need one assert it first.
    CLieutenant* Slot(int slot) { return dynamic_cast<CLieutenant*>(m_screen->m_Roster[slot].m_pLieutenant); }
    /// A free hood of the gang, the n-th.
    CGangMember* FreeHood(int n = 0) {
        // The count goes down only when a hood matches, because n-- is the last test in the chain.
        // FreeHood(5) therefore returns the sixth hood, or null when there are five or fewer.
        // Unlike FreeHoodOf it does not ask whether he is alive.
        for (CGangMember* m : m_gang->m_Members)
            if (m && m->m_Kind == 29 && n-- == 0) return m;
        return nullptr;
    }
    /// A recruit of the kind on offer to the gang.
    CGangMember* Recruit(int kind) {
        // The kind decides the class built: 26 an accountant, 29 a hood, anything else a plain
        // gang member, which is how the lawyers of kind 27 are made. The kind is written before
        // Initialise runs, so the member has it from then on.
        CGangMember* m = kind == 26 ? new CAccountant : kind == 29 ? static_cast<CGangMember*>(new CHood) : new CGangMember;
        m->m_Kind = static_cast<uint8_t>(kind);
        m->Initialise();
        m_gang->m_Candidates.AddUnique(m);
        return m;
    }
    /// Opens the follower row of the member on the roster's slot; false when it shows none.
    bool SelectFollower(int slot, const CGangMember* m) {
        // The roster is refreshed first, since a hood assigned a moment ago is not yet among the
        // slot's followers. Success also moves m_nLeftSlot to this slot, so a caller that wants
        // another slot on the left has to set it again afterwards.
        m_screen->RefreshRoster();
        CRosterSlot& s = m_screen->m_Roster[slot];
        for (int i = 0; i < s.m_nFollowers; ++i)
            if (s.m_Followers[i].m_pPerson == m) {
                m_screen->m_nLeftSlot = slot;
                s.m_nSelectedFollower = i;
                return true;
            }
        return false;
    }
    // Refreshes the roster and gives the lieutenant's position in it, or -1 when he is not shown.
    // Positions shift as lieutenants come and go, so the steps look them up each time.
    int SlotOf(const CGangster* l) {
        m_screen->RefreshRoster();
        for (int i = 0; i < m_screen->m_nRosterCount; ++i)
            if (m_screen->m_Roster[i].m_pLieutenant == l) return i;
        return -1;
    }
    // Looks a person up by id. The steps keep ids rather than pointers across promotions and
    // demotions, because the id stays the same while the person's kind and place in the gang
    // change; null means that he has left the gang.
    CMapObject* Find(int32_t id) { return m_gang->FindById(id); }
    // Compares ids, not pointers, and answers false for a null lieutenant, so a failed cast in a
    // step shows up as a failed check instead of a crash.
    static bool InTeamOf(CLieutenant* l, int32_t id) {
        if (!l) return false;
        for (CGangMember* m : l->m_Hoods)
            if (m && m->m_Id == id) return true;
        return false;
    }
    // The first living hood of a gang, used to find a captive in the rival's. Steps that kill or
    // dispose of one captive need a different, living one the next time.
    static CGangMember* FreeHoodOf(CGangLeader* g) {
        for (CGangMember* m : g->m_Members)
            if (m && m->m_Kind == 29 && m->IsAlive()) return m;
        return nullptr;
    }
    /// What the actions change of the player's gang, in one line.
    std::string Digest() {
        // Builds a text snapshot to compare before and after an action. An action whose effect is
        // not written here looks as if it did nothing, so a new kind of action may need its state
        // added.
        std::ostringstream s;
        CGangLeader& g = *m_gang;
        // Writes each member as id, wage and a mark for the dead: a living hood 12 paid 50 gives
        // "12:50,", the same man dead "12:50x,", and a null entry "-1:0x,". The closing bar keeps
        // an empty list distinct from the text after it.
        auto ids = [&s](CList<CGangMember>& list) {
            for (CGangMember* m : list) s << (m ? m->m_Id : -1) << ':' << (m ? m->m_nWage : 0) << (m && m->IsAlive() ? "" : "x") << ',';
            s << '|';
        };
        s << "cash " << g.m_Cash << " stock";
        for (int32_t n : g.m_Stock) s << ' ' << n;
        s << " lt ";
        for (CLieutenant* l : g.m_Lieutenants) {
            s << l->m_Id << ':' << l->m_nWage << '[';
            ids(l->m_Hoods);
            for (int32_t n : l->m_Stock) s << n << ' ';
            s << l->m_Vehicles.m_Count << ']';
        }
        s << " hoods ";
        ids(g.m_Members);
        // Recruits and vehicles are recorded only as counts, so swapping one for another leaves
        // the digest unchanged; the steps' own checks have to cover that.
        s << " recruits " << g.m_Candidates.m_Count << " vehicles " << g.m_Vehicles.m_Count;
        // Zeros stand for an empty post, so hiring, sacking and a change of wage all alter this
        // part.
        s << " acc " << (g.m_pAccountant ? g.m_pAccountant->m_Id : 0) << ':'
          << (g.m_pAccountant ? g.m_pAccountant->m_nWage : 0) << ':' << (g.m_pAccountant ? g.m_pAccountant->m_bEvadesForAi : 0)
          << " law " << (g.m_pLawyer ? g.m_pLawyer->m_Id : 0) << ':' << (g.m_pLawyer ? g.m_pLawyer->m_nWage : 0);
        s << " noted";
        for (int32_t id : g.m_NotedIds) s << ' ' << id;
        s << " stance";
        // The stances are bytes and would be printed as characters without the conversion.
        for (uint8_t v : g.m_abRequestedStance) s << ' ' << int(v);
        // The plot's part is left out when the headquarters tile is not a plot. Only bit 2 of
        // m_WordC is written, the one that action 37 switches.
        if (CPlot* p = HeadquartersPlot())
            s << " plot " << p->GetPlotFlags() << ' ' << (p->m_WordC & 2u) << ' ' << (p->GetRunner() ? p->GetRunner()->m_Id : 0);
        s << " trackers";
        for (CTargetTracker* t : g.m_Trackers) s << ' ' << t->m_nPressure << ':' << int(t->m_bState);
        return s.str();
    }
    // Looks the tile up afresh from the gang's base position on each call; the cast gives null if
    // no plot stands there.
    CPlot* HeadquartersPlot() { return dynamic_cast<CPlot*>(C().GetTile(m_gang->m_BasePos.m_X, m_gang->m_BasePos.m_Y)); }

    // Borrowed from the city, which the base fixture tears down. The screen and the session are
    // owned here and released by TearDown, not left to the fixture's destructor.
    CGangLeader* m_gang = nullptr;
    std::unique_ptr<CGameScreen> m_screen;
    std::unique_ptr<CNetSession> m_net;
};

// Runs a table of steps in order on one world. Later steps build on what earlier ones left, such
// as the cash, the person kept by id or the captive, so moving or removing a step changes what the
// following ones start from.
TEST_F(PersonActions, EveryEntryAppliesAtOnceInAGameOfOnePlayer) {
    CGameScreen& s = *m_screen;
    CLieutenant* first = Slot(0);
    ASSERT_NE(first, nullptr);
    // The loop does not stop at the first match, so the rival is the last other gang in the list.
    CGangLeader* rival = nullptr;
    for (CGangLeader* g : C().m_Gangs)
        if (g && g != m_gang) rival = g;
    ASSERT_NE(rival, nullptr);
    // Recruits on offer: four hoods, two accountants, two lawyers.
    for (int i = 0; i < 4; ++i) Recruit(29);
    CGangMember* acc1 = Recruit(26);
    CGangMember* acc2 = Recruit(26);
    CGangMember* law1 = Recruit(27);
    CGangMember* law2 = Recruit(27);
    ASSERT_NE(HeadquartersPlot(), nullptr);
    // Action 41 later makes the gang leader the runner of this plot. Clearing the runner first
    // means that step has a change to show, as the digest demands of every step.
    HeadquartersPlot()->SetRunner(nullptr);
    // Index 1 is the price both of item row 1 and of vehicle choice 1 used below. Row 1 is counted
    // in m_Stock[4], and vehicle choice 1 is found in the vehicle lists under code 3, so row,
    // stock index and vehicle code are different numberings.
    C().m_EquipmentPrices[1] = 300;
    C().m_VehiclePrices[1] = 800;
    m_gang->m_Cash = 10000;
    m_gang->m_Stock[4] = 3;

    // The id only labels a failure through SCOPED_TRACE; in this test it is not compared with the
    // action that the screen really sends.
    struct Step {
        int id;
        std::function<void()> act;
        std::function<void()> check;
    };
    // Shared by reference among all the steps. A step that sets kept, kept2, person or tracker
    // leaves it for its own check and for the steps after it, until another overwrites it.
    int32_t kept = 0, kept2 = 0;
    CGangMember* person = nullptr;
    CTargetTracker* tracker = nullptr;
    // A hood of the rival held by the player's gang, chosen on the kidnapped persons' list.
    auto holdCaptive = [&] {
        person = FreeHoodOf(rival);
        ASSERT_NE(person, nullptr);
        tracker = new CTargetTracker;
        tracker->Setup(person, m_gang->m_GangNumber);
        m_gang->m_Trackers.AddUnique(tracker);
        s.m_PersonAction.captive = person;
    };
    // The flag checks mask several bits so that those that must be clear are tested too. After
    // closing, 0x140 must give 0x40: the 0x100 bit gone and 0x40 set. Shutting down must leave
    // 0xC0 of 0x1C0, and selling 0x240 of 0x340.
    const Step steps[] = {
        {47, [&] { s.HireAllCandidates(); },
         [&] {
             // Eight recruits were on offer and the four hoods are hired, which leaves the two
             // accountants and two lawyers.
             EXPECT_EQ(m_gang->m_Candidates.m_Count, 4) << "the staff stay on offer";
             EXPECT_NE(FreeHood(5), nullptr);
         }},
        {26, [&] { Recruit(29); s.m_pHireCandidate = m_gang->m_Candidates.m_Tail->m_Element; kept = s.m_pHireCandidate->m_Id;
                   s.HireCandidateAsMember(); },
         [&] { EXPECT_TRUE(ListContains(m_gang->m_Members, AsGangMember(Find(kept)))); }},
        {16, [&] { s.m_pHireCandidate = Recruit(29); kept = s.m_pHireCandidate->m_Id; s.HireCandidate(); },
         [&] {
             // The outcome of HireCandidate depends on the recruit's kind: a hood becomes a
             // lieutenant under the same id, at the end of the lieutenants' list, while an
             // accountant two steps later takes the gang's accountant post.
             CMapObject* o = Find(kept);
             ASSERT_NE(o, nullptr);
             EXPECT_EQ(o->m_Kind, 31) << "a lieutenant now";
             EXPECT_EQ(m_gang->m_Lieutenants.m_Tail->m_Element, o);
         }},
        {15, [&] { s.m_nLeftSlot = 0; s.m_pHireCandidate = Recruit(29); kept = s.m_pHireCandidate->m_Id; s.HireCandidateForLieutenant(); },
         [&] { EXPECT_TRUE(InTeamOf(first, kept)); }},
        {16, [&] { s.m_pHireCandidate = acc1; s.HireCandidate(); },
         [&] { EXPECT_EQ(m_gang->m_pAccountant, acc1) << "no accountant before"; }},
        {15, [&] { s.m_pHireCandidate = acc2; s.HireCandidateForLieutenant(); },
         [&] {
             // Hiring for a lieutenant puts a hood on his team, but an accountant goes to the
             // gang's single post even so, and whoever held it is removed.
             EXPECT_EQ(m_gang->m_pAccountant, acc2);
             EXPECT_EQ(Find(acc1->m_Id), nullptr) << "the old accountant left first";
         }},
        {26, [&] { s.m_pHireCandidate = law1; s.HireCandidateAsMember(); }, [&] { EXPECT_EQ(m_gang->m_pLawyer, law1); }},
        {42, [&] { s.m_nEditedWage = 222; s.ApplyAccountantWage(); }, [&] { EXPECT_EQ(acc2->m_nWage, 222); }},
        {43, [&] { s.m_nEditedWage = 5000; s.ApplyLawyerWage(); }, [&] { EXPECT_EQ(law1->m_nWage, kMostWage); }},
        {44, [&] { s.m_AccountantPages.m_abButtons[0] = 1; s.SetAccountantSwitch(); },
         [&] { EXPECT_EQ(static_cast<CAccountant*>(acc2)->m_bEvadesForAi, 1); }},
        {17, [&] { s.SackAccountant(); },
         [&] { EXPECT_EQ(m_gang->m_pAccountant, nullptr); EXPECT_EQ(Find(acc2->m_Id), nullptr); }},
        {19, [&] { s.SackLawyer(); }, [&] { EXPECT_EQ(m_gang->m_pLawyer, nullptr); }},
        {26, [&] { s.m_pHireCandidate = law2; s.HireCandidateAsMember(); }, [&] { EXPECT_EQ(m_gang->m_pLawyer, law2); }},
        {20, [&] { s.KillLawyer(); },
         [&] { EXPECT_EQ(m_gang->m_pLawyer, nullptr); EXPECT_FALSE(law2->IsAlive()); }},
        {16, [&] { s.m_pHireCandidate = Recruit(26); person = s.m_pHireCandidate; s.HireCandidate(); },
         [&] { EXPECT_EQ(m_gang->m_pAccountant, person); }},
        {18, [&] { s.KillAccountant(); },
         [&] { EXPECT_EQ(m_gang->m_pAccountant, nullptr); EXPECT_FALSE(person->IsAlive()); }},
        {8, [&] { s.m_nLeftSlot = 0; person = FreeHood(0); kept = person->m_Id; s.m_pSkillPerson = person; s.AssignMember(); },
         [&] { EXPECT_TRUE(InTeamOf(first, kept)); EXPECT_FALSE(ListContains(m_gang->m_Members, person)); }},
        {12, [&] { ASSERT_TRUE(SelectFollower(0, person)); s.m_nEditedWage = 77; s.ApplyFollowerWage(person); },
         [&] { EXPECT_EQ(person->m_nWage, 77); }},
        {11, [&] { s.m_nEditedWage = 150; s.ApplyLieutenantWage(first); }, [&] { EXPECT_EQ(first->m_nWage, 150); }},
        {7, [&] { ASSERT_TRUE(SelectFollower(0, person)); s.ReleaseFollower(); },
         [&] { EXPECT_FALSE(InTeamOf(first, kept)); EXPECT_TRUE(ListContains(m_gang->m_Members, person)); }},
        {1, [&] { s.m_pSkillPerson = person; s.AssignMember(); ASSERT_TRUE(SelectFollower(0, person)); s.SackFollower(); },
         [&] { EXPECT_EQ(Find(kept), nullptr); }},
        {4, [&] { person = FreeHood(0); kept = person->m_Id; s.m_pSkillPerson = person; s.AssignMember();
                  // SelectFollower searches only the slot's team, so the free hood has to be
                  // assigned to the lieutenant before he can be selected and killed as a follower.
                  ASSERT_TRUE(SelectFollower(0, person)); s.KillFollower(); },
         [&] { EXPECT_EQ(Find(kept), nullptr); EXPECT_FALSE(person->IsAlive()); }},
        {6, [&] { person = FreeHood(0); kept = person->m_Id; s.m_pSkillPerson = person; s.AssignMember();
                  ASSERT_TRUE(SelectFollower(0, person)); s.PromoteFollower(); },
         [&] {
             // He is looked up again by id because the promotion changes what he is. His pay must
             // then equal what he asks for as kind 31, not the wage he had as a hood.
             CMapObject* o = Find(kept);
             ASSERT_NE(o, nullptr);
             EXPECT_EQ(o->m_Kind, 31);
             EXPECT_EQ(AsGangMember(o)->m_nWage, AsGangMember(o)->GetWageDemand(31));
         }},
        {5, [&] { s.m_nLeftSlot = SlotOf(AsGangster(Find(kept))); s.DemoteLieutenant(); },
         [&] {
             // Continues with the lieutenant promoted in the step before. Demotion returns him to
             // the free hoods and puts his id among the noted ones; the next step promotes him
             // again and expects the id to be gone.
             CMapObject* o = Find(kept);
             ASSERT_NE(o, nullptr);
             EXPECT_EQ(o->m_Kind, 29) << "a hood again";
             EXPECT_TRUE(ListContains(m_gang->m_Members, AsGangMember(o)));
             EXPECT_NE(std::find(m_gang->m_NotedIds.begin(), m_gang->m_NotedIds.end(), kept), m_gang->m_NotedIds.end());
         }},
        {9, [&] { s.m_pSkillPerson = AsGangMember(Find(kept)); s.PromoteMember(); },
         [&] {
             EXPECT_EQ(Find(kept)->m_Kind, 31);
             EXPECT_EQ(std::find(m_gang->m_NotedIds.begin(), m_gang->m_NotedIds.end(), kept), m_gang->m_NotedIds.end())
                 << "promoted: no longer noted";
             EXPECT_EQ(s.m_Roster[s.m_nLeftSlot].m_pLieutenant, Find(kept)) << "the new lieutenant's slot selected";
         }},
        {10, [&] { person = FreeHood(0); kept2 = person->m_Id; s.m_nLeftSlot = 0; s.m_pSkillPerson = person; s.AssignMember();
                   // The hood starts on the team in the left slot and the receiver stands in the
                   // right slot, so this move goes from left to right.
                   s.m_nRightSlot = SlotOf(AsGangster(Find(kept))); ASSERT_TRUE(SelectFollower(0, person)); s.MoveFollower(); },
         [&] { EXPECT_FALSE(InTeamOf(first, kept2)); EXPECT_TRUE(InTeamOf(dynamic_cast<CLieutenant*>(Find(kept)), kept2)); }},
        {10, [&] {
             // Back from the second side's lieutenant to the first's.
             s.m_nLeftSlot = 0;
             // With no follower selected on the left, the only selection is the one on the right,
             // and the move goes from right to left.
             s.m_Roster[0].m_nSelectedFollower = -1;
             const int right = SlotOf(AsGangster(Find(kept)));
             s.m_nRightSlot = right;
             ASSERT_TRUE(SelectFollower(right, AsGangMember(Find(kept2))));
             // SelectFollower has just moved m_nLeftSlot to the right-hand lieutenant, so both
             // slots are set once more and the left selection cleared before the move.
             s.m_nLeftSlot = 0;
             s.m_nRightSlot = right;
             s.m_Roster[0].m_nSelectedFollower = -1;
             s.MoveFollower(); },
         [&] { EXPECT_TRUE(InTeamOf(first, kept2)); }},
        {2, [&] { s.m_nLeftSlot = SlotOf(AsGangster(Find(kept))); s.SackLieutenant(); },
         [&] { EXPECT_EQ(Find(kept), nullptr); EXPECT_NE(Find(kept2), nullptr) << "his team back to the gang"; }},
        {3, [&] { s.m_pSkillPerson = FreeHood(0); kept = s.m_pSkillPerson->m_Id; s.PromoteMember();
                  // The slot is looked up after the promotion, since the new lieutenant has no
                  // place in the roster until then.
                  s.m_nLeftSlot = SlotOf(AsGangster(Find(kept))); s.KillLieutenant(); },
         [&] { EXPECT_EQ(Find(kept), nullptr); }},
        {13, [&] { person = FreeHood(0); kept = person->m_Id; s.m_pSkillPerson = person; s.SackMember(); },
         [&] { EXPECT_EQ(Find(kept), nullptr); }},
        {14, [&] { person = FreeHood(0); kept = person->m_Id; s.m_pSkillPerson = person; s.KillMember(); },
         [&] { EXPECT_EQ(Find(kept), nullptr); EXPECT_FALSE(person->IsAlive()); }},
        {23, [&] { holdCaptive(); s.AssaultTarget(); },
         [&] { EXPECT_GT(tracker->m_nPressure, 0); }},
        {24, [&] { s.DisposeOfTarget(); }, [&] { EXPECT_EQ(tracker->m_bState, 2); }},
        {25, [&] { m_gang->PruneTrackers(); holdCaptive(); s.ReleaseTarget(); },
         [&] { EXPECT_EQ(FindTrackerOn(m_gang, person), nullptr); }},
        {27, [&] { s.m_OrderPage.m_nHolderSlot = 0; s.m_OrderPage.m_nItem = 1; s.GiveItem(); },
         [&] { EXPECT_EQ(m_gang->m_Stock[4], 2); EXPECT_EQ(first->m_Stock[4], 1); }},
        {28, [&] { s.TakeBackItem(); }, [&] { EXPECT_EQ(m_gang->m_Stock[4], 3); EXPECT_EQ(first->m_Stock[4], 0); }},
        {29, [&] { s.m_OrderPage.m_nPrice = 1; s.BuyItem(); },
         [&] { EXPECT_EQ(m_gang->m_Cash, 10000 - 300) << "the city's price"; EXPECT_EQ(first->m_Stock[4], 1); }},
        {30, [&] { s.m_OrderPage.m_nPrice = 5000; s.SellItem(); },
         [&] {
             // The page's price of 5000 plays no part: half the city's 300 is paid, so the cash
             // goes from 9700 to 9850. The purchase before it likewise cost 300 although the page
             // said 1.
             EXPECT_EQ(m_gang->m_Cash, 10000 - 300 + 150) << "at half the price";
             EXPECT_EQ(first->m_Stock[4], 0);
             EXPECT_EQ(s.m_OrderPage.m_nPrice, 0) << "none left to sell";
         }},
        {33, [&] { s.m_OrderPage.m_bHolderKind = 0; s.m_OrderPage.m_nVehicleKind = 1; s.BuyVehicle(); },
         [&] { EXPECT_EQ(m_gang->m_Cash, 10000 - 150 - 800); EXPECT_EQ(CountVehiclesOfCode(first->m_Vehicles, 3), 1); }},
        {32, [&] { s.TakeBackVehicle(); },
         [&] { EXPECT_EQ(first->m_Vehicles.m_Count, 0); EXPECT_EQ(CountVehiclesOfCode(m_gang->m_Vehicles, 3), 1); }},
        {31, [&] { s.GiveVehicle(); }, [&] { EXPECT_EQ(CountVehiclesOfCode(first->m_Vehicles, 3), 1); }},
        {34, [&] { s.SellVehicle(); },
         [&] { EXPECT_EQ(first->m_Vehicles.m_Count, 0); EXPECT_EQ(m_gang->m_Cash, 10000 - 150 - 800 + 400); }},
        {35, [&] { person = FreeHood(0); s.ActSetWage(person, 64); }, [&] { EXPECT_EQ(person->m_nWage, 64); }},
        {36, [&] { s.ActToggleOpen(m_gang->m_BasePos.m_X, m_gang->m_BasePos.m_Y, 0); },
         [&] { EXPECT_EQ(HeadquartersPlot()->GetPlotFlags() & 0x140, 0x40); }},
        {36, [&] { s.ActToggleOpen(m_gang->m_BasePos.m_X, m_gang->m_BasePos.m_Y, 1); },
         [&] { EXPECT_EQ(HeadquartersPlot()->GetPlotFlags() & 0x100, 0x100); }},
        {37, [&] { s.ActToggleFlag(m_gang->m_BasePos.m_X, m_gang->m_BasePos.m_Y, 1); },
         [&] { EXPECT_EQ(HeadquartersPlot()->m_WordC & 2u, 2u); }},
        {38, [&] { s.ActShutDown(m_gang->m_BasePos.m_X, m_gang->m_BasePos.m_Y); },
         [&] { EXPECT_EQ(HeadquartersPlot()->GetPlotFlags() & 0x1C0, 0xC0); }},
        {39, [&] { s.ActSell(m_gang->m_BasePos.m_X, m_gang->m_BasePos.m_Y); },
         [&] { EXPECT_EQ(HeadquartersPlot()->GetPlotFlags() & 0x340, 0x240); }},
        {40, [&] { person = FreeHood(0); kept = person->m_Id; s.ActSack(person); }, [&] { EXPECT_EQ(Find(kept), nullptr); }},
        {41, [&] { s.ActTakeCharge(m_gang, m_gang->m_BasePos.m_X, m_gang->m_BasePos.m_Y); },
         [&] { EXPECT_EQ(HeadquartersPlot()->GetRunner(), m_gang); }},
        {45, [&] { PostStanceAction(&s, m_gang, rival->m_GangNumber, 4); },
         [&] { EXPECT_EQ(m_gang->m_abRequestedStance[rival->m_GangNumber], 4); }},
    };
    // Each step must change the digest, so a step that sets a value already in force fails here
    // before its own check is read. The three checks after it show the action was completed on the
    // spot: nothing queued for other machines, no wait in progress and no record left pending.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        const std::string before = Digest();
        step.act();
        EXPECT_NE(Digest(), before) << "the world changed";
        step.check();
        EXPECT_TRUE(m_net->m_GameCommands.empty()) << "nothing posted";
        EXPECT_EQ(s.m_bNetworkBusy, 0);
        EXPECT_TRUE(s.m_PersonAction.record.empty());
    }
    // Stopping the payment to the card's person reaches the law's lawyer (whose cases change no
    // gang figure).
    s.m_pHireCandidate = Recruit(27);
    // The hire comes before the digest is taken, so the comparison covers the stopped payment
    // alone. As the digest holds nothing of the lawyer's cases, the cleared record is what shows
    // the action went through.
    s.HireCandidateAsMember();
    s.m_AccountantPages.m_pBribePerson = first;
    s.SetPersonCard(1);
    const std::string before = Digest();
    s.StopPayingPerson();
    EXPECT_EQ(Digest(), before);
    EXPECT_TRUE(s.m_PersonAction.record.empty()) << "46 applied at once";
}

// Taking his last bomb back from a lieutenant drops his bombing order in the refit, and his
// roster slot's gauge and the queued-order count show his week without it at once.
TEST_F(PersonActions, AnItemTakenBackRefitsTheTeamAndItsGaugeFollows) {
    CLieutenant* l = Slot(0);
    ASSERT_NE(l, nullptr);
    // With every other order gone, the gauge and the count below can come only from the bombing
    // order.
    l->m_Orders.DeleteAll();
    l->m_Stock[5] = 1;
    COrder bomb(0, 1);
    bomb.m_Type = 25;
    bomb.m_ParamB = 1;
    bomb.m_TargetPos = m_gang->m_BasePos;
    l->AddOrder(bomb, nullptr);
    // The order must be accepted while the bomb is in stock. Otherwise the empty order list at the
    // end would prove nothing about taking the bomb back.
    ASSERT_GE(l->ScheduleOrders(), 0);
    CGameScreen& s = *m_screen;
    // Brings the screen's own figures up to date, so that the gauge starts above zero and the
    // count at 1. There is no such refresh after TakeBackItem: the zeros expected there have to
    // come from the action itself.
    s.RefreshRoster();
    s.RecountQueuedOrders();
    ASSERT_GT(s.m_Roster[0].m_nWeekGauge, 0);
    ASSERT_EQ(s.m_anQueuedOrders[0], 1);
    s.m_nLeftSlot = 0;
    s.m_OrderPage.m_nHolderSlot = 0;
    s.m_OrderPage.m_nItem = 5;  // the bombs' row
    s.TakeBackItem();
    EXPECT_EQ(l->m_Stock[5], 0);
    EXPECT_EQ(l->m_Orders.m_Count, 0) << "no bomb for the order";
    EXPECT_EQ(s.m_Roster[0].m_nWeekGauge, 0);
    EXPECT_EQ(s.m_anQueuedOrders[0], 0);
}

// Closing a business with the open switch or shutting it down hands a gangster's place to his
// boss through the place's own operation; opening it again leaves its runner.
TEST_F(PersonActions, AGangstersPlaceClosedOrShutDownGoesToHisBoss) {
    CBuilding* building = nullptr;
    CBusinessPremises* premises = nullptr;
    // Searches the map for one building, kind 3, and one business premises, kind 2, passing over
    // the headquarters for the latter. The outer loop stops once both are found, but the row in
    // progress is finished; the null tests keep the first of each.
    for (int y = 0; y < 160 && !(building && premises); ++y)
        for (int x = 0; x < 200; ++x) {
            CMapTile* t = C().GetTile(x, y);
            if (!building && t && t->GetKind() == 3) building = dynamic_cast<CBuilding*>(t);
            if (!premises && t && t->GetKind() == 2 && (x != m_gang->m_BasePos.m_X || y != m_gang->m_BasePos.m_Y))
                premises = dynamic_cast<CBusinessPremises*>(t);
        }
    ASSERT_NE(building, nullptr);
    ASSERT_NE(premises, nullptr);
    CGameScreen& s = *m_screen;
    struct Case {
        const char* what;
        CPlot* place;
        std::function<void(int, int)> close;
    };
    const Case cases[] = {
        {"a building switched off", building, [&](int x, int y) { s.ActToggleOpen(x, y, 0); }},
        {"a building shut down", building, [&](int x, int y) { s.ActShutDown(x, y); }},
        {"premises switched off", premises, [&](int x, int y) { s.ActToggleOpen(x, y, 0); }},
        {"premises shut down", premises, [&](int x, int y) { s.ActShutDown(x, y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own runner, because closing the place takes the post and the flag
        // from the one before. He has to belong to the gang for its leader to be the boss the
        // place falls to.
        auto* runner = new CGangster;
        runner->Initialise();
        m_gang->AttachMember(runner);
        m_gang->m_Gangsters.AddUnique(runner);
        // The flag, the runner and the open bit are all set up beforehand, so that the three
        // checks after closing each see a change.
        runner->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
        c.place->SetRunner(runner);
        c.place->SetPlotFlag(kPlotOpen, true);
        c.close(c.place->m_X, c.place->m_Y);
        EXPECT_EQ(c.place->GetRunner(), m_gang);
        EXPECT_EQ(runner->m_GangsterFlags & GANGSTER_RUNS_BUSINESS, 0u);
        EXPECT_FALSE(c.place->HasPlotFlag(kPlotOpen));
        // Opening the place again must not hand it back: the runner stays the gang leader who took
        // over on closing.
        s.ActToggleOpen(c.place->m_X, c.place->m_Y, 1);
        EXPECT_TRUE(c.place->HasPlotFlag(kPlotOpen));
        EXPECT_EQ(c.place->GetRunner(), m_gang);
    }
}

TEST_F(PersonActions, AnAccountantHiredOpensTheAuditOnOwnPeopleAndABribeGivesABribedPerson) {
    CGameScreen& s = *m_screen;
    CTargetPicker& p = s.m_TargetPicker;
    // The gang must start without an accountant, so that the one found after the hire is known to
    // be the recruit.
    ASSERT_EQ(m_gang->m_pAccountant, nullptr);
    CGangMember* accountant = Recruit(26);
    s.m_pHireCandidate = accountant;
    s.HireCandidate();
    ASSERT_EQ(m_gang->m_pAccountant, accountant);
    // The audit from the accountant's page: the picker on the gang's own people.
    s.m_OrderOverlay.Rebuild();
    // The pickers have to be prepared before the command, which opens one of them with its people
    // listed.
    s.PrepareOrderPickers();
    s.m_nLeftMode = 7;
    s.m_bTabB = 1;
    // The command is read together with the page state set just above it, so the left mode and the
    // tab have to be in place before OnAccountantCommand runs.
    s.m_nCommand = 729;
    s.OnAccountantCommand();
    EXPECT_EQ(s.m_OrderOverlay.m_nChoice, 24);
    ASSERT_EQ(p.m_bOpen, 1);
    EXPECT_EQ(p.m_nMode, 2);
    ASSERT_GT(p.ShownCount(), 0);
    // Every person shown must be on one of the gang's two lieutenant lists. The count was asserted
    // above zero before, as an empty list would pass this loop without testing anything.
    for (int i = 0; i < p.ShownCount(); ++i) {
        auto* l = dynamic_cast<CGangMember*>(p.ShownPerson(i));
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(ListContains(m_gang->m_Lieutenants, l) || ListContains(m_gang->m_Lieutenants2, l)) << i;
    }
    s.SetOrderDialogOpen(0);
    // Nobody bribed yet: the bribed mode offers nothing; a bribe carried out offers its person.
    p.ChooseModes();
    EXPECT_EQ(p.m_abModeStates[3], 2);
    CPerson* civilian = nullptr;
    // Takes the first civilian who is not of kind 24; the loop runs on, but the last condition
    // keeps the first one found.
    for (CPerson* c : C().m_Civilians)
        if (c && c->m_Kind != 24 && !civilian) civilian = c;
    ASSERT_NE(civilian, nullptr);
    ASSERT_NE(m_gang->m_Lieutenants.m_Head, nullptr);
    CLieutenant* briber = m_gang->m_Lieutenants.m_Head->m_Element;
    // Raises every skill to the highest value a byte holds, so that the bribe succeeds. The result
    // is still asserted, because the rest of the test needs a bribed person.
    std::fill(std::begin(briber->m_Skills), std::end(briber->m_Skills), uint8_t{255});
    ASSERT_EQ(briber->ResolveBribe(civilian), 1);
    // The pickers were prepared before the bribe, so they are freed and prepared again to take in
    // the newly bribed civilian.
    s.FreeOrderPickers();
    s.PrepareOrderPickers();
    p.ChooseModes();
    EXPECT_NE(p.m_abModeStates[3], 2);
    p.EnterBribedMode();
    p.m_nCategory = -1;
    ASSERT_EQ(p.SelectBribedList(), 1);
    EXPECT_EQ(p.m_nMode, 3);
    bool listed = false;
    // The bribed list may show others as well; the test asks only that this civilian is among
    // them.
    for (int i = 0; i < p.ShownCount(); ++i) listed = listed || p.ShownPerson(i) == civilian;
    EXPECT_TRUE(listed) << "the bribed civilian among the shown";
    s.FreeOrderPickers();
}

TEST_F(PersonActions, TheCasesThePagesMeet) {
    CGameScreen& s = *m_screen;
    CLieutenant* first = Slot(0);
    // Entries 8, 9, 15, 16 and 26 post nothing without a free hood or a recruit chosen.
    m_net->ResetForHost(300);
    s.m_pSkillPerson = nullptr;
    s.m_pHireCandidate = nullptr;
    s.AssignMember();
    s.PromoteMember();
    s.HireCandidateForLieutenant();
    s.HireCandidate();
    s.HireCandidateAsMember();
    EXPECT_TRUE(m_net->m_GameCommands.empty());
    EXPECT_EQ(s.m_bNetworkBusy, 0);
    // One action in flight: the next waits for the host's answer to the first.
    s.m_nLeftSlot = 0;
    // The first action is posted and leaves the screen waiting, so the second is dropped rather
    // than queued. The one command left begins with 2, the number of SackLieutenant, not the 3 of
    // KillLieutenant.
    s.SackLieutenant();
    s.KillLieutenant();
    ASSERT_EQ(m_net->m_GameCommands.size(), 1u);
    EXPECT_EQ(m_net->m_GameCommands[0][0], 2);
    EXPECT_EQ(Find(first->m_Id), first) << "nothing applied before the host's order";
    // No host answers in this test, so the waiting state is cleared by hand. A fresh session then
    // brings back the game of one player for the cases that follow, and the global pointer must be
    // moved to it because the old one is freed.
    s.m_bNetworkBusy = 0;
    s.m_pNetworkConfirm = nullptr;
    s.m_PersonAction.record.clear();
    m_net = std::make_unique<CNetSession>(nullptr);
    g_pNetSession = m_net.get();

    // A vehicle choice the pool has none of moves nothing.
    for (CVehicle* v : m_gang->m_Vehicles) ASSERT_EQ(VehicleHasCode(v, 1), 0) << "no roadster at the start";
    const int pool = m_gang->m_Vehicles.m_Count;
    s.m_OrderPage.m_nHolderSlot = 0;
    s.m_OrderPage.m_bHolderKind = 0;
    s.m_OrderPage.m_nVehicleKind = 2;
    s.GiveVehicle();
    EXPECT_EQ(m_gang->m_Vehicles.m_Count, pool);
    EXPECT_EQ(first->m_Vehicles.m_Count, 0);

    // An equipment row above 5 changes no count but the lieutenant's orders are fitted again.
    int schedules = 0;
    // Stands in for the scheduling of orders and counts the calls made for the first lieutenant;
    // the comparison adds 1 for him and 0 for anyone else.
    Scripted().scheduleOrders = [&](CLieutenant* l) {
        schedules += l == first;
        return int32_t{0};
    };
    int32_t stock[6];
    std::copy(std::begin(m_gang->m_Stock), std::end(m_gang->m_Stock), stock);
    const int32_t cash = m_gang->m_Cash;
    // Row 6 is one past the last row. Each of the four item actions still reports 1 for applied
    // and has the orders fitted once, hence the count of 4, while stock and cash stay as copied
    // above.
    for (int id : {27, 28, 29, 30}) {
        PersonActionArgs a;
        a.ref[0] = first;
        a.byte0 = 6;
        auto r = MakePersonActionRecord(id, a);
        EXPECT_EQ(ApplyRemotePersonAction(r.data(), static_cast<uint32_t>(r.size())), 1) << id;
    }
    EXPECT_EQ(schedules, 4);
    EXPECT_TRUE(std::equal(std::begin(stock), std::end(stock), std::begin(m_gang->m_Stock)));
    EXPECT_EQ(m_gang->m_Cash, cash);
    for (int32_t n : first->m_Stock) EXPECT_EQ(n, 0);

    // The building window's actions skip a tile that is not there and a person who is gone.
    const std::string before = Digest();
    // The coordinates fall outside the map on different sides: a negative x, an x of 500, a y of
    // 9000 and both negative. Each action is tried with a tile that cannot be found.
    s.ActToggleOpen(-1, 5, 1);
    s.ActToggleFlag(500, 5, 1);
    s.ActShutDown(5, 9000);
    s.ActSell(-3, -3);
    s.ActTakeCharge(m_gang, -1, -1);
    // This hood claims the player's gang but was not added to it, so a search by his id finds
    // nobody and neither the wage nor the sack has anyone to act on.
    CHood gone;
    gone.m_Id = 999999;
    gone.m_dwMemberFlags.m_nMemberGang = m_gang->m_GangNumber;
    s.ActSetWage(&gone, 10);
    s.ActSack(&gone);
    EXPECT_EQ(Digest(), before);
}

TEST_F(PersonActions, EveryMachineChecksTheRecordAndTrustsNoneOfItsValues) {
    CLieutenant* first = Slot(0);
    CGangMember* hood = FreeHood(0);
    ASSERT_NE(hood, nullptr);
    C().m_EquipmentPrices[0] = 400;
    C().m_VehiclePrices[0] = 900;
    m_gang->m_Cash = 1000;
    const uint8_t own = m_gang->m_GangNumber;
    // Another gang number in 0..3, wrapping round: own number 3 gives 0.
    const uint8_t other = static_cast<uint8_t>((own + 1) % 4);
    // Builds the record as a sender would and hands it straight to the receiving side. The cut
    // shortens only the length that is passed on, so a cut of 1 stands for a record arriving one
    // byte short. The result is 1 when applied and 0 when refused.
    auto apply = [](int id, PersonActionArgs a, uint32_t cut = 0) {
        auto r = MakePersonActionRecord(id, a);
        return ApplyRemotePersonAction(r.data(), static_cast<uint32_t>(r.size()) - cut);
    };
    auto args = [&](CMapObject* first, CMapObject* second = nullptr) {
        PersonActionArgs a;
        a.ref[0] = first;
        a.ref[1] = second;
        a.gang = own;
        return a;
    };
    struct Case {
        const char* what;
        int id;
        PersonActionArgs args;
        uint32_t cut;
        int applied;
    };
    // Each record below breaks one rule and is otherwise usable, so a refusal can be put down to
    // that rule. Here the person is a real free hood and only the gang number is out of range.
    PersonActionArgs badGang = args(hood);
    badGang.gang = 4;
    // The gang addressed is a valid other one; only the stance of 5 lies past the highest, 4.
    PersonActionArgs stance = args(m_gang);
    stance.byte0 = other;
    stance.byte1 = 5;
    // Here the stance of 4 is allowed and only the gang addressed is wrong, being the sender's
    // own.
    PersonActionArgs self = args(m_gang);
    self.byte0 = own;
    self.byte1 = 4;
    PersonActionArgs noGang = args(m_gang);
    noGang.byte0 = 4;
    noGang.byte1 = 1;
    PersonActionArgs holder = args(first);
    holder.byte1 = 3;  // no holder kind 3
    PersonActionArgs choice = args(first);
    choice.byte0 = 3;  // no vehicle choice 3
    // The tile is the gang's own headquarters and exists, so the refusal must come from the
    // person: a hood may not take charge, while the gang leader did so with the same action in the
    // steps above.
    PersonActionArgs takeOver = args(hood);
    takeOver.x = m_gang->m_BasePos.m_X;
    takeOver.y = m_gang->m_BasePos.m_Y;
    // Carries a valid gang number but was not added to the world, so his reference cannot be
    // resolved on the receiving side.
    CHood stranger;
    stranger.m_Id = 888888;
    stranger.m_dwMemberFlags.m_nMemberGang = own;
    const Case cases[] = {
        {"a gang byte outside 0..3", 13, badGang, 0, 0},
        {"a stance outside 0..4", 45, stance, 0, 0},
        {"a stance toward the own gang", 45, self, 0, 0},
        {"no gang 4", 45, noGang, 0, 0},
        {"no holder kind 3", 31, holder, 0, 0},
        {"no vehicle choice 3", 33, choice, 0, 0},
        {"a person not in this world", 13, args(&stranger), 0, 0},
        {"a lieutenant's sack naming a free hood", 2, args(hood), 0, 0},
        {"a short record", 13, args(hood), 1, 0},
        {"a building taken over by a hood", 41, takeOver, 0, 0},
    };
    const std::string before = Digest();
    // The digest is compared once after all the cases, so a refused record must also leave nothing
    // half done.
    for (const Case& c : cases) EXPECT_EQ(apply(c.id, c.args, c.cut), c.applied) << c.what;
    EXPECT_EQ(Digest(), before) << "nothing changed";

    // Prices come from the city's tables, wages are bounded as the wage controls bound them.
    PersonActionArgs buy = args(first);
    buy.byte0 = 0;
    buy.value = 1;
    EXPECT_EQ(apply(29, buy), 1);
    EXPECT_EQ(m_gang->m_Cash, 600);
    buy.value = -100000;
    EXPECT_EQ(apply(30, buy), 1);
    EXPECT_EQ(m_gang->m_Cash, 800) << "sold at half the city's price";
    EXPECT_EQ(apply(30, buy), 0) << "nothing left to sell";
    // The record claims a price of 1, but the city asks 900 and the gang has 800, so the purchase
    // is refused and the cash stays.
    PersonActionArgs car = args(first);
    car.byte0 = 0;
    car.value = 1;
    EXPECT_EQ(apply(33, car), 0) << "the city's price is more than the gang has";
    EXPECT_EQ(m_gang->m_Cash, 800);
    // Wages are held to the range from 0 to kMostWage instead of being refused: -40 is applied as
    // 0 and 1048576 as the maximum.
    PersonActionArgs wage = args(hood);
    wage.value = -40;
    EXPECT_EQ(apply(12, wage), 1);
    EXPECT_EQ(hood->m_nWage, 0);
    wage.value = 1 << 20;
    EXPECT_EQ(apply(12, wage), 1);
    EXPECT_EQ(hood->m_nWage, kMostWage);
}

TEST_F(PersonActions, TheVictimsVoiceIsHeardThroughTheSpeechSlotUnlessItIsBusy) {
    // The samples are not part of the fixture's city, so the generator step that makes them is run
    // into the test's install folder first.
    for (const auto& step : datakit::generatorSteps("quellatro"))
        if (step.name == "victim_samples") {
            ASSERT_TRUE(step.run(m_Install.path()));
        }
    // Switched on before the sound device is enabled, and off again at the end so that later tests
    // do not inherit it.
    host::setHeadlessAudioCapture(true);
    auto sound = std::make_unique<CDirectSound>();
    ASSERT_EQ(sound->Enable(nullptr, 1), 1);
    g_pDirectSound = sound.get();
    CGameScreen& s = *m_screen;
    // Which file played: only the one expected is left in place each time.
    const std::filesystem::path samples = m_Install.path() / "Samples";
    const std::filesystem::path aside = m_Install.path() / "Aside";
    std::filesystem::create_directories(aside);
    // Leaves just one victim sample in the Samples folder. Files set aside by an earlier call are
    // brought back first, so it can be called again with another name. The substr drops the eight
    // characters of the folder prefix in the listed names.
    auto only = [&](const char* name) {
        for (const char* n : kVictimSamples) {
            const std::string file = std::string(n).substr(8);
            if (std::filesystem::exists(aside / file)) std::filesystem::rename(aside / file, samples / file);
            if (file != name) std::filesystem::rename(samples / file, aside / file);
        }
    };
    struct Case {
        int sex;
        bool dies;
        const char* file;
    } cases[] = {{1, true, "WomenDie.wav"}, {0, true, "ManDie.wav"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CGangMember* victim = FreeHood(0);
        // The lowest bit of the flag word holds the sex: 1 picks the woman's sample and 0 the
        // man's. The other bits are kept.
        victim->m_FlagWord = (victim->m_FlagWord & ~1u) | static_cast<uint32_t>(c.sex);
        only(c.file);
        // -1 marks the slot as empty. With only the expected file in place, a key other than -1
        // afterwards means that very file was found and played; a wrong choice would leave the
        // slot at -1.
        s.m_nRefusalKey = -1;
        s.m_pSkillPerson = victim;
        s.KillMember();
        EXPECT_NE(s.m_nRefusalKey, -1) << "the victim's sample played";
        g_pDirectSound->StopStream(s.m_nRefusalKey);
    }
    // Nothing while a sample plays in the slot.
    only("ManDie.wav");
    // Any key other than -1 counts as a sample still playing, so this made-up one must survive the
    // killing unchanged, even though the right file is in place.
    s.m_nRefusalKey = 12345;
    CGangMember* victim = FreeHood(0);
    victim->m_FlagWord &= ~1u;
    s.m_pSkillPerson = victim;
    s.KillMember();
    EXPECT_EQ(s.m_nRefusalKey, 12345);
    EXPECT_FALSE(victim->IsAlive()) << "the killing still happens";
    // A beating: the kill-assault cry when the captive is no longer alive after it.
    CGangLeader* rival = nullptr;
    for (CGangLeader* g : C().m_Gangs)
        if (g && g != m_gang) rival = g;
    CGangMember* captive = FreeHoodOf(rival);
    ASSERT_NE(captive, nullptr);
    captive->m_FlagWord &= ~1u;
    auto* t = new CTargetTracker;
    t->Setup(captive, m_gang->m_GangNumber);
    m_gang->m_Trackers.AddUnique(t);
    s.m_PersonAction.captive = captive;
    only("ManAssault.wav");
    s.m_nRefusalKey = -1;
    s.AssaultTarget();
    // The beating may or may not kill the captive, so both outcomes are covered. Only the assault
    // cry is in the folder: it must play for a living man, and for a dead one the slot stays empty
    // because the cry wanted then is a different file.
    if (captive->IsAlive()) {
        EXPECT_NE(s.m_nRefusalKey, -1) << "the assault cry";
    } else {
        EXPECT_EQ(s.m_nRefusalKey, -1) << "not the assault cry for a dead man";
    }
    // The global is cleared before the sound object it points to is freed.
    g_pDirectSound = nullptr;
    sound.reset();
    host::setHeadlessAudioCapture(false);
}

}  // namespace
