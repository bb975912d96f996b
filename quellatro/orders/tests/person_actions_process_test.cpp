// The person actions between two machines in two processes over 127.0.0.1: each player's gang
// acts from its own side in a scripted order, every command lands in the host's order on both,
// and the two worlds read the same after every command; short records, a bad gang byte and an
// object nobody knows change nothing anywhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "two_machines.h"
#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "movement/vehicle_kinds.h"
#include "orders/game_commands.h"
#include "orders/person_actions.h"
#include "orders/roster_actions.h"
#include "people/accountant.h"
#include "people/target_tracker.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"

namespace {

using namespace nettest;
using namespace twomachines;

// Each gang's people by fixed ids: lieutenants +0 and +1, team hoods +10 and +11 (the first
// lieutenant's), free hoods +20..+25, recruits: hoods +30..+32, accountants +33 and +37,
// lawyers +34 and +38.
int32_t Base(int gang) { return 1000 + 100 * gang; }

template <class T>
T* Person(CGangLeader* g, int kind, int32_t id) {
    auto* p = new T;
    p->m_Kind = static_cast<uint8_t>(kind);
    p->m_Id = id;
    p->m_pBoss = g;
    p->m_dwMemberFlags.m_nMemberGang = g->m_GangNumber;
    p->m_nWage = 100;
    return p;
}

// The same small world on every machine; the local player plays gang `local`.
void BuildWorld(int local) {
    auto* world = new city;  // the process ends without freeing it
    g_pCity = world;
    world->m_WeekEnding = 1;  // the management screens' time
    for (int i = 0; i < 6; ++i) world->m_EquipmentPrices[i] = static_cast<uint16_t>(100 * (i + 1));
    world->m_VehiclePrices[0] = 500, world->m_VehiclePrices[1] = 700, world->m_VehiclePrices[2] = 900;
    for (int gi = 0; gi < 4; ++gi) {
        auto* g = new CGangLeader;
        g->m_GangNumber = static_cast<uint8_t>(gi);
        g->m_Id = 900 + gi;
        g->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(gi);
        g->m_Cash = 5000;
        for (int32_t& n : g->m_Stock) n = 5;
        for (int i = 0; i < 4; ++i) g->m_abStance[i] = g->m_abRequestedStance[i] = 1;
        world->m_Gangs[gi] = g;
        const int32_t b = Base(gi);
        CLieutenant* l0 = Person<CLieutenant>(g, 31, b);
        CLieutenant* l1 = Person<CLieutenant>(g, 31, b + 1);
        g->m_Lieutenants.AddUnique(l0);
        g->m_Lieutenants.AddUnique(l1);
        for (int i : {10, 11}) JoinTeam(l0, Person<CHood>(g, 29, b + i));
        for (int i = 20; i <= 25; ++i) g->m_Members.AddUnique(Person<CHood>(g, 29, b + i));
        for (int i = 30; i <= 32; ++i) g->m_Candidates.AddUnique(Person<CHood>(g, 29, b + i));
        for (int i : {33, 37}) g->m_Candidates.AddUnique(Person<CAccountant>(g, 26, b + i));
        for (int i : {34, 38}) g->m_Candidates.AddUnique(Person<CGangMember>(g, 27, b + i));
        for (int i = 0; i < 2; ++i) {
            auto* car = new CCar;
            car->SetModel(0);
            car->m_Id = 5000 + 10 * gi + i;
            g->m_Vehicles.AddUnique(car);
        }
    }
    // Each gang holds two hoods of the next gang captive.
    for (int gi = 0; gi < 4; ++gi) {
        CGangLeader* next = world->m_Gangs[(gi + 1) % 4];
        for (int i : {24, 25}) {
            auto* t = new CTargetTracker;
            t->Setup(AsGangMember(next->FindById(Base(next->m_GangNumber) + i)), gi);
            world->m_Gangs[gi]->m_Trackers.AddUnique(t);
        }
    }
    world->m_pPlayerGang = world->m_Gangs[local];
}

// What the person actions change in the four gangs, hashed.
std::string Digest() {
    std::ostringstream s;
    for (CGangLeader* g : g_pCity->m_Gangs) {
        auto people = [&s](CList<CGangMember>& list) {
            for (CGangMember* m : list) s << m->m_Id << ':' << m->m_Kind << ':' << m->m_nWage << ':' << m->GetStatus() << ',';
            s << '|';
        };
        s << g->m_Cash;
        for (int32_t n : g->m_Stock) s << ' ' << n;
        for (CLieutenant* l : g->m_Lieutenants) {
            s << " L" << l->m_Id << ':' << l->m_nWage << '[';
            people(l->m_Hoods);
            for (int32_t n : l->m_Stock) s << n << ' ';
            s << l->m_Vehicles.m_Count << ']';
        }
        people(g->m_Members);
        people(g->m_Candidates);
        s << g->m_Vehicles.m_Count << " a" << (g->m_pAccountant ? g->m_pAccountant->m_Id : 0) << ':'
          << (g->m_pAccountant ? g->m_pAccountant->m_nWage + 1000 * g->m_pAccountant->m_bEvadesForAi : 0) << " w"
          << (g->m_pLawyer ? g->m_pLawyer->m_Id : 0) << ':' << (g->m_pLawyer ? g->m_pLawyer->m_nWage : 0) << " n";
        for (int32_t id : g->m_NotedIds) s << id << ',';
        for (uint8_t v : g->m_abRequestedStance) s << int(v);
        for (CTargetTracker* t : g->m_Trackers) s << " t" << t->m_nPressure << ':' << int(t->m_bState);
        s << '\n';
    }
    uint64_t h = 1469598103934665603ull;
    for (char c : s.str()) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

CMapObject* Of(int gang, int offset) { return g_pCity->m_Gangs[gang]->FindById(Base(gang) + offset); }

// One step of the script: who posts (0 the host, 1 the client) and the record, which the poster
// builds from its own world for its own gang; `cut` bytes short of its shape when not 0, and
// whether the world changes.
struct Step {
    int side;
    int id;
    std::function<PersonActionArgs(int gang)> args;
    uint32_t cut = 0;
    bool changes = true;
    /// The host refuses it from the client: it names premises that are not the client's gang's.
    bool refused = false;
};

PersonActionArgs Refs(int gang, std::initializer_list<int> offsets) {
    PersonActionArgs a;
    int i = 0;
    for (int o : offsets) a.ref[i++] = o < 0 ? static_cast<CMapObject*>(g_pCity->m_Gangs[gang]) : Of(gang, o);
    a.gang = static_cast<uint8_t>(gang);
    return a;
}

std::vector<Step> Script() {
    // The actions of one gang, each side playing them for its own.
    const std::vector<Step> actions = {
        {0, 15, [](int g) { return Refs(g, {0, 30}); }},
        {0, 16, [](int g) { return Refs(g, {31}); }},
        {0, 47, [](int g) { return Refs(g, {-1}); }},
        {0, 26, [](int g) { return Refs(g, {-1, 34}); }},
        {0, 16, [](int g) { return Refs(g, {33}); }},
        {0, 42, [](int g) { auto a = Refs(g, {33}); a.value = 300; return a; }},
        {0, 43, [](int g) { auto a = Refs(g, {34}); a.value = 5000; return a; }},
        {0, 44, [](int g) { auto a = Refs(g, {33}); a.byte0 = 1; return a; }},
        {0, 46, [](int g) { return Refs(g, {34, 20}); }},
        {0, 8, [](int g) { return Refs(g, {0, 20}); }},
        {0, 12, [](int g) { auto a = Refs(g, {20}); a.value = 80; return a; }},
        {0, 11, [](int g) { auto a = Refs(g, {0}); a.value = 200; return a; }},
        {0, 7, [](int g) { return Refs(g, {0, 20}); }},
        {0, 10, [](int g) { return Refs(g, {0, 1, 10}); }},
        {0, 1, [](int g) { return Refs(g, {0, 11}); }},
        {0, 4, [](int g) { return Refs(g, {1, 10}); }},
        {0, 8, [](int g) { return Refs(g, {0, 21}); }},
        {0, 6, [](int g) { return Refs(g, {0, 21}); }},
        {0, 5, [](int g) { return Refs(g, {1}); }},
        {0, 9, [](int g) { return Refs(g, {22}); }},
        {0, 2, [](int g) { return Refs(g, {22}); }},
        {0, 3, [](int g) { return Refs(g, {21}); }},
        {0, 13, [](int g) { return Refs(g, {23}); }},
        {0, 14, [](int g) { return Refs(g, {20}); }},
        {0, 17, [](int g) { return Refs(g, {33}); }},
        {0, 19, [](int g) { return Refs(g, {34}); }},
        {0, 16, [](int g) { return Refs(g, {37}); }},
        {0, 18, [](int g) { return Refs(g, {37}); }},
        {0, 26, [](int g) { return Refs(g, {-1, 38}); }},
        {0, 20, [](int g) { return Refs(g, {38}); }},
        {0, 27, [](int g) { auto a = Refs(g, {0}); a.byte0 = 1; return a; }},
        {0, 28, [](int g) { auto a = Refs(g, {0}); a.byte0 = 1; return a; }},
        {0, 29, [](int g) { auto a = Refs(g, {0}); a.byte0 = 2; a.value = 1; return a; }},
        {0, 30, [](int g) { auto a = Refs(g, {0}); a.byte0 = 2; a.value = 99999; return a; }},
        {0, 31, [](int g) { auto a = Refs(g, {0}); a.byte0 = 0; return a; }},
        {0, 32, [](int g) { auto a = Refs(g, {0}); a.byte0 = 0; return a; }},
        {0, 33, [](int g) { auto a = Refs(g, {0}); a.byte0 = 1; return a; }},
        {0, 34, [](int g) { auto a = Refs(g, {0}); a.byte0 = 1; return a; }},
        {0, 35, [](int g) { auto a = Refs(g, {30}); a.value = 70; return a; }},
        {0, 36, [](int g) { auto a = Refs(g, {}); a.x = 3, a.y = 4, a.byte0 = 1; return a; }},
        {0, 40, [](int g) { return Refs(g, {30}); }},
        {0, 45, [](int g) { auto a = Refs(g, {-1}); a.byte0 = static_cast<uint8_t>((g + 2) % 4); a.byte1 = 3; return a; }},
    };
    // The captives are the next gang's hoods, held by the poster's gang.
    auto captive = [](int g, int offset) {
        PersonActionArgs a;
        a.ref[0] = Of((g + 1) % 4, offset);
        a.gang = static_cast<uint8_t>(g);
        return a;
    };
    std::vector<Step> script;
    for (const Step& s : actions) {
        // No tile at the switch's place; the law's lawyer keeps no cases yet.
        const bool changes = s.id != 36 && s.id != 46;
        script.push_back({0, s.id, s.args, 0, changes});
        script.push_back({1, s.id, s.args, 0, changes, s.id == 36});
    }
    for (int side : {0, 1}) {
        script.push_back({side, 23, [captive](int g) { return captive(g, 24); }});
        script.push_back({side, 24, [captive](int g) { return captive(g, 24); }});
        script.push_back({side, 25, [captive](int g) { return captive(g, 25); }});
    }
    // What every machine drops: a bad gang byte, an object nobody has, a short record.
    script.push_back({0, 13, [](int g) { auto a = Refs(g, {25}); a.gang = 7; return a; }, 0, false});
    script.push_back({1, 13, [](int g) {
                          PersonActionArgs a = Refs(g, {25});
                          static CHood nobody;
                          nobody.m_Id = 424242;
                          nobody.m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
                          a.ref[0] = &nobody;
                          return a;
                      }, 0, false});
    script.push_back({1, 13, [](int g) { return Refs(g, {25}); }, 4, false});
    return script;
}

void Post(CGameScreen& screen, CNetSession& n, const Step& step) {
    const int gang = g_pCity->m_pPlayerGang->m_GangNumber;
    auto r = MakePersonActionRecord(step.id, step.args(gang));
    if (step.cut || step.refused) {
        // Straight onto the wire, as a peer that does not keep to the shapes or its own
        // premises would send it: no screen waits for it to come back.
        r.resize(r.size() - step.cut);
        msg::Put32(r.data() + 4, n.m_ClientId);
        auto m = msg::Record(msg::kInterfaceCommand, r.data(), static_cast<uint32_t>(r.size()));
        n.SendToHost(msg::kInterfaceCommand, m.data(), static_cast<uint32_t>(m.size()));
        return;
    }
    screen.PostPersonAction(std::move(r));
}

HOST_CHILD_ENTRY(PersonActionProcess, Host) {
    Display display;
    BuildWorld(0);
    Machine m;
    CHILD_CHECK(m.Host(EnvPort(), "Hanna"), 2);
    CNetSession& n = *m.net;
    g_pNetSession = &n;
    CGameScreen screen(0, 0, 640, 480);
    CHILD_CHECK(m.PollUntil([&] { return n.CountPlayers() == 2; }), 3);
    // The agreed set-up: the host leads gang 0, the client gang 1; the host takes from each
    // player only what acts for that player's gang.
    for (PlayerSlot& s : n.m_Slots)
        if (s.m_Id) s.m_Gang = s.m_Id == n.GetOwnPlayerId() ? 1 : 2;
    // The game has started: the host takes the players' commands.
    n.m_bGameStartReceived = 1;
    const std::vector<Step> script = Script();
    for (size_t i = 0; i < script.size(); ++i) {
        const Step& step = script[i];
        const std::string before = Digest();
        if (step.side == 0) {
            Post(screen, n, step);
        } else {
            m.SendToAll(msg::Chat("post " + std::to_string(i)));
            if (step.cut || step.refused) {
                // The short record, or one the sender may not give, never reaches the queue.
                const uint64_t end = host::tickCount64() + 500;
                while (host::tickCount64() < end) n.Poll(), n.m_PlayerEvent->wait(10);
                CHILD_CHECK(n.m_GameCommands.empty(), 4);
            } else {
                CHILD_CHECK(m.PollUntil([&] { return !n.m_GameCommands.empty(); }), 5);
            }
        }
        CHILD_CHECK(ForwardUntilThrough(m, screen), 6);
        if (step.changes != (Digest() != before)) {
            std::fprintf(stderr, "step %zu (id %d, side %d) %s the world\n", i, step.id, step.side,
                         step.changes ? "left" : "changed");
            std::_Exit(7);
        }
        m.SendToAll(msg::Chat("digest " + std::to_string(i)));
        std::string answer;
        CHILD_CHECK(m.PollUntil([&] { return TakeChat(n, answer); }), 9);
        if (answer != "d " + std::to_string(i) + " " + Digest()) {
            std::fprintf(stderr, "step %zu (id %d): %s, host %s\n", i, step.id, answer.c_str(), Digest().c_str());
            std::_Exit(10);
        }
    }
    m.SendToAll(msg::Chat("end"));
    CHILD_CHECK(m.PollUntil([&] { return n.m_OutstandingList.empty(); }), 11);
    std::_Exit(0);
}

HOST_CHILD_ENTRY(PersonActionProcess, Client) {
    Display display;
    BuildWorld(1);
    Machine m;
    CHILD_CHECK(m.Join(EnvPort(), "Carl"), 2);
    CNetSession& n = *m.net;
    g_pNetSession = &n;
    CGameScreen screen(0, 0, 640, 480);
    const std::vector<Step> script = Script();
    std::string text;
    for (;;) {
        CHILD_CHECK(m.PollUntil([&] {
            CompleteOwnCommand(screen, n);
            return TakeChat(n, text);
        }), 3);
        if (text == "end") break;
        if (text.rfind("post ", 0) == 0) {
            Post(screen, n, script.at(std::stoul(text.substr(5))));
        } else if (text.rfind("digest ", 0) == 0) {
            CompleteOwnCommand(screen, n);
            m.SendToHost(msg::Chat("d " + text.substr(7) + " " + Digest()));
        }
    }
    CHILD_CHECK(m.PollUntil([&] { return n.m_OutstandingList.empty(); }), 4);
    std::_Exit(0);
}

TEST(PersonActionProcesses, BothSidesActionsLandInTheHostsOrderAndTheWorldsStayEqual) {
    const auto [hostCode, clientCode] = RunHostAndClient("PersonActionProcess.Host", "PersonActionProcess.Client");
    EXPECT_EQ(hostCode, 0);
    EXPECT_EQ(clientCode, 0);
}

}  // namespace
