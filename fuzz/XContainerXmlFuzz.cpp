// Container elements of project files from outside bytes: the bytes are read
// as a document element with nested containers, components, modules and
// editing attributes (unknown ids and foreign classes included), loaded into
// a document container, written, and then read and written twice more: the
// last two texts must agree (the first write may settle values the writer
// leaves out, such as an empty colour, which reads back as its default). Cloning the children and removing them all
// must leave nothing behind (AddressSanitizer checks the ownership). The
// components carry typed points of the six compilable kinds (LA_IN, LL_OUT,
// CB_INOUT, ...) with their links (LA_LNK, ..., and LNK of old files),
// re-attached after every load and copy.
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XConnectivityComponent.h"
#include "model/XIO.h"
#include "model/XLink.h"
#include "project/XDocumentContainer.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    const char* const tags[] = { "COMP", "CONTAINER", "DOCUMENT" };

    // The element names of the six compilable point kinds, as a module reads them.
    const char* const inputTags[] = { "LA_IN", "LL_IN", "LC_IN", "CL_IN", "CN_IN", "CB_IN" };
    const char* const outputTags[] = { "LA_OUT", "LL_OUT", "LC_OUT", "CL_OUT", "CN_OUT", "CB_OUT" };
    const char* const inOutTags[] = { "LA_INOUT", "LL_INOUT", "LC_INOUT", "CL_INOUT", "CN_INOUT", "CB_INOUT" };

    class FuzzComponent : public XConnectivityComponent
    {
    public:
        void XobjectInitialize() override
        {
            XConnectivityComponent::XobjectInitialize();
            XsetTagTables (inputTags, outputTags, inOutTags, 6);
        }
        // Points for the declared counts when there are none (a few at most).
        bool XreConstructIOPointsFromDefinition() override
        {
            if (! xinputPoints.isEmpty() || ! xoutputPoints.isEmpty())
                return true;
            const int inputs = juce::jlimit (0, 16, xnumInputs), outputs = juce::jlimit (0, 16, xnumOutputs);
            xnumInputs = xnumOutputs = 0;
            for (int i = 0; i < inputs; ++i)
                XappendInputPoint (make (XIO::XINPUT));
            for (int i = 0; i < outputs; ++i)
                XappendOutputPoint (make (XIO::XOUTPUT));
            return true;
        }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<COMP") && XConnectivityComponent::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "</COMP>");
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

    class FuzzContainer : public XNamedContainer
    {
    public:
        FuzzContainer() { XsetAcceptedChildTags (tags, 3); }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<CONTAINER") && XNamedContainer::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "\n</CONTAINER>");
        }
    };

    class FuzzDocument : public XDocumentContainer
    {
    public:
        FuzzDocument() { XsetAcceptedChildTags (tags, 3); }
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<DOCUMENT") && XDocumentContainer::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "\n</DOCUMENT>");
        }
    };

    // Registered once the program's own classes are (their registrations run
    // while the program starts, in no fixed order), so these stand-ins win.
    void registerFuzzClasses()
    {
        XObjectFactory::XregisterClass<FuzzComponent> (XClassKey::XSystemComponent);
        XObjectFactory::XregisterClass<FuzzContainer> (XClassKey::XControlPanelPCContainer);
        XObjectFactory::XregisterClass<FuzzDocument> (XClassKey::XControlSchematicContainer);
    }

    juce::String saved (FuzzDocument& document)
    {
        juce::MemoryOutputStream out;
        document.XsaveXML (out, true, 0, false);
        return out.toString();
    }

    std::unique_ptr<FuzzDocument> newDocument()
    {
        return std::unique_ptr<FuzzDocument> (dynamic_cast<FuzzDocument*> (XBaseObject::XcreateObject (130022, nullptr)));
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    registerFuzzClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;

    auto first = newDocument();
    if (first == nullptr)
        std::abort();
    if (! first->XloadXML (*element))
        return 0;
    auto reload = [] (const juce::String& text)
    {
        auto reread = XUtility::XreadXmlText (text, "fuzz");
        auto document = newDocument();
        if (reread == nullptr || ! document->XloadXML (*reread))
            std::abort();
        return saved (*document);
    };
    const auto settled = reload (saved (*first));
    if (reload (settled) != settled)
        std::abort();

    auto copy = newDocument();
    first->XcloneChildren (copy.get());
    if (copy->XgetNumChildren() != first->XgetNumChildren())
        std::abort();
    first->XremoveAllChildren();
    if (first->XgetNumChildren() != 0 || ! first->XisUndoBufferEmpty())
        std::abort();
    return 0;
}
