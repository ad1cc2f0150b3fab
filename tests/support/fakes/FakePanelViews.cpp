/*
 * Draws a model component as a filled, bordered rectangle, records the calls it gets, and
 * registers itself for several control classes during a scope. The view holds a raw model pointer
 * and listens for the model's destruction to drop it. Painting uses only the colours last copied
 * by XinitializeFromModel().
 */
#include "support/fakes/FakePanelViews.h"
#include "core/object/XObjectFactory.h"
#include "model/XSizableComponent.h"

namespace morixtest::fakes
{
    // The cast gives null for a null model or one that is not sizable, and the view then runs
    // without a model.
    FakePanelView::FakePanelView (XBaseObject* model) : shown (dynamic_cast<XSizableComponent*> (model))
    {
        if (shown != nullptr)
            shown->XaddDestroyedListener (this);
    }

    FakePanelView::~FakePanelView()
    {
        if (shown != nullptr)
            shown->XremoveDestroyedListener (this);
    }

    juce::Colour FakePanelView::colourOf (const juce::String& name)
    {
        if (name.isEmpty() || name.equalsIgnoreCase ("TransparentBlack") || name.equalsIgnoreCase ("TransparentWhite")
            || name.equalsIgnoreCase ("transparent"))
            return juce::Colours::transparentBlack;
        // Unknown names also end up transparent, so a bad colour leaves the area unpainted.
        return juce::Colours::findColourForName (name.trim(), juce::Colours::transparentBlack);
    }

    void FakePanelView::XinitializeFromModel()
    {
        // Counted before the null check, so calls without a model are included.
        ++initializeCount;
        if (shown == nullptr)
            return;
        int x = 0, y = 0, w = 0, h = 0;
        shown->XgetBounds (x, y, w, h);
        setBounds (x, y, w, h);
        juce::String fillName, borderName, textName;
        shown->XgetColours (fillName, borderName, textName);
        fill = colourOf (fillName);
        border = colourOf (borderName);
        repaint();
    }

    void FakePanelView::XsetViewMode (int mode, int option)
    {
        viewModes.emplace_back (mode, option);
    }

    void FakePanelView::XcomponentDestroyed (XComponent* component)
    {
        // Clearing the pointer keeps the destructor from removing a listener on a dead model.
        if (component == shown)
            shown = nullptr;
    }

    void FakePanelView::paint (juce::Graphics& g)
    {
        g.fillAll (fill);
        g.setColour (border);
        g.drawRect (getLocalBounds(), 1);
    }

    ScopedFakePanelViews::ScopedFakePanelViews()
    {
        // A function-local static, so the view kind is registered once per process however many
        // scopes are created.
        static const bool viewKind = []
        {
            XObjectFactory::XregisterViewKind<FakePanelView>();
            return true;
        }();
        juce::ignoreUnused (viewKind);

        // Keys that already have a constructor are left alone and not remembered. If the dial key
        // is taken, at most the other seven are registered, and only those are cleared later.
        for (auto key : { XClassKey::XGUIControlDialComponent, XClassKey::XGUIControlMeterComponent,
                          XClassKey::XGUIControlButtonComponent, XClassKey::XGUIControlLedComponent,
                          XClassKey::XGUIControlGraphComponent, XClassKey::XGUIDrawingLabelComponent,
                          XClassKey::XGUIDrawingRectangleComponent, XClassKey::XGUIControlCTLTextBoxComponent })
            if (! XObjectFactory::XgetConstructor (key).XisSet()
                && XObjectFactory::XregisterClassWithCreator<FakePanelView, XBaseObject> (key))
                registered.push_back (key);
    }

    ScopedFakePanelViews::~ScopedFakePanelViews()
    {
        // An empty constructor returns the key to the unset state it was found in.
        for (auto key : registered)
            XObjectFactory::XregisterConstructor (key, {});
    }
}
