// The parameter panels and device control panels of an editor panel: the
// control panels it opens for modules, cards, device resources and devices.
#include "core/util/XUtility.h"
#include "devices/XBaseDevice.h"
#include "dsp/XAWDSPModuleComponent.h"
#include "dsp/XDSPModuleComponent.h"
#include "model/XCompilableComponent.h"
#include "model/XComponentEditingAttributes.h"
#include "model/XNamedComponent.h"
#include "panels/XControlBaseComponent.h"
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
    // The template of the mic/line pre panel, whose page button opens it.
    const juce::String kMicPreTemplate = juce::String (XEditorPanel::XMIC_PRE_PAGE).fromFirstOccurrenceOf ("Bernow_", false, false);

    void showCannotLocate()
    {
        XshowWarningOkCancelBox (XgetMessageText (kCannotLocateModuleMessage));
    }

    // The cast gives null for a null component as well, so callers need no check and get an empty
    // name.
    juce::String nameOf (XComponent* component)
    {
        auto* named = dynamic_cast<XNamedComponent*> (component);
        return named != nullptr ? named->XgetName() : juce::String();
    }

    // What a generated page is expanded to for the component it was made
    // for: its channels (with the labels of their points), the module's aux
    // (band) count and channel offset, and the active channel limits.
    struct ChannelCounts
    {
        int inputs = 0, outputs = 0, aux = 0, extra = 0;
        // A limit of -1 is what the page receives for a component that is not a DSP module.
        int inputLimit = -1, outputLimit = -1;
        bool withPoints = false;
        juce::StringArray inputPoints, outputPoints;

        // A false result makes xcreateParameterPanel give the new page up; xeditParameters ignores
        // it for a page that is already open.
        bool expand (XExpandableControlPanelContainer& page, const juce::Array<XCompilableComponent*>& modules) const
        {
            return page.XexpandMultiChannelControlElements (inputs, outputs, aux, extra,
                                                            withPoints ? &inputPoints : nullptr,
                                                            withPoints ? &outputPoints : nullptr,
                                                            inputLimit, outputLimit, modules);
        }
    };

    // Copies the texts, so the counts do not depend on the component's own strings afterwards. The
    // pointers in the list must not be null.
    juce::StringArray labelsOf (const juce::Array<const juce::String*>& labels)
    {
        juce::StringArray texts;
        for (auto* label : labels)
            texts.add (*label);
        return texts;
    }

    // A module counts its points from its first channel point on; a device
    // (the device-level panel) counts all of them. An Audio Weaver module has
    // one count and no points; a DSP module of DSP type 0 is cut to its active
    // channel limits when it keeps them.
    ChannelCounts channelCountsOf (XComponent* component, bool deviceLevel)
    {
        ChannelCounts counts;
        // Returning at once leaves the limits at -1, the aux count at 0 and withPoints false, so
        // the page gets null in place of label lists.
        if (auto* aw = dynamic_cast<XAWDSPModuleComponent*> (component))
        {
            counts.inputs = aw->XgetChannelCount();
            return counts;
        }
        if (auto* connectivity = dynamic_cast<XConnectivityComponent*> (component))
        {
            // With 10 inputs and an input offset of 2, a module counts 8 and takes its labels from
            // point 2 on, while the device-level panel counts all 10 from point 0.
            const int firstInput = deviceLevel ? 0 : connectivity->XgetInputOffset();
            const int firstOutput = deviceLevel ? 0 : connectivity->XgetOutputOffset();
            juce::Array<const juce::String*> inputs, outputs;
            connectivity->XgetInputLabels (firstInput, inputs);
            connectivity->XgetOutputLabels (firstOutput, outputs);
            counts.withPoints = true;
            counts.inputPoints = labelsOf (inputs);
            counts.outputPoints = labelsOf (outputs);
            // An offset beyond the number of points gives 0 rather than a negative count.
            counts.inputs = juce::jmax (0, connectivity->XgetNumberOfInputs() - firstInput);
            counts.outputs = juce::jmax (0, connectivity->XgetNumberOfOutputs() - firstOutput);
        }
        if (auto* module = dynamic_cast<XDSPModuleComponent*> (component))
        {
            // The limits go to the page for every DSP type; just type 0 has its counts cut as
            // well. With 8 inputs, a limit of 4 gives 4, while a limit of 0 or below leaves 8. The
            // label lists keep their full length.
            counts.inputLimit = module->XgetActiveInputCount();
            counts.outputLimit = module->XgetActiveOutputCount();
            if (module->XgetDSPType() == 0)
            {
                if (counts.inputLimit > 0)
                    counts.inputs = juce::jmin (counts.inputs, counts.inputLimit);
                if (counts.outputLimit > 0)
                    counts.outputs = juce::jmin (counts.outputs, counts.outputLimit);
            }
            counts.aux = module->XgetBandCount();
            counts.extra = module->XgetCardSlotOffset();
        }
        return counts;
    }

    // Keeps the order of the components and drops those that cannot be compiled, so the result may
    // be shorter than the list given, or empty.
    juce::Array<XCompilableComponent*> modulesOf (const juce::Array<XComponent*>& components)
    {
        juce::Array<XCompilableComponent*> modules;
        for (auto* c : components)
            if (auto* module = dynamic_cast<XCompilableComponent*> (c))
                modules.add (module);
        return modules;
    }

    // The editing attributes a single component keeps its panel's layout in,
    // made when missing (then fresh); none for a component without them.
    XComponentEditingAttributes* layoutRecordOf (XComponent* component, bool& fresh)
    {
        fresh = false;
        if (auto* module = dynamic_cast<XCompilableComponent*> (component))
        {
            // This has to be asked before the next call, which makes the attributes and would hide
            // that they were missing.
            fresh = module->XgetEditingAttributesIfAny() == nullptr;
            return module->XcreateEditingAttributes();
        }
        if (auto* container = dynamic_cast<XBaseContainer*> (component))
        {
            fresh = container->XgetEditingAttributesIfAny() == nullptr;
            return container->XgetEditingAttributes();
        }
        return nullptr;
    }

    std::array<int, 3> valuesOfDevice (XBaseDevice& device, int third)
    {
        // The 64-bit id travels as two ints, low half first: 0x0000000200000005 becomes 5 and 2.
        // Going through uint32 keeps the bits of each half, even where the int turns out negative.
        const auto id = device.XgetMappedDeviceID();
        return { (int) (juce::uint32) (id & 0xffffffffu), (int) (juce::uint32) (id >> 32), third };
    }
}

