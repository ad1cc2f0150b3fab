/*
 * Builds the popup menus of the family tiles and carries out the actions they share. A menu row
 * appears when the tile asks for it and the device's capabilities allow it, and is then enabled or
 * greyed by the online state and the status bits. The actions take the device as an argument and
 * the helpers keep no state of their own, so a menu shows the device as it was when filled.
 */
#include "ui/views/XNVTileMenus.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "proxies/XHalvorinDeviceProxy.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/views/XNVDeviceOperations.h"

namespace XNVTileMenus
{
    void XfillFamilyMenu (juce::PopupMenu& menu, XPhysicalDevice* device, const XMenuRows& rows)
    {
        auto* family = dynamic_cast<XHalvorinPhysicalDevice*> (device);
        auto* proxy = XNVDeviceOperations::XgetFamilyProxy (family);
        const bool online = device != nullptr && device->XisProxyOnline();

        // The login rows depend on the proxy alone, so they appear even when no capabilities are
        // known. At most one of the two is enabled, and offline both are greyed.
        if (rows.login && proxy != nullptr && proxy->XisPasswordProtected())
        {
            const bool loggedIn = proxy->XisPasswordAccepted();
            menu.addItem (XLOGIN, XgetUIText (27), online && ! loggedIn);
            menu.addItem (XLOGOUT, XgetUIText (28), online && loggedIn);
            menu.addSeparator();
        }

        menu.addItem (XDEVICE_SETUP, XgetUIText (29), true);
        menu.addSeparator();

        auto* definition = proxy != nullptr ? proxy->XgetCapabilities() : nullptr;
        // Without capabilities the menu ends after the setup item, since the rows below ask the
        // definition or the proxy.
        if (definition == nullptr)
            return;

        const auto status = device->XgetStateWord();
        // The two bits are independent: a state word of 0x6 means muted and flashing, so online
        // the unmute and stop-flash items are enabled and their counterparts greyed.
        const bool muted = (status & 0x4) != 0, flashing = (status & 0x2) != 0;
        const int state = proxy->XgetStatusValue();

        if (rows.mute && definition->XcanMute())
        {
            menu.addItem (XMUTE, XgetUIText (31), online && ! muted);
            menu.addItem (XUNMUTE, XgetUIText (32), online && muted);
            menu.addSeparator();
        }

        const bool firmware = definition->XcanUpgradeFirmware();
        const bool frontPanel = rows.cardUpgrades && definition->XcanUpgradeFrontPanelFirmware();
        const bool ioCards = rows.cardUpgrades && definition->XcanUpgradeIOCardFirmware();
        // Offered only while the device is offline, just when the ordinary firmware update below
        // is greyed; hence the item itself is added enabled.
        const bool usbRecovery = rows.usbRecovery && firmware && ! online && XNVDeviceOperations::XgetFirmwareTypeCode (device) == 1;
        const bool clearData = rows.clearData && definition->XcanClearData();

        if (definition->XcanFlash())
        {
            menu.addItem (XFLASH, XgetUIText (33), online && ! flashing);
            menu.addItem (XSTOP_FLASH, XgetUIText (34), online && flashing);
            // Only the firmware and clear-data rows are set apart from the
            // flash items; without them the rows below follow at once.
            if (firmware || frontPanel || ioCards || usbRecovery || clearData)
                menu.addSeparator();
        }

        if (clearData)
            menu.addItem (XCLEAR_DATA, XgetUIText (36), online);
        if (firmware)
        {
            // May directly follow the separator of the flash items. PopupMenu shows adjacent
            // separators as one and drops those at the end, so the rows can add them freely.
            if (rows.separatorBeforeFirmwareUpdate)
                menu.addSeparator();
            menu.addItem (XFIRMWARE_UPDATE, XgetUIText (30), online);
        }
        if (frontPanel)
            menu.addItem (XFRONT_PANEL_UPGRADE, "Front Panel BIOS Upgrade", online);
        if (ioCards)
        {
            menu.addItem (XIO_CARD_UPDATE_ALL, XgetUIText (985), online);
            menu.addItem (XIO_CARD_UPDATE_SINGLE, XgetUIText (986), online);
        }
        if (usbRecovery)
            menu.addItem (XUSB_RECOVERY, XgetUIText (678), true);
        // Asks the capability, not the row: a device that can clear its data gets the separator
        // even on a tile that does not offer that item.
        if (definition->XcanClearData() || firmware)
            menu.addSeparator();

        if (rows.resynchronize && online && state == 2)
        {
            menu.addItem (XRESYNCHRONIZE, XgetUIText (783), true);
            menu.addSeparator();
        }
        if (proxy->XisRemoteDevice())
        {
            // Enabled the other way round from its neighbours: reconnecting is for a device that
            // is offline.
            menu.addItem (XWAN_RECONNECT, XgetUIText (931), ! online);
            menu.addSeparator();
        }
        if (definition->XcanRemoteReset())
        {
            menu.addItem (XREBOOT, XgetUIText (37), online);
            menu.addSeparator();
        }
    }

