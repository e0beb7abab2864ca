/*
 * Table-driven tests of how parameters turn plain values into display text and how they parse
 * typed text back. kinds() builds one entry per parameter type or configuration, each with a
 * factory plus its text and parse cases. Both table tests build a fresh parameter per entry and
 * check every case against it. Further tests cover the current value's texts and repeat a few
 * conversions under a locale whose decimal separator is a comma.
 */
#include "params/BooleanParameter.h"
#include "params/DiscreteParameter.h"
#include "params/FrequencyParameter.h"
#include "params/Parameter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace brevalon;

namespace
{

struct TextCase
{
    double plain;
    const char* text;
    const char* withUnit;
};

struct ParseCase
{
    const char* text;
    bool understood;
    double plain; // ignored when not understood: the value must then stay the current one
};

// make builds a fresh instance on each call, so a value set in one test never carries into
// another.
struct Kind
{
    const char* name;
    std::function<std::unique_ptr<Parameter>()> make;
    std::vector<TextCase> texts;
    std::vector<ParseCase> parses;
};

const std::vector<Kind>& kinds()
{
    // Built once on first call and shared by both table tests. For the one-decimal percent, 12.34
    // shows as 12.3 and 99.96 rounds up to 100.0. Parsing clamps 150 and inf to 100 and -3 to 0,
    // and it accepts a decimal comma, leading spaces, exponent and hex forms. It rejects empty
    // text, "nan" and a doubled sign.
    static const std::vector<Kind> table = {
        { "percent, 1 decimal",
          [] { return std::make_unique<Parameter> ("slopeParam", "Slope", "%", 0.0, 100.0, 100.0, 1); },
          { { 75.0, "75.0", "75.0 %" },
            { 0.0, "0.0", "0.0 %" },
            { 100.0, "100.0", "100.0 %" },
            { 12.34, "12.3", "12.3 %" },
            { 99.96, "100.0", "100.0 %" } },
          { { "75.0 %", true, 75.0 },
            { "12,5", true, 12.5 },
            { "150", true, 100.0 },
            { "-3", true, 0.0 },
            { "  42", true, 42.0 },
            { "1e1", true, 10.0 },
            { "0x10", true, 16.0 },
            { "inf", true, 100.0 },
            { "abc", false, 0.0 },
            { "", false, 0.0 },
            { "nan", false, 0.0 },
            { "+-5", false, 0.0 } } },
        { "percent, 0 decimals",
          [] { return std::make_unique<Parameter> ("mixParam", "Mix", "%", 0.0, 100.0, 100.0, 0); },
          { { 75.0, "75", "75 %" }, { 74.5, "75", "75 %" }, { 74.49, "74", "74 %" } },
          { { "74.6", true, 74.6 } } },
        { "three special texts",
          [] { return std::make_unique<Parameter> ("gain", "Gain", "dB", 0.0, 10.0, 5.0, 1, "Low|Mid|High"); },
          { { 0.0, "Low", "Low" }, { -1.0, "Low", "Low" }, { 10.0, "High", "High" }, { 5.0, "Mid", "Mid dB" }, { 5.5, "5.5", "5.5 dB" } },
          { { "mid", true, 5.0 }, { "HIGH", true, 10.0 }, { "low", true, 0.0 }, { "7,5", true, 7.5 }, { "Lowish", false, 0.0 } } },
        { "bypass switch",
          [] { return std::make_unique<BooleanParameter>(); },
          { { 0.0, "Off", "Off" }, { 0.49, "Off", "Off" }, { 0.5, "On", "On" }, { 1.0, "On", "On" } },
          { { "on", true, 1.0 },
            { "ON", true, 1.0 },
            { "oN", true, 1.0 },
            { "off", true, 0.0 },
            { "OFF", true, 0.0 },
            { "0.7", true, 0.7 },
            { "2", true, 1.0 },
            { "maybe", false, 0.0 } } },
        { "slider mode",
          [] { return std::make_unique<DiscreteParameter> ("sliderMode", 0, 1, 0, "velocity|linear"); },
          { { 0.0, "velocity", "velocity" }, { 0.4, "velocity", "velocity" }, { 0.5, "linear", "linear" }, { 1.0, "linear", "linear" } },
          { { "linear", true, 1.0 },
            { "LINEAR", true, 1.0 },
            { "Velocity", true, 0.0 },
            { "7", true, 1.0 },
            { "-2", true, 0.0 },
            { "0,7", true, 0.0 }, // no decimal comma for discrete values
            { "fast", false, 0.0 } } },
        { "named values beyond the names",
          [] { return std::make_unique<DiscreteParameter> ("mode", 0, 3, 0, "a|b"); },
          { { 1.0, "b", "b" }, { 2.0, "", "" }, { 3.0, "", "" } },
          { { "B", true, 1.0 }, { "3", true, 3.0 } } },
        { "mouse sensitivity",
          [] { return std::make_unique<DiscreteParameter> ("mouseSensitivity", 1, 200, 100); },
          { { 100.0, "100", "100" }, { 149.6, "150", "150" }, { 1.0, "1", "1" }, { 200.0, "200", "200" } },
          { { "150", true, 150.0 }, { "250", true, 200.0 }, { "0", true, 1.0 }, { "12,5", true, 12.0 }, { "abc", false, 0.0 } } },
        { "frequency",
          [] { return std::make_unique<FrequencyParameter> (20000.0, 25000.0, 21000.0); },
          { { 21000.0, "21000.0", "21.0 kHz" },
            { 20000.0, "20000.0", "20.0 kHz" },
            { 25000.0, "25000.0", "25.0 kHz" },
            { 22360.68, "22360.7", "22.4 kHz" },
            // Processing reads 21050.0 Hz, an exact tie, which designs the 21.1 kHz corner.
            { 21049.99, "21050.0", "21.1 kHz" },
            { 21050.0, "21050.0", "21.1 kHz" },
            { 21150.0, "21150.0", "21.2 kHz" },
            { 22450.0, "22450.0", "22.5 kHz" },
            { 24950.0, "24950.0", "25.0 kHz" },
            { 21049.9, "21049.9", "21.0 kHz" },
            { 24949.94, "24949.9", "24.9 kHz" } },
          { { "21.5", true, 21500.0 },
            { "21,5", true, 21500.0 },
            { "21.5k", true, 21500.0 },
            { "21.5 kHz", true, 21500.0 },
            { "22 KHZ", true, 22000.0 },
            { "21500", true, 21500.0 },
            { "30", true, 20000.0 }, // 30 kHz is out of range, so 30 Hz, clamped
            { "30k", true, 25000.0 },
            { "24.9", true, 24900.0 },
            { "19000", true, 20000.0 },
            { "abc", false, 0.0 } } },
        { "frequency, audio range",
          [] { return std::make_unique<FrequencyParameter> (20.0, 20000.0, 1000.0); },
          { { 2500.0, "2500.0", "2500 Hz" }, { 2500.4, "2500.4", "2.5 kHz" }, { 99.5, "99.5", "100 Hz" } },
          { { "2.5", true, 2500.0 }, { "440", true, 440.0 }, { "440 Hz", true, 440.0 } } },
    };
    return table;
}

} // namespace

