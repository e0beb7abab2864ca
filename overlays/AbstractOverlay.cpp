/*
 * Shared overlay behaviour: Escape closes the overlay, other editor keys go to a derived overlay's
 * text field, and text is drawn embossed in two passes. Derived overlays use `drawHighlightedText`
 * and `drawHighlightedParagraph` from `paint`, and return their field from `getKeyTarget`.
 */
#include "overlays/AbstractOverlay.h"

#include "controls/TextLine.h"
#include "resources/SharedTypefaces.h"

namespace brevalon
{

namespace
{
// The white copy lies this far below the text it highlights.
constexpr int highlightOffset = 1;
} // namespace

AbstractOverlay::AbstractOverlay()
{
    // The look-and-feel is a member of this class, so the destructor must detach it before the
    // member is destroyed.
    setLookAndFeel (&overlayLookAndFeel);
    setBufferedToImage (true);
    // Keys while it is open are its own (see keyPressed).
    setWantsKeyboardFocus (true);
}

AbstractOverlay::~AbstractOverlay()
{
    setLookAndFeel (nullptr);
}

bool AbstractOverlay::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false, so they travel on to the parent.
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;
    sendChangeMessage();
    return true;
}

bool AbstractOverlay::keyPressedInEditor (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
        return keyPressed (key);
    // Keys have no target when there is no field or when the field is hidden; they are then
    // reported as unused.
    auto* field = getKeyTarget();
    if (field == nullptr || ! field->isShowing())
        return false;
    // A field that takes typing keeps the focus for the keys that follow.
    if (! field->isReadOnly() && ! field->hasKeyboardFocus (false))
        field->grabKeyboardFocus();
    // The field receives the key directly, even if the focus grab above did not happen.
    return field->keyPressed (key);
}

void AbstractOverlay::drawHighlightedText (juce::Graphics& g, const juce::String& text, int x, int y, int w, int h, bool bold,
                                           juce::Justification justification, bool useColour, juce::Colour colour, float fontHeight)
{
    const auto font = bold ? SharedTypefaces::getBoldFont (fontHeight) : SharedTypefaces::getRegularFont (fontHeight);
    const juce::Rectangle<int> area (x, y, w, h);
    // The white copy is drawn first and the coloured copy over it, so white shows only along the
    // lower edge of each glyph.
    drawTextLine (g, text, font, juce::Colours::white, area.translated (0, highlightOffset), justification);
    drawTextLine (g, text, font, useColour ? colour : juce::Colour (uncolouredText), area, justification);
}

void AbstractOverlay::drawHighlightedParagraph (juce::Graphics& g, const juce::String& text, int x, int baselineY, int maxLineWidth,
                                                juce::Colour colour)
{
    juce::GlyphArrangement lines;
    lines.addJustifiedText (SharedTypefaces::getRegularFont (paragraphFontHeight), text, (float)x, (float)baselineY, (float)maxLineWidth,
                            juce::Justification::left);
    g.setColour (juce::Colours::white);
    // Same order as in drawHighlightedText: the white pass one pixel lower, then the coloured pass
    // at the true position.
    lines.draw (g, juce::AffineTransform::translation (0.0f, (float)highlightOffset));
    g.setColour (colour);
    lines.draw (g);
}

} // namespace brevalon
