/*
 * Tests the About panel, a note chart and a history page laid over the plugin editor. Checks of
 * cell text, page limits and very small sizes build a bare AboutPanel, while those of clicks,
 * layout and pixels run in a real editor through the fixture and open the panel with a right click
 * before they use its controls. Copied values are followed through the system clipboard and the
 * hint label, both read straight after the click because the next copy overwrites them. The
 * painting tests sample at positions that follow from the layout test's rectangles, so a moved
 * control affects both.
 */
#include "MainPageTestSupport.h"

#include "BinaryData.h"

#include <iostream>

using namespace EditorTesting;

namespace
{
    using Column = std::pair<int, const char*>;
    constexpr int noteColumn = 1, hertzColumn = 2, periodColumn = 3;

    // The About panel opened the way a user opens it: a right click on the header logo.
    struct AboutPanelFixture : public MainPageFixture
    {
        // Bound while the fixture is being constructed, so the base class must already have made
        // the editor by then, and usable only as long as that editor lives.
        AboutPanel& about = editor->aboutPanel;

        // A failed ASSERT returns from this helper only, not from the calling test, which is also
        // why the helper has to return void.
        void openByLogo()
        {
            click (editor->logoHitArea, rightButton);
            ASSERT_TRUE (about.isVisible());
        }

        // A left click in the middle of one cell of the chart, scrolled into view first.
        void clickCell (int row, int columnId)
        {
            // Scrolling comes first because the cell's position depends on it: row 107 lies 107 *
            // 28 = 2996 pixels down a table 594 high.
            about.noteTable.scrollToEnsureRowIsOnscreen (row);
            const auto cell = about.noteTable.getCellPosition (columnId, row, true);
            ASSERT_FALSE (cell.isEmpty());
            // The cell is given relative to the table's top left, while pointOn is handed an
            // offset from the table's centre. At 1000 x 594 that centre is (500, 297), so a cell
            // centred on (110, 46) gives (-390, -251).
            const auto at = pointOn (about.noteTable, cell.getCentre() - about.noteTable.getLocalBounds().getCentre());
            mouse.pause();
            mouse.click (at, leftButton);
        }
    };

    juce::String clipboardText()
    {
        return juce::SystemClipboard::getTextFromClipboard();
    }

    void saveAndPrintSnapshot (const juce::Image& image, const juce::String& name)
    {
        std::cout << "Rendered: " << saveSnapshot (image, name).getFullPathName() << std::endl;
    }

