/*
 * Builds the editor of one device: a set of fixed pages, one page for each input and output
 * channel, and a row of buttons that switch between fixed pages. Both constructors end in xbuild,
 * which creates every page at once and shows the inputs page. Later changes, from a button or a
 * panel action, go through xshowPage, which keeps currentPage in step with the page shown. Without
 * an XControlDSPData instance the buttons exist but the page slots stay empty, so code that uses a
 * page tests for null first.
 */
#include "panels/fixed/ui/XProcessorControlPanelEditorOstra.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "proxies/XHalvorinDeviceProxy.h"

namespace
{
    // The constant exists so that its initialiser registers the class with the factory while the
    // program's static objects are set up.
    const bool registeredProcessorControlPanelEditorOstra = XObjectFactory::XregisterClassWithCreatorAndTwoZeros<XProcessorControlPanelEditorOstra,
                                                                                  XBaseObject> (
        XClassKey::XProcessorControlPanelEditorOstra);

    struct ButtonRow
    {
        const char* text;
        int x, width;
        int edges;
        int page;   // the fixed page it shows
    };

    using E = XProcessorControlPanelEditorOstra;
    constexpr int left = juce::Button::ConnectedOnLeft;
    constexpr int right = juce::Button::ConnectedOnRight;

    // A row's index is also the button's index, so the order must agree with the button constants.
    // The buttons touch: each x is the previous x plus its width, as in 125 + 68 = 193, and the
    // row ends at 497. Only the outer edges of the first and last button are unconnected.
    const ButtonRow buttonRows[E::XNUM_PAGE_BUTTONS] = {
        { "Input Select", 25, 100, right, E::XINPUT_SELECT_PAGE },
        { "Inputs", 125, 68, left | right, E::XINPUTS_PAGE },
        { "Mixer", 193, 68, left | right, E::XMIXER_PAGE },
        { "Outputs", 261, 68, left | right, E::XOUTPUTS_PAGE },
        { "Output Select", 329, 100, left | right, E::XOUTPUT_SELECT_PAGE },
        { "Preset", 429, 68, left, E::XPRESET_PAGE },
    };
    constexpr int BUTTON_Y = 25;
    constexpr int BUTTON_HEIGHT = 30;
    // The buttons end at 25 + 30 = 55, which leaves 10 units above the pages.
    constexpr int PAGE_TOP = 65;
}

XProcessorControlPanelEditorOstra::XProcessorControlPanelEditorOstra (XBaseObject*, juce::uint64 id)
    : XProcessorControlPanelEditor (id)
{
    xbuild();
}

// The id arrives in two halves: high 1 and low 2 give 0x100000002. The cast must come before the
// shift, since a 32-bit value cannot be shifted by 32.
XProcessorControlPanelEditorOstra::XProcessorControlPanelEditorOstra (XBaseObject*, juce::uint32 high, juce::uint32 low)
    : XProcessorControlPanelEditor (((juce::uint64) high << 32) | low)
{
    xbuild();
}

XProcessorControlPanelEditorOstra::~XProcessorControlPanelEditorOstra()
{
    // Cleared first because it points to a page deleted below. The buttons go next, while the
    // base's look-and-feel still exists, then the output, input and fixed pages, each group from
    // last to first.
    currentPage = nullptr;
    for (int i = XNUM_PAGE_BUTTONS; --i >= 0;)
        pageButtons[(size_t) i].reset();
    while (! outputPages.empty())
        outputPages.pop_back();
    while (! inputPages.empty())
        inputPages.pop_back();
    for (int i = XNUM_FIXED_PAGES; --i >= 0;)
        fixedPages[(size_t) i].reset();
}

int XProcessorControlPanelEditorOstra::XgetInputSelectKind (juce::uint64 id)
{
    // Without a manager no device is known; the editor does not make one.
    auto* manager = XPhysicalDeviceManager::XgetInstanceIfExists();
    // A missing manager, another class of device or a missing proxy each leave a null that leads
    // to kind 0.
    auto* device = manager == nullptr ? nullptr
                                      : dynamic_cast<XDorvanDSPPhysicalDevice*> (manager->XgetPhysicalDevice (id));
    auto* proxy = device == nullptr ? nullptr : dynamic_cast<XHalvorinDeviceProxy*> (device->XgetProxy());
    if (proxy == nullptr || proxy->XgetDeviceID() == nullptr)
        return 0;
    auto* definition = proxy->XgetDeviceDefinition();
    // Kind 15 needs the whole chain down to a definition with the matching id; everything else
    // shows kind 0.
    return definition != nullptr && definition->XgetID() == XSECOND_INPUT_SELECT_MODEL ? 15 : 0;
}

