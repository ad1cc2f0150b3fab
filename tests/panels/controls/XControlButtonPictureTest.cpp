// The button's pictures: loading from a path, the data folder or an embedded
// resource; the panel image pool; the text form in the project file, checked
// by a decoder of its own alphabet written in Python; the guarded reader.
#include "ControlKindsSupport.h"
#include "core/app/XSystemSettings.h"
#include "panels/XPictureDataText.h"
#include "support/TestEnvironment.h"

using namespace controlkinds;

namespace
{
    // Largest picture in bytes, 2 MiB, that these tests expect to be accepted. A file of exactly
    // this size loads and one byte more is refused; the text "2097153." further down is the same
    // limit plus one, so change both together.
    constexpr int limit = 2097152;

    // Adds a data folder and embedded resources to the control definitions and log capture of the
    // base fixture. The files it writes are not deleted here, so the tests use different file
    // names to keep one from finding another's picture.
    class PictureTest : public ControlKindTest
    {
    protected:
        // The button looks up relative picture names through the process-wide settings, so the
        // folder has to exist and be set there before a test loads anything.
        PictureTest()
        {
            dataFolder = morixtest::testHome().getChildFile ("data");
            dataFolder.createDirectory();
            XSystemSettings::XgetSystemSettings().dataFolder.set (dataFolder.getFullPathName());
        }

        // The settings object outlives the fixture; without this reset, later tests in the same
        // process would go on looking in this folder.
        ~PictureTest() override { XSystemSettings::XgetSystemSettings().dataFolder.set ({}); }

        // Replaces whatever the file held with size copies of fill, and hands the file back so
        // that a call can be used in an expression.
        juce::File write (const juce::File& file, size_t size, char fill)
        {
            juce::MemoryBlock bytes (size);
            bytes.fillWith ((juce::uint8) fill);
            EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            return file;
        }

        // Type 8 is the default because it writes both the off and the on picture to the project
        // file, as the table of written cases below shows.
        std::unique_ptr<XControlButtonComponent> button (int type = 8)
        {
            return made<XControlButtonComponent> (112005, "<COMPONENT BUTTON_TYPE=\"" + juce::String (type) + "\"/>");
        }

        juce::File dataFolder;
        deftest::FixtureResources resources;
    };

    // The bytes of a text form decoded by Python with the alphabet spelt out
    // (count before ".", six bits per character, low bits first), as hex.
    std::string pythonDecoded (const juce::String& text)
    {
        juce::ChildProcess python;
        // Each array element reaches Python as its own argument, so the text needs no shell
        // quoting and arrives as sys.argv[1]. Worked example: in "1.P." the count is 1, P has
        // index 16 and "." index 0, which gives the single byte 10 in hex.
        const juce::StringArray command {
            "python3", "-c",
            "import sys\n"
            "a='.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+'\n"
            "t=sys.argv[1]\n"
            "n,_,body=t.partition('.')\n"
            "n=int(n)\n"
            "bits=0\n"
            "for i,c in enumerate(body):\n"
            " bits|=a.index(c)<<(6*i)\n"
            "print(''.join('%02x'%((bits>>(8*k))&255) for k in range(n)))\n",
            text };
        // This result can never equal a hex string, so a machine without python3 fails the
        // comparison instead of passing unnoticed.
        if (! python.start (command))
            return "<python did not start>";
        // Reads until the process ends; trimming drops the newline that print adds, which would
        // otherwise break the comparison.
        return python.readAllProcessOutput().trim().toStdString();
    }

    std::string hexOf (const juce::MemoryBlock& block)
    {
        // Group size 0 leaves out the spaces between bytes, to match the unbroken lower-case hex
        // that the Python script prints.
        return juce::String::toHexString (block.getData(), (int) block.getSize(), 0).toStdString();
    }
}

