#include "OpaqueSurface.h"

#include <cmath>

void OpaqueSurface::paint (juce::Graphics& g, juce::Component& owner, const Drawing& drawOwnSurface)
{
    // An owner made see-through for a while shows its own drawing alone, over whatever the
    // window paints behind it.
    if (! owner.isOpaque())
    {
        drawOwnSurface (g);
        return;
    }

    const float scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    // At a fractional scale the picture would not sit on whole physical pixels and would be
    // resampled: the surface is drawn afresh there.
    if (scale != std::floor (scale) || alwaysDrawAfresh)
    {
        paintWhatLiesBehind (owner, g);
        drawOwnSurface (g);
        return;
    }

    const auto now = placementOf (owner, scale);

    if (! picture.isValid() || ! (placement == now))
    {
        // Drawn aside and kept only when done: drawing what lies behind may invalidate this one.
        juce::Image fresh (juce::Image::RGB, juce::jmax (1, juce::roundToInt (static_cast<float> (owner.getWidth()) * scale)),
                           juce::jmax (1, juce::roundToInt (static_cast<float> (owner.getHeight()) * scale)), true);
        {
            juce::Graphics pictureGraphics (fresh);
            pictureGraphics.addTransform (juce::AffineTransform::scale (scale));
            paintWhatLiesBehind (owner, pictureGraphics);
            drawOwnSurface (pictureGraphics);
        }

        picture = fresh;
        placement = now;
    }

    // Only the part under the repaint: the renderer clips the area of the image it draws to the
    // dirty region line by line, which for the whole picture costs more than the copy.
    const auto part = (g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer().getIntersection (picture.getBounds());

    if (! part.isEmpty())
        g.drawImageTransformed (picture.getClippedImage (part),
                                juce::AffineTransform::translation (part.toFloat().getPosition()).scaled (1.0f / scale));
}

OpaqueSurface::Placement OpaqueSurface::placementOf (juce::Component& owner, float scale)
{
    auto* window = owner.getTopLevelComponent();
    return { window->getLocalArea (&owner, owner.getLocalBounds()), window->getLocalBounds(), scale };
}

// An opaque component paints every pixel of its own, so nothing beyond it shows. Beyond a
// transformed one the places would no longer match; what lies there does not show either when
// that one paints all its pixels, as the editor does.
void paintWhatLiesBehind (juce::Component& c, juce::Graphics& g)
{
    juce::Array<juce::Component*> behind;

    for (auto* p = c.getParentComponent(); p != nullptr; p = p->getParentComponent())
    {
        behind.insert (0, p);

        if (p->isOpaque() || p->isTransformed())
            break;
    }

    for (auto* p : behind)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (c.getLocalPoint (p, juce::Point<int>()));
        p->paint (g);
    }
}
