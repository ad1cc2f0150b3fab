/*
 * Draws a panel item as the switch, button, slider or list its action type selects, and edits that
 * item through menu, property rows and drops. The lasting state lives in the item model, which
 * paint reads afresh and the edits write through its setters. A label bitmap comes from rendered
 * text or from an image file; both ways end in pack, so XisDark can read either with the same
 * fixed width and height. A dropped control first shapes the item (action type, value, option
 * texts) while it is still unbound, and then goes to the base class.
 */
#include "ui/panelviews/XGUIControlKelpoComponent.h"
#include "core/object/XObjectFactory.h"
#include "core/object/XPropertyListInterface.h"
#include "core/util/XImageDecoder.h"
#include "definitions/XParameterDefinition.h"
#include "panels/controls/XControlButtonComponent.h"
#include "panels/controls/XControlDialComponent.h"
#include "panels/controls/XControlKelpoControlComponent.h"
#include "project/XProjectPreset.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"
#include "ui/panelviews/XGUIControlHardwareComponents.h"
#include "ui/views/XKelpoDisplayImage.h"

namespace
{
    // Initialising this constant runs the registration; the constructor names it so that it counts
    // as used.
    const bool registeredGUIControlKelpoComponent = XObjectFactory::XregisterClassWithCreator<XGUIControlKelpoComponent, XComponent> (
        XClassKey::XGUIControlKelpoComponent);

    using Item = XControlKelpoControlComponent;

    // Text numbers for XgetMessageText. Apart from labelEmpty, the texts are openings to which the
    // code appends a file name, a size or a limit.
    enum Message { notFound = 80, tooLarge = 81, overSize = 476, labelTooLong = 473, labelEmpty = 474 };

    constexpr juce::uint32 lightGrey = 0xFFD3D3D3;
    constexpr juce::uint32 grey = 0xFF808080;
    constexpr juce::uint32 paleGreen = 0xFF98FB98;
    constexpr juce::uint32 darkGrey = 0xFF555555;
    constexpr float fontHeight = 18.0f;
    // The dial type that xtakeDroppedControl turns into a list item; dials of other types become
    // sliders.
    constexpr int listDialType = 7;

    juce::String overSizeText()
    {
        return XgetMessageText (overSize) + juce::String (XGUIControlKelpoComponent::XBITMAP_WIDTH) + " X "
               + juce::String (XGUIControlKelpoComponent::XBITMAP_HEIGHT);
    }

    juce::MemoryBlock pack (const juce::Image& image)
    {
        // XisDark reads the packed bits with the same two constants, so packing and reading must
        // keep the same dimensions.
        return XKelpoDisplayImage::XpackCentred (image, XGUIControlKelpoComponent::XBITMAP_WIDTH,
                                                 XGUIControlKelpoComponent::XBITMAP_HEIGHT);
    }

    void box (juce::Graphics& g, juce::uint32 colour, int x, int y, int w, int h, float corner)
    {
        g.setColour (juce::Colour (colour));
        g.fillRoundedRectangle ((float) x, (float) y, (float) w, (float) h, corner);
    }

    void text (juce::Graphics& g, const juce::String& s, int x, int y, int w, int h)
    {
        // Leaves grey as the current colour, so a caller that draws afterwards has to set its own.
        g.setColour (juce::Colour (grey));
        g.drawText (s, x, y, w, h, juce::Justification::centred, true);
    }

    bool isToggleButton (const XControlButtonComponent& button)
    {
        const int type = button.XgetButtonType();
        return XControlButtonComponent::XisToggleType (type) || XControlButtonComponent::XisMomentaryType (type);
    }
}

XGUIControlKelpoComponent::XGUIControlKelpoComponent (XComponent* model) : XGUIControlComponent (model)
{
    juce::ignoreUnused (registeredGUIControlKelpoComponent);
}

XControlKelpoControlComponent* XGUIControlKelpoComponent::xgetKelpoModel() const
{
    return dynamic_cast<XControlKelpoControlComponent*> (xmodel);
}

// --- the bitmap ------------------------------------------------------------------------------------------

bool XGUIControlKelpoComponent::XisDark (const juce::MemoryBlock& bitmap, int x, int y)
{
    return XKelpoDisplayImage::XisBlackIn (bitmap, XBITMAP_WIDTH, XBITMAP_HEIGHT, x, y);
}

