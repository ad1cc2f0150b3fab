#pragma once
// The view of the fixed front panel's controls and labels until the real
// views of the control and drawing classes are registered: a component that
// takes its model's bounds and draws its COMP_COLOR inside a one-pixel
// BORDER_COLOR outline (transparent names draw nothing), and records what
// the panel asks of it. A model deleted before its view is only forgotten.
//
//     morixtest::fakes::ScopedFakePanelViews views;   // registers where no view is
//     page = std::make_unique<XProcessorControlPanelOstra> (...);
//     auto* view = dynamic_cast<FakePanelView*> (page->XgetViews()[0].get());
#include "core/object/XObjectTypeIdMap.h"
#include "model/XComponentDestroyedListener.h"
#include "panels/fixed/ui/XFixedPanelView.h"
#include "core/object/XBaseObject.h"
#include <utility>
#include <vector>

class XSizableComponent;

namespace morixtest::fakes
{
    class FakePanelView : public XBaseObject,
                          public juce::Component,
                          public XFixedPanelView,
                          public XFixedPanelTextView,
                          public XComponentDestroyedListener
    {
    public:
        explicit FakePanelView (XBaseObject* model);
        ~FakePanelView() override;

        void XinitializeFromModel() override;
        void XsetViewMode (int mode, int option) override;
        void XsetTextJustification (int flags) override { justifications.push_back (flags); }
        void XcomponentDestroyed (XComponent* component) override;
        void paint (juce::Graphics& g) override;

        XSizableComponent* model() const { return shown; }
        int initializeCount = 0;
        std::vector<std::pair<int, int>> viewModes;   // (mode, option) of each call
        std::vector<int> justifications;              // flags of each call
        juce::Colour fill, border;

        // The colour of a colour name as the views read it: transparent for
        // an empty name and the transparent names.
        static juce::Colour colourOf (const juce::String& name);

    private:
        XSizableComponent* shown = nullptr;   // not owned; null once deleted
    };

    // Registers FakePanelView as the view of each control and drawing class
    // of the front panel that has no view yet (and as a view kind), and
    // takes those registrations back at the end.
    class ScopedFakePanelViews
    {
    public:
        ScopedFakePanelViews();
        ~ScopedFakePanelViews();

    private:
        std::vector<XClassKey> registered;
    };
}
