// Renders the product editor as it opens at 96 kHz, with the GUI tests' screenshot helper, and
// writes two PNG files: the window alone at its size (for the README) and the window with its
// parts named (for the user manual: toolbar, display, value sliders, bypass) at twice its size,
// so it stays sharp in print. Run at build time, so the pictures always show the current editor.
//
// Usage: editor_screenshot WINDOW_PNG PARTS_PNG

#include "Screenshot.h"

#include "editor/QuillfenTemplateAudioProcessorEditor.h"
#include "processor/QuillfenTemplateAudioProcessor.h"
#include "resources/SharedTypefaces.h"
#include "state/SharedFolder.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace
{

using namespace brevalon;

constexpr float scale = 2.0f;
constexpr double sampleRate = 96000.0;
constexpr int blockSize = 512;

// The annotated picture: the window with a margin above, to the right and below for the names.
constexpr int marginTop = 56, marginRight = 190, marginBottom = 64, marginLeft = 8;
const juce::Colour markColour (0xffe58a1f);
const juce::Colour nameColour (0xff1d2125);
constexpr float nameHeight = 26.0f;
constexpr float lineThickness = 2.0f;

struct Part
{
    const char* name;
    juce::Rectangle<int> area; // in the window
    enum Side
    {
        above,
        right,
        below
    } side;
};

juce::Image annotate (const juce::Image& window, QuillfenTemplateAudioProcessorEditor& editor)
{
    const auto sliders = editor.getFrequencySlider().getBounds().getUnion (editor.getAmountSlider().getBounds());
    const Part parts[] = {
        { "Toolbar", { 0, 0, editor.getWidth(), QuillfenEditor::toolbarHeight }, Part::above },
        { "Display", editor.getDisplay().getBounds(), Part::right },
        { "Value sliders", sliders, Part::below },
        { "Bypass", editor.getBypassButton().getBounds(), Part::below },
    };

    juce::Image image (juce::Image::ARGB, marginLeft + window.getWidth() + marginRight, marginTop + window.getHeight() + marginBottom,
                       true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    const juce::Point<float> origin ((float)marginLeft, (float)marginTop);
    g.drawImageAt (window, marginLeft, marginTop);

    const auto font = SharedTypefaces::getBoldFont (nameHeight);
    g.setFont (font);
    for (const auto& part : parts)
    {
        const auto area = (part.area.toFloat() * scale).translated (origin.x, origin.y).reduced (1.0f);
        g.setColour (markColour);
        g.drawRoundedRectangle (area, 4.0f, lineThickness);

        // A leader from the part's outer edge to its name in the margin.
        const float nameWidth = (float)font.getStringWidth (part.name);
        juce::Point<float> from, to;
        juce::Rectangle<float> nameArea;
        switch (part.side)
        {
            case Part::above:
                from = { area.getCentreX(), area.getY() };
                to = { from.x, (float)marginTop - 16.0f };
                nameArea = { to.x - nameWidth / 2.0f, to.y - nameHeight - 4.0f, nameWidth, nameHeight + 2.0f };
                break;
            case Part::right:
                from = { area.getRight(), area.getCentreY() };
                to = { origin.x + (float)window.getWidth() + 16.0f, from.y };
                nameArea = { to.x + 8.0f, to.y - nameHeight / 2.0f - 1.0f, nameWidth, nameHeight + 2.0f };
                break;
            case Part::below:
                from = { area.getCentreX(), area.getBottom() };
                to = { from.x, origin.y + (float)window.getHeight() + 16.0f };
                nameArea = { to.x - nameWidth / 2.0f, to.y + 4.0f, nameWidth, nameHeight + 2.0f };
                break;
        }
        g.drawLine ({ from, to }, lineThickness);
        g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (to));
        g.setColour (nameColour);
        g.drawText (part.name, nameArea.expanded (8.0f, 0.0f), juce::Justification::centred, false);
    }
    return image;
}

} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: editor_screenshot WINDOW_PNG PARTS_PNG\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI gui;

    // A new, empty shared folder of its own, so the user's presets and settings never show;
    // only this folder is removed afterwards.
    std::optional<test::TemporaryFolder> sharedFolder;
    try
    {
        sharedFolder.emplace();
    }
    catch (const std::runtime_error& failure)
    {
        std::fprintf (stderr, "editor_screenshot: could not create %s\n", failure.what());
        return 1;
    }
    int result = 0;
    {
        QuillfenTemplateAudioProcessor processor ((SharedFolder (sharedFolder->get())));
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        QuillfenTemplateAudioProcessorEditor editor (processor);
        editor.timerCallback();

        const auto window = test::renderComponent (editor, scale);
        const auto windowAtItsSize = test::renderComponent (editor);
        const juce::File windowFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        const juce::File partsFile (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
        if (! test::writePng (windowAtItsSize, windowFile) || ! test::writePng (annotate (window, editor), partsFile))
        {
            std::fprintf (stderr, "editor_screenshot: could not write %s or %s\n", argv[1], argv[2]);
            result = 1;
        }
    }
    return result;
}
