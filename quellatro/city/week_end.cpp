// The end of the working week: the city turns over from one week to the next on the main
// thread while the tick is parked. Every person, official and gang takes its weekly step, the
// populations are aged and topped up, the gangs re-rated and the week recorded; then the game's
// end is judged and gangs that lost their leader look for a successor.
#include "ai/gang_leader.h"
#include "city/city.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/map_cell.h"
#include "map/tile_effect.h"
#include "mapview/open_window_list.h"
#include "movement/junction.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/city_officials.h"
#include "shell/game_constants.h"
#include "shell/session_trace.h"
#include "shell/sound_manager.h"
#include "ui/game_clock.h"
#include "ui/mouse_pointer.h"
#include "ui/window.h"
#include "ui/window_manager.h"

// Runs the turnover as one fixed sequence on the city's shared lists. References are resolved and
// old effects freed first, then people, officials and gangs take their week, and only afterwards
// are the dead cleared away and the lists refilled. Later steps read what earlier ones left
// behind, so moving a step changes who gets a week and what is recorded. Gangs without a leader
// are handled at two points: computer gangs before the gangs' week, the others after the end of
// the game is judged, with m_GangActive switched off where no leader is found.
int city::IsComputerSlot(int g) const {
    if (g_pNetSession) return g_pNetSession->IsComputerGang(g);
    return g != m_PlayerSlot;
}

void city::NormaliseMarkLevels() {
    if (!m_ppCells) return;
    const int n = m_BlocksWide * m_BlocksHigh;
    int32_t largest = 0;
    // The count is read as a signed 16-bit value, and the search starts at 0, so a negative count
    // cannot become the largest.
    for (int i = 0; i < n; ++i)
        if (m_ppCells[i]) largest = std::max<int32_t>(largest, static_cast<int16_t>(m_ppCells[i]->m_MarkCount));
    // Levels are relative to the busiest block, which gets 255. With a largest count of 40, a
    // block with 10 gets 10 * 255 / 40 = 63. If the largest is 0, each level is 0 and no division
    // is made.
    for (int i = 0; i < n; ++i)
        if (CMapCell* cell = m_ppCells[i])
            cell->m_MarkLevel = static_cast<uint8_t>(
                largest > 0 ? static_cast<int16_t>(cell->m_MarkCount) * 255 / largest : 0);
}

void city::FreeTileEffects() {
    for (CTileEffect* e : m_TileEffects) delete e;
    // Both lists are emptied after their elements are deleted, because the turnover calls this
    // method twice and the second call must not meet freed pointers.
    m_TileEffects.Clear();
    for (CTileEffectSource* s : m_TileEffectSources)
        if (s) {
            s->Detach();
            delete s;
        }
    m_TileEffectSources.Clear();
}

