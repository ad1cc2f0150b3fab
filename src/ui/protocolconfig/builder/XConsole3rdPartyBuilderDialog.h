#pragma once
#include "ui/app/XBaseDialog.h"
#include <memory>

class XConsole3rdPartyDeviceListScreen;
class XConsole3rdPartyProtocolDetailScreen;
class XConsole3rdPartyProtocolListScreen;
class XGenericProtocolDefinition;
class XScrollWindow;

// The generic-protocol builder: three pages in scroll windows (0 the
// protocol list, 1 the empty device list, 2 the protocol detail) with "Done"
// (result 1) on the list pages and "Save" and "Cancel" (result 0) on the
// detail page. The list's event codes choose the page: 3 or 4 back to the
// list, 5 details of the selected protocol (read-only copy), 6 edit a custom
// protocol or a copy of a system one, 7 a new custom protocol. A successful
// save ends the dialog with result 1; a failed one keeps it open.
//
// One per process (XgetInstance makes it); the console's XdestroyAllDialogs
// deletes it. Nothing in the console opens it. Message thread only.
class XConsole3rdPartyBuilderDialog : public XBaseDialog,
                                      public juce::Component,
                                      public juce::Button::Listener
{
public:
    static constexpr int XTITLE_TEXT = 635;   // "Generic Protocol Config"
    static constexpr int XWIDTH = 1060;
    static constexpr int XHEIGHT = 760;
    static constexpr juce::uint32 XSCREEN_BACKGROUND = 0xffbfc6cd;
    enum Page { protocolListPage = 0, deviceListPage = 1, protocolDetailPage = 2 };

    static XConsole3rdPartyBuilderDialog* XgetInstance();
    static XConsole3rdPartyBuilderDialog* XgetInstanceIfExists();
    static void XdeleteInstance();

    XConsole3rdPartyBuilderDialog();
    ~XConsole3rdPartyBuilderDialog() override;

    // The event codes of the pages.
    void XdialogScreenResult (int event) override;
    void XshowPage (int page);
    int XgetPage() const { return page; }

    juce::Component* XgetContent() override { return this; }

    XConsole3rdPartyProtocolListScreen& XgetProtocolListScreen() { return *listScreen; }
    XConsole3rdPartyDeviceListScreen& XgetDeviceListScreen() { return *deviceScreen; }
    XConsole3rdPartyProtocolDetailScreen& XgetProtocolDetailScreen() { return *detailScreen; }
    XScrollWindow& XgetScrollWindow (int forPage);

    void buttonClicked (juce::Button*) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    juce::TextButton closeButton, saveButton, cancelButton;

private:
    void leavePage();

    int page = protocolListPage;
    XGenericProtocolDefinition* workingDefinition = nullptr;
    bool copy = false, uniqueName = false, editable = false;

    std::unique_ptr<XConsole3rdPartyProtocolListScreen> listScreen;
    std::unique_ptr<XScrollWindow> listWindow;
    std::unique_ptr<XConsole3rdPartyDeviceListScreen> deviceScreen;
    std::unique_ptr<XScrollWindow> deviceWindow;
    std::unique_ptr<XConsole3rdPartyProtocolDetailScreen> detailScreen;
    std::unique_ptr<XScrollWindow> detailWindow;

    JUCE_DECLARE_NON_COPYABLE (XConsole3rdPartyBuilderDialog)
};
