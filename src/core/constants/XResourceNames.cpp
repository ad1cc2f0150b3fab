/*
 * Holds fixed resource names and the lookups that lead to them. Manufacturer ids and CAN item ids
 * are matched against small tables, and a miss yields an empty text or 0 rather than an error. The
 * web file lists are joined with their folders into one flat list on request. The last two
 * accessors hand out shared, modifiable arrays that start with default values.
 */
#include "core/constants/XResourceNames.h"

const juce::String XIMAGE_KEY_DEFAULT_DEVICE ("device_default_png");
const juce::String XMANUFACTURER_UNKNOWN ("Unknown");
const juce::String XMANUFACTURER_OWN ("Bernow");

// Some rows hold the letters reversed with the zeros in front, so bytes are compared as they stand
// and a new row must follow the order in which its id arrives. Two rows, one in each order, lead
// to the same key.
const XDanteImageRow XDANTE_IMAGE_KEYS[XNUM_DANTE_IMAGE_ROWS] = {
    { { 'B', 'e', 'r', 'n', 'o', 'w', 0, 0 }, "device_bernow_png" },
    { { 0, 0, 0, 'y', 'l', 'h', 's', 'A' }, "device_ashley_png" },
    { { 'Y', 'a', 'm', 'a', 'h', 'a', 0, 0 }, "device_yamaha_png" },
    { { 0, 0, 0, 0, 'e', 's', 'o', 'B' }, "device_bose_png" },
    { { 'R', 'D', 'L', 0, 0, 0, 0, 0 }, "device_rdl_png" },
    { { 'A', 's', 'h', 'l', 'y', 0, 0, 0 }, "device_ashley_png" },
    { { 'P', 'o', 'w', 'e', 'r', 's', 'f', 't' }, "device_powersoft_png" },
    { { 'A', 't', 't', 'e', 'r', 'o', 'T', 0 }, "device_atterotech_png" },
    { { 0, 0, 'y', 'a', 'r', 'r', 'A', 'K' }, "device_karray_png" },
};

juce::String XgetDanteManufacturerImageKey (const XDanteManufacturerId& manufacturerId)
{
    // All 8 bytes must match, zero padding and letter case included.
    for (const auto& row : XDANTE_IMAGE_KEYS)
        if (row.id == manufacturerId)
            return row.imageKey;
    return {};
}

// Labels and resources share their row order; item id 2 means "4 Buttons" and "CAN_S4_xml". Change
// both lists together.
const juce::StringArray XCAN_TEMPLATE_LABELS { "4 Buttons 1 Knob", "4 Buttons", "1 Knob" };
const juce::StringArray XCAN_TEMPLATE_RESOURCES { "CAN_S4K1_xml", "CAN_S4_xml", "CAN_K1_xml" };

juce::String XgetCANTemplateResource (int itemId)
{
    // Ids start at 1, so 0 and 4 are rejected before the subtraction forms an index.
    if (itemId < 1 || itemId > XNUM_CAN_TEMPLATES)
        return {};
    return XCAN_TEMPLATE_RESOURCES[itemId - 1];
}

int XfindCANTemplateItemId (const juce::String& resourceName)
{
    // Inverse of XgetCANTemplateResource. An empty text matches no row and gives 0, so a failed
    // lookup there stays a failed one here.
    for (int row = 0; row < XNUM_CAN_TEMPLATES; ++row)
        if (resourceName == XCAN_TEMPLATE_RESOURCES[row])
            return row + 1;
    return 0;
}

const juce::String XWEB_FOLDER_STYLES ("styles");
const juce::String XWEB_FOLDER_JAVASCRIPT ("javascript");
const juce::String XWEB_FOLDER_CGI ("cgi");

const juce::StringArray XWEB_FILES_STYLES {
    "Dial10X.png", "Dial1X.png", "Dial5X.png", "DialDown.png", "DialUp.png", "HMeterMask.png",
    "HorizontalThumb.png", "Image.png", "RotateThumb.png", "ToggleButtonOff.png", "ToggleButtonOn.png",
    "VerticalThumb.png", "VMeterMask.png", "XButton.css", "XHome.css", "XImage.css", "XLabel.css", "XMeter.css",
    "XOption.css", "XPresetButton.css", "XRectangle.css", "XSlider.css", "XTextDial.css", "XLed.css"
};

const juce::StringArray XWEB_FILES_JAVASCRIPT {
    "XBaseCore.js", "XButton.js", "XImage.js", "XLabel.js", "XMeter.js", "XOption.js", "XPresetButton.js",
    "XRectangle.js", "XSlider.js", "XTextDial.js", "XLed.js"
};

const juce::StringArray XWEB_FILES_CGI {
    "XDSPRead.php", "XDSPReadPage.php", "XDSPUpdate.php", "XDSPWrite.php", "XLogin.php"
};

juce::Array<XWebFile> XgetOlderFamilyWebFiles()
{
    juce::Array<XWebFile> files;
    // Pairs each folder with its names through pointers, which avoids copying the lists. The row
    // order sets the order of the result.
    const std::pair<const juce::String*, const juce::StringArray*> lists[] = {
        { &XWEB_FOLDER_STYLES, &XWEB_FILES_STYLES },
        { &XWEB_FOLDER_JAVASCRIPT, &XWEB_FILES_JAVASCRIPT },
        { &XWEB_FOLDER_CGI, &XWEB_FILES_CGI },
    };
    // Yields 24 + 11 + 5 = 40 entries, from "styles" with "Dial10X.png" to "cgi" with
    // "XLogin.php". A name added to a list is picked up without a change here.
    for (const auto& [folder, names] : lists)
        for (const auto& name : *names)
            files.add ({ *folder, name });
    return files;
}

std::array<juce::Image, XNUM_SHARED_VIEW_IMAGES>& XgetSharedViewImages()
{
    // Built on the first call, so it is ready even for code running during static initialisation.
    static std::array<juce::Image, XNUM_SHARED_VIEW_IMAGES> images;
    return images;
}

std::array<juce::Colour, XNUM_SHARED_VIEW_COLOURS>& XgetSharedViewColours()
{
    static std::array<juce::Colour, XNUM_SHARED_VIEW_COLOURS> colours;
    return colours;
}
