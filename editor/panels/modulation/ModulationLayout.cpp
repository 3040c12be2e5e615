/*
 * Places the page's widgets from the panel's size and each source's timing mode. The resized
 * method works from the outside in: it sizes the pages first, because the section layouts that
 * follow read their space from them. Between resizes, updateTimingControlVisibility shows the
 * controls that suit each source's mode and lays out the LFO and Wander blocks again only when the
 * timing signature has changed. Visibility and layout have to test the same sync and wave
 * conditions, or a visible control could be left without a place.
 */
#include "ModulationPanel.h"

#include "processor/KorvidAudioProcessor.h"

#include <utility>
#include <vector>

// The page's layout, in whole pixels: tabs, meters and pages, then each section's blocks.

namespace
{
    using KnobRowItem = std::pair<juce::Label*, juce::Component*>;

    // Equal columns, each with a 20-pixel caption over a knob of 70 to 128 pixels, centred in
    // the area's height (the knob keeps 70 pixels even in a smaller area).
    void layoutKnobRow (juce::Rectangle<int> area, const std::vector<KnobRowItem>& items)
    {
        const int n = static_cast<int> (items.size());

        // An empty row has to leave here, before the division by n.
        if (n == 0)
            return;

        // Four items in a 400 x 130 area give c = 100, k = min(104, 88) = 88, top 11 pixels down
        // and q = min(98, 94) = 94, so each knob starts 3 pixels into its column.
        const int c = area.getWidth() / n;
        const int k = juce::jlimit (70, 128, juce::jmin (area.getHeight() - 26, c - 12));
        // In an area too short for caption and knob the offset stops at 0, so the caption stays at
        // the top edge and the knob runs past the bottom.
        const int top = area.getY() + juce::jmax ((area.getHeight() - k - 20) / 2, 0);
        const int q = juce::jmin (k + 10, c - 6);

        for (int j = 0; j < n; ++j)
        {
            const int x = area.getX() + j * c;
            items[static_cast<size_t> (j)].first->setBounds (x, top, c, 20);
            items[static_cast<size_t> (j)].second->setBounds (x + (c - q) / 2, top + 20, q, k);
        }
    }

    // Block i of a 2 x 2 grid: 1 top left, 2 top right, 3 bottom left, 4 bottom right.
    juce::Rectangle<int> gridCell (const juce::Component& page, int i)
    {
        // The index counts from 0: i % 2 picks the column and i / 2 the row, so 1 is top right and
        // 2 bottom left. A page 808 wide gives cells of 395 at x = 4 and x = 409; the 10-pixel gap
        // between them has its middle at 404, where paintSectionCross draws its vertical line.
        const int cw = (juce::jmax (page.getWidth() - 8, 0) - 10) / 2;
        const int ch = (juce::jmax (page.getHeight() - 8, 0) - 10) / 2;
        return { 4 + (i % 2) * (cw + 10), 4 + (i / 2) * (ch + 10), cw, ch };
    }

    void placeCaption (juce::Label& caption, const juce::String& text, juce::Justification justification)
    {
        // Runs again on each layout, because the same rate label changes its text and alignment
        // with the mode.
        caption.setText (text, juce::dontSendNotification);
        caption.setJustificationType (justification);
    }

    // While synced, the rate caption names the division box beside it in the timing row; while
    // free, it reads RATE and heads the first column of the knob row.
    void placeRateControls (juce::Rectangle<int>& timingRow, bool synced, juce::Label& caption,
                            const juce::String& syncedText, int captionWidth, juce::Component& box, int boxWidth)
    {
        // While free, only the text is set here: layoutKnobRow gives the caption its bounds later,
        // and the hidden box keeps its old ones.
        if (! synced)
        {
            placeCaption (caption, "RATE", juce::Justification::centred);
            return;
        }

        placeCaption (caption, syncedText, juce::Justification::centredLeft);
        // Each removeFromLeft shortens the caller's row, so the caption has to be cut off before
        // the box.
        caption.setBounds (timingRow.removeFromLeft (captionWidth));
        box.setBounds (timingRow.removeFromLeft (boxWidth).reduced (0, 1));
    }

