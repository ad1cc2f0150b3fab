// The routing pages: input select (both variants), mixer and output select.
// Their crosspoint buttons with binding, address and place, the captions
// and numbers, the meters with their subscriptions, and the pages built
// from a document that lacks some of their data.
#include "FrontPanelSupport.h"
#include "core/app/XResources.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XParameterEntryLookup.h"
#include "panels/fixed/data/XParameterMixer.h"
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace processorcontrolpanelroutingtest
{

using namespace frontpanel;
using morixtest::fakes::FakePanelView;

namespace
{
    // METER and MIXER are group kinds for XgetParameterGroup; CONNECT is the parameter number of
    // the on/off entry within a crosspoint.
    constexpr int METER = 10, MIXER = 11, CONNECT = 5;

    // What a routing page shows: its matrix mixer and its size.
    struct Page
    {
        // Passed to makePage. It is not the position in the table below: kind 15 is the second row
        // and kind 2 the fourth.
        int kind;
        // Parameter set that holds the mixer: 0 for the inputs, 1 for the outputs.
        int direction;
        int mixerIndex;
        // Crosspoint coordinate C runs over the rows and A over the columns; a button's address
        // stores them as channel and band.
        int rows;
        int columns;
        int meters;   // 0 none, 1 one per row, 2 one per column
        juce::Rectangle<int> content;
    };

    // The expected layout that most tests loop over. Kinds 0 and 15 show the same 24 by 8 mixer
    // and differ only in how the rows are grouped. The click test picks rows by array position, so
    // a new page belongs at the end.
    const Page pages[] = {
        { 0, 0, 0, 24, 8, 1, { 0, 0, 777, 1118 } },
        { 15, 0, 0, 24, 8, 1, { 0, 0, 777, 1118 } },
        { 1, 1, 0, 8, 12, 0, { 0, 0, 903, 444 } },
        { 2, 1, 1, 12, 24, 2, { 0, 0, 1635, 732 } },
    };

    struct Address
    {
        // Both start at -1, which no page uses, so an address that was not filled in cannot pass
        // for a real one.
        int direction = -1, kind = -1;
        juce::uint8 index = 0, parameter = 0, channel = 0, band = 0;
    };

    // Gathers the six output arguments into one value so that tests can compare the fields by
    // name.
    Address addressOf (const XControlBaseComponent& control)
    {
        Address a;
        control.XgetParameterAddressFields (a.direction, a.kind, a.index, a.parameter, a.channel, a.band);
        return a;
    }

    // Model objects report their bounds through output arguments; this turns them into a rectangle
    // that can be compared with a view's bounds.
    juce::Rectangle<int> boundsOf (XSizableComponent& item)
    {
        int x = 0, y = 0, w = 0, h = 0;
        item.XgetBounds (x, y, w, h);
        return { x, y, w, h };
    }

    // The button of crosspoint (C, A) found by its stored address, or null.
    XControlButtonComponent* buttonOf (const XProcessorControlPanelOstra& page, int c, int a)
    {
        // Compares only channel and band, which is enough because a page shows a single mixer. The
        // search does not lean on creation order, so it still finds the right button when another
        // crosspoint is missing.
        for (auto* button : objectsOf<XControlButtonComponent> (page))
        {
            const auto address = addressOf (*button);
            if (address.channel == c && address.band == a)
                return button;
        }
        return nullptr;
    }

    // The plain captions of a page by their bounds.
    std::map<std::tuple<int, int, int, int>, juce::Label*> captionsOf (const XProcessorControlPanelOstra& page)
    {
        // The key is a tuple because juce::Rectangle has no ordering for std::map. The labels
        // still belong to the page, so the map must not be used after the page is gone.
        std::map<std::tuple<int, int, int, int>, juce::Label*> found;
        for (auto& view : page.XgetViews())
            if (auto* label = dynamic_cast<juce::Label*> (view.get()))
            {
                const auto b = label->getBounds();
                found[{ b.getX(), b.getY(), b.getWidth(), b.getHeight() }] = label;
            }
        return found;
    }

    juce::String textAt (const XProcessorControlPanelOstra& page, juce::Rectangle<int> b)
    {
        const auto captions = captionsOf (page);
        const auto it = captions.find ({ b.getX(), b.getY(), b.getWidth(), b.getHeight() });
        return it == captions.end() ? juce::String ("<none>") : it->second->getText();
    }

    // The embedded document with an edit, for the life of the object.
    class EditedDocument
    {
    public:
        // Installs the edited text in a fixed order: first the bytes, then the override that hands
        // them out, and last the removal of the current data instance, so that the next
        // getInstance starts from the edited document. Since the bytes are shared, only one such
        // object may live at a time.
        explicit EditedDocument (const std::function<juce::String (juce::String)>& edit)
        {
            // One element a line, however many attributes it has.
            juce::XmlElement::TextFormat oneLine;
            // JUCE otherwise wraps long elements over several lines, which would break the edits
            // that drop whole entries line by line.
            oneLine.lineWrapLength = std::numeric_limits<int>::max();
            const auto text = edit (ostra::document()->toString (oneLine));
            bytes() = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
            XResources::XsetOverride ([] (const juce::String& name, int& size) -> const char*
            {
                // Only the control data document is replaced; the override answers null for other
                // names.
                if (name != XControlDSPData::XRESOURCE_NAME)
                    return nullptr;
                size = (int) bytes().getSize();
                return static_cast<const char*> (bytes().getData());
            });
            XControlDSPData::deleteInstance();
        }
        ~EditedDocument()
        {
            // The override goes first, so that an instance made after the deletion no longer reads
            // the edited text.
            XResources::XresetOverride();
            XControlDSPData::deleteInstance();
        }
        // Fetches the singleton at each call instead of keeping a pointer, because the constructor
        // and the destructor delete the instance.
        XControlDSPData& data() { return *XControlDSPData::getInstance(); }

    private:
        // Static, so that the override lambda, which captures nothing, can reach the bytes. They
        // also outlive the object, and the next EditedDocument overwrites them.
        static juce::MemoryBlock& bytes()
        {
            static juce::MemoryBlock held;
            return held;
        }
    };

    // The text with the group element that starts at the first match of the
    // opening tag changed by the edit (opening tag to its closing tag).
    juce::String editGroup (const juce::String& text, const juce::String& openingTag, const juce::String& closingTag,
                            const std::function<juce::String (juce::String)>& edit)
    {
        // The edit receives the text from the opening tag up to, but without, the closing tag.
        // With ">" as the closing tag it sees just the opening tag: <MIXER INDEX="0" can become
        // INDEX="7" and the body stays as it was. If either tag is not found the text comes back
        // unchanged, so callers assert on the loaded data that their edit took effect.
        const int start = text.indexOf (openingTag);
        const int end = text.indexOf (start, closingTag);
        if (start < 0 || end < 0)
            return text;
        return text.substring (0, start) + edit (text.substring (start, end)) + text.substring (end);
    }

    class Routing : public Fixture
    {
    protected:
        // Null when the group is missing, when it is not an XParameterMixer or when the mixer
        // lacks the entry. The data is an argument so that edited documents can be queried as well
        // as the fixture's own.
        XDSPControlEntry* crosspoint (XControlDSPData& data, const Page& p, int c, int a, int parameter = CONNECT)
        {
            auto* mixer = dynamic_cast<XParameterMixer*> (data.XgetParameterGroup (p.direction, MIXER, p.mixerIndex));
            return mixer == nullptr ? nullptr : mixer->XgetEntry (c, a, parameter);
        }

        // Looks only in the fixture's data, in meter group 0 of the given side, with one entry per
        // channel.
        XDSPControlEntry* meterEntry (int direction, int channel)
        {
            return XgetGroupEntry (scope.data().XgetParameterGroup (direction, METER, 0), METER, (juce::uint8) channel, 0, 0);
        }
    };
}

TEST_F (Routing, EveryCrosspointHasOneButtonBoundToItsConnectEntryInRowOrder)
{
    for (const auto& p : pages)
    {
        SCOPED_TRACE ("page kind " + std::to_string (p.kind));
        auto page = makePage (p.kind);
        EXPECT_EQ (page->XgetContent().getBounds(), p.content);

        const auto buttons = objectsOf<XControlButtonComponent> (*page);
        ASSERT_EQ ((int) buttons.size(), p.rows * p.columns);
        // Collects the bound entries. A set drops duplicates, so its final size shows whether two
        // buttons share one entry.
        std::set<XDSPControlEntry*> bound;
        for (size_t n = 0; n < buttons.size(); ++n)
        {
            auto& button = *buttons[n];
            // Made row by row, each row from left to right.
            const int c = (int) n / p.columns, a = (int) n % p.columns;
            const auto address = addressOf (button);
            EXPECT_EQ (address.direction, p.direction);
            EXPECT_EQ (address.kind, MIXER);
            EXPECT_EQ (address.index, p.mixerIndex);
            EXPECT_EQ (address.parameter, CONNECT);
            // These two are assertions because the entry lookup below relies on c and a. On the
            // page of kind 1, for example, button 14 with 12 columns must be row 1, column 2.
            ASSERT_EQ (address.channel, c);
            ASSERT_EQ (address.band, a);

            // The expected entry comes straight from the data, independently of the page, so the
            // binding is checked against the source and not against the button's own address.
            auto* entry = crosspoint (scope.data(), p, c, a);
            ASSERT_NE (entry, nullptr);
            EXPECT_TRUE (bindsEntry (button, *entry, kDevice)) << c << "/" << a;
            bound.insert (entry);

            EXPECT_EQ (button.XgetObjectID(), XProcessorControlPanelOstra::XTOGGLE_BUTTON);
            EXPECT_EQ (boundsOf (button).getWidth(), 60);
            EXPECT_EQ (boundsOf (button).getHeight(), 40);
            EXPECT_EQ (button.XgetButtonType(), 10);
            EXPECT_EQ (button.XgetOffColour(), "DarkGrey");
            juce::String fill, border, text;
            button.XgetColours (fill, border, text);
            EXPECT_EQ (fill, "Green");
            EXPECT_EQ (border, "WhiteSmoke");
            EXPECT_TRUE (button.XisReverse());
            EXPECT_TRUE (button.XisOnlineMode());
            EXPECT_FALSE (button.XisLinkedChannelSkipped());
        }
        EXPECT_EQ ((int) bound.size(), p.rows * p.columns);

        // The buttons are no page buttons: nothing here becomes a page action.
        EXPECT_TRUE (page->XgetDetailButtons().empty());
        EXPECT_TRUE (page->XgetCompressorButtons().empty());
        EXPECT_TRUE (page->XgetChannelButtons().empty());
        EXPECT_TRUE (page->XgetLinkButtons().empty());
        // The crosspoints' views must not be JUCE buttons either, so none of the content's direct
        // children may be one.
        for (auto* child : page->XgetContent().getChildren())
            EXPECT_EQ (dynamic_cast<juce::Button*> (child), nullptr);

        // Every model object has its view on the content, placed as the model.
        for (auto* button : { buttons.front(), buttons.back() })
        {
            // The first and the last button stand in for the whole matrix; model and view have to
            // agree on the position.
            auto* view = frontpanel::viewOf (*page, button);
            ASSERT_NE (view, nullptr);
            EXPECT_EQ (view->getParentComponent(), &page->XgetContent());
            EXPECT_EQ (view->getBounds(), boundsOf (*button));
            frontpanel::expectInitialisedInRunMode (*view);
        }
    }
}

TEST_F (Routing, ButtonsStandAtTheFirstAndLastRowAndColumnOfEveryBlock)
{
    // Rows (C, y) and columns (A, x) of every page; each button of a listed
    // row and a listed column stands at (x, y).
    const struct { int kind; std::vector<std::pair<int, int>> rows, columns; } cases[] = {
        { 0, { { 0, 77 }, { 3, 200 }, { 4, 260 }, { 6, 342 }, { 7, 383 }, { 8, 443 }, { 23, 1058 } },
             { { 0, 131 }, { 3, 314 }, { 4, 394 }, { 7, 577 } } },
        { 15, { { 0, 77 }, { 3, 200 }, { 4, 260 }, { 5, 301 }, { 6, 361 }, { 7, 402 }, { 8, 462 }, { 23, 1077 } },
              { { 0, 131 }, { 3, 314 }, { 4, 394 }, { 7, 577 } } },
        { 1, { { 0, 77 }, { 3, 200 }, { 4, 260 }, { 7, 383 } },
             { { 0, 131 }, { 5, 436 }, { 7, 558 }, { 8, 638 }, { 11, 821 } } },
        { 2, { { 0, 77 }, { 7, 364 }, { 8, 424 }, { 9, 465 }, { 11, 547 } },
             { { 0, 131 }, { 7, 558 }, { 8, 638 }, { 20, 1370 }, { 23, 1553 } } },
    };
    // Within a block, columns are 61 apart and rows 41, and 19 more separates two blocks. On kind
    // 0, column 3 is at 131 + 3 * 61 = 314 and column 4, in the next block, at 314 + 61 + 19 =
    // 394. Kind 15 splits rows 4 to 7 into two blocks of two, so from row 6 on it lies 19 lower
    // than kind 0: row 23 is at 1077 instead of 1058.
    for (const auto& k : cases)
    {
        auto page = makePage (k.kind);
        for (const auto& [c, y] : k.rows)
            for (const auto& [a, x] : k.columns)
            {
                // Finds the button by its address first, so a failure means a wrong position and
                // not a wrong order of creation.
                auto* button = buttonOf (*page, c, a);
                ASSERT_NE (button, nullptr) << k.kind << " " << c << "/" << a;
                EXPECT_EQ (boundsOf (*button), juce::Rectangle<int> (x, y, 60, 40)) << k.kind << " " << c << "/" << a;
            }
    }
}

TEST_F (Routing, BlockCaptionsArePlainGreyLabelsWithTheirBounds)
{
    // Each caption spans its block without the trailing gap. Four rows give 4 * 41 - 1 = 163, two
    // give 81 and sixteen give 655; four columns give 4 * 61 - 1 = 243 and sixteen give 975. A
    // change of the button spacing therefore changes these sizes too.
    const struct { int kind; std::vector<std::pair<const char*, juce::Rectangle<int>>> captions; } cases[] = {
        { 0, { { "Analog Input", { 5, 77, 84, 163 } }, { "AES Input", { 5, 260, 84, 163 } },
               { "Dante Input", { 5, 443, 84, 655 } }, { "Send To Input", { 131, 0, 243, 35 } },
               { "Direct To Mixer", { 394, 0, 243, 35 } } } },
        { 15, { { "Analog Input", { 5, 77, 84, 163 } }, { "AES Input", { 5, 260, 84, 81 } },
                { "USB Input", { 5, 361, 84, 81 } }, { "Dante Input", { 5, 462, 84, 655 } },
                { "Send To Input", { 131, 0, 243, 35 } }, { "Direct To Mixer", { 394, 0, 243, 35 } } } },
        { 1, { { "Input", { 5, 77, 84, 163 } }, { "Direct Channel", { 5, 260, 84, 163 } },
               { "Routing To Output Channel", { 131, 0, 487, 35 } },
               { "Direct To Output Routing", { 638, 0, 243, 35 } } } },
        { 2, { { "Output Channel", { 5, 77, 84, 327 } }, { "Direct Channel", { 5, 424, 84, 163 } },
               { "Routing To Physical Output", { 131, 0, 487, 35 } }, { "Dante Output", { 638, 0, 975, 35 } } } },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE ("page kind " + std::to_string (k.kind));
        auto page = makePage (k.kind);
        const auto captions = captionsOf (*page);
        // Holds the texts already matched by bounds, so that the loop below can tell block
        // captions from row and column numbers.
        std::set<juce::String> blockTexts;
        for (const auto& [text, b] : k.captions)
        {
            EXPECT_EQ (textAt (*page, b), text);
            blockTexts.insert (text);
        }
        // No other caption of a block: every caption not listed is a number.
        for (const auto& [bounds, label] : captions)
            if (blockTexts.count (label->getText()) == 0)
                EXPECT_TRUE (label->getText().containsOnly ("0123456789")) << label->getText();
        // Compares two truths, so it checks both directions: kind 15 must have the USB block and
        // the other kinds must not.
        EXPECT_EQ (k.kind == 15, std::any_of (captions.begin(), captions.end(),
                                              [] (auto& e) { return e.second->getText() == "USB Input"; }));

        // Block captions and numbers share one style, so this loop covers both without telling
        // them apart.
        for (const auto& [bounds, label] : captions)
        {
            EXPECT_TRUE (label->getName().isEmpty());
            EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0xff8a8a8au);
            EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xffffffffu);
            EXPECT_FLOAT_EQ (label->getFont().getHeight(), 16.0f);
            EXPECT_FALSE (label->getFont().isBold());
            EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
            EXPECT_TRUE (label->isVisible());
            EXPECT_EQ (label->getParentComponent(), &page->XgetContent());
        }
    }
}

