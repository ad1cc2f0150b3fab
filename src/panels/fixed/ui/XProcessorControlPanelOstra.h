#pragma once
#include "core/object/XBaseObject.h"
#include "panels/fixed/ui/XProcessorPanelActionListener.h"
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class XControlBaseComponent;
class XControlDSPData;
class XDSPControlEntry;

// One page of the fixed front panel: a scrolling viewport over a content
// component that the builder of the page's kind fills with labels and
// control components bound to the device's DSP parameters (through the
// entries of the control-config data), and with buttons whose clicks become
// panel actions for the page's listeners or change the device's channel
// links.
//
// Page kinds: 0 input select, 1 mixer, 2 output select, 3 inputs, 4 outputs,
// 5 input channel, 6 input compressors, 7 output channel, 8 and 9 output
// strips, 10 dynamic equalizer, 11 compressor, 12 limiter, 13 FIR, 14 preset,
// 15 input select (second variant). A kind outside 0 to 15 builds nothing.
//
// The page owns its model objects, their views and its buttons. The meters
// and LEDs that a builder names are subscribed while the page is shown
// (XsetPageVisible). Message thread only.
class XProcessorControlPanelOstra : public juce::Viewport,
                                    public juce::Button::Listener
{
public:
    XProcessorControlPanelOstra (XControlDSPData* data, int pageKind, juce::uint64 deviceId, juce::uint8 channel);
    ~XProcessorControlPanelOstra() override;

    // Appended unless null or present. Actions go to the most recently added
    // listener first, each once; a listener may remove itself or another
    // during its call, and one removed before its turn is not called.
    void XaddActionListener (XProcessorPanelActionListener* listener);
    void XremoveActionListener (XProcessorPanelActionListener* listener);

    // Subscribes (true) or unsubscribes every subscribed control, in list
    // order, then shows or hides the page.
    void XsetPageVisible (bool visible);

    // A label on the content: object 112100, the bounds, the three colour
    // names (component, border, text) and the text; nothing when the factory
    // gives no label.
    void XaddLabel (const juce::String& text, juce::Rectangle<int> bounds, const juce::String& componentColour,
                    const juce::String& borderColour, const juce::String& textColour);

    void paint (juce::Graphics&) override {}
    void buttonClicked (juce::Button* button) override;

    // --- what the page is ------------------------------------------------------------------
    int XgetPageKind() const { return pageKind; }
    juce::uint8 XgetChannel() const { return channel; }
    juce::uint64 XgetDeviceID() const { return deviceId; }
    // 0 on the input pages (kinds 3, 5 and 6), 1 on the others.
    int XgetSide() const;
    juce::Component& XgetContent() const { return *getViewedComponent(); }

    const std::vector<std::unique_ptr<XBaseObject>>& XgetModelObjects() const { return modelObjects; }
    // The views of the model objects and the plain captions of the routing
    // pages, in creation order.
    const std::vector<std::unique_ptr<juce::Component>>& XgetViews() const { return views; }
    const std::vector<XControlBaseComponent*>& XgetSubscribedControls() const { return subscribedControls; }
    const std::vector<std::unique_ptr<juce::TextButton>>& XgetDetailButtons() const { return detailButtons; }
    const std::vector<std::unique_ptr<juce::TextButton>>& XgetCompressorButtons() const { return compressorButtons; }
    const std::vector<std::unique_ptr<juce::TextButton>>& XgetChannelButtons() const { return channelButtons; }
    const std::vector<std::unique_ptr<juce::TextButton>>& XgetLinkButtons() const { return linkButtons; }
    int XgetNumActionListeners() const { return actionListeners.size(); }
    juce::TextButton* XgetFirLoadButton() const { return firLoadButton.get(); }
    juce::TextButton* XgetImportSpeakerButton() const { return importSpeakerButton.get(); }
    juce::TextButton* XgetImportPresetButton() const { return importPresetButton.get(); }
    juce::TextButton* XgetSavePresetButton() const { return savePresetButton.get(); }

    // --- file actions (XProcessorControlPanelOstraFileActions.cpp) --------------------------
    // What the FIR load, "Import Preset", "Save Preset" and "Import Speaker
    // Parameters" buttons do. Choosers start in the settings' last-used
    // folder, and a choice moves that folder to the chosen file's.
    //
    // Loads a coefficient file (at most 4096 numbers) into the device's
    // block parameter at the path ("/D_B/..."), as one "SetStr"; a file the
    // reader refuses shows its message in the warning box, nothing is sent.
    void XloadFirCoefficients (const juce::String& path);
    // Applies a ".dpr" file with the device muted ("/Dev/Mute" 1 before, 0
    // after, when the device's record is known), then tells whether it was
    // applied: the information box (asynchronous) or the warning box.
    void XimportPreset();
    // Writes the device's values to the ".dpr" file chosen, as named.
    void XsavePreset();
    // Opens the speaker-parameter dialog on its import page in a dialog window.
    void XimportSpeakerParameters();

    // Object ids of the factory objects the builders make.
    enum XObjectId
    {
        XDIAL = 112000, XVERTICAL_SLIDER = 112001, XHORIZONTAL_SLIDER = 112002, XVERTICAL_METER = 112003,
        XTOGGLE_BUTTON = 112005, XLED = 112006, XVERTICAL_PEAK_METER = 112007, XHORIZONTAL_PEAK_METER = 112008,
        XGRAPH = 112010, XLABEL = 112100, XRECTANGLE = 112102, XCTL_TEXT_BOX = 116005
    };

    // Property ids the builders set.
    enum XProperty
    {
        XCOMP_COLOR = 7, XBORDER_COLOR = 8, XTEXT_COLOR = 9, XF_SIZE = 22, XREVERSE = 32, XLABEL_TEXT = 33,
        XLINE_THICKNESS = 71, XNUM_LED = 75, XBUTTON_ON_TEXT = 78, XBUTTON_TEXT = 79, XBUTTON_OFF_COLOR = 82,
        XMETER_TYPE = 87, XBUTTON_TYPE = 88, XSHOW_UNIT = 95, XNON_CONTROLLABLE = 161
    };

    // The layout of a routing page: its matrix mixer, blocks of rows and
    // columns and content size (XProcessorControlPanelOstraRouting.cpp).
    struct XRoutingGrid;

protected:
    using XPropertyValue = std::pair<int, juce::var>;
    using XProperties = std::vector<XPropertyValue>;

    // Properties handed to the builders without a copy: a view of a list
    // that outlives the call, a named list or a braced list written in the
    // call itself (a temporary array that lives until the end of that
    // statement). A page makes its controls by the hundred, and a list copied
    // for each was a heap block, and a text per named colour, every time.
    class XPropertyList
    {
    public:
        XPropertyList() : first (nullptr), count (0) {}
        // The braced list's array is a temporary of the statement that calls
        // with it, as if bound to a reference parameter: it lives until that
        // statement ends, which is as long as the view is used.
#if defined(__GNUC__) && ! defined(__clang__)
  #pragma GCC diagnostic push
  #pragma GCC diagnostic ignored "-Winit-list-lifetime"
#endif
        XPropertyList (std::initializer_list<XPropertyValue> list) : first (list.begin()), count (list.size()) {}
#if defined(__GNUC__) && ! defined(__clang__)
  #pragma GCC diagnostic pop
#endif
        XPropertyList (const XProperties& list) : first (list.data()), count (list.size()) {}
        XPropertyList (const XPropertyValue* items, size_t n) : first (items), count (n) {}

        const XPropertyValue* begin() const { return first; }
        const XPropertyValue* end() const { return first + count; }
        size_t size() const { return count; }

    private:
        const XPropertyValue* first;
        size_t count;
    };

    // Where a control's parameter lies: its group by direction, kind number
    // and INDEX, the entry by channel, P and band.
    struct XAddress
    {
        int direction = 0;
        int kind = 0;
        juce::uint8 index = 0;
        juce::uint8 parameter = 0;
        juce::uint8 channel = 0;
        juce::uint8 band = 0;
    };

    // How a control is made: object id, bounds, type field (0: left as made),
    // properties, whether it carries its address and follows the page's
    // visibility with its subscription; the processor type its parameter id
    // takes before it is bound (-1: the entry's own), and what is done with
    // the control once the id is bound, before its parameter cache is read;
    // the properties set after the first ones (a styled control's extras).
    // The lists are views (XPropertyList): a spec is used in the statement
    // that makes it, or while its named lists live.
    struct XControlSpec
    {
        int objectId = 0;
        juce::Rectangle<int> bounds;
        int type = 0;
        XPropertyList properties;
        bool withAddress = true;
        bool subscribed = false;
        int processorType = -1;
        std::function<void (XControlBaseComponent&)> afterBinding {};
        XPropertyList moreProperties {};
    };

    // The entry of the address in the control data, or null.
    XDSPControlEntry* xfindEntry (const XAddress& address) const;

    // Makes, binds, places and shows one control (see XControlSpec); null
    // when the address has no entry or the factory gives no object of the
    // class the object id stands for.
    XControlBaseComponent* xaddControl (const XAddress& address, const XControlSpec& spec);

    // A drawing item (label, rectangle) with its bounds and properties and
    // its view; null when the factory gives no object of the expected class.
    XBaseObject* xaddDrawing (int objectId, juce::Rectangle<int> bounds, XPropertyList properties);

    // The model's view (when its class has one) on the content, in run mode.
    void xaddView (XBaseObject& model);

    // A text button on the content, listened to by the page, appended to the list.
    juce::TextButton* xaddButton (std::vector<std::unique_ptr<juce::TextButton>>& list, const juce::String& text,
                                  juce::Rectangle<int> bounds);

    // Sends the action to every listener, the most recent first.
    void xsendAction (int action, int side, juce::uint8 channel);

    // The builders (XProcessorControlPanelOstraOverview.cpp for kinds 3 and 4,
    // XProcessorControlPanelOstraRouting.cpp for kinds 0, 1, 2 and 15,
    // XProcessorControlPanelOstraInputChannel.cpp for kinds 5 and 6,
    // XProcessorControlPanelOstraOutputChannel.cpp for kind 7,
    // XProcessorControlPanelOstraOutputStrip.cpp for kinds 8 and 9,
    // XProcessorControlPanelOstraOutputDynamics.cpp for kinds 10 to 13,
    // XProcessorControlPanelOstraPreset.cpp for kind 14).
    void xbuildOverviewPage (int direction);
    void XbuildInputSelectPage (int kind);
    void XbuildMixerPage();
    void XbuildOutputSelectPage();
    void xbuildInputChannelPage();
    void xbuildCompressorsPage();
    void xbuildOutputChannelPage();
    void xbuildOutputStripPage (int kind);
    void xbuildDynamicEqualiserPage();
    void XbuildCompressorPage();
    void XbuildLimiterPage();
    void XbuildFIRPage();
    // One block of the dynamic-equaliser page: its group's INDEX and left
    // edge; the rows below the bypass rows start at d (100, or 60 without
    // the group). Gives d.
    int xbuildDynamicEqualiserBlock (juce::uint8 index, int x0);
    void xbuildPresetPage();
    // A text button in one of the frame's single-button fields (the preset
    // page's file buttons, the FIR load, the module buttons), slate grey,
    // white text, listened to by the page.
    void xsetFileButton (std::unique_ptr<juce::TextButton>& field, const juce::String& text, juce::Rectangle<int> bounds);

    // The parts the channel pages share (XProcessorControlPanelOstraChannelParts.cpp):
    // a label in "DarkGrey", "White", "White"; a dial, slider, meter or LED
    // in the same colours (and the extra properties after them); a toggle
    // (type 10, off "Grey", on "Red", border "White") with its on and off
    // text when the text is not empty; the row of channel buttons, the
    // page's own channel in 0xff708090 and the others in 0xff6495ed; the
    // number of output channels of the control data (0 without data).
    void xaddPlainLabel (const juce::String& text, juce::Rectangle<int> bounds);
    XControlBaseComponent* xaddStyledControl (const XAddress& address, int objectId, juce::Rectangle<int> bounds,
                                              int type, XPropertyList extra = {}, bool withAddress = true,
                                              bool subscribed = false);
    XControlBaseComponent* xaddToggle (const XAddress& address, juce::Rectangle<int> bounds, const juce::String& text);
    // Such a toggle with its on and off texts (none when both are empty) and
    // REVERSE when asked.
    XControlBaseComponent* xaddToggle (const XAddress& address, juce::Rectangle<int> bounds, const juce::String& onText,
                                       const juce::String& offText, bool reverse);
    void xaddChannelButtons (int count, int direction);
    // A gain-reduction reading: its meter (subscribed with the page) and,
    // when the meter was made, its LED (REVERSE, font size 10); neither
    // carries an address.
    void xaddReading (const XAddress& address, juce::Rectangle<int> meterBounds, juce::Rectangle<int> ledBounds);
    int xgetOutputCount() const;

    // The captions, numbers and crosspoint buttons of a routing page; gives
    // the y of every row and the x of every column.
    void xbuildRoutingGrid (const XRoutingGrid& grid, std::vector<int>& rowYs, std::vector<int>& columnXs);

    // A plain framework label on the content: grey background, white text
    // of height 16, centred, owned by the views.
    void xaddCaption (const juce::String& text, juce::Rectangle<int> bounds);
    // The link toggle of a link button at the list position.
    void xtoggleLink (size_t position);

    juce::uint64 deviceId = 0;
    XControlDSPData* data = nullptr;   // not owned
    int pageKind = 0;
    juce::uint8 channel = 0;

    std::vector<std::unique_ptr<XBaseObject>> modelObjects;
    std::vector<std::unique_ptr<juce::Component>> views;
    std::vector<XControlBaseComponent*> subscribedControls;

    std::vector<std::unique_ptr<juce::TextButton>> detailButtons;
    std::vector<std::unique_ptr<juce::TextButton>> compressorButtons;
    std::vector<std::unique_ptr<juce::TextButton>> channelButtons;
    std::vector<std::unique_ptr<juce::TextButton>> linkButtons;

    std::unique_ptr<juce::TextButton> firFilterButton;            // "FIR Filter"
    std::unique_ptr<juce::TextButton> dynamicEqualizerButton;     // "Dynamic Equalizer"
    std::unique_ptr<juce::TextButton> compressorButton;           // "Compressor"
    std::unique_ptr<juce::TextButton> limiterButton;              // "Limiter"
    std::unique_ptr<juce::TextButton> firLoadButton;
    std::unique_ptr<juce::TextButton> importSpeakerButton;        // "Import Speaker Parameters"
    std::unique_ptr<juce::TextButton> importPresetButton;         // "Import Preset"
    std::unique_ptr<juce::TextButton> savePresetButton;           // "Save Preset"

    juce::Array<XProcessorPanelActionListener*> actionListeners;   // not owned
};
