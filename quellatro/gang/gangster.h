// The gangster (kind 28), who leads a party of hoods, and the lieutenant (kind 31), who leads
// a team and a crew of gangsters, as far as the city, the people and the gang work with them:
// their lists, takings, car and flags, promotion, and the lieutenant's relay down his crew.
// Their orders, party movement and team planning come with the gang members.
#pragma once

#include <cstdint>

#include "foundation/list.h"
#include "gang/hood.h"
#include "people/task.h"

class CMapObject;
class CVehicle;

/// Bits of CGangster::m_GangsterFlags.
enum : uint32_t {
    GANGSTER_RUNS_BUSINESS = 1u << 0,  ///< runs the business of the building on his home tile
    GANGSTER_SPLIT_STATE = 3u << 2,    ///< the state of a party meeting
};

class CGangster : public CHood {
public:
    CGangster() { m_Kind = 28; }
    /// A gangster made from another gang member (promotion).
    void AssignFrom(const CGangMember& member);
    /// Replaces the current task by a copy (the reaction to an attack on the tile).
    void ReplaceTask(const CTask& task);
    /// The player's task controls. Drops the current task for the next queued one.
    void DropTask();
    /// Breaks the current task off: it starts again from a fresh plan.
    void BreakOffTask();
    /// Ends a current resume task (type 30) for the next queued one.
    void EndResumeTask();
    /// BreakOffTask for a member in play.
    void BreakOffIfActing();
    /// The gangster or a member of his crew by id; null when none has it.
    CMapObject* FindById(int32_t id);
    /// Starts the crew on its order: the leader walks to the order's position, the crew with him.
    void SetOut();
    /// A close-combat opponent for a member of the party whose fight step has none: the
    /// leader of the enemy's party or one of his followers not yet paired; null when none.
    CPerson* FindUnpairedOpponent();

    /// The crew, not owned.
    CList<CGangMember> m_Followers;
    /// Money collected this week (the weekly profit of a business he runs goes here).
    int32_t m_WeekTakings = 0;
    int32_t m_LastTakings = 0;
    /// What he kept back of the business he runs.
    int32_t m_LastSkim = 0;
    /// Added to the weekly income of premises he runs.
    int16_t m_Bonus = 0;
    CTaskList m_SetAsideTasks;
    /// The crew state: GANGSTER_SPLIT_STATE's bit 2 marks a crew under way, bit 3 goes with it.
    uint32_t m_GangsterFlags = 0;
    CMapObject* m_pCar = nullptr;
};

class CLieutenant : public CGangster {
public:
    CLieutenant() { m_Kind = 31; }
    /// Passes the two values on to each gangster of his crew.
    void Relay(int32_t a, int32_t b) override;
    /// A lieutenant made from another gang member (promotion).
    void AssignFrom(const CGangMember& member);
    /// The lieutenant, his crews, team, posted members or vehicles by id; null when none.
    CMapObject* FindById(int32_t id);
    /// Takes the person out of the team's lists; 1 when found.
    int RemoveTeamMember(CGangMember* person);
    /// Takes the person (matched by id) out of his crew, team, posts and crews and lets him
    /// leave the gang; 1 when found.
    int RemoveMemberById(CGangMember* person);
    /// Takes the person (matched by pointer) out of his crew, team or crews' crews; 1 when found.
    int RemoveDeadPerson(CGangMember* person);
    /// Hands his people back to the gang, then leaves the world.
    void Leave();
    /// Team and posted members back to the gang's hood lists, crews broken up into hoods,
    /// vehicles back to the gang.
    void Disband();

    /// The team's members, not owned.
    CList<CGangMember> m_Team;
    /// The gangsters under him, not owned.
    CList<CGangster> m_Crew;
    /// The blocks of his area (40 x 32), edited on the map windows.
    CBitGrid m_AreaGrid{40, 32};
    /// Members posted at a site, not owned.
    CList<CGangMember> m_Posted;
    /// The team's vehicles, not owned.
    CList<CVehicle> m_Vehicles;
    /// The team's weapons and bombs, as the gang's six stock counters.
    int32_t m_Stock[6] = {};
    /// Set when a member on team duty is lost; the team is planned again.
    uint8_t m_bTeamChanged = 0;
};

/// The gangster part of a gangster or lieutenant; null for everybody else.
inline CGangster* AsGangster(CMapObject* o) {
    return (o && (o->m_Kind == 28 || o->m_Kind == 31)) ? dynamic_cast<CGangster*>(o) : nullptr;
}
