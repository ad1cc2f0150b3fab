/*
 * Adds a name to a sizable component and carries it into the property list, XML, drawing export,
 * parts list and web script. An edit in the property list goes through XreplaceName, which swaps
 * the names in the parent container's registry before the text changes. Initialising, loading,
 * cloning and XsetName write the text directly, so the registry has to be kept in step elsewhere
 * for those. Most overrides run the base class first and stop if it fails.
 */
#include "model/XNamedComponent.h"
#include "core/export/XDXFWriter.h"
#include "core/util/XUtility.h"
#include "model/XComponentPrompts.h"
#include "model/XContainerInterface.h"
#include "model/XModelXml.h"
#include "text/XLocalisedText.h"

namespace
{
    enum MessageId { emptyNameMessage = 90, nameUsedMessage = 155 };
}

void XNamedComponent::XobjectInitialize()
{
    xname = "Name";
    XSizableComponent::XobjectInitialize();
}

void XNamedComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XSizableComponent::XobjectClone (target, deep);
    auto* named = dynamic_cast<XNamedComponent*> (target);
    if (named == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XNamedComponent::XobjectClone: Invalid object type!");
        return;
    }
    named->xname = xname;
}

bool XNamedComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XSizableComponent::XloadXMLAttribute (element))
        return false;
    // A missing NAME gives an empty name, not the initial "Name". This matches the writer, which
    // leaves the attribute out for an empty name.
    xname = XModelXml::XreadText (element, "NAME", {});
    return true;
}

bool XNamedComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XSizableComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    return xname.isEmpty() || XModelXml::XwriteEscapedAttribute (out, "NAME", xname);
}

bool XNamedComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XSizableComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    list.XaddProperty (1, ! flagA || ! flagB || xnonEditable, xname);
    return true;
}

bool XNamedComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // True from the base class means the property was dealt with there; only otherwise is the id
    // looked at here.
    if (XSizableComponent::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != 1)
        return false;

    const auto newName = value.toString();
    // An unchanged name also answers false, but without a prompt and without marking the component
    // modified.
    if (newName == xname)
        return false;
    if (newName.isEmpty())
    {
        XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (emptyNameMessage));
        return false;
    }
    // Every failed rename brings up the same message; the log tells the causes apart.
    if (! XreplaceName (newName))
    {
        XComponentPrompts::XshowWarningOkCancelBox (XgetMessageText (nameUsedMessage));
        return false;
    }
    XmarkModified (true);
    return true;
}

bool XNamedComponent::XreplaceName (const juce::String& newName)
{
    // Without this the component would try to claim a name that it already holds itself.
    if (newName == xname)
        return true;

    // A component without a parent ends up here too, because the cast of a null pointer gives
    // null.
    auto* container = dynamic_cast<XContainerInterface*> (xparent);
    if (container == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XNamedComponent::XreplaceName: Error container is null");
        return false;
    }
    // Claiming comes before releasing, so that a taken name leaves everything as it was: renaming
    // A to B while B is in use keeps A registered and shown.
    if (! container->XclaimChildName (newName))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XNamedComponent::XreplaceName: Cannot use name :" + newName + " in container");
        return false;
    }
    if (! container->XreleaseChildName (xname))
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   "XNamedComponent::XreplaceName: Cannot release name :" + xname + " in container");
        // The rename did not happen: the new name must not stay taken.
        container->XreleaseChildName (newName);
        return false;
    }
    // The text changes only once both registry steps have succeeded.
    xname = newName;
    return true;
}

bool XNamedComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                         int& handleCounter, juce::uint32 colour)
{
    if (! XSizableComponent::XwriteDXFEntities (out, origin, size, handleCounter, colour))
        return false;
    if (xisSheetContainer (this))
        return true;

    // The sums are made in 64 bits and then clamped, so that large coordinates cannot overflow an
    // int. Y is subtracted because it grows upwards in the drawing: with the origin at 100, 500
    // and the component at 20, 30, the bar is placed at 123, 468.
    const int x = XclampToInt ((juce::int64) origin.x + xx + 3);
    const int y = XclampToInt ((juce::int64) origin.y - xy - 2);
    // Taking 6 off the width leaves a margin of 3 on both sides, so a component 100 wide gets a
    // bar of 94.
    return XDXFWriter::XwriteDXFRoundedHatch (out, handleCounter, x, y, xwidth - 6, 15, 4, XgetRGBOfColourName (xfillColour))
        && XDXFWriter::XwriteDXFMText (out, handleCounter, xname, xwidth - 6, 15, (float) (xfontSize / 2), 5,
                                       XgetRGBOfColourName (xtextColour), x, y);
}

void XNamedComponent::XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                                    bool countPrimary, int& primaryCounter, int& secondaryCounter)
{
    if (bomData == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XNamedComponent::XfillBOMList: null bomData");
        return;
    }
    // This is a pointer to the member, not a copy: a later rename shows through it, and the data
    // must not be used after the component is gone.
    bomData->name = &xname;
    XSizableComponent::XfillBOMList (bomData, add, added, list, countPrimary, primaryCounter, secondaryCounter);
}

bool XNamedComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                        XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    if (! XSizableComponent::XgenerateWebFiles (pageStream, scriptStream, pageMap, pageIndex, entryCounter))
        return false;
    auto* stream = scriptStream;
    // The pair "\r\n" is replaced first so that it becomes one space instead of two. A raw line
    // break would end the quoted script text early, so breaks go before the escaping.
    const auto label = XescapeScriptText (xname.replace ("\r\n", " ").replace ("\n", " ").replace ("\r", " "));
    return XUtility::XwriteStringToStream (*stream, "objLabel:\"" + label + "\",\n");
}
