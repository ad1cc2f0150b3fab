#pragma once
// A connectivity component whose points (local audio points) come from a
// layout string instead of a definition, and the local-audio link counted.
#include "model/ModelTestSupport.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "model/XCompilableTypedIO.h"

namespace conntest
{
    using namespace modeltest;
    using morixtest::fakes::ScopedClassRegistration;

    inline const char* const inputTags[] = { "LA_IN" };
    inline const char* const outputTags[] = { "LA_OUT" };
    inline const char* const inOutTags[] = { "LA_INOUT" };

    // The real local-audio link, counted so that tests see which links were deleted.
    class AudioLink : public XLocalAudioLink
    {
    public:
        static inline int alive = 0;
        AudioLink() { ++alive; }
        ~AudioLink() override { --alive; }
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

    // The counted link, and the component under 70001 (and the system-component range).
    struct Registrations
    {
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
