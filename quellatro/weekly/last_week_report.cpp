/*
 * Keeps the week's events as report entries in one doubly linked list that the report owns. The
 * event methods filter what they are given and hand the rest to Append, which puts entries at the
 * tail. The select methods thread the matching entries onto a second chain, the page, and place a
 * shared cursor that the stepping methods move and the reading methods look at. People are mostly
 * held by id and looked up when read. Texts must be loaded before DescribeCurrent has words to
 * give, and ResolveReferences settles crime events by id, dropping arrests whose event is gone.
 */
#include "weekly/last_week_report.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/entity.h"
#include "map/list_walk.h"
#include "map/map_cell.h"
#include "map/stream_io.h"
#include "people/gang_member.h"
#include "people/person.h"

using namespace mapio;

CLastWeekReport* g_pLastWeekReport = nullptr;

namespace {

// Stands in for a name in DescribeCurrent when a person's id no longer leads to anybody.
constexpr char kDeadMan[] = "A DEAD MAN";

// Gives 15 for an object that is neither leader nor member, so callers must test for 0..3 or 15
// before they use the result as an index.
int GangNumberOf(CMapObject* o) {
    if (CGangLeader* l = AsGangLeader(o)) return l->m_GangNumber;
    if (CGangMember* m = AsGangMember(o)) return m->GetGang();
    return 15;
}

bool InGang(CMapObject* o) {
    const int g = GangNumberOf(o);
    return g >= 0 && g <= 3;
}

// The -1 for "no player" equals neither a gang 0..3 nor the 15 of GangNumberOf, so comparisons
// with it simply fail.
int LocalGang() { return g_pCity && g_pCity->m_pPlayerGang ? g_pCity->m_pPlayerGang->m_GangNumber : -1; }

// The kind test comes first, so lower kinds and null are turned away without a cast.
CEntity* AsEntity(CMapObject* o) { return o && o->m_Kind >= 15 ? dynamic_cast<CEntity*>(o) : nullptr; }

// An object that is no entity gives -1, the same value FindById takes as "no id".
int32_t IdOf(const CMapObject* o) {
    if (const auto* e = o && o->m_Kind >= 15 ? dynamic_cast<const CEntity*>(o) : nullptr) return e->m_Id;
    return -1;
}

CMapObject* FindById(int32_t id) { return g_pCity && id != -1 ? g_pCity->FindObjectById(id) : nullptr; }

// Text k of the report with the one name in place of its first "%s". The texts come from a
// data file or a saved game, so they are never used as a format: any other '%' stays as it is.
void FormatText(char* out, size_t size, const char* text, const char* name) {
    // Building the whole string first lets a long name or text be cut once, at the end. With the
    // name "Al Roe", "%s took 50%% of %s" becomes "Al Roe took 50% of %s": only the first "%s" is
    // replaced.
    std::string r;
    bool used = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            r += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !used && name) {
            r += name;
            used = true;
            ++p;
        } else {
            r += *p;
        }
    }
    // One byte is held back for the terminator, so size must be at least 1; a result of 300
    // characters in a buffer of 256 keeps 255.
    const size_t n = std::min(r.size(), size - 1);
    std::memcpy(out, r.data(), n);
    out[n] = '\0';
}

std::string PersonName(CEntity* e) {
    const char* first = e->GetFirstName();
    const char* last = e->GetSurname();
    return std::string(first ? first : "") + " " + (last ? last : "");
}

// The caller owns the copy and frees it with delete[]. At least n bytes must be readable at text;
// no terminator is needed there, since one is added here.
char* CopyText(const char* text, size_t n) {
    char* t = new char[n + 1];
    std::memcpy(t, text, n);
    t[n] = '\0';
    return t;
}

// Gate for AddTakeOver and AddConstruction: a business counts only by its listed type, a charity
// only by subtype 0, and every other tile makes no entry.
bool IsNotable(CMapTile* tile) {
    if (!tile) return false;
    if (tile->GetKind() == kTileBusiness) {
        auto* b = BuildingOf(tile);
        if (!b) return false;
        static const int kTypes[] = {31, 67, 68, 79, 102, 103, 110, 139, 142};
        return std::find(std::begin(kTypes), std::end(kTypes), b->GetBusinessType()) != std::end(kTypes);
    }
    if (tile->GetKind() == kTileCharity) {
        auto* c = dynamic_cast<CCharityBuilding*>(tile);
        return c && c->GetSubType() == 0;
    }
    return false;
}

