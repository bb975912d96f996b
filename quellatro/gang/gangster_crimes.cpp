// What a gangster's party sets off when it commits or tries a crime: the crime event it
// reports to the police with the members' notoriety, the witnesses and the news; the victim's
// own report of a failed attempt; bribes, extortion and intimidation; the hostility that
// violence spreads through the city; and the checks that a place can be worked unseen and that
// loose hoods there can be won.
#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/crime_tables.h"
#include "foundation/random.h"
#include "foundation/spiral_search.h"
#include "gang/gangster.h"
#include "host/log.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "orders/order_choices.h"
#include "people/city_officials.h"
#include "people/newspaper_editor.h"
#include "weekly/last_week_report.h"
#include "weekly/message_log.h"

namespace {

// Gang numbers index arrays of four, so anything outside 0 to 3 is refused, among it the 15 that
// the checks below use for a person without a gang.
bool ValidGang(int g) { return g >= 0 && g <= 3; }

CMapTile* TileAt(int x, int y) { return g_pCity ? g_pCity->GetTile(x, y) : nullptr; }

bool IsBuildingKind(int kind) { return kind >= kTilePlot && kind <= kTileCityLimit; }

/// The building of tile kind 1 to 10 on a person's home tile; null when none.
CPlot* HomeBuilding(const CEntity* e) {
    CMapTile* t = TileAt(e->m_HomeX, e->m_HomeY);
    return t && IsBuildingKind(t->GetKind()) ? PlotOf(t) : nullptr;
}

// The bits are added to those already set, so earlier marks stay. A null plot is accepted, which
// lets callers pass the result of HomeBuilding straight in.
void AddVisitFlags(CPlot* plot, uint16_t bits) {
    if (plot) plot->SetPlotFlags(static_cast<uint16_t>(plot->GetPlotFlags() | bits));
}

/// The crime event that names the person as a witness: the police chief's list first.
CCrimeEvent* EventNamingWitness(const CPerson* p) {
    if (!g_pCity) return nullptr;
    if (g_pCity->m_pPoliceChief)
        if (CCrimeEvent* e = g_pCity->m_pPoliceChief->FindCrimeEventByWitness(p)) return e;
    return g_pCity->m_pFbiHead ? g_pCity->m_pFbiHead->FindCrimeEventByWitness(p) : nullptr;
}

// What the spiral search hands to each step through its context pointer. The site is a copy, so
// moving it out of a building leaves the position stored in the event as it was.
struct WitnessScan {
    CCrimeEvent* event;
    CMapPos site;
    int radius;
    int gang;
};

// The margin must exceed 64: hostility 100 with favour 35 gives 65 and qualifies, with favour 36
// it gives 64 and does not. A person already marked as a witness is passed over, so he is not
// named in a second event.
bool WouldWitness(const CPerson* p, int g) {
    return p && p->m_Kind == 16 && !p->m_dwPersonFlags.m_bWitness && p->GetHostility(g) - p->GetFavour(g) > 64;
}

int WitnessScanStep(int x, int y, void* context, void*, void*, void*) {
    auto* scan = static_cast<WitnessScan*>(context);
    // The radius is measured on each axis, so the area is a square: radius 5 covers 11 by 11
    // tiles. The step answers 0 outside it and 1 for every tile inside, whether or not somebody
    // was found there.
    if (std::abs(x - scan->site.m_X) > scan->radius || std::abs(y - scan->site.m_Y) > scan->radius) return 0;
    CMapTile* t = TileAt(x, y);
    if (!t) return 1;
    const bool street = t->GetKind() == kTileStreet;
    // Apart from street tiles, just the tile of the site itself is searched; people inside the
    // buildings around notice nothing.
    if (!street && (x != scan->site.m_X || y != scan->site.m_Y)) return 1;
    CMapObject* o = nullptr;
    for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) {
        auto* p = dynamic_cast<CPerson*>(o);
        if (!WouldWitness(p, scan->gang)) continue;
        // On the street a person also needs a clear line to the site. On a site tile that is no
        // street, being there is enough.
        if (street && !p->m_Pos.IsStreetLineClear(scan->site, 0)) continue;
        scan->event->AddWitness(p);
    }
    return 1;
}