    // The knob row starts with the rate knob while the source runs free.
    std::vector<KnobRowItem> knobRowItems (bool synced, KnobRowItem rate, std::initializer_list<KnobRowItem> others)
    {
        std::vector<KnobRowItem> items;

        // The rate goes in first because layoutKnobRow fills its columns in list order.
        if (! synced)
            items.push_back (rate);

        items.insert (items.end(), others);
        return items;
    }
}

void ModulationPanel::resized()
{
    auto area = getLocalBounds().reduced (8);

    // The 15 pixels are the three 5-pixel gaps between four tabs. Below a width of 335 the minimum
    // of 80 applies, and the last tab gets what is left of the row.
    const int tabWidth = juce::jmax ((area.getWidth() - 15) / 4, 80);
    auto tabRow = area.removeFromTop (34);

    for (auto* tab : { &lfoTab, &wanderTab, &seqTab, &matrixTab })
    {
        tab->setBounds (tabRow.removeFromLeft (tabWidth));
        tabRow.removeFromLeft (5);
    }

    area.removeFromTop (5);
    auto strip = area.removeFromTop (54);
    // Ten meters leave nine gaps of 3 pixels, hence 27. A width of 1000 gives 97 per meter, and
    // the 3 pixels lost to rounding stay empty on the right.
    const int meterWidth = (area.getWidth() - 27) / 10;

    for (auto& meter : sourceMeters)
    {
        meter.setBounds (strip.removeFromLeft (meterWidth));
        strip.removeFromLeft (3);
    }

    area.removeFromTop (5);

    // Hidden pages get the same bounds as the visible one, so all sections can be laid out
    // whichever page is shown.
    for (auto* page : { &lfoPage, &wanderPage, &seqPage, &matrixPage })
        page->setBounds (area);

    layoutLfoSections();
    layoutWanderSections();
    layoutSeqSections();
    layoutMatrixRows();
}

//==================================================================================================
void ModulationPanel::layoutLfoSections()
{
    for (int i = 0; i < 4; ++i)
    {
        auto& s = lfoSections[static_cast<size_t> (i)];
        s.card.setBounds (gridCell (lfoPage, i));
        // Wave index 6 is Smooth Random, the one shape that adds a fifth control to the block's
        // list.
        layoutLfoBlock (s, processor.isLfoSynced (i), processor.getLfoWave (i) == 6);
    }
}

void ModulationPanel::layoutLfoBlock (LfoSection& s, bool synced, bool smoothRandom)
{
    auto inner = s.card.getLocalBounds().reduced (12, 8);

    auto headerRow = inner.removeFromTop (34);
    s.header.setJustificationType (juce::Justification::centredLeft);
    s.header.setBounds (headerRow.removeFromLeft (70));
    // The dice is cut from the right before the toggles take their widths from the left, so a
    // narrow header squeezes the toggles and not the dice.
    s.dice.setBounds (headerRow.removeFromRight (36).reduced (1));
    headerRow.removeFromRight (8);

    // Only the first pair spells out its type; the list's element type is deduced from it, and the
    // braced entries convert to it.
    for (auto [toggle, width] : { std::pair<juce::Component*, int> (&s.syncButton, 58), { &s.playSyncButton, 84 },
                                  { &s.uniButton, 50 }, { &s.retrigButton, 68 } })
        toggle->setBounds (headerRow.removeFromLeft (width).reduced (2, 3));

    inner.removeFromTop (8);
    auto timingRow = inner.removeFromTop (30);
    s.captions[0].setJustificationType (juce::Justification::centredLeft);
    s.captions[0].setBounds (timingRow.removeFromLeft (52));
    const int v = timingRow.getWidth();
    // The shape box takes a little under half the row, up to 176 pixels. With v = 319 it gets 159
    // - 20 = 139; after the gap of 16 and the caption of 36, the division box gets the remaining
    // 128 of its 150.
    s.shapeBox.setBounds (timingRow.removeFromLeft (juce::jmax (juce::jmin (v / 2 - 20, 176), 0)).reduced (0, 1));

    if (synced)
        timingRow.removeFromLeft (16);

    placeRateControls (timingRow, synced, s.rateCaption(), "DIV", 36, s.divisionBox, 150);
    inner.removeFromTop (4);

    auto items = knobRowItems (synced, { &s.rateCaption(), &s.rateKnob },
                               { { &s.captions[2], &s.phaseKnob }, { &s.captions[3], &s.fadeKnob },
                                 { &s.captions[4], &s.offsetKnob } });

    // Appended last, so the columns before it keep their order. The row holds three knobs when
    // synced and four when free, plus this one.
    if (smoothRandom)
        items.emplace_back (&s.smoothCaption, &s.smoothKnob);

    layoutKnobRow (inner, items);
}

