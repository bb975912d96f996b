// The activity text as far as the order descriptions exist: the dead, the held, the idle and
// the name of the current order. The places and targets of the orders' phrases come with the
// orders window.
#include "screens/person_activity.h"

#include <cstdio>
#include <cstring>

#include "map/people.h"
#include "people/person.h"
#include "people/task.h"

char* DescribePersonActivity(CMapObject* person, char* buffer, size_t length) {
    if (!buffer) return buffer;
    const size_t size = length + 1;
    buffer[0] = '\0';
    CPerson* p = AsPerson(person);
    if (!p) return buffer;
    const char* text = nullptr;
    char name[256] = {};
    if (p->GetStatus() == 2) {
        text = "Dead";
    } else if (CGangMember* m = AsGangMember(p); m && m->m_dwMemberFlags.m_bHeld) {
        text = "I've been arrested!";
    } else if (!p->m_pTask) {
        text = "No current orders.";
    } else if (p->m_pTask->m_Order.m_Flags & 0x8000u) {
        text = "\tWaiting for hoods";
    } else {
        FormatOrderTypeName(name, p->m_pTask->m_Order.m_Type);
        text = name;
    }
    std::snprintf(buffer, size, "%s", text);
    return buffer;
}