/// The police-kill count rises by two and stays at its largest value, 31.
void RaisePoliceKills(CGangMember* m) {
    m->SetOffences(std::min(31, m->GetOffences() + 2));
}

void RaiseNotoriety(CGangMember* m, int w) {
    // The sum is formed as an int and clamped before the cast, so a high value stays at 32767 and
    // does not wrap round to a negative one.
    m->m_nSuspicion = static_cast<int16_t>(std::clamp(m->m_nSuspicion + w, -32768, 32767));
}

}  // namespace

int ProtectionPayment(CBuilding* b, int level) {
    // Without a building or a legal economics record the factor is 0, and so is the payment.
    // Otherwise half of level times base value is paid, rounded down: level 3 with base value 25
    // gives 3750 / 100 = 37.
    const CEconomicsRecord* r = b ? b->GetEconomicsRecord().legal : nullptr;
    const int factor = r ? r->m_nBaseValue : 0;
    return level * factor * 50 / 100;
}

bool IsGangBase(CMapTile* t) {
    auto* plot = PlotOf(t);
    return plot && plot->GetKind() == kTilePremises && plot->RecordKey() == 10;
}

// ---- the crime event ----

CCrimeEvent* CGangster::ReportCrime(COrder* order, CEntity* victim) {
    // Null is a normal answer, and callers must expect it: there is no order, the victim belongs
    // to the party, the crime is one not recorded against a gangster, or the city has no police
    // chief.
    if (!order) return nullptr;
    if (victim == this) return nullptr;
    for (CGangMember* f : m_Followers)
        if (f == victim) return nullptr;
    const int type = order->m_Type;
    const int vk = victim ? victim->m_Kind : 0;
    if ((type == 18 || type == 19 || type == 24 || type == 27) && vk == 28) return nullptr;
    // Killing a victim of kinds 17 to 20 counts against the whole party. This comes before the
    // chief is looked up, so the count rises even when no event can be made.
    if (type == 26 && vk >= 17 && vk <= 20) {
        RaisePoliceKills(this);
        for (CGangMember* f : m_Followers) RaisePoliceKills(f);
    }
    CPoliceChief* chief = g_pCity ? g_pCity->m_pPoliceChief : nullptr;
    if (!chief) return nullptr;
    CCrimeEvent* event = chief->CreateCrimeEvent(type);
    // The boss's counter moves after the event exists, so crimes turned away above are not
    // counted.
    if (m_pBoss && (type == 21 || (type >= 23 && type <= 28))) ++m_pBoss->m_Counters[0];
    // Only the gravest kinds make the party notorious.
    int w = event->m_Evidence;
    // The threshold is tested on the full evidence and the reduction follows: evidence 80 adds 80
    // for an ordinary victim, 40 for kinds 17 and 18, and 8 for kinds 28, 29 and 31. Evidence of
    // 59 or less adds nothing.
    if (w > 59) {
        if (vk == 17 || vk == 18) w /= 2;
        else if (vk == 28 || vk == 29 || vk == 31) w /= 10;
        RaiseNotoriety(this, w);
        for (CGangMember* f : m_Followers) RaiseNotoriety(f, w);
    }
    // Every member is named, not just the leader; ResolveBribe later asks the event whether it
    // names anybody of the gang.
    event->AddPerpetrator(this);
    for (CGangMember* f : m_Followers) event->AddPerpetrator(f);
    // The place is the victim's position. Without a victim, bombing, smashing up and torching use
    // the order's target, because the party may act from the street; other crimes use the
    // gangster's own position.
    CMapPos site = victim ? victim->m_Pos
                          : ((type == 25 || type == 27 || type == 28) ? order->m_TargetPos : m_Pos);
    int sx = site.m_X, sy = site.m_Y;
    GetEntrancePosition(sx, sy);
    event->m_Pos = CMapPos(static_cast<int16_t>(sx), static_cast<int16_t>(sy), 48, 48);
    event->SetTarget(victim);
    // How far the crime is noticed depends on the tile the gangster stands on, not on the event's.
    // Without such a tile the event is returned with no witnesses, and the editors are not told.
    CMapTile* here = TileAt(m_Pos.m_X, m_Pos.m_Y);
    if (!here) return event;
    WitnessScan scan{event, event->m_Pos, 0, GetGang()};
    const int kind = here->GetKind();
    bool look = true;
    if (kind == kTileStreet || kind == kTileAlley) {
        scan.radius = 5;
    } else if (kind == kTilePlot || (kind >= kTileBusiness && kind <= 11)) {
        // From inside a building the search is smaller, 7 by 7 tiles, and is centred on the
        // position MoveOutsideBuilding gives.
        scan.radius = 3;
        scan.site.MoveOutsideBuilding();
    } else {
        // Other tiles get no search for witnesses, but the event still goes to the editors below.
        look = false;
    }
    if (look && ValidGang(scan.gang) && g_pCity)
        SpiralSearch(scan.site.m_X, scan.site.m_Y, g_pCity->GetBlocksWide() * 5, g_pCity->GetBlocksHigh() * 5,
                     WitnessScanStep, &scan, nullptr, nullptr, nullptr);
    // A stealthy party leaves fewer witnesses behind.
    int n = m_Skills[kStealth] * event->m_WitnessCount / 64;
    // The leader's stealth alone counts: 32 with 6 witnesses removes 3, and 64 or more removes
    // them all. Testing the witness count as well keeps the modulo from dividing by zero when n is
    // larger than the list.
    while (n > 0 && event->m_WitnessCount > 0) {
        --n;
        event->RemoveWitness(event->GetWitness(static_cast<int>(GameRandom() % event->m_WitnessCount)));
    }
    // At most four witnesses remain, and chance decides which.
    while (event->m_WitnessCount > 4)
        event->RemoveWitness(event->GetWitness(static_cast<int>(GameRandom() % event->m_WitnessCount)));
    // The editors come last, so they judge the event with its final witnesses. The city needs no
    // test here, since the chief was taken from it.
    for (CNewspaperEditor* editor : g_pCity->m_Editors)
        if (editor) editor->ConsiderCrimeEvent(event);
    HOST_LOG("law", Debug, "crime %d of kind %d by gang %d at (%d, %d): %d witnesses",
             static_cast<int>(event->m_Id), type, GetGang(), event->m_Pos.m_X, event->m_Pos.m_Y,
             event->m_WitnessCount);
    return event;
}

