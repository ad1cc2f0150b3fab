#pragma once
#include "panels/fixed/ui/XProcessorControlPanelEditor.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"
#include <array>

// The front panel of the Ostra processor: six page buttons above a page
// area that shows one page at a time. The seven fixed pages (input select,
// mixer, output select, inputs, outputs, input compressors, preset) and one
// channel page per input and per output are built with the editor from the
// control-config data and kept until it goes; the inputs page is shown
// first. Pages ask for other pages through XperformPanelAction.
//
// Made by the object factory (ids 220100, 701200-701203, 702200-702201,
// 702210) for device 0, or by the workspace host for the device it opens.
// Without control-config data the editor has its page buttons and no page.
// Message thread only.
class XProcessorControlPanelEditorOstra : public XProcessorControlPanelEditor,
                                          public XProcessorPanelActionListener
{
public:
    XProcessorControlPanelEditorOstra (XBaseObject* unused, juce::uint64 deviceId);
    // The factory's form: the device id as its high and low 32-bit halves.
    XProcessorControlPanelEditorOstra (XBaseObject* unused, juce::uint32 deviceIdHigh, juce::uint32 deviceIdLow);
    ~XProcessorControlPanelEditorOstra() override;

    void XperformPanelAction (int action, int side, juce::uint8 channel) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    // Scales the page buttons and the content of every page; the pages keep
    // their bounds.
    void XsetZoomFactor (float scale) override;

    // The fixed pages by slot.
    enum XFixedPage
    {
        XINPUT_SELECT_PAGE, XMIXER_PAGE, XOUTPUT_SELECT_PAGE, XINPUTS_PAGE, XOUTPUTS_PAGE, XCOMPRESSORS_PAGE,
        XPRESET_PAGE, XNUM_FIXED_PAGES
    };
    // The page buttons in their row order.
    enum XPageButton
    {
        XINPUT_SELECT_BUTTON, XINPUTS_BUTTON, XMIXER_BUTTON, XOUTPUTS_BUTTON, XOUTPUT_SELECT_BUTTON, XPRESET_BUTTON,
        XNUM_PAGE_BUTTONS
    };

    XProcessorControlPanelOstra* XgetFixedPage (int slot) const;
    XProcessorControlPanelOstra* XgetCurrentPage() const { return currentPage; }
    const std::vector<std::unique_ptr<XProcessorControlPanelOstra>>& XgetInputChannelPages() const { return inputPages; }
    const std::vector<std::unique_ptr<XProcessorControlPanelOstra>>& XgetOutputChannelPages() const { return outputPages; }
    juce::TextButton* XgetPageButton (int index) const;
    // The input channel whose compressor button was clicked last (0 at first).
    juce::uint8 XgetSelectedInputChannel() const { return selectedInputChannel; }

    // Page kind 15 for a device whose proxy's definition is the model 702210,
    // else 0.
    static int XgetInputSelectKind (juce::uint64 deviceId);
    static constexpr int XSECOND_INPUT_SELECT_MODEL = 702210;

private:
    void xbuild();
    void xshowPage (XProcessorControlPanelOstra* target);
    // Every page: the fixed ones (present ones), then the channel pages.
    std::vector<XProcessorControlPanelOstra*> xallPages() const;

    XProcessorControlPanelOstra* currentPage = nullptr;
    std::array<std::unique_ptr<XProcessorControlPanelOstra>, XNUM_FIXED_PAGES> fixedPages;
    std::vector<std::unique_ptr<XProcessorControlPanelOstra>> inputPages;
    std::vector<std::unique_ptr<XProcessorControlPanelOstra>> outputPages;
    std::array<std::unique_ptr<juce::TextButton>, XNUM_PAGE_BUTTONS> pageButtons;
    juce::uint8 selectedInputChannel = 0;
};
