/*
 * Turns a template page, whose items are drawn once for one channel, into a grid that fits a
 * module's channel and band counts. A request is first compared with the counts and names kept
 * from the last one. If they differ, the earlier copies go, the template items left on the page
 * are expanded in turn, and the new values are kept for the next comparison. The flag set on each
 * copy tells it from a template item, so removal rests on it. The page's module list is replaced
 * before the first item is expanded, because expanding an item reads it from there.
 */
#include "panels/pages/XExpandableControlPanelContainer.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "definitions/XParameterDefinition.h"
#include "model/XCompilableComponent.h"
#include "model/XNamedComponent.h"
#include "panels/XControlBaseComponent.h"
#include "panels/controls/XControlGraphComponent.h"
#include "panels/drawing/XDrawingLabelComponent.h"
#include "panels/pages/XControlPanelKinds.h"
#include "records/XDSPBernowParameterID.h"

namespace
{
    // Exists for the side effect of its initialiser, which registers the class with the factory
    // during static initialisation; the constructor names it so that it does not count as unused.
    const bool registeredExpandableControlPanelContainer = XObjectFactory::XregisterClass<XExpandableControlPanelContainer> (
        XClassKey::XExpandableControlPanelContainer);

    // A channel ID with this value is exempt from the online-disable test for single controls,
    // however few outputs are active.
    constexpr int kAllChannels = 255;

    // An absent list reads as a list of no entries.
    const juce::StringArray& orEmpty (const juce::StringArray* names)
    {
        // A static list lets the function return a reference that outlives the call; Counts and
        // the comparison hold on to it.
        static const juce::StringArray none;
        return names != nullptr ? *names : none;
    }

    // The module a control item works on, and what the item takes from it.
    struct ModuleOfItem
    {
        // Stays null when no module matches. The other fields then keep their zeros and the empty
        // name, and are written to the control like that.
        XCompilableComponent* module = nullptr;
        int deviceComponentID = 0;
        int moduleNumber = 0;
        int dspType = 0;
        juce::String name;
    };

    // With exactly one module in the list the control gets it, whatever module name the control
    // carries. With several, the first one whose definition name equals the control's first module
    // name wins, and a control without a name matches none. An empty list also takes the second
    // branch and finds nothing.
    ModuleOfItem moduleOf (XControlBaseComponent& control, const juce::Array<XCompilableComponent*>& modules)
    {
        ModuleOfItem found;
        if (modules.size() == 1)
        {
            found.module = modules.getFirst();
        }
        else
        {
            const auto wanted = control.XgetFirstModuleName();
            for (auto* module : modules)
                if (module != nullptr && wanted.isNotEmpty() && module->XgetDefinitionName() == wanted)
                {
                    found.module = module;
                    break;
                }
        }
        if (found.module == nullptr)
            return found;
        // Keeps the low 16 bits of the owner's device ID: 0x00030005 becomes 5.
        found.deviceComponentID = found.module->XgetOwnerDeviceID() & 0xFFFF;
        found.moduleNumber = found.module->XgetComponentID();
        found.dspType = found.module->XgetDSPType();
        // The name is filled in for a single module alone; among several modules it stays empty
        // even when one was matched.
        if (modules.size() == 1)
            if (auto* named = dynamic_cast<XNamedComponent*> (found.module))
                found.name = named->XgetName();
        return found;
    }
}

// Meant for the length of one expansion call: the name lists are references to the caller's arrays
// or to the shared empty one, so an instance must not be stored.
struct XExpandableControlPanelContainer::Counts
{
    int inputs, outputs, bands, offset, activeInputs, activeOutputs;
    const juce::StringArray& inputNames;
    const juce::StringArray& outputNames;
};

XExpandableControlPanelContainer::XExpandableControlPanelContainer() : XControlPanelContainer (XControlPanelKinds::expandable)
{
    juce::ignoreUnused (registeredExpandableControlPanelContainer);
}

bool XExpandableControlPanelContainer::XloadContainerXMLFromResource (const juce::String& resourceName)
{
    return xloadFromResource (resourceName);
}

