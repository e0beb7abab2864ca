/*
 * Builds the plugin window: a background image, a bypass image button, three vertical bar sliders
 * and an XY display, each tied to a parameter of the owning processor. Edits flow outward: slider,
 * display and button callbacks turn into a parameter index and value and reach the processor
 * through writeParameter. Drags are bracketed as gestures on both the host and the state engine.
 * Changes flow back on the timer: timerCallback tests and clears each parameter's editor flag and
 * pushes new values into the matching controls, and rebuilds the response curve when the product
 * reports a change.
 */
#include "editor/QuillfenTemplateAudioProcessorEditor.h"

#include "overlays/DynamicHelpOverlay.h"
#include "lookandfeel/Drawing.h"
#include "state/GlobalParamList.h"
#include "state/ParamManager.h"

namespace brevalon
{

namespace
{
using lookandfeel::embeddedImage;
using Product = QuillfenTemplateAudioProcessor;

// Vertical offset where paint starts the background image; rows above it get only what
// QuillfenEditor::paint draws.
constexpr int backgroundY = 27;
// The bypass button's top-left corner; its image ends at the window's right edge.
const juce::Point<int> bypassPosition (352, 191);
} // namespace

// Order matters here: sliders are attached to parameters before the display reads their defaults,
// and resized and timerCallback run last so the controls start placed and carry any pending values
// before the first timer tick.
QuillfenTemplateAudioProcessorEditor::QuillfenTemplateAudioProcessorEditor (QuillfenTemplateAudioProcessor& owner)
    : QuillfenEditor (owner),
      product (owner)
{
    baseWidth = windowWidth;
    baseHeight = windowHeight;
    setSize (windowWidth, windowHeight);

    // The button takes its image's size (54 × 40) and keeps it; the layout only places it.
    // Clicks on its transparent pixels pass through.
    bypassButton.setWantsKeyboardFocus (false);
    // Clicking flips the toggle itself, so buttonClicked reads the state that is already new and
    // writes it as the bypass value.
    bypassButton.setClickingTogglesState (true);
    bypassButton.addListener (this);
    const auto up = embeddedImage ("bypass_button_up_png");
    // Hover reuses the up image, so only the down image marks a different state; the final 0.5 is
    // the alpha level below which a pixel ignores clicks.
    bypassButton.setImages (true, false, true, up, 1.0f, juce::Colours::transparentBlack, up, 1.0f, juce::Colours::transparentBlack,
                            embeddedImage ("bypass_button_down_png"), 1.0f, juce::Colours::transparentBlack, 0.5f);
    addAndMakeVisible (bypassButton);

    auto& parameters = stateEngine->getModel();
    // Each slider is paired with its parameter index here; parameterOf holds the same pairing in
    // the other direction, so the two must be changed together.
    for (auto [slider, index] : { std::pair{ &frequencySlider, (int)Product::freqParam }, std::pair{ &amountSlider, (int)Product::mixParam },
                                  std::pair{ &slopeSlider, (int)Product::slopeParam } })
    {
        slider->setLookAndFeel (&sliderLookAndFeel);
        slider->setSliderStyle (juce::Slider::LinearBarVertical);
        // The text box is read-only and 54 by 17 pixels, so values change by dragging and cannot
        // be typed.
        slider->setTextBoxStyle (juce::Slider::TextBoxBelow, true, 54, 17);
        slider->addListener (this);
        slider->attachToParameter (parameters, index);
        addAndMakeVisible (*slider);
        managedSliders.add (slider);
    }

    display.addListener (this);
    const auto* frequency = parameters.getParameterAt (Product::freqParam);
    const auto* slope = parameters.getParameterAt (Product::slopeParam);
    // The display takes its defaults as normalised 0 to 1 positions, each converted from the
    // parameter's plain default by that parameter's own mapping.
    display.setDefaultValues (frequency->plainToNormalised (frequency->getDefault()), slope->plainToNormalised (slope->getDefault()));
    addAndMakeVisible (display);

    auto& settings = processor.getGlobalSettings();
    applySliderSettings (settings.getParameterAt (GlobalParamList::sliderMode)->getIntValue(),
                         settings.getParameterAt (GlobalParamList::mouseSensitivity)->getIntValue());

    // Run once directly instead of waiting for the timer, so anything already flagged shows at
    // once.
    resized();
    timerCallback();
}

QuillfenTemplateAudioProcessorEditor::~QuillfenTemplateAudioProcessorEditor()
{
    // The timer stops first so no tick touches the controls during teardown; the sliders'
    // look-and-feel is then reset so none keeps a pointer to sliderLookAndFeel.
    stopTimer();
    closeOverlay();
    for (auto* slider : { &frequencySlider, &amountSlider, &slopeSlider })
        slider->setLookAndFeel (nullptr);
}

//==============================================================================
void QuillfenTemplateAudioProcessorEditor::paint (juce::Graphics& g)
{
    QuillfenEditor::paint (g);
    const auto background = embeddedImage ("background_png");
    g.drawImageAt (background, 0, backgroundY);
    // The image ends one row above the window's bottom edge: its last row continues there, so
    // hosts never show a seam of uninitialised pixels.
    const int bottom = backgroundY + background.getHeight();
    // The one-pixel source row is stretched over the remaining height: for example, with a 300-row
    // image bottom is 327, and a 340-pixel-high window gets that row repeated over 13 rows.
    g.drawImage (background, 0, bottom, getWidth(), getHeight() - bottom, 0, background.getHeight() - 1, background.getWidth(), 1);
}

// Fixed pixel layout: the three sliders sit in one row under the display, 65 pixels apart, in the
// order frequency, slope, amount from the left.
void QuillfenTemplateAudioProcessorEditor::resized()
{
    QuillfenEditor::resized();
    frequencySlider.setBounds (125, 207, 62, 24);
    slopeSlider.setBounds (190, 207, 62, 24);
    amountSlider.setBounds (255, 207, 62, 24);
    bypassButton.setTopLeftPosition (bypassPosition);
    display.setBounds (16, 38, 366, 142);
}

//==============================================================================
void QuillfenTemplateAudioProcessorEditor::timerCallback()
{
    // First, while the editor flags still tell which parameters changed: the steps below clear
    // them, and the framework's own pass at the end of the tick would find none.
    applyPendingParameterChanges();

    auto& parameters = stateEngine->getModel();
    // Testing also clears the flag, so each change is handled exactly once; call this only once
    // per parameter in a tick.
    auto changed = [&parameters] (int index) { return parameters.getParameterAt (index)->testAndClearChangeFlags (Parameter::editorFlag); };

    if (changed (Product::mixParam))
        updateSliderFrom (amountSlider, Product::mixParam);
    if (changed (Product::freqParam))
    {
        updateSliderFrom (frequencySlider, Product::freqParam);
        const auto* frequency = parameters.getParameterAt (Product::freqParam);
        // The display's X axis follows frequency and its Y axis slope, both normalised; the marker
        // is given the plain value instead.
        display.setXValue (frequency->getNormalised());
        display.repaint();
        display.setMarkerFrequency (frequency->getValue());
    }
    if (changed (Product::slopeParam))
    {
        updateSliderFrom (slopeSlider, Product::slopeParam);
        display.setYValue (parameters.getParameterAt (Product::slopeParam)->getNormalised());
        display.repaint();
    }
    if (changed (Product::bypassParam))
        bypassButton.setToggleState (parameters.getParameterAt (Product::bypassParam)->getBoolValue(), juce::dontSendNotification);

    // The curve is rebuilt only when the product reports a response change, not on every tick.
    if (product.takeResponseChanged())
        updateResponseCurve();

    QuillfenEditor::timerCallback();
}

// The value is snapped as if not dragging and set without notification, so it does not loop back
// through sliderValueChanged into writeParameter.
void QuillfenTemplateAudioProcessorEditor::updateSliderFrom (BetterSlider& slider, int parameterIndex)
{
    const double normalised = stateEngine->getModel().getParameterAt (parameterIndex)->getNormalised();
    slider.setValue (slider.snapValue (normalised, juce::Slider::notDragging), juce::dontSendNotification);
}

// curve.update samples the product's response through a lambda that calls responseAt for each
// frequency it asks about; the display then receives the sample rate and a copy of the frequency
// and level arrays with their count.
void QuillfenTemplateAudioProcessorEditor::updateResponseCurve()
{
    const double sampleRate = product.getCurrentSampleRate();
    curve.update (sampleRate, [this] (double hz) { return product.responseAt (hz); });
    display.setSampleRate (sampleRate);
    display.setCurve (curve.getFrequencies(), curve.getLevels(), curve.getCount());
}

void QuillfenTemplateAudioProcessorEditor::editorTick()
{
    // Each control's opacity is decided first and set once: setting a different value and then
    // the old one again would repaint on every tick.
    const bool filterActive = product.isFilterActive();
    const bool bypassed = bypassButton.getToggleState() || product.isHostBypassed();
    // Sliders dim when either the button or the host bypasses, or when the filter is inactive; the
    // bypass button dims only for an inactive filter, so it stays at full opacity while bypassed.
    const float sliderAlpha = bypassed || ! filterActive ? dimmedAlpha : 1.0f;
    for (auto* slider : { &frequencySlider, &slopeSlider, &amountSlider })
        slider->setAlpha (sliderAlpha);
    bypassButton.setAlpha (filterActive ? 1.0f : dimmedAlpha);

    // An inactive filter shows its message on an undimmed display.
    display.showBypassed (filterActive && stateEngine->getModel().getParameterAt (Product::bypassParam)->getBoolValue());
}

//==============================================================================
void QuillfenTemplateAudioProcessorEditor::addHelpAreas (DynamicHelpOverlay& overlay)
{
    QuillfenEditor::addHelpAreas (overlay);
    // Grown by 2 and shifted up-left by 1, the area extends 3 pixels left and above the display
    // and 1 pixel right and below.
    overlay.addArea (display.getBounds().expanded (2).translated (-1, -1), "display", HelpBubble::centredBelowMiddle);
    // Each slider's help area widens by 2 on both sides and reaches 27 pixels above and 9 below:
    // frequency at (125, 207, 62, 24) becomes (123, 180, 66, 60).
    auto sliderArea = [] (const juce::Component& slider) { return slider.getBounds().expanded (2, 18).translated (0, -9); };
    overlay.addArea (sliderArea (frequencySlider), "frequency");
    overlay.addArea (sliderArea (slopeSlider), "slope");
    overlay.addArea (sliderArea (amountSlider), "amount");
    overlay.addArea (bypassButton.getBounds(), "bypass");
}

void QuillfenTemplateAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // The base class handles its own buttons first; the bypass toggle has already flipped, so its
    // new state is written as 1 or 0.
    QuillfenEditor::buttonClicked (button);
    if (button == &bypassButton)
        writeParameter (Product::bypassParam, bypassButton.getToggleState() ? 1.0f : 0.0f);
}

