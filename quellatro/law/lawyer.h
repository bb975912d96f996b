// CLawyer (kind 27): the gang member who works the law for his gang. He keeps policemen and
// investigators on the gang's payroll, bribes officials so that cases against the gang are
// dropped, enters the gang's leader into the mayoral election or withdraws him, and declares
// that the gang goes straight or takes up crime again. His orders (types 38 to 43) are queued
// for the week and costed against the week's effort; each tick he carries out the current one,
// on foot or in his car.
#pragma once

#include <cstdint>

#include "foundation/list.h"
#include "people/gang_member.h"
#include "people/task.h"

class CCrimeEvent;
class CPoliceLieutenant;
class CVehicle;

/// One person the gang pays through its lawyer.
struct CPayrollRecord {
    /// The weekly fee agreed when the person joined: 50 + net hostility / 2.
    int32_t m_Fee = 0;
    CPerson* m_pPerson = nullptr;
    /// 1 when the person was paid only half the last time.
    int32_t m_Underpaid = 0;
};

/// A queued lawyer order with its key.
struct CLawyerOrder {
    /// The order takes a fresh order id; the key is 0 until the lawyer gives one.
    CLawyerOrder() : m_Order(0, 1) {}
    COrder m_Order;
    int32_t m_Key = 0;
};

class CLawyer : public CGangMember {
public:
    CLawyer();
    ~CLawyer() override;
    CLawyer(const CLawyer&) = delete;
    CLawyer& operator=(const CLawyer&) = delete;

    void RemoveFromWorld() override;
    void Initialise() override;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int LoadRefs(CBuffer& s) override;
    int SaveRefs(CBuffer& s) override;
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

    /// Ticks the car; the gang's vehicle step calls it.
    void TickCar();
    void RemoveSelf() { RemoveFromWorld(); }
    /// Frees every queued order.
    void FreeOrders();

    // Orders (lawyer_orders.cpp).
    /// Queues a copy of the order with its report flag set; its key. `pAlreadyQueued`, when
    /// given, tells whether an equal order was queued already.
    int AddOrder(const COrder& order, int* pAlreadyQueued = nullptr);
    /// 1 when the order with the key was queued and is now removed.
    int RemoveOrder(int key);
    /// The queued order with the key; null when none.
    COrder* FindOrder(int key);
    /// The total effort of the queue, or a refusal code (negative).
    int CheckOrdersCost();
    /// 1 when the gang may declare that it goes straight, else -7 or -11.
    int CheckDeclaration();
    /// Turns the queued orders into tasks; 1.
    int ExecuteOrders();
    /// A task for one order; 0 for a type the lawyer does not carry out.
    int GiveOrder(const COrder& order);
    /// Ends the current task and takes the next one.
    void NextTask();

    // Payroll (lawyer_payroll.cpp).
    void AddToPayroll(CPerson* person);
    /// Takes the person off the payroll; 1 when he was on it.
    int ForgetPerson(CPerson* person);
    /// The fee of the person's record; 0 when he has none.
    int GetFee(const CPerson* person) const;
    int TotalFees() const;
    /// The weekly payment, the most hostile first while the cash lasts; the total paid.
    int PayPayroll();
    /// 1 when the person is in the pay of the member's gang.
    static int IsOnGangPayroll(const CGangMember* member, const CPerson* person);
    static int32_t ComparePayrollRecords(CPayrollRecord* const* pivot, CPayrollRecord* const* record, void* lawyer);

    // At work (lawyer_work.cpp).
    /// Starts the current task's journey to its target position, on foot or by car.
    void PlanTask();
    void DriveTask();
    void StepCanvass();
    void StepSetDeclaration();
    void StepBribeOfficial();
    /// A random street place of the current order's area; the lawyer's own position when the
    /// area gives none.
    CMapPos RandomSpotInArea();
    /// A police investigator near the lawyer who is not yet in the gang's pay; null when none.
    CPoliceLieutenant* FindBribeTarget();
    /// The police crime event of an offer the witness refused.
    CCrimeEvent* ReportBribeAttempt(COrder& order, CPerson* witness);

    /// Persons known to the lawyer; filled from the world file only.
    CList<CPerson> m_Contacts;
    /// Owned.
    CList<CPayrollRecord> m_Payroll;
    /// The car or truck he rides; owned while he has it.
    CVehicle* m_pCar = nullptr;
    /// Owned.
    CList<CLawyerOrder> m_Orders;
    /// Tasks finished this week, reported at its end.
    CTaskList m_DoneTasks;
    /// The queue's effort as last costed; 0 after each week.
    int32_t m_CommittedEffort = 0;
    /// The key of the next order added; only grows.
    int32_t m_NextOrderKey = 0;

private:
    // The saved game's (world false) and the world file's (true) forms.
    int SaveFields(CBuffer& s, bool world);
    int LoadFields(CBuffer& s, bool world);
    int SaveRefFields(CBuffer& s, bool world);
    int LoadRefFields(CBuffer& s, bool world);
    bool IsLocalGang() const;
    /// The lawyer's line and the other's answer (0: none), for the local gang only.
    void Speak(int line, int answer = -1, const CEntity* voice = nullptr);
    void SpeakOk();
    void Ride(CAction* front);
    /// The canvass search of a walk leg: an investigator met on the way is made an offer.
    void CanvassSearch();
    /// Hands the car to the gang's vehicles (or nowhere without a gang).
    void GiveCarToGang();
    void GiveUpCar();
    void ReportTask(CTask* task, bool current);
    /// The go-to orders' progress: 0 plans the journey, 1 ends it.
    void GoToStage(bool home);
    /// The refusal's report by the official, when he is hostile enough.
    void ReportRefusal(COrder& order, CPerson* official);
    void DropPayrollRecord(CPayrollRecord* record);
};

/// The lawyer behind an object, or null.
inline CLawyer* AsLawyer(CMapObject* o) { return o && o->m_Kind == 27 ? dynamic_cast<CLawyer*>(o) : nullptr; }
