// The gang object: construction and destruction, the leader's set-up, the lookups and per-tick
// steps, the wage bill and its payment, the hierarchy-wide changes and the diplomacy names.
#include "ai/gang_leader.h"

#include <atomic>
#include <cstring>
#include <set>

#include "city/city.h"
#include "law/lawyer.h"
#include "frontend/game_setup.h"
#include "gang/gangster.h"
#include "host/clock.h"
#include "map/list_walk.h"
#include "map/map_tile.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/accountant.h"
#include "people/target_tracker.h"
#include "people/task.h"
#include "weekly/message_log.h"

namespace {

// Without a city the block grids still get a size, 40 by 32, because the constructor builds them
// before it looks at anything else.
int BlocksWide() {
    return g_pCity ? g_pCity->GetBlocksWide() : 40;
}
int BlocksHigh() {
    return g_pCity ? g_pCity->GetBlocksHigh() : 32;
}

// The three option records' defaults; no operation reads them.
constexpr uint8_t kOptionDefaults[30] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 1,  //
                                         0, 0, 0, 0, 0, 0, 1, 0, 0, 0,  //
                                         1, 1, 0, 0, 1, 1, 1, 1, 1, 0};

// Clears the whole array first, then copies at most 13 characters, so the last byte stays 0 and
// ends the name. A null source leaves an empty name.
void CopyName(char (&to)[14], const char* from) {
    std::memset(to, 0, sizeof to);
    if (from) std::memcpy(to, from, strnlen(from, sizeof to - 1));
}

}  // namespace

/// 1 for a gang the computer plays; without a network session every gang but 0.
static int IsComputerGangNumber(int g) {
    return g_pNetSession ? g_pNetSession->IsComputerGang(g) : (g != 0);
}

int32_t CGangLeader::NewGangKey() {
    // Gangs made in the same millisecond still get keys of their own.
    static std::atomic<uint32_t> serial{0};
    // Multiplying the tick by 16 frees the low four bits for the serial: tick 1000 with serial 3
    // gives 16003, and the next gang in that millisecond 16004. After sixteen calls the serial
    // bits repeat.
    return static_cast<int32_t>(host::tickCount() * 16u + (serial++ & 15u));
}

// Grid sizes are fixed here from the city's size at this moment. The two tile grids hold five
// cells per block along each side, so 40 by 32 blocks make 200 by 160 cells.
CGangLeader::CGangLeader()
    : m_KnownTerritory(BlocksWide(), BlocksHigh()),
      m_Territory(BlocksWide(), BlocksHigh()),
      m_TileGridA(BlocksWide() * 5, BlocksHigh() * 5),
      m_TileGridB(BlocksWide() * 5, BlocksHigh() * 5),
      m_WatchedBlocks(BlocksWide(), BlocksHigh()),
      m_GangKey(NewGangKey()) {
    m_Kind = 30;
    // The character: one record of the group the Opponents setting names, any of the 24 else.
    if (g_pCity) {
        // Byte order of a profile record: four traits, then aggression, volatility and level.
        // Without a city the character stays all zero.
        const uint8_t* c = g_pCity->m_AiProfiles[g_pCity->PickAiProfile()];
        std::memcpy(m_Character.m_Traits, c, 4);
        m_Character.m_Aggression = c[4];
        m_Character.m_Volatility = c[5];
        m_Character.m_Level = c[6];
    }
    m_BasePos = CMapPos(-1, -1, 0, 0);
    m_BasePos2 = CMapPos(-1, -1, 0, 0);
    m_SparePos = CMapPos(-1, -1, 0, 0);
    m_CreationTick = host::tickCount();
    // Freed with delete[] in the destructor. The length must stay equal to the size of
    // kOptionDefaults, which the next line copies whole.
    m_pOptionRecords = new uint8_t[30];
    std::memcpy(m_pOptionRecords, kOptionDefaults, sizeof kOptionDefaults);
}