TEST (ParameterText, TextsWithAndWithoutUnit)
{
    for (const auto& kind : kinds())
    {
        const auto parameter = kind.make();
        for (const auto& c : kind.texts)
        {
            // For the 20–25 kHz frequency, the text without unit is Hz with one decimal, and the
            // unit text is kHz with one decimal of that already rounded value. So 21049.99 becomes
            // 21050.0 and then 21.1 kHz, while 21049.9 stays 21.0 kHz. Special texts replace the
            // number at their values, and the three-text kind adds its unit only to "Mid".
            EXPECT_EQ (parameter->textForPlain (c.plain), c.text) << kind.name << " at " << c.plain;
            EXPECT_EQ (parameter->textWithUnitForPlain (c.plain), c.withUnit) << kind.name << " at " << c.plain;
        }
    }
}

TEST (ParameterText, Parsing)
{
    for (const auto& kind : kinds())
    {
        const auto parameter = kind.make();
        // A known current value, which every failed parse must report unchanged.
        parameter->setNormalised (0.25f);
        const double current = parameter->getRawValue();
        // For frequencies, a bare number is taken as kHz when that lies in range and as Hz
        // otherwise. So "24.9" gives 24900, "30" gives 30 Hz clamped to 20000, and in the audio
        // range "440" stays 440 Hz while "2.5" gives 2500. Discrete kinds take no decimal comma:
        // "0,7" and "12,5" give 0 and 12. The bypass keeps "0.7" unsnapped but clamps "2" to 1.
        for (const auto& c : kind.parses)
        {
            // The sentinel shows that parsePlain always writes its output: the parsed and clamped
            // value for understood text, the current value for anything else.
            double plain = -12345.0;
            EXPECT_EQ (parameter->parsePlain (c.text, plain), c.understood) << kind.name << ": \"" << c.text << "\"";
            EXPECT_DOUBLE_EQ (plain, c.understood ? c.plain : current) << kind.name << ": \"" << c.text << "\"";

            float normalised = -1.0f;
            EXPECT_EQ (parameter->parseNormalised (c.text, normalised), c.understood) << kind.name << ": \"" << c.text << "\"";
            // The normalised result must equal the plain result mapped through plainToNormalised,
            // for failed parses too.
            EXPECT_EQ (normalised, parameter->plainToNormalised (plain)) << kind.name << ": \"" << c.text << "\"";
        }
        EXPECT_DOUBLE_EQ (parameter->getRawValue(), current) << kind.name << ": parsing never sets the value";
    }
}

