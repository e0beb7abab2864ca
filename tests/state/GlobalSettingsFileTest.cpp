/*
 * Exercises GlobalParamList's shared file global.conf. Each test builds lists on a temporary root
 * with a clock it controls, attaches them to the file, sets values by their plain numbers, then
 * saves or polls and checks the file or a second list. Attaching creates a missing folder and file
 * with the present values and only reads an existing one. Saving keeps unknown elements and writes
 * through a link. Polling looks at the file once per second of the clock, skips what the list
 * itself saved, and writes a deleted file again.
 */
#include "state/GlobalParamList.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace brevalon;

namespace
{

class GlobalSettingsFileTest : public testing::Test
{
protected:
    juce::File sharedFolder() const { return root.getChildFile ("Quillfen"); }
    juce::File settingsFile() const { return sharedFolder().getChildFile ("global.conf"); }

    std::unique_ptr<GlobalParamList> makeList()
    {
        // The clock lambda reads the fixture's `now`, so a test moves time just by changing that
        // field.
        return std::make_unique<GlobalParamList> (SharedFolder (sharedFolder()), [this] { return now; });
    }

    // Goes through the parameter's own plain-to-normalised conversion; for example, 150 on the 1
    // to 200 sensitivity range, or 1.0 for the slider mode, which reads as "linear".
    static void set (GlobalParamList& list, int index, double plain)
    {
        auto* setting = list.getParameterAt (index);
        setting->setNormalised (setting->plainToNormalised (plain));
    }

    static juce::String mode (const GlobalParamList& list) { return list.getParameterAt (GlobalParamList::sliderMode)->getText(); }
    static int sensitivity (const GlobalParamList& list) { return list.getParameterAt (GlobalParamList::mouseSensitivity)->getIntValue(); }

    // `||` with the call on the left clears the editor flag on every parameter, including those
    // after one that already reported a change.
    static bool takeEditorChange (GlobalParamList& list)
    {
        bool changed = false;
        for (int i = 0; i < list.getCount(); ++i)
            changed = list.getParameterAt (i)->testAndClearChangeFlags (Parameter::editorFlag) || changed;
        return changed;
    }

    // Where the shared folder goes; the tests decide what it is (a folder, a file, nothing).
    const test::TemporaryFolder temporaryRoot{ test::TemporaryFolder::Creation::byTheTest };
    const juce::File root = temporaryRoot.get();
    juce::int64 now = 100000;
};

} // namespace

TEST_F (GlobalSettingsFileTest, AMissingFolderAndFileAreCreatedWithThePresentValues)
{
    auto list = makeList();
    list->attach (GlobalParamList::fileName);

    EXPECT_EQ (list->getFile(), settingsFile());
    ASSERT_TRUE (settingsFile().existsAsFile());
    const auto text = settingsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;

    const auto document = juce::parseXML (text);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "Quillfen");
    // Written in list order with the defaults: sliderMode "velocity", then mouseSensitivity "100".
    ASSERT_EQ (document->getNumChildElements(), 2);
    EXPECT_EQ (document->getChildElement (0)->getTagName(), "sliderMode");
    EXPECT_EQ (document->getChildElement (0)->getAllSubText(), "velocity");
    EXPECT_EQ (document->getChildElement (1)->getTagName(), "mouseSensitivity");
    EXPECT_EQ (document->getChildElement (1)->getAllSubText(), "100");
}

