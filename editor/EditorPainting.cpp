/*
 * Paints the editor window in two layers. Header, logo and page body are rendered into an image at
 * physical pixel resolution, which is reused until the size, scale, page or display centre
 * changes. The main page's captions are drawn afresh on top, because they depend on which knobs
 * are visible. Inside the background the order of the steps matters, as translucent layers build
 * on what lies below.
 */
#include "KorvidAudioProcessorEditor.h"

#include "EditorMetrics.h"
#include "JuceCompat.h"

namespace
{
    constexpr int bodyTop = 76;
    constexpr int hiddenBackgroundRows = 118;   // the chevron picture's top rows are never shown
    const juce::Colour captionColour { 0xe6dad8e4 };

    using EditorMetrics::nearest;
    using EditorMetrics::blockWidthFor;
    using EditorMetrics::logoWidthFor;

    // The banner's crop fills the logo area; the columns after it continue to the right and fade
    // into the header colour.
    void drawLogo (juce::Graphics& g, const juce::Image& logo, int logoWidth)
    {
        // For a 1024 x 430 banner and a logo width of 245 the crop starts at column 20, row 60 and
        // is 249 rows high. Its width is 249 * 245 / 82 = 744 columns, so both directions scale
        // alike.
        const int iw = logo.getWidth(), ih = logo.getHeight();
        const int sx = nearest (iw * 0.01953125);
        const int sy = nearest (ih * 0.13953488372093023);
        const int sh = juce::jlimit (1, juce::jmax (1, ih - sy), nearest (ih * 0.5790697674418605));
        const int sw = juce::jlimit (1, juce::jmax (1, iw - sx), nearest (sh * static_cast<double> (logoWidth) / 82.0));

        g.drawImage (logo, 0, -7, logoWidth, 82, sx, sy, sw, sh);

        // A floating-point scale: in integers it would be 0 and the division below would fail.
        const double k = static_cast<double> (logoWidth) / sw;
        // In the same example 1024 - 744 - 20 = 260 columns remain, which k = 0.329 turns into 86
        // pixels.
        const int rest = juce::jmax (0, iw - sw - sx);
        const int w2 = juce::jmin (nearest (rest * k), 245);

        // This also keeps a zero k, as a window under 5 pixels wide gives, out of the division
        // below.
        if (w2 <= 0)
            return;

        // Scaling 86 pixels back gives 261 source columns, one more than remain; the minimum stops
        // the read at the banner's edge.
        g.drawImage (logo, logoWidth, -7, w2, 82, sx + sw, sy, juce::jmin (nearest (w2 / k), rest), sh);

        // Both colours share their RGB values, so only the alpha changes: for w2 = 86 the fade
        // runs from 43 to 86 pixels past the logo.
        const int m = juce::jmin (w2 / 2, 62);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00050913), static_cast<float> (logoWidth + m), 0.0f,
                                                 juce::Colour (0xff050913), static_cast<float> (logoWidth + w2), 0.0f,
                                                 false));
        g.fillRect (logoWidth + m, 0, juce::jmax (0, w2 - m), 82);
    }

    void fillDiagonal (juce::Graphics& g, int width, int bodyHeight, juce::Colour from, juce::Colour to)
    {
        g.setGradientFill (juce::ColourGradient (from, 0.0f, static_cast<float> (bodyTop), to,
                                                 static_cast<float> (width), static_cast<float> (bodyTop + bodyHeight),
                                                 false));
        g.fillRect (0, bodyTop, width, bodyHeight);
    }

    // The chevron picture, mapped so that its columns 277 .. 277 + 1493 fall between the two
    // knob blocks' centres, at half opacity.
    void drawChevronPicture (juce::Graphics& g, const juce::Image& picture, int width, int bodyHeight, int block)
    {
        const int iw = picture.getWidth(), ih = picture.getHeight();
        const float halfBlock = static_cast<float> (block) / 2.0f;
        // Either block's centre lies block / 2 + 6 from its window edge. At width 1000 the block
        // is 245, the span 743 and f 2.009 source columns per pixel; a wide enough picture then
        // gives srcW 2009 and srcX 19. The floor of 1 keeps a narrow window from yielding a zero
        // or negative span.
        const float span = juce::jmax (1.0f, (static_cast<float> (width) - 6.0f) - halfBlock - (halfBlock + 6.0f));
        const double f = 1493.0 / span;
        // A picture narrower than the wanted range is used whole, since srcX is then limited to 0.
        const int srcW = juce::jlimit (1, juce::jmax (1, iw), nearest (width * f));
        const int srcX = juce::jlimit (0, juce::jmax (0, iw - srcW), nearest (277.0 - (halfBlock + 6.0) * f));
        const int srcH = juce::jmax (1, ih - hiddenBackgroundRows);

        juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (0.5f);
        g.drawImage (picture, 0, bodyTop, width, bodyHeight, srcX, hiddenBackgroundRows, srcW, srcH);
    }

    // Faint cyan over the upper half of the main page and magenta over the lower half, crossing
    // in a 70 px band around the delay display's centre.
    void drawChannelTints (juce::Graphics& g, int width, int bodyHeight, int centreY)
    {
        // The caller guarantees a centreY below bodyTop, so the cyan gradient is longer than 35
        // pixels and its divisor positive.
        const auto e = static_cast<float> (centreY);
        const auto top = static_cast<float> (bodyTop);
        const auto bottom = static_cast<float> (bodyTop + bodyHeight);

        juce::ColourGradient cyanTint (juce::Colour (0x162896e6), 0.0f, top, juce::Colour (0x002896e6), 0.0f, e + 35.0f, false);
        // With centreY 300 the middle stop is 189 / 259 = 0.73, which is row 265. The clamp
        // catches a centre less than 35 pixels below bodyTop, where the quotient is negative.
        cyanTint.addColour (juce::jlimit (0.0, 1.0, static_cast<double> ((e - 35.0f - top) / (e + 35.0f - top))),
                            juce::Colour (0x0f2896e6));
        g.setGradientFill (cyanTint);
        g.fillRect (0, bodyTop, width, centreY + 35 - bodyTop);

        juce::ColourGradient magentaTint (juce::Colour (0x00eb4696), 0.0f, e - 35.0f, juce::Colour (0x16eb4696), 0.0f, bottom, false);
        magentaTint.addColour (juce::jlimit (0.0, 1.0, static_cast<double> (70.0f / (bottom - e + 35.0f))),
                               juce::Colour (0x0feb4696));
        g.setGradientFill (magentaTint);
        g.fillRect (0, centreY - 35, width, juce::jmax (0, bodyTop + bodyHeight - (centreY - 35)));
    }

    void drawCaption (juce::Graphics& g, const juce::String& text, const juce::Component& knob)
    {
        if (knob.isVisible())
            g.drawText (text, knob.getX(), knob.getY() - 17, knob.getWidth(), 15, juce::Justification::centred, true);
    }
}

