/*
 * Runs the paged panel: it decides which controls are visible, keeps them in step with the
 * parameters and drives the display. Page changes go through setPage, which stores the page and
 * then refreshes the tabs, visibility, indicators and layout from it. A timer repeats the
 * visibility and indicator updates, so a parameter moved by the host shows up without a parameter
 * listener, and then advances the display. The parameter pointers have to be fetched and the cells
 * built before the first visibility update, and the destructor detaches the shared look-and-feel
 * while the controls still exist.
 */
#include "DeepEditPanel.h"

#include "editor/ControlTooltip.h"
#include "editor/EditorParameters.h"
#include "editor/JuceCompat.h"
#include "editor/ModulationIndicator.h"
#include "editor/OmbraLookAndFeel.h"
#include "processor/KorvidAudioProcessor.h"

#include <cmath>

namespace
{
    const juce::Colour panelFill { 0xd6101622 };
    const juce::Colour titleColour { 0xe024d6ff };
    constexpr int numTimeChangeModes = 3;

    const char* const gateOnHelp = "GATE ON: Enables the repeat/time limiter. Repeats mode counts audible repeats; Time mode limits the delayed output by elapsed time.";
    // Indexed by mode number, so the order has to match the buttons made in addTimeChangeButtons:
    // 0 REPITCH, 1 JUMP, 2 FADE.
    const char* const timeChangeHelp[numTimeChangeModes] = {
        "REPITCH: Tape-style delay-time change. The read position glides continuously, so automating/modulating delay time creates pitch movement rather than discrete jumps.",
        "JUMP: Move immediately to the new delay tap with no glide.",
        "FADE: Crossfade between old and new delay taps to change time without tape-style repitching.",
    };
    const char* const pageTabHelpSuffix = ": open this Delay Lab page. Right-click the display returns to DISPLAY.";
}

DeepEditPanel::DeepEditPanel (KorvidAudioProcessor& processorToEdit, OmbraLookAndFeel& lookAndFeelToUse)
    : processor (processorToEdit),
      lookAndFeel (lookAndFeelToUse),
      delayDisplay (processorToEdit)
{
    gateModeValue = processor.getRawParameterPointer ("gateMode");
    timeChangeModeValue = processor.getRawParameterPointer ("timeChangeMode");

    addAndMakeVisible (delayDisplay);
    addPageTabs();
    addCells();
    addTimeChangeButtons();

    // The editor replaces this with its own reset of the display, which also comes back here.
    delayDisplay.onRightClick = [this] { setPage (DeepEditPage::display); };

    currentPage = DeepEditPage::display;
    showPageTabs();
    updateControlVisibility();
    updateModulationIndicators();
    resized();
    repaint();
    startTimer (timerIntervalMs);
}

DeepEditPanel::~DeepEditPanel()
{
    // The Timer base is destroyed after the members, so it is stopped here, while the cells and
    // the display it uses still exist.
    stopTimer();
    gateModeCell->choiceBox()->removeListener (this);

    // Nothing may point at the editor's look-and-feel when it goes.
    for (auto* tab : pageButtons)
        tab->setLookAndFeel (nullptr);

    gateOnButton.setLookAndFeel (nullptr);

    for (auto* button : timeChangeButtons)
        button->setLookAndFeel (nullptr);

    for (auto* cells : { &knobCells, &choiceCells })
        for (auto& cell : *cells)
            cell->control->setLookAndFeel (nullptr);
}

//==================================================================================================
// Pages

void DeepEditPanel::setPage (int page)
{
    // Page 9 becomes 6 and page -2 becomes 0. The page is stored first because the tabs,
    // visibility, indicators and title all read it.
    currentPage = juce::jlimit (0, numPages - 1, page);
    showPageTabs();
    updateControlVisibility();
    updateModulationIndicators();
    resized();
    repaint();
}

// The lit tab follows currentPage, not the click. No notification is sent, so lighting a tab does
// not run its onClick and enter setPage again.
void DeepEditPanel::showPageTabs()
{
    for (int i = 0; i < pageButtons.size(); ++i)
        pageButtons[i]->setToggleState (i == currentPage, juce::dontSendNotification);
}

