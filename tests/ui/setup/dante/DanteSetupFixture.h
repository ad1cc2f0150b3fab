#pragma once
// What the Dante setup tests share: a Dante device over a Dante proxy whose
// record and interface state a test sets, a device double whose Dante
// requests leave (each recorded), the dialogs shown in the test window, and
// a watch on the records the dialogs make.
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XDantePhysicalDevice.h"
#include "records/XDanteDeviceID.h"
#include "ui/setup/SetupFixture.h"
#include "ui/setup/dante/XDanteDeviceSetupDialog.h"
#include "ui/setup/dante/XDanteDeviceSetupGeneralScreen.h"
#include "ui/setup/dante/XDanteDeviceSetupNetworkScreen.h"
#include "ui/setup/dante/XDeviceWithDanteSetupDialog.h"
#include <functional>

namespace dantesetup
{
    namespace F = morixtest::fakes;
    using DD = XDanteDeviceSetupDialog;
    using CD = XDeviceWithDanteSetupDialog;
    using setuptest::press;
    using setuptest::strings;

    inline std::string box (int id) { return XgetMessageText (id).toStdString(); }

    // A Dante device with two interfaces; its capability mask is added by the caller.
    inline juce::String danteRecordText (int capabilityMask = 2, int interfaces = 2)
    {
        return "NAME=\"Stage-Box\" DANTE_VENDOR_NAME=\"Acme Audio\" DANTE_PRODUCT_TYPE=\"Breakout\" "
               "DANTE_PRODUCT_VERSION=\"1.2.0\" DANTE_MODEL_NAME=\"SB-16\" DANTE_SW_VERSION=\"4.1.2\" "
               "DANTE_FW_VERSION=\"3.0.7\" DANTE_CAP_MASK=\"" + juce::String (capabilityMask) + "\" "
               "DANTE_NUM_IN=\"16\" DANTE_NUM_OUT=\"8\" DANTE_NUM_INTERFACE=\"" + juce::String (interfaces) + "\" "
               "DANTE_MAC_ADDRESS_0=\"00-1d-c1-0a-0b-0c\" DANTE_IP_ADDRESS_0=\"192.168.1.20\" "
               "DANTE_SUBNET_0=\"255.255.255.0\" DANTE_GATEWAY_0=\"192.168.1.1\" "
               "DANTE_MAC_ADDRESS_1=\"00-1d-c1-0a-0b-0d\" DANTE_IP_ADDRESS_1=\"172.16.0.20\" "
               "DANTE_SUBNET_1=\"255.255.0.0\" DANTE_GATEWAY_1=\"172.16.0.1\" DANTE_DHCP_1=\"TRUE\"";
    }

    // A Dante device whose Dante requests leave (unless told otherwise) and
    // are recorded, e.g. "static 0 192.168.1.30 255.255.255.0 0 192.168.1.1".
    // The interface count may be overridden past what a record holds.
    class SendingDanteDevice : public XDantePhysicalDevice
    {
    public:
        using XDantePhysicalDevice::XDantePhysicalDevice;

        bool XisDanteDevice() override { return true; }   // the factory knows the exact class only
        bool XcanSendDanteRequests() const override { return canSend; }
        int XgetDanteNumInterfaces() override { return interfaces >= 0 ? interfaces : XDantePhysicalDevice::XgetDanteNumInterfaces(); }

        bool XsetDanteDeviceName (const juce::String& name) override { return note ("name " + name.toStdString()); }
        bool XidentifyDanteDevice() override { return note ("identify"); }
        bool XsoftResetDanteDevice() override { return note ("soft reset"); }
        bool XresetDanteInterfaceErrorCount() override { return note ("reset errors"); }
        bool XsetDanteDeviceDHCP (int i) override { return note ("dhcp " + std::to_string (i)); }
        bool XsetDanteDeviceStaticIP (int i, juce::uint32 address, juce::uint32 mask, int zero, juce::uint32 gateway) override
        {
            return note ("static " + std::to_string (i) + " " + XUtility::XuInt32ToIPAddressString (address).toStdString() + " "
                         + XUtility::XuInt32ToIPAddressString (mask).toStdString() + " " + std::to_string (zero) + " "
                         + XUtility::XuInt32ToIPAddressString (gateway).toStdString());
        }

