#include "MinimalLv2Host.h"

#include "processor/HostParameter.h"

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>

#include <algorithm>
#include <string>
#include <vector>

using brevalon::test::MinimalLv2Host;

namespace
{
constexpr double sampleRate = 96000.0;
constexpr int blockSize = 512;

// The property URI of host parameter `index` in the LV2 plug-in.
std::string propertyUri (int index)
{
    return std::string (BREVALON_LV2_URI) + ":" +
           brevalon::HostParameter::idFor (index, juce::AudioProcessor::wrapperType_LV2).toStdString();
}

// What the plug-in runs at before anything is changed (the "Default" program), in the units LV2
// hosts see: 21000 Hz, 75 %, 100 %, bypass off.
const std::vector<float> startUpValues{ 21000.0f, 75.0f, 100.0f, 0.0f };
// How near an exchanged value must come: a float in the unit (0.01 Hz at 21 kHz).
constexpr float tolerance = 0.01f;

const std::string units = "http://lv2plug.in/ns/extensions/units#";

// Runs blocks until the host has heard a value for each of the four parameters (at most a second
// of audio).
void runUntilAllAnnounced (MinimalLv2Host& host)
{
    for (int done = 0; done < (int)sampleRate && host.announcedValues().size() < 4; done += blockSize)
        host.run (blockSize);
}
} // namespace

// The plug-in's description lists the four parameters as writable properties whose default is
// the value the plug-in starts with, so a host that shows the default before it hears from the
// plug-in shows the real value.
TEST (Lv2HostValues, DeclaredDefaultsAreTheStartUpValues)
{
    MinimalLv2Host host (BREVALON_LV2_BUNDLE, BREVALON_LV2_URI);
    ASSERT_TRUE (host.isLoaded());

    std::vector<std::string> expectedProperties;
    for (int i = 0; i < 4; ++i)
        expectedProperties.push_back (propertyUri (i));
    std::sort (expectedProperties.begin(), expectedProperties.end());
    EXPECT_EQ (host.writableProperties(), expectedProperties);

    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (host.declaredNumber (propertyUri (i), LV2_CORE__default), startUpValues[(size_t)i], tolerance) << propertyUri (i);
}

// Each parameter is declared in its own unit: range, unit, and the bypass as a switch.
TEST (Lv2HostValues, DeclaredRangesAndUnits)
{
    MinimalLv2Host host (BREVALON_LV2_BUNDLE, BREVALON_LV2_URI);
    ASSERT_TRUE (host.isLoaded());

    const struct
    {
        float minimum, maximum;
        std::vector<std::string> units, portProperties;
    } expected[] = {
        { 20000.0f, 25000.0f, { units + "hz" }, {} },
        { 0.0f, 100.0f, { units + "pc" }, {} },
        { 0.0f, 100.0f, { units + "pc" }, {} },
        { 0.0f, 1.0f, {}, { LV2_CORE__toggled } },
    };
    for (int i = 0; i < 4; ++i)
    {
        const auto& row = expected[i];
        const auto property = propertyUri (i);
        EXPECT_EQ (host.declaredNumber (property, LV2_CORE__minimum), row.minimum) << property;
        EXPECT_EQ (host.declaredNumber (property, LV2_CORE__maximum), row.maximum) << property;
        EXPECT_EQ (host.declaredUris (property, (units + "unit").c_str()), row.units) << property;
        EXPECT_EQ (host.declaredUris (property, LV2_CORE__portProperty), row.portProperties) << property;
        EXPECT_EQ (host.declaredUris (property, "http://www.w3.org/2000/01/rdf-schema#range"), std::vector<std::string>{ LV2_ATOM__Float })
            << property;
    }
}

// A host writes values in the declared units; the plug-in takes them (clamped to the range) and
// reports them back in the same units when it announces its values again.
TEST (Lv2HostValues, HostWritesValuesInTheDeclaredUnits)
{
    const struct
    {
        int index;
        float written, expected;
    } cases[] = {
        { 0, 22000.0f, 22000.0f }, { 0, 24321.5f, 24321.5f }, { 0, 30000.0f, 25000.0f }, { 0, 100.0f, 20000.0f },
        { 1, 50.0f, 50.0f },       { 2, 25.0f, 25.0f },       { 2, 250.0f, 100.0f },     { 3, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        MinimalLv2Host host (BREVALON_LV2_BUNDLE, BREVALON_LV2_URI);
        ASSERT_TRUE (host.isLoaded());
        ASSERT_TRUE (host.instantiate (sampleRate, blockSize));
        host.setProperty (propertyUri (c.index), c.written);
        runUntilAllAnnounced (host);
        host.restart();
        runUntilAllAnnounced (host);

        const auto& announced = host.announcedValues();
        const auto found = announced.find (propertyUri (c.index));
        ASSERT_NE (found, announced.end()) << propertyUri (c.index);
        EXPECT_NEAR (found->second, c.expected, tolerance) << propertyUri (c.index) << " written " << c.written;
    }
}

// How a host starts the plug-in before it shows the property values.
struct StartCase
{
    const char* name;
    bool firstBlockUnread; // the host runs one block to learn the latency and ignores its messages
    bool requestValues;    // the host asks for the values (patch:Get) with its first read block
};

void PrintTo (const StartCase& start, std::ostream* stream)
{
    *stream << start.name;
}

class Lv2HostStart : public testing::TestWithParam<StartCase>
{
};

// Within the first second of audio the host hears every parameter's value, and it is the value
// the plug-in runs at.
TEST_P (Lv2HostStart, HostLearnsTheStartUpValues)
{
    const auto& start = GetParam();
    MinimalLv2Host host (BREVALON_LV2_BUNDLE, BREVALON_LV2_URI);
    ASSERT_TRUE (host.isLoaded());
    ASSERT_TRUE (host.instantiate (sampleRate, blockSize));

    if (start.firstBlockUnread)
        host.run (blockSize, false, false);
    host.run (blockSize, start.requestValues);
    runUntilAllAnnounced (host);

    const auto& announced = host.announcedValues();
    EXPECT_EQ (announced.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        const auto found = announced.find (propertyUri (i));
        ASSERT_NE (found, announced.end()) << "no value for " << propertyUri (i);
        EXPECT_NEAR (found->second, startUpValues[(size_t)i], tolerance) << propertyUri (i);
    }
}

INSTANTIATE_TEST_SUITE_P (Lv2, Lv2HostStart,
                          testing::Values (StartCase{ "EveryBlockRead", false, false }, StartCase{ "ValuesRequested", false, true },
                                           StartCase{ "LatencyBlockFirst", true, true }),
                          [] (const testing::TestParamInfo<StartCase>& caseInfo) { return std::string (caseInfo.param.name); });
