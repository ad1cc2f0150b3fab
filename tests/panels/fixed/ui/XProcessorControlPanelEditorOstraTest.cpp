// The Ostra front-panel editor: its pages, page buttons, look-and-feel,
// layout and zoom, page switching, the input-select variant and the editor
// without control-config data.
#include "FrontPanelSupport.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "records/XDorvanDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"

using namespace frontpanel;
using E = XProcessorControlPanelEditorOstra;

namespace
{
    class Editor : public Fixture
    {
    };

    // The fixed page of each page button, in row order.
    const int pageOfButton[E::XNUM_PAGE_BUTTONS] = { E::XINPUT_SELECT_PAGE, E::XINPUTS_PAGE, E::XMIXER_PAGE,
                                                     E::XOUTPUTS_PAGE, E::XOUTPUT_SELECT_PAGE, E::XPRESET_PAGE };

    // Goes through the direct children in child order and skips the page buttons by the cast.
    // isVisible() reads the component's own flag, so this works although the editor is never put
    // in a window here.
    std::vector<XProcessorControlPanelOstra*> visiblePages (const E& editor)
    {
        std::vector<XProcessorControlPanelOstra*> shown;
        for (int i = 0; i < editor.getNumChildComponents(); ++i)
            if (auto* page = dynamic_cast<XProcessorControlPanelOstra*> (editor.getChildComponent (i)))
                if (page->isVisible())
                    shown.push_back (page);
        return shown;
    }

    // Counts the visibility changes of a component.
    struct VisibilityCounter : juce::ComponentListener
    {
        // Listens for as long as it lives, so it has to be destroyed before the component. The
        // tests get this by declaring it after the editor that owns the page.
        explicit VisibilityCounter (juce::Component& c) : component (c) { component.addComponentListener (this); }
        ~VisibilityCounter() override { component.removeComponentListener (this); }
        // JUCE reports real changes of the flag; setting a component visible that is already
        // visible does not count. Hiding and showing again counts as 2.
        void componentVisibilityChanged (juce::Component&) override { ++changes; }
        juce::Component& component;
        int changes = 0;
    };

    // Every subscription sent to the device so far, over all its proxies.
    int subscriptionsSent (morixtest::fakes::FakeFixedPanelDevice& device)
    {
        // The total grows for as long as the device records, so a test that wants to know what one
        // step sent compares the totals before and after it.
        int n = 0;
        for (auto* proxy : device.proxies())
            n += (int) proxy->deviceSubscriptions.size();
        return n;
    }

    // The meters of a page are subscribed exactly when expected.
    void expectMetersSubscribed (const XProcessorControlPanelOstra& page, bool subscribed)
    {
        // A page without subscribed controls passes whatever is expected, so a test that depends
        // on meters has to check separately that the list is not empty.
        for (auto* control : page.XgetSubscribedControls())
            EXPECT_EQ (control->XisSubscribed(), subscribed) << "page kind " << page.XgetPageKind();
    }
}

TEST_F (Editor, TheFactoryMakesTheEditorForDeviceZeroUnderEveryIdOfItsRow)
{
    // Several ids lead to the same class, and the object has to keep the id it was asked for
    // rather than a common one.
    for (int id : { 220100, 701200, 701203, 702200, 702201, 702210 })
    {
        XBaseObject creator;
        // The unique_ptr owns the object; the editor pointer below is another view of it and must
        // not be deleted.
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, &creator));
        auto* editor = dynamic_cast<E*> (made.get());
        ASSERT_NE (editor, nullptr) << id;
        EXPECT_TRUE (XObjectFactory::XisOfClass (*made, XClassKey::XProcessorControlPanelEditorOstra));
        EXPECT_EQ (editor->XgetDeviceID(), 0u);
        EXPECT_EQ (made->XgetObjectID(), id);
        // Without this page the next line would dereference null, hence ASSERT. The page must have
        // taken over the editor's device id.
        ASSERT_NE (editor->XgetFixedPage (E::XINPUTS_PAGE), nullptr);
        EXPECT_EQ (editor->XgetFixedPage (E::XINPUTS_PAGE)->XgetDeviceID(), 0u);
    }

    // The two halves of the factory's form make one 64-bit id.
    E editor (nullptr, 0x12u, 0x3456789Au);
    // The first number is the upper half: 0x12 shifted up by 32 bits, joined with 0x3456789A,
    // gives 0x123456789A. Swapped halves would give a different id.
    EXPECT_EQ (editor.XgetDeviceID(), 0x123456789AULL);
}

