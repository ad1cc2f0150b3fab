/*
 * Keeps the settings of a control page and carries them between XML, property rows and other
 * pages. The kind given at construction steers this: element name, canvas, accepted paste bit and
 * the rows offered. Attribute loading and writing, cloning and listing run the base class first
 * and then add the page's own fields; a property change comes here only when the base has not
 * taken it. An edit accepted here marks the page modified, and a background edit is also told to
 * the listeners. Emptying the password clears both logout flags.
 */
#include "panels/XControlPanelContainer.h"
#include "core/app/XResources.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "panels/XPictureDataText.h"
#include "records/XPropertyList.h"

namespace
{
    // The first ten ids serve only to reset rows in XgetPropertyList; the others are the page's
    // own rows, and XsetPropertyValue switches on the same numbers.
    enum Property
    {
        ID = 0, NAME = 1, X = 3, Y = 4, WIDTH = 5, HEIGHT = 6, OBJECT_COLOUR = 7, BORDER_COLOUR = 8, TEXT_COLOUR = 9,
        FONT_SIZE = 22, PASSWORD = 70, AUTO_LOGOUT = 152, TIMEOUT_LOGOUT = 153, BG_COLOUR = 154, BG_IMAGE = 155,
        TIMEOUT_HOME = 201, TIMEOUT_TIME = 209
    };

    const char* const controlTags[] = { "COMPONENT" };

    void logErrorControlPanelContainer (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // A flag that is off writes nothing and still counts as success, so the chain of writes goes
    // on. On loading, the missing attribute reads as off again.
    bool writeFlagControlPanelContainer (juce::OutputStream& out, const char* name, bool on)
    {
        return ! on || XModelXml::XwriteAttribute (out, name, "TRUE");
    }

    // Empty text is left out, and a missing attribute loads as an empty string, so the value
    // survives the round trip.
    bool writeText (juce::OutputStream& out, const char* name, const juce::String& text)
    {
        return text.isEmpty() || XModelXml::XwriteEscapedAttribute (out, name, text);
    }
}

// The kind is held by reference and must outlive the page. Its size table needs at least one
// entry, because the first is read here unchecked.
XControlPanelContainer::XControlPanelContainer (const XControlPanelKind& kind) : xkind (kind)
{
    XsetAcceptedChildTags (controlTags, 1);
    XsetContainerSize (kind.sizes[0].width, kind.sizes[0].height);
}

juce::Array<XControlPanelKind::XPageSize> XControlPanelContainer::XgetPageSizes() const
{
    juce::Array<XControlPanelKind::XPageSize> sizes;
    for (int i = 0; i < xkind.numSizes; ++i)
        sizes.add (xkind.sizes[i]);
    return sizes;
}

// --- container side --------------------------------------------------------------------------------------

bool XControlPanelContainer::XcreateObjectEditor (void* first, void* second, void* third)
{
    // The pointers arrive untyped, so the caller must have passed an XBaseObject pointer as first;
    // a pointer to some other type would be misread without any error.
    auto* editor = XBaseObject::XcreateObject (XPAGE_EDITOR_ID, static_cast<XBaseObject*> (first), XObjectCreator (this));
    if (editor == nullptr)
        return false;
    // The list receives the editor. Without a list nobody would hold it, so it is deleted at once,
    // and the call still reports success.
    if (auto* editors = static_cast<juce::Array<XBaseObject*>*> (third))
        editors->add (editor);
    else
        delete editor;
    // Reached only once an editor could be made; after a failure the caller's flag keeps its old
    // value.
    if (second != nullptr)
        *static_cast<int*> (second) = 0;
    return true;
}

XBaseObject* XControlPanelContainer::XcreateObjectEditorForChild (void* first, void* second)
{
    auto* child = static_cast<XBaseObject*> (second);
    // The pointer is only compared with the page's children, never followed. The editor made below
    // is given the page, not the child.
    if (child == nullptr || ! XgetChildren().contains (child))
    {
        logErrorControlPanelContainer ("XControlPanelContainer->XcreateObjectEditorForChild: Child not found!");
        return nullptr;
    }
    return XBaseObject::XcreateObject (XPAGE_EDITOR_ID, static_cast<XBaseObject*> (first), XObjectCreator (this));
}

bool XControlPanelContainer::XacceptsObjectKind (int kindBits)
{
    // A negative bit is ruled out before the shift, which would be undefined for it. The unsigned
    // cast lets bit 31 be tested like the others. With kind bit 3, a mask of 8 shifts down to 1
    // and is accepted, while a mask of 4 gives 0.
    return xkind.kindBit >= 0 && (((juce::uint32) kindBits >> xkind.kindBit) & 1u) != 0;
}

XBaseObject* XControlPanelContainer::XcreateControlDisplay (XBaseObject* parent)
{
    return XBaseObject::XcreateObject (XCONTROL_DISPLAY_ID, parent, XObjectCreator (this));
}

// --- initialisation and clone ------------------------------------------------------------------------------

void XControlPanelContainer::XobjectInitialize()
{
    // The password, logout and time-out fields are not reset here; on a new page they hold the
    // defaults from the class.
    xbackgroundColour = "transparentBlack";
    xbackgroundImageName.clear();
    xsystemImage = true;
    xreloadPending = false;
    XUndoableContainer::XobjectInitialize();
}

void XControlPanelContainer::XobjectClone (XBaseObject* target, bool deep)
{
    // Runs before the type check, so a target of another type has already been through the base
    // clone when the error is logged.
    XUndoableContainer::XobjectClone (target, deep);
    auto* other = dynamic_cast<XControlPanelContainer*> (target);
    if (other == nullptr)
    {
        logErrorControlPanelContainer ("XControlPanelContainer::XobjectClone: Invalid object type!");
        return;
    }
    // The kind is not copied: a reference cannot be rebound, so the target keeps its own element
    // name, sizes and rows.
    other->xpassword = xpassword;
    other->xautoLogout = xautoLogout;
    other->xtimeoutLogout = xtimeoutLogout;
    other->xtimeoutHome = xtimeoutHome;
    other->xtimeoutTime = xtimeoutTime;
    other->xbackgroundColour = xbackgroundColour;
    if (other != this)
        other->xbackgroundImageData = juce::MemoryBlock (xbackgroundImageData);
    other->xbackgroundImageName = xbackgroundImageName;
    other->xsystemImage = xsystemImage;
    other->xreloadPending = xreloadPending;
}

// --- XML ----------------------------------------------------------------------------------------------------

bool XControlPanelContainer::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XUndoableContainer::XloadXMLAttribute (element))
        return false;
    xpassword = element.getStringAttribute ("PASSWORD");
    xautoLogout = XModelXml::XreadTrueFlag (element, "AUTO_LOGOUT");
    xtimeoutLogout = XModelXml::XreadTrueFlag (element, "TIMEOUT_LOGOUT");
    xtimeoutHome = XModelXml::XreadTrueFlag (element, "TIMEOUT_HOME");
    xtimeoutTime = XModelXml::XreadInt (element, "TIMEOUT_TIME", XDEFAULT_TIMEOUT);
    // A stored 0 or -5 becomes 120, so the time-out is at least one second after a load.
    if (xtimeoutTime < 1)
        xtimeoutTime = XDEFAULT_TIMEOUT;
    xbackgroundColour = element.getStringAttribute ("BG_COLOR");
    xbackgroundImageName = element.getStringAttribute ("BG_IMAGE");
    XPictureDataText::XdecodeAttribute (element, "BG_IMAGE_DATA", xbackgroundImageData);
    xsystemImage = XModelXml::XreadTrueFlag (element, "SYS");
    // Has to come after the flags are read: a file with AUTO_LOGOUT="TRUE" but no password loads
    // with both logout flags off.
    if (xpassword.isEmpty())
        xautoLogout = xtimeoutLogout = false;
    return true;
}

