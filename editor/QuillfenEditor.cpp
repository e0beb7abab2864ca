/*
 * Builds the framework's toolbar editor and keeps it in step with the state engine. The
 * constructor wires the image buttons, fills the preset box and marks every parameter changed;
 * from then on the timer applies pending parameter changes, picks up changed slider settings,
 * refreshes the toolbar from the engine's one-shot flags and finally calls editorTick. Toolbar
 * buttons, the preset box, the keys and the context menus all end in state-engine calls or in
 * openOverlay. Only one overlay exists at a time: its change message closes it, and its action
 * messages run the preset or settings operation it asked for. Failed preset operations open an
 * explaining overlay through explainPresetOutcome.
 */
#include "editor/QuillfenEditor.h"

#include "overlays/AddUserPresetOverlay.h"
#include "overlays/CannotCreatePresetOverlay.h"
#include "overlays/DeleteUserPresetOverlay.h"
#include "overlays/DynamicHelpOverlay.h"
#include "overlays/InfoOverlay.h"
#include "overlays/OverwriteUserPresetOverlay.h"
#include "overlays/SettingsOverlay.h"
#include "overlays/SharePresetOverlay.h"
#include "lookandfeel/Drawing.h"
#include "state/GlobalParamList.h"
#include "state/ParamManager.h"
#include "state/StateCode.h"
#include "state/UserPresetStore.h"

namespace brevalon
{

namespace
{
using lookandfeel::embeddedImage;
// Layout constants of the toolbar: every control sits at this height, and the groups are
// separated by gaps of this width.
constexpr int toolbarY = 3;
constexpr int groupGap = 14;
// Upper bound on the preset box width in automatic mode, that is while presetBoxWidth is -1.
constexpr int automaticPresetBoxLimit = 214;
// Pixels kept free between the redo button and the help button's right edge for the previous/next
// and A/B groups. With baseWidth 400: help ends at 347 and redo at 52, so 347 - 52 - 165 = 130
// pixels remain for the box.
constexpr int presetBoxReserve = 165;
} // namespace

// While an overlay is open the keyboard focus stays inside it, as with any modal dialog: a
// control below that gets the focus (on X11 a pop-up menu that opened the overlay hands it back
// to the control it came from once the menu's window is gone) passes it on to the overlay.
class QuillfenEditor::OverlayFocus : public juce::FocusChangeListener
{
public:
    // Registers with the desktop, so every focus change in the process is seen, not just those
    // inside this editor.
    explicit OverlayFocus (QuillfenEditor& owner)
        : editor (owner)
    {
        juce::Desktop::getInstance().addFocusChangeListener (this);
    }

    // The owner resets this object first in its destructor, so no focus change can reach a
    // half-destroyed editor.
    ~OverlayFocus() override { juce::Desktop::getInstance().removeFocusChangeListener (this); }

