// The control-logic document: its element, the canvas, the accepted kinds,
// the editor, and the file it writes.
#include "CTLFrameFixture.h"
#include "core/util/XUtilityXml.h"
#include "support/fakes/FakeControlPanels.h"

using namespace ctltest;

namespace
{
    // Renders the header into memory with the same utility, so the expected file text is assembled
    // from it and does not have to be typed out here. The argument picks the header type; the file
    // test passes 1.
    juce::String headerOf (int type)
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileHeader (out, type);
        return out.toString();
    }

    juce::String footer()
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileFooter (out);
        return out.toString();
    }
}

TEST_F (CTLFixture, DocumentWritesMaxIOBufferAlwaysAndDriversOnlyWhenThereAreAny)
{
    add (800100, "A");
    // The document is written before any driver is added, so the exact attribute text, closing
    // bracket included, shows that an empty driver list leaves its attribute out altogether, while
    // the buffer attribute stays with the value 0.
    auto text = written (doc());
    EXPECT_TRUE (text.startsWith ("\n<CTL_SCHEMATIC")) << text;
    EXPECT_TRUE (text.endsWith ("\n</CTL_SCHEMATIC>")) << text;
    EXPECT_TRUE (text.contains (" MAX_IO_BUF=\"0\">")) << text;
    EXPECT_FALSE (text.contains ("INSTALLED_DRIVERS")) << text;

    // 40 is added twice. The expected list is 12 40 7: the second 40 is dropped, and the rest keep
    // the order in which they were first added, unsorted.
    for (int id : { 12, 40, 7, 40 })
        doc().XaddInstalledDriver (id);
    text = written (doc());
    EXPECT_TRUE (text.contains (" MAX_IO_BUF=\"0\" INSTALLED_DRIVERS=\"12 40 7\">")) << text;
}

TEST_F (CTLFixture, DocumentReadsDriversWithDuplicatesAndMaxIOBuffer)
{
    struct Case { const char* attributes; std::vector<int> drivers; int maxBuffer; };
    // The second row mixes tabs, line ends and spaces: runs of them separate entries without
    // making empty ones, and the non-number x is read as 0, giving 4, 0, 6. Rows two and three
    // lack MAX_IO_BUF and expect 0. As the same document is used throughout, that also shows the
    // 17 of the first row does not survive the next load.
    const Case cases[] = {
        { "MAX_IO_BUF=\"17\" INSTALLED_DRIVERS=\"5 5 9\"", { 5, 5, 9 }, 17 },
        { "INSTALLED_DRIVERS=\" 4\t\r\n x 6 \"", { 4, 0, 6 }, 0 },
        { "INSTALLED_DRIVERS=\"\"", {}, 0 },
    };
    for (const auto& c : cases)
    {
        // Plants a driver that no case expects, so a load that appended to the old list would
        // fail. The last row needs even an empty attribute to clear it.
        doc().XaddInstalledDriver (99);
        auto element = XUtility::XreadXmlText (juce::String ("<CTL_SCHEMATIC ") + c.attributes + "/>", "test");
        ASSERT_TRUE (doc().XloadXMLAttribute (*element)) << c.attributes;
        std::vector<int> drivers (doc().XgetInstalledDriverList().begin(), doc().XgetInstalledDriverList().end());
        EXPECT_EQ (drivers, c.drivers) << c.attributes;
        EXPECT_EQ (doc().XgetMaxIOBuffer(), c.maxBuffer) << c.attributes;
    }
    // The raw list keeps both fives after a load, as the cases above show, while this query hands
    // out each driver once: 5 5 9 becomes 5, 9.
    juce::Array<int> distinct;
    auto element = XUtility::XreadXmlText ("<CTL_SCHEMATIC INSTALLED_DRIVERS=\"5 5 9\"/>", "test");
    doc().XloadXMLAttribute (*element);
    doc().XgetInstalledDrivers (distinct);
    EXPECT_EQ (distinct, juce::Array<int> ({ 5, 9 }));
}

TEST_F (CTLFixture, DocumentAcceptsKindBit256AndAnswersTheOwnerQueryWith65534)
{
    // The kind is tested as a bit mask, not for equality: 257 passes because bit 256 is set, while
    // 255 (all the lower bits) and 512 (the next bit) are refused.
    EXPECT_TRUE (doc().XacceptsObjectKind (256));
    EXPECT_TRUE (doc().XacceptsObjectKind (256 | 1));
    EXPECT_FALSE (doc().XacceptsObjectKind (255));
    EXPECT_FALSE (doc().XacceptsObjectKind (512));
    auto* m = add (800100, "A");
    EXPECT_EQ (doc().XgetOwnerDeviceID(), 65534);
    EXPECT_EQ (m->XgetOwnerDeviceID(), 65534);
}

TEST_F (CTLFixture, AddedBlocksGetDSPType1AndTheCanvasFollowsTheChildren)
{
    // The block is made by hand because its DSP type and bounds must be set before it joins the
    // document. Type 0 then turning into 1 proves that the add changed it.
    auto* object = XBaseObject::XcreateObject (800100, &doc());
    auto* m = dynamic_cast<XCTLCompilableComponent*> (object);
    ASSERT_NE (m, nullptr);
    m->XsetDSPType (0);
    m->XsetBounds (1000, 50, 100, 60);
    doc().XaddChild (m);
    EXPECT_EQ (m->XgetDSPType(), 1);
    EXPECT_TRUE (written (*m).contains ("DSP_TYPE=\"1\""));
    // The block's right edge is at 1000 + 100 = 1100 and its bottom edge at 50 + 60 = 110; the
    // canvas expected around it is 1400 by 700.
    EXPECT_EQ (doc().XgetContainerWidth(), 1400);
    EXPECT_EQ (doc().XgetContainerHeight(), 700);

    // A paste made the canvas larger; the next add fits it to the children again.
    doc().XremoveChild (m);
    doc().XsetContainerSize (2500, 1800);
    auto* small = add (800100, "B", 100, 100);
    // B grows after it was added, so the add of C is what takes its new edges, 400 and 500, into
    // account.
    small->XsetSize (300, 400);
    add (800100, "C", 10, 10);
    EXPECT_EQ (doc().XgetContainerWidth(), 700);
    EXPECT_EQ (doc().XgetContainerHeight(), 700);
}

