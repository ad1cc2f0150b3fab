#pragma once
#include "core/Juce.h"
#include <array>

// Names of embedded resources: device image keys and the manufacturer texts shown
// with them, the image key of a Dante manufacturer id, the CAN panel templates and
// the web-panel files of the older device family.

// --- device images and manufacturers ---------------------------------------------------
extern const juce::String XIMAGE_KEY_DEFAULT_DEVICE;     // "device_default_png"
extern const juce::String XMANUFACTURER_UNKNOWN;         // "Unknown"
extern const juce::String XMANUFACTURER_OWN;             // "Bernow"

// --- image keys by Dante manufacturer id ------------------------------------------------
constexpr int XDANTE_MANUFACTURER_ID_SIZE = 8;
using XDanteManufacturerId = std::array<juce::uint8, XDANTE_MANUFACTURER_ID_SIZE>;

struct XDanteImageRow
{
    XDanteManufacturerId id; // in the order the identity record stores them
    const char* imageKey;
};

constexpr int XNUM_DANTE_IMAGE_ROWS = 9;
extern const XDanteImageRow XDANTE_IMAGE_KEYS[XNUM_DANTE_IMAGE_ROWS];

// The image key of the first row whose 8 bytes equal the id; empty when none does.
juce::String XgetDanteManufacturerImageKey (const XDanteManufacturerId& manufacturerId);

// --- CAN panel templates ---------------------------------------------------------------
constexpr int XNUM_CAN_TEMPLATES = 3;
extern const juce::StringArray XCAN_TEMPLATE_LABELS;    // item ids 1..3
extern const juce::StringArray XCAN_TEMPLATE_RESOURCES; // parallel to the labels

// The template resource of item id 1..3; empty for any other id.
juce::String XgetCANTemplateResource (int itemId);
// The item id (1..3) whose resource equals the text exactly; 0 when none does.
int XfindCANTemplateItemId (const juce::String& resourceName);

// --- web-panel files of the older device family -------------------------------------------
extern const juce::String XWEB_FOLDER_STYLES;      // "styles"
extern const juce::String XWEB_FOLDER_JAVASCRIPT;  // "javascript"
extern const juce::String XWEB_FOLDER_CGI;         // "cgi"
extern const juce::StringArray XWEB_FILES_STYLES;      // 24 names
extern const juce::StringArray XWEB_FILES_JAVASCRIPT;  // 11 names
extern const juce::StringArray XWEB_FILES_CGI;         // 5 names

struct XWebFile
{
    juce::String folder;
    juce::String fileName;
};

// Every file of the three lists, list by list ("styles", "javascript", "cgi") and
// in list order, each with its folder.
juce::Array<XWebFile> XgetOlderFamilyWebFiles();

// --- shared images and colours of the views ----------------------------------------------
// Empty (and transparent) until the view resources loader fills them.
constexpr int XNUM_SHARED_VIEW_IMAGES = 25;
constexpr int XNUM_SHARED_VIEW_COLOURS = 25;
std::array<juce::Image, XNUM_SHARED_VIEW_IMAGES>& XgetSharedViewImages();
std::array<juce::Colour, XNUM_SHARED_VIEW_COLOURS>& XgetSharedViewColours();
