/*
 * Turns channel counts and a definition into the input and output point arrays of a component, and
 * carries those counts through initialising, cloning, loading, saving and property edits. The
 * counts either repeat groups of the definition or, when xuserDefined is set, give the number of
 * points per type. A rebuild moves two cursors, one per array, through xplacePoint and then has
 * xtrimPoints cut off whatever lies behind them. Property edits and the module count setters
 * rebuild at once, while XloadXMLAttribute and the user count setters only store numbers here,
 * which take effect with the next rebuild.
 */
#include "model/XModuleConnectivityComponent.h"
#include "core/util/XUtility.h"
#include "definitions/XConnectivityObjectDefinition.h"
#include "model/XIO.h"
#include "model/XModelXml.h"
#include "records/XPropertyList.h"

namespace
{
    void logErrorModuleConnectivityComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // Guards the indexes into the user count arrays: 0 to 20 pass, -1 and 21 do not.
    bool isPointType (int pointType)
    {
        return juce::isPositiveAndBelow (pointType, XModuleConnectivityComponent::XNUM_POINT_TYPES);
    }

    // Appends the type in decimal: "U_IN_" and 17 give U_IN_17. Loading and saving both build
    // their names here, so they agree.
    juce::String userKey (const char* prefix, int pointType)
    {
        return juce::String (prefix) + juce::String (pointType);
    }

    // Points one repetition of a group adds to the input array (inputs and
    // in-out points) and to the output array.
    struct GroupSize
    {
        juce::int64 inputs = 0, outputs = 0;
    };

    // Applies the same group and type tests as the rebuild, so that the load check counts what the
    // rebuild would place. A group the definition does not have counts as zero.
    GroupSize groupSize (const XConnectivityObjectDefinition& definition, int group)
    {
        GroupSize size;
        if (! definition.XhasIOGroup (group))
            return size;
        for (int t = 0; t < XModuleConnectivityComponent::XNUM_POINT_TYPES; ++t)
        {
            if (! definition.XhasIOType (t))
                continue;
            // In-out points count as inputs because xplacePoint puts everything except XOUTPUT
            // into the input array.
            size.inputs += definition.XgetIOCount (group, t, XIO::XINPUT) + definition.XgetIOCount (group, t, XIO::XINOUT);
            size.outputs += definition.XgetIOCount (group, t, XIO::XOUTPUT);
        }
        return size;
    }

    // Adds the points a count of a file attribute asks for; false (and the
    // log line naming the attribute) once an array would pass the limit.
    struct LoadBudget
    {
        juce::int64 inputs = 0, outputs = 0;

        // The sums carry over from one call to the next, so the limit applies to the total of all
        // counts and not to each attribute alone. A count of zero or less builds nothing and
        // passes without a check.
        bool add (const juce::String& attribute, int count, juce::int64 inputsEach, juce::int64 outputsEach)
        {
            if (count <= 0)
                return true;
            // Widened before multiplying: XreadInt can return the largest int, and twice that no
            // longer fits in an int.
            inputs += (juce::int64) count * inputsEach;
            outputs += (juce::int64) count * outputsEach;
            if (inputs <= XModuleConnectivityComponent::XMAX_LOADED_POINTS
                && outputs <= XModuleConnectivityComponent::XMAX_LOADED_POINTS)
                return true;
            logErrorModuleConnectivityComponent ("XModuleConnectivityComponent::XreadXMLAttributes: " + attribute + "=" + juce::String (count)
                      + " asks for more than " + juce::String (XModuleConnectivityComponent::XMAX_LOADED_POINTS)
                      + " points, load refused");
            return false;
        }
    };
}

// --- XBaseObject ----------------------------------------------------------------------------

void XModuleConnectivityComponent::XobjectInitialize()
{
    std::fill (std::begin (xuserInputCounts), std::end (xuserInputCounts), 0);
    std::fill (std::begin (xuserOutputCounts), std::end (xuserOutputCounts), 0);
    // Off before the base initialisation runs, so a block with user counts has to switch them on
    // after this point.
    xuserDefined = false;
    XConnectivityComponent::XobjectInitialize();
    xmoduleInputs = xmoduleOutputs = 0;
    if (auto* definition = XgetConnectivityDefinition())
    {
        const auto inputs = definition->XgetAllowedInputCounts();
        const auto outputs = definition->XgetAllowedOutputCounts();
        // The first allowed count is the default; a definition that lists none gives 0, which
        // means no repetition of the group.
        xmoduleInputs = inputs.isEmpty() ? 0 : inputs.getFirst();
        xmoduleOutputs = outputs.isEmpty() ? 0 : outputs.getFirst();
    }
}