bool XExpandableControlPanelContainer::XexpandMultiChannelControlElements (int inputCount, int outputCount, int bandCount,
                                                                          int channelOffset, const juce::StringArray* inputNames,
                                                                          const juce::StringArray* outputNames, int activeInputs,
                                                                          int activeOutputs,
                                                                          const juce::Array<XCompilableComponent*>& modules)
{
    xmodules = modules;
    if (xisSameExpansion (inputCount, outputCount, bandCount, inputNames, outputNames))
        return true;

    xremoveExpandedCopies();
    const Counts counts { inputCount, outputCount, bandCount, channelOffset, activeInputs, activeOutputs,
                          orEmpty (inputNames), orEmpty (outputNames) };
    // The children are taken into a local list because xexpandItem adds copies to the page.
    // Looping over that list expands each template item once and leaves the new copies alone.
    const auto templateItems = XgetChildren();
    for (auto* item : templateItems)
        if (dynamic_cast<XExpandableComponent*> (item) != nullptr)
            xexpandItem (item, counts);

    // Kept after the expansion for xisSameExpansion. The name lists are copied here, since counts
    // holds mere references to the caller's arrays.
    xlastInputs = inputCount;
    xlastOutputs = outputCount;
    xlastBands = bandCount;
    xlastInputNames = counts.inputNames;
    xlastOutputNames = counts.outputNames;

    // The page shrinks or grows to its children's extent plus a margin of 10 to the right and
    // below: an extent of 300 by 200 gives 310 by 210.
    int right = 0, bottom = 0;
    XgetChildrenExtent (right, bottom);
    XsetContainerSize (right + 10, bottom + 10);
    return true;
}

// A null name list equals an empty one here. The kept counts start at -1, so the first call with
// counts of 0 or more is taken as a change and expands.
bool XExpandableControlPanelContainer::xisSameExpansion (int inputCount, int outputCount, int bandCount,
                                                         const juce::StringArray* inputNames,
                                                         const juce::StringArray* outputNames) const
{
    return inputCount == xlastInputs && outputCount == xlastOutputs && bandCount == xlastBands
           && orEmpty (inputNames) == xlastInputNames && orEmpty (outputNames) == xlastOutputNames;
}

void XExpandableControlPanelContainer::xremoveExpandedCopies()
{
    // A local list again, as children leave the page during the loop.
    const auto children = XgetChildren();
    for (auto* child : children)
        if (auto* expandable = dynamic_cast<XExpandableComponent*> (child))
            if (expandable->XisExpandedCopy())
                XremoveChild (child);
    XnormaliseDisplayOrder();
}

