#include "ui/editors/XControlPanel.h"
#include "core/util/XUtility.h"
#include "model/XComponentEditingAttributes.h"
#include "ui/editors/XControlDisplay.h"
#include "ui/kit/XTitleBar.h"

XControlPanel::XControlPanel (XBaseTitleBarPanel* parent) : XBaseTitleBarPanel (parent, XKIND_PLAIN)
{
}

XControlPanel::~XControlPanel()
{
    XsetDisplay (nullptr);
}

void XControlPanel::XsetDisplay (XControlDisplay* newDisplay)
{
    XgetContent()->removeAllChildren();
    if (display != nullptr)
    {
        display->removeChangeListener (this);
        display->XremoveSelectableDisplayListener (this);
        if (ownsDisplay)
            delete display;
    }
    display = newDisplay;
    if (display == nullptr)
        return;

    display->addChangeListener (this);
    display->XaddSelectableDisplayListener (this);
    if (auto* bar = XgetTitleBar())
        bar->XhideZoomSlider();
    XgetContent()->addAndMakeVisible (display);
    if (ownsDisplay)
        display->XinstantiateContainerGUIComponent();
    if (auto* container = display->XgetEditedContainer())
    {
        display->setBounds (0, 0, container->XgetContainerWidth(), container->XgetContainerHeight());
        XgetContent()->setSize (display->getWidth(), display->getHeight());
    }
    if (XgetMode() != 1 && XgetLayoutRecord() != nullptr)
        display->XsetDisplayScale ((float) XgetLayoutRecord()->XgetScale());
}

void XControlPanel::XupdateActivity()
{
    if (display != nullptr)
        display->XsetPageShown (XisShowing(), XgetMode() == 1);
}

void XControlPanel::XshowPanel()
{
    XBaseTitleBarPanel::XshowPanel();
    XupdateActivity();
}

void XControlPanel::XhidePanel()
{
    XBaseTitleBarPanel::XhidePanel();
    XupdateActivity();
}

void XControlPanel::XsetMode (int mode, int valueA, int valueB, int valueC)
{
    const bool online = mode == 1;
    const bool hasDevice = valueA != 0 || valueB != 0;
    if (display != nullptr && (! online || ! hasDevice))
        display->XsetPageShown (XisShowing(), false);
    XBaseTitleBarPanel::XsetMode (mode, valueA, valueB, valueC);
    if (display == nullptr)
        return;
    const auto deviceId = online ? (juce::int64) (((juce::uint64) (juce::uint32) valueB << 32) | (juce::uint32) valueA) : 0;
    display->XswitchToDevice (deviceId, nullptr);
    if (online && hasDevice)
        display->XsetPageShown (XisShowing(), true);
}

// --- pages -------------------------------------------------------------------------------------

XMultiPageControlPanel::XMultiPageControlPanel (XBaseTitleBarPanel* parent) : XControlPanel (parent)
{
    xsetOwnsDisplay (false);
}

XMultiPageControlPanel::~XMultiPageControlPanel()
{
    XsetDisplay (nullptr);
    xdeletePages();
}

void XMultiPageControlPanel::xdeletePages()
{
    for (auto* page : pages)
    {
        page->XremovePageChangeListener (this);
        delete page;
    }
    pages.clear();
    pageNames.clear();
    currentPage = -1;
}

void XMultiPageControlPanel::XsetPages (const juce::Array<XControlDisplay*>& displays, const juce::StringArray& names)
{
    XsetDisplay (nullptr);
    xdeletePages();
    pages = displays;
    pageNames = names;
    for (auto* page : pages)
    {
        page->XinstantiateContainerGUIComponent();
        page->XaddPageChangeListener (this);
    }
    xchangePage (0);
}

void XMultiPageControlPanel::xchangePage (int index)
{
    if (! juce::isPositiveAndBelow (index, pages.size()))
    {
        XUtility::XwriteLogString (1, "XMultiPageControlPanel->xchangePage: Invalid Page Number" + juce::String (index));
        return;
    }
    currentPage = index;
    XsetDisplay (pages[index]);
}

void XMultiPageControlPanel::XpageChangeRequested (const juce::String& pageName)
{
    for (int i = 0; i < pageNames.size(); ++i)
        if (pageNames[i].equalsIgnoreCase (pageName))
        {
            xchangePage (i);
            return;
        }
}
