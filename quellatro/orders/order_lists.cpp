// The recipients' order lists, read for the order dialogs, the issue and the review pages.
#include "orders/order_lists.h"

#include "gang/gangster.h"
#include "law/lawyer.h"
#include "orders/order_ids.h"
#include "people/task.h"

void ForEachTeamOrder(CLieutenant* l, const std::function<void(COrder&)>& fn) {
    // Hands fn the order by reference, so a change made there reaches the order it was given.
    for (CTeamOrder* o : l->m_Orders) fn(o->m_Order);
}

std::vector<int32_t> TeamOrderKeys(CLieutenant* l) {
    std::vector<int32_t> keys;
    for (CTeamOrder* o : l->m_Orders) keys.push_back(o->m_Key);
    return keys;
}

CGangMember* TeamOrderMember(CLieutenant* l, int32_t key) {
    // An unknown key and an order without a leader both give null, so the result alone can't tell
    // them apart.
    CTeamOrder* o = l->FindTeamOrder(key);
    return o ? o->m_pLeader : nullptr;
}

int32_t AddLawyerOrder(CGangMember* m, const COrder& o) {
    CLawyer* l = AsLawyer(m);
    // A key of -1 marks the refusal of anyone who isn't a lawyer.
    return l ? int32_t{l->AddOrder(o)} : int32_t{-1};
}

int32_t CheckLawyerOrders(CGangMember* m) {
    CLawyer* l = AsLawyer(m);
    // The 0 for a non-lawyer can't be mistaken for a refusal, since refusals lie below 0.
    return l ? int32_t{l->CheckOrdersCost()} : int32_t{0};
}

int RemoveLawyerOrder(CGangMember* m, int32_t key) {
    CLawyer* l = AsLawyer(m);
    return l ? l->RemoveOrder(key) : 0;
}

std::vector<int32_t> LawyerOrderKeys(CGangMember* m) {
    std::vector<int32_t> keys;
    // Someone who isn't a lawyer gets an empty list, so callers can loop over it without a check.
    if (CLawyer* l = AsLawyer(m))
        for (CLawyerOrder* o : l->m_Orders) keys.push_back(o->m_Key);
    return keys;
}

COrder* FindLawyerOrder(CGangMember* m, int32_t key) {
    CLawyer* l = AsLawyer(m);
    return l ? l->FindOrder(key) : nullptr;
}
