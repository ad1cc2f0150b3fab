#pragma once
#include "devices/XPhysicalDeviceStatusListener.h"
#include "ui/views/XGUINamedComponent.h"
#include "ui/views/XNVDeviceGUIComponentListener.h"
#include "ui/views/XPreparedTextLine.h"
#include <memory>

class XPhysicalDevice;

// A tile of the network view: one device found on the network (its model is
// the device's XPhysicalDevice). It shows the device image and name, a body
// green while the device is online and grey while not, four identity rows
// (MAC address, IP address with its addressing mode, model, version), a row of
// state icons and labels driven by the device's status and condition words,
// the connection state the device reports, a progress bar and an "Identify"
// button. Offline devices offer "Remove Device From Reriveri" in the popup
// menu. The requests go to the network view through
// XNVDeviceGUIComponentListener. The tiles of the device families derive from
// it; it is also the tile of devices of no more specific family (410000).
//
// The two words are copies of the identity record's status word and state
// flags (the condition word); the tile applies a word only when it differs
// from its copy, and both copies start at -1 so that the first read after
// initialisation applies the device's current words. Every indicator is made
// the first time it is needed and kept; while not needed it is taken off the
// tile. Texts and flags the proxy workers change are read as copies (the
// record's words are atomics, its progress message a pair under its lock).
//
// Position and size stay in the view: nothing of a tile's geometry is written
// to the physical device. Message thread only.
class XNVDeviceGUIComponent : public XGUINamedComponent,
                              public XPhysicalDeviceStatusListener,
                              public juce::Button::Listener
{
public:
    static constexpr int XREMOVE_DEVICE_ACTION = 15;
    static constexpr juce::uint32 XONLINE_COLOUR = 0xff008000;
    static constexpr juce::uint32 XOFFLINE_COLOUR = 0xff808080;

    // With a physical device as model: listens to its status and loads its
    // image (none when the resources do not hold it).
    explicit XNVDeviceGUIComponent (XComponent* model);
    ~XNVDeviceGUIComponent() override;

    // --- XGUIComponent ---------------------------------------------------------------------
    // The resizable initialisation; geometry and size kept in the view; both
    // words -1.
    void XobjectInitialize() override;
    // Item 15 while the device is offline. True.
    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    // 15: a remove request to every listener; 0: nothing; any other id the
    // invalid-id line.
    void XperformPopupAction (int actionId) override;
    // Applies a changed status or condition word, then the resizable reading.
    void XobtainDataFromModel() override;

    // Shows or takes off the indicators of the status word (see the .cpp table).
    virtual void XupdateStatusFlags (juce::uint32 statusWord);
    // The progress bar and the configuration-load error of the condition word.
    virtual void XupdateConditionFlags (juce::uint32 conditionWord);
    // The login and panel state of the families' tiles (tooltip, open-panel
    // button); run after the model's data was read, on selection changes,
    // online and connection-state changes, condition changes and after a
    // login or logout. Nothing here.
    virtual void XupdateControlState() {}
    // The resizable selection, then the control state.
    void XsetSelected (bool selected) override;

    // The network view's clock update, per tile (XNVDeviceClockUpdate.cpp):
    // for a device of the maker's families that is online, whose definition
    // has CHECK_CLOCK and whose condition word reports its clock off (bit
    // 0x2, the clock-warning icon's), asks the user once more (message 397,
    // the device name, " -> ", the computer's time, message 398) and on Ok
    // queues command 25 (set the clock), then command 0 (reboot). Any
    // other device is skipped without a word.
    void XupdateDeviceClock();

    // The 64-bit id of the device as its proxy's record holds it; 0 without.
    juce::uint64 XgetDeviceID() const;
    // The four identity rows as drawn, in order: MAC address (six upper-case
    // hexadecimal bytes joined by "-"), IP address with " (DHCP)" or
    // " (FIXED IP)" and " (Remote)", model name, version. Without a proxy the
    // MAC, model and version are empty and the IP is a new record's.
    juce::StringArray XgetIdentityTexts() const;
    // The model as a physical device; null for another model.
    XPhysicalDevice* XgetPhysicalDevice() const;

    // The tile's three bands, top to bottom: the state line just below the
    // name bar (connection, sample-rate and loading labels), the four
    // identity rows, and the bottom strip (icon row, open-panel and
    // Identify buttons, XBOTTOM_STRIP high). The rows start below the state
    // line, so a label shown there never hides a row.
    static constexpr int XSTATE_LINE_TOP = 19;
    static constexpr int XSTATE_LINE_HEIGHT = 13;
    static constexpr int XIDENTITY_ROW_HEIGHT = 15;
    static constexpr int XIDENTITY_ROWS = 4;
    static constexpr int XBOTTOM_STRIP = 30;
    // The top of the identity rows below a content bottom (the end of the
    // name bar and device image).
    static int XgetIdentityRowsTop (int contentBottom);
    // The height a tile needs so that its bottom strip starts below the rows,
    // for a content bottom of a name bar without an image.
    static int XgetMinimumTileHeight();
    // Where the rows were last painted (empty before the first paint).
    juce::Rectangle<int> XgetIdentityRowsArea() const { return xidentityRows; }

    // The font of the identity rows.
    static juce::Font XgetIdentityFont() { return juce::Font (15.0f); }
    // The captions are right-justified in a column at x 3, at least
    // XCAPTION_MIN_WIDTH wide and as wide as the widest of the four captions
    // shown needs in the rows' font, so that no caption is ever cut; the
    // values follow 5 further right and are cut with an ellipsis where the
    // tile's body ends (3 before its right edge). The areas of a row as last
    // painted:
    static constexpr int XCAPTION_MIN_WIDTH = 65;
    juce::Rectangle<int> XgetCaptionArea (int row) const;
    juce::Rectangle<int> XgetValueArea (int row) const;

    // The buttons of the bottom strip are XBUTTON_HEIGHT high. The Identify
    // button ends XIDENTIFY_RIGHT_MARGIN before the tile's right edge and is
    // as wide as its text needs in the look's button font (at least
    // XIDENTIFY_MIN_WIDTH).
    static constexpr int XBUTTON_HEIGHT = 20;
    static constexpr int XIDENTIFY_MIN_WIDTH = 40;
    static constexpr int XIDENTIFY_RIGHT_MARGIN = 10;
    // The width a button needs for its text at the height (at least minimumWidth).
    static int XgetButtonWidthToFit (juce::TextButton& button, int height, int minimumWidth);
    // Where the families' open-panel button goes: from x 60 up to 4 before
    // the Identify button, reaching further left (up to the icon row) when
    // its text needs it. Call after the base layout.
    juce::Rectangle<int> XgetOpenPanelButtonBounds (juce::TextButton& button);

    // --- listeners -------------------------------------------------------------------------
    // Added unless null or present; removed at the first occurrence.
    void XaddDeviceListener (XNVDeviceGUIComponentListener* listener);
    void XremoveDeviceListener (XNVDeviceGUIComponentListener* listener);
    int XgetNumDeviceListeners() const { return xdeviceListeners.size(); }

    // --- XPhysicalDeviceStatusListener -----------------------------------------------------
    // The device changed (its online flag): a repaint.
    void XphysicalDeviceOnlineStatusChanged (XPhysicalDevice* device, bool online) override;
    // The connection state the device reports (1 ready, 2 no TCP answer, 3 no
    // configuration data): the connection label.
    void XphysicalDeviceStatusChanged (XPhysicalDevice* device, int state) override;
    // The status word changed: applied when it differs.
    void XphysicalDeviceStateChanged (XPhysicalDevice* device) override;
    // The condition word changed: applied when it differs, then a repaint;
    // the same word with a new progress step repaints only the progress bar.
    void XphysicalDeviceFlagsChanged (XPhysicalDevice* device) override;

    // The Identify button: an identify request to every listener.
    void buttonClicked (juce::Button* button) override;

    // --- juce::Component -------------------------------------------------------------------
    // Action 3 (the families' "Device Setup..."), then the resizable double click.
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // --- state the tests and the families read ---------------------------------------------
    juce::uint32 XgetStatusFlags() const { return xstatusFlags; }
    juce::uint32 XgetConditionFlags() const { return xconditionFlags; }
    juce::TextButton& XgetIdentifyButton() { return *xidentifyButton; }
    juce::ImageComponent* XgetBusyIcon() const { return xbusyIcon.get(); }
    juce::ImageComponent* XgetMutedIcon() const { return xmutedIcon.get(); }
    juce::ImageComponent* XgetClockOkIcon() const { return xclockOkIcon.get(); }
    juce::ImageComponent* XgetClockWarningIcon() const { return xclockWarningIcon.get(); }
    juce::ImageComponent* XgetOutdatedFirmwareIcon() const { return xoutdatedFirmwareIcon.get(); }
    juce::ImageComponent* XgetUpgradeFailedIcon() const { return xupgradeFailedIcon.get(); }
    juce::ImageComponent* XgetIncompatibleFirmwareIcon() const { return xincompatibleFirmwareIcon.get(); }
    juce::ImageComponent* XgetAmpWarningIcon() const { return xampWarningIcon.get(); }
    juce::ImageComponent* XgetAmpErrorIcon() const { return xampErrorIcon.get(); }
    juce::Label* XgetConnectionLabel() const { return xconnectionLabel.get(); }
    juce::Label* XgetSampleRateLabel() const { return xsampleRateLabel.get(); }
    juce::Label* XgetLoadingLabel() const { return xloadingLabel.get(); }
    juce::Label* XgetFlashingLabel() const { return xflashingLabel.get(); }
    juce::Label* XgetRecoveryLabel() const { return xrecoveryLabel.get(); }
    juce::ProgressBar* XgetProgressBar() const { return xprogressBar.get(); }
    double XgetProgressValue() const { return xprogressValue; }
    // Whether the child is on the tile and visible.
    bool XisShown (const juce::Component* child) const;

protected:
    // Calls f on every tile listener, the last added first.
    template <class Function>
    void xcallDeviceListeners (Function&& f)
    {
        for (int i = xdeviceListeners.size(); --i >= 0;)
            if (i < xdeviceListeners.size())
                f (*xdeviceListeners.getUnchecked (i));
    }

    // Whether the proxy's online flag is set (false without a device or proxy).
    bool xisDeviceOnline() const;
    // The identity record's status and condition words; 0 without proxy or record.
    juce::uint32 xreadStatusWord() const;
    juce::uint32 xreadConditionWord() const;

    // An image icon of a shared picture with a tooltip, made on first use, put
    // on the tile and shown.
    void xshowIcon (std::unique_ptr<juce::ImageComponent>& icon, const juce::String& imageName, const juce::String& tooltip);
    // The child's painting kept as an image until it repaints itself (its
    // look changes), so that the tile's repaints do not paint it again: for
    // the buttons, which a tile repaint would otherwise draw anew each time.
    static void xkeepPainted (juce::Component& child);
    // Takes the child off the tile (it is kept).
    void xtakeOff (juce::Component* child);
    // The icons of the icon row, left to right; the families' icons join it.
    virtual juce::Array<juce::Component*> xgetIconRow() const;

    std::unique_ptr<juce::ImageComponent> xbusyIcon;
    std::unique_ptr<juce::ImageComponent> xmutedIcon;
    std::unique_ptr<juce::ImageComponent> xclockOkIcon;
    std::unique_ptr<juce::ImageComponent> xclockWarningIcon;
    std::unique_ptr<juce::ImageComponent> xoutdatedFirmwareIcon;
    std::unique_ptr<juce::ImageComponent> xupgradeFailedIcon;
    std::unique_ptr<juce::ImageComponent> xincompatibleFirmwareIcon;
    std::unique_ptr<juce::ImageComponent> xampWarningIcon;
    std::unique_ptr<juce::ImageComponent> xampErrorIcon;

private:
    void xshowLoadingLabel (const juce::String& text, const juce::String& tooltip, juce::Colour background, juce::Colour textColour);
    std::unique_ptr<juce::Label> xmakeStateLabel();

    juce::Array<XNVDeviceGUIComponentListener*> xdeviceListeners;
    juce::uint32 xstatusFlags = 0xffffffffu;
    juce::uint32 xconditionFlags = 0xffffffffu;
    // The connection state the label shows; -1 until the tile has read the
    // device's, which may have changed before the tile listened to it.
    int xconnectionState = -1;
    std::unique_ptr<juce::Label> xconnectionLabel;
    std::unique_ptr<juce::Label> xsampleRateLabel;
    std::unique_ptr<juce::Label> xloadingLabel;
    std::unique_ptr<juce::Label> xflashingLabel;
    std::unique_ptr<juce::Label> xrecoveryLabel;
    std::unique_ptr<juce::ProgressBar> xprogressBar;
    double xprogressValue = 0.0;   // the progress bar's value: a copy of the record's
    std::unique_ptr<juce::TextButton> xidentifyButton;
    juce::Image xdeviceImage;
    juce::Rectangle<int> xidentityRows;
    // The captions and values of the identity rows as last laid out.
    XPreparedTextLine xcaptionLines[XIDENTITY_ROWS];
    XPreparedTextLine xvalueLines[XIDENTITY_ROWS];
    // The width a state label needs for its text.
    static int xlabelWidthToFit (const juce::Label& label);
    // The caption column's width, measured again only when the captions or
    // the font differ from those it was measured for.
    int xmeasureCaptionColumn (const juce::String (&captions)[XIDENTITY_ROWS]);
    juce::String xcaptionColumnTexts[XIDENTITY_ROWS];
    juce::Font xcaptionColumnFont;
    int xcaptionColumnWidth = XCAPTION_MIN_WIDTH;
    // The width a button's text needs, measured again only when its text or
    // its font (the look's button font, which follows the font-size choice)
    // differ from those it was measured for: a tile is laid out at every
    // change of its words, and measuring a text lays out its glyphs.
    struct XButtonWidth
    {
        int XgetWidth (juce::TextButton& button, int height, int minimumWidth);
        juce::String text;
        juce::Font font;
        int height = -1, minimumWidth = -1, width = 0;
    };
    XButtonWidth xidentifyWidth;
    XButtonWidth xopenPanelWidth;
};
