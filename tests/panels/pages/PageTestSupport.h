/*
 * Makes page objects through the object factory, loads XML text into them and reads back their
 * attributes, full XML and present property rows. Loading and saving go through the page's own
 * methods, so a test can compare text with text. The checks inside the helpers are EXPECTs, so a
 * failure is noted and the test goes on.
 */
#pragma once
// Helpers of the panel page tests: pages made by the factory, their own
// attributes, and the log.
#include "core/object/XBaseObject.h"
#include "panels/ControlTestSupport.h"
#include "panels/XControlPanelContainer.h"
#include "records/XPropertyList.h"
#include <memory>

namespace pagetest
{
    using controltest::error;
    using controltest::LogCapture;
    using controltest::parse;

    template <class Page = XControlPanelContainer>
    std::unique_ptr<Page> made (int objectId, XBaseObject* parent = nullptr)
    {
        // The guard keeps ownership until the cast has succeeded, so an object of another class is
        // deleted and not leaked.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, parent));
        auto* page = dynamic_cast<Page*> (object.get());
        EXPECT_NE (page, nullptr) << objectId;
        if (page == nullptr)
            return nullptr;
        object.release();
        return std::unique_ptr<Page> (page);
    }

    inline juce::String attributesOf (XControlPanelContainer& page)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (page.XwriteXMLAttributes (out, 0, false));
        return out.toString();
    }

    // What the page adds after the named container's attributes.
    inline juce::String ownAttributes (XControlPanelContainer& page)
    {
        // Writes the base class's part alone and cuts it off the full text. That works because the
        // base part comes first, which is checked before the cut.
        juce::MemoryOutputStream base;
        EXPECT_TRUE (page.XUndoableContainer::XwriteXMLAttributes (base, 0, false));
        const auto all = attributesOf (page);
        EXPECT_TRUE (all.startsWith (base.toString()));
        return all.substring (base.toString().length());
    }

    inline juce::String saved (XControlPanelContainer& page)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (page.XsaveXML (out, true, 0, false));
        return out.toString();
    }

    // Loads an element's text into the page.
    inline bool load (XControlPanelContainer& page, const juce::String& text)
    {
        auto element = parse (text);
        EXPECT_NE (element, nullptr) << text;
        return element != nullptr && page.XloadXML (*element);
    }

    // Keeps the order of the ids asked for, not that of the list.
    inline std::vector<int> presentRows (const XPropertyList& list, std::initializer_list<int> ids)
    {
        std::vector<int> rows;
        for (int id : ids)
            if (list.XisPresent (id))
                rows.push_back (id);
        return rows;
    }
}
