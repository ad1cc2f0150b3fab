/*
 * Chooses, decodes and draws the picture of an image element. Initialisation picks a first picture
 * by name from the data folder or the embedded resources, and each later data read replaces it
 * with the one from the model's own bytes. Both paths can go through the same decoded copy, which
 * is kept per image revision. Where no source applies, a blank picture stands in.
 */
#include "ui/panelviews/XGUIDrawingImageComponent.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "ui/panelviews/XGUIDrawingPicture.h"

namespace
{
    const bool registeredGUIDrawingImageComponent = XObjectFactory::XregisterClassWithCreator<XGUIDrawingImageComponent, XComponent> (
        XClassKey::XGUIDrawingImageComponent);
}

XGUIDrawingImageComponent::XGUIDrawingImageComponent (XComponent* model) : XGUIDrawingInactiveComponent (model)
{
    juce::ignoreUnused (registeredGUIDrawingImageComponent);
    setBufferedToImage (true);
}

void XGUIDrawingImageComponent::xsetPicture (const juce::Image& picture)
{
    xpicture = picture;
    // An invalid picture gets size 0 x 0, and paint() then skips drawing it.
    xpictureWidth = picture.isValid() ? picture.getWidth() : 0;
    xpictureHeight = picture.isValid() ? picture.getHeight() : 0;
}

juce::Image XGUIDrawingImageComponent::xmodelPicture (const XDrawingImageComponent& image)
{
    const auto revision = image.XgetImageRevision();
    // Revision 0 never counts as already decoded. For any other revision even a failed decoding is
    // kept, so damaged bytes are not tried again until the revision changes.
    if (revision == 0 || revision != xdecodedRevision)
    {
        xdecodedKey = 0;
        xdecodedPicture = XGUIDrawingPicture::XfromBytes (image.XgetImageData(), &xdecodedKey);
        xdecodedRevision = revision;
    }
    return xdecodedPicture;
}

juce::Image XGUIDrawingImageComponent::xdataFolderPicture (XDrawingImageComponent& image, const juce::File& file)
{
    auto picture = XGUIDrawingPicture::XcachedFile (file);
    if (picture.isValid())
        return picture;
    juce::String errorText;
    juce::File source;
    // The order matters: the model loads only if it has no bytes yet, and its picture is used only
    // if they came from this very file. Otherwise the file is read on its own below.
    if (! image.XhasImageData() && image.XloadImageData (errorText, source) && source == file)
    {
        picture = xmodelPicture (image);
        if (picture.isValid())
            XGUIDrawingPicture::XcacheAsFile (file, xdecodedKey);
        return picture;
    }
    return XGUIDrawingPicture::XfromFile (file);
}

void XGUIDrawingImageComponent::XobjectInitialize()
{
    XGUIDrawingInactiveComponent::XobjectInitialize();
    auto* image = dynamic_cast<XDrawingImageComponent*> (xmodel);
    if (image == nullptr)
        return;

    const auto& name = image->XgetImageName();
    const juce::File file (XSystemSettings::XgetSystemSettings().dataFolder.get() + "/" + name);
    const bool exists = name.isNotEmpty() && file.existsAsFile();
    // The size limit is inclusive. A larger file still gives way to an embedded resource of the
    // same name, so the warning below appears only when there is none.
    if (exists && file.getSize() <= XGUIDrawingPicture::XMAX_PICTURE_BYTES)
        xsetPicture (xdataFolderPicture (*image, file));
    else if (name.isNotEmpty() && XResources::XhasResource (name))
        xsetPicture (XGUIDrawingPicture::XfromResource (name));
    else
    {
        if (exists)
            XUtility::XwriteLogString (XUtility::XLOG_WARNING, "XGUIDrawingImageComponent::XobjectInitialize: Image file too large.");
        xsetPicture (XGUIDrawingPicture::XblankImage());
    }
}

void XGUIDrawingImageComponent::XobtainDataFromModel()
{
    XGUIDrawingInactiveComponent::XobtainDataFromModel();
    auto* image = dynamic_cast<XDrawingImageComponent*> (xmodel);
    if (image == nullptr)
        return;
    juce::String errorText;
    juce::Image picture;
    if (image->XhasImageData() || image->XloadImageData (errorText))
        picture = xmodelPicture (*image);
    // Bytes that do not decode (damaged, truncated, another format) show the blank picture too.
    xsetPicture (picture.isValid() ? picture : XGUIDrawingPicture::XblankImage());
    repaint();
}

void XGUIDrawingImageComponent::paint (juce::Graphics& g)
{
    // Calls the draggable base directly, because XGUIDrawingComponent::paint would put the veil
    // under the picture.
    XGUIDragableComponent::paint (g);
    if (xpicture.isValid())
        g.drawImage (xpicture, 0, 0, getWidth(), getHeight(), 0, 0, xpictureWidth, xpictureHeight);
    xpaintRunSelection (g);
}
