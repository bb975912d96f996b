// The object inspector: its lines by the object's kind, and its closing when a replaced person
// cannot be found again.
#include <gtest/gtest.h>

#include "city/city.h"
#include "gang/gangster.h"
#include "law/fbi.h"
#include "law/officials.h"
#include "people/action.h"
#include "people/task.h"
#include "movement/train.h"
#include "ui/inspector_window.h"
#include "ui_fixture.h"
#include "../../screens/tests/mini_world.h"

class Inspector : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        m_inspector = new CInspectorWindow(20, 20, 220, 420);
        m_inspector->OnCreate(m_window);
    }
    void TearDown() override {
        m_inspector->OnClose();
        delete m_inspector;
        UiScreen::TearDown();
    }
    int32_t Lines() {
        m_inspector->WritePage();
        return m_inspector->LinePosition() / 12;
    }
    CInspectorWindow* m_inspector = nullptr;
};

TEST_F(Inspector, LinesByKind) {
    EXPECT_EQ(Lines(), 0) << "no object, no lines";
    CMapObject tram;
    tram.m_Kind = 8;
    m_inspector->SetObject(&tram);
    EXPECT_EQ(Lines(), 2);
    CMapObject car;
    car.m_Kind = 13;
    car.m_Variant = 2;
    m_inspector->SetObject(&car);
    EXPECT_EQ(Lines(), 3);
    car.m_Variant = 7;
    EXPECT_EQ(Lines(), 2) << "a car kind without a name line";
    CMapObject other;
    other.m_Kind = 5;
    m_inspector->SetObject(&other);
    EXPECT_EQ(Lines(), 1);
}

TEST_F(Inspector, PersonsWithTheirGangAndOrder) {
    MiniWorld world;
    world.Names({"John"}, {"Smith"}, {"Ace"});
    CLieutenant* l = world.Lieutenant(10);
    m_inspector->SetObject(l);
    // id, status, position, kind, his position again, gang, suspicion, loyalty, "Order list:",
    // the action.
    EXPECT_EQ(Lines(), 11);
    l->m_pTask = new CTask;
    l->m_pTask->m_Order.m_Type = 24;
    // "Current Order", goals, "NULL target", the flag and the seeing count.
    EXPECT_EQ(Lines(), 16);
}

TEST_F(Inspector, ClosesWhenTheReplacedPersonIsGone) {
    MiniWorld world;
    CLieutenant* l = world.Lieutenant(10);
    m_inspector->SetObject(l);
    m_inspector->Draw();
    EXPECT_EQ(m_inspector->m_bCloseRequest, 0);
    l->SetStatus(3);
    m_inspector->Draw();
    EXPECT_EQ(m_inspector->m_bCloseRequest, 1);
    EXPECT_EQ(m_inspector->Object(), nullptr);
}

// The law's people: a policeman and an FBI agent by their kind line, an investigator of either
// force by his prisoner: where he is and what his current step is, or that there is none.
TEST_F(Inspector, TheLawsPeopleAndTheirPrisoners) {
    CPoliceman constable;
    CFbiAgent agent;
    // id, status, position, the kind line, the action.
    for (CPerson* p : {static_cast<CPerson*>(&constable), static_cast<CPerson*>(&agent)}) {
        m_inspector->SetObject(p);
        EXPECT_EQ(Lines(), 6) << p->m_Kind;
    }
    CPoliceLieutenant police;
    CFbiLieutenant fbi;
    CGangster prisoner;
    struct Case {
        CPoliceLieutenant* officer;
        bool held, task, step;
        int lines;
    } cases[] = {
        {&police, false, false, false, 6},  // "No one arrested"
        {&police, true, false, false, 7},   // where he is, "They have no goal"
        {&fbi, true, false, false, 7},      // where he is, "They have no current order"
        {&fbi, true, true, false, 7},       // where he is, "They have no goal"
        {&fbi, true, true, true, 7},        // where he is, "They are walking"
    };
    for (const Case& c : cases) {
        c.officer->m_pPrisoner = c.held ? &prisoner : nullptr;
        delete prisoner.m_pTask;
        prisoner.m_pTask = c.task ? new CTask : nullptr;
        if (c.step) prisoner.m_pTask->m_Steps.PushBack(new CAction);
        m_inspector->SetObject(c.officer);
        EXPECT_EQ(Lines(), c.lines) << c.officer->m_Kind << " held " << c.held << " task " << c.task;
    }
    police.m_pPrisoner = fbi.m_pPrisoner = nullptr;
    m_inspector->SetObject(nullptr);
}
