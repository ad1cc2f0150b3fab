// The wall controller's display picture: the loader over image files the
// test makes (sizes, placement, the grey threshold, refusals), its bitmap
// against an outside converter's PBM, and the Kelpo project tile that sets,
// releases and paints it.
#include "ViewsFixture.h"
#include "core/app/XDialogs.h"
#include "core/object/XPropertyListInterface.h"
#include "devices/XKelpoDevice.h"
#include "devices/XPhysicalDeviceManager.h"
#include "support/GifWriter.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeProjectDevice.h"
#include "text/XLocalisedText.h"
#include "ui/views/XKelpoDeviceGUIComponent.h"
#include "ui/views/XKelpoDisplayImage.h"
#include <cstring>
#include <map>

using namespace viewtest;

namespace
{
    using Image = XKelpoDisplayImage;

    // A PNG of the size, white, with the pixels given in a grey value.
    juce::MemoryBlock png (int w, int h, const std::vector<std::tuple<int, int, juce::uint8>>& greys = {},
                           juce::Colour background = juce::Colours::white)
    {
        // Left uncleared because the next line fills it all. RGB has no alpha, so no transparency
        // enters the grey threshold.
        juce::Image image (juce::Image::RGB, w, h, false);
        image.clear (image.getBounds(), background);
        for (auto [x, y, grey] : greys)
            image.setPixelAt (x, y, juce::Colour (grey, grey, grey));
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        // Trims the block to the bytes written. The stream grows it in larger steps and is still
        // alive at the return, so without this the size could include slack, and the tests count
        // exact file sizes.
        out.flush();
        return block;
    }

    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        // Files of the same name are replaced. Two tests write their own wide.png and garbage.png,
        // so each writes what it needs before loading.
        auto file = morixtest::testHome().getChildFile ("images").getChildFile (name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // The black pixels of a bitmap as (x, y).
    std::vector<std::pair<int, int>> blackPixels (const juce::MemoryBlock& bitmap)
    {
        // Rows outside, columns inside: expected lists must be sorted by y and then by x, or the
        // comparison fails although the same pixels are black.
        std::vector<std::pair<int, int>> result;
        for (int y = 0; y < Image::kSide; ++y)
            for (int x = 0; x < Image::kSide; ++x)
                if (Image::XisBlack (bitmap, x, y))
                    result.emplace_back (x, y);
        return result;
    }

    // Stands in for the property view and keeps, per id, the read-only flag and the value. A
    // second row with the same id would replace the first, so count() tells presence, not how
    // often a row was added.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override { rows[id] = { readOnly, value }; }
        std::map<int, std::pair<bool, juce::var>> rows;
    };

    // Records the boxes shown and answers each with 1.
    struct Boxes
    {
        // The responder holds a pointer to this object, so the object must stay where it was
        // built. The destructor takes the responder out again before the list of messages is gone.
        Boxes()
        {
            XDialogs::XsetResponder ([this] (const XDialogs::Request& r) {
                shown.push_back (r.message);
                return 1;
            });
        }
        ~Boxes() { XDialogs::XresetResponder(); }
        std::vector<juce::String> shown;
    };
}

