#pragma once
// The fixture of the value path, binding and property tests: the shipped
// module library (its meters: the RMS meter's "Meter" stands for every meter
// row) with one test module added, a stepped level, a parameter without
// current value and a parameter of step 0; controls bound to fake proxies.
#include "ControlTestSupport.h"
#include "core/app/XResources.h"
#include "model/XModuleComponentListener.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "records/XDSPBernowParameterID.h"
#include "support/fakes/FakeDSPProxies.h"
#include <utility>
#include <vector>

namespace valuepath
{
    using controltest::FakeControl;
    using morixtest::fakes::FakeDSPBernowProxy;
    using morixtest::fakes::FakeDSPProxy;
    using morixtest::fakes::RecordingControlView;

    constexpr juce::int64 kDevice = 0x0A0B0C0D0E01;
    // PEAK is the shipped RMS meter's "Meter" (module "RMSMtr_0", parameter 0).
    enum Parameter { LEVEL = 1, PEAK = 2, TRIGGER = 3, FLAT = 4 };

    // The LIBRARY body of a shipped library.
    inline std::string shippedLibraryBody (const char* resourceName)
    {
        const auto data = XResources::XgetResourceData (resourceName);
        const auto text = data.toString().toStdString();
        const auto open = text.find ("<LIBRARY>");
        const auto close = text.rfind ("</LIBRARY>");
        EXPECT_TRUE (open != std::string::npos && close != std::string::npos) << resourceName;
        if (open == std::string::npos || close == std::string::npos)
            return {};
        return text.substr (open + 9, close - open - 9);
    }

    inline std::map<std::string, std::string> libraries()
    {
        auto libs = controltest::libraries();
        libs["BernowDSPComponentConf_xml"] =
            shippedLibraryBody ("BernowDSPComponentConf_xml")
            + "<DEFINITION ID=\"7100\" NAME=\"GAIN___A\" DESC=\"gain\">"
              "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"25\""
              " PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"3\"/>"
              "<DSP_PARAMETER ID=\"3\" NAME=\"Trigger\" VT=\"0\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\" MODTYPE=\"3\""
              " NON_CURRENT_VALUE_PARAM=\"TRUE\"/>"
              "<DSP_PARAMETER ID=\"4\" NAME=\"Flat\" VT=\"0\" D_MIN=\"-100\" D_MAX=\"100\" D_STEP=\"0\" MODTYPE=\"3\"/>"
              "</DEFINITION>\n";
        return libs;
    }

    // The module type is the parameter's: 1 for the meter, else 3.
    inline int moduleTypeOf (int parameter)
    {
        return parameter == PEAK ? 1 : 3;
    }

    inline int levelKey (int channel)
    {
        return (3 << 24) | (channel << 16) | LEVEL;
    }

    inline std::unique_ptr<XDSPParameterID> ownId (int parameter, int channel = 0, juce::int64 device = kDevice)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDSPType (1);
        id->XsetModuleName (parameter == PEAK ? "RMSMtr_0" : "GAIN___A");
        id->XsetModuleType ((juce::uint8) moduleTypeOf (parameter));
        id->XsetChannelID ((juce::uint8) channel);
        id->XsetParameterNumber ((juce::uint8) (parameter == PEAK ? 0 : parameter));
        id->XsetDevicePhysicalID (device);
        id->XgetPackedID();
        return id;
    }

    // Records what a module tells its listeners.
    class RecordingModuleListener : public XModuleComponentListener
    {
    public:
        void XcurrentValueUpdatedHandler (int key, bool forced) override { calls.emplace_back (key, forced); }
        void XmoduleLayoutChangedHandler (int) override {}
        void XmoduleResourceChangedHandler (XBaseObject*) override {}
        std::vector<std::pair<int, bool>> calls;
    };

    class ValuePath : public testing::Test
    {
    protected:
        ValuePath() { log.clear(); }

        // Adds an own-DSP id and files an online, ready fake proxy for it
        // (not bound yet).
        FakeDSPBernowProxy* addOwn (FakeControl& control, int parameter, int channel = 0, bool online = true,
                                    bool ready = true)
        {
            auto id = ownId (parameter, channel);
            auto* proxy = proxies.addBernow (kDevice, *id, juce::var (0), 0);
            proxy->setOnlineAndReady (online, ready);
            EXPECT_TRUE (control.XaddDSPParameterID (id));
            return proxy;
        }

        // The same, then bound; the records start empty.
        FakeDSPBernowProxy* bindOwn (FakeControl& control, int parameter, int channel = 0, bool online = true,
                                     bool ready = true)
        {
            auto* proxy = addOwn (control, parameter, channel, online, ready);
            EXPECT_TRUE (control.xremapAllDSPProxy());
            proxy->clearRecords();
            return proxy;
        }

        // Files an online, ready fake proxy for each id of a loaded control and
        // binds it; the first proxy.
        FakeDSPProxy* bindFake (FakeControl& control)
        {
            // A control of another maker's device bound its own proxies as it
            // was read: they go before the fakes take their places.
            control.XreleaseAllDSPProxy();
            FakeDSPProxy* first = nullptr;
            for (int i = 0; i < control.XgetNumParameterIDs(); ++i)
            {
                auto* id = control.XgetParameterID (i);
                id->XgetPackedID();   // the device id of the other makers' ids comes with the key
                auto* proxy = proxies.add (id->XgetDevicePhysicalID(), *id, juce::var (0));
                proxy->setOnlineAndReady (true, true);
                if (first == nullptr)
                    first = proxy;
            }
            EXPECT_TRUE (control.xremapAllDSPProxy());
            if (first != nullptr)
                first->clearRecords();
            log.clear();
            return first;
        }

        // A kind-2 control of the range, its 3rd-party id of the device range.
        std::unique_ptr<FakeControl> thirdParty (int min, int max, int dspMin, int dspMax, const juce::String& extra = {},
                                                 const juce::String& ip = "10.0.0.2")
        {
            auto control = controltest::loaded ("<COMPONENT THIRD_PARTY=\"TRUE\" MAX=\"" + juce::String (max) + "\" MIN=\""
                                                + juce::String (min) + "\"><THIRD_PARTY_CONTROL IP=\"" + ip + "\" PORT=\"23\" DSP_MIN=\""
                                                + juce::String (dspMin) + "\" DSP_MAX=\"" + juce::String (dspMax) + "\" " + extra
                                                + "/></COMPONENT>");
            log.clear();
            return control;
        }

        // A kind-3 control of the range with the generic id's attributes.
        std::unique_ptr<FakeControl> generic (const juce::String& attributes, int min, int max,
                                              const juce::String& ip = "10.0.0.3")
        {
            auto control = controltest::loaded ("<COMPONENT GENERIC=\"TRUE\" MAX=\"" + juce::String (max) + "\" MIN=\""
                                                + juce::String (min) + "\"><GENERIC_CONTROL IP=\"" + ip + "\" DEVICE_PERM_ID=\"7\" "
                                                + attributes + "/></COMPONENT>");
            log.clear();
            return control;
        }

        controltest::LogCapture log { 2 };
        morixtest::fakes::ScopedDefinitions definitions { libraries() };
        morixtest::fakes::ScopedFakeDSPProxies proxies;   // outlives the controls of each test
    };
}