    juce::Image decodedResource (const void* data, int size)
    {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
}

//==================================================================================================
// The chart

TEST (AboutPanelNoteChart, RowsGiveNoteFrequencyAndPeriodWithMoreDecimalsForSmallValues)
{
    // Handed to the panel, so it is declared first and destroyed last.
    OmbraLookAndFeel lookAndFeel;
    AboutPanel panel (lookAndFeel);

    // Rows count semitones from C0, octave * 12 + step: A4 is 4 * 12 + 9 = 57. The period is 1000
    // / Hz, so 440 Hz gives 2.2727 ms. Frequencies get four decimals below 100 Hz and three above;
    // periods get three above 10 ms and four below.
    struct Row { int row; const char* note; const char* hertz; const char* period; };
    const Row rows[] {
        { 0, "C0", "16.3516 Hz", "61.156 ms" },
        { 31, "G2", "97.9989 Hz", "10.204 ms" },      // the last row below 100 Hz and above 10 ms
        { 32, "G#2", "103.826 Hz", "9.6315 ms" },     // the first above 100 Hz and below 10 ms
        { 57, "A4", "440.000 Hz", "2.2727 ms" },      // trailing zeros kept
        { 107, "B8", "7902.133 Hz", "0.1265 ms" },
        { -5, "C0", "16.3516 Hz", "61.156 ms" },      // rows outside the chart read as its ends
        { 500, "B8", "7902.133 Hz", "0.1265 ms" },
    };

    EXPECT_EQ (panel.getNumRows(), 108);

    for (const auto& r : rows)
    {
        EXPECT_EQ (panel.getCellText (r.row, noteColumn), r.note) << "row " << r.row;
        EXPECT_EQ (panel.getCellText (r.row, hertzColumn), r.hertz) << "row " << r.row;
        EXPECT_EQ (panel.getCellText (r.row, periodColumn), r.period) << "row " << r.row;
        // An id without a column reads as empty text, whatever the row.
        EXPECT_EQ (panel.getCellText (r.row, 4), "") << "row " << r.row;
    }

    // Every octave runs C to B and the octave number steps at each C.
    EXPECT_EQ (panel.getCellText (11, noteColumn), "B0");
    EXPECT_EQ (panel.getCellText (12, noteColumn), "C1");
    EXPECT_EQ (panel.getCellText (49, noteColumn), "C#4");

    const auto& header = panel.noteTable.getHeader();
    EXPECT_EQ (header.getNumColumns (true), 3);

    for (const auto& [id, name] : { Column { noteColumn, "NOTE" }, Column { hertzColumn, "Hz" },
                                    Column { periodColumn, "ms (one period)" } })
        EXPECT_EQ (header.getColumnName (id), name);
}

TEST_F (AboutPanelFixture, ClickingACellCopiesItsTextAndSaysSo)
{
    openByLogo();
    EXPECT_EQ (about.hintLabel.getText(), "Click any NOTE / Hz / ms cell to copy that value to the clipboard.");

    // The three clicks use a different column each and rows from the middle, top and bottom, so a
    // mixed-up column id or a scrolling error shows. The unit is copied with the number.
    clickCell (57, hertzColumn);
    EXPECT_EQ (clipboardText(), "440.000 Hz");
    EXPECT_EQ (about.hintLabel.getText(), "Copied: 440.000 Hz");

    clickCell (0, noteColumn);
    EXPECT_EQ (clipboardText(), "C0");
    EXPECT_EQ (about.hintLabel.getText(), "Copied: C0");

    clickCell (107, periodColumn);
    EXPECT_EQ (clipboardText(), "0.1265 ms");
    EXPECT_EQ (about.hintLabel.getText(), "Copied: 0.1265 ms");
}

TEST_F (AboutPanelFixture, CopyTableGivesTheHeaderAndOneTabSeparatedLinePerNote)
{
    openByLogo();
    click (about.copyTableButton);

    const auto text = clipboardText();
    EXPECT_EQ (about.hintLabel.getText(), "Copied complete Note / Hz / ms table.");
    ASSERT_TRUE (text.endsWithChar ('\n'));

    juce::StringArray lines;
    // The last line feed is dropped first, as addTokens would otherwise add an empty entry after
    // it. That leaves the header and 108 notes, with row n on line n + 1.
    lines.addTokens (text.dropLastCharacters (1), "\n", {});
    ASSERT_EQ (lines.size(), 109);
    EXPECT_EQ (text.retainCharacters ("\n").length(), 109);   // every line, the last included, ends in a line feed
    EXPECT_EQ (lines[0], "NOTE\tHz\tms (one period)");
    EXPECT_EQ (lines[58], "A4\t440.000 Hz\t2.2727 ms");

    for (int row = 0; row < 108; ++row)
        EXPECT_EQ (lines[row + 1], about.getCellText (row, noteColumn) + "\t" + about.getCellText (row, hertzColumn)
                                       + "\t" + about.getCellText (row, periodColumn)) << "row " << row;
}

//==================================================================================================
// Pages

TEST_F (AboutPanelFixture, TabsSwitchPagesAndThePageAndHintSurviveClosing)
{
    openByLogo();
    EXPECT_EQ (about.page, 0);
    EXPECT_TRUE (about.noteTableButton.getToggleState());
    EXPECT_FALSE (about.historyButton.getToggleState());
    clickCell (57, noteColumn);

    click (about.historyButton);
    EXPECT_EQ (about.page, 1);
    EXPECT_FALSE (about.noteTableButton.getToggleState());
    EXPECT_TRUE (about.historyButton.getToggleState());

    // The element type is spelled out because these pointers are to different classes, from which
    // a braced list can't deduce one type.
    for (auto* chartOnly : std::initializer_list<juce::Component*> { &about.noteTable, &about.copyTableButton, &about.hintLabel })
        EXPECT_FALSE (chartOnly->isVisible());

    for (auto* historyOnly : std::initializer_list<juce::Component*> { &about.historyText, &about.firstPicture,
                                                                       &about.secondPicture, &about.thirdPicture })
        EXPECT_TRUE (historyOnly->isVisible());

    EXPECT_TRUE (about.footerLabel.isVisible());
    // The hidden chart controls also have empty bounds, so going back to the chart has to lay them
    // out again, not just show them.
    EXPECT_TRUE (about.copyTableButton.getBounds().isEmpty());
    EXPECT_TRUE (about.noteTable.getBounds().isEmpty());

    // Clicking the tab that is already on keeps its page.
    click (about.historyButton);
    EXPECT_EQ (about.page, 1);
    EXPECT_TRUE (about.historyButton.getToggleState());

    click (about.closeButton);
    EXPECT_FALSE (about.isVisible());

    openByLogo();
    EXPECT_EQ (about.page, 1);
    EXPECT_TRUE (about.historyText.isVisible());
    // Left by the click on row 57 before the switch of pages; neither the tabs nor closing may
    // reset it.
    EXPECT_EQ (about.hintLabel.getText(), "Copied: A4");

    click (about.noteTableButton);
    EXPECT_EQ (about.page, 0);
    EXPECT_TRUE (about.noteTable.isVisible());
    EXPECT_TRUE (about.hintLabel.isVisible());
    EXPECT_TRUE (about.footerLabel.isVisible());
    EXPECT_FALSE (about.historyText.isVisible());
    EXPECT_FALSE (about.firstPicture.isVisible());
}

TEST (AboutPanelPages, PageNumbersOutsideTheTwoPagesAreLimited)
{
    OmbraLookAndFeel lookAndFeel;
    AboutPanel panel (lookAndFeel);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.page, 0);

