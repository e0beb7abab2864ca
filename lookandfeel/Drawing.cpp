/*
 * Shared drawing helpers for the look-and-feel classes: three-slice stretching of button and box
 * images, image loading from embedded resources, popup menu items, tooltips, shadowed text and
 * toggles, tick boxes and bevelled editor outlines. The helpers keep no state of their own; each
 * takes the images, fonts, colours and sizes it needs as arguments, so the look-and-feel classes
 * differ only in what they pass. Images are looked up by resource name on every call, and a
 * missing resource yields an invalid image, which drawSlices skips.
 */
#include "lookandfeel/Drawing.h"

#include "resources/NamedResources.h"
#include "resources/SharedTypefaces.h"

#include <cmath>

namespace brevalon::lookandfeel
{

// Splits an image into a left cap, a one-pixel middle column at x = cap and a right cap, and maps
// them onto a width-by-height area: caps keep their width while the middle stretches. With cap 6
// and width 100 the destinations span 0 to 6, 6 to 94 and 94 to 100. A width under twice the cap
// leaves the middle slice with no width, which drawSlices skips.
std::array<ImageSlice, 3> threeSlices (int imageWidth, int imageHeight, int cap, int width, int height)
{
    return { { { { 0, 0, cap, imageHeight }, { 0, 0, cap, height } },
               { { cap, 0, 1, imageHeight }, { cap, 0, width - 2 * cap, height } },
               { { imageWidth - cap, 0, cap, imageHeight }, { width - cap, 0, cap, height } } } };
}

// Nothing is drawn for an invalid image; a slice whose destination has no width or height is
// skipped.
void drawSlices (juce::Graphics& g, const juce::Image& image, const std::array<ImageSlice, 3>& slices)
{
    if (! image.isValid())
        return;
    for (const auto& slice : slices)
    {
        if (slice.destination.isEmpty())
            continue;
        g.drawImage (image, slice.destination.getX(), slice.destination.getY(), slice.destination.getWidth(), slice.destination.getHeight(),
                     slice.source.getX(), slice.source.getY(), slice.source.getWidth(), slice.source.getHeight());
    }
}

// Pressed outranks hover, so a pressed button under the mouse still shows the pressed face.
ButtonFace faceForState (bool mouseOver, bool pressed)
{
    if (pressed)
        return ButtonFace::pressed;
    return mouseOver ? ButtonFace::over : ButtonFace::normal;
}

// Returns an empty, invalid image when the name is unknown or its data is empty; otherwise the
// image cache decodes it, so repeated calls during painting reuse the decoded image.
juce::Image embeddedImage (const char* resourceName)
{
    int size = 0;
    const auto* data = resources::getNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};
    return juce::ImageCache::getFromMemory (data, size);
}

void drawImageTickBox (juce::Graphics& g, float x, float y, bool ticked)
{
    constexpr int square = 16;
    // The checkbox image holds two 16-pixel squares side by side, unticked at x 0 and ticked at x
    // 16; the chosen one is drawn at x and y truncated to whole pixels.
    g.drawImage (embeddedImage ("checkbox_png"), (int)x, (int)y, square, square, ticked ? square : 0, 0, square, square);
}

// A font already in the shared regular typeface is returned as it is; any other is rebuilt from
// getRegularFont at the same height and horizontal scale, so its other settings come from that
// font.
juce::Font inSharedFace (const juce::Font& font)
{
    if (font.getTypefaceName() == SharedTypefaces::getRegularTypeface()->getName())
        return font;
    return SharedTypefaces::getRegularFont (font.getHeight()).withHorizontalScale (font.getHorizontalScale());
}

// For example, 2.5 gives 2 and 3.5 gives 4.
int nearest (float value)
{
    // The default rounding mode rounds halves to even.
    return (int)std::nearbyint (value);
}

