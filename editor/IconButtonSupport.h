#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the icon buttons (DiceButton, SvgActionButton) and the matrix lane switch (RouteToggle)
// share.

// Loads an SVG icon and turns its two dark drawing colours (black and 0xff1c274c) into the
// accent magenta. When the data cannot be parsed the target stays empty.
void loadRecolouredIcon (std::unique_ptr<juce::Drawable>& target, const void* svgData, int size);

// A right press that a button handles itself bypasses the framework's press tracking, which
// would otherwise draw the button pressed (or a focused button under the pointer as pressed) for
// as long as the right button is held, and its drag and release are swallowed. The button's own
// flag remembers the press from the press to its release; the three calls below keep it.

// At a press: true when it is a right press and the button takes it (takesRightPress); the flag
// is set and the button is drawn released, and the caller runs its right-press action instead of
// the framework's handling. Any other press clears the flag and returns false.
bool beginRightPress (juce::Button&, const juce::MouseEvent&, bool& rightPressFlag, bool takesRightPress);

// At a drag: true when the framework may handle it, that is, no right press is involved.
bool isFrameworkDrag (const juce::MouseEvent&, bool rightPressFlag);

// At a release: true when it ends a right press or involves the right button; the flag is
// cleared and the button drawn released, and the caller swallows the release.
bool endRightPress (juce::Button&, const juce::MouseEvent&, bool& rightPressFlag);
