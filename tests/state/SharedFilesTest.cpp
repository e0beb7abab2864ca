#include "StateDump.h"

#include "processor/QuillfenTemplateAudioProcessor.h"
#include "state/GlobalParamList.h"
#include "state/StateEngine.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
#    include <sys/stat.h>
#endif

using namespace brevalon;

namespace
{
using Product = QuillfenTemplateAudioProcessor;

// A fresh shared folder for the processors of one test, never the user's.
class SharedFiles : public ::testing::Test
{
protected:
    std::unique_ptr<Product> makeProcessor() { return std::make_unique<Product> (SharedFolder (folder), Product::Settings::sharedFile); }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    const test::TemporaryFolder root{ test::TemporaryFolder::Creation::byTheTest };
    const juce::File folder = root.file ("Quillfen");
};

// The settings overlay's path: set the value, save the settings.
void changeSetting (Product& processor, int setting, int plainValue)
{
    auto& settings = processor.getGlobalSettings();
    auto* parameter = settings.getParameterAt (setting);
    parameter->setNormalised (parameter->plainToNormalised (plainValue));
    settings.save();
}

juce::String settingText (Product& processor, int setting)
{
    return processor.getGlobalSettings().getParameterAt (setting)->getText();
}
} // namespace

// An instance whose editor is closed never polls the settings file; its host saves must not
// set back what another instance (or the user) changed there.
TEST_F (SharedFiles, AHostSaveNeverSetsBackAnotherInstancesSettings)
{
    auto closedEditor = makeProcessor();
    auto other = makeProcessor();
    changeSetting (*other, GlobalParamList::sliderMode, 1);
    ASSERT_TRUE (file ("global.conf").loadFileAsString().contains ("<sliderMode>linear</sliderMode>"));

    // Unchanged here: not written at all, not even with the same bytes.
    const auto written = file ("global.conf").loadFileAsString();
    const auto longAgo = juce::Time (2001, 0, 1, 0, 0);
    ASSERT_TRUE (file ("global.conf").setLastModificationTime (longAgo));
    juce::MemoryBlock chunk;
    closedEditor->getStateInformation (chunk);
    EXPECT_EQ (file ("global.conf").loadFileAsString(), written);
    EXPECT_EQ (file ("global.conf").getLastModificationTime(), longAgo) << "an unchanged file is not written";

    // A change made here is written, beside the other instance's.
    changeSetting (*closedEditor, GlobalParamList::mouseSensitivity, 150);
    closedEditor->getStateInformation (chunk);
    auto fresh = makeProcessor();
    EXPECT_EQ (settingText (*fresh, GlobalParamList::sliderMode), "linear");
    EXPECT_EQ (settingText (*fresh, GlobalParamList::mouseSensitivity), "150");
    EXPECT_EQ (settingText (*closedEditor, GlobalParamList::sliderMode), "linear") << "and this instance follows the file";
}

TEST_F (SharedFiles, AHandEditedSettingSurvivesTheNextHostSave)
{
    auto processor = makeProcessor();
    ASSERT_TRUE (file ("global.conf").replaceWithText ("<Quillfen>\n  <sliderMode>LINEAR</sliderMode>\n</Quillfen>\n", false, false, "\n"));
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    EXPECT_EQ (file ("global.conf").loadFileAsString(), "<Quillfen>\n  <sliderMode>LINEAR</sliderMode>\n</Quillfen>\n");
}

#if ! JUCE_WINDOWS
TEST_F (SharedFiles, ReplacingTheSettingsFileKeepsItsPermissions)
{
    auto processor = makeProcessor();
    const auto path = file ("global.conf").getFullPathName();
    ASSERT_EQ (::chmod (path.toRawUTF8(), 0600), 0);
    changeSetting (*processor, GlobalParamList::sliderMode, 1);
    ASSERT_TRUE (file ("global.conf").loadFileAsString().contains ("linear"));
    struct stat info;
    ASSERT_EQ (::stat (path.toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0600u);
}
#endif

// Two programs (a standalone, a sandboxed host) save and delete presets in one file at the same
// time: every read-modify-write waits for the other, so nothing deleted comes back and nothing
// saved is lost.
TEST_F (SharedFiles, TwoProgramsSavingAndDeletingAtOnceLoseNothing)
{
    ASSERT_TRUE (folder.createDirectory());
    constexpr int cycles = 300;
    juce::ChildProcess first, second;
    const juce::String worker (BREVALON_PRESET_WORKER_PATH);
    ASSERT_TRUE (first.start (juce::StringArray{ worker, folder.getFullPathName(), "A", juce::String (cycles) }));
    ASSERT_TRUE (second.start (juce::StringArray{ worker, folder.getFullPathName(), "B", juce::String (cycles) }));
    const auto firstOutput = first.readAllProcessOutput();
    const auto secondOutput = second.readAllProcessOutput();
    EXPECT_EQ (first.getExitCode(), 0u) << firstOutput;
    EXPECT_EQ (second.getExitCode(), 0u) << secondOutput;

    const auto document = juce::parseXML (file ("Brevalon.conf"));
    ASSERT_NE (document, nullptr);
    juce::StringArray survivors;
    for (const auto* preset : document->getChildByName ("presets")->getChildIterator())
        if (! preset->getBoolAttribute ("_Deleted_"))
            survivors.add (preset->getStringAttribute ("_Name_"));
    EXPECT_TRUE (survivors.isEmpty()) << "deleted, yet in the file: " << survivors.joinIntoString (", ");
}

// A chunk and the two shared files as the first release wrote them (tests/state/fixtures,
// made by WriteFixtures.cpp) load as they did then: the same programs, values, A/B, settings
// and the same undo history, step by step.
TEST_F (SharedFiles, FilesOfTheFirstReleaseLoadAsTheyDidThen)
{
    const juce::File fixtures (BREVALON_STATE_FIXTURES);
    const auto release = fixtures.getChildFile ("1.0.0");
    ASSERT_TRUE (folder.createDirectory());
    for (const char* name : { "Brevalon.conf", "global.conf" })
        ASSERT_TRUE (release.getChildFile (name).copyFileTo (file (name)));
    juce::MemoryBlock chunk;
    ASSERT_TRUE (release.getChildFile ("chunk.bin").loadFileAsData (chunk));

    auto processor = makeProcessor();
    processor->setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    EXPECT_EQ (test::describeState (*processor), release.getChildFile ("state.txt").loadFileAsString());

    // Loading and a host save leave the files as they were.
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    for (const char* name : { "Brevalon.conf", "global.conf" })
        EXPECT_EQ (file (name).loadFileAsString(), release.getChildFile (name).loadFileAsString()) << name;
}
