/*
 * Drives the device mapping dialog through its real widgets and checks layout, text conversion,
 * focus handling and what reaches the device's store. A Driver builds definitions with matching
 * default values, shown() binds them to the single dialog instance, and committed text goes into
 * an edited copy held by the screen. Ok carries that copy back to the store and Cancel drops it,
 * which the tests read as hex through bytesOf(). The fixture answers message boxes itself and
 * gathers the dialog's results over a whole test, so the expected result lists grow with every
 * close.
 */
#include "core/app/XDialogs.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "records/XDeviceGenericParameterID.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleDeviceIPMappingDialog.h"
#include "ui/app/XConsoleDeviceIPMappingScreen.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
    using T = XDeviceGenericParameterID;

    // Keeps the result codes in the order the dialog closes; the tests expect 0 for Ok and 1 for
    // Cancel. The dialog id is dropped because only one dialog is listened to.
    struct Results : XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int r) override { results.push_back (r); }
        std::vector<int> results;
    };

    // A driver's parameter list and the device's store made from its defaults.
    struct Driver
    {
        void add (const juce::String& name, int type, const juce::String& initial)
        {
            auto* d = owned.add (new XGenericParamDefinition());
            // The size is read after the add, so ids start at 1: the first definition gets 1, the
            // second 2.
            d->XsetID (owned.size());
            d->XsetName (name);
            d->XsetValueType (type);
            d->XsetDefaultValue (initial);
            // Appended once type and default text are set, so value i of the store belongs to
            // entry i of the list. Type 0 adds no value, so a type 0 entry ahead of others would
            // shift the indices after it.
            d->XappendDefaultTo (store);
            list.add (d);
        }
        // Owns the definitions, while list holds plain pointers to the same objects in the same
        // order, which is the form the dialog takes.
        juce::OwnedArray<XGenericParamDefinition> owned;
        juce::Array<XGenericParamDefinition*> list;
        T store;
    };

    // Gives the value's bytes as hex in stored order, two digits a byte, so the tests can tell
    // width and byte order apart. A 16-bit 500 is 0x01f4 and reads "f401", low byte first.
    std::string bytesOf (const T& store, int index)
    {
        juce::String hex;
        // A null position ends the loop before the first read and yields an empty string.
        auto* p = store.XgetValuePosition (index);
        for (int i = 0; p != nullptr && i < store.XgetValueLength (index); ++i)
            hex << juce::String::toHexString ((int) p[i]).paddedLeft ('0', 2);
        return hex.toStdString();
    }

    class DeviceIPMappingDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Stands in for the user: message boxes are recorded and answered with 1 at once, so
            // no test waits on a box. The lambda holds the fixture's address, which is why
            // TearDown has to take the responder out again.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                return 1;
            });
        }

        void TearDown() override
        {
            // The listener is a member of the fixture, so it comes off before the fixture dies.
            // Asking only for an existing instance avoids creating a dialog just to tear it down.
            if (auto* d = XConsoleDeviceIPMappingDialog::XgetInstanceIfExists())
                d->XremoveResultListener (&results);
            // The window goes first, while the dialog it shows still exists; the dialogs are
            // deleted after it.
            window.reset();
            XdestroyAllDialogs();
            XDialogs::XresetResponder();
        }

        // The dialog bound and shown in a window of the display at the size the tile gives it.
        XConsoleDeviceIPMappingDialog& shown (const juce::String& ip, T* store, juce::Array<XGenericParamDefinition*>* list)
        {
            // Repeated calls in one test get the same instance, so references and widget pointers
            // from an earlier call can be compared with the state after a rebind.
            auto* d = XConsoleDeviceIPMappingDialog::XgetInstance();
            d->XaddResultListener (&results);
            d->XsetDevices (ip, store, list);
            // The height follows the number of rows, and a null list counts as zero rows.
            d->setSize (640, XConsoleDeviceIPMappingDialog::XgetHeightForRows (list != nullptr ? list->size() : 0));
            // The window is built on the first call only; later calls rebind the dialog where it
            // already stands.
            if (window == nullptr)
            {
                window = std::make_unique<morixtest::TestWindow> (700, 500);
                d->setTopLeftPosition (0, 0);
                window->add (*d);
            }
            morixtest::settle();
            return *d;
        }

        Results results;
        std::vector<std::string> boxes;
        std::unique_ptr<morixtest::TestWindow> window;
    };
}

