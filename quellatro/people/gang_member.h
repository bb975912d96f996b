// CGangMember: the person class of everybody who works for a gang (accountant, lawyer,
// gangster, hood, gang leader, lieutenant). It adds employment to the person: boss, wage and
// wage demand, loyalty with the weekly rule by which a badly paid member leaves, suspicion and
// an offence record, which gangs know the member, the week's task list, the hold of a
// custodian with the walk of a held member behind him, and the hooks through which a captured
// member betrays his gang. Only subclasses are created.
#pragma once

#include <cstdint>

#include "people/person.h"
#include "people/task.h"

class CGangLeader;
class CSpiralWalk;
class CMapTile;

/// The bit fields of a gang member's flag word; the word is saved whole.
struct CMemberFlags {
    uint32_t m_nMemberGang : 5;        ///< 0..3; 15 no gang
    uint32_t m_bFlaggedForArrest : 1;  ///< flagged by the FBI head; cleared every week
    uint32_t m_bWanted : 1;            ///< "Wanted by police"
    uint32_t m_bHeld : 1;              ///< "Arrested": held by the custodian
    uint32_t m_nKnownTo : 4;           ///< one bit per gang that knows the member
    uint32_t m_nInWeekOrder : 5;       ///< "Selected for in week order"
    uint32_t m_bNew : 1;
    uint32_t m_bAllocated : 1;  ///< put into a computer gang's group this week
    uint32_t m_bCaptive : 1;
    uint32_t m_bForceLeave : 1;  ///< leaves at this week's end whatever his loyalty
    uint32_t m_bEstablished : 1;
    uint32_t m_bPresetCharacter : 1;  ///< a hood made from one of the city's character records
    uint32_t m_bViewed : 1;           ///< shown by a city view this week
    uint32_t m_nUnused : 8;

    uint32_t Pack() const;
    void Unpack(uint32_t word);
};

class CGangMember : public CPerson {
public:
    CGangMember();
    ~CGangMember() override;

    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    // The world file's records (persistence/member_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    void Die() override;
    void Tick() override;
    void NewWeek() override;
    void ResolveReferences() override;
    int GetAttitudeGoal(int g) override;
    /// Gang g no longer sees the member: its leader counts him out.
    void OnSpottedByGang(int g) override;
    /// Gang g sees the member: its leader counts him in.
    int SetSeenByGang(int g) override;
    void ResetAttitudes() override;

    // The gang member's own operations, in their slot order.
    /// Two values passed down the gang's hierarchy; nothing here.
    virtual void Relay(int32_t a, int32_t b);
    /// A walk to the spiral's next point, a wait there beside the person (when given) and back.
    virtual void VisitAndReturn(CSpiralWalk* spiral, uint8_t speed, CPerson* person, uint8_t mode);
    /// Arrest or capture by the custodian; 0 when already held.
    virtual int BeArrested(CPerson* custodian);
    /// Sacked or leaving for the hire pool.
    virtual void LeaveGang();
    /// Sacked by the gang: the member leaves it.
    virtual void Sack() { LeaveGang(); }
    virtual int32_t GetAverageSkill();
    virtual int32_t GetBestSkill();
    /// 1 when the pressure beats the member's loyalty; the counts of members and sites he knows.
    virtual int WouldBetray(uint8_t pressure, int32_t* members, int32_t* sites);
    /// A member of his own gang unknown to gang g, now known; null when none is left.
    virtual CGangMember* BetrayMember(int g);
    /// A site of his own gang unknown to gang g, now known; null when none is left.
    virtual CMapTile* BetraySite(int g);
    /// Turns from his own gang to gang g; 1, or 15 when not alive.
    virtual int SideAgainst(int g);
    /// Killed by gang g: his boss bears the gang a grudge.
    virtual void KilledByGang(int g);
    /// Closes the boss's target record on the member; 0 without a boss.
    virtual int CloseTargetRecord();
    virtual const char* GetNickname();
    /// Led away by the person as a captive; 1.
    virtual int JoinPerson(CPerson* person);
    /// Held as a captive where he stands; 1.
    virtual int BeTakenAway(CPerson* taker);
    /// The member's pace on a walk; here, a held member's behind his custodian (KeepPace).
    virtual void ChooseGait();
    virtual int32_t CountGoodSkills();

