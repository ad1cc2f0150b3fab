#include "ui/views/XGUISystemComponent.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "text/XLocalisedText.h"

namespace
{
    const bool registered =
        XObjectFactory::XregisterClassWithCreator<XGUISystemComponent, XComponent> (XClassKey::XGUISystemComponent);

    constexpr int kCopy = 87;
    constexpr int kDelete = 89;
    constexpr int kMoveToTop = 438;
    constexpr int kMoveToBack = 439;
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
    xapplyNameBarColours();
}

bool XGUISystemComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    if (xdisplayMode == 1 || ! xeditable)
        return true;
    menu.addSeparator();
    menu.addItem (XMENU_COPY, XgetUIText (kCopy));
    menu.addItem (XMENU_DELETE, XgetUIText (kDelete));
    menu.addSeparator();
    menu.addItem (XMENU_MOVE_TO_TOP, XgetUIText (kMoveToTop));
    menu.addItem (XMENU_MOVE_TO_BACK, XgetUIText (kMoveToBack));
    return true;
}

void XGUISystemComponent::XperformPopupAction (int actionId)
{
    switch (actionId)
    {
        case XMENU_DELETE:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiDeleteSelectionRequestHandler(); });
            return;
        case XMENU_COPY:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiCopySelectionRequestHandler(); });
            return;
        case XMENU_MOVE_TO_TOP:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiMoveToTopRequestHandler(); });
            return;
        case XMENU_MOVE_TO_BACK:
            xforEachListener ([] (XGUIComponentListener& l) { l.XguiMoveToBackRequestHandler(); });
            return;
        default:
            XGUIModuleConnectivityComponent::XperformPopupAction (actionId);
            return;
    }
}
