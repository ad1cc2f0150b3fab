/*
 * Implements what the card kinds share, leaving names, labels and buffer ids to their virtual
 * methods. Slot, points per card and type order, loaded from attributes or set by calls, are the
 * state from which channel offsets and device-wide point numbers are worked out. For label edits,
 * XpropagateConnection decides whether a text is acceptable, and XpropagateCheck converts the
 * card's point into a numbered one for the parent. The linked components are borrowed pointers
 * that may be null and must be set before a channel refresh can reach them.
 */
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "core/util/XUtility.h"
#include "model/XCompilableComponent.h"
#include "model/XIO.h"
#include "model/XModelXml.h"
#include "text/XLocalisedText.h"

namespace
{
    using BaseDSPPhysicalIOCardComponent = XDSPModuleComponent;

    constexpr int kDanteEmptyLabelMessageDSPPhysicalIOCardComponent = 224;
    constexpr int kDanteDuplicateLabelMessageDSPPhysicalIOCardComponent = 225;

    void logErrorDSPPhysicalIOCardComponent (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }
}

bool XDSPPhysicalIOCardComponent::XisInputHalfID (int definitionId)
{
    switch (definitionId)
    {
        // An explicit list, not a test for odd numbers: 65505, the relay card, is odd but is an
        // output card, and 65517 and 65519 are absent as well. A new input card has to be added
        // here to get its flag and label.
        case 65507: case 65509: case 65511: case 65513: case 65515:
        case 65521: case 65523: case 65525: case 65527:
            return true;
        default:
            return false;
    }
}

XDSPPhysicalIOCardComponent::XDSPPhysicalIOCardComponent() = default;

void XDSPPhysicalIOCardComponent::XobjectInitialize()
{
    BaseDSPPhysicalIOCardComponent::XobjectInitialize();
    xinputCard = XisInputHalfID (xobjectID);
    // xlabelFor is pure virtual in this class, so the label is set here, on the finished object,
    // and not in the constructor. It needs the input flag from the line above.
    xcardLabel = xlabelFor (xinputCard);
}

void XDSPPhysicalIOCardComponent::XobjectClone (XBaseObject* target, bool deep)
{
    BaseDSPPhysicalIOCardComponent::XobjectClone (target, deep);
    auto* other = dynamic_cast<XDSPPhysicalIOCardComponent*> (target);
    // By now the base part has been copied; a target of another class keeps that and gets none of
    // the card fields.
    if (other == nullptr)
    {
        logErrorDSPPhysicalIOCardComponent ("XDSPPhysicalIOCardComponent::XobjectClone: Invalid object type!");
        return;
    }
    other->xcardPointType = xcardPointType;
    other->xslot = xslot;
    other->xbufferBase = xbufferBase;
    other->xtypeOrder = xtypeOrder;
    other->xpointsPerCard = xpointsPerCard;
    other->xcardLabel = xcardLabel;
    other->xnameOverride = xnameOverride;
    other->xinputCard = xinputCard;
    other->XsetLinkedComponents (nullptr, nullptr, nullptr);
}

bool XDSPPhysicalIOCardComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! BaseDSPPhysicalIOCardComponent::XloadXMLAttribute (element))
        return false;
    // Missing attributes give 0 or an empty text. The values are only stored; no points are
    // rebuilt and the module is not renamed here.
    xslot = XModelXml::XreadInt (element, "Slot", 0);
    xpointsPerCard = XModelXml::XreadInt (element, "PointsPerCard", 0);
    xnameOverride = XModelXml::XreadText (element, "NameOverride", {});
    xtypeOrder = XModelXml::XreadInt (element, "TypeOrder", 0);
    return true;
}

bool XDSPPhysicalIOCardComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return BaseDSPPhysicalIOCardComponent::XwriteXMLAttributes (out, optionValue, optionFlag) && XModelXml::XwriteAttribute (out, "Slot", xslot)
        && XModelXml::XwriteAttribute (out, "PointsPerCard", xpointsPerCard)
        && XModelXml::XwriteEscapedAttribute (out, "NameOverride", xnameOverride)
        && XModelXml::XwriteAttribute (out, "TypeOrder", xtypeOrder);
}

bool XDSPPhysicalIOCardComponent::XpropagateConnection (bool forward, XComponent* entryPoint, XComponent* originPoint,
                                                        const juce::String& text, juce::String& message)
{
    auto* point = dynamic_cast<XIO*> (entryPoint);
    // The extra rules cover only an input point that is in this card's own list; anything else
    // goes straight to the base.
    if (xcardPointType == 2 && point != nullptr && point->XgetDirection() == XIO::XINPUT && xinputPoints.contains (point))
    {
        if (text.isEmpty())
        {
            message = XgetMessageText (kDanteEmptyLabelMessageDSPPhysicalIOCardComponent);
            return false;
        }
        // Only system-audio inputs take part; the card's own points are
        // physical audio points, so every non-empty text passes here.
        for (auto* other : xinputPoints)
        {
            if (other == nullptr || other == point || other->XgetPointType() != 4)
                continue;
            // The comparison is case-sensitive, so "Mic" and "mic" count as different labels.
            if (other->XgetDisplayLabel() == text)
            {
                message = XgetMessageText (kDanteDuplicateLabelMessageDSPPhysicalIOCardComponent) + text;
                return false;
            }
        }
    }
    return BaseDSPPhysicalIOCardComponent::XpropagateConnection (forward, entryPoint, originPoint, text, message);
}

