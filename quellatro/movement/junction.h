// A street junction: the queue of vehicles that want to cross one block corner, admitted in
// queue order while their movements do not conflict with those already admitted, by one table
// of masks per junction type.
#pragma once

#include <cstdint>

class CBuffer;
class CVehicle;

class CJunction {
public:
    CJunction() = default;

    /// Signal patterns by type, then the tile bytes and the type.
    void SetType(uint8_t tileX, uint8_t tileY, uint8_t type);
    /// Queues the vehicle (once) and admits it when its movement is free; its admitted bit.
    int Enter(CVehicle* v);
    /// A vehicle driving off the junction: it leaves the queue and the rest is admitted anew.
    void Leave(CVehicle* v);
    /// A vehicle whose exit is blocked goes to the back of the queue.
    void Requeue(CVehicle* v);
    /// Unlinks every queued vehicle (their admitted bits stay as they were).
    void EmptyQueue();
    /// The vehicle's turn is in the set its side and lane may make now.
    uint32_t IsTurnAllowed(const uint32_t& junctionFlags) const;

    /// The 12-byte record.
    int Save(CBuffer* stream) const;
    int Load(CBuffer* stream);
    /// Head and tail by vehicle id.
    int SaveRefs(CBuffer* stream) const;
    int LoadRefs(CBuffer* stream);

    uint8_t m_Type = 0;
    uint8_t m_TileX = 0, m_TileY = 0;
    uint32_t m_Flags = 0;  ///< bits 0..2 signal pattern X, 3..5 pattern Y, 6..7 reserved
    uint32_t m_Allowed[4] = {};
    CVehicle* m_pHead = nullptr;
    CVehicle* m_pTail = nullptr;

private:
    bool IsWideSide(int side) const;
    /// Sets the allowed bits of the type and admits the head.
    void Reset();
    void Admit(CVehicle* v);
    /// Admits every vehicle after the last admitted one whose movement is free.
    void AdmitQueue();
    void Unlink(CVehicle* v);
    void Append(CVehicle* v);
    void InsertAfter(CVehicle* after, CVehicle* v);
};
