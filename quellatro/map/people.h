// Small stand-ins for the gang-member, gang and newspaper-editor kinds the map structure and
// the person groups work with: the fields they read and write, with little behaviour of their
// own. The person base itself is people/person.h.
#pragma once

#include <cstdint>
#include <vector>

#include "map/entity.h"
#include "movement/vehicle_owner.h"
#include "people/person.h"
#include "people/task.h"

class CMapTile;
class CGangLeader;

enum GangSkill { kArson, kFists, kDriving, kBusiness, kStealth, kExplosives, kIntimidation, kFirearms, kKnives, kOrganization };

/// The gang-member base (kinds 26 to 31).
class CGangMember : public CPerson {
public:
    CGangMember() { m_Kind = 28; }
    int GetGang() const { return static_cast<int>(m_GangWord & 31); }
    void SetKnownToGang(int g) {
        if (g >= 0 && g <= 3) m_Status |= 1u << (8 + g);
    }
    int IsKnownToGang(int g) const { return (g >= 0 && g <= 3) ? static_cast<int>((m_Status >> (8 + g)) & 1u) : 0; }
    /// Gang g's leader counts one more watched person, and one more of its own members when
    /// this member belongs to gang g.
    void OnSpottedByGang(int g) override;
    /// The reverse, when gang g no longer watches this member.
    void OnLostByGang(int g);
    /// The person's fields and the member's looks, skills, gang and boss (a change of rank).
    void CopyMemberFrom(const CGangMember& member);
    /// The nickname text from the city's shared nickname list.
    const char* GetNickname();
    /// A hood made from one of the city's preset character records (its own name and face).
    bool IsPresetCharacter() const { return (m_Flags & kPresetCharacter) != 0; }
    void SetPresetCharacter(bool on) { m_Flags = on ? (m_Flags | kPresetCharacter) : (m_Flags & ~kPresetCharacter); }
    static constexpr uint32_t kPresetCharacter = 1u << 4;

    uint8_t m_bNickname = 0;
    uint8_t m_bIntelligence = 0;
    uint8_t m_Skills[10] = {};
    uint32_t m_GangWord = 15;  // the member flags: bits 0..4 the gang
    uint8_t m_bLoyalty = 0;
    CGangLeader* m_pBoss = nullptr;
    uint32_t m_Flags = 0;  // bit 0: runs a place; bits 2, 3: team duties; bit 4: preset character
    int32_t m_Takings = 0;
    int32_t m_Skim = 0;
    int16_t m_Bonus = 0;
    /// The fighter's values close combat reads: two combat bytes, the defence byte, the weapon
    /// kind (9 and 10 allow a finishing blow) and the weapon flag word (bit 1: armed).
    uint8_t m_bCombatA = 0;
    uint8_t m_bCombatB = 0;
    uint8_t m_bDefence = 0;
    uint8_t m_WeaponKind = 0;
    uint32_t m_WeaponFlags = 0;
    /// The weekly wage and the wage the member asks for.
    int16_t m_Wage = 0;
    int16_t m_WageDemand = 0;
    void SetWage(int32_t wage) { m_Wage = static_cast<int16_t>(wage); }
};

/// A crew leader (kind 28); a lieutenant (kind 31) leads its crew the same way here.
class CGangster : public CGangMember {
public:
    CGangster() { m_Kind = 28; }
    /// A gangster made from another gang member (promotion).
    void AssignFrom(const CGangMember& member);
    /// Replaces the current task by a copy (the reaction to an attack on the tile).
    void ReplaceTask(const CTask& task);

    /// The crew, not owned.
    CList<CGangMember> m_Followers;
    /// A lieutenant's second member list: the gangster-class members under him, not owned.
    CList<CGangMember> m_Crew;
    CMapObject* m_pVehicle = nullptr;
    CTaskList m_Tasks;
    CTaskList m_Tasks2;
};

/// The gang: its leader with the territory grid, base, site lists and money totals.
class CGangLeader : public CVehicleOwner, public CGangMember {
public:
    CGangLeader() { m_Kind = 30; }
    void ReceiveObject(CMapTile* t) { m_Received.push_back(t); }
    /// The leader or one of his members by id; null when none has it.
    CMapObject* FindById(int32_t id) {
        if (m_Id == id) return this;
        for (CGangster* g : m_Gangsters)
            if (g && g->m_Id == id) return g;
        for (CGangMember* m : m_Members)
            if (m && m->m_Id == id) return m;
        for (CGangMember* m : m_Members2)
            if (m && m->m_Id == id) return m;
        return nullptr;
    }

    uint8_t m_GangNumber = 0;
    int32_t m_Cash = 0;
    /// Bit 7: the leader is in prison.
    uint8_t m_StatusFlags = 0;
    CBitGrid m_Territory{40, 32};
    /// Blocks of rival territory the gang knows of (the map renderer's territory borders).
    CBitGrid m_KnownTerritory{40, 32};
    /// The gang's crew leaders, not owned.
    CList<CGangster> m_Gangsters;
    /// The gang's two member lists, not owned.
    CList<CGangMember> m_Members;
    CList<CGangMember> m_Members2;
    /// The people the gang can hire, not owned.
    CList<CGangMember> m_Candidates;
    /// The gang's current accountant and lawyer; null when none.
    CGangMember* m_pAccountant = nullptr;
    CGangMember* m_pLawyer = nullptr;
    /// The gang's per-tick step before the vehicles move (counted until the gangs' own code).
    void PreTick() { ++m_PreTicks; }
    int32_t m_PreTicks = 0;
    /// Persons the gang watches as intruders, and how many of them are its own members.
    int32_t m_nWatched = 0;
    int32_t m_nWatchedMembers = 0;
    CMapPos m_HeadquartersPos;
    CList<CMapTile> m_RunBuildings, m_Premises, m_OwnedBuildings, m_Warehouses, m_Charities;
    int32_t m_WeeklyBalance = 0, m_IllegalIncome = 0, m_RepairSpending = 0, m_ConstructionSpending = 0,
            m_RunningTotal = 0;
    std::vector<CMapTile*> m_Received;
};

/// A newspaper editor (kind 35) with the quarter of the city it covers.
class CNewspaperEditor : public CPerson {
public:
    CNewspaperEditor() { m_Kind = 35; }
    /// The editor or one of his reporters by id; null when none has it.
    CMapObject* FindById(int32_t id) { return m_Id == id ? this : nullptr; }
    CBitGrid m_Area{40, 32};
};

/// The gang member behind an object, or null.
inline CGangMember* AsGangMember(CMapObject* o) {
    return (o && o->IsGangMember()) ? dynamic_cast<CGangMember*>(o) : nullptr;
}
inline CGangLeader* AsGangLeader(CMapObject* o) {
    return (o && o->m_Kind == 30) ? dynamic_cast<CGangLeader*>(o) : nullptr;
}