void XEditorPanel::XeditDSPParameterRequest (juce::uint16 componentId, XComponent* module)
{
    // The null checks are needed at this point because the arguments are worked out before
    // xeditParameters can turn a null module down. Passing no device makes the page count from the
    // module's channel offsets.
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
    // xeditParameters compares this request name to choose the word CTL for its log line, so the
    // text is more than a label.
    xeditParameters ("XeditCTLParameterRequest", componentId, module, nullptr, nullptr, nullptr,
                     module != nullptr ? module->XgetDefinitionName() : juce::String(), nameOf (module),
                     xchildPosition (module), false);
}

void XEditorPanel::XeditSimpleDSPDeviceParameterRequest (juce::uint16 componentId, XComponent* device,
                                                         const juce::String& title)
{
    // The device is passed twice: as the component to edit, and as the device that makes the page
    // count all points and run with the device's own mode values.
    xeditParameters ("XeditSimpleDSPDeviceParameterRequest", componentId, device, nullptr, nullptr, device,
                     device != nullptr ? device->XgetDefinitionName() : juce::String(), title,
                     xchildPosition (device), false);
}

// The senders give the card's name and its three parameter blocks; the
// panel is the one mic/line pre page, titled with the card's name.
void XEditorPanel::XeditDSPMicPreParameterRequest (juce::uint16 componentId, const juce::String& title,
                                                   XComponent* first, XComponent* second, XComponent* third)
{
    // A card whose DSP type is not 0 has an open panel thrown away and made anew; for the others
    // the open page is expanded in place.
    auto* card = dynamic_cast<XCompilableComponent*> (first);
    const bool rebuild = card != nullptr && card->XgetDSPType() != 0;
    xeditParameters ("XeditDSPMicPreParameterRequest", componentId, first, second, third, nullptr, kMicPreTemplate,
                     title.isNotEmpty() ? title : juce::String ("Mic/Line Pre Control Panel"), xchildPosition (first),
                     rebuild);
}

void XEditorPanel::XeditDeviceResourceRequest (juce::uint16 componentId, XComponent* first, XComponent* second)
{
    // A missing component is passed over silently, without the warning box that xeditParameters
    // would show.
    if (first == nullptr)
        return;
    // An open panel is just brought up again. Going on to xeditParameters would expand its page
    // and set its title once more.
    if (auto* panel = XgetParameterPanel (componentId))
    {
        panel->XshowPanel();
        ++openChildCount;
        return;
    }
    auto* compilable = dynamic_cast<XCompilableComponent*> (first);
    const auto templateName = compilable != nullptr && compilable->XgetDSPType() != 0 ? "DorvanDeviceResource" : "DeviceResource";
    const auto view = XgetViewArea() != nullptr ? XgetViewArea()->getViewPosition() : juce::Point<int>();
    // The position is the one xchildPosition would give for a component at 0, 0, since the panel
    // has no schematic symbol to open beside.
    xeditParameters ("XeditDeviceResourceRequest", componentId, first, second, nullptr, nullptr, templateName,
                     "Device Resource", { 30 - view.x, 30 - view.y }, false);
}