// Works from the inside out: the people a leader holds are dropped and his lists emptied while he
// still exists, then the leaders themselves, then the hoods, and the vehicles after everyone who
// might hold them in a team.
CGangLeader::~CGangLeader() {
    m_GoalTree.Clear();
    // The people under the lieutenants and crew leaders go with them, each once.
    std::set<CMapObject*> gone;
    // One person can be reached through several lists. The address is noted before the delete, and
    // a second meeting finds it in the set and does nothing, so a plain delete elsewhere in this
    // destructor would bypass that guard.
    auto drop = [&gone](CMapObject* o) {
        if (o && gone.insert(o).second) delete o;
    };
    // Reads the leader's follower list, so it has to run before drop is called on that same
    // leader.
    auto dropCrew = [&drop](CGangster* g) {
        if (!g) return;
        for (CGangMember* m : g->m_Followers) drop(m);
        g->m_Followers.Clear();
    };
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list) {
            if (!l) continue;
            for (CList<CGangMember>* people : {&l->m_Hoods, &l->m_Captured}) {
                for (CGangMember* m : *people) drop(m);
                people->Clear();
            }
            for (CGangster* g : l->m_SubLeaders) {
                dropCrew(g);
                drop(g);
            }
            l->m_SubLeaders.Clear();
            dropCrew(l);
            // A team's vehicles are the gang's: they are freed once, with its own.
            for (CVehicle* v : l->m_Vehicles) m_Vehicles.AddUnique(v);
            l->m_Vehicles.Clear();
        }
    // The followers of the remaining crew leaders go first, since the loops below delete the
    // leaders whose lists name them.
    for (CGangster* g : m_Gangsters) dropCrew(g);
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        for (CGangMember* m : *list) dropCrew(AsGangster(m));
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2}) {
        for (CLieutenant* l : *list) drop(l);
        list->Clear();
    }
    for (CList<CGangMember>* list : {&m_Members, &m_Members2, &m_Candidates}) {
        for (CGangMember* m : *list) drop(m);
        list->Clear();
    }
    for (CGangster* g : m_Gangsters) drop(g);
    m_Gangsters.Clear();
    // A gang that goes while the map stands (a dissolved one replaced) takes its placed
    // vehicles off the streets first: their tiles would keep freed objects in their chains.
    for (CVehicle* v : m_Vehicles)
        if (v) v->LeaveMap();
    m_Vehicles.DeleteAll();
    m_Trackers.DeleteAll();
    // These go through drop as well, in case either of them was also met in one of the lists.
    drop(m_pAccountant);
    drop(m_pLawyer);
    m_pAccountant = nullptr;
    m_pLawyer = nullptr;
    delete[] m_pOptionRecords;
}

