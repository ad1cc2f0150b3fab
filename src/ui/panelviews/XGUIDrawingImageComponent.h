#pragma once
#include "ui/panelviews/XGUIDrawingComponent.h"

class XDrawingImageComponent;

// The view of a picture of a control panel (501305): the picture drawn
// stretched over the element, without keeping its proportions. Its rendering
// is buffered, so the picture is drawn again only when the element itself is
// invalidated.
//
// At initialisation the IMAGE name is looked for in the data folder (a file
// of at most 2 MiB, shared through the image cache by its content), then as
// an embedded resource of that name; a file above 2 MiB logs "Image file too
// large." and shows the blank picture. When that file's picture is not
// cached yet and the model's bytes are still to be loaded, the model loads
// them then; bytes it reads from that same file are decoded for the picture
// instead of reading the file again. Each time the model's data is read the
// model's own picture bytes (loaded by the model when not current) are
// shown, or the blank picture when it has none or they do not decode; bytes
// of the revision shown last are not looked at again.
class XGUIDrawingImageComponent : public XGUIDrawingInactiveComponent
{
public:
    explicit XGUIDrawingImageComponent (XComponent* model);

    void XobjectInitialize() override;
    void XobtainDataFromModel() override;
    // The resizable base, the picture, then the orange veil of a selected
    // element in the operating mode (over the picture, so that it shows).
    void paint (juce::Graphics& g) override;

    const juce::Image& XgetPicture() const { return xpicture; }
    int XgetPictureWidth() const { return xpictureWidth; }
    int XgetPictureHeight() const { return xpictureHeight; }

private:
    void xsetPicture (const juce::Image& picture);
    // The picture of the model's bytes, looked for (hashed) and decoded once
    // for each revision of them.
    juce::Image xmodelPicture (const XDrawingImageComponent& image);
    // The picture of the data folder's file. When it is not cached yet and
    // the model still has to load its bytes (which the next reading of its
    // data does anyway), the model loads them now; when they come from this
    // very file, their picture is the file's.
    juce::Image xdataFolderPicture (XDrawingImageComponent& image, const juce::File& file);

    juce::Image xpicture;
    juce::Image xdecodedPicture;
    juce::uint64 xdecodedRevision = 0;
    juce::int64 xdecodedKey = 0;   // the cache key of the decoded bytes
    int xpictureWidth = 0;
    int xpictureHeight = 0;
};