TEST_F (PictureTest, a_picture_loads_from_its_path_then_the_data_folder_then_a_resource)
{
    auto b = button();
    juce::String error;

    // an absolute path
    const auto elsewhere = write (morixtest::testHome().getChildFile ("elsewhere.png"), 10, 'a');
    // Property 81 is the name of the off picture and 80 that of the on picture. Setting a name
    // loads nothing: the picture counts as stale and absent until the matching load call succeeds.
    ASSERT_TRUE (b->XsetPropertyValue (81, elsewhere.getFullPathName()));
    EXPECT_TRUE (b->XisOffImageStale());
    EXPECT_FALSE (b->XhasOffImage());
    EXPECT_TRUE (b->XloadOffImage (error));
    EXPECT_EQ (b->XgetOffImageData().getSize(), 10u);
    EXPECT_FALSE (b->XisOffImageStale());
    EXPECT_TRUE (b->XhasOffImage());

    // a name in the data folder, exactly at the limit
    write (dataFolder.getChildFile ("big.png"), (size_t) limit, 'b');
    b->XsetPropertyValue (80, "big.png");
    EXPECT_FALSE (b->XhasOnImage());
    EXPECT_TRUE (b->XloadOnImage (error));
    EXPECT_EQ (b->XgetOnImageData().getSize(), (size_t) limit);
    EXPECT_TRUE (b->XhasOnImage());

    // an embedded resource, "-" and "." read as "_"
    resources.set ("my_logo_png", "PNG");
    b->XsetPropertyValue (80, "my-logo.png");
    EXPECT_TRUE (b->XloadOnImage (error));
    // The explicit length 4 takes in the terminating null of the literal, since the resource's
    // size counts it too.
    EXPECT_EQ (bytesOf (b->XgetOnImageData()), std::string ("PNG", 4));
    EXPECT_TRUE (b->XhasOnImage());
}

TEST_F (PictureTest, a_picture_that_cannot_be_loaded_keeps_the_old_bytes_and_says_why)
{
    auto b = button();
    juce::String error;
    b->XsetPropertyValue (81, "");
    EXPECT_FALSE (b->XloadOffImage (error));
    EXPECT_EQ (error, "No image name specified. Please retry.");

    write (dataFolder.getChildFile ("small.png"), 3, 's');
    b->XsetPropertyValue (81, "small.png");
    ASSERT_TRUE (b->XloadOffImage (error));

    // one byte past the limit: neither the path, the folder nor a resource helps
    write (dataFolder.getChildFile ("huge.png"), (size_t) limit + 1, 'h');
    // A directory exists under its name but holds no picture bytes, so it must be reported just
    // like a missing file.
    dataFolder.getChildFile ("folder.png").createDirectory();
    for (const char* name : { "huge.png", "missing.png", "folder.png" })
    {
        SCOPED_TRACE (name);
        b->XsetPropertyValue (81, name);
        error.clear();
        EXPECT_FALSE (b->XloadOffImage (error));
        EXPECT_EQ (error, "Image File Not Found:" + dataFolder.getFullPathName() + "/" + name);
        // The three bytes of small.png survive each failed load, yet the button reports no picture
        // because they belong to the earlier name.
        EXPECT_EQ (bytesOf (b->XgetOffImageData()), "sss");
        EXPECT_TRUE (b->XisOffImageStale());
        EXPECT_FALSE (b->XhasOffImage());
    }
}

