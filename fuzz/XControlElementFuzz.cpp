// Control elements from outside bytes: the bytes are read as a panel
// control's COMPONENT element through the guarded reader and loaded by the
// base alone and by every control kind (dial, button, graph, the three text
// boxes, preset button and preset update control, meter and LED, the CAN,
// mini and Kelpo controls; a failed
// load keeps what it read) and by every drawing item (rectangle, ellipse,
// line, label, web browser, image, page and logout buttons),
// saved, read and saved again: from the second save on, a round trip changes
// nothing and loses no parameter id. Each control is also cloned, its
// definition-data attributes and its web object written, and its property
// rows listed.
#include "core/util/XUtility.h"
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "panels/controls/XControlGraphComponent.h"
#include "panels/controls/XControlHardwarePanelComponents.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "panels/controls/XControlKelpoControlComponent.h"
#include "panels/controls/XControlPresetComponents.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/drawing/XDrawingShapeComponents.h"
#include "panels/drawing/XDrawingWebBrowserComponent.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XPropertyList.h"
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace
{
    // The base alone: the kinds add their own fields to the same element.
    class FuzzControl : public XControlBaseComponent
    {
    public:
        FuzzControl() { XobjectInitialize(); }
    };

    template <class Control>
    struct Made : Control
    {
        Made() { this->XobjectInitialize(); }
    };

    template <class Control>
    juce::String saved (Control& control)
    {
        juce::MemoryOutputStream out;
        if (! control.XsaveXML (out, true, 0, false))
            std::abort();
        return out.toString();
    }

    template <class Control>
    juce::String reloaded (const juce::String& text, Control& into)
    {
        auto element = XUtility::XreadXmlText (text, "fuzz");
        if (element == nullptr || ! into.XloadXML (*element))
            std::abort();
        return saved (into);
    }

    // On the heap: a graph holds its whole band grid in the object.
    template <class Control>
    void runKind (const juce::XmlElement& element)
    {
        auto firstHeld = std::make_unique<Control>();
        auto& first = *firstHeld;
        first.XloadXML (element);

        auto secondHeld = std::make_unique<Control>();
        auto thirdHeld = std::make_unique<Control>();
        auto& second = *secondHeld;
        auto& third = *thirdHeld;
        const auto settled = reloaded (saved (first), second);
        if (reloaded (settled, third) != settled || third.XgetNumParameterIDs() != second.XgetNumParameterIDs())
            std::abort();

        auto cloneHeld = std::make_unique<Control>();
        auto& clone = *cloneHeld;
        first.XobjectClone (&clone, true);
        if (clone.XgetNumParameterIDs() != first.XgetNumParameterIDs())
            std::abort();
        juce::MemoryOutputStream attributes, html, script;
        first.XwriteXMLAttributes (attributes, 0, true);
        int counter = 0;
        first.XgenerateWebFiles (&html, &script, nullptr, 0, counter);
        XPropertyList rows;
        first.XgetPropertyList (rows, true, true);
        first.XgetValueText();
    }

    // Drawing items: the same round trip, clone, web object and rows; labels
    // also expand their dynamic text, pictures join a panel image list.
    template <class Item>
    void runDrawing (const juce::XmlElement& element)
    {
        auto first = std::make_unique<Item>();
        first->XloadXML (element);
        auto second = std::make_unique<Item>();
        auto third = std::make_unique<Item>();
        const auto settled = reloaded (saved (*first), *second);
        if (reloaded (settled, *third) != settled)
            std::abort();

        auto clone = std::make_unique<Item>();
        first->XobjectClone (clone.get(), true);
        juce::MemoryOutputStream html, script;
        int counter = 0;
        first->XgenerateWebFiles (&html, &script, nullptr, 0, counter);
        XPropertyList rows;
        first->XgetPropertyList (rows, true, true);
        if constexpr (std::is_same_v<Item, Made<XDrawingLabelComponent>>)
            first->XexpandDynamicLabelText (element.getIntAttribute ("FUZZ_KIND"), element.getIntAttribute ("FUZZ_IN"),
                                            element.getIntAttribute ("FUZZ_OUT"), { "a", "" }, { "", "b" });
        if constexpr (std::is_base_of_v<XDrawingImageComponent, Item> || std::is_base_of_v<XDrawingPageButtonComponent, Item>)
        {
            XHalvorinPanelImageConfig::Ptr images = new XHalvorinPanelImageConfig();
            int flag = 0;
            juce::String errorText;
            first->XregisterPanelImages (*images, flag, errorText);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto element = XUtility::XreadXmlData (data, size, "fuzz");
    if (element == nullptr)
        return 0;

    runKind<FuzzControl> (*element);
    runKind<Made<XControlDialComponent>> (*element);
    runKind<Made<XControlButtonComponent>> (*element);
    runKind<Made<XControlGraphComponent>> (*element);
    runKind<Made<XControlTextBoxComponent>> (*element);
    runKind<Made<XControlCTLTextBoxComponent>> (*element);
    runKind<Made<XControlCTLTextEditorComponent>> (*element);
    runKind<Made<XControlPresetButtonComponent>> (*element);
    runKind<Made<XControlPresetUpdateComponent>> (*element);
    runKind<Made<XControlMeterComponent>> (*element);
    runKind<Made<XControlLedComponent>> (*element);
    runKind<Made<XControlCANButtonComponent>> (*element);
    runKind<Made<XControlMiniButtonComponent>> (*element);
    runKind<Made<XControlMiniDialComponent>> (*element);
    runKind<Made<XControlKelpoControlComponent>> (*element);
    runDrawing<Made<XDrawingRectangleComponent>> (*element);
    runDrawing<Made<XDrawingEllipseComponent>> (*element);
    runDrawing<Made<XDrawingLineComponent>> (*element);
    runDrawing<Made<XDrawingLabelComponent>> (*element);
    runDrawing<Made<XDrawingWebBrowserComponent>> (*element);
    runDrawing<Made<XDrawingImageComponent>> (*element);
    runDrawing<Made<XDrawingPageButtonComponent>> (*element);
    runDrawing<Made<XDrawingPageLogoutButtonComponent>> (*element);
    return 0;
}
