// Project files from outside bytes: the bytes are a project file on disk,
// loaded into a new project as the console does (with the Lua driver checks
// and refresh); a project that loads is saved, the saved file loaded into
// another project and saved again: the last two files must agree (the first
// save may settle values the writer leaves out). The definition libraries are
// loaded as at start-up, so the devices made from them (the legacy library's
// consoles among them) have their definitions. The project's current-family
// devices, network-view components with cables and its control-logic
// schematic are stand-ins registered under the element names a project
// accepts; their points are the real typed points.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XPhysicalDevice.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "project/XProjectContainer.h"
#include "project/XProjectControlSchematicInterface.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    // The element names of the six compilable point kinds, as a module reads them.
    const char* const inputTags[] = { "LA_IN", "LL_IN", "LC_IN", "CL_IN", "CN_IN", "CB_IN" };
    const char* const outputTags[] = { "LA_OUT", "LL_OUT", "LC_OUT", "CL_OUT", "CN_OUT", "CB_OUT" };
    const char* const inOutTags[] = { "LA_INOUT", "LL_INOUT", "LC_INOUT", "CL_INOUT", "CN_INOUT", "CB_INOUT" };

    // Points for the declared counts when there are none (a few at most).
    template <class Base>
    class WithPoints : public Base
    {
    public:
        using Base::Base;
        void XobjectInitialize() override
        {
            Base::XobjectInitialize();
            this->XsetTagTables (inputTags, outputTags, inOutTags, 6);
        }
        bool XreConstructIOPointsFromDefinition() override
        {
            if (! this->xinputPoints.isEmpty() || ! this->xoutputPoints.isEmpty())
                return true;
            const int inputs = juce::jlimit (0, 16, this->xnumInputs), outputs = juce::jlimit (0, 16, this->xnumOutputs);
            this->xnumInputs = this->xnumOutputs = 0;
            for (int i = 0; i < inputs; ++i)
                this->XappendInputPoint (make (XIO::XINPUT));
            for (int i = 0; i < outputs; ++i)
                this->XappendOutputPoint (make (XIO::XOUTPUT));
            return true;
        }

    private:
        XIO* make (int direction)
        {
            auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (280000, this));
            if (point != nullptr)
                point->XsetDirection (direction);
            return point;
        }
    };

    bool writeTagged (const char* tag, XConnectivityComponent& c, juce::OutputStream& out, bool sub, int value, bool flag)
    {
        return XUtility::XwriteStringToStream (out, juce::String ("\n<") + tag) && c.XConnectivityComponent::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, juce::String ("\n</") + tag + ">");
    }

    class FuzzComponent : public WithPoints<XConnectivityComponent>
    {
    public:
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return writeTagged ("COMPONENT", *this, out, sub, value, flag);
        }
    };

    class FuzzDSPDevice : public WithPoints<XDorvanDSPDevice>
    {
    public:
        explicit FuzzDSPDevice (XPhysicalDevice* device) : WithPoints<XDorvanDSPDevice> (device) {}
        bool XaddThirdPartyControl (int, int, const juce::String&) override { return false; }
        bool XremoveThirdPartyControl (int, int) override { return false; }
    };

    class FuzzControlDevice : public WithPoints<XConnectivityComponent>, public XBaseDevice
    {
    public:
        explicit FuzzControlDevice (XPhysicalDevice* device) : XBaseDevice (device) {}
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return writeTagged ("DORVAN_CONTROL_DEVICE", *this, out, sub, value, flag);
        }
    };

    class FuzzControlSchematic : public XDocumentContainer, public XProjectControlSchematicInterface
    {
    public:
        FuzzControlSchematic() { XsetAcceptedChildTags (tags, 1); }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<CTL_SCHEMATIC") && XDocumentContainer::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "\n</CTL_SCHEMATIC>");
        }
        bool XgenerateNetlistParam (juce::uint32&, juce::uint32&, XDSPBernowNetlist*, int&, juce::String&) override
        {
            return true;
        }
        void XgetInstalledDrivers (juce::Array<int>&) const override {}
        void XcollectGenericProtocols (juce::Array<int>&) const override {}
        bool xpreCompileSchematic (XUniqueAudioIOBufferID*, XUniqueLogicIOBufferID*, int&, juce::String&) override
        {
            return true;
        }
        bool XcompileProjectSchematic (const juce::File&, const XProjectDeviceIDMaps&, juce::String&, int&,
                                       juce::String&) override
        {
            return true;
        }
        void XregenerateCurrentValues (juce::uint64) override {}

    private:
        static inline const char* const tags[] = { "COMPONENT" };
    };

    // The data folder of the run, deleted when the process ends.
    struct TemporaryFolder
    {
        ~TemporaryFolder() { file.deleteRecursively(); }
        juce::File file;
    };
    TemporaryFolder temporaryFolder;
    int warnings = 0;
    juce::File& folder = temporaryFolder.file;

    // Run once the program's own classes have registered (they do so while
    // the program starts, in no fixed order), so these stand-ins win.
    void setUp()
    {
        XStartupObjects::XbuildProcessObjects();
        XObjectFactory::XregisterClass<FuzzComponent> (XClassKey::XSystemComponent);
        XObjectFactory::XregisterClassWithCreator<FuzzDSPDevice, XPhysicalDevice> (XClassKey::XDorvanDSPDevice);
        XObjectFactory::XregisterClassWithCreator<FuzzControlDevice, XPhysicalDevice> (XClassKey::XDorvanControlDevice);
        XObjectFactory::XregisterClass<FuzzControlSchematic> (XClassKey::XControlSchematicContainer);
        // No box waits for a person: every question is answered with the first
        // button. Warning boxes are counted: the check before a save shows one
        // when a device's design holds an error, and the save is then refused.
        XDialogs::XsetResponder ([] (const XDialogs::Request& request)
        {
            if (XDialogs::XgetIcon (request) == juce::MessageBoxIconType::WarningIcon)
                ++warnings;
            return 1;
        });
        folder = juce::File::createTempFile ("projectfuzz");
        folder.createDirectory();
        XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
        // As the console loads them at start-up; a library that does not load is a fault of the build.
        if (! XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries())
            std::abort();
    }

    std::unique_ptr<XProjectContainer> newProject()
    {
        auto* object = XBaseObject::XcreateObject (130001, nullptr);
        auto* project = dynamic_cast<XProjectContainer*> (object);
        if (project == nullptr)
            std::abort();
        return std::unique_ptr<XProjectContainer> (project);
    }

    // The console's steps: load, then refresh the Lua driven devices.
    std::unique_ptr<XProjectContainer> open (const juce::File& file)
    {
        auto project = newProject();
        juce::String message;
        bool changed = false;
        if (! project->XloadProjectXML (file.getFullPathName(), message) || ! project->XrefreshLuaDriverDevices (changed, message))
            return nullptr;
        return project;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto input = folder.getChildFile ("input.pjxml");
    const auto first = folder.getChildFile ("first.pjxml");
    const auto second = folder.getChildFile ("second.pjxml");
    const auto third = folder.getChildFile ("third.pjxml");
    if (! input.replaceWithData (data, size))
        std::abort();

    auto project = open (input);
    if (project == nullptr)
        return 0;
    // A design the check before saving refuses (a console's schematic past
    // its processor, say) is not saved, as in the console; anything else
    // that stops the save is a fault.
    warnings = 0;
    if (! project->XsaveProjectXML (first))
    {
        if (warnings > 0)
            return 0;
        std::abort();
    }

    auto reopened = open (first);
    if (reopened == nullptr || ! reopened->XsaveProjectXML (second))
        std::abort();
    auto again = open (second);
    if (again == nullptr || ! again->XsaveProjectXML (third))
        std::abort();
    if (second.loadFileAsString() != third.loadFileAsString())
        std::abort();
    return 0;
}
