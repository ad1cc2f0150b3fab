/*
 * Covers the parts that builder rows share, namely the listener list and the reporting of size
 * changes, and then the row that edits one key parameter definition. Small helper types stand in
 * for real rows and listeners so that call order and list changes can be seen exactly. The
 * parameter row tests build a definition from XML, open a row on it, act on the name, type or
 * default, and compare the definition, the editors, the recorded notifications and the message
 * boxes. The row holds the definition by pointer, so the definition is declared first and outlives
 * it.
 */
#include "BuilderFixture.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"

using morixtest::settle;
using morixtest::TestWindow;

namespace
{
    // A row that lays itself out at a size it is told.
    struct SizedRow : XGUIBuilderBaseComponent
    {
        // A test changes this between layouts to make the next one come out at a different size.
        int width = 100;
        void XlayoutComponents() override { XsetLayoutSize (width, 25); }
        // Opens the protected listener list to the tests.
        XGUIBuilderListenerList& list() { return listeners; }
    };

    // Drops listeners from the list it is given when called.
    struct Dropper : XGUIBuilderComponentListener
    {
        juce::String name;
        // Must be set before the first notification, as the callback uses it without a check.
        juce::StringArray* log = nullptr;
        juce::Array<XGUIBuilderComponentListener*>* list = nullptr;
        int keep = -1;   // the list is cut to this many entries on the first call
        void XcomponentSizeChanged() override
        {
            log->add (name);
            if (list != nullptr && keep >= 0)
            {
                // The second argument is a count and not an end index. Passing the full size asks
                // for more than is left, and JUCE clips it, so everything from keep onwards goes.
                list->removeRange (keep, list->size());
                // Switches the cut off, so a later notification only logs the name.
                keep = -1;
            }
        }
        void XparameterNameChanged() override {}
        void XparameterDefaultValueChanged() override {}
        void XchecksumFieldChanged() override {}
    };

    std::unique_ptr<XGenericParamDefinition> definition (int id, int type, const juce::String& name,
                                                         const juce::String& value)
    {
        // The name and value go into the XML unescaped, so keep quotes, ampersands and angle
        // brackets out of them. Malformed text makes parseXML return null, which is dereferenced
        // below.
        auto xml = juce::parseXML ("<KEY_PARAM_ID ID=\"" + juce::String (id) + "\" PARAM_ID_D_TYPE=\""
                                   + juce::String (type) + "\" NAME=\"" + name + "\" DEFAULT=\"" + value + "\"/>");
        auto d = std::make_unique<XGenericParamDefinition>();
        d->XloadXML (*xml);
        return d;
    }
}

class BuilderBase : public BuilderFixture {};

TEST_F (BuilderBase, ListenersAreHeldOnceAndCalledFromTheLastAdded)
{
    SizedRow row;
    BuilderRecorder a, b;
    row.XaddComponentListener (&a);
    row.XaddComponentListener (nullptr);
    row.XaddComponentListener (&b);
    row.XaddComponentListener (&a);
    // Four calls leave two entries: the null pointer and the second &a are ignored, and a keeps
    // its first position.
    ASSERT_EQ (row.list().XgetListenerCount(), 2);
    EXPECT_EQ (row.list().XgetListeners()[0], &a);

    juce::StringArray order;
    Dropper first, second, third;
    first.name = "first"; second.name = "second"; third.name = "third";
    for (auto* d : { &first, &second, &third })
        d->log = &order;
    XGUIBuilderListenerList list;
    for (auto* d : { &first, &second, &third })
        list.XaddComponentListener (d);
    list.XnotifyComponentSizeChanged();
    // The walk runs from the end of the list to its start, which is what lets a callback remove
    // entries behind it.
    EXPECT_EQ (order.joinIntoString (","), "third,second,first");
}

