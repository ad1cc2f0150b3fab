#pragma once
// What the network-view tile tests share: a physical device of a chosen
// class over the shared fake proxy of its family (recording the remote
// commands it is asked for), with its identity record and a device
// definition of the given capability attributes; the tile the object factory
// makes for it on the test canvas; the message boxes and file choosers
// answered by a script; a listener recording the tile's requests.
#include "ViewsFixture.h"
#include "core/app/XDialogs.h"
#include "core/util/XUtility.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "devices/XPhysicalDevice.h"
#include "records/XDorvanDeviceID.h"
#include "records/XHalvorinDeviceID.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "text/XLocalisedText.h"
#include "ui/views/XNVDeviceGUIComponent.h"
#include <memory>
#include <string>
#include <vector>

namespace nvtest
{
    using morixtest::fakes::ProxyCommandRecorder;
    using morixtest::fakes::RecordedCommand;

    // The tile's requests as lines: "remove", "identify", "open x y", "open2 x y".
    struct RecordingTileListener : XNVDeviceGUIComponentListener
    {
        RecordingTileListener (std::vector<std::string>& journal, std::string tag) : lines (journal), name (std::move (tag)) {}
        void XdeviceRemoveRequestHandler (XNVDeviceGUIComponent*) override { lines.push_back (name + " remove"); }
        void XdeviceIdentifyRequestHandler (XPhysicalDevice* d) override { lines.push_back (name + " identify"); device = d; }
        void XdeviceOpenPanelRequestHandler (XPhysicalDevice* d, int x, int y) override
        {
            device = d;
            lines.push_back (name + " open " + std::to_string (x) + " " + std::to_string (y));
        }
        void XdeviceOpenRequest2Handler (XPhysicalDevice* d, int x, int y) override
        {
            device = d;
            lines.push_back (name + " open2 " + std::to_string (x) + " " + std::to_string (y));
        }
        std::vector<std::string>& lines;
        std::string name;
        XPhysicalDevice* device = nullptr;
    };

