// The wrapped lookup and its test-side list, emptied after every test.
#include "known_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "city/city.h"
#include "map/entity.h"
#include "movement/vehicle.h"

namespace {

// Keyed by the city's address and owning nothing. A later city may be created at the same address,
// so old entries must not outlive their test.
std::map<const city*, std::vector<CMapObject*>> g_Known;

class ForgetKnownAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { g_Known.clear(); }
};

// Registers the listener during static initialisation, before tests run. The listener list takes
// ownership of the object.
[[maybe_unused]] const bool kKnownListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ForgetKnownAfterEachTest);
    return true;
}();

}  // namespace

// A null object is ignored and a repeated one is kept once.
void RegisterObject(city& c, CMapObject* o) {
    std::vector<CMapObject*>& known = g_Known[&c];
    if (o && std::find(known.begin(), known.end(), o) == known.end()) known.push_back(o);
}

void UnregisterObject(city& c, CMapObject* o) {
    const auto it = g_Known.find(&c);
    if (it != g_Known.end()) std::erase(it->second, o);
}

extern "C" CMapObject* __real__ZN4city14FindObjectByIdEi(city* c, int32_t id);
// The linker sends calls for the member function here, with the city as an explicit first
// argument. The city's own answer wins; registered objects are searched only when it is null.
extern "C" CMapObject* __wrap__ZN4city14FindObjectByIdEi(city* c, int32_t id) {
    if (CMapObject* o = __real__ZN4city14FindObjectByIdEi(c, id)) return o;
    const auto it = g_Known.find(c);
    if (it == g_Known.end()) return nullptr;
    for (CMapObject* o : it->second) {
        if (const auto* v = dynamic_cast<const CVehicle*>(o)) {
            if (v->m_Id == id) return o;
            continue;
        }
        const auto* e = dynamic_cast<const CEntity*>(o);
        if (e && e->m_Id == id) return o;
    }
    return nullptr;
}