// A grid of an order copy, merged in only when both grids have the same shape.
bool SameShape(const CBitGrid& a, const CBitGrid& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() && a.GetByteCount() == b.GetByteCount();
}


}  // namespace

CReportEntry::CReportEntry() = default;
// An entry owns its order copy and person details and takes them along when deleted. The object
// and crime event pointers are only borrowed and stay untouched.
CReportEntry::~CReportEntry() = default;

CLastWeekReport::~CLastWeekReport() {
    ClearEntries();
    for (char*& t : m_apszTexts) {
        delete[] t;
        t = nullptr;
    }
}

// Texts ----------------------------------------------------------------------------------------

int CLastWeekReport::LoadTexts(const char* path) {
    // The old texts stay in place when the file can't be loaded. Once it is, each slot is replaced
    // in the order of the fields.
    CBuffer file;
    if (!LoadFileNamed(file, path)) return 0;
    int all = 1;
    for (char*& t : m_apszTexts) {
        char field[kTextLength + 1] = {};
        // The &= does not stop at a failed field: the loop goes through all the slots, and one
        // failure is enough to make the result 0.
        all &= file.ReadField(field);
        delete[] t;
        t = CopyText(field, std::strlen(field));
    }
    return all;
}

// Never gives null: a bad index or an unloaded slot yields an empty text, which lets
// DescribeCurrent measure and copy the result without a test.
const char* CLastWeekReport::GetText(int i) const {
    return i >= 0 && i < kTextCount && m_apszTexts[i] ? m_apszTexts[i] : "";
}

// History --------------------------------------------------------------------------------------

const CLastWeekReport::Column& CLastWeekReport::Latest(int gang) const {
    // The result is a reference, so the empty column must outlive the call. With three rows
    // recorded the latest is row 2; with none, or a gang outside 0..3, this one is returned.
    static const Column kNone{};
    if (m_nRows <= 0 || gang < 0 || gang > 3) return kNone;
    return m_History[m_nRows - 1][gang];
}

// Adding ---------------------------------------------------------------------------------------

CReportEntry* CLastWeekReport::Append(int type, int32_t id, uint8_t x, uint8_t y) {
    // The new entry joins the list only. A page built earlier does not show it until a select
    // method runs again.
    auto* e = new CReportEntry;
    e->m_Type = type;
    e->m_Id = id;
    e->m_X = x;
    e->m_Y = y;
    e->m_pPrev = m_pTail;
    if (m_pTail)
        m_pTail->m_pNext = e;
    else
        m_pHead = e;
    m_pTail = e;
    // The count is still the old one here, so only the first entry of an empty list draws the
    // cursor; later ones leave the reader's place alone.
    if (!m_pCursor && m_nEntries == 0) m_pCursor = e;
    ++m_nEntries;
    return e;
}

CReportEntry* CLastWeekReport::FindEntry(int type, int32_t id) const {
    for (CReportEntry* e = m_pHead; e; e = e->m_pNext)
        if (e->m_Type == type && e->m_Id == id) return e;
    return nullptr;
}