        std::vector<std::string> requests;
        bool canSend = true;
        bool refuses = false;   // the requests are made but do not leave
        int interfaces = -1;

    private:
        bool note (const std::string& request)
        {
            requests.push_back (request);
            return canSend && ! refuses;
        }
    };

    struct DanteDevice
    {
        std::unique_ptr<F::FakeDanteDeviceProxy> proxy;
        std::unique_ptr<SendingDanteDevice> device;   // deleted before its proxy
        ~DanteDevice() { device.reset(); }
    };

    inline std::unique_ptr<DanteDevice> danteDevice (const juce::String& record = danteRecordText())
    {
        auto d = std::make_unique<DanteDevice>();
        d->proxy = std::make_unique<F::FakeDanteDeviceProxy> (F::makeDanteRecord (record));
        d->proxy->XobjectInitialize();
        d->device = std::make_unique<SendingDanteDevice> (d->proxy.get());
        d->device->XobjectInitialize();
        return d;
    }

    // Told when a record goes, with what the check says at that moment.
    struct RecordWatch : XComponentDestroyedListener
    {
        explicit RecordWatch (std::function<bool (XComponent*)> check) : check (std::move (check)) {}
        void watch (XComponent* record)
        {
            if (record != nullptr)
                record->XaddDestroyedListener (this);
        }
        void XcomponentDestroyed (XComponent* record) override
        {
            ++deleted;
            if (! check (record))
                ++stillBound;
        }
        std::function<bool (XComponent*)> check;
        int deleted = 0;
        int stillBound = 0;   // records deleted while a screen was bound to them
    };

    // A Dante proxy paired with a physical device for the scope (unpaired
    // before the proxy goes, also when a test stops early).
    struct Pairing
    {
        Pairing (XPhysicalDevice& device, const juce::String& record)
            : proxy (F::makeDanteRecord (record)), device (device)
        {
            device.XsetDanteProxy (&proxy);
        }
        ~Pairing() { device.XsetDanteProxy (nullptr); }
        F::FakeDanteDeviceProxy proxy;
        XPhysicalDevice& device;
    };

    class DanteSetupTest : public setuptest::DeviceSetupDialogTest
    {
    protected:
        // The dialog in the test window (replacing whatever it showed).
        template <class Dialog>
        Dialog& show (Dialog& d)
        {
            if (window == nullptr)
                window = std::make_unique<morixtest::TestWindow> (640, 500);
            window->removeAllChildren();
            d.setTopLeftPosition (0, 0);
            window->add (d);
            morixtest::settle();
            return d;
        }

        DD& openDante (XPhysicalDevice& device)
        {
            auto* d = DD::XgetInstance();
            d->XsetPhysicalDevice (&device);
            return show (*d);
        }

        CD& openCombined (XPhysicalDevice& device)
        {
            auto* d = CD::XgetInstance();
            d->XsetPhysicalDevice (&device);
            return show (*d);
        }

        // A click on the tab; a tab the bar has no room for is picked as
        // from the bar's menu of the tabs left over.
        void chooseTab (juce::TabbedComponent& d, int index)
        {
            auto* button = d.getTabbedButtonBar().getTabButton (index);
            if (button != nullptr && button->isShowing())
                window->click (*button);
            else
                d.setCurrentTabIndex (index);
            morixtest::settle();
        }

        // True when no Dante screen of the dialog is bound to the record.
        static bool noScreenBoundTo (XDanteSetupDialogBase& d, XComponent* record)
        {
            for (int i = 0; i < XDanteSetupDialogBase::XNUM_DANTE_SCREENS; ++i)
                if (d.XgetDanteScreen ((XDanteSetupDialogBase::XDanteScreen) i)->XgetDevice() == record)
                    return false;
            return true;
        }
    };
}