CCrimeEvent* CGangster::VictimReport(CEntity* victim) {
    const int g = GetGang();
    // An attitude of exactly 200 is not enough. The task is needed because its order supplies the
    // type of the crime.
    if (!victim || !m_pTask || victim->GetAttitude(g) <= 200) return nullptr;
    CCrimeEvent* event = ReportCrime(&m_pTask->m_Order, victim);
    if (!event) return nullptr;
    // The extra evidence is added after ReportCrime has judged notoriety: an event made with 58
    // ends at 63, yet the party gains no notoriety from it.
    event->m_Evidence += 5;
    if (g_pLastWeekReport) g_pLastWeekReport->AddCrimeEventId(event->m_Id);
    victim->SetReportedGang(g);
    return event;
}

// ---- attempts ----

int CGangster::ResolveBribe(CEntity* person) {
    if (!person) return 0;
    const int g = GetGang();
    // Both values together must exceed the net hostility: 40 + 30 wins against 69 and fails
    // against 70. A refusal returns before any money moves, so a failed bribe costs nothing.
    if (m_Skills[kIntimidation] + m_bIntelligence <= person->GetNetHostility(g)) {
        VictimReport(person);
        return 0;
    }
    // For a bribe the order's m_nSeenBy holds the sum to pay; without a task it is 0.
    const int32_t amount = m_pTask ? m_pTask->m_Order.m_nSeenBy : 0;
    if (m_pBoss) {
        // Cash and the bribes expense change by the same amount, which keeps the gang's books in
        // step.
        m_pBoss->m_Cash -= amount;
        m_pBoss->m_anExpense[kBribes] += amount;
    }
    person->SetGangMark(g);
    const int k = person->m_Kind;
    HOST_LOG("law", Debug, "gang %d bribes person %d of kind %d with %d", g, static_cast<int>(person->m_Id), k,
             static_cast<int>(amount));
    // Only a walker carries the witness mark.
    auto* walker = dynamic_cast<CPerson*>(person);
    const bool witness = k == 16 && walker && walker->m_dwPersonFlags.m_bWitness;
    if (witness) {
        CCrimeEvent* e = EventNamingWitness(walker);
        // A bribed witness is taken off the event if it names somebody of this gang; an event
        // about other gangs keeps him. Either way his hostility and favour are not scaled as
        // below.
        if (e && e->HasPerpetratorOfGang(g)) e->RemoveWitness(walker);
    } else if (k == 15 || k == 16 || k == 24 || k == 25 || k == 35) {
        // Hostility drops to 80 per cent and favour rises to 110, both rounded down: 100 becomes
        // 80 and 50 becomes 55, while a favour below 10 stays as it is.
        person->SetHostility(g, person->GetHostility(g) * 80 / 100);
        person->SetFavour(g, person->GetFavour(g) * 110 / 100);
    }
    return 1;
}

