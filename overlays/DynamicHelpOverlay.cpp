/*
 * A transparent help layer over the editor. The editor registers rectangles with help ids via
 * `addArea`. As the mouse moves, `hoverAt` tracks the area under it and restarts a tick timer.
 * Once the countdown runs out with the mouse still on that area, `showHelp` looks up the id, first
 * in the framework document and then in the product document. It lays out the text, places a
 * bubble with a pointer, and repaints only the bubble's region. Any mouse release sends the change
 * message that closes the layer.
 */
#include "overlays/DynamicHelpOverlay.h"

#include "controls/TextLine.h"
#include "resources/NamedResources.h"
#include "resources/SharedTypefaces.h"
#include "state/XmlGuard.h"
#include "state/XmlLookup.h"

#include <algorithm>

namespace brevalon
{

namespace
{
// A bubble is at most this share of the window wide, and never wider than the cap.
constexpr double windowWidthsPerBubble = 2.3;
// For example, a 600-pixel window gives 600 / 2.3 = 260 pixels. An 800-pixel window would give
// 347, which is cut to 320.
constexpr int bubbleWidthCap = 320;
constexpr float bubbleCorner = 4.0f;
constexpr float helpButtonCorner = 2.0f;

juce::String embeddedDocument (const char* name)
{
    int size = 0;
    // The resource bytes are read as UTF-8 using the size reported with them.
    const auto* data = resources::getNamedResource (name, size);
    return juce::String::fromUTF8 (data, size);
}

// The first child with this tag (any case), or null; null documents have none.
const juce::XmlElement* findEntry (const juce::XmlElement* document, const juce::String& tag)
{
    return document != nullptr ? XmlLookup::findChild (*document, tag) : nullptr;
}

// The soft shadow under bubble and pointer: faint copies, each offset a little further down and
// right, that add up towards the lower right edge.
struct ShadowCopy
{
    bool isPointer;
    int grow;
    juce::Point<int> offset;
};
// Each row names the part (pointer or body), how far the body grows, and the offset. Drawing all
// six in one translucent colour makes the overlaps darker towards the lower right.
constexpr ShadowCopy shadowCopies[] = {
    { true, 0, { 1, 1 } }, { false, 1, { -1, 1 } }, { false, 0, { 1, 1 } },
    { true, 0, { 2, 2 } }, { false, 1, { 0, 2 } },  { false, 0, { 2, 2 } },
};
// This must cover the furthest reach of any shadow copy. A body grown by 1 and moved down by 2
// extends 3 pixels past the body.
constexpr int shadowReach = 3;
} // namespace

DynamicHelpOverlay::DynamicHelpOverlay()
    : DynamicHelpOverlay (embeddedDocument ("help_xml"), embeddedDocument ("defaultHelp_xml"))
{
}

// Either document may fail to parse; findEntry treats a null document as having no entries.
DynamicHelpOverlay::DynamicHelpOverlay (const juce::String& productHelpDocument, const juce::String& frameworkHelpDocument)
    : productHelp (XmlGuard::parse (productHelpDocument)),
      frameworkHelp (XmlGuard::parse (frameworkHelpDocument))
{
}

DynamicHelpOverlay::~DynamicHelpOverlay()
{
    stopTimer();
}

void DynamicHelpOverlay::addArea (juce::Rectangle<int> bounds, const juce::String& helpId, int placement)
{
    areas.push_back ({ bounds, helpId, placement });
}

void DynamicHelpOverlay::setHelpButtonArea (juce::Rectangle<int> bounds)
{
    // Shrinks the rectangle by one pixel on each side, then moves it down one. For example, (10,
    // 10, 20, 20) becomes (11, 12, 18, 18).
    helpButtonArea = bounds.reduced (1).translated (0, 1);
    repaint();
}

DynamicHelpOverlay::HelpText DynamicHelpOverlay::findHelp (const juce::String& helpId) const
{
    // The framework document is searched first, so its entry wins when both documents define the
    // same id.
    const auto* entry = findEntry (frameworkHelp.get(), helpId);
    if (entry == nullptr)
        entry = findEntry (productHelp.get(), helpId);
    if (entry == nullptr)
        return {};
    // When an entry has no title, the fallback headline is not empty, so the bubble still shows.
    return { entry->getStringAttribute ("title", "Warning: Missing headline"), entry->getAllSubText() };
}

int DynamicHelpOverlay::findAreaAt (juce::Point<int> position) const
{
    // Areas are searched in the order they were added, so the earliest added wins where areas
    // overlap. The result is -1 over empty space.
    const auto found =
        std::find_if (areas.begin(), areas.end(), [position] (const HelpArea& area) { return area.bounds.contains (position); });
    return found == areas.end() ? -1 : (int)std::distance (areas.begin(), found);
}

void DynamicHelpOverlay::resized()
{
    maxBubbleWidth = std::min ((int)(getWidth() / windowWidthsPerBubble), bubbleWidthCap);
}

void DynamicHelpOverlay::mouseEnter (const juce::MouseEvent& event)
{
    hoverAt (event.getPosition());
}

void DynamicHelpOverlay::mouseMove (const juce::MouseEvent& event)
{
    hoverAt (event.getPosition());
}

void DynamicHelpOverlay::hoverAt (juce::Point<int> position)
{
    const int area = findAreaAt (position);
    // Small movements inside the same area leave the timer and any shown bubble alone.
    if (area == hoveredArea)
        return;
    // The old bubble's region is repainted while `bubble` still holds its position, so the region
    // is cleared before a new bubble replaces it.
    if (isShowingBubble())
        repaint (bubbleRegion());
    // Resetting to -1 makes the hovered area differ from the shown one, so the timer counts down
    // for the new area. When the new area is also -1, the next tick simply stops.
    shownArea = -1;
    startTimer (tickMilliseconds);
    hoveredArea = area;
}

void DynamicHelpOverlay::mouseUp (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void DynamicHelpOverlay::timerCallback()
{
    // The bubble for the hovered area is already showing, or there is nothing to show: the timer
    // stops and the countdown is refilled for the next area.
    if (hoveredArea == shownArea)
    {
        countdown = ticksBeforeBubble;
        stopTimer();
    }
    else if (countdown <= 0)
    {
        shownArea = hoveredArea;
        countdown = ticksBeforeBubble;
        showHelp (shownArea);
    }
    else
    {
        --countdown;
    }
}

void DynamicHelpOverlay::showHelp (int areaIndex)
{
    stopTimer();
    // Covers -1 (no area under the mouse) as well as any stale index.
    if (! juce::isPositiveAndBelow (areaIndex, (int)areas.size()))
        return;
    const auto& area = areas[(size_t)areaIndex];
    const auto help = findHelp (area.helpId);
    headline = help.headline;
    textLayout = {};
    // An id that neither document knows shows no bubble.
    if (headline.isEmpty())
        return;

    juce::AttributedString paragraph (help.text);
    paragraph.setFont (SharedTypefaces::getRegularFont (bubbleFontHeight));
    paragraph.setColour (juce::Colours::black);
    paragraph.setJustification (juce::Justification::left);
    paragraph.setWordWrap (juce::AttributedString::byWord);
    // The text is wrapped to the bubble width minus a margin on both sides.
    textLayout.createLayout (paragraph, (float)(maxBubbleWidth - 2 * HelpBubble::textMargin));

    // The bottom of the last laid-out line gives the text height. Empty text gives 0.
    const float textBottom =
        textLayout.getNumLines() > 0 ? textLayout.getLine (textLayout.getNumLines() - 1).getLineBoundsY().getEnd() : 0.0f;
    bubble =
        HelpBubble::place (area.bounds, area.placement, textLayout.getWidth(), textBottom, maxBubbleWidth, { getWidth(), getHeight() });
    repaint (bubbleRegion());
}

juce::Rectangle<int> DynamicHelpOverlay::bubbleRegion() const
{
    // This is the union of body and pointer, widened by the shadow reach. Repainting only this
    // rectangle redraws the whole bubble and its shadow.
    return bubble.bounds.getUnion (bubble.pointerPath().getBounds().getSmallestIntegerContainer()).expanded (shadowReach);
}

void DynamicHelpOverlay::paint (juce::Graphics& g)
{
    // The component is otherwise transparent, so the editor stays visible; only the help button
    // highlight and the bubble are drawn.
    g.fillAll (juce::Colours::transparentBlack);
    g.setColour (juce::Colour (helpButtonHighlight));
    g.fillRoundedRectangle (helpButtonArea.toFloat(), helpButtonCorner);
    if (isShowingBubble())
        paintBubble (g);
}

void DynamicHelpOverlay::paintBubble (juce::Graphics& g) const
{
    const auto pointer = bubble.pointerPath();
    const auto body = bubble.bounds.toFloat();

    // The shadow goes first so the white pointer and body cover its inner parts.
    g.setColour (juce::Colour (shadowColour));
    for (const auto& copy : shadowCopies)
    {
        const auto offset = copy.offset.toFloat();
        if (copy.isPointer)
            g.fillPath (pointer, juce::AffineTransform::translation (offset));
        else
            g.fillRoundedRectangle (body.expanded ((float)copy.grow) + offset, bubbleCorner);
    }

    g.setColour (juce::Colours::white);
    g.fillPath (pointer);
    g.fillRoundedRectangle (body, bubbleCorner);

    // The text and headline are drawn last, on top of the white body.
    textLayout.draw (g, bubble.textArea().toFloat());
    drawTextLine (g, headline, SharedTypefaces::getBoldFont (headlineFontHeight), juce::Colours::black, bubble.headlineArea(),
                  juce::Justification::centredLeft);
}

} // namespace brevalon