    void globalFocusChanged (juce::Component* focused) override
    {
        auto* overlay = editor.currentOverlay.get();
        // Redirects only a focus that has landed inside this editor but outside the overlay. Focus
        // in other windows and focus within the overlay are left alone, and nothing happens while
        // no overlay is open.
        if (overlay != nullptr && focused != nullptr && editor.isParentOf (focused) && focused != overlay && ! overlay->isParentOf (focused))
            overlay->focusOverlay();
    }

private:
    QuillfenEditor& editor;
};

// overlayFocus is created in the initialiser list, so the focus rule is in force before any child
// can take the focus.
QuillfenEditor::QuillfenEditor (QuillfenAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (owner),
      stateEngine (&owner.getStateEngine()),
      overlayFocus (std::make_unique<OverlayFocus> (*this))
{
    // The editor is cached as an image and redrawn only when something repaints it; the tick
    // touches controls only when their flags are set.
    setBufferedToImage (true);
    // The editor's own keys (copy, paste) reach it when it has the focus itself.
    setWantsKeyboardFocus (true);

    tooltipWindow.setLookAndFeel (&toolbarLookAndFeel);
    // The same look-and-feel serves the tooltip window, the editor, the buttons and the preset
    // box. The destructor clears every one of these pointers again.
    setLookAndFeel (&toolbarLookAndFeel);

    // Each stem names three embedded images (normal, hover, pressed); see setUpToolbarButton.
    setUpToolbarButton (undoButton, "undo");
    setUpToolbarButton (redoButton, "redo");
    setUpToolbarButton (infoButton, "info");
    setUpToolbarButton (helpButton, "help");
    setUpToolbarButton (settingsButton, "settings");
    setUpToolbarButton (stateAButton, "ab");
    setUpToolbarButton (stateBButton, "ba");
    setUpToolbarButton (copyAToBButton, "acopyb");
    setUpToolbarButton (copyBToAButton, "bcopya");
    stateAButton.setTooltip ("State A");
    stateBButton.setTooltip ("State B");
    copyAToBButton.setTooltip ("Copy A to B");
    copyBToAButton.setTooltip ("Copy B to A");

    // Combo ids are program index + 1 because id 0 means "nothing selected". The box is filled
    // before the listener is added, and the current program is selected without notification, so
    // construction never triggers selectProgram.
    presetBox.setEditableText (false);
    presetBox.setJustificationType (juce::Justification::centredLeft);
    presetBox.setLookAndFeel (&toolbarLookAndFeel);
    fillPresetBox();
    presetBox.addListener (this);
    presetBox.setSelectedId (stateEngine->getCurrentProgram() + 1, juce::dontSendNotification);
    addAndMakeVisible (presetBox);
    setUpToolbarButton (previousButton, "prev");
    setUpToolbarButton (nextButton, "next");

    // The editor listens to its own key presses; keyPressed below handles copy, paste and overlay
    // keys.
    addKeyListener (this);

    // The first tick refreshes every control.
    auto& parameters = stateEngine->getModel();
    for (int i = 0; i < parameters.getCount(); ++i)
        parameters.getParameterAt (i)->markChanged();

    // Every timerMilliseconds (50 ms) timerCallback runs; the first tick sees the marks set just
    // above.
    startTimer (timerMilliseconds);
}

QuillfenEditor::~QuillfenEditor()
{
    // Stops the timer first, so no tick runs against a half-destroyed editor. The focus listener
    // goes next, so the focus moves that removing the overlay may cause are not routed back into
    // it.
    stopTimer();
    overlayFocus.reset();
    closeOverlay();
    removeKeyListener (this);
    // Clears every pointer to the member look-and-feels before those members are destroyed.
    for (auto* button : { &undoButton, &redoButton, &copyAToBButton, &copyBToAButton, &infoButton, &helpButton,
                          &settingsButton, &stateAButton, &stateBButton, &previousButton, &nextButton })
        button->setLookAndFeel (nullptr);
    presetBox.setLookAndFeel (nullptr);
    tooltipWindow.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void QuillfenEditor::setUpToolbarButton (juce::ImageButton& button, const char* imageStem)
{
    const juce::String stem (imageStem);
    button.setLookAndFeel (&toolbarLookAndFeel);
    // For the stem "undo" this loads "undo_png", "undo_s2_png" and "undo_s3_png" as the normal,
    // over and down images. Opacity 1.0 and a transparent overlay colour show them unaltered; the
    // button is resized to fit the image and keeps its proportions.
    button.setImages (true, false, true,
                      embeddedImage ((stem + "_png").toRawUTF8()), 1.0f, juce::Colours::transparentBlack,
                      embeddedImage ((stem + "_s2_png").toRawUTF8()), 1.0f, juce::Colours::transparentBlack,
                      embeddedImage ((stem + "_s3_png").toRawUTF8()), 1.0f, juce::Colours::transparentBlack);
    button.addListener (this);
    addAndMakeVisible (button);
}

//==============================================================================
void QuillfenEditor::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    // Only the toolbar strip is painted black; the area below is left to the derived editor's
    // children.
    g.fillRect (0, 0, getWidth(), toolbarHeight);
}

void QuillfenEditor::resized()
{
    // Layout uses the base width, not getWidth, so it stays in unzoomed coordinates while
    // setZoomed scales through a transform.
    const int width = baseWidth;
    // The right group is laid out from the right edge leftwards: info, then settings, then help,
    // each 25 pixels apart.
    infoButton.setBounds (width - 27, toolbarY, 24, 22);
    settingsButton.setBounds (infoButton.getX() - 25, toolbarY, 24, 22);
    helpButton.setBounds (settingsButton.getX() - 25, toolbarY, 24, 22);
    undoButton.setBounds (3, toolbarY, 24, 22);
    redoButton.setBounds (undoButton.getRight() + 1, toolbarY, 24, 22);

    const int available = helpButton.getRight() - redoButton.getRight() - presetBoxReserve;
    // With the numbers above, automatic mode gives min(130, 214) = 130. A fixed presetBoxWidth is
    // still clipped to the space available.
    const int boxWidth = presetBoxWidth == -1 ? juce::jmin (available, automaticPresetBoxLimit) : juce::jmin (presetBoxWidth, available);
    presetBox.setBounds (redoButton.getRight() + groupGap, toolbarY, boxWidth, 22);
    // Previous and next share one 22-pixel column, stacked as two 11-pixel halves beside the box.
    previousButton.setBounds (presetBox.getRight() + 1, toolbarY, 24, 11);
    nextButton.setBounds (presetBox.getRight() + 1, previousButton.getBottom(), 24, 11);
    stateAButton.setBounds (previousButton.getRight() + groupGap, toolbarY, 36, 22);
    // Each A/B pair shares one rectangle; tickToolbar keeps exactly one button of each pair
    // visible.
    stateBButton.setBounds (stateAButton.getBounds());
    copyAToBButton.setBounds (stateAButton.getRight() + 1, toolbarY, 36, 22);
    copyBToAButton.setBounds (copyAToBButton.getBounds());

    // Keeps an open overlay covering the whole base area.
    if (currentOverlay != nullptr)
        currentOverlay->setBounds (0, 0, width, baseHeight);
}

//==============================================================================
void QuillfenEditor::openOverlay (std::unique_ptr<AbstractOverlay> overlay)
{
    // The old overlay is removed and destroyed before the new one is taken over; its listener
    // registrations go with it.
    closeOverlay();
    currentOverlay = std::move (overlay);
    // Its change message closes it (changeListenerCallback), and its action messages run
    // operations (actionListenerCallback).
    currentOverlay->addChangeListener (this);
    currentOverlay->addActionListener (this);
    currentOverlay->setBounds (0, 0, baseWidth, baseHeight);
    addAndMakeVisible (*currentOverlay);
    // Brought to the front without taking focus, then focused through the overlay's own
    // focusOverlay.
    currentOverlay->toFront (false);
    currentOverlay->focusOverlay();
}

void QuillfenEditor::closeOverlay()
{
    // Does nothing when no overlay is open.
    if (currentOverlay == nullptr)
        return;
    // Detached from the component tree before it is destroyed.
    removeChildComponent (currentOverlay.get());
    currentOverlay.reset();
}

void QuillfenEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Ignores change messages from any broadcaster other than the open overlay.
    if (currentOverlay == nullptr || source != static_cast<juce::ChangeBroadcaster*> (currentOverlay.get()))
        return;
    // The focus goes back to the editor rather than nowhere, so its keys keep working.
    const bool hadFocus = currentOverlay->hasKeyboardFocus (true);
    closeOverlay();
    if (hadFocus)
        grabKeyboardFocus();
}

//==============================================================================
void QuillfenEditor::applyPendingParameterChanges()
{
    auto& parameters = stateEngine->getModel();
    bool pending = false;
    // Stops at the first parameter carrying the editor flag; the flags are not cleared here.
    for (int i = 0; i < parameters.getCount() && ! pending; ++i)
        pending = parameters.getParameterAt (i)->hasChangeFlags (Parameter::editorFlag);
    if (pending)
    {
        // The callback lock is taken only when something is pending, so idle ticks never contend
        // with the audio callback.
        const juce::ScopedLock callbackLock (processor.getCallbackLock());
        processor.applyPendingChanges();
    }
}

void QuillfenEditor::timerCallback()
{
    // Parameter changes are applied first, before any toolbar or product-editor refresh runs.
    applyPendingParameterChanges();

    auto& settings = processor.getGlobalSettings();
    settings.poll();
    // Testing consumes the flag. When slider mode changed, the sensitivity flag is not tested and
    // stays set, so a later tick applies the same values once more.
    bool settingsChanged = settings.getParameterAt (GlobalParamList::sliderMode)->testAndClearChangeFlags (Parameter::editorFlag);
    if (! settingsChanged)
        settingsChanged = settings.getParameterAt (GlobalParamList::mouseSensitivity)->testAndClearChangeFlags (Parameter::editorFlag);
    // Both current values are pushed even when only one of them changed.
    if (settingsChanged)
        applySliderSettings (settings.getParameterAt (GlobalParamList::sliderMode)->getIntValue(),
                             settings.getParameterAt (GlobalParamList::mouseSensitivity)->getIntValue());

    tickToolbar();
    editorTick();
}

void QuillfenEditor::tickToolbar()
{
    undoButton.setEnabled (stateEngine->canUndo());
    redoButton.setEnabled (stateEngine->canRedo());

    const bool linked = stateEngine->isLinked();
    const bool isB = stateEngine->isBActive();
    // While the states are equal, copying would change nothing, so both copy buttons are off.
    // While linked they stay enabled.
    const bool copyDisabled = stateEngine->isStatesEqual() && ! linked;
    stateAButton.setEnabled (! linked);
    stateBButton.setEnabled (! linked);
    copyAToBButton.setEnabled (! copyDisabled);
    copyBToAButton.setEnabled (! copyDisabled);
    // The button of the active state is shown: A and "copy A to B" while A is active, the B pair
    // while B is active.
    stateAButton.setVisible (! isB);
    copyAToBButton.setVisible (! isB);
    stateBButton.setVisible (isB);
    copyBToAButton.setVisible (isB);

    const int current = stateEngine->getCurrentProgram();
    const bool userSlot = stateEngine->isUserSlot (current);
    // These flags decide what the preset box offers: reset only for a modified program; overwrite
    // and delete only for user slots, and delete only for a slot that holds a preset.
    presetBox.resetAllowed = stateEngine->isProgramModified();
    presetBox.overwriteAllowed = userSlot;
    presetBox.deleteAllowed = userSlot && stateEngine->isAvailable (current);
    presetBox.userSectionShown = userSlotCount() > 0;

    // previousAvailable and nextAvailable return a negative number when there is nowhere to go.
    previousButton.setEnabled (stateEngine->previousAvailable() >= 0);
    nextButton.setEnabled (stateEngine->nextAvailable() >= 0);

    // Each take... call reports a flag once and consumes it, so tooltips, item list and selection
    // are rebuilt only after a change. The list is updated before the selection is set.
    if (stateEngine->takeHistoryChanged())
    {
        undoButton.setTooltip (stateEngine->canUndo() ? stateEngine->getUndoDescription() : juce::String());
        redoButton.setTooltip (stateEngine->canRedo() ? stateEngine->getRedoDescription() : juce::String());
    }
    if (stateEngine->takePresetsChanged())
        updatePresetList();
    if (stateEngine->takeProgramChanged())
        selectCurrentProgram();
}

int QuillfenEditor::userSlotCount() const
{
    // The slot count is read under the user-preset store's file lock.
    const juce::ScopedLock fileLock (UserPresetStore::getFileLock());
    return stateEngine->getModel().programs.getUserSlotCount();
}

void QuillfenEditor::fillPresetBox()
{
    const auto& programs = stateEngine->getModel().programs;
    const int factoryCount = programs.getFactoryProgramCount();
    // Factory items are always enabled. For 3 factory and 2 user programs the ids are 1–3, a
    // separator, then 4–5.
    for (int i = 0; i < factoryCount; ++i)
        presetBox.addItem (stateEngine->getProgramNameForDisplay (i), i + 1);
    // Without user slots there is no separator and no user item.
    if (userSlotCount() <= 0)
        return;
    presetBox.addSeparator();
    for (int i = factoryCount; i < programs.getCount(); ++i)
    {
        presetBox.addItem (stateEngine->getProgramNameForDisplay (i), i + 1);
        presetBox.setItemEnabled (i + 1, stateEngine->isAvailable (i));
    }
}

void QuillfenEditor::updatePresetList()
{
    const int count = stateEngine->getModel().programs.getCount();
    // Renames and re-enables the existing items in place; no item is added or removed here.
    for (int i = 0; i < count; ++i)
    {
        presetBox.changeItemText (i + 1, stateEngine->getProgramNameForDisplay (i));
        presetBox.setItemEnabled (i + 1, stateEngine->isAvailable (i));
    }
    // The shown text is set directly, without notification, so the box displays the current
    // program's display name after any rename.
    presetBox.setText (stateEngine->getProgramNameForDisplay (stateEngine->getCurrentProgram()), juce::dontSendNotification);
}

void QuillfenEditor::selectCurrentProgram()
{
    presetBox.setSelectedId (stateEngine->getCurrentProgram() + 1, juce::dontSendNotification);
}

//==============================================================================
void QuillfenEditor::buttonClicked (juce::Button* button)
{
    // Each button maps to one state-engine call. Only the two overlay-opening branches build
    // anything here.
    if (button == &undoButton)
        stateEngine->undo();
    else if (button == &redoButton)
        stateEngine->redo();
    else if (button == &previousButton)
        programSelectedFromToolbar (stateEngine->previousProgram());
    else if (button == &nextButton)
        programSelectedFromToolbar (stateEngine->nextProgram());
    else if (button == &stateAButton)
        stateEngine->selectB();
    else if (button == &stateBButton)
        stateEngine->selectA();
    else if (button == &copyAToBButton)
        stateEngine->copyAToB();
    else if (button == &copyBToAButton)
        stateEngine->copyBToA();
    else if (button == &helpButton)
    {
        auto overlay = std::make_unique<DynamicHelpOverlay>();
        addHelpAreas (*overlay);
        overlay->setHelpButtonArea (helpButton.getBounds());
        openOverlay (std::move (overlay));
    }
    else if (button == &infoButton)
        openInfoOverlay();
    else if (button == &settingsButton)
        openSettingsOverlay();
}

void QuillfenEditor::programSelectedFromToolbar (bool changed)
{
    // The host is told only when previous or next actually moved to another program.
    if (changed)
        processor.updateHostDisplay();
}

void QuillfenEditor::comboBoxChanged (juce::ComboBox* box)
{
    // Id 0 (no selection) is ignored; otherwise the id minus 1 is the program index.
    if (box != &presetBox || presetBox.getSelectedId() == 0)
        return;
    stateEngine->selectProgram (presetBox.getSelectedId() - 1);
    processor.updateHostDisplay();
}

bool QuillfenEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const bool ctrl = key.getModifiers().isCtrlDown();
    // Both letter cases are accepted with Ctrl down.
    const bool copy = ctrl && (key.getKeyCode() == 'C' || key.getKeyCode() == 'c');
    const bool paste = ctrl && (key.getKeyCode() == 'V' || key.getKeyCode() == 'v');

