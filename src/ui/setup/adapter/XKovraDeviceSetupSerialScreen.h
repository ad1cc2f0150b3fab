#pragma once
#include "records/XKovraDeviceID.h"
#include "ui/setup/XDeviceSetupScreen.h"

class XKovraPhysicalDevice;

// The "Serial Interface" tab of the adapter's setup dialog: how the adapter
// bridges its RS232/RS485 port and the network.
//
//   section                          top   height   shown
//   "Operating Mode"                  10    105     with an adapter
//   "Serial Interface"               125    130     with an adapter
//   "Target Network Device Config"   265     80     in the TCP mode (1)
//   buttons ("Modify Config" or "Apply" and "Cancel")   265, or 355 below the target section
//
// The tab is 420 high with an adapter, 165 without. Each box lists fixed
// entries whose item id is the value + 1: the mode (RS232/RS485 3, TCP 1),
// the baud rate in bits per second, and the three parts of the line-control
// byte, packed as a 16550 UART's line-control register: bits 0-1 the data
// size - 5, bit 2 two stop bits, bits 3-5 the parity (none 0x00, odd 0x08,
// even 0x18, mark 0x28, clear 0x38). 8 data bits, one stop bit and no
// parity give 3.
//
// Read-only until "Modify Config"; "Apply" checks the target (in the TCP
// mode only: address, then port 1 to 65535; outside it the target becomes
// 0.0.0.0 and port 0), writes the values into the working copy of the
// adapter's record and sends the whole record with command 22 (message 54
// once queued, 55 and the adapter's values again when it could not be). A
// value the adapter reports that no entry lists leaves its box empty; Apply
// then keeps the record's value for that field. Apply (refused or not) and
// Cancel end editing.
//
// The tab loads the adapter's values when bound, on Cancel and after a
// failed send; it does not follow the adapter's changes. Message thread only.
class XKovraDeviceSetupSerialScreen : public XDeviceSetupScreen,
                                      private juce::TextEditor::Listener,
                                      private juce::ComboBox::Listener
{
public:
    static constexpr int XMODE_TOP = 10;
    static constexpr int XSERIAL_TOP = 125;
    static constexpr int XTARGET_TOP = 265;
    static constexpr int XHEIGHT = 420;
    static constexpr int XHEIGHT_WITHOUT_DEVICE = 165;
    static constexpr int XMODE_TCP = 1;
    static constexpr int XMODE_SERIAL = 3;

    XKovraDeviceSetupSerialScreen();
    ~XKovraDeviceSetupSerialScreen() override;

    void XsetPhysicalDevice (XPhysicalDevice* device) override;
    // Also drops the working record.
    void XreleasePhysicalDevice() override;
    void buttonClicked (juce::Button* button) override;

    // Selects the adapter's values (without notification) and fills the
    // target fields; nothing while editing or without an adapter. Without a
    // proxy or record: mode 1, 600 baud, line control 3, target 0.0.0.0:0.
    void XloadFromDevice();

    // The line-control byte of the data size, stop and parity item ids, and
    // the item ids a byte shows.
    static int XlineControlOf (int dataId, int stopId, int parityId);
    static int XdataIdOf (int lineControl) { return (lineControl & 3) + 1; }
    static int XstopIdOf (int lineControl) { return (lineControl & 4) | 1; }
    static int XparityIdOf (int lineControl) { return (lineControl & 0x38) | 1; }

    // --- what the tab shows and holds (tests and paint) ------------------------------------
    bool XisEditing() const { return editing; }
    bool XisTargetShown() const { return targetShown; }
    bool XareSectionsShown() const { return sectionsShown; }
    int XgetButtonRowTop() const { return buttonTop; }
    int XgetWorkingMode() const { return mode; }
    int XgetWorkingBaudRate() const { return baudRate; }
    int XgetWorkingLineControl() const { return lineControl; }
    juce::uint16 XgetWorkingTargetPort() const { return targetPort; }
    const XKovraDeviceID* XgetWorkingRecord() const { return record.get(); }
    // The explanation under the mode box (message 206 in the TCP mode, 205
    // in the RS232/RS485 mode, nothing otherwise).
    juce::String XgetModeText() const;
    juce::ComboBox& XgetModeBox() { return modeBox; }
    juce::ComboBox& XgetBaudBox() { return baudBox; }
    juce::ComboBox& XgetDataBox() { return dataBox; }
    juce::ComboBox& XgetStopBox() { return stopBox; }
    juce::ComboBox& XgetParityBox() { return parityBox; }
    juce::TextEditor& XgetTargetIPEditor() { return targetIPEditor; }
    juce::TextEditor& XgetTargetPortEditor() { return targetPortEditor; }
    juce::TextButton& XgetModifyButton() { return modifyButton; }
    juce::TextButton& XgetApplyButton() { return applyButton; }
    juce::TextButton& XgetCancelButton() { return cancelButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    XKovraPhysicalDevice* xadapter() const;
    bool xcheckTargetAddress();
    bool xcheckTargetPort (bool store);
    bool xcheckSettings();
    void xupdateLayout (bool editingNow);
    void xapply();

    juce::ComboBox modeBox, baudBox, dataBox, stopBox, parityBox;
    juce::TextEditor targetIPEditor, targetPortEditor;
    juce::TextButton modifyButton, applyButton, cancelButton;
    bool editing = false;
    bool sectionsShown = false, targetShown = false;
    int buttonTop = XTARGET_TOP;

    juce::uint16 targetPort = 0;
    juce::uint8 targetIP[4] {};
    int mode = XMODE_SERIAL;
    int baudRate = 115200;
    int lineControl = 3;
    XKovraDeviceID::Ptr record;

    JUCE_DECLARE_NON_COPYABLE (XKovraDeviceSetupSerialScreen)
};
