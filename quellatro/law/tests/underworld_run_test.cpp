// Whole weeks of a new city on the generated data at top speed: every gang has a lawyer with a
// week's scripted orders (a canvass of its blocks, a bribe, the campaign, going straight and
// back), the computer plays the gangs' weeks, and the police and the FBI run theirs. Nothing
// may pile up from week to week, one seed plays and saves alike twice, a game saved in the
// middle of a week saves again to the same bytes, and crimes go through the courts and away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/tests/new_city_fixture.h"
#include "city/tests/saved_game_fixture.h"
#include "foundation/random.h"
#include "gang/gangster.h"
#include "host/files.h"
#include "host/log.h"
#include "law/crime_event.h"
#include "law/fbi.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "people/city_officials.h"
#include "screens/game_screen.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"
#include "weekly/weekly_cases.h"

namespace {

struct SavedGames : SavedGameTest {
    using SavedGameTest::FirstDifference;
};

/// What a week leaves behind: the counts that must not grow without bound.
struct WeekCounts {
    int persons = 0, vehicles = 0, events = 0, payroll = 0;
};

class UnderworldRun : public NewCityFixture {
protected:
    void SetUp() override {
        NewCityFixture::SetUp();
        // The people's and the vehicles' sprites: their frames carry the steps people walk.
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
            if (s.name == "people_sprites" || s.name == "vehicle_sprites") {
                ASSERT_TRUE(s.run(m_Install.path())) << s.name;
            }
    }
    /// The hire's part: a new lawyer at the gang's base, in its lawyer's place.
    static CLawyer* Hire(CGangLeader* g) {
        auto* l = new CLawyer;
        l->Initialise();
        g->AttachMember(l);
        g->m_pLawyer = l;
        l->m_HomeX = static_cast<uint8_t>(g->m_BasePos.m_X);
        l->m_HomeY = static_cast<uint8_t>(g->m_BasePos.m_Y);
        l->SetPosition(g->m_BasePos);
        return l;
    }
    /// A bribed judge drops the case he tries, whoever it is against.
    bool m_BribeJudges = true;
    /// The gangs' crews sent out by the week's script.
    bool m_Crimes = true;
    /// The week's orders of each gang's lawyer, by the week's number.
    void Script(int week) {
        city& c = C();
        for (CGangLeader* g : c.m_Gangs) {
            CLawyer* l = g ? AsLawyer(g->m_pLawyer) : nullptr;
            if (!l) continue;
            auto add = [&](COrder& o) {
                const int key = l->AddOrder(o);
                if (l->CheckOrdersCost() < 0) l->RemoveOrder(key);
            };
            COrder canvass(0, 1);
            canvass.m_Type = 38;
            canvass.m_Area.Resize(c.GetBlocksWide(), c.GetBlocksHigh());
            const int bx = g->m_BasePos.m_X / 5, by = g->m_BasePos.m_Y / 5;
            canvass.m_Area.SetRect(std::max(0, bx - 2), std::max(0, by - 2),
                                   std::min(c.GetBlocksWide() - 1, bx + 2),
                                   std::min(c.GetBlocksHigh() - 1, by + 2));
            add(canvass);
            if (c.m_Judges.m_Head && m_BribeJudges) {
                COrder bribe(0, 1);
                bribe.m_Type = 41;
                CJudge* j = c.m_Judges.GetAt(static_cast<uint32_t>(week % c.m_Judges.m_Count))->m_Element;
                bribe.m_pTarget = j;
                bribe.m_nSeenBy = 200;
                add(bribe);
            }
            COrder campaign(0, 1);
            campaign.m_Type = week % 3 == 2 ? 43 : 40;
            add(campaign);
            if (week % 4 == 1) {
                COrder straight(0, 1);
                straight.m_Type = week % 8 == 1 ? 39 : 42;
                add(straight);
            }
        }
    }
    /// The citizens who run a building near the gang's base: they are met at their workplace.
    std::vector<CEntity*> CitizensNear(const CGangLeader* g) {
        std::vector<CEntity*> found;
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -12; dx <= 12; ++dx) {
                CMapTile* t = C().GetTile(g->m_BasePos.m_X + dx, g->m_BasePos.m_Y + dy);
                CEntity* r = t && t->GetKind() >= 1 && t->GetKind() <= 10 ? t->TileRunner() : nullptr;
                if (r && r->m_Kind == 15 && r->IsAlive()) found.push_back(r);
            }
        return found;
    }
    /// The gang's hoods free for a crew, by the team they belong to (none for the gang's own).
    static std::map<CLieutenant*, std::vector<CGangMember*>> FreeHoods(CGangLeader* g) {
        std::map<CLieutenant*, std::vector<CGangMember*>> teams;
        CList<CGangMember> members;
        g->CollectMembers(&members);
        for (CGangMember* m : members)
            if (CHood* h = m->m_Kind == 29 ? AsHood(m) : nullptr;
                h && h->IsAlive() && !h->IsHeld() && !h->m_pCrewLeader)
                teams[h->m_pTeamLeader].push_back(h);
        return teams;
    }
    /// Seed 7's city in its first week, its gangs' crews not sent out by the script: the ids of
    /// the player's first n free hoods of the first team that has as many.
    std::vector<int32_t> FirstWeekCrew(size_t n) {
        host::setLogSpec("tables:warning,law:debug");
        Start(7);
        m_Crimes = false;
        Turn(1);
        std::vector<int32_t> ids;
        for (const auto& [team, hoods] : FreeHoods(C().m_Gangs[0]))
            if (ids.empty() && hoods.size() >= n)
                for (size_t i = 0; i < n; ++i) ids.push_back(hoods[i]->m_Id);
        return ids;
    }
    /// The week's crimes of each gang: its free hoods bribe, beat up or kill a citizen at his
    /// workplace near the gang's base, and raid a business.
    void ScriptCrimes(int week) {
        city& c = C();
        for (CGangLeader* g : c.m_Gangs) {
            if (!g) continue;
            const std::vector<CEntity*> people = CitizensNear(g);
            if (people.empty()) continue;
            // Each crew from hoods of one team (or of none), as the player would pick them.
            std::vector<std::vector<CGangMember*>> lists;
            for (auto& [team, hoods] : FreeHoods(g))
                if (hoods.size() >= 2) lists.push_back(hoods);
            for (int crime = 0; crime < 2 && crime < static_cast<int>(lists.size()); ++crime) {
                CList<CPerson> crew;
                for (int i = 0; i < 2; ++i)
                    crew.AddUnique(lists[static_cast<size_t>(crime)][static_cast<size_t>(i)]);
                COrder o(0, 1);
                if (crime == 0) {
                    CEntity* victim = people[(week * 7 + g->m_GangNumber * 13) % people.size()];
                    static const uint8_t kTypes[3] = {17, 24, 26};
                    o.m_Type = kTypes[week % 3];
                    o.m_pTarget = victim;
                    o.m_TargetPos = CMapPos(victim->m_HomeX, victim->m_HomeY, 48, 48);
                    o.m_nSeenBy = 100;
                } else {
                    o.m_Type = 21;
                    o.m_TargetPos = g->m_BasePos;
                    o.m_TargetPos.RandomBuildingNear(15);
                }
                g->FormCrew(crew, &o);
            }
        }
    }
    /// The notices the player would close.
    static void CloseNotices() {
        for (int type : {18, 14})
            for (int index = FindWindowOfType(type, 0); index >= 0; index = FindWindowOfType(type, 0))
                DestroyWindowAt(index);
    }
    /// The week's turn as the waiting window runs it, the lawyers' orders with it.
    void Turn(int week) {
        city& c = C();
        c.m_WeekEnding = 0;
        Script(week);
        for (CGangLeader* g : c.m_Gangs)
            if (g) g->IsPlayerGang() ? g->RunPlayerWeek() : g->RunComputerWeek();
        if (m_Crimes) ScriptCrimes(week);
        for (int i = 0; i < 4; ++i)
            if (CGangLeader* g = c.m_Gangs[i]) {
                c.m_AiEconomies[i].Reset(g);
                c.m_AiEconomies[i].PlanTurn();
            }
        // The week's clock starts where the last week's ended: the host's own tick count, which
        // the game starts it from, would differ between runs.
        c.StartWeekClock();
        c.m_GameClock = c.m_WeekStartClock = static_cast<uint32_t>(week - 1) * c.m_WeekLength;
    }
    void Play(int ticks) {
        city& c = C();
        c.m_WeekEnding = 0;
        for (int i = 0; i < ticks && !c.m_WeekEnding; ++i) {
            c.m_TickStep = 10;
            c.Tick();
        }
    }
    WeekCounts Count() {
        city& c = C();
        WeekCounts n;
        n.persons = c.m_Civilians.m_Count + c.m_HirePool.m_Count + c.m_Judges.m_Count + c.m_Attorneys.m_Count;
        c.m_pPoliceChief->ForEachStaff([&n](CPerson*) { ++n.persons; });
        for (CGangLeader* g : c.m_Gangs)
            if (g) {
                n.persons += g->GetManpower();
                n.vehicles += g->m_Vehicles.m_Count;
                if (CLawyer* l = AsLawyer(g->m_pLawyer)) n.payroll += l->m_Payroll.m_Count;
            }
        n.vehicles += c.m_Cars.m_Count + c.m_Trucks.m_Count + c.m_pPoliceChief->m_LooseCars.m_Count;
        n.events = c.m_pPoliceChief->m_CrimeEvents.m_Count + c.m_pFbiHead->m_CrimeEvents.m_Count;
        return n;
    }
    std::vector<uint8_t> Bytes(const std::string& name) {
        std::vector<uint8_t> bytes;
        if (C().Save(name.c_str())) host::readWholeFile(name.c_str(), bytes);
        return bytes;
    }
    /// A new city of the seed, started as a new game starts: with a lawyer in every gang, or
    /// with none, each gang left to hire its own.
    void Start(uint32_t seed, bool lawyers = true) {
        ASSERT_EQ(Build(seed), 1);
        ASSERT_EQ(C().LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 1);
        ASSERT_EQ(C().LoadSpriteDefinitions(0), 1);
        for (CGangLeader* g : C().m_Gangs)
            if (g && lawyers) Hire(g);
        // The gangs keep the moment they were made, which no seed decides.
        for (CGangLeader* g : C().m_Gangs)
            if (g) g->m_CreationTick = 0;
    }
    /// How many lines of the law channel hold the text (the channel on, "law:debug").
    static int Logged(const std::string& text) {
        int n = 0;
        for (const std::string& line : CapturedTableLog())
            n += line.find("[law] ") != std::string::npos && line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    /// Crime event ids by the statuses they were seen in.
    void NoteEvents(std::map<int32_t, int>& seen) {
        for (COfficial* o :
             {static_cast<COfficial*>(C().m_pPoliceChief), static_cast<COfficial*>(C().m_pFbiHead)})
            for (CCrimeEvent* e : o->m_CrimeEvents) seen[e->m_Id] |= 1 << e->GetStatus();
    }
};

// A whole week at the top speed's step of 10.
constexpr int kTicksPerWeek = 2400;

TEST_F(UnderworldRun, ManyWeeksAtTopSpeedLeaveNothingPilingUpAndTakeCrimesThroughTheCourts) {
    host::setLogSpec("tables:warning,law:debug");
    Start(7);
    city& c = C();
    // An assault by a hood of gang 1 reported as its crime report leaves it: pending, with two
    // witnesses and the evidence to be solved.
    CList<CGangMember> members;
    c.m_Gangs[1]->CollectMembers(&members);
    CGangMember* perp = nullptr;
    for (CGangMember* m : members)
        if (!perp && m->m_Kind == 29) perp = m;
    ASSERT_NE(perp, nullptr);
    CCrimeEvent* assault = c.m_pPoliceChief->CreateCrimeEvent(24);
    assault->AddPerpetrator(perp);
    assault->m_Pos = perp->m_Pos;
    int witnesses = 0;
    for (CPerson* p : c.m_Civilians)
        if (witnesses < 2 && p->m_Kind == 16) {
            assault->AddWitness(p);
            ++witnesses;
        }
    assault->m_Evidence = 400;
    const int32_t assaultId = assault->m_Id;
    ASSERT_EQ(assault->GetStatus(), Pending);
    // A raid by gang 2 that the police have solved, its hood taken by a police lieutenant: it
    // goes to court. (A held bit without a custodian is let go on the hood's next tick.)
    CList<CGangMember> raiders;
    c.m_Gangs[2]->CollectMembers(&raiders);
    CGangMember* hood = nullptr;
    for (CGangMember* m : raiders)
        if (!hood && m->m_Kind == 29) hood = m;
    ASSERT_NE(hood, nullptr);
    CPoliceLieutenant* officer = nullptr;
    for (int i = 0; i < 5 && !officer; ++i)
        for (CPoliceLieutenant* l : c.m_pPoliceChief->DutyList(i))
            if (!officer) officer = l;
    ASSERT_NE(officer, nullptr);
    const int32_t heldId = hood->m_Id;
    ASSERT_EQ(hood->BeArrested(officer), 1);
    // A free hood is taken as the leader he becomes, under the same id.
    auto* held = dynamic_cast<CGangMember*>(c.FindObjectById(heldId));
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->IsHeld());
    CCrimeEvent* raid = c.m_pPoliceChief->CreateCrimeEvent(21);
    raid->AddPerpetrator(held);
    raid->SetStatus(Solved);
    raid->m_WeeksLeft = 5;
    raid->m_Evidence = 300;
    const int32_t raidId = raid->m_Id;
    std::vector<WeekCounts> weeks;
    std::map<int32_t, int> seen;
    int32_t paidOut = 0;
    const int kWeeks = 10;
    for (int week = 1; week <= kWeeks; ++week) {
        Turn(week);
        for (int part = 0; part < 4; ++part) {
            Play(kTicksPerWeek / 4);
            NoteEvents(seen);
        }
        std::vector<int32_t> cash;
        for (CGangLeader* g : c.m_Gangs) cash.push_back(g ? g->m_anExpense[kWagesPaid] : 0);
        c.EndOfWeek();
        CloseNotices();
        for (size_t g = 0; g < cash.size(); ++g)
            if (c.m_Gangs[g]) paidOut += c.m_Gangs[g]->m_anExpense[kWagesPaid] - cash[g];
        NoteEvents(seen);
        weeks.push_back(Count());
        // UNDERWORLD_TRACE prints each week's counts, for reading a run.
        if (std::getenv("UNDERWORLD_TRACE")) {
            const WeekCounts& n = weeks.back();
            std::printf("week %d persons %d vehicles %d events %d payroll %d assault %x raid %x\n", week,
                        n.persons, n.vehicles, n.events, n.payroll, seen[assaultId], seen[raidId]);
        }
    }
    // From the third week on the counts stay within a margin of the second week's.
    const WeekCounts& base = weeks[1];
    for (size_t w = 2; w < weeks.size(); ++w) {
        SCOPED_TRACE(w + 1);
        EXPECT_LE(weeks[w].persons, base.persons + base.persons / 4 + 20);
        EXPECT_LE(weeks[w].vehicles, base.vehicles + base.vehicles / 4 + 10);
        EXPECT_LE(weeks[w].events, base.events * 2 + 40);
        EXPECT_LE(weeks[w].payroll, 60);
    }
    int payroll = 0;
    for (const WeekCounts& w : weeks) payroll = std::max(payroll, w.payroll);
    EXPECT_GT(payroll, 0) << "the canvasses found police to pay";
    EXPECT_GT(paidOut, 0) << "the payroll was paid with the wages";
    // The assault was taken up by an investigator; the solved raid went to court and is gone.
    std::map<int32_t, int> now;
    NoteEvents(now);
    EXPECT_NE(seen[assaultId] & (1 << Pending), 0);
    EXPECT_NE(seen[assaultId] & (1 << BeingInvestigated), 0);
    EXPECT_NE(seen[raidId] & (1 << InCourt), 0) << seen[raidId];
    EXPECT_EQ(now.count(raidId), 0u) << "deleted";
    int others = 0;
    for (const auto& [id, st] : seen) others += id != assaultId;
    EXPECT_GT(others, 0) << "the gangs' crimes were reported";
    // The links of the law that the weeks ran, on the law channel: the crimes reported, the
    // staged assault taken up by an investigator, and policemen put on the lawyers' payrolls.
    EXPECT_GT(Logged(" by gang "), 0) << "crimes reported with their witnesses";
    EXPECT_EQ(Logged("takes crime " + std::to_string(assaultId) + " of kind 24"), 1);
    EXPECT_GT(Logged(" on the payroll at "), 0);
    // The player's crews' crimes against persons: citizens beaten up and killed at their
    // workplaces, reported and taken up by investigators, and a citizen bribed; crimes reported
    // with the passers-by who saw them.
    const std::regex person("\\[law\\] crime ([0-9]+) of kind (24|26) by gang 0 at ");
    std::map<int, int> reported, taken;
    for (const std::string& line : CapturedTableLog())
        if (std::smatch m; std::regex_search(line, m, person)) {
            ++reported[std::stoi(m[2])];
            if (Logged("takes crime " + m[1].str() + " of kind " + m[2].str()) > 0) ++taken[std::stoi(m[2])];
        }
    for (int kind : {24, 26}) {
        SCOPED_TRACE(kind);
        EXPECT_GT(reported[kind], 0);
        EXPECT_GT(taken[kind], 0);
    }
    EXPECT_GT(Logged("gang 0 bribes person "), 0);
    int witnessed = 0;
    for (int n = 1; n <= 6; ++n) witnessed += Logged(": " + std::to_string(n) + " witnesses");
    EXPECT_GT(witnessed, 0);
    if (std::getenv("UNDERWORLD_TRACE"))
        for (const std::string& line : CapturedTableLog()) std::printf("%s\n", line.c_str());
}

