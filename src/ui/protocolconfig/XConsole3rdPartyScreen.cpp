/*
 * Edits one control's 3rd-party device settings in a working copy and shows them in editors, lists
 * and check boxes. XsetControlObject fills the copy, XupdatePositionLists then offers the starts
 * and lengths that are possible for it, and XupdateWidgets writes its values into the widgets and
 * decides which are visible. The lists must come before the widgets, since a box can only select
 * an id it already holds. A worker thread serves the connection test, and its release waits only a
 * limited time. Layout is separate: resized() places hidden widgets too, so showing one needs no
 * new layout.
 */
#include "ui/protocolconfig/XConsole3rdPartyScreen.h"
#include "core/util/XUtility.h"
#include "net/XNetworkThreadCleanupManager.h"
#include "net/XThreadStop.h"
#include "proxies/XDSP3rdPartyTestProcessor.h"
#include "text/XLocalisedText.h"

namespace
{
    // The order is fixed: a format's number is its index here, and its item id is that index plus
    // one. "String Decimal Value" is format 1 and id 2. Inserting an entry in the middle would
    // change the meaning of stored settings.
    const char* const valueFormats[] = { "None", "String Decimal Value", "32 bit Binary Integer (4 bytes)",
                                         "16 bit Binary Integer (2 bytes)", "8 bit Binary Integer (1 byte)",
                                         "YV/YW Processors" };
    // Indexed by the check sum type in the same way. Only types 1 and 2 take a start and length,
    // which XupdatePositionLists and XupdateWidgets test by number.
    const char* const checkSumTypes[] = { "None", "Include Start Byte", "Exclude Start Byte", "YV/YW Processors" };

    void setBackground (juce::TextEditor& editor, juce::uint32 argb)
    {
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (argb));
    }

    // Enabled with the editable background, or disabled and grey.
    void setEditable (juce::TextEditor& editor, bool on)
    {
        editor.setEnabled (on);
        setBackground (editor, on ? XConsole3rdPartyScreen::XEDIT_FIELD : XConsole3rdPartyScreen::XGREY_FIELD);
    }

    // Writes only text that differs, so a refresh leaves the caret and selection alone in an
    // editor that already shows the value. It sends no change message, so a refresh is not taken
    // for typing.
    void showText (juce::TextEditor& editor, const juce::String& text)
    {
        if (editor.getText() != text)
            editor.setText (text, juce::dontSendNotification);
    }
}