TEST_F (BuilderBase, ACallbackThatShortensTheListIsFollowedFromItsNewEnd)
{
    XGUIBuilderListenerList list;
    juce::StringArray order;
    Dropper d[5];
    for (int i = 0; i < 5; ++i)
    {
        d[i].name = juce::String (i);
        d[i].log = &order;
        list.XaddComponentListener (&d[i]);
    }
    // The last one called first cuts the list to two: the walk goes on with 1, then 0.
    d[4].list = &list.XgetListeners();
    d[4].keep = 2;
    list.XnotifyComponentSizeChanged();
    // Listener 4 leaves entries 0 and 1. The walk was due at index 3, which is gone, so it resumes
    // at the new last index 1 and then calls 0. Listeners 2 and 3 are skipped, and no removed
    // pointer is used.
    EXPECT_EQ (order.joinIntoString (","), "4,1,0");

    // One in the middle empties it: nothing more is called.
    order.clear();
    XGUIBuilderListenerList other;
    for (int i = 0; i < 4; ++i)
        other.XaddComponentListener (&d[i]);
    d[2].list = &other.XgetListeners();
    d[2].keep = 0;
    other.XnotifyComponentSizeChanged();
    // Listener 3 is called normally, then 2 empties the list, so 1 and 0 are not reached.
    EXPECT_EQ (order.joinIntoString (","), "3,2");
}

TEST_F (BuilderBase, OnlyAChangedSizeIsReportedAndTheDestructorTellsNobody)
{
    // Declared outside the inner block so that it is still there when the row is destroyed with
    // the recorder registered.
    BuilderRecorder recorder;
    {
        SizedRow row;
        row.setTopLeftPosition (30, 40);
        row.XaddComponentListener (&recorder);
        row.XupdateLayout();
        EXPECT_EQ (recorder.calls, juce::StringArray ({ "size" }));
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (30, 40, 100, 25));
        // The second layout gives the same 100 by 25, so the count stays at 1. Reporting an
        // unchanged size could make parent and child lay each other out without end.
        row.XupdateLayout();
        EXPECT_EQ (recorder.calls.size(), 1);
        row.width = 140;
        row.XupdateLayout();
        EXPECT_EQ (recorder.calls.size(), 2);
        // A layout sets the size only; the position belongs to whoever placed the row.
        EXPECT_EQ (row.getPosition(), juce::Point<int> (30, 40));
        // Emptied just before the row goes out of scope, so anything found afterwards would have
        // come from its destructor.
        recorder.calls.clear();
    }
    EXPECT_TRUE (recorder.calls.isEmpty());
}

class BuilderParameterKey : public BuilderFixture {};

TEST_F (BuilderParameterKey, ShowsTheDefinitionWithTheThirteenTypes)
{
    auto d = definition (0, 8, "Gain", "300");
    XGUIBuilderParameterKey row (d.get(), true);
    // The label shows the id plus one: id 0 reads 1, and id 4 further down reads 5.
    EXPECT_EQ (row.XgetNumberLabel().getText(), "1");
    EXPECT_EQ (row.XgetNameEditor().getText(), "Gain");
    EXPECT_EQ (row.XgetTypeSelector().getText(), "Signed 32 bit Integer");
    EXPECT_EQ (row.XgetDefaultEditor().getText(), "300");
    // The default editor starts at 440 and is 200 wide, and a margin of 20 makes up the 660.
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 0, 660, 25));
    EXPECT_EQ (row.XgetDefaultEditor().getBounds(), juce::Rectangle<int> (440, 0, 200, 20));

    auto& box = row.XgetTypeSelector();
    ASSERT_EQ (box.getNumItems(), 13);
    const juce::StringArray expected { "Binary Data (Hex)", "Unsigned 8 bit Integer", "Unsigend 16 bit Integer",
        "Unsigned 32 bit Integer", "Unsigned 64 bit Integer", "Signed 8 bit Integer", "Signed 16 bit Integer",
        "Signed 32 bit Integer", "Signed 64 bit Integer", "Double", "Boolean (0/1)", "String", "Float 32 bit" };
    for (int i = 0; i < 13; ++i)
    {
        EXPECT_EQ (box.getItemText (i), expected[i]);
        // The item id is the value type plus one, and types run from 1 to 13. Type 8 is therefore
        // item id 9, at index 7, the signed 32 bit integer.
        EXPECT_EQ (box.getItemId (i), i + 2);
    }

    // Type 0 has no entry in the box, so nothing is selected, which JUCE reports as id 0.
    auto unknown = definition (4, 0, "Odd", "");
    XGUIBuilderParameterKey unknownRow (unknown.get(), true);
    EXPECT_EQ (unknownRow.XgetNumberLabel().getText(), "5");
    EXPECT_EQ (unknownRow.XgetTypeSelector().getSelectedId(), 0);
}