TEST_F (Editor, TheShippedDataGivesSevenFixedPagesAndOneChannelPagePerChannelWithOnlyTheInputsShown)
{
    auto editor = makeEditor();
    auto& data = scope.data();
    // The counts of the shipped data are pinned first, because the channel page lists below are
    // compared with what the same data reports. Two wrong but equal counts would otherwise pass.
    ASSERT_EQ (data.XgetInputNumber(), 4);
    ASSERT_EQ (data.XgetOutputNumber(), 8);

    // Indexed by slot, and slot and kind part ways after slot 4: slot 5 holds kind 6 and slot 6
    // holds kind 14. Kind 5 is absent because it belongs to the input channel pages.
    const int kinds[E::XNUM_FIXED_PAGES] = { 0, 1, 2, 3, 4, 6, 14 };
    for (int slot = 0; slot < E::XNUM_FIXED_PAGES; ++slot)
    {
        auto* page = editor->XgetFixedPage (slot);
        ASSERT_NE (page, nullptr) << slot;
        EXPECT_EQ (page->XgetPageKind(), kinds[slot]);
        EXPECT_EQ (page->XgetChannel(), 0);
        EXPECT_EQ (page->getParentComponent(), editor.get());
        // Exactly one listener: with none the page's actions would go nowhere, with two they would
        // be performed twice.
        EXPECT_EQ (page->XgetNumActionListeners(), 1);
    }
    // The lists own their pages through unique_ptr, so the table points at them instead of
    // copying.
    const struct { const std::vector<std::unique_ptr<XProcessorControlPanelOstra>>* list; int kind; int count; } sides[] = {
        { &editor->XgetInputChannelPages(), 5, data.XgetInputNumber() },
        { &editor->XgetOutputChannelPages(), 7, data.XgetOutputNumber() },
    };
    for (const auto& side : sides)
    {
        // A wrong size stops the test here, before the loop could index past the end of the list.
        ASSERT_EQ ((int) side.list->size(), side.count);
        for (int i = 0; i < side.count; ++i)
        {
            EXPECT_EQ ((*side.list)[(size_t) i]->XgetPageKind(), side.kind);
            EXPECT_EQ ((*side.list)[(size_t) i]->XgetChannel(), i);
            EXPECT_EQ ((*side.list)[(size_t) i]->getParentComponent(), editor.get());
        }
    }

    auto* inputs = editor->XgetFixedPage (E::XINPUTS_PAGE);
    EXPECT_EQ (editor->XgetCurrentPage(), inputs);
    // Comparing the whole list shows two things at once: the inputs page is visible, and no other
    // page is.
    EXPECT_EQ (visiblePages (*editor), std::vector<XProcessorControlPanelOstra*> { inputs });
    for (int i = 0; i < E::XNUM_PAGE_BUTTONS; ++i)
        EXPECT_EQ (editor->XgetPageButton (i)->getToggleState(), i == E::XINPUTS_BUTTON) << i;

    // Makes sure that the meter checks below have something to look at.
    ASSERT_FALSE (inputs->XgetSubscribedControls().empty());
    expectMetersSubscribed (*inputs, true);
    expectMetersSubscribed (*editor->XgetFixedPage (E::XOUTPUTS_PAGE), false);
    // The total over all proxies equals the number of controls on the inputs page. So each of them
    // subscribed once, and building the hidden pages sent nothing to the device.
    EXPECT_EQ (subscriptionsSent (*device), (int) inputs->XgetSubscribedControls().size());
}

