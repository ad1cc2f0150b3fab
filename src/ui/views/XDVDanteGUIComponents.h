#pragma once
#include "ui/views/XGUIConnectivityComponent.h"

class XBaseDevice;
class XDanteConnectionDetailDevice;
class XPhysicalDevice;

// The tiles of the Dante view: one tile per Dante connection-detail device
// (XDanteConnectionDetailDevice), each a connectable view whose point views
// are those of the model's Dante detail points (receive channels are the
// inputs, transmit channels the outputs). A tile reads the Dante name and
// the channel counts of the device's mapped physical device when it takes
// its data from the model (none and 0 without one), and draws itself
// differently while its highlight flag is set (the overview's connected
// tiles).
//
//   view id  class                                 points shown
//   420000   XDVDanteOverviewGUIComponent          none (an overview tile)
//   420001   XDVDanteDetailGUIComponent            both sides on the cross-point grid
//   420002   XDVDanteHorTransmitterGUIComponent    transmit channels in a row along the top
//   420003   XDVDanteVerReceiverGUIComponent       receive channels in a column on the left
//
// Message thread only.
class XDVDanteGUIComponent : public XGUIConnectivityComponent
{
public:
    static constexpr juce::uint32 XBODY_COLOUR = 0xff3c3c46;
    static constexpr juce::uint32 XHIGHLIGHT_COLOUR = 0xff1e5a1e;
    static constexpr juce::uint32 XHIGHLIGHT_BORDER = 0xff00c000;
    static constexpr juce::uint32 XTEXT_COLOUR = 0xffffffff;

    explicit XDVDanteGUIComponent (XComponent* model);

    // The connectable data, then the Dante name and counts; repaints.
    void XobtainDataFromModel() override;
    void XrefreshFromModel() override;

    XDanteConnectionDetailDevice* XgetDanteDevice() const;
    // The model's mapped physical device, or null.
    XPhysicalDevice* XgetPhysicalDevice() const;
    // As last read from the physical device.
    const juce::String& XgetDanteName() const { return xdanteName; }
    int XgetReceiveCount() const { return xreceiveCount; }
    int XgetTransmitCount() const { return xtransmitCount; }

    void paint (juce::Graphics& g) override;

protected:
    void xreadDanteData();
    // The body: a rounded box in the body or highlight colour, the name at the top left.
    void xpaintBody (juce::Graphics& g, juce::Rectangle<int> box);

    juce::String xdanteName;
    int xreceiveCount = 0;
    int xtransmitCount = 0;
};

// The overview tile (270 by 120 in the overview editor): the device's Dante
// name, the counts "Rx: <n>   Tx: <m>", and a popup with "Dante Device
// Setup" (action 30), which opens the Dante setup dialog on the tile's
// project Dante device (through the registered opener, XDanteProjectSetupOpener).
class XDVDanteOverviewGUIComponent : public XDVDanteGUIComponent
{
public:
    static constexpr int XMENU_DANTE_SETUP = 30;

    explicit XDVDanteOverviewGUIComponent (XComponent* model);

    bool XfillPopupMenu (juce::PopupMenu& menu) override;
    void XperformPopupAction (int actionId) override;
    void paint (juce::Graphics& g) override;
};

// What the overview tile's action 30 calls: binds the Dante setup dialog to
// the project Dante device and shows it. The dialog lives above the views
// and registers this from its own source; without a registration the action
// does nothing.
using XDanteProjectSetupOpener = void (*) (XBaseDevice& device);
bool XregisterDanteProjectSetupOpener (XDanteProjectSetupOpener opener);

// The detail tile: its points lie on the cross-point grid the detail editor
// lays out. Every detail tile covers the whole grid; its transmit channels
// are 12-pixel columns from x = grid x, its receive channels 12-pixel rows
// from y = grid y, 13 pixels apart, and it paints and takes the mouse only
// on its own column band and row band.
class XDVDanteDetailGUIComponent : public XDVDanteGUIComponent
{
public:
    static constexpr int XBAND_MARGIN = 10;
    static constexpr juce::uint32 XCOLUMN_BAND = 0x403c8cdc;
    static constexpr juce::uint32 XROW_BAND = 0x40dc8c3c;

    explicit XDVDanteDetailGUIComponent (XComponent* model);

    // Where the device's columns and rows begin; kept for the next layout.
    void XsetGridOffsets (int x, int y);
    int XgetGridX() const { return xedgeOffset; }
    int XgetGridY() const { return xfirstPointOffset; }
    // The band sizes the editor gives: 13 per channel plus 23, at least 50 below 27.
    static int XgetBandSize (int channels);

    bool xhitTestView (int x, int y) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Rectangle<int> xcolumnBand() const;
    juce::Rectangle<int> xrowBand() const;
};

// The transmitter tile: the transmit channels in a row along the top.
class XDVDanteHorTransmitterGUIComponent : public XDVDanteGUIComponent
{
public:
    explicit XDVDanteHorTransmitterGUIComponent (XComponent* model);
};

// The receiver tile: the receive channels in a column on the left.
class XDVDanteVerReceiverGUIComponent : public XDVDanteGUIComponent
{
public:
    explicit XDVDanteVerReceiverGUIComponent (XComponent* model);
};
