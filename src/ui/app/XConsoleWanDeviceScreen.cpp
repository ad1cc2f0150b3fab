/*
 * Runs the remote device search from the typed address to the shown answer. A search parses the
 * address, puts it with a placeholder id into a device record, has the object factory build a
 * proxy around that record and queues the query. The proxy's change message then fills the three
 * value labels and sets the MAC value, which decides whether connecting is offered. Search and
 * connect share ipAddress, macValue and the single queryProxy, so either one replaces the proxy
 * the other left behind.
 */
#include "ui/app/XConsoleWanDeviceScreen.h"
#include "core/object/XBaseObject.h"
#include "core/util/XUtility.h"
#include "protocols/dorvan/XDorvanService.h"
#include "proxies/XDorvanWanDeviceProxy.h"
#include "proxies/XRemoteCommands.h"
#include "records/XDorvanDeviceID.h"
#include "text/XLocalisedText.h"
#include "ui/app/XBaseDialog.h"
#include "ui/kit/XFontSizes.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    // Set by the constructor and cleared by the destructor; it does not own the screen, it only
    // lets the static methods find it.
    XConsoleWanDeviceScreen* instanceConsoleWanDeviceScreen = nullptr;

    const char* const kEnterAddress = "Please enter the IP address of remote device.";

    // "00-1A-2B-3C-4D-5E" from the record's six MAC bytes.
    juce::String macTextOf (const XDeviceID* record)
    {
        // Without a record the text is empty, which the caller shows as it is.
        if (record == nullptr)
            return {};
        juce::StringArray parts;
        // Padding keeps two digits per byte: 10 becomes "a", then "0a", then "0A".
        for (auto byte : record->XgetMACAddress())
            parts.add (juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase());
        return parts.joinIntoString ("-");
    }
}

XConsoleWanDeviceScreen::XConsoleWanDeviceScreen()
    : addressEditor ("WanAddress"),
      searchButton (XgetUIText (XSEARCH_TEXT)),
      connectButton (XgetUIText (XCONNECT_TEXT)),
      cancelButton (XgetUIText (XCANCEL_TEXT))
{
    // Checked in debug builds only; a second screen would take over the pointer from the first.
    jassert (instanceConsoleWanDeviceScreen == nullptr);
    instanceConsoleWanDeviceScreen = this;
    setName ("WanDeviceScreen");

    titleLabel.setText (XgetUIText (XTITLE_TEXT), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (XBaseDialog::XgetStandardFontHeight()));
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (XSTATUS_COLOUR));
    statusLabel.setFont (juce::Font (XFontSizes::XgetFontSizes().height15));
    addressCaption.setText (XgetUIText (XADDRESS_TEXT), juce::dontSendNotification);
    addressEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (XBaseDialog::XEDITABLE_FIELD_COLOUR));
    for (auto* c : { &titleLabel, &statusLabel, &addressCaption })
        addAndMakeVisible (c);
    addAndMakeVisible (addressEditor);

    // The order here fixes what each index means: changeListenerCallback writes the MAC address to
    // values[0], the name to values[1] and the model to values[2].
    const int captionTexts[] { XMAC_TEXT, XNAME_TEXT, XMODEL_TEXT };
    for (size_t i = 0; i < 3; ++i)
    {
        captions[i] = std::make_unique<juce::Label> (juce::String(), XgetUIText (captionTexts[i]));
        values[i] = std::make_unique<juce::Label>();
        addAndMakeVisible (*captions[i]);
        addAndMakeVisible (*values[i]);
    }
    for (auto* b : { &searchButton, &connectButton, &cancelButton })
    {
        b->addListener (this);
        addAndMakeVisible (b);
    }
}

XConsoleWanDeviceScreen::~XConsoleWanDeviceScreen()
{
    for (auto* b : { &searchButton, &connectButton, &cancelButton })
        b->removeListener (this);
    // Must run while the screen is still whole: it takes the screen off the proxy's listener list,
    // so no change message reaches a deleted object.
    xreleaseQueryProxy();
    // A screen that is not the registered one leaves the pointer alone.
    if (instanceConsoleWanDeviceScreen == this)
        instanceConsoleWanDeviceScreen = nullptr;
}