void XEditorPanel::xeditParameters (const char* request, juce::uint16 id, XComponent* first, XComponent* second,
                                    XComponent* third, XComponent* device, const juce::String& templateName,
                                    const juce::String& title, juce::Point<int> position, bool rebuild)
{
    // The request name steers the code as well as the log: just this one demands all three
    // components. Renaming it in the caller alone would drop that check.
    const bool micPre = juce::String (request) == "XeditDSPMicPreParameterRequest";
    if (first == nullptr || (micPre && (second == nullptr || third == nullptr)))
    {
        const juce::String kind = juce::String (request) == "XeditCTLParameterRequest" ? "CTL" : "DSP";
        XUtility::XwriteLogString (1, "XEditorPanel::" + juce::String (request) + ": Cannot edit " + kind + " component.");
        showCannotLocate();
        return;
    }

    XControlPanel* panel = XgetParameterPanel (id);
    // Clearing the pointer after the removal sends the request down the creating branch below.
    if (panel != nullptr && rebuild)
    {
        xdeleteParameterPanel (id);
        panel = nullptr;
    }
    if (panel != nullptr)
    {
        // Open already: the page follows the component's present channels.
        auto* display = panel->XgetDisplay();
        auto* page = display != nullptr ? dynamic_cast<XExpandableControlPanelContainer*> (display->XgetEditedContainer()) : nullptr;
        if (page != nullptr)
        {
            // The page brings the modules it was made with; the counts are taken afresh from the
            // first component, so channels added or removed since then show up.
            channelCountsOf (first, device != nullptr).expand (*page, page->XgetModules());
            panel->XfitIntoParent();
            // Sets the zoom the panel already has, after the page under it has been expanded.
            panel->XsetZoom (panel->XgetZoom());
        }
    }
    else
    {
        // Missing components are left out. The length matters later on: xcreateParameterPanel
        // keeps a layout record just for a single component.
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
    // The title is set on an open panel too, so a component renamed in the meantime shows its new
    // name.
    panel->XsetTitle (title);
    panel->XshowPanel();
    ++openChildCount;
}

// Builds the page container first, then the display over it, then the panel that shows the
// display. Nothing enters the tables until container and display both exist, so an earlier failure
// leaves no trace in them and returns null.
XControlPanel* XEditorPanel::xcreateParameterPanel (juce::uint16 id, juce::Point<int> position, const juce::String& templateName,
                                                    const juce::Array<XComponent*>& components, XComponent* device)
{
    if (editor == nullptr || components.isEmpty() || components[0] == nullptr)
        return nullptr;
    const double zoom = XgetZoom();
    const int t = XgetTitleHeight();
    const int x = (int) (position.x * zoom);
    // The title bar is taken off before scaling and put back after. With a title height of 20 and
    // zoom 0.5, a y of 120 becomes 70, while an x of 80 becomes plain 40.
    const int y = t + (int) ((position.y - t) * zoom);

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XExpandableControlPanelContainer::XOBJECT_ID, nullptr));
    std::unique_ptr<XExpandableControlPanelContainer> container (dynamic_cast<XExpandableControlPanelContainer*> (made.get()));
    // If the cast failed, made still owns the object and deletes it on return.
    if (container == nullptr)
        return nullptr;
    // Both pointers hold the same object up to this line; letting go of one keeps it from being
    // deleted twice.
    made.release();
    // The prefix and the ending are added to the template name at this point, which is why
    // kMicPreTemplate has its prefix cut off beforehand.
    if (! container->XloadContainerXMLFromResource ("Bernow_" + templateName + "_xml"))
        return nullptr;
    // The page keeps the components it was made for (the first among them).
    if (! channelCountsOf (components[0], device != nullptr).expand (*container, modulesOf (components)))
        return nullptr;

    // The display is made over the container by plain pointer, so the container has to outlive it.
    auto* displayObject = XBaseObject::XcreateObject (XControlDisplay::XOBJECT_ID, editor, XObjectCreator (container.get()));
    auto* display = dynamic_cast<XControlDisplay*> (displayObject);
    if (display == nullptr)
    {
        // Covers an object of another kind as well as none at all, since deleting null does
        // nothing.
        delete displayObject;
        return nullptr;
    }
    // The size is read now because the container pointer is empty after the move below.
    const int width = container->XgetContainerWidth();
    const int height = container->XgetContainerHeight();
    parameterContainers[id] = std::move (container);
    // Stored even when null: xdeleteParameterPanel refuses to remove a panel that has no entry in
    // this table.
    parameterDevices[id] = device;

    XComponentEditingAttributes* attributes = nullptr;
    // A panel over one component keeps its layout in that component's attributes. With several
    // there is no record, and the panel opens at the requested position.
    if (components.size() == 1)
    {
        bool fresh = false;
        attributes = layoutRecordOf (components[0], fresh);
        // Attributes made just now get a first layout: a page of 400 by 300 opens at 404 by 327.
        // Older ones keep theirs.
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
    // The table owns the panel from this line on; the raw pointer serves for the setup that
    // follows.
    parameterPanels[id] = std::move (owned);
    panel->setVisible (true);
    addChildComponent (panel);
    panel->toFront (false);
    panel->XsetDisplay (display);

    if (attributes != nullptr)
    {
        panel->XsetPanelBounds (attributes->XgetX(), attributes->XgetY(), attributes->XgetWidth(), attributes->XgetHeight());
        panel->XsetZoom (attributes->XgetScale());
        panel->XsetLayoutRecord (attributes);
    }
    else
    {
        // Without a record the added height is 17, so the same 400 by 300 page opens at 404 by
        // 317.
        panel->XsetPanelBounds (x, y, width + 4, height + 17);
        panel->XsetZoom (1.0);
    }
    panel->XaddPanelListener (this);
    // A panel for a device takes the two halves of its mapped id and 0 as third value; the rest
    // share the values of this panel.
    auto* owner = dynamic_cast<XBaseDevice*> (device);
    const auto values = owner != nullptr ? valuesOfDevice (*owner, 0) : XgetModeValues();
    panel->XsetMode (XgetMode(), values[0], values[1], values[2]);
    xstartChildMarkers (*panel);
    return panel;
}