    void XfillRecoveryMenu (juce::PopupMenu& menu, XPhysicalDevice* device)
    {
        menu.addItem (XFIRMWARE_RECOVERY, XgetUIText (753), device != nullptr && device->XisProxyOnline());
    }

    bool XisInRecoveryMode (XPhysicalDevice* device)
    {
        return device != nullptr && device->XgetProxy() != nullptr && (device->XgetStateWord() & 0x800) != 0;
    }

    void XshowSetupDialog (XNVSetupDialog kind, XPhysicalDevice& device, int titleTextId)
    {
        // A kind without a registered dialog gives null, and then no window opens.
        if (auto* content = XbindNVSetupDialog (kind, device))
            XlaunchDialogWindow (content, XgetUIText (titleTextId), true, true, 0);
    }

    bool XconfirmForDevice (int messageTextId, XPhysicalDevice& device)
    {
        return XshowQuestionOkCancelBox (XgetMessageText (messageTextId) + device.XgetDeviceName() + XgetMessageText (36));
    }

    void XrebootDevice (XPhysicalDevice& device, const char* owner, int actionId)
    {
        // Logged before the question, so a reboot that is then cancelled leaves a line too.
        XUtility::XwriteLogString (XUtility::XLOG_DEBUG,
                                   juce::String (owner) + "->XperformPopupAction ID pressed : " + juce::String (actionId));
        const auto question = XgetMessageText (31) + device.XgetDeviceName() + XgetMessageText (477) + XgetMessageText (36);
        if (XshowQuestionOkCancelBox (question))
            XNVDeviceOperations::XrunRemoteCommand0 (&device);
    }

    void XpaintUpgradeOverlay (juce::Graphics& g, juce::Rectangle<int> tile)
    {
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        g.fillRect (tile);
        // An empty tile has no width to wrap the text at, so the layout is skipped.
        if (tile.isEmpty())
            return;

        // Fitted into the tile: the framework's fitted text squeezes each of
        // the text's own lines into the width but lets a block of many lines
        // run over the top and bottom, where its first line ("FIRMWARE UPDATE
        // IN PROGRESS.") was cut off. The text is wrapped at the tile's width
        // at the largest height up to 18 whose lines (at most 10) fit.
        const auto text = XgetUIText (624);
        constexpr float kLargest = 18.0f, kSmallest = 6.0f;
        constexpr int kMaxLines = 10;
        juce::TextLayout layout;
        // Tries 25 heights, from 18 down to 6 in steps of a half, and stops at the first that
        // fits. If none does, the layout made at 6 remains and is drawn although it is too tall.
        for (float height = kLargest; height >= kSmallest; height -= 0.5f)
        {
            juce::AttributedString lines;
            lines.setJustification (juce::Justification::horizontallyCentred);
            lines.append (text, juce::Font (height), juce::Colours::red);
            layout.createLayout (lines, (float) tile.getWidth());
            // Both limits count: text wrapped into 12 lines is refused even in a tile tall enough
            // for them, and a smaller font is tried because it wraps into fewer lines.
            if (layout.getHeight() <= (float) tile.getHeight() && layout.getNumLines() <= kMaxLines)
                break;
        }
        // The box gets the layout's own height, which centres the block vertically: a layout 40
        // high in a tile 100 high starts 30 below the top.
        layout.draw (g, tile.toFloat().withSizeKeepingCentre ((float) tile.getWidth(), layout.getHeight()));
    }
}
