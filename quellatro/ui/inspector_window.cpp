// The developer's object inspector.
#include "ui/inspector_window.h"

#include "city/city.h"
#include "law/officials.h"
#include "movement/train.h"
#include "people/action.h"
#include "people/gang_member.h"
#include "people/person.h"
#include "people/task.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/mouse_pointer.h"

namespace {

const char* StatusName(uint32_t status) {
    static const char* const kNames[5] = {"Alive", "Dying", "Dead", "Deleted", "Burning"};
    // The unsigned comparison keeps the index inside the table for every value.
    return status < 5 ? kNames[status] : "unknown status";
}

const char* KindName(int kind) {
    switch (kind) {
        case 16: return "civilian";
        case 17: return "police";
        case 19: return "(An fbi)";
        case 26: return "accountant";
        case 27: return "lawyer";
        case 28: return "gangster";
        case 29: return "hood";
        case 30: return "gang leader";
        case 31: return "lieutenant";
        case 33: return "police chief";
        case 36: return "snitch";
        default: return "unknown type";
    }
}

/// What the prisoner is doing, by his current step.
const char* PrisonerGoalName(int kind) {
    switch (kind) {
        case GOAL_STOP: return "They are standing";
        case GOAL_WALK: return "They are walking";
        case GOAL_SHOOT: return "They are shooting";
        case GOAL_DIE: return "They are dieing";
        case GOAL_FIRE: return "They are burning";
        default: return "unknown action";
    }
}

// The order of the tests matters: each upper bound relies on the lines before it having taken the
// lower numbers. Action 8 passes the single tests up to 6 and stops at the bound 9, so "Use"
// covers 7 to 9, and 23 to 32 share the text of 13.
const char* ActionName(int action) {
    if (action == 0) return "Action = Walk";
    if (action == 1) return "Action = Run";
    if (action == 2) return "Action = Stand";
    if (action == 3) return "Action = Flee";
    if (action == 4) return "Action = Smoke";
    if (action == 5) return "Action = Look";
    if (action == 6) return "Action = Get Out";
    if (action <= 9) return "Action = Use";
    if (action == 10) return "Action = Put Away";
    if (action == 11) return "Action = Throw";
    if (action == 12) return "Action = Kick";
    if (action == 13) return "Action = Death";
    if (action == 14) return "Action = Coup de Grace";
    if (action <= 16) return "Action = Punch";
    if (action <= 22) return "Action = Close Combat reaction";
    if (action <= 32) return "Action = Death";
    if (action <= 35) return "Action = Crouching";
    if (action <= 38) return "Action = Pointing";
    if (action <= 44) return "Action = Looking";
    if (action == 45) return "Action = Kneel";
    if (action <= 47) return "Action = Outline Death";
    if (action == 48) return "Action = Getting up to knees";
    if (action == 49) return "Action = Dragging";
    return "Action = unknown";
}

// Kinds 23 and 35 are left out. Kinds 18 and 20 count as persons although KindName has no text for
// them, because WritePerson treats them separately.
bool IsPersonKind(int kind) { return (kind >= 16 && kind <= 22) || (kind >= 24 && kind <= 34) || kind == 36; }

}  // namespace

// A last line of 480 with 12 pixels a line gives room for 40 lines, starting at 0 to 468.
CInspectorWindow::CInspectorWindow(int32_t x, int32_t y, int32_t width, int32_t height)
    : CDebugPageWindow(x, y, width, height, kPageHeight, 480) {}

void CInspectorWindow::CheckCloseBox() {
    // HitTest runs afresh here, so the decision rests on where the pointer is now and not on an
    // earlier result.
    if (HitTest() != kHitCloseBox) return;
    m_bCloseRequest = 1;
    if (g_pInput) g_pInput->FlushMouse();
}

void CInspectorWindow::Update() {
    CWindow::Update();
    // The capture test keeps a drag that passes over the close box from closing the window.
    if (m_bHover && g_LeftButtonState && !MouseCaptured) CheckCloseBox();
}

