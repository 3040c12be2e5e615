#include "AboutPanel.h"

#include "BinaryData.h"
#include "DelayHistoryText.h"
#include "NoteChart.h"
#include "editor/JuceCompat.h"
#include "editor/OmbraLookAndFeel.h"

namespace
{
    const juce::Colour fieldBackground { 0xff090e18 };   // behind the table and the history text
    const juce::String cellHint { "Click any NOTE / Hz / ms cell to copy that value to the clipboard." };

    struct ColumnWidths
    {
        int id, width, minimum, maximum;
    };

    constexpr ColumnWidths columns[] {
        { NoteChart::noteColumn, 130, 80, 220 },
        { NoteChart::hertzColumn, 180, 100, 280 },
        { NoteChart::periodColumn, 210, 120, 320 },
    };
}

AboutPanel::AboutPanel (OmbraLookAndFeel& lookAndFeelToUse)
    : lookAndFeel (lookAndFeelToUse)
{
    for (auto* child : lookAndFeelChildren())
        child->setLookAndFeel (&lookAndFeel);

    setUpLabels();
    setUpButtons();
    setUpNoteTable();
    setUpHistoryText();

    for (auto* picture : { &firstPicture, &secondPicture, &thirdPicture })
        addChildComponent (*picture);

    setPage (0);
}

AboutPanel::~AboutPanel()
{
    for (auto* child : lookAndFeelChildren())
        child->setLookAndFeel (nullptr);
}

std::array<juce::Component*, 6> AboutPanel::lookAndFeelChildren()
{
    return { &noteTableButton, &historyButton, &closeButton, &copyTableButton, &noteTable, &historyText };
}

//==================================================================================================
// Construction steps

void AboutPanel::setUpLabels()
{
    titleLabel.setText ("Korvid - About / Reference", juce::dontSendNotification);
    styleLabel (titleLabel, 21.0f);
    titleLabel.setJustificationType (juce::Justification::centredLeft);

    hintLabel.setText (cellHint, juce::dontSendNotification);
    styleLabel (hintLabel, 13.5f);
    hintLabel.setJustificationType (juce::Justification::centredLeft);

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (hintLabel);
    addAndMakeVisible (footerLabel);
}

void AboutPanel::setUpButtons()
{
    noteTableButton.setClickingTogglesState (true);
    historyButton.setClickingTogglesState (true);

    noteTableButton.onClick = [this] { setPage (0); };
    historyButton.onClick = [this] { setPage (1); };
    closeButton.onClick = [this] { close(); };
    copyTableButton.onClick = [this] { copyTable(); };

    for (auto* button : { &noteTableButton, &historyButton, &closeButton, &copyTableButton })
        addAndMakeVisible (*button);
}

void AboutPanel::setUpNoteTable()
{
    noteTable.setModel (this);
    noteTable.setRowHeight (28);
    noteTable.setHeaderHeight (32);
    noteTable.setColour (juce::ListBox::backgroundColourId, fieldBackground);
    noteTable.setColour (juce::ListBox::outlineColourId, Palette::grey);
    noteTable.setOutlineThickness (1);

    auto& header = noteTable.getHeader();
    header.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour (0xff161a26));
    header.setColour (juce::TableHeaderComponent::textColourId, Palette::text);
    header.setColour (juce::TableHeaderComponent::outlineColourId, Palette::grey);

    for (const auto& column : columns)
        header.addColumn (NoteChart::columnHeader (column.id), column.id, column.width, column.minimum, column.maximum);

    addChildComponent (noteTable);
}

void AboutPanel::setUpHistoryText()
{
    historyText.setMultiLine (true, true);
    historyText.setReadOnly (true);
    historyText.setCaretVisible (false);
    historyText.setReturnKeyStartsNewLine (false);
    historyText.setPopupMenuEnabled (true);   // so the text can be selected and copied
    historyText.setScrollbarsShown (true);
    historyText.setColour (juce::TextEditor::backgroundColourId, fieldBackground);
    historyText.setColour (juce::TextEditor::textColourId, Palette::text);
    historyText.setColour (juce::TextEditor::outlineColourId, Palette::grey);

    // The font and colour apply to text added after them.
    historyText.setFont (juce::Font (FontOptions (15.0f)));
    historyText.setText (getDelayHistoryText(), false);

    addChildComponent (historyText);
}