TEST_F (Routing, RowsAndColumnsAreNumberedPerBlockAsEachPageCountsThem)
{
    // (row C or column A, number shown); rows at (90, row y), columns at (column x, 36).
    const struct { int kind; std::vector<std::pair<int, const char*>> rows, columns; } cases[] = {
        { 0, { { 0, "1" }, { 3, "4" }, { 4, "1" }, { 7, "4" }, { 8, "1" }, { 23, "16" } },
             { { 0, "1" }, { 3, "4" }, { 4, "5" }, { 7, "8" } } },
        { 15, { { 0, "1" }, { 4, "1" }, { 5, "2" }, { 6, "1" }, { 7, "2" }, { 8, "1" }, { 23, "16" } },
              { { 0, "1" }, { 4, "5" }, { 7, "8" } } },
        { 1, { { 0, "1" }, { 3, "4" }, { 4, "5" }, { 7, "8" } },
             { { 0, "1" }, { 7, "8" }, { 8, "9" }, { 11, "12" } } },
        { 2, { { 0, "1" }, { 7, "8" }, { 8, "9" }, { 11, "12" } },
             { { 0, "1" }, { 7, "8" }, { 8, "1" }, { 23, "16" } } },
    };
    // Numbers restart or run on by page. Kind 0 counts its rows 1 to 4, 1 to 4 and 1 to 16, but
    // its columns straight through to 8. Kind 1 runs on in both directions. Kind 2 runs on over
    // its 12 rows and restarts at column 8, which shows "1" again.
    for (const auto& k : cases)
    {
        auto page = makePage (k.kind);
        for (const auto& [c, number] : k.rows)
        {
            // The number's place is derived from the real button in column 0, so the check ties
            // the caption to its row rather than to a fixed y.
            auto* button = buttonOf (*page, c, 0);
            ASSERT_NE (button, nullptr);
            EXPECT_EQ (textAt (*page, { 90, boundsOf (*button).getY(), 40, 40 }), number) << k.kind << " row " << c;
        }
        for (const auto& [a, number] : k.columns)
        {
            // Same idea with row 0. The number is as wide as the button and ends at 36 + 40 = 76,
            // just above the first row at 77.
            auto* button = buttonOf (*page, 0, a);
            ASSERT_NE (button, nullptr);
            EXPECT_EQ (textAt (*page, { boundsOf (*button).getX(), 36, 60, 40 }), number) << k.kind << " column " << a;
        }
    }
}

