/*
 * Presents a system component of the model as a module view, and registers it with the object
 * factory so it can be created from a model object. The constructor sets the size limits, and
 * initialisation loads the icon. Both initialisation and refresh run the base class first and
 * finish by reapplying the name bar colours. Edit commands go through shared helpers.
 */
#include "ui/views/XGUISystemComponent.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registeredGUISystemComponent =
        XObjectFactory::XregisterClassWithCreator<XGUISystemComponent, XComponent> (XClassKey::XGUISystemComponent);
}

XGUISystemComponent::XGUISystemComponent (XComponent* model) : XGUIModuleConnectivityComponent (model)
{
    xbaseMinWidth = 80;
    xbaseMinHeight = 60;
    xminWidth = 80;
    xmaxWidth = 300;
    xminHeight = 60;
    xmaxHeight = 500;
}

XGUISystemComponent::~XGUISystemComponent() = default;

void XGUISystemComponent::xapplyNameBarColours()
{
    xtextColour = juce::Colour (XNAME_TEXT_COLOUR);
    xcomponentColour = juce::Colour (XNAME_BAR_COLOUR);
}

void XGUISystemComponent::XobjectInitialize()
{
    XGUIModuleConnectivityComponent::XobjectInitialize();
    xlabelColour = juce::Colours::white;
    if (xshowIcon)
        if (auto* component = dynamic_cast<XSystemComponent*> (xmodel))
        {
            int size = 0;
            const auto name = component->XgetImageName();
            // An empty name skips the lookup and leaves size at 0, so nothing is decoded and no
            // icon is set here.
            const char* data = name.isNotEmpty() ? XResources::XgetNamedResource (name, size) : nullptr;
            auto image = data != nullptr && size > 0 ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
            if (image.isValid())
                xsetIcon (image, image.getWidth(), image.getHeight());
        }
    xapplyNameBarColours();
}

void XGUISystemComponent::XobtainDataFromModel()
{
    XGUIModuleConnectivityComponent::XobtainDataFromModel();
    // Comes after the base refresh so that colours set there cannot replace those of the name bar.
    xapplyNameBarColours();
}

bool XGUISystemComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    if (xdisplayMode == 1 || ! xeditable)
        return true;
    menu.addSeparator();
    xaddEditItems (menu);
    return true;
}

void XGUISystemComponent::XperformPopupAction (int actionId)
{
    // An id that xrequestEditAction does not accept falls through to the base class.
    if (! xrequestEditAction (actionId))
        XGUIModuleConnectivityComponent::XperformPopupAction (actionId);
}
