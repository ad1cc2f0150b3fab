/*
 * Adapts the module view to three kinds of model and registers each view class with the object
 * factory under its own key. The feedback and IO views let xpaintModule draw the common picture
 * and then draw over it, while the card view sets its colour first and lets the common picture use
 * it. Model data reaches the IO view's fields and the card's caption through XobtainDataFromModel,
 * so these show the state of the last refresh. The card's colour is instead read from the model at
 * each paint.
 */
#include "ui/views/XGUIDSPModuleVariants.h"
#include "core/object/XObjectFactory.h"
#include "dsp/XDSPIOModuleComponent.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "text/XLocalisedText.h"

namespace
{
    // Runs while the program's static objects are initialised. The && chain stops at the first
    // registration that returns false, so those after it are then not attempted.
    const bool registeredGUIDSPModuleVariants =
        XObjectFactory::XregisterClassWithCreator<XGUIDSPFeedbackModuleComponent, XComponent> (
            XClassKey::XGUIDSPFeedbackModuleComponent)
        && XObjectFactory::XregisterClassWithCreator<XGUIDSPIOModuleComponent, XComponent> (
            XClassKey::XGUIDSPIOModuleComponent)
        && XObjectFactory::XregisterClassWithCreator<XGUIDSPPhysicalIOCardComponent, XComponent> (
            XClassKey::XGUIDSPPhysicalIOCardComponent);

    enum UITextGUIDSPModuleVariants { noPhysicalIO = 240, activePhysicalIO = 441 };
    // Ids for XgetDeviceMessageText, a separate lookup from the UI texts above. None of them is 0,
    // which lets 0 stand for "no tooltip" in xsetCaptionAndTooltip.
    enum DeviceMessage { triggerTip = 179, audioTip = 180, danteTip = 181, logicTip = 182 };

    using Kind = XDSPModuleTraits::XModuleKind;

    void paintFeedbackLine (juce::Graphics& g, int width, int height)
    {
        g.setColour (juce::Colour (XGUIDSPFeedbackModuleComponent::XFEEDBACK_LINE));
        // The halving is done in integers, which keeps the line on a whole pixel: a width of 101
        // gives x = 50, and the 10 pixel line then covers 45 to 55.
        const float x = (float) (width / 2);
        g.drawLine (x, 20.0f, x, (float) (height - 3), 10.0f);
    }
}

// --- feedback module ----------------------------------------------------------------------------------

XGUIDSPFeedbackModuleComponent::XGUIDSPFeedbackModuleComponent (XComponent* model) : XGUIDSPModuleComponent (model)
{
}

void XGUIDSPFeedbackModuleComponent::paint (juce::Graphics& g)
{
    xpaintModule (g);
    paintFeedbackLine (g, getWidth(), getHeight());
}

// --- IO module ----------------------------------------------------------------------------------------

XGUIDSPIOModuleComponent::XGUIDSPIOModuleComponent (XComponent* model) : XGUIDSPModuleComponent (model)
{
}

void XGUIDSPIOModuleComponent::XobjectInitialize()
{
    // Set ahead of the base initialisation, so that a refresh from the model during it would
    // replace these defaults and not be overwritten by them.
    xmode = 4;
    xsourceFlag = 99;
    XGUIDSPModuleComponent::XobjectInitialize();
}

void XGUIDSPIOModuleComponent::XobtainDataFromModel()
{
    // With a model of another class the counts, flag and mode keep their previous values, and the
    // base refresh still runs.
    if (auto* module = dynamic_cast<XDSPIOModuleComponent*> (xmodel))
    {
        XsetHighlightedInputs (module->XgetActiveInputCount());
        XsetHighlightedOutputs (module->XgetActiveOutputCount());
        xsourceFlag = module->XgetSignalSourceFlag();
        xmode = module->XgetIOKind();
    }
    XGUIDSPModuleComponent::XobtainDataFromModel();
}

void XGUIDSPIOModuleComponent::paint (juce::Graphics& g)
{
    xpaintModule (g);
    if (xdspType != 0 || xmoving)
        return;
    // Uses the counts stored by the last XobtainDataFromModel, so a change in the model shows here
    // only after a refresh.
    const bool active = xhighlightedInputs > 0 || xhighlightedOutputs > 0;
    g.setColour (juce::Colour (active ? XACTIVE_TEXT : XINACTIVE_TEXT));
    g.setFont (11.0f);
    g.drawFittedText (XgetUIText (active ? activePhysicalIO : noPhysicalIO), 3, 20, getWidth() - 6, 15,
                      juce::Justification::centred, 1);
}

// --- physical IO card ---------------------------------------------------------------------------------

XGUIDSPPhysicalIOCardComponent::XGUIDSPPhysicalIOCardComponent (XComponent* model) : XGUIDSPModuleComponent (model)
{
    // Gives the card its caption before the first refresh; XobtainDataFromModel repeats it later.
    // Does nothing when the model is not a physical IO card.
    xsetCaptionAndTooltip();
    xcaption.setJustificationType (juce::Justification::centred);
    xcaption.setColour (juce::Label::textColourId, juce::Colours::white);
    // Lets presses on the caption reach the card view beneath, so the card can still be selected
    // and dragged by its name.
    xcaption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (xcaption);
}

