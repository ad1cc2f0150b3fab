// Container elements of project files from outside bytes: the bytes are read
// as a document element with nested containers, components, modules and
// editing attributes (unknown ids and foreign classes included), loaded into
// a document container, written, and then read and written twice more: the
// last two texts must agree (the first write may settle values the writer
// leaves out, such as an empty colour, which reads back as its default). Cloning the children and removing them all
// must leave nothing behind (AddressSanitizer checks the ownership).
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "project/XDocumentContainer.h"
#include <cstdint>
#include <cstdlib>

namespace
{
    const char* const tags[] = { "COMP", "CONTAINER", "DOCUMENT" };

    class FuzzComponent : public XNamedComponent
    {
    public:
        bool XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag) override
        {
            return XUtility::XwriteStringToStream (out, "\n<COMP") && XNamedComponent::XsaveXML (out, sub, value, flag)
                && XUtility::XwriteStringToStream (out, "</COMP>");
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

    const bool registered = []
    {
        XObjectFactory::XregisterClass<FuzzComponent> (XClassKey::XSystemComponent);
        XObjectFactory::XregisterClass<FuzzContainer> (XClassKey::XControlPanelPCContainer);
        XObjectFactory::XregisterClass<FuzzDocument> (XClassKey::XControlSchematicContainer);
        return true;
    }();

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