    // While an overlay is open the keys are its own: the copy and paste keys never reach the
    // instance below, whose state the overlay may be showing.
    if (currentOverlay != nullptr)
        return currentOverlay->keyPressedInEditor (key) || copy || paste;

    if (copy)
        copyState();
    else if (paste)
        pasteState();
    // Reports the key as used only for copy or paste, so other keys travel on.
    return copy || paste;
}

juce::PopupMenu QuillfenEditor::createStateMenu()
{
    juce::PopupMenu menu;
    // Uses the preset box's result codes, so contextMenuCallback serves both menus.
    menu.addItem (PresetComboBox::copyCode, "Copy State (Ctrl+C)");
    menu.addItem (PresetComboBox::pasteCode, "Paste State (Ctrl+V)");
    menu.addItem (PresetComboBox::shareCode, "Share State...");
    return menu;
}

void QuillfenEditor::mouseDown (const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();
    // Only a popup-menu click (usually the right button) opens the menu, and only while the editor
    // and its parent are enabled.
    if (! isEnabled() || (parent != nullptr && ! parent->isEnabled()) || ! event.mods.isPopupMenu())
        return;
    auto menu = createStateMenu();
    menu.setLookAndFeel (&contextMenuLookAndFeel);
    // The SafePointer turns into nullptr if the editor is deleted while the menu is open; the
    // callback then does nothing.
    juce::Component::SafePointer<juce::Component> target (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ event.getScreenX(), event.getScreenY(), 1, 1 }),
                        [target] (int result) { contextMenuCallback (result, target.getComponent()); });
}

