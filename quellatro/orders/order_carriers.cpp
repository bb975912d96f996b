// The recipients' order lists: the lieutenant's and the lawyer's own operations, behind one
// table that tests may replace.
#include <vector>

#include "gang/gangster.h"
#include "law/lawyer.h"
#include "orders/order_carriers.h"
#include "orders/order_ids.h"
#include "people/task.h"

namespace {

OrderCarriers Defaults() {
    OrderCarriers c;
    // A lieutenant keeps his team's orders himself.
    c.addTeamOrder = [](CLieutenant* l, const COrder& o, CGangMember* m) { return l->AddOrder(o, m); };
    c.scheduleOrders = [](CLieutenant* l) { return l->ScheduleOrders(); };
    c.findTeamOrder = [](CLieutenant* l, int32_t key) { return l->FindOrder(key); };
    // A null order is answered with -1 before the lieutenant is asked.
    c.fitOrderArea = [](CLieutenant* l, COrder* o) { return o ? l->FitOrderArea(*o) : int32_t{-1}; };
    c.removeTeamOrder = [](CLieutenant* l, int32_t key) { return l->RemoveOrder(key); };
    c.dropTeamOrders = [](CLieutenant* l) { l->m_Orders.DeleteAll(); };
    c.forEachTeamOrder = [](CLieutenant* l, const std::function<void(COrder&)>& fn) {
        for (CTeamOrder* o : l->m_Orders) fn(o->m_Order);
    };
    c.checkWeek = [](CLieutenant* l) { return l->PlanTeam(); };
    c.staggerStart = [](CLieutenant* l, int32_t& counter) { l->StartTeam(&counter); };
    c.committedBombs = [](CLieutenant* l) { return l->m_BombingOrders; };
    // The lawyer keeps his own orders; a recipient of another class takes none.
    c.addLawyerOrder = [](CGangMember* m, const COrder& o) {
        // AsLawyer gives null for a member who is not a lawyer; -1 then stands where a key would,
        // so callers have to test the result before keeping it.
        CLawyer* l = AsLawyer(m);
        return l ? int32_t{l->AddOrder(o)} : int32_t{-1};
    };
    c.checkLawyerOrders = [](CGangMember* m) {
        // Without a lawyer there are no orders to cost, hence 0 and not the -1 of addLawyerOrder.
        CLawyer* l = AsLawyer(m);
        return l ? int32_t{l->CheckOrdersCost()} : int32_t{0};
    };
    c.removeLawyerOrder = [](CGangMember* m, int32_t key) {
        CLawyer* l = AsLawyer(m);
        return l ? l->RemoveOrder(key) : 0;
    };
    c.teamOrderKeys = [](CLieutenant* l) {
        std::vector<int32_t> keys;
        for (CTeamOrder* o : l->m_Orders) keys.push_back(o->m_Key);
        return keys;
    };
    // An empty list means either no lawyer or a lawyer without orders; the caller cannot tell the
    // two apart.
    c.lawyerOrderKeys = [](CGangMember* m) {
        std::vector<int32_t> keys;
        if (CLawyer* l = AsLawyer(m))
            for (CLawyerOrder* o : l->m_Orders) keys.push_back(o->m_Key);
        return keys;
    };
    c.findLawyerOrder = [](CGangMember* m, int32_t key) {
        CLawyer* l = AsLawyer(m);
        return l ? l->FindOrder(key) : nullptr;
    };
    c.teamOrderMember = [](CLieutenant* l, int32_t key) -> CGangMember* {
        // Null covers two cases, an unknown key and an order with no member of its own.
        CTeamOrder* o = l->FindTeamOrder(key);
        return o ? o->m_pLeader : nullptr;
    };
    return c;
}

}  // namespace

// Built on the first call and shared from then on. The reference is to the live table, so a
// function assigned through it takes effect for later callers.
OrderCarriers& GetOrderCarriers() {
    static OrderCarriers carriers = Defaults();
    return carriers;
}

// Assigns into the same table, so references taken earlier stay valid. Only the functions are put
// back: orders already queued with lieutenants and the lawyer remain.
void ResetOrderCarriers() {
    GetOrderCarriers() = Defaults();
}
