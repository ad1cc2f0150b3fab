/*
 * Sets up a project with one DSP device and a schematic, puts fake devices on the network beside
 * it, and makes the tile that shows the project device. A test sets the steering fields of the DSP
 * device and the scripted replies, calls network() for the devices it wants and makeTile() for the
 * view, then reads the menu, the recorded boxes and choosers, and the canvas calls. Tile, physical
 * devices and proxies refer to one another by plain pointers, so the order in which TearDown takes
 * them apart matters.
 */
#pragma once
// What the tests of the Halvorin and Dorvan DSP project tiles share: a
// project whose DSP device (a main-family processor the test steers: data
// type, design flags, fixed architecture, its import and export) holds a
// schematic with the presets and 3rd-party entries given; devices of its
// model on the network (main-family DSP devices with their cards); the tile
// the factory makes; message boxes and file choosers answered by a script.
#include "ViewsFixture.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "project/XProjectContainer.h"
#include "records/XDorvanDeviceID.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeProjectDevice.h"
#include "text/XLocalisedText.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/views/XHalvorinDeviceGUIComponent.h"
#include "ui/views/XNVDeviceOperations.h"
#include <optional>

namespace halvorintest
{
    namespace F = morixtest::fakes;
    using Lines = std::vector<std::string>;

    // The model name of the definition rows below.
    inline const juce::String dspModel = "DEV701008";

    // A project device whose answers are plain fields, so a test can change its data type or
    // permissions at any moment, even after the tile was made. The inherited constructors let the
    // class registration below create it.
    class TestDSP : public F::FakeDorvanDSPDevice
    {
    public:
        using F::FakeDorvanDSPDevice::FakeDorvanDSPDevice;
        int XgetDSPDeviceType() override { return dataType; }
        bool XcanImportDesign() override { return canImport; }
        bool XcanExportDesign() override { return canExport; }
        bool XisFixedArchitecture() override { return fixed; }
        bool XimportSchematic (const juce::File& file, juce::String& errorText) override
        {
            // The attempt is recorded as "path = content" before the outcome is decided, so
            // refused imports are listed as well.
            imported.push_back (file.getFullPathName() + " = " + file.loadFileAsString());
            if (! importPasses)
                errorText = "import refused";
            return importPasses;
        }
        bool XexportSchematic (const juce::File& file) override
        {
            // With exportPasses false the right-hand side is not evaluated, so a refused export
            // leaves no file behind.
            return exportPasses && file.replaceWithText ("exported design");
        }

        int dataType = 0;
        bool canImport = true, canExport = true, fixed = false;
        bool importPasses = true, exportPasses = true;
        std::vector<juce::String> imported;
    };