    /// Keeps a held member walking behind his custodian.
    void KeepPace();
    /// F(own kind).
    int32_t GetBaseWage() { return WageFor(m_Kind); }
    /// The demand for a member of that kind (a promotion's price); nothing is stored.
    int32_t GetWageDemand(int kind);
    void ResetWageDemand() { m_nWageDemand = static_cast<int16_t>(WageFor(m_Kind)); }
    void SetWage(int32_t wage) { m_nWage = static_cast<int16_t>(wage); }
    void AddLoyalty(int delta);
    void SetKnownToGang(int g);
    int IsKnownToGang(int g) const;
    int GetContactLevel(int g) const;
    void RaiseContactLevel(int g);
    /// The gang in whose territory the member stands, with the leaders' seen counts kept.
    void UpdateTerritoryGang();
    void CopyFrom(const CGangMember& other);
    void CopyFromAndUpdate(const CGangMember& other);
    int GetGang() const { return static_cast<int>(m_dwMemberFlags.m_nMemberGang); }
    int IsHeld() const { return m_dwMemberFlags.m_bHeld; }
    /// On the police chief's or the FBI head's list of prisoners: delivered, he has no captor
    /// and is kept all the same.
    bool IsPrisoner() const;

    uint8_t m_bNickname = 0;
    CGangLeader* m_pBoss = nullptr;
    CGangLeader* m_pFormerBoss = nullptr;
    int16_t m_nSuspicion = 0;
    int16_t m_nWage = 0;
    uint8_t m_bIntelligence = 0;
    CMemberFlags m_dwMemberFlags;
    CTaskList m_Tasks;
    uint8_t m_bTerritoryGang = 15;
    int16_t m_nWageDemand = 0;
    uint8_t m_bLoyalty = 0;
    uint8_t m_bWeeksServed = 0;
    /// Bits 0-4 `m_nOffences`, bits 5-7 `m_nOffenceWeeks`.
    uint32_t m_Record = 0;
    CPerson* m_pCustodian = nullptr;
    /// Four 2-bit contact levels, gang g in bits 2g and 2g + 1.
    uint8_t m_bContactLevels = 0;

    int GetOffences() const { return static_cast<int>(m_Record & 31u); }
    void SetOffences(int n) { m_Record = (m_Record & ~31u) | (static_cast<uint32_t>(n) & 31u); }
    int GetOffenceWeeks() const { return static_cast<int>((m_Record >> 5) & 7u); }
    void SetOffenceWeeks(int n) { m_Record = (m_Record & ~0xE0u) | ((static_cast<uint32_t>(n) & 7u) << 5); }

protected:
    /// A saved reference: a 4-byte presence flag and, when 1, the object's id.
    static int PutRef(CBuffer& s, const CEntity* o);
    /// Reads a reference; the object with the id through the city, null when absent.
    static int GetRefObject(CBuffer& s, CMapObject*& out);
    /// GetRefObject, but an id naming this member gives this object: a copy waiting in the
    /// deletion queue shares its id with the member that replaced it.
    int GetRefOrSelf(CBuffer& s, CMapObject*& out);
    /// The same; an object of another class than T counts as missing.
    template <class T>
    static int GetRef(CBuffer& s, T*& out) {
        CMapObject* o = nullptr;
        const int ok = GetRefObject(s, o);
        out = dynamic_cast<T*>(o);
        return ok;
    }
    /// F(k): the wage a member of kind k is worth with his current values.
    int32_t WageFor(int kind);
    /// Steps 5 to 9 of being taken: the tasks go, the member joins the custodian's group and
    /// walks to him to wait there.
    void FollowCustodian(CPerson* custodian);
    void DeleteTasks() { m_Tasks.DeleteAll(); }
    /// The pace of the member's walk leg `mine` behind the leader walking `theirs` (null when
    /// the leader is not walking): walk, run or wait by the leader's lead along his axis.
    void PaceWith(CPerson* leader, CAction* mine, CAction* theirs);
};

/// The gang member behind an object, or null.
inline CGangMember* AsGangMember(CMapObject* o) {
    return (o && o->IsGangMember()) ? dynamic_cast<CGangMember*>(o) : nullptr;
}
