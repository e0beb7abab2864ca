#include "processor/HostParameter.h"
#include "processor/PluginIdentity.h"
#include "processor/QuillfenTemplateAudioProcessor.h"

#include <cstdio>

// Corrects the Turtle files JUCE's LV2 manifest helper writes into the bundle (run after it on
// every build):
// - each parameter is declared in its unit, with the values hosts exchange with the plug-in (the
//   plain values of its range): lv2:minimum and lv2:maximum, units:unit (units:hz for "Hz",
//   units:pc for "%"), and the bypass as a switch (lv2:toggled, as JUCE marks its own boolean
//   parameters; the values stay floats, which is what the plug-in sends and hosts such as Ardour
//   read);
// - the parameters' lv2:default is the value the plug-in starts with (the "Default" program),
//   not the parameter's own default, so a host that shows the declared default before the plug-in
//   has told it a value shows the value the plug-in runs at;
// - the maintainer has no e-mail address: JUCE writes an empty IRI, which names the file itself;
// - the editor's ui:noUserResize is a feature, not extension data, and opts:interface is
//   extension data, not a feature: both are dropped from the list they do not belong to;
// - the presets' program property is declared (a property with a label).
// Every correction is checked: when JUCE's output no longer has the expected form, the tool
// fails instead of leaving the bundle half corrected.
//
//   brevalon-lv2-turtle BUNDLE
namespace
{
using namespace brevalon;

bool failed = false;

void fail (const juce::String& message)
{
    std::fprintf (stderr, "brevalon-lv2-turtle: %s\n", message.toRawUTF8());
    failed = true;
}

// Replaces the first occurrence of `from` at or after `start` with `to`.
void replaceOnce (juce::String& text, const juce::String& from, const juce::String& to, const juce::String& what, int start = 0)
{
    const int at = text.indexOf (start, from);
    if (at < 0)
    {
        fail ("not found: " + what);
        return;
    }
    text = text.substring (0, at) + to + text.substring (at + from.length());
}

// A Turtle decimal or double literal that reads back as exactly this float.
juce::String turtleNumber (float value)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%.9g", (double)value);
    juce::String text (buffer);
    if (! text.containsAnyOf (".eE"))
        text << ".0";
    return text;
}

// The Turtle unit of a parameter's unit text; empty when it has none.
juce::String unitOf (const Parameter& parameter)
{
    if (parameter.getUnit() == "Hz")
        return "units:hz";
    if (parameter.getUnit() == "%")
        return "units:pc";
    if (parameter.getUnit().isNotEmpty())
        fail ("no Turtle unit for " + parameter.getUnit());
    return {};
}

void fixDsp (juce::String& text)
{
    replaceOnce (text, "\t\tfoaf:mbox <> ;\n", {}, "the maintainer's empty e-mail address");

    QuillfenTemplateAudioProcessor processor (SharedFolder(), QuillfenTemplateAudioProcessor::Settings::inMemory);
    const auto& parameters = processor.getParameters();
    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto subject = "plug:" + HostParameter::idFor (index, juce::AudioProcessor::wrapperType_LV2) + "\n";
        const int block = text.indexOf (subject);
        if (block < 0)
        {
            fail ("no parameter " + subject.trim());
            continue;
        }
        // JUCE ends the block with the default, minimum and maximum: they are written anew.
        const juce::String floatRange = "\trdfs:range atom:Float ;\n";
        const int range = text.indexOf (block, floatRange);
        const int blockEnd = text.indexOf (block, " .\n");
        const auto values = text.substring (range + floatRange.length(), blockEnd);
        if (range < 0 || blockEnd < 0 || range > blockEnd || ! values.startsWith ("\tlv2:default ") ||
            values.indexOf ("\n\tlv2:minimum ") < 0 || values.indexOf ("\n\tlv2:maximum ") < 0 ||
            values.removeCharacters ("\n").length() != values.length() - 2)
        {
            fail ("no default, minimum and maximum ending " + subject.trim());
            continue;
        }

        const auto& hostParameter = dynamic_cast<const juce::RangedAudioParameter&> (*parameters[index]);
        const auto& parameter = *processor.getParamManager().getParameterAt (index);
        const bool isSwitch = index == QuillfenTemplateAudioProcessor::bypassParam;
        juce::String declaration;
        declaration << floatRange << "\tlv2:default " << turtleNumber (hostParameter.convertFrom0to1 (hostParameter.getValue())) << " ;\n"
                    << "\tlv2:minimum " << turtleNumber (hostParameter.getNormalisableRange().start) << " ;\n"
                    << "\tlv2:maximum " << turtleNumber (hostParameter.getNormalisableRange().end);
        if (const auto unit = unitOf (parameter); unit.isNotEmpty())
            declaration << " ;\n\tunits:unit " << unit;
        if (isSwitch)
            declaration << " ;\n\tlv2:portProperty lv2:toggled";
        text = text.substring (0, range) + declaration + text.substring (blockEnd);
    }
}

void fixUi (juce::String& text)
{
    replaceOnce (text, "\t\tui:noUserResize ,\n", {}, "ui:noUserResize among the extension data");
    const int features = text.indexOf ("lv2:optionalFeature");
    if (features < 0)
        fail ("no optional features in the editor's description");
    else
        replaceOnce (text, "\t\topts:interface ,\n", {}, "opts:interface among the optional features", features);
}

void fixManifest (juce::String& text)
{
    const auto property = "<" + juce::String (PluginIdentity::lv2Uri) + ":Program>";
    if (! text.contains (property))
    {
        fail ("no program property in the presets");
        return;
    }
    text << "\n"
         << property << "\n"
         << "\ta <http://www.w3.org/1999/02/22-rdf-syntax-ns#Property> ;\n"
            "\trdfs:label \"Program\" ;\n"
            "\trdfs:comment \"The index of the plug-in's program that a preset selects.\" .\n";
}

void fixFile (const juce::File& file, void (*fix) (juce::String&))
{
    if (! file.existsAsFile())
    {
        fail ("missing " + file.getFullPathName());
        return;
    }
    auto text = file.loadFileAsString();
    fix (text);
    if (! failed && ! file.replaceWithText (text, false, false, "\n"))
        fail ("cannot write " + file.getFullPathName());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs ("usage: brevalon-lv2-turtle BUNDLE\n", stderr);
        return 2;
    }
    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    fixFile (bundle.getChildFile ("dsp.ttl"), fixDsp);
    fixFile (bundle.getChildFile ("ui.ttl"), fixUi);
    fixFile (bundle.getChildFile ("manifest.ttl"), fixManifest);
    return failed ? 1 : 0;
}
