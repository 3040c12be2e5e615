#include "AboutPanel.h"

AboutPanel::AboutPanel (OmbraLookAndFeel& lookAndFeelToUse)
    : lookAndFeel (lookAndFeelToUse)
{
}

void AboutPanel::setPage (int newPage)
{
    page = juce::jlimit (0, 1, newPage);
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

void AboutPanel::applyHelpTooltips (bool enabled)
{
    helpEnabled = enabled;
}

void AboutPanel::mouseUp (const juce::MouseEvent&)
{
    close();
}