TEST (XKelpoDisplayImage, loader_rows_accept_place_and_refuse)
{
    morixtest::LogFileCapture log;
    const auto msg = [] (int id) { return XgetMessageText (id); };
    // The table below builds its expected errors from the same texts. Pinning them here keeps a
    // wrong or empty text from agreeing with itself.
    ASSERT_EQ (msg (80), "Image File Not Found:");
    ASSERT_EQ (msg (81), "Image File larger than 2M image size limit, size =");
    ASSERT_EQ (msg (82), "Error opening image file :");
    ASSERT_EQ (msg (476), "Image larger than max allow size : ");

    // A PNG padded with trailing bytes to an exact file size still decodes.
    auto padded = [] (juce::MemoryBlock block, size_t size) {
        const auto old = block.getSize();
        // The added bytes are zeroed. They follow the PNG's end chunk, so they change the file
        // size but not the picture.
        block.setSize (size, true);
        juce::ignoreUnused (old);
        return block;
    };
    const auto folder = morixtest::testHome().getChildFile ("images");
    // 2 x 1024 x 1024 = 2097152 bytes is still accepted, which makes the limit inclusive. The next
    // file is one byte longer and is refused with its size in the message.
    const auto exact = write ("exact.png", padded (png (10, 10, { { 0, 0, 0 } }), 2097152));
    const auto over = write ("over.png", padded (png (10, 10), 2097153));
    // One pixel over the 112 limit in a single direction; the other side fits, so both directions
    // have to be checked on their own.
    const auto wide = write ("wide.png", png (113, 10));
    const auto high = write ("high.png", png (10, 113));
    const auto garbage = write ("garbage.png", juce::MemoryBlock ("not an image at all", 19));
    const auto missing = folder.getChildFile ("missing.png");

    // The expected error is the message text followed by its detail: the size, the limit or the
    // path. A folder counts as not found although the path exists, and an empty path leaves the
    // bare text.
    const struct
    {
        const char* name;
        juce::String path;
        bool ok;
        juce::String error;
    } cases[] = {
        { "exactly_2M", exact.getFullPathName(), true, {} },
        { "one_byte_more", over.getFullPathName(), false, msg (81) + "2097153" },
        { "113_wide", wide.getFullPathName(), false, msg (476) + "112 X 112" },
        { "113_high", high.getFullPathName(), false, msg (476) + "112 X 112" },
        { "missing", missing.getFullPathName(), false, msg (80) + missing.getFullPathName() },
        { "folder", folder.getFullPathName(), false, msg (80) + folder.getFullPathName() },
        { "empty", {}, false, msg (80) },
        { "undecodable", garbage.getFullPathName(), false, msg (82) + garbage.getFullPathName() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Four known bytes show whether a refused load leaves the caller's bitmap alone.
        juce::MemoryBlock bitmap ("keep", 4);
        juce::String error;
        EXPECT_EQ (Image::XloadDisplayImage (c.path, bitmap, error), c.ok);
        EXPECT_EQ (error, c.error);
        // A bitmap has 112 rows of 112 / 8 = 14 bytes, 1568 in all, whatever the size of the
        // source picture.
        if (c.ok)
            EXPECT_EQ (bitmap.getSize(), 1568u);
        else
            EXPECT_EQ (bitmap, juce::MemoryBlock ("keep", 4));
    }
}

TEST (XKelpoDisplayImage, image_is_centred_and_grey_127_is_black_128_white)
{
    // 100 x 50: offsets 6 and 31; its corners land there.
    const auto file = write ("placed.png", png (100, 50, { { 0, 0, 0 }, { 99, 0, 127 }, { 0, 49, 10 }, { 99, 49, 128 },
                                                          { 50, 25, 255 }, { 1, 0, 200 } }));
    juce::MemoryBlock bitmap;
    juce::String error;
    ASSERT_TRUE (Image::XloadDisplayImage (file.getFullPathName(), bitmap, error)) << error;
    ASSERT_EQ (bitmap.getSize(), 1568u);
    // The offsets are (112 - 100) / 2 = 6 and (112 - 50) / 2 = 31. Grey 0 at (0, 0) lands on (6,
    // 31), 127 at (99, 0) on (105, 31) and 10 at (0, 49) on (6, 80). The pixels of grey 128, 200
    // and 255 must be missing, and so must the margin around the picture.
    const std::vector<std::pair<int, int>> expected { { 6, 31 }, { 105, 31 }, { 6, 80 } };
    EXPECT_EQ (blackPixels (bitmap), expected);
    // Packing: row 31, byte 0 holds x 0..7 most significant first; x 6 is bit 0x02.
    EXPECT_EQ (static_cast<const juce::uint8*> (bitmap.getData())[31 * 14], 0x02);

    // A black image of odd size: offsets round down.
    const auto odd = write ("odd.png", png (3, 3, {}, juce::Colours::black));
    // Loads into the bitmap that still holds the first picture. (112 - 3) / 2 is 54.5 and becomes
    // 54, so the block covers 54 to 56 and none of the earlier pixels may remain.
    ASSERT_TRUE (Image::XloadDisplayImage (odd.getFullPathName(), bitmap, error));
    const std::vector<std::pair<int, int>> block { { 54, 54 }, { 55, 54 }, { 56, 54 }, { 54, 55 }, { 55, 55 },
                                                   { 56, 55 }, { 54, 56 }, { 55, 56 }, { 56, 56 } };
    EXPECT_EQ (blackPixels (bitmap), block);
}

TEST (XKelpoDisplayImage, a_small_file_declaring_a_huge_image_is_refused_before_decoding)
{
    // A PNG header of 100000 x 100000 pixels over a few bytes.
    auto bytes = png (10, 10);
    // The width starts at byte 16 of a PNG, after the 8-byte signature and the length and type of
    // the first chunk, 4 bytes each. Width and height are big-endian: 00 01 86 a0 is 100000.
    auto* p = static_cast<juce::uint8*> (bytes.getData());
    const juce::uint8 huge[8] = { 0, 1, 0x86, 0xa0, 0, 1, 0x86, 0xa0 };
    std::memcpy (p + 16, huge, 8);
    int w = 0, h = 0;
    // Reads the size from the header bytes alone; the pixel data behind them still belongs to a 10
    // x 10 picture.
    ASSERT_TRUE (Image::XreadDeclaredSize (bytes.getData(), bytes.getSize(), w, h));
    EXPECT_EQ (w, 100000);
    EXPECT_EQ (h, 100000);
    juce::MemoryBlock bitmap;
    juce::String error;
    EXPECT_FALSE (Image::XconvertImageData (bytes.getData(), bytes.getSize(), "x.png", bitmap, error));
    // The size message, not the one for a failed decode, shows that the declared size is tested
    // first. Decoding at 100000 x 100000 would ask for billions of pixels.
    EXPECT_EQ (error, XgetMessageText (476) + "112 X 112");
    EXPECT_EQ (bitmap.getSize(), 0u);

    // GIF and JPEG headers are read too.
    juce::Image image (juce::Image::RGB, 30, 20, true);
    juce::MemoryBlock jpeg, gif;
    {
        // The inner scope ends the stream before the block is read, which trims the block to the
        // JPEG's real length.
        juce::MemoryOutputStream out (jpeg, false);
        ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (image, out));
    }
    ASSERT_TRUE (Image::XreadDeclaredSize (jpeg.getData(), jpeg.getSize(), w, h));
    EXPECT_EQ (w, 30);
    EXPECT_EQ (h, 20);
    // GIF stores its screen size little-endian right after the six signature bytes: 71 00 is 113
    // and 0a 00 is 10. The length of 10 passed below leaves out the literal's closing zero.
    const char gifHeader[] = "GIF89a\x71\x00\x0a\x00";
    ASSERT_TRUE (Image::XreadDeclaredSize (gifHeader, 10, w, h));
    EXPECT_EQ (w, 113);
    EXPECT_EQ (h, 10);

    // A GIF whose first picture sticks out of a small screen declares the
    // canvas the decoder would make for it, after any extensions before it:
    // refused before any pixel is decoded.
    const auto wideFrame = morixtest::makeGif (10, 10, { 0x000000, 0xffffff },
                                               { { 0, 0, 3000, 2, std::vector<juce::uint8> (6000, 1), {}, 0 } });
    // The canvas has to reach the far edge of the frame: 200 + 3 = 203 high, while 4 + 2 = 6 stays
    // inside the screen width of 10. For the wide frame it is 0 + 3000 across and the screen's own
    // 10 down.
    const auto tallFrame = morixtest::makeGif (10, 10, { 0x000000, 0xffffff }, { { 4, 200, 2, 3, std::vector<juce::uint8> (6, 1) } });
    for (const auto& [bytes, width, height] : { std::tuple { wideFrame, 3000, 10 }, std::tuple { tallFrame, 10, 203 } })
    {
        ASSERT_TRUE (Image::XreadDeclaredSize (bytes.getData(), bytes.getSize(), w, h));
        EXPECT_EQ (w, width);
        EXPECT_EQ (h, height);
        // The text of the previous refusal would otherwise satisfy the comparison below.
        error.clear();
        EXPECT_FALSE (Image::XconvertImageData (bytes.getData(), bytes.getSize(), "frame.gif", bitmap, error));
        EXPECT_EQ (error, XgetMessageText (476) + "112 X 112");
    }

    // A GIF header of a fitting size without a picture fails as a file that does not decode.
    gif.append ("GIF89a\x1e\x00\x14\x00\x00\x00\x00;", 14);
    error.clear();
    // 30 x 20 lies within the limit, so the data gets past the size test and fails in the decoder.
    // That yields the other message, with the name passed in at its end.
    EXPECT_FALSE (Image::XconvertImageData (gif.getData(), gif.getSize(), "small.gif", bitmap, error));
    EXPECT_EQ (error, XgetMessageText (82) + "small.gif");
    EXPECT_EQ (bitmap.getSize(), 0u);

    // A whole GIF converts like any other picture: 3 x 3 black lands centred.
    const auto blackGif = morixtest::makeGif (3, 3, { 0x000000, 0xffffff }, { { 0, 0, 3, 3, std::vector<juce::uint8> (9, 0) } });
    // The bitmap is still empty from the refusals above, so what it holds afterwards comes from
    // this call.
    ASSERT_TRUE (Image::XconvertImageData (blackGif.getData(), blackGif.getSize(), "black.gif", bitmap, error)) << error;
    const std::vector<std::pair<int, int>> block { { 54, 54 }, { 55, 54 }, { 56, 54 }, { 54, 55 }, { 55, 55 },
                                                   { 56, 55 }, { 54, 56 }, { 55, 56 }, { 56, 56 } };
    EXPECT_EQ (blackPixels (bitmap), block);
}