int CGangster::ResolveExtortion(const CMapPos& site) {
    const int g = GetGang();
    auto* b = BuildingOf(TileAt(site.m_X, site.m_Y));
    if (!b || (b->GetKind() != kTileBusiness && b->GetKind() != kTileCivilian) || !ValidGang(g)) return 0;
    CEntity* runner = b->GetRunner();
    // Extortion needs somebody to put the demand to, so a building without a runner, or with one
    // whose status is not 0, ends the attempt with no mark and no report.
    if (!runner || runner->GetStatus() != 0) return 0;
    const bool local = m_pBoss && m_pBoss->IsPlayerGang();
    auto refuse = [&] {
        // For the player's gang a refusal raises the level from 0 to 1; a level already set is
        // left alone.
        if (local && b->GetGangLevel(g) == 0) b->SetGangLevel(g, 1);
        AddVisitFlags(b, 4);
        FailureReport();
    };
    for (int r = 0; r < 4; ++r)
        if (b->IsRunByGang(r)) {
            // A building run by a gang cannot be extorted. The gang's own ends quietly, while
            // another gang's is marked and reported, but without the level change that refuse
            // would make.
            if (r != g) {
                AddVisitFlags(b, 4);
                FailureReport();
            }
            return 0;
        }
    for (int r = 0; r < 4; ++r)
        if (b->IsOwnedByGang(r)) {
            // A building the gang already owns gives nothing more, and it is not treated as a
            // refusal.
            if (r == g) return 0;
            CGangLeader* other = g_pCity->m_Gangs[r];
            const int own = runner->GetNetHostility(g) + (m_pBoss ? m_pBoss->m_Territory.CountSet() : 0) + 20;
            const int theirs = runner->GetNetHostility(r) + (other ? other->m_Territory.CountSet() : 0);
            // Against another gang's hold, our sum must be strictly lower. Net hostility 30,
            // territory 10 and the fixed 20 make 60, which is refused against 60 and passes
            // against 61. Passing merely leads on to the intimidation test below.
            if (own >= theirs) {
                refuse();
                return 0;
            }
            break;
        }
    // Only the leader's skill counts here, unlike in ResolveIntimidation: with intimidation 40 the
    // runner gives in up to a net hostility of 147.
    if (runner->GetNetHostility(g) < m_Skills[kIntimidation] + 108) {
        if (local) b->SetGangLevel(g, 0);
        runner->AddHostility(g, -16);
        runner->AddFavour(g, 16);
        // Owner and protection are set before the first payment is collected, so the collection
        // finds the building already under the new terms.
        b->SetOwner(m_pBoss);
        // Tile coordinates divided by 5 give the block, so tile 37 lies in block 7. Without a
        // block the level is 0, and the protection payment with it.
        const CMapCell* cell = g_pCity->GetCell(b->m_X / 5, b->m_Y / 5);
        b->SetProtection(static_cast<int16_t>(ProtectionPayment(b, cell ? cell->m_GangLevels[g] : 0)));
        const int32_t paid = b->CollectPayment(this, 1) + b->CollectPayment(this, 2);
        if (paid > 0) m_WeekTakings += paid;
        return 1;
    }
    // The mark and the failure report come in any case; the runner's own report adds a crime event
    // if his attitude is above 200.
    refuse();
    VictimReport(runner);
    return 0;
}

