// The network-view equipment built from the real network-view definition
// library: its points, counts, element, rows, channel numbering and the
// pictures the wiring draws.
#include "model/SystemWiringTestSupport.h"
#include "core/app/XResources.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XSystemComponentDefinition.h"
#include "model/XSystemComponent.h"
#include <gtest/gtest.h>
#include <set>

using namespace systest;

namespace
{
    // The embedded definition libraries, loaded for the test and cleared after.
    class RealLibraries : public testing::Test
    {
    protected:
        // The manager is a singleton shared by the whole test program, so the libraries are loaded
        // before each test and cleared after it. A failed load is fatal here, and GoogleTest then
        // skips the test body.
        void SetUp() override { ASSERT_TRUE (XDefinitionLibraryManager::getInstance()->XloadDefinitionLibraries()); }
        void TearDown() override { XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries(); }

        // Goes through the general object factory, as the id alone decides the class, and then
        // sets the id on the new component. The result is null if the factory does not deliver an
        // XSystemComponent, so callers check it before use. The caller owns the component.
        static std::unique_ptr<XSystemComponent> make (int objectId)
        {
            std::unique_ptr<XSystemComponent> component (
                dynamic_cast<XSystemComponent*> (XBaseObject::XcreateObject (objectId, nullptr)));
            if (component != nullptr)
                component->XsetObjectID (objectId);
            return component;
        }
    };

    // "type/direction/label" for every point, inputs first.
    std::vector<std::string> pointsOf (const XConnectivityComponent& c)
    {
        std::vector<std::string> result;
        // Uses the default label from the definition, not one set by the user. Direction 0 is an
        // input, 1 an output and 2 both, so "9/2/Ethernet 1" is a two-way point of type 9.
        const auto add = [&] (XIO* p)
        {
            result.push_back ((juce::String (p->XgetPointType()) + "/" + juce::String (p->XgetDirection()) + "/"
                               + p->XgetDefaultLabel()).toStdString());
        };
        for (int i = 0; i < c.XgetNumberOfInputs(); ++i)
            add (c.XgetInputPoint (i));
        for (int i = 0; i < c.XgetNumberOfOutputs(); ++i)
            add (c.XgetOutputPoint (i));
        return result;
    }

    // Both ends are included, so range (1, 16) gives sixteen counts; an upper end below the lower
    // one gives an empty vector.
    std::vector<int> range (int from, int to)
    {
        std::vector<int> v;
        for (int i = from; i <= to; ++i)
            v.push_back (i);
        return v;
    }

    // Copies into a vector so that the allowed counts can be compared with the expected vectors in
    // the tables.
    std::vector<int> toVector (const juce::Array<int>& a) { return { a.begin(), a.end() }; }
}

