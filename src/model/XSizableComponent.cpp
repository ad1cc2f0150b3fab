/*
 * Carries an object's position, size, colours and font size through loading, saving, cloning,
 * property edits, the DXF drawing and the web page script. Loading and saving let the base class
 * go first, then handle these fields, then hand over to the container part if the object has one.
 * Property edits snap and limit the geometry against the owning container, while loading and the
 * plain setters store numbers as they come. For that reason sums of geometry values are made in 64
 * bits and limited before they become int again.
 */
#include "model/XSizableComponent.h"
#include "core/util/XUtilityScript.h"
#include "core/export/XDXFWriter.h"
#include "core/util/XUtility.h"
#include "core/util/XXmlBytes.h"
#include "model/XContainerInterface.h"
#include "model/XDSPModuleTraits.h"
#include "model/XDrawingItemMarker.h"
#include "model/XModelXml.h"
#include <limits>

namespace
{
    // What the box of an object is filled with in the drawing export.
    struct BoxFill
    {
        // These defaults, a grey box, apply to an object that is neither a container, a marker nor
        // a module with a colour of its own.
        bool draw = true;
        int colour = 0x808080;
    };

    // The order of the tests decides: an object that is a container is settled first, even if it
    // is also a module or a marker.
    BoxFill boxFillOf (XSizableComponent& object, bool isContainer, bool isSheet)
    {
        using Kind = XDSPModuleTraits::XModuleKind;

        // A sheet draws no box of its own; XsaveDXF still goes on to its children.
        if (isContainer)
            return isSheet ? BoxFill { false, 0 } : BoxFill { true, 0xC0C0C0 };

        if (auto* module = dynamic_cast<XDSPModuleTraits*> (&object))
        {
            const auto kind = module->XgetModuleKind();
            // Tested before the switch, so a card in slot 32 gets this colour whatever its card
            // kind is.
            if (XDSPModuleTraits::XisCard (kind) && module->XgetCardSlot() == 32)
                return { true, 0xC0C0FF };
            switch (kind)
            {
                case Kind::XAUDIO_CARD:
                    switch (module->XgetCardAudioKind())
                    {
                        // The casts are needed because a literal such as 0xFF60A060 is too large
                        // for int, and a braced initialiser refuses that narrowing.
                        case 0: return { true, module->XisCardInput() ? (int) 0xFF60A060 : (int) 0xFF8273FF };
                        case 1: return { true, (int) 0xFF808080 };
                        case 2: return { true, (int) 0xFFC0C0C0 };
                        default: return { true, (int) 0xFF60A060 };
                    }
                case Kind::XLOGIC_CARD:
                case Kind::XCONTROL_CARD:
                    return { true, module->XisCardInput() ? (int) 0xFFE0A050 : (int) 0xFFD06A3E };
                case Kind::XRELAY_OUTPUT_CARD: return { true, (int) 0xFFD06A3E };
                case Kind::XSERIAL_CARD: return { true, (int) 0xFFE4CD05 };
                case Kind::XNETWORK_CARD:
                case Kind::XNETWORK_LOGIC_CARD:
                case Kind::XNETWORK_CONTROL_CARD:
                case Kind::XCOMPILABLE_MODULE:
                    return { true, (int) 0xFFC0C0FF };
                case Kind::XOTHER_CARD: return { true, 0x6060FF };
                case Kind::XDSP_MODULE: return { true, module->XisModuleValid() ? 0x555555 : 0x5A0A0A };
            }
        }

        if (dynamic_cast<XDrawingItemMarker*> (&object) != nullptr)
            return { false, 0 };

        return {};
    }

    juce::String cardLabel (int slot)
    {
        // Slots 31 to 34 have fixed names; another slot gives S and its number, so slot 3 becomes
        // S3.
        switch (slot)
        {
            case 31: return "Dante";
            case 32: return "Action Trigger";
            case 33: return "Netowrk Logic";
            case 34: return "Netowrk Voltage";
            default: return "S" + juce::String (slot);
        }
    }

