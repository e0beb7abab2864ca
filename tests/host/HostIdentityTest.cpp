/*
 * Loads the built plug-in through a host in each format from allFormats and checks what the host
 * reports against fixed values and the per-format expectations from traitsOf: the description,
 * channel layout, parameter names, IDs and default texts, and the program list. A separate
 * VST3-only test checks that the host's bypass and the plug-in's bypass are distinct parameters
 * with distinct names. Each test loads its own instance and stops at the first ASSERT if loading
 * failed.
 */
#include "HostedPlugin.h"

using namespace brevalon::host;

namespace
{
class HostIdentity : public testing::TestWithParam<Format>
{
};
} // namespace

TEST_P (HostIdentity, NameManufacturerVersionCategoryAndChannels)
{
    const auto& traits = traitsOf (GetParam());
    const auto hosted = load (GetParam(), 96000.0, 512);
    // ASSERT returns from the test, so a null instance is never dereferenced below.
    ASSERT_NE (hosted.instance, nullptr);

    const auto& description = hosted.description;
    EXPECT_EQ (description.name, juce::String ("Brevalon"));
    EXPECT_EQ (description.manufacturerName, juce::String ("Quillfen"));
    EXPECT_EQ (description.pluginFormatName, juce::String (traits.name));
    EXPECT_EQ (description.version, traits.version);
    EXPECT_EQ (description.category, traits.category);
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    auto& instance = *hosted.instance;
    EXPECT_EQ (instance.getName(), juce::String ("Brevalon"));
    EXPECT_EQ (instance.getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance.getTotalNumOutputChannels(), 2);
    EXPECT_FALSE (instance.acceptsMidi());
    EXPECT_FALSE (instance.producesMidi());
    EXPECT_TRUE (instance.hasEditor());
}

TEST_P (HostIdentity, FourParametersWithNamesAndTexts)
{
    const auto& traits = traitsOf (GetParam());
    const auto hosted = load (GetParam(), 96000.0, 512);
    ASSERT_NE (hosted.instance, nullptr);
    auto& instance = *hosted.instance;

    juce::StringArray names;
    for (auto* parameter : instance.getParameters())
        names.add (parameter->getName (100));
    EXPECT_EQ (names, juce::StringArray (traits.parameterNames.data(), (int)traits.parameterNames.size()))
        << names.joinIntoString (", ").toStdString();

    // These are the default texts right after loading, in plug-in order: corner 21 kHz, slope 75
    // %, mix 100 % and bypass Off.
    const char* texts[] = { "21.0 kHz", "75.0 %", "100.0 %", "Off" };
    for (int i = 0; i < 4; ++i)
    {
        // The parameter is looked up through pluginParameter with the format, not by its position
        // in getParameters.
        auto* parameter = pluginParameter (instance, GetParam(), i);
        ASSERT_NE (parameter, nullptr) << i;
        if (traits.reportsValueTexts)
        {
            EXPECT_EQ (parameter->getCurrentValueAsText(), juce::String (texts[i])) << i;
        }
        EXPECT_TRUE (parameter->isAutomatable()) << i;
        // Parameter IDs are only reachable through HostedAudioProcessorParameter, and the ASSERT
        // stops the loop when the cast fails.
        const auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        ASSERT_NE (withId, nullptr) << i;
        EXPECT_EQ (withId->getParameterID(), traits.parameterIds[(size_t)i]) << i;
    }
}

TEST_P (HostIdentity, TenProgramsFactoryThenUserPlaceholders)
{
    const auto& traits = traitsOf (GetParam());
    const auto hosted = load (GetParam(), 96000.0, 512);
    ASSERT_NE (hosted.instance, nullptr);

    // Five factory programs followed by five user placeholders.
    juce::StringArray expected{ "Default", "Light",   "Intermediate", "Steep and reduced", "Hard",
                                "USER001", "USER002", "USER003",      "USER004",           "USER005" };
    auto& instance = *hosted.instance;
    juce::StringArray names;
    for (int i = 0; i < instance.getNumPrograms(); ++i)
        names.add (instance.getProgramName (i));
    if (! traits.programsInOrder)
    {
        // With false the sort is case-sensitive; sorting both lists compares only the set of names
        // for formats that do not keep program order.
        names.sort (false);
        expected.sort (false);
    }
    // Joining the lists makes a failure print both of them whole.
    EXPECT_EQ (names.joinIntoString (", "), expected.joinIntoString (", "));
}

// A VST3 host lists the plug-in's bypass and the host's own bypass under different names; the
// host's is the format's bypass parameter, the plug-in's is not.
TEST (HostIdentityVst3, HostBypassAndPluginBypassHaveDifferentNames)
{
    const auto hosted = load (Format::vst3, 96000.0, 512);
    ASSERT_NE (hosted.instance, nullptr);
    auto& instance = *hosted.instance;

    juce::StringArray names;
    for (auto* parameter : instance.getParameters())
        names.add (parameter->getName (100));
    auto unique = names;
    // Case-sensitive removal, so sizes stay equal only when no two parameters share exactly the
    // same name.
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), names.size()) << names.joinIntoString (", ").toStdString();

    auto* hostBypass = instance.getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    EXPECT_EQ (hostBypass->getName (100), juce::String ("Host Bypass"));
    auto* pluginBypass = pluginParameter (instance, Format::vst3, 3);
    ASSERT_NE (pluginBypass, nullptr);
    EXPECT_EQ (pluginBypass->getName (100), juce::String ("Bypass"));
    EXPECT_NE (pluginBypass, hostBypass);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostIdentity, testing::ValuesIn (allFormats()), formatTestName);