// The generated citizens: some hold a gang's crimes against it enough to stand witness (their
// hostility above their favour by more than 64), most do not.
TEST_F(UnderworldRun, SomeCitizensWouldStandWitness) {
    Start(7);
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        int walkers = 0, witnesses = 0;
        for (CPerson* p : C().m_Civilians)
            if (p->m_Kind == 16) {
                ++walkers;
                witnesses += p->GetHostility(g) - p->GetFavour(g) > 64 ? 1 : 0;
            }
        EXPECT_GT(witnesses, walkers / 20);
        EXPECT_LT(witnesses, walkers / 2);
    }
}

// A gang whose leader the FBI suspects enough, its base near the FBI's headquarters: its
// prosecution record at the week's end; at the next the raid planned, an agent made the
// investigator who leads an arrest squad by truck; then the raid on the gang's base, in the last
// week's report that the paper reads, the members it takes, and the prosecution tried in court:
// the leader sentenced, and the paper of that week telling of the trial, the arrests and the raid.
// The lawyers bribe no judge here: a bribed judge drops the case he tries, whoever it is against.
TEST_F(UnderworldRun, ASuspectedLeaderIsRaidedByTheFbi) {
    host::setLogSpec("tables:warning,law:debug,weekly:debug");
    Start(7);
    city& c = C();
    CGangLeader* suspect = c.m_Gangs[1];
    suspect->m_nSuspicion = 255;
    m_BribeJudges = false;
    int raids = 0;
    for (int week = 1; week <= 9; ++week) {
        Turn(week);
        Play(kTicksPerWeek);
        for (CReportEntry* e = g_pLastWeekReport->GetHead(); e; e = e->m_pNext)
            raids += e->m_Type == 8 ? 1 : 0;
        const int verdicts = Logged(" verdict ");
        c.EndOfWeek();
        CloseNotices();
        // The paper of the week in which the prosecution was tried, as the planning opens on it.
        if (Logged(" verdict ") > verdicts) {
            CGameScreen screens(0, 0, 640, 480);
            screens.RefreshNewspaper();
        }
        if (week == 1) {
            EXPECT_EQ(c.m_pFbiHead->m_Prosecutions[1].m_CrimeKind, 18);
        } else if (week == 2) {
            EXPECT_TRUE(suspect->m_dwMemberFlags.m_bWanted);
            CFbiLieutenant* leader = nullptr;
            for (CFbiLieutenant* l : c.m_pFbiHead->m_Investigators)
                if (l->m_pCrimeEvent && l->m_pCrimeEvent->m_Kind == 18) leader = l;
            ASSERT_NE(leader, nullptr);
            EXPECT_GT(leader->m_Squad.m_Count, 0);
            EXPECT_NE(leader->m_pCar, nullptr) << "the squad's truck";
            EXPECT_EQ(Logged("FBI investigator " + std::to_string(static_cast<int>(leader->m_Id)) +
                             " leads the arrest for crime"),
                      1);
            EXPECT_EQ(raids, 0);
        }
    }
    EXPECT_GT(raids, 0) << "the raid is in the last week's report";
    EXPECT_GT(Logged("FBI raid at (" + std::to_string(suspect->m_BasePos.m_X)), 0);
    EXPECT_GT(Logged(" arrests member "), 0) << "the squad takes the members it finds";
    // Without witnesses the trial ends with the outcome "dropped", its suspects held as the
    // convicted are.
    EXPECT_EQ(Logged(" of kind 18, verdict dropped"), 1) << "the prosecution tried";
    EXPECT_EQ(Logged("court: gang leader " + std::to_string(static_cast<int>(suspect->m_Id)) +
                     " of gang 1 imprisoned"),
              1)
        << "the leader sentenced";
    EXPECT_NE(suspect->m_StatusFlags & 0x80, 0);
    // The paper of that week tells of the trial, the arrests and the raid.
    std::map<std::string, int> told;
    for (const std::string& line : CapturedTableLog())
        if (line.find("[weekly] newspaper section ") != std::string::npos)
            for (const char* story :
                 {" case dropped regarding ", " was arrested in connection with ", "F.B.I. raid "})
                told[story] += line.find(story) != std::string::npos ? 1 : 0;
    EXPECT_EQ(told[" case dropped regarding "], 1);
    EXPECT_GT(told[" was arrested in connection with "], 0);
    EXPECT_GT(told["F.B.I. raid "], 0);
    if (std::getenv("UNDERWORLD_TRACE"))
        for (const std::string& line : CapturedTableLog()) std::printf("%s\n", line.c_str());
}

