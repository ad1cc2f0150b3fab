// The image item and the page buttons: fields and attributes, rows, loading
// pictures with the size limit and its messages, handing them to a panel's
// image list, and their web entries.
#include "DrawingTestSupport.h"
#include "core/app/XSystemSettings.h"
#include "panels/XControlPanelPages.h"
#include "panels/XPictureDataText.h"
#include "records/XHalvorinPanelImageConfig.h"
#include "support/TestEnvironment.h"
#include "support/fakes/FakeControlPanels.h"

using namespace drawingtest;

namespace
{
    // 2 * 1024 * 1024 bytes, the largest picture file accepted. The tests use exactly this size
    // and one byte more.
    constexpr int limit = 2097152;

    // Gives each test a data folder that exists and is known to the shared settings, since
    // pictures named without a path are looked up there.
    class ImageTest : public DrawingTest
    {
    protected:
        ImageTest()
        {
            dataFolder = morixtest::testHome().getChildFile ("data");
            dataFolder.createDirectory();
            XSystemSettings::XgetSystemSettings().dataFolder.set (dataFolder.getFullPathName());
        }

        // The settings outlive the test, so the folder is taken out again and the next test does
        // not search this one's files.
        ~ImageTest() override { XSystemSettings::XgetSystemSettings().dataFolder.set ({}); }

        // Makes a file of the given size with one repeated byte, so a later comparison shows both
        // which file was loaded and how much of it. Existing content is replaced.
        juce::File write (const juce::File& file, size_t size, char fill)
        {
            juce::MemoryBlock bytes (size);
            bytes.fillWith ((juce::uint8) fill);
            EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            return file;
        }

        juce::File dataFolder;
        deftest::FixtureResources resources;
    };

    // Built with an explicit length, so zero bytes inside or at the end of a picture count in the
    // comparison. An empty block is handled apart, so that no pointer is taken from it.
    std::string bytesOf (const juce::MemoryBlock& block)
    {
        return block.isEmpty() ? std::string() : std::string (static_cast<const char*> (block.getData()), block.getSize());
    }
}

// Follows a picture from a file into the saved element and back, then checks which names keep
// their bytes out of the saved text. The page button's attributes are checked in the same way at
// the end.
TEST_F (ImageTest, attributes_keep_user_pictures_and_leave_embedded_ones_out)
{
    resources.set ("logo_png", "PNG");
    write (dataFolder.getChildFile ("ten.png"), 10, 't');

    auto image = made<XDrawingImageComponent> (112101);
    EXPECT_TRUE (image->XisSystemImage());
    juce::String error;
    // Property 31 is the picture's name. Setting it loads nothing; the bytes arrive with the
    // separate load call after it.
    ASSERT_TRUE (image->XsetPropertyValue (31, "ten.png"));
    ASSERT_TRUE (image->XloadImageData (error));
    EXPECT_EQ (ownAttributes (*image), " IMAGE=\"ten.png\" IMAGE_DATA=\"" + XPictureDataText::XencodePicture (image->XgetImageData()) + "\" SYS=\"TRUE\"");
    // The picture text starts with the number of bytes and a point: "10." for this file, "3." in
    // the short literals below.
    EXPECT_TRUE (ownAttributes (*image).contains (" IMAGE_DATA=\"10."));

    // reloading needs neither the file nor the data folder
    dataFolder.getChildFile ("ten.png").deleteFile();
    // Filled from the whole saved element. As the file is gone, the ten bytes can only come from
    // the element's text.
    auto back = made<XDrawingImageComponent> (112101, saved (*image));
    EXPECT_EQ (bytesOf (back->XgetImageData()), std::string (10, 't'));
    EXPECT_TRUE (back->XhasImageData());
    EXPECT_TRUE (back->XisSystemImage());

    // an embedded picture's name: no bytes in the file ("logo.png" is not the resource's name)
    auto embedded = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"logo_png\" IMAGE_DATA=\"3.Ojbf1\"/>");
    // The bytes are read and held in memory although the name belongs to a resource; they are left
    // out only when writing, as the resource can supply them again.
    EXPECT_EQ (embedded->XgetImageData().getSize(), 3u);
    EXPECT_FALSE (embedded->XisSystemImage());
    EXPECT_EQ (ownAttributes (*embedded), " IMAGE=\"logo_png\"");
    // The text read has five characters after the point, the text written has four. The form
    // written is thus not always the form read, even though the picture is still three bytes.
    auto named = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"logo.png\" IMAGE_DATA=\"3.Ojbf1\" SYS=\"TRUE\"/>");
    EXPECT_EQ (ownAttributes (*named), " IMAGE=\"logo.png\" IMAGE_DATA=\"3.Ojbf\" SYS=\"TRUE\"");

    auto quoted = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"a&quot;b.png\"/>");
    EXPECT_EQ (ownAttributes (*quoted), " IMAGE=\"a&quot;b.png\"");

    auto button = made<XDrawingPageButtonComponent> (112016);
    // A new button has type 1 and the SYS flag on, and both are written. The type is not left out
    // for being the starting value.
    EXPECT_EQ (ownAttributes (*button), " BUTTON_TYPE=\"1\" SYS=\"TRUE\"");
    auto full = made<XDrawingPageButtonComponent> (112016, "<COMPONENT BUTTON_TYPE=\"2\" PAGE_NAME=\"Main &amp; Co\" NAME=\"Go\" IMAGE=\"x.png\""
                                                           " IMAGE_DATA=\"3.Ojbf1\" SYS=\"TRUE\"/>");
    EXPECT_EQ (ownAttributes (*full), " BUTTON_TYPE=\"2\" PAGE_NAME=\"Main &amp; Co\" NAME=\"Go\" IMAGE=\"x.png\" IMAGE_DATA=\"3.Ojbf\" SYS=\"TRUE\"");
    // Type 0 is kept as 0 and not replaced by the starting type 1. It is also the type that leaves
    // BUTTON_TYPE out of the text. SYS is missing as well, because reading an element without it
    // turns the flag off.
    EXPECT_EQ (made<XDrawingPageButtonComponent> (112016, "<COMPONENT BUTTON_TYPE=\"0\"/>")->XgetButtonType(), 0);
    EXPECT_EQ (ownAttributes (*made<XDrawingPageButtonComponent> (112016, "<COMPONENT BUTTON_TYPE=\"0\"/>")), "");
}

