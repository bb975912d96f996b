// The developer's status overlay.
#include "ui/status_overlay.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "net/net_session.h"
#include "people/task.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"
#include "weekly/weekly_cycle.h"

namespace {

// Writes the state of the running game as lines of text, one page at a time. Update turns held
// keys into a page number and a lieutenant index; Draw then clears the page, lets RenderPage pick
// the page's method by that number, and blits the result. The page methods read live game objects
// through global pointers, so they rely on the world lock that RenderPage holds. Each prints its
// heading first and stops there when the object it reports on does not exist.
const char* const kGangWords[4] = {"one", "two", "three", "four"};

// A stance outside 0..4 gives a fixed text, so the name table is not read past its ends.
const char* DiplomaticStatus(int stance) {
    static const char* const kNames[5] = {"Alliance", "Peace", "Cease Fire", "Aggression", "War"};
    return stance >= 0 && stance < 5 ? kNames[stance] : "unknown status";
}

// Tallies events by status. The counts are cleared first, so the caller may pass an uninitialised
// array; a status outside 1..6 is left out, and entry 0 therefore stays 0. Taking the array by
// reference makes the compiler insist on exactly seven entries.
void CountEvents(const CList<CCrimeEvent>& events, int32_t (&counts)[7]) {
    for (int32_t& c : counts) c = 0;
    for (CCrimeEvent* e : events) {
        const int status = e->GetStatus();
        if (status >= 1 && status <= 6) ++counts[status];
    }
}

}  // namespace

CTooltipWindow::CTooltipWindow(int32_t x, int32_t y, int32_t width, int32_t height)
    : CDebugPageWindow(x, y, width, height, kPageHeight, 280) {}

// Only raises the close request; the window is not destroyed here.
void CTooltipWindow::CheckCloseBox() {
    if (HitTest() == kHitCloseBox) m_bCloseRequest = 1;
}

void CTooltipWindow::Update() {
    CWindow::Update();
    // Keys and the close box count only while the pointer is over the window, so the number keys
    // stay free for other uses elsewhere.
    if (!m_bHover) return;
    if (g_LeftButtonState && !MouseCaptured && HitTest() == kHitCloseBox) m_bCloseRequest = 1;
    // Scan codes 2..11 are the keys 1..9 and 0.
    for (int code = 2; code <= 11; ++code)
        if (KeyStateTable[code]) m_nPage = static_cast<uint8_t>(code - 2);
    // These two step once per update for as long as the key is held. The limits 0 and 255 only
    // stop the byte from wrapping; DrawGangPage cuts the index down to the gang's real number of
    // lieutenants.
    if (KeyStateTable[12] && m_nLieutenant > 0) --m_nLieutenant;
    if (KeyStateTable[13] && m_nLieutenant < 255) ++m_nLieutenant;
}

void CTooltipWindow::RenderPage() {
    // Held until the whole page is written, because the page methods walk lists and follow
    // pointers that belong to the running world.
    host::CriticalSectionLock hold(WorldLock);
    switch (m_nPage) {
        case 0: DrawGeneralPage(); break;
        case 1: DrawNetworkPage(); break;
        case 2: DrawPolicePage(); break;
        case 3: DrawFbiPage(); break;
        case 4: DrawCourtPage(); break;
        case 5:
        case 6:
        case 7:
        // Pages 5 to 8 become gang indices 0 to 3.
        case 8: DrawGangPage(m_nPage - 5); break;
        default: DrawSoundPage(); break;
    }
}

void CTooltipWindow::Draw() {
    DrawFrame();
    // The line counter goes back to 0 before the page is rendered, so that each frame's text
    // starts at the top again. The blit comes last and runs after the world lock has been let go.
    m_nLine = 0;
    ClearPage();
    RenderPage();
    BlitPage();
}