    // Integer edits of the geometry rows are snapped down to the 10 grid.
    int snapToTen (int value)
    {
        // Integer division cuts towards zero: 47 gives 40, while a negative value moves up towards
        // 0 instead of down.
        return (value / 10) * 10;
    }
}

// --- XBaseObject ---------------------------------------------------------------------------------

const juce::String& XSizableComponent::xdefaultColourName (int which)
{
    // Built at the first call, so the names are ready even for an object constructed during static
    // initialisation. The order is fill, text, border, unlike XgetColours, which hands out fill,
    // border, text. An index outside 0 to 2 is pulled to the nearest end.
    static const juce::String names[3] { XDEFAULT_FILL_COLOUR, XDEFAULT_TEXT_COLOUR, XDEFAULT_BORDER_COLOUR };
    return names[juce::jlimit (0, 2, which)];
}

void XSizableComponent::XobjectInitialize()
{
    xx = 0;
    xy = 0;
    xwidth = 10;
    xheight = 10;
    xfillColour = xdefaultColourName (0);
    xtextColour = xdefaultColourName (1);
    xborderColour = xdefaultColourName (2);
    xfontSize = XDEFAULT_FONT_SIZE;
    XComponent::XobjectInitialize();
    // A derived class must call this method before it sets its own kind bits, since bits set
    // earlier are lost here.
    xkindBits = 0;
}

void XSizableComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XComponent::XobjectClone (target, deep);
    // The base class has already copied its part by now, so a target of another type keeps that
    // part and gets none of the fields below.
    auto* sizable = dynamic_cast<XSizableComponent*> (target);
    if (sizable == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XSizableComponent::XobjectClone: Invalid object type!");
        return;
    }
    sizable->xx = xx;
    sizable->xy = xy;
    sizable->xwidth = xwidth;
    sizable->xheight = xheight;
    sizable->xfillColour = xfillColour;
    sizable->xtextColour = xtextColour;
    sizable->xborderColour = xborderColour;
    sizable->xfontSize = xfontSize;
    // The cached container pointer is left out on purpose: it points into this object, and the
    // target has to find its own.
    sizable->xkindBits = xkindBits;
}

bool XSizableComponent::XloadXML (const juce::XmlElement& element)
{
    auto* container = xgetOwnContainer();
    if (container != nullptr)
        container->XsetLoading (true);

    // There is no early return between the two flag changes, so a failed read also clears the
    // loading flag. Keep it that way when adding steps. Children are read only after the
    // attributes succeeded.
    bool ok = XloadXMLAttribute (element);
    if (ok && container != nullptr)
        ok = container->XloadContainerXML (element);

    if (container != nullptr)
        container->XsetLoading (false);
    return ok;
}

bool XSizableComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XComponent::XloadXMLAttribute (element))
        return false;
    xx = XModelXml::XreadInt (element, "X", 0);
    xy = XModelXml::XreadInt (element, "Y", 0);
    // A missing WIDTH or HEIGHT gives 0, not the 10 of a new object. This matches the writer,
    // which leaves out zeros; changing one side alone would alter sizes on the next load.
    xwidth = XModelXml::XreadInt (element, "WIDTH", 0);
    xheight = XModelXml::XreadInt (element, "HEIGHT", 0);
    xfillColour = XModelXml::XreadText (element, "COMP_COLOR", XDEFAULT_FILL_COLOUR);
    xborderColour = XModelXml::XreadText (element, "BORDER_COLOR", XDEFAULT_BORDER_COLOUR);
    xtextColour = XModelXml::XreadText (element, "TEXT_COLOR", XDEFAULT_TEXT_COLOUR);
    xfontSize = XModelXml::XreadInt (element, "F_SIZE", XDEFAULT_FONT_SIZE);
    if (auto* container = xgetOwnContainer())
        container->XreadContainerSizeAttributes (element);
    return true;
}

bool XSizableComponent::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The attributes go into a start tag that is still open, and the ">" closes it before any
    // children follow. The element name and the end tag are not written here; the concrete class
    // puts them around this call, as XSystemComponent::XsaveXML does.
    if (! XwriteXMLAttributes (out, optionValue, optionFlag) || ! XwriteXmlBytes (out, ">"))
        return false;
    if (auto* container = xgetOwnContainer())
        return container->XsaveContainerXML (out, withSubRecords, optionValue, optionFlag);
    return true;
}