juce::String DeepEditPanel::getPageTitle() const
{
    if (currentPage == DeepEditPage::display)
        return {};

    if (currentPage == DeepEditPage::bbd)
        return "DELAY LAB: BUCKET BRIGADE DELAY";

    return "DELAY LAB : " + pageNames[currentPage];
}

ControlCell* DeepEditPanel::findCell (const juce::String& name) const
{
    for (const auto* cells : { &knobCells, &choiceCells })
        for (const auto& cell : *cells)
            if (cell->name == name)
                return cell.get();

    return nullptr;
}

//==================================================================================================
// Visibility

int DeepEditPanel::readGateMode() const
{
    return gateModeValue != nullptr ? juce::jlimit (0, 1, static_cast<int> (gateModeValue->load())) : 0;
}

void DeepEditPanel::updateControlVisibility()
{
    applyControlVisibility (readGateMode());
}

// Two pairs of knobs take turns: COMPANDER or BBD LIMITER by limiterView, REPEATS or TIME by the
// gate mode. The match is by caption, so a knob renamed in the table but not here would stay
// visible on its page all the time.
bool DeepEditPanel::isCellShown (const ControlCell& cell, int gateMode) const
{
    if (cell.page != currentPage)
        return false;

    if (cell.name == "COMPANDER")
        return ! limiterView;

    if (cell.name == "BBD LIMITER")
        return limiterView;

    if (cell.name == "REPEATS")
        return gateMode == 0;

    if (cell.name == "TIME")
        return gateMode == 1;

    return true;
}

void DeepEditPanel::applyControlVisibility (int gateMode)
{
    for (const auto* cells : { &knobCells, &choiceCells })
        for (const auto& cell : *cells)
            cell->setVisible (isCellShown (*cell, gateMode));

    gateOnButton.setVisible (currentPage == DeepEditPage::gate);

    for (auto* button : timeChangeButtons)
        button->setVisible (currentPage == DeepEditPage::fade);

    // REPEATS and TIME swap only when the mode changes, so the layout is redone then and not on
    // every timer tick. Other pages leave lastGateMode alone, since setPage lays the controls out
    // again on the way back.
    if (currentPage == DeepEditPage::gate && gateMode != lastGateMode)
    {
        lastGateMode = gateMode;
        resized();
    }

    updateTimeChangeButtons();
    delayDisplay.setVisible (true);
    // The controls lie over the display, so it is kept at the back; in front it would cover them
    // and take their clicks.
    delayDisplay.toBack();
}

// The panel registered with the MODE box after the box's attachment did, and the framework calls
// the newest listener first: the parameter still holds the old mode here, the box the new one.
void DeepEditPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != gateModeCell->choiceBox())
        return;

    // An empty selection has index -1 and counts as 0. Only this call uses the box's own value;
    // the timer goes back to reading the parameter.
    applyControlVisibility (juce::jlimit (0, 1, box->getSelectedItemIndex()));
    resized();
    repaint();
}

//==================================================================================================
// Delay-time change buttons

void DeepEditPanel::updateTimeChangeButtons()
{
    const int mode = timeChangeModeValue != nullptr
                         ? juce::jlimit (0, numTimeChangeModes - 1, static_cast<int> (timeChangeModeValue->load()))
                         : 0;

    for (int i = 0; i < timeChangeButtons.size(); ++i)
        timeChangeButtons[i]->setToggleState (i == mode, juce::dontSendNotification);
}

void DeepEditPanel::setTimeChangeMode (int index)
{
    setParameterWithGesture (processor, "timeChangeMode", juce::jlimit (0, numTimeChangeModes - 1, index));
    // The buttons are read back from the parameter at once instead of waiting up to 50 ms for the
    // timer.
    updateTimeChangeButtons();
}

//==================================================================================================
// Modulation indicators and help

void DeepEditPanel::updateModulationIndicators()
{
    if (currentPage == DeepEditPage::display)
        return;

    DestinationModulation record;
    processor.getDestinationModulation (record);

    // A destination of -1 has to be ruled out first, because the number indexes both arrays of the
    // record.
    for (const auto& cell : knobCells)
        if (cell->page == currentPage && cell->modDestination >= 0)
            showModulationOnKnob (*cell->knob(), record.assigned[cell->modDestination], record.amount[cell->modDestination]);
}