TEST_F (RealLibraries, NetworkViewDefinitionsBuildTheirEquipment)
{
    // One row per definition: the texts, the points a new component starts with, and the counts a
    // user may choose. An empty image means that the definition names no picture, and an empty
    // choice list means that the count on that side cannot be chosen.
    struct Row
    {
        int id;
        const char* name;
        const char* description;
        const char* image;
        std::vector<std::string> points;
        std::vector<int> inputChoices, outputChoices;
    };
    // The side that carries the choices is not always the side that carries the points. The
    // amplifier, with one input and one output, and the Dante transmitter 70013, which has just an
    // output, both offer 1 to 16 through the input count.
    const Row rows[] = {
        { 70000, "SYSTEM_GENERIC", "Generic System Component", "", {}, {}, {} },
        { 70001, "SYSTEM_SPEAKER", "Speaker", "Speaker_Symbol_png", { "4/0/Input" }, { 1 }, {} },
        { 70002, "SYSTEM_AMPLIFIER", "Amplifier", "Amplifier_Symbol_png", { "4/0/Input", "4/1/Output" }, range (1, 16), {} },
        { 70003, "SYSTEM_CD", "CD Player", "Audio_Symbol_png", { "4/1/Left", "4/1/Right" }, {}, { 1 } },
        { 70004, "SYSTEM_MIC", "Mic", "Mic_Symbol_png", { "4/1/Output" }, {}, { 1 } },
        { 70005, "SYSTEM_AUDIO_SOURCE", "Audio Source", "Audio_Symbol_png", { "4/1/Audio" }, {}, range (1, 8) },
        { 70006, "SYSTEM_LOGIC_SOURCE", "Logic Source", "Logic_Symbol_png", { "5/1/Out" }, {}, range (1, 8) },
        { 70007, "SYSTEM_LOGIC_DEST", "Logic Element", "Logic_Symbol_png", { "5/0/" }, { 1, 2 }, {} },
        { 70008, "SYSTEM_AUDIO_GENERIC", "Audio Component", "Audio_Symbol_png", { "4/0/Audio", "4/1/Audio" },
          range (1, 16), range (1, 16) },
        { 70009, "SYSTEM_AUDIO_DEST", "Audio Destination", "Audio_Symbol_png", { "4/0/Audio" }, range (1, 8), {} },
        { 70012, "SYSTEM_PROJECT_DATA", "System Project Data", "", {}, {}, {} },
        { 70013, "SYSTEM_DANTE_TRANSMITTER", "Dante Virtual Transmitter", "Dante_Symbol_png", { "2/1/Channel" }, range (1, 16), {} },
        { 70014, "SYSTEM_DANTE_RECEIVER", "Dante Virtual Receiver", "Dante_Symbol_png", { "2/0/Channel" }, range (1, 16), {} },
        { 70018, "SYSTEM_LOGIC_COMPONENT", "Logic Component", "Logic_Symbol_png", { "5/0/In", "5/1/Out" },
          range (1, 16), range (1, 16) },
        { 70019, "SYSTEM_DANTE_IO_TRANSMITTER", "Dante IO Transmitter", "Dante_Symbol_png", { "4/0/Audio In", "2/1/Dante Ch." },
          range (1, 16), {} },
        { 70020, "SYSTEM_DANTE_IO_RECEIVER", "Dante IO Receiver", "Dante_Symbol_png", { "2/0/Dante Ch.", "4/1/Audio Out" },
          range (1, 16), {} },
        { 78000, "SYSTEM_ETHERNET_SWITCH", "Ethernet Switch", "Network_Symbol_png",
          { "9/2/Ethernet 1", "9/2/Ethernet 2", "9/2/Ethernet 3", "9/2/Ethernet 4" }, {}, {} },
    };
    for (const auto& row : rows)
    {
        // Adds the id to each failure message in this round, since the checks below look the same
        // for every row.
        SCOPED_TRACE (row.id);
        auto component = make (row.id);
        ASSERT_NE (component, nullptr);
        // The definition is reached through the component, so this also proves that creating it by
        // id attached the matching library entry.
        auto* definition = dynamic_cast<XSystemComponentDefinition*> (component->XgetDefinition());
        ASSERT_NE (definition, nullptr);
        EXPECT_EQ (definition->XgetName(), row.name);
        EXPECT_EQ (definition->XgetDescription(), row.description);
        EXPECT_EQ (definition->XgetImage(), row.image);
        EXPECT_EQ (component->XgetImageName(), row.image);
        EXPECT_EQ (definition->XgetManufacturer(), "");
        EXPECT_EQ (pointsOf (*component), row.points);
        // The switch has its own list of port counts, which the next test checks together with the
        // rebuild.
        if (row.id != 78000)
        {
            EXPECT_EQ (toVector (definition->XgetAllowedInputCounts()), row.inputChoices);
            EXPECT_EQ (toVector (definition->XgetAllowedOutputCounts()), row.outputChoices);
        }
    }

    // The project-data element may be placed once.
    auto data = make (70012);
    auto* limited = dynamic_cast<XSystemComponentDefinition*> (data->XgetDefinition());
    // Both values are needed: the flag says that a limit applies and the total says how many may
    // be placed.
    EXPECT_TRUE (limited->XisLimitedObject());
    EXPECT_EQ (limited->XgetTotalLimit(), 1);
}