// Attaching to an existing file reads it and never writes it.
TEST_F (GlobalSettingsFileTest, ReadingAnExistingFile)
{
    const struct
    {
        const char* name;
        const char* content;
        const char* mode;
        int sensitivity;
    } cases[] = {
        { "both settings, mode in capitals",
          "<?xml version=\"1.0\" "
          "encoding=\"UTF-8\"?>\n<Quillfen><sliderMode>LINEAR</sliderMode><mouseSensitivity>150</mouseSensitivity></Quillfen>",
          "linear", 150 },
        { "only the sensitivity", "<Quillfen><mouseSensitivity>150</mouseSensitivity></Quillfen>", "velocity", 150 },
        { "names in other cases", "<quillfen><SLIDERMODE>Linear</SLIDERMODE></quillfen>", "linear", 42 },
        { "texts the settings do not understand",
          "<Quillfen><sliderMode>fast</sliderMode><mouseSensitivity>many</mouseSensitivity></Quillfen>", "velocity", 42 },
        { "a number beyond the range", "<Quillfen><mouseSensitivity>500</mouseSensitivity></Quillfen>", "velocity", 200 },
        { "a mode by its number", "<Quillfen><sliderMode>1</sliderMode></Quillfen>", "linear", 42 },
        { "white space around the text", "<Quillfen><sliderMode>\n  linear\n</sliderMode></Quillfen>", "linear", 42 },
        { "the first of two elements", "<Quillfen><sliderMode>linear</sliderMode><sliderMode>velocity</sliderMode></Quillfen>", "linear",
          42 },
        { "another root", "<Brevalon><sliderMode>linear</sliderMode><mouseSensitivity>150</mouseSensitivity></Brevalon>", "velocity", 42 },
        { "not XML", "sliderMode=linear", "velocity", 42 },
        { "an empty file", "", "velocity", 42 },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (sharedFolder().createDirectory().wasOk());
        ASSERT_TRUE (settingsFile().replaceWithText (c.content, false, false, "\n"));

        auto list = makeList();
        // Set to 42 before attaching, so cases where the file gives no usable sensitivity show
        // that the present value is kept and not reset to the default of 100. For example, "many"
        // keeps 42 while "500" is clamped to the maximum of 200.
        set (*list, GlobalParamList::mouseSensitivity, 42.0);
        list->attach (GlobalParamList::fileName);

        EXPECT_EQ (mode (*list), c.mode) << c.name;
        EXPECT_EQ (sensitivity (*list), c.sensitivity) << c.name;
        // Read back exactly, including the empty and non-XML cases.
        EXPECT_EQ (settingsFile().loadFileAsString(), c.content) << c.name << ": the file stays untouched";
        // Removed after each case, so the next one creates its folder and file afresh.
        root.deleteRecursively();
    }
}

TEST_F (GlobalSettingsFileTest, AnUnreadableFileIsReplacedByTheNextSave)
{
    ASSERT_TRUE (sharedFolder().createDirectory().wasOk());
    // Truncated XML, which the attach cannot parse.
    ASSERT_TRUE (settingsFile().replaceWithText ("<Quillfen><sliderMode>linear"));
    auto list = makeList();
    list->attach (GlobalParamList::fileName);
    set (*list, GlobalParamList::mouseSensitivity, 7.0);

    EXPECT_TRUE (list->save());
    auto other = makeList();
    other->attach (GlobalParamList::fileName);
    // A fresh list reads 7, so the save replaced the broken content.
    EXPECT_EQ (sensitivity (*other), 7);
}

// The file is shared with the maker's other products and versions: saving updates the known
// settings where they stand and keeps everything else.
TEST_F (GlobalSettingsFileTest, SavingKeepsWhatItDoesNotKnow)
{
    ASSERT_TRUE (sharedFolder().createDirectory().wasOk());
    ASSERT_TRUE (settingsFile().replaceWithText ("<Quillfen><otherTheme dark=\"1\">night</otherTheme>"
                                                 "<MOUSESENSITIVITY unit=\"%\">120</MOUSESENSITIVITY><futureSetting/></Quillfen>"));
    auto list = makeList();
    list->attach (GlobalParamList::fileName);
    EXPECT_EQ (sensitivity (*list), 120);
    set (*list, GlobalParamList::mouseSensitivity, 55.0);
    ASSERT_TRUE (list->save());

    const auto document = juce::parseXML (settingsFile());
    ASSERT_NE (document, nullptr);
    // Unknown elements stay where they stood. MOUSESENSITIVITY is updated in place, keeping its
    // case and attribute, and the missing sliderMode is appended last.
    ASSERT_EQ (document->getNumChildElements(), 4);
    EXPECT_EQ (document->getChildElement (0)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<otherTheme dark=\"1\">night</otherTheme>");
    EXPECT_EQ (document->getChildElement (1)->getTagName(), "MOUSESENSITIVITY");
    EXPECT_EQ (document->getChildElement (1)->getStringAttribute ("unit"), "%");
    EXPECT_EQ (document->getChildElement (1)->getAllSubText(), "55");
    EXPECT_EQ (document->getChildElement (2)->getTagName(), "futureSetting");
    EXPECT_EQ (document->getChildElement (3)->getTagName(), "sliderMode");
    EXPECT_EQ (document->getChildElement (3)->getAllSubText(), "velocity");
}