TEST_F (PictureTest, the_panel_pool_names_pictures_and_reports_names_without_bytes)
{
    XHalvorinPanelImageConfig::Ptr pool = new XHalvorinPanelImageConfig();
    auto first = made<XControlButtonComponent> (112005, "<COMPONENT BUTTON_TYPE=\"8\" BUTTON_IMG_NAME=\"x.png\""
                                                        " BUTTON_IMG_DATA=\"3.Ojbf1\" BUTTON_ON_IMG_NAME=\"on.png\"/>");
    auto second = button (1);   // no names: both join the pool
    bool failed = false;
    // The text already in the string shows that registration appends its message rather than
    // overwriting it.
    juce::String error ("before|");
    // Registration returns true even though a picture failed; the failure shows only in the flag
    // and the message. The off picture has bytes and gives up "x.png" for a pool name, while
    // "on.png" has none, keeps its name and takes no pool number.
    EXPECT_TRUE (first->XregisterPanelImages (*pool, failed, error));
    EXPECT_TRUE (failed);
    EXPECT_EQ (error, "before|Empty Image detected. Image name:on.png\n");
    EXPECT_EQ (first->XgetOffImageName(), "PanelImage_1");
    EXPECT_TRUE (first->XisOffImageSystem());
    EXPECT_EQ (first->XgetOnImageName(), "on.png");
    EXPECT_FALSE (first->XisOnImageSystem());

    // Cleared by hand so that the check below shows the second button does not raise the flag:
    // pictures with neither name nor bytes join the pool without an error.
    failed = false;
    EXPECT_TRUE (second->XregisterPanelImages (*pool, failed, error));
    EXPECT_FALSE (failed);
    EXPECT_EQ (second->XgetOffImageName(), "PanelImage_2");
    EXPECT_EQ (second->XgetOnImageName(), "PanelImage_3");
    // One picture from the first button and two from the second; the numbering runs on across
    // buttons.
    ASSERT_EQ (pool->XgetNumImages(), 3);
    EXPECT_EQ (bytesOf (pool->XgetPictureBytes()[0]), bytesOf (first->XgetOffImageData()));
    EXPECT_TRUE (pool->XgetPictureBytes()[1].isEmpty());
}

TEST_F (PictureTest, picture_bytes_are_written_in_the_text_form_a_python_decoder_reads)
{
    juce::MemoryBlock bytes;
    // Appends the first byte in memory of the int, which is its value on a little-endian machine,
    // so the block runs through 0 to 255.
    for (int i = 0; i < 256; ++i)
        bytes.append (&i, 1);
    // The length is given because the literal starts with a null. The total becomes 259 bytes, or
    // 2072 bits: 345 full characters and 2 bits in a last one, so a partly used character is
    // covered as well.
    bytes.append ("\x00\xff\x80", 3);
    ASSERT_TRUE (dataFolder.getChildFile ("all.bin").replaceWithData (bytes.getData(), bytes.getSize()));

    auto b = button (12);
    juce::String error;
    b->XsetPropertyValue (81, "all.bin");
    b->XsetPropertyValue (80, "all.bin");
    ASSERT_TRUE (b->XloadOffImage (error) && b->XloadOnImage (error));

    auto element = parse ("<COMPONENT" + attributesOf (*b) + "/>");
    ASSERT_NE (element, nullptr);
    for (const char* attribute : { "BUTTON_IMG_DATA", "BUTTON_ON_IMG_DATA" })
    {
        const auto text = element->getStringAttribute (attribute);
        EXPECT_TRUE (text.startsWith ("259.")) << attribute;
        EXPECT_EQ (pythonDecoded (text), hexOf (bytes)) << attribute;
    }

    // read back into a fresh button
    auto again = made<XControlButtonComponent> (112005, "<COMPONENT" + attributesOf (*b) + "/>");
    EXPECT_EQ (bytesOf (again->XgetOffImageData()), bytesOf (bytes));
    EXPECT_EQ (bytesOf (again->XgetOnImageData()), bytesOf (bytes));
}