void CGangLeader::SetUpLeader(const PlayerSetup* record) {
    CGangMember::Initialise();
    m_Kind = 30;
    const int own = m_GangNumber & 3;
    auto aggressionOf = [](int g) {
        CGangLeader* l = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
        return l ? static_cast<int>(l->m_Character.m_Aggression) : 0;
    };
    // The starting hostilities: towards a human gang by both gangs' aggression, between two
    // computer gangs 122.
    const bool computer = IsComputerGangNumber(own) != 0;
    // A human gang has no character of its own in play, so it counts with a fixed 126. Other gangs
    // see this value through aggressionOf, which reads each leader as he stands at that moment, so
    // the order in which gangs are set up matters.
    if (!computer) m_Character.m_Aggression = 126;
    for (int g = 0; g < 4; ++g) {
        const int other = (g == own) ? m_Character.m_Aggression : aggressionOf(g);
        const bool both = computer && IsComputerGangNumber(g);
        // The division is whole-number, so hostility moves in steps of 33. A computer gang of
        // aggression 60 facing a human's 126 gives 186 / 126 = 1, hence 155; a sum of 252 gives 2,
        // hence 188.
        SetHostility(g, both ? 122 : 122 + 33 * ((m_Character.m_Aggression + other) / 126));
    }
    for (int g = 0; g < 4; ++g) {
        m_AttitudeSeeds[g] = 127;
        SetAttitude(g, GetAttitudeGoal(g));
        SetKnownToGang(g);
        // The bands below have the same width of 33 as the steps above, with each step's value as
        // a band's upper end: 155 is still peace at level 7, 188 cease fire at level 12, 221
        // aggression at level 17.
        const int h = GetHostility(g);
        uint8_t status, level;
        if (h < 123)
            status = kPeace, level = 2;
        else if (h <= 155)
            status = kPeace, level = 7;
        else if (h <= 188)
            status = kCeaseFire, level = 12;
        else if (h <= 221)
            status = kAggression, level = 17;
        else
            status = kWar, level = 22;
        // Current, requested and last week's status start equal, so a new gang has neither a
        // request waiting nor a change to show.
        m_abStance[g] = m_abRequestedStance[g] = m_abLastStance[g] = status;
        m_abDiplomacyLevel[g] = level;
    }
    m_AnimSet = 0;
    m_Anim = 0;
    m_Frame = 0;
    std::memset(m_szShortName, 0, sizeof m_szShortName);
    m_Cash = g_pCity ? g_pCity->m_StartCash : 0;
    m_Budget = m_Cash / 2;
    // A record whose first name is empty counts as no record: the names are generated and the
    // appearance fields keep what Initialise gave them.
    if (record && record->m_FirstName[0]) {
        // The record's name fields may use all 14 bytes with no terminator, so they pass through
        // zeroed 15-byte buffers before being treated as strings.
        char first[15] = {}, second[15] = {}, nick[15] = {};
        std::memcpy(first, record->m_FirstName, 14);
        std::memcpy(second, record->m_SecondName, 14);
        std::memcpy(nick, record->m_NickName, 14);
        CopyName(m_szFirstName, first);
        CopyName(m_szSurname, second);
        CopyName(m_szNickname, nick);
        // Bit 0 takes the record's flag and bits 1 to 4 the ethnic group, the rest of the word
        // being kept: flag 1 with group 3 gives 7 in the low five bits.
        m_FlagWord = (m_FlagWord & ~0x1Fu) | (record->m_Details.m_Flags & 1u) |
                     ((record->m_Details.m_EthnicGroup & 15u) << 1);
        m_Anim2 = 0;
        m_Variant = 0;
        m_bSpriteVariant = 0;
        m_Status = (m_Status & ~0x7FFFu) | (record->m_Details.m_Face & 0x7FFFu);
    } else {
        // The base versions must be named explicitly. This class's own GetFirstName returns the
        // very array being filled, which CopyName clears before it reads.
        CopyName(m_szFirstName, CGangMember::GetFirstName());
        CopyName(m_szSurname, CGangMember::GetSurname());
        CopyName(m_szNickname, CGangMember::GetNickname());
    }
}

void CGangLeader::SetHostility(int g, int value) {
    CGangMember::SetHostility(g, value < 106 ? 106 : value);
}

void CGangLeader::Relay(int32_t a, int32_t b) {
    if (m_pAccountant) m_pAccountant->Relay(a, b);
    if (m_pLawyer) m_pLawyer->Relay(a, b);
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list)
            if (l) l->Relay(a, b);
}

// The first match wins, in the order written. Hoods and recruits are compared by their own id
// only, while lieutenants and crew leaders search on through their own FindById, so they may
// return somebody or something they hold.
CMapObject* CGangLeader::FindById(int32_t id) {
    if (m_Id == id) return this;
    if (m_pAccountant) {
        if (m_pAccountant->m_Id == id) return m_pAccountant;
        if (m_pAccountant->m_pVehicle && m_pAccountant->m_pVehicle->m_Id == id)
            return m_pAccountant->m_pVehicle;
    }
    if (m_pLawyer) {
        if (m_pLawyer->m_Id == id) return m_pLawyer;
        if (CLawyer* lawyer = AsLawyer(m_pLawyer); lawyer && lawyer->m_pCar && lawyer->m_pCar->m_Id == id)
            return lawyer->m_pCar;
    }
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        for (CGangMember* m : *list)
            if (m && m->m_Id == id) return m;
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list)
            if (CMapObject* o = l ? l->FindById(id) : nullptr) return o;
    for (CGangster* g : m_Gangsters)
        if (CMapObject* o = g ? g->FindById(id) : nullptr) return o;
    for (CGangMember* m : m_Candidates)
        if (m && m->m_Id == id) return m;
    for (CVehicle* v : m_Vehicles)
        if (v && v->m_Id == id) return v;
    return nullptr;
}