bool XSizableComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XComponent::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;

    const std::pair<std::string_view, int> numbers[] = { { "X", xx }, { "Y", xy }, { "WIDTH", xwidth }, { "HEIGHT", xheight } };
    // Zero is left out because the loader gives 0 for a missing number, so nothing is lost.
    for (const auto& [name, value] : numbers)
        if (value != 0 && ! XModelXml::XwriteAttribute (out, name, value))
            return false;

    // Colours come from files that may have been edited by hand: escaped like
    // every text, so that a quote in one cannot break the next saved file.
    const std::pair<std::string_view, const juce::String*> colours[] = {
        { "COMP_COLOR", &xfillColour }, { "BORDER_COLOR", &xborderColour }, { "TEXT_COLOR", &xtextColour }
    };
    // An empty colour name is left out as well; the loader then falls back on the default name it
    // passes for that attribute.
    for (const auto& [name, value] : colours)
        if (value->isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, name, *value))
            return false;

    // Left out when it equals the default that the loader fills in. Changing XDEFAULT_FONT_SIZE
    // would therefore also change the size of objects in files already saved.
    if (xfontSize != XDEFAULT_FONT_SIZE && ! XModelXml::XwriteAttribute (out, "F_SIZE", xfontSize))
        return false;

    if (auto* container = xgetOwnContainer())
        return container->XwriteContainerSizeAttributes (out);
    return true;
}

bool XSizableComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    // The rows can be edited only when both flags are set and the object is not marked as
    // non-editable.
    const bool readOnly = ! flagA || ! flagB || xnonEditable;
    // The row ids must stay in step with XsetPropertyValue: 3 to 6 are the geometry, 7 to 9 the
    // colours and 22 the font size.
    list.XaddProperty (3, readOnly, xx);
    list.XaddProperty (4, readOnly, xy);
    list.XaddProperty (5, readOnly, xwidth);
    list.XaddProperty (6, readOnly, xheight);
    list.XaddProperty (9, readOnly, xtextColour);
    list.XaddProperty (8, readOnly, xborderColour);
    list.XaddProperty (7, readOnly, xfillColour);
    list.XaddProperty (22, readOnly, xfontSize);
    return true;
}

bool XSizableComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base class gets the first try, so an id it accepts never reaches the cases below.
    if (XComponent::XsetPropertyValue (propertyId, value))
        return true;

    if (propertyId >= 3 && propertyId <= 6)
    {
        // The limits come from the owner, so geometry cannot be edited while the owner is missing
        // or is not a container.
        auto* container = dynamic_cast<XContainerInterface*> (xowner);
        if (container == nullptr)
            return false;

        // The value as given must lie inside the container (1005 in a container
        // 1000 wide is refused, not snapped onto its edge); the snapped value
        // must not be negative (-5 snaps to 0, -15 to -10).
        const int raw = (int) value;
        const int v = snapToTen (raw);
        // X and width are measured against the container's width, Y and height against its height.
        const bool horizontal = propertyId == 3 || propertyId == 5;
        const int limit = horizontal ? container->XgetContainerWidth() : container->XgetContainerHeight();
        if (v < 0 || raw > limit)
            return false;

        switch (propertyId)
        {
            // 64-bit sums: geometry read from a file may be anywhere in the int range.
            case 3: xx = (juce::int64) v + xwidth > limit ? (int) ((juce::int64) limit - xwidth) : v; break;
            // A position that would push the object over the edge is pulled back: in a container
            // 500 high, an object 100 high moved to 450 lands at 400.
            case 4: xy = (juce::int64) v + xheight > limit ? (int) ((juce::int64) limit - xheight) : v; break;
            case 5:
            {
                // A size is cut to the room left beside the position: with a limit of 1000 and x
                // at 900, a request for 250 becomes 100.
                const juce::int64 w = (juce::int64) v + xx > limit ? (juce::int64) limit - xx : v;
                // The result is held between 10 and 3000. With x at 995 and a limit of 1000 the
                // room is 5, which is raised to 10. The upper bound is applied before the cast,
                // while the value is still 64 bits wide.
                xwidth = w <= 9 ? 10 : (int) juce::jmin<juce::int64> (w, 3000);
                break;
            }
            default:
            {
                const juce::int64 h = (juce::int64) v + xy > limit ? (juce::int64) limit - xy : v;
                xheight = h <= 9 ? 10 : (int) juce::jmin<juce::int64> (h, 3000);
                break;
            }
        }
        // Reached only by an accepted value; a refused one returns earlier and leaves the object
        // unmodified.
        XmarkModified (true);
        return true;
    }

    if (propertyId >= 7 && propertyId <= 9)
    {
        const auto text = value.toString();
        // The word DEFAULT, in exactly this spelling, brings back the default name. Other text is
        // stored as given, without a lookup in the colour table.
        const bool useDefault = text == "DEFAULT";
        if (propertyId == 7)
            xfillColour = useDefault ? juce::String (XDEFAULT_FILL_COLOUR) : text;
        else if (propertyId == 8)
            xborderColour = useDefault ? juce::String (XDEFAULT_BORDER_COLOUR) : text;
        else
            xtextColour = useDefault ? juce::String (XDEFAULT_TEXT_COLOUR) : text;
        XmarkModified (true);
        return true;
    }

    if (propertyId == 22)
    {
        xfontSize = (int) value;
        XmarkModified (true);
        return true;
    }
    // False tells the caller that the id is unknown at this level, so a derived class can go on to
    // its own ids.
    return false;
}