bool XControlPanelContainer::XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag)
{
    // The opening tag is left unclosed because the base save continues with the attributes. The
    // first failed write ends the chain, so the closing tag is then missing and the result is
    // false.
    return XUtility::XwriteStringToStream (out, juce::String ("\n<") + xkind.element)
        && XUndoableContainer::XsaveXML (out, withSubRecords, optionValue, optionFlag)
        && XUtility::XwriteStringToStream (out, juce::String ("\n</") + xkind.element + ">");
}

bool XControlPanelContainer::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    if (! XUndoableContainer::XwriteXMLAttributes (out, optionValue, optionFlag))
        return false;
    // Without a password neither logout flag is written, in line with the rule on loading. A
    // time-out of 120 is skipped since loading restores it, and the image bytes are skipped when
    // the name is an embedded resource or there are none.
    const bool withPassword = xpassword.isNotEmpty();
    // The colour is escaped like every text: a quote in a hand-edited name
    // would otherwise break the next saved file.
    return writeText (out, "PASSWORD", xpassword)
        && writeFlagControlPanelContainer (out, "AUTO_LOGOUT", withPassword && xautoLogout)
        && writeFlagControlPanelContainer (out, "TIMEOUT_LOGOUT", withPassword && xtimeoutLogout)
        && writeFlagControlPanelContainer (out, "TIMEOUT_HOME", xtimeoutHome)
        && (xtimeoutTime == XDEFAULT_TIMEOUT || XModelXml::XwriteAttribute (out, "TIMEOUT_TIME", xtimeoutTime))
        && writeText (out, "BG_COLOR", xbackgroundColour)
        && writeText (out, "BG_IMAGE", xbackgroundImageName)
        && (XResources::XhasResource (xbackgroundImageName) || xbackgroundImageData.isEmpty()
            || XModelXml::XwriteAttribute (out, "BG_IMAGE_DATA", XPictureDataText::XencodePicture (xbackgroundImageData)))
        && writeFlagControlPanelContainer (out, "SYS", xsystemImage);
}

