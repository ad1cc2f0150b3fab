/*
 * Implements items that carry a picture, and the buttons built on the page button. XDrawingPicture
 * does the work on bytes, name and flags, and the items forward loading, saving, cloning and image
 * registration to it. Setting a new name only marks the picture pending; a later XloadData fetches
 * the bytes and ends that state. Each replacement of the bytes draws a number from one counter
 * shared by all pictures, which is how a change becomes visible outside. The logout buttons reuse
 * the page button whole and only trim its property rows.
 */
#include "panels/drawing/XDrawingImageComponents.h"
#include "panels/web/XWebPageText.h"
#include "panels/web/XWebSite.h"
#include "core/app/XResources.h"
#include "core/export/XDXFExportState.h"
#include "core/export/XDXFWriter.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "model/XModelXml.h"
#include "panels/XPictureDataText.h"
#include "panels/XPictureFile.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "records/XPropertyList.h"
#include "text/XLocalisedText.h"
#include <atomic>

namespace
{
    // Evaluated during static initialisation for its effect on the factory; the value itself only
    // gives the calls a place to run. The && chain stops at the first registration that fails, so
    // the classes after it would not be registered either.
    const bool registeredDrawingImageComponents =
        XObjectFactory::XregisterClass<XDrawingImageComponent> (XClassKey::XDrawingImageComponent)
        && XObjectFactory::XregisterClass<XDrawingPageButtonComponent> (XClassKey::XDrawingPageButtonComponent)
        && XObjectFactory::XregisterClass<XDrawingPageLogoutButtonComponent> (XClassKey::XDrawingPageLogoutButtonComponent)
        && XObjectFactory::XregisterClass<XDrawingPanelLogoutButtonComponent> (XClassKey::XDrawingPanelLogoutButtonComponent);

    // Rows and messages are separate number ranges: 84 is the button's picture row in the first
    // and the empty-picture text in the second.
    enum Property { SCREEN_NAME = 21, IMAGE_NAME = 31, BUTTON_LABEL = 83, BUTTON_IMAGE = 84, BUTTON_TYPE = 85 };
    enum Message { FILE_NOT_FOUND = 80, TOO_LARGE = 81, OPEN_FAILED = 82, EMPTY_IMAGE = 84 };

    // The logout buttons show the page button's rows without the page.
    bool withoutScreenRow (XPropertyListInterface& list)
    {
        // A list of another type is left as it is. The result is true either way, so that callers
        // can chain this after the base call with && and still report the base's success.
        if (auto* table = dynamic_cast<XPropertyList*> (&list))
            table->XresetRow (SCREEN_NAME);
        return true;
    }
}

// --- the picture ---------------------------------------------------------------------------------------------

namespace
{
    // Revisions of picture bytes: counted up over all pictures, from any thread.
    std::atomic<juce::uint64> lastPictureRevision { 0 };
    // The atomic pre-increment hands each caller its own number, even with two threads calling at
    // once. The first is 1, which keeps 0 free for a picture whose bytes were never set.
    juce::uint64 nextPictureRevision() { return ++lastPictureRevision; }
}

void XDrawingPicture::XclearData()
{
    // Only the bytes and the revision change; a caller that drops the picture altogether also has
    // to reset the name and the pending flag.
    data.reset();
    revision = nextPictureRevision();
}

void XDrawingPicture::XcopyFrom (const XDrawingPicture& other)
{
    if (other.data.isEmpty())
        data.reset();
    else
        data.replaceAll (other.data.getData(), other.data.getSize());
    // The copy draws its own number instead of taking the source's. If the source has revision 5,
    // the target gets a higher one, and the rule that a number belongs to one picture's bytes
    // holds although the contents are equal.
    revision = nextPictureRevision();
    name = other.name;
    system = other.system;
    pending = other.pending;
}