TEST (ParameterText, CurrentValueTexts)
{
    Parameter slope ("slopeParam", "Slope", "%", 0.0, 100.0, 100.0, 1);
    slope.setNormalised (0.75f);
    // Normalised 0.75 of 0..100 is 75, and 0.125 is 12.5. The frequency's default 21000 shows as
    // "21000.0" and "21.0 kHz", and normalised 1 gives the maximum, 25000.
    EXPECT_EQ (slope.getText(), "75.0");
    EXPECT_EQ (slope.getTextWithUnit(), "75.0 %");
    EXPECT_EQ (slope.textWithUnitForNormalised (0.125f), "12.5 %");

    FrequencyParameter frequency (20000.0, 25000.0, 21000.0);
    EXPECT_EQ (frequency.getText(), "21000.0");
    EXPECT_EQ (frequency.getTextWithUnit(), "21.0 kHz");
    EXPECT_EQ (frequency.textForNormalised (1.0f), "25000.0");
}

// A host may switch the process to a locale whose decimal separator is a comma; texts and
// parsing must stay as in the "C" locale.
TEST (ParameterText, IndependentOfTheProcessLocale)
{
    // setlocale's returned string may be overwritten by later calls, so it is copied before the
    // locale changes.
    const std::string previous = std::setlocale (LC_ALL, nullptr);
    const char* commaLocale = nullptr;
    // The first installed candidate whose decimal point is a comma is used. Locale names differ
    // between systems, hence several spellings of each.
    for (const char* candidate : { "de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "German_Germany.1252" })
        if (std::setlocale (LC_ALL, candidate) != nullptr && std::string (std::localeconv()->decimal_point) == ",")
        {
            commaLocale = candidate;
            break;
        }
    if (commaLocale == nullptr)
    {
        // GTEST_SKIP returns from the test, so the previous locale is restored first.
        std::setlocale (LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }

    FrequencyParameter frequency (20000.0, 25000.0, 21000.0);
    Parameter slope ("slopeParam", "Slope", "%", 0.0, 100.0, 100.0, 1);
    double plain = 0.0;
    // Under the comma locale, output must still use a point and parsing must still read one.
    EXPECT_EQ (frequency.textWithUnitForPlain (21500.0), "21.5 kHz") << commaLocale;
    EXPECT_EQ (slope.textForPlain (12.5), "12.5") << commaLocale;
    EXPECT_TRUE (frequency.parsePlain ("21.5", plain));
    EXPECT_EQ (plain, 21500.0) << commaLocale;
    EXPECT_TRUE (slope.parsePlain ("12.5 %", plain));
    EXPECT_EQ (plain, 12.5) << commaLocale;

    // EXPECT failures do not end the test, so it reaches this restore after any of them, and later
    // tests run in the previous locale.
    std::setlocale (LC_ALL, previous.c_str());
}