// Only unlinks: slots are set to null and list entries taken out, with no delete here, so the
// caller must keep or free the person. Crew leaders in m_Gangsters and recruits on offer are not
// looked through.
int CGangLeader::RemovePerson(CGangMember* person) {
    if (!person) return 0;
    if (m_pAccountant == person) {
        m_pAccountant = nullptr;
        return 1;
    }
    if (m_pLawyer == person) {
        m_pLawyer = nullptr;
        return 1;
    }
    if (m_Members.Remove(person) || m_Members2.Remove(person)) return 1;
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list) {
            if (!l) continue;
            if (l == person) {
                // Removing from the list being walked is possible only because the return follows
                // at once; the loop must not go on after it.
                list->Remove(l);
                return 1;
            }
            if (l->RemoveTeamMember(person)) return 1;
        }
    return 0;
}

// Vehicles are not stepped here but in TickVehicles. Each list has a single built-in cursor, so
// anything called from a member's tick that walks the same list with First and Next would disturb
// this walk.
void CGangLeader::Tick() {
    CGangMember::Tick();
    if (m_pAccountant) m_pAccountant->Tick();
    if (m_pLawyer) m_pLawyer->Tick();
    // The lists' own cursors: a member may leave his list during his own tick.
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        for (int more = list->First(); more; more = list->Next())
            if (CGangMember* m = list->GetCurrent()) m->Tick();
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (int more = list->First(); more; more = list->Next())
            if (CLieutenant* l = list->GetCurrent()) l->Tick();
    for (int more = m_Gangsters.First(); more; more = m_Gangsters.Next())
        if (CGangster* g = m_Gangsters.GetCurrent()) g->Tick();
}

// A vehicle handed to a team leaves m_Vehicles for the lieutenant's list, as AllocateGroups does,
// so both places are walked. A vehicle standing in two of them would be stepped twice.
void CGangLeader::TickVehicles() {
    if (m_pAccountant) m_pAccountant->TickVehicle();
    if (CLawyer* lawyer = AsLawyer(m_pLawyer)) lawyer->TickCar();
    for (CVehicle* v : m_Vehicles)
        if (v) v->Tick();
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list)
            if (l)
                for (CVehicle* v : l->m_Vehicles)
                    if (v) v->Tick();
}

// The leader himself and the recruits on offer are left out. There is no check for duplicates, so
// a person in two of these lists is visited, and paid, twice. The visitor must not add or remove
// members, because the loops run over the live lists.
void CGangLeader::ForEachPaidMember(const std::function<void(CGangMember*)>& visit) {
    if (m_pAccountant) visit(m_pAccountant);
    if (m_pLawyer) visit(m_pLawyer);
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list) {
            if (!l) continue;
            visit(l);
            for (CGangMember* m : l->m_Hoods)
                if (m) visit(m);
            for (CGangMember* m : l->m_Captured)
                if (m) visit(m);
            for (CGangster* g : l->m_SubLeaders) {
                if (!g) continue;
                visit(g);
                for (CGangMember* m : g->m_Followers)
                    if (m) visit(m);
            }
        }
    for (CList<CGangMember>* list : {&m_Members, &m_Members2})
        for (CGangMember* m : *list)
            if (m) visit(m);
    for (CGangster* g : m_Gangsters)
        if (g) visit(g);
}

int32_t CGangLeader::GetWageBill() {
    int32_t bill = 0;
    ForEachPaidMember([&bill](CGangMember* m) { bill += m->m_nWage; });
    return bill;
}

// Tries the full bill and falls back to half. With a bill of 1001 and 600 in cash, the full sum
// fails, the second try asks 500 and pays it, and the members resent the cut. With 400 in cash
// nothing is paid. Any divisor but 1 or 2 returns 0 and changes nothing.
int32_t CGangLeader::PayWages(int divisor) {
    if (divisor != 1 && divisor != 2) return 0;
    const int32_t share = GetWageBill() / divisor;
    const int own = m_GangNumber & 3;
    if (m_Cash >= share) {
        // Half pay costs the same goodwill whether it was asked for outright or reached by the
        // fallback below.
        if (divisor == 2) {
            AddHostilityToAll(own, 8);
            AddContentmentToAll(-16);
        }
        m_Cash -= share;
        m_anExpense[kWagesPaid] += share;
        m_WageState = divisor == 1 ? 2 : 1;
        return share;
    }
    // Recurses at most once, as a call with 2 never reaches this branch.
    if (divisor == 1) return PayWages(2);
    // Not even half: nothing is paid and the members turn against the gang.
    AddHostilityToAll(own, 32);
    AddContentmentToAll(-48);
    m_WageState = 0;
    return 0;
}

