// The recipients' order lists until the gang members and the law keep their own: one keyed
// list per recipient, keys from one counter, every schedule accepted.
#include <map>
#include <memory>
#include <vector>

#include "gang/gangster.h"
#include "law/lawyer.h"
#include "orders/order_carriers.h"
#include "orders/order_ids.h"
#include "people/task.h"

namespace {

struct Keyed {
    int32_t key;
    std::unique_ptr<COrder> order;
    CGangMember* member = nullptr;
};

std::map<const void*, std::vector<Keyed>>& Lists() {
    static std::map<const void*, std::vector<Keyed>> lists;
    return lists;
}

int32_t Add(const void* holder, const COrder& order, CGangMember* member = nullptr) {
    const int32_t key = ++g_TeamOrderKeyCounter;
    Lists()[holder].push_back({key, std::make_unique<COrder>(order), member});
    return key;
}

COrder* Find(const void* holder, int32_t key) {
    for (Keyed& k : Lists()[holder])
        if (k.key == key) return k.order.get();
    return nullptr;
}

int Remove(const void* holder, int32_t key) {
    auto& list = Lists()[holder];
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->key == key) {
            list.erase(it);
            return 1;
        }
    return 0;
}

std::vector<int32_t> Keys(const void* holder) {
    std::vector<int32_t> keys;
    for (Keyed& k : Lists()[holder]) keys.push_back(k.key);
    return keys;
}

int CrewCount(CLieutenant* l) {
    return l ? l->m_Crew.m_Count : 0;
}

OrderCarriers Defaults() {
    OrderCarriers c;
    c.addTeamOrder = [](CLieutenant* l, const COrder& o, CGangMember* m) { return Add(l, o, m); };
    c.scheduleOrders = [](CLieutenant*) { return int32_t{0}; };
    c.findTeamOrder = [](CLieutenant* l, int32_t key) { return Find(l, key); };
    c.fitOrderArea = [](CLieutenant*, COrder*) { return int32_t{0}; };
    c.removeTeamOrder = [](CLieutenant* l, int32_t key) { return Remove(l, key); };
    c.dropTeamOrders = [](CLieutenant* l) { Lists().erase(l); };
    c.forEachTeamOrder = [](CLieutenant* l, const std::function<void(COrder&)>& fn) {
        for (Keyed& k : Lists()[l]) fn(*k.order);
    };
    // A week plan results while any team order is queued.
    c.checkWeek = [](CLieutenant* l) { return Lists()[l].empty() ? 0 : 1; };
    c.staggerStart = [](CLieutenant* l, int32_t& counter) { counter += 16 * (1 + CrewCount(l)); };
    c.committedBombs = [](CLieutenant*) { return int32_t{0}; };
    // The lawyer keeps his own orders; a recipient of another class takes none.
    c.addLawyerOrder = [](CGangMember* m, const COrder& o) {
        CLawyer* l = AsLawyer(m);
        return l ? int32_t{l->AddOrder(o)} : int32_t{-1};
    };
    c.checkLawyerOrders = [](CGangMember* m) {
        CLawyer* l = AsLawyer(m);
        return l ? int32_t{l->CheckOrdersCost()} : int32_t{0};
    };
    c.removeLawyerOrder = [](CGangMember* m, int32_t key) {
        CLawyer* l = AsLawyer(m);
        return l ? l->RemoveOrder(key) : 0;
    };
    c.teamOrderKeys = [](CLieutenant* l) { return Keys(l); };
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
        for (Keyed& k : Lists()[l])
            if (k.key == key) return k.member;
        return nullptr;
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

void ResetOrderCarriers() {
    Lists().clear();
    GetOrderCarriers() = Defaults();
}
