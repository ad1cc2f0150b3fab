/*
 * Checks the tables and lookups that lead from an id or a list position to a resource or file
 * name. Dante manufacturer ids are arrays of eight bytes, which the helpers build from readable
 * names in either of two layouts: in reading order from the first byte, or reversed and ending at
 * the last byte. The image lookup compares whole ids, so the layout matters as much as the
 * letters. The other tests cover the CAN templates in both directions, the order of the web file
 * list, and the start state of the shared images and colours.
 */
#include "core/constants/XResourceNames.h"
#include <gtest/gtest.h>

namespace
{
    // Eight id bytes given one by one; missing trailing bytes are zero.
    XDanteManufacturerId idOf (std::initializer_list<int> bytes)
    {
        // The empty braces set the whole array to zero, so bytes not given stay zero. Callers pass
        // at most eight bytes.
        XDanteManufacturerId id {};
        size_t i = 0;
        for (int b : bytes)
            id[i++] = (juce::uint8) b;
        return id;
    }

    // Copies the name from the first byte on and leaves the rest zero: "RDL" becomes R, D, L and
    // five zeros. The copy ends at the terminator or when the id is full, so the eight letters of
    // "Powersft" leave no zero at the end.
    XDanteManufacturerId leftAligned (const char* name)
    {
        XDanteManufacturerId id {};
        for (size_t i = 0; name[i] != 0 && i < id.size(); ++i)
            id[i] = (juce::uint8) name[i];
        return id;
    }

    // The name's bytes reversed and right-aligned.
    XDanteManufacturerId reversedRightAligned (const char* name)
    {
        XDanteManufacturerId id {};
        const size_t n = std::strlen (name);
        // The first letter goes to the last byte and the others before it. For "Bose", B lands in
        // byte 7 and e in byte 4, with bytes 0 to 3 left zero. The name may have at most eight
        // characters.
        for (size_t i = 0; i < n; ++i)
            id[id.size() - 1 - i] = (juce::uint8) name[i];
        return id;
    }
}

TEST (XResourceNames, device_image_and_manufacturer_texts)
{
    EXPECT_EQ (XIMAGE_KEY_DEFAULT_DEVICE, "device_default_png");
    EXPECT_EQ (XMANUFACTURER_UNKNOWN, "Unknown");
    EXPECT_EQ (XMANUFACTURER_OWN, "Bernow");
}

TEST (XResourceNames, dante_manufacturer_rows_in_order)
{
    struct Row { XDanteManufacturerId id; const char* key; };
    // "Ashly" is listed in both layouts with the same image key. Id and key can be spelled
    // differently, as in "Powersft" and "device_powersoft_png", so a key can't be derived from its
    // id.
    const Row rows[] = {
        { leftAligned ("Bernow"), "device_bernow_png" },
        { reversedRightAligned ("Ashly"), "device_ashley_png" },
        { leftAligned ("Yamaha"), "device_yamaha_png" },
        { reversedRightAligned ("Bose"), "device_bose_png" },
        { leftAligned ("RDL"), "device_rdl_png" },
        { leftAligned ("Ashly"), "device_ashley_png" },
        { leftAligned ("Powersft"), "device_powersoft_png" },
        { leftAligned ("AtteroT"), "device_atterotech_png" },
        { reversedRightAligned ("KArray"), "device_karray_png" },
    };
    // Asserted because the loop uses one index for both tables.
    ASSERT_EQ (std::size (rows), (size_t) XNUM_DANTE_IMAGE_ROWS);
    for (int i = 0; i < XNUM_DANTE_IMAGE_ROWS; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (XDANTE_IMAGE_KEYS[i].id, rows[i].id);
        // Wrapping the key in a String compares the text; EXPECT_EQ on two char pointers would
        // compare addresses.
        EXPECT_EQ (juce::String (XDANTE_IMAGE_KEYS[i].imageKey), rows[i].key);
        EXPECT_EQ (XgetDanteManufacturerImageKey (rows[i].id), rows[i].key);
    }

    // Spelled out byte by byte for the reversed rows.
    EXPECT_EQ (XDANTE_IMAGE_KEYS[1].id, idOf ({ 0, 0, 0, 'y', 'l', 'h', 's', 'A' }));
    EXPECT_EQ (XDANTE_IMAGE_KEYS[3].id, idOf ({ 0, 0, 0, 0, 'e', 's', 'o', 'B' }));
    EXPECT_EQ (XDANTE_IMAGE_KEYS[8].id, idOf ({ 0, 0, 'y', 'a', 'r', 'r', 'A', 'K' }));
}

