/*
 * Draws the blocks and points of the control-logic schematic and registers these views, together
 * with the link views, under their class keys. Each block view paints through one shared step that
 * picks the bar colour from the model's run-time type; the IO-bridge view then adds its texts and
 * the feedback view a vertical bar. The model's kind is tested anew at each paint. Property edits
 * go to the model first, and the canvases are asked about an open editor only once the model has
 * accepted the value.
 */
#include "ui/views/XGUICTLModuleComponent.h"
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/modules/XCTLIOBridgeComponents.h"
#include "core/object/XObjectFactory.h"
#include "records/XDSPParameterID.h"
#include "text/XLocalisedText.h"
#include "ui/views/XGUIPointRule.h"
#include "ui/views/XSharedViewResources.h"

namespace
{
    template <class View, class Model>
    bool registerViewGUICTLModuleComponent (XClassKey key)
    {
        return XObjectFactory::XregisterClassWithCreator<View, Model> (key);
    }

    // Registration is a side effect of initialising this constant. The && chain stops at the first
    // false, so the classes listed after a failed one would not be registered.
    const bool registeredGUICTLModuleComponent =
        registerViewGUICTLModuleComponent<XGUICTLModuleComponent, XComponent> (XClassKey::XGUICTLModuleComponent)
        && registerViewGUICTLModuleComponent<XGUICTLIOModuleComponent, XComponent> (XClassKey::XGUICTLIOModuleComponent)
        && registerViewGUICTLModuleComponent<XGUICTLFeedbackModuleComponent, XComponent> (XClassKey::XGUICTLFeedbackModuleComponent)
        && registerViewGUICTLModuleComponent<XGUICTLIO, XIO> (XClassKey::XGUICTLIO)
        && registerViewGUICTLModuleComponent<XGUICTLLogicIO, XIO> (XClassKey::XGUICTLLogicIO)
        && registerViewGUICTLModuleComponent<XGUICTLNumericIO, XIO> (XClassKey::XGUICTLNumericIO)
        && registerViewGUICTLModuleComponent<XGUICTLByteStreamIO, XIO> (XClassKey::XGUICTLByteStreamIO)
        && registerViewGUICTLModuleComponent<XGUICTLLink, XLink> (XClassKey::XGUICTLLink)
        && registerViewGUICTLModuleComponent<XGUICTLLogicLink, XLink> (XClassKey::XGUICTLLogicLink)
        && registerViewGUICTLModuleComponent<XGUICTLNumericLink, XLink> (XClassKey::XGUICTLNumericLink)
        && registerViewGUICTLModuleComponent<XGUICTLByteStreamLink, XLink> (XClassKey::XGUICTLByteStreamLink);

    // Text ids for XgetUIText. 87 and 89 are also the ids xaddEditItems uses in XGUIComponent, so
    // both menus read the same.
    enum UITextGUICTLModuleComponent { copyText = 87, deleteText = 89, numericText = 133, binaryText = 137, logicText = 331 };
}

// --- block --------------------------------------------------------------------------------------------

XGUICTLModuleComponent::XGUICTLModuleComponent (XComponent* model) : XGUIModuleConnectivityComponent (model)
{
    xbaseMinWidth = 100;
    xbaseMinHeight = 50;
    xminWidth = 100;
    xmaxWidth = 300;
    xminHeight = 50;
    xmaxHeight = 400;
}

// Called after the base class has initialised or re-read the model, so these colours replace
// whatever the base set. The grey bar lasts until the next paint, where xpaintBlock chooses by
// model type.
void XGUICTLModuleComponent::xapplyColours()
{
    xlabelColour = juce::Colours::white;
    xtextColour = juce::Colours::black;
    xcomponentColour = juce::Colour (XBLOCK_BAR);
}

void XGUICTLModuleComponent::XobjectInitialize()
{
    XGUIModuleConnectivityComponent::XobjectInitialize();
    xapplyColours();
}

void XGUICTLModuleComponent::XobtainDataFromModel()
{
    XGUIModuleConnectivityComponent::XobtainDataFromModel();
    xapplyColours();
}

bool XGUICTLModuleComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    const bool accepted = XGUIModuleConnectivityComponent::XsetPropertyValue (propertyId, value);
    if (accepted && (propertyId == 10 || propertyId == 11 || propertyId == 12))
    {
        bool open = false;
        xforEachListener ([this, &open] (XGUIComponentListener& l) {
            // Each canvas gets a fresh answer that is OR-ed into open, so a canvas that leaves it
            // false cannot cancel an earlier yes.
            bool answer = false;
            l.XguiComponentEditorOpenQueryHandler (this, answer);
            open = open || answer;
        });
        // One yes is enough, and the request then goes to every canvas, including those that
        // answered no.
        if (open)
            xforEachListener ([this] (XGUIComponentListener& l) { l.XguiComponentOpenRequestHandler (this); });
    }
    return accepted;
}

bool XGUICTLModuleComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    // A view that is not editable adds no items but still returns true.
    if (! xeditable)
        return true;
    menu.addSeparator();
    // The third argument enables the item: where XisCopyable is false, as in the IO bridge, "Copy"
    // stays in the menu but is greyed out.
    menu.addItem (XEDIT_MENU_COPY, XgetUIText (copyText), XisCopyable(), false);
    menu.addItem (XEDIT_MENU_DELETE, XgetUIText (deleteText), true, false);
    return true;
}

void XGUICTLModuleComponent::XperformPopupAction (int actionId)
{
    // Both edit ids go to the canvases; any other id is passed up the class chain.
    if (actionId == XEDIT_MENU_DELETE || actionId == XEDIT_MENU_COPY)
        xrequestEditAction (actionId);
    else
        XGUIModuleConnectivityComponent::XperformPopupAction (actionId);
}