// Checks which property rows are offered for each button kind and type, and that setting a
// property by its row id reaches the right field.
TEST_F (ImageTest, rows_of_the_image_and_the_page_buttons)
{
    auto image = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"a.png\"/>");
    XPropertyList imageRows;
    image->XgetPropertyList (imageRows, true, true);
    EXPECT_EQ (imageRows.XgetRow (31)->XgetValue(), juce::var ("a.png"));

    // Row 85 is the type and is present in all cases. Type 1 adds the label row 83, type 2 the
    // picture row 84, and type 3 neither. The page name, row 21, is offered for 112016 but not for
    // the two logout kinds.
    const struct
    {
        int id, type;
        std::vector<int> present, absent;
    } cases[] = {
        { 112016, 1, { 85, 21, 83 }, { 84 } },
        { 112016, 2, { 85, 21, 84 }, { 83 } },
        { 112016, 3, { 85, 21 }, { 83, 84 } },
        { 112022, 1, { 85, 83 }, { 21, 84 } },
        { 112023, 2, { 85, 84 }, { 21, 83 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " type " + juce::String (c.type));
        // The logout kinds are also asked for as page buttons. This works because the cast in made
        // accepts a derived class.
        auto button = made<XDrawingPageButtonComponent> (c.id, "<COMPONENT BUTTON_TYPE=\"" + juce::String (c.type) + "\"/>");
        XPropertyList list;
        button->XgetPropertyList (list, true, true);
        for (int id : c.present)
            EXPECT_TRUE (list.XisPresent (id)) << id;
        for (int id : c.absent)
            EXPECT_FALSE (list.XisPresent (id)) << id;
    }

    auto button = made<XDrawingPageButtonComponent> (112016);
    // False here means that nothing changed: a new button already has type 1. The next line sets
    // another type and gets true.
    EXPECT_FALSE (button->XsetPropertyValue (85, 1));
    EXPECT_TRUE (button->XsetPropertyValue (85, 2));
    EXPECT_TRUE (button->XsetPropertyValue (21, "Main Page"));
    EXPECT_TRUE (button->XsetPropertyValue (83, "Go"));
    // Cleared so that the modified flag seen below can come only from setting the picture name.
    button->XsetModified (false);
    EXPECT_TRUE (button->XsetPropertyValue (84, "pic.png"));
    EXPECT_TRUE (button->XisModified());
    EXPECT_TRUE (button->XisImagePending());
    EXPECT_EQ (button->XgetButtonType(), 2);
    EXPECT_EQ (button->XgetPageName(), "Main Page");
    EXPECT_EQ (button->XgetButtonLabel(), "Go");
    EXPECT_EQ (button->XgetImageName(), "pic.png");
    // 31 is the image item's row for its name. The button keeps its picture name under 84 and does
    // not accept 31.
    EXPECT_FALSE (button->XsetPropertyValue (31, "x"));
}