TEST_F (RealLibraries, EthernetSwitchRebuildsWithTheChosenPortCount)
{
    auto box = make (78000);
    ASSERT_NE (box, nullptr);
    auto* definition = dynamic_cast<XSystemComponentDefinition*> (box->XgetDefinition());
    // A port works in both directions but is counted as an input, so the choices are input counts
    // and the outputs stay at 0.
    EXPECT_EQ (toVector (definition->XgetAllowedInputCounts()), (std::vector<int> { 4, 8, 12, 16, 24, 32 }));
    ASSERT_EQ (box->XgetNumberOfInputs(), 4);
    const auto text = written ([&] (juce::OutputStream& out) { return box->XsaveXML (out, true, 0, false); });
    EXPECT_TRUE (text.startsWith ("\n<COMPONENT DEF_ID=\"78000\" "));
    // Cuts the start tag from NUM_IN_IO to its end, which fixes the order of the last attributes
    // without depending on the geometry and colours before them.
    EXPECT_EQ (text.upToFirstOccurrenceOf (">", false, false).fromFirstOccurrenceOf ("NUM_IN_IO", true, false),
               "NUM_IN_IO=\"4\" CH_OFFSET_DONE=\"TRUE\" NUM_IN=\"4\"");
    // Takes what follows the start tag up to the direction attribute of the first port. Its label
    // still equals the default, so BLBL is present but LBL is not.
    EXPECT_EQ (text.fromFirstOccurrenceOf (">", false, false).upToFirstOccurrenceOf (" IO=", false, false),
               "\n<SE_INOUT DEF_ID=\"280009\" BLBL=\"Ethernet 1\" GT=\"1\" PT=\"9\"");
    EXPECT_TRUE (text.endsWith ("</SE_INOUT>\n</COMPONENT>"));
    // The pointer is kept to show after the rebuild that the first port is the same object and not
    // an equal new one; a label the user typed and anything else tied to that port depends on
    // this.
    auto* first = box->XgetInputPoint (0);
    first->XsetLabel ("Uplink");

    // Property 10 sets the input count. Going from 4 to 24 has to add ports behind the existing
    // ones instead of recreating the list.
    ASSERT_TRUE (box->XsetPropertyValue (10, 24));
    ASSERT_EQ (box->XgetNumberOfInputs(), 24);
    EXPECT_EQ (box->XgetNumberOfOutputs(), 0);
    EXPECT_EQ (box->XgetInputPoint (0), first);   // kept, with its label
    EXPECT_EQ (first->XgetLabel(), "Uplink");
    // The added ports continue the numbering of the definition, up to "Ethernet 24". Port 0 still
    // has the default label "Ethernet 1" although its own label is now "Uplink", since the two are
    // stored apart.
    for (int i = 0; i < 24; ++i)
    {
        auto* port = dynamic_cast<XSystemEthernetIO*> (box->XgetInputPoint (i));
        ASSERT_NE (port, nullptr) << i;
        EXPECT_EQ (port->XgetDirection(), XIO::XINOUT);
        EXPECT_EQ (port->XgetDefaultLabel(), "Ethernet " + juce::String (i + 1));
        EXPECT_EQ (port->XgetElementName(), "SE_INOUT");
    }
}

