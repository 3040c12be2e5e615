#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ControlCell.h"
#include "DelayDisplay.h"

#include <memory>
#include <vector>

class KorvidAudioProcessor;
class OmbraLookAndFeel;

// The Delay Lab's pages, in the order of their tabs.
namespace DeepEditPage
{
    enum Index : int
    {
        display, character, bbd, pitch, gate, motion, fade,
        count
    };
}

// The Delay Lab in the centre of the main page: the live delay display and, on the pages other
// than DISPLAY, the character, bucket-brigade, pitch, gate, motion and fade controls laid over it.
// The editor places its knob columns around the vertical centre of the display, so the display's
// bounds follow the panel's own layout: a tab row, a title strip, then the display.
//
// Its 50 ms timer keeps the pages in step with the parameters and is the display's only clock.
// The cells are built from the table in DeepEditPanelCells.cpp; the layout lives in
// DeepEditPanelLayout.cpp.
class DeepEditPanel : public juce::Component,
                      public juce::Timer,
                      public juce::ComboBox::Listener
{
public:
    DeepEditPanel (KorvidAudioProcessor&, OmbraLookAndFeel&);
    ~DeepEditPanel() override;

    // Pages out of range are limited to DISPLAY and FADE.
    void setPage (int page);
    void updateControlVisibility();
    void updateModulationIndicators();
    void updateTimeChangeButtons();
    void setTimeChangeMode (int index);
    void applyHelpTooltips (bool helpEnabled);

    // The cell with this caption, or null.
    ControlCell* findCell (const juce::String& name) const;
    // The title painted over the page, empty on DISPLAY.
    juce::String getPageTitle() const;

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void comboBoxChanged (juce::ComboBox*) override;

    static constexpr int numPages = DeepEditPage::count;
    static constexpr int timerIntervalMs = 50;

    //==============================================================================================
    // Members, in construction order.
    bool limiterView = false;   // the BBD page shows BBD LIMITER instead of COMPANDER
    KorvidAudioProcessor& processor;
    OmbraLookAndFeel& lookAndFeel;
    DelayDisplay delayDisplay;
    juce::OwnedArray<juce::TextButton> pageButtons;
    std::vector<std::unique_ptr<ControlCell>> knobCells;
    std::vector<std::unique_ptr<ControlCell>> choiceCells;
    juce::TextButton gateOnButton { "GATE ON" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> gateOnAttachment;
    juce::OwnedArray<juce::TextButton> timeChangeButtons;   // REPITCH, JUMP, FADE
    int currentPage = DeepEditPage::display;
    int lastGateMode = -1;   // at the last visibility update on the GATE page; -1 none yet
    bool helpEnabled = false;
    const juce::StringArray pageNames { "DISPLAY", "CHARACTER", "BBD", "PITCH", "GATE", "MOTION", "FADE" };

private:
    // Construction (DeepEditPanelCells.cpp).
    void addPageTabs();
    void addCells();
    void addKnobCell (int page, const char* caption, const char* paramID, const char* suffix, const char* help,
                      std::unique_ptr<juce::Slider> knob);
    void addChoiceCell (int page, const char* caption, const char* paramID, const char* help);
    void addGateOnButton();
    void addTimeChangeButtons();
    ControlCell& addCell (std::vector<std::unique_ptr<ControlCell>>&, int page, const char* caption,
                          const char* help, std::unique_ptr<juce::Component> control);
    void toggleLimiterView();

    // Visibility with the gate mode to show: the parameter's, or the MODE box's own while the box
    // reports a change that its attachment has not yet written.
    void applyControlVisibility (int gateMode);
    int readGateMode() const;
    bool isCellShown (const ControlCell&, int gateMode) const;
    void showPageTabs();

    // Layout (DeepEditPanelLayout.cpp).
    void layoutTabs (juce::Rectangle<int> row);
    void layoutPageControls (juce::Rectangle<int> area);
    void layoutFadePage (juce::Rectangle<int> area, const std::vector<ControlCell*>& knobs);
    void layoutGatePage (juce::Rectangle<int> area, const std::vector<ControlCell*>& knobs);
    void layoutGrid (juce::Rectangle<int> area, const std::vector<ControlCell*>& cells);
    std::vector<ControlCell*> shownCells (const std::vector<std::unique_ptr<ControlCell>>&) const;

    // One timer step of the display: its time, analysis, spectrogram, orbit and repaint.
    void advanceDisplay();

    const std::atomic<float>* gateModeValue = nullptr;
    const std::atomic<float>* timeChangeModeValue = nullptr;
    ControlCell* gateModeCell = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeepEditPanel)
};
