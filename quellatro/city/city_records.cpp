// The city's small services to the rest of the game: the names of buildings that left the
// map, the hand-over of an arrested member's crime events, the leaders' names between the
// game set-up and the gangs, and the free-entrance test of the headquarters search.
#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "frontend/game_setup.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "people/gang_member.h"
#include "shell/session_trace.h"

namespace {

int32_t TileKey(int x, int y) { return static_cast<int32_t>(static_cast<uint32_t>(x) * 65536u + static_cast<uint32_t>(y)); }

// A text into a fixed field, cut so that its NUL always fits.
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text ? text : "");
}

COfficial* OfficialOf(city& c, int agency) {
    return agency == 0 ? static_cast<COfficial*>(c.m_pPoliceChief) : static_cast<COfficial*>(c.m_pFbiHead);
}

// The crime event's state: the low five bits of its status. State 7 keeps the other bits.
int EventState(const CCrimeEvent& e) { return e.GetStatus(); }
void SetEventState7(CCrimeEvent& e) { e.SetStatus(Verdict); }

// The gang the member counts as his: his gang code, or the gang he has just left when the
// leave-gang step has already cleared it.
uint8_t LostMemberGang(const CGangMember& m) {
    const uint8_t code = static_cast<uint8_t>(m.m_dwMemberFlags.m_nMemberGang);
    if (code != 15 || !m.m_pFormerBoss) return code;
    return m.m_pFormerBoss->m_GangNumber;
}

}  // namespace

// ---- building-name records ----

void city::RecordBuildingNames(int x, int y) {
    auto* r = new CBuildingNameRecord;
    if (auto* plot = PlotOf(GetTile(x, y))) {
        const EconomicsRef e = plot->GetEconomicsRecord();
        r->m_Texts[0] = e.legal ? e.legal->m_szName : e.illegal ? e.illegal->m_szName : std::string();
        for (int i = 0; i < 5; ++i)
            if (const char* n = plot->GetName(i)) r->m_Texts[i + 1] = n;
    }
    r->m_Key = TileKey(x, y);
    for (auto it = m_BuildingNames.begin(); it != m_BuildingNames.end(); ++it)
        if ((*it)->m_Key == r->m_Key) {
            delete *it;
            m_BuildingNames.erase(it);
            break;
        }
    m_BuildingNames.push_back(r);
}

void city::PruneBuildingNames() {
    if (m_BuildingNames.empty()) return;
    CBitGrid referred(m_TilesWide, m_TilesHigh);
    auto mark = [&](const CCrimeEvent* e) {
        if (e) referred.SetBit(e->m_Pos.m_X, e->m_Pos.m_Y);
    };
    for (const CWeeklyCase* c : m_WeeklyCases.m_Cases) mark(c->GetCrimeEvent());
    for (int agency = 0; agency < 2; ++agency)
        if (COfficial* o = OfficialOf(*this, agency))
            for (CCrimeEvent* e : o->m_CrimeEvents) mark(e);
    std::vector<CBuildingNameRecord*> kept;
    for (CBuildingNameRecord* r : m_BuildingNames) {
        const uint32_t key = static_cast<uint32_t>(r->m_Key);
        if (referred.TestBit(static_cast<int>(key >> 16), static_cast<int>(key & 0xFFFF))) kept.push_back(r);
        else delete r;
    }
    m_BuildingNames.swap(kept);
}

const char* city::GetRecordedTypeName(int x, int y) const {
    for (const CBuildingNameRecord* r : m_BuildingNames)
        if (r->m_Key == TileKey(x, y)) return r->m_Texts[0].c_str();
    return nullptr;
}

const char* city::GetRecordedName(int x, int y, int index) const {
    if (index < 0 || index > 4) return nullptr;
    for (const CBuildingNameRecord* r : m_BuildingNames)
        if (r->m_Key == TileKey(x, y)) return r->m_Texts[index + 1].c_str();
    return nullptr;
}

// ---- the hand-over of an arrested member's crime events ----

