/*
 * Tests the protocol builder dialog from its list page to its detail page, and then the layout and
 * painting of the detail screen by itself. The dialog is a single shared instance: the fixture
 * opens it on the list, clicks buttons in cells it asks the table model for, and reads back the
 * page, the recorded results, the message boxes and the user file. Numeric codes passed to
 * XdialogScreenResult switch pages just as the screens' own events do. The library has to be
 * loaded before the dialog is opened, because the list rows come from it.
 */
#include "BuilderLibraryFixture.h"
#include "definitions/XManufacturerDefinition.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyBuilderDialog.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolDetailScreen.h"
#include "ui/protocolconfig/builder/XConsole3rdPartyProtocolListScreen.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessage.h"
#include "ui/protocolconfig/builder/XGUIBuilderMessagePolling.h"
#include "ui/protocolconfig/builder/XGUIBuilderParameterKey.h"
#include "ui/protocolconfig/builder/XGUIBuilderStringLookupTable.h"

using morixtest::settle;
using List = XConsole3rdPartyProtocolListScreen;

namespace
{
    struct ResultRecorder : XModalDialogResultListener
    {
        juce::Array<int> results;
        void XmodalDialogResultCallback (int, int result) override { results.add (result); }
    };

    struct EventRecorder : XDialogScreenListener
    {
        juce::Array<int> events;
        void XdialogScreenResult (int event) override { events.add (event); }
    };
}

class ProtocolBuilderDialog : public BuilderLibraryFixture
{
protected:
    void TearDown() override
    {
        // The dialog goes first, while the library its screens show is still loaded and the result
        // listener it was given still exists.
        XConsole3rdPartyBuilderDialog::XdeleteInstance();
        BuilderLibraryFixture::TearDown();
    }

    XConsole3rdPartyBuilderDialog& open()
    {
        auto* dialog = XConsole3rdPartyBuilderDialog::XgetInstance();
        dialog->XaddResultListener (&results);
        dialog->XshowPage (XConsole3rdPartyBuilderDialog::protocolListPage);
        return *dialog;
    }

    List& list() { return XConsole3rdPartyBuilderDialog::XgetInstance()->XgetProtocolListScreen(); }

    // The cell component of a row and column, made as the table makes it.
    std::unique_ptr<juce::Component> cell (int row, int column)
    {
        // Passing null as the existing component makes the model create a new one, and by the
        // table model's contract the caller then owns it. A null result means that the cell has no
        // component and is painted instead.
        return std::unique_ptr<juce::Component> (list().refreshComponentForCell (row, column, false, nullptr));
    }

    int rowOf (int id) { return list().XgetProtocolIds().indexOf (id); }

    void clickCell (int row, int column)
    {
        auto c = cell (row, column);
        auto* button = dynamic_cast<XButtonTableComponent*> (c.get());
        ASSERT_NE (button, nullptr);
        // triggerClick only posts the click, so settle has to run the message loop while the cell
        // component is still alive in this scope.
        button->XgetButton().triggerClick();
        settle();
    }

    ResultRecorder results;
};

