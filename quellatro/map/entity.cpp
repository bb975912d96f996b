// Entity root class: relations to the gangs, random set-up, targets, reactions, death and
// the save-game record; the moving entity with its task.
#include "map/entity.h"

#include <cstring>

#include "city/city.h"
#include "city/linked_object.h"
#include "foundation/in_order.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "screens/face_set.h"
#include "shell/game_constants.h"
#include "shell/sound_manager.h"

using namespace mapio;

namespace {

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// A zero modulus from a damaged constants table gives 0 instead of a division fault.
int Mod(int r, int n) { return n > 0 ? r % n : 0; }

// The bitmap has one bit per 5 by 5 block of tiles, so tile (13, 4) tests bit (2, 0). Negative
// coordinates are refused first because -3 / 5 is 0 in C++, which would place a position off the
// map in the first block. g is used as an index without a check, so the caller must pass 0 to 3.
bool InGangTerritory(const CMapPos& p, int g) {
    if (!g_pCity || p.m_X < 0 || p.m_Y < 0) return false;
    CGangLeader* l = g_pCity->m_Gangs[g];
    return l && l->m_Territory.TestBit(p.m_X / 5, p.m_Y / 5);
}

CMapTile* TileAt(int x, int y) { return g_pCity ? g_pCity->GetTile(x, y) : nullptr; }

// A leader answers with its own number, a gang member with that of its boss. The -1 for a member
// without a boss, or for anybody else, differs from an owner numbered 0 to 3, so React takes such
// a source for an outsider.
int BossGang(CEntity* e) {
    if (CGangLeader* l = AsGangLeader(e)) return l->m_GangNumber;
    if (CGangMember* m = AsGangMember(e)) return m->m_pBoss ? m->m_pBoss->m_GangNumber : -1;
    return -1;
}

void TellUnwatched(CEntity* target, int g) {
    if (CPerson* p = AsPerson(target)) p->OnSpottedByGang(g);
}

// Set by the crime events on an entity they name as a witness.
constexpr uint32_t kCrimeWitnessFlag = 1u << 15;

// The case that names the entity as a witness: the police chief's, then the FBI head's.
const CCrimeEvent* WitnessedCase(CEntity* e) {
    // A null result is normal: no city, an entity that is no CPerson, or no case naming it.
    // GetWitnessWeight then falls back to its plain formula.
    const CPerson* p = AsPerson(e);
    if (!g_pCity || !p) return nullptr;
    if (g_pCity->m_pPoliceChief)
        if (const CCrimeEvent* c = g_pCity->m_pPoliceChief->FindCrimeEventByWitness(p)) return c;
    return g_pCity->m_pFbiHead ? g_pCity->m_pFbiHead->FindCrimeEventByWitness(p) : nullptr;
}

}  // namespace

// The names are freed before anything else is reset. Only the low 16 bits of m_Face are cleared,
// so 0xABCD1234 becomes 0xABCD0000.
void CPersonDetails::Reset() {
    FreeStrings();
    m_Flags = 0;
    m_EthnicGroup = 0;
    std::memset(m_Spare, 0, sizeof m_Spare);
    m_Kind = 3;
    m_Face &= ~0xFFFFu;
    m_Id = 0;
}

// Setting the pointers to null lets this run again on the same record, as happens when Reset is
// followed by the destructor. The names must come from new[], to match the delete[] here.
void CPersonDetails::FreeStrings() {
    for (char*& p : m_pNames) {
        delete[] p;
        p = nullptr;
    }
}

CEntity::CEntity() { m_Kind = 15; }
CEntity::~CEntity() = default;

// The hostility and favour setters end here so that the cell around the home follows the change;
// home tile (13, 7) lies in cell (2, 1). Kind 15 is what the CEntity constructor sets, and an
// entity of another kind leaves the cell alone.
void CEntity::HomeCellUpdate() {
    if (m_Kind != 15 || !g_pCity) return;
    if (CMapCell* c = g_pCity->GetCell(m_HomeX / 5, m_HomeY / 5)) c->AverageInnerTiles();
}