// All events of one order share a single entry, found by the order's id: the first event makes it,
// later ones are merged in. People outside gangs 0..3 are not reported.
void CLastWeekReport::AddOrderEvent(COrder* order, int outcome, CEntity* person, CList<CPerson>* participants) {
    if (!order || !person || !InGang(person)) return;
    CReportEntry* same = nullptr;
    for (CReportEntry* e = m_pHead; e && !same; e = e->m_pNext)
        if ((e->m_Type == 0 || e->m_Type == 7) && e->m_pOrder && e->m_pOrder->m_nId == order->m_nId) same = e;
    if (same) {
        COrder& kept = *same->m_pOrder;
        // Only an area of the very same shape can be merged; anything else counts as an order
        // without an area, whose later events are dropped.
        if (kept.m_Area.GetWidth() == 0 || !SameShape(kept.m_Area, order->m_Area)) return;
        if (outcome != same->m_Outcome) {
            // A kept outcome of 1 gives way to any other, and 0 gives way to all but 1; the rest
            // stand. So 1 then 5 ends as 5, 0 then 1 stays 0, and 5 then 3 stays 5.
            if (same->m_Outcome == 1 || (same->m_Outcome == 0 && outcome != 1)) same->m_Outcome = outcome;
        }
        if (participants)
            for (CPerson* p : *participants) {
                if (!p) continue;
                // Participants are told apart by id, so a person who takes part in several events
                // of the order is listed once.
                const bool known = std::any_of(same->m_Participants.begin(), same->m_Participants.end(),
                                               [&](const CReportParticipant& q) { return q.m_Id == p->m_Id; });
                if (!known) same->m_Participants.push_back({p->m_Id, p->m_HomeX, p->m_HomeY, {}});
            }
        // SameShape was checked above, which this union relies on. The priorities below add up in
        // one byte: 20 and 30 give 50.
        kept.m_Area |= order->m_Area;
        kept.m_AreaB.Union(order->m_AreaB);
        kept.m_Priority = static_cast<uint8_t>(kept.m_Priority + order->m_Priority);
        return;
    }
    // InGang has already limited the number to 0..3, so without a player the -1 of LocalGang never
    // matches and every order is filed as 7, another gang's.
    const int type = GangNumberOf(person) == LocalGang() ? 0 : 7;
    CReportEntry* e = Append(type, person->m_Id, static_cast<uint8_t>(person->m_Pos.m_X),
                             static_cast<uint8_t>(person->m_Pos.m_Y));
    // The entry keeps its own copy, so the flag, the code and later merges change the report and
    // not the order being carried out.
    e->m_pOrder = std::make_unique<COrder>(*order);
    e->m_pOrder->m_Flags |= 1;
    // The type is used as an index into the crime kinds, hence the bound. An order beyond the
    // table keeps its own m_ParamB.
    if (g_pCity && order->m_Type < kCrimeKindCount) {
        const CCrimeKind& k = g_pCity->m_CrimeKinds[order->m_Type];
        e->m_pOrder->m_ParamB = (order->m_Flags & ORDER_FOUR_STAGES) ? k.m_bReportCodeLong : k.m_bReportCode;
    }
    e->m_Outcome = outcome;
    if (participants)
        for (CPerson* p : *participants)
            if (p) e->m_Participants.push_back({p->m_Id, p->m_HomeX, p->m_HomeY, {}});
}

// Only somebody who still counts to a gang is entered here; AddLeaver takes people without one.
// The entry also holds the pointer, since FindPerson needs it once the city no longer finds the
// id.
void CLastWeekReport::AddDeparted(CEntity* person) {
    if (!person || GangNumberOf(person) == 15) return;
    Append(1, person->m_Id, static_cast<uint8_t>(person->m_Pos.m_X), static_cast<uint8_t>(person->m_Pos.m_Y))
        ->m_pObject = person;
}

void CLastWeekReport::AddLeaver(CEntity* person) {
    if (!person) return;
    uint8_t x = static_cast<uint8_t>(person->m_Pos.m_X), y = static_cast<uint8_t>(person->m_Pos.m_Y);
    // Inside a building the player has not seen the place stays hidden.
    CMapTile* tile = g_pCity ? g_pCity->GetTile(person->m_Pos.m_X, person->m_Pos.m_Y) : nullptr;
    // A missing tile counts as kind 0, outside 1..10, so the position is shown as it is. The
    // hidden place is written as 255, 255.
    const int kind = tile ? tile->GetKind() : 0;
    if (kind >= 1 && kind <= 10) {
        auto* plot = PlotOf(tile);
        if (!plot || !plot->HasGangFlag(LocalGang())) x = y = 255;
    }
    Append(1, person->m_Id, x, y)->m_pObject = person;
}

