#pragma once
#include "KitFixture.h"
#include "core/constants/XNamedColours.h"
#include "core/util/XUtility.h"
#include "definitions/XDragableDefinition.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XTreeBranchItem.h"
#include "ui/kit/XTreeLeafItem.h"

// Tree tests: the kit fixture with the class-wide branch colours and the drag
// auto-repeat request put back afterwards, and a recorder of what items report.
class TreeFixture : public KitFixture
{
protected:
    void TearDown() override
    {
        for (int level = 0; level < XNUM_TREE_LEVELS; ++level)
            XsetTreeTextColour (level, juce::Colour (0xff000000));
        XTreeLeafItem::XsetDragAutoRepeatRequest ({});
        XsetDeviceMessageTextLanguage (0);
        KitFixture::TearDown();
    }

    // A draggable definition read from a small DEFINITION element.
    static std::unique_ptr<XDragableDefinition> definition (const juce::String& attributes)
    {
        auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"4100\" NAME=\"def\" " + attributes + "/>", "test");
        auto made = std::make_unique<XDragableDefinition>();
        EXPECT_NE (element, nullptr);
        EXPECT_EQ (made->XloadXML (element.get()), 4100);
        return made;
    }

    // What the items reported, one line per call, with the listener's name.
    struct Recorder : XTreeItemListener
    {
        Recorder (std::vector<juce::String>& log, juce::String listenerName) : calls (log), name (std::move (listenerName)) {}

        void XtreeLeafItemDoubleClickedHandler (XTreeLeafItem* item, int row, void* object) override
        {
            calls.push_back (name + " double " + item->XgetName() + " " + juce::String (row) + " " + objectName (object));
            if (removeFrom != nullptr)
                removeFrom->XremoveListener (this);
        }
        void XtreeLeafItemSelectedHandler (int row, void* object) override
        {
            calls.push_back (name + " selected " + juce::String (row) + " " + objectName (object));
            if (removeFrom != nullptr)
                removeFrom->XremoveListener (this);
        }
        void XtreeBranchItemDroppedHandler (int insertIndex, void* object) override
        {
            calls.push_back (name + " dropped " + juce::String (insertIndex) + " " + objectName (object));
        }

        // Objects of the tests are named texts.
        static juce::String objectName (void* object)
        {
            return object == nullptr ? juce::String ("null") : *static_cast<juce::String*> (object);
        }

        std::vector<juce::String>& calls;
        juce::String name;
        XTreeLeafItem* removeFrom = nullptr;
    };
};