TEST_F (ProtocolBuilderDialog, ListsTheProtocolsByIdWithTheirButtons)
{
    loadLibrary (fixtureProtocols());
    // A definition of another kind under an id of the library is not listed.
    auto* other = new XManufacturerDefinition();
    // Stored in the same library but of another class, so the list has to filter by type and not
    // just take each entry.
    other->XsetID (2499999);
    other->XsetName ("not a protocol");
    ASSERT_TRUE (library().XreplaceDefinition (2499999, other));

    auto& dialog = open();
    EXPECT_EQ (dialog.getWidth(), 1060);
    EXPECT_EQ (dialog.getHeight(), 760);
    EXPECT_EQ (dialog.getName(), "Generic Protocol Config");
    EXPECT_EQ (dialog.closeButton.getButtonText(), "Done");
    EXPECT_EQ (dialog.cancelButton.getButtonText(), "Cancel");
    EXPECT_EQ (dialog.saveButton.getButtonText(), "Save");

    const auto& ids = list().XgetProtocolIds();
    const auto& rows = list().XgetProtocols();
    EXPECT_EQ (rows.size(), 40);   // 38 embedded, 2 custom
    EXPECT_EQ (list().getNumRows(), rows.size());
    // Strictly rising, so this rules out a duplicate ID as well as a wrong order.
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_LT (ids[i - 1], ids[i]);
    for (auto* p : rows)
        EXPECT_NE (p->XgetID(), 2499999);

    auto& header = list().table.getHeader();
    ASSERT_EQ (header.getNumColumns (true), 8);
    const juce::StringArray headings { "ID", "Name", "Description", "Manufacturer", "Type", "Edit", "Create Local Copy", "Delete" };
    // Column IDs start at 1, as the table header reserves 0, while the array of headings starts at
    // 0.
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ (header.getColumnName (c), headings[c - 1]);

    // Rows of the list: a custom and a system protocol.
    const int custom = list().XgetProtocols().indexOf (protocol (2500003));
    const int system = list().XgetProtocols().indexOf (protocol ("PELCO-D"));
    // A protocol that was not found gives the index -1 and stops the test here, before it is used
    // as a row.
    ASSERT_GE (custom, 0);
    ASSERT_GE (system, 0);
    struct Expect { int row; bool detailsEnabled; const char* copyText; bool deletes; };
    // The two rows are opposites: the custom protocol is edited in place and can be deleted, while
    // the system protocol can be viewed or copied but has no delete button.
    for (const auto& e : { Expect { custom, false, "Edit", true }, Expect { system, true, "Create Copy", false } })
    {
        auto details = cell (e.row, List::detailsColumn);
        auto* d = dynamic_cast<XButtonTableComponent*> (details.get());
        ASSERT_NE (d, nullptr);
        EXPECT_EQ (d->XgetButton().getButtonText(), "Details");
        EXPECT_EQ (d->XgetButton().isEnabled(), e.detailsEnabled);
        auto copy = cell (e.row, List::copyColumn);
        auto* c = dynamic_cast<XButtonTableComponent*> (copy.get());
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->XgetButton().getButtonText(), e.copyText);
        // The action ID is 2 for both rows, so the caption alone does not tell whether a click
        // edits or copies.
        EXPECT_EQ (c->XgetActionId(), 2);
        auto del = cell (e.row, List::deleteColumn);
        EXPECT_EQ (del != nullptr, e.deletes);
        // The system row has no component here; the cast of null stays null and the button checks
        // are skipped.
        if (auto* b = dynamic_cast<XButtonTableComponent*> (del.get()))
        {
            EXPECT_EQ (b->XgetButton().getButtonText(), "Delete");
            EXPECT_EQ (b->XgetButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xffffc0cb));
        }
        EXPECT_EQ (cell (e.row, List::nameColumn), nullptr);
    }

    // The type cell: pink "Custom Defined" for a custom protocol.
    juce::Image image (juce::Image::ARGB, 120, 20, true);
    {
        juce::Graphics g (image);
        list().paintCell (g, custom, List::typeColumn, 120, 20, false);
    }
    // The sample lies two pixels below the top edge of a 20-pixel cell, where the fill should show
    // rather than the text.
    EXPECT_EQ (image.getPixelAt (60, 2), juce::Colour (0xffffc0cb));
    juce::Image plain (juce::Image::ARGB, 120, 20, true);
    {
        juce::Graphics g (plain);
        list().paintCell (g, system, List::typeColumn, 120, 20, false);
    }
    // The image starts out transparent, so zero alpha proves that no background was painted for
    // the system protocol.
    EXPECT_EQ (plain.getPixelAt (60, 2).getAlpha(), 0);
}