void XDrawingPicture::XreadAttributes (const juce::XmlElement& element)
{
    name = element.getStringAttribute ("IMAGE");
    XPictureDataText::XdecodeAttribute (element, "IMAGE_DATA", data);
    // Raised without comparing old and new bytes. A needless new number costs a view one more
    // decode, while a missing one would leave it showing the old picture.
    revision = nextPictureRevision();
    system = XModelXml::XreadTrueFlag (element, "SYS");
}

bool XDrawingPicture::XwriteAttributes (juce::OutputStream& out) const
{
    if (name.isNotEmpty() && ! XModelXml::XwriteEscapedAttribute (out, "IMAGE", name))
        return false;
    // An embedded picture is found again by its name; only other bytes travel in the file.
    const bool embedded = name.isNotEmpty() && XResources::XhasResource (name);
    // The size test comes before the encoding, so an empty picture writes no IMAGE_DATA and is
    // never encoded. A picture with bytes but no name counts as not embedded and is therefore
    // written.
    if (! embedded && data.getSize() > 0 && ! XModelXml::XwriteAttribute (out, "IMAGE_DATA", XPictureDataText::XencodePicture (data)))
        return false;
    return ! system || XModelXml::XwriteAttribute (out, "SYS", "TRUE");
}

void XDrawingPicture::XrenameForLoad (const juce::String& newName)
{
    // The old bytes and their revision stay, because nothing has been loaded yet. Until XloadData
    // succeeds, XhasData answers false, so the old bytes are not taken for the picture of the new
    // name.
    name = newName;
    pending = true;
}

bool XDrawingPicture::XloadData (juce::String& errorText, juce::File* source)
{
    // On failure the pending flag and the revision stay untouched, so the same name can be tried
    // again later, for example once the file exists.
    if (! XPictureFile::XloadPicture (name, data, errorText, source))
        return false;
    revision = nextPictureRevision();
    pending = false;
    return true;
}

bool XDrawingPicture::XloadFile (const juce::String& nameOrPath, juce::String& errorText)
{
    juce::int64 size = 0;
    // Works on the bytes alone: the name and the pending flag keep their values whatever the
    // result. The size is needed only for the text of a file that is too large.
    switch (XPictureFile::XreadFile (nameOrPath, data, size))
    {
        case XPictureFile::XResult::XOK: revision = nextPictureRevision(); return true;
        case XPictureFile::XResult::XTOO_LARGE: errorText = XgetMessageText (TOO_LARGE) + juce::String (size); return false;
        case XPictureFile::XResult::XOPEN_FAILED: errorText = XgetMessageText (OPEN_FAILED) + nameOrPath; return false;
        // Leaves the switch for the not-found text below, which also ends the function for a
        // result that matches no case.
        case XPictureFile::XResult::XNOT_FOUND: break;
    }
    errorText = XgetMessageText (FILE_NOT_FOUND) + nameOrPath;
    return false;
}

bool XDrawingPicture::XregisterPanelImages (XHalvorinPanelImageConfig& images, int& errorFlag, juce::String& errorText)
{
    // Only a name without bytes is an error. An item with neither name nor bytes takes this branch
    // too, so an item that has no picture is not reported.
    if (name.isEmpty() || data.getSize() > 0)
    {
        name = images.XmakePanelImageName (data);
        system = true;
        return true;
    }
    // An error code already set by the caller or an earlier item is kept, so 2 stays 2. The text
    // is appended, not replaced, which lets one pass over many items collect a line for each
    // failing one.
    if (errorFlag == 0)
        errorFlag = 1;
    errorText << XgetMessageText (EMPTY_IMAGE) << name << "\n";
    return true;
}

// --- image item ----------------------------------------------------------------------------------------------

void XDrawingImageComponent::XobjectInitialize()
{
    xpicture = {};
    xinitializeDrawing (XITEM_KIND_BITS, 60, 60);
}

void XDrawingImageComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XDrawingComponent::XobjectClone (target, deep);
    // The base part has been cloned by now. A target of another type therefore keeps that part, is
    // logged, and just goes without the picture.
    if (auto* other = xcloneTarget<XDrawingImageComponent> (target, "XDrawingImageComponent"))
        other->xpicture.XcopyFrom (xpicture);
}

bool XDrawingImageComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;
    xpicture.XreadAttributes (element);
    return true;
}

bool XDrawingImageComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return XDrawingComponent::XwriteXMLAttributes (out, optionValue, optionFlag) && xpicture.XwriteAttributes (out);
}

bool XDrawingImageComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDrawingComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    list.XaddProperty (IMAGE_NAME, xisReadOnly (flagA, flagB), xpicture.name);
    return true;
}

bool XDrawingImageComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base is asked first, and true means that it has dealt with the row. Only a row it
    // declines is compared with the picture row here.
    if (XDrawingComponent::XsetPropertyValue (propertyId, value))
        return true;
    if (propertyId != IMAGE_NAME)
        return false;
    const auto name = value.toString();
    if (name.isNotEmpty())
    {
        xpicture.XrenameForLoad (name);
    }
    else
    {
        // With no name there is nothing left to load, so pending is dropped along with the bytes.
        // XclearData does not do that itself, and a flag left set would announce a load that has
        // no name to look for.
        xpicture.name.clear();
        xpicture.XclearData();
        xpicture.pending = false;
    }
    XmarkModified (true);
    return true;
}

bool XDrawingImageComponent::XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>&,
                                                int& handleCounter, juce::uint32)
{
    int x = 0, y = 0;
    xgetDXFBox (origin, x, y);
    // The export appends ".png" to the record's name.
    auto* image = XDXFExportState::getInstance().XaddImage (XUtility::XgetFileBaseName (xpicture.name), handleCounter);
    // The export record points at this item's own block and takes no copy. The item must stay
    // alive and its bytes unchanged for as long as the export still uses the record.
    image->data = &xpicture.data;
    return XDXFWriter::XwriteDXFImage (out, handleCounter, xwidth, *image, x, y);
}

bool XDrawingImageComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    return xwriteWebEntry (pageStream, scriptStream, pageMap, pageIndex, entryCounter, "objType:\"Image\", ",
                           "image:\"" + XescapeScriptText (xpicture.name) + "\"\n", "   <!-- Image -->\n" + xplainDiv ("XImageObject"));
}

// --- page button --------------------------------------------------------------------------------------------

void XDrawingPageButtonComponent::XobjectInitialize()
{
    xbuttonType = 1;
    xpageName.clear();
    xlabel.clear();
    xpicture = {};
    xinitializeDrawing (XITEM_KIND_BITS, 80, 40);
}

void XDrawingPageButtonComponent::XobjectClone (XBaseObject* target, bool deep)
{
    XDrawingComponent::XobjectClone (target, deep);
    if (auto* other = xcloneTarget<XDrawingPageButtonComponent> (target, "XDrawingPageButtonComponent"))
    {
        other->xbuttonType = xbuttonType;
        other->xpageName = xpageName;
        other->xlabel = xlabel;
        other->xpicture.XcopyFrom (xpicture);
    }
}

bool XDrawingPageButtonComponent::XloadXMLAttribute (const juce::XmlElement& element)
{
    if (! XDrawingComponent::XloadXMLAttribute (element))
        return false;
    xbuttonType = XModelXml::XreadInt (element, "BUTTON_TYPE", 1);
    xpageName = element.getStringAttribute ("PAGE_NAME");
    xlabel = element.getStringAttribute ("NAME");
    xpicture.XreadAttributes (element);
    return true;
}