//==============================================================================
void QuillfenEditor::copyState()
{
    StateCode::copy (*stateEngine, processor.getClipboard());
}

void QuillfenEditor::pasteState()
{
    StateCode::paste (*stateEngine, processor.getClipboard());
}

void QuillfenEditor::applySliderSettings (int sliderMode, int mouseSensitivity)
{
    // Reaches only the sliders that the derived editor has put into managedSliders.
    for (auto* slider : managedSliders)
        slider->applySliderSettings (sliderMode, mouseSensitivity);
}

void QuillfenEditor::lockSliderTextBoxes()
{
    for (auto* slider : managedSliders)
    {
        // Sliders that are already read-only are skipped; the others are repainted and told their
        // look changed, so the locked box shows at once.
        if (slider->isTextBoxEditable())
        {
            slider->setTextBoxIsEditable (false);
            slider->repaint();
            slider->lookAndFeelChanged();
        }
    }
}

void QuillfenEditor::setZoomed (bool zoomed)
{
    constexpr float zoom = 1.25f;
    if (zoomed)
    {
        // 400 × 300 becomes 500 × 375. The transform scales the drawing, while children keep their
        // base coordinates. The position is kept.
        setBounds (getX(), getY(), juce::roundToInt ((float)baseWidth * zoom), juce::roundToInt ((float)baseHeight * zoom));
        setTransform (juce::AffineTransform::scale (zoom));
    }
    else
    {
        setBounds (getX(), getY(), baseWidth, baseHeight);
        setTransform ({});
    }
}

