#include "tests/support/StateEngineFixture.h"

using namespace brevalon;

// One user edit is one undo step: a drag that moves two parameters (the response display moves
// frequency and slope) is undone and redone as a whole.
class UndoGrouping : public StateEngineFixture
{
protected:
    static constexpr int frequency = QuillfenTemplateAudioProcessor::freqParam;
    static constexpr int slope = QuillfenTemplateAudioProcessor::slopeParam;

    // A drag on the display, as the editor brackets it: both gestures open, the values move,
    // both close (in `endSlopeFirst` order).
    void drag (float toFrequency, float toSlope, bool endSlopeFirst = false)
    {
        engine->beginGesture (frequency);
        engine->beginGesture (slope);
        for (int step = 1; step <= 4; ++step)
        {
            now += 100;
            engine->setValueWithUndo (frequency, value (frequency) + (toFrequency - value (frequency)) * (float)step / 4.0f);
            engine->setValueWithUndo (slope, value (slope) + (toSlope - value (slope)) * (float)step / 4.0f);
        }
        engine->endGesture (endSlopeFirst ? slope : frequency);
        engine->endGesture (endSlopeFirst ? frequency : slope);
    }
};

TEST_F (UndoGrouping, ADragIsUndoneAndRedoneAsOneStep)
{
    struct Case
    {
        const char* name;
        bool moveFrequency, moveSlope, endSlopeFirst;
        int entries; // entries the drag leaves in the history
    };
    const Case cases[] = {
        { "both", true, true, false, 2 },
        { "both, slope released first", true, true, true, 2 },
        { "frequency only", true, false, false, 1 },
        { "slope only", false, true, false, 1 },
        { "slope only, slope released first", false, true, true, 1 },
        { "neither", false, false, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        engine->setValueWithUndo (2, 0.5f); // an earlier edit, which the drag's undo must not take
        now += 5000;
        const float f0 = value (frequency), s0 = value (slope);
        const float f1 = c.moveFrequency ? 0.8f : f0, s1 = c.moveSlope ? 0.1f : s0;
        drag (f1, s1, c.endSlopeFirst);
        EXPECT_EQ (engine->getHistory().getNumUndoable(), 1 + c.entries);

        engine->undo();
        EXPECT_FLOAT_EQ (value (frequency), f0);
        EXPECT_FLOAT_EQ (value (slope), s0);
        if (c.entries > 0)
        {
            EXPECT_FLOAT_EQ (value (2), 0.5f) << "the earlier edit stays";
        }
        engine->redo();
        EXPECT_FLOAT_EQ (value (frequency), f1);
        EXPECT_FLOAT_EQ (value (slope), s1);
        EXPECT_FLOAT_EQ (value (2), 0.5f);
        EXPECT_FALSE (engine->canRedo());
    }
}

// The undo and redo buttons name everything the step changes.
TEST_F (UndoGrouping, TheDescriptionNamesBothParameters)
{
    engine->setValueWithUndo (frequency, param (frequency).plainToNormalised (24000.0));
    engine->setValueWithUndo (slope, 0.5f);
    now += 5000;
    drag (param (frequency).plainToNormalised (22000.0), 0.25f);
    EXPECT_EQ (engine->getUndoDescription(),
               "Change \"Frequency\" parameter value back to 24000.0 Hz; Change \"Slope\" parameter value back to 50.0 %");
    engine->undo();
    EXPECT_EQ (engine->getRedoDescription(),
               "Change \"Frequency\" parameter value back to 22000.0 Hz; Change \"Slope\" parameter value back to 25.0 %");
    EXPECT_EQ (engine->getUndoDescription(), "Change \"Slope\" parameter value back to 75.0 %");
}

TEST_F (UndoGrouping, GesturesThatDoNotOverlapStaySeparateSteps)
{
    const float f0 = value (frequency), s0 = value (slope);
    engine->beginGesture (frequency);
    engine->setValueWithUndo (frequency, 0.8f);
    engine->endGesture (frequency);
    engine->beginGesture (slope);
    engine->setValueWithUndo (slope, 0.1f);
    engine->endGesture (slope);

    engine->undo();
    EXPECT_FLOAT_EQ (value (frequency), 0.8f);
    EXPECT_FLOAT_EQ (value (slope), s0);
    engine->undo();
    EXPECT_FLOAT_EQ (value (frequency), f0);
}

// A quick edit of the slope right after the drag is an edit of its own, not part of the drag.
TEST_F (UndoGrouping, AnEditRightAfterTheDragIsItsOwnStep)
{
    drag (0.8f, 0.1f);
    now += 200;
    engine->setValueWithUndo (slope, 0.3f);
    engine->undo();
    EXPECT_FLOAT_EQ (value (slope), 0.1f);
    EXPECT_FLOAT_EQ (value (frequency), 0.8f);
}

// The step travels in the host chunk: the restored history undoes the drag in one step too.
TEST_F (UndoGrouping, TheStepSurvivesTheHostChunk)
{
    const float f0 = value (frequency), s0 = value (slope);
    drag (0.8f, 0.1f);
    std::unique_ptr<StateEngine> restored;
    const auto document = roundTrip (*engine, restored);
    restored->undo();
    EXPECT_FLOAT_EQ (restored->getModel().getParameterAt (frequency)->getNormalised(), f0);
    EXPECT_FLOAT_EQ (restored->getModel().getParameterAt (slope)->getNormalised(), s0);
    EXPECT_FALSE (restored->canUndo());

    // The marker is an attribute a reader without it skips: the entries themselves are unchanged.
    const auto* undo = document->getChildByName ("undo");
    ASSERT_NE (undo, nullptr);
    ASSERT_EQ (undo->getNumChildElements(), 2);
    EXPECT_FALSE (undo->getChildElement (0)->hasAttribute ("grp"));
    EXPECT_EQ (undo->getChildElement (1)->getIntAttribute ("grp"), 1);
    EXPECT_EQ (undo->getChildElement (1)->getIntAttribute ("op"), 1);
    EXPECT_EQ (undo->getChildElement (1)->getIntAttribute ("pi"), slope);
}

// Appended to a history that already holds entries, a loaded step never joins them.
TEST_F (UndoGrouping, ALoadedStepDoesNotJoinTheEntriesBeforeIt)
{
    engine->setValueFromHost (2, 0.3f); // the mix the document carries
    drag (0.8f, 0.1f);
    auto document = engine->createStateDocument();
    SetUp();
    engine->setValueWithUndo (2, 0.5f); // an entry holding the mix before it: 1.0
    // Keep only the drag's second entry, with its marker.
    auto* undo = document->getChildByName ("undo");
    undo->removeChildElement (undo->getChildElement (0), true);
    engine->restoreFromDocument (document.get());
    ASSERT_EQ (engine->getHistory().getNumEntries(), 2);
    ASSERT_FLOAT_EQ (value (2), 0.3f);
    engine->undo();
    EXPECT_FLOAT_EQ (value (slope), QuillfenTemplateAudioProcessor::createParameters()->getParameterAt (slope)->getNormalised());
    EXPECT_FLOAT_EQ (value (2), 0.3f) << "the loaded entry's step ended at itself";
    EXPECT_TRUE (engine->canUndo());
}

// Renaming the current program to the name it has changes nothing, the redo entries included.
TEST_F (UndoGrouping, RenamingToThePresentNameKeepsTheRedoEntries)
{
    engine->selectProgram (1);
    engine->setValueWithUndo (2, 0.5f);
    engine->undo();
    ASSERT_TRUE (engine->canRedo());
    const auto redo = engine->getRedoDescription();
    engine->renameProgram (1, engine->getCurrentProgramName());
    EXPECT_TRUE (engine->canRedo());
    EXPECT_EQ (engine->getRedoDescription(), redo);
    engine->redo();
    EXPECT_FLOAT_EQ (value (2), 0.5f);
}