void CGangLeader::AddHostilityToAll(int g, int delta) {
    ForEachPaidMember([g, delta](CGangMember* m) { m->AddHostility(g, static_cast<int16_t>(delta)); });
}

void CGangLeader::AddContentmentToAll(int delta) {
    ForEachPaidMember([delta](CGangMember* m) { m->AddLoyalty(delta); });
}

int CGangLeader::IsPlayerGang() const {
    // Once the city names a player gang, only that very object qualifies, even if another gang is
    // also played by a person. Until then every gang the computer does not play counts.
    return g_pCity && g_pCity->m_pPlayerGang ? g_pCity->m_pPlayerGang == this
                                             : !IsComputerGangNumber(m_GangNumber & 3);
}

// The buffer must hold at least 15 bytes, the length of the longest text with its terminator. The
// names stand in the order of DiplomacyStatus.
void FormatDiplomacyStatus(char* buffer, int status) {
    static const char* const kNames[5] = {"Alliance", "Peace", "Cease Fire", "Aggression", "War"};
    if (!buffer) return;
    std::strcpy(buffer, status >= 0 && status <= 4 ? kNames[status] : "unknown status");
}

// Intelligence 50 with organisation 20 scores 130 and comes before 90 with 5, which scores 110.
// Someone who is not a hood counts by intelligence alone. Neither argument may be null.
int CompareSuccessors(CGangMember* a, CGangMember* b) {
    auto key = [](CGangMember* m) {
        const CHood* h = AsHood(m);
        return m->m_bIntelligence + 4 * (h ? h->m_Skills[kOrganization] : 0);
    };
    const int ka = key(a), kb = key(b);
    return ka > kb ? -1 : (ka < kb ? 1 : 0);
}

// Both tiles are measured at the same inner offset, so only their tile positions decide. The
// distances are compared rather than subtracted, since a difference below 1 would be lost in the
// whole-number result.
int CompareByDistanceFromHeadquarters(CGangLeader* gang, CMapTile* a, CMapTile* b) {
    const CMapPos hq = gang->m_BasePos;
    const double da = hq.Distance(CMapPos(a->m_X, a->m_Y, 48, 48));
    const double db = hq.Distance(CMapPos(b->m_X, b->m_Y, 48, 48));
    return da < db ? -1 : (da > db ? 1 : 0);
}

// ---- the weekly accounts and the trackers ----

int32_t CGangLeader::PayWeeklyTax(int32_t profit) {
    // The product is taken in 64 bits because profits above 107,374,182 times 20 would overflow
    // 32. The fifth is rounded down: 1004 gives 200.
    const int32_t due = profit >= 0 ? static_cast<int32_t>(static_cast<int64_t>(profit) * 20 / 100) : 0;
    int32_t tax = due;
    if (m_pAccountant) {
        const bool computer = IsComputerGangNumber(m_GangNumber & 3) != 0;
        // A computer gang's accountant always tries to hide tax, a person's only with
        // m_bEvadesForAi set. Of 2000 due, a saving of 300 leaves 1700 to pay.
        if (computer || m_pAccountant->m_bEvadesForAi) tax -= m_pAccountant->RecordTaxSaving(tax);
    }
    // Due keeps the sum before the saving, so the difference between the two figures is what was
    // hidden. Both are overwritten at each call, unlike the wages, which add up.
    m_anCharge[kTaxDue] = due;
    m_anCharge[kTaxPaid] = tax;
    m_Cash -= tax;
    return tax;
}

void CGangLeader::PruneTrackers() {
    for (int more = m_Trackers.First(); more; more = m_Trackers.Next()) {
        CTargetTracker* t = m_Trackers.GetCurrent();
        if (!t) continue;
        t->PruneReferences();
        // Tested after PruneReferences, so a target cleared by that call takes its tracker along
        // in the same pass. The tracker is unlinked before it is deleted, and the walk goes on
        // from the list's own cursor.
        if (!t->m_pTarget) {
            m_Trackers.Remove(t);
            delete t;
        }
    }
}
