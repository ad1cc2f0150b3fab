#pragma once
// The fixture of the graph tests: filter modules whose parameters give the
// band definitions, graph elements of the types the tests use, fake proxies
// for every band id, and a recording graph view.
#include "ControlKindsSupport.h"
#include "definitions/XModuleParameterDefinitions.h"
#include "panels/controls/XControlGraphComponent.h"
#include "records/XDSPBernowParameterID.h"
#include "records/XGraphControlID.h"
#include "support/fakes/FakeDSPProxies.h"
#include <set>

namespace graphtest
{
    using namespace controlkinds;
    using BandProxy = morixtest::fakes::FakeDSPBernowProxy;

    constexpr juce::int64 kDevice = 0x0A0B0C0D0E02;
    constexpr int kModuleType = 3;

    // PEQ____0: 0 gain -150..150 (one decimal, dB), 1 frequency, 2 width,
    // 3 bypass; HSF____0 the same numbers; GEQ____0: 0 gain, 1 bypass;
    // FIR____0: 0, 1, 3, 4; CUSTFIR0: 6 the coefficient block.
    inline std::map<std::string, std::string> libraries()
    {
        auto libs = controlkinds::libraries();
        const juce::String peq = "<DSP_PARAMETER ID=\"0\" NAME=\"Gain\" VT=\"0\" D_MIN=\"-150\" D_MAX=\"150\" D_STEP=\"1\" PRECISION=\"1\""
                                 " UNIT=\"dB\" MODTYPE=\"3\"/>"
                                 "<DSP_PARAMETER ID=\"1\" NAME=\"Freq\" VT=\"0\" D_MIN=\"20\" D_MAX=\"20000\" D_STEP=\"1\" UNIT=\"Hz\" MODTYPE=\"3\"/>"
                                 "<DSP_PARAMETER ID=\"2\" NAME=\"Width\" VT=\"0\" D_MIN=\"1\" D_MAX=\"100\" D_STEP=\"1\" PRECISION=\"1\" MODTYPE=\"3\"/>"
                                 "<DSP_PARAMETER ID=\"3\" NAME=\"Bypass\" VT=\"0\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\" MAP_STR=\"TRUE\""
                                 " STR_0=\"Off\" STR_1=\"On\" MODTYPE=\"3\"/>";
        libs["BernowDSPComponentConf_xml"] =
            ("<DEFINITION ID=\"7200\" NAME=\"PEQ____0\" DESC=\"peq\">" + peq + "</DEFINITION>\n"
             "<DEFINITION ID=\"7201\" NAME=\"HSF____0\" DESC=\"hsf\">" + peq + "</DEFINITION>\n"
             "<DEFINITION ID=\"7202\" NAME=\"GEQ____0\" DESC=\"geq\">"
             "<DSP_PARAMETER ID=\"0\" NAME=\"Gain\" VT=\"0\" D_MIN=\"-150\" D_MAX=\"150\" D_STEP=\"1\" PRECISION=\"1\" UNIT=\"dB\" MODTYPE=\"3\"/>"
             "<DSP_PARAMETER ID=\"1\" NAME=\"Bypass\" VT=\"0\" D_MIN=\"0\" D_MAX=\"1\" D_STEP=\"1\" MODTYPE=\"3\"/>"
             "</DEFINITION>\n"
             "<DEFINITION ID=\"7203\" NAME=\"FIR____0\" DESC=\"fir\">"
             "<DSP_PARAMETER ID=\"0\" NAME=\"A\" VT=\"0\" D_MIN=\"0\" D_MAX=\"9\" MODTYPE=\"3\"/>"
             "<DSP_PARAMETER ID=\"1\" NAME=\"B\" VT=\"0\" D_MIN=\"0\" D_MAX=\"9\" MODTYPE=\"3\"/>"
             "<DSP_PARAMETER ID=\"3\" NAME=\"C\" VT=\"0\" D_MIN=\"0\" D_MAX=\"9\" MODTYPE=\"3\"/>"
             "<DSP_PARAMETER ID=\"4\" NAME=\"D\" VT=\"0\" D_MIN=\"0\" D_MAX=\"9\" MODTYPE=\"3\"/>"
             "</DEFINITION>\n"
             "<DEFINITION ID=\"7204\" NAME=\"CUSTFIR0\" DESC=\"custom fir\">"
             "<DSP_PARAMETER ID=\"6\" NAME=\"Coefficients\" VT=\"4\" MODTYPE=\"3\"/>"
             "</DEFINITION>\n")
                .toStdString();
        return libs;
    }

    // The control's own parameter (the template of every band id): module
    // type 3 on device component 5, current-family protocol.
    inline const char* const templateId = "<DSP_CONTROL DSP_TYPE=\"1\" MN=\"PEQ____0\" MID=\"4\" DEVICE_PERM_ID=\"5\" MT=\"3\" C=\"0\" A=\"0\" P=\"0\"/>";