void CLastWeekReport::AddSighting(CEntity* person, CEntity* spotted, const COrder* order) {
    if (!person || !spotted || !InGang(person)) return;
    // An order yields one sighting entry, the first; later ones with the same order id are
    // dropped. Sightings without an order are not compared.
    if (order)
        for (CReportEntry* e = m_pHead; e; e = e->m_pNext)
            if (e->m_Type == 2 && e->m_pOrder && e->m_pOrder->m_nId == order->m_nId) return;
    if (GangNumberOf(person) == LocalGang()) {
        CReportEntry* e = Append(2, person->m_Id, static_cast<uint8_t>(spotted->m_Pos.m_X),
                                 static_cast<uint8_t>(spotted->m_Pos.m_Y));
        if (order) e->m_pOrder = std::make_unique<COrder>(*order);
        e->m_OtherId = spotted->m_Id;
    } else if (order) {
        // Another gang's sighting is entered without place, order copy or spotted person, so the
        // type 21 entry tells only who made it.
        Append(21, person->m_Id, 0, 0);
    }
}

void CLastWeekReport::AddKidnapping(CEntity* person, CEntity* kidnapped) {
    if (!person || !kidnapped || GangNumberOf(person) != LocalGang()) return;
    Append(3, person->m_Id, static_cast<uint8_t>(person->m_Pos.m_X), static_cast<uint8_t>(person->m_Pos.m_Y))
        ->m_OtherId = kidnapped->m_Id;
}

void CLastWeekReport::AddCasualty(CEntity* person, int cause) {
    // A person is listed as a casualty once; the first cause reported stands.
    if (!person || FindEntry(6, person->m_Id)) return;
    // The details are copied now because the entry has to describe the person without looking him
    // up later.
    auto d = std::make_unique<CPersonDetails>();
    const int kind = person->m_Kind;
    d->m_Flags = static_cast<uint8_t>(person->m_FlagWord & 1u);
    d->m_EthnicGroup = static_cast<uint8_t>(person->GetEthnicGroup());
    d->m_Spare[0] = person->m_FirstName;
    d->m_Spare[1] = person->m_Surname;
    d->m_Spare[2] = static_cast<uint8_t>(cause);
    CGangMember* member = AsGangMember(person);
    d->m_Spare[3] = (member && (kind == 28 || kind == 29 || kind == 31)) ? member->m_bNickname : 0;
    d->m_Kind = kind;
    // The mask clears bit 15 of the status, which frees it to mark kinds 28 to 31: status 0x8012
    // gives 0x8012 for kind 29 but 0x0012 for kind 20.
    d->m_Face = (person->m_Status & 0x7FFFu) | (kind >= 28 && kind <= 31 ? 0x8000u : 0u);
    d->m_Id = person->m_Id;
    // This kind carries its names as text, each cut to 254 characters with null taken as empty.
    // Flag 0x80 is set along with them; the other kinds keep the numbers stored above.
    if (kind == 30) {
        const char* names[3] = {person->GetFirstName(), member ? member->GetNickname() : "", person->GetSurname()};
        for (int i = 0; i < 3; ++i) {
            const char* n = names[i] ? names[i] : "";
            d->m_pNames[i] = CopyText(n, std::min<size_t>(std::strlen(n), 254));
        }
        d->m_Flags |= 0x80;
    }
    Append(6, person->m_Id, static_cast<uint8_t>(person->m_Pos.m_X), static_cast<uint8_t>(person->m_Pos.m_Y))
        ->m_pDetails = std::move(d);
}

void CLastWeekReport::AddRaid(CMapTile* building, int value) {
    if (!building) return;
    Append(8, 0, building->m_X, building->m_Y)->m_Value = value ? 1 : 0;
}

void CLastWeekReport::AddArrest(int32_t personId, CCrimeEvent* event) {
    // One arrest entry per person: a second arrest is dropped and the first event kept.
    for (CReportEntry* e = m_pHead; e; e = e->m_pNext)
        if (e->m_Type == 9 && e->m_OtherId == personId) return;
    CReportEntry* e = Append(9, 0, 0, 0);
    e->m_OtherId = personId;
    e->m_pCrimeEvent = event;
    // The id is stored beside the pointer because ResolveReferences looks the event up by id and
    // then renews the pointer.
    e->m_CrimeEventId = event ? event->m_Id : -1;
}

