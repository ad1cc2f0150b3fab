/*
 * Exercises a single Lua driver definition from its defaults to the parameter values it writes.
 * Definitions are either constructed directly or loaded from an XML text, then written, installed,
 * copied or compared with a cache file on disk. Two tests hand their output to the external
 * programs xmllint and luac5.4, so these must be installed where the tests run. The fixture
 * supplies empty libraries, a fixed clock and the user name Alice, on which several expected texts
 * depend.
 */
#include "LuaTestSupport.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "records/XDeviceGenericParameterID.h"
#include "support/HostileXml.h"
#include <gtest/gtest.h>
#include <cstring>

// The driver definition: defaults of a new driver, its XML form, the
// template, the signature, the file status and the device parameters.
using namespace luatest;

namespace
{
    using D = XLuaDeviceDriverDefinition;

    class XLuaDeviceDriverDefinitionTest : public LuaFixture
    {
    protected:
        // A text that does not parse yields a freshly constructed driver with its defaults, so
        // tests that rely on loading check the id or the loaded values.
        std::unique_ptr<D> load (const juce::String& xml)
        {
            auto element = XUtility::XreadXmlText (xml, "test");
            auto d = std::make_unique<D>();
            if (element != nullptr)
                d->XloadXML (element.get());
            return d;
        }

        static juce::String written (const D& d)
        {
            juce::MemoryOutputStream out;
            EXPECT_TRUE (d.XwriteXMLAttributes (out));
            return out.toString();
        }

        // The qualified call runs the base class writer only. Its output is the first part of the
        // element, so the exact comparison below need not spell out the base attributes.
        static juce::String cardPart (const D& d)
        {
            juce::MemoryOutputStream out;
            EXPECT_TRUE (d.XCardBasedDeviceDefinition::XwriteXMLAttributes (out));
            return out.toString();
        }

        // Runs a program with input on stdin through a file; its exit code.
        static int runTool (const juce::StringArray& command, juce::String* output = nullptr)
        {
            juce::ChildProcess process;
            if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
                return -1;
            // The output is read before waiting, since a child that fills its pipe would block and
            // not exit. Errors are captured together with normal output and serve as the failure
            // message.
            const auto text = process.readAllProcessOutput();
            if (output != nullptr)
                *output = text;
            process.waitForProcessToFinish (20000);
            return (int) process.getExitCode();
        }
    };
}

TEST_F (XLuaDeviceDriverDefinitionTest, a_new_driver_takes_the_user_driver_defaults)
{
    // The source must be set before the driver is constructed, as the constructor takes the author
    // from it. The 300 characters show the limit: 255 are kept.
    XLuaDeviceDriverDefinition::XsetUserNameSource ([] { return juce::String::repeatedString ("u", 300); });
    D d;
    EXPECT_EQ (d.XgetName(), "NewDriver");
    EXPECT_EQ (d.XgetDescription(), "Custom Lua Driver");
    EXPECT_EQ (d.XgetVersion(), "1.0.0");
    EXPECT_EQ (d.XgetAuthor(), juce::String::repeatedString ("u", 255));
    EXPECT_EQ (d.XgetCreationDate(), "2025-06-19 14:03:07");
    EXPECT_EQ (d.XgetModificationDate(), "2025-06-19 14:03:07");
    EXPECT_TRUE (d.XisCustom());
    EXPECT_EQ (d.XgetNumDeviceParams(), 0);
    EXPECT_EQ (d.XgetScript(), D::XgetDriverTemplate());
    EXPECT_EQ (d.XgetCategory1(), "Custom Defined");
    EXPECT_EQ (d.XgetManufacturer(), "User Defined");
    EXPECT_TRUE (d.XisCtlMap());
    EXPECT_EQ (d.XgetCtlDriverType(), 1);
    EXPECT_EQ (d.XgetBootID(), 0x4001);
    EXPECT_EQ (d.XgetMasterIOCard(), "CARD_CUSTOM_MASTER");

    // Derived from the registers, not registered by the derivation.
    auto& registers = XLuaDeviceDriverDefinitionLibrary::XgetNameRegisters();
    EXPECT_FALSE (registers.names.XhasName ("NewDriver"));
    // Taking both default texts by hand forces the next driver to find others. Only the difference
    // is checked, not the form of the new name.
    registers.names.XaddName ("NewDriver");
    registers.descriptions.XaddName ("Custom Lua Driver");
    D second;
    EXPECT_NE (second.XgetName(), "NewDriver");
    EXPECT_FALSE (registers.names.XhasName (second.XgetName()));
    EXPECT_NE (second.XgetDescription(), "Custom Lua Driver");
}