TEST_F (ProtocolBuilderDialog, RowButtonsLeadToTheDetailPage)
{
    loadLibrary (fixtureProtocols());
    auto& dialog = open();
    auto& detail = dialog.XgetProtocolDetailScreen();
    EXPECT_TRUE (dialog.XgetScrollWindow (0).isVisible());
    EXPECT_TRUE (dialog.closeButton.isVisible());

    // "Details" of a system protocol: read-only copy.
    clickCell (list().XgetProtocols().indexOf (protocol ("PELCO-D")), List::detailsColumn);
    ASSERT_EQ (dialog.XgetPage(), 2);
    EXPECT_FALSE (detail.XisEditable());
    EXPECT_EQ (detail.XgetWorkingDefinition()->XgetName(), "PELCO-D");
    EXPECT_EQ (detail.XgetWorkingDefinition()->XgetID(), 2500008);
    EXPECT_TRUE (dialog.XgetScrollWindow (2).isVisible());
    EXPECT_FALSE (dialog.XgetScrollWindow (0).isVisible());
    EXPECT_TRUE (dialog.saveButton.isVisible() && dialog.cancelButton.isVisible());
    EXPECT_FALSE (dialog.closeButton.isVisible());
    EXPECT_TRUE (list().XgetProtocols().isEmpty());

    // Back to the list, then "Create Copy" and "Edit".
    for (int code : { 3, 4 })
    {
        dialog.XdialogScreenResult (code);
        EXPECT_EQ (dialog.XgetPage(), 0) << code;
        EXPECT_EQ (detail.XgetWorkingDefinition(), nullptr) << code;
        EXPECT_FALSE (list().XgetProtocols().isEmpty()) << code;
        dialog.XdialogScreenResult (5);
    }
    dialog.XdialogScreenResult (3);
    clickCell (list().XgetProtocols().indexOf (protocol ("PELCO-D")), List::copyColumn);
    EXPECT_TRUE (detail.XisEditable());
    // A copy gets a new name with a number added, whereas editing a custom protocol, further down,
    // keeps both its name and its ID 2500003.
    EXPECT_EQ (detail.XgetWorkingDefinition()->XgetName(), "PELCO-D-1");

    dialog.XdialogScreenResult (4);
    clickCell (list().XgetProtocols().indexOf (protocol (2500003)), List::copyColumn);
    EXPECT_TRUE (detail.XisEditable());
    EXPECT_EQ (detail.XgetWorkingDefinition()->XgetName(), "Mine");
    EXPECT_EQ (detail.XgetWorkingDefinition()->XgetID(), 2500003);

    // An unknown code changes nothing.
    dialog.XdialogScreenResult (9);
    EXPECT_EQ (dialog.XgetPage(), 2);

    // "Save" ends the dialog with 1 after a save; "Cancel" with 0.
    dialog.saveButton.triggerClick();
    settle();
    EXPECT_EQ (results.results, juce::Array<int> { 1 });
    EXPECT_TRUE (boxes.contains ("Protocol saved successfully."));
    // The recorder only notes a result and does not close anything, so the same dialog can still
    // be cancelled after the save, and the results add up to 1, 0.
    dialog.cancelButton.triggerClick();
    settle();
    EXPECT_EQ (results.results, (juce::Array<int> { 1, 0 }));
}

TEST_F (ProtocolBuilderDialog, AFailedSaveKeepsTheDialogOpen)
{
    loadLibrary (fixtureProtocols());
    auto& dialog = open();
    clickCell (list().XgetProtocols().indexOf (protocol ("PELCO-D")), List::detailsColumn);
    // The details view of a system protocol still has a Save button. Its save is refused, so no
    // result may reach the listener and the working definition must survive for the user to go on.
    dialog.saveButton.triggerClick();
    settle();
    EXPECT_TRUE (results.results.isEmpty());
    EXPECT_EQ (dialog.XgetPage(), 2);
    EXPECT_TRUE (boxes.contains ("Not able to replace old protocol ID :2500008"));
    EXPECT_NE (dialog.XgetProtocolDetailScreen().XgetWorkingDefinition(), nullptr);
}

