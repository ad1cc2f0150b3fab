// The parameter panels and device control panels of an editor panel: the
// control panels it opens for modules, cards, device resources and devices.
#include "core/util/XUtility.h"
#include "devices/XBaseDevice.h"
#include "model/XCompilableComponent.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XNamedComponent.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "project/XContainerEditingAttributes.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/editors/XControlDisplay.h"
#include "ui/editors/XControlPanel.h"
#include "ui/editors/XEditorPanel.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/kit/XScrollWindow.h"

namespace
{
    constexpr int kCannotLocateModuleMessage = 242;

    void showCannotLocate()
    {
        XshowWarningOkCancelBox (XgetMessageText (kCannotLocateModuleMessage));
    }

    juce::String nameOf (XComponent* component)
    {
        auto* named = dynamic_cast<XNamedComponent*> (component);
        return named != nullptr ? named->XgetName() : juce::String();
    }
}

void XEditorPanel::XeditDSPParameterRequest (juce::uint16 componentId, XComponent* module)
{
    xeditParameters ("XeditDSPParameterRequest", componentId, module, nullptr, nullptr, nullptr,
                     module != nullptr ? module->XgetDefinitionName() : juce::String(), nameOf (module),
                     xchildPosition (module), false);
}

void XEditorPanel::XeditAWDSPParameterRequest (juce::uint16 componentId, XComponent* module)
{
    xeditParameters ("XeditAWDSPParameterRequest", componentId, module, nullptr, nullptr, nullptr,
                     module != nullptr ? module->XgetDefinitionName() : juce::String(), nameOf (module),
                     xchildPosition (module), false);
}

void XEditorPanel::XeditCTLParameterRequest (juce::uint16 componentId, XComponent* module)
{
    xeditParameters ("XeditCTLParameterRequest", componentId, module, nullptr, nullptr, nullptr,
                     module != nullptr ? module->XgetDefinitionName() : juce::String(), nameOf (module),
                     xchildPosition (module), false);
}

void XEditorPanel::XeditSimpleDSPDeviceParameterRequest (juce::uint16 componentId, XComponent* device,
                                                         const juce::String& title)
{
    xeditParameters ("XeditSimpleDSPDeviceParameterRequest", componentId, device, nullptr, nullptr, device,
                     device != nullptr ? device->XgetDefinitionName() : juce::String(), title,
                     xchildPosition (device), false);
}

void XEditorPanel::XeditDSPMicPreParameterRequest (juce::uint16 componentId, const juce::String& templateName,
                                                   XComponent* first, XComponent* second, XComponent* third)
{
    auto* card = dynamic_cast<XCompilableComponent*> (first);
    const bool rebuild = card != nullptr && card->XgetDSPType() != 0;
    xeditParameters ("XeditDSPMicPreParameterRequest", componentId, first, second, third, nullptr, templateName,
                     "Mic/Line Pre Control Panel", xchildPosition (first), rebuild);
}

void XEditorPanel::XeditDeviceResourceRequest (juce::uint16 componentId, XComponent* first, XComponent* second)
{
    if (first == nullptr)
        return;
    if (auto* panel = XgetParameterPanel (componentId))
    {
        panel->XshowPanel();
        ++openChildCount;
        return;
    }
    auto* compilable = dynamic_cast<XCompilableComponent*> (first);
    const auto templateName = compilable != nullptr && compilable->XgetDSPType() != 0 ? "DorvanDeviceResource" : "DeviceResource";
    const auto view = XgetViewArea() != nullptr ? XgetViewArea()->getViewPosition() : juce::Point<int>();
    xeditParameters ("XeditDeviceResourceRequest", componentId, first, second, nullptr, nullptr, templateName,
                     "Device Resource", { 30 - view.x, 30 - view.y }, false);
}