// Draws one popup item from a MenuItemStyle: a separator becomes a dark and a light one-pixel line
// at mid-height, inset by separatorInset; any other item gets an optional highlight, an icon or
// tick, a submenu arrow, its text and a right-aligned shortcut.
void drawMenuItem (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                   bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                   const juce::Drawable* icon, const juce::Colour* textColour, const MenuItemStyle& style)
{
    if (isSeparator)
    {
        auto r = area.reduced (style.separatorInset, 0);
        // In a 10-pixel row, 4 rows are removed, so the dark line lands on row 4 and the light one
        // on row 5, around the middle.
        r.removeFromTop (r.getHeight() / 2 - 1);
        g.setColour (style.separatorDark);
        g.fillRect (r.removeFromTop (1));
        g.setColour (style.separatorLight);
        g.fillRect (r.removeFromTop (1));
        return;
    }

    auto r = area.reduced (1);
    if (isHighlighted)
    {
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (textColour != nullptr ? *textColour : lookAndFeel.findColour (juce::PopupMenu::textColourId));
    }

    // setOpacity replaces the alpha of the colour chosen above, so the text, tick and arrow of an
    // inactive item draw at 0.3 opacity.
    if (! isActive)
        g.setOpacity (0.3f);

    auto font = style.font;
    // The font is capped so the row is at least 1.3 times its height; a 16-pixel row allows at
    // most about 12.3.
    const auto maximumHeight = (float)area.getHeight() / 1.3f;
    if (font.getHeight() > maximumHeight)
        font.setHeight (maximumHeight);
    g.setFont (font);

    // The icon column is taken even when there is no icon or tick, so all item texts line up. In a
    // 20-pixel row, r is 18 high and the column 22 wide, reduced by 3 on each side.
    const auto iconArea = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = lookAndFeel.getTickShape (1.0f);
        // The framework's tick shape is scaled to the icon area, keeping its proportions; it is
        // drawn only when there is no icon.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        // The arrow's size follows the style's own font ascent, not the height-capped font; the
        // triangle points right and is 0.6 times as wide as it is tall.
        const auto arrowHeight = 0.6f * style.font.getAscent();
        const auto x = (float)r.removeFromRight ((int)arrowHeight).getX();
        const auto halfHeight = (float)r.getCentreY();
        juce::Path arrow;
        arrow.addTriangle (x, halfHeight - arrowHeight * 0.5f, x, halfHeight + arrowHeight * 0.5f, x + arrowHeight * 0.6f, halfHeight);
        g.fillPath (arrow);
    }

    // Text and shortcut share this rectangle: the text is left-aligned and the shortcut
    // right-aligned over the same span.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

// Lays the text out centred with balanced line lengths within maximumWidth; sizing and drawing
// both call it, so the measured box fits the drawn text.
juce::TextLayout layoutTooltip (const juce::String& text, const juce::Font& font, float maximumWidth, juce::Colour colour)
{
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.append (text, font, colour);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (string, maximumWidth);
    return layout;
}

juce::Rectangle<int> tooltipSize (const juce::String& text, const juce::Font& font, float maximumWidth)
{
    const auto layout = layoutTooltip (text, font, maximumWidth, juce::Colours::black);
    // Adds 14 to the text's width and 6 to its height; the colour does not affect measuring.
    return { (int)(layout.getWidth() + 14.0f), (int)(layout.getHeight() + 6.0f) };
}

// Places the tip on the side of the pointer away from the parent's centre, then clamps it into
// parentArea. With the pointer at (900, 100) in a 1000 by 800 area and a 200 by 40 tip: x is right
// of centre, so 900 − 212 = 688; y is above centre, so 106.
juce::Rectangle<int> placeTooltip (juce::Rectangle<int> size, juce::Point<int> screenPosition, juce::Rectangle<int> parentArea)
{
    const auto w = size.getWidth();
    const auto h = size.getHeight();
    return juce::Rectangle<int> (screenPosition.x > parentArea.getCentreX() ? screenPosition.x - (w + 12) : screenPosition.x + 24,
                                 screenPosition.y > parentArea.getCentreY() ? screenPosition.y - (h + 6) : screenPosition.y + 6, w, h)
        .constrainedWithin (parentArea);
}

// Fills the background, draws a one-pixel outline, then lays the text out again with the same font
// and maximum width that tooltipSize measured, in the text colour.
void drawTooltipBox (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::String& text, int width, int height,
                     const juce::Font& font, float maximumWidth)
{
    g.fillAll (lookAndFeel.findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (lookAndFeel.findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
    layoutTooltip (text, font, maximumWidth, lookAndFeel.findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float)width, (float)height));
}

// The under copy is drawn first so the over copy covers it; callers here pass a dark offset shadow
// as under. A copy with no area is skipped, and the text may be squashed to 0.7 of its width to
// fit.
void drawTextTwice (juce::Graphics& g, const juce::String& text, const juce::Font& font, const TextCopy& under, const TextCopy& over,
                    juce::Justification justification, int lines)
{
    g.setFont (font);
    for (const auto* copy : { &under, &over })
    {
        if (copy->area.getWidth() <= 0 || copy->area.getHeight() <= 0)
            continue;
        g.setColour (copy->colour);
        g.drawFittedText (text, copy->area, justification, lines, 0.7f);
    }
}