TEST_F (RealLibraries, ComponentElementAndRows)
{
    auto mic = make (70004);
    ASSERT_NE (mic, nullptr);
    // Masked to the lowest bit, so other kind bits may change without breaking this check.
    EXPECT_EQ (mic->XgetObjectKindBits() & 0x1, 0x1);
    mic->XsetName ("Lectern <1>");
    mic->XsetComponentID (12);
    mic->XsetManufacturer ("Acme & Co");
    mic->XsetModel ("M-1");
    // A label that differs from the default appears as LBL beside BLBL in the saved point.
    mic->XgetOutputPoint (0)->XsetLabel ("Talk");
    bool ok = false;
    const auto text = written ([&] (juce::OutputStream& out) { return mic->XsaveXML (out, true, 0, false); }, &ok);
    EXPECT_TRUE (ok);
    // The full text pins the attribute order and the escaping of the name and the manufacturer.
    // The microphone has no inputs, so the input counts are left out and just the output
    // attributes appear. The point carries IO="1" because it is an output.
    EXPECT_EQ (text, "\n<COMPONENT DEF_ID=\"70004\" COMP_ID=\"12\" O_MODEL=\"M-1\" O_MANUFACTURER=\"Acme &amp; Co\""
                     " WIDTH=\"10\" HEIGHT=\"10\" COMP_COLOR=\"black\" BORDER_COLOR=\"darkslategrey\" TEXT_COLOR=\"white\""
                     " NAME=\"Lectern &lt;1&gt;\" NUM_OUT_IO=\"1\" CH_OFFSET_DONE=\"TRUE\" OUT_OFFSET=\"1\" NUM_OUT=\"1\">"
                     "\n<SA_OUT DEF_ID=\"280004\" LBL=\"Talk\" BLBL=\"Output\" PT=\"4\" IO=\"1\"></SA_OUT>"
                     "\n</COMPONENT>");

    // Read back into a new component: the same element again.
    auto copy = make (70004);
    ASSERT_TRUE (copy->XloadXML (*element (text)));
    // Comparing the saved text of the copy with the first one covers every attribute at once: a
    // field that is written but not read back would show as a difference.
    EXPECT_EQ (written ([&] (juce::OutputStream& out) { return copy->XsaveXML (out, true, 0, false); }), text);

    // The first flag decides whether the rows can be edited: with true the manufacturer and model
    // rows are open, with false they are read-only, hence the negation in the expected rows.
    for (const bool flagA : { true, false })
    {
        Rows rows;
        ASSERT_TRUE (mic->XgetPropertyList (rows, flagA, true));
        // Must stop the test when there are fewer than two rows, because the next line steps back
        // two places from the end.
        ASSERT_GE (rows.rows.size(), 2u);
        const auto last = std::vector<Rows::Row> (rows.rows.end() - 2, rows.rows.end());
        EXPECT_EQ (last, (std::vector<Rows::Row> { { 20, ! flagA, "Acme & Co" }, { 42, ! flagA, "M-1" } }));
        // The module rows come first.
        EXPECT_FALSE (rows.from (11).empty());
        EXPECT_EQ (rows.from (11).size(), 3u);
    }
    // Property 20 is the manufacturer, the same id that its row carries above.
    EXPECT_TRUE (mic->XsetPropertyValue (20, "Other"));
    EXPECT_EQ (mic->XgetManufacturer(), "Other");
}

TEST_F (RealLibraries, NetworkAudioPointsAreNumberedAfterLoadAndRebuild)
{
    // Dante IO receiver: a Dante input and an audio output per channel.
    auto receiver = make (70020);
    ASSERT_NE (receiver, nullptr);
    // For this equipment the input count is the channel count, so three channels give three Dante
    // inputs.
    receiver->XsetNumberOfInputs (3);
    // Collects the Dante index of the points on one side. Points of another class fail the cast
    // and are skipped, so the receiver's plain audio outputs yield an empty list and not zeros.
    const auto indices = [] (XConnectivityComponent& c, bool inputs)
    {
        std::vector<int> result;
        const int n = inputs ? c.XgetNumberOfInputs() : c.XgetNumberOfOutputs();
        for (int i = 0; i < n; ++i)
            if (auto* p = dynamic_cast<XSystemNetworkAudioIO*> (inputs ? c.XgetInputPoint (i) : c.XgetOutputPoint (i)))
                result.push_back (p->XgetDanteIndex());
        return result;
    };
    EXPECT_EQ (indices (*receiver, true), (std::vector<int> { 0, 1, 2 }));
    EXPECT_TRUE (indices (*receiver, false).empty());

    // Indices in the file are renumbered in array order.
    for (int i = 0; i < 3; ++i)
        dynamic_cast<XSystemNetworkAudioIO*> (receiver->XgetInputPoint (i))->XsetDanteIndex (7 - i);
    const auto text = written ([&] (juce::OutputStream& out) { return receiver->XsaveXML (out, true, 0, false); });
    // Saving writes the indices as they stand, here 7, 6 and 5. This makes sure that the file
    // really holds other numbers, so the 0, 1, 2 after loading can come from nothing but the
    // renumbering.
    EXPECT_TRUE (text.contains ("DANTE_IDX=\"7\"") && text.contains ("DANTE_IDX=\"5\""));
    auto loaded = make (70020);
    ASSERT_TRUE (loaded->XloadXML (*element (text)));
    EXPECT_EQ (indices (*loaded, true), (std::vector<int> { 0, 1, 2 }));

    // Growing from 3 to 5 numbers the added points too, so the sequence has no gaps or repeats
    // after a rebuild.
    loaded->XsetNumberOfInputs (5);
    EXPECT_EQ (indices (*loaded, true), (std::vector<int> { 0, 1, 2, 3, 4 }));

    // A transmitter numbers its outputs.
    auto transmitter = make (70013);
    // Set through the input count as well, although the channels of a transmitter are its outputs:
    // four channels give the output indices 0 to 3.
    transmitter->XsetNumberOfInputs (4);
    EXPECT_EQ (indices (*transmitter, false), (std::vector<int> { 0, 1, 2, 3 }));
}

