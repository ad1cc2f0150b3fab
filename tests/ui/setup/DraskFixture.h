#pragma once
// The wall-panel tabs (amplifier, Bluetooth, USB) against a real wall-panel
// proxy and the real current-family service talking to FakeDorvanDevice on
// 127.0.0.1: the dialog bound in a window tall enough for the whole tab, the
// fourth tab clicked, the device's reads run on the proxy workers and
// drained, the sends read back as the frames the fake received.
#include "SetupFixture.h"
#include "devices/XDorvanDraskIOPhysicalDevice.h"
#include "protocols/dorvan/DorvanServiceFixture.h"
#include "proxies/XDorvanDraskIODeviceProxy.h"
#include "support/LogFileCapture.h"
#include "support/ProxyPool.h"

namespace drasktest
{
    using namespace setuptest;
    using dorvanservice::CR;
    using dorvanservice::ESC;
    using dorvanservice::NUL;

    inline std::string set (const std::string& segment, const std::string& value) { return ESC + "Set " + segment + ":" + value + CR; }
    inline std::string setStr (const std::string& segment, const std::string& value)
    {
        return ESC + "SetStr " + segment + ":" + value + NUL + CR;
    }

    class DraskTabTest : public DeviceSetupDialogTest
    {
    protected:
        static constexpr int kReplyMs = 300;

        void SetUp() override
        {
            DeviceSetupDialogTest::SetUp();
            fake.setPCMac (dorvanservice::kPCMac);
            service = std::make_unique<dorvanservice::TestService> (fake.udpPort(), 19150, kReplyMs, fake.controlPort());
            ASSERT_TRUE (service->started);
            XDorvanDeviceProxy::xuseDorvanServiceForTests (&service->service);
        }

        void TearDown() override
        {
            DeviceSetupDialogTest::TearDown();
            EXPECT_TRUE (morixtest::drainProxyPool());
            morixtest::settle();
            device.reset();
            proxy.reset();
            XDorvanDeviceProxy::xuseDorvanServiceForTests (nullptr);
            service.reset();
        }

        // The physical device of the model over a wall-panel proxy of the fake.
        XDorvanDraskIOPhysicalDevice& makeDevice (const std::string& model, bool online = true)
        {
            auto record = dorvanservice::recordOf (fake.identity());
            juce::uint8 mac[6] {};
            XUtility::XparseMACAddress (fake.identity().mac, mac);
            record->XsetMACAddress (mac);
            record->XsetName ("Wall");
            record->XsetModelName (model);
            proxy = std::make_unique<XDorvanDraskIODeviceProxy> (record.release());
            proxy->XobjectInitialize();
            proxy->XsetOnlineFlag (online);
            device = std::make_unique<XDorvanDraskIOPhysicalDevice> (proxy.get());
            device->XobjectInitialize();
            return *device;
        }

        XDorvanDeviceID& record() { return *dynamic_cast<XDorvanDeviceID*> (proxy->XgetDeviceID()); }

        // The dialog bound to the device in a window tall enough for the
        // tallest tab, on its fourth tab (clicked).
        D& open (XPhysicalDevice& d)
        {
            auto* dialog = D::XgetInstance();
            dialog->XsetPhysicalDevice (&d);
            if (window == nullptr)
            {
                window = std::make_unique<morixtest::TestWindow> (640, 700);
                dialog->setBounds (0, 0, 600, 640);
                window->add (*dialog);
            }
            morixtest::settle();
            window->click (*dialog->getTabbedButtonBar().getTabButton (3));
            morixtest::settle();
            return *dialog;
        }

        // Lets the queued reads run, then delivers what they posted.
        void finishReads()
        {
            EXPECT_TRUE (morixtest::drainProxyPool());
            morixtest::settle();
        }

        // The frames the fake received from the given index on, keep-alives left out.
        std::vector<std::string> framesFrom (size_t first) const
        {
            std::vector<std::string> result;
            const auto all = fake.controlFrames (0);
            for (size_t i = first; i < all.size(); ++i)
                if (all[i] != ESC + "KeepAlive " + CR)
                    result.push_back (all[i]);
            return result;
        }
        size_t frameCount() const { return fake.controlFrames (0).size(); }
        // The Set and SetStr frames among them.
        std::vector<std::string> setsFrom (size_t first) const
        {
            std::vector<std::string> result;
            for (auto& f : framesFrom (first))
                if (f.rfind (ESC + "Set", 0) == 0)
                    result.push_back (f);
            return result;
        }
        // The read requests among them that ask for the segment.
        int readsOf (size_t first, const std::string& segment) const
        {
            int n = 0;
            for (auto& f : framesFrom (first))
                if (f.rfind (ESC + "Get", 0) == 0 && f.find (segment) != std::string::npos)
                    ++n;
            return n;
        }

        void typeInto (juce::TextEditor& editor, const juce::String& text)
        {
            ASSERT_TRUE (window->focus (editor));
            window->pressAndSettle (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
            if (text.isEmpty())
                window->pressAndSettle (juce::KeyPress (juce::KeyPress::backspaceKey));
            else
                window->typeAndSettle (text);
        }

        void key (int code)
        {
            window->pressAndSettle (juce::KeyPress (code));
        }

        void click (juce::Component& c)
        {
            window->click (c);
            morixtest::settle();
        }

        // A click whose handling is over when this returns, with nothing
        // else delivered: what the click queued is still waiting.
        void clickOnly (juce::Component& c)
        {
            auto* peer = window->getPeer();
            ASSERT_NE (peer, nullptr);
            const auto at = window->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
            const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
            auto t = juce::Time::currentTimeMillis();
            for (auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
                peer->handleMouseEvent (mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation, t++);
        }

        // Pixel of the window at a point of a component inside it.
        juce::Colour pixel (const juce::Image& image, juce::Component& inside, juce::Point<int> at)
        {
            const auto p = window->getLocalPoint (&inside, at);
            return image.getPixelAt (p.x, p.y);
        }

        // Saves a picture beside the test binary, in "screenshots".
        static void saveScreenshot (const juce::Image& image, const juce::String& name)
        {
            const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                  .getParentDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
        }

        FakeDorvanDevice fake;
        std::unique_ptr<dorvanservice::TestService> service;
        std::unique_ptr<XDorvanDraskIODeviceProxy> proxy;
        std::unique_ptr<XDorvanDraskIOPhysicalDevice> device;   // reset before its proxy
    };
}