void ModulationPanel::layoutWanderSections()
{
    for (int i = 0; i < 4; ++i)
    {
        auto& s = wanderSections[static_cast<size_t> (i)];
        s.card.setBounds (gridCell (wanderPage, i));
        layoutWanderBlock (s, processor.isWanderSynced (i));
    }
}

void ModulationPanel::layoutWanderBlock (WanderSection& s, bool synced)
{
    auto inner = s.card.getLocalBounds().reduced (12, 8);

    auto headerRow = inner.removeFromTop (34);
    s.header.setJustificationType (juce::Justification::centredLeft);
    s.header.setBounds (headerRow.removeFromLeft (110));

    for (auto [toggle, width] : { std::pair<juce::Component*, int> (&s.syncButton, 58), { &s.uniButton, 50 },
                                  { &s.retrigButton, 68 } })
        toggle->setBounds (headerRow.removeFromLeft (width).reduced (2, 3));

    inner.removeFromTop (8);
    auto timingRow = inner.removeFromTop (30);

    // There is no shape box here, so the period controls start at the left edge. While free the
    // row stays empty but keeps its height, and the knobs below get the same area in both modes.
    placeRateControls (timingRow, synced, s.rateCaption(), "PERIOD", 64, s.periodBox, 160);
    inner.removeFromTop (4);

    const auto items = knobRowItems (synced, { &s.rateCaption(), &s.rateKnob },
                                     { { &s.captions[1], &s.feelKnob }, { &s.captions[2], &s.smoothKnob },
                                       { &s.captions[3], &s.rangeKnob }, { &s.captions[4], &s.offsetKnob } });
    layoutKnobRow (inner, items);
}

//==================================================================================================
void ModulationPanel::layoutSeqSections()
{
    auto area = seqPage.getLocalBounds().reduced (4);
    // Two blocks share the height with a 10-pixel gap between them; each container is then inset
    // by 4 more pixels.
    const int blockHeight = (area.getHeight() - 10) / 2;

    for (auto& s : seqSections)
    {
        s.container.setBounds (area.removeFromTop (blockHeight).reduced (4));
        area.removeFromTop (10);

        auto inner = s.container.getLocalBounds().reduced (7);
        auto row = inner.removeFromTop (38);
        // The widths taken from the left add up to 728, and the dice needs 44 more. In a row under
        // 772 pixels the dice, cut last, shrinks first.
        s.header.setBounds (row.removeFromLeft (62));
        s.stepRateCaption.setBounds (row.removeFromLeft (76));
        s.stepRateBox.setBounds (row.removeFromLeft (88).reduced (2));
        s.smoothCaption.setBounds (row.removeFromLeft (64));
        s.slewSlider.setBounds (row.removeFromLeft (200).reduced (2));
        s.bipolarButton.setBounds (row.removeFromLeft (72).reduced (2));
        s.noteRetrigButton.setBounds (row.removeFromLeft (88).reduced (2));
        s.syncPlayButton.setBounds (row.removeFromLeft (78).reduced (2));
        s.dice.setBounds (row.removeFromRight (44).reduced (2, 0));

        inner.removeFromTop (5);
        s.stepPainter.setBounds (inner);
    }
}

