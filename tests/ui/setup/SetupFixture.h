/*
 * Puts the singleton setup dialog into a test window over a physical device whose proxy notes the
 * commands it is given, so a test can click and then compare what was sent. Records go into
 * proxies, a definition is attached to the proxy, and the device is built on top; destruction runs
 * the other way. Boxes and file choosers are answered by responders that share the fixture's
 * queues with the test. Derived fixtures must run the base SetUp, and its TearDown while their
 * devices still exist, because the dialog is bound to them.
 */
#pragma once
// What the setup dialog tests share: physical devices of the families over
// recording proxies with a definition of given capabilities, the boxes and
// file choosers answered from a script, the dialog bound in a window.
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XHalvorinPhysicalDevice.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "text/XLocalisedText.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XDialogWindowLauncher.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/kit/XScrollWindow.h"
#include "ui/setup/XDeviceSetupDialog.h"
#include "ui/setup/XDeviceSetupGeneralScreen.h"
#include "ui/setup/XDeviceSetupNetworkScreen.h"
#include <gtest/gtest.h>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace setuptest
{
    namespace F = morixtest::fakes;
    using D = XDeviceSetupDialog;
    using G = XDeviceSetupGeneralScreen;

    // A device definition of the attributes, handed to the proxy (kept by the caller).
    inline std::unique_ptr<XDorvanDeviceDefinition> definitionFor (XHalvorinDeviceProxy& proxy, const juce::String& attributes)
    {
        // The attributes are pasted into XML text, so they must be well-formed pairs:
        // SCHEDULER="TRUE" lands after NAME="DEF". Empty attributes leave an element with just the
        // ID and NAME. The proxy gets a bare pointer, so the result has to stay alive as long as
        // the proxy may use it.
        auto definition = std::make_unique<XDorvanDeviceDefinition>();
        auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\" " + attributes + "/>");
        definition->XloadXML (element.get());
        proxy.XsetDeviceDefinitionCache (definition.get());
        return definition;
    }

    // A physical device over a recording proxy of its family, with a definition of the attributes.
    struct Device
    {
        // Proxy must derive from both XHalvorinDeviceProxy and F::ProxyCommandRecorder, since the
        // one object is stored through a pointer to each. The definition is attached before the
        // device is constructed, so it is already there when the device initializes.
        template <class PhysicalDevice, class Proxy>
        static std::unique_ptr<Device> make (XDeviceID* record, const juce::String& attributes)
        {
            auto d = std::make_unique<Device>();
            auto* p = new Proxy (record);
            p->XobjectInitialize();
            d->proxy.reset (p);
            d->recorder = p;
            d->definition = definitionFor (*p, attributes);
            d->device = std::make_unique<PhysicalDevice> (p);
            d->device->XobjectInitialize();
            return d;
        }

        // Flattens each recorded command into its number and arguments joined by spaces: command
        // 12 with arguments 1 and Hall reads "12 1 Hall". Nothing is cleared, so a later call
        // returns the earlier commands again.
        std::vector<std::string> commands() const
        {
            std::vector<std::string> lines;
            for (const auto& c : recorder->commands)
            {
                std::string line = std::to_string (c.command);
                for (const auto& a : c.arguments)
                    line += " " + a.toString().toStdString();
                lines.push_back (line);
            }
            return lines;
        }

        // Declared before the proxy so that it is destroyed after it, as members go in reverse
        // order.
        std::unique_ptr<XDorvanDeviceDefinition> definition;
        std::unique_ptr<XHalvorinDeviceProxy> proxy;
        // Does not own: the same object as proxy, seen through its recording base.
        F::ProxyCommandRecorder* recorder = nullptr;
        std::unique_ptr<XPhysicalDevice> device;   // deleted before its proxy
        ~Device() { device.reset(); }
    };

    // A click as the button delivers it (posted), then delivered.
    inline void press (juce::Button& button)
    {
        button.triggerClick();
        morixtest::settle();
    }
    // The pointer is dereferenced unchecked, so it must not be null.
    inline void press (juce::Button* button) { press (*button); }

    inline juce::StringArray strings (const std::vector<juce::String>& texts)
    {
        juce::StringArray list;
        for (const auto& t : texts)
            list.add (t);
        return list;
    }

    inline XHalvorinDeviceID* halvorinRecord (const juce::String& model, const juce::String& name = "Hall")
    {
        auto* r = new XHalvorinDeviceID();
        // Same digits as the MAC address below: bytes 00 11 22 33 44 55 read as one number give
        // 0x1122334455.
        r->XsetDeviceID (0x1122334455ull);
        r->XsetName (name);
        r->XsetModelName (model);
        r->XsetVersion ("2.4.1");
        const juce::uint8 mac[6] { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55 };
        r->XsetMACAddress (mac);
        return r;
    }

    // Sets no MAC address, unlike halvorinRecord, and uses another id so that the two records stay
    // distinct. The caller owns the result until a proxy takes it.
    inline XDorvanDeviceID* dorvanRecord (const juce::String& model)
    {
        auto* r = new XDorvanDeviceID();
        r->XsetDeviceID (0x2233445566ull);
        r->XsetName ("Stage");
        r->XsetModelName (model);
        r->XsetVersion ("5.0.2");
        return r;
    }

    inline std::unique_ptr<Device> halvorin (const juce::String& model, const juce::String& attributes = {})
    {
        return Device::make<XHalvorinPhysicalDevice, F::FakeHalvorinDeviceProxy> (halvorinRecord (model), attributes);
    }

    inline std::unique_ptr<Device> dorvanDSP (const juce::String& model, const juce::String& attributes = {})
    {
        return Device::make<XDorvanDSPPhysicalDevice, F::FakeDorvanDSPDeviceProxy> (dorvanRecord (model), attributes);
    }

    class DeviceSetupDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The lambda captures the fixture, so it must be removed before the fixture goes;
            // TearDown does that.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                // With no answer queued, a box gets 1.
                int a = 1;
                if (! answers.empty())
                {
                    a = answers.front();
                    answers.pop_front();
                }
                // Text is used up only by an input box answered 1. With answers 0, 1 and one typed
                // text, the first input box leaves the text queued, the second receives it, and a
                // third returns 1 with its text unchanged.
                if (r.kind == XDialogs::Kind::userInput && a == 1 && r.editedText != nullptr && ! typed.empty())
                {
                    *r.editedText = typed.front();
                    typed.pop_front();
                }
                return a;
            });
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& r) -> std::optional<juce::File> {
                choosers.push_back (r);
                // Not used up: every chooser gets the same file until the test changes it, and an
                // unset value means no file.
                return chosen;
            });
        }

        void TearDown() override
        {
            // Window and dialogs go while the responders are still installed, so a box raised
            // during closing is still answered by the script.
            window.reset();
            XdestroyAllDialogs();
            XDialogs::XresetResponder();
            XSystemSettings::XresetSystemSettings();
        }

        D& bound (XPhysicalDevice& device)
        {
            auto* d = D::XgetInstance();
            d->XsetPhysicalDevice (&device);
            // Later calls in a test reuse the window and the dialog in it, and just swap the bound
            // device.
            if (window == nullptr)
            {
                window = std::make_unique<morixtest::TestWindow> (640, 500);
                d->setTopLeftPosition (0, 0);
                window->add (*d);
            }
            morixtest::settle();
            return *d;
        }

        static juce::StringArray tabNames (D& d)
        {
            return d.getTabbedButtonBar().getTabNames();
        }

        std::vector<std::string> boxes;
        std::deque<int> answers;
        std::deque<juce::String> typed;
        std::vector<XDialogs::FileRequest> choosers;
        std::optional<juce::File> chosen;
        std::unique_ptr<morixtest::TestWindow> window;
    };
}

