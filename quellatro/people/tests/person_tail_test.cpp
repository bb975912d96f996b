// The tail goal: its start phase by the start mode, the end of a tail whose target died, and
// the gang that sees its target going to where it was seen.
#include <gtest/gtest.h>

#include "law/officials.h"
#include "map/people.h"
#include "person_fixture.h"

namespace {

// Drives the tail step by hand, without the person's normal tick, to see when a tail goes on and
// when it ends. Tail puts the goal in front of a person's queue, a test then sets the phase, last
// known position or target status it needs, and TailStep decides. A tail that has ended leaves the
// queue empty.
class TailTest : public PeopleTest {
protected:
    CAction* Tail(CPerson* p, CPerson* target, int startMode, int mode = 1) {
        p->m_pTask->m_Steps.PushFrontSubQueue(target, CMapPos(), mode, startMode);
        CAction* t = p->FrontStep();
        // The last position starts out unset, so a test that needs a known one sets it itself.
        t->m_Data.m_Tail.m_LastPos = CMapPos();
        return t;
    }
};

TEST_F(TailTest, TheStartPhaseFollowsTheStartMode) {
    const CMapPos at = StreetOfPiece(0);
    // Modes 2 and 4 need a last known position: with it they go to phase 2, without it the tail
    // ends. Modes 0 and 6 end it even when the position is known.
    struct Case {
        int startMode;
        bool lastKnown;
        bool ends;
    } cases[] = {{0, true, true}, {2, false, true}, {2, true, false}, {4, false, true}, {4, true, false}, {6, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startMode << " " << c.lastKnown);
        auto* officer = Make<CPoliceLieutenant>(at);
        CPerson* target = Make(At(at.m_X, at.m_Y + 3));
        CAction* t = Tail(officer, target, c.startMode);
        if (c.lastKnown) t->m_Data.m_Tail.m_LastPos = target->m_Pos;
        officer->TailStep();
        EXPECT_EQ(officer->FrontStep() == nullptr, c.ends);
        // Once the tail has ended its step is off the queue and t may no longer be valid, so the
        // phase is read only while it goes on.
        if (!c.ends) {
            EXPECT_EQ(t->m_Data.m_Tail.m_Phase, 2);
        }
    }
}

TEST_F(TailTest, ATailWhoseTargetDiedAndWasNotReplacedEndsOnTheNextTick) {
    const CMapPos at = StreetOfPiece(0);
    auto* officer = Make<CPoliceLieutenant>(at);
    CPerson* target = Make(At(at.m_X, at.m_Y + 3));
    target->m_Id = 4321;  // no object of the city has the id: nothing replaces it
    CAction* t = Tail(officer, target, 2);
    t->m_Data.m_Tail.m_LastPos = target->m_Pos;
    // This first step must keep the tail, so that its end below can be put down to the target's
    // death.
    officer->TailStep();
    ASSERT_EQ(officer->FrontStep(), t);
    target->SetStatus(kDead);
    officer->TailStep();
    EXPECT_EQ(officer->FrontStep(), nullptr);
}

TEST_F(TailTest, AGangThatSeesItsTargetGoesToWhereItWasSeenFromAnyPhaseButTwo) {
    const CMapPos at = StreetOfPiece(0);
    for (uint8_t phase : {1, 3, 4}) {
        SCOPED_TRACE(int(phase));
        auto* gangster = Make<CGangster>(at);
        gangster->m_dwMemberFlags.m_nMemberGang = 2;
        CPerson* target = Make(At(at.m_X + 4, at.m_Y));
        CAction* t = Tail(gangster, target, 4);
        t->m_Data.m_Tail.m_Phase = phase;
        // The long wait in the sub-queue shows that a sighting takes effect at once and does not
        // wait for pending steps.
        t->m_Data.m_Tail.m_pSubQueue->PushFrontWait(0, 500);
        // The index is the gang number given to the gangster above, so it is his own gang that
        // sees the target.
        target->m_abSeenBy[2] = 10;
        gangster->TailStep();
        ASSERT_EQ(gangster->FrontStep(), t);
        EXPECT_EQ(t->m_Data.m_Tail.m_Phase, 2);
        EXPECT_EQ(t->m_Data.m_Tail.m_LastPos, target->m_Pos);
    }
}

TEST_F(TailTest, TheEndOfAStepGoesThroughTheTailForTheTailingOrderTypes) {
    const CMapPos at = StreetOfPiece(0);
    auto* officer = Make<CPoliceLieutenant>(at);
    CPerson* target = Make(At(at.m_X, at.m_Y + 3));
    Tail(officer, target, 0);
    officer->m_pTask->m_Order.m_Type = 15;
    officer->EndCurrentStep();
    EXPECT_EQ(officer->FrontStep(), nullptr) << "start mode 0 ends the tail";
    // Type 3 serves as the contrast: an ordinary wait step is simply taken off the queue.
    officer->m_pTask->m_Order.m_Type = 3;
    officer->m_pTask->m_Steps.PushFrontWait(0, 5);
    officer->EndCurrentStep();
    EXPECT_EQ(officer->FrontStep(), nullptr);
}

}  // namespace