// With neither store nor list, the parameter group takes no space: the screen is 65 high and no
// row widgets are in use.
TEST_F (DeviceIPMappingDialogTest, without_a_driver_only_the_address_group_shows)
{
    auto& d = shown ("10.0.0.5", nullptr, nullptr);
    auto* screen = d.XgetScreen();
    EXPECT_FALSE (screen->XhasParameters());
    EXPECT_EQ (screen->XgetNumRowWidgets(), 0);
    EXPECT_EQ (screen->getHeight(), 65);
    EXPECT_EQ (d.getHeight(), 130);
    EXPECT_EQ (screen->getWidth(), 620);
    EXPECT_EQ (screen->XgetIPEditor().getText(), "10.0.0.5");
    // The editor starts at 175 and is 375 wide, so it ends at 550 and leaves 70 to the right edge
    // of the 620 wide screen.
    EXPECT_EQ (screen->XgetIPEditor().getBounds(), juce::Rectangle<int> (175, 30, 620 - 245, 20));
    EXPECT_EQ (screen->XgetIPLabel().getText(), XgetUIText (429));
    EXPECT_EQ (d.XgetScrollWindow()->getBounds(), juce::Rectangle<int> (0, 0, 636, 76));
    // The buttons sit evenly around 318, half of the scroll window's 636: Ok ends at 278 and
    // Cancel starts at 358, 40 to either side. Their top, 91, is 15 below the scroll window's end
    // at 76.
    EXPECT_EQ (d.XgetOkButton().getBounds(), juce::Rectangle<int> (318 - 110, 91, 70, 30));
    EXPECT_EQ (d.XgetCancelButton().getBounds(), juce::Rectangle<int> (318 + 40, 91, 70, 30));
}

// Focus given to the dialog must land in the address editor, and leaving that editor unchanged
// must neither alter the address nor raise a box.
TEST_F (DeviceIPMappingDialogTest, the_dialog_hands_the_keyboard_focus_to_its_screen)
{
    auto& d = shown ("10.0.0.5", nullptr, nullptr);
    auto& ip = d.XgetScreen()->XgetIPEditor();
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        window->unfocus();
        ASSERT_TRUE (window->focus (d));
        // The false argument leaves child components out of the question, so this holds although
        // the editor inside the dialog has the focus.
        EXPECT_FALSE (d.hasKeyboardFocus (false));
        EXPECT_TRUE (ip.hasKeyboardFocus (false));
        window->unfocus();
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (d.XgetControlIP(), "10.0.0.5");
    EXPECT_TRUE (boxes.empty());
}