TEST_F (BuilderParameterKey, EnablingFollowsFlagNameAndType)
{
    struct Case { bool editable; juce::String name; int type; bool nameOn, typeOn, defaultOn; };
    // The conditions add up from left to right: the name needs the editable flag, the type also
    // needs a name, and the default needs a type other than 0 as well.
    const Case cases[] = {
        { true, "Gain", 8, true, true, true },
        { true, "Gain", 0, true, true, false },
        { true, "", 8, true, false, false },
        { false, "Gain", 8, false, false, false },
    };
    for (auto& c : cases)
    {
        auto d = definition (1, c.type, c.name, "1");
        XGUIBuilderParameterKey row (d.get(), c.editable);
        SCOPED_TRACE (c.name + " " + juce::String (c.type) + (c.editable ? " editable" : ""));
        EXPECT_EQ (row.XgetNameEditor().isEnabled(), c.nameOn);
        EXPECT_EQ (row.XgetTypeSelector().isEnabled(), c.typeOn);
        EXPECT_EQ (row.XgetDefaultEditor().isEnabled(), c.defaultOn);
        EXPECT_EQ (background (row.XgetDefaultEditor()),
                   juce::Colour (c.defaultOn ? XGUIBuilderParameterKey::enabledColour
                                             : XGUIBuilderParameterKey::disabledColour));
    }

    // A name typed into a row made without one does not enable the others.
    auto d = definition (1, 8, "", "1");
    XGUIBuilderParameterKey row (d.get(), true);
    row.XgetNameEditor().setText ("Level");
    row.textEditorReturnKeyPressed (row.XgetNameEditor());
    EXPECT_EQ (d->XgetName(), "Level");
    EXPECT_FALSE (row.XgetTypeSelector().isEnabled());
    EXPECT_FALSE (row.XgetDefaultEditor().isEnabled());
    // Enabling is worked out when a row is built. A second row on the same definition finds the
    // stored name Level and enables the default editor, while the first row stays as it was.
    XGUIBuilderParameterKey again (d.get(), true);
    EXPECT_TRUE (again.XgetDefaultEditor().isEnabled());
}

TEST_F (BuilderParameterKey, TypedNamesAndDefaultsAreCommittedByKeys)
{
    TestWindow window;
    auto d = definition (2, 8, "Gain", "300");
    XGUIBuilderParameterKey row (d.get(), true);
    BuilderRecorder recorder;
    row.XaddComponentListener (&recorder);
    window.add (row);

    ASSERT_TRUE (morixtest::withSteadyFocus (window, [&]
    {
        // Puts back everything the body changes before it starts, so a repeated run begins from
        // the same state and leaves the same records. The definition is set directly, so the row
        // has to be reloaded to show it.
        recorder.calls.clear();
        boxes.clear();
        d->XsetName ("Gain");
        d->XsetDefaultValue ("300");
        row.XloadFromParameter();

        // An unchanged name still reports.
        window.focus (row.XgetNameEditor());
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        // An invalid default: the check's text, nothing stored or reported.
        window.focus (row.XgetDefaultEditor());
        // Emptied first, as the typed characters would otherwise be added to the 300 already
        // there.
        row.XgetDefaultEditor().setText ("");
        window.typeAndSettle ("12x");
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        // Escape brings the stored text back.
        row.XgetDefaultEditor().setText ("");
        window.typeAndSettle ("77");
        window.pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey));
    }));
    // Return and the focus moving on both commit the name, unchanged or not.
    EXPECT_GE (recorder.calls.size(), 1);
    // A default notification here would mean that the refused 12x or the cancelled 77 had been
    // stored.
    for (auto& call : recorder.calls)
        EXPECT_EQ (call, "name");
    ASSERT_EQ (boxes.size(), 1);
    juce::String expected;
    // The expected wording is taken from the definition's own check, so the test does not fix the
    // text itself.
    EXPECT_FALSE (d->XvalidateValue ("12x", expected));
    EXPECT_EQ (boxes[0], expected);
    EXPECT_EQ (d->XgetDefault(), "300");
    EXPECT_EQ (row.XgetDefaultEditor().getText(), "300");
}