TEST_F (Editor, ThePageButtonsHaveTheirBoundsGroupEdgesAndTheEditorsLookAndFeel)
{
    auto editor = makeEditor();
    // The buttons form one strip without gaps: each x is the previous x plus the previous width,
    // as in 25 + 100 = 125 and 125 + 68 = 193, up to the right end at 497. The inner buttons are
    // connected on both sides, the two outer ones on their inner side only, which leaves the ends
    // of the strip free.
    const struct { const char* text; juce::Rectangle<int> bounds; int edges; } rows[] = {
        { "Input Select", { 25, 25, 100, 30 }, juce::Button::ConnectedOnRight },
        { "Inputs", { 125, 25, 68, 30 }, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight },
        { "Mixer", { 193, 25, 68, 30 }, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight },
        { "Outputs", { 261, 25, 68, 30 }, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight },
        { "Output Select", { 329, 25, 100, 30 }, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight },
        { "Preset", { 429, 25, 68, 30 }, juce::Button::ConnectedOnLeft },
    };
    int buttonsOfEditor = 0;
    for (int i = 0; i < E::XNUM_PAGE_BUTTONS; ++i)
    {
        auto* button = editor->XgetPageButton (i);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getButtonText(), rows[i].text);
        EXPECT_EQ (button->getBounds(), rows[i].bounds) << rows[i].text;
        // The shared radio group together with the toggling on click makes JUCE switch the other
        // buttons off when one goes on.
        EXPECT_EQ (button->getRadioGroupId(), 1);
        EXPECT_TRUE (button->getClickingTogglesState());
        EXPECT_EQ (button->getConnectedEdgeFlags(), rows[i].edges) << rows[i].text;
        EXPECT_TRUE (button->isVisible());
        EXPECT_EQ (button->getParentComponent(), editor.get());
        // Compares addresses: the button must use this very object, not another one with equal
        // colours.
        EXPECT_EQ (&button->getLookAndFeel(), &editor->XgetLookAndFeel());
    }
    // Counts the text buttons among the direct children, which would reveal an extra one that
    // XgetPageButton does not hand out. Buttons inside the pages are not direct children and do
    // not count.
    for (int i = 0; i < editor->getNumChildComponents(); ++i)
        if (auto* child = editor->getChildComponent (i); dynamic_cast<juce::TextButton*> (child) != nullptr)
            ++buttonsOfEditor;
    EXPECT_EQ (buttonsOfEditor, E::XNUM_PAGE_BUTTONS);

    // The look-and-feel stays with the six buttons: the editor and its pages use their own.
    EXPECT_NE (&editor->getLookAndFeel(), &editor->XgetLookAndFeel());
    // A JUCE component without a look-and-feel of its own takes its parent's. Had the editor set
    // this one on itself, the pages and their controls would have inherited it.
    EXPECT_NE (&editor->XgetFixedPage (E::XINPUTS_PAGE)->getLookAndFeel(), &editor->XgetLookAndFeel());
    // One button from inside a page stands for the controls there, where an inherited
    // look-and-feel would show up.
    auto* filter = editor->XgetFixedPage (E::XINPUTS_PAGE)->XgetDetailButtons().front().get();
    EXPECT_NE (&filter->getLookAndFeel(), &editor->XgetLookAndFeel());
}