std::array<int, 3> XEditorPanel::XdeviceControlPanelValuesOf (XBaseDevice& device)
{
    // A device that is not mapped but addressed by its control IP (another
    // maker's device) is reached at that address: its pages go online to
    // it, and their controls of other makers' protocols address it there.
    juce::uint64 id = (juce::uint64) device.XgetMappedDeviceID();
    if (id == 0)
        id = device.XgetControlAddress();
    // Split as in valuesOfDevice, low half first, but the third value comes from the device
    // instead of being fixed.
    return { (int) (juce::uint32) (id & 0xffffffffu), (int) (juce::uint32) (id >> 32), device.XgetPanelThirdValue() };
}

void XEditorPanel::XeditDeviceControlContainerRequest (juce::uint16 componentId, XComponent* device)
{
    if (device == nullptr)
    {
        XUtility::XwriteLog (1, "XEditorPanel::XeditDeviceControlContainerRequest: Cannot edit Device component.");
        return;
    }
    // One panel is kept for each component id, so a second request shows the first panel again and
    // the position goes unused.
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
    // The device may have made some displays before failing, so they are deleted along with the
    // attempt.
    if (! device->XcreateControlDisplays (static_cast<XBaseObject*> (editor), made, names) || made.isEmpty())
    {
        for (auto* object : made)
            delete object;
        return nullptr;
    }
    juce::Array<XControlDisplay*> displays;
    // Objects that are not displays are deleted straight away. If that leaves no display, no panel
    // is made and the tables stay unchanged.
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
    // The first layout follows the first page: at scale 1.0 a page of 400 by 300 gives 404 by 327.
    // If that display has no container, the opening limit is used for both sides.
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

    const auto values = XdeviceControlPanelValuesOf (*device);
    // The qualified call runs the base class version on this panel itself, bypassing an override;
    // the new panel gets the same values further down.
    XBaseTitleBarPanel::XsetMode (XgetMode(), values[0], values[1], values[2]);

    auto owned = std::make_unique<XMultiPageControlPanel> (this);
    auto* panel = owned.get();
    panel->XsetPages (editor, displays, names);
    devicePanels[id] = std::move (owned);
    // A plain pointer to the device, which this table does not own.
    deviceContainers[id] = device;
    panel->setVisible (true);
    addChildComponent (panel);
    panel->toFront (false);
    panel->XsetPanelBounds (attributes->XgetX(), attributes->XgetY(), attributes->XgetWidth(), attributes->XgetHeight());
    panel->XsetZoom (attributes->XgetScale());
    panel->XsetLayoutRecord (attributes);
    panel->XaddPanelListener (this);
    // The controls address the device's parameters by its number.
    const int number = device->XgetDeviceCompID();
    // Pages without a container are skipped, and just the direct children that are controls get
    // the number. This comes before XsetMode and Xrefresh, so the controls already have their
    // device when those run.
    for (auto* page : displays)
        if (auto* container = page->XgetEditedContainer())
            for (auto* child : container->XgetChildren())
                if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                    control->XsetDeviceComponentID (number);
    panel->XsetMode (XgetMode(), values[0], values[1], values[2]);
    panel->Xrefresh();
    return panel;
}
