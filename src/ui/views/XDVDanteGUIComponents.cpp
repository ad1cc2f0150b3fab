/*
 * Draws a Dante connection device as a tile in several forms that share one base. The base copies
 * the name and channel counts from the mapped physical device when model data is taken, and
 * painting uses those copies instead of asking the device again. The subclasses mostly choose
 * layout values in their constructors; the detail tile also works out two crossing bands that
 * decide both what it paints and where it takes the mouse. The overview's setup action leaves
 * through a function pointer that other code has to register first.
 */
#include "ui/views/XDVDanteGUIComponents.h"
#include "core/object/XObjectFactory.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XPhysicalDevice.h"
#include "text/XLocalisedText.h"
#include "ui/views/XGUIIO.h"

namespace
{
    using FDVDanteGUIComponents = XObjectFactory;
    // The chain stops at the first registration that returns false, so a class further down is
    // registered only when those before it succeeded.
    const bool registeredDVDanteGUIComponents = FDVDanteGUIComponents::XregisterClassWithCreator<XDVDanteOverviewGUIComponent, XComponent> (XClassKey::XDVDanteOverviewGUIComponent)
                            && FDVDanteGUIComponents::XregisterClassWithCreator<XDVDanteDetailGUIComponent, XComponent> (XClassKey::XDVDanteDetailGUIComponent)
                            && FDVDanteGUIComponents::XregisterClassWithCreator<XDVDanteHorTransmitterGUIComponent, XComponent> (
                                XClassKey::XDVDanteHorTransmitterGUIComponent)
                            && FDVDanteGUIComponents::XregisterClassWithCreator<XDVDanteVerReceiverGUIComponent, XComponent> (
                                XClassKey::XDVDanteVerReceiverGUIComponent);

    XDanteProjectSetupOpener& setupOpener()
    {
        // A function-local static exists from the first call on, whichever source file's static
        // initialisation happens to run first.
        static XDanteProjectSetupOpener opener = nullptr;
        return opener;
    }

    constexpr int kNameHeight = 18;
}

bool XregisterDanteProjectSetupOpener (XDanteProjectSetupOpener opener)
{
    setupOpener() = opener;
    return true;
}

// --- the tile base ----------------------------------------------------------------------------------

XDVDanteGUIComponent::XDVDanteGUIComponent (XComponent* model) : XGUIConnectivityComponent (model)
{
    juce::ignoreUnused (registeredDVDanteGUIComponents);
    xnamePosition = 0;
}

XDanteConnectionDetailDevice* XDVDanteGUIComponent::XgetDanteDevice() const
{
    return dynamic_cast<XDanteConnectionDetailDevice*> (xmodel);
}

XPhysicalDevice* XDVDanteGUIComponent::XgetPhysicalDevice() const
{
    auto* device = XgetDanteDevice();
    return device != nullptr ? device->XgetMappedPhysicalDevice() : nullptr;
}

// The else branch matters after an unmapping: without it the tile would go on showing the name and
// counts of the device it was mapped to before.
void XDVDanteGUIComponent::xreadDanteData()
{
    if (auto* physical = XgetPhysicalDevice())
    {
        xdanteName = physical->XgetDanteDeviceName();
        xreceiveCount = physical->XgetDanteNumInputs();
        xtransmitCount = physical->XgetDanteNumOutputs();
    }
    else
    {
        xdanteName = {};
        xreceiveCount = xtransmitCount = 0;
    }
}

void XDVDanteGUIComponent::XobtainDataFromModel()
{
    XGUIConnectivityComponent::XobtainDataFromModel();
    xreadDanteData();
    repaint();
}

// Unlike XobtainDataFromModel, this asks for no repaint of its own after reading the new values.
void XDVDanteGUIComponent::XrefreshFromModel()
{
    XGUIConnectivityComponent::XrefreshFromModel();
    xreadDanteData();
}

void XDVDanteGUIComponent::xpaintBody (juce::Graphics& g, juce::Rectangle<int> box)
{
    const auto body = box.toFloat().reduced (0.5f);
    g.setColour (juce::Colour (xhighlighted ? XHIGHLIGHT_COLOUR : XBODY_COLOUR));
    g.fillRoundedRectangle (body, 5.0f);
    if (xhighlighted || xselected)
    {
        // Selection wins over highlight for the outline, while the fill above looks at the
        // highlight alone, so a tile that is both gets the highlight fill inside the selection
        // outline.
        g.setColour (juce::Colour (xselected ? 0xffc6802fu : XHIGHLIGHT_BORDER));
        g.drawRoundedRectangle (body, 5.0f, 2.0f);
    }
    g.setColour (juce::Colour (XTEXT_COLOUR));
    g.setFont (13.0f);
    // Without a mapped physical device the Dante name is empty, and the component's own name takes
    // its place.
    const auto title = xdanteName.isNotEmpty() ? xdanteName : XgetComponentName();
    g.drawText (title, box.getX() + 5, box.getY() + 2, box.getWidth() - 10, kNameHeight, juce::Justification::centredLeft, true);
}

void XDVDanteGUIComponent::paint (juce::Graphics& g)
{
    if (xmoving)
    {
        // During a move neither body nor name is drawn here; the sizable base paints the tile
        // instead.
        XGUISizableComponent::paint (g);
        return;
    }
    xpaintBody (g, getLocalBounds());
}

// --- overview tile ---------------------------------------------------------------------------------