bool XGUIControlKelpoComponent::XrenderLabel (const juce::String& label, juce::MemoryBlock& bitmap)
{
    // The image is created without being cleared, so its pixels are undefined until the white fill
    // below.
    juce::Image image (juce::Image::ARGB, XBITMAP_WIDTH, XBITMAP_HEIGHT, false);
    {
        // The graphics context lives in its own block so that it is gone, and its drawing
        // finished, before pack reads the pixels.
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font ((float) XBITMAP_HEIGHT));
        g.drawFittedText (label, 0, 0, XBITMAP_WIDTH, XBITMAP_HEIGHT, juce::Justification::centred, 1, 0.0f);
    }
    bitmap = pack (image);
    return true;
}

bool XGUIControlKelpoComponent::XloadImage (const juce::String& fileName, juce::MemoryBlock& bitmap, juce::String& errorText)
{
    // juce::File expects an absolute path. An empty or relative name becomes an empty File instead
    // and is reported as not found, together with the name as it was given.
    const juce::File file = fileName.isNotEmpty() && juce::File::isAbsolutePath (fileName) ? juce::File (fileName) : juce::File();
    if (file == juce::File() || ! file.existsAsFile())
    {
        errorText = XgetMessageText (notFound) + fileName;
        return false;
    }
    const auto size = file.getSize();
    // Measured before loading, so that an oversized file is not read into memory. A file of
    // exactly the limit passes.
    if (size > XMAX_FILE_BYTES)
    {
        errorText = XgetMessageText (tooLarge) + juce::String (size);
        return false;
    }
    juce::MemoryBlock bytes;
    // A file that grew past the limit since it was measured is not taken either.
    if (file.loadFileAsData (bytes) && (juce::int64) bytes.getSize() > XMAX_FILE_BYTES)
    {
        errorText = XgetMessageText (tooLarge) + juce::String ((juce::int64) bytes.getSize());
        return false;
    }
    return XconvertImageData (bytes.getData(), bytes.getSize(), bitmap, errorText);
}

bool XGUIControlKelpoComponent::XconvertImageData (const void* data, size_t size, juce::MemoryBlock& bitmap, juce::String& errorText)
{
    // The size the header declares is checked before any pixel is decoded.
    int declaredWidth = 0, declaredHeight = 0;
    // One dimension over the limit is enough to refuse, and a picture of exactly the display's
    // size passes. When no size can be read from the header, the check is left to the one after
    // decoding.
    if (XKelpoDisplayImage::XreadDeclaredSize (data, size, declaredWidth, declaredHeight)
        && (declaredWidth > XBITMAP_WIDTH || declaredHeight > XBITMAP_HEIGHT))
    {
        errorText = overSizeText();
        return false;
    }
    // Null or empty data skips the decoder and gives an invalid image, which the size test below
    // lets through because it asks for a valid one.
    const auto image = data != nullptr && size > 0 ? XImageDecoder::XdecodeImage (data, size) : juce::Image();
    // The decoded size is tested as well, for data whose header gave no size or a different one.
    // Up to here the caller's bitmap is untouched, so an error leaves it as it was.
    if (image.isValid() && (image.getWidth() > XBITMAP_WIDTH || image.getHeight() > XBITMAP_HEIGHT))
    {
        errorText = overSizeText();
        return false;
    }
    // A picture that does not decode leaves the display blank.
    bitmap = pack (image);
    return true;
}

// --- paint ---------------------------------------------------------------------------------------------------

void XGUIControlKelpoComponent::XdrawLabel (juce::Graphics& g, int, int, int, int)
{
    // The four geometry arguments are not used: the bitmap starts at the view's top left corner,
    // and the text is placed by the view's own size.
    auto* item = xgetKelpoModel();
    if (item == nullptr)
        return;
    const auto& bitmap = item->XgetImageData();
    // An item set to use a bitmap but without image data falls through to the plain text below.
    if (item->XisLabelImage() && ! bitmap.isEmpty())
    {
        // Dark pixels are filled one by one in the current colour, which the caller must have set;
        // light ones are skipped, so the background shows through.
        for (int y = 0; y < XBITMAP_HEIGHT; ++y)
            for (int x = 0; x < XBITMAP_WIDTH; ++x)
                if (XisDark (bitmap, x, y))
                    g.fillRect (x, y, 1, 1);
        return;
    }
    // The text takes the upper half, with 5 pixels free on either side: a view 190 wide leaves it
    // 180.
    g.drawText (item->XgetLabel(), 5, 0, getWidth() - 10, getHeight() / 2, juce::Justification::centredLeft, true);
}