    // "id text", "(off)", "(ticked)"; "-" a separator; "> text" a submenu, its items indented.
    inline void describe (const juce::PopupMenu& menu, Lines& lines, const std::string& indent = {})
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            // Separators are sorted out first, then submenus, since neither is written with an id.
            // A disabled item with id 5 and text "Open" gives "5 Open (off)".
            if (item.isSeparator)
                lines.push_back (indent + "-");
            else if (item.subMenu != nullptr)
            {
                lines.push_back (indent + "> " + item.text.toStdString());
                describe (*item.subMenu, lines, indent + "  ");
            }
            else
                lines.push_back (indent + std::to_string (item.itemID) + " " + item.text.toStdString()
                                 + (item.isEnabled ? "" : " (off)") + (item.isTicked ? " (ticked)" : ""));
        }
    }

    class HalvorinTileFixture : public viewtest::ViewsFixture
    {
    protected:
        void SetUp() override
        {
            ViewsFixture::SetUp();
            // The fields are read when a box comes up, so a test can change the answer between two
            // steps. Questions get that answer; other kinds of box get 1.
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                boxes.push_back (r.message.toStdString());
                return r.kind == XDialogs::Kind::question ? answer : 1;
            });
            // The request is kept for the test to inspect. An unset choice is returned as no file.
            XDialogs::XsetFileResponder ([this] (const XDialogs::FileRequest& r) -> std::optional<juce::File> {
                choosers.push_back (r);
                return choice;
            });
            XSystemSettings::XgetSystemSettings().browseFolder = home().getFullPathName();
            ASSERT_TRUE (dataFolder().createDirectory());
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            ASSERT_NE (project, nullptr);
            // The cast succeeds because dspClass registers TestDSP as the class to create and the
            // definitions below contain a row for 701008; both are members and so in place before
            // SetUp runs.
            dsp = dynamic_cast<TestDSP*> (XBaseObject::XcreateObject (701008, project.get()));
            ASSERT_NE (dsp, nullptr);
            dsp->XsetName ("Main");
            // From here the project holds the device, and the device holds the schematic added
            // below. The two raw pointers are for access, and TearDown does not delete them
            // separately.
            project->XaddChild (dsp);
            schematic = new F::FakeSchematic();
            schematic->XobjectInitialize();
            dsp->XaddChild (schematic);
        }

        void TearDown() override
        {
            // An open modal component is ended first and the message loop is run, so that its
            // callbacks come while the tile and project still exist.
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (-1);
            morixtest::runMessageLoopFor (20);
            // The tile shows a device of the project, so it goes before the project.
            tile.reset();
            project.reset();
            morixtest::runMessageLoopFor (10);
            // The physical devices were built on raw proxy pointers, so the manager is deleted
            // before the proxies are cleared.
            XPhysicalDeviceManager::deleteInstance();
            morixtest::runMessageLoopFor (10);
            proxies.clear();
            XdestroyAllDialogs();
            XNVDeviceOperations::XsetDesignExporter ({});
            // The responders capture this fixture and must not stay installed after it is gone.
            XDialogs::XresetResponder();
            ViewsFixture::TearDown();
        }

        static juce::File home() { return morixtest::testHome(); }
        static juce::File dataFolder() { return juce::File (XSystemSettings::XgetSystemSettings().dataFolder.get()); }

        // A main-family DSP device of the model on the network with the cards
        // by slot, MAC 00-1A-2B-3C-4D-<id>.
        XDorvanDSPPhysicalDevice* network (juce::uint64 id, const juce::String& name, bool online,
                                          const std::map<int, int>& cards = {}, const juce::String& ofModel = dspModel)
        {
            auto* record = new XDorvanDeviceID();
            record->XsetDeviceID (id);
            record->XsetName (name);
            record->XsetModelName (ofModel);
            // The last byte is the low byte of the id: id 31 ends in 1F. Ids that differ by 256
            // would share an address.
            const juce::uint8 mac[6] = { 0x00, 0x1a, 0x2b, 0x3c, 0x4d, (juce::uint8) id };
            record->XsetMACAddress (mac);
            // All 24 slots get the same value first, and the cards given then overwrite theirs, so
            // slots absent from the map are in a known state.
            for (int slot = 0; slot < 24; ++slot)
                record->XsetSlotCardID (slot, 9999999);
            for (const auto& [slot, card] : cards)
                record->XsetSlotCardID (slot, card);
            // The proxy is kept in the fixture because the physical device made next refers to it
            // for its whole life.
            proxies.push_back (std::make_unique<F::FakeDorvanDSPDeviceProxy> (record));
            proxies.back()->XobjectInitialize();
            proxies.back()->XsetOnlineFlag (online);
            auto* physical = new XDorvanDSPPhysicalDevice (proxies.back().get());
            physical->XobjectInitialize();
            EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, physical));
            return physical;
        }

        template <class Tile = XHalvorinDeviceGUIComponent>
        Tile& makeTile (int viewId = 400001, XComponent* device = nullptr)
        {
            // One tile exists at a time: the previous one is deleted before its successor is
            // created on the same canvas.
            tile.reset();
            auto* object = XBaseObject::XcreateObject (viewId, &canvas, device != nullptr ? device : dsp);
            // The view id decides which class is created; the template argument must match it, or
            // the cast gives null and the expectation fails.
            auto* made = dynamic_cast<Tile*> (object);
            EXPECT_NE (made, nullptr) << viewId;
            tile.reset (made);
            made->XsetComponentSizeAndPosition (40, 30, 250, 200);
            canvas.editorComponent.addAndMakeVisible (made);
            // The canvas listens before the first refresh, so anything the tile reports during it
            // can be recorded.
            made->XaddComponentListener (&canvas);
            made->XrefreshFromModel();
            return *made;
        }

        Lines menu()
        {
            // The menu is filled anew on each call and so reflects the state of the device and
            // network at that moment.
            juce::PopupMenu m;
            EXPECT_TRUE (tile->XfillPopupMenu (m));
            Lines lines;
            describe (m, lines);
            return lines;
        }

        void namePresets (int from, int to)
        {
            // Both ends are included: 1 to 3 names the presets P1, P2 and P3.
            for (int i = from; i <= to; ++i)
                ASSERT_TRUE (project->XgetPresetContainer()->XaddProjectPresetData (i, "P" + juce::String (i), true));
        }

        // The values of the canvas calls of one operation.
        std::vector<std::vector<int>> valuesOf (int operation) const
        {
            std::vector<std::vector<int>> values;
            for (auto& call : canvas.callsOf (operation))
                values.push_back (call.values);
            return values;
        }

        static juce::Component* modal() { return juce::Component::getCurrentlyModalComponent(); }

        // Declared before the project and the tile, the definitions and the class registration are
        // destroyed after them. The device row allows four card slots, and CARD_A names 600202,
        // which is CARD_B, as its affiliate.
        F::ScopedDefinitions definitions { std::map<std::string, std::string> {
            { "BernowDorvanDeviceComponentConf_xml",
              "<DEFINITION ID=\"701008\" NAME=\"DEV701008\" DESC=\"Processor\" CONF_MAP=\"TRUE\" "
              "IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"4\"/>\n"
              "<DEFINITION ID=\"701012\" NAME=\"DEV701012\" DESC=\"Touch panel\"/>\n" },
            { "BernowIOBoardConf_xml",
              "<DEFINITION ID=\"600201\" NAME=\"CARD_A\" AFFELIATES=\"600202\"><IO/></DEFINITION>\n"
              "<DEFINITION ID=\"600202\" NAME=\"CARD_B\"><IO/></DEFINITION>\n" } } };
        F::ScopedClassRegistration dspClass
            = F::ScopedClassRegistration::withCreator<TestDSP, XPhysicalDevice> (XClassKey::XDorvanDSPDevice);
        F::FakeViewCanvas canvas { 1000, 800 };
        std::unique_ptr<XProjectContainer> project;
        TestDSP* dsp = nullptr;
        F::FakeSchematic* schematic = nullptr;
        std::vector<std::unique_ptr<F::FakeDorvanDSPDeviceProxy>> proxies;
        std::unique_ptr<XHalvorinDeviceGUIComponent> tile;
        Lines boxes;
        int answer = 1;
        std::vector<XDialogs::FileRequest> choosers;
        std::optional<juce::File> choice;
    };
}
