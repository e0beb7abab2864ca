#include "controls/MagnitudePlot.h"

#include <algorithm>

namespace brevalon
{

namespace
{
const juce::Colour markerColour (0xAAFFFFFF);
// The closing edges of the path lie this far outside the layer, so they are clipped away.
constexpr float outside = 2.0f;
constexpr float dashLength = 2.0f;

// The Catmull-Rom cubic through p1 (t = 0) and p2 (t = 1) with neighbours p0 and p3.
float catmullRom (float p0, float p1, float p2, float p3, float t) noexcept
{
    const float m1 = (p2 - p0) / 2.0f;
    const float m2 = (p3 - p1) / 2.0f;
    return p1 + m1 * t + (3.0f * (p2 - p1) - 2.0f * m1 - m2) * t * t + (2.0f * (p1 - p2) + m1 + m2) * t * t * t;
}
} // namespace

MagnitudePlot::MagnitudePlot() = default;

void MagnitudePlot::setFillUnderCurve (bool shouldFill)
{
    fillUnderCurve = shouldFill;
    rebuildCurve();
    repaint();
}

bool MagnitudePlot::setMarkerFrequency (double hz)
{
    if (hz == markerFrequency)
        return false;
    markerFrequency = hz;
    repaint();
    return true;
}

void MagnitudePlot::setCurveColour (juce::Colour colour)
{
    curveColour = colour;
    repaint();
}

float MagnitudePlot::getMarkerX() const noexcept
{
    return (float)frequencyToColumn (markerFrequency, getWidth(), nyquist) - 0.5f;
}

float MagnitudePlot::frequencyToX (double hz) const noexcept
{
    return frequencyToPosition (hz, getWidth(), nyquist) - 0.5f;
}

float MagnitudePlot::levelToY (double levelDb) const noexcept
{
    return levelToY (levelDb, getHeight());
}

float MagnitudePlot::levelToY (double levelDb, int height) noexcept
{
    return topMargin - (float)levelDb * (float)height / dbRange;
}

void MagnitudePlot::curveChanged()
{
    rebuildCurve();
}

void MagnitudePlot::resized()
{
    rebuildCurve();
}

void MagnitudePlot::rebuildCurve()
{
    curvePoints.clear();
    curvePath.clear();
    if (levels == nullptr || frequencies == nullptr || count == 0)
        return;

    // Every point lies at the x of its own frequency; column i (centred at i + 0.5) shows the
    // Catmull-Rom curve through the points around it. The curve ends at the last point.
    const int width = getWidth();
    const float bottom = topMargin + (float)getHeight();
    auto level = [this] (int index) { return (float)levels[juce::jlimit (0, count - 1, index)]; };
    int k = 0;
    float left = frequencyToX (frequencies[0]);
    float right = count > 1 ? frequencyToX (frequencies[1]) : left;
    for (int column = 0; column <= width + 1 && count > 1; ++column)
    {
        const float x = (float)column + 0.5f;
        while (x > right && k + 2 < count)
        {
            ++k;
            left = right;
            right = frequencyToX (frequencies[k + 1]);
        }
        if (x > right)
            break;
        if (x < left || ! (right > left))
            continue;
        const float t = (x - left) / (right - left);
        curvePoints.push_back ({ x, levelToY (catmullRom (level (k - 1), level (k), level (k + 1), level (k + 2), t)) });
    }

    // With the fill, the outline starts left of the layer at 0 dB and closes along the bottom,
    // outside the layer, so stroking it shows only the curve.
    if (fillUnderCurve)
        curvePath.startNewSubPath (-outside, topMargin);
    for (const auto& point : curvePoints)
    {
        if (! fillUnderCurve && &point == &curvePoints.front())
            curvePath.startNewSubPath (point);
        else
            curvePath.lineTo (point);
    }
    curvePath.lineTo ((float)width + outside, curvePoints.empty() ? 0.0f : curvePoints.back().y);
    if (fillUnderCurve)
    {
        curvePath.lineTo ((float)width + outside, bottom);
        curvePath.lineTo (-outside, bottom);
        curvePath.closeSubPath();
    }
}

void MagnitudePlot::paint (juce::Graphics& g)
{
    if (levels == nullptr || count == 0)
        return;

    // The marker: one unit wide, centred on getMarkerX, dashes of 2 with gaps of 2, each dash on
    // whole physical pixels.
    const float bottom = topMargin + (float)getHeight();
    const float markerLeft = getMarkerX() - 0.5f;
    g.setColour (markerColour);
    for (float y = topMargin + 1.0f; y < bottom; y += 2.0f * dashLength)
        g.fillRect (snapToPixels (g, { markerLeft, y, 1.0f, std::min (dashLength, bottom - y) }));

    if (fillUnderCurve)
    {
        g.setGradientFill (
            juce::ColourGradient (curveColour.withAlpha (0.4f), 0.0f, topMargin, curveColour.withAlpha (0.1f), 0.0f, bottom, false));
        g.fillPath (curvePath);
    }
    g.setColour (curveColour.withAlpha (1.0f));
    g.strokePath (curvePath, juce::PathStrokeType (2.0f));
}

} // namespace brevalon