TEST_F (ProtocolBuilderDialog, AnEmptyLibraryStillCreatesANewProtocol)
{
    // Neither embedded protocols nor a user file, so the list has nothing to select when the new
    // button is pressed.
    loadLibrary ({}, false);
    auto& dialog = open();
    EXPECT_EQ (list().getNumRows(), 0);
    EventRecorder events;
    list().XaddScreenListener (&events);
    list().newButton.triggerClick();
    settle();
    // The recorder is a local object, while the dialog lives on until TearDown, so it has to be
    // taken off before the test ends.
    list().XremoveScreenListener (&events);
    EXPECT_EQ (events.events, juce::Array<int> { 7 });
    ASSERT_EQ (dialog.XgetPage(), 2);
    auto* created = dialog.XgetProtocolDetailScreen().XgetWorkingDefinition();
    ASSERT_NE (created, nullptr);
    // The fixture resets the highest custom ID for each test, so this number does not depend on
    // which tests ran before.
    EXPECT_EQ (created->XgetID(), 2500001);
    EXPECT_TRUE (created->XisCustom());
    EXPECT_EQ (created->XgetName(), "NewProtocol");
    EXPECT_EQ (list().XgetSelectedProtocol(), nullptr);
}

TEST_F (ProtocolBuilderDialog, DeletingACustomProtocolAsksFirst)
{
    loadLibrary (fixtureProtocols());
    open();
    const auto before = customFile().loadFileAsString();
    const int row = list().XgetProtocols().indexOf (protocol (2500003));

    answer = 0;   // "Cancel"
    // Cancelling leaves the list as it was, which is why the same row number can be used again for
    // the confirmed delete.
    clickCell (row, List::deleteColumn);
    EXPECT_EQ (boxes, juce::StringArray { "Are you sure you want to delete custom protocol \"Mine (2500003)\"" });
    EXPECT_NE (protocol (2500003), nullptr);
    EXPECT_EQ (customFile().loadFileAsString(), before);

    answer = 1;
    const int count = list().getNumRows();
    clickCell (row, List::deleteColumn);
    EXPECT_EQ (protocol (2500003), nullptr);
    EXPECT_EQ (list().getNumRows(), count - 1);
    const auto after = customFile().loadFileAsString();
    EXPECT_FALSE (after.contains ("NAME=\"Mine\""));
    EXPECT_TRUE (after.contains ("NAME=\"Framed\""));
    // One question for each click, and no further box after the delete that worked.
    EXPECT_EQ (boxes.size(), 2);
}

TEST_F (ProtocolBuilderDialog, ADeleteThatCannotRewriteTheFileSaysSo)
{
    loadLibrary (fixtureProtocols());
    open();
    const auto before = fileBytes (customFile());
    // Creating a file inside a folder of this name also creates the folder, so the path of the
    // temporary file is taken by a directory and the rewrite of the user file fails.
    ASSERT_TRUE (configFolder().getChildFile ("temp_CustomGenericProtocolConf.xml").getChildFile ("inside").create());
    clickCell (list().XgetProtocols().indexOf (protocol (2500007)), List::deleteColumn);
    // Box 0 is the question and box 1 the error. An index past the end of a StringArray gives an
    // empty string, so a missing box fails the comparison without a crash.
    EXPECT_EQ (boxes[1], "Error saving custom XML file");
    EXPECT_EQ (fileBytes (customFile()), before);
    // The protocol has left the library in memory even though the file on disk still holds it.
    EXPECT_EQ (protocol (2500007), nullptr);
}