TEST_F (Routing, MetersStandBesideTheSourcesAndUnderTheOutputsAndFollowTheirPage)
{
    for (const auto& p : pages)
    {
        SCOPED_TRACE ("page kind " + std::to_string (p.kind));
        auto page = makePage (p.kind);
        const auto meters = objectsOf<XControlMeterComponent> (*page);
        const auto& subscribed = page->XgetSubscribedControls();
        // A page without meters must not subscribe anything either; the rest of the loop body does
        // not apply to it.
        if (p.meters == 0)
        {
            EXPECT_TRUE (meters.empty());
            EXPECT_TRUE (subscribed.empty());
            continue;
        }
        // One meter per row means the 24 inputs, one per column the 24 outputs.
        const int count = p.meters == 1 ? p.rows : p.columns;
        ASSERT_EQ ((int) meters.size(), count);
        ASSERT_EQ ((int) subscribed.size(), count);
        for (int i = 0; i < count; ++i)
        {
            auto& meter = *meters[(size_t) i];
            // The subscription list must hold the very same objects in the same order as the page,
            // not merely the same number of them.
            EXPECT_EQ (subscribed[(size_t) i], &meter);
            // Meters beside the rows show the input side, those under the columns the output side;
            // the index is the channel in both cases.
            auto* entry = meterEntry (p.meters == 1 ? 0 : 1, i);
            ASSERT_NE (entry, nullptr);
            EXPECT_TRUE (bindsEntry (meter, *entry, kDevice)) << i;
            juce::String fill, border, text;
            meter.XgetColours (fill, border, text);
            EXPECT_EQ (fill, "DarkGrey");
            EXPECT_EQ (border, "WhiteSmoke");
            EXPECT_TRUE (meter.XisLinkedChannelSkipped());
            if (p.meters == 1)
            {
                EXPECT_EQ (meter.XgetObjectID(), XProcessorControlPanelOstra::XHORIZONTAL_PEAK_METER);
                EXPECT_EQ (meter.XgetMeterType(), 4);
                // The meter shares the y of its row's button, so it follows the gaps between
                // blocks. It starts 10 after the last column (577 + 60 = 637) and ends at 767, 10
                // short of the content width of 777.
                const auto row = boundsOf (*buttonOf (*page, i, 0));
                EXPECT_EQ (boundsOf (meter), juce::Rectangle<int> (647, row.getY(), 120, 40)) << i;
            }
            else
            {
                EXPECT_EQ (meter.XgetObjectID(), XProcessorControlPanelOstra::XVERTICAL_PEAK_METER);
                // The meter shares the x of its column's button and lies below the last row, which
                // ends at 547 + 40 = 587. Its own end at 712 leaves 20 up to the content height of
                // 732.
                const auto column = boundsOf (*buttonOf (*page, 0, i));
                EXPECT_EQ (boundsOf (meter), juce::Rectangle<int> (column.getX(), 592, 60, 120)) << i;
            }
        }
    }
}

