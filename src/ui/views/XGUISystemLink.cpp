/*
 * Draws a network cable as a coloured line and keeps a text label beside its start. Refreshing
 * reads the text and colour from the model, routes the cable if needed, then updates the path,
 * which also moves the label. The label is a child of the canvas editor but is owned by the link,
 * so the link must take it off the editor itself. Selection and loop highlighting change the line
 * without touching the stored cable colour, which is what lets it be restored.
 */
#include "ui/views/XGUISystemLink.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "ui/views/XGUICanvas.h"

namespace
{
    const bool registeredGUISystemLink =
        XObjectFactory::XregisterClassWithCreator<XGUISystemLink, XLink> (XClassKey::XGUISystemLink)
        && XObjectFactory::XregisterClassWithCreator<XGUISystemNetworkLink, XLink> (XClassKey::XGUISystemNetworkLink);

    constexpr float kLabelFontHeight = 11.0f;
}

XGUISystemLink::XGUISystemLink (XLink* model) : XGUILink (model)
{
    xsetDefaultCableColour (juce::Colour (XDEFAULT_CABLE_COLOUR));
}

XGUISystemLink::~XGUISystemLink()
{
    // The label may never have been made, or may have no parent; otherwise it is detached before
    // its owning pointer deletes it.
    if (xlabel != nullptr)
        if (auto* parent = xlabel->getParentComponent())
            parent->removeChildComponent (xlabel.get());
}

void XGUISystemLink::xsetDefaultCableColour (juce::Colour colour)
{
    xdefaultCableColour = colour;
    // Also replaces a colour read from the model, until the next XobtainDataFromModel.
    xcableColour = colour;
    xsetLine (colour, xlineThickness);
}

void XGUISystemLink::XrefreshFromModel()
{
    XobtainDataFromModel();
    // Only route kind 0 is routed afresh; other kinds keep their bends. This must precede the path
    // update, which works on the resulting route.
    if (xrouteKind == 0)
        xautoRoute();
    XupdatePathPosition();
    xupdateCableLabel();
}

void XGUISystemLink::XsetSelected (bool selected)
{
    // Compared before the base call, because that call may change xselected and hide the
    // difference.
    const bool changed = selected != xselected;
    XGUILink::XsetSelected (selected);
    if (changed)
        xsetLine (xwhollySelected ? juce::Colour (XSELECTED_COLOUR) : xcableColour, xwhollySelected ? 4.0f : 1.0f);
}

void XGUISystemLink::XobtainDataFromModel()
{
    XGUILink::XobtainDataFromModel();
    auto* cable = dynamic_cast<XSystemLink*> (xmodel);
    // With another kind of model the label text and colour stay as they were.
    if (cable == nullptr)
        return;
    const auto& type = cable->XgetCableType();
    const auto& id = cable->XgetCableID();
    if (type.isNotEmpty() && id.isNotEmpty())
        xlabelText = type + " ID:" + id;
    else if (type.isNotEmpty())
        xlabelText = type;
    else if (id.isNotEmpty())
        xlabelText = "ID:" + id;
    else
        xlabelText = {};

    const auto& name = cable->XgetCableColour();
    xcableColour = name.isNotEmpty() ? juce::Colours::findColourForName (name, juce::Colours::transparentBlack)
                                     : xdefaultCableColour;
    xsetLine (xcableColour, xlineThickness);
}

void XGUISystemLink::XsetLoopHighlight (bool highlight)
{
    xloopHighlight = highlight;
    xsetLine (highlight ? juce::Colour (XLOOP_COLOUR) : xcableColour, highlight ? 4.0f : 1.0f);
}

void XGUISystemLink::XupdatePathPosition()
{
    XGUILink::XupdatePathPosition();
    xupdateCableLabel();
}

void XGUISystemLink::xupdateCableLabel()
{
    auto* canvas = XGUICanvas::XfindCanvas (XgetParent());
    auto* editor = canvas != nullptr ? canvas->XgetEditorComponent() : nullptr;
    if (editor == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XGUISystemLink->xupdateCableLabel : Null container to show label");
        return;
    }
    // An empty text removes the label altogether, so XgetCableLabel returns null afterwards.
    if (xlabelText.isEmpty())
    {
        if (xlabel != nullptr)
        {
            if (xlabel->getParentComponent() == editor)
                editor->removeChildComponent (xlabel.get());
            xlabel.reset();
        }
        return;
    }
    if (xlabel == nullptr)
    {
        xlabel = std::make_unique<juce::Label> (juce::String(), juce::String());
        xlabel->setColour (juce::Label::backgroundColourId, juce::Colour (XLABEL_COLOUR));
        xlabel->setJustificationType (juce::Justification::centredLeft);
        xlabel->setBorderSize (juce::BorderSize<int> (0, 4, 0, 0));
        xlabel->setFont (juce::Font (kLabelFontHeight));
    }
    // An unchanged text keeps its width. A new label starts with empty text, so it always takes
    // the branch below and gets a real width.
    int width = xlabel->getWidth();
    if (xlabel->getText() != xlabelText)
    {
        xlabel->setText (xlabelText, juce::dontSendNotification);
        // "CAT6 ID:12" has 10 characters, giving 5 * 10 + 8 = 58 pixels.
        width = 5 * xlabelText.length() + 8;
    }
    if (xlabel->getParentComponent() != editor)
        editor->addAndMakeVisible (xlabel.get());
    // With the start at x = 100 and width 58, a first bend at 90 puts the label at 100 - 58 - 3 =
    // 39; a bend at 150, or no bend, puts it at 103. A bend straight above or below counts as
    // left.
    int x = xcornerCount > 0 && xcornerX[0] <= xstartX ? xstartX - width - 3 : xstartX + 3;
    // A start at x = 40 would give 40 - 58 - 3 = -21, which becomes 0.
    x = juce::jmax (0, x);
    xlabel->setBounds (x, xstartY, width, XLABEL_HEIGHT);
}

XGUISystemNetworkLink::XGUISystemNetworkLink (XLink* model) : XGUISystemLink (model)
{
    // Runs after the base constructor and so replaces the default colour set there.
    xsetDefaultCableColour (juce::Colour (XDEFAULT_NETWORK_COLOUR));
}