void CInspectorWindow::Draw() {
    DrawFrame();
    // A replaced person is looked up again by id; when it is gone, so is the window.
    if (m_pObject && m_pObject->m_Kind >= 16)
        if (auto* e = dynamic_cast<CEntity*>(m_pObject); e && e->GetStatus() == 3) {
            // Status 3 is the one StatusName calls "Deleted". The id is the only link to a
            // replacement, and getting the same object back means that there is none.
            CMapObject* again = g_pCity ? g_pCity->FindObjectById(e->m_Id) : nullptr;
            if (!again || again == m_pObject) {
                // The window closes as if its box had been clicked. Clearing the pointer keeps a
                // later draw from touching the removed object, and the return skips writing the
                // page.
                m_nHit = kHitCloseBox;
                m_bCloseRequest = 1;
                m_pObject = nullptr;
                if (g_pInput) g_pInput->FlushMouse();
                return;
            }
            m_pObject = again;
        }
    if (m_rcClient.empty()) return;
    // The page is written anew on every draw, so the values shown follow the object as it changes.
    WritePage();
    BlitPage();
}

void CInspectorWindow::WritePage() {
    // ClearPage resets only the pixels, so the line position is set back here.
    m_nLine = 0;
    ClearPage();
    // The lock is taken before the first read of the object and held until the method returns.
    // WritePerson, WritePrisoner and WriteTask follow pointers into the world without locking
    // themselves, so they must be reached through here.
    host::CriticalSectionLock hold(WorldLock);
    CMapObject* o = m_pObject;
    // With no object chosen the page stays blank, since it has already been cleared.
    if (!o) return;
    AddFormatted("Sprite Index : %d", o->m_AnimSet);
    const CMapPos& p = o->m_Pos;
    switch (o->m_Kind) {
        case 8:
            AddLine("A tram");
            return;
        case 9: {
            AddLine("A train");
            AddFormatted("Pos = %3d.%2d , %3d.%2d", p.m_X, p.m_SubX, p.m_Y, p.m_SubY);
            if (auto* t = dynamic_cast<CTrain*>(o)) {
                // Only states below 5 are passed on for a name; for a higher one the line is left
                // out and the figures move up.
                if (t->m_State < 5) AddLine(CTrain::StateName(t->m_State));
                AddFormatted("Acceleration = %d", t->m_Acceleration);
                AddFormatted("Deceleration = %d", t->m_Deceleration);
                AddFormatted("m_CarriageQty = %d", t->m_CarriageQty);
            }
            return;
        }
        case 12:
            // A variant not listed adds no line, but the position below is still written.
            switch (o->m_Variant) {
                case 8: AddLine("A truck"); break;
                case 16: AddLine("A crate truck"); break;
                case 17: AddLine("A tarpauline truck"); break;
                case 18: AddLine("A van truck"); break;
                default: break;
            }
            AddFormatted("Pos = %d.%d , %d.%d", p.m_X, p.m_SubX, p.m_Y, p.m_SubY);
            return;
        case 13: {
            static const char* const kCars[3] = {"A civilian car", "A roadster", "A police car"};
            // The test keeps the index inside the three names.
            if (o->m_Variant < 3) AddLine(kCars[o->m_Variant]);
            AddFormatted("Pos = %d.%d , %d.%d", p.m_X, p.m_SubX, p.m_Y, p.m_SubY);
            return;
        }
        default:
            // An object of any other kind shows nothing beyond its sprite index.
            if (IsPersonKind(o->m_Kind)) WritePerson();
            return;
    }
}