// A crew of the player's that has killed three citizens is notorious enough (300; a tenth goes
// each week) that the FBI's weekly pass marks its members wanted (above 200 + random(64)). Sent
// to patrol the blocks of a police patrol unit, it is met by the police, who take the unarmed
// hoods and deliver them, with the case that names them, to the station at the week's end, where
// they are kept.
TEST_F(UnderworldRun, AWantedCrewMetByThePoliceIsTakenToTheStation) {
    const std::vector<int32_t> ids = FirstWeekCrew(2);
    ASSERT_EQ(ids.size(), 2u);
    city& c = C();
    CGangLeader* player = c.m_Gangs[0];
    auto crewOf = [&c, &ids](CList<CPerson>& crew) {
        for (int32_t id : ids)
            if (CPerson* p = AsPerson(c.FindObjectById(id))) crew.AddUnique(p);
    };
    auto member = [&c](int32_t id) { return AsGangMember(c.FindObjectById(id)); };
    // The killings, one citizen after another.
    const std::vector<CEntity*> victims = CitizensNear(player);
    ASSERT_GE(victims.size(), 3u);
    COrder kill(0, 1);
    kill.m_Type = 26;
    kill.m_pTarget = victims[0];
    CList<CPerson> killers;
    crewOf(killers);
    CGangster* leader = player->FormCrew(killers, &kill);
    ASSERT_NE(leader, nullptr);
    for (int i = 0; i < 3; ++i) {
        leader->m_pTask->m_Order.m_pTarget = victims[static_cast<size_t>(i)];
        EXPECT_EQ(leader->ResolveKilling(victims[static_cast<size_t>(i)]), 1);
    }
    EXPECT_EQ(Logged(" of kind 26 by gang 0 at "), 3);
    for (int32_t id : ids) EXPECT_EQ(member(id)->m_nSuspicion, 300) << id;
    Play(kTicksPerWeek);
    c.EndOfWeek();
    CloseNotices();
    for (int32_t id : ids) EXPECT_TRUE(member(id)->m_dwMemberFlags.m_bWanted) << id;
    // The next week the crew patrols the blocks of a police patrol unit.
    Turn(2);
    CPoliceLieutenant* unit = nullptr;
    for (CPoliceLieutenant* l : c.m_pPoliceChief->m_PatrolUnits)
        if (!unit && l->m_pTask && l->m_pTask->m_Order.m_Type == 14) unit = l;
    ASSERT_NE(unit, nullptr);
    COrder patrol(0, 1);
    patrol.m_Type = 14;
    patrol.m_Area = unit->m_pTask->m_Order.m_Area;
    CList<CPerson> patrollers;
    crewOf(patrollers);
    ASSERT_NE(player->FormCrew(patrollers, &patrol), nullptr);
    Play(kTicksPerWeek);
    for (int32_t id : ids) {
        const std::regex taken("\\[law\\] police investigator [0-9]+ arrests member " + std::to_string(id) +
                               " of gang 0: taken");
        int n = 0;
        for (const std::string& line : CapturedTableLog()) n += std::regex_search(line, taken) ? 1 : 0;
        EXPECT_EQ(n, 1) << id;
    }
    // At the station, held without a captor among the prisoners while the case names them.
    auto kept = [&c, &member](int32_t id) {
        SCOPED_TRACE(id);
        CGangMember* m = member(id);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->IsHeld());
        int listed = 0;
        for (CPerson* p : c.m_pPoliceChief->m_Prisoners) listed += p == m ? 1 : 0;
        EXPECT_EQ(listed, 1);
        const CMapPos& station = c.m_pPoliceChief->m_StationPos;
        EXPECT_TRUE(m->m_Pos.m_X == station.m_X && m->m_Pos.m_Y == station.m_Y);
        const CCrimeEvent* e = c.m_pPoliceChief->FindCaseOfPerson(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_Kind, 26);
    };
    c.EndOfWeek();
    CloseNotices();
    for (int32_t id : ids) kept(id);
    // A week later they are still there.
    Turn(3);
    Play(kTicksPerWeek);
    c.EndOfWeek();
    CloseNotices();
    for (int32_t id : ids) kept(id);
}