TEST_F (ProtocolBuilderDialog, LaysOutItsPagesAndButtons)
{
    loadLibrary (fixtureProtocols());
    auto& dialog = open();
    EXPECT_EQ (dialog.XgetScrollWindow (0).getBounds().getWidth(), 1056);
    EXPECT_EQ (dialog.XgetScrollWindow (0).getHeight(), 706);
    EXPECT_EQ (list().getBounds().getWidth(), 1036);
    EXPECT_EQ (list().getHeight(), 686);
    // Centred on the 1056-pixel scroll window, not on the 1060-pixel dialog: 1056 / 2 - 35 = 493.
    // It sits 15 pixels below the 706-pixel height of that window.
    EXPECT_EQ (dialog.closeButton.getBounds(), juce::Rectangle<int> (493, 721, 70, 30));
    EXPECT_EQ (list().newButton.getBounds(), juce::Rectangle<int> (926, 20, 100, 30));
    EXPECT_EQ (list().table.getBounds(), juce::Rectangle<int> (10, 60, 1016, 616));

    dialog.XdialogScreenResult (7);
    // Save and Cancel stand evenly about the same centre at x 528: 428 + 70 = 498 is 30 to its
    // left, and 558 is 30 to its right.
    EXPECT_EQ (dialog.saveButton.getBounds(), juce::Rectangle<int> (428, 721, 70, 30));
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (558, 721, 70, 30));

    auto image = snapshot (dialog);
    EXPECT_EQ (image.getPixelAt (2, 755), juce::Colour (0xffbfc6cd));
}

TEST_F (ProtocolBuilderDialog, TheDialogIsReleasedWithTheOthers)
{
    XConsole3rdPartyBuilderDialog::XgetInstance();
    // Has to be the call that does not create an instance; XgetInstance would make a new dialog
    // and hide a failed release. TearDown afterwards deletes an instance that is already gone.
    ASSERT_NE (XConsole3rdPartyBuilderDialog::XgetInstanceIfExists(), nullptr);
    XdestroyAllDialogs();
    EXPECT_EQ (XConsole3rdPartyBuilderDialog::XgetInstanceIfExists(), nullptr);
}

// --- the detail screen's layout and painting ---------------------------------------------------------

namespace
{
    bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        // Compares each colour channel by itself and ignores alpha; the tolerance is inclusive.
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    // A one-pixel frame line drawn at x lies on pixel x - 1 or x, blended.
    juce::Colour lineAt (const juce::Image& image, int x, int y)
    {
        const auto bg = juce::Colour (0xffbfc6cd);
        const auto a = image.getPixelAt (x - 1, y), b = image.getPixelAt (x, y);
        // Takes the left pixel unless it is within 4 of the background in each channel. With x =
        // 30 it looks at pixels 29 and 30; if no line was drawn, it returns a background colour
        // and leaves the caller's check to fail.
        return near (a, bg, 4) ? b : a;
    }
}

class ProtocolDetailLayout : public BuilderLibraryFixture
{
protected:
    void SetUp() override
    {
        BuilderLibraryFixture::SetUp();
        loadLibrary (fixtureProtocols());
        // The screen is a member, so it is built before SetUp and destroyed after TearDown has
        // cleared the library. Its destructor must therefore not reach for a definition that the
        // library held.
        screen.XsetProtocol (protocol (2500003), true, true, false);
    }

    XConsole3rdPartyProtocolDetailScreen screen;
};