void XModuleConnectivityComponent::XobjectClone (XBaseObject* target, bool deep)
{
    if (auto* other = dynamic_cast<XModuleConnectivityComponent*> (target))
    {
        // The counts must reach the target before the base clone below, since that rebuilds the
        // target's points from them.
        other->xmoduleInputs = xmoduleInputs;
        other->xmoduleOutputs = xmoduleOutputs;
        other->xuserDefined = xuserDefined;
        // Without user counts the target keeps its own array contents, which its rebuild does not
        // read while xuserDefined is false.
        if (xuserDefined)
            for (int t : XUSER_POINT_TYPES)
            {
                other->xuserInputCounts[t] = xuserInputCounts[t];
                other->xuserOutputCounts[t] = xuserOutputCounts[t];
            }
    }
    else
    {
        logErrorModuleConnectivityComponent ("XModuleConnectivityComponent::XobjectClone: Invalid object type!");
    }
    XConnectivityComponent::XobjectClone (target, deep);
}

bool XModuleConnectivityComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XConnectivityComponent::XloadXMLAttribute (element))
        return false;

    // Everything is read into locals first, so a refused load leaves the counts of this class as
    // they were. A missing attribute reads as 0, matching the writer, which leaves zeros out.
    const int inputs = XModelXml::XreadInt (element, "NUM_IN", 0);
    const int outputs = XModelXml::XreadInt (element, "NUM_OUT", 0);
    int userInputs[XNUM_POINT_TYPES] {};
    int userOutputs[XNUM_POINT_TYPES] {};
    // Relies on xuserDefined being set before the load; the flag itself is not read from the
    // element here.
    if (xuserDefined)
        for (int t : XUSER_POINT_TYPES)
        {
            userInputs[t] = XModelXml::XreadInt (element, userKey ("U_IN_", t).toRawUTF8(), 0);
            userOutputs[t] = XModelXml::XreadInt (element, userKey ("U_OUT_", t).toRawUTF8(), 0);
        }

    // The counts decide how many points the rebuild makes: refuse a file that
    // asks for more than any component can hold before anything is built.
    LoadBudget budget;
    // NUM_IN and NUM_OUT are not budgeted in this branch, because the rebuild of a user-defined
    // block does not use them.
    if (xuserDefined)
    {
        for (int t : XUSER_POINT_TYPES)
            if (! budget.add (userKey ("U_IN_", t), userInputs[t], 1, 0) || ! budget.add (userKey ("U_OUT_", t), userOutputs[t], 0, 1))
                return false;
    }
    else if (auto* definition = XgetConnectivityDefinition())
    {
        const auto fixed0 = groupSize (*definition, 0);
        const auto fixed3 = groupSize (*definition, 3);
        const auto each1 = groupSize (*definition, 1);
        const auto each2 = groupSize (*definition, 2);
        // The groups built once are entered first, so the repeated ones only get what is left.
        // With 4 fixed inputs and 2 inputs per repetition of group 1, NUM_IN=510 gives 4 + 1020 =
        // 1024 and passes, while 511 gives 1026 and is refused.
        budget.inputs = fixed0.inputs + fixed3.inputs;
        budget.outputs = fixed0.outputs + fixed3.outputs;
        if (! budget.add ("NUM_IN", inputs, each1.inputs, each1.outputs) || ! budget.add ("NUM_OUT", outputs, each2.inputs, each2.outputs))
            return false;
    }

    xmoduleInputs = inputs;
    xmoduleOutputs = outputs;
    if (xuserDefined)
        for (int t : XUSER_POINT_TYPES)
        {
            xuserInputCounts[t] = userInputs[t];
            xuserOutputCounts[t] = userOutputs[t];
        }
    return true;
}

