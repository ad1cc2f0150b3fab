// Opening and saving a large project file against the framework's own parse
// and write of the same document. The project holds 500 main-family DSP
// devices, each with a schematic of 20 linked compilable modules (current
// values and two presets each), and 100 network-view components joined by
// cables. The stand-in classes write their elements as the program's own do
// (bytes straight onto the stream). Opening (guarded read, Lua driver check,
// objects made and linked) should stay within 2 times the raw parse; saving
// (checks, temporary file, backups, replacement of the target) within 2 times
// the raw write of the parsed document.
#include "BenchRatio.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XPhysicalDevice.h"
#include "definitions/XDSPModuleDefinition.h"
#include "model/XCompilableComponent.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "project/XProjectContainer.h"
#include <type_traits>

namespace
{
    const char* const inputTags[] = { "LA_IN" };
    const char* const outputTags[] = { "LA_OUT" };
    const char* const inOutTags[] = { "LA_INOUT" };
    const char* const moduleTags[] = { "COMPONENT" };
    const char* const schematicTags[] = { "DSP_MODULE" };

    class BenchLink : public XLink
    {
    public:
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XwriteXmlBytes (out, "<LA_LNK") && XLink::XsaveXML (out, sub, value, flag) && XwriteXmlBytes (out, "</LA_LNK>");
        }
    };

    class BenchIO : public XIO
    {
    public:
        int XgetLinkObjectID() const override { return 290000; }
        const char* tag() const { return xdirection == XOUTPUT ? "LA_OUT" : "LA_IN"; }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XwriteXmlPieces (out, { "<", tag() }) && XIO::XsaveXML (out, sub, value, flag)
                && XwriteXmlPieces (out, { "</", tag(), ">" });
        }
        bool XloadXML (const juce::XmlElement& element) override
        {
            if (! XIO::XloadXML (element))
                return false;
            for (auto* child : element.getChildWithTagNameIterator ("LA_LNK"))
            {
                auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (290000, this));
                if (link == nullptr || ! link->XloadXML (*child) || ! XaddOutputLink (link))
                {
                    delete link;
                    return false;
                }
            }
            return true;
        }
    };

    // A component of the given kind with two inputs and two outputs, written
    // under the given element.
    template <class Base>
    class TwoByTwo : public Base
    {
    public:
        explicit TwoByTwo (const char* elementName) : element (elementName) {}
        void XobjectInitialize() override
        {
            Base::XobjectInitialize();
            this->XsetTagTables (inputTags, outputTags, inOutTags, 1);
        }
        bool XreConstructIOPointsFromDefinition() override
        {
            if (this->xinputPoints.isEmpty() && this->xoutputPoints.isEmpty())
            {
                this->xnumInputs = this->xnumOutputs = 0;
                for (int i = 0; i < 2; ++i)
                    this->XappendInputPoint (make (XIO::XINPUT));
                for (int i = 0; i < 2; ++i)
                    this->XappendOutputPoint (make (XIO::XOUTPUT));
                this->xoffsetsDone = true;
            }
            return true;
        }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XwriteXmlPieces (out, { "\n<", element }) && Base::XsaveXML (out, sub, value, flag)
                && XwriteXmlPieces (out, { "\n</", element, ">" });
        }

    private:
        XIO* make (int direction)
        {
            auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, this));
            point->XsetDirection (direction);
            return point;
        }

        const char* element;
    };

    // A network-view component.
    class BenchModule : public TwoByTwo<XConnectivityComponent>
    {
    public:
        BenchModule() : TwoByTwo ("COMPONENT") {}
    };

    // Three parameters: two per input channel, one per module.
    XDSPModuleDefinition* gainDefinition()
    {
        static const auto definition = []
        {
            auto d = std::make_unique<XDSPModuleDefinition>();
            auto xml = XUtility::XreadXmlText (
                "<DEFINITION ID=\"9\" NAME=\"Gain\">"
                "<DSP_PARAMETER ID=\"1\" NAME=\"Level\" VT=\"0\" DEFAULT=\"0\" D_MAX=\"1200\" D_MIN=\"-8000\" PRECISION=\"2\""
                " MODTYPE=\"3\" DUPLICATE_POLICY=\"CHANNEL\"/>"
                "<DSP_PARAMETER ID=\"2\" NAME=\"Mute\" VT=\"1\" DEFAULT=\"0\" D_MAX=\"1\" MODTYPE=\"3\" DUPLICATE_POLICY=\"CHANNEL\"/>"
                "<DSP_PARAMETER ID=\"3\" NAME=\"Mode\" VT=\"0\" DEFAULT=\"2\" MODTYPE=\"3\" DUPLICATE_POLICY=\"MODULE\"/>"
                "</DEFINITION>",
                "bench");
            if (xml == nullptr || ! d->XloadXML (xml.get()))
                std::abort();
            return d;
        }();
        return definition.get();
    }

    // A DSP module with two inputs, two outputs, its current values and two presets.
    class BenchDSPModule : public TwoByTwo<XCompilableComponent>
    {
    public:
        BenchDSPModule() : TwoByTwo ("DSP_MODULE") {}
        void XobjectInitialize() override
        {
            TwoByTwo::XobjectInitialize();
            xdefinition = gainDefinition();
        }
        bool XreConstructIOPointsFromDefinition() override
        {
            TwoByTwo::XreConstructIOPointsFromDefinition();
            xreGenerateCurrentValueList (false, false, 0);
            return true;
        }
    };

    class BenchSchematic : public XDocumentContainer
    {
    public:
        BenchSchematic() { XsetAcceptedChildTags (schematicTags, 1); }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XwriteXmlBytes (out, "\n<SCHEMATIC") && XDocumentContainer::XsaveXML (out, sub, value, flag)
                && XwriteXmlBytes (out, "\n</SCHEMATIC>");
        }
    };

    class BenchControlSchematic : public XDocumentContainer
    {
    public:
        BenchControlSchematic() { XsetAcceptedChildTags (moduleTags, 1); }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XwriteXmlBytes (out, "\n<CTL_SCHEMATIC") && XDocumentContainer::XsaveXML (out, sub, value, flag)
                && XwriteXmlBytes (out, "\n</CTL_SCHEMATIC>");
        }
    };

    class BenchDSPDevice : public XDorvanDSPDevice
    {
    public:
        explicit BenchDSPDevice (XPhysicalDevice* device) : XDorvanDSPDevice (device) {}
        bool XaddThirdPartyControl (int, int, const juce::String&) override { return false; }
        bool XremoveThirdPartyControl (int, int) override { return false; }
    };

    // A DSP module object id (no definition library is loaded here: the module brings its own).
    constexpr int kBenchModuleId = 9;

    // Registered when the fixture is built, after the program's own classes
    // registered themselves at start-up, so these stand-ins win.
    void registerBenchClasses()
    {
        XObjectFactory::XregisterClass<BenchModule> (XClassKey::XSystemComponent);
        XObjectFactory::XregisterClass<BenchIO> (XClassKey::XLocalAudioIO);
        XObjectFactory::XregisterClass<BenchLink> (XClassKey::XLocalAudioLink);
        XObjectFactory::XregisterClass<BenchSchematic> (XClassKey::XSchematicContainer);
        XObjectFactory::XregisterClass<BenchDSPModule> (XClassKey::XDSPCompilableComponent);
        XObjectFactory::XregisterClass<BenchControlSchematic> (XClassKey::XControlSchematicContainer);
        XObjectFactory::XregisterClassWithCreator<BenchDSPDevice, XPhysicalDevice> (XClassKey::XDorvanDSPDevice);
    }

    // Components of the container, each linked from the one before.
    template <class Module>
    void addLinkedModules (XBaseContainer& container, XBaseObject* parent, int count, int objectId)
    {
        Module* previous = nullptr;
        for (int i = 0; i < count; ++i)
        {
            auto* module = dynamic_cast<Module*> (XBaseObject::XcreateObject (objectId, parent));
            module->XsetName ("Module " + juce::String (i));
            module->XsetPosition (40 * i, 30 * (i % 7));
            container.XaddChild (module);
            module->XreConstructIOPointsFromDefinition();
            if (previous != nullptr)
                previous->XgetOutputPoint (0)->XcreateNewOutputLink (previous->XgetComponentID(), 0, module->XgetComponentID(), 0);
            if constexpr (std::is_same_v<Module, BenchDSPModule>)
            {
                // Two presets, the second with one value changed.
                if (! module->XsetCurrentValueToPreset (0) || ! module->XsetCurrentValueToPreset (1)
                    || ! module->XsetPresetValue (1, 3, 0, 0, 1, juce::var (-600 - i)))
                    std::abort();
            }
            previous = module;
        }
    }

    struct Fixture
    {
        Fixture()
        {
            registerBenchClasses();
            folder = juce::File::createTempFile ("projectbench");
            folder.createDirectory();
            XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
            projectFile = folder.getChildFile ("Large.pjxml");

            auto project = newProject();
            for (int d = 0; d < 500; ++d)
            {
                auto* device = dynamic_cast<BenchDSPDevice*> (XBaseObject::XcreateObject (701008, project.get()));
                device->XsetName ("DSP " + juce::String (d));
                project->XaddChild (device);
                auto* schematic = dynamic_cast<BenchSchematic*> (XBaseObject::XcreateObject (130005, device));
                device->XaddChild (schematic);
                addLinkedModules<BenchDSPModule> (*schematic, schematic, 20, kBenchModuleId);
            }
            addLinkedModules<BenchModule> (*project, project.get(), 100, 70001);
            if (! project->XsaveProjectXML (projectFile))
                std::abort();
            bytes = projectFile.getSize();
        }

        ~Fixture() { folder.deleteRecursively(); }

        static std::unique_ptr<XProjectContainer> newProject()
        {
            return std::unique_ptr<XProjectContainer> (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
        }

        juce::File folder;
        juce::File projectFile;
        juce::int64 bytes = 0;
    };

    Fixture& fixture()
    {
        static Fixture f;
        return f;
    }

    void BM_LoadProjectXML (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            auto project = Fixture::newProject();
            juce::String message;
            if (! project->XloadProjectXML (f.projectFile.getFullPathName(), message))
                state.SkipWithError ("load failed");
            benchmark::DoNotOptimize (project.get());
            // Closing the project is not part of opening it.
            state.PauseTiming();
            project.reset();
            state.ResumeTiming();
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * f.bytes);
    }

    void BM_RawXmlDocumentParse (benchmark::State& state)
    {
        auto& f = fixture();
        for (auto _ : state)
        {
            auto root = juce::XmlDocument::parse (f.projectFile);
            benchmark::DoNotOptimize (root.get());
        }
        state.SetBytesProcessed ((int64_t) state.iterations() * f.bytes);
    }

    void BM_SaveProjectXML (benchmark::State& state)
    {
        auto& f = fixture();
        auto project = Fixture::newProject();
        juce::String message;
        project->XloadProjectXML (f.projectFile.getFullPathName(), message);
        const auto target = f.folder.getChildFile ("Saved.pjxml");
        for (auto _ : state)
            if (! project->XsaveProjectXML (target))
                state.SkipWithError ("save failed");
        state.SetBytesProcessed ((int64_t) state.iterations() * f.bytes);
    }

    void BM_RawXmlElementWrite (benchmark::State& state)
    {
        auto& f = fixture();
        auto root = juce::XmlDocument::parse (f.projectFile);
        const auto target = f.folder.getChildFile ("Raw.xml");
        for (auto _ : state)
            if (! root->writeTo (target))
                state.SkipWithError ("write failed");
        state.SetBytesProcessed ((int64_t) state.iterations() * f.bytes);
    }
}

BENCHMARK (BM_LoadProjectXML)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RawXmlDocumentParse)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveProjectXML)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RawXmlElementWrite)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return XrunBenchmarksWithRatios (argc, argv, { { "BM_LoadProjectXML", "BM_RawXmlDocumentParse", 2.0 },
                                                   { "BM_SaveProjectXML", "BM_RawXmlElementWrite", 2.0 } });
}