// A "global.conf" linked in from a dotfiles folder stays a link.
TEST_F (GlobalSettingsFileTest, SavingWritesThroughASymbolicLink)
{
    const auto target = root.getChildFile ("dotfiles").getChildFile ("global.conf");
    ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (target.replaceWithText ("<Quillfen><sliderMode>linear</sliderMode></Quillfen>"));
    ASSERT_TRUE (sharedFolder().createDirectory().wasOk());
    // The settings file itself becomes the link and the real file lives under "dotfiles".
    ASSERT_TRUE (target.createSymbolicLink (settingsFile(), false));

    auto list = makeList();
    list->attach (GlobalParamList::fileName);
    EXPECT_EQ (mode (*list), "linear");
    set (*list, GlobalParamList::mouseSensitivity, 33.0);
    ASSERT_TRUE (list->save());

    // After the save the file is still a link, so the save wrote through it and did not replace
    // it.
    EXPECT_TRUE (settingsFile().isSymbolicLink());
    auto other = makeList();
    other->attach (GlobalParamList::fileName);
    EXPECT_EQ (sensitivity (*other), 33);
    EXPECT_TRUE (target.loadFileAsString().contains ("<mouseSensitivity>33</mouseSensitivity>"));
}

TEST_F (GlobalSettingsFileTest, SavedSettingsReachANewInstance)
{
    auto first = makeList();
    first->attach (GlobalParamList::fileName);
    set (*first, GlobalParamList::sliderMode, 1.0);
    set (*first, GlobalParamList::mouseSensitivity, 150.0);
    EXPECT_TRUE (first->saveAndRemember());

    auto second = makeList();
    second->attach (GlobalParamList::fileName);
    EXPECT_EQ (mode (*second), "linear");
    EXPECT_EQ (sensitivity (*second), 150);
}

// Both writes of the first instance land within one second (the file system's time then does
// not change), the second without changing the file's size.
TEST_F (GlobalSettingsFileTest, AnotherInstancesWritesArePickedUpByThePoll)
{
    auto writer = makeList();
    auto reader = makeList();
    writer->attach (GlobalParamList::fileName);
    reader->attach (GlobalParamList::fileName);
    // Clears the flags the attach left, so that only later changes count.
    takeEditorChange (*reader);

    reader->poll();
    EXPECT_FALSE (takeEditorChange (*reader)) << "nothing changed since the attach";

    set (*writer, GlobalParamList::sliderMode, 1.0);
    ASSERT_TRUE (writer->saveAndRemember());
    // 999 ms after the first poll, which does not look at the file; 1 ms more reaches a whole
    // second and it does.
    now += 999;
    reader->poll();
    EXPECT_EQ (mode (*reader), "velocity") << "polling twice within a second looks at the file once";

    now += 1;
    reader->poll();
    EXPECT_EQ (mode (*reader), "linear");
    EXPECT_TRUE (takeEditorChange (*reader)) << "the editor learns of the new value";

    // 100 and 150 have the same length, so this write leaves the file's size unchanged and lands
    // within the same second, and the poll must still notice it.
    set (*writer, GlobalParamList::mouseSensitivity, 150.0);
    ASSERT_TRUE (writer->saveAndRemember());
    now += 1000;
    reader->poll();
    EXPECT_EQ (sensitivity (*reader), 150);
}

TEST_F (GlobalSettingsFileTest, AnInstanceDoesNotLoadItsOwnWriteBack)
{
    auto list = makeList();
    list->attach (GlobalParamList::fileName);
    set (*list, GlobalParamList::sliderMode, 1.0);
    ASSERT_TRUE (list->saveAndRemember());
    takeEditorChange (*list);

    // Well past a second, so this poll does look at the file; what it finds is this list's own
    // save.
    now += 5000;
    list->poll();
    EXPECT_FALSE (takeEditorChange (*list));
}