TEST_F (XLuaDeviceDriverDefinitionTest, writes_the_exact_element_and_reads_it_back)
{
    // Covers escaped texts, an encoded line break in the script and four device parameters. The
    // one with ID -1 and the one without an ID are dropped, which leaves two.
    auto d = load ("<DEFINITION ID=\"4500001\" NAME=\"Amp &amp; Co\" DESC=\"Amp&quot;s\" SIGN=\"a&lt;b\" NUM_IN=\"2\" NUM_NET_OUT=\"8\" "
                   "VERSION=\"2.0\" AUTHOR=\"O'Neil\" C_DATE=\"2024-01-02 03:04:05\" CUSTOM=\"TRUE\" DL_URL=\"http://x\" "
                   "LUA_SCRIPT=\"a = 1&#10;b = &quot;&lt;2&gt;&quot;\">"
                   "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"User\" DEFAULT=\"admin\"/>"
                   "<DEVICE_PARAM_ID ID=\"-1\" NAME=\"dropped\"/><DEVICE_PARAM_ID NAME=\"no id\"/>"
                   "<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"3\" NAME=\"Port\" DEFAULT=\"80\"/></DEFINITION>");
    ASSERT_EQ (d->XgetID(), 4500001);
    EXPECT_EQ (d->XgetNumDeviceParams(), 2);
    EXPECT_EQ (d->XgetScript(), "a = 1\nb = \"<2>\"");
    EXPECT_EQ (d->XgetDownloadURL(), "http://x");

    juce::MemoryOutputStream params;
    d->XgetDeviceParam (0)->XwriteXML (params, "DEVICE_PARAM_ID");
    d->XgetDeviceParam (1)->XwriteXML (params, "DEVICE_PARAM_ID");
    // The expected text fixes order and spacing as well as content. The apostrophe is written as
    // an entity, while the script's line break is written as a real one and not as a character
    // reference.
    const auto expected = "\n<DEFINITION" + cardPart (*d) + " SIGN=\"a&lt;b\" NUM_IN=\"2\" NUM_NET_OUT=\"8\" VERSION=\"2.0\""
                          " AUTHOR=\"O&apos;Neil\" C_DATE=\"2024-01-02 03:04:05\" CUSTOM=\"TRUE\" \nLUA_SCRIPT=\"a = 1\nb = &quot;&lt;2&gt;&quot;\""
                          "\n>" + params.toString() + "\n</DEFINITION>";
    const auto text = written (*d);
    EXPECT_EQ (text, expected);
    // The download address is read from XML, as checked above, but is not part of the written
    // form.
    EXPECT_FALSE (text.contains ("DL_URL"));

    // The script's line breaks come back from the written form.
    auto back = load (text);
    EXPECT_EQ (back->XgetScript(), d->XgetScript());
    // Writing the reloaded driver must give the identical text, so repeated load and save cycles
    // do not change a file.
    EXPECT_EQ (written (*back), text);
    EXPECT_EQ (back->XgetSign(), "a<b");
    EXPECT_EQ (back->XgetAuthor(), "O'Neil");
    EXPECT_EQ (back->XgetNumInputs(), 2);
    EXPECT_EQ (back->XgetNumNetworkOutputs(), 8);
    EXPECT_EQ (back->XgetDeviceParam (1)->XgetName(), "Port");

    // Zero counts, empty texts, no script: none written; the start tag ends "\n>".
    auto bare = load ("<DEFINITION ID=\"4000002\" NAME=\"Bare\" SIGN=\"\"/>");
    // A new driver starts with the template as its script, so it is cleared to reach the form
    // without one. SIGN is still written when empty.
    bare->XsetScript ({});
    EXPECT_EQ (written (*bare), "\n<DEFINITION" + cardPart (*bare) + " SIGN=\"\"\n>\n</DEFINITION>");
}

