/*
 * Builds one page of a device's front panel and turns clicks on it into panel actions. The
 * constructor stores the device, control data, kind and channel, then runs the one builder that
 * belongs to the kind. A bound control takes the path address, entry, model object, parameter id,
 * properties, view; a drawing item takes the same path without the entry and the id. Models, views
 * and buttons lie in separate lists that own them, and the destructor empties these in a fixed
 * order. After building, XsetPageVisible works on the subscribed controls and buttonClicked on the
 * buttons' identity and list position.
 */
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"
#include "core/util/XListenerWalk.h"
#include "core/util/XTypeCast.h"
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "panels/controls/XControlGraphComponent.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/drawing/XDrawingShapeComponents.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XParameterEntryLookup.h"
#include "panels/fixed/data/XParameterMixer.h"
#include "panels/fixed/ui/XFixedPanelView.h"
#include "records/XDSPBernowParameterID.h"

namespace
{
    // Whether a factory object is of the class its object id stands for on
    // the front panel. The pages ask it of a few classes hundreds of times:
    // the answers are kept per dynamic type (XcachedDynamicCast).
    bool isExpectedClass (int objectId, XBaseObject* object)
    {
        // Several ids share one class: the dial and both sliders are XControlDialComponent, the
        // three meters XControlMeterComponent. An id without a case gives false, so xaddControl
        // and xaddDrawing refuse it; a new object id needs a case here before a builder can use
        // it.
        switch (objectId)
        {
            case XProcessorControlPanelOstra::XDIAL:
            case XProcessorControlPanelOstra::XVERTICAL_SLIDER:
            case XProcessorControlPanelOstra::XHORIZONTAL_SLIDER:
                return XcachedDynamicCast<XControlDialComponent> (object) != nullptr;
            case XProcessorControlPanelOstra::XVERTICAL_METER:
            case XProcessorControlPanelOstra::XVERTICAL_PEAK_METER:
            case XProcessorControlPanelOstra::XHORIZONTAL_PEAK_METER:
                return XcachedDynamicCast<XControlMeterComponent> (object) != nullptr;
            case XProcessorControlPanelOstra::XTOGGLE_BUTTON:
                return XcachedDynamicCast<XControlButtonComponent> (object) != nullptr;
            case XProcessorControlPanelOstra::XLED:
                return XcachedDynamicCast<XControlLedComponent> (object) != nullptr;
            case XProcessorControlPanelOstra::XGRAPH:
                return XcachedDynamicCast<XControlGraphComponent> (object) != nullptr;
            case XProcessorControlPanelOstra::XLABEL:
                return XcachedDynamicCast<XDrawingLabelComponent> (object) != nullptr;
            case XProcessorControlPanelOstra::XRECTANGLE:
                return XcachedDynamicCast<XDrawingRectangleComponent> (object) != nullptr;
            case XProcessorControlPanelOstra::XCTL_TEXT_BOX:
                return XcachedDynamicCast<XControlCTLTextBoxComponent> (object) != nullptr;
            default:
                return false;
        }
    }

    // Position, size and properties of a model object.
    void place (XSizableComponent& item, juce::Rectangle<int> bounds)
    {
        item.XsetBounds (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    }
}

XProcessorControlPanelOstra::XProcessorControlPanelOstra (XControlDSPData* controlData, int kind, juce::uint64 id,
                                                          juce::uint8 pageChannel)
{
    // The content component has to exist before a builder runs, because xaddView and xaddButton
    // add their children to it. With true the viewport owns it and deletes it. The four fields
    // that follow are also set before the switch, since the builder takes no device, data or
    // channel as arguments.
    setViewedComponent (new juce::Component(), true);
    deviceId = id;
    data = controlData;
    pageKind = kind;
    channel = pageChannel;

    // Kinds 0 and 15, and 8 and 9, share a builder and pass the kind on to tell the variants
    // apart. The argument 0 or 1 of the overview builder is the direction, input or output.
    switch (pageKind)
    {
        case 0:
        case 15: XbuildInputSelectPage (pageKind); break;
        case 1: XbuildMixerPage(); break;
        case 2: XbuildOutputSelectPage(); break;
        case 3: xbuildOverviewPage (0); break;
        case 4: xbuildOverviewPage (1); break;
        case 5: xbuildInputChannelPage(); break;
        case 6: xbuildCompressorsPage(); break;
        case 7: xbuildOutputChannelPage(); break;
        case 8:
        case 9: xbuildOutputStripPage (pageKind); break;
        case 10: xbuildDynamicEqualiserPage(); break;
        case 11: XbuildCompressorPage(); break;
        case 12: XbuildLimiterPage(); break;
        case 13: XbuildFIRPage(); break;
        case 14: xbuildPresetPage(); break;
        default: break;
    }

    getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffc0c0c0));
    getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffc0c0c0));
    // The track has the thumb's grey at alpha 0x1f, 31 of 255, so it shows at about an eighth of
    // full strength.
    getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (0x1fc0c0c0));
    getHorizontalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (0x1fc0c0c0));
    getVerticalScrollBar().setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff707070));
    getHorizontalScrollBar().setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff707070));
}