TEST_F (RealLibraries, EveryPictureOfTheWiringResolvesAndDecodes)
{
    // Starts with the pictures of the point kinds; the symbols of the definitions are added
    // further down. The loop that follows checks that each kind names one of these five.
    std::set<juce::String> names { "NetworkInterface_png", "RS232_png", "RS485_png", "Pot_png", "Usb_png" };
    // The points are temporaries that are gone when the loop body runs, so the kind record with
    // its picture name has to outlive the point it was reached through.
    for (const auto* kind : { &XSystemEthernetIO().XgetKind()->picture, &XSystemRS232IO().XgetKind()->picture,
                              &XSystemRS485IO().XgetKind()->picture, &XSystemPotIO().XgetKind()->picture,
                              &XSystemUSBIO().XgetKind()->picture })
        EXPECT_EQ (names.count (*kind), 1u) << *kind;

    auto* manager = XDefinitionLibraryManager::getInstance();
    const auto& library = manager->XgetLibrary (XDefinitionLibraryManager::Member::systemComponent);
    int symbols = 0;
    for (const int id : library.XgetDefinitionIDList())
        if (auto* definition = dynamic_cast<XSystemComponentDefinition*> (library.XgetDefinition (id)))
            if (definition->XgetImage().isNotEmpty())
            {
                names.insert (definition->XgetImage());
                // Counts definitions and not pictures: many definitions share one of the seven
                // symbols, and the set keeps a repeated name once.
                ++symbols;
            }
    // Guards against a walk that finds little or nothing, for instance when the casts fail; the
    // loop itself would pass without a complaint.
    EXPECT_GE (symbols, 60);
    // An exact match, so a definition that names a further picture fails here until the picture is
    // added to this list.
    EXPECT_EQ (names, (std::set<juce::String> { "NetworkInterface_png", "RS232_png", "RS485_png", "Pot_png", "Usb_png",
                                                "Speaker_Symbol_png", "Amplifier_Symbol_png", "Audio_Symbol_png",
                                                "Mic_Symbol_png", "Logic_Symbol_png", "Dante_Symbol_png",
                                                "Network_Symbol_png" }));
    for (const auto& name : names)
    {
        // The name from the definition is used directly as the resource key, so a misspelt name
        // shows up as empty data.
        const auto data = XResources::XgetResourceData (name);
        ASSERT_GT (data.getSize(), 0u) << name;
        const auto image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
        // JUCE returns an invalid image when the data cannot be decoded, and reading pixels makes
        // sense just for a valid one, so this check is fatal.
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_GE (image.getWidth(), 16) << name;
        EXPECT_EQ (image.getWidth(), image.getHeight()) << name;
        // Something is drawn, on a clear background.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << name;
        // Looks for one fully opaque pixel and stops both loops at the first; faint, partly
        // transparent pixels do not count as drawn.
        bool inked = false;
        for (int y = 0; y < image.getHeight() && ! inked; ++y)
            for (int x = 0; x < image.getWidth() && ! inked; ++x)
                inked = image.getPixelAt (x, y).getAlpha() == 255;
        EXPECT_TRUE (inked) << name;
    }
}

