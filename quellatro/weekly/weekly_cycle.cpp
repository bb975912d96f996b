#include "weekly/weekly_cycle.h"

#include "city/city.h"
#include "law/crime_event.h"

CCrimeEvent* CWeeklyCase::GetCrimeEvent() const {
    return g_pCity && m_CrimeEventId ? g_pCity->FindCrimeEvent(m_CrimeEventId) : nullptr;
}

CWeeklyCase* CWeeklyCaseList::AddCase(const CCrimeEvent* event) {
    auto* c = new CWeeklyCase;
    c->m_CrimeEventId = event ? event->m_Id : 0;
    m_Cases.push_back(c);
    return c;
}

CWeeklyCase* CWeeklyCaseList::FindCase(const CCrimeEvent* event) const {
    if (!event) return nullptr;
    for (CWeeklyCase* c : m_Cases)
        if (c->m_CrimeEventId == event->m_Id) return c;
    return nullptr;
}