// Covers the time between choosing a name and loading its picture, when the item may still hold
// the bytes of the old name.
TEST_F (ImageTest, a_new_name_marks_the_picture_pending_and_clearing_it_frees_the_bytes)
{
    auto image = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"x.png\" IMAGE_DATA=\"3.Ojbf1\"/>");
    EXPECT_TRUE (image->XhasImageData());
    image->XsetModified (false);
    EXPECT_TRUE (image->XsetPropertyValue (31, "y.png"));
    EXPECT_TRUE (image->XisModified());
    EXPECT_TRUE (image->XisImagePending());
    // The three old bytes are still in memory, as the next line shows, but they do not count as
    // image data while the new name is pending. Ask XhasImageData, not the size, whether the
    // picture fits the name.
    EXPECT_FALSE (image->XhasImageData());
    EXPECT_EQ (image->XgetImageData().getSize(), 3u);

    // An empty name leaves nothing to load, so the bytes are freed and the pending mark is
    // removed.
    EXPECT_TRUE (image->XsetPropertyValue (31, ""));
    EXPECT_EQ (image->XgetImageData().getSize(), 0u);
    EXPECT_FALSE (image->XisImagePending());
    EXPECT_EQ (image->XgetImageName(), "");
}

// One item goes through all the sources in turn, so each step also shows that the bytes of the
// step before were replaced, or kept after a refusal.
TEST_F (ImageTest, pictures_load_from_a_path_the_data_folder_or_a_resource_within_the_size_limit)
{
    auto image = made<XDrawingImageComponent> (112101);
    juce::String error;

    EXPECT_FALSE (image->XloadImageData (error));
    EXPECT_EQ (error, "No image name specified. Please retry.");

    // exactly at the limit from the data folder, and the file they came from
    const auto bigFile = write (dataFolder.getChildFile ("big.png"), (size_t) limit, 'b');
    // A bare name, which is found in the data folder. The limit itself is still accepted.
    image->XsetPropertyValue (31, "big.png");
    juce::File source;
    ASSERT_TRUE (image->XloadImageData (error, source));
    EXPECT_EQ (image->XgetImageData().getSize(), (size_t) limit);
    // The last byte, which proves that the file was read to its end and not just given a block of
    // the right size.
    EXPECT_EQ (image->XgetImageData()[limit - 1], 'b');
    EXPECT_FALSE (image->XisImagePending());
    EXPECT_EQ (source, bigFile);

    // a path, absolute
    const auto elsewhere = write (morixtest::testHome().getChildFile ("elsewhere.png"), 5, 'e');
    image->XsetPropertyValue (31, elsewhere.getFullPathName());
    ASSERT_TRUE (image->XloadImageData (error, source));
    EXPECT_EQ (bytesOf (image->XgetImageData()), "eeeee");
    EXPECT_EQ (source, elsewhere);

    // an empty file and a file of one byte from the data folder
    ASSERT_TRUE (dataFolder.getChildFile ("empty.png").create());
    image->XsetPropertyValue (31, "empty.png");
    // An empty file loads successfully but leaves no image data, so a true result does not mean
    // that there is a picture.
    ASSERT_TRUE (image->XloadImageData (error));
    EXPECT_EQ (image->XgetImageData().getSize(), 0u);
    EXPECT_FALSE (image->XhasImageData());
    write (dataFolder.getChildFile ("one.png"), 1, 'o');
    image->XsetPropertyValue (31, "one.png");
    ASSERT_TRUE (image->XloadImageData (error));
    EXPECT_EQ (bytesOf (image->XgetImageData()), "o");

    // logo-1.png: neither a file here nor in the data folder, so the resource logo_1_png
    resources.set ("logo_1_png", "PNG");
    // Both the hyphen and the dot become underscores in the resource name.
    image->XsetPropertyValue (31, "logo-1.png");
    ASSERT_TRUE (image->XloadImageData (error, source));
    // Four bytes: the three letters and the closing zero, which belongs to the resource's size.
    EXPECT_EQ (bytesOf (image->XgetImageData()), std::string ("PNG", 4));
    // A resource has no file, so the source is set back to an empty one. Otherwise it would still
    // name elsewhere.png from the load before.
    EXPECT_EQ (source, juce::File());

    // one byte more than the limit: refused with the size; the old bytes stay
    write (dataFolder.getChildFile ("huge.png"), (size_t) limit + 1, 'h');
    image->XsetPropertyValue (31, "huge.png");
    error.clear();
    EXPECT_FALSE (image->XloadImageData (error));
    // When loading by name, the message is the not-found one with the data folder's path. The
    // message about the size comes from XloadImageFile, which is called directly below.
    EXPECT_EQ (error, "Image File Not Found:" + dataFolder.getFullPathName() + "/huge.png");
    // After a refusal the name is the new one but the bytes are the old ones, so the pending mark
    // has to stay.
    EXPECT_TRUE (image->XisImagePending());
    EXPECT_EQ (bytesOf (image->XgetImageData()), std::string ("PNG", 4));

    const auto huge = dataFolder.getChildFile ("huge.png").getFullPathName();
    EXPECT_FALSE (image->XloadImageFile (huge, error));
    // The size in the message is the file's own: 2097152 + 1.
    EXPECT_EQ (error, "Image File larger than 2M image size limit, size =2097153");
    EXPECT_FALSE (image->XloadImageFile ("missing.png", error));
    EXPECT_EQ (error, "Image File Not Found:missing.png");
    // A folder exists but is not a file, so it gets the same message as a missing one. The empty
    // name below does too, with nothing after the colon.
    EXPECT_FALSE (image->XloadImageFile (dataFolder.getFullPathName(), error));
    EXPECT_EQ (error, "Image File Not Found:" + dataFolder.getFullPathName());
    EXPECT_FALSE (image->XloadImageFile ("", error));
    EXPECT_EQ (error, "Image File Not Found:");
    // None of the four refused loads has touched the bytes of the resource.
    EXPECT_EQ (bytesOf (image->XgetImageData()), std::string ("PNG", 4));

    const auto locked = write (dataFolder.getChildFile ("locked.png"), 4, 'l');
    // Being read-only need not stop a file from being read, so the open is tried first and the
    // message is checked only where it really fails.
    if (locked.setReadOnly (true) && ! juce::FileInputStream (locked).openedOk())
    {
        EXPECT_FALSE (image->XloadImageFile (locked.getFullPathName(), error));
        EXPECT_EQ (error, "Error opening image file :" + locked.getFullPathName());
    }
    const auto big = dataFolder.getChildFile ("big.png").getFullPathName();
    EXPECT_TRUE (image->XloadImageFile (big, error));
    EXPECT_EQ (image->XgetImageData().getSize(), (size_t) limit);

    // the page button loads the same way
    auto button = made<XDrawingPageButtonComponent> (112016);
    // The button takes its picture name under row 84, and the same resource is found.
    button->XsetPropertyValue (84, "logo-1.png");
    EXPECT_TRUE (button->XloadImageData (error));
    EXPECT_TRUE (button->XhasImageData());
}