TEST_F (Routing, TheOutputSelectPageSubscribesItsMetersOnlyWhileShown)
{
    using E = XProcessorControlPanelEditorOstra;
    auto editor = makeEditor();
    // The page belongs to the editor, so this reference holds only as long as the editor lives.
    auto& outputSelect = *editor->XgetFixedPage (E::XOUTPUT_SELECT_PAGE);
    // Asserted before the helper below is used, because a check over an empty list would succeed
    // for either state.
    ASSERT_EQ (outputSelect.XgetSubscribedControls().size(), 24u);
    // True only if every meter is in the asked state; allSubscribed (false) therefore means that
    // none is subscribed, not just that some are missing.
    auto allSubscribed = [&] (bool on)
    {
        for (auto* meter : outputSelect.XgetSubscribedControls())
            if (meter->XisSubscribed() != on)
                return false;
        return true;
    };
    // Building the editor alone must not subscribe the meters of a page that is not shown yet.
    EXPECT_TRUE (allSubscribed (false));

    // Shows, hides and shows the page again, so a subscription that works only the first time is
    // caught.
    const struct { E::XPageButton button; bool visible; } steps[] = {
        { E::XOUTPUT_SELECT_BUTTON, true }, { E::XINPUTS_BUTTON, false }, { E::XOUTPUT_SELECT_BUTTON, true },
    };
    for (const auto& s : steps)
    {
        // triggerClick only posts the click in JUCE, so the messages have to be processed before
        // the state is read.
        editor->XgetPageButton (s.button)->triggerClick();
        morixtest::settle();
        EXPECT_EQ (outputSelect.isVisible(), s.visible);
        EXPECT_TRUE (allSubscribed (s.visible));
        // The device hears the last change of every meter's parameter.
        for (int i = 0; i < 24; ++i)
        {
            // The meter's own flag is not enough: the fake device keeps a record per parameter,
            // and its latest item must be 1 after showing the page and -1 after hiding it.
            auto* proxy = device->proxyOf (*meterEntry (1, i));
            ASSERT_NE (proxy, nullptr);
            ASSERT_FALSE (proxy->deviceSubscriptions.empty());
            EXPECT_EQ (proxy->deviceSubscriptions.back(), s.visible ? 1 : -1) << i;
        }
    }
}

