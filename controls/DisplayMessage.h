#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brevalon
{

// The magnitude display's top layer: the two-line notice that the sample rate lies outside the
// filter's range, so the filter is off. Below the range the first line says the system's
// bandwidth is close to the audible one; above it, that the rate is too high for the filter.
// Paint-only; ignores the mouse and the keyboard.
class DisplayMessage : public juce::Component
{
public:
    static const char* const bandwidthText;
    static const char* const rateTooHighText;
    static const char* const bypassedText;

    DisplayMessage();

    // Which first line to show; repaints when it changes.
    void setRateAboveRange (bool above);
    juce::String getFirstLine() const;

    void paint (juce::Graphics&) override;

private:
    bool rateAboveRange = false;
};

} // namespace brevalon