void XGUIControlKelpoComponent::paint (juce::Graphics& g)
{
    XGUIControlComponent::paint (g);
    auto* item = xgetKelpoModel();
    if (item == nullptr)
        return;
    // c is the middle line: the label goes above it and the drawn widget starts on it.
    const int w = getWidth(), h = getHeight(), c = h / 2;
    g.setFont (juce::Font (fontHeight));
    const int type = item->XgetActionType();
    // The test relies on the drawable action types being numbered without a break from XON_OFF to
    // XMOMENTARY. Any type outside that range gets the plain grey face with its label and leaves
    // here.
    if (type < Item::XON_OFF || type > Item::XMOMENTARY)
    {
        g.setColour (juce::Colour (lightGrey));
        g.fillRect (g.getClipBounds());
        g.setColour (juce::Colour (grey));
        g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 2.0f, 3.0f);
        text (g, item->XgetLabel(), 0, 0, w, h);
        return;
    }

    g.setColour (juce::Colour (paleGreen));
    g.fillRect (getLocalBounds());
    // Black also has to stay current for XdrawLabel below, which sets no colour itself.
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (1.0f, 1.0f, (float) (w - 2), (float) (h - 2), 2.0f, 2.0f);
    XdrawLabel (g, 0, 0, w - 10, c);
    // Horizontal positions are fixed and just the heights follow the view. The small boxes are
    // centred on x 95 (65 + 60 / 2, or 55 + 80 / 2). In a view 80 high, c is 40 and the On/Off box
    // runs from y 40 to 78.
    switch (type)
    {
        case Item::XON_OFF:
            box (g, lightGrey, 65, c, 60, c - 2, 10.0f);
            // The white part lies under "On" alone, so the switch is drawn in its on position
            // whatever the item's value is.
            box (g, 0xFFFFFFFF, 67, c + 2, 25, c - 6, 10.0f);
            text (g, "On", 67, c + 2, 25, c - 6);
            text (g, "Off", 95, c + 2, 30, c - 6);
            break;
        case Item::XACTION:
            box (g, lightGrey, 65, c, 60, c - 4, 10.0f);
            text (g, "Action", 67, c + 2, 56, c - 8);
            break;
        case Item::XMOMENTARY:
            box (g, lightGrey, 55, c, 80, c - 4, 10.0f);
            text (g, "Momentary", 57, c + 2, 76, c - 8);
            break;
        case Item::XSLIDER:
            box (g, darkGrey, 10, c, 174, c - 4, 1.0f);
            box (g, 0xFFFFFFFF, 12, c + 2, 120, c - 8, 1.0f);
            text (g, "Slider", 12, c + 2, 120, c - 8);
            break;
        case Item::XLIST:
            box (g, lightGrey, 65, c, 60, c - 4, 10.0f);
            text (g, "List", 67, c + 2, 56, c - 8);
            break;
        default:
            break;
    }
}

// --- popup ---------------------------------------------------------------------------------------------------

bool XGUIControlKelpoComponent::XfillPopupMenu (juce::PopupMenu& menu)
{
    auto* control = XgetControlModel();
    const bool added = control != nullptr && XHardwareControlViews::XaddClearControlItem (menu, xdisplayMode, *control);
    // The base call comes first so that it is not skipped when "added" is true; its entries then
    // follow the clear entry in the menu.
    return XGUIControlComponent::XfillPopupMenu (menu) || added;
}

void XGUIControlKelpoComponent::XperformPopupAction (int actionId)
{
    // Clearing has its own path here because an item must also lose its label, action type and
    // display names, not just its ids.
    if (actionId == XHardwareControlViews::XMENU_CLEAR_CONTROL)
        xclearControl();
    else
        XGUIControlComponent::XperformPopupAction (actionId);
}

