// The recipients' order lists: the lieutenant's own operations, and for the lawyer until the law
// keeps his own a keyed list, keys from one counter, every schedule accepted.
#include <map>
#include <memory>
#include <vector>

#include "gang/gangster.h"
#include "orders/order_carriers.h"
#include "orders/order_ids.h"
#include "people/task.h"

namespace {

// The order sits behind a unique_ptr so that its address stays the same when the vector grows or
// shifts; Find hands that address out.
struct Keyed {
    int32_t key;
    std::unique_ptr<COrder> order;
    CGangMember* member = nullptr;
};

// One list per holder, keyed by the holder's address. Indexing the map creates an empty list for a
// holder it has not met, so Find, Remove and Keys need no check of their own.
std::map<const void*, std::vector<Keyed>>& Lists() {
    static std::map<const void*, std::vector<Keyed>> lists;
    return lists;
}

// Stores a copy, so the caller keeps its own order. The counter rises before use: from 6 the new
// key is 7. As all holders share it, a key is not repeated between two lists.
int32_t Add(const void* holder, const COrder& order, CGangMember* member = nullptr) {
    const int32_t key = ++g_TeamOrderKeyCounter;
    Lists()[holder].push_back({key, std::make_unique<COrder>(order), member});
    return key;
}

// The pointer is borrowed from the list and dies with Remove or ResetOrderCarriers; callers must
// not delete it.
COrder* Find(const void* holder, int32_t key) {
    for (Keyed& k : Lists()[holder])
        if (k.key == key) return k.order.get();
    return nullptr;
}

// Returns straight after the erase, which invalidates the iterator; going on with the loop would
// step from a dead one.
int Remove(const void* holder, int32_t key) {
    auto& list = Lists()[holder];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->key == key) {
            list.erase(it);
            return 1;
        }
    return 0;
}

// Add appends at the back, so the keys come out oldest first.
std::vector<int32_t> Keys(const void* holder) {
    std::vector<int32_t> keys;
    for (Keyed& k : Lists()[holder]) keys.push_back(k.key);
    return keys;
}

OrderCarriers Defaults() {
    OrderCarriers c;
    // A lieutenant keeps his team's orders himself.
    c.addTeamOrder = [](CLieutenant* l, const COrder& o, CGangMember* m) { return l->AddOrder(o, m); };
    c.scheduleOrders = [](CLieutenant* l) { return l->ScheduleOrders(); };
    c.findTeamOrder = [](CLieutenant* l, int32_t key) { return l->FindOrder(key); };
    // A null order gives -1 and never reaches the lieutenant.
    c.fitOrderArea = [](CLieutenant* l, COrder* o) { return o ? l->FitOrderArea(*o) : int32_t{-1}; };
    c.removeTeamOrder = [](CLieutenant* l, int32_t key) { return l->RemoveOrder(key); };
    c.dropTeamOrders = [](CLieutenant* l) { l->m_Orders.DeleteAll(); };
    c.forEachTeamOrder = [](CLieutenant* l, const std::function<void(COrder&)>& fn) {
        for (CTeamOrder* o : l->m_Orders) fn(o->m_Order);
    };
    c.checkWeek = [](CLieutenant* l) { return l->PlanTeam(); };
    c.staggerStart = [](CLieutenant* l, int32_t& counter) { l->StartTeam(&counter); };
    c.committedBombs = [](CLieutenant* l) { return l->m_BombingOrders; };
    c.addLawyerOrder = [](CGangMember* lawyer, const COrder& o) { return Add(lawyer, o); };
    c.checkLawyerOrders = [](CGangMember*) { return int32_t{0}; };
    c.removeLawyerOrder = [](CGangMember* lawyer, int32_t key) { return Remove(lawyer, key); };
    c.teamOrderKeys = [](CLieutenant* l) {
        std::vector<int32_t> keys;
        for (CTeamOrder* o : l->m_Orders) keys.push_back(o->m_Key);
        return keys;
    };
    c.lawyerOrderKeys = [](CGangMember* lawyer) { return Keys(lawyer); };
    c.findLawyerOrder = [](CGangMember* lawyer, int32_t key) { return Find(lawyer, key); };
    c.teamOrderMember = [](CLieutenant* l, int32_t key) -> CGangMember* {
        CTeamOrder* o = l->FindTeamOrder(key);
        return o ? o->m_pLeader : nullptr;
    };
    c.setUpCost = [](CMapTile*, int, int) { return int32_t{0}; };
    c.setUpShape = [](const COrder&) { return 1; };
    return c;
}

}  // namespace

OrderCarriers& GetOrderCarriers() {
    static OrderCarriers carriers = Defaults();
    return carriers;
}

// Clearing the lists destroys the stored orders, so pointers got from findLawyerOrder end here.
// The key counter is left as it is: new keys go on from the last one.
void ResetOrderCarriers() {
    Lists().clear();
    GetOrderCarriers() = Defaults();
}