    // Limited, not ignored: 7 becomes the last page, 1, and -2 the first, 0. Being on page 1 in
    // between makes an ignored -2 show.
    panel.setPage (7);
    EXPECT_EQ (panel.page, 1);
    panel.setPage (-2);
    EXPECT_EQ (panel.page, 0);
}

//==================================================================================================
// Pictures

TEST_F (AboutPanelFixture, PicturesAreDecodedOnTheFirstOpeningInTheirOrder)
{
    // Has to run before openByLogo: the panel already exists, but its pictures stay null until it
    // is shown.
    for (auto* picture : { &about.firstPicture, &about.secondPicture, &about.thirdPicture })
        EXPECT_FALSE (picture->getImage().isValid()) << "decoded before the panel was opened";

    openByLogo();

    struct Expected { juce::ImageComponent* picture; juce::Image image; };
    const Expected expected[] {
        { &about.firstPicture, decodedResource (BinaryData::DrumEcho_jpg, BinaryData::DrumEcho_jpgSize) },
        { &about.secondPicture, decodedResource (BinaryData::TapeEcho_jpg, BinaryData::TapeEcho_jpgSize) },
        { &about.thirdPicture, decodedResource (BinaryData::RackDelay_png, BinaryData::RackDelay_pngSize) },
    };

    for (const auto& e : expected)
    {
        const auto shown = e.picture->getImage();
        // Checked before the pixels because getPixelAt outside an image returns a transparent
        // colour, so two null images would match at every point.
        ASSERT_EQ (shown.getWidth(), 1264);
        ASSERT_EQ (shown.getHeight(), 848);

        for (const auto& point : { juce::Point<int> (632, 424), juce::Point<int> (200, 300), juce::Point<int> (1000, 600) })
            EXPECT_EQ (shown.getPixelAt (point.x, point.y), e.image.getPixelAt (point.x, point.y));
    }

    // Three different drawings, not one picture three times.
    EXPECT_NE (expected[0].image.getPixelAt (414, 416), expected[1].image.getPixelAt (414, 416));
    EXPECT_NE (expected[1].image.getPixelAt (414, 416), expected[2].image.getPixelAt (414, 416));
}

//==================================================================================================
// Layout and painting