void CInspectorWindow::WritePerson() {
    CPerson* person = AsPerson(m_pObject);
    if (!person) return;
    const CMapPos& p = person->m_Pos;
    AddFormatted("id = %d", person->m_Id.Value());
    AddLine(StatusName(person->GetStatus()));
    AddFormatted("Pos: %d.%d , %d.%d", p.m_X, p.m_SubX, p.m_Y, p.m_SubY);
    // For kinds 18 and 20 the lines about the arrested person take the place of the kind's name.
    if (person->m_Kind == 18 || person->m_Kind == 20)
        WritePrisoner();
    else
        AddLine(KindName(person->m_Kind));
    if (person->m_Kind == 31 || person->m_Kind == 28) AddFormatted("Pos: %d.%d , %d.%d", p.m_X, p.m_SubX, p.m_Y, p.m_SubY);
    // Both the cast and the kind must agree. A gang leader, kind 30, therefore gets none of the
    // gang, suspicion, loyalty or order lines.
    if (CGangMember* m = AsGangMember(person); m && (m->m_Kind == 28 || m->m_Kind == 29 || m->m_Kind == 31)) {
        const int gang = m->GetGang();
        // Gangs are counted from 0 inside and from 1 on the page, so gang 0 reads "Gang 1".
        if (gang >= 0 && gang < 4)
            AddFormatted("Gang %d", gang + 1);
        else
            AddLine("unknown gang");
        if (m->m_dwMemberFlags.m_nInWeekOrder) AddLine("Selected for in week order");
        if (m->m_dwMemberFlags.m_bWanted) AddLine("Wanted by police");
        if (m->m_dwMemberFlags.m_bHeld) AddLine("Arrested");
        AddFormatted("Suspicion = %d", m->m_nSuspicion);
        AddFormatted("Loyalty = %d", m->m_bLoyalty);
        char name[64];
        AddLine("Order list:");
        // The walk has no limit of its own. Once the page is full AddLine drops what follows, so a
        // long order list also pushes out the current order and the action written after it.
        for (CTask* t = m->m_Tasks.m_pHead; t; t = t->m_pNext) {
            FormatOrderTypeName(name, t->m_Order.m_Type);
            AddLine(name);
        }
    }
    // This comes after the order list and uses the task in hand, m_pTask, not the list's head.
    WriteTask();
    AddLine(ActionName(person->m_Variant));
}

void CInspectorWindow::WritePrisoner() {
    // An object that is not of this class gives null and is reported like an officer without a
    // prisoner.
    auto* officer = dynamic_cast<CPoliceLieutenant*>(m_pObject);
    CPerson* prisoner = officer ? officer->m_pPrisoner : nullptr;
    if (!prisoner) {
        AddLine("No one arrested");
        return;
    }
    const CMapPos& p = prisoner->m_Pos;
    AddFormatted("Arrested person at:%3d.%2d,%3d.%2d", p.m_X, p.m_SubX, p.m_Y, p.m_SubY);
    const CTask* task = prisoner->m_pTask;
    // A prisoner without a task reads "no current order" under kind 20 but "no goal" under kind
    // 18. With a task, the front step decides the text, and a null step also gives "no goal".
    if (!task && m_pObject->m_Kind == 20)
        AddLine("They have no current order");
    else if (const CAction* step = task ? task->m_Steps.Front() : nullptr)
        AddLine(PrisonerGoalName(step->m_Kind));
    else
        AddLine("They have no goal");
}

// Writes the order's name and number of steps for any task, then details that depend on the
// order's type. A person without a task adds nothing.
void CInspectorWindow::WriteTask() {
    CPerson* person = AsPerson(m_pObject);
    CTask* task = person ? person->m_pTask : nullptr;
    if (!task) return;
    const COrder& o = task->m_Order;
    char name[64];
    FormatOrderTypeName(name, o.m_Type);
    AddFormatted("Current Order = %s", name);
    AddFormatted("%i Goals", task->m_Steps.GetCount());
    // The cast gives null both for an order without a target and for a target that is not an
    // entity, so each use below tests it.
    auto* target = dynamic_cast<CEntity*>(o.m_pTarget);
    // The types fall into three groups: those about a target, those about a place on the map, and
    // the rest, which end after the step count. Type 3 stays silent without a target, while the
    // group from 20 to 29 says so.
    switch (o.m_Type) {
        case 3:
            if (target) {
                AddFormatted("%s %s", target->GetFirstName(), target->GetSurname());
                AddFormatted("They are at:%d,%d", target->m_Pos.m_X, target->m_Pos.m_Y);
            }
            break;
        case 20:
        case 24:
        case 26:
        case 29:
            if (target) {
                AddFormatted("%s %s", target->GetFirstName(), target->GetSurname());
                AddFormatted("They are at:%d,%d", target->m_Pos.m_X, target->m_Pos.m_Y);
            } else {
                AddLine("NULL target");
            }
            // Stage and sighting count belong to the order itself, so they are written even when
            // the target is null.
            AddFormatted("we are at FLAG%d", o.GetStage());
            AddFormatted("%d of our group can see them", o.m_nSeenBy);
            break;
        case 0: case 2: case 6: case 7: case 8: case 9: case 12: case 13: case 14:
        case 16: case 17: case 18: case 19: case 21: case 25: case 41:
            // These orders show the order's own position, which needs no target.
            AddFormatted("at %d,%d", o.m_TargetPos.m_X, o.m_TargetPos.m_Y);
            break;
        default:
            break;
    }
}