XProcessorControlPanelOstra::~XProcessorControlPanelOstra()
{
    // The models go before their views: a view whose model is gone only
    // forgets it.
    subscribedControls.clear();
    // Popping from the back destroys the objects in the reverse of their creation order, which
    // clear() on a vector does not promise. The subscribed list is emptied first because its raw
    // pointers point to objects owned here.
    while (! modelObjects.empty())
        modelObjects.pop_back();
    while (! views.empty())
        views.pop_back();

    for (auto* single : { &firFilterButton, &dynamicEqualizerButton, &compressorButton, &limiterButton,
                          &firLoadButton, &importSpeakerButton, &importPresetButton, &savePresetButton })
        single->reset();

    for (auto* list : { &detailButtons, &compressorButtons, &channelButtons, &linkButtons })
        while (! list->empty())
            list->pop_back();
}

int XProcessorControlPanelOstra::XgetSide() const
{
    return pageKind == 3 || pageKind == 5 || pageKind == 6 ? 0 : 1;
}

void XProcessorControlPanelOstra::XaddActionListener (XProcessorPanelActionListener* listener)
{
    if (listener != nullptr)
        actionListeners.addIfNotAlreadyThere (listener);
}

void XProcessorControlPanelOstra::XremoveActionListener (XProcessorPanelActionListener* listener)
{
    // Removing one match is enough, since XaddActionListener keeps a listener in the array at most
    // once. A listener that is not in it changes nothing.
    actionListeners.removeFirstMatchingValue (listener);
}

void XProcessorControlPanelOstra::XsetPageVisible (bool visible)
{
    for (auto* control : subscribedControls)
        control->XsetDSPProxySubscription (visible);
    setVisible (visible);
}

void XProcessorControlPanelOstra::xsendAction (int action, int side, juce::uint8 actionChannel)
{
    XcallLastToFirst (actionListeners, [=] (XProcessorPanelActionListener* listener)
                      { listener->XperformPanelAction (action, side, actionChannel); });
}

// --- building ------------------------------------------------------------------------------------

XDSPControlEntry* XProcessorControlPanelOstra::xfindEntry (const XAddress& address) const
{
    // A page without control data finds no entry, so xaddControl makes nothing and the page still
    // builds.
    if (data == nullptr)
        return nullptr;
    auto* group = data->XgetParameterGroup (address.direction, address.kind, address.index);
    if (group == nullptr)
        return nullptr;
    // A matrix mixer's crosspoint: the channel is its row (C), the band its column (A).
    constexpr int mixerKind = 11;
    if (address.kind == mixerKind)
    {
        // For crosspoint row 2, column 5 the address has channel 2 and band 5, and the call
        // becomes XgetEntry (2, 5, parameter). A group of this kind that is not an XParameterMixer
        // gives null, and so no control.
        auto* mixer = dynamic_cast<XParameterMixer*> (group);
        return mixer == nullptr ? nullptr : mixer->XgetEntry (address.channel, address.band, address.parameter);
    }
    // The parameter comes before the band here, while the mixer call above takes the band before
    // the parameter.
    return XgetGroupEntry (group, address.kind, address.channel, address.parameter, address.band);
}