void city::EndOfWeek() {
    // 1.
    ++m_WeekNumber;
    SessionTrace("city::EndOfWeek %d", m_WeekNumber);
    // Marks the gangs whose succession is put off in step 25 and carried out in step 27.
    uint8_t replaceLater[4] = {};
    m_bListTick = 0;
    // 2.
    if (g_pSoundManager) g_pSoundManager->StopAll();
    if (g_pNetSession) g_pNetSession->BeginWeekHandshake();
    // 3.
    m_TickStep = 1;
    m_SpeedLatch = 1;
    if (g_pClock) g_pClock->DropToNormalSpeed();
    if (GetCursorFrame() == -1) PublishCursorFrame(8);
    // 4.
    ResolveReferences();
    for (CPerson*& p : m_Scratch) p = nullptr;
    m_ScratchCount = 0;
    // 5.
    NormaliseMarkLevels();
    // 6. The persons stay where they are; only the list goes.
    m_ExtraTickPersons.Clear();
    // 7.
    for (CMessageLog* log : m_MessageLogs)
        if (log) log->Reset();
    // 8.
    const int notice = CreateGameWindow(GetMainWindowHandle(), 18, 0, 0, 200, 60, -1);
    if (CWindow* w = GetWindowAt(notice)) w->CentreOnScreen();
    if (m_pOpenWindows) m_pOpenWindows->CloseViewsOf(GetWindowLayer());
    SessionTrace("city::EndOfWeek notice");
    // 9.
    FreeTileEffects();
    // 10.
    while (CPerson* p = m_LeavingPersons.m_Head ? m_LeavingPersons.m_Head->m_Element : nullptr) {
        // The head is read afresh on each pass, so the person must leave the list here or the loop
        // would not advance.
        m_LeavingPersons.Remove(p);
        p->RemoveFromWorld();
    }
    // 11.
    m_Economy.WeeklyDrift();
    ForEachCell([](CMapCell& cell) { cell.WeeklyRedevelop(); });
    // 12.
    WeeklyPlotMarks();
    // 13. Gangs the computer plays replace a lost leader before their week is run.
    for (int g = 0; g < 4; ++g) {
        if (!m_GangActive[g] || !m_Gangs[g] || !IsComputerSlot(g) || !m_Gangs[g]->IsLeaderLost()) continue;
        m_Gangs[g]->ResolveSuccession();
        // The slot is read again because the succession may have changed it. An empty slot or a
        // leader still lost takes the gang out of play.
        if (!m_Gangs[g] || m_Gangs[g]->IsLeaderLost()) m_GangActive[g] = 0;
    }
    // 14.
    for (CGangLeader* l : m_Gangs)
        if (l) l->RebuildSiteLists();
    ForEachCell([](CMapCell& cell) { cell.TickTiles(); });
    SessionTrace("city::EndOfWeek people");
    // 15.
    WeeklyPersons();
    // New judges and attorneys are added before step 19, so they take their NewWeek in this same
    // turnover.
    TopUpOfficials();
    m_Election.WeeklyStep();
    // 16.
    if (m_pMayor) m_pMayor->NewWeek();
    if (m_pPoliceChief) m_pPoliceChief->NewWeek();
    if (m_pFbiHead) {
        m_pFbiHead->ResolveReferences();
        m_pFbiHead->NewWeek();
    }
    m_WeeklyCases.WeeklyStep();
    // 17.
    for (CGangLeader* l : m_Gangs)
        if (l) {
            l->ResolveReferences();
            l->WeeklyUpdate();
        }
    if (m_pFbiHead)
        for (int g = 0; g < 4; ++g) m_pFbiHead->UpdateSuspicion(m_Gangs[g]);
    // 18.
    CountSitesByGang();
    // 19.
    for (CJudge* j : m_Judges)
        if (j) j->NewWeek();
    for (CAttorney* a : m_Attorneys)
        if (a) a->NewWeek();
    PlaceAmbientMoversAtRandom();
    for (CEntity* o : m_Owners)
        if (o) o->NewWeek();
    for (CHood* h : m_HireHoods)
        if (h) h->NewWeek();
    for (CGangMember* m : m_HirePool)
        if (m) m->NewWeek();
    // 20.
    for (CJunction* j : m_Junctions)
        if (j) j->EmptyQueue();
    for (CTruck* t : m_Trucks)
        if (t) t->ResetAtDestination();
    for (CCar* c : m_Cars)
        if (c) c->ResetAtDestination();
    for (CTram* t : m_Trams)
        if (t) t->ResetAtDestination();
    // 21.
    for (CAiEconomy& e : m_AiEconomies) e.EndOfWeek();
    SessionTrace("city::EndOfWeek cleanup");
    // 22.
    WeeklyCleanup();
    // 23.
    for (int n = GameConstant(1) - m_Civilians.m_Count; n > 0; --n) {
        // With a target of 100 and 97 in the list, three are made; a surplus is left alone. They
        // come after WeeklyPersons, so they do not take this week's step.
        CPerson* p = new CPerson;
        p->Initialise();
        m_Civilians.AddUnique(p);
    }
    // 24.
    CheckInformants();
    RenewHirePool();
    UpdatePowerPercent();
    UpdateNotorietyList();
    if (g_pLastWeekReport) g_pLastWeekReport->RecordWeek();
    SessionTrace("city::EndOfWeek recorded");
    // 25. Gangs people play wait for the game's end to be judged before a successor comes.
    for (int g = 0; g < 4; ++g) {
        if (!m_GangActive[g] || !m_Gangs[g] || IsComputerSlot(g) || !m_Gangs[g]->IsLeaderLost()) continue;
        replaceLater[g] = 1;
        m_GangActive[g] = 0;
    }
    // 26.
    if (m_bTutorial && (m_WeekNumber == 1 || m_WeekNumber == 2)) {
        // The tutorial ends here without CheckGameEnd or the hall of fame being consulted. The
        // week number was already raised at the top.
        m_GameOver = 1;
        m_EndPage = 6;
    } else {
        CheckGameEnd();
        for (int g = 0; g < 4; ++g)
            if (m_Gangs[g] && !IsComputerSlot(g)) UpdateHallOfFame(m_Gangs[g]);
        // Ranks 0 to 2 choose page 2 and lower places page 3; a negative rank leaves the page as
        // it was.
        if (m_GameOver && m_HallOfFameRank >= 0) m_EndPage = m_HallOfFameRank <= 2 ? 2 : 3;
    }
    SessionTrace("city::EndOfWeek judged %d", m_GameOver);
    // 27.
    for (int g = 0; g < 4; ++g) {
        if (!replaceLater[g] || !m_Gangs[g]) continue;
        // The slot is active again while the successor is sought, and goes back to inactive if
        // none takes over.
        m_GangActive[g] = 1;
        m_Gangs[g]->ResolveSuccession();
        if (!m_Gangs[g] || m_Gangs[g]->IsLeaderLost()) m_GangActive[g] = 0;
    }
}