void QuillfenEditor::addHelpAreas (DynamicHelpOverlay& overlay)
{
    overlay.addArea (undoButton.getBounds().getUnion (redoButton.getBounds()), "undoRedo");
    // One help area covers the preset box with its previous and next buttons.
    overlay.addArea (presetBox.getBounds().getUnion (nextButton.getBounds()).getUnion (previousButton.getBounds()), "presetManagement");
    // The B buttons share the A buttons' bounds, so this union covers both pairs.
    overlay.addArea (copyAToBButton.getBounds().getUnion (stateAButton.getBounds()), "abStates");
    overlay.addArea (settingsButton.getBounds(), "settings");
    overlay.addArea (infoButton.getBounds(), "about");
    overlay.addArea (helpButton.getBounds(), "help");
}

//==============================================================================
void QuillfenEditor::contextMenuCallback (int result, juce::Component* target)
{
    // A target that is gone, or that is not such an editor, gets nothing.
    if (auto* editor = dynamic_cast<QuillfenEditor*> (target))
        editor->runContextMenuAction (result);
}

void QuillfenEditor::runContextMenuAction (int result)
{
    switch (result)
    {
        case PresetComboBox::resetCode:
            // Reset is one of the two menu actions that tell the host its display changed; the
            // other cases open overlays or use the clipboard.
            stateEngine->resetCurrentProgram();
            processor.updateHostDisplay();
            break;
        case PresetComboBox::saveAsNewCode:
            openSaveAsNewOverlay();
            break;
        case PresetComboBox::overwriteCode:
            openOverwriteOverlay();
            break;
        case PresetComboBox::deleteCode:
            openDeleteOverlay();
            break;
        case PresetComboBox::copyCode:
            copyState();
            break;
        case PresetComboBox::pasteCode:
            pasteState();
            break;
        case PresetComboBox::shareCode:
            openShareOverlay();
            break;
        default:
            break;
    }
}