void CTooltipWindow::DrawGeneralPage() {
    AddLine("GENERAL STATUS");
    AddLine("");
    if (!g_pCity) return;
    AddFormatted("x%d speed", g_pCity->m_TickStep);
    AddLine(g_pCity->m_Paused ? "Game Paused" : "Game Running");
    AddFormatted("Turn: %d", g_pCity->m_Turn);
    AddFormatted("Week: %d", g_pCity->m_WeekNumber);
    if (g_pCity->m_PsychoMode) AddLine("PSYCHO MODE");
}

void CTooltipWindow::DrawNetworkPage() {
    AddLine("NETWORK");
    AddLine("");
    CNetSession* s = g_pNetSession;
    // The counters below are read from the session only in a network game; otherwise one line says
    // so and the page ends.
    if (!s || !s->IsNetworkGame()) {
        AddLine("Single player game");
        return;
    }
    AddLine("Network game");
    AddFormatted("Outstanding = %d", static_cast<int>(s->m_OutstandingList.size()));
    AddFormatted("Resent = %d", s->Resent);
    AddFormatted("CheckSum = %d", s->CheckSum);
    AddFormatted("dwGameClock = %d", s->dwGameClock);
    AddFormatted("dwHostClock = %d", s->dwHostClock);
    AddFormatted("Skip Count = %d", s->SkipCount);
    AddFormatted("Over Run = %d", s->OverRun);
    AddFormatted("Duplicate count = %d", s->DuplicateCount);
}

void CTooltipWindow::DrawPolicePage() {
    AddLine("POLICE");
    AddLine("");
    // Without a city or a chief only the heading shows.
    CPoliceChief* chief = g_pCity ? g_pCity->m_pPoliceChief : nullptr;
    if (!chief) return;
    AddFormatted("%3d police guarding.", chief->m_GuardSquads.m_Count);
    AddFormatted("%3d police patrolling.", chief->m_PatrolUnits.m_Count);
    AddFormatted("%3d police investigating.", chief->m_Investigators.m_Count);
    // The fourth line repeats the investigating count.
    AddFormatted("%3d police investigating.", chief->m_Investigators.m_Count);
    AddFormatted("%3d police on backup.", chief->m_BackupSquads.m_Count);
    // The patrol counts are kept by gang index, which also picks the gang's word.
    for (int g = 0; g < 4; ++g) AddFormatted("%3d police in gang %s's area", chief->m_GangAreaPatrols[g], kGangWords[g]);
    AddFormatted("%3d prisoners.", chief->m_Prisoners.m_Count);
    int32_t counts[7];
    // The index of each count below is the event's status, from 1 for pending to 6 for waiting
    // deletion.
    CountEvents(chief->m_CrimeEvents, counts);
    AddFormatted("%3d crimes pending", counts[1]);
    AddFormatted("%3d crimes being investigated", counts[2]);
    AddFormatted("%3d crimes dropped", counts[3]);
    AddFormatted("%3d crimes solved", counts[4]);
    AddFormatted("%3d crimes in court", counts[5]);
    AddFormatted("%3d crimes waiting deletion", counts[6]);
}

void CTooltipWindow::DrawFbiPage() {
    AddLine("FBI");
    AddLine("");
    CFbiHead* fbi = g_pCity ? g_pCity->m_pFbiHead : nullptr;
    if (!fbi) return;
    AddFormatted("%3d F.B.I. lieutenants on the streets.", fbi->m_Investigators.m_Count);
    AddFormatted("%3d F.B.I. in pool.", fbi->m_Agents.m_Count);
    AddFormatted("%3d prisoners.", fbi->m_Prisoners.m_Count);
    char name[64];
    for (const char* gang : kGangWords) {
        // No order type is chosen against a gang yet: the type 0 name.
        FormatOrderTypeName(name, 0);
        AddFormatted("Using %s against gang %s", name, gang);
    }
    int32_t counts[7];
    // Same tally as on the police page, taken from the FBI's own list of events.
    CountEvents(fbi->m_CrimeEvents, counts);
    AddFormatted("%3d crimes pending", counts[1]);
    AddFormatted("%3d crimes being investigated", counts[2]);
    AddFormatted("%3d crimes dropped", counts[3]);
    AddFormatted("%3d crimes solved", counts[4]);
    AddFormatted("%3d crimes in court", counts[5]);
    AddFormatted("%3d crimes waiting deletion", counts[6]);
}