bool XDSPPhysicalIOCardComponent::XpropagateCheck (bool forward, XComponent* entryPoint, XComponent*,
                                                   const juce::String& text)
{
    juce::ignoreUnused (forward);
    auto* point = dynamic_cast<XIO*> (entryPoint);
    if (point == nullptr)
        return true;
    // Each direction other than output is looked up among the inputs; a point not found there is
    // not relayed.
    const auto& points = point->XgetDirection() == XIO::XOUTPUT ? xoutputPoints : xinputPoints;
    const int position = points.indexOf (point);
    if (position < 0)
        return true;
    // Counts the earlier points of the same direction and type, skipping null entries, so points
    // of other types in the list do not shift the number.
    int before = 0;
    for (int i = 0; i < position; ++i)
        if (auto* other = points.getUnchecked (i))
            if (other->XgetDirection() == point->XgetDirection() && other->XgetPointType() == point->XgetPointType())
                ++before;

    auto* parent = xgetParentAsComponent();
    if (parent == nullptr)
        return true;
    XIO relayed;
    relayed.XsetDirection (point->XgetDirection() == XIO::XOUTPUT ? XIO::XINPUT : XIO::XOUTPUT);
    relayed.XsetPointType (xcardPointType);
    // The third matching point has before = 2; with 8 points per card and type order 1 it becomes
    // number 2 + 8 * 1 = 10.
    relayed.XsetNumber (before + xpointsPerCard * xtypeOrder);
    parent->XpropagateLabel (true, &relayed, &relayed, 0, text);
    return true;
}

int XDSPPhysicalIOCardComponent::XgetCardSlotOffset()
{
    return xchannelOffset();
}

juce::uint16 XDSPPhysicalIOCardComponent::XgetCardPointIOBuffer (int pointIndex) const
{
    // Goes through the virtual method, so callers of the trait get the buffer rule of the actual
    // kind.
    return XgetIOBufferForPhysicalPoint (pointIndex);
}

void XDSPPhysicalIOCardComponent::XsetCardSlot (int slot, int pointsPerCard)
{
    xslot = slot;
    // An unchanged count skips the rebuild and leaves the existing points in place. The new count
    // is stored before the rebuild starts.
    if (pointsPerCard != xpointsPerCard)
    {
        xpointsPerCard = pointsPerCard;
        XsetNumberOfInputs (pointsPerCard);
    }
    // Comes last because several kinds build the name from the slot: slot 3 gives "GPIO Card S3".
    XsetName (xmoduleName());
}

void XDSPPhysicalIOCardComponent::XsetPointsPerCard (int pointsPerCard)
{
    xpointsPerCard = pointsPerCard;
    // The input count must be set before the rebuild. Unlike XsetCardSlot, this rebuilds even when
    // the count is the same, and the message goes out once the new points exist.
    xmoduleInputs = pointsPerCard;
    XreConstructIOPointsFromDefinition();
    XsendChangeMessage();
}

juce::uint16 XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int) const
{
    logErrorDSPPhysicalIOCardComponent ("XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Not handled by child. Error!");
    return 0xFFFF;
}

void XDSPPhysicalIOCardComponent::XsetLinkedComponents (XCompilableComponent* hardware, XCompilableComponent* system,
                                                        XCompilableComponent* cpu)
{
    // Nothing here notices when a component is destroyed, so the caller has to replace or clear
    // these pointers first.
    xhardware = hardware;
    xsystem = system;
    xcpu = cpu;
}

void XDSPPhysicalIOCardComponent::XsetInputPointLabel (int index, const juce::String& text)
{
    if (auto* point = XgetInputPoint (index))
    {
        // Sets the label directly, without calling the label check or the relay to the parent
        // here.
        point->XsetLabel (text);
        XsendChangeMessage();
    }
}

void XDSPPhysicalIOCardComponent::XsetOutputPointLabel (int index, const juce::String& text)
{
    if (auto* point = XgetOutputPoint (index))
    {
        point->XsetLabel (text);
        XsendChangeMessage();
    }
}

void XDSPPhysicalIOCardComponent::xresetChannels (XCompilableComponent* component) const
{
    if (component == nullptr)
        return;
    // Slot 3 with 8 points per card and 8 inputs resets channels 16 to 23. The start uses
    // xchannelOffset, not the virtual XgetCardSlotOffset, so a kind's own slot offset has no
    // effect here.
    const int first = xchannelOffset();
    // The length is the module's input count while the start comes from points per card; the two
    // must agree for neighbouring cards not to overlap. A count of 0 resets nothing.
    for (int channel = first; channel < first + XgetModuleInputCount(); ++channel)
        component->XresetCurrentValues (channel);
}