namespace setuptest
{
    using morixtest::saveScreenshot;

    // The record's control-network addresses.
    inline void setAddresses (XDeviceID& record, const juce::String& ip, const juce::String& mask, const juce::String& gateway, bool dhcp)
    {
        // One buffer serves all three addresses, so each setter must run before the next parse
        // overwrites it.
        juce::uint8 a[4] {};
        XUtility::XparseIPAddress (ip, a);
        record.XsetIPAddress (a);
        XUtility::XparseIPAddress (mask, a);
        record.XsetSubnetMask (a);
        XUtility::XparseIPAddress (gateway, a);
        record.XsetGateway (a);
        record.XsetDHCP (dhcp);
    }

    // A pixel of text drawn in a label or title colour (dark on the light backgrounds).
    inline bool isInk (juce::Colour c) { return c.getRed() < 0x90 && c.getGreen() < 0x90 && c.getBlue() < 0x90; }

    // Whether the area holds a pixel of ink.
    inline bool hasInk (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Right and bottom are exclusive: x 10 with width 5 covers 10 to 14. Keep the area inside
        // the image, because JUCE returns transparent black for pixels outside it, and isInk
        // ignores alpha and would count them as ink. An empty area gives false.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isInk (image.getPixelAt (x, y)))
                    return true;
        return false;
    }
}

