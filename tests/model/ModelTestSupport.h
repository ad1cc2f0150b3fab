#pragma once
#include "core/app/XDialogs.h"
#include "definitions/DefinitionTestSupport.h"
#include "model/XConnectivityComponent.h"
#include "model/XContainerInterface.h"
#include "model/XNamedComponent.h"
#include "support/fakes/FakeModelObjects.h"
#include <set>

namespace modeltest
{
    using deftest::error;
    using deftest::LogCapture;

    // The text is returned even when the routine reports failure, so a caller who cares must pass
    // ok.
    inline juce::String written (const std::function<bool (juce::OutputStream&)>& write, bool* ok = nullptr)
    {
        juce::MemoryOutputStream out;
        const bool result = write (out);
        if (ok != nullptr)
            *ok = result;
        return out.toString();
    }

    // Gives null for text that is not well-formed, so a test that dereferences the result needs
    // valid XML.
    inline std::unique_ptr<juce::XmlElement> element (const juce::String& text)
    {
        return juce::parseXML (text);
    }

    // A container as the component model sees it: a size, a case-blind name
    // registry, a sheet flag and children by display order.
    class TestContainer : public XNamedComponent, public XContainerInterface
    {
    public:
        // Keeps the loading flag as it was during the call, since it may have been lowered again
        // by the time a test looks.
        bool XloadContainerXML (const juce::XmlElement&) override { ++loads; loadingSeen = loading; return true; }
        XBaseObject* XgetChildByCompID (juce::uint16 id) override
        {
            for (auto* c : children)
                if (c->XgetComponentID() == id)
                    return c;
            return nullptr;
        }
        // Every name is free unless checkTagNames is set; then, as a project
        // container does, each connectable child is asked.
        bool XcheckLinkTagName (const juce::String& name, XIO* asking) override
        {
            if (! checkTagNames)
                return true;
            for (auto* c : children)
                if (auto* component = dynamic_cast<XConnectivityComponent*> (c))
                    if (! component->XcheckLinkTagName (name, asking))
                        return false;
            return true;
        }
        bool XsaveContainerXML (juce::OutputStream& out, bool, int, bool) override
        {
            return XUtility::XwriteStringToStream (out, "[children]");
        }
        bool XwriteContainerSizeAttributes (juce::OutputStream& out) override
        {
            return XUtility::XwriteStringToStream (out, " CONTAINER_WIDTH=\"" + juce::String (width) + "\" CONTAINER_HEIGHT=\""
                                                           + juce::String (height) + "\"");
        }
        void XreadContainerSizeAttributes (const juce::XmlElement& e) override
        {
            // A missing attribute reads as 0 and replaces the default size.
            width = e.getIntAttribute ("CONTAINER_WIDTH");
            height = e.getIntAttribute ("CONTAINER_HEIGHT");
        }
        void XsetLoading (bool flag) override { loading = flag; }
        bool XclaimChildName (const juce::String& name) override
        {
            if (! registry)
                return true;
            // Upper-casing makes "Amp" and "AMP" one name: the second insert finds it taken and
            // the claim fails.
            return names.insert (name.toUpperCase()).second;
        }
        bool XreleaseChildName (const juce::String& name) override
        {
            // erase returns how many names it removed, so releasing a name that was not claimed
            // gives 0 and fails.
            return ! registry || names.erase (name.toUpperCase()) == 1;
        }
        int XgetContainerWidth() const override { return width; }
        int XgetContainerHeight() const override { return height; }
        bool XisSheet() const override { return sheet; }
        XBaseObject* XgetChildByOrder (int& counter) override
        {
            // The counter moves on even when nothing is found, so a caller starting at 0 asks for
            // orders 0, 1, 2 and gets null at a gap.
            const int wanted = counter++;
            for (auto* c : children)
                if (c->XgetDisplayOrder() == wanted)
                    return c;
            return nullptr;
        }

        int width = 1000, height = 800;
        bool registry = true, sheet = false, loading = false, loadingSeen = false;
        bool checkTagNames = false;
        int loads = 0;
        std::set<juce::String> names;
        // Plain pointers that the container does not delete; whoever adds a child must also see to
        // its end.
        std::vector<XBaseObject*> children;
    };

    // Answers every message box with the given result and records the requests.
    class DialogScript
    {
    public:
        explicit DialogScript (int answer = 1)
        {
            // The responder holds a pointer to this object, which is why the destructor has to
            // take it out again.
            XDialogs::XsetResponder ([this, answer] (const XDialogs::Request& r) { requests.push_back (r); return answer; });
        }
        ~DialogScript() { XDialogs::XresetResponder(); }
        std::vector<XDialogs::Request> requests;
    };
}