void CLastWeekReport::AddNewPoliceChief(CMapObject* person) { Append(10, 0, 0, 0)->m_pObject = person; }
void CLastWeekReport::AddNewFbiHead(CMapObject* person) { Append(11, 0, 0, 0)->m_pObject = person; }
void CLastWeekReport::AddBankruptcy(CMapObject* leader) { Append(20, 0, 0, 0)->m_pObject = leader; }

void CLastWeekReport::AddDonation(int gang, int32_t amount) {
    CReportEntry* e = Append(12, 0, 0, 0);
    e->m_Gang = static_cast<uint8_t>(gang);
    e->m_Value = amount;
}

void CLastWeekReport::AddSeizure(CMapObject* oldBoss, CMapObject* newBoss) {
    CReportEntry* e = Append(19, 0, 0, 0);
    e->m_pObject = oldBoss;
    e->m_pObject2 = newBoss;
}

void CLastWeekReport::AddTakeOver(const CMapPos& position, int gang) {
    if (!g_pCity || !IsNotable(g_pCity->GetTile(position.m_X, position.m_Y))) return;
    Append(13, 0, static_cast<uint8_t>(position.m_X), static_cast<uint8_t>(position.m_Y))->m_Gang =
        static_cast<uint8_t>(gang);
}

void CLastWeekReport::AddConstruction(const CMapPos& position) {
    if (!g_pCity || !IsNotable(g_pCity->GetTile(position.m_X, position.m_Y))) return;
    Append(14, 0, static_cast<uint8_t>(position.m_X), static_cast<uint8_t>(position.m_Y));
}

void CLastWeekReport::AddGangEvent(int type, int gang) {
    // The range keeps callers from making entries of other types, whose readers expect fields that
    // are not filled here.
    if (type < 15 || type > 18) return;
    Append(type, 0, 0, 0)->m_Gang = static_cast<uint8_t>(gang);
}

void CLastWeekReport::AddCrimeEventId(int32_t id) {
    // Every report stands on its own, even for an id that is listed already.
    m_CrimeEventIds.push_back({id, 0, {}});
}

int CLastWeekReport::ContainsCrimeEventId(int32_t id) const {
    return std::any_of(m_CrimeEventIds.begin(), m_CrimeEventIds.end(),
                       [&](const CrimeEventIdRecord& r) { return r.m_Id == id; });
}

// An id starts at age 0 and is dropped when its age passes kCrimeEventWeeks, so it outlasts that
// many calls and goes with the next one.
void CLastWeekReport::AgeCrimeEventIds() {
    for (CrimeEventIdRecord& r : m_CrimeEventIds) r.m_Age = static_cast<uint8_t>(r.m_Age + 1);
    std::erase_if(m_CrimeEventIds, [](const CrimeEventIdRecord& r) { return r.m_Age > kCrimeEventWeeks; });
}

// Pages ----------------------------------------------------------------------------------------

void CLastWeekReport::ClearPage() {
    // Walks the whole list and not just the page, so no entry keeps a stale m_bOnPage, which
    // RemoveEntry goes by. The cursor is left for the caller to set.
    for (CReportEntry* e = m_pHead; e; e = e->m_pNext) {
        e->m_pPageNext = e->m_pPagePrev = nullptr;
        e->m_bOnPage = 0;
        e->m_PageIndex = 0;
    }
    m_pPageHead = m_pPageTail = nullptr;
    m_nPageCount = 0;
}

// Replaces the page with the entries that pass the test, in list order and numbered from 0. For
// types 0, 1, 0 a test for type 0 gives a page of two, with indexes 0 and 1. Callers must then
// place the cursor, which may still be on an entry off the page.
template <class Test>
int32_t CLastWeekReport::BuildPage(Test test) {
    ClearPage();
    for (CReportEntry* e = m_pHead; e; e = e->m_pNext) {
        if (!test(*e)) continue;
        e->m_bOnPage = 1;
        e->m_PageIndex = m_nPageCount++;
        e->m_pPagePrev = m_pPageTail;
        if (m_pPageTail)
            m_pPageTail->m_pPageNext = e;
        else
            m_pPageHead = e;
        m_pPageTail = e;
    }
    m_nParticipant = 0;
    return m_nPageCount;
}

