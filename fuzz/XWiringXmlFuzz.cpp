// Network-view wiring from outside bytes: the bytes are read as a document
// element whose children are network-view components (COMPONENT) with their
// typed points (SA_IN ... SUSB_INOUT) and cables (SA_LNK ... SUSB_LNK), built
// with the embedded network-view definitions. The document is loaded,
// written, then read and written twice more: the last two texts must agree.
// Cloning the children and removing them all must leave nothing behind
// (AddressSanitizer checks the ownership); the drawing labels and the bill
// of materials are taken from every component on the way.
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "model/XSystemComponent.h"
#include "model/XSystemIOKinds.h"
#include "model/XSystemLinkKinds.h"
#include "project/XDocumentContainer.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    const char* const tags[] = { "COMPONENT" };

    class WiringDocument : public XDocumentContainer
    {
    public:
        WiringDocument() { XsetAcceptedChildTags (tags, 1); }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<DOCUMENT") && XDocumentContainer::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "\n</DOCUMENT>");
        }
    };

    juce::String saved (WiringDocument& document)
    {
        juce::MemoryOutputStream out;
        document.XsaveXML (out, true, 0, false);
        return out.toString();
    }

    std::unique_ptr<WiringDocument> newDocument()
    {
        return std::unique_ptr<WiringDocument> (dynamic_cast<WiringDocument*> (XBaseObject::XcreateObject (130022, nullptr)));
    }

    void walk (WiringDocument& document)
    {
        juce::Array<XBOMData*> list;
        juce::OwnedArray<XBOMData> records;
        int primary = 0, secondary = 0;
        for (auto* child : document.XgetChildren())
        {
            auto* component = dynamic_cast<XSystemComponent*> (child);
            if (component == nullptr)
                continue;
            auto* record = records.add (new XBOMData());
            bool added = false;
            component->XfillBOMList (record, true, added, list, true, primary, secondary);
            for (auto* r : list)
                if (! records.contains (r))
                    records.add (r);
            for (int i = 0; i < component->XgetNumberOfOutputs(); ++i)
                if (auto* point = component->XgetOutputPoint (i))
                    for (auto* link : point->XgetOutputLinks())
                        if (auto* cable = dynamic_cast<XSystemLink*> (link))
                            (void) cable->XgetDrawingLabel();
        }
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XStartupObjects::XbuildProcessObjects();
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XUtility::XsetLogThreshold (0);
    XObjectFactory::XregisterClass<WiringDocument> (XClassKey::XControlSchematicContainer);
    auto* manager = XDefinitionLibraryManager::getInstance();
    require (manager != nullptr);
    (void) manager->XloadDefinitionLibraries();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;

    auto first = newDocument();
    require (first != nullptr);
    if (! first->XloadXML (*element))
        return 0;
    walk (*first);
    auto reload = [] (const juce::String& text)
    {
        auto reread = XUtility::XreadXmlText (text, "fuzz");
        auto document = newDocument();
        require (reread != nullptr && document->XloadXML (*reread));
        return saved (*document);
    };
    const auto settled = reload (saved (*first));
    require (reload (settled) == settled);

    auto copy = newDocument();
    first->XcloneChildren (copy.get());
    require (copy->XgetNumChildren() == first->XgetNumChildren());
    first->XremoveAllChildren();
    require (first->XgetNumChildren() == 0 && first->XisUndoBufferEmpty());
    return 0;
}
