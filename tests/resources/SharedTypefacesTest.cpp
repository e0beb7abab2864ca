/*
 * Checks the two shared typefaces: they are Verdana when the system has it and the built-in DejaVu
 * Sans otherwise, with regular and bold in one family and bold text wider than regular. A second
 * test shows that destroying a processor releases them, that a font made earlier still measures
 * text, and that the next request creates new ones.
 */
#include "processor/QuillfenTemplateAudioProcessor.h"
#include "resources/SharedTypefaces.h"

#include <gtest/gtest.h>

namespace brevalon
{
namespace
{

TEST (SharedTypefaces, AreVerdanaOrTheBuiltInDejaVuPair)
{
    const bool systemHasVerdana = juce::Font::findAllTypefaceNames().contains ("Verdana");
    const auto regular = SharedTypefaces::getRegularTypeface();
    const auto bold = SharedTypefaces::getBoldTypeface();
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    EXPECT_EQ (regular->getName(), systemHasVerdana ? "Verdana" : "DejaVu Sans");
    EXPECT_EQ (bold->getName(), regular->getName());
    EXPECT_EQ (regular->getStyle(), systemHasVerdana ? "Regular" : "Book");
    EXPECT_EQ (bold->getStyle(), "Bold");
    EXPECT_GT (SharedTypefaces::getBoldFont (13.0f).getStringWidthFloat ("Frequency response"),
               SharedTypefaces::getRegularFont (13.0f).getStringWidthFloat ("Frequency response"));
    EXPECT_EQ (SharedTypefaces::getRegularFont (12.0f).getHeight(), 12.0f);
}

TEST (SharedTypefaces, ADestroyedProcessorReleasesThemAndTheNextUseCreatesThemAgain)
{
    // Requesting the typeface creates it, so the test starts from the created state whatever ran
    // before it.
    const auto before = SharedTypefaces::getRegularTypeface();
    ASSERT_TRUE (SharedTypefaces::areCreated());
    {
        // The processor is built and destroyed at once; the check after the block shows that its
        // destruction releases the typefaces.
        QuillfenTemplateAudioProcessor processor (SharedFolder(), QuillfenTemplateAudioProcessor::Settings::inMemory);
    }
    EXPECT_FALSE (SharedTypefaces::areCreated());
    EXPECT_GT (SharedTypefaces::getRegularFont (13.0f).getStringWidthFloat ("dB"), 0.0f) << "a font made before stays usable";
    EXPECT_NE (SharedTypefaces::getRegularTypeface(), before) << "created anew";
    EXPECT_TRUE (SharedTypefaces::areCreated());
}

} // namespace
} // namespace brevalon