TEST (XResourceNames, dante_manufacturer_lookup)
{
    struct Case { XDanteManufacturerId id; const char* key; };
    // A match needs all eight bytes equal. "yamaha" fails by case, "Bose" and the reversed
    // "Yamaha" because the table has them in the other layout only, and the last case because of a
    // single 1 in the final byte.
    const Case cases[] = {
        { leftAligned ("Yamaha"), "device_yamaha_png" },
        { idOf ({ 0, 0, 0, 'y', 'l', 'h', 's', 'A' }), "device_ashley_png" },
        { leftAligned ("Ashly"), "device_ashley_png" },
        { XDanteManufacturerId {}, "" },
        { leftAligned ("yamaha"), "" },
        { leftAligned ("Bose"), "" },
        { reversedRightAligned ("Yamaha"), "" },
        { idOf ({ 'Y', 'a', 'm', 'a', 'h', 'a', 0, 1 }), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (XgetDanteManufacturerImageKey (c.id), c.key);
}

TEST (XResourceNames, can_panel_templates)
{
    // Label and resource belong together by position, and the item id is that position plus one.
    // An entry added to one list needs its partner at the same place in the other.
    EXPECT_EQ (XCAN_TEMPLATE_LABELS, juce::StringArray ({ "4 Buttons 1 Knob", "4 Buttons", "1 Knob" }));
    EXPECT_EQ (XCAN_TEMPLATE_RESOURCES, juce::StringArray ({ "CAN_S4K1_xml", "CAN_S4_xml", "CAN_K1_xml" }));

    struct Case { int itemId; const char* resource; };
    const Case cases[] = { { 1, "CAN_S4K1_xml" }, { 2, "CAN_S4_xml" }, { 3, "CAN_K1_xml" } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (XgetCANTemplateResource (c.itemId), c.resource);
        EXPECT_EQ (XfindCANTemplateItemId (c.resource), c.itemId);
    }
    // Picking "1 Knob" sets its resource.
    EXPECT_EQ (XgetCANTemplateResource (XCAN_TEMPLATE_LABELS.indexOf ("1 Knob") + 1), "CAN_K1_xml");
    // "CAN_S4_xml" selects "4 Buttons".
    EXPECT_EQ (XCAN_TEMPLATE_LABELS[XfindCANTemplateItemId ("CAN_S4_xml") - 1], "4 Buttons");

    // The search is exact: other case, a missing "_xml" or a trailing space gives 0, which is no
    // valid item id.
    for (const char* other : { "", "can_s4_xml", "CAN_S4", "CAN_S4K1_xml " })
        EXPECT_EQ (XfindCANTemplateItemId (other), 0) << other;
    // Valid ids are 1 to 3. As 0 gives an empty name, the result of a failed search can be passed
    // straight in.
    for (int id : { 0, 4, -1 })
        EXPECT_TRUE (XgetCANTemplateResource (id).isEmpty()) << id;
}

TEST (XResourceNames, older_family_web_files)
{
    // The comparison includes the order, which is not fully alphabetical: the XLed files come last
    // among the styles and scripts.
    EXPECT_EQ (XWEB_FILES_STYLES, juce::StringArray ({
        "Dial10X.png", "Dial1X.png", "Dial5X.png", "DialDown.png", "DialUp.png", "HMeterMask.png",
        "HorizontalThumb.png", "Image.png", "RotateThumb.png", "ToggleButtonOff.png", "ToggleButtonOn.png",
        "VerticalThumb.png", "VMeterMask.png", "XButton.css", "XHome.css", "XImage.css", "XLabel.css",
        "XMeter.css", "XOption.css", "XPresetButton.css", "XRectangle.css", "XSlider.css", "XTextDial.css",
        "XLed.css" }));
    EXPECT_EQ (XWEB_FILES_JAVASCRIPT, juce::StringArray ({
        "XBaseCore.js", "XButton.js", "XImage.js", "XLabel.js", "XMeter.js", "XOption.js", "XPresetButton.js",
        "XRectangle.js", "XSlider.js", "XTextDial.js", "XLed.js" }));
    EXPECT_EQ (XWEB_FILES_CGI, juce::StringArray ({
        "XDSPRead.php", "XDSPReadPage.php", "XDSPUpdate.php", "XDSPWrite.php", "XLogin.php" }));
    EXPECT_EQ (XWEB_FOLDER_STYLES, "styles");
    EXPECT_EQ (XWEB_FOLDER_JAVASCRIPT, "javascript");
    EXPECT_EQ (XWEB_FOLDER_CGI, "cgi");

    const auto files = XgetOlderFamilyWebFiles();
    // 24 styles, 11 scripts and 5 cgi files, joined in that order. The checks below look at both
    // sides of the first seam (23 and 24) and at the start of the cgi files, 24 + 11 = 35.
    ASSERT_EQ (files.size(), 40);
    EXPECT_EQ (files.getFirst().folder, "styles");
    EXPECT_EQ (files.getFirst().fileName, "Dial10X.png");
    EXPECT_EQ (files.getLast().folder, "cgi");
    EXPECT_EQ (files.getLast().fileName, "XLogin.php");
    EXPECT_EQ (files[23].fileName, "XLed.css");
    EXPECT_EQ (files[24].folder, "javascript");
    EXPECT_EQ (files[24].fileName, "XBaseCore.js");
    EXPECT_EQ (files[35].folder, "cgi");
    EXPECT_EQ (files[35].fileName, "XDSPRead.php");
}

TEST (XResourceNames, shared_view_images_and_colours_start_empty)
{
    EXPECT_EQ (XgetSharedViewImages().size(), (size_t) 25);
    EXPECT_EQ (XgetSharedViewColours().size(), (size_t) 25);
    // A default juce::Image has no pixel data and is not valid, and a default Colour is
    // transparent black, ARGB 0.
    for (const auto& image : XgetSharedViewImages())
        EXPECT_FALSE (image.isValid());
    for (const auto& colour : XgetSharedViewColours())
        EXPECT_EQ (colour.getARGB(), 0u);
}