TEST_F (ProtocolDetailLayout, PlacesTheSectionsAtTheirPositions)
{
    using S = XConsole3rdPartyProtocolDetailScreen;
    EXPECT_EQ (screen.titleLabel.getBounds(), juce::Rectangle<int> (0, 5, screen.getWidth(), 30));
    EXPECT_EQ (screen.nameEditor.getBounds(), juce::Rectangle<int> (40, 65, 300, 20));
    EXPECT_EQ (screen.descriptionLabel.getBounds(), juce::Rectangle<int> (360, 45, 300, 20));
    EXPECT_EQ (screen.manufacturerEditor.getBounds(), juce::Rectangle<int> (680, 65, 180, 20));
    EXPECT_EQ (screen.idEditor.getBounds(), juce::Rectangle<int> (880, 65, 80, 20));
    EXPECT_EQ (screen.transportSelector.getBounds(), juce::Rectangle<int> (60, 135, 120, 20));
    EXPECT_EQ (screen.remotePortEditor.getBounds(), juce::Rectangle<int> (200, 135, 80, 20));
    EXPECT_EQ (screen.tcpKeepToggle.getBounds(), juce::Rectangle<int> (300, 135, 150, 20));
    EXPECT_EQ (screen.frameSelector.getBounds(), juce::Rectangle<int> (60, 205, 120, 20));
    EXPECT_EQ (screen.stopByteEditor.getBounds(), juce::Rectangle<int> (200, 205, 80, 20));

    EXPECT_EQ (screen.XgetSectionArea (S::keys).top, 270);
    // 25 pixels for each of the two keys plus 30 for the captions gives 80. Row 1 then starts at
    // 270 + 30 + 25 = 325, and the devices follow at 270 + 80 + 20 = 370.
    EXPECT_EQ (screen.XgetSectionArea (S::keys).height, 2 * 25 + 30);
    EXPECT_EQ (screen.addKeyButton.getBounds().getX(), 60);
    EXPECT_EQ (screen.keyTypeCaption.getBounds().getX(), 340);
    EXPECT_EQ (screen.XgetKeyRows()[1]->getBounds(), juce::Rectangle<int> (60, 325, 660, 25));
    EXPECT_EQ (screen.XgetKeyDeleteButtons()[1]->getBounds(), juce::Rectangle<int> (720, 325, 60, 20));
    EXPECT_EQ (screen.XgetSectionArea (S::devices).top, 370);

    const int tablesTop = screen.XgetSectionArea (S::tables).top;
    // One device parameter makes that section 25 + 30 = 55 high, so the tables start at 465 and
    // the first editor at 500.
    EXPECT_EQ (tablesTop, 370 + 55 + 40);
    EXPECT_EQ (screen.addTableButton.getBounds(), juce::Rectangle<int> (60, tablesTop + 5, 170, 25));
    auto* table = screen.XgetTableEditors()[0];
    EXPECT_EQ (table->getPosition(), juce::Point<int> (60, tablesTop + 35));
    EXPECT_EQ (table->getWidth(), 560);
    EXPECT_EQ (screen.XgetTableDeleteButtons()[0]->getBounds(), juce::Rectangle<int> (630, tablesTop + 55, 100, 25));
    EXPECT_EQ (screen.XgetTableEditors()[1]->getY(), table->getBottom() + 10);

    const int messagesTop = screen.XgetSectionArea (S::messages).top;
    EXPECT_EQ (messagesTop, screen.XgetTableEditors()[1]->getBottom() + 10 + 40);
    auto* message = screen.XgetMessageEditors()[0];
    EXPECT_EQ (message->getPosition(), juce::Point<int> (60, messagesTop + 40));
    // The offset is taken from the editor's width and not from its right edge, which lies 60
    // pixels further on. Copy starts at width - 160 and Delete at width - 50, leaving 10 pixels
    // between the 100-pixel Copy button and Delete.
    EXPECT_EQ (screen.XgetCopyMessageButtons()[0]->getBounds(),
               juce::Rectangle<int> (message->getWidth() - 160, messagesTop + 60, 100, 25));
    EXPECT_EQ (screen.XgetDeleteMessageButtons()[0]->getBounds().getX(), message->getWidth() - 50);

    // "Mine" has transport 0, so the TCP sections are shown and the UDP one is hidden; the
    // periodic TCP section is therefore the last to count towards the height.
    EXPECT_TRUE (screen.XgetSectionArea (S::tcpStart).shown);
    EXPECT_FALSE (screen.XgetSectionArea (S::udpPeriodic).shown);
    const int startTop = screen.XgetSectionArea (S::tcpStart).top;
    auto* row = screen.XgetPollingRows (S::startUpList).rows[0];
    EXPECT_EQ (row->getPosition(), juce::Point<int> (60, startTop + 60));
    EXPECT_EQ (screen.XgetPollingRows (S::startUpList).deleteButtons[0]->getBounds(),
               juce::Rectangle<int> (row->getWidth() + 60, startTop + 60, 100, 20));
    EXPECT_EQ (screen.pollingCaptions[0][1].getText(), "Start Offset");
    EXPECT_EQ (screen.pollingCaptions[1][1].getText(), "Periodic Time");

    const auto& last = screen.XgetSectionArea (S::tcpPeriodic);
    EXPECT_EQ (screen.getHeight(), last.top + last.height + 20);
    // The screen is at least 1020 wide and grows when a message editor plus 160 pixels needs more.
    int widest = 1020;
    for (auto* m : screen.XgetMessageEditors())
        widest = juce::jmax (widest, m->getWidth() + 160);
    EXPECT_EQ (screen.getWidth(), widest);

    // A message more grows the screen by its editor.
    const int before = screen.getHeight();
    screen.addMessageButton.triggerClick();
    settle();
    EXPECT_GT (screen.getHeight(), before);
}

