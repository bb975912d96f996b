// What the orders ask of the recipients of an order that keep order lists: a lieutenant's team
// and the lawyer. Their order lists belong to the gang members and to the law; the orders reach
// them through this table, whose defaults are the lieutenant's and the lawyer's own operations;
// tests may put others in their place.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class COrder;
class CGangMember;
class CLieutenant;

struct OrderCarriers {
    /// CLieutenant::AddOrder: a team order copied from the order, with the chosen member (or
    /// none); its key.
    std::function<int32_t(CLieutenant*, const COrder&, CGangMember*)> addTeamOrder;
    /// CLieutenant::ScheduleOrders: the time used, or a refusal code.
    std::function<int32_t(CLieutenant*)> scheduleOrders;
    /// CLieutenant::FindOrder: the team order's order; null when none has the key.
    std::function<COrder*(CLieutenant*, int32_t)> findTeamOrder;
    /// CLieutenant::FitOrderArea: shrinks an area order until it fits; the scheduling result.
    std::function<int32_t(CLieutenant*, COrder*)> fitOrderArea;
    /// CLieutenant::RemoveOrder: 1 when the key was found.
    std::function<int(CLieutenant*, int32_t)> removeTeamOrder;
    /// Drops every team order of the lieutenant (his team is dissolved).
    std::function<void(CLieutenant*)> dropTeamOrders;
    /// Every queued team order of the lieutenant, oldest first.
    std::function<void(CLieutenant*, const std::function<void(COrder&)>&)> forEachTeamOrder;
    /// CLieutenant::CheckWeek: prepares the lieutenant's week from his scheduled orders; 0
    /// when no week plan results.
    std::function<int(CLieutenant*)> checkWeek;
    /// CLieutenant::StaggerStart: his crew and then each of his crews wait the counter's
    /// value, the counter rising by 16 per crew.
    std::function<void(CLieutenant*, int32_t&)> staggerStart;
    /// The bombs the team's orders have committed.
    std::function<int32_t(CLieutenant*)> committedBombs;
    /// CLawyer::AddOrder, CLawyer::CheckOrdersCost and CLawyer::RemoveOrder.
    std::function<int32_t(CGangMember*, const COrder&)> addLawyerOrder;
    std::function<int32_t(CGangMember*)> checkLawyerOrders;
    std::function<int(CGangMember*, int32_t)> removeLawyerOrder;
    /// The keys of the lieutenant's and of the lawyer's queued orders, oldest first, and the
    /// lawyer's order with a key (null when none has it).
    std::function<std::vector<int32_t>(CLieutenant*)> teamOrderKeys;
    std::function<std::vector<int32_t>(CGangMember*)> lawyerOrderKeys;
    std::function<COrder*(CGangMember*, int32_t)> findLawyerOrder;
    /// The member a team order was given to; null for the whole team or an unknown key.
    std::function<CGangMember*(CLieutenant*, int32_t)> teamOrderMember;
};

/// The table in use.
OrderCarriers& GetOrderCarriers();
/// Back to the default lists (emptied).
void ResetOrderCarriers();
