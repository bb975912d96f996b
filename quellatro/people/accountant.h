// CAccountant (kind 26): the gang member who keeps a gang's books. Each week it saves part of
// its gang's tax into a 16-week ledger and the gang's hidden funds, it carries out the orders
// an accountant takes (go to a place, to the second base, home, audit a member), driving its
// own car or truck when the way is long or crosses the river, and it reports its orders.
#pragma once

#include <cstdint>

#include "people/gang_member.h"
#include "people/task.h"

class CVehicle;

class CAccountant : public CGangMember {
public:
    CAccountant();
    ~CAccountant() override;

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
    void React(CEntity* source, uint8_t code) override;
    int BeArrested(CPerson* custodian) override;
    void LeaveGang() override;
    int JoinPerson(CPerson* person) override;

    void ClearLedger();
    /// Saves part of the tax into the ledger and the hidden funds; the saving.
    int32_t RecordTaxSaving(int32_t tax);
    int HasLedgerEntries() const;
    int CountLedgerWeeks() const;
    /// Queues a copy of an order of type 0, 13, 16 or 36; 1 when queued. `already` says
    /// whether an equal order was waiting.
    int AcceptOrder(COrder* order, int* already = nullptr);
    void DropAllTasks();
    void TickVehicle();
    void RemoveSelf() { RemoveFromWorld(); }

    // The tick's steps.
    void Travel();
    void DriveTo();
    void NextTask();
    void RunAudit();

    CVehicle* m_pVehicle = nullptr;
    int32_t m_Ledger[16] = {};
    uint8_t m_nLedgerWeek = 0;
    CGangMember* m_pAudited = nullptr;
    int32_t m_bEvadesForAi = 0;
    CTaskList m_DoneTasks;
    uint32_t m_dwLastOrderClock = 0;

private:
    /// The stage step of the go-to orders; `viewedMove` for the order home.
    void GoToStage(bool viewedMove);
    void Ride(CAction* front);
    /// Hands the vehicle to the gang's vehicle list (or nowhere without a boss).
    void GiveVehicleToGang();
    void QueueVehicleForDeletion();
    void ReportTask(CTask* task, bool current);
};
