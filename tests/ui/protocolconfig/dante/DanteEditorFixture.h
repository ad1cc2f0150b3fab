/*
 * Builds a small Dante project in memory and shows an editor over it. A test describes network
 * devices with network() and subscribe(), turns them into project devices with device(), then
 * calls open() for the editor and looks its tiles up with tileOf(). The objects lean on one
 * another in a chain, from proxy to physical device to container to editor to window to desktop
 * peer, so they are built in that order and taken down in reverse. Error lines logged along the
 * way are captured and read back through errors().
 */
#pragma once
// The Dante editors over a container of connection-detail devices, each
// device mapped to a Dante device on the network (a Dante physical device
// over a Dante proxy whose identity record gives the name and the channel
// counts, and whose receive connections the tests set), in a window on the
// desktop that the tests drive through its peer.
#include "core/object/XObjectFactory.h"
#include "devices/XDanteConnectionDetailDevice.h"
#include "devices/XDantePhysicalDevice.h"
#include "project/XUndoableContainer.h"
#include "records/XDanteDeviceID.h"
#include "support/LogFileCapture.h"
#include "support/TestMessageLoop.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeModelObjects.h"
#include "ui/editors/XBaseEditor.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XMouseMoveEventFilter.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/views/XDVDanteGUIComponents.h"
#include "ui/views/XSharedViewResources.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace dantetest
{
    namespace F = morixtest::fakes;

    // The device definition below names this card as its MASTER_IO_CARD, so a rename here has to
    // be made there too.
    inline const std::string cards =
        "    <DEFINITION ID=\"600000\" NAME=\"CARD_CUSTOM_MASTER\" DESC=\"Custom master\"><IO/></DEFINITION>\n";
    // device() asks the factory for ID 702000, so this ID and that call have to change together.
    inline const std::string devices =
        "    <DEFINITION ID=\"702000\" NAME=\"DANTE_DETAIL\" DESC=\"Detail\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\"/>\n";

    class DanteEditorFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Paired with the release at the end of TearDown, so the resources outlive the
            // container and the editor.
            XcreateSharedViewResources();
            container = std::make_unique<XUndoableContainer>();
            container->XsetContainerSize (100, 100);
        }

        // A test may call this itself, followed by SetUp, to start over with an empty container;
        // gtest then runs it once more at the end.
        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            morixtest::settle();
            // Users go before what they use: the peer holder refers to the window, the window
            // shows the editor without owning it, the editor was built on the container's raw
            // pointer, and the physical devices on those of their proxies.
            desktop.reset();
            window.reset();
            editor.reset();
            container.reset();
            physicals.clear();
            proxies.clear();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            XMouseMoveEventFilter::XgetInstance()->XstopFilter();
            XreleaseSharedViewResources();
        }

        // A Dante device on the network with the name and counts.
        XDantePhysicalDevice& network (const juce::String& name, int receive, int transmit)
        {
            auto* record = F::makeDanteRecord ("NAME=\"" + name + "\" DANTE_NUM_IN=\"" + juce::String (receive)
                                               + "\" DANTE_NUM_OUT=\"" + juce::String (transmit) + "\" DANTE_NUM_INTERFACE=\"1\"");
            // The size is read before the push, so the IDs run 0x7700, 0x7701 and so on and differ
            // within a test.
            record->XsetDeviceID (0x7700 + (juce::uint64) proxies.size());
            proxies.push_back (std::make_unique<F::FakeDanteDeviceProxy> (record));
            proxies.back()->XobjectInitialize();
            physicals.push_back (std::make_unique<XDantePhysicalDevice> (proxies.back().get()));
            physicals.back()->XobjectInitialize();
            // The vector may reallocate as devices are added, but it holds pointers, so this
            // reference stays valid until TearDown.
            return *physicals.back();
        }

        F::FakeDanteDeviceProxy& proxyOf (XDantePhysicalDevice& physical)
        {
            // The cast is unchecked and holds because network() gives its devices a fake proxy.
            return static_cast<F::FakeDanteDeviceProxy&> (*physical.XgetProxy());
        }

        // Receive channel i of the device subscribes to connections[i].
        void subscribe (XDantePhysicalDevice& physical, const std::vector<juce::String>& connections)
        {
            // Indexes count from 0 and channel names from 1: the list { "x@B" } sets receive
            // channel 0, named in1, to x@B.
            for (size_t i = 0; i < connections.size(); ++i)
                proxyOf (physical).setReceive ((int) i, "in" + juce::String ((int) i + 1), connections[i], 48000, false);
        }

        // The connection-detail device of a network device, made by the
        // factory as the program makes it, with the device's counts, added
        // to the container.
        XDanteConnectionDetailDevice& device (XDantePhysicalDevice& physical)
        {
            auto* object = XBaseObject::XcreateObject (702000, container.get(), XObjectCreator (&physical));
            auto* made = dynamic_cast<XDanteConnectionDetailDevice*> (object);
            EXPECT_NE (made, nullptr);
            made->XsetDanteChannelCounts (-1, physical.XgetDanteNumInputs(), physical.XgetDanteNumOutputs());
            container->XaddChild (made);
            return *made;
        }

        XDanteConnectionDetailDevice& device (const juce::String& name, int receive, int transmit)
        {
            return device (network (name, receive, transmit));
        }

        // The editor over the container, with its tiles, in a window of the size.
        template <class Editor>
        Editor& open (int width = 800, int height = 600)
        {
            auto made = std::make_unique<Editor> (container.get());
            auto& e = *made;
            // The move hands over the pointer and leaves the object where it is, so e stays valid
            // and keeps the concrete editor type.
            editor = std::move (made);
            e.XsetEditable (true);
            e.XsetEditingFlag (true);
            e.XsetDisplayMode (0);
            // Devices already in the container get their tiles here, which is why tests usually
            // add them before open().
            e.XinstantiateContainerGUIComponent();
            window = std::make_unique<juce::Component>();
            window->setBounds (0, 0, width, height);
            window->addAndMakeVisible (e);
            desktop = std::make_unique<peermouse::OnDesktop> (*window);
            return e;
        }

        template <class Tile = XDVDanteGUIComponent>
        Tile* tileOf (const XComponent& model) const
        {
            // Gives null both when the component has no view and when its view is of another type
            // than Tile. An editor must be open.
            return dynamic_cast<Tile*> (editor->XgetViewOfComponent (model.XgetComponentID()));
        }

        static juce::Rectangle<int> boundsOf (XGUISizableComponent& tile)
        {
            return { tile.XgetComponentX(), tile.XgetComponentY(), tile.XgetComponentWidth(), tile.XgetComponentHeight() };
        }

        std::vector<std::string> errors() const
        {
            std::vector<std::string> result;
            // rfind at position 0 tests for the prefix, and substr (6) drops its six characters,
            // leaving the message text alone.
            for (auto& line : log.levelAndTextLines (true))
                if (line.rfind ("ERROR|", 0) == 0)
                    result.push_back (line.substr (6));
            return result;
        }

        // Declared first and so destroyed last, which keeps the capture running while the other
        // members go.
        morixtest::LogFileCapture log { 4 };
        F::ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowIOBoardConf_xml", cards }, { "BernowDorvanDeviceComponentConf_xml", devices } } };
        std::vector<std::unique_ptr<F::FakeDanteDeviceProxy>> proxies;
        std::vector<std::unique_ptr<XDantePhysicalDevice>> physicals;
        std::unique_ptr<XUndoableContainer> container;
        std::unique_ptr<XBaseEditor> editor;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<peermouse::OnDesktop> desktop;
    };
}