bool XModuleConnectivityComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XConnectivityComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    if (xmoduleInputs != 0 && ! XModelXml::XwriteAttribute (out, "NUM_IN", xmoduleInputs))
        return false;
    if (xmoduleOutputs != 0 && ! XModelXml::XwriteAttribute (out, "NUM_OUT", xmoduleOutputs))
        return false;
    if (xuserDefined)
        for (int t : XUSER_POINT_TYPES)
        {
            // The string made by userKey lives until the end of the full expression, so the raw
            // pointer stays valid during the write.
            if (xuserInputCounts[t] > 0 && ! XModelXml::XwriteAttribute (out, userKey ("U_IN_", t).toRawUTF8(), xuserInputCounts[t]))
                return false;
            if (xuserOutputCounts[t] > 0 && ! XModelXml::XwriteAttribute (out, userKey ("U_OUT_", t).toRawUTF8(), xuserOutputCounts[t]))
                return false;
        }
    return true;
}

bool XModuleConnectivityComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XConnectivityComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // The points of a user-defined block do not depend on rows 10 and 11, so the rows are left
    // out; true still reports success.
    if (xuserDefined)
        return true;
    if (auto* definition = XgetConnectivityDefinition())
        if (auto* table = dynamic_cast<XPropertyList*> (&list))
        {
            table->XsetChoices (10, definition->XgetInputCountTexts(), definition->XgetAllowedInputCounts());
            table->XsetChoices (11, definition->XgetOutputCountTexts(), definition->XgetAllowedOutputCounts());
        }
    const bool readOnly = ! flagA || ! flagB || xnonEditable;
    list.XaddProperty (10, readOnly, xmoduleInputs);
    list.XaddProperty (11, readOnly, xmoduleOutputs);
    return true;
}

bool XModuleConnectivityComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base class gets the first chance, so a row it accepts does not reach the code below and
    // causes no rebuild here.
    if (XConnectivityComponent::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != 10 && propertyId != 11)
        return false;
    (propertyId == 10 ? xmoduleInputs : xmoduleOutputs) = (int) value;
    // The count is already stored and stays stored even when the rebuild fails for want of a
    // definition.
    XreConstructIOPointsFromDefinition();
    XmarkModified (true);
    return true;
}

// --- counts ------------------------------------------------------------------------------------

void XModuleConnectivityComponent::XsetNumberOfInputs (int count)
{
    // Not checked against the allowed counts. Zero or a negative number makes the rebuild skip
    // group 1, and its former points go.
    xmoduleInputs = count;
    XreConstructIOPointsFromDefinition();
}

void XModuleConnectivityComponent::XsetNumberOfOutputs (int count)
{
    xmoduleOutputs = count;
    XreConstructIOPointsFromDefinition();
}

int XModuleConnectivityComponent::XgetUserInputCount (int pointType) const
{
    return isPointType (pointType) ? xuserInputCounts[pointType] : 0;
}

int XModuleConnectivityComponent::XgetUserOutputCount (int pointType) const
{
    return isPointType (pointType) ? xuserOutputCounts[pointType] : 0;
}

// Only the types in XUSER_POINT_TYPES are built, saved and cloned: a count set for type 2 is kept
// in the array but makes no points.
void XModuleConnectivityComponent::XsetUserInputCount (int pointType, int count)
{
    if (isPointType (pointType))
        xuserInputCounts[pointType] = count;
}

void XModuleConnectivityComponent::XsetUserOutputCount (int pointType, int count)
{
    if (isPointType (pointType))
        xuserOutputCounts[pointType] = count;
}

XConnectivityObjectDefinition* XModuleConnectivityComponent::XgetConnectivityDefinition() const
{
    // Null both when no definition is set and when it is of another class, so callers need a
    // single test.
    return dynamic_cast<XConnectivityObjectDefinition*> (xdefinition);
}

// --- point rebuild ----------------------------------------------------------------------------