void DeepEditPanel::applyHelpTooltips (bool enabled)
{
    helpEnabled = enabled;
    const auto helpText = [enabled] (const juce::String& text) { return enabled ? text : juce::String(); };

    for (const auto& cell : knobCells)
        setControlTooltip (*cell->knob(), helpText (cell->helpText));   // its value box too

    for (const auto& cell : choiceCells)
        cell->choiceBox()->setTooltip (helpText (cell->helpText));

    gateOnButton.setTooltip (helpText (gateOnHelp));

    for (int i = 0; i < timeChangeButtons.size(); ++i)
        timeChangeButtons[i]->setTooltip (helpText (timeChangeHelp[i]));

    for (int i = 0; i < pageButtons.size(); ++i)
        pageButtons[i]->setTooltip (helpText (pageNames[i] + pageTabHelpSuffix));
}

//==================================================================================================
// Painting

void DeepEditPanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    g.setColour (panelFill);
    g.fillRect (getLocalBounds());
    g.setColour (Palette::grey);
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f)), 1.0f);

    const auto title = getPageTitle();

    if (title.isEmpty())
        return;

    // Centred in the gap between the tabs and the display.
    const int tabBottom = pageButtons.isEmpty() ? 36 : pageButtons[0]->getBottom();
    const int displayTop = delayDisplay.getY();
    // The title is 18 pixels high. With the tabs ending at 36 and the display starting at 60, (60
    // - 36 - 18) / 2 = 3 puts it at 39. If the display does not start below the tabs, a strip of
    // 24 is assumed; if the strip is too low to leave a margin, the title starts right at the
    // tabs' bottom edge.
    const int gap = ((displayTop > tabBottom ? displayTop : tabBottom + 24) - tabBottom - 18) / 2;

    g.setColour (titleColour);
    g.setFont (juce::Font (FontOptions (14.5f, juce::Font::bold)));
    g.drawText (title, juce::Rectangle<int> (0, gap >= 1 ? tabBottom + gap : tabBottom, getWidth(), 18),
                juce::Justification::centred, true);
}

//==================================================================================================
// The timer: the pages follow the parameters, and the display's clock ticks

void DeepEditPanel::visibilityChanged()
{
    // The constructor has already started the timer, so showing the panel only has to start it
    // again after a hide.
    if (isVisible() && ! isTimerRunning())
        startTimer (timerIntervalMs);
    else if (! isVisible())
        stopTimer();
}

void DeepEditPanel::timerCallback()
{
    updateControlVisibility();
    updateModulationIndicators();

    if (delayDisplay.isVisible() && delayDisplay.isShowing())
        advanceDisplay();
}

void DeepEditPanel::advanceDisplay()
{
    auto& display = delayDisplay;
    const double now = juce::Time::getMillisecondCounterHiRes();
    // The first tick has no earlier time to measure from and counts as 50 ms. Later ones are
    // measured, since timer intervals vary, and held to 0.25 s so that a pause does not make the
    // orbit leap.
    const double dt = display.lastTickMs > 0.0 ? juce::jlimit (0.0, 0.25, (now - display.lastTickMs) * 0.001) : 0.05;
    display.lastTickMs = now;

    const int mode = display.displayMode;

    if (mode == DisplayMode::spectrum || mode == DisplayMode::spectrogram)
        display.updateSpectrum();

    if (mode == DisplayMode::spectrogram)
        display.drawSpectrogramColumn();

    // One turn per bar of four beats.
    if (mode == DisplayMode::echoOrbit)
    {
        // Four beats of 60 / bpm seconds make one turn, hence 240: 120 bpm over 0.05 s adds 0.025.
        // Taking off the floor keeps the phase below 1, so 0.99 goes on to 0.015.
        const double turns = display.orbitPhase + juce::jlimit (20.0, 400.0, processor.hostBpm.load()) * dt / 240.0;
        display.orbitPhase = turns - std::floor (turns);
    }

    // The echo train is drawn from its inputs alone: while none of them moves, nothing to repaint.
    if (mode == DisplayMode::literal)
    {
        const auto signature = display.readEchoTrainSignature();

        if (display.literalSnapshotValid && signature == display.literalSnapshot)
            return;

        display.literalSnapshot = signature;
        display.literalSnapshotValid = true;
    }

    display.repaint();
}
