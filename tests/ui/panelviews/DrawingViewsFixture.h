#pragma once
// Drawing items of a control panel made as a file makes them (the factory,
// then the COMPONENT element's attributes), and their views on the test canvas.
#include "PanelViewsFixture.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/drawing/XDrawingShapeComponents.h"
#include "panels/drawing/XDrawingWebBrowserComponent.h"

namespace panelviewtest
{
    // The object ids of the panel's drawing items.
    constexpr int kRectangleId = 112102;
    constexpr int kLineId = 112103;
    constexpr int kEllipseId = 112104;
    constexpr int kLabelId = 112100;
    constexpr int kImageId = 112101;
    constexpr int kPageButtonId = 112016;
    constexpr int kPageLogoutId = 112022;
    constexpr int kPanelLogoutId = 112023;
    constexpr int kWebId = 112105;

    // A drawing item at (x, y) of the size, with the attributes of its element.
    template <class Model>
    std::unique_ptr<Model> drawingItem (int objectId, const juce::String& attributes, int width, int height, int x = 40,
                                        int y = 30)
    {
        std::unique_ptr<Model> model (dynamic_cast<Model*> (XBaseObject::XcreateObject (objectId, nullptr)));
        EXPECT_NE (model, nullptr) << objectId;
        if (model == nullptr)
            return model;
        auto element = controltest::parse ("<COMPONENT X=\"" + juce::String (x) + "\" Y=\"" + juce::String (y)
                                           + "\" WIDTH=\"" + juce::String (width) + "\" HEIGHT=\"" + juce::String (height)
                                           + "\" " + attributes + "/>");
        EXPECT_NE (element, nullptr) << attributes;
        if (element != nullptr)
            EXPECT_TRUE (model->XloadXML (*element)) << attributes;
        return model;
    }

    inline bool isRed (juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 90 && c.getBlue() < 90; }
    inline bool isDark (juce::Colour c) { return c.getRed() < 60 && c.getGreen() < 60 && c.getBlue() < 60; }

    // A small picture as PNG bytes: the left half red, the right half blue.
    inline juce::MemoryBlock twoColourPng (int width = 8, int height = 4)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, width / 2, height);
        g.setColour (juce::Colours::blue);
        g.fillRect (width / 2, 0, width - width / 2, height);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }
}
