/*
 * Checks where the preset browser places its panel and controls and which colours it paints, for
 * loading and for saving. The layout test walks a table of overlay sizes and compares exact
 * rectangles, while the painting tests render the whole editor and sample pixels against expected
 * colours, blended by over() where a layer is translucent. Both suite names are aliases of one
 * fixture, which supplies the editor, its browser and the temporary preset folder.
 */
#include "PresetBrowserTestSupport.h"

#include <iostream>

using namespace EditorTesting;

namespace
{
    using PresetBrowserLayout = PresetBrowserFixture;
    using PresetBrowserPainting = PresetBrowserFixture;

    using Box = juce::Rectangle<int>;

    // One overlay size and the bounds expected in it, in the browser's own coordinates. With load
    // set, field is the preset list; otherwise it is the name editor, and refresh is an empty
    // rectangle because that button has no place when saving.
    struct LayoutCase
    {
        const char* name;
        bool load;
        int width, height;
        Box panel, title, hint, status, field, action, cancel, refresh;
    };

    // Writes a rendering where a person can look at it and says where.
    void keepRendering (const juce::Image& image, const juce::String& name)
    {
        saveSnapshot (image, name);
        std::cout << "rendering: "
                  << juce::File::getCurrentWorkingDirectory().getChildFile ("editor-snapshots/" + name + ".png")
                                                            .getFullPathName() << std::endl;
    }

    // A colour drawn at the given alpha over an opaque one.
    juce::Colour over (juce::Colour background, juce::Colour drawn)
    {
        // The receiver is the lower layer: black at alpha 0xbd (189 of 255) keeps about 26% of
        // what lies below it.
        return background.overlaidWith (drawn);
    }

    // The highest channel value of the pixels in an area: how bright the brightest text is.
    int brightestChannelIn (const juce::Image& image, Box area)
    {
        int brightest = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // A pixel counts by its weakest channel, so only near-white text scores high: the
                // magenta 0xef3eff counts as 62 although its blue is 255, while white counts as
                // 255.
                brightest = juce::jmax (brightest, (int) juce::jmin (c.getRed(), c.getGreen(), c.getBlue()));
            }

        return brightest;
    }
}