TEST_F (Editor, TheLookAndFeelHasTheSchemeAndEveryColourOfTheTable)
{
    auto editor = makeEditor();
    auto& laf = editor->XgetLookAndFeel();
    using UI = juce::LookAndFeel_V4::ColourScheme::UIColour;
    // The scheme is checked apart from the colour ids below, since LookAndFeel_V4 keeps it
    // separately and draws some parts straight from it.
    const std::pair<UI, juce::uint32> scheme[] = {
        { UI::windowBackground, 0xff505050 }, { UI::widgetBackground, 0xff424242 }, { UI::menuBackground, 0xff606060 },
        { UI::outline, 0xffa6a6a6 }, { UI::defaultText, 0xffffffff }, { UI::defaultFill, 0xff21ba90 },
        { UI::highlightedText, 0xff000000 }, { UI::highlightedFill, 0xffffffff }, { UI::menuText, 0xffffffff },
    };
    for (const auto& [colour, argb] : scheme)
        EXPECT_EQ (laf.getCurrentColourScheme().getUIColour (colour).getARGB(), argb) << (int) colour;

    // Base of the translucent rows below. The cast to uint8 chooses the withAlpha overload that
    // takes 0 to 255; the float overload takes 0 to 1. Alpha 191 is about 75 percent, 128 about
    // half and 76 about 30 percent.
    const juce::Colour marker (0xffe0ec65);
    const std::pair<int, juce::Colour> rows[] = {
        { juce::Label::textColourId, juce::Colour (0xffffffff) },
        { juce::Label::textWhenEditingColourId, juce::Colour (0xff000000) },
        { juce::TextEditor::highlightColourId, marker.withAlpha ((juce::uint8) 191) },
        { juce::TextEditor::highlightedTextColourId, juce::Colour (0xff000000) },
        { juce::TextEditor::outlineColourId, juce::Colours::transparentBlack },
        { juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack },
        { juce::TextEditor::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::TextEditor::textColourId, juce::Colour (0xff000000) },
        { juce::TextButton::buttonColourId, juce::Colour (0xff26ba90) },
        { juce::ScrollBar::thumbColourId, juce::Colour (0xffd0d8e0) },
        { juce::TextPropertyComponent::outlineColourId, juce::Colours::transparentBlack },
        { juce::TextPropertyComponent::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::TextPropertyComponent::textColourId, juce::Colour (0xff000000) },
        { juce::BooleanPropertyComponent::outlineColourId, juce::Colours::transparentBlack },
        { juce::BooleanPropertyComponent::backgroundColourId, juce::Colour (0xffffffff) },
        { juce::ToggleButton::tickDisabledColourId, juce::Colour (0xffa9a9a9) },
        { juce::ToggleButton::tickColourId, juce::Colour (0xff26ba90).withMultipliedBrightness (1.3f) },
        { juce::CodeEditorComponent::backgroundColourId, juce::Colour (0xff424241) },
        { juce::CodeEditorComponent::lineNumberTextId, juce::Colour (0xffaaaaaa) },
        { juce::CodeEditorComponent::lineNumberBackgroundId, juce::Colour (0xff505050) },
        { juce::CodeEditorComponent::highlightColourId, marker.withAlpha ((juce::uint8) 128) },
        { juce::CaretComponent::caretColourId, juce::Colour (0xff26ba90) },
        { juce::TreeView::selectedItemBackgroundColourId, marker },
        { juce::PopupMenu::highlightedBackgroundColourId, marker.withAlpha ((juce::uint8) 191) },
        { juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff000000) },
        { juce::LassoComponent<int>::lassoFillColourId, marker.withAlpha ((juce::uint8) 76) },
    };
    for (const auto& [id, colour] : rows)
    {
        // Asked first because findColour falls back to black for an id that was never set, and the
        // rows that expect opaque black would then pass by accident. The id is printed in hex, as
        // the JUCE headers write it.
        EXPECT_TRUE (laf.isColourSpecified (id)) << std::hex << id;
        EXPECT_EQ (laf.findColour (id).getARGB(), colour.getARGB()) << std::hex << id;
    }
    // The brighter tick is brighter than the accent it comes from, within range.
    const auto tick = laf.findColour (juce::ToggleButton::tickColourId);
    // Brightness is the largest component over 255. For this accent that is 0xba, so 186 / 255 =
    // 0.73, and times 1.3 gives about 0.95. The factor therefore has an effect without being cut
    // off at 1.
    EXPECT_GT (tick.getBrightness(), juce::Colour (0xff26ba90).getBrightness());
    EXPECT_LE (tick.getBrightness(), 1.0f);
}