int CGangster::ResolveIntimidation(CEntity* person) {
    if (!person || person->GetStatus() != 0) return 0;
    const int g = GetGang();
    const bool local = m_pBoss && m_pBoss->IsPlayerGang();
    int strength = m_Skills[kIntimidation];
    // The skills of the whole party add up: a leader with 40 and two hoods with 20 each make 80,
    // which works on a net hostility below 200. Followers who are not hoods add nothing.
    for (CGangMember* f : m_Followers)
        if (CHood* h = AsHood(f)) strength += h->m_Skills[kIntimidation];
    const int k = person->m_Kind;
    if (person->GetNetHostility(g) < strength + 120) {
        if (k == 15) {
            if (CPlot* home = HomeBuilding(person)) {
                // A home owned by somebody else stays with its owner and is just marked; a free
                // one, or one of our own, goes to the gang. All of these return 1, as does a
                // person without a home building.
                if (home->GetOwner() && home->GetOwner() != m_pBoss) {
                    AddVisitFlags(home, 4);
                    if (local) home->SetGangLevel(g, 2);
                } else {
                    person->AddHostility(g, -32);
                    person->AddFavour(g, 32);
                    AddVisitFlags(home, 16);
                    // Ownership changes without setting a protection payment or collecting
                    // anything, which ResolveExtortion does for a building it wins.
                    home->SetOwner(m_pBoss);
                    home->SetGangLevel(g, 0);
                }
            }
            return 1;
        }
        auto* walker = dynamic_cast<CPerson*>(person);
        if (k == 16 && walker && walker->m_dwPersonFlags.m_bWitness) {
            // The witness is dropped whichever gang the event is about; ResolveBribe first checks
            // that it names this gang.
            if (CCrimeEvent* e = EventNamingWitness(walker)) e->RemoveWitness(walker);
            return 1;
        }
        if (k == 16 || k == 24 || k == 25 || k == 35) {
            person->AddFavour(g, 10);
            return 1;
        }
        // Kinds not handled above count as a failure even though they were frightened enough: the
        // home is marked if there is one, but no victim's report or failure report follows.
        AddVisitFlags(HomeBuilding(person), 4);
        return 0;
    }
    VictimReport(person);
    FailureReport();
    if (k == 15)
        if (CPlot* home = HomeBuilding(person)) {
            AddVisitFlags(home, 4);
            if (local) home->SetGangLevel(g, 2);
        }
    return 0;
}

// ---- hostility after violence ----

namespace {

// Raises the value by per hundredths of the severity a. At a = 50 and per = 20 the rise is 10 per
// cent, so 100 becomes 110. Both divisions round down, so a small value or severity may change
// nothing, and 0 stays 0.
int Scaled(int value, int a, int per) { return value * (100 + a * per / 100) / 100; }

void RaiseAll(CEntity* e, int g, int amount) {
    if (e && amount) e->AddHostility(g, static_cast<int16_t>(amount));
}

template <class List>
void RaiseList(List& list, int g, int amount, const CEntity* except) {
    // The exception is the victim, whose own attitude SpreadHostility has already changed; without
    // it he would be charged twice.
    for (auto* p : list)
        if (p && p != except) RaiseAll(p, g, amount);
}

// This helper and the ones after it use g_pCity without a test; SpreadHostility checks it before
// calling them.
void RaisePoliceStaff(int g, int amount) {
    if (g_pCity->m_pPoliceChief)
        g_pCity->m_pPoliceChief->ForEachStaff([&](CPerson* p) { RaiseAll(p, g, amount); });
}

void RaiseFbiStaff(int g, int amount) {
    if (g_pCity->m_pFbiHead)
        g_pCity->m_pFbiHead->ForEachStaff([&](CPerson* p) { RaiseAll(p, g, amount); });
}

void RaiseReligious(int g, int amount, const CEntity* except) {
    for (CPerson* p : g_pCity->m_Civilians)
        if (p && p->m_Kind == 24 && p != except) RaiseAll(p, g, amount);
}

void RaisePress(int g, int amount, const CEntity* except) {
    for (CNewspaperEditor* e : g_pCity->m_Editors) {
        if (!e) continue;
        // The exception is tested separately for the editor and for each reporter, so an editor
        // who is the victim does not keep his reporters from reacting.
        if (e != except) RaiseAll(e, g, amount);
        for (CReporter* r : e->m_Reporters)
            if (r && r != except) RaiseAll(r, g, amount);
    }
}

}  // namespace

