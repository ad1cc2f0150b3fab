#pragma once
#include "protocols/generic/XDSP3rdPartyParameterID.h"
#include "ui/kit/XTextEditor.h"
#include "ui/protocolconfig/XThirdPartyByteCells.h"
#include <memory>

class XControlBaseComponent;
class XDSP3rdPartyTestProcessor;

// The screen of the 3rd-party device control dialog: where the other maker's
// device is, how the control's value is encoded, and the write command, the
// read command and the expected reply, each shown as the framed bytes it
// builds. Every edit goes to a working copy of the control's parameter id;
// XapplyWorkingCopy (the dialog's "Ok") copies it back and completes the
// control's range.
//
// Three sections at the tops 10, 150 and 265 (frames 130, 105 and 680 high);
// 765 x 370 when made, 965 high once bound. Command bytes are drawn as cells
// of 30 x 14, fifteen a row after the start byte's cell, which stands one
// cell further left; the text token of each byte above it in red.
//
// The connection test runs on a worker of its own (at most one); a timer tick
// every 1000 ms hands its state into the working copy and shows it. The
// destructor waits for a running worker up to 10000 ms, which its socket
// waits stay within; one still running then goes to the network clean-up
// manager rather than being deleted. Message thread only.
class XConsole3rdPartyScreen : public juce::Component,
                               public juce::Button::Listener,
                               public juce::TextEditor::Listener,
                               public juce::ComboBox::Listener,
                               private juce::Timer
{
public:
    static constexpr int XSECTION_TOPS[3] = { 10, 150, 265 };
    static constexpr int XSECTION_HEIGHTS[3] = { 130, 105, 680 };
    static constexpr int XWRITE_BLOCK_TOP = 110;   // below the third section's top
    static constexpr int XWRITE_BLOCK_HEIGHT = 195;
    static constexpr int XREAD_BLOCK_TOP = 315;
    static constexpr int XREAD_BLOCK_HEIGHT = 345;
    static constexpr int XCELLS_X = 265;           // the first body byte's cell
    static constexpr int XWORKER_WAIT_MS = 10000;
    static constexpr int XTICK_MS = 1000;
    static constexpr juce::uint32 XBACKGROUND = 0xffbfc6cd;
    static constexpr juce::uint32 XFRAME_COLOUR = 0xffdddddd;
    static constexpr juce::uint32 XGREY_FIELD = 0xffaaaaaa;
    static constexpr juce::uint32 XEDIT_FIELD = 0xffededed;

    // Row offsets, below their section's or block's top.
    enum Rows
    {
        XROW_1 = 25, XROW_2 = 50, XROW_3 = 75, XROW_4 = 100,
        XBYTE_HEADINGS = 80,
        XBLOCK_COMMAND = 10, XBLOCK_POSITION = 40, XBLOCK_ENTERED = 75, XBLOCK_TEST = 160,
        XREAD_ENTERED = 40, XREAD_EXPECTED = 120, XREAD_POSITION = 150, XREPLY_ENTERED = 185, XREAD_TEST = 310
    };

    XConsole3rdPartyScreen();
    ~XConsole3rdPartyScreen() override;

    // The binding (XConsole3rdPartyDialog::XsetControlObject): the two
    // pointers and flags, the working copy from the id (when given) with its
    // connection-test state 0, the lists, the widgets, the size.
    void XsetControlObject (XControlBaseComponent* control, XDSP3rdPartyParameterID* parameterId, bool readAllowed,
                            bool writeAllowed);

    // Copies the working copy into the bound id and completes the control's
    // range (MAX, MIN, STEP when unset), marking it modified when it did.
    void XapplyWorkingCopy();

    // The position combos' items from the working copy's ranges.
    void XupdatePositionLists();
    // Shows the working copy in the widgets (visibility, enabling, selections).
    void XupdateWidgets();

    XDSP3rdPartyParameterID& XgetWorkingCopy() { return working; }
    XControlBaseComponent* XgetControlObject() const { return control; }
    XDSP3rdPartyParameterID* XgetParameterID() const { return parameterId; }
    bool XisReadAllowed() const { return readAllowed; }
    bool XisWriteAllowed() const { return writeAllowed; }
    // Whether a connection-test worker exists / runs.
    bool XhasConnectionWorker() const { return worker != nullptr; }
    bool XisConnectionTestRunning() const;

    // One connection-test tick (the timer's callback; tests call it).
    void XtickConnectionTest();

    // Where the cell of byte i (0-based) of a command row lies, with and
    // without a start byte (the start byte's cell one cell left of XCELLS_X).
    static juce::Rectangle<int> XgetCellBounds (int index, bool hasStartByte, int rowY);
    // The y of the character rows of the three commands.
    int XgetWriteCellsY() const { return XSECTION_TOPS[2] + XWRITE_BLOCK_TOP + XBLOCK_ENTERED; }
    int XgetReadCellsY() const { return XSECTION_TOPS[2] + XREAD_BLOCK_TOP + XREAD_ENTERED; }
    int XgetReplyCellsY() const { return XSECTION_TOPS[2] + XREAD_BLOCK_TOP + XREPLY_ENTERED; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    // --- widgets (public for the dialog's tests, as the user sees them) ---------------------------
    XTextEditor descriptionEditor, ipEditor, portEditor, maxEditor, minEditor;
    XTextEditor writeEditor, readEditor, replyEditor;
    juce::ComboBox protocolBox, valueFormatBox, decimalsBox, stringFormatBox, checkSumBox;
    juce::ComboBox checkSumStartBox, checkSumLengthBox, startByteBox, endByteBox;
    juce::ComboBox writeStartBox, writeLengthBox, replyStartBox, replyLengthBox;
    juce::ToggleButton keepConnectedToggle, writeCheckBox, readCheckBox;
    juce::TextButton connectionTestButton, testWriteButton, testReadButton;
    juce::Label connectionStatusLabel;
    juce::Label descriptionLabel, ipLabel, portLabel, protocolLabel;
    juce::Label valueFormatLabel, maxLabel, minLabel, decimalsLabel;
    juce::Label stringFormatLabel, checkSumLabel, checkSumStartLabel, checkSumLengthLabel;
    juce::Label writeCommandLabel, writePositionLabel, writeStartLabel, writeLengthLabel;
    juce::Label writeEnteredLabel, writeHexLabel;
    juce::Label readCommandLabel, readEnteredLabel, readHexLabel, expectedLabel;
    juce::Label replyPositionLabel, replyStartLabel, replyLengthLabel, replyEnteredLabel, replyHexLabel;

private:
    // The copies painting uses, taken at every refresh.
    struct PaintCopies
    {
        bool startSet = false, endSet = false, checkSumSet = false, valueFormatSet = false;
        int checkSumType = 0;
        XByteRange checkSum, writeValue, replyValue;
        juce::MemoryBlock write, read, reply;
        juce::StringArray writeTokens, readTokens, replyTokens;
        bool writeShown = false, readShown = false, replyShown = false;
    };

    void timerCallback() override { XtickConnectionTest(); }
    void xtakePaintCopies();
    void xshowConnectionState();
    void xcommitEditor (juce::TextEditor& editor, bool focusLost);
    void xcommitRange (juce::TextEditor& editor);
    void xcommitCommand (juce::TextEditor& editor);
    void xstartConnectionTest();
    void xopenCommandTest (bool readTest);
    void xselectPosition (juce::ComboBox& box);
    void xfillPositions (juce::ComboBox& box, int low, int high);
    void xpaintCommand (juce::Graphics& g, const juce::MemoryBlock& bytes, const juce::StringArray& tokens, int rowY,
                        const XByteRange& value) const;
    // The refresh alone; the position lists, then the refresh.
    void xrefresh();
    void xrebuild();
    // Deletes a finished worker; hands a running one to the clean-up manager after the bounded wait.
    void xreleaseWorker (int waitMs);

    XControlBaseComponent* control = nullptr;            // not owned
    XDSP3rdPartyParameterID* parameterId = nullptr;      // not owned
    XDSP3rdPartyParameterID working;
    std::unique_ptr<XDSP3rdPartyTestProcessor> worker;
    bool readAllowed = true;
    bool writeAllowed = true;
    PaintCopies copies;
    juce::Array<juce::Label*> allLabels;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyScreen)
};