void CEntity::SetHostility(int g, int value) {
    if (!Valid(g)) return;
    m_Hostility[g] = static_cast<uint8_t>(value);
    HomeCellUpdate();
}

// The sum is formed as an int and clamped before it is stored: 250 + 10 gives 255, and 5 - 10
// gives 0. Stored unclamped, the first would wrap round to 4.
void CEntity::AddHostility(int g, int16_t delta) {
    if (!Valid(g)) return;
    m_Hostility[g] = static_cast<uint8_t>(Clamp255(m_Hostility[g] + delta));
    HomeCellUpdate();
}

void CEntity::SetFavour(int g, int value) {
    if (!Valid(g)) return;
    m_Favour[g] = static_cast<uint8_t>(Clamp255(value));
    HomeCellUpdate();
}

void CEntity::AddFavour(int g, int16_t delta) {
    if (!Valid(g)) return;
    m_Favour[g] = static_cast<uint8_t>(Clamp255(m_Favour[g] + delta));
    HomeCellUpdate();
}

void CEntity::SetAttitude(int g, int value) {
    if (Valid(g)) m_Attitude[g] = static_cast<uint8_t>(Clamp255(value));
}

void CEntity::AddHostilityToGangs(const uint8_t flags[4], int16_t delta) {
    for (int g = 0; g < 4; ++g)
        if (flags[g]) AddHostility(g, delta);
}

// Maps the difference of the two bytes onto 0 to 255 with 128 as the balance point: hostility 255
// and favour 0 give 255, the reverse gives 0, equal values give 128. An invalid gang also reads as
// balanced.
int CEntity::GetNetHostility(int g) const {
    if (!Valid(g)) return 128;
    return (m_Hostility[g] - m_Favour[g] + 256) / 2;
}

// Standing outside the gang's territory adds 20. With hostility 60, favour 40 and a constant of
// 100, the goal is 120 inside the territory and 140 outside it.
int CEntity::GetAttitudeGoal(int g) {
    if (!Valid(g)) return 0;
    int sum = m_Hostility[g] - m_Favour[g] + (GameConstant(64) & 0xFF) + (InGangTerritory(m_Pos, g) ? 0 : 20);
    return static_cast<uint8_t>(sum);
}

// Attitude covers a quarter of the distance to its goal per call: from 100 towards 120 it moves to
// 105. Integer division drops the remainder, so a gap of 3 or less no longer moves it.
void CEntity::UpdateAttitudes() {
    for (int g = 0; g < 4; ++g) {
        int goal = static_cast<uint8_t>(GetAttitudeGoal(g));
        int a = m_Attitude[g];
        m_Attitude[g] = static_cast<uint8_t>(Clamp255(a + (goal - a) / 4));
    }
}

// Gang marks take one bit per gang in bits 16 to 19 of the status word, and the reported gangs use
// bits 20 to 23 in the same way. Several gangs can be set at once.
void CEntity::SetGangMark(int g) {
    if (Valid(g)) m_Status |= 1u << (16 + g);
}
void CEntity::ClearGangMark(int g) {
    if (Valid(g)) m_Status &= ~(1u << (16 + g));
}
int CEntity::HasGangMark(int g) { return Valid(g) ? ((m_Status >> (16 + g)) & 1) : 0; }

void CEntity::SetReportedGang(int g) {
    if (Valid(g)) m_Status |= 1u << (20 + g);
}
int CEntity::HasReportedGang(int g) const { return Valid(g) ? ((m_Status >> (20 + g)) & 1) : 0; }

// Bits 24 to 26 hold the gang number plus one, so that 0 can mean no gang: gang 2 is stored as 3.
// There is room for a single gang, and a later call replaces the earlier one.
void CEntity::SetWitnessAgainst(int g) {
    if (Valid(g)) m_Status = (m_Status & ~(7u << 24)) | (static_cast<uint32_t>(g + 1) << 24);
}
int CEntity::IsWitnessAgainst(int g) const { return Valid(g) && ((m_Status >> 24) & 7) == static_cast<uint32_t>(g + 1); }
void CEntity::ClearWitness() { m_Status &= ~(7u << 24); }

