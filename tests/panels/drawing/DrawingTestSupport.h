/*
 * Makes drawing items through the object factory and turns what they save or write into strings
 * that tests can compare whole. The fixture must exist before an item is made, as it supplies the
 * library definitions, and it also captures the log. An item usually starts in made, which can
 * fill it from element text, and then goes to saved, ownAttributes or web; the text from saved can
 * be fed back into made for a round trip. The helpers use non-fatal checks, so a failure is
 * recorded and the test goes on.
 */
#pragma once
// The fixture of the drawing-item tests: the library definitions the factory
// gives the items, and helpers that make, load, save and write them.
#include "core/object/XBaseObject.h"
#include "core/util/XUtility.h"
#include "definitions/DefinitionTestSupport.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/drawing/XDrawingShapeComponents.h"
#include "panels/drawing/XDrawingWebBrowserComponent.h"
#include "records/XPropertyList.h"
#include "support/fakes/FakeModelObjects.h"
#include <gtest/gtest.h>
#include <memory>

namespace drawingtest
{
    using deftest::error;
    using deftest::LogCapture;

    class DrawingTest : public testing::Test
    {
    protected:
        // The body runs after both members are built, so anything logged while the definitions
        // were set up is dropped and a test starts with an empty log.
        DrawingTest() { log.clear(); }
        LogCapture log { 1 };
        morixtest::fakes::ScopedDefinitions definitions { std::vector<morixtest::fakes::ScopedDefinitions::Row> {
            { 112100, "Label", "Label" },           { 112101, "Image", "Image" },
            { 112102, "Rectangle", "Rectangle" },   { 112103, "Line", "Line" },
            { 112104, "Ellispe", "Ellipse" },       { 112105, "WebBrowser", "Web Browser" },
            { 112016, "PageButton", "Page Button" }, { 112022, "PageLogoutButton", "Page Logout" },
            { 112023, "PanelLogoutButton", "Panel Logout" }, { 70010, "SYSTEM_LABEL", "Label" },
            { 70011, "SYSTEM_RECTANGLE", "Rectangle" }, { 70015, "SYSTEM_IMAGE", "Image" },
            { 70016, "SYSTEM_LINE", "Line" },       { 70017, "SYSTEM_ELLIPSE", "Ellipse" } } };
    };

    // An item made by the factory under the id, filled from the element text.
    template <class Item>
    std::unique_ptr<Item> made (int objectId, const juce::String& element = {})
    {
        // Held by the base pointer first, so that an object of the wrong class is still deleted
        // when the cast fails and the function returns null.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, nullptr));
        auto* item = dynamic_cast<Item*> (object.get());
        EXPECT_NE (item, nullptr) << objectId;
        if (item == nullptr)
            return nullptr;
        // Ownership moves from the base pointer to the plain item pointer here, and to the typed
        // pointer at the return; nothing between the two may leave the function.
        object.release();
        // Without element text nothing is loaded and the item keeps its starting values. This
        // differs from passing "<COMPONENT/>", which is read and can switch off flags that are on
        // in a new item.
        if (element.isNotEmpty())
        {
            auto xml = XUtility::XreadXmlText (element, "test");
            EXPECT_NE (xml, nullptr) << element;
            if (xml != nullptr)
                EXPECT_TRUE (item->XloadXML (*xml)) << element;
        }
        return std::unique_ptr<Item> (item);
    }

    inline juce::String saved (XDrawingComponent& item)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (item.XsaveXML (out, true, 0, false));
        return out.toString();
    }

    // What the kind adds after the sizable component's attributes.
    inline juce::String ownAttributes (XDrawingComponent& item)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (item.XwriteXMLAttributes (out, 0, false));
        const auto all = out.toString();
        EXPECT_TRUE (all.contains (" TEXT_COLOR=\"")) << all;
        // Two cuts are needed: the first ends inside the colour's value, the second after its
        // closing quote. From TEXT_COLOR="white" IMAGE="a.png" the first leaves white"
        // IMAGE="a.png" and the second leaves the IMAGE part with its leading blank.
        return all.fromFirstOccurrenceOf (" TEXT_COLOR=\"", false, false).fromFirstOccurrenceOf ("\"", false, false);
    }

    struct WebOutput
    {
        juce::String script, html;
        int counter = 0;
        bool ok = false;
    };

    inline WebOutput web (XDrawingComponent& item, int counter = 0)
    {
        juce::MemoryOutputStream html, script;
        WebOutput result;
        result.counter = counter;
        // The counter goes in as the entry's index and the item moves it on, so the result holds
        // the next free index, for example 5 after starting at 4.
        result.ok = item.XgenerateWebFiles (&html, &script, nullptr, 0, result.counter);
        result.script = script.toString();
        result.html = html.toString();
        return result;
    }

    // The script entry of an item at 0,0 of the given size with default colours.
    inline juce::String entry (int n, const juce::String& typeLiteral, int id, int width, int height, const juce::String& own)
    {
        // An item at 0,0 is expected with y:30, not 0. typeLiteral must bring its own comma and
        // blank, and own has to end as the entry needs it, since just a line break and the closing
        // brace follow.
        return "G_objectList[" + juce::String (n) + "] =\n{\n" + typeLiteral + "objName:\"X_" + juce::String (id) + "\", \n"
             + "x:0, y:30, width:" + juce::String (width) + ", height:" + juce::String (height) + ",\n"
             + "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n" + own + "\n};\n";
    }
}
