/*
 * Gives the fixed front-panel editors their common ground: a look-and-feel with its own colours, a
 * plain background, and a way to take in views in run mode. Each editor creates its own
 * look-and-feel and keeps it in the base class, so that it is still there while a derived class
 * takes its buttons down.
 */
#include "panels/fixed/ui/XProcessorControlPanelEditor.h"
#include "panels/fixed/ui/XFixedPanelView.h"

namespace
{
    const juce::Colour accent (0xff26ba90);
    const juce::Colour marker (0xffe0ec65);

    // Alpha runs from 0 to 255: 191 is about 75 percent, 128 about half and 76 about 30 percent.
    // The cast selects the byte form of withAlpha; the float form would expect 0.0 to 1.0.
    juce::Colour withAlpha (juce::Colour colour, int alpha)
    {
        return colour.withAlpha ((juce::uint8) alpha);
    }
}

XProcessorControlPanelEditor::XProcessorControlPanelEditor (juce::uint64 id)
    : lookAndFeel (XcreateLookAndFeel()), deviceId (id)
{
}

// The derived destructor has finished by now, so the look-and-feel goes after the buttons that
// were deleted there.
XProcessorControlPanelEditor::~XProcessorControlPanelEditor() = default;

std::unique_ptr<juce::LookAndFeel_V4> XProcessorControlPanelEditor::XcreateLookAndFeel()
{
    using Scheme = juce::LookAndFeel_V4::ColourScheme;
    // The scheme takes its nine colours by place, from window background to menu text, so changing
    // their order would give them to other roles.
    const Scheme scheme (juce::Colour (XWINDOW_BACKGROUND), juce::Colour (0xff424242), juce::Colour (0xff606060),
                         juce::Colour (0xffa6a6a6), juce::Colour (0xffffffff), juce::Colour (0xff21ba90),
                         juce::Colour (0xff000000), juce::Colour (0xffffffff), juce::Colour (0xffffffff));
    auto laf = std::make_unique<juce::LookAndFeel_V4> (scheme);

    const juce::Colour white (0xffffffff), black (0xff000000);
    const juce::Colour none = juce::Colours::transparentBlack;
    const std::pair<int, juce::Colour> colours[] = {
        { juce::Label::textColourId, white },
        { juce::Label::textWhenEditingColourId, black },
        { juce::TextEditor::highlightColourId, withAlpha (marker, 191) },
        { juce::TextEditor::highlightedTextColourId, black },
        { juce::TextEditor::outlineColourId, none },
        { juce::TextEditor::focusedOutlineColourId, none },
        { juce::TextEditor::backgroundColourId, white },
        { juce::TextEditor::textColourId, black },
        { juce::TextButton::buttonColourId, accent },
        { juce::ScrollBar::thumbColourId, juce::Colour (0xffd0d8e0) },
        { juce::TextPropertyComponent::outlineColourId, none },
        { juce::TextPropertyComponent::backgroundColourId, white },
        { juce::TextPropertyComponent::textColourId, black },
        { juce::BooleanPropertyComponent::outlineColourId, none },
        { juce::BooleanPropertyComponent::backgroundColourId, white },
        { juce::ToggleButton::tickDisabledColourId, juce::Colour (0xffa9a9a9) },
        { juce::ToggleButton::tickColourId, accent.withMultipliedBrightness (1.3f) },
        { juce::CodeEditorComponent::backgroundColourId, juce::Colour (0xff424241) },
        { juce::CodeEditorComponent::lineNumberTextId, juce::Colour (0xffaaaaaa) },
        { juce::CodeEditorComponent::lineNumberBackgroundId, juce::Colour (XWINDOW_BACKGROUND) },
        { juce::CodeEditorComponent::highlightColourId, withAlpha (marker, 128) },
        { juce::CaretComponent::caretColourId, accent },
        { juce::TreeView::selectedItemBackgroundColourId, marker },
        { juce::PopupMenu::highlightedBackgroundColourId, withAlpha (marker, 191) },
        { juce::PopupMenu::highlightedTextColourId, black },
        { juce::LassoComponent<int>::lassoFillColourId, withAlpha (marker, 76) },
    };
    // Set after construction, because the look-and-feel's constructor fills its colours from the
    // scheme; these replace single ones, and an id not listed keeps the scheme's colour.
    for (const auto& [id, colour] : colours)
        laf->setColour (id, colour);
    return laf;
}

void XProcessorControlPanelEditor::XaddViewObject (XBaseObject* object)
{
    // The two casts are independent: an object may be a front-panel view, a component, both or
    // neither, and null passes through without effect. Run mode is entered before the component is
    // added.
    if (auto* view = dynamic_cast<XFixedPanelView*> (object))
        view->XsetViewMode (1, 0);
    if (auto* component = dynamic_cast<juce::Component*> (object))
    {
        // addChildComponent leaves the visibility as it is, so the component is made visible
        // separately. The editor does not take ownership by adding it.
        component->setVisible (true);
        addChildComponent (component);
        component->setBounds (0, 0, 100, 100);
    }
}

void XProcessorControlPanelEditor::XsetZoomFactor (float)
{
}

void XProcessorControlPanelEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (XWINDOW_BACKGROUND));
}
