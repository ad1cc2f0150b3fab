/*
 * Gives the IO modules of a schematic their shared behaviour; the four registered classes differ
 * only in the IO kind they pass to the base. Label changes are first checked here for the network
 * kind, then handed to the compilable base, while the propagate check relays an accepted label to
 * the parent. The two active counts are set from outside and decide how many points the DXF
 * drawing marks and how tall its frame is.
 */
#include "dsp/XDSPIOModuleComponent.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XIO.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"

namespace
{
    using K = XClassKey;
    // The registrations are chained, so one that fails keeps those after it from running.
    const bool registeredDSPIOModuleComponent =
        XObjectFactory::XregisterClass<XDSPAudioIOModuleComponent> (K::XDSPAudioIOModuleComponent)
        && XObjectFactory::XregisterClass<XDSPNetworkIOModuleComponent> (K::XDSPNetworkIOModuleComponent)
        && XObjectFactory::XregisterClass<XDSPLogicIOModuleComponent> (K::XDSPLogicIOModuleComponent)
        && XObjectFactory::XregisterClass<XDSPControlIOModuleComponent> (K::XDSPControlIOModuleComponent);

    using BaseDSPIOModuleComponent = XDSPCompilableComponent;
    constexpr int kDanteEmptyLabelMessageDSPIOModuleComponent = 224;
    constexpr int kDanteDuplicateLabelMessageDSPIOModuleComponent = 225;
}

void XDSPIOModuleComponent::XobjectInitialize()
{
    juce::ignoreUnused (registeredDSPIOModuleComponent);
    xactiveOutputs = 0;
    xactiveInputs = 0;
    BaseDSPIOModuleComponent::XobjectInitialize();
}

void XDSPIOModuleComponent::XobjectClone (XBaseObject* target, bool deep)
{
    BaseDSPIOModuleComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XDSPIOModuleComponent*> (target);
    // The base part has already been copied when a target of another type is detected; only the
    // counts are left out.
    if (other == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, "XDSPIOModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xactiveOutputs = xactiveOutputs;
    other->xactiveInputs = xactiveInputs;
}

bool XDSPIOModuleComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! BaseDSPIOModuleComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // Only a list that is an XPropertyList holds choices to clear; any other kind of list passes
    // through unchanged.
    if (xdspType == 0)
        if (auto* table = dynamic_cast<XPropertyList*> (&list))
        {
            // Merging an empty list leaves the rows without any choice.
            table->XsetChoices (10, {}, {});
            table->XsetChoices (11, {}, {});
        }
    return true;
}

bool XDSPIOModuleComponent::XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                                  const juce::String& text, juce::String& message)
{
    auto* point = dynamic_cast<XIO*> (entryPoint);
    // Only input points that belong to this module are checked; labels arriving through its
    // outputs go straight to the base. A refusal returns before the base is called, so nothing has
    // been propagated by then.
    if (xioKind == 2 && point != nullptr && point->XgetDirection() == XIO::XINPUT && xinputPoints.contains (point))
    {
        if (text.isEmpty())
        {
            message = XgetMessageText (kDanteEmptyLabelMessageDSPIOModuleComponent);
            return false;
        }
        if (point->XgetPointType() == 0)
            for (auto* other : xinputPoints)
            {
                // The point itself is skipped, so setting the label it already has is no
                // duplicate. Points of another type may carry the same label.
                if (other == nullptr || other == point || other->XgetPointType() != 0)
                    continue;
                // The comparison is case-sensitive: "Mic" and "mic" count as two labels.
                if (other->XgetDisplayLabel() == text)
                {
                    message = XgetMessageText (kDanteDuplicateLabelMessageDSPIOModuleComponent) + text;
                    return false;
                }
            }
    }
    return BaseDSPIOModuleComponent::XpropagateConnection (forward, entryPoint, originPoint, text, message);
}

bool XDSPIOModuleComponent::XpropagateCheck (bool, XComponent* entryPoint, XComponent*, const juce::String& text)
{
    auto* point = dynamic_cast<XIO*> (entryPoint);
    // A point that is not on this module has nothing to relay, which is not an error.
    if (point == nullptr || (! xinputPoints.contains (point) && ! xoutputPoints.contains (point)))
        return true;
    if (auto* parent = xgetParentAsComponent())
    {
        // This temporary point only carries direction, type and number to the parent. It dies at
        // the end of the block, so the parent must not keep its address.
        XIO relayed;
        relayed.XsetDirection (point->XgetDirection() == XIO::XOUTPUT ? XIO::XINPUT : XIO::XOUTPUT);
        relayed.XsetPointType (xioKind);
        relayed.XsetNumber (point->XgetNumber());
        parent->XpropagateLabel (true, &relayed, &relayed, 0, text);
    }
    return true;
}

void XDSPIOModuleComponent::XsetActiveOutputCount (int count)
{
    // Stored before the message goes out, so that whoever reacts to it reads the new count.
    xactiveOutputs = count;
    XsendChangeMessage();
}

void XDSPIOModuleComponent::XsetActiveInputCount (int count)
{
    xactiveInputs = count;
    XsendChangeMessage();
}

bool XDSPIOModuleComponent::XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                      int& handleCounter)
{
    // An output module takes its signals in through input points, hence the crossed names. The
    // smaller of count and array size guards against a count larger than the points present.
    // Marking has to come before the base call, which does the drawing.
    for (int i = 0; i < juce::jmin (xactiveOutputs, xinputPoints.size()); ++i)
        if (auto* point = xinputPoints.getUnchecked (i))
            point->XsetDXFMarkColour();
    for (int i = 0; i < juce::jmin (xactiveInputs, xoutputPoints.size()); ++i)
        if (auto* point = xoutputPoints.getUnchecked (i))
            point->XsetDXFMarkColour();
    if (! BaseDSPIOModuleComponent::XsaveDXF (out, origin, size, handleCounter))
        return false;

    const int count = juce::jmax (xactiveOutputs, xactiveInputs);
    if (count <= 0)
        return true;
    // Beside the column of the active points: inputs on the left of an
    // output module, outputs on the right of an input module.
    const bool leftColumn = xactiveOutputs >= xactiveInputs;
    // The column lies 2 units outside the module's edge. Equal counts choose the left side.
    const int columnX = origin.x + xx + (leftColumn ? -2 : xwidth + 2);
    // The vertical position is subtracted because y grows upwards in DXF. With origin.y 0, xy 100
    // and 8 active points, top is -132, the frame height 79 and the frame's lower edge -211.
    const int top = origin.y - xy - 32;
    const int frameHeight = count * 10 - 1;
    return XDXFWriter::XwriteDXFMText (out, handleCounter, "Active Physical IO", 100, 10, 6.0f, leftColumn ? 6 : 4,
                                       XDXFWriter::kNoColour, leftColumn ? columnX - 102 : columnX + 2, top)
        && XDXFWriter::XwriteDXFLWPolyline (out, handleCounter, columnX - (leftColumn ? 0 : 17), top - frameHeight, 17,
                                            frameHeight, 0, XACTIVE_POINT_COLOUR & 0xFFFFFF);
}
