#include "law/officials.h"

#include "map/list_walk.h"

COfficial::~COfficial() {
    m_Officers.DeleteAll();
    m_CrimeEvents.DeleteAll();
}

CCrimeEvent* COfficial::CreateCrimeEvent(int crimeKind) {
    CCrimeEvent* event = new CCrimeEvent;
    event->m_CrimeKind = static_cast<uint8_t>(crimeKind);
    event->m_Id = ++g_CrimeEventIdCounter;
    event->m_Agency = m_Agency;
    m_CrimeEvents.AddUnique(event);
    return event;
}

CCrimeEvent* COfficial::FindCrimeEvent(int32_t id) const {
    for (CCrimeEvent* event : m_CrimeEvents)
        if (event->m_Id == id) return event;
    return nullptr;
}

CCrimeEvent* COfficial::FindCaseOfJudge(const CPerson* person) const {
    for (CCrimeEvent* event : m_CrimeEvents)
        if (event->m_pJudge == person) return event;
    return nullptr;
}

CCrimeEvent* COfficial::FindCaseOfAttorney(const CPerson* person) const {
    for (CCrimeEvent* event : m_CrimeEvents)
        if (event->m_pAttorney == person) return event;
    return nullptr;
}

CMapObject* COfficial::FindById(int32_t id) {
    if (m_Id == id) return this;
    for (CPerson* officer : m_Officers)
        if (officer->m_Id == id) return officer;
    return nullptr;
}
