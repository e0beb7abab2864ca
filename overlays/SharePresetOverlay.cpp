/*
 * Builds the share dialog around one stored state code. `setCode` keeps the code and shows it in a
 * read-only box. The copy button or Ctrl+C selects the box, copies the stored code through the
 * `Clipboard` and relabels the button until the timer restores it. The mail button builds a
 * percent-encoded mailto link and hands it to the `Launcher`. The launcher's outcome may arrive
 * later, and then switches the paragraph to a failure message or back.
 */
#include "overlays/SharePresetOverlay.h"

#include "processor/PluginIdentity.h"
#include "resources/SharedTypefaces.h"
#include "state/Clipboard.h"
#include "state/Launcher.h"

#include <cstring>

namespace brevalon
{

namespace
{
constexpr int panelW = 320, panelH = 210;
constexpr int buttonInset = 156, buttonBottom = 36, buttonWidth = 142, buttonHeight = 26;
constexpr int codeBoxTop = 53, codeBoxHeight = 95;
constexpr int paragraphBaseline = 30;
constexpr int scrollBarThickness = 7;
constexpr float codeFontHeight = 11.0f;
// The paragraph's colour while it reports that no mail program could be started.
constexpr juce::uint32 failureColour = 0xff9a1c1c;

// True for the bytes that percent-encoding leaves as they are: ASCII letters, digits and the eight
// marks in the set. The zero byte is excluded because `strchr` would otherwise match the set's
// terminating zero.
bool isKeptAsIs (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c != 0 && std::strchr ("_-.*!'()", c) != nullptr);
}
} // namespace

SharePresetOverlay::SharePresetOverlay (const juce::String& titleText, Clipboard& clipboardToUse, Launcher& launcherToUse)
    : WindowOverlay (titleText),
      clipboard (clipboardToUse),
      launcher (launcherToUse)
{
    panelWidth = panelW;
    panelHeight = panelH;

    for (auto* button : { &copyButton, &mailButton })
    {
        button->setTooltip ({});
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    codeBox.setMultiLine (true, true);
    codeBox.setReadOnly (true);
    // With select-all on focus, a click into the box followed by a copy takes the whole code.
    codeBox.setSelectAllWhenFocused (true);
    codeBox.setScrollBarThickness (scrollBarThickness);
    codeBox.setFont (SharedTypefaces::getRegularFont (codeFontHeight));
    addAndMakeVisible (codeBox);
}

SharePresetOverlay::~SharePresetOverlay()
{
    stopTimer();
    copyButton.removeListener (this);
    mailButton.removeListener (this);
}

void SharePresetOverlay::setCode (const juce::String& text)
{
    code = text;
    codeBox.setText (text, true);
}

juce::String SharePresetOverlay::percentEncode (const juce::String& text)
{
    // Works on the UTF-8 bytes, so a non-ASCII character becomes one %XX group per byte; a space
    // becomes %20 and a newline %0A.
    const auto utf8 = text.toStdString();
    juce::String encoded;
    for (const char c : utf8)
    {
        if (isKeptAsIs (c))
            encoded << c;
        else
            encoded << '%' << juce::String::toHexString ((int)(unsigned char)c).paddedLeft ('0', 2).toUpperCase();
    }
    return encoded;
}

juce::String SharePresetOverlay::mailtoLink (const juce::String& stateCode)
{
    const juce::String product (PluginIdentity::name);
    const auto subject = product + " Preset";
    const auto body = "This e-mail contains a " + product + " Preset. To load it, just copy and paste the code below into a " + product +
                      " instance.\n\n-------- copy code below this line --------\n\n" + stateCode +
                      "\n\n-------- copy code above this line --------\n\n\n";
    // Only the subject and body values are encoded. The separators ? = and & are added outside
    // `percentEncode` and stay literal. No recipient is given.
    return "mailto:?subject=" + percentEncode (subject) + "&body=" + percentEncode (body);
}

void SharePresetOverlay::resized()
{
    WindowOverlay::resized();
    const int x0 = panelBounds.getX(), y0 = panelBounds.getY();
    const int cx = contentBounds.getX(), cy = contentBounds.getY();
    // The copy button sits `buttonInset` in from `getWidth() - x0` and `buttonBottom` up from
    // `getHeight() - y0`; with width 800 and x0 240 its x is 404. The mail button shares its row
    // at the content's left edge.
    copyButton.setBounds (getWidth() - x0 - buttonInset, getHeight() - y0 - buttonBottom, buttonWidth, buttonHeight);
    mailButton.setBounds (cx, getHeight() - y0 - buttonBottom, buttonWidth, buttonHeight);
    codeBox.setBounds (cx, cy + codeBoxTop, contentBounds.getWidth(), codeBoxHeight);
}

void SharePresetOverlay::paint (juce::Graphics& g)
{
    drawWindow (g, title);
    // Both the text and its colour follow `mailFailed`, so a failure shows the other paragraph in
    // the failure colour.
    drawHighlightedParagraph (g, mailFailed ? noMailProgramParagraph : paragraph, contentBounds.getX(),
                              contentBounds.getY() + paragraphBaseline, contentBounds.getWidth(),
                              mailFailed ? juce::Colour (failureColour) : juce::Colours::black);
}

void SharePresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &copyButton)
    {
        copyCode();
    }
    else if (button == &mailButton)
    {
        // Parsing would decode and re-encode the query the framework's way; the link is final.
        // The outcome may arrive after the overlay has closed.
        juce::Component::SafePointer<SharePresetOverlay> self (this);
        // The `SafePointer` reads null once the overlay is deleted, so a late outcome is dropped
        // instead of reaching a destroyed component.
        launcher.openUrl (juce::URL::createWithoutParsing (mailtoLink (code)), [self] (bool started) {
            if (self != nullptr)
                self->showMailOutcome (started);
        });
    }
    else
    {
        WindowOverlay::buttonClicked (button);
    }
}

void SharePresetOverlay::copyCode()
{
    // Selecting the box shows what is copied, but the clipboard receives the stored code, not the
    // box text. Starting the timer again on a repeated copy restarts the countdown, so "Copied"
    // stays for `copiedMilliseconds` after the last copy.
    codeBox.selectAll();
    clipboard.copyText (code);
    copyButton.setButtonText (copiedText);
    startTimer (copiedMilliseconds);
}

bool SharePresetOverlay::keyPressedInEditor (const juce::KeyPress& key)
{
    // `commandModifier` stands for Command on macOS and Ctrl elsewhere. Returning true marks the
    // key as handled.
    if (key == juce::KeyPress ('c', juce::ModifierKeys::commandModifier, 0))
    {
        copyCode();
        return true;
    }
    return WindowOverlay::keyPressedInEditor (key);
}

void SharePresetOverlay::timerCallback()
{
    // The timer only serves the label, so it is stopped on the first tick and the label reverts
    // once.
    stopTimer();
    copyButton.setButtonText (copyText);
}

void SharePresetOverlay::showMailOutcome (bool started)
{
    // Repaints only when the failure state flips; a successful start after a failure clears the
    // message again.
    if (mailFailed == ! started)
        return;
    mailFailed = ! started;
    repaint();
}

} // namespace brevalon
