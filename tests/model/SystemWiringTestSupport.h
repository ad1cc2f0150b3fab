#pragma once
// The network-view wiring in tests: equipment whose typed points the test
// places itself, inside a document that resolves cables by component id.
#include "model/ModelTestSupport.h"
#include "model/XConnectivityComponent.h"
#include "model/XSystemIOKinds.h"
#include "model/XSystemLinkKinds.h"
#include <memory>

namespace systest
{
    using namespace modeltest;

    // A point made by the factory under its object id, placed in the
    // component's input array (directions 0 and 2) or output array (1).
    inline XIO* addPoint (XConnectivityComponent& component, int objectId, int direction, const juce::String& label = {})
    {
        auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (objectId, &component));
        if (point == nullptr)
            return nullptr;
        point->XsetDirection (direction);
        point->XsetDefaultLabel (label);
        if (direction == XIO::XOUTPUT)
            component.XappendOutputPoint (point);
        else
            component.XappendInputPoint (point);
        point->XsetOwner (component.XgetOwner());
        return point;
    }

    // Equipment reading and writing the network-view point elements.
    class Equipment : public XConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();
            XsetTagTables (XSystemIO::XinputTags, XSystemIO::XoutputTags, XSystemIO::XinOutTags, XSystemIO::XNUM_TAG_KINDS);
        }
        // The test places the points.
        bool XreConstructIOPointsFromDefinition() override { return true; }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<EQUIPMENT") && XConnectivityComponent::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "\n</EQUIPMENT>");
        }
    };

    // A document holding the components; the components are deleted in
    // reverse order, after their cables were let go.
    struct Wiring
    {
        TestContainer document;
        std::vector<std::unique_ptr<XConnectivityComponent>> owned;

        ~Wiring()
        {
            for (auto& c : owned)
                c->XdisconnectAll();
            while (! owned.empty())
                owned.pop_back();
        }

        template <class T = Equipment>
        T* add (std::unique_ptr<T> component, int id, const juce::String& name)
        {
            auto* c = component.get();
            c->XobjectInitialize();
            c->XsetComponentID ((juce::uint16) id);
            c->XsetName (name);
            c->XsetParent (&document);
            c->XsetOwner (&document);
            document.children.push_back (c);
            owned.push_back (std::move (component));
            return c;
        }
        Equipment* equipment (int id, const juce::String& name = "Equipment")
        {
            return add (std::make_unique<Equipment>(), id, name);
        }
    };

    // Records the rows a property list is given.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override
        {
            rows.push_back ({ id, readOnly, value.toString() });
        }
        struct Row
        {
            int id;
            bool readOnly;
            juce::String value;
            bool operator== (const Row& o) const { return id == o.id && readOnly == o.readOnly && value == o.value; }
        };
        std::vector<Row> rows;
        // The rows from the first of the given id on.
        std::vector<Row> from (int id) const
        {
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].id == id)
                    return { rows.begin() + (long) i, rows.end() };
            return {};
        }
    };

    // Counts the change messages a broadcaster delivers.
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        // Delivers what is pending and answers how many arrived so far.
        int delivered()
        {
            broadcaster.dispatchPendingMessages();
            return count;
        }
        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };
}
