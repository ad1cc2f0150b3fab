#pragma once
#include "ui/panelviews/XGUIDrawingComponent.h"

// The view of a picture of a control panel (501305): the picture drawn
// stretched over the element, without keeping its proportions. Its rendering
// is buffered, so the picture is drawn again only when the element itself is
// invalidated.
//
// At initialisation the IMAGE name is looked for in the data folder (a file
// of at most 2 MiB, shared through the image cache under its path), then as
// an embedded resource of that name; a file above 2 MiB logs "Image file too
// large." and shows the blank picture. Each time the model's data is read
// the model's own picture bytes (loaded by the model when not current) are
// shown, or the blank picture when it has none or they do not decode.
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

    juce::Image xpicture;
    int xpictureWidth = 0;
    int xpictureHeight = 0;
};
