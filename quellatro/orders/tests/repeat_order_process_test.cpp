// Repeating a report record's order between two machines in two processes over 127.0.0.1: each
// player repeats his gang's Bomb and Explore from the Events page; every repeat lands on both
// machines as the same order, so the gangs' bomb stocks and the lieutenants' queues read the same
// everywhere after each command, and each player's explore targets give up the explored tiles.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "people/task.h"
#include "repeat_records.h"
#include "screens/game_screen.h"
#include "two_machines.h"

namespace {

using namespace nettest;
using namespace twomachines;

constexpr int kBombs = 5;

int32_t Base(int gang) {
    return 1000 + 100 * gang;
}

template <class T>
T* Person(CGangLeader* g, int kind, int32_t id) {
    auto* p = new T;
    p->m_Kind = static_cast<uint8_t>(kind);
    p->m_Id = id;
    p->m_pBoss = g;
    p->m_dwMemberFlags.m_nMemberGang = g->m_GangNumber;
    p->SetGang(g->m_GangNumber);
    return p;
}

// The same two gangs on both machines, each with a lieutenant, a member and three bombs; the
// local player plays gang `local`, whose last week's report holds a Bomb and an Explore.
void BuildWorld(int local, CLastWeekReport& report) {
    auto* world = new city;  // the process ends without freeing it
    g_pCity = world;
    world->m_WeekEnding = 1;  // the management screens' time
    for (int gi = 0; gi < 2; ++gi) {
        auto* g = new CGangLeader;
        g->m_GangNumber = static_cast<uint8_t>(gi);
        g->m_Id = 900 + gi;
        g->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(gi);
        g->m_Stock[kBombs] = 3;
        for (int i = 0; i < 4; ++i) g->m_abStance[i] = g->m_abRequestedStance[i] = 1;
        world->m_Gangs[gi] = g;
        g->m_Lieutenants.AddUnique(Person<CLieutenant>(g, 31, Base(gi)));
        g->m_Members.AddUnique(Person<CGangster>(g, 28, Base(gi) + 1));
    }
    CGangLeader* own = world->m_Gangs[local];
    world->m_pPlayerGang = own;
    world->m_PlayerSlot = local;
    AddBombAndExploreRecords(*world, report, AsGangMember(own->FindById(Base(local) + 1)));
}

// What the repeats change in both gangs: bomb stocks and the lieutenants' queues.
std::string Digest() {
    std::ostringstream s;
    for (int gi = 0; gi < 2; ++gi) {
        CGangLeader* g = g_pCity->m_Gangs[gi];
        CLieutenant* l = g->m_Lieutenants.m_Head->m_Element;
        s << "gang " << gi << " bombs " << g->m_Stock[kBombs] << " team " << l->m_Stock[kBombs] << " queue";
        for (CTeamOrder* q : l->m_Orders) s << ' ' << int(q->m_Order.m_Type);
        s << ';';
    }
    return s.str();
}

// The screen of the local player on the Events page, his lieutenant selected, the block of the
// explore record among his explore targets.
struct EventsPage {
    EventsPage() { g_pLastWeekReport = &report; }
    void Open(int local) {
        BuildWorld(local, report);
        screen = std::make_unique<CGameScreen>(0, 0, 640, 480);
        screen->m_Roster[0].m_pLieutenant = g_pCity->m_Gangs[local]->m_Lieutenants.m_Head->m_Element;
        screen->m_nRosterCount = 1;
        screen->m_nLeftSlot = 0;
        screen->m_OrderOverlay.Grid(kTargetsExplore).SetRect(10, 10, 14, 14);
        screen->OpenInformation(1);
    }
    /// The explore targets as the explored block leaves them: its interior claimed.
    bool ExploredTilesClaimed() {
        const CBitGrid& explorable = screen->m_OrderOverlay.Grid(kTargetsExplore);
        CBitGrid left(explorable.GetWidth(), explorable.GetHeight());
        left.SetRect(10, 10, 14, 14);
        for (int y = 11; y <= 13; ++y)
            for (int x = 11; x <= 13; ++x) left.ClearBit(x, y);
        return explorable == left;
    }
    Display display;
    CLastWeekReport report;
    std::unique_ptr<CGameScreen> screen;
};

// The player's repeat of the page's current record; the second repeat is of the next record.
bool Repeat(CGameScreen& screen, int step) {
    if (step == 1) screen.ReviewNext();
    return screen.RepeatEventOrder() == 1;
}

HOST_CHILD_ENTRY(RepeatOrderProcess, Host) {
    EventsPage page;
    page.Open(0);
    CGameScreen& screen = *page.screen;
    Machine m;
    CHILD_CHECK(m.Host(EnvPort(), "Hanna"), 2);
    CNetSession& n = *m.net;
    g_pNetSession = &n;
    CHILD_CHECK(m.PollUntil([&] { return n.CountPlayers() == 2; }), 3);
    // The host leads gang 0, the client gang 1.
    for (PlayerSlot& s : n.m_Slots)
        if (s.m_Id) s.m_Gang = s.m_Id == n.GetOwnPlayerId() ? 1 : 2;
    n.m_bGameStartReceived = 1;
    // The host repeats his two records, then the client his.
    for (int i = 0; i < 4; ++i) {
        if (i < 2) {
            CHILD_CHECK(Repeat(screen, i), 4);
        } else {
            m.SendToAll(msg::Chat("repeat " + std::to_string(i - 2)));
            CHILD_CHECK(m.PollUntil([&] { return !n.m_GameCommands.empty(); }), 5);
        }
        CHILD_CHECK(ForwardUntilThrough(m, screen), 6);
        m.SendToAll(msg::Chat("digest " + std::to_string(i)));
        std::string answer;
        CHILD_CHECK(m.PollUntil([&] { return TakeChat(n, answer); }), 7);
        if (answer != "d " + std::to_string(i) + " " + Digest()) {
            std::fprintf(stderr, "step %d: client %s, host %s\n", i, answer.c_str(), Digest().c_str());
            std::_Exit(8);
        }
    }
    // Each gang's bomb went to its team, and both orders are queued, on both machines.
    if (Digest() != "gang 0 bombs 2 team 1 queue 25 12;gang 1 bombs 2 team 1 queue 25 12;") {
        std::fprintf(stderr, "host %s\n", Digest().c_str());
        std::_Exit(9);
    }
    CHILD_CHECK(page.ExploredTilesClaimed(), 10);
    m.SendToAll(msg::Chat("end"));
    CHILD_CHECK(m.PollUntil([&] { return n.m_OutstandingList.empty(); }), 11);
    std::_Exit(0);
}

HOST_CHILD_ENTRY(RepeatOrderProcess, Client) {
    EventsPage page;
    page.Open(1);
    CGameScreen& screen = *page.screen;
    Machine m;
    CHILD_CHECK(m.Join(EnvPort(), "Carl"), 2);
    CNetSession& n = *m.net;
    g_pNetSession = &n;
    std::string text;
    for (;;) {
        CHILD_CHECK(m.PollUntil([&] {
            CompleteOwnCommand(screen, n);
            return TakeChat(n, text);
        }),
                    3);
        if (text == "end") break;
        if (text.rfind("repeat ", 0) == 0) {
            CHILD_CHECK(Repeat(screen, std::stoi(text.substr(7))), 4);
        } else if (text.rfind("digest ", 0) == 0) {
            CompleteOwnCommand(screen, n);
            m.SendToHost(msg::Chat("d " + text.substr(7) + " " + Digest()));
        }
    }
    CHILD_CHECK(page.ExploredTilesClaimed(), 5);
    CHILD_CHECK(m.PollUntil([&] { return n.m_OutstandingList.empty(); }), 6);
    std::_Exit(0);
}

TEST(RepeatOrderProcesses, ARepeatedBombAndExploreLeaveTheSameStocksAndQueuesOnBothMachines) {
    const auto [hostCode, clientCode] =
        RunHostAndClient("RepeatOrderProcess.Host", "RepeatOrderProcess.Client");
    EXPECT_EQ(hostCode, 0);
    EXPECT_EQ(clientCode, 0);
}

}  // namespace