TEST_F (XLuaDeviceDriverDefinitionTest, a_whole_driver_file_with_hostile_texts_passes_xmllint)
{
    D d;
    // The texts below contain what could end an attribute, a tag, a comment or a CDATA section
    // early. Any character left unescaped would break the file or change its structure.
    d.XsetID (4500007);
    d.XsetName ("<x>&\"'");
    d.XsetDescription ("]]> <!-- --> &amp;");
    d.XsetSign ("\"/><EVIL ");
    d.XsetAuthor ("a\"b<c>&d'e");
    d.XsetScript (D::XgetDriverTemplate() + "\nx = \"</DEFINITION>\" -- & <\n");
    d.XaddDeviceParam();

    juce::MemoryOutputStream out;
    ASSERT_TRUE (XUtility::XwriteXMLFileHeader (out, 15));
    // The driver writes only its own DEFINITION element, so the surrounding library tags are added
    // by hand to form a complete driver file.
    out << "\n<LIBRARY>\n<DRIVER_DEF>";
    ASSERT_TRUE (d.XwriteXMLAttributes (out));
    out << "\n</DRIVER_DEF>\n</LIBRARY>\n";
    ASSERT_TRUE (XUtility::XwriteXMLFileFooter (out));
    const auto file = deftest::writeFile ("lint/Lua_4500007.xml", out.toString());

    juce::String output;
    // xmllint exits with 0 only if the file is well-formed; --noout keeps it from printing the
    // document.
    EXPECT_EQ (runTool ({ "xmllint", "--noout", file.getFullPathName() }, &output), 0) << output;

    // And it installs back with the same texts.
    ASSERT_TRUE (lua().XinstallLuaDriverXML (file.getFullPathName()));
    auto* back = lua().XgetDriverDefinition (4500007);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->XgetName(), d.XgetName());
    EXPECT_EQ (back->XgetDescription(), d.XgetDescription());
    EXPECT_EQ (back->XgetSign(), d.XgetSign());
    EXPECT_EQ (back->XgetAuthor(), d.XgetAuthor());
    EXPECT_EQ (back->XgetNumDeviceParams(), 1);
}

TEST_F (XLuaDeviceDriverDefinitionTest, the_template_has_the_entry_points_in_order_and_compiles)
{
    const auto& script = D::XgetDriverTemplate();
    const char* headers[] = {
        "function LuaDriverInitialization (id, ip, deviceParamTable)",
        "function LuaTCPServerConnectionCreatedCallback(serverId, connectionId)",
        "function LuaTCPServerConnectionClosedCallback(serverId, connectionId)",
        "function LuaTCPServerMessageReceivedCallback(serverId, connectionId, receivedData)",
        "function LuaTCPClientMessageReceivedCallback(clientId, receivedData)",
        "function LuaUDPServerMessageReceivedCallback(serverId, receivedData)",
        "function LuaUIUpdatedCallback(objectName, strData)",
        "function LuaTimerCallback()",
    };
    juce::StringArray lines;
    lines.addLines (script);
    int position = -1, functions = 0;
    const auto banner = juce::String::repeatedString ("-", 82);
    for (int i = 0; i < lines.size(); ++i)
    {
        if (! lines[i].startsWith ("function "))
            continue;
        // Must stop the test, because a ninth function would read past the end of the headers
        // array.
        ASSERT_LT (functions, 8);
        EXPECT_EQ (lines[i], headers[functions]);
        EXPECT_GT (i, position);
        position = i;
        // A banner above: a line of hyphens, one to four comment lines, another line of hyphens.
        EXPECT_EQ (lines[i - 1], banner) << headers[functions];
        int comments = 0;
        for (int j = i - 2; j >= 0 && lines[j] != banner; --j)
        {
            EXPECT_TRUE (lines[j].startsWith ("--")) << lines[j];
            ++comments;
        }
        EXPECT_TRUE (comments >= 1 && comments <= 4) << headers[functions];
        ++functions;
    }
    EXPECT_EQ (functions, 8);
    EXPECT_FALSE (script.containsChar ('\t'));
    EXPECT_FALSE (script.containsChar ('\r'));
    for (const char* global : { "G_driverID = id", "G_deviceIP = ip", "G_connectionID = connectionId", "G_connectionID = 0" })
        EXPECT_TRUE (script.contains (global)) << global;
    for (const auto& line : lines)
        if (line.contains ("XConsoleLog"))
        {
            EXPECT_TRUE (line.trim().startsWith ("XConsoleLog(G_driverID, ")) << line;
            // Looks for a backslash followed by n in the Lua source, not for a real line break,
            // which would already have split the line.
            EXPECT_TRUE (line.contains ("\\n")) << line;
            EXPECT_FALSE (line.contains ("%s")) << line;
        }

    const auto file = deftest::writeFile ("template.lua", script);
    juce::String output;
    // With -p luac only parses the script and writes no output file, so this checks syntax and
    // runs nothing.
    EXPECT_EQ (runTool ({ "luac5.4", "-p", file.getFullPathName() }, &output), 0) << output;
}

