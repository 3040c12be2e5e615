/*
 * Draws the editor's flat buttons, combo boxes and wave shape popup rows and picks their fonts,
 * handing other popup rows to LookAndFeel_V4. The constructor fills the colour table that the
 * combo box and popup code reads back through findColour, while button fills and outlines use
 * fixed colours. JUCE calls the draw and font methods as components paint, and special cases are
 * recognised from what is passed in: boolean properties mark special buttons, a component name
 * marks wave shape selectors, and popup rows are matched by text alone.
 */
#include "OmbraLookAndFeel.h"

#include "ColourMath.h"
#include "JuceCompat.h"

namespace
{
    const juce::Colour buttonBase { 0xff191a1f };
    const juce::Colour buttonOutline { 0xff4b4d53 };
    const juce::Colour panicRed { 0xffff5c5c };
    const juce::Colour comboArrow { 0xffaaa6bc };

    // A 100 by 30 component gives a rectangle from 0.5 to 99.5 across and 0.5 to 29.5 down. The
    // jmax calls keep an empty component at size zero rather than -1.
    juce::Rectangle<float> insetOutlineRectangle (int width, int height)
    {
        return { 0.5f, 0.5f, static_cast<float> (juce::jmax (width - 1, 0)),
                 static_cast<float> (juce::jmax (height - 1, 0)) };
    }

    juce::Colour buttonFill (bool toggled, bool highlighted, bool down)
    {
        // Highlight and press stack, in this order. The highlight shrinks a channel's distance to
        // 255, then the press scales it towards black: the red of buttonBase, 25, becomes about 57
        // when highlighted and about 48 when pressed as well.
        auto colour = toggled ? Palette::purple.withMultipliedBrightness (0.72f) : buttonBase;

        if (highlighted)
            colour = ColourMath::mapChannels (colour, [] (double c) { return 255.0 - (255.0 - c) * 0.862069; });

        if (down)
            colour = ColourMath::mapChannels (colour, [] (double c) { return c * 0.8474576; });

        return colour;
    }
}

OmbraLookAndFeel::OmbraLookAndFeel()
{
    // These are defaults, so a component that sets its own colour overrides them. Button
    // backgrounds have no entry because drawButtonBackground ignores the colour it is handed.
    setColour (juce::Slider::textBoxTextColourId, Palette::text);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff23252b));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff5c5e68));
    setColour (juce::Slider::thumbColourId, Palette::magenta);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff1a1b22));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff494b54));
    setColour (juce::ComboBox::textColourId, Palette::text);
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff11141e));
    setColour (juce::PopupMenu::textColourId, Palette::text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::purple.withMultipliedBrightness (0.75f));
    setColour (juce::TextButton::textColourOffId, Palette::text);
    setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    setColour (juce::ToggleButton::textColourId, Palette::text);
}

bool OmbraLookAndFeel::readFlag (const juce::Component& component, const juce::Identifier& property)
{
    // A missing property counts as false, so ordinary buttons need no setup. Writing a property
    // triggers no repaint, so a later change shows at the next paint.
    return static_cast<bool> (component.getProperties().getWithDefault (property, false));
}

bool OmbraLookAndFeel::isWaveShapeName (const juce::String& text)
{
    static const juce::StringArray names { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "S&H", "Smooth Random" };
    return names.contains (text, false);   // case-sensitive, exact
}

//==================================================================================================
void OmbraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool highlighted, bool down)
{
    const auto area = insetOutlineRectangle (button.getWidth(), button.getHeight());
    const bool toggled = button.getToggleState();

    g.setColour (buttonFill (toggled, highlighted, down));
    g.fillRect (area);

    // The red tint is translucent, so the normal fill must already be down. Press outranks
    // highlight for the tint, while the outline looks at highlight alone. The early return keeps
    // the toggled outline off these buttons.
    if (readFlag (button, panicProperty))
    {
        g.setColour (ColourMath::withAlphaFraction (panicRed, down ? 0.3 : highlighted ? 0.18 : 0.1));
        g.fillRect (area);
        g.setColour (ColourMath::withAlphaFraction (panicRed, highlighted ? 1.0 : 0.8));
        g.drawRect (area, 1.4f);
        return;
    }

    if (toggled)
    {
        g.setColour (juce::Colour (0xe6ef3eff));
        g.drawRect (area, 1.4f);
    }
    else
    {
        g.setColour (buttonOutline);
        g.drawRect (area, 1.0f);
    }
}

