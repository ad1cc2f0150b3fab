// The preset page (kind 14): the buttons of the front panel's file actions
// and, below them, the speaker name the processor holds for each output,
// read-only. The names are text boxes bound to the outputs' writable name
// entries; they carry no fixed-panel address, so channel links leave them
// alone, and they are not subscribed by the page.
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlTextBoxComponents.h"
#include "panels/fixed/data/XControlDSPData.h"
#include "panels/fixed/data/XDSPControlEntry.h"
#include "panels/fixed/data/XParameterCtlChName.h"
#include "panels/fixed/ui/XFixedPanelView.h"
#include "panels/fixed/ui/XProcessorControlPanelOstra.h"
#include "records/XDSPBernowParameterID.h"

namespace
{
    constexpr int OUTPUTSProcessorControlPanelOstraPreset = 1;
    constexpr int SPEAKER_CH_NAMEProcessorControlPanelOstraPreset = 16;
    constexpr juce::uint32 BUTTON_COLOUR = 0xff708090;
    constexpr int TEXT_BYTESProcessorControlPanelOstraPreset = 4;         // TEXT_VT: a block of bytes
    constexpr int HEX_AS_TEXTProcessorControlPanelOstraPreset = 3;        // HEX_CONV: shown and entered as text
    constexpr int LEFT_CENTRED = juce::Justification::centredLeft;   // flags 33

    const char* const TRANSPARENT = "TransparentBlack";
    const char* const WHITE = "White";
}

// The field owns the button, while the content component only holds it as a child. Calling this
// again for the same field destroys the earlier button, which JUCE then takes out of its parent.
void XProcessorControlPanelOstra::xsetFileButton (std::unique_ptr<juce::TextButton>& field, const juce::String& text,
                                                  juce::Rectangle<int> bounds)
{
    field = std::make_unique<juce::TextButton> (text);
    field->setColour (juce::TextButton::buttonColourId, juce::Colour (BUTTON_COLOUR));
    field->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    field->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    field->setBounds (bounds);
    field->addListener (this);
    // Needed because JUCE components start invisible and addChildComponent, unlike
    // addAndMakeVisible, leaves that as it is.
    field->setVisible (true);
    getViewedComponent()->addChildComponent (field.get());
}

// The buttons and the heading appear even without device data; only the rows of names depend on
// it.
void XProcessorControlPanelOstra::xbuildPresetPage()
{
    xsetFileButton (importSpeakerButton, "Import Speaker Parameters", { 50, 50, 180, 30 });
    xsetFileButton (importPresetButton, "Import Preset", { 50, 90, 180, 30 });
    xsetFileButton (savePresetButton, "Save Preset", { 50, 130, 180, 30 });

    XaddLabel ("Speaker parameter information: ", { 50, 190, 200, 20 }, TRANSPARENT, TRANSPARENT, WHITE);

    // Stands in for the end of the rows when there is no data, which gives a content height of
    // 220.
    int bottom = 190;
    if (data != nullptr)
    {
        const int outputs = data->XgetOutputNumber();
        // Stays null when the output set is absent or its group is of another type; each row then
        // shows its caption without a name.
        XParameterCtlChName* names = nullptr;
        if (auto* set = data->XgetParameterSet (OUTPUTSProcessorControlPanelOstraPreset))
            names = dynamic_cast<XParameterCtlChName*> (set->XfindParameterGroup (SPEAKER_CH_NAMEProcessorControlPanelOstraPreset, 0));

        for (int c = 0; c < outputs; ++c)
        {
            const int y = 230 + 30 * c;
            XaddLabel ("Ch " + juce::String (c + 1) + ":", { 70, y, 50, 20 }, TRANSPARENT, TRANSPARENT, WHITE);

            auto* entry = names != nullptr ? names->XgetEntry ((juce::uint8) c) : nullptr;
            if (entry == nullptr)
                continue;

            // Held by the base pointer until the cast has succeeded, so an object of the wrong
            // type is freed when the loop moves on.
            std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XCTL_TEXT_BOX, nullptr));
            auto* box = dynamic_cast<XControlCTLTextBoxComponent*> (made.get());
            if (box == nullptr)
                continue;
            // The page takes over the model here; box still points to the same object, since
            // moving the unique_ptr does not move what it owns. The model therefore stays in
            // modelObjects even if no usable view comes of it below.
            modelObjects.push_back (std::move (made));

            std::unique_ptr<XDSPParameterID> parameterId (entry->XcreateParameterIDForDevice ((juce::int64) deviceId));
            box->XaddDSPParameterID (parameterId);
            box->XupdateDSPParameterCache();
            box->XswitchToOnlineDevice ((juce::int64) deviceId, nullptr);

            // The text box stands to the right of the caption, on the same y. Bounds, colours and
            // text settings go into the model before its view is created and initialised from it.
            box->XsetBounds (130, y, 300, 20);
            box->XsetPropertyValue (XCOMP_COLOR, TRANSPARENT);
            box->XsetPropertyValue (XBORDER_COLOR, TRANSPARENT);
            box->XsetPropertyValue (XTEXT_COLOR, WHITE);
            box->XsetPropertyValue (XNON_CONTROLLABLE, true);
            box->XsetHexConversion (HEX_AS_TEXTProcessorControlPanelOstraPreset);
            box->XsetValueKind (TEXT_BYTESProcessorControlPanelOstraPreset);

            std::unique_ptr<XBaseObject> view (box->XcreateViewObject (nullptr));
            auto* component = dynamic_cast<juce::Component*> (view.get());
            auto* textView = dynamic_cast<XFixedPanelTextView*> (view.get());
            // The view has to be both a JUCE component and a text view. Otherwise it is freed here
            // and the row keeps only its caption.
            if (component == nullptr || textView == nullptr)
                continue;
            // This interface is optional: a view without it skips these two calls and is still
            // shown.
            if (auto* panelView = dynamic_cast<XFixedPanelView*> (view.get()))
            {
                panelView->XinitializeFromModel();
                panelView->XsetViewMode (1, 0);
            }
            textView->XsetTextJustification (LEFT_CENTRED);
            component->setVisible (true);
            getViewedComponent()->addChildComponent (component);
            // view and component point to the same object under two types. Ownership is given up
            // here and taken again as a juce::Component on the next line, so that exactly one
            // pointer deletes it; the content component does not own its children.
            view.release();
            views.push_back (std::unique_ptr<juce::Component> (component));
        }
        // The y just below the last row: 8 outputs give 230 + 240 = 470, and with the margin of 30
        // a content height of 500.
        bottom = 230 + 30 * outputs;
    }

    getViewedComponent()->setSize (600, bottom + 30);
}
