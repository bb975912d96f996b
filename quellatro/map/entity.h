// Everybody who has an opinion of the gangs: the plain citizens of the blocks and, through
// the moving entity, every person class. Holds the per-gang relation bytes, looks and names,
// home tile, id, status, watched intruders and one pending event.
#pragma once

#include <cstdint>

#include "foundation/object_id.h"
#include "map/map_object.h"

class CTask;

/// The record from which a gang leader's identity is set up.
struct CPersonDetails {
    // The member initialisers run before Reset, so FreeStrings finds null pointers and the masking
    // of m_Face starts from a defined value.
    CPersonDetails() { Reset(); }
    ~CPersonDetails() { FreeStrings(); }
    // Copying is barred because the record owns its name arrays: two copies would delete the same
    // memory.
    CPersonDetails(const CPersonDetails&) = delete;
    CPersonDetails& operator=(const CPersonDetails&) = delete;
    void Reset();
    void FreeStrings();

    uint8_t m_Flags = 0;
    uint8_t m_EthnicGroup = 0;
    uint8_t m_Spare[4] = {};
    int32_t m_Kind = 3;
    uint32_t m_Face = 0;
    int32_t m_Id = 0;
    char* m_pNames[3] = {};
};

// The value is kept in three bits of the status word. As kAlive is 0, a freshly zeroed word means
// alive.
enum EntityStatus : uint32_t { kAlive = 0, kDying = 1, kDead = 2, kDeleted = 3, kBurning = 4 };

// Tick drives the periodic work: PruneTargets drops targets that are gone or out of range, then
// ProcessPendingEvent hands the event stored by PostEvent to React, which may add a new target.
// Targets and the pending source are plain pointers that this class doesn't own, so
// ResolveReferences replaces or drops those that are no longer alive.
class CEntity : public CMapObject {
public:
    CEntity();
    ~CEntity() override;

    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    // The world file's records (persistence/person_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;

    virtual void Die();
    virtual void SetGangMark(int g);
    virtual void ClearGangMark(int g);
    virtual int HasGangMark(int g);
    virtual int IsTarget(const CEntity* e);
    virtual int IsNear(const CEntity* e);
    virtual void PruneTargets();
    virtual void Tick();
    virtual void NewWeek();
    virtual void ResolveReferences();
    virtual void ProcessPendingEvent();
    virtual void React(CEntity* source, uint8_t code);
    virtual void PostEvent(CEntity* source, uint8_t code);
    virtual int32_t GetWitnessWeight(int g);
    virtual void SetHostility(int g, int value);
    virtual void AddHostility(int g, int16_t delta);
    virtual const char* GetFirstName();
    virtual const char* GetSurname();
    virtual int GetAttitudeGoal(int g);

    int GetHostility(int g) const { return Valid(g) ? m_Hostility[g] : 0; }
    int GetFavour(int g) const { return Valid(g) ? m_Favour[g] : 0; }
    int GetAttitude(int g) const { return Valid(g) ? m_Attitude[g] : 0; }
    void SetFavour(int g, int value);
    void AddFavour(int g, int16_t delta);
    void SetAttitude(int g, int value);
    void AddHostilityToGangs(const uint8_t flags[4], int16_t delta);
    int GetNetHostility(int g) const;
    void UpdateAttitudes();
    void SetReportedGang(int g);
    int HasReportedGang(int g) const;
    void SetWitnessAgainst(int g);
    int IsWitnessAgainst(int g) const;
    void ClearWitness();
    // The count stops at 255 and at 0 instead of wrapping, so HasCases can't flip because of an
    // overflow.
    void AddCase() { if (m_CaseCount < 255) ++m_CaseCount; }
    void RemoveCase() { if (m_CaseCount > 0) --m_CaseCount; }
    int HasCases() const { return m_CaseCount != 0; }
    void ApplyDetails(const CPersonDetails& d, uint8_t homeX, uint8_t homeY);
    CEntity& Assign(const CEntity& other);

    // Status word groups.
    uint32_t GetStatus() const { return (m_Status >> 27) & 7; }
    void SetStatus(uint32_t st) { m_Status = (m_Status & ~(7u << 27)) | ((st & 7u) << 27); }
    int IsAlive() const { return GetStatus() == kAlive; }
    uint32_t GetPurgeCounter() const { return m_Status >> 30; }
    void SetPurgeCounter(uint32_t n) { m_Status = (m_Status & 0x3FFFFFFFu) | ((n & 3u) << 30); }
    int GetSex() const { return m_FlagWord & 1; }
    int GetEthnicGroup() const { return (m_FlagWord >> 1) & 15; }
    int GetTargetCount() const { return (m_FlagWord >> 5) & 3; }
    void SetTargetCount(int n) { m_FlagWord = (m_FlagWord & ~(3u << 5)) | ((static_cast<uint32_t>(n) & 3u) << 5); }
    int GetTargetGang(int i) const { return (m_TargetGangs >> (2 * i)) & 3; }

    uint8_t m_Hostility[4] = {};
    uint8_t m_Favour[4] = {};
    uint8_t m_Attitude[4] = {};
    // Bits 0-5 head, 6-7 hair, 8-10 eyes, 11 nose, 12-14 mouth, 15 crime witness, 16-19 gang
    // marks, 20-23 reported gangs, 24-26 witness gang plus one, 27-29 status, 30-31 purge counter.
    uint32_t m_Status = 0;
    // Bit 0 is the sex, bits 1-4 the ethnic group and bits 5-6 the target count; bit 7 is carried
    // through the save record.
    uint32_t m_FlagWord = 0;
    // Slots from GetTargetCount() upwards may hold old pointers and must not be read.
    CEntity* m_Targets[4] = {};
    uint8_t m_FirstName = 0;
    uint8_t m_Surname = 0;
    uint8_t m_HomeX = 0;
    uint8_t m_HomeY = 0;
    // Saved references are written as this id and turned back into pointers by LoadRefs, so it has
    // to stay unique among live objects.
    CObjectId m_Id{-1};
    uint8_t m_TickPhase = 0;
    CEntity* m_pPendingSource = nullptr;
    uint8_t m_PendingCode = 0;
    uint8_t m_CaseCount = 0;
    // Two bits per target slot, slot 0 lowest: the value 9 means gang 1 for slot 0 and gang 2 for
    // slot 1.
    uint8_t m_TargetGangs = 0;

protected:
    static bool Valid(int g) { return g >= 0 && g <= 3; }
    void HomeCellUpdate();
    void RemoveTarget(int i, bool tell);
    void AddHostilityRaw(int g, int delta);
};

/// An entity that moves over the map and carries out a task.
class CMobileEntity : public CEntity {
public:
    CMobileEntity();
    ~CMobileEntity() override;

    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
    // The world file's records (persistence/person_world.cpp).
    int LoadWorld(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override;
    int LoadWorldRefs(CBuffer& s) override;
    int SaveWorldRefs(CBuffer& s) override;
    // Declared pure again although CEntity has a body for it, so each concrete moving class must
    // supply its own.
    void Tick() override = 0;

    CMobileEntity& Assign(const CMobileEntity& other);

    // Owned by this object and possibly null: Initialise creates a task if there is none, while
    // Load and Assign may leave it without one.
    CTask* m_pTask = nullptr;
    uint8_t m_AnimRow = 0;
    uint8_t m_AnimEntry = 0;
};