//==============================================================================
void QuillfenEditor::openInfoOverlay()
{
    openOverlay (std::make_unique<InfoOverlay> ("ABOUT", processor.wrapperType, processor.getLauncher()));
}

void QuillfenEditor::openSettingsOverlay()
{
    auto overlay = std::make_unique<SettingsOverlay> ("SETTINGS");
    auto& settings = processor.getGlobalSettings();
    // The overlay opens with the current slider mode, sensitivity, latency and sample rate.
    overlay->setValues (settings.getParameterAt (GlobalParamList::sliderMode)->getIntValue(),
                        settings.getParameterAt (GlobalParamList::mouseSensitivity)->getIntValue(), processor.getLatencySamples(),
                        processor.getCurrentSampleRate());
    openOverlay (std::move (overlay));
}

bool QuillfenEditor::explainIfPresetsCannotBeSaved()
{
    // Returns false, opening nothing, while user presets can be saved.
    if (stateEngine->canSaveUserPresets())
        return false;
    openOverlay (std::make_unique<CannotCreatePresetOverlay> ("USER-PRESET FILE UNREADABLE", CannotCreatePresetOverlay::unreadableFileParagraph));
    return true;
}

void QuillfenEditor::explainPresetOutcome (const StateEngine::PresetOutcome& outcome, const juce::String& presetName, bool deleting)
{
    using Outcome = StateEngine::PresetOutcome;
    const auto fileName = stateEngine->getUserPresetFileName();
    // Word used in the messages: "deleted" or "saved".
    const juce::String notDone = deleting ? "deleted" : "saved";
    switch (outcome.kind)
    {
        case Outcome::done:
            return;
        case Outcome::noFreeSlot:
            openOverlay (std::make_unique<CannotCreatePresetOverlay> ("ALL USER-PRESET-SLOTS IN USE"));
            return;
        case Outcome::unreadable:
            openOverlay (std::make_unique<CannotCreatePresetOverlay> ("USER-PRESET FILE UNREADABLE",
                                                                      CannotCreatePresetOverlay::unreadableFileParagraph));
            return;
        case Outcome::notWritten:
            openOverlay (std::make_unique<CannotCreatePresetOverlay> (
                deleting ? "USER-PRESET NOT DELETED" : "USER-PRESET NOT SAVED",
                "The preset " + presetName.quoted() + " was not " + notDone + ", and " + fileName + " is as it was: " +
                    outcome.reason + "."));
            return;
        case Outcome::replacedElsewhere:
            openOverlay (std::make_unique<CannotCreatePresetOverlay> (
                "USER-PRESET REPLACED ELSEWHERE",
                fileName + " now holds " + outcome.nameInFile.quoted() + " in the slot of " + presetName.quoted() +
                    ", saved by another instance or program. It was left as it is and nothing was " + notDone +
                    (deleting ? juce::String (".") : ". Save your preset with \"Save As New\" to keep it.")));
            return;
        case Outcome::nameRefused:
            openOverlay (std::make_unique<CannotCreatePresetOverlay> (
                "PRESET NAME NOT AVAILABLE", "The name " + presetName.quoted() + " is empty or another preset already has it."));
            return;
    }
}

