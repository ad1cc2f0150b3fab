// The generic service's received-data path. The first input byte chooses the
// protocol registered for 127.0.0.1 (even: the embedded YV protocol, whose
// frames the YV reader takes; odd: the every-element protocol of the record
// tests, without its UDP server, whose messages are tried in turn); the rest
// is what the device sent over TCP. The service has no network: nothing is
// sent. Every value must reach the listener with an id of the protocol's keys.
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "definitions/XGenericProtocolDefinitionLibrary.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPService.h"
#include "protocols/generic/XGenericDSPServiceListener.h"
#include "protocols/generic/XGenericProtocolDescription.h"
#include "../tests/protocols/generic/GenericProtocolFixture.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
    void require (bool condition, const char* what)
    {
        if (condition)
            return;
        std::fprintf (stderr, "fuzz_generic_service: %s\n", what);
        std::abort();
    }

    struct CheckingListener : XGenericDSPServiceListener
    {
        void XDSPGenericDataUpdated (const XDSPGenericParameterID* id, const juce::var&, bool) override
        {
            require (id != nullptr, "a listener call without an id");
            require (id->XgetKeyValues().XgetValueCount() == expectedKeys, "the id lost the protocol's keys");
            require (id->XgetIPAddress() == "127.0.0.1", "the id names another device");
        }
        int expectedKeys = 0;
    };

    struct Fixtures
    {
        XGenericProtocolDefinitionLibrary library;
        XGenericProtocolDescription everyElement;
        const XGenericProtocolDescription* yv = nullptr;
        XGenericDSPService service { "127.0.0.1" };
        CheckingListener listener;

        Fixtures()
        {
            if (library.XloadLibraryXML ("BernowGenericProtocolConf_xml"))
                if (auto* d = dynamic_cast<XGenericProtocolDefinition*> (library.XgetDefinition (2000000)))
                    yv = &d->XgetProtocolDescription();
            require (yv != nullptr, "the YV protocol is missing");
            auto text = gentest::everyElementProtocol();
            const std::string udp = " NEED_UDP_SERVER=\"TRUE\"";
            text.erase (text.find (udp), udp.size());
            auto element = XUtility::XreadXmlData (text.data(), text.size(), "fixture");
            require (element != nullptr, "the fixture does not parse");
            everyElement.XloadXML (*element);
            service.XaddListener (&listener);
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static Fixtures* fixtures = []
    {
        XSystemSettings::XgetSystemSettings().logToFile = false;
        XUtility::XsetLogThreshold (2);
        return new Fixtures();
    }();

    if (size == 0)
        return 0;
    const auto* protocol = (data[0] & 1) == 0 ? fixtures->yv : &fixtures->everyElement;
    juce::String error;
    require (fixtures->service.XregisterGenericProtocolProcessing ("127.0.0.1", protocol, nullptr, error), "registration failed");
    fixtures->listener.expectedKeys = protocol->XgetKeyParamDefinitions().size();
    fixtures->service.XgenericMessageHandler (0, "127.0.0.1", protocol->XgetRemotePort(), data + 1, (int) size - 1);
    fixtures->service.XresetGenericProtocolProcessing();
    require (fixtures->service.XgetNumLists() == 0, "a list outlived the reset");
    return 0;
}
