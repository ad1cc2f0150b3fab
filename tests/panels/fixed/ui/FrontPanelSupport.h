#pragma once
// The front panel of the Ostra processor on the embedded control-config
// data, with a fake processor behind every parameter, the fake views and an
// empty links list; the control data, the links and the view registrations
// are forgotten again at the end.
#include "panels/fixed/data/OstraDeviceSupport.h"
#include "panels/fixed/data/XDeviceLinks.h"
#include "panels/fixed/ui/XProcessorControlPanelEditorOstra.h"
#include "panels/XControlBaseComponent.h"
#include "records/XDSPBernowParameterID.h"
#include "support/FakeClock.h"
#include "support/WidgetDriver.h"
#include "support/fakes/FakePanelViews.h"
#include "ui/panelviews/XGUIControlComponent.h"
#include "ui/panelviews/XGUIDrawingComponent.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace frontpanel
{
    constexpr juce::uint64 kDevice = 0x0E5012;

    class Fixture : public ::testing::Test
    {
    protected:
        Fixture() { XDeviceLinks::deleteInstance(); }
        ~Fixture() override { XDeviceLinks::deleteInstance(); }

        std::unique_ptr<XProcessorControlPanelEditorOstra> makeEditor (juce::uint64 id = kDevice)
        {
            return std::make_unique<XProcessorControlPanelEditorOstra> (nullptr, id);
        }

        std::unique_ptr<XProcessorControlPanelOstra> makePage (int kind, juce::uint64 id = kDevice)
        {
            return std::make_unique<XProcessorControlPanelOstra> (&scope.data(), kind, id, 0);
        }

        ostra::DataScope scope;
        FakeClock clock;
        morixtest::fakes::ScopedFakePanelViews views;
        ostra::Device device { (juce::int64) kDevice, 1 };
    };

    // The model objects of a page of one class, in creation order.
    template <class T>
    std::vector<T*> objectsOf (const XProcessorControlPanelOstra& page)
    {
        std::vector<T*> found;
        for (auto& object : page.XgetModelObjects())
            if (auto* typed = dynamic_cast<T*> (object.get()))
                found.push_back (typed);
        return found;
    }

    // The model object of the class at the bounds, or null.
    template <class T>
    T* objectAt (const XProcessorControlPanelOstra& page, juce::Rectangle<int> bounds)
    {
        for (auto* item : objectsOf<T> (page))
        {
            int x = 0, y = 0, w = 0, h = 0;
            item->XgetBounds (x, y, w, h);
            if (juce::Rectangle<int> (x, y, w, h) == bounds)
                return item;
        }
        return nullptr;
    }

    // Whether the control is bound to exactly the entry's parameter on the device.
    inline bool bindsEntry (XControlBaseComponent& control, XDSPControlEntry& entry, juce::uint64 deviceId)
    {
        if (control.XgetNumParameterIDs() != 1)
            return false;
        std::unique_ptr<XDSPParameterID> expected (entry.XcreateParameterIDForDevice ((juce::int64) deviceId));
        auto* bound = control.XgetParameterID (0);
        return bound->XisEqual (expected.get()) && bound->XgetDevicePhysicalID() == (juce::int64) deviceId
               && bound->XgetModuleName() == entry.XgetModuleName();
    }

    // The view a page made for the model: the stand-in view, or a real
    // control view where one is registered (meters, dials, buttons).
    inline juce::Component* viewOf (const XProcessorControlPanelOstra& page, const XBaseObject* model)
    {
        for (auto& view : page.XgetViews())
        {
            if (auto* fake = dynamic_cast<morixtest::fakes::FakePanelView*> (view.get());
                fake != nullptr && (const XBaseObject*) fake->model() == model)
                return fake;
            if (auto* real = dynamic_cast<XGUIControlComponent*> (view.get());
                real != nullptr && (const XBaseObject*) real->XgetDataModel() == model)
                return real;
            if (auto* drawing = dynamic_cast<XGUIDrawingComponent*> (view.get());
                drawing != nullptr && (const XBaseObject*) drawing->XgetDataModel() == model)
                return drawing;
        }
        return nullptr;
    }

    // Initialised once from the model and put in run mode once.
    inline void expectInitialisedInRunMode (juce::Component& view)
    {
        if (auto* fake = dynamic_cast<morixtest::fakes::FakePanelView*> (&view))
        {
            EXPECT_EQ (fake->initializeCount, 1);
            EXPECT_EQ (fake->viewModes, (std::vector<std::pair<int, int>> { { 1, 0 } }));
        }
        else if (auto* real = dynamic_cast<XGUIControlComponent*> (&view))
            EXPECT_EQ (real->XgetDisplayMode(), 1);
        else if (auto* drawing = dynamic_cast<XGUIDrawingComponent*> (&view))
            EXPECT_EQ (drawing->XgetDisplayMode(), 1);
        else
            ADD_FAILURE() << "a view of an unexpected class";
    }
}