XConsoleWanDeviceScreen* XConsoleWanDeviceScreen::XgetInstanceIfExists()
{
    return instanceConsoleWanDeviceScreen;
}

void XConsoleWanDeviceScreen::XresetWanDeviceScreen()
{
    auto* screen = instanceConsoleWanDeviceScreen;
    if (screen == nullptr)
        return;
    screen->addressEditor.clear();
    screen->statusLabel.setText (kEnterAddress, juce::dontSendNotification);
    for (auto& v : screen->values)
        v->setText ({}, juce::dontSendNotification);
    screen->searchButton.setEnabled (true);
    // Stays off until changeListenerCallback has a non-zero MAC value.
    screen->connectButton.setEnabled (false);
}

void XConsoleWanDeviceScreen::XaddScreenListener (XDialogScreenListener* listener)
{
    if (listener != nullptr)
        screenListeners.addIfNotAlreadyThere (listener);
}

void XConsoleWanDeviceScreen::XremoveScreenListener (XDialogScreenListener* listener)
{
    screenListeners.removeFirstMatchingValue (listener);
}

// Counts down, so a listener that removes itself shifts only entries already told. With three
// listeners, if number 2 goes during its call, 1 and 0 keep their places and are still reached.
void XConsoleWanDeviceScreen::xnotifyListeners (int result)
{
    // Checked against the current size at each step: a listener may remove itself.
    for (int i = screenListeners.size(); --i >= 0;)
        if (i < screenListeners.size())
            screenListeners.getUnchecked (i)->XdialogScreenResult (result);
}

void XConsoleWanDeviceScreen::buttonClicked (juce::Button* button)
{
    if (button == &searchButton)
        xsearch();
    else if (button == &connectButton)
        xconnect();
    else if (button == &cancelButton)
        xnotifyListeners (XCANCEL_RESULT);
}

void XConsoleWanDeviceScreen::xsearch()
{
    // Off while a query is under way; the invalid address branch and the answer both turn it on
    // again.
    searchButton.setEnabled (false);
    if (! XUtility::XparseIPAddress (addressEditor.getText(), ipAddress))
    {
        XshowWarningOkCancelBox (XgetMessageText (XINVALID_ADDRESS_MESSAGE) + XgetMessageText (XENTER_ANOTHER_ADDRESS_MESSAGE));
        addressEditor.clear();
        searchButton.setEnabled (true);
        return;
    }
    // The real MAC address is not known yet, so the record goes out under the placeholder, which
    // the answer overwrites.
    macValue = XPLACEHOLDER_DEVICE_ID;
    if (! xcreateQueryProxy())
        return;
    // Listening starts before the command is queued, so an answer cannot arrive unheard.
    queryProxy->addChangeListener (this);
    listeningToProxy = true;
    queryProxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XWAN_DEVICE_INFO);
}

void XConsoleWanDeviceScreen::xconnect()
{
    // Zero means that no device has been found.
    if (macValue == 0)
        return;
    if (! xcreateQueryProxy())
        return;
    // No listener is added for this query: its answer does not come back to the labels, and the
    // listeners are told of the connect at once.
    queryProxy->XprocessRemoteCommand (XBaseProxy::XMODE_QUEUE, XRemoteCommands::XWAN_DEVICE_INFO);
    xnotifyListeners (XCONNECT_RESULT);
}

