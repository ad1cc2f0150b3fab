#pragma once
#include "panels/drawing/XDrawingComponent.h"

class XHalvorinPanelImageConfig;

// The picture an image item or a page button shows: its bytes (owned), its
// name (IMAGE), whether it is a system picture (SYS) and whether the name
// changed since the bytes were loaded. A project file keeps the bytes in
// IMAGE_DATA unless the name is that of an embedded picture.
//
// Every change of the bytes gives them a new revision, a number no bytes of
// any picture had before (0: none set since the picture was made), so that a
// view can tell the bytes it decoded last from new ones without reading them.
struct XDrawingPicture
{
    juce::MemoryBlock data;
    juce::String name;
    bool system = true;
    bool pending = false;
    juce::uint64 revision = 0;

    // Frees the bytes (a new revision).
    void XclearData();

    // A copy of another picture, bytes included (the framework's block
    // assignment hands memcpy a null pointer for an empty block).
    void XcopyFrom (const XDrawingPicture& other);
    void XreadAttributes (const juce::XmlElement& element);
    // IMAGE, IMAGE_DATA, SYS as the file keeps them; false when a write fails.
    bool XwriteAttributes (juce::OutputStream& out) const;
    // A new name marks the bytes to be loaded again.
    void XrenameForLoad (const juce::String& newName);
    bool XhasData() const { return data.getSize() > 0 && ! pending; }
    // 'source', when given, gets the file the bytes were read from (none for an embedded picture).
    bool XloadData (juce::String& errorText, juce::File* source = nullptr);
    bool XloadFile (const juce::String& nameOrPath, juce::String& errorText);
    bool XregisterPanelImages (XHalvorinPanelImageConfig& images, int& errorFlag, juce::String& errorText);
};

// A picture on a panel or the network view (112101, network view 70015;
// 60 x 60), row 31 its name. Pictures are loaded lazily: a new name only
// marks the picture pending; the view calls XloadImageData, which tries the
// name as a path, then in the data folder, then as an embedded picture
// ("-" and "." read as "_"). Files above 2 MiB are refused.
class XDrawingImageComponent : public XDrawingComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // Row 31: a name marks the picture pending, an empty one frees the bytes.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // An IMAGE of the picture (file: the name's base name + ".png"), fitted into the width.
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size, int& handleCounter,
                            juce::uint32 colour) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    // False with message 83 (no name) or 80 and the data-folder path; the
    // bytes stay as they were.
    bool XloadImageData (juce::String& errorText) { return xpicture.XloadData (errorText); }
    // The same, and the file the bytes were read from (none for an embedded picture).
    bool XloadImageData (juce::String& errorText, juce::File& source) { return xpicture.XloadData (errorText, &source); }
    // One file; false with message 80 and the name, 81 and the size, or 82 and the name.
    bool XloadImageFile (const juce::String& nameOrPath, juce::String& errorText) { return xpicture.XloadFile (nameOrPath, errorText); }
    // Hands the bytes to the panel's image list and takes the list's name for
    // them ("PanelImage_" and a number, system picture); a name without bytes
    // sets the error flag and adds message 84, the name and a line break. Always true.
    bool XregisterPanelImages (XHalvorinPanelImageConfig& images, int& errorFlag, juce::String& errorText)
    {
        return xpicture.XregisterPanelImages (images, errorFlag, errorText);
    }

    const juce::MemoryBlock& XgetImageData() const { return xpicture.data; }
    // The revision of the bytes (see XDrawingPicture).
    juce::uint64 XgetImageRevision() const { return xpicture.revision; }
    const juce::String& XgetImageName() const { return xpicture.name; }
    bool XisSystemImage() const { return xpicture.system; }
    bool XisImagePending() const { return xpicture.pending; }
    bool XhasImageData() const { return xpicture.XhasData(); }

private:
    XDrawingPicture xpicture;
};

// A button of a generated web page that opens another panel page (112016;
// 80 x 40): type 1 shows its label (row 83), type 2 a picture (row 84); row
// 85 the type, row 21 the page. The link goes through the site's login
// script to the page file (the page name with blanks as "_", ".html").
class XDrawingPageButtonComponent : public XDrawingComponent
{
public:
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    bool XloadImageData (juce::String& errorText) { return xpicture.XloadData (errorText); }
    bool XloadImageFile (const juce::String& nameOrPath, juce::String& errorText) { return xpicture.XloadFile (nameOrPath, errorText); }
    bool XregisterPanelImages (XHalvorinPanelImageConfig& images, int& errorFlag, juce::String& errorText)
    {
        return xpicture.XregisterPanelImages (images, errorFlag, errorText);
    }

    int XgetButtonType() const { return xbuttonType; }
    const juce::String& XgetPageName() const { return xpageName; }
    const juce::String& XgetButtonLabel() const { return xlabel; }
    const juce::MemoryBlock& XgetImageData() const { return xpicture.data; }
    const juce::String& XgetImageName() const { return xpicture.name; }
    bool XisSystemImage() const { return xpicture.system; }
    bool XisImagePending() const { return xpicture.pending; }
    bool XhasImageData() const { return xpicture.XhasData(); }

private:
    int xbuttonType = 1;
    juce::String xpageName;
    juce::String xlabel;
    XDrawingPicture xpicture;
};

// The page buttons that log the user out of the generated site (112022 and
// 112023): a page button without the page row.
class XDrawingPageLogoutButtonComponent : public XDrawingPageButtonComponent
{
public:
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
};

class XDrawingPanelLogoutButtonComponent : public XDrawingPageButtonComponent
{
public:
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
};
