#pragma once
// Stand-ins for the typed audio point and link of the compile model (their
// element names and keys), and a connectivity component whose points come
// from a layout string instead of a definition.
#include "model/ModelTestSupport.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"

namespace conntest
{
    using namespace modeltest;
    using morixtest::fakes::ScopedClassRegistration;

    inline const char* const inputTags[] = { "LA_IN" };
    inline const char* const outputTags[] = { "LA_OUT" };
    inline const char* const inOutTags[] = { "LA_INOUT" };

    class AudioLink : public XLink
    {
    public:
        static inline int alive = 0;
        AudioLink() { ++alive; }
        ~AudioLink() override { --alive; }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "<LA_LNK") && XLink::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "</LA_LNK>");
        }
    };

    class AudioIO : public XIO
    {
    public:
        static inline bool failWrites = false;
        int XgetLinkObjectID() const override { return 290000; }
        const char* tag() const { return xdirection == XOUTPUT ? "LA_OUT" : xdirection == XINOUT ? "LA_INOUT" : "LA_IN"; }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            if (failWrites)
                return false;
            return XUtility::XwriteStringToStream (out, juce::String ("<") + tag()) && XIO::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, juce::String ("</") + tag() + ">");
        }
        bool XloadXML (const juce::XmlElement& element) override
        {
            if (! XIO::XloadXML (element))
                return false;
            for (auto* child : element.getChildWithTagNameIterator ("LA_LNK"))
            {
                auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (290000, this));
                if (link == nullptr || ! link->XloadXML (*child)
                    || ! (xdirection == XOUTPUT ? XaddOutputLink (link) : XaddInOutSourceLink (link)))
                {
                    delete link;
                    return false;
                }
            }
            return true;
        }
    };

    // Points from a layout: "I" input, "X" in-out, in the input array; then
    // `outputs` output points. Written as <FAKE_COMP ...>points</FAKE_COMP>.
    class Conn : public XConnectivityComponent
    {
    public:
        static inline juce::String layout = "II";
        static inline int outputs = 2;
        static inline int alive = 0;
        Conn() { ++alive; }
        ~Conn() override { --alive; }

        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();
            XsetTagTables (inputTags, outputTags, inOutTags, 1);
        }
        bool XreConstructIOPointsFromDefinition() override
        {
            xclearPoints();
            xnumInputs = xnumOutputs = 0;
            for (auto c : layout)
                XappendInputPoint (make (c == 'X' ? XIO::XINOUT : XIO::XINPUT));
            for (int i = 0; i < outputs; ++i)
                XappendOutputPoint (make (XIO::XOUTPUT));
            xoffsetsDone = true;
            return true;
        }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<FAKE_COMP") && XConnectivityComponent::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "</FAKE_COMP>");
        }
        XIO* make (int direction)
        {
            auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, this));
            point->XsetDirection (direction);
            return point;
        }
        XIO* in (int i) const { return XgetInputPoint (i); }
        XIO* out (int i) const { return XgetOutputPoint (i); }

        // Loop checks record the components asked; the one named here refuses.
        static inline std::vector<juce::String> loopVisits;
        static inline juce::String refuseLoop;
        bool XcheckLoop (XComponent*, int, int) override
        {
            loopVisits.push_back (XgetName());
            return XgetName() != refuseLoop;
        }
    };

    // The typed point and link, and the component under 70001 (and the system-component range).
    struct Registrations
    {
        ScopedClassRegistration points = ScopedClassRegistration::of<AudioIO> (XClassKey::XLocalAudioIO);
        ScopedClassRegistration links = ScopedClassRegistration::of<AudioLink> (XClassKey::XLocalAudioLink);
        ScopedClassRegistration components = ScopedClassRegistration::of<Conn> (XClassKey::XSystemComponent);
    };

    // A component with points, built under the parent and given an id.
    inline Conn* newConn (XBaseObject* parent, int id, const juce::String& name = "Name")
    {
        auto* c = dynamic_cast<Conn*> (XBaseObject::XcreateObject (70001, parent));
        c->XsetComponentID ((juce::uint16) id);
        c->XsetName (name);
        c->XreConstructIOPointsFromDefinition();
        return c;
    }
}
