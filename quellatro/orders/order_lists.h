// The queued orders of the recipients that keep order lists: a lieutenant's team and the
// lawyer. A lieutenant's own operations are called on him; these read his list, and reach the
// lawyer's through a gang member, who takes none unless he is the lawyer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class COrder;
class CGangMember;
class CLieutenant;

/// Every queued team order of the lieutenant, oldest first.
void ForEachTeamOrder(CLieutenant* l, const std::function<void(COrder&)>& fn);
/// The keys of the lieutenant's queued orders, oldest first.
std::vector<int32_t> TeamOrderKeys(CLieutenant* l);
/// The member a team order was given to; null for the whole team or an unknown key.
CGangMember* TeamOrderMember(CLieutenant* l, int32_t key);

/// CLawyer::AddOrder: the order's key; -1 when the member is not a lawyer.
int32_t AddLawyerOrder(CGangMember* m, const COrder& o);
/// CLawyer::CheckOrdersCost: a refusal code below 0; 0 when the member is not a lawyer.
int32_t CheckLawyerOrders(CGangMember* m);
/// CLawyer::RemoveOrder: 1 when the key was found.
int RemoveLawyerOrder(CGangMember* m, int32_t key);
/// The keys of the lawyer's queued orders, oldest first.
std::vector<int32_t> LawyerOrderKeys(CGangMember* m);
/// The lawyer's order with the key; null when none has it.
COrder* FindLawyerOrder(CGangMember* m, int32_t key);