// A crew of the player's sent to kidnap a rival gang's lawyer, who is out on his errands, meets
// him in the street and takes him home to its base (the kidnapping counts only there): the
// hostage held and captive in the crew's custody, the kidnapping in the last week's report and on
// the law channel.
TEST_F(UnderworldRun, APlayersCrewKidnapsARivalsLawyer) {
    const std::vector<int32_t> ids = FirstWeekCrew(3);
    ASSERT_EQ(ids.size(), 3u);
    city& c = C();
    CGangLeader* player = c.m_Gangs[0];
    CList<CPerson> crew;
    for (int32_t id : ids) crew.AddUnique(AsPerson(c.FindObjectById(id)));
    CGangMember* lawyer = c.m_Gangs[2]->m_pLawyer;
    ASSERT_NE(lawyer, nullptr);
    const int32_t hostageId = lawyer->m_Id;
    COrder kidnap(0, 1);
    kidnap.m_Type = 20;
    kidnap.m_pTarget = lawyer;
    kidnap.m_TargetPos = lawyer->m_Pos;
    CGangster* leader = player->FormCrew(crew, &kidnap);
    ASSERT_NE(leader, nullptr);
    const int32_t leaderId = leader->m_Id;
    Play(kTicksPerWeek);
    EXPECT_EQ(Logged("gang 0 kidnaps member " + std::to_string(hostageId) + " of kind 27 of gang 2"), 1);
    int reported = 0;
    for (CReportEntry* e = g_pLastWeekReport->GetHead(); e; e = e->m_pNext)
        reported += e->m_Type == 3 && e->m_OtherId == hostageId ? 1 : 0;
    EXPECT_EQ(reported, 1);
    auto* hostage = AsGangMember(c.FindObjectById(hostageId));
    ASSERT_NE(hostage, nullptr);
    EXPECT_TRUE(hostage->m_dwMemberFlags.m_bHeld);
    EXPECT_TRUE(hostage->m_dwMemberFlags.m_bCaptive);
    EXPECT_EQ(hostage->m_pCustodian, c.FindObjectById(leaderId));
}

