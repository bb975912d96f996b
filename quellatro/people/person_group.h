// Person groups: persons who stand together at one place or act together. A group has a
// centre on the street with a square spiral of standing points round it, so that its members
// spread out instead of piling up; its members; an id by which persons and saved games refer
// to it; and an empty flag by which the city knows to free it. Kinds: 0 a plain group, 1 a
// working team of gang members under one leader, 2 a group only the loaders make, 3 a crowd
// round a body. The city owns every group in its group list.
#pragma once

#include <cstdint>

#include "foundation/list.h"
#include "foundation/map_pos.h"
#include "foundation/spiral_walk.h"
#include "people/task.h"

class CBuffer;
class CPerson;
class CGangster;
class CMapObject;

class CPersonGroup {
public:
    CPersonGroup();
    virtual ~CPersonGroup() = default;
    CPersonGroup(const CPersonGroup&) = delete;
    CPersonGroup& operator=(const CPersonGroup&) = delete;

    /// Takes the person and, for a lieutenant or crew leader, its followers off the members.
    virtual void RemoveMember(CPerson* person);
    /// Adds the person once and, for a lieutenant or crew leader, its followers.
    virtual void AddMember(CPerson* person);
    virtual void JoinTeam(CPerson*) {}
    /// Drops the dead and follows the replaced; marks the group empty without members.
    virtual int Update();
    /// 1 when the person is a member or attached.
    virtual int Contains(CPerson* person);
    virtual int Save(CBuffer& s);
    virtual int Load(CBuffer& s);
    virtual int SaveRefs(CBuffer& s);
    virtual int LoadRefs(CBuffer& s);
    /// The world file's record, this part alone for every kind (plan_world.cpp).
    int LoadWorld(CBuffer& s);
    int SaveWorld(CBuffer& s);

    /// Centres the group on the street nearest the position and gives it the next id.
    void SetPosition(const CMapPos& position);
    void MarkEmpty() { m_bEmpty = 1; }

    CSpiralWalk m_Spiral;
    int32_t m_bEmpty = 0;
    int32_t m_Id = 0;
    int32_t m_nKind = 0;
    CList<CPerson> m_Members;
    /// Persons who belong with the group without being members.
    CList<CPerson> m_Attached;
};

/// A working team of gang members under one leader, with the team's task lists.
class CTeamGroup : public CPersonGroup {
public:
    CTeamGroup();

    void RemoveMember(CPerson* person) override;
    void AddMember(CPerson* person) override;
    /// Puts a gang member under the team's leader, promoting or demoting as the ranks need.
    void JoinTeam(CPerson* person) override;
    /// Drops members who are not alive, the tasks the team is too small for, and breaks up
    /// when no member is left; the member count (1 when already empty, 0 on breaking up).
    int Update() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;

    /// The largest minimum team size of the first list's order types.
    void UpdateNeededSize();
    /// The time the first list's orders take from the group's centre.
    void EstimateTime();

    CGangster* m_pLeader = nullptr;
    CTaskList m_Tasks;
    CTaskList m_Tasks2;
    int32_t m_nNeededSize = 0;
    CMapObject* m_pVehicle = nullptr;
    int32_t m_nTime = 0;

private:
    int TeamSize() const;
    void TakeLeader(CGangster* leader);
};

/// The group kind the world-file and saved-game loaders make; it behaves as the base.
class CGroupKind2 : public CPersonGroup {
public:
    CGroupKind2() { m_nKind = 2; }
};

/// The id counter of person groups, reset when a city is constructed and saved with every
/// group.
extern int32_t g_PersonGroupIdCounter;

/// A new group of that kind (0 and 3 plain, 1 a team, 2 the loaders' kind); null above 3.
CPersonGroup* MakePersonGroup(int kind);
/// The group's kind byte, then its record, as the saved game lists the groups.
int SavePersonGroup(CBuffer& s, CPersonGroup& group);
/// A group made by its kind byte and loaded; null for a kind above 3 or a failed read.
CPersonGroup* LoadPersonGroup(CBuffer& s);