TEST_F (Editor, EveryPageFillsTheAreaBelowTheButtonsAndZoomScalesOnlyButtonsAndContents)
{
    auto editor = makeEditor();
    // The pages begin at y = 65, ten pixels below the buttons, which end at 25 + 30 = 55. The
    // height left over is 879 - 65 = 814.
    editor->setSize (854, 879);
    // Gathers the fixed and the channel pages, so that hidden pages are checked as well: a page
    // must already have its size when it is switched to.
    std::vector<XProcessorControlPanelOstra*> pages;
    for (int slot = 0; slot < E::XNUM_FIXED_PAGES; ++slot)
        pages.push_back (editor->XgetFixedPage (slot));
    for (auto* list : { &editor->XgetInputChannelPages(), &editor->XgetOutputChannelPages() })
        for (auto& page : *list)
            pages.push_back (page.get());
    for (auto* page : pages)
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 65, 854, 814));

    editor->XsetZoomFactor (2.0f);
    const auto doubled = juce::AffineTransform::scale (2.0f, 2.0f);
    for (int i = 0; i < E::XNUM_PAGE_BUTTONS; ++i)
        EXPECT_EQ (editor->XgetPageButton (i)->getTransform(), doubled);
    for (auto* page : pages)
    {
        // The page itself stays unscaled, as it is the window onto its content. A transform here
        // would enlarge the page beyond the editor, and scale the content twice.
        EXPECT_EQ (page->getTransform(), juce::AffineTransform());
        EXPECT_EQ (page->XgetContent().getTransform(), doubled);
        EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 65, 854, 814));
    }
    // The inputs content (450 x 610) now scrolls in the page.
    auto* inputs = editor->XgetFixedPage (E::XINPUTS_PAGE);
    // getBoundsInParent includes the transform, while getBounds would still say 450. 450 * 2 = 900
    // is wider than the page's 854, so there is something to scroll.
    EXPECT_EQ (inputs->XgetContent().getBoundsInParent().getWidth(), 900);
}