// Without a lawyer of its own, a computer gang that can bear his wage takes on a lawyer from
// the people its recruiting found: in this city gang 1, in its fifth week.
TEST_F(UnderworldRun, AComputerGangHiresALawyer) {
    host::setLogSpec("tables:warning,law:debug");
    Start(7, false);
    city& c = C();
    m_Crimes = false;
    int week = 0;
    while (!c.m_Gangs[1]->m_pLawyer && week < 6) {
        Turn(++week);
        Play(kTicksPerWeek);
        c.EndOfWeek();
        CloseNotices();
    }
    CGangMember* lawyer = c.m_Gangs[1]->m_pLawyer;
    ASSERT_NE(lawyer, nullptr);
    EXPECT_EQ(week, 5);
    EXPECT_EQ(lawyer->m_Kind, 27);
    EXPECT_EQ(lawyer->m_pBoss, c.m_Gangs[1]);
    EXPECT_EQ(Logged("gang 1 hires lawyer " + std::to_string(static_cast<int>(lawyer->m_Id)) + " for "), 1);
    EXPECT_EQ(Logged(" hires lawyer "), 1);
}

TEST_F(UnderworldRun, OneSeedPlaysAndSavesItsWeeksAlike) {
    std::vector<std::vector<uint8_t>> runs[2];
    for (int run = 0; run < 2; ++run) {
        Start(11);
        for (int week = 1; week <= 3; ++week) {
            Turn(week);
            Play(kTicksPerWeek);
            C().EndOfWeek();
            CloseNotices();
            runs[run].push_back(Bytes("run" + std::to_string(run) + "-week" + std::to_string(week) + ".sav"));
            ASSERT_FALSE(runs[run].back().empty());
        }
    }
    for (size_t w = 0; w < runs[0].size(); ++w)
        EXPECT_TRUE(runs[0][w] == runs[1][w])
            << "week " << w + 1 << ": "
            << SavedGames::FirstDifference(("run0-week" + std::to_string(w + 1) + ".sav").c_str(),
                                           ("run1-week" + std::to_string(w + 1) + ".sav").c_str());
}

// A game saved in the middle of a week that the lieutenants' teams have planned comes back
// whole: replaced copies waiting in the deletion queue among it, each lieutenant still his own
// team's leader.
TEST_F(UnderworldRun, AGameSavedInAWeekSavesAgainAlike) {
    Start(11);
    for (int week = 1; week <= 3; ++week) {
        Turn(week);
        Play(kTicksPerWeek);
        C().EndOfWeek();
        CloseNotices();
    }
    // In the middle of the next week: saved, loaded and saved again, the bytes are the same.
    Turn(4);
    Play(kTicksPerWeek / 2);
    const std::vector<uint8_t> mid = Bytes("mid.sav");
    ASSERT_FALSE(mid.empty());
    ASSERT_EQ(C().Load("mid.sav"), 1);
    CloseNotices();
    EXPECT_TRUE(Bytes("again.sav") == mid) << SavedGames::FirstDifference("mid.sav", "again.sav");
    int lawyers = 0;
    for (CGangLeader* g : C().m_Gangs) lawyers += g && AsLawyer(g->m_pLawyer) ? 1 : 0;
    EXPECT_EQ(lawyers, 4) << "the lawyers come back with their gangs";
}

}  // namespace