// Sets the bar colour before the base paint runs. dynamic_cast on a null model yields null, so a
// view whose model is gone falls through to the grey bar. Derived views call this from their own
// paint and then draw on top of it.
void XGUICTLModuleComponent::xpaintBlock (juce::Graphics& g)
{
    if (dynamic_cast<XCTLIOModuleComponent*> (xmodel) != nullptr)
        xcomponentColour = juce::Colour (XIO_BAR);
    else if (dynamic_cast<XCTLFeedbackModuleComponent*> (xmodel) != nullptr)
        xcomponentColour = juce::Colour (XFEEDBACK_BAR);
    else
        xcomponentColour = juce::Colour (XBLOCK_BAR);
    XGUIModuleConnectivityComponent::paint (g);
}

void XGUICTLModuleComponent::paint (juce::Graphics& g)
{
    xpaintBlock (g);
}

// --- IO bridge ------------------------------------------------------------------------------------------

XGUICTLIOModuleComponent::XGUICTLIOModuleComponent (XComponent* model) : XGUICTLModuleComponent (model)
{
    // The base constructor has already set minimums of 100 by 50; these larger ones replace them.
    // The maximums stay at 300 by 400.
    xbaseMinWidth = 120;
    xbaseMinHeight = 100;
    xminWidth = 120;
    xmaxWidth = 300;
    xminHeight = 100;
    xmaxHeight = 400;
}

void XGUICTLIOModuleComponent::XobjectInitialize()
{
    XGUICTLModuleComponent::XobjectInitialize();
}

void XGUICTLIOModuleComponent::XobtainDataFromModel()
{
    XGUICTLModuleComponent::XobtainDataFromModel();
}

// The kind follows from the model's class. A null model fails all three casts and gives the empty
// string, for which paint draws no kind line.
juce::String XGUICTLIOModuleComponent::XgetValueKindText() const
{
    if (dynamic_cast<XCTLLogicIOModuleComponent*> (xmodel) != nullptr)
        return XgetUIText (logicText);
    if (dynamic_cast<XCTLNumericIOModuleComponent*> (xmodel) != nullptr)
        return XgetUIText (numericText);
    if (dynamic_cast<XCTLBinaryIOModuleComponent*> (xmodel) != nullptr)
        return XgetUIText (binaryText);
    return {};
}

juce::String XGUICTLIOModuleComponent::XgetBoundParameterText() const
{
    // Either step may yield null, through another model type or a missing binding; both cases end
    // in an empty string.
    auto* module = dynamic_cast<XCTLModuleComponent*> (xmodel);
    auto* binding = module != nullptr ? module->XgetBinding() : nullptr;
    return binding != nullptr ? binding->XgetDescriptionName() : juce::String();
}

void XGUICTLIOModuleComponent::paint (juce::Graphics& g)
{
    xpaintBlock (g);
    const auto kind = XgetValueKindText();
    if (kind.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (15.0f);
        g.drawFittedText (kind, 0, 20, getWidth(), 15, juce::Justification::centred, 1);
    }
    if (dynamic_cast<XCTLModuleComponent*> (xmodel) != nullptr)
    {
        g.setColour (juce::Colour (0xffd3d3d3u));
        g.setFont (12.0f);
        // The box starts at y 30, inside the kind line's 20 to 35, but the text is centred in it:
        // at the minimum height of 100 its middle lies at y 65.
        g.drawFittedText (XgetBoundParameterText(), 0, 30, getWidth(), getHeight() - 30, juce::Justification::centred, 3);
    }
}

// --- feedback -------------------------------------------------------------------------------------------

XGUICTLFeedbackModuleComponent::XGUICTLFeedbackModuleComponent (XComponent* model) : XGUICTLModuleComponent (model)
{
}

void XGUICTLFeedbackModuleComponent::paint (juce::Graphics& g)
{
    xpaintBlock (g);
    g.setColour (juce::Colour (0xff808080u));
    // Integer division keeps x on a whole pixel: a width of 101 gives 50. The line is 10 thick, so
    // it reaches 5 pixels to either side of x.
    const float x = (float) (getWidth() / 2);
    g.drawLine (x, 20.0f, x, (float) (getHeight() - 3), 10.0f);
}

// --- points ---------------------------------------------------------------------------------------------

XGUICTLIO::XGUICTLIO (XIO* model) : XGUIIO (model, XModelChanges::XFOLLOWED)
{
    setSize (xpointWidth, xpointHeight);
}

// Generates the constructor and XpaintPoint of one typed point view; in, out and both are the rule
// numbers for that type. The model test comes first, so a point without one is filled and the rule
// is not consulted. When the rule draws nothing and returns false, the plain point is painted
// instead.
#define XGUI_CTL_POINT(ClassName, in, out, both)                                                \
    ClassName::ClassName (XIO* model) : XGUICTLIO (model) {}                                    \
    void ClassName::XpaintPoint (juce::Graphics& g)                                             \
    {                                                                                           \
        if (XgetIOModel() == nullptr)                                                           \
            g.fillAll (juce::Colour (XGUIDSPIO::XNO_MODEL_COLOUR));                             \
        else if (! XfillPointRuleShape (g, *this, XGUIDSPIO::XLOCAL_COLOUR, in, out, both))                 \
            XGUIIO::XpaintPoint (g);                                                            \
    }

XGUI_CTL_POINT (XGUICTLLogicIO, 4, 5, 6)
XGUI_CTL_POINT (XGUICTLNumericIO, 13, 14, 15)
XGUI_CTL_POINT (XGUICTLByteStreamIO, 16, 17, 18)

#undef XGUI_CTL_POINT