TEST_F (Editor, PageSwitching)
{
    // Says which page must be current after the step; "unchanged" means that the inputs page, with
    // which an editor starts, stays.
    enum Target { inputsPage, fixedOf, inputChannel, outputChannel, compressors, unchanged };
    // The first rows click page buttons, the others call the action handler directly. Action 0
    // opens a channel page: side 0 is input, side 1 output. With 4 inputs and 8 outputs the last
    // valid channels are 3 and 7, so 4 and 8 are the first ones out of range and must be ignored,
    // like side 2 and the unhandled action numbers.
    const struct Case
    {
        const char* what;
        std::function<void (E&)> act;
        Target target;
        // Ignored for the targets "compressors" and "unchanged".
        int index;             // the button / fixed page or the channel
        // Panel actions leave the button row as it is, so the Inputs button stays on even while a
        // channel page or the compressors page is shown.
        int buttonOn;          // the page button that is on afterwards
    } cases[] = {
        { "Input Select", [] (E& e) { e.XgetPageButton (E::XINPUT_SELECT_BUTTON)->triggerClick(); }, fixedOf, E::XINPUT_SELECT_PAGE, E::XINPUT_SELECT_BUTTON },
        { "Mixer", [] (E& e) { e.XgetPageButton (E::XMIXER_BUTTON)->triggerClick(); }, fixedOf, E::XMIXER_PAGE, E::XMIXER_BUTTON },
        { "Outputs", [] (E& e) { e.XgetPageButton (E::XOUTPUTS_BUTTON)->triggerClick(); }, fixedOf, E::XOUTPUTS_PAGE, E::XOUTPUTS_BUTTON },
        { "Output Select", [] (E& e) { e.XgetPageButton (E::XOUTPUT_SELECT_BUTTON)->triggerClick(); }, fixedOf, E::XOUTPUT_SELECT_PAGE, E::XOUTPUT_SELECT_BUTTON },
        { "Preset", [] (E& e) { e.XgetPageButton (E::XPRESET_BUTTON)->triggerClick(); }, fixedOf, E::XPRESET_PAGE, E::XPRESET_BUTTON },
        { "Inputs again", [] (E& e) { e.XgetPageButton (E::XINPUTS_BUTTON)->triggerClick(); }, unchanged, 0, E::XINPUTS_BUTTON },
        { "action 0 side 0 channel 2", [] (E& e) { e.XperformPanelAction (0, 0, 2); }, inputChannel, 2, E::XINPUTS_BUTTON },
        { "action 0 side 1 channel 7", [] (E& e) { e.XperformPanelAction (0, 1, 7); }, outputChannel, 7, E::XINPUTS_BUTTON },
        { "action 0 side 0 channel 4", [] (E& e) { e.XperformPanelAction (0, 0, 4); }, unchanged, 0, E::XINPUTS_BUTTON },
        { "action 0 side 1 channel 8", [] (E& e) { e.XperformPanelAction (0, 1, 8); }, unchanged, 0, E::XINPUTS_BUTTON },
        { "action 0 side 2", [] (E& e) { e.XperformPanelAction (0, 2, 0); }, unchanged, 0, E::XINPUTS_BUTTON },
        { "action 1", [] (E& e) { e.XperformPanelAction (1, 0, 3); }, compressors, 0, E::XINPUTS_BUTTON },
        { "actions 2 to 7", [] (E& e) { for (int a = 2; a <= 7; ++a) for (int s : { 0, 1 }) e.XperformPanelAction (a, s, 1); }, unchanged, 0, E::XINPUTS_BUTTON },
        { "action -1", [] (E& e) { e.XperformPanelAction (-1, 0, 0); }, unchanged, 0, E::XINPUTS_BUTTON },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new editor for each case, so that all of them start from the inputs page and no case
        // depends on the one before.
        auto editor = makeEditor();
        auto* inputs = editor->XgetFixedPage (E::XINPUTS_PAGE);
        // Taken after the editor is built, since building it already subscribes the meters of the
        // inputs page, and the device is shared by all cases.
        const int subscriptionsBefore = subscriptionsSent (*device);
        VisibilityCounter inputsVisibility (*inputs);

        c.act (*editor);
        // triggerClick() only posts a message, so the click has not happened yet when act returns.
        // Without settling, the checks would still see the inputs page.
        morixtest::settle();

        // "unchanged" has no case of its own in the switch and keeps this value.
        XProcessorControlPanelOstra* expected = inputs;
        switch (c.target)
        {
            case fixedOf:       expected = editor->XgetFixedPage (c.index); break;
            case inputChannel:  expected = editor->XgetInputChannelPages()[(size_t) c.index].get(); break;
            case outputChannel: expected = editor->XgetOutputChannelPages()[(size_t) c.index].get(); break;
            case compressors:   expected = editor->XgetFixedPage (E::XCOMPRESSORS_PAGE); break;
            default: break;
        }
        EXPECT_EQ (editor->XgetCurrentPage(), expected);
        EXPECT_EQ (visiblePages (*editor), std::vector<XProcessorControlPanelOstra*> { expected });
        for (int i = 0; i < E::XNUM_PAGE_BUTTONS; ++i)
            EXPECT_EQ (editor->XgetPageButton (i)->getToggleState(), i == c.buttonOn) << i;

        if (c.target == unchanged)
        {
            // Looking at the current page alone is not enough: hiding and showing it again would
            // end in the same state, but count as 2 changes and could subscribe the meters anew.
            // Staying on the page must do neither.
            EXPECT_EQ (inputsVisibility.changes, 0);
            EXPECT_EQ (subscriptionsSent (*device), subscriptionsBefore);
            expectMetersSubscribed (*inputs, true);
        }
        else
        {
            // A switch must release the meters of the page left behind; otherwise the device would
            // go on serving values that nobody sees.
            expectMetersSubscribed (*inputs, false);
            expectMetersSubscribed (*expected, true);
        }
        // The compressors page covers all channels, so the channel of the action, 3 in the table,
        // ends up as the editor's selected input channel instead of choosing a page.
        if (c.target == compressors)
            EXPECT_EQ (editor->XgetSelectedInputChannel(), 3);
    }
}