// Sets every id in the table on the look-and-feel; if an id appears twice, the later entry wins.
void applyColours (juce::LookAndFeel& lookAndFeel, ColourTable table)
{
    for (const auto& [id, argb] : table)
        lookAndFeel.setColour (id, juce::Colour (argb));
}

} // namespace brevalon::lookandfeel

namespace brevalon::lookandfeel
{

// The face image is chosen from the state and three-sliced; the right cap's source position comes
// from the normal image's width, while the height comes from the chosen image.
void drawButtonFace (juce::Graphics& g, const FaceImages& images, ButtonFace face, int width, int height)
{
    const auto normal = embeddedImage (images.normal);
    const auto image = face == ButtonFace::pressed ? embeddedImage (images.pressed)
                       : face == ButtonFace::over  ? embeddedImage (images.over)
                                                   : normal;
    drawSlices (g, image, threeSlices (normal.getWidth(), image.getHeight(), buttonFaceCap, width, height));
}

// With a 20-pixel-high button the font is 13 (0.75 × 20 = 15, capped at 13) and the tick width
// 14.3 rounds to 14, so the width becomes the text width plus 23; the height is unchanged.
void fitToggleButtonWidth (juce::ToggleButton& button)
{
    const auto fontSize = juce::jmin (13.0f, (float)button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;
    const auto font = SharedTypefaces::getRegularFont (fontSize);
    button.setSize (font.getStringWidth (button.getButtonText()) + juce::roundToInt (tickWidth) + 9, button.getHeight());
}

// A disabled editor gets no outline. A focused, editable one gets a 2-pixel focused outline and a
// 4-pixel bevel at 75% shadow alpha; any other gets a 1-pixel outline and a 3-pixel bevel. Each
// bevel is drawn 2 pixels taller than the area, so its bottom edge lies below it.
void drawBevelledEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;
    if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
    {
        g.setColour (editor.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, width, height, 2);
        g.setOpacity (1.0f);
        const auto shadow = editor.findColour (juce::TextEditor::shadowColourId).withMultipliedAlpha (0.75f);
        juce::LookAndFeel_V2::drawBevel (g, 0, 0, width, height + 2, 4, shadow, shadow);
    }
    else
    {
        g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
        g.drawRect (0, 0, width, height);
        g.setOpacity (1.0f);
        const auto shadow = editor.findColour (juce::TextEditor::shadowColourId);
        juce::LookAndFeel_V2::drawBevel (g, 0, 0, width, height + 2, 3, shadow, shadow);
    }
}

} // namespace brevalon::lookandfeel

namespace brevalon::lookandfeel
{

// A disabled label draws at half alpha, and shadowFollowsAlpha decides whether its shadow fades
// too. The line count is how many font heights fit the text area, at least 1: a 40-pixel area with
// a 13-pixel font allows 3. While editing, only the background and a full-alpha outline are drawn.
void drawShadowedLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font, bool shadowFollowsAlpha)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    if (! label.isBeingEdited())
    {
        const juce::Colour shadow (0x55000000);
        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        const auto lines = juce::jmax (1, (int)((float)textArea.getHeight() / font.getHeight()));
        g.setFont (font);
        g.setColour (shadowFollowsAlpha ? shadow.withMultipliedAlpha (alpha) : shadow);
        g.drawFittedText (label.getText(), textArea.translated (1, 1), label.getJustificationType(), lines,
                          label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), lines, label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }
    g.drawRect (label.getLocalBounds());
}

// A disabled button draws inside a half-opacity layer, so the tick box and both text copies fade
// together; the tick box is fixed at 16 pixels at (4, 4).
void drawShadowedToggle (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::ToggleButton& button, const juce::Font& font,
                         juce::Rectangle<int> shadowArea, TextCopy text, bool highlighted, bool down)
{
    const auto enabled = button.isEnabled();
    if (! enabled)
        g.beginTransparencyLayer (0.5f);

    lookAndFeel.drawTickBox (g, button, 4.0f, 4.0f, 16.0f, 16.0f, button.getToggleState(), enabled, highlighted, down);
    drawTextTwice (g, button.getButtonText(), font, { juce::Colour (0x55000000), shadowArea }, text, juce::Justification::centredLeft, 10);

    if (! enabled)
        g.endTransparencyLayer();
}

} // namespace brevalon::lookandfeel