void CEntity::Initialise() {
    CMapObject::Initialise();
    // A random starting phase spreads the periodic work in Tick, so that entities created together
    // don't all do it on the same tick.
    m_TickPhase = static_cast<uint8_t>(GameRandom() % 256);
    for (int g = 0; g < 4; ++g) {
        // The order of these three steps matters: favour is built on the hostility just rolled,
        // and the attitude goal reads both. With hostility 50, constant 12 at 10 and constant 11
        // at 20, favour lands between 60 and 79.
        SetHostility(g, GameConstant(38) + Mod(GameRandom(), GameConstant(37)));
        SetFavour(g, m_Hostility[g] + Mod(GameRandom(), GameConstant(11)) + GameConstant(12));
        m_Attitude[g] = static_cast<uint8_t>(Clamp255(GetAttitudeGoal(g)));
    }
    if (g_pCity) m_Id = g_pCity->m_NextObjectId++;
    uint32_t sex = (GameRandom() % 2 == 0) ? 1u : 0u;
    // Repeated entries act as weights: groups 2 and 4 have three chances in 29, group 1 has one,
    // and the others listed have two.
    static const uint8_t kGroups[29] = {0, 0, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 2,
                                        2, 2, 7, 7, 6, 6, 5, 5, 4, 4, 4, 3, 3, 1};
    uint32_t group = kGroups[GameRandom() % 29];
    m_FlagWord = (m_FlagWord & ~0x1Fu) | sex | (group << 1);
    // Group and sex must be settled by now, because the names are picked for them, and
    // GetFirstName and GetSurname pass the same two values when looking the names up.
    if (g_pCity) g_pCity->m_Names.PickName(m_FirstName, m_Surname, static_cast<int>(group), static_cast<int>(sex));
    uint32_t head = 0, hair = 0, eyes = 0, nose = 0, mouth = 0;
    // The heads open to the group and sex, and each head's option counts, come from the
    // portrait set; without a head to choose from there is nothing to draw.
    const CHeadGroup* heads = g_pFaceSet ? g_pFaceSet->GetHeadGroup(static_cast<int>(group)) : nullptr;
    if (heads && !heads->m_Heads[sex].empty()) {
        const std::vector<int32_t>& list = heads->m_Heads[sex];
        head = static_cast<uint32_t>(list[static_cast<size_t>(GameRandom()) % list.size()]) & 63u;
        // The features are rolled against the option counts of the chosen head, so the head has to
        // come first. A layer without options gives 0 through Mod.
        if (const CHeadEntry* h = g_pFaceSet->GetHead(static_cast<int>(head))) {
            hair = static_cast<uint32_t>(Mod(GameRandom(), h->OptionCount(kLayerHair)));
            eyes = static_cast<uint32_t>(Mod(GameRandom(), h->OptionCount(kLayerEyes)));
            nose = static_cast<uint32_t>(Mod(GameRandom(), h->OptionCount(kLayerNose)));
            mouth = static_cast<uint32_t>(Mod(GameRandom(), h->OptionCount(kLayerMouth)));
        }
    }
    m_Status &= ~0x000FFFFFu;  // face (bits 0-14), crime-witness flag (15) and gang marks (16-19)
    // Packs the face into bits 0 to 14. Head 5, hair 2, eyes 3, nose 1 and mouth 4 give 5 + 128 +
    // 768 + 2048 + 16384 = 19333. The masks keep a large value from spilling into the next field.
    m_Status |= head | ((hair & 3) << 6) | ((eyes & 7) << 8) | ((nose & 1) << 11) | ((mouth & 7) << 12);
}