void QuillfenEditor::openSaveAsNewOverlay()
{
    // The file check comes before the slot check, so an unreadable file is explained even when no
    // slot is free.
    if (explainIfPresetsCannotBeSaved())
        return;
    if (stateEngine->firstFreeSlot() < 0)
        openOverlay (std::make_unique<CannotCreatePresetOverlay> ("ALL USER-PRESET-SLOTS IN USE"));
    else
        openOverlay (std::make_unique<AddUserPresetOverlay> ("CREATE USER-PRESET", stateEngine));
}

void QuillfenEditor::openOverwriteOverlay()
{
    if (explainIfPresetsCannotBeSaved())
        return;
    auto overlay = std::make_unique<OverwriteUserPresetOverlay> ("OVERWRITE USER-PRESET", stateEngine);
    // The dialog starts with the current program's name filled in.
    overlay->setName (stateEngine->getCurrentProgramName());
    openOverlay (std::move (overlay));
}

void QuillfenEditor::openDeleteOverlay()
{
    auto overlay = std::make_unique<DeleteUserPresetOverlay> ("DELETE USER-PRESET");
    overlay->setPresetName (stateEngine->getCurrentProgramName());
    openOverlay (std::move (overlay));
}

void QuillfenEditor::openShareOverlay()
{
    auto overlay = std::make_unique<SharePresetOverlay> ("SHARE PRESET", processor.getClipboard(), processor.getLauncher());
    // The share overlay receives the current state as state text.
    overlay->setCode (StateCode::make (*stateEngine));
    openOverlay (std::move (overlay));
}