XControlBaseComponent* XProcessorControlPanelOstra::xaddControl (const XAddress& address, const XControlSpec& spec)
{
    // The entry is looked up before anything is made, so an address without one leaves no model or
    // view behind.
    auto* entry = xfindEntry (address);
    if (entry == nullptr)
        return nullptr;

    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (spec.objectId, nullptr));
    if (made == nullptr || ! isExpectedClass (spec.objectId, made.get()))
        return nullptr;
    // The raw pointer is taken before the owner moves into modelObjects. It stays valid when that
    // vector grows, because only the owning pointers move and not the object.
    auto* control = XcachedDynamicCast<XControlBaseComponent> (made.get());
    modelObjects.push_back (std::move (made));

    // The id is made for this page's device. A processor type of 0 or more replaces the entry's
    // own and has to be set before the id is bound; -1 leaves it alone.
    auto* madeId = entry->XcreateParameterIDForDevice ((juce::int64) deviceId);
    if (madeId != nullptr && spec.processorType >= 0)
        madeId->XsetProcessorType (spec.processorType);
    std::unique_ptr<XDSPParameterID> parameterId (madeId);
    control->XaddDSPParameterID (parameterId);
    if (spec.afterBinding)
        spec.afterBinding (*control);
    control->XupdateDSPParameterCache();
    control->XswitchToOnlineDevice ((juce::int64) deviceId, nullptr);

    place (*control, spec.bounds);
    // Type 0 keeps the type the object was made with. Dials and sliders take another type through
    // XsetDialType, every other control through the XBUTTON_TYPE property: a toggle with type 10
    // gets property 88 set to 10.
    if (spec.type != 0)
    {
        if (auto* dial = XcachedDynamicCast<XControlDialComponent> (control))
            dial->XsetDialType (spec.type);
        else
            control->XsetPropertyValue (XBUTTON_TYPE, spec.type);
    }
    for (const auto& [property, value] : spec.properties)
        control->XsetPropertyValue (property, value);
    // These run after the first list, so for a property named in both lists the value given here
    // is set last.
    for (const auto& [property, value] : spec.moreProperties)
        control->XsetPropertyValue (property, value);

    if (spec.withAddress)
        control->XsetParameterAddressFields ((juce::int64) deviceId, 0, address.direction, address.kind, address.index,
                                             address.parameter, address.channel, address.band);

    // The view is made last, from a model that already has its binding, bounds and properties.
    xaddView (*control);
    // The pointer is borrowed from modelObjects. A control is listed even if its class gave no
    // view.
    if (spec.subscribed)
        subscribedControls.push_back (control);
    return control;
}

void XProcessorControlPanelOstra::xaddView (XBaseObject& model)
{
    std::unique_ptr<XBaseObject> view (model.XcreateViewObject (nullptr));
    // A view can reach the screen in two ways: an XFixedPanelView names its component, and
    // otherwise the view object itself may be a juce::Component. If neither holds, the view is
    // destroyed on return and the model stays in modelObjects without one.
    auto* panelView = XcachedDynamicCast<XFixedPanelView> (view.get());
    auto* component = panelView != nullptr ? panelView->XgetViewComponent() : nullptr;
    if (component == nullptr)
        component = dynamic_cast<juce::Component*> (view.get());
    if (component == nullptr)
        return;
    if (panelView != nullptr)
        panelView->XinitializeInViewMode (1, 0);
    component->setVisible (true);
    // addChildComponent does not change visibility, hence the setVisible before it. Each new child
    // goes in front of the earlier ones, so a background rectangle has to be added before the
    // controls that lie on it.
    getViewedComponent()->addChildComponent (component);
    // Ownership changes from the XBaseObject pointer to the Component pointer kept in views.
    // Without the release, the view object would be destroyed at the end of this method while
    // views still held its component.
    view.release();
    views.push_back (std::unique_ptr<juce::Component> (component));
}

