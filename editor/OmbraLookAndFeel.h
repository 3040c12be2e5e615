#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Palette.h"

// The editor's one look-and-feel. It adds no data: what it draws for a component is steered by
// the component's own properties (see the names below) and by the framework's colour IDs.
class OmbraLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Component property names read by the drawing code; a missing property reads as false or 0.
    static inline const juce::Identifier panicProperty { "ombraPanic" };
    static inline const juce::Identifier helpButtonProperty { "ombraHelpButton" };
    static inline const juce::Identifier modSectionHeaderProperty { "ombraModSectionHeader" };
    static inline const juce::Identifier invertChannelColoursProperty { "ombraInvertChannelColours" };
    static inline const juce::Identifier glowUntilProperty { "ombraGlowUntil" };
    static inline const juce::Identifier modAssignedProperty { "ombraModAssigned" };
    static inline const juce::Identifier modDeltaProperty { "ombraModDelta" };

    // A combo box with this component name shows the waveform icon of its current text.
    static inline const juce::String waveShapeSelectorName { "WaveShapeSelector" };

    OmbraLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Drawn in OmbraRotaryKnob.cpp.
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Strokes a small waveform for one of the LFO wave-shape names (any other name draws the
    // smooth-random shape). Used by the menus and the wave-shape combo boxes.
    static void drawWaveShapeIcon (juce::Graphics&, juce::Rectangle<float> area, const juce::String& shapeName,
                                   juce::Colour colour);

    static bool isWaveShapeName (const juce::String& text);

    static bool readFlag (const juce::Component&, const juce::Identifier& property);
};

// The one caption style of the editor and every panel.
void styleLabel (juce::Label&, float fontHeight);