void CTooltipWindow::DrawCourtPage() {
    AddLine("COURT CASES");
    AddLine("");
    // Indexed by the case's state. Cases in state 6 or above are skipped because they have no
    // entry, and the first four entries are printed.
    int32_t stages[6] = {};
    if (g_pCity)
        for (const CWeeklyCase* c : g_pCity->m_WeeklyCases.m_Cases)
            if (c && c->m_State < 6) ++stages[c->m_State];
    AddFormatted("%3d cases in interrogation stage", stages[0]);
    AddFormatted("%3d cases active", stages[1]);
    AddFormatted("%3d cases adjourned", stages[2]);
    AddFormatted("%3d cases at verdict stage", stages[3]);
}

// The index runs from 0 to 3 while the heading counts from 1, so index 2 is headed GANG 3.
void CTooltipWindow::DrawGangPage(int gang) {
    AddFormatted("GANG %d", gang + 1);
    AddLine("");
    CGangLeader* g = g_pCity ? g_pCity->GetGangLeader(gang) : nullptr;
    if (!g) return;
    for (int other = 0; other < 4; ++other) {
        // A gang has no diplomatic line about itself, which leaves three lines.
        if (other == gang) continue;
        AddFormatted("In %s status with gang %s [%i]", DiplomaticStatus(g->m_abStance[other]), kGangWords[other],
                     g->m_abDiplomacyLevel[other]);
    }
    AddFormatted("%3d blocks under gang control", g->m_Territory.CountSet());
    AddFormatted("%3d legal businesses", g->m_RunBuildings.m_Count);
    AddFormatted("%3d illegal businesses", g->m_Premises.m_Count);
    AddFormatted("%3d people in gang", g->GetManpower());
    // A gang without lieutenants has no index to limit and no team orders to list.
    if (g->m_Lieutenants.m_Count == 0) {
        AddLine("No lieutenants");
        return;
    }
    // The limited index is stored back, not just used here: with index 9 and three lieutenants it
    // becomes 2, and it stays 2 when another gang's page is chosen. The check for an empty list
    // above must come first, or the limit would be -1.
    m_nLieutenant = static_cast<uint8_t>(std::min<int32_t>(m_nLieutenant, g->m_Lieutenants.m_Count - 1));
    AddFormatted("Lieutenant %d", m_nLieutenant + 1);
    CLieutenant* l = g->m_Lieutenants.GetAt(m_nLieutenant)->m_Element;
    if (!l) return;
    char name[64];
    for (CTask* t = l->m_Tasks.m_pHead; t; t = t->m_pNext) {
        FormatOrderTypeName(name, t->m_Order.m_Type);
        // Completion is tested before the planned flag, so a finished order that is still flagged
        // as planned is listed as done.
        if (t->m_Order.IsComplete())
            AddFormatted("%s done", name);
        else if (t->m_bPlanned)
            AddFormatted("%s being done", name);
        else
            AddFormatted("%s still to be done", name);
    }
}

void CTooltipWindow::DrawSoundPage() {
    AddLine("SOUND");
    AddLine("");
    CSoundManager* s = g_pSoundManager;
    if (!s) return;
    AddFormatted("Playing %i channels", s->VoicesInUse());
    AddFormatted("Cache remaining %i", s->CacheBudget());
    AddFormatted("Max channels %i", s->VoiceLimit());
    AddFormatted("Special sound list size %i", s->EmitterCount());
    int shown = 0;
    // Stops after 15 cues or at the end of the list, whichever comes first.
    for (const SoundCue* c = s->PlayingCues().head; c && shown < 15; c = c->next, ++shown)
        AddFormatted("Priority:%i Distance:%i, Volume:%i %s", c->priority, c->distance, c->loudness,
                     (c->flags & kCueLooping) ? "L" : "");
}