// Unlike a click on the button of the current page, which changes nothing, repeating a channel
// action refreshes the page.
TEST_F (Editor, AChannelActionForTheCurrentPageHidesAndShowsItAgain)
{
    for (int side : { 0, 1 })
    {
        auto editor = makeEditor();
        // The first call opens the channel page. It is made before the counter is attached, so the
        // counter sees nothing but the repeated call.
        editor->XperformPanelAction (0, side, 1);
        auto* page = editor->XgetCurrentPage();
        ASSERT_EQ (page->XgetPageKind(), side == 0 ? 5 : 7);
        VisibilityCounter visibility (*page);
        editor->XperformPanelAction (0, side, 1);
        // One change for hiding and one for showing. 0 would mean that the repeated action was
        // ignored.
        EXPECT_EQ (visibility.changes, 2);
        EXPECT_TRUE (page->isVisible());
        EXPECT_EQ (editor->XgetCurrentPage(), page);

        // The inputs page shown again through its button subscribes its meters again.
        auto* inputs = editor->XgetFixedPage (E::XINPUTS_PAGE);
        expectMetersSubscribed (*inputs, false);
        // The Inputs button has stayed on all along, because a panel action does not touch the
        // row. The click thus changes no toggle state and must bring the page back all the same;
        // an editor that reacted to state changes alone would be stuck on the channel page.
        editor->XgetPageButton (E::XINPUTS_BUTTON)->triggerClick();
        morixtest::settle();
        EXPECT_EQ (editor->XgetCurrentPage(), inputs);
        expectMetersSubscribed (*inputs, true);
    }
}

TEST_F (Editor, TheInputSelectVariantFollowsTheDeviceDefinition)
{
    // The first row meets all conditions for kind 15. Each later row breaks exactly one of them,
    // so a check that gets dropped shows up in the row named after it. Kind 0 is the fallback.
    const struct
    {
        const char* what;
        bool registered;
        bool dspDevice;
        bool withRecord;
        int definitionId;
        int kind;
    } cases[] = {
        { "model 702210", true, true, true, 702210, 15 },
        { "another model", true, true, true, 702200, 0 },
        { "no definition", true, true, true, 0, 0 },
        { "no record", true, true, false, 702210, 0 },
        { "another device class", true, false, true, 702210, 0 },
        { "device not found", false, true, true, 702210, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Declared before the proxy, which keeps a pointer to it, so that the definition is
        // destroyed after the proxy.
        XDorvanDeviceDefinition definition;
        definition.XsetID (c.definitionId);
        auto proxy = std::make_unique<morixtest::fakes::FakeDorvanDSPDeviceProxy> (c.withRecord ? new XDorvanDeviceID() : nullptr);
        // Id 0 stands for "no definition": the proxy's cache is then left unset, rather than given
        // a definition with the id 0.
        if (c.definitionId != 0)
            proxy->XsetDeviceDefinitionCache (&definition);
        // In the last row nothing is registered, so the look-up by device id has to cope with
        // finding no device.
        if (c.registered)
        {
            XPhysicalDevice* physical = c.dspDevice ? (XPhysicalDevice*) new XDorvanDSPPhysicalDevice (proxy.get())
                                                    : new XPhysicalDevice (proxy.get());
            ASSERT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (kDevice, physical));
        }

        // The choice is checked twice: directly through the static function, then through the page
        // that the editor built from it.
        EXPECT_EQ (E::XgetInputSelectKind (kDevice), c.kind);
        auto editor = makeEditor();
        EXPECT_EQ (editor->XgetFixedPage (E::XINPUT_SELECT_PAGE)->XgetPageKind(), c.kind);

        // The editor goes first, then the manager, while the proxy and the definition they may
        // refer to still exist. Dropping the singleton also keeps this row's device out of the
        // next one: rows register under the same id, and the last row relies on finding nothing
        // there.
        editor.reset();
        XPhysicalDeviceManager::deleteInstance();
    }
}