void CEntity::Tick() {
    ++m_TickPhase;
    // True on every 64th tick. The phase byte wraps at 256, a multiple of 64, so the interval
    // stays even across the wrap. An event posted in between waits until then.
    if ((m_TickPhase & 63) == 0) {
        PruneTargets();
        ProcessPendingEvent();
    }
}

int CEntity::IsTarget(const CEntity* e) {
    for (int i = 0; i < GetTargetCount(); ++i)
        if (m_Targets[i] == e) return 1;
    return 0;
}

// Near means the square of 7 by 7 tiles centred on this entity; offsets within a tile don't count.
// Null, or an entity that isn't alive, is never near.
int CEntity::IsNear(const CEntity* e) {
    if (!e || e->GetStatus() != kAlive) return 0;
    int dx = e->m_Pos.m_X - m_Pos.m_X, dy = e->m_Pos.m_Y - m_Pos.m_Y;
    return dx >= -3 && dx <= 3 && dy >= -3 && dy <= 3;
}

// The order of the remaining targets is kept. With tell set, the target is informed before its
// slot is overwritten, while its gang number can still be read.
void CEntity::RemoveTarget(int i, bool tell) {
    int n = GetTargetCount();
    if (i < 0 || i >= n) return;
    if (tell && m_Targets[i]) TellUnwatched(m_Targets[i], GetTargetGang(i));
    // Each two-bit gang number has to move along with its pointer. For gangs 0, 1, 2 the byte is
    // 36; removing slot 0 shifts it to 1, 2 and leaves 9 once the last slot is cleared.
    for (int j = i; j < n - 1; ++j) {
        m_Targets[j] = m_Targets[j + 1];
        uint8_t bits = static_cast<uint8_t>((m_TargetGangs >> (2 * (j + 1))) & 3);
        m_TargetGangs = static_cast<uint8_t>((m_TargetGangs & ~(3u << (2 * j))) | (bits << (2 * j)));
    }
    m_Targets[n - 1] = nullptr;
    m_TargetGangs = static_cast<uint8_t>(m_TargetGangs & ~(3u << (2 * (n - 1))));
    SetTargetCount(n - 1);
}

void CEntity::PruneTargets() {
    int i = 0;
    while (i < GetTargetCount()) {
        CEntity* t = m_Targets[i];
        // The index stays put after a removal, because the next target has just moved into this
        // slot.
        if (!t || t->GetStatus() != kAlive || !IsNear(t)) RemoveTarget(i, true);
        else ++i;
    }
}

void CEntity::ResolveReferences() {
    int i = 0;
    while (i < GetTargetCount()) {
        CEntity* t = m_Targets[i];
        // A target that is no longer alive may have been superseded by another object with the
        // same id. The pointer moves to that object if it is alive; otherwise the target is
        // dropped without being told.
        if (t && t->GetStatus() != kAlive) {
            CEntity* r = g_pCity ? dynamic_cast<CEntity*>(g_pCity->FindObjectById(t->m_Id)) : nullptr;
            if (r == t) r = nullptr;
            if (!r || r->GetStatus() != kAlive) {
                RemoveTarget(i, false);
                continue;
            }
            m_Targets[i] = r;
        }
        ++i;
    }
    if (m_pPendingSource && m_pPendingSource->GetStatus() != kAlive) {
        m_PendingCode = 0;
        int32_t id = m_pPendingSource->m_Id;
        CEntity* r = g_pCity ? dynamic_cast<CEntity*>(g_pCity->FindObjectById(id)) : nullptr;
        m_pPendingSource = (r && r != m_pPendingSource) ? r : nullptr;
    }
}

// The watch list and the pending event are dropped without telling the targets. Old pointers may
// remain in m_Targets, but a count of 0 keeps them from being read.
void CEntity::NewWeek() {
    m_TargetGangs = 0;
    m_pPendingSource = nullptr;
    SetTargetCount(0);
    UpdateAttitudes();
}

void CEntity::ProcessPendingEvent() {
    if (!m_pPendingSource) return;
    React(m_pPendingSource, m_PendingCode);
    m_pPendingSource = nullptr;
}

