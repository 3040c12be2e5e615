#include "ModulationPanel.h"

#include "BinaryData.h"
#include "SourceDragDescription.h"
#include "editor/OmbraLookAndFeel.h"
#include "processor/KorvidAudioProcessor.h"

namespace
{
    constexpr int hiddenPictureRows = 118;   // the chevron picture's top rows are never shown

    // The selection frame's stroke reaches a pixel outside its block and, round the corners,
    // three pixels in; these margins hold it with a pixel to spare.
    constexpr int frameOutside = 2, frameInside = 4;
}

ModulationPanel::ModulationPanel (KorvidAudioProcessor& processorToEdit, OmbraLookAndFeel& lookAndFeelToUse)
    : processor (processorToEdit),
      lookAndFeel (lookAndFeelToUse)
{
    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::KorvidChevron_png,
                                                       BinaryData::KorvidChevron_pngSize);
    addTabs();

    addAndMakeVisible (lfoPage);

    for (auto* page : { &wanderPage, &seqPage, &matrixPage })
        addChildComponent (*page);

    addMeters();

    for (int i = 0; i < 4; ++i)
        buildLfoSection (i);

    for (int i = 0; i < 4; ++i)
        buildWanderSection (i);

    for (int i = 0; i < 2; ++i)
        buildSeqSection (i);

    for (int r = 0; r < 16; ++r)
        buildMatrixRow (r);

    applyHelpTooltips (false);
    updateTimingControlVisibility();
    setSection (0);
    setOpaque (true);   // the page's picture holds the window's background behind it
    startTimer (refreshIntervalMs);
}

ModulationPanel::~ModulationPanel()
{
    stopTimer();

    for (auto* control : lookAndFeelControls())
        control->setLookAndFeel (nullptr);
}

//==================================================================================================
void ModulationPanel::setSection (int section)
{
    currentSection = juce::jlimit (0, 3, section);
    invalidateSurfaces();   // the chevron tiles and the cross show on two of the pages

    juce::Component* pages[] = { &lfoPage, &wanderPage, &seqPage, &matrixPage };
    juce::Button* tabs[] = { &lfoTab, &wanderTab, &seqTab, &matrixTab };

    for (int i = 0; i < 4; ++i)
    {
        pages[i]->setVisible (i == currentSection);
        tabs[i]->setToggleState (i == currentSection, juce::dontSendNotification);
    }

    resized();
    repaint();
}

void ModulationPanel::selectSource (int sourceIndex)
{
    const int previousSource = selectedSource;
    selectedSource = juce::jlimit (0, 9, sourceIndex);

    for (auto& meter : sourceMeters)
        meter.setSelected (meter.sourceIndex == selectedSource);

    const int family = SourceFamilies::familyOf (selectedSource);

    if (family != currentSection)
    {
        setSection (family);
    }
    else if (previousSource != selectedSource)
    {
        // Only the frame moves: the blocks themselves look the same selected or not.
        repaintSelectionFrame (previousSource);
        repaintSelectionFrame (selectedSource);
    }
}

juce::Component& ModulationPanel::blockOf (int sourceIndex)
{
    const int source = juce::jlimit (0, 9, sourceIndex);

    switch (SourceFamilies::familyOf (source))
    {
        case SourceFamilies::lfo:    return lfoSections[static_cast<size_t> (source)].card;
        case SourceFamilies::wander: return wanderSections[static_cast<size_t> (source - 4)].card;
        default:                     return seqSections[static_cast<size_t> (source - 8)].container;
    }
}

//==================================================================================================
void ModulationPanel::visibilityChanged()
{
    if (! isVisible())
        stopTimer();
    else if (! isTimerRunning())
        startTimer (refreshIntervalMs);
}

// Reads only what the processor publishes. Meters and painters repaint only where their values
// moved; the dice follow AutoRandom from undo, automation and presets.
void ModulationPanel::timerCallback()
{
    updateTimingControlVisibility();

    for (auto& meter : sourceMeters)
        meter.pushValue();

    refreshStepPainters();

    for (int i = 0; i < 2; ++i)
        seqSections[static_cast<size_t> (i)].dice.setToggleState (processor.isSeqAutoRandom (i),
                                                                  juce::dontSendNotification);
}

void ModulationPanel::dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&)
{
    for (auto& s : lfoSections)
        s.card.setDragSourceActive (false);

    for (auto& s : wanderSections)
        s.card.setDragSourceActive (false);
}

//==================================================================================================
void ModulationPanel::paint (juce::Graphics& g)
{
    surface.paint (g, *this, [this] (juce::Graphics& surfaceGraphics) { paintSurface (surfaceGraphics); });
}

// The meters, painters and cards copy the page's picture under their own.
void ModulationPanel::invalidateSurfaces()
{
    surface.invalidate();

    for (auto& meter : sourceMeters)
        meter.surface.invalidate();

    for (auto& s : lfoSections)
        s.card.surface.invalidate();

    for (auto& s : wanderSections)
        s.card.surface.invalidate();

    for (auto& s : seqSections)
        s.stepPainter.surface.invalidate();
}

void ModulationPanel::paintSurface (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xed101622));
    g.setColour (Palette::grey);
    g.drawRect (juce::Rectangle<float> (0.5f, 0.5f, static_cast<float> (juce::jmax (getWidth() - 1, 0)),
                                        static_cast<float> (juce::jmax (getHeight() - 1, 0))),
                1.0f);

    if (currentSection != 0 && currentSection != 1)
        return;

    const auto page = (currentSection == 0 ? lfoPage : wanderPage).getBounds();

    if (backgroundImage.isValid())
        paintChevronTiles (g, page);

    paintSectionCross (g, page);
}