void CGangster::SpreadHostility(int a, CEntity* victim) {
    const int g = GetGang();
    // The work has two parts: first the victim's own attitude, then, by his kind, the officials or
    // press who take his side or the neighbourhood round him.
    if (!victim || !ValidGang(g) || !g_pCity) return;
    const int k = victim->m_Kind;
    auto* person = dynamic_cast<CPerson*>(victim);
    // The victim's own attitude.
    switch (k) {
        case 15:
            victim->AddFavour(g, static_cast<int16_t>(a * 48 / 100));
            break;
        case 16:
            if (person && person->m_dwPersonFlags.m_bWitness) {
                // A witness who is attacked no longer testifies, and he gains favour by a share of
                // the severity. The break keeps him out of the scaling that other persons of his
                // kind get.
                if (CCrimeEvent* e = EventNamingWitness(person)) e->RemoveWitness(person);
                victim->AddFavour(g, static_cast<int16_t>(a * 32 / 100));
                break;
            }
            [[fallthrough]];
        case 17: case 18: case 21: case 22: case 24: case 25: case 32: case 33: case 35:
            victim->SetFavour(g, Scaled(victim->GetFavour(g), a, 10));
            break;
        case 19: case 20: case 34:
            // Scaling can pass the top of the range, so the result is cut at 255: hostility 240 at
            // severity 100 would become 288.
            victim->SetHostility(g, std::min(255, Scaled(victim->GetHostility(g), a, 20)));
            break;
        case 26: case 27: {
            const CGangMember* m = AsGangMember(victim);
            // A hood or similar without a gang (15) reacts like a citizen, through favour; one who
            // belongs to a gang reacts through hostility.
            if (!m || m->GetGang() == 15) victim->SetFavour(g, Scaled(victim->GetFavour(g), a, 10));
            else victim->SetHostility(g, std::min(255, Scaled(victim->GetHostility(g), a, 10)));
            break;
        }
        case 28: case 29: case 30: case 31:
            victim->SetHostility(g, std::min(255, Scaled(victim->GetHostility(g), a, 10)));
            break;
        // Kind 23 leaves everything untouched, including the reactions of others below.
        case 23:
            return;
        default:
            break;
    }
    CEntity* mayor = g_pCity->m_pMayor;
    CEntity* chief = g_pCity->m_pPoliceChief;
    CEntity* fbi = g_pCity->m_pFbiHead;
    // Shares are rounded down, so a light attack may move nobody: 8 per cent of severity 12 is 0,
    // which RaiseAll skips.
    auto pct = [a](int n) { return a * n / 100; };
    switch (k) {
        case 17: case 18:
            RaiseAll(mayor, g, pct(8));
            RaiseAll(chief, g, pct(16));
            RaisePoliceStaff(g, pct(8));
            return;
        case 19: case 20:
            RaiseAll(mayor, g, pct(8));
            RaiseAll(fbi, g, pct(16));
            RaiseFbiStaff(g, pct(8));
            return;
        case 21: case 22:
            RaiseAll(mayor, g, pct(16));
            RaiseAll(chief, g, pct(16));
            RaiseAll(fbi, g, pct(16));
            // The victim's side reacts twice as strongly: at severity 50 the judges gain 16 for
            // kind 21 but 8 for kind 22, and the attorneys the other way round.
            RaiseList(g_pCity->m_Judges, g, pct(k == 21 ? 32 : 16), victim);
            RaiseList(g_pCity->m_Attorneys, g, pct(k == 22 ? 32 : 16), victim);
            return;
        case 24:
            RaiseAll(mayor, g, pct(64));
            RaiseAll(chief, g, pct(64));
            RaiseAll(fbi, g, pct(32));
            RaiseList(g_pCity->m_Judges, g, pct(32), victim);
            RaiseList(g_pCity->m_Attorneys, g, pct(32), victim);
            RaiseReligious(g, pct(64), victim);
            RaisePress(g, pct(16), victim);
            return;
        case 25: case 35:
            RaisePress(g, pct(64), victim);
            return;
        case 32:
            RaiseAll(chief, g, pct(64));
            RaiseAll(fbi, g, pct(64));
            RaisePoliceStaff(g, pct(8));
            RaiseFbiStaff(g, pct(8));
            RaiseList(g_pCity->m_Judges, g, pct(32), victim);
            RaiseList(g_pCity->m_Attorneys, g, pct(32), victim);
            return;
        case 33:
            RaiseAll(mayor, g, pct(64));
            RaiseAll(fbi, g, pct(64));
            RaisePoliceStaff(g, pct(8));
            RaiseList(g_pCity->m_Judges, g, pct(16), victim);
            RaiseList(g_pCity->m_Attorneys, g, pct(16), victim);
            return;
        case 34:
            RaiseAll(mayor, g, pct(64));
            RaiseAll(fbi, g, pct(64));
            RaiseFbiStaff(g, pct(8));
            RaiseList(g_pCity->m_Judges, g, pct(16), victim);
            RaiseList(g_pCity->m_Attorneys, g, pct(16), victim);
            return;
        // These kinds alone go on to the neighbourhood below; every other case has returned.
        case 15: case 16: case 26: case 27: case 28: case 29: case 30: case 31:
            break;
        default:
            return;
    }
    // Violence against ordinary people stirs the neighbourhood.
    const int bx = victim->m_Pos.m_X / 5, by = victim->m_Pos.m_Y / 5;
    if (const CMapCell* cell = g_pCity->GetCell(bx, by))
        for (int i = 0; i < 4; ++i)
            if (cell->m_OwnedTiles[i]) {
                RaiseAll(mayor, i, pct(4));
                RaiseAll(chief, i, pct(4));
            }
    // The radius counts blocks, so it reaches 11 by 11 of them, or 5 by 5 for an order with the
    // four-stages flag.
    const int r = (m_pTask && (m_pTask->m_Order.m_Flags & ORDER_FOUR_STAGES)) ? 2 : 5;
    for (int y = by - r; y <= by + r; ++y)
        for (int x = bx - r; x <= bx + r; ++x) {
            // The square can reach past the edge of the city, so the bounds are tested before the
            // block is fetched.
            CMapCell* cell = (x >= 0 && y >= 0 && x < g_pCity->GetBlocksWide() && y < g_pCity->GetBlocksHigh())
                                 ? g_pCity->GetCell(x, y) : nullptr;
            if (!cell) continue;
            for (int tx = 0; tx < 3; ++tx)
                for (int ty = 0; ty < 3; ++ty) {
                    CMapTile* t = cell->At(tx, ty);
                    if (!t || !IsBuildingKind(t->GetKind())) continue;
                    CEntity* runner = t->TileRunner();
                    if (!runner || runner->m_Kind != 15) continue;
                    // Runners of the gang's own premises react far more than others: at severity
                    // 50 they gain 24 favour against 4.
                    runner->AddFavour(g, static_cast<int16_t>(pct(t->TileOwner() == m_pBoss ? 48 : 8)));
                    // The tile counts are those of the runner's own block, not the victim's, so
                    // gangs there may be affected that hold nothing where the attack took place.
                    runner->AddHostilityToGangs(cell->m_OwnedTiles, static_cast<int16_t>(pct(8)));
                }
        }
}