// There is one slot and no queue, so a newer event replaces one that ProcessPendingEvent hasn't
// handled yet. An entity ignores its own events, and one that isn't alive takes none.
void CEntity::PostEvent(CEntity* source, uint8_t code) {
    if (source == this || GetStatus() != kAlive) return;
    m_pPendingSource = source;
    m_PendingCode = code;
}

void CEntity::React(CEntity* source, uint8_t code) {
    if (source == this || !source || !g_pCity) return;
    CMapTile* home = TileAt(m_HomeX, m_HomeY);
    CGangLeader* owner = nullptr;
    // Only a business or civilian home can supply an owner. Without one, both codes below end
    // without a new target or a message.
    if (home && (home->GetKind() == kTileBusiness || home->GetKind() == kTileCivilian)) owner = home->TileOwner();
    if (code == 9) {
        uint8_t k = source->m_Kind;
        // Three is the limit because the target count has two bits: storing a fourth would wrap it
        // to 0.
        if ((k != 28 && k != 29 && k != 31) || GetTargetCount() >= 3) return;
        CHood* m = AsHood(source);
        int stealth = m ? m->m_Skills[kStealth] : 0;
        // Stealth is compared with a roll of 0 to 255. At 64 the source goes unnoticed in 65 of
        // 256 cases, at 255 in all of them.
        if (GameRandom() % 256 <= stealth) return;
        int og = owner ? owner->m_GangNumber : -1;
        bool onHome = source->m_Pos.m_X == m_HomeX && source->m_Pos.m_Y == m_HomeY;
        if (onHome && owner && BossGang(source) != og) g_pCity->m_MessageLogs[og & 3]->AddSightingMessage(this, source);
        if (IsTarget(source)) return;
        if (!owner || BossGang(source) == og) return;
        int i = GetTargetCount();
        m_Targets[i] = source;
        // Files the owner's gang in the two bits of the new slot: gang 2 in slot 1 sets bits 2 and
        // 3 to binary 10, which is 8. RemoveTarget and Die read it back to tell the target which
        // gang was watching.
        m_TargetGangs = static_cast<uint8_t>((m_TargetGangs & ~(3u << (2 * i))) | ((og & 3u) << (2 * i)));
        SetTargetCount(i + 1);
        if (CPerson* p = AsPerson(source)) {
            p->SetSeenByGang(og & 3);
        }
        if (GameRandom() % 7 == 0 && m) m->SetKnownToGang(og);
        g_pCity->m_MessageLogs[og & 3]->AddSightingMessage(this, source);
    } else if (code == 22) {
        if (!owner) return;
        CMessageLog& log = *g_pCity->m_MessageLogs[owner->m_GangNumber & 3];
        if (source->m_Kind == 18) log.AddPoliceRaidMessage(this);
        else log.AddFbiRaidMessage(this);
    }
}

// Without a matching case the weight runs from constant 93, at net hostility 0, to constants 93
// plus 94, at 255. In a case, evidence and net hostility count equally: 255 for both adds the
// whole of constant 92 to constant 91.
int32_t CEntity::GetWitnessWeight(int g) {
    const int net = GetNetHostility(g);
    // A witness in a case against the gang weighs by the case; the police chief's cases first.
    if (m_Status & kCrimeWitnessFlag)
        if (const CCrimeEvent* e = WitnessedCase(this); e && e->HasPerpetratorOfGang(g))
            return GameConstant(91) + (e->m_Evidence + net) * GameConstant(92) / 510;
    return GameConstant(93) + net * GameConstant(94) / 255;
}

const char* CEntity::GetFirstName() {
    return g_pCity ? g_pCity->m_Names.GetName(m_FirstName, GetEthnicGroup(), 1, GetSex()) : "";
}

const char* CEntity::GetSurname() {
    return g_pCity ? g_pCity->m_Names.GetName(m_Surname, GetEthnicGroup(), 2, GetSex()) : "";
}