// Lanes sit at a fixed pitch of 30 to 46 pixels whatever the page height, so on a short page
// the lower ones run past its bottom edge.
void ModulationPanel::layoutMatrixRows()
{
    const auto area = matrixPage.getLocalBounds().reduced (4);
    // A height of 640 gives a pitch of 40. A height of 400 would give 25 and is raised to 30, so
    // sixteen lanes then need 480 pixels.
    const int pitch = juce::jlimit (30, 46, area.getHeight() / 16);

    for (int r = 0; r < 16; ++r)
    {
        auto& row = matrixRows[static_cast<size_t> (r)];
        // The lane is 2 pixels lower than the pitch, which leaves a thin gap before the next one.
        row.area.setBounds (5, 5 + r * pitch, juce::jmax (area.getWidth() - 2, 0), pitch - 2);

        auto lane = row.area.getLocalBounds();
        row.enabledToggle.setBounds (lane.removeFromLeft (82).reduced (4, 2));
        row.sourceBox.setBounds (lane.removeFromLeft (118).reduced (2, 3));
        // Copied after the box is placed, since paintOverChildren outlines this rectangle during a
        // drag. The box is a child of the area, so both use the same coordinates.
        row.area.sourceBoxBounds = row.sourceBox.getBounds();
        row.destinationBox.setBounds (lane.removeFromLeft (176).reduced (2, 3));
        row.depthSlider.setBounds (lane.reduced (4, 2));
    }
}

//==================================================================================================
// Per LFO "S" (synced) or "F", then "R" (Smooth Random) or "-"; per Wander "S" or "F".
juce::String ModulationPanel::readTimingSignature() const
{
    // Twelve characters in a fixed order: "S-S-FRS-SFSS" means that the third LFO runs free as
    // Smooth Random and the second Wander runs free.
    juce::String signature;

    for (int i = 0; i < 4; ++i)
        signature << (processor.isLfoSynced (i) ? "S" : "F") << (processor.getLfoWave (i) == 6 ? "R" : "-");

    for (int i = 0; i < 4; ++i)
        signature << (processor.isWanderSynced (i) ? "S" : "F");

    return signature;
}

// Called on each timer tick, so mode changes from automation or presets show up without a
// listener.
void ModulationPanel::updateTimingControlVisibility()
{
    for (int i = 0; i < 4; ++i)
    {
        auto& s = lfoSections[static_cast<size_t> (i)];
        const bool synced = processor.isLfoSynced (i);
        const bool smoothRandom = processor.getLfoWave (i) == 6;
        // The rate caption is not hidden here, because it serves both modes.
        s.rateKnob.setVisible (! synced);
        s.divisionBox.setVisible (synced);
        s.smoothCaption.setVisible (smoothRandom);
        s.smoothKnob.setVisible (smoothRandom);
    }

    for (int i = 0; i < 4; ++i)
    {
        auto& s = wanderSections[static_cast<size_t> (i)];
        const bool synced = processor.isWanderSynced (i);
        s.rateKnob.setVisible (! synced);
        s.periodBox.setVisible (synced);
    }

    const auto signature = readTimingSignature();

    // Most ticks end here. Visibility is set on each call, but moving the blocks is worth it only
    // when a mode has changed.
    if (signature == timingSignature)
        return;

    // Sequencers and matrix rows do not depend on these modes, so only the two affected pages are
    // laid out.
    timingSignature = signature;
    layoutLfoSections();
    layoutWanderSections();
}