TEST_F (Routing, AClickChangesOnlyItsCrosspointEvenOnLinkedChannels)
{
    // Rows C and C + 1 of the page's side are linked; the value goes to the
    // crosspoint's P 5 alone, never to the partner row nor to P 4.
    const struct { int page; int c; int a; } cases[] = { { 0, 0, 2 }, { 1, 2, 3 }, { 2, 3, 3 }, { 3, 9, 20 }, { 3, 0, 0 } };
    // The field page is an index into the table of pages, not a page kind: index 3 is kind 2. The
    // case 3, 9, 20 links output rows 9 and 10 and then sets crosspoint 9/20, whose partner would
    // be 10/20.
    for (const auto& k : cases)
    {
        const auto& p = pages[k.page];
        SCOPED_TRACE (std::to_string (p.kind) + " " + std::to_string (k.c) + "/" + std::to_string (k.a));
        // The links live in a singleton, so those of the previous case are removed first;
        // otherwise they would add up over the loop.
        XDeviceLinks::deleteInstance();
        XDeviceLinks::getInstance().XsetLink ((juce::int64) kDevice, p.direction, 0, k.c);
        XDeviceLinks::getInstance().XsetLink ((juce::int64) kDevice, p.direction, 0, k.c + 1);
        auto page = makePage (p.kind);
        auto* button = buttonOf (*page, k.c, k.a);
        ASSERT_NE (button, nullptr);
        // Cleared after the page is built, so that only what the button sends is counted.
        device->clearRecords();

        // Stands in for the click by handing the control the value 1 directly, without going
        // through a view.
        button->XupdateNetworkDSPValue (1);

        auto* own = device->proxyOf (*crosspoint (scope.data(), p, k.c, k.a));
        ASSERT_NE (own, nullptr);
        ASSERT_EQ (own->handedValues().size(), 1u);
        // The total over the whole device is one, which rules out a write to any other entry. The
        // two checks below name the likeliest wrong targets, the partner row and P 4, so that a
        // failure is easier to read.
        EXPECT_EQ (device->handedCount(), 1);
        EXPECT_TRUE (device->proxyOf (*crosspoint (scope.data(), p, k.c + 1, k.a))->handedValues().empty());
        EXPECT_TRUE (device->proxyOf (*crosspoint (scope.data(), p, k.c, k.a, 4))->handedValues().empty());
    }
}