void XProcessorControlPanelEditorOstra::xbuild()
{
    if (auto* data = XControlDSPData::getInstance())
    {
        // The position is the page slot, the value the kind of panel: slot 5 holds kind 6 and slot
        // 6 holds kind 14. Kinds 5 and 7 are used for the channel pages below. The order must
        // agree with the page constants.
        const int kinds[XNUM_FIXED_PAGES] = { XgetInputSelectKind (deviceId), 1, 2, 3, 4, 6, 14 };
        for (int slot = 0; slot < XNUM_FIXED_PAGES; ++slot)
        {
            fixedPages[(size_t) slot] = std::make_unique<XProcessorControlPanelOstra> (data, kinds[slot], deviceId, 0);
            fixedPages[(size_t) slot]->XaddActionListener (this);
        }
        for (auto& page : fixedPages)
            addChildComponent (page.get());

        auto addChannelPages = [this, data] (std::vector<std::unique_ptr<XProcessorControlPanelOstra>>& list,
                                             int kind, int count)
        {
            for (int i = 0; i < count; ++i)
            {
                // A page's index in its list equals its channel number, which XperformPanelAction
                // relies on. The channel is passed as a byte, so numbers above 255 would wrap.
                list.push_back (std::make_unique<XProcessorControlPanelOstra> (data, kind, deviceId, (juce::uint8) i));
                list.back()->XaddActionListener (this);
                addChildComponent (list.back().get());
            }
        };
        addChannelPages (inputPages, 5, data->XgetInputNumber());
        addChannelPages (outputPages, 7, data->XgetOutputNumber());
    }

    for (int i = 0; i < XNUM_PAGE_BUTTONS; ++i)
    {
        const auto& row = buttonRows[i];
        auto button = std::make_unique<juce::TextButton> (row.text);
        // The button does not own the look-and-feel, which is why the destructor removes the
        // buttons before the base class ends.
        button->setLookAndFeel (lookAndFeel.get());
        button->setBounds (row.x, BUTTON_Y, row.width, BUTTON_HEIGHT);
        button->addListener (this);
        // The shared group id together with the toggling click keeps one button down: pressing one
        // releases the others.
        button->setRadioGroupId (1);
        button->setClickingTogglesState (true);
        button->setConnectedEdges (row.edges);
        button->setVisible (true);
        addChildComponent (button.get());
        pageButtons[(size_t) i] = std::move (button);
    }
    // Sent without notification, so buttonClicked does not run; the page is shown directly below.
    pageButtons[XINPUTS_BUTTON]->setToggleState (true, juce::dontSendNotification);

    currentPage = fixedPages[XINPUTS_PAGE].get();
    if (currentPage != nullptr)
        currentPage->XsetPageVisible (true);
}

XProcessorControlPanelOstra* XProcessorControlPanelEditorOstra::XgetFixedPage (int slot) const
{
    return slot >= 0 && slot < XNUM_FIXED_PAGES ? fixedPages[(size_t) slot].get() : nullptr;
}

juce::TextButton* XProcessorControlPanelEditorOstra::XgetPageButton (int index) const
{
    return index >= 0 && index < XNUM_PAGE_BUTTONS ? pageButtons[(size_t) index].get() : nullptr;
}

// The target must not be null; both callers test it. The old page is hidden before the new one is
// shown, so passing the current page hides it and shows it again.
void XProcessorControlPanelEditorOstra::xshowPage (XProcessorControlPanelOstra* target)
{
    if (currentPage != nullptr)
        currentPage->XsetPageVisible (false);
    currentPage = target;
    currentPage->XsetPageVisible (true);
}

void XProcessorControlPanelEditorOstra::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < XNUM_PAGE_BUTTONS; ++i)
    {
        if (pageButtons[(size_t) i].get() != button)
            continue;
        // The button's index leads to its row and the row to the page slot. Clicking the button of
        // the page already shown changes nothing, while from a channel page the same click leads
        // back to the fixed page.
        auto* target = fixedPages[(size_t) buttonRows[i].page].get();
        if (target != nullptr && target != currentPage)
            xshowPage (target);
        return;
    }
}

// Action 0 opens a channel page, of an input for side 0 and of an output for side 1; action 1
// opens the compressors page. Other actions or sides, and a channel past the end of its list,
// leave the current page in place. The toggle states of the page buttons are not changed here.
void XProcessorControlPanelEditorOstra::XperformPanelAction (int action, int side, juce::uint8 channel)
{
    XProcessorControlPanelOstra* target = nullptr;
    if (action == 0)
    {
        const auto* list = side == 0 ? &inputPages : side == 1 ? &outputPages : nullptr;
        if (list != nullptr && channel < list->size())
            target = (*list)[channel].get();
    }
    else if (action == 1)
    {
        // The channel is stored before the page is shown, and also when the page slot is empty.
        selectedInputChannel = channel;
        target = fixedPages[XCOMPRESSORS_PAGE].get();
    }

    if (target != nullptr)
        xshowPage (target);
}

// Collects only pages that exist, so resized and XsetZoomFactor can use the pointers untested and
// also reach hidden pages. The editor keeps ownership.
std::vector<XProcessorControlPanelOstra*> XProcessorControlPanelEditorOstra::xallPages() const
{
    std::vector<XProcessorControlPanelOstra*> pages;
    for (auto& page : fixedPages)
        if (page != nullptr)
            pages.push_back (page.get());
    for (auto* list : { &inputPages, &outputPages })
        for (auto& page : *list)
            pages.push_back (page.get());
    return pages;
}

void XProcessorControlPanelEditorOstra::resized()
{
    // Hidden pages are sized too, so a later switch needs no layout. At a height of 600 a page
    // gets 600 - 65 = 535.
    for (auto* page : xallPages())
        page->setBounds (0, PAGE_TOP, getWidth(), getHeight() - PAGE_TOP);
}

void XProcessorControlPanelEditorOstra::XsetZoomFactor (float scale)
{
    // The scale replaces the former one and does not multiply with it, so 1 restores the plain
    // size. At scale 2 the button at x 125 with width 68 appears at 250 with width 136.
    const auto transform = juce::AffineTransform::scale (scale, scale);
    for (auto& button : pageButtons)
        button->setTransform (transform);
    // Only the content inside the page is scaled; the page itself keeps the bounds that resized
    // gave it.
    for (auto* page : xallPages())
        page->getViewedComponent()->setTransform (transform);
}
