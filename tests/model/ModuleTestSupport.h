#pragma once
// Stand-ins for the 21 typed point classes (object ids 280000 + point type),
// a module connectivity component under the network-view component key, and
// a definition fixture for both.
#include "model/ModelTestSupport.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "model/XModuleConnectivityComponent.h"
#include <map>

namespace moduletest
{
    using namespace modeltest;
    using morixtest::fakes::ScopedClassRegistration;
    using morixtest::fakes::ScopedDefinitions;

    // A point of the type its object id names; a network audio point (type 2)
    // keeps the channel index it is given.
    class TypedPoint : public XIO
    {
    public:
        static inline int alive = 0;
        TypedPoint() { ++alive; }
        ~TypedPoint() override { --alive; }
        void XobjectInitialize() override
        {
            XIO::XobjectInitialize();
            xpointType = XgetObjectID() - 280000;
        }
        bool XsetDanteIndex (int index) override
        {
            if (xpointType != 2)
                return false;
            danteIndex = index;
            return true;
        }
        int danteIndex = -1;
    };

    inline const XClassKey pointKeys[21] = {
        XClassKey::XLocalAudioIO, XClassKey::XLocalLogicIO, XClassKey::XSystemNetworkAudioIO, XClassKey::XSystemNetworkLogicIO,
        XClassKey::XSystemAudioIO, XClassKey::XSystemLogicIO, XClassKey::XLocalControlIO, XClassKey::XSystemNetworkControlIO,
        XClassKey::XSystemControlIO, XClassKey::XSystemEthernetIO, XClassKey::XSystemRS232IO, XClassKey::XSystemRS485IO,
        XClassKey::XSystemPotIO, XClassKey::XSystemDanteConnectionDetailIO, XClassKey::XDSPPhysicalAudioIO,
        XClassKey::XDSPPhysicalLogicIO, XClassKey::XDSPPhysicalControlIO, XClassKey::XCtlLogicIO, XClassKey::XCtlNumericIO,
        XClassKey::XCtlByteStreamIO, XClassKey::XSystemUSBIO,
    };

    // The stand-in point class for every point type, put back afterwards.
    struct PointRegistrations
    {
        PointRegistrations()
        {
            for (auto key : pointKeys)
                registrations.push_back (ScopedClassRegistration::of<TypedPoint> (key));
        }
        std::vector<ScopedClassRegistration> registrations;
    };

    class TestModule : public XModuleConnectivityComponent
    {
    public:
        static inline int alive = 0;
        TestModule() { ++alive; }
        ~TestModule() override { --alive; }
        using XModuleConnectivityComponent::xoffsetsDone;
        using XModuleConnectivityComponent::xinputOffset;
        using XModuleConnectivityComponent::xoutputOffset;
        XIO* in (int i) const { return XgetInputPoint (i); }
        XIO* out (int i) const { return XgetOutputPoint (i); }
    };

    // A component of another class, for the clone refusals.
    class OtherComponent : public XNamedComponent
    {
    };

    // Network-view component ids (70000-70009 ...) make TestModule.
    struct ModuleRegistrations
    {
        PointRegistrations points;
        ScopedClassRegistration modules = ScopedClassRegistration::of<TestModule> (XClassKey::XSystemComponent);
    };

    // A connectivity definition in the container library.
    inline std::string connectivityDefinition (int id, const std::string& name, const std::string& io)
    {
        return "    <DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"" + name + "\" DESC=\"" + name + "\">" + io
               + "</DEFINITION>\n";
    }

    inline ScopedDefinitions containerDefinitions (const std::string& definitions)
    {
        return ScopedDefinitions (std::map<std::string, std::string> { { "BernowContainerConf_xml", definitions } });
    }

    inline std::vector<juce::String> labels (const XConnectivityComponent& c, bool inputs)
    {
        std::vector<juce::String> result;
        const int n = inputs ? c.XgetNumberOfInputs() : c.XgetNumberOfOutputs();
        for (int i = 0; i < n; ++i)
            if (auto* p = inputs ? c.XgetInputPoint (i) : c.XgetOutputPoint (i))
                result.push_back (p->XgetDefaultLabel());
        return result;
    }

    // "type/direction/group/index" of each point of an array.
    inline std::vector<std::string> shapes (const XConnectivityComponent& c, bool inputs)
    {
        std::vector<std::string> result;
        const int n = inputs ? c.XgetNumberOfInputs() : c.XgetNumberOfOutputs();
        for (int i = 0; i < n; ++i)
            if (auto* p = inputs ? c.XgetInputPoint (i) : c.XgetOutputPoint (i))
                result.push_back (std::to_string (p->XgetPointType()) + "/" + std::to_string (p->XgetDirection()) + "/"
                                  + std::to_string (p->XgetGroupType()) + "/" + std::to_string (p->XgetGroupIndex()));
        return result;
    }
}