TEST_F (Routing, WithoutControlDataThePagesAreEmpty)
{
    for (const auto& p : pages)
    {
        // Null data leaves nothing at all here, not even captions, unlike the preset page, which
        // keeps its buttons and heading.
        XProcessorControlPanelOstra page (nullptr, p.kind, kDevice, 0);
        EXPECT_TRUE (page.XgetModelObjects().empty()) << p.kind;
        EXPECT_TRUE (page.XgetViews().empty()) << p.kind;
        EXPECT_EQ (page.XgetContent().getNumChildComponents(), 0) << p.kind;
    }
}

TEST_F (Routing, AMissingMixerGroupLeavesCaptionsWithoutButtons)
{
    // The inputs' MIXER INDEX 0 becomes INDEX 7.
    EditedDocument doc ([] (juce::String text)
                        { return editGroup (text, "<MIXER INDEX=\"0\">", ">", [] (juce::String s) { return s.replace ("0", "7"); }); });
    // Shows that the edit hit the right group: the inputs' mixer is no longer found at index 0,
    // while the outputs' mixer of the same index is untouched.
    ASSERT_EQ (doc.data().XgetParameterGroup (0, MIXER, 0), nullptr);
    ASSERT_NE (doc.data().XgetParameterGroup (1, MIXER, 0), nullptr);
    for (int kind : { 0, 15 })
    {
        XProcessorControlPanelOstra page (&doc.data(), kind, kDevice, 0);
        EXPECT_TRUE (objectsOf<XControlButtonComponent> (page).empty());
        EXPECT_EQ (textAt (page, { 5, 77, 84, 163 }), "Analog Input");
        EXPECT_EQ (textAt (page, { 90, 77, 40, 40 }), "1");
        // The size is that of the complete page, so captions and layout do not depend on the
        // buttons being there.
        EXPECT_EQ (page.XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 777, 1118));
        // The meters have their own group.
        EXPECT_EQ (objectsOf<XControlMeterComponent> (page).size(), 24u);
    }
    // The mixer page reads the outputs' group and so keeps all its 8 * 12 = 96 buttons.
    XProcessorControlPanelOstra mixer (&doc.data(), 1, kDevice, 0);
    EXPECT_EQ (objectsOf<XControlButtonComponent> (mixer).size(), 96u);
}