// ---- place checks ----

int CGangster::CanWorkUnseen(const CMapPos& place) {
    const int g = GetGang();
    int knownTo[4] = {};
    for (int r = 0; r < 4; ++r) {
        // One recognised member is enough to give away the whole party to that gang.
        knownTo[r] = IsKnownToGang(r);
        for (CGangMember* f : m_Followers) knownTo[r] |= f->IsKnownToGang(r);
    }
    bool conflict = false;
    CMapTile* t = TileAt(place.m_X, place.m_Y);
    if (t) {
        CMapObject* o = nullptr;
        for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) {
            if (!o || (o->m_Kind != 28 && o->m_Kind != 29 && o->m_Kind != 31)) continue;
            auto* m = AsGangMember(o);
            const int r = m ? m->GetGang() : 15;
            // Knowledge must run both ways: the rival's gang knows somebody of the party, and he
            // himself is known to ours. His presence counts as a conflict when our boss's stance
            // towards his gang is above 1.
            if (!ValidGang(r) || r == g || !knownTo[r] || !m->IsKnownToGang(g)) continue;
            if (m_pBoss && m_pBoss->m_abStance[r] > 1) conflict = true;
        }
        if (auto* plot = PlotOf(t)) {
            // The check also leaves traces: the plot is flagged for the gang, and a runner of kind
            // 28 or 30 becomes known to it. This happens even when the answer is 0, and after the
            // loop, so a runner first recognised now can count from the next call on.
            plot->SetGangFlag(g);
            CEntity* runner = plot->GetRunner();
            if (runner && (runner->m_Kind == 28 || runner->m_Kind == 30))
                if (CGangMember* m = AsGangMember(runner)) m->SetKnownToGang(g);
        }
    }
    // Orders of class 2 and those with the unchecked flag go ahead despite a rival. The conflict
    // is cleared here, not skipped at the top, so the traces above are still made.
    if (m_pTask && (OrderTypeClass(m_pTask->m_Order.m_Type) == 2 || (m_pTask->m_Order.m_Flags & ORDER_UNCHECKED)))
        conflict = false;
    return conflict ? 0 : 1;
}