void XGUIControlKelpoComponent::xclearControl()
{
    auto* item = xgetKelpoModel();
    if (item == nullptr)
        return;
    // The range of the parameter the item leaves, taken before its ids go.
    int maximum = XControlBaseComponent::XUNSET_MAX;
    // These unset values are what the item ends up with when it has no cached definition.
    int minimum = XControlBaseComponent::XUNSET_MIN;
    int step = XControlBaseComponent::XUNSET_STEP;
    if (auto* definition = item->XgetDefinitionCache())
    {
        maximum = definition->XgetMax();
        // The lower bound is raised to XUNSET_MIN if the definition goes below it.
        minimum = juce::jmax (definition->XgetMin(), XControlBaseComponent::XUNSET_MIN);
        step = definition->XgetStep();
    }
    // When nothing was cleared, the label, type and range stay as they are.
    if (! item->XclearAllBindings())
        return;
    // Controller ids count from 0 and the shown numbers from 1, so id 0 becomes "Item 1".
    item->XsetLabel ("Item " + juce::String ((int) item->XgetControllerID() + 1));
    item->XsetActionType (Item::XNONE);
    item->XclearDynamicDisplayNames();
    // Written after the ids are gone, so the item keeps the former parameter's range as its own.
    item->XsetMax (maximum);
    item->XsetMin (minimum);
    item->XsetStep (step);
    repaint();
}

// --- property rows --------------------------------------------------------------------------------------------

bool XGUIControlKelpoComponent::XgetPropertyList (XPropertyListInterface& list, bool editAllowed, bool editingAllowed)
{
    if (! XGUIControlComponent::XgetPropertyList (list, editAllowed, editingAllowed))
        return false;
    auto* item = xgetKelpoModel();
    // The base class has already added its rows, so the list is still valid without an item.
    if (item == nullptr)
        return true;
    // As every row of the panel: read-only when either permission is missing.
    const bool readOnly = ! editAllowed || ! editingAllowed;
    list.XaddProperty (XROW_USE_BITMAP, readOnly, item->XisLabelImage());
    // The rows depend on the label mode: an item with a bitmap offers the text to render and an
    // image file, the other just its label text.
    if (item->XisLabelImage())
    {
        list.XaddProperty (XROW_LABEL, readOnly, item->XgetLabel());
        list.XaddProperty (XROW_IMAGE_FILE, readOnly, item->XgetImageName());
    }
    else
    {
        list.XaddProperty (XROW_LABEL_TEXT, readOnly, item->XgetLabel());
    }
    return true;
}

bool XGUIControlKelpoComponent::XsetPropertyValue (int propertyId, const juce::var& value)
{
    // The base class has the first say, so an id it handles does not reach the cases below. There,
    // true means that the item was changed, false that the value was refused, unknown or already
    // set.
    if (XGUIControlComponent::XsetPropertyValue (propertyId, value))
        return true;
    auto* item = xgetKelpoModel();
    if (item == nullptr)
        return false;
    switch (propertyId)
    {
        case XROW_USE_BITMAP:
        {
            const bool on = (bool) value;
            if (on == item->XisLabelImage())
                return false;
            item->XsetLabelImage (on);
            item->XmarkModified (true);
            repaint();
            return true;
        }
        case XROW_LABEL:
        {
            const auto label = value.toString();
            // A label of exactly the maximum length is accepted. Both tests come before rendering,
            // so a refused label leaves the item's text and bitmap alone.
            if (label.length() > XMAX_LABEL_LENGTH)
            {
                XshowWarningOkCancelBox (XgetMessageText (labelTooLong) + juce::String (XMAX_LABEL_LENGTH));
                return false;
            }
            if (label.isEmpty())
            {
                XshowWarningOkCancelBox (XgetMessageText (labelEmpty));
                return false;
            }
            juce::MemoryBlock bitmap;
            // The bitmap is rendered from the same text that is stored as the label, so the two
            // agree.
            XrenderLabel (label, bitmap);
            item->XsetImageData (bitmap);
            item->XsetLabel (label);
            item->XmarkModified (true);
            repaint();
            return true;
        }
        case XROW_IMAGE_FILE:
        {
            const auto name = value.toString();
            // An empty name removes the present image. If the item has no image name, the empty
            // name goes on to XloadImage, which reports it as not found.
            if (name.isEmpty() && item->XgetImageName().isNotEmpty())
            {
                item->XsetImageData ({});
                item->XsetImageName ({});
                item->XmarkModified (true);
                repaint();
                return true;
            }
            juce::MemoryBlock bitmap;
            juce::String error;
            // The image is loaded into a local block first, so a failure leaves the item's present
            // picture and name in place.
            if (! XloadImage (name, bitmap, error))
            {
                XshowWarningOkCancelBox (error);
                return false;
            }
            item->XsetImageData (bitmap);
            item->XsetImageName (name);
            item->XmarkModified (true);
            repaint();
            return true;
        }
        default:
            return false;
    }
}

// --- drops ------------------------------------------------------------------------------------------------------

