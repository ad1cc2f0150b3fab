#pragma once
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XComboBoxes.h"
#include "ui/kit/XTreeItemListener.h"
#include <array>
#include <memory>

class XBaseDevice;
class XCardConnectivityComponent;
class XDorvanDeviceDefinition;
class XScrollWindow;

// The screen of the option card configuration of a design device just
// dropped on the project: one box per choice, every pick applied to the
// device at once through its property interface (as the Object Property
// Panel does), then every box re-selected from the device, so a refused or
// reverted pick shows the device's state again.
//
//   - "Device IO Card Configuration" (UI 337), for IOCARD_CONFIGURABLE with
//     N = IOCARD_MAX above 0 (at most 24): "Card Slot n" with the slot's
//     cards for the schematic's sampling rate (property 113 + n). A card
//     past the analog channel limits is refused with the device's text
//     (messages 412 or 413, the limit, 414) and not applied;
//   - "Dante Option Card" (UI 657), for DANTE_OPTION_AVAILABLE (property 162);
//   - "Project System Component" (UI 717) of a current-family DSP device
//     whose model offers the scheduler (property 166, message 347 below it)
//     or the project controller (property 167, message 348); the device
//     asks or refuses itself (messages 286, 282, 283).
//
// The rate is that of the DSP device's first schematic (3 or more counts as
// 0); any other design device uses rate 0. Message 346 explains the screen at
// its top. Neither the device nor its definition is owned. Message thread only.
class XDeviceCardConfigScreen : public XPropertyInputBoxListener,
                                public XTreeItemListener,
                                public juce::Component,
                                public juce::Timer,
                                public juce::Button::Listener,
                                public juce::DragAndDropContainer
{
public:
    static constexpr int XNUM_SLOTS = 24;
    static constexpr int XROW = 25;
    static constexpr int XFIRST_SLOT_PROPERTY = 114;
    static constexpr int XDANTE_PROPERTY = 162;
    static constexpr int XSCHEDULER_PROPERTY = 166;
    static constexpr int XCONTROLLER_PROPERTY = 167;
    static constexpr int XTOP = 80;
    static constexpr int XEMPTY_HEIGHT = 45;
    static constexpr juce::uint32 XBLACK = 0xff000000;
    static constexpr juce::uint32 XRED = 0xffff0000;
    static constexpr juce::uint32 XFRAME = 0xff808080;
    static constexpr juce::uint32 XTITLE = 0xff5d5d5d;
    static constexpr juce::uint32 XLABEL = 0xff323232;

    struct XSection
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    XDeviceCardConfigScreen();
    ~XDeviceCardConfigScreen() override;

    // Binds the screen to the design device (null unbinds it) and rebuilds
    // its sections, boxes and height.
    void XsetDevice (XBaseDevice* device);
    XBaseDevice* XgetDevice() const { return device; }
    // Selects in every shown box what the device holds now.
    void XupdateFromDevice();
    // A box's pick: (property index, the picked text).
    void XpropertyDataChangedHandler (int propertyIndex, const juce::var& value) override;

    int XgetNumSlots() const { return numSlots; }
    const XSection& XgetCardSection() const { return cardSection; }
    const XSection& XgetDanteSection() const { return danteSection; }
    const XSection& XgetSystemSection() const { return systemSection; }
    XStringComboBox& XgetSlotBox (int index) { return slotBoxes[(size_t) index]; }
    XStringComboBox& XgetDanteBox() { return danteBox; }
    XStringComboBox& XgetSchedulerBox() { return schedulerBox; }
    XStringComboBox& XgetControllerBox() { return controllerBox; }
    juce::Label& XgetExplanation() { return explanation; }
    juce::Label& XgetSchedulerText() { return schedulerText; }
    juce::Label& XgetControllerText() { return controllerText; }
    // Whether the paint shows the sections (else the red UI 677).
    bool XhasOptions() const;

    // Nothing of these does anything on this screen.
    void XtreeLeafItemDoubleClickedHandler (XTreeLeafItem*, int, void*) override {}
    void XtreeLeafItemSelectedHandler (int, void*) override {}
    void XtreeBranchItemDroppedHandler (int, void*) override {}
    void timerCallback() override {}
    void buttonClicked (juce::Button*) override {}

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // The rate of the device's lists: its schematic's for a DSP device, else 0.
    int xgetRate() const;
    bool xoffersScheduler() const;
    bool xoffersController() const;
    XCardConnectivityComponent* xgetCards() const;

    XBaseDevice* device = nullptr;                  // not owned
    XDorvanDeviceDefinition* definition = nullptr;  // not owned
    juce::Label explanation;
    std::array<XStringComboBox, XNUM_SLOTS> slotBoxes;
    XStringComboBox danteBox;
    XStringComboBox schedulerBox;
    XStringComboBox controllerBox;
    juce::Label schedulerText;
    juce::Label controllerText;
    XSection cardSection, danteSection, systemSection;
    int numSlots = 0;

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigScreen)
};

// "Device Option Configuration" of a design device: the project editor opens
// it after a card-configurable device of the current family was dropped on
// the project. The screen in a scroll window above "Ok", which only closes
// it (every choice is applied at once): the enclosing window ends with 0, or,
// outside one, result 0 goes to the dialog's result listeners. 750 x 760.
// XcloseWithDialogId ends it the same way and tells the dialog result
// receivers (dialog id, 0). One per process (XgetInstance makes it on first
// use); the console deletes it at shutdown. Message thread only.
class XDeviceCardConfigDialog : public XBaseDialog, public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 750;
    static constexpr int XHEIGHT = 760;

    static XDeviceCardConfigDialog* XgetInstance();
    static XDeviceCardConfigDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    ~XDeviceCardConfigDialog() override;

    XDeviceCardConfigScreen& XgetScreen() { return screen; }
    XScrollWindow& XgetScrollWindow() { return *scrollWindow; }
    juce::TextButton& XgetOkButton() { return okButton; }

    // Ends the dialog's window (when it is shown in one) and tells the
    // dialog result receivers (dialog id, 0).
    void XcloseWithDialogId (int dialogId);

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    XDeviceCardConfigDialog();
    void buttonClicked (juce::Button* button) override;

    XDeviceCardConfigScreen screen;
    std::unique_ptr<XScrollWindow> scrollWindow;
    juce::TextButton okButton;
};