void CLastWeekReport::CursorOnFirstUnseen() {
    // The tail is the fallback: a page seen in full opens at its last entry, and an empty page
    // leaves the cursor null.
    m_pCursor = m_pPageTail;
    for (CReportEntry* e = m_pPageHead; e; e = e->m_pPageNext)
        if (!e->m_bSeen) {
            m_pCursor = e;
            break;
        }
}

void CLastWeekReport::SelectPage(int type) {
    BuildPage([type](const CReportEntry& e) { return e.m_Type == type; });
    CursorOnFirstUnseen();
}

void CLastWeekReport::SelectOrderPage(int orderType) {
    BuildPage([orderType](const CReportEntry& e) { return e.m_Type == 0 && e.m_pOrder && e.m_pOrder->m_Type == orderType; });
    CursorOnFirstUnseen();
}

void CLastWeekReport::SelectDepartedOfGang(int gang) {
    if (!m_pHead) return;
    BuildPage([gang](const CReportEntry& e) {
        if (e.m_Type != 1 || !e.m_pObject) return false;
        const int own = GangNumberOf(e.m_pObject);
        if (own == gang) return true;
        CGangMember* m = AsGangMember(e.m_pObject);
        if (own != 15 || !m) return false;
        // A person whose number is now 15 is matched through his former boss, or his boss when
        // there is no former one, and only while alive. The entry's object pointer is read
        // directly, so the object must still exist.
        const CGangLeader* linked = m->m_pFormerBoss ? m->m_pFormerBoss : m->m_pBoss;
        return linked && linked->m_GangNumber == gang && m->GetStatus() == kAlive;
    });
    m_pCursor = m_pPageHead;
}

void CLastWeekReport::SelectTargetsOfGang(int gang) {
    if (!m_pHead) return;
    BuildPage([gang](const CReportEntry& e) {
        if (e.m_Type != 2) return false;
        // Looks only in the city, unlike FindPerson, so a target who can no longer be found there
        // is left off the page.
        CMapObject* spotted = FindById(e.m_OtherId);
        return spotted && AsEntity(spotted) && GangNumberOf(spotted) == gang;
    });
    m_pCursor = m_pPageHead;
}

int CLastWeekReport::Next() {
    if (!m_pCursor || !m_pCursor->m_pNext) return 0;
    // The entry being left is marked seen, which makes CursorOnFirstUnseen pass over it when the
    // page is next selected.
    m_pCursor->m_bSeen = 1;
    if (m_pPageHead) {
        if (m_pCursor->m_pPageNext) m_pCursor = m_pCursor->m_pPageNext;
    } else {
        m_pCursor = m_pCursor->m_pNext;
    }
    // The participant index belongs to the entry under the cursor, so it starts over with each
    // step.
    m_nParticipant = 0;
    return 1;
}

int CLastWeekReport::Previous() {
    if (!m_pCursor || !m_pCursor->m_pPrev) return 0;
    m_pCursor->m_bSeen = 1;
    if (m_pPageHead) {
        if (m_pCursor->m_pPagePrev) m_pCursor = m_pCursor->m_pPagePrev;
    } else {
        m_pCursor = m_pCursor->m_pPrev;
    }
    m_nParticipant = 0;
    return 1;
}

int CLastWeekReport::First() {
    if (!m_pHead) return 0;
    if (m_pCursor) m_pCursor->m_bSeen = 1;
    m_pCursor = m_pPageHead ? m_pPageHead : m_pHead;
    m_nParticipant = 0;
    return 1;
}

// Reading --------------------------------------------------------------------------------------

int32_t CLastWeekReport::GetParticipantCount() const {
    return m_pCursor && m_pCursor->m_Type == 0 ? static_cast<int32_t>(m_pCursor->m_Participants.size()) : 0;
}

