/*
 * Edits the schematic of a DSP device and decides which modules may be placed in it. Drops create
 * an object from its definition, and adding a module first runs the acceptance checks, which
 * either refuse it or let it in marked as invalid. The model and processor names given through
 * XsetDeviceInfo drive those checks, so they must be set before modules are placed. A model with a
 * fixed architecture blocks both adding modules and deleting. Changes of sampling rate or card
 * slot are checked against the owning device before the base class stores them.
 */
#include "ui/editors/XSchematicEditor.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XDSPModuleDefinition.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XDorvanDeviceDefinition.h"
#include "definitions/XSystemComponentDefinition.h"
#include "devices/XDorvanDSPDevice.h"
#include "devices/XHalvorinDSPDevice.h"
#include "dsp/XDSPModuleComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XCardConnectivityComponent.h"
#include "project/XProjectContainer.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XDragAndDropData.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    // Message texts of the placement notices.
    constexpr int kModuleType = 122;
    constexpr int kNotSupportedByModel = 123;
    // Ends both notices about an unsupported module, which is placed all the same.
    constexpr int kStillPlaced = 124;
    constexpr int kReachedMaximum = 164;
    constexpr int kForThisDesign = 165;
    constexpr int kNotSupportedAtRate = 373;
    constexpr int kFixedArchitecture = 381;

    const bool registeredSchematicEditor = XregisterEditorClass<XSchematicEditor, XBaseContainer> (XClassKey::XSchematicEditor);

    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }
}

XSchematicEditor::XSchematicEditor (XBaseContainer* schematic) : XDocumentEditor (schematic)
{
    juce::ignoreUnused (registeredSchematicEditor);
    xsetLibraryFlag (true);
    XsetLibraryMode (2);    // the library offers the DSP modules
}

juce::String XSchematicEditor::XgetSamplingRateText (int index)
{
    // Indexes 0 to 2 have a text; any other is shown as its number, so 5 reads as 5.
    if (index >= 0 && index < 3)
        return XSchematicContainer::XsamplingRateTexts[index];
    return juce::String (index);
}

void XSchematicEditor::XsetDeviceInfo (const juce::String& modelName, const juce::String& processorName)
{
    // Stored before the test below, which looks the device up by this name.
    xmodelName = modelName;
    xprocessorName = processorName;
    if (XisFixedArchitectureDevice())
    {
        // Replaces the module library chosen in the constructor, as a fixed design accepts no new
        // modules.
        XsetLibraryMode (0);
        XupdateObjectPropertyPanel (xeditable);
    }
}

bool XSchematicEditor::XisFixedArchitectureDevice() const
{
    auto* manager = XDefinitionLibraryManager::getInstance();
    // A missing manager, an unknown model name or a definition of another type all count as not
    // fixed. The lookup is repeated on each call, so the answer follows the current model name.
    auto* definition = manager != nullptr ? dynamic_cast<XDorvanDeviceDefinition*> (manager->XgetDefinition (xmodelName)) : nullptr;
    return definition != nullptr && definition->XisFixedArchitecture();
}

// --- drops ---------------------------------------------------------------------------------------------

bool XSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return xisDragOfKinds (details, { XDRAG_SYSTEM_COMPONENT, XDRAG_DSP_MODULE, XDRAG_LINK });
}

void XSchematicEditor::itemDropped (const SourceDetails& details)
{
    // The hover test looks only at the kind of drag, so permission to edit is checked here.
    if (! XcanEdit())
        return;
    juce::String name;
    auto* object = xcreateDragged<XDSPModuleDefinition> (details, XDRAG_DSP_MODULE, name);
    // Tries the drag as a system component only when it did not yield a DSP module; name is filled
    // in for the placement that follows.
    if (object == nullptr)
        object = xcreateDragged<XSystemComponentDefinition> (details, XDRAG_SYSTEM_COMPONENT, name);
    if (object != nullptr)
        xdropObject (object, name, details.localPosition);
}

// --- placement -----------------------------------------------------------------------------------------