void XEditorPanel::xeditParameters (const char* request, juce::uint16 id, XComponent* first, XComponent* second,
                                    XComponent* third, XComponent* device, const juce::String& templateName,
                                    const juce::String& title, juce::Point<int> position, bool rebuild)
{
    const bool micPre = juce::String (request) == "XeditDSPMicPreParameterRequest";
    if (first == nullptr || (micPre && (second == nullptr || third == nullptr)))
    {
        const juce::String kind = juce::String (request) == "XeditCTLParameterRequest" ? "CTL" : "DSP";
        XUtility::XwriteLogString (1, "XEditorPanel::" + juce::String (request) + ": Cannot edit " + kind + " component.");
        showCannotLocate();
        return;
    }

    XControlPanel* panel = XgetParameterPanel (id);
    if (panel != nullptr && rebuild)
    {
        xdeleteParameterPanel (id);
        panel = nullptr;
    }
    if (panel != nullptr)
    {
        panel->XfitIntoParent();
        panel->XsetZoom (panel->XgetZoom());
    }
    else
    {
        juce::Array<XComponent*> components { first };
        for (auto* c : { second, third })
            if (c != nullptr)
                components.add (c);
        panel = xcreateParameterPanel (id, position, templateName, components, device);
    }
    if (panel == nullptr)
    {
        showCannotLocate();
        return;
    }
    panel->XsetTitle (title);
    panel->XshowPanel();
    ++openChildCount;
}

XControlPanel* XEditorPanel::xcreateParameterPanel (juce::uint16 id, juce::Point<int> position,
                                                    const juce::String& templateName,
                                                    const juce::Array<XComponent*>& components, XComponent* device)
{
    if (editor == nullptr || components.isEmpty() || components[0] == nullptr)
        return nullptr;
    const double zoom = XgetZoom();
    const int t = XgetTitleHeight();
    const int x = (int) (position.x * zoom);
    const int y = t + (int) ((position.y - t) * zoom);

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XExpandableControlPanelContainer::XOBJECT_ID, nullptr));
    std::unique_ptr<XExpandableControlPanelContainer> container (dynamic_cast<XExpandableControlPanelContainer*> (made.get()));
    if (container == nullptr)
        return nullptr;
    made.release();
    if (! container->XloadContainerXMLFromResource ("Bernow_" + templateName + "_xml"))
        return nullptr;

    juce::Array<XCompilableComponent*> modules;
    for (auto* c : components)
        if (auto* module = dynamic_cast<XCompilableComponent*> (c))
            modules.add (module);
    auto* connectivity = dynamic_cast<XConnectivityComponent*> (components[0]);
    const int inputs = connectivity != nullptr ? connectivity->XgetNumberOfInputs() : 0;
    const int outputs = connectivity != nullptr ? connectivity->XgetNumberOfOutputs() : 0;
    container->XexpandMultiChannelControlElements (inputs, outputs, 0, 0, nullptr, nullptr, -1, -1, modules);

    auto* displayObject = XBaseObject::XcreateObject (XControlDisplay::XOBJECT_ID, editor, XObjectCreator (container.get()));
    auto* display = dynamic_cast<XControlDisplay*> (displayObject);
    if (display == nullptr)
    {
        delete displayObject;
        return nullptr;
    }
    const int width = container->XgetContainerWidth();
    const int height = container->XgetContainerHeight();
    auto* containerPointer = container.get();
    parameterContainers[id] = std::move (container);
    parameterDevices[id] = device;

    XComponentEditingAttributes* attributes = nullptr;
    if (components.size() == 1)
        if (auto* module = dynamic_cast<XCompilableComponent*> (components[0]))
        {
            const bool fresh = dynamic_cast<XComponentEditingAttributes*> (module->XgetEditingAttributes()) == nullptr;
            attributes = module->XcreateEditingAttributes();
            if (fresh && attributes != nullptr)
            {
                attributes->XsetPosition (x, y);
                attributes->XsetSize (width + 4, height + 27);
                attributes->XsetScale (1.0);
            }
        }

    display->XaddPageChangeListener (this);
    auto owned = std::make_unique<XControlPanel> (this);
    auto* panel = owned.get();
    parameterPanels[id] = std::move (owned);
    panel->setVisible (true);
    addChildComponent (panel);
    panel->toFront (false);
    panel->XsetDisplay (display);
    juce::ignoreUnused (containerPointer);

    if (attributes != nullptr)
    {
        panel->XsetPanelBounds (attributes->XgetX(), attributes->XgetY(), attributes->XgetWidth(), attributes->XgetHeight());
        panel->XsetZoom (attributes->XgetScale());
        panel->XsetLayoutRecord (attributes);
    }
    else
    {
        panel->XsetPanelBounds (x, y, width + 4, height + 17);
        panel->XsetZoom (1.0);
    }
    panel->XaddPanelListener (this);
    auto values = XgetModeValues();
    if (auto* owner = dynamic_cast<XBaseDevice*> (device))
    {
        const auto deviceId = owner->XgetMappedDeviceID();
        values = { (int) (juce::uint32) (deviceId & 0xffffffffu), (int) (juce::uint32) (deviceId >> 32), 0 };
    }
    panel->XsetMode (XgetMode(), values[0], values[1], values[2]);
    xstartChildMarkers (*panel);
    return panel;
}

