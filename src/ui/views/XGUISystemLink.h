#pragma once
#include "model/XSystemLink.h"
#include "ui/views/XGUILink.h"

// The view of a cable of the network-view wiring (an XSystemLink): a link
// view drawn in the cable's colour, with a yellow label beside its start
// holding the cable type and id ("CAT6 ID:12", "CAT6", "ID:12"; none when
// both are empty).
//
// Colour: the model's colour name through the framework's named colours
// (case and surrounding blanks ignored; an unknown name is transparent), the
// view's default colour when the name is empty. Wholly selected: orange and
// 4 pixels; loop highlight: red and 4 pixels; otherwise the cable colour
// and 1 pixel. The label is 5 pixels per character plus 8 wide and 9 high,
// at (start x + 3, start y), or left of the start when the first bend does
// not lie right of it, never at a negative x.
class XGUISystemLink : public XGUILink
{
public:
    static constexpr juce::uint32 XDEFAULT_CABLE_COLOUR = 0xff2020a0;
    static constexpr juce::uint32 XLABEL_COLOUR = 0xffffff00;
    static constexpr juce::uint32 XSELECTED_COLOUR = 0xffffa500;
    static constexpr int XLABEL_HEIGHT = 9;

    explicit XGUISystemLink (XLink* model);
    ~XGUISystemLink() override;

    void XrefreshFromModel() override;
    void XsetSelected (bool selected) override;
    // The link's data, then the label text and the cable colour.
    void XobtainDataFromModel() override;
    void XsetLoopHighlight (bool highlight) override;
    // The link's path, then the label.
    void XupdatePathPosition() override;

    const juce::String& XgetLabelText() const { return xlabelText; }
    // The label on the editor; null while the cable shows none.
    juce::Label* XgetCableLabel() const { return xlabel.get(); }
    juce::Colour XgetCableColour() const { return xcableColour; }
    juce::Colour XgetDefaultCableColour() const { return xdefaultCableColour; }

protected:
    // The default colour becomes the cable colour and the line's.
    void xsetDefaultCableColour (juce::Colour colour);
    void xupdateCableLabel();

    juce::Colour xcableColour;
    juce::Colour xdefaultCableColour;
    juce::String xlabelText;
    std::unique_ptr<juce::Label> xlabel;
};

// The cables of the network kinds: another default colour.
class XGUISystemNetworkLink : public XGUISystemLink
{
public:
    static constexpr juce::uint32 XDEFAULT_NETWORK_COLOUR = 0xff202020;

    explicit XGUISystemNetworkLink (XLink* model);
};