void AboutPanel::loadPicturesOnce()
{
    if (picturesLoaded)
        return;

    picturesLoaded = true;

    // A picture that does not decode stays empty.
    firstPicture.setImage (juce::ImageFileFormat::loadFrom (BinaryData::DrumEcho_jpg, BinaryData::DrumEcho_jpgSize));
    secondPicture.setImage (juce::ImageFileFormat::loadFrom (BinaryData::TapeEcho_jpg, BinaryData::TapeEcho_jpgSize));
    thirdPicture.setImage (juce::ImageFileFormat::loadFrom (BinaryData::RackDelay_png, BinaryData::RackDelay_pngSize));
}

//==================================================================================================
// Pages, opening and the clipboard

void AboutPanel::setPage (int newPage)
{
    page = juce::jlimit (0, 1, newPage);
    const bool chart = page == 0;

    noteTableButton.setToggleState (chart, juce::dontSendNotification);
    historyButton.setToggleState (! chart, juce::dontSendNotification);

    for (juce::Component* chartControl : std::initializer_list<juce::Component*> { &noteTable, &copyTableButton, &hintLabel })
        chartControl->setVisible (chart);

    for (juce::Component* historyControl : std::initializer_list<juce::Component*> {
             &historyText, &firstPicture, &secondPicture, &thirdPicture })
        historyControl->setVisible (! chart);

    resized();
}

void AboutPanel::open()
{
    setVisible (true);
    toFront (true);
    noteTable.updateContent();
    repaint();
}

void AboutPanel::close()
{
    setVisible (false);
}

void AboutPanel::visibilityChanged()
{
    if (isVisible())
        loadPicturesOnce();
}

void AboutPanel::copyTable()
{
    juce::SystemClipboard::copyTextToClipboard (NoteChart::tableText());
    hintLabel.setText ("Copied complete Note / Hz / ms table.", juce::dontSendNotification);
}

void AboutPanel::cellClicked (int row, int columnId, const juce::MouseEvent&)
{
    const auto text = getCellText (row, columnId);

    if (text.isEmpty())
        return;

    juce::SystemClipboard::copyTextToClipboard (text);
    hintLabel.setText ("Copied: " + text, juce::dontSendNotification);
}

void AboutPanel::applyHelpTooltips (bool enabled)
{
    helpEnabled = enabled;

    const auto helpText = [enabled] (const char* text) { return enabled ? juce::String (text) : juce::String(); };

    noteTableButton.setTooltip (helpText ("NOTE / Hz / ms: equal-temperament conversion chart using A4 = 440 Hz. "
                                          "Click a cell to copy it."));
    historyButton.setTooltip (helpText ("DELAY HISTORY: background on delay technology plus the relationship "
                                        "between milliseconds, Hertz and musical pitch."));
    copyTableButton.setTooltip (helpText ("COPY TABLE: copies the complete Note / Hz / ms conversion chart to the "
                                          "system clipboard."));
    closeButton.setTooltip (helpText ("Close the Korvid About / Reference panel."));
}

//==================================================================================================
// Table model

int AboutPanel::getNumRows()
{
    return NoteChart::numRows;
}

juce::String AboutPanel::getCellText (int row, int columnId) const
{
    return NoteChart::cellText (row, columnId);
}

void AboutPanel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    if (selected)
        g.fillAll (Palette::purple.withAlpha ((juce::uint8) 128));
    else
        g.fillAll (juce::Colour (row % 2 == 1 ? 0xff0e1420 : 0xff0b111c));

    g.setColour (juce::Colour (0x59484c58));
    g.drawLine (0.0f, (float) height - 0.5f, (float) width, (float) height - 0.5f, 0.5f);
}

void AboutPanel::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    const bool noteColumn = columnId == NoteChart::noteColumn;

    g.setColour (noteColumn ? Palette::cyan.withAlpha ((juce::uint8) 242) : Palette::text);
    g.setFont (juce::Font (FontOptions (14.5f)));
    g.drawText (getCellText (row, columnId), 8, 0, width - 14, height,
                (noteColumn ? juce::Justification::centredLeft : juce::Justification::centredRight), true);

    g.setColour (juce::Colour (0x66484c58));
    g.drawLine ((float) width - 0.5f, 0.0f, (float) width - 0.5f, (float) height, 0.5f);
}