void city::OnGangMemberLost(CGangMember* member) {
    if (!member || !member->m_dwMemberFlags.m_bHeld) return;
    const uint8_t gang = LostMemberGang(*member);
    CCrimeEvent* handedOn = nullptr;
    for (int agency = 0; agency < 2; ++agency) {
        COfficial* official = OfficialOf(*this, agency);
        if (!official) continue;
        // The walk takes a snapshot: a handed-on event is appended to the list being walked.
        std::vector<CCrimeEvent*> events;
        for (CCrimeEvent* e : official->m_CrimeEvents) events.push_back(e);
        for (CCrimeEvent* e : events) {
            CGangMember* perpetrators[CCrimeEvent::kMaxPerps] = {};
            const int n = e->m_PerpCount;
            for (int i = 0; i < n; ++i) perpetrators[i] = e->GetPerp(i);
            for (int i = 0; i < n; ++i) {
                CGangMember* p = perpetrators[i];
                if (!p) continue;
                if (handedOn || p->m_Id != member->m_Id) {
                    if (LostMemberGang(*p) == gang) p->m_dwMemberFlags.m_bWanted = 1;
                    continue;
                }
                e->RemovePerpetrator(p);
                const int state = EventState(*e);
                if (state >= 1 && state <= 4) {
                    CCrimeEvent* copy = official->CreateCrimeEvent(e->m_Kind);
                    // The copy keeps the id it was created with: two events under one id would
                    // leave the new case following the old event.
                    const int32_t id = copy->m_Id;
                    copy->CopyFrom(*e);
                    copy->m_Id = id;
                    copy->m_pJudge = nullptr;
                    copy->m_pAttorney = nullptr;
                    copy->m_pInvestigator = nullptr;
                    SetEventState7(*copy);
                    copy->AddPerpetrator(member);
                    CWeeklyCase* c = m_WeeklyCases.AddForCrimeEvent(copy);
                    c->m_State = 3;
                    c->m_Countdown = 1;
                    c->m_Outcome = 2;
                    handedOn = copy;
                } else if (state == 5) {
                    if (CWeeklyCase* c = m_WeeklyCases.FindById(e->m_Id)) {
                        c->m_State = 3;
                        c->m_Countdown = 1;
                        c->m_Outcome = 2;
                        SetEventState7(*e);
                        handedOn = e;
                    }
                }
            }
        }
    }
    if (!handedOn) return;
    for (int i = 0; i < handedOn->m_PerpCount; ++i) {
        CGangMember* m = handedOn->GetPerp(i);
        if (!m || LostMemberGang(*m) == 15) continue;
        m->m_dwMemberFlags.m_bHeld = 0;
        const uint32_t code = m->m_dwMemberFlags.m_nMemberGang;
        if (CGangLeader* boss = m->m_pBoss ? m->m_pBoss : m->m_pFormerBoss) boss->RemoveMember(m);
        m->m_dwMemberFlags.m_nMemberGang = code;
        // The hire pool owned him; the handed-on case holds him now, as a sentence holds a
        // convicted member, and frees him when it closes (nobody else would).
        if (m_HirePool.Remove(m)) m_Prisoners.AddUnique(m);
    }
}

// ---- leaders' names ----

void city::SetGangLeaderNames(const GameSetup& setup) {
    SessionTrace("city::SetGangLeaderNames");
    for (int g = 0; g < 4; ++g)
        if (m_Gangs[g]) CopySetupToLeader(m_Gangs[g], setup.m_Players[g]);
}

int city::CopySetupToLeader(CGangLeader* leader, const PlayerSetup& entry) {
    if (!leader || !entry.m_FirstName[0]) return 0;
    CopyField(leader->m_szFirstName, entry.m_FirstName);
    CopyField(leader->m_szNickname, entry.m_NickName);
    CopyField(leader->m_szSurname, entry.m_SecondName);
    std::snprintf(leader->m_szShortName, sizeof leader->m_szShortName, "%c. %s", entry.m_FirstName[0],
                  leader->m_szSurname);
    leader->m_FlagWord =
        (leader->m_FlagWord & ~0x1Fu) | (entry.m_Details.m_Flags & 1u) | ((entry.m_Details.m_EthnicGroup & 15u) << 1);
    leader->m_FirstName = leader->m_Surname = leader->m_bNickname = 0;
    leader->m_Status = (leader->m_Status & ~0x7FFFu) | (entry.m_Details.m_Face & 0x7FFFu);
    return 1;
}

void city::CopyLeaderToSetup(CGangLeader* leader, PlayerSetup& entry) {
    if (!leader) return;
    CopyField(entry.m_FirstName, leader->GetFirstName());
    CopyField(entry.m_NickName, leader->GetNickname());
    CopyField(entry.m_SecondName, leader->GetSurname());
    entry.m_Colour = static_cast<uint8_t>(leader->GetColour());
    CPersonDetails& d = entry.m_Details;
    d.m_Flags = static_cast<uint8_t>((d.m_Flags & 0x80u) + leader->GetSex());
    d.m_EthnicGroup = static_cast<uint8_t>(leader->GetEthnicGroup());
    // The three name-table indexes follow the two header bytes.
    d.m_Spare[0] = leader->m_FirstName;
    d.m_Spare[1] = leader->m_Surname;
    d.m_Spare[2] = leader->m_bNickname;
    d.m_Face = (d.m_Face & ~0x7FFFu) | (leader->m_Status & 0x7FFFu);
}

// ---- the headquarters search's test ----

int city::IsEntranceTileFree(int x, int y, int* outX, int* outY, const CBitGrid* used) {
    if (used && used->TestBit(x, y)) return 1;
    CMapTile* t = GetTile(x, y);
    if (!t) return 1;
    const int kind = t->GetKind();
    if (kind != kTileBusiness && kind != kTileCivilian) return 1;
    int ex = x, ey = y;
    GetEntrancePosition(ex, ey);
    if (ex != x || ey != y) return 1;
    if (outX) *outX = x;
    if (outY) *outY = y;
    return 0;
}