TEST_F (Editor, WithoutControlDataTheEditorHasItsButtonsAndNoPage)
{
    // Plain text that cannot be read as a control config. Being static, it outlives the override's
    // call, and the lambda can use it without a capture.
    static const char broken[] = "control config";
    XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
    {
        if (name != XControlDSPData::XRESOURCE_NAME)
            return nullptr;
        // Leaves out the terminating zero: the array has 15 bytes, the text 14.
        size = (int) sizeof (broken) - 1;
        return broken;
    });
    // The data is a singleton that may already be loaded. It has to be dropped so that the next
    // getInstance() reads through the override.
    XControlDSPData::deleteInstance();
    // Confirms the precondition; if the data loaded after all, the rest of the test would say
    // nothing.
    ASSERT_EQ (XControlDSPData::getInstance(), nullptr);

    auto editor = makeEditor();
    XResources::XresetOverride();

    // The page buttons are the only children, so no page was made and left behind unreachable.
    EXPECT_EQ (editor->getNumChildComponents(), E::XNUM_PAGE_BUTTONS);
    EXPECT_EQ (editor->XgetCurrentPage(), nullptr);
    for (int slot = 0; slot < E::XNUM_FIXED_PAGES; ++slot)
        EXPECT_EQ (editor->XgetFixedPage (slot), nullptr);
    EXPECT_TRUE (editor->XgetInputChannelPages().empty());
    EXPECT_TRUE (editor->XgetOutputChannelPages().empty());
    // The Inputs button is on from the start even though there is no page for it to show.
    EXPECT_TRUE (editor->XgetPageButton (E::XINPUTS_BUTTON)->getToggleState());

    // From here on it is enough that nothing crashes and nothing appears. Clicks, panel actions,
    // resizing and zoom all normally reach for pages, and each has to manage with null slots and
    // empty channel lists.
    for (int i = 0; i < E::XNUM_PAGE_BUTTONS; ++i)
        editor->XgetPageButton (i)->triggerClick();
    morixtest::settle();
    for (int action = 0; action <= 7; ++action)
        editor->XperformPanelAction (action, 0, 0);
    editor->setSize (854, 879);
    editor->XsetZoomFactor (2.0f);
    EXPECT_EQ (editor->XgetCurrentPage(), nullptr);
    EXPECT_EQ (editor->getNumChildComponents(), E::XNUM_PAGE_BUTTONS);
    // Drops the singleton once more, so that a later test loads the data afresh instead of meeting
    // what this one left.
    XControlDSPData::deleteInstance();
}

TEST_F (Editor, AnAddedViewIsRunModeAndAChildAtTheCorner)
{
    auto editor = makeEditor();
    std::unique_ptr<XBaseObject> label (XBaseObject::XcreateObject (XProcessorControlPanelOstra::XLABEL, nullptr));
    // Declared after the label it was made from, so it is destroyed before it.
    std::unique_ptr<XBaseObject> viewObject (label->XcreateViewObject (nullptr));
    auto* view = dynamic_cast<XGUIDrawingComponent*> (viewObject.get());
    ASSERT_NE (view, nullptr);
    // Hidden on purpose: if it is visible afterwards, the editor has made it so.
    view->setVisible (false);
    const int childrenBefore = editor->getNumChildComponents();

    editor->XaddViewObject (viewObject.get());
    EXPECT_EQ (view->XgetDisplayMode(), 1);
    EXPECT_FALSE (view->XisEditable());
    EXPECT_TRUE (view->isVisible());
    EXPECT_EQ (view->getParentComponent(), editor.get());
    // The editor gives the view this position and size itself; the test sets no bounds.
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (0, 0, 100, 100));

    // An object that is neither a view nor a component changes nothing.
    XBaseObject plain;
    editor->XaddViewObject (&plain);
    // The one extra child is the view added above, so the plain object has added nothing.
    EXPECT_EQ (editor->getNumChildComponents(), childrenBefore + 1);
    // The view belongs to viewObject, and a JUCE parent does not own its children. It is taken out
    // while both are alive.
    editor->removeChildComponent (view);
}