//==================================================================================================
// Painting and layout

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xd1000000));

    const auto panel = panelBounds.toFloat();
    juce::ColourGradient gradient (juce::Colour (0xff101928), panel.getTopLeft(),
                                   juce::Colour (0xff1c0a26), panel.getBottomRight(), false);
    gradient.addColour (0.48, juce::Colour (0xff0a121f));
    g.setGradientFill (gradient);
    g.fillRect (panelBounds);

    g.setColour (Palette::cyan.withAlpha ((juce::uint8) 178));
    g.drawRect (panel, 1.2f);
    g.setColour (Palette::magenta.withAlpha ((juce::uint8) 92));
    g.drawRect (panel.reduced (3.0f), 0.8f);
}

// A centred panel of at most 1040 x 760, clamped to the overlay so no control gets a negative size:
// the title with the close button, the tab row, the page's content, and the footer row.
void AboutPanel::resized()
{
    using juce::jmax, juce::jmin;

    const int pw = jmax (0, jmin (getWidth() - 80, 1040));
    const int ph = jmax (0, jmin (getHeight() - 70, 760));
    const int px = getWidth() / 2 - pw / 2, py = getHeight() / 2 - ph / 2;
    panelBounds = { px, py, pw, ph };

    const int iw = jmax (pw - 36, 0), ih = jmax (ph - 36, 0);

    const int headerHeight = jmin (ih, 42), closeSlot = jmin (iw, 42);
    closeButton.setBounds (px + 18 + iw - closeSlot + 2, py + 20, jmax (closeSlot - 4, 0), jmax (headerHeight - 4, 0));
    titleLabel.setBounds (px + 18, py + 18, iw - closeSlot, headerHeight);

    const int tabY = py + 20 + headerHeight, tabRow = jmin (ih - headerHeight, 40);
    const int tabHeight = jmax (tabRow - 4, 0);
    const int noteSlot = jmin (iw, 190), historySlot = jmin (iw - noteSlot, 190);
    const int copySlot = jmin (iw - noteSlot - historySlot, 150);
    noteTableButton.setBounds (px + 20, tabY, jmax (noteSlot - 4, 0), tabHeight);
    historyButton.setBounds (px + 20 + noteSlot, tabY, jmax (historySlot - 4, 0), tabHeight);
    copyTableButton.setBounds (page == 0 ? juce::Rectangle<int> (px + 20 + iw - copySlot, tabY, jmax (copySlot - 4, 0), tabHeight)
                                         : juce::Rectangle<int>());

    const int footerRow = jmin (ih - headerHeight - tabRow, 34), footerY = py + 18 + ih - footerRow;
    const int hintWidth = juce::jlimit (0, iw, iw - 230);
    hintLabel.setBounds (px + 18, footerY, hintWidth, footerRow);
    footerLabel.setBounds (px + 18 + hintWidth, footerY, iw - hintWidth, footerRow);

    const juce::Rectangle<int> content (px + 20, py + 25 + headerHeight + tabRow, jmax (iw - 4, 0),
                                        jmax (ih - headerHeight - tabRow - footerRow - 14, 0));

    if (page == 0)
        layoutNoteChartPage (content);
    else
        layoutHistoryPage (content);
}

// The table fills the content; its columns share the width, each within its own limits.
void AboutPanel::layoutNoteChartPage (juce::Rectangle<int> content)
{
    noteTable.setBounds (content);
    historyText.setBounds ({});

    const int t = noteTable.getWidth() - 20;
    auto& header = noteTable.getHeader();
    header.setColumnWidth (NoteChart::noteColumn, juce::jmax (t / 4, 110));
    header.setColumnWidth (NoteChart::hertzColumn, juce::jmax (3 * t / 8, 150));
    header.setColumnWidth (NoteChart::periodColumn,
                           juce::jmax (t - header.getColumnWidth (NoteChart::noteColumn)
                                         - header.getColumnWidth (NoteChart::hertzColumn), 180));
}

// Three pictures side by side, 8 px apart, over the history text.
void AboutPanel::layoutHistoryPage (juce::Rectangle<int> content)
{
    noteTable.setBounds ({});

    const int pictureHeight = juce::jmin (content.getHeight(), juce::jlimit (130, 190, content.getHeight() / 4));
    const int slot = juce::jmax (0, (content.getWidth() - 16) / 3);
    auto row = content.withHeight (pictureHeight);

    firstPicture.setBounds (row.removeFromLeft (slot));
    row.removeFromLeft (8);
    secondPicture.setBounds (row.removeFromLeft (slot));
    row.removeFromLeft (8);
    thirdPicture.setBounds (row);

    auto text = content.withTrimmedTop (pictureHeight);
    text.removeFromTop (8);
    historyText.setBounds (text);
}