juce::Font OmbraLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    if (readFlag (button, modSectionHeaderProperty))
        return juce::Font (FontOptions (17.0f, juce::Font::bold));

    if (readFlag (button, helpButtonProperty))
        return juce::Font (FontOptions (25.0f, juce::Font::bold));

    // Without a flag the font is 40 percent of the height, held within 13 to 18: a height of 30
    // gives 12, raised to 13; 40 gives 16; 50 gives 20, cut to 18.
    return juce::Font (FontOptions (juce::jlimit (13.0f, 18.0f, 0.4f * static_cast<float> (buttonHeight))));
}

//==================================================================================================
void OmbraLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Rows drawn below show only icon, text and tick; the submenu, shortcut and icon arguments
    // matter just for this standard path.
    if (isSeparator || ! isWaveShapeName (text))
    {
        LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                           text, shortcutKeyText, icon, textColour);
        return;
    }

    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (findColour (isHighlighted ? juce::PopupMenu::highlightedBackgroundColourId
                                           : juce::PopupMenu::backgroundColourId));
    g.fillRect (area);

    // In a row 200 wide the icon takes 32 from x + 5 and the text 150 from x + 46, ending 4 short
    // of the right edge.
    const int iconWidth = juce::jmin (w, 42);
    const juce::Rectangle<int> iconArea (x + 5, y + 2, juce::jmax (iconWidth - 10, 0), juce::jmax (h - 4, 0));
    drawWaveShapeIcon (g, iconArea.toFloat(), text,
                       ColourMath::withAlphaFraction (Palette::cyan, isActive ? 0.92 : 0.42));

    const auto baseTextColour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    g.setColour (ColourMath::withAlphaFraction (baseTextColour, isActive ? 1.0 : 0.45));
    g.setFont (getPopupMenuFont());
    g.drawText (text, juce::Rectangle<int> (x + iconWidth + 4, y, juce::jmax (w - iconWidth - 8, 0), juce::jmax (h, 0)),
                juce::Justification::centredLeft, true);

    if (isTicked)
    {
        g.setColour (Palette::magenta);
        g.fillEllipse (static_cast<float> (x + w - 14), static_cast<float> (y + h / 2) - 2.5f, 5.0f, 5.0f);
    }
}

juce::Font OmbraLookAndFeel::getPopupMenuFont()
{
    return juce::Font (FontOptions (13.0f));
}

//==================================================================================================
void OmbraLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                     juce::ComboBox& box)
{
    const auto area = insetOutlineRectangle (width, height);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (area);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (area, 1.0f);

    // The icon spans 5 to 35, so it ends before the label, which positionComboBoxText starts at 38
    // for the same component name.
    if (box.getName() == waveShapeSelectorName)
        drawWaveShapeIcon (g, { 5.0f, 1.0f, 30.0f, static_cast<float> (height - 2) }, box.getText(),
                           juce::Colour (0xe024d6ff));

    const auto w = static_cast<float> (width);
    const auto middle = static_cast<float> (height) / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (w - 22.0f, middle - 3.0f, w - 12.0f, middle - 3.0f, w - 17.0f, middle + 4.0f);
    g.setColour (comboArrow);
    g.fillPath (arrow);
}

juce::Font OmbraLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (FontOptions (13.0f));
}

void OmbraLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The 22 kept free on the right holds the arrow from drawComboBox: in a selector 120 wide the
    // label runs from 38 to 98, where the arrow begins. Change both methods together.
    const int left = box.getName() == waveShapeSelectorName ? 38 : 2;
    label.setBounds (left, 1, box.getWidth() - left - 22, box.getHeight() - 2);
    label.setFont (juce::Font (FontOptions (13.0f)));

    // Setting an unchanged justification would still repaint the label.
    if (label.getJustificationType() != juce::Justification::centredLeft)
        label.setJustificationType (juce::Justification::centredLeft);
}

//==================================================================================================
void styleLabel (juce::Label& label, float fontHeight)
{
    // Set on the label itself, so this colour wins over the look-and-feel's.
    label.setColour (juce::Label::textColourId, Palette::text);
    label.setFont (juce::Font (FontOptions (fontHeight)));
    label.setJustificationType (juce::Justification::centred);
}
