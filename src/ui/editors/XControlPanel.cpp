/*
 * Hosts one control display inside a titled panel, and builds on that a paged panel that holds
 * several displays and swaps them in one at a time. A mode change runs in a fixed order: the
 * display goes idle if it must, moves to a device or back offline, and only then goes live.
 * Showing and hiding the panel feed the same live state. The paged panel owns its displays itself
 * and lends the current one to the base, while it passes mode, zoom and deselection on to the
 * hidden pages too.
 */
#include "ui/editors/XControlPanel.h"
#include "core/util/XUtility.h"
#include "model/XCompilableComponent.h"
#include "model/XComponentEditingAttributes.h"
#include "panels/XControlBaseComponent.h"
#include "panels/XControlPanelContainer.h"
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "ui/editors/XControlDisplay.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/kit/XTitleBar.h"
#include "ui/panelviews/XGUIControlComponent.h"

namespace
{
    juce::int64 deviceIdOf (int low, int high)
    {
        // Both halves go through unsigned 32-bit types, so a negative low half is not
        // sign-extended over the high one: low -1 with high 1 gives 0x1FFFFFFFF, where plain
        // widening would give -1.
        return (juce::int64) (((juce::uint64) (juce::uint32) high << 32) | (juce::uint32) low);
    }

    // The page's size, the display's own without a page.
    juce::Point<int> pageSizeOf (XControlDisplay& page)
    {
        if (auto* container = page.XgetEditedContainer())
            return { container->XgetContainerWidth(), container->XgetContainerHeight() };
        return { page.getWidth(), page.getHeight() };
    }
}

XControlPanel::XControlPanel (XBaseTitleBarPanel* parent) : XBaseTitleBarPanel (parent, XKIND_PLAIN)
{
}

XControlPanel::~XControlPanel()
{
    XsetDisplay (nullptr);
}

template <class Visit>
void XControlPanel::xforEachControlView (Visit&& visit)
{
    if (display == nullptr)
        return;
    // Walks a copy of the child list, so a visitor that changes the children does not disturb the
    // loop. Other kinds of children, and views without a control, are skipped.
    for (auto* child : juce::Array<XBaseObject*> (display->XgetChildren()))
        if (auto* view = dynamic_cast<XGUIControlComponent*> (child))
            if (auto* control = view->XgetControlModel())
                visit (*view, *control);
}

