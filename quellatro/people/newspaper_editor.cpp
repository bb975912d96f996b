// The newspaper editor: its beat and office, the stories it takes from the crime events, the
// dispatch of its reporters, the weekly renewal of its staff and its saved form.
#include "people/newspaper_editor.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/stream_io.h"
#include "people/task.h"

using namespace mapio;

namespace {

/// Story priorities of the crime kinds 0..31; every later kind has 0.
constexpr uint8_t kStoryPriority[32] = {30, 10, 30, 0,  30, 7, 30, 8, 30, 30, 30, 30, 12, 30, 11, 30,
                                        30, 10, 9,  11, 6,  5, 30, 1, 7,  3,  2,  8,  4,  30, 30, 12};

/// Whether an event of the kind in the state makes news.
bool MakesNews(int kind, int state) {
    // Kind 17 makes news in state 4 but not in state 2, kind 20 in state 2 alone, and kinds 23 to
    // 28 in any state. Kinds 45 to 57 have story priority 0 and so go ahead of the other news.
    if (kind == 17 || kind == 18 || kind == 19 || kind == 21 || (kind >= 45 && kind <= 57)) return state == 4;
    if (kind == 20) return state == 2;
    return kind >= 23 && kind <= 28;
}

}  // namespace

CNewspaperEditor::CNewspaperEditor() {
    // The beat is the whole grid until CoverQuarter narrows it.
    m_Beat.SetAll();
    m_Kind = 35;
}

CNewspaperEditor::~CNewspaperEditor() {
    // The reporters belong to the editor and are deleted; the events belong to others, so the
    // stories are just unlinked.
    m_Reporters.DeleteAll();
    m_Stories.RemoveAll();
}

void CNewspaperEditor::CoverQuarter(int q) {
    const int w = m_Beat.GetWidth(), h = m_Beat.GetHeight();
    // On the 40 by 32 grid quarter 2 starts at (20, 16) and covers x 20..39 and y 16..31.
    const int x0 = (q == 1 || q == 2) ? w / 2 : 0, y0 = (q == 2 || q == 3) ? h / 2 : 0;
    m_Beat.ClearAll();
    for (int x = x0; x < x0 + w / 2; ++x)
        for (int y = y0; y < y0 + h / 2; ++y) m_Beat.SetBit(x, y);
}

int CNewspaperEditor::StoryPriority(int crimeKind) {
    return crimeKind >= 0 && crimeKind < 32 ? kStoryPriority[crimeKind] : 0;
}

