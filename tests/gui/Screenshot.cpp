/*
 * Renders components into images and writes them as PNG files into the folder given by
 * BREVALON_SCREENSHOT_FOLDER. saveScreenshot flattens the render over an opaque backdrop, while
 * saveAtBothScales saves transparent renders at 1× and 2×. Every file goes through writePng, which
 * writes to a hidden partial file and renames it when done.
 */
#include "Screenshot.h"

namespace brevalon::test
{

juce::Image renderComponent (juce::Component& component, float scale)
{
    // Passing true includes the children, and scale multiplies the pixel size: a 406-wide
    // component at 2.0 renders 812 wide.
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::File saveScreenshot (juce::Component& component, const juce::String& name, juce::Colour backdrop)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (backdrop);
        g.drawImageAt (renderComponent (component), 0, 0);
    }

    return saveImage (image, name);
}

void saveAtBothScales (juce::Component& component, const juce::String& name)
{
    for (const int percent : { 100, 200 })
        saveImage (renderComponent (component, (float)percent / 100.0f), name + "-" + juce::String (percent));
}

juce::File saveImage (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File (BREVALON_SCREENSHOT_FOLDER).getChildFile (name + ".png");
    // The result of writePng is ignored, so the file is returned even when the write failed.
    writePng (image, file);
    return file;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return false;
    // For "shot.png" the partial file is ".shot.png.partial" in the same folder, and any old one
    // is deleted before writing.
    const auto partial = file.getSiblingFile ("." + file.getFileName() + ".partial");
    partial.deleteFile();
    {
        juce::FileOutputStream stream (partial);
        if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
        {
            partial.deleteFile();
            return false;
        }
    }
    // Runs only after the stream's scope has closed and flushed the file.
    return partial.moveFileTo (file);
}

} // namespace brevalon::test
