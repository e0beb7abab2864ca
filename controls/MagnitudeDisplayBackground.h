#pragma once

#include "controls/DisplayLayer.h"

namespace brevalon
{

// The magnitude display's bottom layer: frequency labels along the bottom, level labels (0 to
// -80 dB) along the left and the vertical grid. It draws only once it has been given the curve
// arrays.
class MagnitudeDisplayBackground : public DisplayLayer
{
public:
    // Where the display places the plot layer: right of the level labels' column, below the
    // header, and this much less high than the display (room for the frequency labels).
    static constexpr int plotLeft = 22;
    static constexpr int plotTop = 19;
    static constexpr int plotHeightReserve = 35;

    MagnitudeDisplayBackground() = default;

    void paint (juce::Graphics&) override;

    // The frequencies labelled at this layer's rate, in order.
    juce::Array<double> getLabelledFrequencies() const;
    static juce::String labelFor (double frequency);

    // The labels' text boxes (the text is centred in them): a frequency's below the plot, under
    // its grid position; a level's (0 to -80 dB) left of the plot, at the height where the plot
    // draws that level.
    juce::Rectangle<int> frequencyLabelArea (double frequency) const;
    juce::Rectangle<int> levelLabelArea (int levelDb) const;
    // A grid line at a frequency, one unit wide, centred on the plot's X(f) - 0.5.
    juce::Rectangle<float> gridLineArea (double frequency) const;
};

} // namespace brevalon