void XControlPanel::XsetDisplay (XControlDisplay* newDisplay)
{
    // JUCE only detaches the children here and deletes none, so a borrowed page survives being
    // swapped out.
    XgetContent()->removeAllChildren();
    if (display != nullptr)
    {
        display->removeChangeListener (this);
        display->XremoveSelectableDisplayListener (this);
        if (ownsDisplay)
            delete display;
    }
    display = newDisplay;
    // A null display stops here, which is how the destructors and XsetPages let go of the old one.
    if (display == nullptr || XgetViewArea() == nullptr)
        return;

    display->addChangeListener (this);
    display->XaddSelectableDisplayListener (this);
    // A control display has no zoom of its own to offer: the slider stays hidden.
    if (auto* bar = XgetTitleBar())
    {
        bar->XhideZoomSlider();
        bar->XupdateLayout();
    }
    XgetContent()->addAndMakeVisible (display);
    // Borrowed displays had their views built in XsetPages; building them here as well would
    // repeat it at every page switch.
    if (ownsDisplay)
        display->XinstantiateContainerGUIComponent();
    // The display keeps its place in the content (a device page sits below
    // the title) and takes the panel's zoom, offline the one stored.
    xsizeCanvas (*display, XgetZoom());
    // Applied after xsizeCanvas, so that offline the stored scale is the last one set.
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

void XControlPanel::XactivePanelChanged (XBaseTitleBarPanel* panel)
{
    XBaseTitleBarPanel::XactivePanelChanged (panel);
    if (panel != this && display != nullptr)
        display->XdeselectAll();
}

void XControlPanel::XpresetSelectionChanged (juce::uint16 presetIndex)
{
    xforEachControlView ([presetIndex] (XGUIControlComponent& view, XControlBaseComponent& control)
    {
        // For 200 the first test fails for each view, which clears all highlights. The later tests
        // keep the preset lookup to offline controls that have a parameter.
        view.XsetHighlighted (presetIndex != XNO_PRESET_HIGHLIGHT && control.XhasParameterIDs() && ! control.XisOnline()
                              && control.XisPresetParameter (presetIndex));
    });
}

void XControlPanel::XrefreshModuleMarkers()
{
    xforEachControlView ([] (XGUIControlComponent& view, XControlBaseComponent& control)
    {
        view.XsetMarked (control.XisModuleParameter());
    });
}

void XControlPanel::XsetMode (int mode, int valueA, int valueB, int valueC)
{
    const bool online = mode == 1;
    // The device counts as absent only when both halves are 0: mode 1 with 5 and 0 is online with
    // device 5, mode 1 with 0 and 0 leaves the controls idle.
    const bool hasDevice = valueA != 0 || valueB != 0;
    // Going idle first: the controls unsubscribe before they let go of the device.
    if (display != nullptr && (! online || ! hasDevice))
        display->XsetPageShown (XisShowing(), false);
    XBaseTitleBarPanel::XsetMode (mode, valueA, valueB, valueC);
    if (display == nullptr)
        return;
    display->XswitchToDevice (online ? deviceIdOf (valueA, valueB) : 0, nullptr);
    // Comes last, so the controls already point at the device when they subscribe.
    if (online && hasDevice)
        display->XsetPageShown (XisShowing(), true);
}

void XControlPanel::XlayoutChanged()
{
    auto* page = display != nullptr ? dynamic_cast<XExpandableControlPanelContainer*> (display->XgetEditedContainer()) : nullptr;
    if (page == nullptr)
        return;
    for (auto* module : page->XgetModules())
        if (module != nullptr)
            module->XmarkModified (true);
}

void XControlPanel::XsetZoom (double zoom)
{
    if (display != nullptr)
        xsizeCanvas (*display, zoom);
    XBaseTitleBarPanel::XsetZoom (zoom);
}

// --- pages -------------------------------------------------------------------------------------

XMultiPageControlPanel::XMultiPageControlPanel (XBaseTitleBarPanel* parent) : XControlPanel (parent)
{
    // The page list owns the displays. If the base owned the current one as well, each page switch
    // would delete the page being left.
    xsetOwnsDisplay (false);
}

XMultiPageControlPanel::~XMultiPageControlPanel()
{
    // Must precede the deletion: the base destructor would otherwise reach for a page that is
    // already freed.
    XsetDisplay (nullptr);
    xdeletePages();
}

void XMultiPageControlPanel::xdeletePages()
{
    // Callers detach the shown page with XsetDisplay (nullptr) first, because display may point at
    // one of these.
    for (auto* page : pages)
    {
        page->XremovePageChangeListener (this);
        delete page;
    }
    pages.clear();
    pageNames.clear();
    currentPage = -1;
}

void XMultiPageControlPanel::XsetPages (juce::Component* editor, const juce::Array<XControlDisplay*>& displays,
                                        const juce::StringArray& names)
{
    XsetDisplay (nullptr);
    xdeletePages();
    pages = displays;
    // Names match pages by position, since XpageChangeRequested uses the index of a name as the
    // page index.
    pageNames = names;
    const int t = XgetTitleHeight();
    for (auto* page : pages)
    {
        const auto size = pageSizeOf (*page);
        page->setBounds (2, t + 2, size.x, size.y);
        page->XinstantiateContainerGUIComponent();
        page->XaddPageChangeListener (this);
    }
    parentEditor = editor;
    // With an empty list this only logs index 0 as invalid, and the current page stays -1.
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
    // The first matching name wins when names repeat, and an unknown name changes nothing.
    for (int i = 0; i < pageNames.size(); ++i)
        if (pageNames[i].equalsIgnoreCase (pageName))
        {
            xchangePage (i);
            return;
        }
}

void XMultiPageControlPanel::XactivePanelChanged (XBaseTitleBarPanel* panel)
{
    XControlPanel::XactivePanelChanged (panel);
    if (panel != this)
        for (auto* page : pages)
            page->XdeselectAll();
}

void XMultiPageControlPanel::XsetMode (int mode, int valueA, int valueB, int valueC)
{
    XControlPanel::XsetMode (mode, valueA, valueB, valueC);
    const auto deviceId = mode == 1 ? deviceIdOf (valueA, valueB) : 0;
    // Hidden pages follow the device too, so a page is already bound to it when it is swapped in.
    for (auto* page : pages)
        if (page != display)   // the shown one has switched already
            page->XswitchToDevice (deviceId, nullptr);
}

void XMultiPageControlPanel::Xrefresh()
{
    for (auto* page : pages)
        if (auto* container = page->XgetEditedContainer())
            XControlPanelContainer::XrefreshFlaggedControls (*container);
}

void XMultiPageControlPanel::XsetZoom (double zoom)
{
    XControlPanel::XsetZoom (zoom);
    for (auto* page : pages)
    {
        // The zoom reaches the page as a display scale and is not multiplied into its size: a
        // container of 400 by 300 is set to 400 by 300 at zoom 2 as well.
        page->XsetDisplayScale ((float) zoom);
        const auto size = pageSizeOf (*page);
        page->setSize (size.x, size.y);
    }
}

void XMultiPageControlPanel::resized()
{
    XControlPanel::resized();
    for (auto* page : pages)
    {
        const auto size = pageSizeOf (*page);
        page->setSize (size.x, size.y);
    }
}
