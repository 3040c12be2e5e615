#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ContextSlider.h"
#include "DiceButton.h"
#include "KnobLink.h"
#include "LogoHitArea.h"
#include "OmbraLookAndFeel.h"
#include "SvgActionButton.h"
#include "panels/about/AboutPanel.h"
#include "panels/delaylab/DeepEditPanel.h"
#include "panels/modulation/ModulationPanel.h"
#include "panels/presets/PresetBrowser.h"
#include "processor/KorvidAudioProcessor.h"

#include <array>
#include <memory>
#include <vector>

// The plug-in window: a header (logo, page tabs, randomise, undo/redo, help, presets, INIT) over
// one of two pages, MAIN (knob columns around the Delay Lab) or MODULATION, and two overlays that
// cover the whole window when open (preset browser, About / Reference).
//
// Layout and painting live in EditorLayout.cpp and EditorPainting.cpp, the controls' actions in
// MainPageActions.cpp, the 50 ms refresh and the knob glow in EditorRefreshTimer.cpp, help mode
// in HelpTooltips.cpp, the window size in WindowSizeStore.cpp and the preset folders in
// PresetFolders.cpp.
class KorvidAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Timer
{
public:
    // The widgets and panels are the editor's own classes; each lives in its own file.
    using ContextSlider = ::ContextSlider;
    using DiceButton = ::DiceButton;
    using SvgActionButton = ::SvgActionButton;
    using LogoHitArea = ::LogoHitArea;
    using DeepEditPanel = ::DeepEditPanel;
    using ModulationPanel = ::ModulationPanel;
    using PresetBrowser = ::PresetBrowser;
    using AboutPanel = ::AboutPanel;

    explicit KorvidAudioProcessorEditor (KorvidAudioProcessor&);
    ~KorvidAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void showMainPage();
    void showModulationPage();
    void openAboutPanel();
    void openPresetBrowserForLoad();
    void openPresetBrowserForSave();

    void updateOutputSection();
    void updateTimingModeVisibility();

    // Main-page actions (MainPageActions.cpp).
    void applyDelayTransform (int channel, double factor);
    void toggleBypass (int channel);
    void resetOutputSection();
    void resetInputLevel();

    // Preset folders (PresetFolders.cpp): the browser's folder, filled first with any presets
    // left in the older application-data folder.
    juce::File getUserPresetFolder();
    static void copyLegacyPresets (const juce::File& target);

    static constexpr int defaultWidth = 1540, defaultHeight = 1000;
    static constexpr int minimumWidth = 1300, minimumHeight = 960;
    static constexpr int maximumWidth = 1800, maximumHeight = 1200;

    //==============================================================================================
    // Members, in construction order. They are public so that the pages' tests and the later
    // parts of the editor (actions, refresh, help) address them by the names used everywhere.
    KorvidAudioProcessor& processor;
    OmbraLookAndFeel lookAndFeel;
    juce::TooltipWindow tooltipWindow { this, 550 };
    juce::Image logoImage, backgroundImage;
    LogoHitArea logoHitArea;
    juce::TextButton mainTabButton { "MAIN" }, modulationTabButton { "MODULATION" }, helpButton { "?" };
    std::unique_ptr<DiceButton> diceButton;
    std::unique_ptr<SvgActionButton> undoRedoButton;
    juce::TextButton loadPresetButton { "LOAD PRESET" }, savePresetButton { "SAVE PRESET" }, initButton { "INIT" };
    juce::ComboBox timingModeBox;
    ContextSlider delayLKnob, delayRKnob, feedbackLKnob, feedbackRKnob, toneLKnob, toneRKnob, mixLKnob, mixRKnob,
                  inputLevelKnob, outputLevelKnob, limiterThresholdKnob;
    juce::Slider syncDivLKnob, syncDivRKnob;
    juce::Label delayLReadout, delayRReadout, inputLabel, outputLabel;
    juce::TextButton linkTimeButton { "LINK" }, linkFeedbackButton { "LINK" }, linkToneButton { "LINK" },
                     linkMixButton { "LINK" };
    juce::TextButton bucketBrigadeButton { "BUCKET BRIGADE" }, freezeButton { "FREEZE" },
                     pingPongButton { "PING PONG" }, panicButton { "PANIC" };
    juce::TextButton halveLButton { "/2" }, doubleLButton { "X2" }, tripleLButton { "X3" }, quadrupleLButton { "X4" },
                     halveRButton { "/2" }, doubleRButton { "X2" }, tripleRButton { "X3" }, quadrupleRButton { "X4" };
    DeepEditPanel deepEditPanel { processor, lookAndFeel };
    ModulationPanel modulationPanel { processor, lookAndFeel };
    PresetBrowser presetBrowser { processor };
    AboutPanel aboutPanel { lookAndFeel };

    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    std::unique_ptr<ComboBoxAttachment> timingModeAttachment;
    std::unique_ptr<SliderAttachment> delayLAttachment, delayRAttachment, feedbackLAttachment, feedbackRAttachment,
                                      toneLAttachment, toneRAttachment, mixLAttachment, mixRAttachment,
                                      syncDivLAttachment, syncDivRAttachment, inputLevelAttachment,
                                      outputLevelAttachment, limiterThresholdAttachment;
    std::unique_ptr<ButtonAttachment> linkTimeAttachment, linkFeedbackAttachment, linkToneAttachment,
                                      linkMixAttachment, bucketBrigadeAttachment, freezeAttachment, pingPongAttachment;