XDVDanteOverviewGUIComponent::XDVDanteOverviewGUIComponent (XComponent* model) : XDVDanteGUIComponent (model)
{
    xinputLayout = 0;
    xoutputLayout = 0;
}

bool XDVDanteOverviewGUIComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    // The item stays visible but disabled when the model is not a Dante device. The base popup is
    // not called, so this is the one item added.
    menu.addItem (XMENU_DANTE_SETUP, XgetUIText (185), XgetDanteDevice() != nullptr);
    return true;
}

void XDVDanteOverviewGUIComponent::XperformPopupAction (int actionId)
{
    if (actionId != XMENU_DANTE_SETUP)
    {
        XDVDanteGUIComponent::XperformPopupAction (actionId);
        return;
    }
    // The opener takes its device by reference and may not be registered, so both pointers are
    // tested before the call.
    if (auto* device = XgetDanteDevice(); device != nullptr && setupOpener() != nullptr)
        setupOpener() (*device);
}

void XDVDanteOverviewGUIComponent::paint (juce::Graphics& g)
{
    XDVDanteGUIComponent::paint (g);
    // The base call has already painted the moving form, and the counts must not be drawn over it.
    if (xmoving)
        return;
    g.setColour (juce::Colour (XTEXT_COLOUR).withAlpha (0.8f));
    g.setFont (12.0f);
    g.drawText ("Rx: " + juce::String (xreceiveCount) + "   Tx: " + juce::String (xtransmitCount), 5, kNameHeight + 6,
                getWidth() - 10, 16, juce::Justification::centredLeft, true);
}

// --- detail tile -------------------------------------------------------------------------------------

XDVDanteDetailGUIComponent::XDVDanteDetailGUIComponent (XComponent* model) : XDVDanteGUIComponent (model)
{
    xinputLayout = 5;
    xoutputLayout = 5;
    xpointStyle = 3;
    // Both offsets start at the margin, which places both bands at 0 until XsetGridOffsets moves
    // them.
    xedgeOffset = XBAND_MARGIN;
    xfirstPointOffset = XBAND_MARGIN;
}

// Few channels get a fixed minimum: 2 channels give 26, which is below 27, so the band is 50. From
// 3 channels on it grows, with 39 + 23 = 62 for 3 and 52 + 23 = 75 for 4.
int XDVDanteDetailGUIComponent::XgetBandSize (int channels)
{
    const int product = 13 * channels;
    return product < 27 ? 50 : product + 23;
}

void XDVDanteDetailGUIComponent::XsetGridOffsets (int x, int y)
{
    // Unchanged offsets return here, which saves the new layout and repaint below.
    if (x == xedgeOffset && y == xfirstPointOffset)
        return;
    xedgeOffset = x;
    xfirstPointOffset = y;
    xlayoutPoints();
    repaint();
}

// Begins one margin before the first column and spans the full height. With grid x 85 and 4
// outputs it runs from 75 to 150.
juce::Rectangle<int> XDVDanteDetailGUIComponent::xcolumnBand() const
{
    return { xedgeOffset - XBAND_MARGIN, 0, XgetBandSize (xnumOutputs), getHeight() };
}

juce::Rectangle<int> XDVDanteDetailGUIComponent::xrowBand() const
{
    // The same rule turned on its side: inputs set the height, and the band spans the full width.
    return { 0, xfirstPointOffset - XBAND_MARGIN, getWidth(), XgetBandSize (xnumInputs) };
}

// Detail tiles lie on top of one another over the whole grid, so a position outside both bands has
// to be refused for another tile to get the mouse.
bool XDVDanteDetailGUIComponent::xhitTestView (int x, int y)
{
    return xcolumnBand().contains (x, y) || xrowBand().contains (x, y);
}

void XDVDanteDetailGUIComponent::paint (juce::Graphics& g)
{
    if (xmoving)
        return;
    const auto columns = xcolumnBand();
    const auto rows = xrowBand();
    const auto highlight = juce::Colour (XHIGHLIGHT_BORDER).withAlpha (0.35f);
    // Both fills are translucent, so the colours mix where the two bands cross and tiles
    // underneath show through.
    g.setColour (xhighlighted ? highlight : juce::Colour (XCOLUMN_BAND));
    g.fillRect (columns);
    g.setColour (xhighlighted ? highlight : juce::Colour (XROW_BAND));
    g.fillRect (rows);
    g.setColour (juce::Colour (XBODY_COLOUR));
    g.setFont (10.0f);
    g.drawText (xdanteName, columns.getX() + 1, 0, columns.getWidth() - 2, XBAND_MARGIN, juce::Justification::centredLeft, true);
    g.drawText (xdanteName, 0, rows.getY(), XBAND_MARGIN * 6, XBAND_MARGIN, juce::Justification::centredLeft, true);
}

// --- transmitter and receiver tiles ----------------------------------------------------------------

XDVDanteHorTransmitterGUIComponent::XDVDanteHorTransmitterGUIComponent (XComponent* model) : XDVDanteGUIComponent (model)
{
    // Layout 0 is also what the overview tile gives a side without points; here it applies to the
    // inputs, and the receiver tile below does the reverse.
    xinputLayout = 0;
    xoutputLayout = 1;
    xpointStyle = 1;
    xfirstPointOffset = kNameHeight + 4;
}

XDVDanteVerReceiverGUIComponent::XDVDanteVerReceiverGUIComponent (XComponent* model) : XDVDanteGUIComponent (model)
{
    xinputLayout = 3;
    xoutputLayout = 0;
    xpointStyle = 2;
    xfirstPointOffset = kNameHeight + 4;
}