XConsole3rdPartyScreen::XConsole3rdPartyScreen()
    : connectionTestButton (XgetUIText (509)), testWriteButton (XgetUIText (482)), testReadButton (XgetUIText (483))
{
    struct Caption { juce::Label* label; const char* text; };
    const Caption captions[] = {
        { &descriptionLabel, "Description" }, { &ipLabel, "Device IP" }, { &portLabel, "Port" },
        { &protocolLabel, "Protocol" }, { &valueFormatLabel, "Control Value Format" },
        { &maxLabel, "Control Value Max" }, { &minLabel, "Control Value Min" }, { &decimalsLabel, "Num of decimal" },
        { &stringFormatLabel, "Source String Format" }, { &checkSumLabel, "Check Sum Type" },
        { &checkSumStartLabel, "Start at" }, { &checkSumLengthLabel, "Length" },
        { &writeCommandLabel, "Write command" }, { &writePositionLabel, "Control Data Value Position" },
        { &writeStartLabel, "Start at" }, { &writeLengthLabel, "Length" }, { &writeEnteredLabel, "Entered Command" },
        { &writeHexLabel, "Hex" }, { &readCommandLabel, "Read command" }, { &readEnteredLabel, "Entered Command" },
        { &readHexLabel, "Hex" }, { &expectedLabel, "Expected Result" },
        { &replyPositionLabel, "Control Data Value Position" }, { &replyStartLabel, "Start at" },
        { &replyLengthLabel, "Length" }, { &replyEnteredLabel, "Entered Command" }, { &replyHexLabel, "Hex" },
    };
    for (const auto& c : captions)
    {
        c.label->setText (c.text, juce::dontSendNotification);
        c.label->setFont (juce::Font (15.0f));
        c.label->setColour (juce::Label::textColourId, juce::Colour (0xff323232));
        // Lets a long caption be squeezed to half its width before it is cut off, as the label
        // widths are fixed in resized().
        c.label->setMinimumHorizontalScale (0.5f);
        addAndMakeVisible (c.label);
        allLabels.add (c.label);
    }
    // A smaller font for the labels that resized() stacks in pairs, each only 14 high. This must
    // follow the loop above, which sets 15 for all captions.
    for (auto* label : { &writeEnteredLabel, &writeHexLabel, &readEnteredLabel, &readHexLabel, &replyEnteredLabel,
                         &replyHexLabel })
        label->setFont (juce::Font (12.0f));
    // Kept out of the caption table because its text and colour follow the test status;
    // xshowConnectionState sets both.
    connectionStatusLabel.setFont (juce::Font (15.0f));
    addAndMakeVisible (connectionStatusLabel);

    for (auto* editor : { &descriptionEditor, &ipEditor, &portEditor, &maxEditor, &minEditor, &writeEditor,
                          &readEditor, &replyEditor })
    {
        editor->addListener (this);
        setBackground (*editor, XEDIT_FIELD);
        editor->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        addAndMakeVisible (editor);
    }
    // Digits only, with 0 meaning no limit on length. A number outside the port range can
    // therefore still be typed; XupdateWidgets hides the connection test for it.
    portEditor.setInputRestrictions (0, "0123456789");

    // Item ids are the transport number plus one (0 is TCP, 1 is UDP), because a combo box uses id
    // 0 for "nothing selected".
    protocolBox.addItem ("TCP/IP", 1);
    protocolBox.addItem ("UDP/IP", 2);
    for (int i = 0; i < 6; ++i)
        valueFormatBox.addItem (valueFormats[i], i + 1);
    for (int i = 0; i < 4; ++i)
        decimalsBox.addItem (juce::String (i), i + 1);
    stringFormatBox.addItem ("ASCII String", 1);
    stringFormatBox.addItem ("HEX Values", 2);
    for (int i = 0; i < 4; ++i)
        checkSumBox.addItem (checkSumTypes[i], i + 1);
    // In these two boxes the ids 1 to 255 are the byte values themselves, so the named choices
    // start at 1000 to stay clear of them. For the end byte the id is 1000 plus the end type: 1000
    // none, 1001 CR, 1002 LF.
    startByteBox.addItem ("None", 1000);
    endByteBox.addItem ("None", 1000);
    endByteBox.addItem ("CR", 1001);
    endByteBox.addItem ("LF", 1002);
    // Starts at 1 because id 0 cannot be used for an item, so a zero byte is not offered.
    for (int b = 1; b <= 255; ++b)
    {
        startByteBox.addItem (XThirdPartyByteCells::XhexText ((juce::uint8) b), b);
        endByteBox.addItem (XThirdPartyByteCells::XhexText ((juce::uint8) b), b);
    }
    for (auto* box : { &protocolBox, &valueFormatBox, &decimalsBox, &stringFormatBox, &checkSumBox, &checkSumStartBox,
                       &checkSumLengthBox, &startByteBox, &endByteBox, &writeStartBox, &writeLengthBox,
                       &replyStartBox, &replyLengthBox })
    {
        box->addListener (this);
        addAndMakeVisible (box);
    }

    keepConnectedToggle.setButtonText ("Keep connected");
    // The casts give the list a single element type, which the loop needs to deduce it from
    // different kinds of button.
    for (juce::Button* button : { (juce::Button*) &keepConnectedToggle, (juce::Button*) &writeCheckBox,
                                  (juce::Button*) &readCheckBox, (juce::Button*) &connectionTestButton,
                                  (juce::Button*) &testWriteButton, (juce::Button*) &testReadButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    // A first size only; XsetControlObject sets the full height once a control is bound.
    setSize (765, 370);
}

XConsole3rdPartyScreen::~XConsole3rdPartyScreen()
{
    // The timer goes first, so no tick can arrive while the worker is being released.
    stopTimer();
    xreleaseWorker (XWORKER_WAIT_MS);
}

// False both when no test was started and when a worker is still held but has finished its run.
bool XConsole3rdPartyScreen::XisConnectionTestRunning() const
{
    return worker != nullptr && worker->isThreadRunning();
}

// Gives up the worker and leaves `worker` null on every path. An idle or finished worker is
// deleted at once; a running one gets up to waitMs to stop, and if it does not, ownership moves to
// the clean-up manager.
void XConsole3rdPartyScreen::xreleaseWorker (int waitMs)
{
    if (worker == nullptr)
        return;
    if (worker->isThreadRunning() && ! XThreadStop::XstopBounded (*worker, waitMs))
    {
        // Its waits end within the time-out; should one not, it is never deleted running.
        XUtility::XwriteLog (1, "XConsole3rdPartyScreen::~XConsole3rdPartyScreen: test worker still running, handed to the clean-up");
        // release() clears the pointer without deleting the thread, so the screen can be destroyed
        // while the thread still runs.
        XNetworkThreadCleanupManager::getInstance()->XaddThread (worker.release());
        return;
    }
    // Reached only when the thread is not running or has stopped in time, so deleting it here
    // cannot cut off a run.
    worker.reset();
}

// --- binding ---------------------------------------------------------------------------------------

void XConsole3rdPartyScreen::XsetControlObject (XControlBaseComponent* controlObject, XDSP3rdPartyParameterID* id,
                                                bool canRead, bool canWrite)
{
    control = controlObject;
    parameterId = id;
    readAllowed = canRead;
    writeAllowed = canWrite;
    // Only the working copy is filled, so the control's own id stays unchanged while the user
    // edits. With no id the copy keeps what it held before.
    if (id != nullptr)
        working.XcopyFrom (id);
    // Must follow the copy, which might bring a status along. Status 0 shows the prompt to start a
    // test instead of a result from an earlier binding.
    working.XsetTestStatus (0);
    XupdatePositionLists();
    XupdateWidgets();
    setSize (getWidth(), XSECTION_TOPS[2] + 700);
    // setSize calls resized() only when the size really changes, and a second binding usually asks
    // for the same height, so the layout is run explicitly.
    resized();
}

// --- position lists ----------------------------------------------------------------------------------

void XConsole3rdPartyScreen::xfillPositions (juce::ComboBox& box, int low, int high)
{
    // A list that already holds exactly this run stays; any other is emptied
    // and filled through the menu itself (the box's own adding checks every
    // id against all before it, which a command of 1,000 bytes feels).
    const int count = juce::jmax (0, high - low + 1);
    const int held = box.getNumItems();
    // Comparing the count and both ends is enough because the lists hold consecutive numbers. For
    // 3 to 7 that means 5 items, first id 3 and last id 7. An unchanged list also keeps its
    // selection.
    if (held == count && (count == 0 || (box.getItemId (0) == low && box.getItemId (held - 1) == high)))
        return;
    // This drops the selection as well, so XupdateWidgets has to run afterwards to select the
    // current value again.
    box.clear (juce::dontSendNotification);
    auto* menu = box.getRootMenu();
    // The id is the position itself, so a start or length from the working copy can be passed
    // straight to setSelectedId.
    for (int n = low; n <= high; ++n)
        menu->addItem (n, juce::String (n));
}

void XConsole3rdPartyScreen::XupdatePositionLists()
{
    int low = 0, high = 0, shortest = 0, longest = 0;
    const int sumType = working.XgetCheckSumType();
    // The range is asked for only with types 1 and 2; with any other type the four values stay 0
    // and `sum` is false.
    const bool sum = (sumType == 1 || sumType == 2) && working.XgetCheckSumRange (low, high, shortest, longest);
    // An unknown range is passed as one that ends just before it starts, which empties the list:
    // low 0 gives 0 to -1, a count of 0. The other lists use the same device.
    xfillPositions (checkSumStartBox, low, sum ? high : low - 1);
    xfillPositions (checkSumLengthBox, shortest, sum ? longest : shortest - 1);
    checkSumStartBox.setEnabled (sum);
    checkSumLengthBox.setEnabled (sum);

    // Fills and enables the start and length boxes of one value. The range comes in as plain
    // arguments because the outer variables are reused for the next query.
    const auto fillValue = [this] (juce::ComboBox& start, juce::ComboBox& length, bool known, int lo, int hi, int s, int l)
    {
        xfillPositions (start, lo, known ? hi : lo - 1);
        xfillPositions (length, s, known ? l : s - 1);
        start.setEnabled (known);
        length.setEnabled (known);
    };
    // Each query overwrites the same four variables, so its lists must be filled before the next
    // query is made.
    const bool write = working.XgetWriteValueRange (low, high, shortest, longest);
    fillValue (writeStartBox, writeLengthBox, write, low, high, shortest, longest);
    const bool reply = working.XgetReadResultValueRange (low, high, shortest, longest);
    fillValue (replyStartBox, replyLengthBox, reply, low, high, shortest, longest);
}

// --- refresh -------------------------------------------------------------------------------------------

void XConsole3rdPartyScreen::xtakePaintCopies()
{
    // Snapshots what the drawing needs from the working copy. The three "shown" flags are not set
    // here, since XupdateWidgets knows them only at its end.
    auto& w = working;
    copies.startSet = w.XgetStartType() == 1;
    copies.endSet = w.XgetEndType() != 0;
    copies.checkSumType = w.XgetCheckSumType();
    copies.checkSumSet = copies.checkSumType != 0;
    copies.valueFormatSet = w.XgetValueFormat() != 0;
    // Stored as a start and the position just past the end: start 3 with length 2 gives 3 and 5,
    // covering positions 3 and 4. The two value ranges below have the same form.
    copies.checkSum = { w.XgetCheckSumStart(), w.XgetCheckSumStart() + w.XgetCheckSumLength() };
    copies.writeValue = { w.XgetWriteValueStart(), w.XgetWriteValueStart() + w.XgetWriteValueLength() };
    copies.replyValue = { w.XgetReadResultValueStart(), w.XgetReadResultValueStart() + w.XgetReadResultValueLength() };
    // The bytes are copied, so the snapshot does not depend on the working copy's own blocks after
    // this.
    copies.write.replaceAll (w.XgetWriteRawData().getData(), w.XgetWriteRawData().getSize());
    copies.read.replaceAll (w.XgetReadRawData().getData(), w.XgetReadRawData().getSize());
    copies.reply.replaceAll (w.XgetReadResultRawData().getData(), w.XgetReadResultRawData().getSize());
    copies.writeTokens = w.XgetWriteTokens();
    copies.readTokens = w.XgetReadTokens();
    copies.replyTokens = w.XgetReadResultTokens();
}

void XConsole3rdPartyScreen::xshowConnectionState()
{
    // Status 1 is running, 2 succeeded and 3 failed; anything else shows the prompt.
    switch (working.XgetTestStatus())
    {
        case 1:
            connectionStatusLabel.setText ("Test in Progress ...", juce::dontSendNotification);
            connectionStatusLabel.setColour (juce::Label::textColourId, juce::Colours::blue);
            break;
        case 2:
            connectionStatusLabel.setText ("TCP Connection OK.", juce::dontSendNotification);
            connectionStatusLabel.setColour (juce::Label::textColourId, juce::Colours::green);
            break;
        case 3:
            connectionStatusLabel.setText ("Failed. Please check IP or port.", juce::dontSendNotification);
            connectionStatusLabel.setColour (juce::Label::textColourId, juce::Colours::red);
            break;
        default:
            connectionStatusLabel.setText ("Press Test button to start test.", juce::dontSendNotification);
            // Takes the look-and-feel's own text colour, since the label may still carry the blue,
            // green or red of an earlier status.
            connectionStatusLabel.setColour (juce::Label::textColourId,
                                             getLookAndFeel().findColour (juce::Label::textColourId));
            break;
    }
}

// Brings every widget in line with the working copy and ends with a repaint. Values are set
// without notifications, except for the read check box. The position lists must already fit the
// copy, or their boxes would show no selection.
void XConsole3rdPartyScreen::XupdateWidgets()
{
    auto& w = working;
    xtakePaintCopies();

    // 2-4: the device.
    const bool tcp = w.XgetTransport() == 0;
    showText (descriptionEditor, w.XgetDescriptionName());
    showText (ipEditor, w.XgetIPAddress());
    showText (portEditor, juce::String (w.XgetPort()));
    protocolBox.setSelectedId (w.XgetTransport() + 1, juce::dontSendNotification);
    keepConnectedToggle.setToggleState (w.XisTCPKeepAlive(), juce::dontSendNotification);
    keepConnectedToggle.setVisible (tcp);
    // The test is offered only for TCP with an address that converts to a non-zero number and a
    // port from 1 to 65534. Port 0 or 65535 hides both the button and its status text.
    const bool testable = tcp && XUtility::XipAddressToUInt32 (w.XgetIPAddress()) != 0 && w.XgetPort() >= 1
                          && w.XgetPort() <= 65534;
    connectionTestButton.setVisible (testable);
    connectionStatusLabel.setVisible (testable);
    xshowConnectionState();

    // 5: the value.
    const bool valueFormat = w.XgetValueFormat() != 0;
    valueFormatBox.setSelectedId (w.XgetValueFormat() + 1, juce::dontSendNotification);
    showText (maxEditor, w.XgetDisplayValueString (w.XgetDSPMax()));
    showText (minEditor, w.XgetDisplayValueString (w.XgetDSPMin()));
    for (juce::Component* c : { (juce::Component*) &maxLabel, (juce::Component*) &maxEditor,
                                (juce::Component*) &minLabel, (juce::Component*) &minEditor })
        c->setVisible (valueFormat);
    // Setting the text selects the item that reads the same: 2 decimals picks the item "2", whose
    // id is 3.
    decimalsBox.setText (juce::String (w.XgetNumberOfDecimals()), juce::dontSendNotification);
    decimalsBox.setVisible (w.XgetValueFormat() == 1);
    decimalsLabel.setVisible (w.XgetValueFormat() == 1);

    // 6: framing.
    stringFormatBox.setSelectedId (w.XgetStringFormat() + 1, juce::dontSendNotification);
    startByteBox.setSelectedId (w.XgetStartType() == 1 ? (int) w.XgetStartRawByte() : 1000, juce::dontSendNotification);
    // End type 4 means a byte of its own, so the byte is the id; the other types use the named
    // ids. Type 2 gives 1002, "LF", while type 4 with byte 3 gives id 3.
    endByteBox.setSelectedId (w.XgetEndType() == 4 ? (int) w.XgetEndRawByte() : 1000 + w.XgetEndType(),
                              juce::dontSendNotification);
    checkSumBox.setSelectedId (w.XgetCheckSumType() + 1, juce::dontSendNotification);
    checkSumStartBox.setSelectedId (w.XgetCheckSumStart(), juce::dontSendNotification);
    checkSumLengthBox.setSelectedId (w.XgetCheckSumLength(), juce::dontSendNotification);
    const bool sumPlace = w.XgetCheckSumType() == 1 || w.XgetCheckSumType() == 2;
    for (juce::Component* c : { (juce::Component*) &checkSumStartBox, (juce::Component*) &checkSumLengthBox,
                                (juce::Component*) &checkSumStartLabel, (juce::Component*) &checkSumLengthLabel })
        c->setVisible (sumPlace);

    // 7: write block.
    const bool writeOn = writeAllowed && w.XisWriteEnabled();
    // An enabled but empty write command hides the labels, position boxes and test button, as
    // there are no bytes to show or send. The editor stays usable so that a command can be
    // entered.
    const bool writeShown = writeOn && ! w.XgetWriteRawData().isEmpty();
    // Without the right to write, the box shows unticked even if the copy has writing enabled; the
    // copy's flag is not changed here.
    writeCheckBox.setToggleState (writeOn, juce::dontSendNotification);
    writeCheckBox.setEnabled (writeAllowed);
    showText (writeEditor, w.XgetWriteRawString());
    setEditable (writeEditor, writeOn);
    writeEnteredLabel.setVisible (writeShown);
    writeHexLabel.setVisible (writeShown);
    writeStartBox.setSelectedId (w.XgetWriteValueStart(), juce::dontSendNotification);
    writeLengthBox.setSelectedId (w.XgetWriteValueLength(), juce::dontSendNotification);
    for (auto* box : { &writeStartBox, &writeLengthBox })
    {
        box->setVisible (valueFormat && writeShown);
        // The list is empty when XupdatePositionLists found no valid range, so there is nothing to
        // choose.
        box->setEnabled (writeShown && box->getNumItems() > 0);
    }
    testWriteButton.setVisible (writeShown);

    // 8: read block; the box's click handler keeps READ_ENABLE in step.
    const bool readOn = readAllowed && w.XisReadEnabled() && tcp;
    readCheckBox.setEnabled (readAllowed && tcp);
    // The notification is synchronous, so the click handler has run before the next line. JUCE
    // sends it only when the state changes, so a refresh with the same state does not call the
    // handler again.
    readCheckBox.setToggleState (readOn, juce::sendNotificationSync);
    // Worked out again instead of using readOn, because the handler may just have changed the flag
    // in the working copy. All the read widgets below follow this value.
    const bool readNow = readAllowed && w.XisReadEnabled() && tcp;
    showText (readEditor, w.XgetReadRawString());
    showText (replyEditor, w.XgetReadResultRawString());
    setEditable (readEditor, readNow);
    setEditable (replyEditor, readNow);
    const bool readShown = readNow && ! w.XgetReadRawData().isEmpty();
    const bool replyShown = readNow && ! w.XgetReadResultRawData().isEmpty();
    readEnteredLabel.setVisible (readShown);
    readHexLabel.setVisible (readShown);
    replyEnteredLabel.setVisible (replyShown);
    replyHexLabel.setVisible (replyShown);
    replyStartBox.setSelectedId (w.XgetReadResultValueStart(), juce::dontSendNotification);
    replyLengthBox.setSelectedId (w.XgetReadResultValueLength(), juce::dontSendNotification);
    for (auto* box : { &replyStartBox, &replyLengthBox })
        box->setVisible (valueFormat && replyShown);
    // A read test compares a reply with the expected one, so both the command and the expected
    // result must hold bytes.
    testReadButton.setVisible (readShown && replyShown);

    // 9: the position labels.
    const bool positions = valueFormat && (writeShown || replyShown);
    for (auto* label : { &writePositionLabel, &writeStartLabel, &writeLengthLabel, &replyPositionLabel,
                         &replyStartLabel, &replyLengthLabel })
        label->setVisible (positions);

    // Handed over only now because they depend on the permissions and on the read flag after the
    // handler has run; they must be in place before the repaint.
    copies.writeShown = writeShown;
    copies.readShown = readShown;
    copies.replyShown = replyShown;
    repaint();
}

void XConsole3rdPartyScreen::xrefresh()
{
    XupdateWidgets();
}

// For changes that can move the possible positions, such as a different command length or check
// sum type. The lists are refilled first so that the current start and length can be selected;
// xrefresh skips that step.
void XConsole3rdPartyScreen::xrebuild()
{
    XupdatePositionLists();
    XupdateWidgets();
}

// --- layout ------------------------------------------------------------------------------------------------

void XConsole3rdPartyScreen::resized()
{
    // Every y is an offset from one of the three section tops, so moving a section top moves all
    // its widgets. Most x positions and widths are fixed; only the status text, the minimum field
    // and the command editors follow the width.
    const int w = getWidth();
    const int s1 = XSECTION_TOPS[0], s2 = XSECTION_TOPS[1], s3 = XSECTION_TOPS[2];
    const auto row = [] (juce::Component& c, int x, int y, int width, int height = 20) { c.setBounds (x, y, width, height); };

    row (descriptionLabel, 70, s1 + XROW_1, 100);
    row (descriptionEditor, 175, s1 + XROW_1, 300);
    row (ipLabel, 70, s1 + XROW_2, 100);
    row (ipEditor, 175, s1 + XROW_2, 150);
    row (connectionTestButton, 335, s1 + XROW_2, 150);
    // Ends 50 short of the right edge, because 495 + (w - 545) is w - 50. At width 825 that gives
    // 280; below 645 the minimum of 100 applies.
    row (connectionStatusLabel, 495, s1 + XROW_2, juce::jmax (100, w - 545));
    row (portLabel, 70, s1 + XROW_3, 100);
    row (portEditor, 175, s1 + XROW_3, 80);
    row (protocolLabel, 70, s1 + XROW_4, 100);
    row (protocolBox, 175, s1 + XROW_4, 120);
    row (keepConnectedToggle, 305, s1 + XROW_4, 150);

    row (valueFormatLabel, 70, s2 + XROW_1, 130);
    row (valueFormatBox, 205, s2 + XROW_1, 250);
    row (maxLabel, 70, s2 + XROW_2, 130);
    row (maxEditor, 205, s2 + XROW_2, 100);
    row (minLabel, w / 2, s2 + XROW_2, 130);
    row (minEditor, w / 2 + 135, s2 + XROW_2, 100);
    row (decimalsLabel, 70, s2 + XROW_3, 130);
    row (decimalsBox, 205, s2 + XROW_3, 80);

    row (stringFormatLabel, 70, s3 + XROW_1, 130);
    row (stringFormatBox, 205, s3 + XROW_1, 150);
    row (checkSumLabel, 70, s3 + XROW_2, 130);
    row (checkSumBox, 205, s3 + XROW_2, 150);
    row (checkSumStartLabel, 365, s3 + XROW_2, 60);
    row (checkSumStartBox, 425, s3 + XROW_2, 70);
    row (checkSumLengthLabel, 505, s3 + XROW_2, 55);
    row (checkSumLengthBox, 560, s3 + XROW_2, 60);
    row (startByteBox, 205, s3 + XBYTE_HEADINGS, 80);
    row (endByteBox, 490, s3 + XBYTE_HEADINGS, 80);

    // The write block has its own top, and the read block further down has another, so each can be
    // moved as a whole. Both use XBLOCK_COMMAND for their first row.
    const int wb = s3 + XWRITE_BLOCK_TOP;
    // Makes the command editors end 125 short of the right edge wherever XCELLS_X lies, and never
    // narrower than 50.
    const int editorWidth = juce::jmax (50, w - 125 - XCELLS_X);
    row (writeCommandLabel, 70, wb + XBLOCK_COMMAND, 110);
    row (writeCheckBox, 180, wb + XBLOCK_COMMAND, 24);
    row (writeEditor, XCELLS_X, wb + XBLOCK_COMMAND, editorWidth);
    row (writePositionLabel, 70, wb + XBLOCK_POSITION, 190);
    row (writeStartLabel, XCELLS_X, wb + XBLOCK_POSITION, 60);
    row (writeStartBox, XCELLS_X + 60, wb + XBLOCK_POSITION, 70);
    row (writeLengthLabel, XCELLS_X + 140, wb + XBLOCK_POSITION, 55);
    row (writeLengthBox, XCELLS_X + 195, wb + XBLOCK_POSITION, 60);
    // This label and the "Hex" label are 14 high and sit directly under each other, one for each
    // of two lines describing the same bytes.
    row (writeEnteredLabel, 70, wb + XBLOCK_ENTERED, 120, 14);
    row (writeHexLabel, 70, wb + XBLOCK_ENTERED + 14, 120, 14);
    row (testWriteButton, XCELLS_X, wb + XBLOCK_TEST, 150, 25);

    const int rb = s3 + XREAD_BLOCK_TOP;
    row (readCommandLabel, 70, rb + XBLOCK_COMMAND, 110);
    row (readCheckBox, 180, rb + XBLOCK_COMMAND, 24);
    row (readEditor, XCELLS_X, rb + XBLOCK_COMMAND, editorWidth);
    row (readEnteredLabel, 70, rb + XREAD_ENTERED, 120, 14);
    row (readHexLabel, 70, rb + XREAD_ENTERED + 14, 120, 14);
    // The expected result shares the read block: its editor, position boxes and pair of labels
    // follow below the read command, with the test button placed last.
    row (expectedLabel, 70, rb + XREAD_EXPECTED, 130);
    row (replyEditor, XCELLS_X, rb + XREAD_EXPECTED, editorWidth);
    row (replyPositionLabel, 70, rb + XREAD_POSITION, 190);
    row (replyStartLabel, XCELLS_X, rb + XREAD_POSITION, 60);
    row (replyStartBox, XCELLS_X + 60, rb + XREAD_POSITION, 70);
    row (replyLengthLabel, XCELLS_X + 140, rb + XREAD_POSITION, 55);
    row (replyLengthBox, XCELLS_X + 195, rb + XREAD_POSITION, 60);
    row (replyEnteredLabel, 70, rb + XREPLY_ENTERED, 120, 14);
    row (replyHexLabel, 70, rb + XREPLY_ENTERED + 14, 120, 14);
    row (testReadButton, XCELLS_X, rb + XREAD_TEST, 150, 25);
}