bool XSchematicEditor::xacceptModule (XComponent& component, XSchematicContainer& schematic)
{
    if (XisFixedArchitectureDevice())
    {
        XshowInformationBox (XgetMessageText (kFixedArchitecture));
        return false;
    }
    auto* module = dynamic_cast<XDSPModuleComponent*> (&component);
    if (module == nullptr)
        return true;
    // Rebuilds the connection points before the definition is examined, so this happens even for a
    // module that has none.
    module->XreConstructIOPointsFromDefinition();
    auto* definition = module->XgetDSPModuleDefinition();
    // Without a definition there are no limits to check, and the module is accepted.
    if (definition == nullptr)
        return true;

    const auto name = quoted (definition->XgetName());
    const auto head = XgetMessageText (kModuleType) + name;
    // The sampling rate is tested only when the processor is supported, so at most one of these
    // two notices appears. Either way the checks below still run and can refuse the module.
    if (! definition->XisProcessorSupported (xprocessorName))
    {
        XshowInformationBox (head + XgetMessageText (kNotSupportedByModel) + quoted (xprocessorName)
                             + XgetMessageText (kStillPlaced));
        module->XsetValid (false);
    }
    else if (! definition->XisSamplingRateSupported (schematic.XgetSamplingRateIndex()))
    {
        XshowInformationBox (head + XgetMessageText (kNotSupportedAtRate)
                             + XgetSamplingRateText (schematic.XgetSamplingRateIndex()) + XgetMessageText (kStillPlaced));
        module->XsetValid (false);
    }

    if (definition->XisLimitedObject())
    {
        // The limit is worked out from the per-core figure for this DSP type and the number of
        // cores in the design.
        const int limit = definition->XgetInstanceLimit (definition->XgetPerCoreLimit (schematic.XgetDSPType()),
                                                         schematic.XgetCoreCount());
        int present = 0;
        for (auto* child : schematic.XgetChildren())
            if (child != nullptr && child != &component && child->XgetObjectID() == component.XgetObjectID())
                ++present;
        // With a limit of 2, one module already present lets a second in, while two present refuse
        // a third.
        if (present >= limit)
        {
            XshowInformationBox (head + XgetMessageText (kReachedMaximum) + juce::String (limit)
                                 + XgetMessageText (kForThisDesign));
            return false;
        }
    }

    const auto& excluded = definition->XgetExclusiveModuleIDs();
    // Looks up the ids of the modules already placed in the new module's own exclusion list; the
    // first match ends the search with a refusal.
    if (! excluded.isEmpty())
        for (auto* child : schematic.XgetChildren())
            if (auto* other = dynamic_cast<XDSPModuleComponent*> (child); other != nullptr && other != module)
                if (auto* otherDefinition = other->XgetDSPModuleDefinition();
                    otherDefinition != nullptr && excluded.contains (otherDefinition->XgetID()))
                {
                    XshowInformationBox (head + " cannot co-exists with module type " + quoted (otherDefinition->XgetName()));
                    return false;
                }
    return true;
}

bool XSchematicEditor::XdropOrPasteComponentToContainer (XComponent* component)
{
    auto* sizable = dynamic_cast<XSizableComponent*> (component);
    if (sizable == nullptr || xcontainer == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XSchematicEditor::XdropOrPasteComponentToContainer: Null object or container");
        return false;
    }
    auto* schematic = dynamic_cast<XSchematicContainer*> (xcontainer);
    // Only DSP modules going into a schematic pass through the checks; other sizable components
    // are placed directly.
    if (schematic != nullptr && dynamic_cast<XDSPModuleComponent*> (component) != nullptr && ! xacceptModule (*component, *schematic))
        return false;

    xplaceInsideAndAdd (*sizable);

    // Follows the placement, so the preset names are filled with the new component already in the
    // schematic. Only schematics owned directly by one of these two device types need it.
    if (schematic != nullptr && xproject != nullptr)
    {
        auto* owner = schematic->XgetParent();
        if (dynamic_cast<XDorvanDSPDevice*> (owner) != nullptr || dynamic_cast<XHalvorinDSPDevice*> (owner) != nullptr)
            xproject->XfillDevicePresetNames();
    }
    return true;
}

void XSchematicEditor::XdeleteSelection()
{
    // The notice appears only when something is selected; an empty selection goes to the base
    // class.
    if (XisFixedArchitectureDevice() && ! xselectedComponents.isEmpty())
    {
        XshowInformationBox (XgetMessageText (kFixedArchitecture));
        return;
    }
    XDocumentEditor::XdeleteSelection();
}

// --- property rows ---------------------------------------------------------------------------------------

bool XSchematicEditor::XsetPropertyValue (int propertyId, const juce::var& value)
{
    auto* schematic = dynamic_cast<XSchematicContainer*> (xcontainer);
    // Stays null when the schematic's parent carries no cards, which skips the card checks below.
    auto* owner = schematic != nullptr ? dynamic_cast<XCardConnectivityComponent*> (schematic->XgetParent()) : nullptr;

    if (propertyId == XSAMPLING_RATE_ROW && schematic != nullptr)
    {
        // The row's choices count from 1 and the rates from 0, so choice 1 is rate index 0.
        const int index = (int) value - 1;
        if (schematic->XgetDSPType() == 1 && owner != nullptr)
        {
            juce::String message;
            // The cards are asked before the rate is stored, so cancelling leaves both the rate
            // and the card mode as they were. Confirming switches the card mode first.
            if (! owner->XcheckCardsForSampleRate (index, message))
            {
                if (! XshowQuestionYesCancelBox (message))
                    return false;
                owner->XsetCardMode (index);
            }
        }
        if (! XDocumentEditor::XsetPropertyValue (propertyId, value))
            return false;
        juce::String failing;
        // Comes after the new rate is stored, so that the modules are compared with the new
        // setting. Failing modules only cause a warning; the change stands and true is returned.
        if (! schematic->XcheckModulesAgainstDevice (xprocessorName, failing))
            XshowWarningOkCancelBox (failing);
        return true;
    }

    if (propertyId >= XFIRST_CARD_SLOT_ROW && propertyId <= XLAST_CARD_SLOT_ROW && owner != nullptr)
    {
        juce::String message;
        // The distance from the first slot row is the slot index: the third slot row gives 2. A
        // refused card returns before anything is stored, and an accepted one is stored by the
        // base class below.
        if (! owner->XcheckSlotCardChoice (propertyId - XFIRST_CARD_SLOT_ROW, value.toString(), message))
        {
            XshowWarningOkCancelBox (message);
            return false;
        }
    }
    return XDocumentEditor::XsetPropertyValue (propertyId, value);
}
