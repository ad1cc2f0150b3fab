#pragma once
#include "ui/app/XBaseDialog.h"
#include <array>
#include <memory>

class XBaseDevice;
class XCardConnectivityComponent;
class XDorvanPhysicalDevice;
class XPhysicalDevice;
class XScrollWindow;

// The screen of the card conflict warning: slot by slot the card the
// physical device reports (left) beside the card the design device expects
// (right), and the same for the Dante option card. Neither device is owned;
// each XsetDevices replaces the pair and recomputes everything.
//
// N is the physical device's IOCARD_MAX (a count above 24 counts as 24). A
// slot matches when it lies at N or beyond, when both ids are equal, or when
// the physical card's AFFELIATES list holds the design's id (only the
// physical card's list counts). A differing row has both fields pink
// (FFFFC0CB) and its caption red. Rows at N and beyond are hidden. Sections:
// the cards, (N + 3) x 25 high from y 10 when N is at least 1; the Dante pair
// when the physical model takes a Dante card, 100 high; 45 high with neither.
// Without a physical device of the current family with such a definition
// only the red UI 677 is drawn. The record is read through the physical
// device (under its proxy's record guard). Message thread only.
class XDeviceCardConfigWarningScreen : public juce::Component
{
public:
    static constexpr int XNUM_SLOTS = 24;
    static constexpr int XNUM_ROWS = XNUM_SLOTS + 1;   // the slots, then the Dante pair
    static constexpr int XDANTE_ROW = XNUM_SLOTS;
    static constexpr int XROW = 25;
    static constexpr int XDANTE_HEIGHT = 100;
    static constexpr int XEMPTY_HEIGHT = 45;
    // What a card id without definition is while unset.
    static constexpr int XUNSET_CARD = 9999999;

    static constexpr juce::uint32 XBACKGROUND = 0xffbfc6cd;
    static constexpr juce::uint32 XFRAME = 0xffdddddd;
    static constexpr juce::uint32 XTITLE = 0xff5d5d5d;
    static constexpr juce::uint32 XLABEL = 0xff323232;
    static constexpr juce::uint32 XREADONLY = 0xffaaaaaa;
    static constexpr juce::uint32 XDIFFERS = 0xffffc0cb;
    static constexpr juce::uint32 XRED = 0xffff0000;

    struct XSection
    {
        bool shown = false;
        int top = 0;
        int height = 0;
    };

    XDeviceCardConfigWarningScreen();

    // Stores both devices (either may be null), compares them and rebuilds.
    void XsetDevices (XBaseDevice* designDevice, XPhysicalDevice* physicalDevice);

    XBaseDevice* XgetDesignDevice() const { return designDevice; }
    XPhysicalDevice* XgetPhysicalDevice() const { return physicalDevice; }
    int XgetNumSlots() const { return numSlots; }
    // Row 0 to 23 a slot, 24 the Dante pair.
    bool XrowMatches (int row) const { return matches[(size_t) row]; }
    juce::TextEditor& XgetPhysicalField (int row) { return physicalFields[(size_t) row]; }
    juce::TextEditor& XgetDesignField (int row) { return designFields[(size_t) row]; }
    const XSection& XgetCardSection() const { return cardSection; }
    const XSection& XgetDanteSection() const { return danteSection; }
    bool XhasOptions() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    XDorvanPhysicalDevice* xgetPhysical() const;
    // Whether the physical card counts as the design card.
    static bool xsameCard (int physicalId, int designId);
    void xshowRow (int row, int physicalId, int designId, bool shown);

    XBaseDevice* designDevice = nullptr;        // not owned
    XPhysicalDevice* physicalDevice = nullptr;  // not owned
    std::array<juce::TextEditor, XNUM_ROWS> physicalFields;
    std::array<juce::TextEditor, XNUM_ROWS> designFields;
    std::array<bool, XNUM_ROWS> matches {};
    XSection cardSection, danteSection;
    int numSlots = 0;

    JUCE_DECLARE_NON_COPYABLE (XDeviceCardConfigWarningScreen)
};

// "Device I/O Config Conflict Warning": shown by the project-view tiles after
// they mapped a design device to a physical device whose option cards do not
// fit. It only informs: the screen in a scroll window, the red notice "A card
// configuration mismatch exists.\nThis could result in unexpected I/O
// behavior" (message 263) and "Ok", which ends the dialog window with 0
// (outside one: result 0 to the result listeners). 600 x 460.
// One per process (XgetInstance makes it on first use); the console deletes
// it at shutdown. Message thread only.
class XDeviceCardConfigWarningDialog : public XBaseDialog, public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int XWIDTH = 600;
    static constexpr int XHEIGHT = 460;
    static constexpr juce::uint32 XNOTICE_COLOUR = 0xffff0000;

    static XDeviceCardConfigWarningDialog* XgetInstance();
    static XDeviceCardConfigWarningDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    ~XDeviceCardConfigWarningDialog() override;

    XDeviceCardConfigWarningScreen& XgetScreen() { return screen; }
    XScrollWindow& XgetScrollWindow() { return *scrollWindow; }
    juce::Label& XgetNoticeLabel() { return notice; }
    juce::TextButton& XgetOkButton() { return okButton; }

    juce::Component* XgetContent() override { return this; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    XDeviceCardConfigWarningDialog();
    void buttonClicked (juce::Button* button) override;

    XDeviceCardConfigWarningScreen screen;
    std::unique_ptr<XScrollWindow> scrollWindow;
    juce::Label notice;
    juce::TextButton okButton;
};