void KorvidAudioProcessorEditor::paint (juce::Graphics& g)
{
    const float scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    // Halves go to the even neighbour: at scale 1.5 a width of 1001 gives 1502 and 1003 gives
    // 1504. The minimum of 1 keeps the image valid for an empty window.
    const int cacheWidth = juce::jmax (1, nearest (getWidth() * static_cast<double> (scale)));
    const int cacheHeight = juce::jmax (1, nearest (getHeight() * static_cast<double> (scale)));

    // Whatever changes what renderBackground draws has to be compared here, or the old picture
    // stays on screen.
    const bool stale = ! backgroundCache.isValid()
                    || backgroundCache.getWidth() != cacheWidth || backgroundCache.getHeight() != cacheHeight
                    || backgroundCachePage != modulationPageVisible
                    || backgroundCacheScale != scale
                    || backgroundCacheCentreY != displayCentreY;

    if (stale)
    {
        backgroundCacheCentreY = displayCentreY;
        // The image may start uncleared because renderBackground first fills all of it.
        backgroundCache = juce::Image (juce::Image::RGB, cacheWidth, cacheHeight, false);
        {
            juce::Graphics cacheGraphics (backgroundCache);
            cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
            renderBackground (cacheGraphics);
        }
        backgroundCachePage = modulationPageVisible;
        backgroundCacheScale = scale;
    }

    if (! g.getClipBounds().isEmpty())
        g.drawImageTransformed (backgroundCache, juce::AffineTransform::scale (1.0f / scale));

    if (! modulationPageVisible)
        paintMainPageCaptions (g);
}

void KorvidAudioProcessorEditor::paintMainPageCaptions (juce::Graphics& g)
{
    const int block = blockWidthFor (getWidth());
    const int w = getWidth();

    g.setColour (captionColour);
    g.setFont (juce::Font (FontOptions (18.0f, juce::Font::bold)));
    const int titleY = juce::jmax (feedbackLKnob.getY() - 78, 100);
    const int titleWidth = block / 2;

    // At width 1000 the block is 245 and the four titles start at 6, 128, 749 and 871, each 122
    // wide.
    g.drawText ("TIMING", 6, titleY, titleWidth, 20, juce::Justification::centred, true);
    g.drawText ("FEEDBACK", block / 2 + 6, titleY, titleWidth, 20, juce::Justification::centred, true);
    g.drawText ("TONE", w - 6 - block, titleY, titleWidth, 20, juce::Justification::centred, true);
    g.drawText ("DRY/WET", w - 6 - block + block / 2, titleY, titleWidth, 20, juce::Justification::centred, true);

    const bool syncShown = timingModeBox.getSelectedItemIndex() == 1;
    g.setFont (juce::Font (FontOptions (14.5f, juce::Font::bold)));
    // The two knobs differ in type; the cast gives both branches a common one.
    drawCaption (g, "LEFT", syncShown ? static_cast<juce::Component&> (syncDivLKnob) : delayLKnob);
    drawCaption (g, "LEFT", feedbackLKnob);
    drawCaption (g, "RIGHT", syncShown ? static_cast<juce::Component&> (syncDivRKnob) : delayRKnob);
    drawCaption (g, "RIGHT", feedbackRKnob);
    drawCaption (g, "LEFT", toneLKnob);
    drawCaption (g, "LEFT", mixLKnob);
    drawCaption (g, "RIGHT", toneRKnob);
    drawCaption (g, "RIGHT", mixRKnob);
}

void KorvidAudioProcessorEditor::renderBackground (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int bodyHeight = juce::jmax (0, h - bodyTop);

    g.fillAll (Palette::deepBackground);

    if (logoImage.isValid())
        drawLogo (g, logoImage, logoWidthFor (w));

    if (w > 0)
    {
        // Drawn after the logo, whose fade reaches down to row 81 and would cover the line.
        g.setColour (juce::Colour (0xff30323a));
        g.fillRect (0, 75, w, 1);
    }

    if (modulationPageVisible || ! backgroundImage.isValid())
    {
        // These colours are opaque, unlike the main page's below, which let the chevron picture
        // show through.
        fillDiagonal (g, w, bodyHeight, juce::Colour (0xff231c3e), juce::Colour (0xff050a14));
        return;
    }

    drawChevronPicture (g, backgroundImage, w, bodyHeight, blockWidthFor (w));
    fillDiagonal (g, w, bodyHeight, juce::Colour (0xb8231c3e), juce::Colour (0xd6050a14));

    if (displayCentreY > bodyTop)
        drawChannelTints (g, w, bodyHeight, displayCentreY);
}