void CEntity::Die() {
    if (g_pCity) {
        // The sound position is in units of 96 to a tile: tile 2 with sub-position 48 gives 240.
        int x = m_Pos.m_X * 96 + m_Pos.m_SubX, y = m_Pos.m_Y * 96 + m_Pos.m_SubY;
        if (g_pSoundManager) g_pSoundManager->PlayCue(x, y, GetSex() ? 5 : 4);
    }
    CMapTile* home = TileAt(m_HomeX, m_HomeY);
    if (home && (home->GetKind() == kTileBusiness || home->GetKind() == kTileCivilian))
        home->SetMark(static_cast<uint8_t>(home->GetMark() | 2));
    // The targets are told while the list is still intact. Emptying it afterwards keeps
    // RemoveFromWorld, called at the end, from telling them a second time.
    for (int i = 0; i < GetTargetCount(); ++i)
        if (m_Targets[i]) TellUnwatched(m_Targets[i], GetTargetGang(i));
    SetTargetCount(0);
    m_TargetGangs = 0;
    SetStatus(kDead);
    RemoveFromWorld();
}

// Drops the links that the home tile and the city's owner list hold to this entity before the base
// class removes it. The tile's runner is released only if it is this very entity.
void CEntity::RemoveFromWorld() {
    if (m_Kind == 15) {
        for (int i = 0; i < GetTargetCount(); ++i)
            if (m_Targets[i]) TellUnwatched(m_Targets[i], GetTargetGang(i));
        m_TargetGangs = 0;
    }
    SetTargetCount(0);
    if (g_pCity && g_pCity->m_ppCells) {
        CMapTile* home = TileAt(m_HomeX, m_HomeY);
        if (home && home->GetKind() >= 1 && home->GetKind() <= 11 && home->TileRunner() == this)
            home->ReleaseRunner(this);
    }
    if (g_pCity) g_pCity->m_Owners.Remove(this);
    SetStatus(kDeleted);
    CMapObject::RemoveFromWorld();
}

// Load must read the fields in this same order and width. A braced list is evaluated from left to
// right, unlike function arguments, which is what fixes the order of the writes inside AllInOrder.
int CEntity::Save(CBuffer& s) {
    int ok = CMapObject::Save(s);
    ok &= PutU8(s, m_TickPhase);
    ok &= AllInOrder({s.Write(m_Hostility, 4), s.Write(m_Favour, 4), s.Write(m_Attitude, 4)});
    ok &= AllInOrder(
        {PutU8(s, m_FirstName), PutU8(s, m_Surname), PutI32(s, m_Id), PutU8(s, m_HomeX), PutU8(s, m_HomeY)});
    auto bits = [this](int lo, int n) { return static_cast<uint8_t>((m_Status >> lo) & ((1u << n) - 1)); };
    ok &= AllInOrder({PutU8(s, bits(0, 6)), PutU8(s, bits(6, 2)), PutU8(s, bits(8, 3)), PutU8(s, bits(11, 1)),
                      PutU8(s, bits(12, 3)), PutU8(s, bits(15, 1)), PutU8(s, bits(24, 3)),
                      PutU8(s, bits(16, 4)), PutU8(s, bits(20, 4)), PutU8(s, bits(30, 2))});
    ok &= AllInOrder({PutU8(s, static_cast<uint8_t>((m_FlagWord >> 7) & 1)),
                      PutU8(s, static_cast<uint8_t>(m_FlagWord & 1)),
                      PutU8(s, static_cast<uint8_t>((m_FlagWord >> 1) & 15))});
    ok &= AllInOrder({PutU8(s, m_PendingCode), PutU8(s, bits(27, 3))});
    return ok;
}