void QuillfenEditor::changeSetting (int setting, int value)
{
    auto& settings = processor.getGlobalSettings();
    auto* parameter = settings.getParameterAt (setting);
    // The plain value is converted to the parameter's normalised range before it is set, then the
    // settings are saved.
    parameter->setNormalised (parameter->plainToNormalised (value));
    settings.save();
}

void QuillfenEditor::actionListenerCallback (const juce::String& message)
{
    // Each message acts only when the open overlay is of the matching type; otherwise it changes
    // nothing.
    auto* overlay = currentOverlay.get();
    if (message == overlayActions::sliderModeChanged)
    {
        if (auto* settings = dynamic_cast<SettingsOverlay*> (overlay))
            changeSetting (GlobalParamList::sliderMode, settings->isLinearModeOn() ? 1 : 0);
    }
    else if (message == overlayActions::mouseSensitivityChanged)
    {
        if (auto* settings = dynamic_cast<SettingsOverlay*> (overlay))
            changeSetting (GlobalParamList::mouseSensitivity, settings->getSensitivity());
    }
    else if (message == overlayActions::addUserPreset)
    {
        // The overwrite dialog derives from the add dialog; it is not one here.
        auto* add = dynamic_cast<AddUserPresetOverlay*> (overlay);
        if (add == nullptr || dynamic_cast<OverwriteUserPresetOverlay*> (overlay) != nullptr)
            return;
        // The free slot is looked up again at save time; if none is left, the message is dropped
        // without a word.
        const int slot = stateEngine->firstFreeSlot();
        if (slot < 0)
            return;
        StateEngine::PresetOutcome outcome;
        // A negative result means failure, and the outcome then says why.
        if (stateEngine->saveAsNewUserPreset (slot, add->getPresetName(), &outcome) >= 0)
            processor.updateHostDisplay();
        else
            explainPresetOutcome (outcome, add->getPresetName(), false);
    }
    else if (message == overlayActions::overwriteUserPreset)
    {
        // Nothing changes when the file cannot be read or written: the overlay says why.
        if (auto* overwrite = dynamic_cast<OverwriteUserPresetOverlay*> (overlay))
        {
            // The name is taken before the overwrite, which may rename the preset. The host is
            // told only about a successful rename, and explainPresetOutcome stays silent on
            // success.
            const auto oldName = stateEngine->getCurrentProgramName();
            const auto outcome = stateEngine->overwriteCurrentUserPreset (overwrite->getPresetName());
            if (outcome.ok() && overwrite->getPresetName() != oldName)
                processor.updateHostDisplay();
            explainPresetOutcome (outcome, oldName, false);
        }
    }
    else if (message == overlayActions::deleteUserPreset)
    {
        if (dynamic_cast<DeleteUserPresetOverlay*> (overlay) != nullptr)
        {
            // The name is taken before the deletion, so the explanation can still name the preset.
            const auto name = stateEngine->getCurrentProgramName();
            const auto outcome = stateEngine->deleteCurrentUserPreset();
            if (outcome.ok())
                processor.updateHostDisplay();
            explainPresetOutcome (outcome, name, true);
        }
    }
}

} // namespace brevalon