int CLastWeekReport::GetCurrentPosition(int32_t* x, int32_t* y) const {
    if (!m_pPageHead || !m_pCursor) return 0;
    if (x) *x = m_pCursor->m_X;
    if (y) *y = m_pCursor->m_Y;
    return 1;
}

COrder* CLastWeekReport::GetCurrentRecord() const { return m_pCursor ? m_pCursor->m_pOrder.get() : nullptr; }
int32_t CLastWeekReport::GetCurrentType() const { return m_pCursor ? m_pCursor->m_Type : 0; }

CMapObject* CLastWeekReport::GetCurrentObject(int32_t* x, int32_t* y) const {
    if (!m_pCursor) return nullptr;
    if (x) *x = m_pCursor->m_X;
    if (y) *y = m_pCursor->m_Y;
    return m_pCursor->m_pObject;
}

// The city is asked first; the departed entries of type 1 serve as a second source for people it
// no longer finds.
CMapObject* CLastWeekReport::FindPerson(int32_t id) {
    if (CMapObject* o = FindById(id)) return o;
    for (CReportEntry* e = m_pHead; e; e = e->m_pNext)
        if (e->m_Type == 1 && e->m_pObject && IdOf(e->m_pObject) == id) return e->m_pObject;
    return nullptr;
}

CEntity* CLastWeekReport::GetCurrentPerson() { return m_pCursor ? AsEntity(FindPerson(m_pCursor->m_Id)) : nullptr; }

CEntity* CLastWeekReport::GetTargetPerson() {
    return m_pCursor && m_pCursor->m_Type == 2 ? AsEntity(FindPerson(m_pCursor->m_OtherId)) : nullptr;
}

CEntity* CLastWeekReport::GetOtherPerson() {
    return m_pCursor && m_pCursor->m_Type == 3 ? AsEntity(FindPerson(m_pCursor->m_OtherId)) : nullptr;
}

int CLastWeekReport::GetOutcomeClass() const {
    if (!m_pCursor) return 0;
    const int k = m_pCursor->m_Outcome;
    return k == 1 ? 1 : (k >= 2 && k <= 12 ? 2 : 0);
}

int CLastWeekReport::GetParticipantPosition(CMapPos* position) const {
    if (!m_pCursor || m_pCursor->m_Participants.empty() || !position) return 0;
    const auto last = static_cast<int32_t>(m_pCursor->m_Participants.size()) - 1;
    // The index is clamped for this read only and the stored one stays: with three participants, 7
    // reads the last, at index 2.
    const CReportParticipant& p = m_pCursor->m_Participants[size_t(std::clamp(m_nParticipant, 0, last))];
    *position = CMapPos(p.m_X, p.m_Y, 48, 48);
    return 1;
}

// The outcome picks the text. The result lies in the report's own buffer and is overwritten by the
// next call, so a caller who needs it longer must copy it. Null means there is no current entry.
const char* CLastWeekReport::DescribeCurrent() {
    if (!m_pCursor) return nullptr;
    const int k = m_pCursor->m_Outcome;
    char* out = m_szDescription;
    const size_t size = sizeof m_szDescription;
    if (k < 0 || k > 11) {
        // No text belongs to the code: an empty description, not the previous entry's.
        out[0] = '\0';
    } else if (k == 4) {
        // Outcome 4 takes its words from slot 12. With no name given, a "%s" would stay as it is,
        // but "%%" still becomes "%".
        FormatText(out, size, GetText(12), nullptr);
    } else if (k == 5 || k == 11) {
        const auto count = static_cast<int32_t>(m_pCursor->m_Participants.size());
        // Here the index is corrected for good, unlike in GetParticipantPosition: with two
        // participants, 5 becomes 1.
        if (count && m_nParticipant >= count) m_nParticipant = count - 1;
        CEntity* who = nullptr;
        if (count && m_nParticipant >= 0) who = AsEntity(FindPerson(m_pCursor->m_Participants[size_t(m_nParticipant)].m_Id));
        if (!who) {
            FormatText(out, size, GetText(k), kDeadMan);
        } else {
            const std::string name = PersonName(who);
            // Flag 0x80 on the participant swaps the outcome's own text for the arrest's, text 2.
            FormatText(out, size, GetText((who->m_FlagWord & 0x80u) ? 2 : k), name.c_str());
        }
    } else if (k == 2 || k == 6 || k == 7) {
        // The entry's own person may be gone too; the texts need a name all the same. The
        // arrest's text names him as it names an arrested participant.
        CEntity* who = AsEntity(FindPerson(m_pCursor->m_Id));
        const std::string name = who ? PersonName(who) : kDeadMan;
        FormatText(out, size, GetText(k), name.c_str());
    } else {
        // The remaining outcomes 0, 1, 3 and 8 to 10 name nobody, so their text is copied as it
        // stands and even "%%" stays doubled.
        const char* t = GetText(k);
        const size_t n = std::min(std::strlen(t), size - 1);
        std::memcpy(out, t, n);
        out[n] = '\0';
    }
    return out;
}