bool XGUIControlKelpoComponent::XcanAcceptControlDrop (const juce::var& description)
{
    auto* control = XgetControlModel();
    if (control == nullptr)
        return false;
    // A preset binds through an id of its own and cannot join existing ones, hence the item must
    // be unbound.
    if (XHardwareControlViews::XdraggedPreset (description) != nullptr)
        return ! control->XhasParameterIDs();
    const auto* views = XdraggedViewsOf (description);
    if (views == nullptr)
        return false;
    // The comparison starts from the item itself even when it is unbound, unlike on the CAN and
    // mini panels, and no DSP type or device is tested here.
    XControlBaseComponent* previous = control;
    for (auto* view : *views)
    {
        auto* dragged = dynamic_cast<XGUIControlComponent*> (view);
        auto* other = dragged != nullptr ? dragged->XgetControlModel() : nullptr;
        if (other == nullptr || ! XareControlsCompatible (*previous, *other))
            return false;
        // While the item is unbound, each dragged control becomes the reference for the next one;
        // a bound item remains the reference throughout.
        if (! control->XhasParameterIDs())
            previous = other;
    }
    return true;
}

bool XGUIControlKelpoComponent::XacceptControlDrop (const juce::var& description)
{
    auto* item = xgetKelpoModel();
    if (item == nullptr)
        return false;
    if (auto* preset = XHardwareControlViews::XdraggedPreset (description))
    {
        if (! XHardwareControlViews::XbindPresetRecall (*item, *preset))
            return false;
        // Set after the binding has succeeded, so a refused preset leaves the action type alone.
        item->XsetActionType (Item::XACTION);
        return true;
    }
    const auto* views = XdraggedViewsOf (description);
    // The item takes its settings before the base class handles the drop, while it still has no
    // ids. An item that is already bound keeps its type, value and range.
    if (! item->XhasParameterIDs() && views != nullptr)
        for (auto* view : *views)
            if (auto* dragged = dynamic_cast<XGUIControlComponent*> (view))
                if (auto* first = dragged->XgetControlModel())
                {
                    // The first view that yields a control shapes the item; views without one are
                    // passed over, and later ones have no influence on its type.
                    xtakeDroppedControl (*item, *first);
                    break;
                }
    return XGUIControlComponent::XacceptControlDrop (description);
}

void XGUIControlKelpoComponent::xtakeDroppedControl (XControlBaseComponent& itemControl, XControlBaseComponent& first)
{
    // The cast is unchecked: the caller must pass a Kelpo item, as XacceptControlDrop does with
    // the result of xgetKelpoModel.
    auto& item = static_cast<Item&> (itemControl);
    // Emptied first, so that options from an earlier list do not remain when the new control is
    // something else.
    item.XsetOptionTexts ({});
    // The range is copied from the dragged control just for generic bindings; for other kinds the
    // item's range is not touched here.
    const bool generic = first.XgetBindingKind() == XControlBaseComponent::XKIND_GENERIC;
    if (generic)
    {
        item.XsetMax (first.XgetParameterMax());
        item.XsetMin (first.XgetParameterMin());
        item.XsetStep (first.XgetEffectiveStep());
    }
    if (auto* button = dynamic_cast<XControlButtonComponent*> (&first))
    {
        // Toggle and momentary buttons both become an on/off item with the value -1. Another
        // button becomes an action item with its own value, so one that sends 3 gives an item with
        // the value 3.
        item.XsetActionType (isToggleButton (*button) ? Item::XON_OFF : Item::XACTION);
        item.XsetActionValue (isToggleButton (*button) ? -1 : button->XgetActionValue());
    }
    else if (auto* dial = dynamic_cast<XControlDialComponent*> (&first); dial != nullptr && dial->XgetDialType() == listDialType)
    {
        item.XsetActionType (Item::XLIST);
        item.XsetActionValue (-1);
        if (generic)
        {
            // Split as the item reads its option texts back from the project file.
            juce::StringArray options;
            // Commas separate the options except between single quotes: Low,Mid,High gives three
            // entries, while 'a,b',c gives two.
            options.addTokens (dial->XgetOptionLabel(), ",", "'");
            item.XsetOptionTexts (options);
        }
    }
    else
    {
        // Whatever is neither a button nor a list dial ends as a slider, including dials of other
        // types.
        item.XsetActionType (Item::XSLIDER);
        item.XsetActionValue (-1);
    }
    // Reached from all three branches, so the display names are passed on whatever action type was
    // chosen.
    first.XcloneDynamicDisplayNames (&item);
}