// One tile of the picture is cached at the tile's size in physical pixels, so a repaint behind
// a knob only copies it four times instead of rescaling the 2000-pixel picture.
void ModulationPanel::paintChevronTiles (juce::Graphics& g, juce::Rectangle<int> page)
{
    const int x = page.getX(), y = page.getY(), w = page.getWidth(), h = page.getHeight();
    const int tw = (w - 16) / 2, th = (h - 16) / 2;

    if (tw > 0 && th > 0)
    {
        const float scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        const int cacheWidth = juce::roundToInt (static_cast<float> (tw) * scale);
        const int cacheHeight = juce::roundToInt (static_cast<float> (th) * scale);

        if (! tileCache.isValid() || tileCache.getWidth() != cacheWidth || tileCache.getHeight() != cacheHeight
            || tileCacheScale != scale)
        {
            tileCache = juce::Image (juce::Image::ARGB, juce::jmax (cacheWidth, 1), juce::jmax (cacheHeight, 1), true);
            juce::Graphics tile (tileCache);
            tile.drawImage (backgroundImage, 0, 0, cacheWidth, cacheHeight, 0, hiddenPictureRows,
                            backgroundImage.getWidth(), juce::jmax (backgroundImage.getHeight() - hiddenPictureRows, 1));
            tileCacheScale = scale;
        }

        juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (0.5f);

        for (const auto& origin : { juce::Point<int> (x + 4, y + 4), juce::Point<int> (x + 12 + tw, y + 4),
                                    juce::Point<int> (x + 4, y + 12 + th), juce::Point<int> (x + 12 + tw, y + 12 + th) })
            g.drawImageTransformed (tileCache, juce::AffineTransform::scale (1.0f / scale)
                                                   .translated (static_cast<float> (origin.x),
                                                                static_cast<float> (origin.y)));
    }

    g.setColour (juce::Colour (0x42101622));
    g.fillRect (x + 4, y + 4, juce::jmax (w - 8, 0), juce::jmax (h - 8, 0));
}

// A faint cross between the four blocks, half way from cyan to magenta.
void ModulationPanel::paintSectionCross (juce::Graphics& g, juce::Rectangle<int> page)
{
    const auto X = static_cast<float> (page.getX() + 8), Y = static_cast<float> (page.getY() + 8);
    const auto CW = static_cast<float> (juce::jmax (page.getWidth() - 16, 0));
    const auto CH = static_cast<float> (juce::jmax (page.getHeight() - 16, 0));
    const auto colour = Palette::cyan.interpolatedWith (Palette::magenta, 0.5f);

    const juce::Line<float> vertical (X + CW / 2.0f, Y + 4.0f, X + CW / 2.0f, Y + CH - 4.0f);
    const juce::Line<float> horizontal (X + 4.0f, Y + CH / 2.0f, X + CW - 4.0f, Y + CH / 2.0f);

    for (auto [alpha, thickness] : { std::pair<int, float> (20, 4.0f), std::pair<int, float> (76, 1.35f) })
    {
        g.setColour (colour.withAlpha (static_cast<juce::uint8> (alpha)));
        g.drawLine (vertical, thickness);
        g.drawLine (horizontal, thickness);
    }
}

// A frame around the selected source's block, while that block is on the page shown.
void ModulationPanel::paintOverChildren (juce::Graphics& g)
{
    paintSelectionFrame (g, selectedSource);
}

void ModulationPanel::paintSelectionFrame (juce::Graphics& g, int sourceIndex)
{
    auto& block = blockOf (sourceIndex);

    // Most repaints lie elsewhere (the meters, the painters): the frame is not even stroked, nor
    // the display server asked whether the window is on screen.
    if (! g.clipRegionIntersects (selectionFrameArea (sourceIndex)) || ! block.isShowing())
        return;

    const auto bounds = getLocalArea (&block, block.getLocalBounds());
    g.setColour (SourceFamilies::colourOf (sourceIndex).withAlpha (static_cast<juce::uint8> (0xd9)));
    g.drawRoundedRectangle (static_cast<float> (bounds.getX()) + 0.5f, static_cast<float> (bounds.getY()) + 0.5f,
                            static_cast<float> (juce::jmax (bounds.getWidth() - 1, 0)),
                            static_cast<float> (juce::jmax (bounds.getHeight() - 1, 0)), 5.0f, 1.6f);
}

// Every pixel the frame of a source's block can touch.
juce::Rectangle<int> ModulationPanel::selectionFrameArea (int sourceIndex)
{
    auto& block = blockOf (sourceIndex);
    return getLocalArea (&block, block.getLocalBounds()).expanded (frameOutside);
}

// The ring along the block's edges where its frame lies, not the block within.
void ModulationPanel::repaintSelectionFrame (int sourceIndex)
{
    if (! blockOf (sourceIndex).isShowing())
        return;

    const auto outer = selectionFrameArea (sourceIndex);
    const auto inner = outer.reduced (frameOutside + frameInside);
    juce::RectangleList<int> ring (outer);
    ring.subtract (inner);

    for (const auto& strip : ring)
        repaint (strip);
}