TEST (XKelpoDisplayImage, packed_bytes_equal_the_raster_of_an_outside_converters_pbm)
{
    const juce::File convert ("/usr/bin/convert");
    // A missing converter fails the test instead of skipping it, so the comparison cannot drop out
    // unnoticed.
    ASSERT_TRUE (convert.existsAsFile()) << "ImageMagick is installed by the project";
    // Fixtures with equal margins on both sides: a diagonal, a checker and grey steps.
    std::vector<std::tuple<int, int, juce::uint8>> diagonal, checker, steps;
    // Goes two columns right for each row down, from (0, 0) to (98, 49), and so touches many bit
    // positions across the bytes.
    for (int i = 0; i < 50; ++i)
        diagonal.emplace_back (i * 2, i, (juce::uint8) 0);
    // Fields of 3 x 5 pixels do not line up with the 8 pixels of a byte, so swapped bits or a
    // shifted row would show. The picture fills all 112 x 112 pixels and has no margin.
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 112; ++x)
            if ((x / 3 + y / 5) % 2 == 0)
                checker.emplace_back (x, y, (juce::uint8) 30);
    // Greys run from 96 to 159 in steps of one. Columns 0 to 31 reach 127 and turn black, column
    // 32 has 128 and stays white, so the converter's threshold has to fall at the same place as
    // the loader's.
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 8; ++y)
            steps.emplace_back (x, y, (juce::uint8) (96 + x));
    const struct
    {
        const char* name;
        int w, h;
        std::vector<std::tuple<int, int, juce::uint8>>* greys;
    } fixtures[] = { { "diagonal", 100, 50, &diagonal }, { "checker", 112, 112, &checker }, { "steps", 64, 8, &steps } };

    for (const auto& f : fixtures)
    {
        SCOPED_TRACE (f.name);
        const auto source = write (juce::String (f.name) + ".png", png (f.w, f.h, *f.greys));
        const auto pbm = source.withFileExtension ("pbm");
        juce::ChildProcess process;
        // The options are applied in order: grey first, then centred on a white 112 x 112 canvas,
        // then cut at 50%, which falls between 127 and 128. The "pbm:" prefix fixes the output
        // format.
        ASSERT_TRUE (process.start (juce::StringArray { convert.getFullPathName(), source.getFullPathName(), "-colorspace", "Gray",
                                                        "-background", "white", "-gravity", "center", "-extent", "112x112",
                                                        "-threshold", "50%", "-type", "bilevel", "pbm:" + pbm.getFullPathName() }));
        // Drains the output before waiting. A child that fills the pipe would otherwise block, and
        // the wait would run into its 60 seconds.
        process.readAllProcessOutput();
        ASSERT_TRUE (process.waitForProcessToFinish (60000));
        ASSERT_EQ (process.getExitCode(), 0u);

        // P4, the width and height, one white-space byte, then the raster.
        juce::MemoryBlock data;
        ASSERT_TRUE (pbm.loadFileAsData (data));
        const auto* bytes = static_cast<const char*> (data.getData());
        size_t pos = 0;
        int fields = 0;
        // Counts three fields separated by white space and skips comment lines, which a PBM header
        // may contain. After the third field the position rests on the white-space byte behind the
        // height.
        while (fields < 3 && pos < data.getSize())
        {
            if (bytes[pos] == '#')
                while (pos < data.getSize() && bytes[pos] != '\n')
                    ++pos;
            else if (juce::CharacterFunctions::isWhitespace (bytes[pos]))
                ++pos;
            else
            {
                while (pos < data.getSize() && ! juce::CharacterFunctions::isWhitespace (bytes[pos]))
                    ++pos;
                ++fields;
            }
        }
        ASSERT_EQ (juce::String (bytes, 2), "P4");
        // Steps over exactly one byte. Skipping all white space here could eat into the raster,
        // whose bytes may have the same values.
        ++pos;
        // 112 is a multiple of 8, so PBM adds no padding bits to its rows and the raster has the
        // same 1568 bytes as the bitmap.
        ASSERT_EQ (data.getSize() - pos, 1568u);

        juce::MemoryBlock bitmap;
        juce::String error;
        ASSERT_TRUE (Image::XloadDisplayImage (source.getFullPathName(), bitmap, error)) << error;
        // P4 packs the leftmost pixel into the highest bit and uses 1 for black, as the bitmap
        // does, so the bytes can be compared without conversion.
        EXPECT_EQ (std::memcmp (bitmap.getData(), bytes + pos, 1568), 0);
        // Two blank pictures would also be equal; this makes sure there was something to compare.
        EXPECT_FALSE (blackPixels (bitmap).empty());
    }
}