TEST_F (Routing, AMixerGroupOfAnotherClassLeavesCaptionsWithoutButtons)
{
    // The set makes every group of its kind's class, so the fixture swaps
    // the inputs' MIXER INDEX 0 for a meter group of that INDEX in the
    // mixers' list while the pages are built.
    auto& set = *scope.data().XgetParameterSet (0);
    // The set gives only read access to its groups; the cast is needed to exchange one element in
    // place.
    auto& mixers = const_cast<XControlParameterSet::XGroupList&> (set.XgetParameterGroups (MIXER));
    auto* mixer = set.XfindParameterGroup (MIXER, 0);
    // Searches for the holder of the group found above, because its position in the list need not
    // equal its index.
    const auto held = std::find_if (mixers.begin(), mixers.end(), [mixer] (auto& g) { return g.get() == mixer; });
    ASSERT_NE (held, mixers.end());
    // Loaded from an element with INDEX 0 so that a lookup by index still finds it. The page then
    // meets a group that exists but has the wrong class, which is a different case from a missing
    // one.
    auto stranger = XControlParameterSet::XcreateParameterGroup (METER);
    juce::XmlElement element ("METER");
    element.setAttribute ("INDEX", 0);
    stranger->XloadControlXML (element);
    // After the swap the local variable owns the real mixer, which keeps it alive while the meter
    // group takes its place in the list.
    std::swap (*held, stranger);
    // Together the two checks prove the setup: the cast fails because of the class and not because
    // the lookup gave null.
    ASSERT_EQ (dynamic_cast<XParameterMixer*> (scope.data().XgetParameterGroup (0, MIXER, 0)), nullptr);
    ASSERT_NE (scope.data().XgetParameterGroup (0, MIXER, 0), nullptr);

    for (int kind : { 0, 15 })
    {
        SCOPED_TRACE (kind);
        auto page = makePage (kind);
        EXPECT_TRUE (objectsOf<XControlButtonComponent> (*page).empty());
        EXPECT_EQ (textAt (*page, { 5, 77, 84, 163 }), "Analog Input");
        EXPECT_EQ (textAt (*page, { 394, 0, 243, 35 }), "Direct To Mixer");
        EXPECT_EQ (objectsOf<XControlMeterComponent> (*page).size(), 24u);
        EXPECT_EQ (page->XgetContent().getBounds(), juce::Rectangle<int> (0, 0, 777, 1118));
    }
    // Puts the mixer back into the set. The local variable then owns the meter group again and
    // destroys it at the end of the test.
    std::swap (*held, stranger);
}

