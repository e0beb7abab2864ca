/*
 * Drives the StateEngine's A/B comparison through the fixture's engine, model, clock `now` and
 * `value` helper. While linked, a change made in B shows in A. After a copy, each state keeps its
 * own values, and undoing a copy restores the overwritten record. Undoing the first copy links the
 * states again, and a separated state with B active survives a round trip through the document.
 */
#include "tests/support/StateEngineFixture.h"

using namespace brevalon;

// The two comparison states A and B: linked until one is copied over the other, then separate.
class ABStates : public StateEngineFixture
{
};

TEST_F (ABStates, LinkedStatesFollowEveryChange)
{
    engine->selectB();
    engine->setValueWithUndo (1, 0.2f);
    engine->selectA();
    EXPECT_FLOAT_EQ (value (1), 0.2f);
    EXPECT_TRUE (engine->isLinked());
}

TEST_F (ABStates, CopiedStatesKeepTheirOwnValues)
{
    engine->copyAToB();
    EXPECT_FALSE (engine->isLinked());
    EXPECT_TRUE (engine->isStatesEqual());
    engine->selectB();
    now += 2000;
    engine->setValueWithUndo (1, 0.2f);
    EXPECT_FALSE (engine->isStatesEqual());
    engine->selectA();
    // 0.75 is parameter 1's value in A as the fixture leaves it; B's change did not reach it.
    EXPECT_FLOAT_EQ (value (1), 0.75f);
    engine->selectB();
    EXPECT_FLOAT_EQ (value (1), 0.2f);

    // Undo of a copy over the inactive state restores the record, not the parameters.
    engine->selectA();
    engine->copyAToB();
    // B is inactive here, so the copy is checked in B's stored record rather than through the
    // parameters.
    EXPECT_FLOAT_EQ (model().states.b().getValue (1), 0.75f);
    engine->undo();
    EXPECT_FLOAT_EQ (model().states.b().getValue (1), 0.2f);
    EXPECT_FLOAT_EQ (value (1), 0.75f);
}

TEST_F (ABStates, UndoingTheFirstCopyLinksAgain)
{
    engine->copyAToB();
    EXPECT_EQ (engine->getUndoDescription(), "Revert A>B to initial state");
    engine->undo();
    EXPECT_TRUE (engine->isLinked());
}

TEST_F (ABStates, SeparatedStateWithBActiveTravelsInTheDocument)
{
    engine->copyAToB();
    engine->selectB();
    now += 2000;
    engine->setValueWithUndo (0, 0.6f);
    std::unique_ptr<StateEngine> restored;
    roundTrip (*engine, restored);
    EXPECT_TRUE (restored->isBActive());
    EXPECT_FALSE (restored->isLinked());
    EXPECT_FLOAT_EQ (restored->getModel().getParameterAt (0)->getNormalised(), 0.6f);
    // A's record, which was not active, comes back unchanged as well.
    EXPECT_EQ (restored->getModel().states.a().getValues(), model().states.a().getValues());
}