// --- the Kelpo project tile ---------------------------------------------------------------------

class XKelpoDeviceGUIComponentTest : public ViewsFixture
{
protected:
    // Builds the device through the object factory and then a tile on top of it. The tile gets a
    // raw pointer to the device, so the device has to outlive it, which TearDown sees to.
    void SetUp() override
    {
        ViewsFixture::SetUp();
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (701021, nullptr));
        // For a moment two owners hold the object. The check comes before the release: if the cast
        // fails, device stays null and made deletes what the factory returned.
        device.reset (dynamic_cast<XKelpoDevice*> (made.get()));
        ASSERT_NE (device, nullptr);
        made.release();
        device->XsetName ("Wall");
        device->XsetBounds (40, 30, 120, 148);
        std::unique_ptr<XBaseObject> view (XBaseObject::XcreateObject (400013, &canvas, device.get()));
        tile.reset (dynamic_cast<XKelpoDeviceGUIComponent*> (view.get()));
        ASSERT_NE (tile, nullptr);
        view.release();
        tile->XrefreshFromModel();
        // Fixes the size that the paint test counts on: 120 x 148 gives a display area of 90 x
        // 112.
        tile->setSize (120, 148);
    }

    // Takes things down against the order of their use: the tile before its device, the mapping
    // before the device and the manager, and the network fakes last. The message loop runs in
    // between to deliver what is still pending. It also runs after a SetUp that failed, hence the
    // null test.
    void TearDown() override
    {
        tile.reset();
        if (device != nullptr)
            device->XunmapPhysicalDevice();
        device.reset();
        morixtest::runMessageLoopFor (10);
        XPhysicalDeviceManager::deleteInstance();
        morixtest::runMessageLoopFor (10);
        nets.clear();
        ViewsFixture::TearDown();
    }

    // The physical device passes to the manager, while the fake it came from stays in nets until
    // TearDown. The returned pointer does not own anything.
    XPhysicalDevice* network (juce::uint64 id, const juce::String& name, const juce::String& model, bool online)
    {
        nets.push_back (std::make_unique<morixtest::fakes::FakeNetworkDevice> (id, name, model));
        nets.back()->setOnline (online);
        auto* physical = nets.back()->physical.release();
        EXPECT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (id, physical));
        return physical;
    }

    // Flattens the menu into text lines. The iterator descends into submenus, so their items
    // follow the "> " line without an indent. The return value of XfillPopupMenu is checked on
    // each call, also when the menu stays empty.
    std::vector<std::string> menu()
    {
        juce::PopupMenu m;
        EXPECT_TRUE (tile->XfillPopupMenu (m));
        std::vector<std::string> lines;
        for (juce::PopupMenu::MenuItemIterator it (m, true); it.next();)
        {
            auto& item = it.getItem();
            if (item.isSeparator)
                lines.push_back ("-");
            else
                lines.push_back ((item.subMenu != nullptr ? std::string ("> ") : std::to_string (item.itemID) + " ")
                                 + item.text.toStdString() + (item.isEnabled ? "" : " (off)") + (item.isTicked ? " (ticked)" : ""));
        }
        return lines;
    }

    // Calls paint directly on a transparent image of the tile's size, so no window is needed and
    // two results can be compared pixel by pixel.
    juce::Image paintTile()
    {
        juce::Image image (juce::Image::ARGB, tile->getWidth(), tile->getHeight(), true);
        juce::Graphics g (image);
        tile->paint (g);
        return image;
    }

    // SERIES_MODEL names the two models whose devices may be mapped. The definitions come before
    // device and tile in the class and are therefore destroyed after them.
    morixtest::fakes::ScopedDeviceDefinitions definitions { {
        { 701021, "DESC=\"Kelpo\" CONF_MAP=\"TRUE\" SERIES_MODEL=\"KELPO-A KELPO-B\"" } } };
    FakeViewCanvas canvas { 1000, 800 };
    std::unique_ptr<XKelpoDevice> device;
    std::unique_ptr<XKelpoDeviceGUIComponent> tile;
    std::vector<std::unique_ptr<morixtest::fakes::FakeNetworkDevice>> nets;
    // Answers message boxes for all tests of the class, so a refused image does not wait for a
    // user.
    Boxes boxes;
};

