/*
 * Maps frequencies onto the display's logarithmic axis and implements the layer base. It keeps the
 * rate and its half, views the curve arrays without copying them, and lets a subclass rebuild in
 * curveChanged before each repaint.
 */
#include "controls/DisplayLayer.h"

#include <algorithm>
#include <cmath>

namespace brevalon
{

namespace
{
float log10SinglePrecision (double v) noexcept
{
    // A base-10 logarithm taken as a ratio of natural logarithms, all in float.
    return std::log ((float)v) / std::log (10.0f);
}
} // namespace

float frequencyToPosition (double frequency, int width, float nyquist) noexcept
{
    const float axisStart = log10SinglePrecision (10000.0);
    // Example at a 200 kHz rate (Nyquist 100 kHz) and width 200: 20 kHz gives 200 × (4.301 − 4) /
    // (5 − 4) ≈ 60.2. Frequencies below 10 kHz give negative results.
    return (float)width * (log10SinglePrecision (frequency) - axisStart) / (log10SinglePrecision (nyquist) - axisStart);
}

int frequencyToColumn (double frequency, int width, float nyquist) noexcept
{
    // The cast truncates toward zero, so 60.2 becomes 60 and −0.7 becomes 0.
    return (int)frequencyToPosition (frequency, width, nyquist);
}

DisplayLayer::DisplayLayer()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

DisplayLayer::~DisplayLayer() = default;

bool DisplayLayer::setSampleRate (double rate)
{
    if (rate == sampleRate)
        return false;
    sampleRate = rate;
    nyquist = (float)(rate * 0.5);
    repaint();
    return true;
}

juce::Rectangle<float> DisplayLayer::snapToPixels (juce::Graphics& g, juce::Rectangle<float> area) const
{
    // A component that caches itself is painted into its image at its own origin; the others
    // at their offset from the nearest such ancestor (the display caches itself) or window.
    juce::Point<int> origin;
    for (const juce::Component* c = this; c->getCachedComponentImage() == nullptr && c->getParentComponent() != nullptr;
         c = c->getParentComponent())
        origin += c->getPosition();

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto offset = origin.toFloat();
    const float left = std::round ((area.getX() + offset.x) * scale);
    const float top = std::round ((area.getY() + offset.y) * scale);
    // Example at scale 1.5 with zero offset: x 3 and width 1 become pixel 5 (4.5 rounded) and 2
    // pixels, returned as x ≈ 3.33 and width ≈ 1.33.
    const float width = std::max (1.0f, std::round (area.getWidth() * scale));
    const float height = std::max (1.0f, std::round (area.getHeight() * scale));
    return { left / scale - offset.x, top / scale - offset.y, width / scale, height / scale };
}

void DisplayLayer::setCurve (const double* newFrequencies, const double* newLevels, int newCount)
{
    frequencies = newFrequencies;
    levels = newLevels;
    count = newCount;
    capacity = curveCapacity;
    // Runs before the repaint, so data derived from the curve is ready when paint reads it.
    curveChanged();
    repaint();
}

} // namespace brevalon
