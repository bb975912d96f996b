// The object inspector: its lines by the object's kind, and its closing when a replaced person
// cannot be found again.
#include <gtest/gtest.h>

#include "city/city.h"
#include "gang/gangster.h"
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