TEST_F (PresetBrowserLayout, PanelAndControlsSitWhereTheyBelongInBothModesAndClampOnSmallOverlays)
{
    // The panel is centred: at 1540 by 1000 its left edge is (1540 - 720) / 2 = 410. At 500 by 400
    // it shrinks to leave 20 pixels on each side, but the save panel keeps its height of 230,
    // which still fits. When loading, the list gives up all the lost height: 426 - 176 = 250, the
    // same as 610 - 360.
    const LayoutCase cases[] = {
        { "load, default editor size", true, 1540, 1000,
          { 410, 195, 720, 610 }, { 432, 213, 676, 30 }, { 432, 243, 676, 38 }, { 432, 719, 676, 30 },
          { 432, 289, 676, 426 }, { 906, 752, 99, 32 }, { 1011, 752, 94, 32 }, { 435, 752, 99, 32 } },
        { "save, default editor size", false, 1540, 1000,
          { 410, 385, 720, 230 }, { 432, 403, 676, 30 }, { 432, 433, 676, 38 }, { 432, 529, 676, 30 },
          { 432, 475, 676, 38 }, { 906, 562, 99, 32 }, { 1011, 562, 94, 32 }, {} },
        { "load, overlay below the minimum panel", true, 500, 400,
          { 20, 20, 460, 360 }, { 42, 38, 416, 30 }, { 42, 68, 416, 38 }, { 42, 294, 416, 30 },
          { 42, 114, 416, 176 }, { 256, 327, 99, 32 }, { 361, 327, 94, 32 }, { 45, 327, 99, 32 } },
        { "save, overlay below the minimum panel", false, 500, 400,
          { 20, 85, 460, 230 }, { 42, 103, 416, 30 }, { 42, 133, 416, 38 }, { 42, 229, 416, 30 },
          { 42, 175, 416, 38 }, { 256, 262, 99, 32 }, { 361, 262, 94, 32 }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // An overlay as large as the editor is opened through the editor's own calls, which must
        // also stretch the browser over it; other sizes are set on the browser itself before it
        // opens.
        if (c.width == editor->getWidth() && c.height == editor->getHeight())
        {
            c.load ? editor->openPresetBrowserForLoad() : editor->openPresetBrowserForSave();
            EXPECT_EQ (browser.getBounds(), editor->getLocalBounds());
        }
        else
        {
            browser.setBounds (0, 0, c.width, c.height);
            c.load ? browser.openForLoad (userFolder()) : browser.openForSave (userFolder());
        }

        EXPECT_EQ (browser.panelBounds, c.panel);
        EXPECT_EQ (browser.titleLabel.getBounds(), c.title);
        EXPECT_EQ (browser.hintLabel.getBounds(), c.hint);
        EXPECT_EQ (browser.statusLabel.getBounds(), c.status);
        EXPECT_EQ (c.load ? browser.presetList.getBounds() : browser.nameEditor.getBounds(), c.field);
        EXPECT_EQ (browser.actionButton.getBounds(), c.action);
        EXPECT_EQ (browser.cancelButton.getBounds(), c.cancel);
        EXPECT_EQ (browser.refreshButton.getBounds(), c.refresh);
        browser.close();
    }
}

TEST_F (PresetBrowserPainting, LoadModeDimsTheEditorAndShowsTheListWithItsSelectedAndStripedRows)
{
    // Taken before the browser opens, as the undimmed reference. The click below also auditions a
    // preset, so the points compared must lie where the changed delay shows nothing.
    const auto behind = render (*editor);

    const auto preset = stateWithDelay (900.0f);
    for (auto* name : { "Alpha", "Bravo", "Charlie" })
        writePreset (juce::String (name) + ".korvid", preset);

    editor->openPresetBrowserForLoad();
    clickRow (0);
    const auto image = render (*editor);
    keepRendering (image, "preset-browser-load");

    const auto panel = browser.panelBounds;
    const auto list = browser.presetList.getBounds();

    // Outside the panel the editor shows through, dimmed to about a quarter.
    for (auto point : { juce::Point<int> (100, 500), juce::Point<int> (770, 100), juce::Point<int> (1400, 900) })
        EXPECT_TRUE (pixelIs (image, point.x, point.y, over (behind.getPixelAt (point.x, point.y),
                                                               juce::Colour (0xbd000000)), 2));

    // The panel's fill in its margin, and its outline along the top edge.
    EXPECT_TRUE (pixelIs (image, panel.getX() + 10, panel.getCentreY(), juce::Colour (0xff12141d)));
    EXPECT_TRUE (pixelIs (image, panel.getCentreX(), panel.getY(), over (juce::Colour (0xff12141d),
                                                                          juce::Colour (0xe0ef3eff)), 12));

    // Right of the names: the selected row's highlight, then an odd row's stripe, then plain list.
    const juce::Colour listBackground (0xff0c0e14);
    // getRowPosition counts from the list's top left corner, so adding the list's top turns a
    // row's centre into image coordinates; the browser starts at the editor's origin.
    const auto rowY = [&] (int row) { return list.getY() + browser.presetList.getRowPosition (row, true).getCentreY(); };
    const int x = list.getRight() - 20;
    EXPECT_TRUE (pixelIs (image, x, rowY (0), over (listBackground, juce::Colour (0x38ef3eff)), 2));
    // At alpha 6 of 255 the white stripe lifts red only from 12 to about 18.
    EXPECT_TRUE (pixelIs (image, x, rowY (1), over (listBackground, juce::Colour (0x06ffffff)), 2));
    EXPECT_TRUE (pixelIs (image, x, rowY (2), listBackground, 1));

    // The selected name is drawn in white, the others in the dimmer text colour.
    const auto nameArea = [&] (int row) { return Box (list.getX() + 12, rowY (row) - 8, 80, 16); };
    EXPECT_GE (brightestChannelIn (image, nameArea (0)), 245);
    EXPECT_LT (brightestChannelIn (image, nameArea (1)), 200);
    // Without this lower bound an undrawn name would pass, as the bare striped row scores only
    // about 18.
    EXPECT_GT (brightestChannelIn (image, nameArea (1)), 120);
}

TEST_F (PresetBrowserPainting, SaveModeShowsTheFocusedNameFieldInTheShortPanel)
{
    editor->openPresetBrowserForSave();
    const auto image = render (*editor);
    // Kept before the focus check, which ends the test when it fails, so the picture exists either
    // way.
    keepRendering (image, "preset-browser-save");

    const auto panel = browser.panelBounds;
    const auto field = browser.nameEditor.getBounds();
    EXPECT_EQ (panel.getHeight(), 230);
    EXPECT_TRUE (pixelIs (image, panel.getX() + 10, panel.getCentreY(), juce::Colour (0xff12141d)));
    EXPECT_TRUE (pixelIs (image, field.getRight() - 20, field.getCentreY(), juce::Colour (0xff0c0e14)));

    // The focused field's outline is the full magenta.
    ASSERT_TRUE (browser.nameEditor.hasKeyboardFocus (false));
    EXPECT_TRUE (pixelIs (image, field.getCentreX(), field.getY(), juce::Colour (0xffef3eff), 2));
}