// Rebinding the one dialog from three rows to one and then to none checks that row widgets are
// kept and refilled and that heights shrink with the list.
TEST_F (DeviceIPMappingDialogTest, three_parameters_give_three_rows_and_a_smaller_list_reuses_the_first)
{
    Driver three;
    three.add ("Gain", T::X_INT16, "-3");
    three.add ("Label", T::X_STRING, "Hall");
    three.add ("Mode", 0, "");
    auto& d = shown ({}, &three.store, &three.list);
    auto* screen = d.XgetScreen();
    EXPECT_TRUE (screen->XhasParameters());
    // With parameters the height comes to 105 plus 25 a row: 180 for three rows here, 130 for the
    // single row further down.
    EXPECT_EQ (screen->getHeight(), 180);
    EXPECT_EQ (d.getHeight(), 255);
    const char* names[] = { "Gain :", "Label :", "Mode :" };
    const char* types[] = { "Signed 16 bit Integer", "String", "Unknown" };
    const char* values[] = { "-3", "Hall", "" };
    for (int i = 0; i < 3; ++i)
    {
        // Rows start at 95, 120 and 145; the last one ends at 165, 15 above the bottom of the
        // screen.
        const int y = 95 + 25 * i;
        EXPECT_EQ (screen->XgetNameLabel (i)->getText(), names[i]);
        EXPECT_EQ (screen->XgetTypeLabel (i)->getText(), types[i]);
        EXPECT_EQ (screen->XgetValueEditor (i)->getText(), values[i]);
        EXPECT_EQ (screen->XgetNameLabel (i)->getBounds(), juce::Rectangle<int> (70, y, 100, 20));
        EXPECT_EQ (screen->XgetTypeLabel (i)->getBounds(), juce::Rectangle<int> (175, y, 150, 20));
        // The width is 205, so the value editors end at 550, in line with the address editor above
        // them.
        EXPECT_EQ (screen->XgetValueEditor (i)->getBounds(), juce::Rectangle<int> (345, y, 620 - 415, 20));
    }

    // The captions are drawn in the frames: dark pixels where they stand.
    juce::Image image;
    // Each call starts on a cleared image, so nothing from an earlier paint remains. The height
    // stays at 180 even when the screen has shrunk to 65, which keeps the second caption's area
    // inside the image. Calling paint() directly leaves out child components, so label text cannot
    // pass for a caption.
    auto paintScreen = [&] {
        image = juce::Image (juce::Image::ARGB, screen->getWidth(), 180, true);
        juce::Graphics g (image);
        screen->paint (g);
    };
    paintScreen();
    // The alpha test is needed because an untouched transparent pixel has brightness 0 and would
    // otherwise count as dark.
    auto darkIn = [&] (juce::Rectangle<int> area) {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0x80 && image.getPixelAt (x, y).getBrightness() < 0.3f)
                    return true;
        return false;
    };
    EXPECT_TRUE (darkIn ({ 55, 12, 200, 15 }));     // "Please enter the IP address ..."
    EXPECT_TRUE (darkIn ({ 55, 77, 200, 15 }));     // "Device Specific Parameters"

    // Held across the rebind to show that row 0 keeps its very widgets and only their contents
    // change.
    auto* firstName = screen->XgetNameLabel (0);
    auto* firstEditor = screen->XgetValueEditor (0);
    Driver one;
    one.add ("Volume", T::X_UINT8, "7");
    shown ({}, &one.store, &one.list);
    EXPECT_EQ (screen->XgetNumRowWidgets(), 1);
    EXPECT_EQ (screen->XgetNameLabel (0), firstName);
    EXPECT_EQ (screen->XgetValueEditor (0), firstEditor);
    EXPECT_EQ (firstName->getText(), "Volume :");
    EXPECT_EQ (screen->XgetTypeLabel (0)->getText(), "Unsigned 8 bit Integer");
    EXPECT_EQ (firstEditor->getText(), "7");
    EXPECT_EQ (screen->getHeight(), 130);

    shown ({}, nullptr, nullptr);
    EXPECT_EQ (screen->XgetNumRowWidgets(), 0);
    EXPECT_EQ (screen->getHeight(), 65);
    // Painted again after the unbind: the address caption has to remain and the parameter caption
    // has to be gone.
    paintScreen();
    EXPECT_TRUE (darkIn ({ 55, 12, 200, 15 }));
    EXPECT_FALSE (darkIn ({ 55, 77, 200, 15 }));
}