bool XSizableComponent::XsaveDXF (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                                  int& handleCounter)
{
    // The object's own entities come before those of its children. The same handle counter is
    // passed through the whole walk, so handles continue from one object to the next.
    if (! XwriteDXFEntities (out, origin, size, handleCounter, 0xFF000000u))
        return false;

    auto* container = xgetOwnContainer();
    if (container == nullptr || ! container->XisSheet())
        return true;

    // The loop has no step of its own and ends when no child is returned or a child fails, so it
    // depends on XgetChildByOrder moving the order on.
    for (int order = 0;;)
    {
        auto* child = container->XgetChildByOrder (order);
        if (child == nullptr)
            return true;
        // A sheet inside this sheet is passed over together with its children.
        if (xisSheetContainer (child))
            continue;
        if (! child->XsaveDXF (out, origin, size, handleCounter))
            return false;
    }
}

bool XSizableComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>&,
                                           int& handleCounter, juce::uint32)
{
    auto* container = xgetOwnContainer();
    const auto fill = boxFillOf (*this, container != nullptr, container != nullptr && container->XisSheet());
    if (! fill.draw)
        return true;

    const int x = XclampToInt ((juce::int64) origin.x + xx);
    // The model's y grows downwards and the drawing's upwards, so y is subtracted: an origin of
    // 1000 and a y of 30 give 970.
    const int y = XclampToInt ((juce::int64) origin.y - xy);
    // The filled area is written before the outline of the same rectangle, so that the fill does
    // not cover the border where entities are painted in file order.
    if (! XDXFWriter::XwriteDXFRoundedHatch (out, handleCounter, x, y, xwidth, xheight, 5, fill.colour))
        return false;
    if (! XDXFWriter::XwriteDXFLWPolyline (out, handleCounter, x, y, xwidth, xheight, 5,
                                           XgetRGBOfColourName (xborderColour)))
        return false;

    auto* module = dynamic_cast<XDSPModuleTraits*> (this);
    if (module == nullptr || ! XDSPModuleTraits::XisCard (module->XgetModuleKind()))
        return true;

    // The label of a physical IO card, moved right when the card's module
    // definition flag is clear.
    const int labelX = module->XgetCardDefinitionFlag() == 0 ? (int) (x + 22.5) : x;
    // The label gets an area 15 smaller than the card in both directions, starting 15 below its
    // top edge. Its text is 4 smaller than the object's font size, so the default 15 gives 11.
    return XDXFWriter::XwriteDXFMText (out, handleCounter, cardLabel (module->XgetCardSlot()), xwidth - 15, xheight - 15,
                                       (float) (xfontSize - 4), 5, 0xFFFFFF, labelX, y - 15);
}