// --- property rows -------------------------------------------------------------------------------------------

bool XControlPanelContainer::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XUndoableContainer::XgetPropertyList (list, flagA, flagB))
        return false;
    if (auto* table = dynamic_cast<XPropertyList*> (&list))
        for (int row : { ID, NAME, X, Y, WIDTH, HEIGHT, OBJECT_COLOUR, BORDER_COLOUR, TEXT_COLOUR, FONT_SIZE })
            table->XresetRow (row);

    // Editing needs both flags and an editable page; if one of the three is missing, every row
    // below is read-only.
    const bool readOnly = ! flagA || ! flagB || ! XisEditable();
    const bool withPassword = xpassword.isNotEmpty();
    if (xkind.password)
        list.XaddProperty (PASSWORD, readOnly, xpassword);
    // These rows appear only once a password is set, so a list built before that does not have
    // them.
    if (xkind.logoutRows && withPassword)
    {
        list.XaddProperty (AUTO_LOGOUT, readOnly, xautoLogout);
        list.XaddProperty (TIMEOUT_LOGOUT, readOnly, xtimeoutLogout);
    }
    // Depends on the settings, not on the kind: with timeout home on, the row appears even without
    // a password, while timeout logout counts only together with one.
    if ((withPassword && xtimeoutLogout) || xtimeoutHome)
        list.XaddProperty (TIMEOUT_TIME, readOnly, xtimeoutTime);
    if (xkind.homeRow)
        list.XaddProperty (TIMEOUT_HOME, readOnly, xtimeoutHome);
    if (xkind.backgroundRows)
    {
        list.XaddProperty (BG_COLOUR, readOnly, xbackgroundColour);
        list.XaddProperty (BG_IMAGE, readOnly, xbackgroundImageName);
    }
    return true;
}

void XControlPanelContainer::xsetPassword (const juce::String& password)
{
    xpassword = password;
    if (xpassword.isEmpty())
        xautoLogout = xtimeoutLogout = false;
}

void XControlPanelContainer::xtellBackground()
{
    // Local copies, so that a listener that changes the page during the call does not alter what
    // the following listeners receive.
    const auto colour = xbackgroundColour;
    const auto image = xbackgroundImageName;
    xnotifyChangeListeners ([&] (XContainerListener& l) { l.XcontainerBackgroundChanged (colour, image); });
}

bool XControlPanelContainer::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // Ids the base accepts end here, without the XmarkModified call below.
    if (XUndoableContainer::XsetPropertyValue (propertyId, value))
        return true;
    switch (propertyId)
    {
        case PASSWORD: xsetPassword (value.toString()); break;
        case AUTO_LOGOUT: xautoLogout = (bool) value; break;
        case TIMEOUT_LOGOUT: xtimeoutLogout = (bool) value; break;
        case TIMEOUT_HOME: xtimeoutHome = (bool) value; break;
        // Text that is no number converts to 0 and so gives 120 as well.
        case TIMEOUT_TIME: xtimeoutTime = (int) value < 1 ? XDEFAULT_TIMEOUT : (int) value; break;
        case BG_COLOUR:
        case BG_IMAGE:
            // A kind without background rows refuses both ids before anything is changed or told.
            if (! xkind.backgroundRows)
                return false;
            if (propertyId == BG_COLOUR)
            {
                // DEFAULT is stored as an empty name, which saving leaves out.
                xbackgroundColour = value.toString() == "DEFAULT" ? juce::String() : value.toString();
            }
            else
            {
                xbackgroundImageName = value.toString();
                // A new name only marks the picture for reloading and leaves the old bytes in
                // place; an empty name drops them at once.
                xreloadPending = xbackgroundImageName.isNotEmpty();
                if (! xreloadPending)
                    xbackgroundImageData.reset();
            }
            // Called after the field is stored, because listeners are given the current colour and
            // image name together, whichever of them changed.
            xtellBackground();
            break;
        default: return false;
    }
    // Unknown ids and refused background edits have returned before this point, so they do not
    // mark the page. Setting a value equal to the old one does.
    XmarkModified (true);
    return true;
}