// Each row: a one-parameter driver of the type with its default, the text
// committed, the value's bytes afterwards and the text the editor shows.
TEST_F (DeviceIPMappingDialogTest, every_value_type_converts_the_typed_text)
{
    // The type label of a row, by the definition's code.
    const char* const typeNames[] = { "Unknown", "Binary Data (Hex)", "Unsigned 8 bit Integer", "Unsigend 16 bit Integer",
                                       "Unsigned 32 bit Integer", "Unsigned 64 bit Integer", "Signed 8 bit Integer",
                                       "Signed 16 bit Integer", "Signed 32 bit Integer", "Signed 64 bit Integer", "Double",
                                       "Boolean (0/1)", "String", "Float 32 bit" };
    // Out-of-range text is refused for the 8 and 16-bit types and for unsigned 32-bit, while
    // signed 32 and 64-bit values are clamped to their limits. In binary text a doubled space
    // makes an empty group that is stored as 00, so "0a 1B  ff" gives four bytes. Empty text is
    // refused for binary but is a valid string.
    const struct
    {
        int type;
        const char* initial;
        const char* typed;
        // The result expected from XcommitValueText(); when false, the bytes and the shown text
        // are still those of the default.
        bool written;
        // Low byte first: -300 as a signed 16-bit value is 0xfed4 and is listed as "d4fe".
        const char* bytes;
        const char* shown;
    } cases[] = {
        { 0, "", "12", false, "", "" },                        // unknown: nothing is stored
        { T::X_BINARY, "01", "0a 1B ff", true, "0a1bff", "0a 1b ff" },
        { T::X_BINARY, "01", "0a 1B  ff", true, "0a1b00ff", "0a 1b 00 ff" },
        { T::X_BINARY, "01", "0x1F", true, "1f", "1f" },
        { T::X_BINARY, "01", "", false, "01", "01" },
        { T::X_UINT8, "1", "200", true, "c8", "200" },
        { T::X_UINT8, "1", "300", false, "01", "1" },          // outside the type: refused
        { T::X_UINT8, "1", "-1", false, "01", "1" },
        { T::X_UINT16, "1", "65535", true, "ffff", "65535" },
        { T::X_UINT16, "1", "65536", false, "0100", "1" },
        { T::X_UINT32, "1", "4294967295", true, "ffffffff", "4294967295" },   // the full unsigned range
        { T::X_UINT32, "1", "4294967296", false, "01000000", "1" },
        { T::X_UINT64, "1", "18446744073709551615", true, "ffffffffffffffff", "18446744073709551615" },
        { T::X_UINT64, "1", "-5", false, "0100000000000000", "1" },
        { T::X_INT8, "1", "-128", true, "80", "-128" },
        { T::X_INT8, "1", "128", false, "01", "1" },
        { T::X_INT16, "1", "-300", true, "d4fe", "-300" },
        { T::X_INT16, "1", "40000", false, "0100", "1" },
        { T::X_INT32, "1", "  -12abc", true, "f4ffffff", "-12" },
        { T::X_INT32, "1", "3000000000", true, "ffffff7f", "2147483647" },   // clamped
        { T::X_INT32, "1", "abc", true, "00000000", "0" },
        { T::X_INT64, "1", "-99999999999999999999", true, "0000000000000080", "-9223372036854775808" },
        { T::X_DOUBLE, "1", "2.5", true, "0000000000000440", "2.5" },
        { T::X_DOUBLE, "1", "-0.125xyz", true, "000000000000c0bf", "-0.125" },
        { T::X_BOOL, "0", "5", true, "01", "1" },
        { T::X_BOOL, "1", "0", true, "00", "0" },
        { T::X_STRING, "old", "Stage left", true, "5374616765206c656674", "Stage left" },
        { T::X_STRING, "old", "", true, "", "" },
        { T::X_FLOAT, "1", "1.5", true, "0000c03f", "1.5" },
        { T::X_FLOAT, "1", "-2.25", true, "000010c0", "-2.25" },
    };
    // The codes index typeNames, so as many distinct codes as names means that no type was left
    // out of the table.
    std::set<int> typesSeen;

    for (const auto& c : cases)
    {
        Driver driver;
        driver.add ("P", c.type, c.initial);
        auto& d = shown ({}, &driver.store, &driver.list);
        auto* screen = d.XgetScreen();
        const auto context = std::to_string (c.type) + " '" + c.typed + "'";
        // Commits without touching the editor first, so the text checked below was put there by
        // the screen: the stored value written out again, such as "-12" for "  -12abc".
        EXPECT_EQ (screen->XcommitValueText (0, c.typed), c.written) << context;
        EXPECT_EQ (bytesOf (screen->XgetEditedValues(), 0), c.bytes) << context;
        EXPECT_EQ (screen->XgetValueEditor (0)->getText(), c.shown) << context;
        // A definition of unknown type has no value in the store made from the defaults.
        EXPECT_EQ (screen->XgetEditedValues().XgetValueType (0), c.type != 0 ? c.type : -1) << context;
        EXPECT_EQ (screen->XgetTypeLabel (0)->getText(), typeNames[c.type]) << context;
        typesSeen.insert (c.type);
        // The driver ends with this pass while the dialog lives on, so the screen has to let go of
        // its pointers first.
        d.XgetScreen()->XclearBinding();
    }
    EXPECT_EQ (typesSeen.size(), std::size (typeNames)) << "every value type has a row";
    EXPECT_TRUE (boxes.empty());
}

