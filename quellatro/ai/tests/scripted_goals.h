// Goal handler tests with scripted children: the goal types a test names answer what it sets
// and record each goal that ran; gang 1 plans on the walk city.
#pragma once

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ai/goal.h"
#include "gang_city.h"
#include "goal_type_seam.h"

/// A goal that ran through the script: its type, first int of data, first data byte, priority
/// offset and person.
struct ScriptedRun {
    int type;
    int32_t data;
    int selector;
    int offset;
    CPerson* person;
};
inline std::vector<ScriptedRun> g_ScriptedRuns;
inline std::map<int, uint8_t> g_ScriptedAnswers;
inline uint8_t ScriptedAnswer(CGoal& g, CList<CGoalOrder>&) {
    g_ScriptedRuns.push_back({g.m_Type, g.GetDataInt(0), g.m_TypeData[0], g.m_PriorityOffset, g.m_pPerson});
    return g_ScriptedAnswers[g.m_Type];
}

/// While it lives, every goal type runs its own handler and the types that ran are noted: the
/// goals a planner made and ran, down to the last child.
class ReachedGoals {
public:
    ReachedGoals() {
        s_Types.clear();
        for (int t = 0; t < kGoalTypeCount; ++t)
            if ((s_Own[t] = GoalTypeHandler(t))) SetGoalTypeHandler(t, Note);
    }
    ~ReachedGoals() {
        for (int t = 0; t < kGoalTypeCount; ++t)
            if (s_Own[t]) SetGoalTypeHandler(t, s_Own[t]);
    }
    ReachedGoals(const ReachedGoals&) = delete;
    ReachedGoals& operator=(const ReachedGoals&) = delete;
    /// The types that ran since the last call.
    static std::set<int> Take() { return std::exchange(s_Types, {}); }

private:
    static uint8_t Note(CGoal& g, CList<CGoalOrder>& list) {
        s_Types.insert(g.m_Type);
        return s_Own[g.m_Type](g, list);
    }
    inline static CGoal::Handler s_Own[kGoalTypeCount] = {};
    inline static std::set<int> s_Types;
};

class ScriptedGoalsTest : public GangCityTest {
protected:
    void SetUp() override {
        GangCityTest::SetUp();
        g_ScriptedRuns.clear();
        g_ScriptedAnswers.clear();
        m_Gang = Gang(1);
        m_Tree = &m_Gang->m_GoalTree;
        m_Tree->m_pGang = m_Gang;
    }
    void TearDown() override {
        m_Tree->Clear();
        for (auto& [t, h] : m_Saved) SetGoalTypeHandler(t, h);
        m_List.DeleteAll();
        GangCityTest::TearDown();
    }
    /// The types answer through the script.
    void Stand(std::initializer_list<int> types) {
        for (int t : types)
            if (!m_Saved.count(t)) m_Saved[t] = SetGoalTypeHandler(t, ScriptedAnswer);
    }
    static std::vector<int> TriedTypes() {
        std::vector<int> t;
        for (const ScriptedRun& x : g_ScriptedRuns) t.push_back(x.type);
        return t;
    }

    CGangLeader* m_Gang = nullptr;
    CGoalTree* m_Tree = nullptr;
    std::map<int, CGoal::Handler> m_Saved;
    CList<CGoalOrder> m_List;
};