// Registers four items one after another in the same pool and follows the names, the flag and the
// error text, which are shared between the calls.
TEST_F (ImageTest, images_handed_to_the_panel_list_are_numbered_and_names_without_bytes_reported)
{
    XHalvorinPanelImageConfig::Ptr pool = new XHalvorinPanelImageConfig();
    auto first = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"a.png\" IMAGE_DATA=\"3.Ojbf1\"/>");
    // Has neither a name nor bytes. It is still taken into the pool and numbered, without a
    // message; a report needs a name whose bytes are missing.
    auto second = made<XDrawingImageComponent> (112101);
    auto empty = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"gone.png\"/>");
    auto third = made<XDrawingPageButtonComponent> (112016, "<COMPONENT IMAGE=\"b.png\" IMAGE_DATA=\"3.Ojbf1\"/>");

    int flag = 0;
    // Starts with some text to show that messages are added at the end and do not replace what is
    // there.
    juce::String error ("before|");
    EXPECT_TRUE (first->XregisterPanelImages (*pool, flag, error));
    EXPECT_TRUE (second->XregisterPanelImages (*pool, flag, error));
    EXPECT_EQ (flag, 0);
    // The call still returns true: a picture without bytes is reported through the flag and the
    // text, not as a failure.
    EXPECT_TRUE (empty->XregisterPanelImages (*pool, flag, error));
    EXPECT_EQ (flag, 1);
    EXPECT_TRUE (third->XregisterPanelImages (*pool, flag, error));

    // An item taken into the pool loses its own name and gets one numbered by the pool. As
    // gone.png takes no number, the button after it is 3 and not 4.
    EXPECT_EQ (first->XgetImageName(), "PanelImage_1");
    EXPECT_EQ (second->XgetImageName(), "PanelImage_2");
    EXPECT_EQ (third->XgetImageName(), "PanelImage_3");
    // The first image and the button were read without SYS, so the registration is what turned
    // their flag on.
    EXPECT_TRUE (first->XisSystemImage() && second->XisSystemImage() && third->XisSystemImage());
    EXPECT_EQ (empty->XgetImageName(), "gone.png");
    EXPECT_FALSE (empty->XisSystemImage());
    EXPECT_EQ (error, "before|Empty Image detected. Image name:gone.png\n");
    ASSERT_EQ (pool->XgetNumImages(), 3);

    // A flag that is already 2 stays 2 when another empty picture is found; it is not set back to
    // 1.
    int set = 2;
    empty->XregisterPanelImages (*pool, set, error);
    EXPECT_EQ (set, 2);
}