//==============================================================================
int QuillfenTemplateAudioProcessorEditor::parameterOf (const juce::Slider* slider) const noexcept
{
    if (slider == &frequencySlider)
        return Product::freqParam;
    if (slider == &slopeSlider)
        return Product::slopeParam;
    if (slider == &amountSlider)
        return Product::mixParam;
    return -1;
}

void QuillfenTemplateAudioProcessorEditor::writeParameter (int index, float normalised)
{
    processor.setParameterFromEditor (index, normalised);
}

void QuillfenTemplateAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    const int index = parameterOf (slider);
    if (index >= 0)
        writeParameter (index, (float)slider->getValue());
}

// Gestures open on the host first and then the state engine, and sliderDragEnded closes them in
// reverse, so the engine's gesture nests inside the host's.
void QuillfenTemplateAudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    const int index = parameterOf (slider);
    if (index < 0)
        return;
    processor.beginHostGesture (index);
    stateEngine->beginGesture (index);
}

void QuillfenTemplateAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    const int index = parameterOf (slider);
    if (index < 0)
        return;
    stateEngine->endGesture (index);
    processor.endHostGesture (index);
}

// One movement writes both frequency (X) and slope (Y), even when only one axis moved.
void QuillfenTemplateAudioProcessorEditor::xySliderValueChanged (XYSlider* slider)
{
    writeParameter (Product::freqParam, slider->getXValue());
    writeParameter (Product::slopeParam, slider->getYValue());
}

// Both parameters open together, host first, matching xySliderDragEnded, which closes the state
// engine's gestures before the host's.
void QuillfenTemplateAudioProcessorEditor::xySliderDragStarted (XYSlider*)
{
    processor.beginHostGesture (Product::freqParam);
    processor.beginHostGesture (Product::slopeParam);
    stateEngine->beginGesture (Product::freqParam);
    stateEngine->beginGesture (Product::slopeParam);
}

void QuillfenTemplateAudioProcessorEditor::xySliderDragEnded (XYSlider*)
{
    stateEngine->endGesture (Product::freqParam);
    stateEngine->endGesture (Product::slopeParam);
    processor.endHostGesture (Product::freqParam);
    processor.endHostGesture (Product::slopeParam);
}

} // namespace brevalon
