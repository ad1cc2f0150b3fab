// Panel page elements from outside bytes: the bytes are read through the
// guarded reader as the element of a page and loaded by every page kind
// (Dorvan, Lua, web, touch, PC, CAN, mini, Kelpo), with their settings,
// background picture, CAN bus id and resource and their COMPONENT children
// (CAN, mini and Kelpo controls among them, with their option texts). Each
// page is saved, read and saved again: from the second save on, a round
// trip changes nothing. Each page is also cloned, its rows listed, its
// pictures registered and, for the mini kind, its controls compiled into a
// record buffer.
#include "core/object/XBaseObject.h"
#include "core/util/XUtility.h"
#include "panels/XControlPanelContainer.h"
#include "panels/XControlPanelPages.h"
#include "records/XHalvorinMiniPanelConfig.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XPropertyList.h"
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
    // One object id of each page kind.
    const int pageKinds[] = { 130020, 130027, 130015, 130009, 130003, 130024, 130008, 130023 };

    std::unique_ptr<XControlPanelContainer> makePage (int objectId)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectId, nullptr));
        if (dynamic_cast<XControlPanelContainer*> (object.get()) == nullptr)
            std::abort();
        return std::unique_ptr<XControlPanelContainer> (static_cast<XControlPanelContainer*> (object.release()));
    }

    juce::String saved (XControlPanelContainer& page)
    {
        juce::MemoryOutputStream out;
        if (! page.XsaveXML (out, true, 0, false))
            std::abort();
        return out.toString();
    }

    // The page's own element of a saved text, loaded into a new page.
    juce::String reloaded (int objectId, const juce::String& text)
    {
        auto element = XUtility::XreadXmlText (text, "fuzz");
        auto page = makePage (objectId);
        if (element == nullptr || ! page->XloadXML (*element))
            std::abort();
        return saved (*page);
    }

    void runKind (int objectId, juce::XmlElement& element)
    {
        auto page = makePage (objectId);
        // The element takes the kind's name, so that the kinds that check it load.
        element.setTagName (page->XgetKind().element);
        if (! page->XloadXML (element))
            return;

        const auto settled = reloaded (objectId, saved (*page));
        if (reloaded (objectId, settled) != settled)
            std::abort();

        auto clone = makePage (objectId);
        page->XobjectClone (clone.get(), true);
        XPropertyList rows;
        page->XgetPropertyList (rows, true, true);

        XHalvorinPanelImageConfig::Ptr images = new XHalvorinPanelImageConfig();
        int status = 0;
        juce::String errorText;
        page->XregisterPanelImages (*images, status, errorText);

        if (auto* mini = dynamic_cast<XControlPanelMiniContainer*> (page.get()))
        {
            juce::HashMap<int, juce::int64> componentToDevice, deviceList;
            deviceList.set (1, 0x1122334455LL);
            XHalvorinMiniPanelConfig::Ptr buffer = new XHalvorinMiniPanelConfig();
            mini->XfillHardwarePanelBuffer (&componentToDevice, &deviceList, nullptr, nullptr, buffer.get(), status, errorText);
            if (buffer->XgetLength() > XHalvorinMiniPanelConfig::kDataSize)
                std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;
    for (int kind : pageKinds)
        runKind (kind, *element);
    return 0;
}