TEST_F (AboutPanelFixture, LayoutAtTheDefaultEditorSize)
{
    openByLogo();
    ASSERT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 1540, 1000));

    using R = juce::Rectangle<int>;
    // The panel is 1040 x 760 and centred: (1540 - 1040) / 2 = 250 and (1000 - 760) / 2 = 120. The
    // table and the buttons keep within x 270 to 1270, 20 pixels in from each side.
    EXPECT_EQ (about.panelBounds, R (250, 120, 1040, 760));
    EXPECT_EQ (about.closeButton.getBounds(), R (1232, 140, 38, 38));
    EXPECT_EQ (about.titleLabel.getBounds(), R (268, 138, 962, 42));
    EXPECT_EQ (about.noteTableButton.getBounds(), R (270, 182, 186, 36));
    EXPECT_EQ (about.historyButton.getBounds(), R (460, 182, 186, 36));
    EXPECT_EQ (about.copyTableButton.getBounds(), R (1124, 182, 146, 36));
    EXPECT_EQ (about.hintLabel.getBounds(), R (268, 828, 774, 34));
    EXPECT_EQ (about.footerLabel.getBounds(), R (1042, 828, 230, 34));
    EXPECT_EQ (about.noteTable.getBounds(), R (270, 227, 1000, 594));

    // Each column takes its share of the width and stops at its own maximum.
    const auto& header = about.noteTable.getHeader();
    // The widths add up to 820, so 180 of the table's 1000 pixels stay free.
    EXPECT_EQ (header.getColumnWidth (noteColumn), 220);
    EXPECT_EQ (header.getColumnWidth (hertzColumn), 280);
    EXPECT_EQ (header.getColumnWidth (periodColumn), 320);
    EXPECT_EQ (about.noteTable.getRowHeight(), 28);
    EXPECT_EQ (about.noteTable.getHeaderHeight(), 32);

    about.setPage (1);
    // Three slots of 328 and two gaps of 8 fill the 1000 pixels. The text starts at 227 + 148 + 8
    // = 383 and ends at 821, the same bottom edge as the table's.
    EXPECT_EQ (about.firstPicture.getBounds(), R (270, 227, 328, 148));
    EXPECT_EQ (about.secondPicture.getBounds(), R (606, 227, 328, 148));
    EXPECT_EQ (about.thirdPicture.getBounds(), R (942, 227, 328, 148));
    EXPECT_EQ (about.historyText.getBounds(), R (270, 383, 1000, 438));
    EXPECT_EQ (about.footerLabel.getBounds(), R (1042, 828, 230, 34));

    // The window's minimum size: the panel shrinks with the window, the columns' floors hold.
    editor->setSize (1300, 960);
    // Still 1040 x 760, only moved: (1300 - 1040) / 2 = 130 and (960 - 760) / 2 = 100.
    EXPECT_EQ (about.panelBounds, R (130, 100, 1040, 760));
    // The resize came while the history page was on and the table's bounds were empty, so setPage
    // itself must lay the chart out for the new size.
    about.setPage (0);
    EXPECT_EQ (about.noteTable.getBounds(), R (150, 207, 1000, 594));
}

TEST (AboutPanelLayout, AnOverlayTooSmallForThePanelGivesEveryControlAnEmptySize)
{
    OmbraLookAndFeel lookAndFeel;
    AboutPanel panel (lookAndFeel);

    for (const auto& size : { juce::Point<int> (100, 80), juce::Point<int> (20, 10), juce::Point<int> (0, 0) })
    {
        for (int page : { 0, 1 })
        {
            panel.setSize (size.x, size.y);
            panel.setPage (page);
            EXPECT_GE (panel.panelBounds.getWidth(), 0);
            EXPECT_GE (panel.panelBounds.getHeight(), 0);

            // Going through the children covers controls added later too. A rectangle counts as
            // empty when either its width or its height is zero.
            for (auto* child : panel.getChildren())
                EXPECT_TRUE (child->getBounds().isEmpty())
                    << size.toString() << " page " << page << ": " << child->getBounds().toString();
        }
    }
}

TEST_F (AboutPanelFixture, RendersTheDimmedOverlayThePanelFrameAndTheChart)
{
    // Taken before the panel opens, as the dimming is checked against the same pixels uncovered.
    const auto before = render (*editor);
    openByLogo();
    const auto image = render (*editor);
    saveAndPrintSnapshot (image, "about-note-chart-1540x1000");

    // Outside the panel the window shows through, dimmed to about a fifth of its brightness.
    for (const auto& point : { juce::Point<int> (100, 500), juce::Point<int> (770, 950), juce::Point<int> (1450, 60) })
    {
        const auto under = before.getPixelAt (point.x, point.y), over = image.getPixelAt (point.x, point.y);
        // Black at 209 of 255 leaves 46 / 255, about 0.18, of what is below: a channel of 200
        // becomes 36. The tolerance of 3 takes up rounding.
        const auto expected = juce::Colours::black.interpolatedWith (under, 46.0f / 255.0f);
        EXPECT_TRUE (pixelIs (image, point.x, point.y, expected, 3)) << "under it: " << under.toDisplayString (true)
                                                                     << ", now " << over.toDisplayString (true);
    }

    // The panel: a dark gradient framed in cyan, with a magenta line just inside.
    EXPECT_GT (image.getPixelAt (250, 500).getBlue(), 150);
    EXPECT_GT (image.getPixelAt (250, 500).getGreen(), 120);
    // x 250 is the panel's left edge, 253 three pixels inside it; magenta is told by red well
    // above green.
    EXPECT_GT (image.getPixelAt (253, 500).getRed(), image.getPixelAt (253, 500).getGreen() + 20);

    // Rows alternate between two dark colours; the first row lies just under the header.
    EXPECT_TRUE (pixelIs (image, 470, 259 + 14, juce::Colour (0xff0b111c), 1));
    // The table starts at 227 and its header is 32 high, so row 0 begins at 259, and 14 is half a
    // row. x 470 is 200 into the 220-wide note column, clear of the name at its left.
    EXPECT_TRUE (pixelIs (image, 470, 259 + 28 + 14, juce::Colour (0xff0e1420), 1));
    EXPECT_TRUE (pixelIs (image, 270, 227 + 300, Palette::grey, 1));   // the table's outline

    // The note names are cyan at the left of their column, the numbers light at the right of theirs.
    const auto countIn = [&image] (juce::Rectangle<int> area, auto&& predicate)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += predicate (image.getPixelAt (x, y)) ? 1 : 0;

        return n;
    };
    // The red limits, below 90 and above 180, keep the two tests apart: no pixel counts as both,
    // and blended edge pixels may count as neither.
    const auto cyanish = [] (juce::Colour c) { return c.getBlue() > 180 && c.getGreen() > 150 && c.getRed() < 90; };
    const auto light = [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() > 180 && c.getBlue() > 180; };

    EXPECT_GT (countIn ({ 278, 262, 60, 22 }, cyanish), 10);                  // "C0"
    EXPECT_EQ (countIn ({ 278, 262, 60, 22 }, light), 0);
    // The Hz column spans x 490 to 770. Light pixels from 670 to 760 and none from 500 to 600 show
    // the right alignment.
    EXPECT_GT (countIn ({ 270 + 220 + 180, 262, 90, 22 }, light), 10);        // "16.3516 Hz", right-aligned
    EXPECT_EQ (countIn ({ 270 + 220 + 10, 262, 100, 22 }, light), 0);
}