// A clone takes over the name and the bytes together, also when both are empty, so no old picture
// is left under a new name.
TEST_F (ImageTest, clones_copy_the_picture_bytes_and_refuse_another_class)
{
    auto image = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"a.png\" IMAGE_DATA=\"3.Ojbf1\" SYS=\"TRUE\"/>");
    auto copy = made<XDrawingImageComponent> (112101);
    image->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetImageName(), "a.png");
    EXPECT_EQ (bytesOf (copy->XgetImageData()), bytesOf (image->XgetImageData()));
    // a picture without bytes clears the target's bytes
    auto blank = made<XDrawingImageComponent> (112101);
    blank->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->XgetImageData().getSize(), 0u);
    EXPECT_EQ (copy->XgetImageName(), "");

    auto button = made<XDrawingPageButtonComponent> (112016, "<COMPONENT BUTTON_TYPE=\"2\" PAGE_NAME=\"P\" NAME=\"L\" IMAGE=\"b.png\" IMAGE_DATA=\"3.Ojbf1\"/>");
    auto logout = made<XDrawingPageLogoutButtonComponent> (112022);
    // A logout button is accepted as the target of a page button, since it is one by inheritance.
    // The type, page name, label and picture all arrive.
    button->XobjectClone (logout.get(), true);
    EXPECT_EQ (logout->XgetButtonType(), 2);
    EXPECT_EQ (logout->XgetPageName(), "P");
    EXPECT_EQ (logout->XgetButtonLabel(), "L");
    EXPECT_EQ (logout->XgetImageData().getSize(), 3u);

    log.clear();
    // Wrong in both directions: an image into a button, then a button into an image. Each call
    // logs one error under the source's class, and the button keeps b.png.
    image->XobjectClone (button.get(), true);
    button->XobjectClone (copy.get(), true);
    EXPECT_EQ (button->XgetImageName(), "b.png");
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XDrawingImageComponent::XobjectClone: Invalid object type!"),
                                                        error ("XDrawingPageButtonComponent::XobjectClone: Invalid object type!") }));
}