int CGangster::CanRecruitAt(const CMapPos& place, CPerson* person) {
    auto* b = BuildingOf(TileAt(place.m_X, place.m_Y));
    // The place just has to be a business of type 57 or 91; the hoods themselves are looked for on
    // the person's tile further down.
    if (!b || b->GetKind() != kTileBusiness || (b->GetBusinessType() != 57 && b->GetBusinessType() != 91)) return 0;
    if (!person) return 0;
    // The best intimidation in the party counts, not the sum as in ResolveIntimidation.
    int best = m_Skills[kIntimidation];
    for (CGangMember* f : m_Followers)
        if (CHood* h = AsHood(f)) best = std::max<int>(best, h->m_Skills[kIntimidation]);
    int theirGang = 15, s = 0;
    if (const CGangMember* m = AsGangMember(person)) {
        theirGang = m->GetGang();
        if (const CHood* h = AsHood(person)) s = h->m_Skills[kStealth] / 4;
    }
    // Beside a person of kind 30, or on a gang's base, the answer is at most 1, however high the
    // score.
    bool shielded = person->m_Kind == 30;
    CMapTile* own = TileAt(person->m_Pos.m_X, person->m_Pos.m_Y);
    if (IsGangBase(own)) shielded = true;
    int result = 0;
    if (!own) return 0;
    CMapObject* o = nullptr;
    for (int more = own->FirstObject(&o); more; more = own->NextObject(&o)) {
        if (!o || o->m_Kind != 29) continue;
        auto* h = AsGangMember(o);
        if (!h || h->GetGang() != 15) continue;
        // Dislike of the person's gang helps and dislike of ours hurts: net hostilities 120 and 40
        // give 10, and with best 50 and s 10 the score is 50, a strong win. Scores of 17 to 47 are
        // weak, and 16 or less does not count.
        const int f = (h->GetNetHostility(theirGang) - h->GetNetHostility(GetGang())) / 8 + best - s;
        if (f <= 16) continue;
        if (f >= 48 && !shielded) return 2;
        // A weak result does not end the loop, because a later hood on the tile may still be won
        // strongly.
        result = 1;
    }
    return result;
}