TEST_F (Routing, AMissingCrosspointLeavesItsPlaceEmpty)
{
    // The inputs' crosspoint C 3, A 5 loses its P 5 entry.
    EditedDocument doc ([] (juce::String text)
    {
        // Works line by line, which relies on EditedDocument writing one element per line. A line
        // goes only if all four attributes match, so the other parameters of the crosspoint stay.
        juce::StringArray lines;
        lines.addLines (text);
        juce::StringArray kept;
        for (auto& line : lines)
            if (! (line.contains ("MID=\"113\"") && line.contains ("C=\"3\"") && line.contains ("A=\"5\"")
                   && line.contains ("P=\"5\"")))
                kept.add (line);
        return kept.joinIntoString ("\n");
    });
    const Page& p = pages[0];
    // Confirms that the entry is really gone; otherwise the checks below would say nothing about
    // the edit.
    ASSERT_EQ (crosspoint (doc.data(), p, 3, 5), nullptr);
    XProcessorControlPanelOstra page (&doc.data(), 0, kDevice, 0);
    // 24 * 8 = 192 crosspoints less the one removed.
    EXPECT_EQ (objectsOf<XControlButtonComponent> (page).size(), 191u);
    EXPECT_EQ (buttonOf (page, 3, 5), nullptr);
    ASSERT_NE (buttonOf (page, 3, 4), nullptr);
    ASSERT_NE (buttonOf (page, 3, 6), nullptr);
    // Column 6 keeps its place: 150 is the first column's 131 plus the gap of 19 between blocks,
    // which gives 516, the same as 394 + 2 * 61. The neighbours do not close up.
    EXPECT_EQ (boundsOf (*buttonOf (page, 3, 6)).getX(), 150 + 61 * 6);
    // The rectangle is the empty place itself: column 5 at 394 + 61 = 455 and row 3 at 200. No
    // other button may reach into it.
    for (auto* button : objectsOf<XControlButtonComponent> (page))
        EXPECT_FALSE (boundsOf (*button).intersects (juce::Rectangle<int> (455, 200, 60, 40)));
}

TEST_F (Routing, AMeterGroupWithFewerEntriesOrNoneLeavesThoseMetersOut)
{
    // Keeps the first ten entries of the inputs' METER INDEX 0 and drops the
    // outputs' METER INDEX 0.
    EditedDocument doc ([] (juce::String text)
    {
        // First edit, on the inputs: their meter group comes first in the text, so the first match
        // is the right one.
        text = editGroup (text, "<METER INDEX=\"0\">", "</METER>", [] (juce::String s)
        {
            juce::StringArray lines;
            lines.addLines (s);
            juce::StringArray kept;
            // Lines that are no entries, such as the opening tag, are kept. For an entry the
            // number after CH=" is read up to the closing quote, so channels 0 to 9 stay and 10 to
            // 23 go.
            for (auto& line : lines)
                if (! line.contains ("<DSP_CONTROL") || line.fromFirstOccurrenceOf ("CH=\"", false, false).getIntValue() < 10)
                    kept.add (line);
            // Joining leaves no line end after the last line; the added one keeps the closing tag
            // on a line of its own.
            return kept.joinIntoString ("\n") + "\n";
        });
        // The outputs' group has the same opening tag as the inputs', so the second edit searches
        // only from the outputs on. A search over the whole text would renumber the inputs' group
        // instead.
        const int outputs = text.indexOf ("<OUTPUTS");
        return text.substring (0, outputs)
               + editGroup (text.substring (outputs), "<METER INDEX=\"0\">", ">", [] (juce::String s) { return s.replace ("0", "9"); });
    });
    // The inputs' group must still exist, only shorter, while the outputs' group is no longer
    // found at index 0; the two pages below test these two cases.
    ASSERT_NE (doc.data().XgetParameterGroup (0, METER, 0), nullptr);
    ASSERT_EQ (doc.data().XgetParameterGroup (1, METER, 0), nullptr);

    XProcessorControlPanelOstra inputSelect (&doc.data(), 15, kDevice, 0);
    const auto meters = objectsOf<XControlMeterComponent> (inputSelect);
    ASSERT_EQ (meters.size(), 10u);
    EXPECT_EQ (inputSelect.XgetSubscribedControls().size(), 10u);
    // The tenth meter still stands at row 9, so the remaining meters keep to the rows of their
    // channels.
    EXPECT_EQ (boundsOf (*meters.back()).getY(), boundsOf (*buttonOf (inputSelect, 9, 0)).getY());
    EXPECT_EQ (objectsOf<XControlButtonComponent> (inputSelect).size(), 192u);

    // Without a meter group the page neither shows nor subscribes meters, yet all 12 * 24 = 288
    // buttons remain, since they come from the mixer group.
    XProcessorControlPanelOstra outputSelect (&doc.data(), 2, kDevice, 0);
    EXPECT_TRUE (objectsOf<XControlMeterComponent> (outputSelect).empty());
    EXPECT_TRUE (outputSelect.XgetSubscribedControls().empty());
    EXPECT_EQ (objectsOf<XControlButtonComponent> (outputSelect).size(), 288u);
}

} // namespace processorcontrolpanelroutingtest