void XSizableComponent::XrequestRefresh()
{
    // Nothing is drawn here; the change is announced, and reacting to it is up to the listeners.
    XsendChangeMessage();
}

XComponent* XSizableComponent::XgetParentComponent()
{
    return xgetParentAsComponent();
}

bool XSizableComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                           XParameterPageMap*, int, int&)
{
    auto* stream = scriptStream;
    // The page stream is required although this method writes only to the script, because kinds
    // that extend it receive both. A missing definition is refused with the same log text as a
    // missing stream.
    if (pageStream == nullptr || stream == nullptr || xdefinition == nullptr)
    {
        XUtility::XwriteLog (XUtility::XLOG_ERROR, "XSizableComponent::XgenerateWebFiles: null file stream! Abort!");
        return false;
    }

    // The script's y lies 30 below the stored one, so 100 is written as 130; the sum is 64 bits
    // wide because a loaded y may be near the int limit. The closing comma keeps the entry open
    // for the next fields.
    const juce::String geometry = "x:" + juce::String (xx) + ", " + "y:" + juce::String ((juce::int64) xy + 30) + ", " + "width:"
                                  + juce::String (xwidth) + ", " + "height:" + juce::String (xheight) + ",\n";
    // The names are free text placed between double quotes, so they are escaped; a quote in one
    // would otherwise end the script string early.
    const juce::String colours = "fontSize:" + juce::String (xfontSize) + ", " + "objColor:\"" + XescapeScriptText (xfillColour)
                                 + "\", " + "borderColor:\"" + XescapeScriptText (xborderColour) + "\", " + "textColor:\""
                                 + XescapeScriptText (xtextColour) + "\",\n";
    return XUtility::XwriteStringToStream (*stream, geometry) && XUtility::XwriteStringToStream (*stream, colours);
}

// --- accessors and helpers --------------------------------------------------------------------------

void XSizableComponent::XgetColours (juce::String& fill, juce::String& border, juce::String& text) const
{
    fill = xfillColour;
    border = xborderColour;
    text = xtextColour;
}

void XSizableComponent::XgetBounds (int& x, int& y, int& width, int& height) const
{
    x = xx;
    y = xy;
    width = xwidth;
    height = xheight;
}

int XSizableComponent::XclampToInt (juce::int64 value)
{
    // The limit is applied before the cast, because casting a value outside the int range would
    // change it to an unrelated number.
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

// See XUtilityScript.
juce::String XSizableComponent::XescapeScriptText (const juce::String& text)
{
    return XUtilityScript::XescapeScriptText (text);
}

int XSizableComponent::XgetRGBOfColourName (const juce::String& name)
{
    // The mask drops the top byte, so 0xFF2F4F4F becomes 0x2F4F4F, and the result is never
    // negative as an int.
    return (int) ((juce::uint32) XUtility::XgetColourFromName (name) & 0xFFFFFFu);
}

XContainerInterface* XSizableComponent::xgetOwnContainer()
{
    // The flag is separate from the pointer because null is a valid answer. The acquire here pairs
    // with the release below: a thread that sees the flag set also sees the stored pointer. Two
    // threads asking first at once both do the cast and store the same result.
    if (xownContainerKnown.load (std::memory_order_acquire))
        return xownContainer.load (std::memory_order_relaxed);
    // Must not be reached from a constructor of this class or a derived one: there the cast sees
    // only the part built so far, and a null found then would be kept for the object's whole life.
    auto* container = dynamic_cast<XContainerInterface*> (this);
    xownContainer.store (container, std::memory_order_relaxed);
    xownContainerKnown.store (true, std::memory_order_release);
    return container;
}

bool XSizableComponent::xisSheetContainer (XBaseObject* object)
{
    // A null object gives a null cast and so false, which spares callers a check of their own.
    auto* container = dynamic_cast<XContainerInterface*> (object);
    return container != nullptr && container->XisSheet();
}
