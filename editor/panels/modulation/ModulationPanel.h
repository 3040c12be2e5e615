#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "LfoSection.h"
#include "MatrixRowControls.h"
#include "OpaqueSurface.h"
#include "SeqSection.h"
#include "SourceMeter.h"
#include "WanderSection.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

class KorvidAudioProcessor;
class OmbraLookAndFeel;

// The MODULATION page: four section tabs (LFOs, WANDER, SEQ, MATRIX), a strip of ten live source
// meters, and the page of the section shown: four LFO blocks, four Wander blocks, two step
// sequencers or the sixteen matrix lanes. Sources are dragged from their cards and meters onto
// other sources and onto lanes; the page is the drag container for all of them.
//
// Construction of the blocks is in ModulationSections.cpp, the layout in ModulationLayout.cpp
// and the help texts in ModulationHelp.cpp.
class ModulationPanel : public juce::Component,
                        public juce::DragAndDropContainer,
                        public juce::Timer
{
public:
    using LfoSection = ::LfoSection;
    using WanderSection = ::WanderSection;
    using SeqSection = ::SeqSection;
    using MatrixRowControls = ::MatrixRowControls;

    ModulationPanel (KorvidAudioProcessor&, OmbraLookAndFeel&);
    ~ModulationPanel() override;

    void setSection (int section);        // clamped to 0..3
    void selectSource (int sourceIndex);  // clamped to 0..9; shows the source's section
    void updateTimingControlVisibility();
    void applyHelpTooltips (bool helpEnabled);

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    void timerCallback() override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;

    // The LFO or Wander block, or the SEQ container, that shows an internal source.
    juce::Component& blockOf (int sourceIndex);

    static constexpr int refreshIntervalMs = 40;

    //==============================================================================================
    // Members, in construction order; public so that the page's tests address them by name.
    KorvidAudioProcessor& processor;
    OmbraLookAndFeel& lookAndFeel;
    juce::TextButton lfoTab { "LFOs" }, wanderTab { "WANDER" }, seqTab { "SEQ" }, matrixTab { "MATRIX" };
    juce::Component lfoPage, wanderPage, seqPage, matrixPage;
    std::array<SourceMeter, 10> sourceMeters;
    std::array<LfoSection, 4> lfoSections;
    std::array<WanderSection, 4> wanderSections;
    std::array<SeqSection, 2> seqSections;
    std::array<MatrixRowControls, 16> matrixRows;
    juce::Image backgroundImage;
    int currentSection = 0;   // 0 LFOs, 1 WANDER, 2 SEQ, 3 MATRIX
    int selectedSource = 0;   // 0-3 LFO 1-4, 4-7 Wander 1-4, 8-9 SEQ 1-2
    juce::String timingSignature;

private:
    // Construction (ModulationSections.cpp).
    void addTabs();
    void addMeters();
    void buildLfoSection (int lfoIndex);
    void buildWanderSection (int wanderIndex);
    void buildSeqSection (int seqIndex);
    void buildMatrixRow (int rowIndex);
    void configureModulationKnob (juce::Slider&, const juce::String& suffix);
    void configureChoiceBox (juce::ComboBox&, const juce::StringArray& choices);
    void useLookAndFeel (juce::Component&);
    void addKnobs (juce::Component& parent, std::initializer_list<std::pair<juce::Slider*, const char*>>);
    void addToggles (juce::Component& parent, std::initializer_list<juce::Button*>);
    void toggleSeqAutoRandomise (int seqIndex);
    void applyLaneAutoEnable (int rowIndex);
    void refreshStepPainters();
    std::vector<juce::Component*> lookAndFeelControls();

    // Layout (ModulationLayout.cpp).
    void layoutLfoSections();
    void layoutWanderSections();
    void layoutSeqSections();
    void layoutMatrixRows();
    void layoutLfoBlock (LfoSection&, bool synced, bool smoothRandom);
    void layoutWanderBlock (WanderSection&, bool synced);
    juce::String readTimingSignature() const;

    // Painting.
    void invalidateSurfaces();
    void paintSurface (juce::Graphics&);
    void paintChevronTiles (juce::Graphics&, juce::Rectangle<int> page);
    void paintSectionCross (juce::Graphics&, juce::Rectangle<int> page);
    void paintSelectionFrame (juce::Graphics&, int sourceIndex);
    juce::Rectangle<int> selectionFrameArea (int sourceIndex);
    void repaintSelectionFrame (int sourceIndex);

    // The page under its children: the window's background behind it, the fill, the outline and,
    // on the LFO and Wander pages, the chevron tiles and the cross. The page is opaque.
    OpaqueSurface surface;

    // The chevron picture scaled to one tile, redrawn only when the tile size or the display
    // scale changes.
    juce::Image tileCache;
    float tileCacheScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPanel)
};