TEST_F (PictureTest, picture_bytes_are_not_written_for_resources_empty_data_or_other_types)
{
    resources.set ("Blank_png", "B");
    // Rows in order: both pictures written; neither, as the off name is an embedded resource and
    // the on data is empty; only the off picture for type 7; none for type 4, although its off
    // picture has the same name and data as in the first row.
    const struct { const char* element; bool off, on; } cases[] = {
        { "<COMPONENT BUTTON_TYPE=\"8\" BUTTON_IMG_NAME=\"a.png\" BUTTON_IMG_DATA=\"1.P.\" BUTTON_ON_IMG_NAME=\"b.png\" BUTTON_ON_IMG_DATA=\"1.P.\"/>", true, true },
        { "<COMPONENT BUTTON_TYPE=\"8\" BUTTON_IMG_NAME=\"Blank_png\" BUTTON_IMG_DATA=\"1.P.\" BUTTON_ON_IMG_NAME=\"b.png\" BUTTON_ON_IMG_DATA=\"0.\"/>", false, false },
        { "<COMPONENT BUTTON_TYPE=\"7\" BUTTON_IMG_NAME=\"a.png\" BUTTON_IMG_DATA=\"1.P.\" BUTTON_ON_IMG_DATA=\"1.P.\"/>", true, false },
        { "<COMPONENT BUTTON_TYPE=\"4\" BUTTON_IMG_NAME=\"a.png\" BUTTON_IMG_DATA=\"1.P.\" BUTTON_ON_IMG_DATA=\"1.P.\"/>", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto b = made<XControlButtonComponent> (112005, c.element);
        const auto written = attributesOf (*b);
        EXPECT_EQ (written.contains (" BUTTON_IMG_DATA=\"1.P.\""), c.off) << written;
        EXPECT_EQ (written.contains (" BUTTON_ON_IMG_DATA=\"1.P.\""), c.on) << written;
    }
}

TEST_F (PictureTest, a_refused_picture_text_leaves_the_bytes_and_names_the_attribute)
{
    // In "5.ABCD", four characters carry 24 bits, which is 3 bytes and not the 5 announced.
    const char* const refused[] = {
        "-1.AAAA",                  // negative count
        "99999999999.AAAA",         // beyond any count
        "2097153.",                 // past the limit
        "5.ABCD",                   // more bytes than 4 characters hold
        "+3.Ojbf",                  // not decimal digits
        ".Ojbf",                    // no count
        "Ojbf",                     // no point
    };
    for (const char* text : refused)
    {
        SCOPED_TRACE (text);
        auto b = made<XControlButtonComponent> (112005, "<COMPONENT BUTTON_TYPE=\"8\" BUTTON_IMG_DATA=\"3.Ojbf1\" BUTTON_ON_IMG_DATA=\"1.P.\"/>");
        // Plain auto makes copies, so the later checks compare with the bytes from before the
        // reload and not with the button's own block.
        const auto off = b->XgetOffImageData();
        const auto on = b->XgetOnImageData();
        // Drops anything logged while the button was made, so the exact comparison below sees only
        // the reload.
        log.clear();
        auto element = parse (juce::String ("<COMPONENT BUTTON_TYPE=\"8\" BUTTON_IMG_DATA=\"") + text + "\" BUTTON_ON_IMG_DATA=\"" + text + "\"/>");
        // A refused picture does not fail the element as a whole: loading still returns true, and
        // each attribute adds one log line of its own.
        ASSERT_TRUE (b->XloadXMLAttribute (*element));
        EXPECT_EQ (bytesOf (b->XgetOffImageData()), bytesOf (off));
        EXPECT_EQ (bytesOf (b->XgetOnImageData()), bytesOf (on));
        EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XPictureDataText::XdecodeAttribute: Picture data refused in BUTTON_IMG_DATA"),
                                                             error ("XPictureDataText::XdecodeAttribute: Picture data refused in BUTTON_ON_IMG_DATA") }));
    }
}

TEST_F (PictureTest, the_guarded_reader_reads_what_the_framework_writes)
{
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    juce::Random random (1234);
    // Three bytes fill four characters exactly, so the small sizes cover each possible remainder;
    // the last size is the largest one accepted.
    for (const int size : { 0, 1, 2, 3, 4, 5, 47, 1000, limit })
    {
        SCOPED_TRACE (size);
        juce::MemoryBlock bytes ((size_t) size);
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        const auto text = bytes.toBase64Encoding();
        // Starts with old content to show that decoding replaces it, also when the result is
        // empty.
        juce::MemoryBlock decoded ("old", 3);
        EXPECT_TRUE (XPictureDataText::XdecodeText (text, decoded));
        EXPECT_EQ (bytesOf (decoded), bytesOf (bytes));
    }
    // characters the framework skips or reads as 0 are read the same way
    for (const char* text : { "3.Oj bf1", "3.Oj\nbf", "2.,,,", "1.//" })
    {
        // The expected bytes come from the framework's own decoder, so this checks agreement with
        // it and not values worked out by hand.
        juce::MemoryBlock framework, guarded;
        framework.fromBase64Encoding (text);
        EXPECT_TRUE (XPictureDataText::XdecodeText (text, guarded)) << text;
        EXPECT_EQ (bytesOf (guarded), bytesOf (framework)) << text;
    }
}
