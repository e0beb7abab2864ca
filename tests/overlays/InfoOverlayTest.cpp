/*
 * Tests the about overlay: the text it shows for each plugin wrapper, where its manual, website
 * and forum buttons lead, its layout and a screenshot. Each test builds an InfoBench, which owns a
 * recording launcher, the overlay, an editor hosting it, a recorder of the messages the overlay
 * sends and a driver that clicks into the editor. The members are declared in that order, so each
 * one is built after everything it takes. Every click is followed by delivering pending messages,
 * so whatever the click posted has been handled before the launcher or the recorder is checked.
 */
#include "overlays/InfoOverlay.h"
#include "tests/gui/ComponentDriver.h"
#include "tests/gui/OverlayTestBench.h"
#include "tests/gui/Screenshot.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace brevalon
{
namespace
{
using test::ComponentDriver;
using test::OverlayMessageRecorder;
using Wrapper = juce::AudioProcessor::WrapperType;

struct InfoBench
{
    // Defaults to the VST2 wrapper, whose version line ends in " VST2". The launcher is declared
    // above the overlay, so it is already built when the overlay takes it.
    explicit InfoBench (Wrapper wrapper = juce::AudioProcessor::wrapperType_VST)
        : overlay ("ABOUT", wrapper, launcher)
    {
    }

    void click (juce::Button& button)
    {
        driver.click (button.getBounds().getCentre());
        // Runs whatever the click queued, so the launcher has received its file or URL before the
        // test reads it.
        ComponentDriver::deliverPendingMessages();
    }

    test::RecordingLauncher launcher;
    InfoOverlay overlay;
    test::StandInEditor editor{ overlay };
    OverlayMessageRecorder recorder{ overlay };
    ComponentDriver driver{ editor };
};

TEST (InfoOverlay, TheVersionLineNamesTheFormatAndTheBuild)
{
    // Only VST2, VST3, AU and AAX add a format name. Every other wrapper leaves the suffix empty,
    // and the line then reads "v1.0.0 64bit alpha 1 (...)".
    const std::pair<Wrapper, const char*> cases[] = {
        { juce::AudioProcessor::wrapperType_VST, " VST2" },     { juce::AudioProcessor::wrapperType_VST3, " VST3" },
        { juce::AudioProcessor::wrapperType_AudioUnit, " AU" }, { juce::AudioProcessor::wrapperType_AAX, " AAX" },
        { juce::AudioProcessor::wrapperType_Undefined, "" },    { juce::AudioProcessor::wrapperType_Standalone, "" },
        { juce::AudioProcessor::wrapperType_LV2, "" },          { juce::AudioProcessor::wrapperType_AudioUnitv3, "" },
    };
    for (const auto& [wrapper, suffix] : cases)
    {
        InfoBench bench (wrapper);
        const auto lines = juce::StringArray::fromLines (bench.overlay.getInfoText().getText());
        // Five lines: version, blank, credits, blank, notice.
        ASSERT_EQ (lines.size(), 5);
        // The date and time as the compiler writes them: "Dec 16 2014", "00:14:41".
        const std::regex pattern (std::string ("v1\\.0\\.0 64bit") + suffix +
                                  " alpha 1 \\([A-Z][a-z]{2} [ 0-3][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}\\)");
        // regex_match must match the whole line, so any text after the closing bracket fails the
        // test.
        EXPECT_TRUE (std::regex_match (lines[0].toStdString(), pattern)) << lines[0];
        EXPECT_EQ (lines[1], "");
        EXPECT_EQ (lines[2], InfoOverlay::creditsLine);
        EXPECT_EQ (lines[3], "");
        EXPECT_EQ (lines[4], InfoOverlay::noticeLine);
    }
}

TEST (InfoOverlay, TheManualIsTheInstalledPdfOrElseTheOverviewPage)
{
    const test::TemporaryFolder folder;
    // The expected manual lies under the common data folder in fixed subfolders. getManualFile
    // must return this path whether or not the file exists.
    const auto manual = folder.get().getChildFile ("Quillfen").getChildFile ("Brevalon").getChildFile ("Brevalon - Manual.pdf");

    // The first pass runs without the file and the second with it, in the same folder, so only the
    // file's presence changes between them.
    for (const bool installed : { false, true })
    {
        if (installed)
        {
            ASSERT_TRUE (manual.getParentDirectory().createDirectory());
            // Only a PDF header is written; the test checks that the file is handed to the
            // launcher, not what it contains.
            ASSERT_TRUE (manual.replaceWithText ("%PDF-1.4\n"));
        }
        InfoBench bench;
        bench.overlay.setCommonDataFolder (folder.get());
        EXPECT_EQ (bench.overlay.getManualFile(), manual);

        bench.click (bench.overlay.getManualButton());

        // With the file installed, the launcher gets its full path and no URL. Without it, the
        // launcher gets only the overview page's URL.
        EXPECT_EQ (bench.launcher.files, installed ? juce::StringArray (manual.getFullPathName()) : juce::StringArray());
        EXPECT_EQ (bench.launcher.urls, installed ? juce::StringArray() : juce::StringArray ("https://quillfen.example/products/brevalon"));
        EXPECT_TRUE (bench.recorder.messages.isEmpty()) << "the overlay stays open";
    }
}

TEST (InfoOverlay, TheWebsiteAndForumButtonsOpenTheirPages)
{
    InfoBench bench;
    // "Vq4h" read big-endian is 1450259560; 1.0.0 is 0x10000.
    bench.click (bench.overlay.getWebsiteButton());
    bench.click (bench.overlay.getForumButton());
    // Each click adds one URL in click order. The website link carries the id and the version as
    // decimal numbers.
    EXPECT_EQ (bench.launcher.urls, juce::StringArray ({ "https://quillfen.example/plugins/info?id=1450259560&version=65536",
                                                         "https://quillfen.example/forum" }));
    EXPECT_TRUE (bench.launcher.files.isEmpty());
    EXPECT_TRUE (bench.recorder.messages.isEmpty());
}

TEST (InfoOverlay, LaysOutTheTextAndThreeButtons)
{
    InfoBench bench;
    auto& overlay = bench.overlay;
    // These are fixed pixel positions for the bench's editor, so any change to the overlay's
    // layout shows up here.
    EXPECT_EQ (overlay.getPanelBounds().getPosition(), juce::Point<int> (23, 10));
    EXPECT_EQ (overlay.getContentBounds(), juce::Rectangle<int> (37, 32, 332, 193));
    EXPECT_EQ (overlay.getInfoText().getBounds(), juce::Rectangle<int> (38, 91, 333, 98));
    EXPECT_EQ (overlay.getManualButton().getBounds(), juce::Rectangle<int> (36, 195, 109, 26));
    EXPECT_EQ (overlay.getWebsiteButton().getBounds(), juce::Rectangle<int> (149, 195, 109, 26));
    EXPECT_EQ (overlay.getForumButton().getBounds(), juce::Rectangle<int> (262, 195, 109, 26));
    // A read-only text with no caret: the user cannot type into it and sees no cursor.
    EXPECT_TRUE (overlay.getInfoText().isReadOnly());
    EXPECT_FALSE (overlay.getInfoText().isCaretVisible());
}

TEST (InfoOverlay, Screenshot)
{
    InfoBench bench (juce::AudioProcessor::wrapperType_VST3);
    // Writes an image of the whole editor for visual checks; the test only asserts that the file
    // exists.
    EXPECT_TRUE (test::saveScreenshot (bench.editor, "info_overlay").existsAsFile());
}

} // namespace
} // namespace brevalon