    bool modulationPageVisible = false;
    bool helpEnabled = false;
    bool limiterView = false;
    bool sizePersistenceArmed = false;
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    int lastTimingMode = -1;   // -1 none applied yet, 0 FREE, 1 SYNC
    juce::Image backgroundCache;
    bool backgroundCachePage = false;
    float backgroundCacheScale = 0.0f;
    int backgroundCacheCentreY = -1;
    int displayCentreY = 0;
    std::vector<juce::WeakReference<juce::Component>> glowList;

    // The LINK copies of the four pairs; the time LINK has one pair per timing mode.
    KnobLink delayTimeLink { delayLKnob, delayRKnob }, syncDivisionLink { syncDivLKnob, syncDivRKnob },
             feedbackLink { feedbackLKnob, feedbackRKnob }, toneLink { toneLKnob, toneRKnob },
             mixLink { mixLKnob, mixRKnob };
    juce::Point<int> storedWindowSize;   // the size last restored or stored

private:
    void timerCallback() override;

    // Construction steps.
    void addMainControl (juce::Component&);
    void addHeaderAndMainButtons();
    void createIconButtons();
    void installNavigationCallbacks();
    void installActionCallbacks();
    void installHeaderActions();
    void installLevelKnobActions();
    void installDryWetActions();
    void installDelayTimeActions();
    void installLinks();
    void installPanelCallbacks();
    void addTimingModeBox();
    void addKnobsAndLabels();
    void addPanels();
    void createAttachments();

    void configureKnob (juce::Slider&, const juce::String& suffix);
    void configureSyncDivisionSlider (juce::Slider&);

    // Actions behind the controls (MainPageActions.cpp).
    void randomiseCurrentPage (bool alternative);
    void initialiseEverything();
    void resetDelayDisplay();
    void setInputMuted (bool muted);
    void releaseInputMute();
    void releaseOutputMute();
    void killTails (int channel);
    void dryWetChanged (int channel);
    void resetToDefault (const juce::String& paramID);

    // Refresh timer and knob indicators (EditorRefreshTimer.cpp).
    void expireKnobGlows();
    void refreshNoteReadouts();
    void updateKnobModulationIndicators();
    static juce::Slider* findGlowSlider (juce::Component*);

    // Help mode (HelpTooltips.cpp).
    void toggleHelpMode();
    void applyHelpMode();
    void applyHelpTooltips();
    juce::String helpText (const juce::String&) const;

    // Window size (WindowSizeStore.cpp).
    void restoreWindowSize();
    void storeWindowSize();

    // Layout (EditorLayout.cpp).
    void layoutHeader();
    void layoutMainPage();
    void layoutOverlays();

    // Painting (EditorPainting.cpp).
    void renderBackground (juce::Graphics&);
    void paintMainPageCaptions (juce::Graphics&);
    bool isSyncLayout() const;

    std::array<juce::Component*, 29> mainPageControls();
    std::array<juce::Button*, 22> lookAndFeelButtons();
    std::array<juce::Slider*, 13> allKnobs();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvidAudioProcessorEditor)
};