bool XConsoleWanDeviceScreen::xcreateQueryProxy()
{
    auto record = std::make_unique<XDorvanDeviceID>();
    record->XsetDeviceID (macValue);
    record->XsetIPAddress (ipAddress);
    // The record is passed as a plain pointer while the unique_ptr still holds it; who deletes it
    // is settled only once the kind of object made is known.
    auto* made = XBaseObject::XcreateObject (XWAN_PROXY_OBJECT_ID, nullptr, record.get());
    auto* proxy = dynamic_cast<XDorvanWanDeviceProxy*> (made);
    if (proxy == nullptr)
    {
        // The factory made nothing (the record is still ours) or something
        // else, which then owns the record.
        if (made != nullptr)
        {
            record.release();
            delete made;
        }
        // A failed attempt drops the previous proxy as well, so queryProxy is null whenever this
        // returns false.
        xreleaseQueryProxy();
        return false;
    }
    record.release();   // the proxy owns it
    xreleaseQueryProxy();
    queryProxy = proxy;
    return true;
}

void XConsoleWanDeviceScreen::xreleaseQueryProxy()
{
    if (queryProxy == nullptr)
        return;
    if (listeningToProxy)
        queryProxy->removeChangeListener (this);
    listeningToProxy = false;
    // The member is emptied before the proxy is handed over, so nothing called from there can find
    // the old pointer through this screen.
    XBaseProxy::XdeleteWhenUnused (std::exchange (queryProxy, nullptr));
}

void XConsoleWanDeviceScreen::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Ignores a message from a proxy that has since been replaced or released.
    if (queryProxy == nullptr || source != queryProxy)
        return;
    // One answer is taken per search; clearing the flag keeps xreleaseQueryProxy from removing the
    // listener a second time.
    queryProxy->removeChangeListener (this);
    listeningToProxy = false;

    // The record belongs to the proxy and is read only while queryProxy stays in place; the label
    // code below allows for null.
    const auto* record = queryProxy->XgetDeviceID();
    if (auto* service = XDorvanDeviceProxy::xgetDorvanService())
        service->XreleaseDeviceTCPConnections (record, true);
    // The proxy's connected state is its online flag ("c" when it changes).
    queryProxy->XsetOnlineFlag (false);

    macText = macTextOf (record);
    juce::uint8 mac[6] {};
    // The number is taken from the text just built, so the shown address and the id used by
    // xconnect agree. Text that does not parse gives 0, the "not found" value tested below.
    macValue = XUtility::XparseMACAddress (macText, mac) ? XUtility::XmacAddressToUInt64 (mac) : 0;

    values[0]->setText (macText, juce::dontSendNotification);
    values[1]->setText (record != nullptr ? record->XgetName() : juce::String(), juce::dontSendNotification);
    values[2]->setText (record != nullptr ? record->XgetModelName() : juce::String(), juce::dontSendNotification);
    statusLabel.setText (XgetMessageText (macValue != 0 ? XFOUND_MESSAGE : XNOT_FOUND_MESSAGE), juce::dontSendNotification);
    connectButton.setEnabled (macValue != 0);
    searchButton.setEnabled (true);
}

void XConsoleWanDeviceScreen::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    titleLabel.setBounds (75, 20, 450, 20);
    statusLabel.setBounds (75, 60, 450, 20);
    addressCaption.setBounds (75, 100, 150, 20);
    addressEditor.setBounds (225, 100, 220, 20);
    searchButton.setBounds (455, 95, XBaseDialog::XBUTTON_WIDTH, XBaseDialog::XBUTTON_HEIGHT);
    for (size_t i = 0; i < 3; ++i)
    {
        // Rows are 20 apart, so the three lie at y 140, 160 and 180.
        captions[i]->setBounds (75, 140 + 20 * (int) i, 150, 20);
        values[i]->setBounds (225, 140 + 20 * (int) i, 300, 20);
    }
    // The two buttons keep 130 between their left edges at any width: 600 wide gives x 200 and
    // 330.
    connectButton.setBounds ((w - 60) / 2 - 70, h - 35, XBaseDialog::XBUTTON_WIDTH, XBaseDialog::XBUTTON_HEIGHT);
    cancelButton.setBounds ((w - 60) / 2 + 60, h - 35, XBaseDialog::XBUTTON_WIDTH, XBaseDialog::XBUTTON_HEIGHT);
}