TEST_F (ProtocolDetailLayout, PaintsTheFramesAndCaptions)
{
    using S = XConsole3rdPartyProtocolDetailScreen;
    const juce::StringArray expected {
        "Network Transport", "Network Packet Framing",
        "Parameter definition to uniquely identify each individual UI control object. Protocol layer will use this unique identity to pass value to and from UI.",
        "Parameter definition for each individual device. These device based parameters will be entered at device level and pass to all objects of this device.",
        "String to Integer lookup table Definition - will convert the UI control object value to a string representation, and vice versa",
        "Protocol Message Definition - Protocol consists of outgoing and incoming messages that can be associated with UI ob jects.",
        "TCP Startup Message Definition - message that will be sent when a new TCP connection is created to connect to remote device.",
        "TCP Periodic Message Definition - message that will be sent periodically to remote device as long as the TCP connection is still connected",
        "UDP Periodic Message Definition - message that will be sent periodically to remote device"
    };
    EXPECT_EQ (S::XgetSectionTexts(), expected);

    auto image = screen.createComponentSnapshot (screen.getLocalBounds(), false);
    saveScreenshot (image, "XConsole3rdPartyProtocolDetailScreen");
    const int right = screen.getWidth() - 30;
    struct Frame { S::Section section; juce::uint32 colour; };
    for (const auto& f : { Frame { S::header, 0xff000000 }, Frame { S::transport, 0xff000000 }, Frame { S::framing, 0xff000000 },
                           Frame { S::keys, 0xffff0000 }, Frame { S::devices, 0xffff0000 }, Frame { S::tables, 0xff0000ff } })
    {
        // Ten pixels below the section top, to sample the vertical side of the frame away from its
        // corner.
        const int y = screen.XgetSectionArea (f.section).top + 10;
        const auto left = lineAt (image, 30, y);
        // For black over the background, the halfway red value is about 95, so 55 to 135 passes.
        // Bare background, with red at 191, fails, so a missing frame is noticed.
        const auto target = juce::Colour (f.colour);
        // Blended with the background, the line still leans to its colour.
        EXPECT_TRUE (near (left, target.interpolatedWith (juce::Colour (0xffbfc6cd), 0.5f), 40)) << (int) f.section;
        EXPECT_TRUE (near (lineAt (image, right, y), target.interpolatedWith (juce::Colour (0xffbfc6cd), 0.5f), 40)) << (int) f.section;
    }
    // Light grey inner frames, the hidden UDP section without one.
    for (auto s : { S::transport, S::keys, S::messages, S::tcpStart })
        EXPECT_TRUE (near (lineAt (image, 50, screen.XgetSectionArea (s).top + 10), juce::Colour (0xffdddddd), 24)) << (int) s;
    // A caption 15 pixels above its section: grey text pixels at x 50 on.
    const int top = screen.XgetSectionArea (S::messages).top;
    // The background has a brightness of about 0.80 and the light grey frame about 0.87, so
    // neither falls below 0.6 and only darker pixels such as text are counted. The strip holds 15
    // by 350 pixels.
    int dark = 0;
    for (int y = top - 15; y < top; ++y)
        for (int x = 50; x < 400; ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.6f)
                ++dark;
    EXPECT_GT (dark, 30);
}