void XEditorPanel::XeditDeviceControlContainerRequest (juce::uint16 componentId, XComponent* device)
{
    if (device == nullptr)
    {
        XUtility::XwriteLog (1, "XEditorPanel::XeditDeviceControlContainerRequest: Cannot edit Device component.");
        return;
    }
    XBaseTitleBarPanel* panel = XgetDeviceControlPanel (componentId);
    if (panel == nullptr)
        panel = xcreateDeviceControlPanel (componentId, xchildPosition (device), device);
    if (panel == nullptr)
        return;
    panel->XsetTitle (nameOf (device));
    panel->XshowPanel();
    ++openChildCount;
}

XMultiPageControlPanel* XEditorPanel::xcreateDeviceControlPanel (juce::uint16 id, juce::Point<int> position, XComponent* component)
{
    auto* device = dynamic_cast<XBaseDevice*> (component);
    if (editor == nullptr || device == nullptr)
        return nullptr;
    juce::Array<XBaseObject*> made;
    juce::StringArray names;
    if (! device->XcreateControlDisplays (static_cast<XBaseObject*> (editor), made, names) || made.isEmpty())
    {
        for (auto* object : made)
            delete object;
        return nullptr;
    }
    juce::Array<XControlDisplay*> displays;
    for (auto* object : made)
    {
        if (auto* display = dynamic_cast<XControlDisplay*> (object))
            displays.add (display);
        else
            delete object;
    }
    if (displays.isEmpty())
        return nullptr;

    const double zoom = XgetZoom();
    const int t = XgetTitleHeight();
    auto* attributes = device->XgetEditingAttributesIfAny();
    if (attributes == nullptr)
    {
        attributes = device->XgetEditingAttributes();
        attributes->XsetPosition ((int) (position.x * zoom), t + (int) ((position.y - t) * zoom));
        attributes->XsetScale (1.0);
        auto* page = displays[0]->XgetEditedContainer();
        const double scale = attributes->XgetScale();
        if (page != nullptr)
            attributes->XsetSize ((int) (page->XgetContainerWidth() * scale) + 4, (int) (page->XgetContainerHeight() * scale) + 27);
        else
            attributes->XsetSize (XFIRST_OPENING_LIMIT, XFIRST_OPENING_LIMIT);
    }

    const auto deviceId = device->XgetMappedDeviceID();
    const int low = (int) (juce::uint32) (deviceId & 0xffffffffu);
    const int high = (int) (juce::uint32) (deviceId >> 32);
    const int third = device->XgetPanelThirdValue();
    XBaseTitleBarPanel::XsetMode (XgetMode(), low, high, third);

    auto owned = std::make_unique<XMultiPageControlPanel> (this);
    auto* panel = owned.get();
    panel->XsetPages (displays, names);
    devicePanels[id] = std::move (owned);
    deviceContainers[id] = device;
    panel->setVisible (true);
    addChildComponent (panel);
    panel->toFront (false);
    panel->XsetPanelBounds (attributes->XgetX(), attributes->XgetY(), attributes->XgetWidth(), attributes->XgetHeight());
    panel->XsetZoom (attributes->XgetScale());
    panel->XsetLayoutRecord (attributes);
    panel->XaddPanelListener (this);
    panel->XsetMode (XgetMode(), low, high, third);
    panel->Xrefresh();
    return panel;
}