bool XDrawingPageButtonComponent::XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag)
{
    return XDrawingComponent::XwriteXMLAttributes (out, optionValue, optionFlag)
           && (xbuttonType == 0 || XModelXml::XwriteAttribute (out, "BUTTON_TYPE", xbuttonType))
           && (xpageName.isEmpty() || XModelXml::XwriteEscapedAttribute (out, "PAGE_NAME", xpageName))
           && (xlabel.isEmpty() || XModelXml::XwriteEscapedAttribute (out, "NAME", xlabel)) && xpicture.XwriteAttributes (out);
}

bool XDrawingPageButtonComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    if (! XDrawingComponent::XgetPropertyList (list, flagA, flagB))
        return false;
    const bool readOnly = xisReadOnly (flagA, flagB);
    list.XaddProperty (BUTTON_TYPE, readOnly, xbuttonType);
    list.XaddProperty (SCREEN_NAME, readOnly, xpageName);
    // The rows depend on the type: 1 offers the label, 2 the picture name, and another value
    // neither. After a change of type the list has to be built again to show the matching row.
    if (xbuttonType == 1)
        list.XaddProperty (BUTTON_LABEL, readOnly, xlabel);
    if (xbuttonType == 2)
        list.XaddProperty (BUTTON_IMAGE, readOnly, xpicture.name);
    return true;
}

bool XDrawingPageButtonComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    if (XDrawingComponent::XsetPropertyValue (propertyId, value))
        return true;
    switch (propertyId)
    {
        case SCREEN_NAME: xpageName = value.toString(); break;
        case BUTTON_LABEL: xlabel = value.toString(); break;
        case BUTTON_IMAGE: xpicture.XrenameForLoad (value.toString()); break;
        case BUTTON_TYPE:
            // Setting the type it already has returns false before XmarkModified, so choosing 1
            // again on a type 1 button does not mark the item as changed.
            if (xbuttonType == (int) value)
                return false;
            xbuttonType = (int) value;
            break;
        default: return false;
    }
    XmarkModified (true);
    return true;
}

bool XDrawingPageButtonComponent::XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream,
                                                     XParameterPageMap* pageMap, int pageIndex, int& entryCounter)
{
    const char* type = xbuttonType == 1 ? "PageButton" : xbuttonType == 2 ? "PageImageButton" : "";
    const juce::String id (XgetComponentID());
    // The page name is encoded in three steps whose order matters: first the file name, then its
    // form as a URL part, and last the escaping for the script string around it. "Main Page" thus
    // starts out as "Main_Page.html". The label goes through xscriptText instead, because it may
    // hold line breaks, which would break the string literal.
    return xwriteWebEntry (
        pageStream, scriptStream, pageMap, pageIndex, entryCounter, "objType:\"" + juce::String (type) + "\", ",
        "image:\"" + XescapeScriptText (xpicture.name) + "\", " + "objLabel:\""
            + xscriptText (xlabel) + "\", " + "page:\"cgi/XLogin.php?PAGE="
            + XescapeScriptText (XWebPageText::urlPart (XWebSite::XpageFileName (xpageName))) + "\"\n",
        "   <!-- Page Button -->\n   <div class=\"XButtonObject\" id=\"X_" + id + "_Obj\" >\n" + "   <div class=\"XButtonName\" id=\"X_"
            + id + "_Name\"></div>\n" + "   <div class=\"XButtonAction\" id=\"X_" + id + "_Action\"></div>\n   </div>\n");
}

bool XDrawingPageLogoutButtonComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    // The page button builds its full list first and the page row is then taken out, so a row
    // added there later also appears here. If building fails, && skips the removal and false is
    // returned.
    return XDrawingPageButtonComponent::XgetPropertyList (list, flagA, flagB) && withoutScreenRow (list);
}

bool XDrawingPanelLogoutButtonComponent::XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB)
{
    // Cuts the same row as the page logout button. Only the property list is changed, so saving,
    // loading and the web entry are those of the page button.
    return XDrawingPageButtonComponent::XgetPropertyList (list, flagA, flagB) && withoutScreenRow (list);
}