void XModuleConnectivityComponent::xplacePoint (int pointType, int direction, const juce::String& defaultLabel, int group,
                                                int groupIndex, int& inputCursor, int& outputCursor)
{
    // In-out points share the input array and its cursor with the inputs.
    auto& points = direction == XIO::XOUTPUT ? xoutputPoints : xinputPoints;
    int& cursor = direction == XIO::XOUTPUT ? outputCursor : inputCursor;

    auto* existing = cursor < points.size() ? points.getUnchecked (cursor) : nullptr;
    if (existing != nullptr && existing->XgetPointType() == pointType && existing->XgetDirection() == direction)
    {
        // The label can change although the point stays: going from one repetition to two turns
        // "In" into "In 1".
        existing->XsetDefaultLabel (defaultLabel);
        ++cursor;
        return;
    }
    if (existing != nullptr)
    {
        // Links are released while the point still exists. The slot is then set to null so that
        // the array holds no deleted point if making the new one fails.
        existing->XdisconnectAll();
        delete existing;
        points.set (cursor, nullptr);
    }

    auto* object = XBaseObject::XcreateObject (XPOINT_CLASS_BASE_ID + pointType, this);
    auto* point = dynamic_cast<XIO*> (object);
    if (point == nullptr)
    {
        delete object;   // an id of another kind of class: never stored as a point
        // The cursor stays put, so the next point placed takes this slot; if none follows,
        // xtrimPoints drops it.
        return;
    }
    point->XsetPointType (pointType);
    point->XsetDirection (direction);
    point->XsetDefaultLabel (defaultLabel);
    point->XsetNumber (cursor);
    point->XsetGroupType (group);
    point->XsetGroupIndex (groupIndex);
    // The cursor is at most the array size, since it advances only past a filled slot; at the
    // size, set appends.
    points.set (cursor, point);
    ++cursor;
}

void XModuleConnectivityComponent::xtrimPoints (juce::Array<XIO*>& points, int from)
{
    // Runs from the end so that removing an entry does not shift those still to be visited.
    // Entries can be null after a failed placement and are then just removed.
    for (int k = points.size(); --k >= from;)
    {
        if (auto* point = points.getUnchecked (k))
        {
            point->XdisconnectAll();
            delete point;
        }
        points.remove (k);
    }
}

bool XModuleConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    auto* definition = XgetConnectivityDefinition();
    // Leaves before touching the points, so the old ones and their links survive. A user-defined
    // block needs a definition here too.
    if (definition == nullptr)
    {
        logErrorModuleConnectivityComponent ("XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: no defintion found!");
        return false;
    }

    int i = 0, o = 0;
    if (! xuserDefined)
    {
        for (int g = 0; g < 4; ++g)
        {
            // Groups 0 and 3 come once. With one input in group 0, two in group 1 and
            // xmoduleInputs 3, the input array gets 1 + 3 * 2 = 7 points.
            const int repeats = g == 1 ? xmoduleInputs : g == 2 ? xmoduleOutputs : 1;
            if (repeats >= 1 && definition->XhasIOGroup (g))
                for (int r = 0; r < repeats; ++r)
                    for (int t = 0; t < XNUM_POINT_TYPES; ++t)
                    {
                        if (! definition->XhasIOType (t))
                            continue;
                        for (int d : { (int) XIO::XINPUT, (int) XIO::XINOUT, (int) XIO::XOUTPUT })
                            for (int k = 0; k < definition->XgetIOCount (g, t, d); ++k)
                            {
                                auto label = definition->XgetIOName (g, t, d, k);
                                // Numbered from 1, and only when there is more than one
                                // repetition, so a single channel keeps the plain name.
                                if (repeats >= 2)
                                    label << " " << juce::String (r + 1);
                                xplacePoint (t, d, label, g, r, i, o);
                            }
                    }
            if (g == 0)
            {
                // Right after group 0 the cursors equal its point counts, which is where the
                // points of the later groups begin in each array.
                xinputOffset = i;
                xoutputOffset = o;
                xoffsetsDone = true;
            }
        }
    }
    else
    {
        // User-defined points have no label from the definition and all belong to group 0, index
        // 0.
        for (int t : XUSER_POINT_TYPES)
        {
            for (int k = 0; k < xuserInputCounts[t]; ++k)
                xplacePoint (t, XIO::XINPUT, {}, 0, 0, i, o);
            for (int k = 0; k < xuserOutputCounts[t]; ++k)
                xplacePoint (t, XIO::XOUTPUT, {}, 0, 0, i, o);
        }
    }

    // The cursors now equal the number of points placed. If seven inputs were there and five are
    // wanted, positions 6 and 5 are deleted, in that order.
    xtrimPoints (xinputPoints, i);
    xtrimPoints (xoutputPoints, o);
    xnumInputs = i;
    xnumOutputs = o;
    xnumberNetworkAudioPoints();
    return true;
}