TEST_F (AboutPanelFixture, RendersTheHistoryPageWithItsPicturesAndText)
{
    openByLogo();
    click (about.historyButton);
    const auto image = render (*editor);
    saveAndPrintSnapshot (image, "about-delay-history-1540x1000");

    // Each picture is drawn centred in its slot: the slot's centre shows the picture's centre.
    for (auto* picture : { &about.firstPicture, &about.secondPicture, &about.thirdPicture })
    {
        const auto centre = picture->getBounds().getCentre();
        // (632, 424) is the middle of a 1264 x 848 picture. The tolerance of 24 leaves room for
        // smoothing when the picture is reduced to its slot.
        EXPECT_TRUE (pixelIs (image, centre.x, centre.y, picture->getImage().getPixelAt (632, 424), 24));
    }

    // The essay's light text on its dark field.
    int lightPixels = 0;

    // This area lies inside the history text, and the pictures end at y 375, so they can't add to
    // the count. Asking for 500 of its 79,200 pixels shows that text is drawn without fixing the
    // exact glyphs.
    for (int y = 390; y < 500; ++y)
        for (int x = 280; x < 1000; ++x)
            lightPixels += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;

    EXPECT_GT (lightPixels, 500);
}

//==================================================================================================
// The history text

TEST (AboutPanelHistory, TheEssayIsReadOnlyInSixHeadedSectionsAndNamesTheProduct)
{
    OmbraLookAndFeel lookAndFeel;
    AboutPanel panel (lookAndFeel);
    const auto& text = panel.historyText;

    EXPECT_TRUE (text.isReadOnly());
    EXPECT_TRUE (text.isMultiLine());
    EXPECT_FALSE (text.isCaretVisible());
    EXPECT_FALSE (text.getReturnKeyStartsNewLine());
    EXPECT_TRUE (text.isPopupMenuEnabled());

    juce::StringArray headings;

    // fromTokens splits at single characters, so each blank line is first turned into one. The
    // first line of a section is its heading; a blank line inside a section would therefore show
    // up as an extra heading and fail the comparison.
    for (const auto& section : juce::StringArray::fromTokens (text.getText().replace ("\n\n", "\r"), "\r", {}))
        headings.add (section.upToFirstOccurrenceOf ("\n", false, false));

    EXPECT_EQ (headings, juce::StringArray ({ "A SHORT HISTORY OF DELAY EFFECTS", "THE MAGNETIC-DRUM ECHO",
                                              "THE MULTI-HEAD TAPE ECHO", "THE RACK-MOUNT DIGITAL DELAY",
                                              "TIME, FREQUENCY AND MUSICAL NOTE", "DELAY-TIME CHANGE BEHAVIOUR" }));

    for (const auto& heading : headings)
        EXPECT_EQ (heading, heading.toUpperCase());

    const auto essay = text.getText();
    int mentions = 0;

    for (int at = essay.indexOf ("Korvid"); at >= 0; at = essay.indexOf (at + 1, "Korvid"))
        ++mentions;

    // An exact count, so an edit of the essay that adds or drops the name has to change it here.
    EXPECT_EQ (mentions, 4);
    EXPECT_TRUE (essay.contains ("\n    Hz = 1000 / ms\n    ms = 1000 / Hz\n"));
}