// The template item itself serves as cell (0, 0) and the other cells are clones of it. What is set
// on the item before the grid loop therefore reaches the clones too.
void XExpandableControlPanelContainer::xexpandItem (XBaseObject* item, const Counts& counts)
{
    auto* expandable = dynamic_cast<XExpandableComponent*> (item);
    auto* control = dynamic_cast<XControlBaseComponent*> (item);
    const int a = counts.inputs, b = counts.outputs, c = counts.bands, d = counts.offset;
    const int n = counts.activeInputs, m = counts.activeOutputs;

    ModuleOfItem module;
    if (control != nullptr)
    {
        module = moduleOf (*control, xmodules);
        control->XsetDSPType (module.dspType);
    }

    // Read once before the loop, which moves the item. A step is the item's size plus its offset:
    // a width of 60 with an offset of 5 puts neighbouring cells 65 apart.
    const int X = expandable->XgetX(), Y = expandable->XgetY();
    const int W = expandable->XgetComponentWidth(), H = expandable->XgetComponentHeight();
    const int stepX = W + expandable->XgetXOffset(), stepY = H + expandable->XgetYOffset();
    const bool perInput = expandable->XisPerInput() && a > 0;
    // Inputs alone are enough here, because the input count stands in for a missing output count
    // when the columns are worked out.
    const bool perOutput = expandable->XisPerOutput() && (a > 0 || b > 0);
    const bool perBand = expandable->XisPerFrequency() && c > 0;
    const bool perCard = expandable->XisPerCard();
    const bool auxMode = control != nullptr && control->XisUseAux() && (a > 0 || b > 0 || c > 0);

    // The maximum that follows a count, set on the template item so that every copy inherits it.
    auto setDynamicMaximum = [&] (int count)
    {
        if (control == nullptr)
            return;
        // Maximums count from zero: 8 channels with an offset of 0 give 7, with an offset of 1
        // give 8. The parameter definition's own maximum caps the result, so a definition ending
        // at 6 gives 6.
        int maximum = count - 1 + expandable->XgetMaximumOffset();
        if (auto* definition = control->XgetDefinitionCache())
            maximum = juce::jmin (maximum, definition->XgetMax());
        control->XsetMax (maximum);
    };
    // One count at most sets the maximum, tried in the order inputs, outputs, bands. A flag whose
    // count is 0 falls through to the next.
    if (expandable->XisInputMaximum() && a > 0)
    {
        setDynamicMaximum (a);
        if (expandable->XisInputLabel())
            expandable->XsetDynamicDisplayNames (counts.inputNames);
    }
    else if (expandable->XisOutputMaximum() && b > 0)
    {
        setDynamicMaximum (b);
        if (expandable->XisOutputLabel())
            expandable->XsetDynamicDisplayNames (counts.outputNames);
    }
    else if (expandable->XisFrequencyMaximum() && c > 0)
    {
        setDynamicMaximum (c);
    }

    // Inputs run over the rows, outputs or bands over the columns. An item repeated per input and
    // per band, with 2 inputs and 8 bands, gets 2 rows of 8; where both outputs and bands are
    // asked for, outputs take the columns.
    int rows = 1, columns = 1;
    bool vertical = false;
    if (perInput)
    {
        rows = a;
        columns = perOutput ? b : perBand ? c : 1;
        vertical = expandable->XisVertical();
    }
    else if (perOutput)
    {
        columns = b != 0 ? b : a;
        // With a single row the running index is k, not r. Negating the flag sends k down the page
        // for a vertical item, the way r runs for a vertical per-input item.
        vertical = ! expandable->XisVertical();
    }
    else if (perBand)
    {
        columns = c;
        vertical = ! expandable->XisVertical();
    }
    else
    {
        vertical = expandable->XisVertical() != perCard;
    }
    // A per-card item has one cell yet counts as multiplied, so it still gets its channel numbers
    // from the grid code.
    const bool multiplied = perInput || perOutput || perBand || perCard;
    // A control of several parameters cannot take a channel per cell: every
    // cell works on the item itself, which stays single.
    const bool singleOnly = control != nullptr && control->XgetNumParameterIDs() > 1;

    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
        {
            XBaseObject* cell = item;
            if ((r != 0 || k != 0) && ! singleOnly)
            {
                cell = XBaseObject::XcreateObject (item->XgetObjectID(), item->XgetParent());
                auto* copy = dynamic_cast<XExpandableComponent*> (cell);
                if (copy == nullptr)
                {
                    // The object has not joined the page yet, so it is deleted here. This cell is
                    // skipped and the loop goes on with the next.
                    delete cell;
                    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XExpandableControlPanelContainer->XexpandMultiChannelControlElements: "
                                                               "Error creating object, skipping this object");
                    continue;
                }
                // The clone comes first and the values that must differ from the template follow,
                // so that copied ones do not replace them. The copy flag is what
                // xremoveExpandedCopies looks for on the next change of counts.
                item->XobjectClone (cell, true);
                copy->XsetDisplayOrder (-1);
                copy->XsetComponentID (0);
                copy->XsetExpandedCopy (true);
            }
            auto* cellItem = dynamic_cast<XExpandableComponent*> (cell);
            auto* cellControl = dynamic_cast<XControlBaseComponent*> (cell);

            if (auto* label = dynamic_cast<XDrawingLabelComponent*> (cell))
                label->XexpandDynamicLabelText (columns, r, k, counts.inputNames, counts.outputNames);
            else if (auto* graph = dynamic_cast<XControlGraphComponent*> (cell))
                graph->XsetBandCount ((juce::uint8) c);

            if (cellControl != nullptr)
            {
                cellControl->XsetModuleNumber (module.moduleNumber);
                cellControl->XsetDeviceComponentID (module.deviceComponentID);
                cellControl->XsetCorvindaleModuleName (module.name);
            }

            if (! multiplied)
            {
                // A control that is not multiplied keeps its own channel, and is disabled when
                // that channel lies past the active outputs. With b = 8 and m = 4, channel 5 is
                // disabled and channel 3 is not; with b equal to m neither is.
                if (cellControl != nullptr && cellControl->XgetBindingKind() == XControlBaseComponent::XKIND_OWN_DSP && m > 0)
                    if (auto* own = dynamic_cast<XDSPBernowParameterID*> (cellControl->XgetFirstParameterID()))
                        if (own->XgetDSPType() == 0)
                        {
                            const int channel = own->XgetChannelID();
                            cellControl->XsetOnlineDisable (b != m && channel != kAllChannels && channel >= m);
                        }
            }
            else
            {
                // Rows are held against the active inputs and columns against the active outputs:
                // a = 4 and n = 2 disable rows 2 and 3. An active count of 0 or -1 switches its
                // half of the test off.
                if (cellControl != nullptr && (module.module == nullptr || module.dspType == 0))
                    cellControl->XsetOnlineDisable ((n > 0 && a != n && r >= n) || (m > 0 && b != m && k >= m));

                if (singleOnly)
                {
                    XUtility::XwriteLog (XUtility::XLOG_ERROR, "XExpandableControlPanelContainer->XexpandMultiChannelControlElements: "
                                                               "Cannot expand object with more than 1 DSP parameters");
                    continue;
                }

                // With steps of 65 by 25, cell (1, 2) lands at X + 130, Y + 25 when vertical, and
                // at X + 65, Y + 50 otherwise.
                if (vertical)
                    cellItem->XsetPosition (X + k * stepX, Y + r * stepY);
                else
                    cellItem->XsetPosition (X + r * stepX, Y + k * stepY);

                if (cellControl != nullptr)
                {
                    const int K = columns;
                    if (! auxMode)
                    {
                        // Cells are numbered row by row from the offset: with 8 columns and d = 0,
                        // cell (1, 3) gets 11. The channel ID wraps at 256, so 260 becomes 4,
                        // while the instance keeps the full number.
                        cellControl->XsetDSPParameterChannelID ((r * K + k + d) % 256);
                        cellControl->XsetCorvindaleInstance (r * K + k + d);
                    }
                    else if (perInput || (perOutput && perBand) || ! (perOutput || perBand))
                    {
                        // Per input, per output and band, or only per card: row r, column k.
                        cellControl->XsetDSPParameterChannelID (r);
                        // Aux mode keeps row and column apart instead of folding them into one
                        // number, and leaves the offset d out: cell (1, 3) gets channel 1 and aux
                        // 3.
                        cellControl->XsetDSPParameterAuxID (k);
                        cellControl->XsetCorvindaleInstance (r);
                    }
                    else if (perOutput)
                    {
                        // Here the channel and instance keep the values they had; the column goes
                        // to the aux number alone.
                        cellControl->XsetDSPParameterAuxID (k);
                    }
                    else
                    {
                        cellControl->XsetDSPParameterAuxID (k);
                        cellControl->XsetCorvindaleInstance (k);
                    }
                    // Comes after the channel, aux and instance numbers are set, so that the keys
                    // are built from the new ones.
                    cellControl->XrebuildParameterKeySet();
                }

                // The template item is a child already; adding it again would list it twice.
                if (cell != item)
                    XaddChild (cell);
            }

            if (cellControl != nullptr)
                cellControl->XswitchToOfflineModule (module.module);
        }
}