int CEntity::Load(CBuffer& s) {
    int ok = CMapObject::Load(s);
    ok &= GetU8(s, m_TickPhase);
    ok &= AllInOrder({s.Read(m_Hostility, 4), s.Read(m_Favour, 4), s.Read(m_Attitude, 4)});
    ok &= AllInOrder(
        {GetU8(s, m_FirstName), GetU8(s, m_Surname), GetI32(s, m_Id.Ref()), GetU8(s, m_HomeX), GetU8(s, m_HomeY)});
    CLoadedIds::Note(m_Id);
    auto put = [this](uint8_t v, int lo, int n) {
        uint32_t mask = ((1u << n) - 1) << lo;
        m_Status = (m_Status & ~mask) | ((static_cast<uint32_t>(v) << lo) & mask);
    };
    // Start bit and width of the status word fields, in the order Save writes them. The status
    // itself, bits 27 to 29, is absent because it comes last in the record.
    static const int kGroups[10][2] = {{0, 6}, {6, 2}, {8, 3}, {11, 1}, {12, 3}, {15, 1}, {24, 3}, {16, 4}, {20, 4}, {30, 2}};
    for (const auto& g : kGroups) {
        uint8_t v = 0;
        ok &= GetU8(s, v);
        put(v, g[0], g[1]);
    }
    uint8_t f7 = 0, f0 = 0, f14 = 0, st = 0;
    ok &= AllInOrder({GetU8(s, f7), GetU8(s, f0), GetU8(s, f14), GetU8(s, m_PendingCode), GetU8(s, st)});
    // The mask 0x9F covers bits 0 to 4 and 7. Bits 5 and 6 hold the target count, which LoadRefs
    // sets.
    m_FlagWord = (m_FlagWord & ~0x9Fu) | ((f7 & 1u) << 7) | (f0 & 1u) | ((f14 & 15u) << 1);
    put(st, 27, 3);
    return ok;
}

int CEntity::SaveRefs(CBuffer& s) {
    int ok;
    if (m_pPendingSource && IsAlive())
        ok = AllInOrder({PutU32(s, 1), PutI32(s, m_pPendingSource->m_Id)});
    else ok = PutU32(s, 0);
    // Pruning comes before the count is written, so the number on record matches the ids that
    // follow. Saving can therefore shorten the live watch list.
    if (IsAlive()) PruneTargets();
    else SetTargetCount(0);
    int n = GetTargetCount();
    ok &= PutU8(s, static_cast<uint8_t>(n));
    for (int i = 0; i < n; ++i) ok &= PutI32(s, m_Targets[i] ? m_Targets[i]->m_Id : -1);
    return ok;
}

int CEntity::LoadRefs(CBuffer& s) {
    uint32_t present = 0;
    int ok = GetU32(s, present);
    m_pPendingSource = nullptr;
    if (ok && present) {
        int32_t id = 0;
        // A source or target is an entity: anything else is damage.
        ok = GetI32(s, id) && FindLinked(id, m_pPendingSource);
    }
    uint8_t n = 0;
    ok &= GetU8(s, n);
    // At most three targets are ever in use; a larger count is a damaged record.
    if (n > 3) {
        SetTargetCount(0);
        return 0;
    }
    for (int i = 0; i < 4; ++i) m_Targets[i] = nullptr;
    for (int i = 0; i < n && ok; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id) && FindLinked(id, m_Targets[i]);
    }
    // After a failed read the count becomes 0, so a partly filled list is never used.
    SetTargetCount(ok ? n : 0);
    return ok;
}

void CEntity::ApplyDetails(const CPersonDetails& d, uint8_t homeX, uint8_t homeY) {
    m_Id = d.m_Id;
    m_FlagWord = (m_FlagWord & ~0x1Fu) | (d.m_Flags & 1u) | ((d.m_EthnicGroup & 15u) << 1);
    // Replaces the 15 face bits alone; marks, witness field, status and purge counter stay as they
    // were.
    m_Status = (m_Status & ~0x7FFFu) | (d.m_Face & 0x7FFFu);
    m_Kind = static_cast<uint8_t>(d.m_Kind);
    m_HomeX = homeX;
    m_HomeY = homeY;
}