XBaseObject* XProcessorControlPanelOstra::xaddDrawing (int objectId, juce::Rectangle<int> bounds,
                                                       XPropertyList properties)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (objectId, nullptr));
    if (made == nullptr || ! isExpectedClass (objectId, made.get()))
        return nullptr;
    // Drawing items have no parameter, so XSizableComponent is enough to place them and set their
    // properties.
    auto* item = XcachedDynamicCast<XSizableComponent> (made.get());
    modelObjects.push_back (std::move (made));

    place (*item, bounds);
    for (const auto& [property, value] : properties)
        item->XsetPropertyValue (property, value);

    xaddView (*item);
    return item;
}

void XProcessorControlPanelOstra::XaddLabel (const juce::String& text, juce::Rectangle<int> bounds,
                                             const juce::String& componentColour, const juce::String& borderColour,
                                             const juce::String& textColour)
{
    xaddDrawing (XLABEL, bounds,
                 { { XCOMP_COLOR, componentColour }, { XBORDER_COLOR, borderColour }, { XTEXT_COLOR, textColour },
                   { XLABEL_TEXT, text } });
}

juce::TextButton* XProcessorControlPanelOstra::xaddButton (std::vector<std::unique_ptr<juce::TextButton>>& list,
                                                           const juce::String& text, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<juce::TextButton> (text);
    button->setBounds (bounds);
    button->addListener (this);
    button->setVisible (true);
    getViewedComponent()->addChildComponent (button.get());
    // The position in the list matters: buttonClicked sends it as the channel, so builders have to
    // add buttons in channel order. The returned pointer stays valid when the list grows.
    list.push_back (std::move (button));
    return list.back().get();
}

// --- clicks --------------------------------------------------------------------------------------

void XProcessorControlPanelOstra::buttonClicked (juce::Button* button)
{
    const int side = XgetSide();
    // The module buttons open a page for the channel this page already shows, so they send the
    // page's own channel and not a list position. The fields are empty on pages without such
    // buttons, hence the null test in the loop.
    const std::pair<juce::TextButton*, int> modules[] = {
        { dynamicEqualizerButton.get(), 4 }, { compressorButton.get(), 5 }, { limiterButton.get(), 6 },
        { firFilterButton.get(), 7 },
    };
    for (const auto& [moduleButton, action] : modules)
        if (moduleButton != nullptr && moduleButton == button)
            return xsendAction (action, side, channel);

    // The comparisons below do not test for empty fields. A null button would equal the first
    // empty one, and firLoadButton would then be dereferenced while null.
    if (button == nullptr)
        return;
    // The load button carries the path of its block parameter in its component description, so the
    // builder has to put it there.
    if (button == firLoadButton.get())
        return XloadFirCoefficients (firLoadButton->getDescription());
    if (button == importSpeakerButton.get())
        return XimportSpeakerParameters();
    if (button == importPresetButton.get())
        return XimportPreset();
    if (button == savePresetButton.get())
        return XsavePreset();

    auto positionIn = [button] (const std::vector<std::unique_ptr<juce::TextButton>>& list) -> int
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == button)
                return (int) i;
        // Position 0 is a real button, so "not in this list" has to be -1 and the callers test for
        // 0 or more.
        return -1;
    };

    // The third detail button on the outputs page (kind 4) is at position 2 and sends action 0,
    // side 1, channel 2.
    if (const int i = positionIn (detailButtons); i >= 0)
        return xsendAction (0, side, (juce::uint8) i);
    if (const int i = positionIn (compressorButtons); i >= 0)
        return xsendAction (1, side, (juce::uint8) i);
    if (const int i = positionIn (channelButtons); i >= 0)
    {
        // A channel button asks for the same kind of page for another channel. Kinds 5 and 7 keep
        // action 0, the one the detail buttons send; kinds 10 and 13 use the numbers of their
        // module buttons above. The fourth button of a FIR page thus sends action 7, side 1,
        // channel 3.
        int action = 0;
        switch (pageKind)
        {
            case 6: action = 1; break;
            case 8: action = 2; break;
            case 9: action = 3; break;
            case 10: action = 4; break;
            case 13: action = 7; break;
            default: break;
        }
        return xsendAction (action, side, (juce::uint8) i);
    }
    // Link buttons send no panel action; the position alone tells xtoggleLink which link to
    // change. A button found in no list does nothing.
    if (const int i = positionIn (linkButtons); i >= 0)
        xtoggleLink ((size_t) i);
}