    inline juce::String peqElement (int bands, int module = 4)
    {
        return "<GRAPH_CONTROL GRAPH_TYPE=\"0\" GRAPH_MODULE_ID=\"" + juce::String (module) + "\" GRAPH_MODULE_DEF_NAME=\"PEQ____0\""
               " GRAPH_GAIN_PARAM_ID=\"0\" GRAPH_FREQ_PARAM_ID=\"1\" GRAPH_BAND_PARAM_ID=\"2\" GRAPH_BYPASS_PARAM_ID=\"3\" GRAPH_NUM_BAND=\""
               + juce::String (bands) + "\"/>";
    }

    inline juce::String hsfElement()
    {
        return "<GRAPH_CONTROL GRAPH_TYPE=\"1\" GRAPH_MODULE_ID=\"6\" GRAPH_MODULE_DEF_NAME=\"HSF____0\""
               " GRAPH_GAIN_PARAM_ID=\"0\" GRAPH_FREQ_PARAM_ID=\"1\" GRAPH_BAND_PARAM_ID=\"2\" GRAPH_BYPASS_PARAM_ID=\"3\" GRAPH_NUM_BAND=\"1\"/>";
    }

    inline juce::String geqElement (int bands)
    {
        return "<GRAPH_CONTROL GRAPH_TYPE=\"7\" GRAPH_MODULE_ID=\"8\" GRAPH_MODULE_DEF_NAME=\"GEQ____0\""
               " GRAPH_GAIN_PARAM_ID=\"0\" GRAPH_BYPASS_PARAM_ID=\"1\" GRAPH_NUM_BAND=\"" + juce::String (bands) + "\"/>";
    }

    inline juce::String firElement (int bands)
    {
        return "<GRAPH_CONTROL GRAPH_TYPE=\"8\" GRAPH_MODULE_ID=\"9\" GRAPH_MODULE_DEF_NAME=\"FIR____0\" GRAPH_NUM_BAND=\""
               + juce::String (bands) + "\"/>";
    }

    // A graph made by the factory from a control element holding the
    // template id (unless left out) and the given descriptors.
    inline std::unique_ptr<XControlGraphComponent> graphOf (const juce::String& descriptors, bool withTemplate = true)
    {
        return made<XControlGraphComponent> (112010, "<COMPONENT>" + juce::String (withTemplate ? templateId : "") + descriptors
                                                         + "</COMPONENT>");
    }

    inline int keyOf (int band, int parameter)
    {
        return (kModuleType << 24) | (255 << 16) | (band << 8) | parameter;
    }

    // Records what a graph tells its view.
    class RecordingGraphView : public XControlGraphComponentListener
    {
    public:
        void XgraphValuesChanged (XControlGraphComponent*, int graphType) override { calls.push_back (graphType); }
        std::vector<int> calls;
    };

    class GraphTest : public testing::Test
    {
    protected:
        GraphTest() { log.clear(); }

        // Has the manager make an online, ready recording proxy (value 0) for
        // every band id (ids sharing a key share the proxy), then binds the
        // graph to the device. The proxy of each key.
        std::map<juce::int64, BandProxy*> bindAll (XControlGraphComponent& graph, bool ready = true)
        {
            std::map<juce::int64, BandProxy*> filed;
            for (int t = 0; t < XControlGraphComponent::XNUM_TYPES; ++t)
                for (int r = 0; r < XControlGraphComponent::XNUM_ROLES; ++r)
                    for (int k = 0; k < graph.XgetNumBandIDs (t, r); ++k)
                    {
                        XDSPBernowParameterID copy;
                        copy.XcopyFrom (graph.XgetBandID (t, r, k));
                        copy.XsetDevicePhysicalID (kDevice);
                        const auto key = copy.XgetPackedID();
                        if (filed.count (key) != 0)
                            continue;
                        auto* proxy = proxies.addBernow (kDevice, copy, juce::var (0), XDSPProxyManager::XDATA_INTEGER);
                        proxy->setOnlineAndReady (true, ready);
                        filed[key] = proxy;
                    }
            EXPECT_TRUE (graph.xremapAllDSPProxyToNewDevice (kDevice, nullptr));
            for (auto& [key, proxy] : filed)
                proxy->clearRecords();
            log.clear();
            return filed;
        }

        static BandProxy* proxyOf (XControlGraphComponent& graph, int t, int r, int k)
        {
            return dynamic_cast<BandProxy*> (graph.XgetBandProxy (t, r, k));
        }

        LogCapture log { 1 };
        morixtest::fakes::ScopedDefinitions definitions { libraries() };
        morixtest::fakes::ScopedFakeDSPProxies proxies;   // outlives the graphs of each test
    };
}