    // One menu item as "id text enabled", a separator as "-".
    inline std::vector<std::string> menuLines (const juce::PopupMenu& menu)
    {
        std::vector<std::string> lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.isSeparator)
                lines.push_back ("-");
            else
                lines.push_back (std::to_string (item.itemID) + " " + item.text.toStdString() + (item.isEnabled ? "" : " (off)"));
        }
        return lines;
    }

    // The menu's item ids in order, 0 for a separator.
    inline std::vector<int> menuIds (const juce::PopupMenu& menu)
    {
        std::vector<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ids.push_back (it.getItem().isSeparator ? 0 : it.getItem().itemID);
        return ids;
    }

    class NVTileFixture : public viewtest::ViewsFixture
    {
    protected:
        void SetUp() override
        {
            ViewsFixture::SetUp();
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r);
                if (r.kind == XDialogs::Kind::userInput && boxAnswer == 1 && r.editedText != nullptr)
                    *r.editedText = typed;
                return boxAnswer;
            });
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& r) -> std::optional<juce::File> {
                choosers.push_back (r);
                return chosenFile;
            });
        }

        void TearDown() override
        {
            tile.reset();
            device.reset();
            proxy.reset();
            XDialogs::XresetResponder();
            XUtility::XresetLocalAddressSource();
            ViewsFixture::TearDown();
        }

        // A device definition of the attributes (e.g. "FLASH=\"TRUE\"").
        static std::unique_ptr<XDorvanDeviceDefinition> definition (const juce::String& attributes)
        {
            auto made = std::make_unique<XDorvanDeviceDefinition>();
            auto element = juce::parseXML ("<DEFINITION ID=\"700100\" NAME=\"DEF\" " + attributes + "/>");
            made->XloadXML (element.get());
            return made;
        }

        static XHalvorinDeviceID* halvorinRecord()
        {
            auto* record = new XHalvorinDeviceID();
            record->XsetDeviceID (0x1122334455ull);
            record->XsetName ("Hall");
            record->XsetModelName ("HX-8");
            record->XsetVersion ("2.4.1");
            return record;
        }

        static XDorvanDeviceID* dorvanRecord()
        {
            auto* record = new XDorvanDeviceID();
            record->XsetDeviceID (0x2233445566ull);
            record->XsetName ("Stage");
            record->XsetModelName ("DX-16");
            record->XsetVersion ("5.0.2");
            return record;
        }

        // The device of class Device over a fake proxy of class Proxy that
        // owns the record; with a family proxy, the definition of the
        // attributes is its device definition.
        template <class Device, class Proxy>
        Device& makeDevice (XDeviceID* record, const juce::String& attributes = {})
        {
            auto* p = new Proxy (record);
            p->XobjectInitialize();
            proxy.reset (p);
            recorder = p;
            if (auto* family = dynamic_cast<XHalvorinDeviceProxy*> (p))
            {
                deviceDefinition = definition (attributes);
                family->XsetDeviceDefinitionCache (deviceDefinition.get());
            }
            auto* d = new Device (p);
            d->XobjectInitialize();
            device.reset (d);
            return *d;
        }

        // The tile the factory makes for the device's view id, 250 x 200 at
        // (40, 30), on the canvas as the network view adds it.
        XNVDeviceGUIComponent& makeTile (int viewId = -1)
        {
            auto* object = XBaseObject::XcreateObject (viewId >= 0 ? viewId : device->XgetNetworkViewGUIObjectID(), &canvas,
                                                       static_cast<XBaseObject*> (device.get()));
            tile.reset (dynamic_cast<XNVDeviceGUIComponent*> (object));
            EXPECT_NE (tile, nullptr);
            tile->XsetComponentSizeAndPosition (40, 30, 250, 200);
            canvas.editorComponent.addAndMakeVisible (tile.get());
            tile->XaddComponentListener (&canvas);
            tile->XrefreshFromModel();
            return *tile;
        }

        XDeviceID* record() const { return device->XgetDeviceIDRecord(); }
        XHalvorinDeviceProxy* familyProxy() const { return dynamic_cast<XHalvorinDeviceProxy*> (proxy.get()); }

        void setOnline (bool online)
        {
            proxy->XsetOnlineFlag (online);
            morixtest::runMessageLoopFor (20);
        }

        // The connection state (status value) through the proxy's message.
        void setState (int state)
        {
            proxy->XsetStatusValue (state);
            morixtest::runMessageLoopFor (20);
        }

        void setPasswords (const juce::String& device, const juce::String& local)
        {
            auto* r = dynamic_cast<XFamilyDeviceFields*> (record());
            ASSERT_NE (r, nullptr);
            r->XsetPassword (device);
            r->XsetLocalPassword (local);
        }

        juce::PopupMenu menuOf()
        {
            juce::PopupMenu menu;
            tile->XfillPopupMenu (menu);
            return menu;
        }

        std::vector<RecordedCommand>& commands() { return recorder->commands; }

        // The words through the device's messages, as a proxy worker reports them.
        void reportStatusWord (juce::uint32 word)
        {
            proxy->XsetDeviceStatusFlags (word);
            morixtest::runMessageLoopFor (20);
        }

        void reportConditionBits (juce::uint32 bits, bool set)
        {
            proxy->XsetDeviceStatusBits (bits, set);
            morixtest::runMessageLoopFor (20);
        }

        static juce::uint32 at (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

        juce::Image paintTile()
        {
            juce::Image image (juce::Image::ARGB, tile->getWidth(), tile->getHeight(), true);
            juce::Graphics g (image);
            tile->paint (g);
            return image;
        }

        // The whole tile with its children, as on screen.
        juce::Image snapshot() { return tile->createComponentSnapshot (tile->getLocalBounds(), true, 1.0f); }

        std::unique_ptr<XDeviceProxy> proxy;
        ProxyCommandRecorder* recorder = nullptr;
        std::unique_ptr<XDorvanDeviceDefinition> deviceDefinition;
        std::unique_ptr<XPhysicalDevice> device;
        std::unique_ptr<XNVDeviceGUIComponent> tile;
        viewtest::FakeViewCanvas canvas { 1200, 900 };

        std::vector<XDialogs::Request> boxes;
        int boxAnswer = 1;
        juce::String typed;
        std::vector<XDialogs::FileRequest> choosers;
        std::optional<juce::File> chosenFile;
    };
}