int32_t CNewspaperEditor::CompareStories(CCrimeEvent* a, CCrimeEvent* b, void*) {
    const int pa = StoryPriority(a->m_Kind), pb = StoryPriority(b->m_Kind);
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

void CNewspaperEditor::Hire() {
    while (m_Reporters.m_Count < kStaff) {
        auto* r = new CReporter;
        r->Initialise();
        // The reporter is taken off whatever tile his set-up left him on before he is put in the
        // office. His home is the office too, so a weekly return home brings him here.
        r->RemoveFromTile();
        r->SetPosition(m_Office);
        r->m_HomeX = static_cast<uint8_t>(m_Office.m_X);
        r->m_HomeY = static_cast<uint8_t>(m_Office.m_Y);
        r->m_pEditor = this;
        // A refused reporter does not raise the count, so the loop has to be left here or it would
        // not end.
        if (!m_Reporters.AddUnique(r)) {
            delete r;
            return;
        }
    }
}

// m_Office must be set before this call: the editor's place and home and those of his staff are
// taken from it.
void CNewspaperEditor::Initialise() {
    CReporter::Initialise();
    RemoveFromTile();
    SetPosition(m_Office);
    m_HomeX = static_cast<uint8_t>(m_Office.m_X);
    m_HomeY = static_cast<uint8_t>(m_Office.m_Y);
    Hire();
}

void CNewspaperEditor::ConsiderCrimeEvent(CCrimeEvent* event) {
    if (!event || event->IsInNewspaper()) return;
    // The beat is kept in blocks of 5 by 5 tiles: an event at tile (57, 83) lies in block (11,
    // 16), which belongs to quarter 3.
    if (!m_Beat.TestBit(event->m_Pos.m_X / 5, event->m_Pos.m_Y / 5)) return;
    if (!MakesNews(event->m_Kind, event->GetStatus())) return;
    m_Stories.AddSorted(event, &CNewspaperEditor::CompareStories, nullptr);
    // The mark sits on the event itself, so once one editor has taken it the others pass it over.
    event->SetInNewspaper(1);
}

void CNewspaperEditor::Dispatch() {
    CListNode<CCrimeEvent>* story = m_Stories.m_Head;
    for (CReporter* r : m_Reporters) {
        if (!story) break;
        if (!r || r->GetStatus() != kAlive) continue;
        // A reporter is free without a task, with an order of type 16, or when he stands on the
        // editor's tile.
        const bool free = !r->m_pTask || r->m_pTask->m_Order.m_Type == 16 ||
                          (r->m_Pos.m_X == m_Pos.m_X && r->m_Pos.m_Y == m_Pos.m_Y);
        if (!free) continue;
        CCrimeEvent* event = story->m_Element;
        // The next node is fetched before Remove takes the current one out of the list. Stories
        // left without a free reporter stay for a later dispatch.
        story = story->m_Next;
        m_Stories.Remove(event);
        r->CoverStory(event->m_Pos);
    }
}

void CNewspaperEditor::Tick() {
    const int step = g_pCity ? g_pCity->m_TickStep : 1;
    // With a step of 4 the test passes for phases 0..3 of each 128, so a phase that advances by
    // the step dispatches once per round.
    if ((m_TickPhase & 127) < step && m_Stories.m_Count) Dispatch();
    // The base class is called directly, passing over CReporter. The reporters are then ticked
    // from here, whatever the editor's own state.
    CPerson::Tick();
    for (CReporter* r : m_Reporters)
        if (r) r->Tick();
}

void CNewspaperEditor::NewWeek() {
    CReporter::NewWeek();
    m_Stories.Clear();
    for (CListNode<CReporter>* n = m_Reporters.m_Head; n;) {
        CReporter* r = n->m_Element;
        // The node is left before its reporter can be removed, which a range loop would not allow.
        n = n->m_Next;
        if (!r) continue;
        if (r->GetStatus() == kDead) {
            m_Reporters.Remove(r);
            r->RemoveFromWorld();
            continue;
        }
        // The qualified call runs exactly CReporter's version, without virtual dispatch.
        r->CReporter::NewWeek();
        r->m_pEditor = this;
        if (r->m_pTask) r->m_pTask->m_Steps.Clear();
        r->SetPosition(m_Office);
    }
    RemoveFromTile();
    PullOwnersTowards(*this, m_Office);
    SetPosition(m_Office);
    // Hiring comes last, when the dead have left the list: two dead out of eight leave six, and
    // two new reporters are made.
    Hire();
}

void CNewspaperEditor::ResolveReferences() {
    CPerson::ResolveReferences();
    for (CReporter* r : m_Reporters)
        if (r) r->ResolveReferences();
}

CMapObject* CNewspaperEditor::FindById(int32_t id) {
    if (m_Id == id) return this;
    for (CReporter* r : m_Reporters)
        if (r && r->m_Id == id) return r;
    return nullptr;
}

int CNewspaperEditor::Save(CBuffer& s) {
    int ok = AllInOrder({CReporter::Save(s), m_Beat.Save(&s), PutPos(s, m_Office), PutI32(s, m_Reporters.m_Count)});
    // The count goes before the reporters so that Load knows how many to build. The stories refer
    // to events elsewhere and are left to SaveRefs.
    for (CReporter* r : m_Reporters) ok &= r->Save(s);
    for (uint8_t b : m_GangCounters) ok &= PutU8(s, b);
    return ok;
}

int CNewspaperEditor::Load(CBuffer& s) {
    int ok = CReporter::Load(s);
    ok &= m_Beat.Load(&s);
    ok &= GetPos(s, m_Office);
    int32_t count = 0;
    ok &= GetI32(s, count);
    // A count no stream can hold is refused before anything is built from it.
    if (!ok || count < 0 || static_cast<uint32_t>(count) > s.GetSize() - s.GetPosition()) return 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* r = new CReporter;
        ok &= r->Load(s);
        if (!m_Reporters.AddUnique(r)) delete r;
        if (!ok) return 0;
    }
    for (uint8_t& b : m_GangCounters) ok &= GetU8(s, b);
    return ok;
}

int CNewspaperEditor::SaveRefs(CBuffer& s) {
    int ok = CPerson::SaveRefs(s);
    for (CReporter* r : m_Reporters) ok &= r->SaveRefs(s);
    ok &= PutI32(s, m_Stories.m_Count);
    // An event is named by its agency and its id, because LoadRefs must know which official to ask
    // for it.
    for (CCrimeEvent* e : m_Stories) ok &= AllInOrder({PutI32(s, e->m_Agency), PutI32(s, e->m_Id)});
    return ok;
}

int CNewspaperEditor::LoadRefs(CBuffer& s) {
    int ok = CPerson::LoadRefs(s);
    // The reporters are in the order in which Load built them, so each reads back his own
    // references.
    for (CReporter* r : m_Reporters) ok &= r->LoadRefs(s);
    int32_t count = 0;
    ok &= GetI32(s, count);
    if (!ok || count < 0) return 0;
    m_Stories.Clear();
    for (int32_t i = 0; i < count && ok; ++i) {
        int32_t agency = 0, id = 0;
        ok &= GetI32(s, agency);
        ok &= GetI32(s, id);
        // Both numbers are read even without a city, which keeps the stream in step for whatever
        // follows.
        if (!ok || !g_pCity) continue;
        // Stories whose events are gone are dropped without a word.
        COfficial* head = agency == 0 ? static_cast<COfficial*>(g_pCity->m_pPoliceChief)
                                      : static_cast<COfficial*>(g_pCity->m_pFbiHead);
        // The stories were saved in list order, most urgent first, so they are added without
        // sorting.
        if (CCrimeEvent* e = head ? head->FindCrimeEvent(id) : nullptr) m_Stories.AddUnique(e);
    }
    return ok;
}