XGUIDSPPhysicalIOCardComponent::~XGUIDSPPhysicalIOCardComponent()
{
    removeChildComponent (&xcaption);
}

bool XGUIDSPPhysicalIOCardComponent::XisOddVariant (int objectId)
{
    switch (objectId)
    {
        // A fixed list and not a parity test: 65517 and 65519 lie within the range but are not in
        // it.
        case 65507: case 65509: case 65511: case 65513: case 65515:
        case 65521: case 65523: case 65525: case 65527:
            return true;
        default:
            return false;
    }
}

void XGUIDSPPhysicalIOCardComponent::xsetCaptionAndTooltip()
{
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (xmodel);
    if (card == nullptr)
        return;
    const int slot = card->XgetCardSlot();
    juce::String text;
    float height = 50.0f;
    // A name override wins over the slot. Slot 31 with an override shows the override at height
    // 30, and slot 3 without one shows "S3" at height 50. The longest fixed names use height 20.
    if (card->XgetNameOverride().isNotEmpty())
    {
        text = card->XgetNameOverride();
        height = 30.0f;
    }
    else
    {
        switch (slot)
        {
            case 31: text = "Dante"; height = 30.0f; break;
            case 32: text = "Action Trigger"; height = 30.0f; break;
            case 33: text = "Network Logic"; height = 20.0f; break;
            case 34: text = "Network Voltage"; height = 20.0f; break;
            default: text = "S" + juce::String (slot); break;
        }
    }
    xcaption.setText (text, juce::dontSendNotification);
    xcaption.setFont (juce::Font (height));

    int tip = 0;
    // The trigger card is recognised by its class before the kind is looked at, so its kind has no
    // say in the tooltip.
    if (dynamic_cast<XDSPTriggerActionIOCardComponent*> (card) != nullptr)
        tip = triggerTip;
    else
        switch (card->XgetModuleKind())
        {
            case Kind::XAUDIO_CARD: tip = audioTip; break;
            case Kind::XNETWORK_CARD: tip = danteTip; break;
            case Kind::XLOGIC_CARD: case Kind::XCONTROL_CARD: case Kind::XRELAY_OUTPUT_CARD:
            case Kind::XNETWORK_LOGIC_CARD: case Kind::XNETWORK_CONTROL_CARD: tip = logicTip; break;
            default: break;
        }
    // A kind without a text of its own, such as XSERIAL_CARD, leaves the tooltip untouched.
    if (tip != 0)
        setTooltip (XgetDeviceMessageText (tip));
}

void XGUIDSPPhysicalIOCardComponent::XobjectInitialize()
{
    XGUIDSPModuleComponent::XobjectInitialize();
    // Set last, so that nothing in the base initialisation can overwrite it.
    xownColour = true;
}

void XGUIDSPPhysicalIOCardComponent::XobtainDataFromModel()
{
    XGUIDSPModuleComponent::XobtainDataFromModel();
    xsetCaptionAndTooltip();
}

juce::Colour XGUIDSPPhysicalIOCardComponent::XgetCardColour() const
{
    auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (xmodel);
    if (card == nullptr)
        return juce::Colour (dynamic_cast<XCompilableComponent*> (xmodel) != nullptr ? 0xffc0c0ffu : 0xff6060ffu);
    const bool odd = XisOddVariant (card->XgetObjectID());
    // Tested before the kind, so an audio card in slot 32 gets this colour and not one of the
    // audio colours.
    if (card->XgetCardSlot() == 32)
        return juce::Colour (0xffc0c0ffu);
    switch (card->XgetModuleKind())
    {
        case Kind::XAUDIO_CARD:
            // Each branch of the inner switch returns, its default included, so control cannot
            // fall into the logic card's case below.
            switch (card->XgetCardAudioKind())
            {
                case 0: return juce::Colour (odd ? 0xff60a060u : 0xff8273ffu);
                case 1: return juce::Colour (0xff808080u);
                case 2: return juce::Colour (0xffc0c0c0u);
                default: return juce::Colour (0xff60a060u);
            }
        case Kind::XLOGIC_CARD:
        case Kind::XCONTROL_CARD: return juce::Colour (odd ? 0xffe0a050u : 0xffd06a3eu);
        case Kind::XRELAY_OUTPUT_CARD: return juce::Colour (0xffd06a3eu);
        case Kind::XSERIAL_CARD: return juce::Colour (0xffe4cd05u);
        default: return juce::Colour (0xffc0c0ffu);
    }
}

void XGUIDSPPhysicalIOCardComponent::paint (juce::Graphics& g)
{
    // Must come before xpaintModule, or this paint would still use the colour of the previous one.
    xcomponentColour = XgetCardColour();
    xpaintModule (g);
}

void XGUIDSPPhysicalIOCardComponent::resized()
{
    XGUIDSPModuleComponent::resized();
    auto* card = xmodel != nullptr ? xmodel : nullptr;
    const bool odd = card != nullptr && XisOddVariant (card->XgetObjectID());
    // Both variants are 30 pixels narrower than the card and differ in the side left free. At
    // width 100 the caption is 70 wide: from x = 5 it leaves 25 at the right, from x = 25 it
    // leaves 5.
    xcaption.setBounds (odd ? 5 : 25, 20, getWidth() - 30, getHeight() - 25);
}