// The store is checked against the definition before a write: neither a wrong type nor a missing
// index may change it or add to it.
TEST_F (DeviceIPMappingDialogTest, a_store_unlike_the_definitions_is_not_written)
{
    // The definition says 32-bit, the store holds an 8-bit value; the second
    // row lies beyond the store.
    juce::Array<XGenericParamDefinition*> list;
    XGenericParamDefinition wide, beyond;
    wide.XsetValueType (T::X_INT32);
    beyond.XsetValueType (T::X_STRING);
    list.add (&wide);
    list.add (&beyond);
    T store;
    store.XaddUInt8Value (9);

    auto& d = shown ({}, &store, &list);
    auto* screen = d.XgetScreen();
    // A value whose type differs from the definition is not converted for display; the editor
    // stays empty although the store holds 9.
    EXPECT_EQ (screen->XgetValueEditor (0)->getText(), "");
    EXPECT_FALSE (screen->XcommitValueText (0, "5"));
    EXPECT_FALSE (screen->XcommitValueText (1, "text"));
    // The refused text for row 1 must not have been appended as a second value.
    EXPECT_EQ (screen->XgetEditedValues().XgetValueCount(), 1);
    EXPECT_EQ (bytesOf (screen->XgetEditedValues(), 0), "09");
}

TEST_F (DeviceIPMappingDialogTest, editors_commit_on_return_and_focus_loss_and_escape_reverts)
{
    Driver driver;
    driver.add ("Level", T::X_INT8, "3");
    driver.add ("Name", T::X_STRING, "Desk");
    auto& d = shown ("10.0.0.5", &driver.store, &driver.list);
    auto* screen = d.XgetScreen();
    auto& ip = screen->XgetIPEditor();
    auto* level = screen->XgetValueEditor (0);
    auto* name = screen->XgetValueEditor (1);

    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        // Boxes and binding are reset inside the body, so a run does not depend on edits left by
        // an earlier one.
        boxes.clear();
        screen->XbindDevice ("10.0.0.5", &driver.store, &driver.list);
        morixtest::settle();

        // Return commits.
        ASSERT_TRUE (window->focus (*level));
        // The false argument suppresses the change message, so the commit must come from the key
        // press. The byte expected is 256 - 7 = 249, or f9.
        level->setText ("-7", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (bytesOf (screen->XgetEditedValues(), 0), "f9");

        // Escape reverts typing not committed, in every editor.
        ASSERT_TRUE (window->focus (*name));
        name->setText ("Stage", false);
        // These two texts are set while the name editor has the focus, so no focus loss can commit
        // them before Escape arrives. Level goes back to the committed -7, not to its default of
        // 3.
        level->setText ("99", false);
        ip.setText ("10.9.9.9", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (name->getText(), "Desk");
        EXPECT_EQ (level->getText(), "-7");
        EXPECT_EQ (ip.getText(), "10.0.0.5");
        EXPECT_EQ (bytesOf (screen->XgetEditedValues(), 0), "f9");

        // Focus loss commits.
        name->setText ("Booth", false);
        window->unfocus();
        juce::String stored;
        EXPECT_TRUE (screen->XgetEditedValues().XgetStringValue (1, stored));
        EXPECT_EQ (stored, "Booth");

        // The address: refused ones give message 53 and keep the old text.
        for (auto refused : { "0.0.0.0", "10.0.0.256", "10.0.0" })
        {
            ASSERT_TRUE (window->focus (ip));
            ip.setText (refused, false);
            window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
            EXPECT_EQ (screen->XgetControlIP(), "10.0.0.5") << refused;
            EXPECT_EQ (ip.getText(), "10.0.0.5") << refused;
        }
        // Three boxes in all means one for each refused address and none from the edits before;
        // losing the focus afterwards did not ask a second time.
        EXPECT_EQ (boxes, std::vector<std::string> (3, XgetMessageText (53).toStdString()));

        // Leaving the editor on the address it was given asks nothing: Ok
        // checks that one, and the focus moving away while it does (the box,
        // the dialog closing) must not show the same box a second time.
        screen->XbindDevice ("300.1.1.1", &driver.store, &driver.list);
        ASSERT_TRUE (window->focus (ip));
        window->unfocus();
        EXPECT_EQ (boxes.size(), 3u);
        EXPECT_EQ (screen->XgetControlIP(), "300.1.1.1");
        screen->XbindDevice ("10.0.0.5", &driver.store, &driver.list);
        ASSERT_TRUE (window->focus (ip));

        ip.setText ("192.168.1.20", false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (d.XgetControlIP(), "192.168.1.20");

        // An empty address changes nothing.
        ip.setText ({}, false);
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (d.XgetControlIP(), "192.168.1.20");
        EXPECT_EQ (ip.getText(), "192.168.1.20");
        window->unfocus();
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (XgetMessageText (53), "Invalid IP address format. Please retry.");
}

// Both buttons are pressed after the same edit, so the store alone shows the difference between
// them.
TEST_F (DeviceIPMappingDialogTest, ok_copies_the_edited_values_and_cancel_leaves_the_device_alone)
{
    Driver driver;
    driver.add ("Level", T::X_UINT16, "10");

    auto& d = shown ({}, &driver.store, &driver.list);
    ASSERT_TRUE (d.XgetScreen()->XcommitValueText (0, "500"));
    window->click (d.XgetCancelButton());
    morixtest::settle();
    EXPECT_EQ (results.results, std::vector<int> { 1 });
    // The device still holds 10 (0a00), since the commit of 500 reached only the screen's copy.
    EXPECT_EQ (bytesOf (driver.store, 0), "0a00");

    // Binding again starts from the device's store, so the cancelled 500 has to be committed anew
    // before Ok.
    shown ({}, &driver.store, &driver.list);
    ASSERT_TRUE (d.XgetScreen()->XcommitValueText (0, "500"));
    window->click (d.XgetOkButton());
    morixtest::settle();
    EXPECT_EQ (results.results, (std::vector<int> { 1, 0 }));
    EXPECT_EQ (bytesOf (driver.store, 0), "f401");

    // Without a bound store Ok still ends the dialog.
    shown ("10.1.1.1", nullptr, nullptr);
    window->click (d.XgetOkButton());
    morixtest::settle();
    EXPECT_EQ (results.results, (std::vector<int> { 1, 0, 0 }));
    EXPECT_EQ (d.XgetControlIP(), "10.1.1.1");
}

TEST_F (DeviceIPMappingDialogTest, the_dialog_is_released_with_the_others)
{
    ASSERT_NE (XConsoleDeviceIPMappingDialog::XgetInstance(), nullptr);
    XdestroyAllDialogs();
    // Asked through the call that does not create an instance; XgetInstance() would make a new
    // dialog and hide the release.
    EXPECT_EQ (XConsoleDeviceIPMappingDialog::XgetInstanceIfExists(), nullptr);
}