TEST_F (XKelpoDeviceGUIComponentTest, series_mapping_lists_both_models_and_ticks_the_mapped_id)
{
    EXPECT_EQ (tile->XgetSeriesModelNames(), juce::StringArray ({ "KELPO-A", "KELPO-B" }));
    // Without a candidate the submenu still gets one line, the disabled item 1000, in place of an
    // empty list.
    const std::vector<std::string> none { "> Map Physical Device ...", "1000 No Device Available. (off)", "-",
                                          "41 Copy", "40 Delete", "-", "42 Move to Top", "43 Move to Back" };
    EXPECT_EQ (menu(), none);

    // Added before the device with the lower id, yet listed after it below: the menu does not
    // follow the order of arrival. The third device has a model outside the series and must not
    // appear.
    network (0x2002, "Lobby", "KELPO-B", false);
    network (0x1001, "Door", "KELPO-A", true);
    network (0x3003, "Other", "OTHER", true);
    auto lines = menu();
    ASSERT_GE (lines.size(), 3u);
    EXPECT_EQ (lines[1], "1000001 Door (KELPO-A) <" + XDeviceGUIComponent::XgetMacText (
                             XPhysicalDeviceManager::getInstance()->XgetPhysicalDevice (0x1001)).toStdString() + ">");
    // Compares the start alone, because the address follows; the [OFF] of the offline device is
    // checked on the next line.
    EXPECT_EQ (lines[2].rfind ("1000002 Lobby (KELPO-B) <", 0), 0u) << lines[2];
    EXPECT_NE (lines[2].find ("> [OFF]"), std::string::npos) << lines[2];
    // The separator directly after the second candidate shows that "Other" was left out.
    EXPECT_EQ (lines[3], "-");

    tile->XperformPopupAction (1000002);
    EXPECT_EQ (device->XgetMappedDeviceID(), 0x2002u);
    EXPECT_NE (menu()[2].find ("(ticked)"), std::string::npos);
    // The same item a second time removes the mapping, which leaves the mapped id at 0.
    tile->XperformPopupAction (1000002);
    EXPECT_EQ (device->XgetMappedDeviceID(), 0u);

    log.clear();
    // Two candidates take 1000001 and 1000002, so this id is one past the end. It must be logged
    // and nothing mapped; the log was cleared first so that the two lines can be compared exactly.
    tile->XperformPopupAction (1000003);
    tile->XperformPopupAction (1000);
    EXPECT_EQ (logged(), (std::vector<std::string> { "DEBUG|XKelpoDeviceGUIComponent->XperformPopupAction Unable to map device : ",
                                                     "DEBUG|XKelpoDeviceGUIComponent->XperformPopupAction ID pressed : 1000" }));
    tile->XsetDisplayMode (1, true);
    EXPECT_EQ (menu(), std::vector<std::string> {});
}