CEntity& CEntity::Assign(const CEntity& o) {
    CMapObject::Assign(o);
    m_FirstName = o.m_FirstName;
    m_Surname = o.m_Surname;
    std::memcpy(m_Hostility, o.m_Hostility, 4);
    std::memcpy(m_Favour, o.m_Favour, 4);
    std::memcpy(m_Attitude, o.m_Attitude, 4);
    m_FlagWord = (m_FlagWord & ~0x1Fu) | (o.m_FlagWord & 0x1Fu);
    m_HomeX = o.m_HomeX;
    m_HomeY = o.m_HomeY;
    // Takes over everything but the purge counter in the top two bits, which stays this object's
    // own.
    m_Status = (m_Status & 0xC0000000u) | (o.m_Status & 0x3FFFFFFFu);
    m_Id = o.m_Id;
    m_pPendingSource = o.m_pPendingSource;
    m_PendingCode = o.m_PendingCode;
    int n = o.GetTargetCount();
    for (int i = 0; i < 4; ++i) m_Targets[i] = i < n ? o.m_Targets[i] : nullptr;
    SetTargetCount(n);
    m_TickPhase = o.m_TickPhase;
    m_Kind = 15;
    return *this;
}

CMobileEntity::CMobileEntity() { m_pNext = nullptr; }

// The tile must let go of the object before its memory is freed, or it would keep a dangling
// pointer. The cell array is checked first, since the tiles can't be reached without it.
CMobileEntity::~CMobileEntity() {
    delete m_pTask;
    m_pTask = nullptr;
    if (g_pCity && g_pCity->m_ppCells)
        if (CMapTile* t = g_pCity->GetTile(m_Pos.m_X, m_Pos.m_Y)) t->RemoveObject(this);
}

void CMobileEntity::Initialise() {
    CEntity::Initialise();
    if (!m_pTask) m_pTask = new CTask;
}

// The flag for the task goes out ahead of the task's own data, so that Load knows whether to
// create one.
int CMobileEntity::Save(CBuffer& s) {
    int ok = AllInOrder(
        {CEntity::Save(s), PutU8(s, m_AnimRow), PutU8(s, m_AnimEntry), PutU32(s, m_pTask ? 1u : 0u)});
    if (m_pTask) ok &= m_pTask->Save(s);
    return ok;
}

int CMobileEntity::Load(CBuffer& s) {
    uint32_t present = 0;
    int ok = AllInOrder({CEntity::Load(s), GetU8(s, m_AnimRow), GetU8(s, m_AnimEntry), GetU32(s, present)});
    // A task from before the load is discarded even if the record has none, so the object ends up
    // matching the record.
    delete m_pTask;
    m_pTask = nullptr;
    if (present) {
        m_pTask = new CTask;
        ok &= m_pTask->Load(s);
    }
    return ok;
}

// No flag is written for the task here. LoadRefs relies on Load having created a task exactly when
// one was saved; otherwise the reads that follow would be out of step.
int CMobileEntity::SaveRefs(CBuffer& s) {
    int ok = CEntity::SaveRefs(s);
    if (m_pTask) ok &= m_pTask->SaveRefs(s);
    return ok;
}

int CMobileEntity::LoadRefs(CBuffer& s) {
    int ok = CEntity::LoadRefs(s);
    if (m_pTask) ok &= m_pTask->LoadRefs(s);
    return ok;
}

CMobileEntity& CMobileEntity::Assign(const CMobileEntity& o) {
    CEntity::Assign(o);
    // The task is copied by value into one this object owns. Sharing the pointer would make both
    // destructors delete it.
    if (o.m_pTask) {
        if (!m_pTask) m_pTask = new CTask;
        *m_pTask = *o.m_pTask;
    } else {
        delete m_pTask;
        m_pTask = nullptr;
    }
    m_AnimRow = o.m_AnimRow;
    m_AnimEntry = o.m_AnimEntry;
    // Has to follow CEntity::Assign, which sets the kind to 15.
    m_Kind = 0;
    return *this;
}
