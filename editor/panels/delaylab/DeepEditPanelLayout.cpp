#include "DeepEditPanel.h"

// The Delay Lab's layout: the tab row, the title strip and the display, with the current page's
// controls standing in a grid at the bottom of the display.
namespace
{
    constexpr int margin = 5, tabRowHeight = 32, tabGap = 5, titleStripHeight = 20;
    constexpr int displayInset = 7, controlsInset = 12;
    constexpr int rowPitch = 142, lowestRowLift = 10;

    void placeCaption (ControlCell& cell, int columnX, int columnWidth, int top)
    {
        cell.label->setBounds (columnX + 6, top, juce::jmax (columnWidth - 12, 0), 22);
    }

    // A cell in a column of the given left edge and width, on a row whose base line is `base`.
    void placeCell (ControlCell& cell, int columnX, int columnWidth, int base)
    {
        placeCaption (cell, columnX, columnWidth, base - 132);

        if (cell.knob() != nullptr)
        {
            const int size = juce::jmax (0, juce::jmin (columnWidth - 8, 110));
            cell.control->setBounds (columnX + (columnWidth - size) / 2, base - 110, size, 110);
        }
        else
        {
            const int width = juce::jmax (0, juce::jmin (columnWidth - 16, 190));
            cell.control->setBounds (columnX + (columnWidth - width) / 2, base - 106, width, 32);
        }
    }
}

void DeepEditPanel::resized()
{
    auto area = getLocalBounds().reduced (margin);
    layoutTabs (area.removeFromTop (juce::jmin (tabRowHeight, area.getHeight())));
    area.removeFromTop (titleStripHeight);

    delayDisplay.setBounds (area.reduced (displayInset));
    delayDisplay.toBack();

    if (currentPage != DeepEditPage::display)
        layoutPageControls (area.reduced (controlsInset));
}

void DeepEditPanel::layoutTabs (juce::Rectangle<int> row)
{
    const int count = pageButtons.size();

    if (count == 0)
        return;

    const int tabWidth = juce::jmax (0, (row.getWidth() - tabGap * (count - 1)) / count);

    for (auto* tab : pageButtons)
    {
        tab->setBounds (row.removeFromLeft (tabWidth));
        row.removeFromLeft (tabGap);
    }
}

std::vector<ControlCell*> DeepEditPanel::shownCells (const std::vector<std::unique_ptr<ControlCell>>& cells) const
{
    std::vector<ControlCell*> shown;

    for (const auto& cell : cells)
        if (cell->page == currentPage && cell->control->isVisible())
            shown.push_back (cell.get());

    return shown;
}

void DeepEditPanel::layoutPageControls (juce::Rectangle<int> area)
{
    const auto knobs = shownCells (knobCells);

    if (currentPage == DeepEditPage::fade)
    {
        layoutFadePage (area, knobs);
        return;
    }

    if (currentPage == DeepEditPage::gate)
    {
        layoutGatePage (area, knobs);
        return;
    }

    auto cells = shownCells (choiceCells);
    cells.insert (cells.end(), knobs.begin(), knobs.end());
    layoutGrid (area, cells);
}

// The knobs in one row, the delay-time-change buttons above them in a centred strip.
void DeepEditPanel::layoutFadePage (juce::Rectangle<int> area, const std::vector<ControlCell*>& knobs)
{
    const int bottom = area.getBottom();
    const int columnWidth = area.getWidth() / juce::jmax (static_cast<int> (knobs.size()), 1);

    for (size_t k = 0; k < knobs.size(); ++k)
        placeCell (*knobs[k], area.getX() + static_cast<int> (k) * columnWidth, columnWidth, bottom - lowestRowLift);

    const int stripWidth = juce::jmin (area.getWidth(), 360);
    int left = area.getX() + (area.getWidth() - stripWidth) / 2;
    int remaining = stripWidth;

    for (auto* button : timeChangeButtons)
    {
        const int share = juce::jmin (remaining, stripWidth / 3);
        button->setBounds (left + 2, bottom - 185, juce::jmax (share - 4, 0), 32);
        left += share;
        remaining -= share;
    }
}

// MODE with GATE ON below it in the first column, then REPEATS or TIME, HOLD and RELEASE.
void DeepEditPanel::layoutGatePage (juce::Rectangle<int> area, const std::vector<ControlCell*>& knobs)
{
    const int x = area.getX(), bottom = area.getBottom();
    const int columnWidth = area.getWidth() / 4;

    const int width = juce::jmin (columnWidth - 16, 190);
    const int boxX = x + (columnWidth - width) / 2;
    placeCaption (*gateModeCell, x, columnWidth, bottom - 142);
    gateModeCell->control->setBounds (boxX, bottom - 116, juce::jmax (width, 0), 32);
    gateOnButton.setBounds (boxX, bottom - 72, juce::jmax (width, 0), 32);

    for (size_t k = 0; k < knobs.size() && k < 3; ++k)
        placeCell (*knobs[k], x + static_cast<int> (k + 1) * columnWidth, columnWidth, bottom - lowestRowLift);
}

// Up to four columns, as few rows as that allows; the last row is the lowest and fills from the left.
void DeepEditPanel::layoutGrid (juce::Rectangle<int> area, const std::vector<ControlCell*>& cells)
{
    const int count = static_cast<int> (cells.size());

    if (count == 0)
        return;

    const int rowsWanted = (count + 3) / 4;
    const int columns = juce::jmin (4, rowsWanted < 2 ? count : (count + rowsWanted - 1) / rowsWanted);
    const int rows = (count + columns - 1) / columns;
    const int columnWidth = area.getWidth() / columns;
    const int lowestBase = area.getBottom() - lowestRowLift;

    for (int k = 0; k < count; ++k)
    {
        const int row = k / columns;
        placeCell (*cells[static_cast<size_t> (k)], area.getX() + (k % columns) * columnWidth, columnWidth,
                   lowestBase - (rows - 1 - row) * rowPitch);
    }
}