TEST_F (CTLFixture, EditorIsTheControlLogicEditorOfKind4)
{
    ScopedClassRegistration editors = ScopedClassRegistration::withCreator<morixtest::fakes::FakeEditor, XBaseObject> (
        XClassKey::XControlSchematicEditor);
    XBaseObject parent;
    // An array of plain pointers does not delete its elements, so the test has to delete the
    // editor it gets back.
    juce::Array<XBaseObject*> list;
    int kind = 0;
    ASSERT_TRUE (doc().XcreateObjectEditor (&parent, &kind, &list));
    EXPECT_EQ (kind, 4);
    ASSERT_EQ (list.size(), 1);
    auto* editor = dynamic_cast<morixtest::fakes::FakeEditor*> (list[0]);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->edited, &doc());
    EXPECT_EQ (editor->XgetObjectID(), 220017);
    delete editor;

    // An empty constructor replaces the fake while its registration is still in scope. With
    // nothing to build the editor, the call has to report failure.
    XObjectFactory::XregisterConstructor (XClassKey::XControlSchematicEditor, {});
    kind = 0;
    EXPECT_FALSE (doc().XcreateObjectEditor (&parent, &kind, &list));
}

TEST_F (CTLFixture, FileIsHeaderElementAndFooterAndTheTextOutIsTheFile)
{
    morixtest::LogFileCapture log;
    auto* a = add (800100, "A & B");
    add (800005, "Out");
    doc().XaddInstalledDriver (2000003);
    ASSERT_TRUE (doc().XisModified());
    const auto target = morixtest::testHome().getChildFile ("ControlSchematic.xml");
    juce::String text;
    ASSERT_TRUE (doc().XsaveControlSchematicXML (target, text, true));
    EXPECT_EQ (text, target.loadFileAsString());
    EXPECT_EQ (text, headerOf (1) + written (doc(), true) + footer());
    EXPECT_TRUE (text.contains ("NAME=\"A &amp; B\""));
    // A successful save clears the modified mark on the document and on its blocks; the failing
    // save in the next test must leave it set.
    EXPECT_FALSE (doc().XisModified());
    EXPECT_FALSE (a->XisModified());
    // The temporary copy stays on disk after a successful save.
    EXPECT_TRUE (morixtest::testHome().getChildFile ("temp_ControlSchematic.xml").existsAsFile());
    // Needs xmllint on the path: a shell that cannot find it returns a non-zero status, which
    // fails this line as well.
    EXPECT_EQ (std::system (("xmllint --noout '" + target.getFullPathName() + "'").toRawUTF8()), 0);

    // Read back through the guarded reader into a new document: the same text.
    auto root = XUtility::XreadXmlFile (target);
    ASSERT_NE (root, nullptr);
    // The schematic is a child of the file's root element, not the root itself, so it has to be
    // looked up before loading.
    auto* element = root->getChildByName ("CTL_SCHEMATIC");
    ASSERT_NE (element, nullptr);
    std::unique_ptr<XControlSchematicContainer> again (dynamic_cast<XControlSchematicContainer*> (
        XBaseObject::XcreateObject (XControlSchematicContainer::XOBJECT_ID, nullptr)));
    ASSERT_TRUE (again->XloadXML (*element));
    EXPECT_EQ (written (*again, true), written (doc(), true));
}

TEST_F (CTLFixture, AFolderInPlaceOfTheTemporaryFileFailsEveryWriteAndKeepsTheTarget)
{
    morixtest::LogFileCapture log;
    add (800100, "A");
    const auto target = morixtest::testHome().getChildFile ("ControlSchematic.xml");
    const juce::String old ("old bytes\n");
    ASSERT_TRUE (target.replaceWithData (old.toRawUTF8(), old.getNumBytesAsUTF8()));
    ASSERT_TRUE (morixtest::testHome().getChildFile ("temp_ControlSchematic.xml").createDirectory());
    // Two attempts show that a failure leaves nothing behind that changes the next one: each
    // clears the stale text and logs the same error, hence two equal lines below.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        juce::String text = "stale";
        EXPECT_FALSE (doc().XsaveControlSchematicXML (target, text, true));
        EXPECT_TRUE (text.isEmpty());
    }
    EXPECT_EQ (target.loadFileAsString(), old);
    EXPECT_TRUE (doc().XisModified());
    EXPECT_EQ (log.levelAndTextLines (true),
               (std::vector<std::string> (2, "ERROR|XControlSchematicContainer::XsaveControlSchematicXML: Error creating temp file")));
}

TEST_F (CTLFixture, AWriteThatFailsAfterTheHeaderKeepsTheTargetAndSaysWhere)
{
    morixtest::LogFileCapture log;
    add (800100, "A");
    // A target inside a missing folder cannot be replaced.
    const auto target = morixtest::testHome().getChildFile ("missing/ControlSchematic.xml");
    juce::String text;
    // The error expected below is the copying one, so the temporary file must have been written
    // even though the target's folder does not exist.
    EXPECT_FALSE (doc().XsaveControlSchematicXML (target, text, true));
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (log.levelAndTextLines (true),
               (std::vector<std::string> { "ERROR|XControlSchematicContainer::XsaveControlSchematicXML: Error copying temp file" }));
}