TEST_F (RealLibraries, PointsThatWouldNotReadBackFailTheLoad)
{
    // The expected log line is null for the cases that load, and it is read in the failing branch
    // alone.
    struct Case { const char* point; bool loads; const char* logLine; };
    // A point is accepted when its element name is the one that its DEF_ID writes and the IO
    // attribute agrees with that element. A missing IO reads as input, so SA_OUT needs IO="1" and
    // SE_INOUT needs IO="2". DEF_ID 280013 is written as DD_IN, so an NA_IN element with that id
    // is refused: saving it would produce a different element from the one that was read.
    const Case cases[] = {
        { "<SA_IN DEF_ID=\"280004\"/>", true, nullptr },
        { "<SE_INOUT DEF_ID=\"280009\" IO=\"2\"/>", true, nullptr },
        { "<SUSB_IN DEF_ID=\"280020\"/>", true, nullptr },
        { "<NA_IN DEF_ID=\"280013\" PT=\"2\"/>", false,
          "XConnectivityComponent::XloadXML: IO point of DEF_ID 280013 is written as DD_IN, not NA_IN" },
        { "<SA_IN DEF_ID=\"80002\"/>", false, "XSystemComponent::XloadXML: IO point of another kind: input #0 DEF_ID 80002" },
        // The bare point class writes no element of its own: no point of any element.
        { "<SA_IN DEF_ID=\"80000\"/>", false, "XConnectivityComponent::XloadXML: Cannot create IO point of DEF_ID 80000" },
        { "<SE_OUT DEF_ID=\"280009\" IO=\"1\"/><SA_OUT DEF_ID=\"80000\" IO=\"1\"/>", false,
          "XConnectivityComponent::XloadXML: Cannot create IO point of DEF_ID 80000" },
        // A direction other than the element's is refused by the connectivity load.
        { "<SA_IN DEF_ID=\"280004\" IO=\"1\"/>", false, "XConnectivityComponent::XloadXML: IO point direction does not match its element SA_IN" },
        { "<SA_OUT DEF_ID=\"280004\"/>", false, "XConnectivityComponent::XloadXML: IO point direction does not match its element SA_OUT" },
        { "<SE_INOUT DEF_ID=\"280009\"/>", false, "XConnectivityComponent::XloadXML: IO point direction does not match its element SE_INOUT" },
        { "<SL_IN DEF_ID=\"280004\"/>", false,
          "XConnectivityComponent::XloadXML: IO point of DEF_ID 280004 is written as SA_IN, not SL_IN" },
        { "<NA_IN DEF_ID=\"280003\"/>", false,
          "XConnectivityComponent::XloadXML: IO point of DEF_ID 280003 is written as NL_IN, not NA_IN" },
        // Old files: the points come from the definition, the elements only fill them.
        { "<IN LBL=\"Old\"/>", true, nullptr },
        { "<IN IO=\"1\"/>", false, "XConnectivityComponent::XloadXML: Error loading OLD Input point #0" },
    };
    LogCapture log { 1 };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point);
        // Cleared for each case, so the comparisons below see the lines of this load and none from
        // the case before.
        log.clear();
        auto speaker = make (70001);
        // The same speaker element wraps every case, which leaves the point as the one thing that
        // varies.
        const auto xml = element (juce::String ("<COMPONENT DEF_ID=\"70001\" CH_OFFSET_DONE=\"TRUE\">") + c.point + "</COMPONENT>");
        EXPECT_EQ (speaker->XloadXML (*xml), c.loads);
        if (c.loads)
        {
            // A load that succeeds must also be silent; a logged complaint would fail the case
            // even with a true result.
            EXPECT_EQ (log.lines(), std::vector<std::string>());
            // What loads writes the same element back.
            const auto text = written ([&] (juce::OutputStream& out) { return speaker->XsaveXML (out, true, 0, false); });
            // The first save may differ from the short input, for example by adding default
            // attributes, so the comparison is between the first and the second save: once
            // written, the text has to stay the same.
            auto again = make (70001);
            ASSERT_TRUE (again->XloadXML (*element (text)));
            EXPECT_EQ (written ([&] (juce::OutputStream& out) { return again->XsaveXML (out, true, 0, false); }), text);
        }
        else
        {
            // Requires exactly one line, so a refusal must give its specific reason and no
            // follow-up errors from the levels above.
            EXPECT_EQ (log.lines(), (std::vector<std::string> { error (c.logLine) }));
        }
    }
}