// Removing -------------------------------------------------------------------------------------

void CLastWeekReport::RemoveEntry(CReportEntry* e) {
    if (!e) return;
    if (e->m_bOnPage) {
        // A lone entry of a page leaves it too, so the page never names a freed entry.
        if (m_pCursor == e) m_pCursor = e->m_pPageNext ? e->m_pPageNext : e->m_pPagePrev;
        if (e->m_pPagePrev)
            e->m_pPagePrev->m_pPageNext = e->m_pPageNext;
        else
            m_pPageHead = e->m_pPageNext;
        if (e->m_pPageNext)
            e->m_pPageNext->m_pPagePrev = e->m_pPagePrev;
        else
            m_pPageTail = e->m_pPagePrev;
        --m_nPageCount;
    } else if (m_pCursor == e) {
        m_pCursor = e->m_pNext ? e->m_pNext : e->m_pPrev;
    }
    if (e->m_pPrev)
        e->m_pPrev->m_pNext = e->m_pNext;
    else
        m_pHead = e->m_pNext;
    if (e->m_pNext)
        e->m_pNext->m_pPrev = e->m_pPrev;
    else
        m_pTail = e->m_pPrev;
    --m_nEntries;
    delete e;
}

// Empties the list and the page in one go, which is why no links are mended on the way. Texts,
// history and crime event ids are kept.
void CLastWeekReport::ClearEntries() {
    while (m_pHead) {
        CReportEntry* next = m_pHead->m_pNext;
        delete m_pHead;
        m_pHead = next;
    }
    m_pTail = m_pCursor = m_pPageHead = m_pPageTail = nullptr;
    m_nEntries = m_nPageCount = 0;
    m_nParticipant = 0;
}

void CLastWeekReport::ResolveReferences() {
    for (int type : {0, 2, 4}) {
        SelectPage(type);
        // Marks these entries as seen and has each order copy check its target. Every SelectPage
        // replaces the page before it, so the types are handled one at a time.
        for (CReportEntry* e = m_pPageHead; e; e = e->m_pPageNext) {
            e->m_bSeen = 1;
            if (e->m_pOrder) e->m_pOrder->CheckTarget();
        }
    }
    city* c = g_pCity;
    SelectPage(9);
    // The event is looked for by its id: the pointer may name an event its owner has freed.
    for (CReportEntry* e = m_pPageHead; e;) {
        const int32_t id = e->m_CrimeEventId;
        CCrimeEvent* found = nullptr;
        // The police chief's events are searched before the FBI head's. Without a city neither is
        // asked, and every arrest entry is removed below.
        if (c && c->m_pPoliceChief) found = c->m_pPoliceChief->FindCrimeEvent(id);
        if (!found && c && c->m_pFbiHead) found = c->m_pFbiHead->FindCrimeEvent(id);
        if (found) {
            e->m_pCrimeEvent = found;
            e->m_bSeen = 1;
            e = e->m_pPageNext;
            continue;
        }
        RemoveEntry(e);
        // The removed entry is freed, so its page link can't be read any more. Entries already
        // settled are looked up again, and each removal shortens the page, so the loop ends.
        e = m_pPageHead;  // the page starts again after each removal
    }
}