// Compares the script entry and the markup as whole strings, including line breaks, so a change in
// the writer's format shows up here.
TEST_F (ImageTest, golden_web_entries_of_the_image_and_the_page_buttons)
{
    auto image = made<XDrawingImageComponent> (112101, "<COMPONENT WIDTH=\"60\" HEIGHT=\"60\" IMAGE=\"PanelImage_2\"/>");
    image->XsetComponentID (3);
    auto out = web (*image);
    EXPECT_TRUE (out.ok);
    EXPECT_EQ (out.script, entry (0, "objType:\"Image\", ", 3, 60, 60, "image:\"PanelImage_2\"\n"));
    EXPECT_EQ (out.html, "   <!-- Image -->\n   <div class=\"XImageObject\" id=\"X_3_Obj\" ></div>\n");

    // The type decides the object type in the script: 1 gives PageButton and 2 gives
    // PageImageButton, also for the logout kinds. A type without a name, such as 5, still gets an
    // entry, with an empty object type.
    const struct
    {
        int id, type;
        const char* literal;
    } cases[] = { { 112016, 1, "objType:\"PageButton\", " },
                  { 112016, 2, "objType:\"PageImageButton\", " },
                  { 112016, 5, "objType:\"\", " },
                  { 112022, 1, "objType:\"PageButton\", " },
                  { 112023, 2, "objType:\"PageImageButton\", " } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.type));
        // The label holds a line break as a character reference. The entry below expects a blank
        // in its place, which keeps the script's string on one line.
        auto button = made<XDrawingPageButtonComponent> (c.id, "<COMPONENT WIDTH=\"80\" HEIGHT=\"40\" BUTTON_TYPE=\"" + juce::String (c.type)
                                                                   + "\" PAGE_NAME=\"Main Page\" NAME=\"Go&#10;on\" IMAGE=\"p.png\"/>");
        button->XsetComponentID (8);
        out = web (*button, 4);
        EXPECT_TRUE (out.ok);
        // One button takes one entry: the index 4 passed in comes back as 5.
        EXPECT_EQ (out.counter, 5);
        // The picture name is written for all types, also for those shown as a text button. The
        // page name becomes a file name, Main Page turning into Main_Page.html.
        EXPECT_EQ (out.script, entry (4, c.literal, 8, 80, 40,
                                      "image:\"p.png\", objLabel:\"Go on\", page:\"cgi/XLogin.php?PAGE=Main_Page.html\"\n"));
        EXPECT_EQ (out.html, "   <!-- Page Button -->\n"
                             "   <div class=\"XButtonObject\" id=\"X_8_Obj\" >\n"
                             "   <div class=\"XButtonName\" id=\"X_8_Name\"></div>\n"
                             "   <div class=\"XButtonAction\" id=\"X_8_Action\"></div>\n   </div>\n");
    }

    // The page it opens is the page's file as the site writes it, as a URL part.
    auto button = made<XDrawingPageButtonComponent> (112016, "<COMPONENT BUTTON_TYPE=\"1\" PAGE_NAME=\"R&amp;D ../&quot;x&quot;\"/>");
    // Two steps show in the result: the page name is first made into a file name, where no blank,
    // dot, slash or quote of the name is left, and then escaped for the URL, where the ampersand
    // becomes %26.
    EXPECT_TRUE (web (*button, 0).script.contains ("page:\"cgi/XLogin.php?PAGE=R%26D____x_.html\"\n"));
}

// The same registration as above, but started on the page, which passes it on to its children of
// both kinds.
TEST_F (ImageTest, a_panel_hands_the_pictures_of_its_image_items_and_page_buttons_to_its_image_list)
{
    XControlPanelWebContainer page;
    // Released from their unique pointers because they are added to the page as children, and the
    // test must not delete them as well. The plain pointers are kept to look at the items
    // afterwards.
    auto* image = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"a.png\" IMAGE_DATA=\"3.Ojbf1\"/>").release();
    auto* empty = made<XDrawingImageComponent> (112101, "<COMPONENT IMAGE=\"gone.png\"/>").release();
    auto* button = made<XDrawingPageButtonComponent> (112022, "<COMPONENT IMAGE=\"b.png\" IMAGE_DATA=\"3.Ojbf1\"/>").release();
    page.XaddChild (image);
    page.XaddChild (empty);
    page.XaddChild (button);

    XHalvorinPanelImageConfig::Ptr pool = new XHalvorinPanelImageConfig();
    int status = 0;
    juce::String error;
    // The numbers follow the order in which the children were added. The empty image in the middle
    // is reported and skipped, so the button gets number 2 and the pool holds two pictures.
    EXPECT_TRUE (page.XregisterPanelImages (*pool, status, error));
    EXPECT_EQ (pool->XgetNumImages(), 2);
    EXPECT_EQ (image->XgetImageName(), "PanelImage_1");
    EXPECT_EQ (button->XgetImageName(), "PanelImage_2");
    EXPECT_EQ (empty->XgetImageName(), "gone.png");
    EXPECT_EQ (error, "Empty Image detected. Image name:gone.png\n");
}