TEST_F (XKelpoDeviceGUIComponentTest, property_208_rows_set_release_and_failures)
{
    // Property 208 can be edited when both flags are true. Either one false makes the row
    // read-only, but it is still listed.
    for (auto flags : { std::pair<bool, bool> { true, true }, { false, true }, { true, false } })
    {
        Rows rows;
        ASSERT_TRUE (tile->XgetPropertyList (rows, flags.first, flags.second));
        ASSERT_EQ (rows.rows.count (208), 1u);
        EXPECT_EQ (rows.rows[208].first, ! (flags.first && flags.second));
        EXPECT_EQ (rows.rows[208].second.toString(), "");
        EXPECT_EQ (rows.rows.count (69), 1u);   // the device's own rows come first
    }

    const auto file = write ("set.png", png (10, 10, { { 0, 0, 0 } }));
    ASSERT_TRUE (tile->XsetPropertyValue (208, file.getFullPathName()));
    EXPECT_EQ (device->XgetDisplayImageFile(), file.getFullPathName());
    ASSERT_TRUE (device->XhasDisplayBitmap());
    // A 10 x 10 picture starts at (112 - 10) / 2 = 51, which is where its black corner pixel ends
    // up.
    EXPECT_TRUE (Image::XisBlack (device->XgetDisplayBitmap(), 51, 51));
    // A copy of the good bitmap, against which each failed attempt is compared.
    const auto kept = device->XgetDisplayBitmap();

    // Failures keep path and bitmap and show the loader's text.
    const auto wide = write ("wide.png", png (113, 10));
    // Just the six signature bytes: there is no size to read, so this ends in the text for a file
    // that does not open, whatever its extension says.
    const auto garbage = write ("garbage.png", juce::MemoryBlock ("GIF89a", 6));
    const struct
    {
        juce::String path;
        juce::String error;
    } failures[] = { { wide.getFullPathName(), XgetMessageText (476) + "112 X 112" },
                     { garbage.getFullPathName(), XgetMessageText (82) + garbage.getFullPathName() },
                     { "/no/such/file.png", XgetMessageText (80) + "/no/such/file.png" } };
    for (const auto& f : failures)
    {
        // Each failure has to show exactly one box, so those of the previous pass are removed
        // first.
        boxes.shown.clear();
        EXPECT_FALSE (tile->XsetPropertyValue (208, f.path));
        EXPECT_EQ (boxes.shown, std::vector<juce::String> { f.error });
        EXPECT_EQ (device->XgetDisplayImageFile(), file.getFullPathName());
        EXPECT_EQ (device->XgetDisplayBitmap(), kept);
    }

    // Empty over a set path releases; empty over empty goes to the loader.
    boxes.shown.clear();
    // The empty value counts as a release while a path is set. It clears path and bitmap and shows
    // no box.
    EXPECT_TRUE (tile->XsetPropertyValue (208, ""));
    EXPECT_FALSE (device->XhasDisplayBitmap());
    EXPECT_EQ (device->XgetDisplayImageFile(), "");
    EXPECT_TRUE (boxes.shown.empty());
    // Now the path is already empty, so the same value is treated as a file to load and refused
    // with the bare "not found" text.
    EXPECT_FALSE (tile->XsetPropertyValue (208, ""));
    EXPECT_EQ (boxes.shown, std::vector<juce::String> { XgetMessageText (80) });

    // Other ids are the device's, or refused.
    EXPECT_FALSE (tile->XsetPropertyValue (209, "x"));
}