TEST_F (BuilderParameterKey, DefaultCommitsCheckOnlyChangedTexts)
{
    auto d = definition (2, 8, "Gain", "300");
    XGUIBuilderParameterKey row (d.get(), true);
    BuilderRecorder recorder;
    row.XaddComponentListener (&recorder);
    auto& editor = row.XgetDefaultEditor();

    // The steps run on one row and build on each other: stored is what the definition holds after
    // the step, and boxes is the running total, because the list of boxes is not cleared between
    // steps.
    struct Step { juce::String text; juce::String stored; bool reported; int boxes; };
    const Step steps[] = {
        { "300", "300", false, 0 },           // the same text: neither checked nor reported
        { "-12", "-12", true, 0 },
        { "99999999999", "-12", false, 1 },   // beyond 32 bits: the check's text
        { "", "0", true, 1 },                 // empty: the type's own default
    };
    for (auto& s : steps)
    {
        SCOPED_TRACE ("typed " + s.text);
        recorder.calls.clear();
        editor.setText (s.text);
        // Losing the focus is a commit like Return. Calling the handler directly avoids the need
        // for a window.
        row.textEditorFocusLost (editor);
        EXPECT_EQ (d->XgetDefault(), s.stored);
        // The editor always ends up showing the stored value: after the refused 99999999999 it
        // goes back to -12, and an empty text turns into 0.
        EXPECT_EQ (editor.getText(), s.stored);
        EXPECT_EQ (recorder.calls.contains ("default"), s.reported);
        EXPECT_EQ (boxes.size(), s.boxes);
    }
}

TEST_F (BuilderParameterKey, ATypeThatNoLongerFitsTheDefaultClearsItQuietly)
{
    auto d = definition (0, 8, "Gain", "300");
    XGUIBuilderParameterKey row (d.get(), true);
    BuilderRecorder recorder;
    row.XaddComponentListener (&recorder);

    // Item id 3 is type 2, whose range ends at 255, so the stored 300 no longer fits.
    row.XgetTypeSelector().setSelectedId (3, juce::sendNotificationSync);   // unsigned 8 bit
    juce::String check;
    // A separate definition supplies the check's text for type 2 without touching the one under
    // test.
    XGenericParamDefinition probe;
    probe.XsetValueType (2);
    EXPECT_FALSE (probe.XvalidateValue ("300", check));
    ASSERT_EQ (boxes.size(), 1);
    EXPECT_EQ (boxes[0], check + "\n\nClearing old default value.");
    EXPECT_EQ (d->XgetValueType(), 2);
    EXPECT_EQ (d->XgetDefault(), "0");
    EXPECT_EQ (row.XgetDefaultEditor().getText(), "0");
    // The default changed from 300 to 0, yet listeners are not told. Code that relies on the
    // default notification will not see this change.
    EXPECT_TRUE (recorder.calls.isEmpty());

    // A type the default fits: no box.
    row.XgetTypeSelector().setSelectedId (9, juce::sendNotificationSync);
    // Still the one box from before. Going back to type 8 keeps the 0 and does not bring 300 back.
    EXPECT_EQ (boxes.size(), 1);
    EXPECT_EQ (d->XgetValueType(), 8);
    EXPECT_EQ (d->XgetDefault(), "0");
}

TEST_F (BuilderParameterKey, Screenshot)
{
    auto d = definition (0, 8, "Gain", "300");
    XGUIBuilderParameterKey row (d.get(), true);
    saveScreenshot (snapshot (row), "builder_parameter_key");
    const auto image = snapshot (row);
    EXPECT_EQ (image.getWidth(), 660);
    // The enabled default editor is drawn on its light background.
    EXPECT_EQ (image.getPixelAt (630, 10), juce::Colour (XGUIBuilderParameterKey::enabledColour));
}