TEST_F (GlobalSettingsFileTest, PollingGoesOnAfterTheClockWasSetBack)
{
    auto writer = makeList();
    auto reader = makeList();
    writer->attach (GlobalParamList::fileName);
    reader->attach (GlobalParamList::fileName);
    reader->poll();

    set (*writer, GlobalParamList::sliderMode, 1.0);
    ASSERT_TRUE (writer->saveAndRemember());
    // The clock is 60000 ms earlier than the previous poll, yet this poll still looks at the file.
    now -= 60000;
    reader->poll();
    EXPECT_EQ (mode (*reader), "linear");
}

TEST_F (GlobalSettingsFileTest, ADeletedFileIsWrittenAgain)
{
    auto list = makeList();
    list->attach (GlobalParamList::fileName);
    set (*list, GlobalParamList::mouseSensitivity, 77.0);
    // Removed behind the list's back; the poll a second later writes the present value of 77
    // again.
    ASSERT_TRUE (settingsFile().deleteFile());

    now += 1000;
    list->poll();
    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_TRUE (settingsFile().loadFileAsString().contains ("<mouseSensitivity>77</mouseSensitivity>"));
}

TEST_F (GlobalSettingsFileTest, AFolderThatCannotBeCreatedReportsFailure)
{
    // The shared folder's parent is a plain file.
    ASSERT_TRUE (root.replaceWithText ("not a folder"));
    auto list = makeList();
    // Set before the failed attach and kept afterwards, so the list works without a file.
    set (*list, GlobalParamList::mouseSensitivity, 150.0);
    list->attach (GlobalParamList::fileName);

    EXPECT_EQ (sensitivity (*list), 150);
    EXPECT_FALSE (list->save());
    EXPECT_FALSE (list->saveAndRemember());
    EXPECT_FALSE (settingsFile().exists());
    // The root is a plain file here, so deleteFile removes it.
    root.deleteFile();
}

TEST_F (GlobalSettingsFileTest, NothingIsWrittenBeforeAttaching)
{
    auto list = makeList();
    // Without an attach there is no file, so the save fails and nothing is created.
    EXPECT_FALSE (list->save());
    EXPECT_FALSE (sharedFolder().exists());
}

TEST (SharedFolder, IsTheConfigurationFolderJoinedWithQuillfen)
{
    // The test runner points XDG_CONFIG_HOME at a temporary folder.
    const juce::File configHome (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    ASSERT_TRUE (configHome.isDirectory());

    const SharedFolder folder;
    EXPECT_EQ (folder.getFolder(), configHome.getChildFile ("Quillfen"));
    // An empty name gives the folder itself.
    EXPECT_EQ (folder.getFile ({}), folder.getFolder());
    EXPECT_EQ (folder.getFile ("Brevalon.conf"), configHome.getChildFile ("Quillfen/Brevalon.conf"));

    // A default list attaches under the configuration folder, which here is the temporary one; the
    // next lines remove what it created.
    GlobalParamList settings;
    settings.attach (GlobalParamList::fileName);
    EXPECT_TRUE (configHome.getChildFile ("Quillfen/global.conf").existsAsFile());
    configHome.getChildFile ("Quillfen").deleteRecursively();
}

TEST (GlobalParamList, HoldsTheTwoSettingsWithTheirDefaults)
{
    // The "unused" folder is never written, since this list is never attached.
    GlobalParamList settings (SharedFolder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("unused")));
    EXPECT_TRUE (settings.isComplete());
    EXPECT_EQ (settings.getCount(), 2);

    auto* mode = settings.getParameterAt (GlobalParamList::sliderMode);
    EXPECT_EQ (mode->getId(), "sliderMode");
    EXPECT_EQ (mode->getText(), "velocity");
    EXPECT_EQ (mode->getMaximum(), 1.0);

    auto* sensitivity = settings.getParameterAt (GlobalParamList::mouseSensitivity);
    EXPECT_EQ (sensitivity->getId(), "mouseSensitivity");
    EXPECT_EQ (sensitivity->getText(), "100");
    EXPECT_EQ (sensitivity->getIntValue(), 100);
    EXPECT_EQ (sensitivity->getMinimum(), 1.0);
    EXPECT_EQ (sensitivity->getMaximum(), 200.0);

    // A new list starts with no change flags set.
    EXPECT_FALSE (mode->hasChangeFlags (Parameter::allFlags));
    EXPECT_EQ (settings.getFile(), juce::File()) << "no file before attach";
}
