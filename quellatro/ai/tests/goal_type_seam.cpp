// The wrapped GoalTypeHandler: a type a test has set answers with the test's handler.
#include "goal_type_seam.h"

#include <gtest/gtest.h>

namespace {

struct GoalTypeOverride {
    // Kept apart from the handler because null is a valid override: the type then answers as one
    // that has no handler.
    bool set = false;
    CGoal::Handler handler = nullptr;
};
GoalTypeOverride g_GoalTypeOverrides[kGoalTypeCount];

class RealGoalTypesAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        for (GoalTypeOverride& o : g_GoalTypeOverrides) o = {};
    }
};

[[maybe_unused]] const bool kGoalTypeListening = [] {
    // The listener list takes ownership, so nothing here deletes it.
    testing::UnitTest::GetInstance()->listeners().Append(new RealGoalTypesAfterEachTest);
    return true;
}();

}  // namespace

// Both names embed the mangled form of GoalTypeHandler(int), so a changed signature needs them
// changed too.
extern "C" CGoal::Handler __real__Z15GoalTypeHandleri(int type);
extern "C" CGoal::Handler __wrap__Z15GoalTypeHandleri(int type) {
    if (type >= 0 && type < kGoalTypeCount && g_GoalTypeOverrides[type].set)
        return g_GoalTypeOverrides[type].handler;
    return __real__Z15GoalTypeHandleri(type);
}

CGoal::Handler SetGoalTypeHandler(int type, CGoal::Handler handler) {
    if (type < 0 || type >= kGoalTypeCount) return nullptr;
    // Read through the wrapper before the row is overwritten, so a second override in one test
    // returns the first, not the real handler.
    const CGoal::Handler old = __wrap__Z15GoalTypeHandleri(type);
    g_GoalTypeOverrides[type] = {true, handler};
    return old;
}
