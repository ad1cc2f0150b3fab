#pragma once
// Control models, modules and projects for the control view tests, a canvas
// on the desktop to click through, and pixel helpers.
#include "core/app/XDialogs.h"
#include "dsp/XDSPModuleComponent.h"
#include "panels/ControlTestSupport.h"
#include "panels/controls/XControlIndicatorComponents.h"
#include "panels/controls/XControlPresetComponents.h"
#include "project/XProjectContainer.h"
#include "project/XProjectPresetContainer.h"
#include "records/XDSPBernowParameterID.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "support/fakes/FakeViewCanvas.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/PeerMouse.h"
#include "ui/kit/XModalDialogResults.h"
#include "ui/panelviews/XGUIControlComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace panelviewtest
{
    using morixtest::fakes::FakeViewCanvas;

    // The control tests' libraries, with five more parameters of the test
    // module (6 to 10) that outside control may address, of precision 0 to 4.
    inline std::map<std::string, std::string> libraries()
    {
        auto result = controltest::libraries();
        auto& dsp = result["BernowDSPComponentConf_xml"];
        juce::String extra;
        for (int p = 0; p <= 4; ++p)
            extra << "<DSP_PARAMETER ID=\"" << (6 + p) << "\" NAME=\"Precise" << p << "\" VT=\"0\" D_MIN=\"0\" D_MAX=\"1000\""
                  << " D_STEP=\"1\" PRECISION=\"" << p << "\" MODTYPE=\"3\" THIRD_TYPE=\"4\"/>";
        // Parameters 11 to 13 that the mini and CAN panel widgets take: dial, button, both.
        const char* miniKinds[] = { "MINI_CONTROL_DIAL", "MINI_CONTROL_BUTTON", "MINI_CONTROL_DIAL_BUTTON" };
        for (int k = 0; k < 3; ++k)
            extra << "<DSP_PARAMETER ID=\"" << (11 + k) << "\" NAME=\"Mini" << k << "\" VT=\"0\" D_MIN=\"-10\" D_MAX=\"10\""
                  << " D_STEP=\"1\" MINI_CONTROL_TYPE=\"" << miniKinds[k] << "\"/>";
        const auto at = dsp.find ("</DEFINITION>");
        dsp.insert (at, extra.toStdString());
        return result;
    }

    // A control model of a kind whose value a test can set as the value path would.
    template <class Model>
    class SettableControl : public Model
    {
    public:
        SettableControl() { this->XobjectInitialize(); }
        // The value fields, then the views told.
        void setValue (int value)
        {
            this->xcurrentValue = value;
            this->xtellValueChanged();
        }
        void putValue (int value) { this->xcurrentValue = value; }
        // The stored value as the value path leaves it, then the views told.
        void setVariant (const juce::var& value, int integerValue = 0)
        {
            this->xcurrentVariant = value;
            this->xcurrentValue = integerValue;
            this->xtellValueChanged();
        }
        void putOnline (bool modeOnline, bool devicesOnline, bool disabled)
        {
            this->xdataValueMode = modeOnline ? 1 : 0;
            this->xonline = devicesOnline;
            this->xonlineDisable = disabled;
        }
        void putBindingKind (int kind) { this->xbindingKind = kind; }
        void putNotControllable (bool on) { this->xnotControllable = on; }
        void tellOnline (bool enabled) { this->xtellOnlineState (enabled); }
        // Holds a proxy as binding would; the proxy must outlive the control.
        void holdProxy (XDSPProxy* proxy) { this->xheldProxies.add (proxy); }
    };

    using Meter = SettableControl<XControlMeterComponent>;
    using Led = SettableControl<XControlLedComponent>;
    using PresetButton = SettableControl<XControlPresetButtonComponent>;
    using Control = SettableControl<morixtest::fakes::FakeControl>;

    // Loads attributes of a COMPONENT element into a control.
    inline void load (XControlBaseComponent& control, const juce::String& attributes)
    {
        auto element = controltest::parse ("<COMPONENT " + attributes + "/>");
        ASSERT_NE (element, nullptr) << attributes;
        ASSERT_TRUE (control.XloadXML (*element)) << attributes;
    }

    // The level parameter (1) of module GAIN___A (type 3) on channel ch.
    inline std::unique_ptr<XDSPParameterID> levelId (int channel = 0, int parameter = 1, int dspType = 1,
                                                     const juce::String& module = "GAIN___A", int processorType = 0)
    {
        auto id = std::make_unique<XDSPBernowParameterID>();
        id->XsetDSPType (dspType);
        id->XsetModuleName (module);
        id->XsetModuleType (3);
        id->XsetChannelID ((juce::uint8) channel);
        id->XsetParameterNumber ((juce::uint8) parameter);
        id->XsetProcessorType (processorType);
        id->XgetPackedID();
        return id;
    }

    inline int levelKey (int channel = 0, int parameter = 1) { return (3 << 24) | (channel << 16) | parameter; }

    // A DSP module of the test library with a current-values table.
    class TestModule : public XDSPModuleComponent
    {
    public:
        TestModule()
        {
            XobjectInitialize();
            xdefinition = XDefinitionLibraryManager::getInstance()->XgetDefinition ("GAIN___A");
            xcurrentValues.reset (dynamic_cast<XModulePreset*> (XBaseObject::XcreateObject (XMODULE_PRESET_OBJECT_ID, this)));
            xcurrentValues->XsetPresetID (XCURRENT_VALUES_ID);
        }
    };

    // A project holding a module, and an offline own-DSP control bound to it.
    struct OfflineBinding
    {
        OfflineBinding()
        {
            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
            module.XsetParent (project.get());
        }
        ~OfflineBinding()
        {
            control.XunbindModuleObject();
            module.XsetParent (nullptr);
        }
        void bind (int ids = 1)
        {
            for (int i = 0; i < ids; ++i)
            {
                auto id = levelId (i);
                ASSERT_TRUE (control.XaddDSPParameterID (id));
            }
            control.XsetDataValueMode (0);
            control.XbindModuleObject (&module);
        }
        XProjectPresetContainer& presets() { return *project->XgetPresetContainer(); }

        std::unique_ptr<XProjectContainer> project;
        TestModule module;
        Control control;
    };

    // One item of a popup menu as the user sees it.
    struct Item
    {
        int id = 0;
        juce::String text;
        bool enabled = false;
        bool ticked = false;
        bool operator== (const Item& o) const { return id == o.id && text == o.text && enabled == o.enabled && ticked == o.ticked; }
        friend void PrintTo (const Item& i, std::ostream* os)
        {
            *os << i.id << " \"" << i.text << "\"" << (i.enabled ? "" : " disabled") << (i.ticked ? " ticked" : "");
        }
    };

    // The items of a menu, depth first: a submenu shows as id -1 with its
    // name, a separator as id 0, then the submenu's items.
    inline std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            auto& item = it.getItem();
            if (item.isSeparator)
                items.push_back ({ 0, {}, false, false });
            else if (item.subMenu != nullptr)
            {
                items.push_back ({ -1, item.text, item.isEnabled, false });
                for (auto& inner : itemsOf (*item.subMenu))
                    items.push_back (inner);
            }
            else
                items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked });
        }
        return items;
    }

    inline std::vector<int> idsOf (const std::vector<Item>& items)
    {
        std::vector<int> ids;
        for (auto& item : items)
            if (item.id != 0)
                ids.push_back (item.id);
        return ids;
    }

    // A view made as the factory makes it and added to the canvas as an editor adds it.
    template <class View>
    std::unique_ptr<View> addedView (XComponent* model, FakeViewCanvas& canvas)
    {
        auto view = std::make_unique<View> (model);
        view->XsetParent (&canvas);
        view->XobjectInitialize();
        canvas.editorComponent.addAndMakeVisible (view.get());
        view->XaddComponentListener (&canvas);
        view->XrefreshFromModel();
        return view;
    }

    // The view drawn alone into an image of its size.
    inline juce::Image render (juce::Component& view)
    {
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
        return image;
    }

    // A picture saved beside the test binary in "screenshots" for a look by eye.
    inline void saveScreenshot (const juce::Image& image, const juce::String& name)
    {
        auto out = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                       .getParentDirectory().getChildFile ("screenshots").getChildFile (name + ".png");
        out.getParentDirectory().createDirectory();
        out.deleteFile();
        juce::FileOutputStream stream (out);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    // The colour of a pixel of the view drawn over a background.
    inline juce::Colour pixelOver (juce::Component& view, int x, int y, juce::Colour background = juce::Colours::black)
    {
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), false);
        juce::Graphics g (image);
        g.fillAll (background);
        view.paintEntireComponent (g, false);
        return image.getPixelAt (x, y);
    }

    inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    // A colour laid at an alpha over a background.
    inline juce::Colour over (juce::Colour background, juce::uint32 colour, float alpha)
    {
        return background.overlaidWith (juce::Colour (colour).withAlpha (alpha));
    }

    // Answers every message box with Ok and keeps its message.
    struct ScriptedBoxes
    {
        ScriptedBoxes()
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                messages.push_back (r.message.toStdString());
                return 1;
            });
        }
        ~ScriptedBoxes() { XDialogs::XresetResponder(); }
        std::vector<std::string> messages;
    };

    // The dialog window on screen, or null.
    inline juce::DialogWindow* shownDialog()
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* w = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                return w;
        return nullptr;
    }

    // Ends the dialog windows on screen with a result.
    inline void closeDialogs (int result)
    {
        while (auto* w = shownDialog())
        {
            w->exitModalState (result);
            morixtest::runMessageLoopUntil ([w] { return shownDialog() != w; }, 3000);
        }
    }

    // A receiver of dialog results that records them.
    struct ResultRecorder : XModalDialogResultListener
    {
        ResultRecorder() { XaddModalDialogResultListener (this); }
        ~ResultRecorder() override { XremoveModalDialogResultListener (this); }
        void XmodalDialogResultCallback (int id, int result) override { results.push_back ({ id, result }); }
        std::vector<std::pair<int, int>> results;
    };

    class PanelViewsTest : public testing::Test
    {
    protected:
        PanelViewsTest() { log.clear(); }
        void SetUp() override
        {
            XcreateSharedViewResources();
            window.add (canvas.editorComponent);
        }
        void TearDown() override
        {
            closeDialogs (0);
            XdestroyAllDialogs();
            window.removeChildComponent (&canvas.editorComponent);
            XreleaseSharedViewResources();
        }

        // A point of a view in the window.
        juce::Point<float> inWindow (juce::Component& view, int x, int y)
        {
            return window.getLocalPoint (&view, juce::Point<int> (x, y)).toFloat();
        }

        std::vector<std::string> lines() const { return log.lines(); }

        controltest::LogCapture log { 4 };
        morixtest::fakes::ScopedDefinitions definitions { libraries() };
        morixtest::TestWindow window { 900, 600 };
        FakeViewCanvas canvas { 900, 600 };
    };
}