TEST_F (XKelpoDeviceGUIComponentTest, paint_draws_the_bitmap_inside_the_display_area)
{
    // The four results share one pattern: 15 pixels are kept free left and right and 18 above and
    // below, and neither side exceeds 112. For 120 x 148 that is 90 x 112 at x 15. At 143 wide,
    // (143 - 112) / 2 = 15.5 becomes 15, and a height of 100 leaves 64.
    EXPECT_EQ (XKelpoDeviceGUIComponent::XgetDisplayArea (120, 148), juce::Rectangle<int> (15, 18, 90, 112));
    EXPECT_EQ (XKelpoDeviceGUIComponent::XgetDisplayArea (200, 300), juce::Rectangle<int> (44, 18, 112, 112));
    EXPECT_EQ (XKelpoDeviceGUIComponent::XgetDisplayArea (142, 149), juce::Rectangle<int> (15, 18, 112, 112));
    EXPECT_EQ (XKelpoDeviceGUIComponent::XgetDisplayArea (143, 100), juce::Rectangle<int> (15, 18, 112, 64));

    // The tile without a bitmap serves as the reference for pixels that the picture must not
    // touch.
    const auto without = paintTile();
    // Every pixel black: a tile 120 wide shows columns 15..104 only.
    juce::MemoryBlock black (1568, false);
    black.fillWith (0xff);
    device->XsetDisplayBitmap (black);
    const auto image = paintTile();
    saveScreenshot (image, "kelpo_tile_120");
    EXPECT_EQ (image.getPixelAt (15, 18).getARGB(), 0xff000000u);
    // The area spans columns 15 to 15 + 90 - 1 = 104 and rows 18 to 129. Column 105 and row 130
    // are the first ones outside and must look as they did without the bitmap, so the 112 columns
    // are cut off and not squeezed in.
    EXPECT_EQ (image.getPixelAt (104, 60).getARGB(), 0xff000000u);
    EXPECT_NE (image.getPixelAt (105, 60).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (105, 60), without.getPixelAt (105, 60));
    EXPECT_EQ (image.getPixelAt (60, 129).getARGB(), 0xff000000u);
    EXPECT_EQ (image.getPixelAt (60, 130), without.getPixelAt (60, 130));

    // A wide tile centres the 112 columns; named bits show black, others the background.
    juce::MemoryBlock bits (1568, true);
    static_cast<juce::uint8*> (bits.getData())[0] = 0x80;             // (0, 0)
    // Row 10 starts at byte 140. Byte 13 of the row covers x 104 to 111, and its lowest bit is the
    // last column.
    static_cast<juce::uint8*> (bits.getData())[10 * 14 + 13] = 0x01;  // (111, 10)
    device->XsetDisplayBitmap (bits);
    // At 200 wide the area starts at x 44, so bitmap pixel (111, 10) is painted at (155, 28).
    tile->setSize (200, 300);
    const auto wide = paintTile();
    saveScreenshot (wide, "kelpo_tile_200");
    EXPECT_EQ (wide.getPixelAt (44, 18).getARGB(), 0xff000000u);
    EXPECT_EQ (wide.getPixelAt (44 + 111, 28).getARGB(), 0xff000000u);
    EXPECT_NE (wide.getPixelAt (45, 18).getARGB(), 0xff000000u);
    // A cleared bit leaves the tile's background as it is: the pixel next to the black one equals
    // another unset one far away from it.
    EXPECT_EQ (wide.getPixelAt (45, 18), wide.getPixelAt (100, 60));
}