TEST_F (XLuaDeviceDriverDefinitionTest, the_signature_is_the_md5_of_four_texts)
{
    struct Case { const char* description; const char* author; const char* expected; };
    // References from: printf '%s' "$DESC$MANUFACTURER$AUTHOR$C_DATE" | md5sum
    const Case cases[] = {
        { "Driver Desc", "Alice", "ead0c34ffd5f11e997a0863c4b7cc4f9" },
        { "Pilote \xc3\xa9lev\xc3\xa9 \xe9\x9f\xb3\xe9\x9f\xbf", "Zo\xc3\xab", "e3c08e4eaf1cb09b6463a9633d3cd84d" },
    };
    for (const auto& c : cases)
    {
        // The manufacturer is not set, so its default is hashed too. The first row covers Driver
        // Desc, User Defined, Alice and the creation date, joined without separators. The second
        // row shows that the UTF-8 bytes are what counts.
        D d;
        d.XsetDescription (juce::String::fromUTF8 (c.description));
        d.XsetAuthor (juce::String::fromUTF8 (c.author));
        // Replaces the date taken from the clock; the reference sums hold for this date only.
        d.XsetCreationDate ("2025-05-19 14:03:07");
        EXPECT_EQ (d.XgenerateSign(), c.expected) << c.description;
        // XgenerateSign returns the signature without storing it, so the driver's own sign must
        // not have changed to it.
        EXPECT_NE (d.XgetSign(), c.expected);
    }
}

TEST_F (XLuaDeviceDriverDefinitionTest, the_file_status_follows_the_cache_file)
{
    auto d = load ("<DEFINITION ID=\"4000005\" NAME=\"S\" VERSION=\"1.2\"/>");
    EXPECT_EQ (d->XgetDriverFilePresent(), 0);

    // A file counts as present only with header type 15: the type 4 row gives 0 and reports no
    // difference although 1.3 is not 1.2. A file without a version of its own counts as different.
    struct Case { int type; const char* fileVersion; int present; bool differs; };
    const Case cases[] = { { 15, "1.2", 1, false }, { 15, "1.3", 1, true }, { 15, "", 1, true }, { 4, "1.3", 0, false } };
    for (const auto& c : cases)
    {
        writeCacheFile (4000005, "<LIBRARY/>", c.type, c.fileVersion);
        // The status is stored in the definition, so it has to be refreshed after each change on
        // disk before the getters are read.
        d->XupdateDriverFileStatus();
        EXPECT_EQ (d->XgetDriverFilePresent(), c.present) << c.type << c.fileVersion;
        EXPECT_EQ (d->XisDriverFileVersionDifferent(), c.differs) << c.type << c.fileVersion;
    }
    // The file has to go first so that a directory can take its name. A directory at that path
    // does not count as a present driver file.
    juce::File (D::XgetDriverFilePath (4000005)).deleteFile();
    juce::File (D::XgetDriverFilePath (4000005)).createDirectory();
    d->XupdateDriverFileStatus();
    EXPECT_EQ (d->XgetDriverFilePresent(), 0);
    EXPECT_EQ (D::XgetDriverFileName (4000001), "Lua_4000001.xml");
    EXPECT_EQ (D::XgetDriverFilePath (4000001),
               XSystemSettings::XgetSystemSettings().dataFolder.get() + "/LuaDriverCache/Lua_4000001.xml");
}

TEST_F (XLuaDeviceDriverDefinitionTest, device_parameters_keep_ids_equal_to_positions)
{
    D d;
    for (int i = 0; i < 3; ++i)
    {
        auto* p = d.XaddDeviceParam();
        EXPECT_EQ (p->XgetID(), i);
        EXPECT_EQ (p->XgetName(), "New Parameter");
        EXPECT_EQ (p->XgetValueType(), 12);
        EXPECT_EQ (p->XgetDefault(), "Default");
    }
    // Valid positions are 0 to 2, so 3 and -1 are refused and nothing is removed.
    EXPECT_FALSE (d.XremoveDeviceParam (3));
    EXPECT_FALSE (d.XremoveDeviceParam (-1));
    EXPECT_TRUE (d.XremoveDeviceParam (0));
    ASSERT_EQ (d.XgetNumDeviceParams(), 2);
    // Removing the first of the ids 0, 1 and 2 leaves the old 1 and 2, which are renumbered to 0
    // and 1.
    EXPECT_EQ (d.XgetDeviceParam (0)->XgetID(), 0);
    EXPECT_EQ (d.XgetDeviceParam (1)->XgetID(), 1);

    D copy;
    d.XsetScript ("x = 1");
    // Copies from d into the argument. Clearing d afterwards must leave the copy's two parameters
    // in place, so the copy cannot share them.
    d.XcopyDefinition (&copy);
    EXPECT_EQ (copy.XgetNumDeviceParams(), 2);
    EXPECT_EQ (copy.XgetScript(), "x = 1");
    d.XclearDeviceParams();
    EXPECT_EQ (d.XgetNumDeviceParams(), 0);
    EXPECT_EQ (copy.XgetNumDeviceParams(), 2);
}

TEST_F (XLuaDeviceDriverDefinitionTest, parameter_values_convert_by_type)
{
    struct Case { int type; const char* text; std::vector<juce::uint8> bytes; };
    // Copies the value's memory as it is, so the expected bytes follow the byte order of the
    // machine running the test.
    auto le = [] (auto v) { std::vector<juce::uint8> b (sizeof (v)); std::memcpy (b.data(), &v, sizeof (v)); return b; };
    const Case cases[] = {
        { 1, "ff ff ff ff ff ff", { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff } },
        { 1, "", { 0 } },
        { 1, "1g2\t\tA\r\n0x1ff", { 0x12, 0, 0x0a, 0, 0xff } },
        { 2, "300", { 44 } },
        { 3, "70000", le ((juce::uint16) 4464) },
        { 4, "4000000000", le ((juce::uint32) 4000000000u) },
        { 5, "-1", le ((juce::uint64) ~0ull) },
        { 6, "-2", le ((juce::int8) -2) },
        { 7, "-300", le ((juce::int16) -300) },
        { 8, "-70000", le ((juce::int32) -70000) },
        { 9, "-5000000000", le ((juce::int64) -5000000000ll) },
        { 10, "2.5", le (2.5) },
        { 11, "1", { 1 } },
        { 11, "true", { 0 } },
        { 11, "2", { 0 } },
        { 12, "admin", { 'a', 'd', 'm', 'i', 'n' } },
        { 13, "0.25", le (0.25f) },
    };
    for (const auto& c : cases)
    {
        auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"4000001\" NAME=\"P\"><DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\""
                                               + juce::String (c.type) + "\" DEFAULT=\"" + XUtility::XescapeXMLText (c.text)
                                               + "\"/></DEFINITION>", "t");
        D d;
        ASSERT_EQ (d.XloadXML (element.get()), 4000001);
        XDeviceGenericParameterID values;
        values.XaddUInt8Value (9); // emptied first
        d.XwriteDeviceParamValues (values);
        // Exactly one value must exist before entry 0 is read. A count of 2 would mean that the
        // value added beforehand had survived.
        ASSERT_EQ (values.XgetValueCount(), 1) << c.type << " " << c.text;
        EXPECT_EQ (values.XgetValueType (0), c.type);
        const std::vector<juce::uint8> got (values.XgetValuePosition (0), values.XgetValuePosition (0) + values.XgetValueLength (0));
        EXPECT_EQ (got, c.bytes) << c.type << " " << c.text;
    }

    // Types outside 1 to 13 are skipped without writing a placeholder, so the value count can be
    // smaller than the number of device parameters.
    for (int type : { 0, 14, -3 })
    {
        auto element = XUtility::XreadXmlText ("<DEFINITION ID=\"4000001\" NAME=\"P\"><DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\""
                                               + juce::String (type) + "\" DEFAULT=\"1\"/></DEFINITION>", "t");
        D d;
        d.XloadXML (element.get());
        XDeviceGenericParameterID values;
        d.XwriteDeviceParamValues (values);
        EXPECT_EQ (values.XgetValueCount(), 0) << type;
    }
}
