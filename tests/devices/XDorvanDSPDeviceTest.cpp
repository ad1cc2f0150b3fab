// The main family's DSP device: its element byte for byte (options, linked
// ids, embedded control device, CAN controller), the clone, the options
// through the project's rules and the property rows, the option labels of
// the drawing, the DSP device interface over two schematics, the 3rd-party
// requests of its modules through the project, linked controllers, point
// labels, card notifications and editors.
#include "DorvanDSPDeviceTestSupport.h"
#include "core/export/XDXFWriter.h"
#include "devices/XDorvanControlDevice.h"
#include "devices/XDorvanDSPPhysicalDevice.h"
#include "dsp/XDSPPhysicalIOCardComponent.h"
#include "dsp/XSchematicContainer.h"
#include "model/XIO.h"
#include "panels/XCANControllerContainer.h"
#include "panels/XControlPanelContainer.h"
#include "project/XProjectContainer.h"
#include "records/XDorvanDeviceID.h"
#include "records/XPropertyList.h"
#include "support/DxfReadBack.h"
#include "support/fakes/FakeControlPanels.h"
#include "support/fakes/FakeDXFPage.h"
#include "support/fakes/FakeDeviceProxies.h"
#include "support/fakes/FakeProjectDevice.h"
#include "text/XLocalisedText.h"

namespace dorvandspdevicetest
{

using namespace dorvandsptest;
// Named here: the other files of the folder's batch see helpers of the same name.
using dorvandsptest::written;
using morixtest::fakes::FakeEditor;
using morixtest::fakes::FakeSchematic;
using morixtest::fakes::ScopedClassRegistration;

namespace
{
    // Class ids handed to XBaseObject::XcreateObject. The factory returns a base pointer, so
    // project() still casts the result to the type it needs.
    constexpr int projectId = 130001;
    constexpr int siteManagerId = 700070;

    // The attributes after the card-based ones.
    std::string ownAttributes (XDorvanDSPDevice& device)
    {
        // Writes the attributes twice, once through the device's own override and once through the
        // base version, and cuts the base text off the front by its length. This holds only while
        // the override writes the base attributes first and unchanged.
        const auto all = written ([&] (auto& out) { return device.XwriteXMLAttributes (out, 0, false); });
        // The qualified name bypasses the virtual call; without it both texts would be the same
        // and the result empty in each case.
        const auto base = written ([&] (auto& out) { return device.XDorvanDevice::XwriteXMLAttributes (out, 0, false); });
        return all.substr (base.size());
    }

    // The attributes are appended straight after NAME="D", so a non-empty string must begin with a
    // space, as in " WEB_OPTION=\"TRUE\"". The children go in as raw XML text.
    std::unique_ptr<juce::XmlElement> element (const juce::String& attributes, const juce::String& children = {})
    {
        return XUtility::XreadXmlText ("<DORVAN_DSP_DEVICE NAME=\"D\"" + attributes + ">" + children
                                           + "</DORVAN_DSP_DEVICE>",
                                       "test");
    }

    // Both elements carry the same DEF_ID and differ only in NAME, so the name alone tells which
    // of the two a device kept.
    const juce::String twoControlDevices = "<DORVAN_CONTROL_DEVICE DEF_ID=\"701012\" NAME=\"First\"/>"
                                           "<DORVAN_CONTROL_DEVICE DEF_ID=\"701012\" NAME=\"Second\"/>";

    // Collects the property rows by id as pairs of read-only flag and value. A row sent twice
    // keeps its last value, and rows.at() throws for a row that never came, which fails the test.
    struct Rows : XPropertyListInterface
    {
        void XaddProperty (int id, bool readOnly, const juce::var& value) override { rows[id] = { readOnly, value }; }
        std::map<int, std::pair<bool, juce::var>> rows;
    };
}

// Adds to the device fixture what the tests with a project need: making a project and putting
// devices into it. Tests that use the device alone call make() directly.
class DorvanDSPElementTest : public DorvanDSPDeviceTest
{
protected:
    // The caller owns the project. The result is null when the class id yields nothing or an
    // object of another type.
    std::unique_ptr<XProjectContainer> project()
    {
        return std::unique_ptr<XProjectContainer> (
            dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (projectId, nullptr)));
    }

    // A new device of the model added to the project (which owns it).
    XDorvanDSPDevice* add (XProjectContainer& p, int model, const juce::String& name)
    {
        // The device is given the project when it is made, before it is added as a child. Its
        // options are still undecided then, which is what lets the project settle them in
        // XaddChild.
        auto device = make (model, name, &p);
        // Ownership is let go before the handover, so that the device is not deleted twice. The
        // pointer returned is good only as long as the project lives.
        auto* raw = device.release();
        p.XaddChild (raw);
        return raw;
    }
};

TEST_F (DorvanDSPElementTest, OptionsAreWrittenOnlyAsTrueAndReadOnlyFromTrue)
{
    // A device that was neither loaded nor added to a project has undecided options and writes no
    // attribute for them.
    auto device = make (dorvan569);
    EXPECT_TRUE (device->XisOptionsUndecided());
    EXPECT_EQ (ownAttributes (*device), "");

    // Only the exact text "TRUE" switches an option on. In the second row all three attributes are
    // present, but "true" and "1" count as off, so just the web option is set. Flag B belongs to
    // SCHEDULE_OPTION and flag A to CONTROLLER_OPTION.
    const struct
    {
        const char* attributes;
        bool web, scheduler, controller;
    } reads[] = {
        { "", false, false, false },
        { " WEB_OPTION=\"TRUE\" SCHEDULE_OPTION=\"true\" CONTROLLER_OPTION=\"1\"", true, false, false },
        { " SCHEDULE_OPTION=\"TRUE\" CONTROLLER_OPTION=\"TRUE\"", false, true, true },
    };
    for (const auto& r : reads)
    {
        // A fresh device for each row, so no flag is carried over from the row before.
        auto read = make (dorvan569);
        ASSERT_TRUE (read->XloadXMLAttribute (*element (r.attributes))) << r.attributes;
        // Reading settles the options even when the element names none of them, as in the first
        // row. A loaded device is thereby told apart from a new one.
        EXPECT_FALSE (read->XisOptionsUndecided());
        EXPECT_EQ (read->XgetWebOption(), r.web) << r.attributes;
        EXPECT_EQ (read->XgetOptionFlagB(), r.scheduler) << r.attributes;
        EXPECT_EQ (read->XgetOptionFlagA(), r.controller) << r.attributes;
        EXPECT_TRUE (read->XgetLinkedControlIDs().isEmpty());
    }

    auto all = make (dorvan569);
    // The id list is split at any of these blanks: a leading space, a tab and a newline around 12
    // and 7 still give two ids, which are written back with a single space as "12 7".
    ASSERT_TRUE (all->XloadXMLAttribute (*element (" WEB_OPTION=\"TRUE\" VISTAP_ID=\" 12\t7\n\"")));
    all->XsetOptionFlagB (true);
    all->XsetOptionFlagA (true);
    EXPECT_EQ (ownAttributes (*all),
               " WEB_OPTION=\"TRUE\" SCHEDULE_OPTION=\"TRUE\" CONTROLLER_OPTION=\"TRUE\" VISTAP_ID=\"12 7\"");
}

TEST_F (DorvanDSPElementTest, TheFirstControlDeviceIsEmbeddedAndItsMarkerNeverWritten)
{
    auto device = make (dorvan569);
    // The element holds two linked ids, two control devices and a CAN controller. The first
    // control device is embedded and the second is dropped without failing the load.
    ASSERT_TRUE (device->XloadXML (*element (" VISTAP_ID=\"12 7\"", twoControlDevices + "<CAN_CONTROLLER NAME=\"Bus\"/>")));
    ASSERT_NE (device->XgetEmbeddedControlDevice(), nullptr);
    EXPECT_EQ (device->XgetEmbeddedControlDevice()->XgetName(), "First");
    // 0xFFFF at the front of the list stands for the embedded control device. It exists in memory
    // only: the attribute written below holds just 12 and 7.
    EXPECT_EQ (device->XgetLinkedControlIDs(), juce::Array<juce::uint16> ({ 0xFFFF, 12, 7 }));
    EXPECT_EQ (ownAttributes (*device), " VISTAP_ID=\"12 7\"");

    // The element: the card-based one, the control device, the CAN controller.
    const auto text = written ([&] (auto& out) { return device->XsaveXML (out, true, 0, false); });
    // rfind with position 0 can match only at the start of the text, so this checks the prefix
    // without searching the rest.
    EXPECT_EQ (text.rfind ("\n<DORVAN_DSP_DEVICE DEF_ID=\"702105\"", 0), 0u) << text.substr (0, 80);
    const auto control = text.find ("\n<DORVAN_CONTROL_DEVICE");
    const auto can = text.find ("\n<CAN_CONTROLLER");
    ASSERT_NE (control, std::string::npos);
    ASSERT_NE (can, std::string::npos);
    EXPECT_LT (control, can);
    // The search starts one past the first hit, so a second control device anywhere later in the
    // element would be found.
    EXPECT_EQ (text.find ("\n<DORVAN_CONTROL_DEVICE", control + 1), std::string::npos);
    // The closing tag has 20 characters and the newline before it makes 21, so this compares the
    // very end of the text.
    EXPECT_EQ (text.substr (text.size() - 21), "\n</DORVAN_DSP_DEVICE>");

    // Read back, written again: the same bytes.
    auto parsed = XUtility::XreadXmlText (juce::String (text), "test");
    ASSERT_NE (parsed, nullptr);
    auto again = make (dorvan569);
    // Equal bytes after a second pass show that the marker is built anew from the embedded device
    // on each load and does not pile up in the attribute.
    ASSERT_TRUE (again->XloadXML (*parsed));
    EXPECT_EQ (written ([&] (auto& out) { return again->XsaveXML (out, true, 0, false); }), text);

    // Without the control device the marker goes.
    auto plain = make (dorvan569);
    // 65535 is 0xFFFF, the marker itself, here stored in the attribute although the element has no
    // control device. Loading drops it and keeps 3.
    ASSERT_TRUE (plain->XloadXML (*element (" VISTAP_ID=\"65535 3\"")));
    // This Array constructor takes a single element: the expected list holds the one id 3, not
    // three entries.
    EXPECT_EQ (plain->XgetLinkedControlIDs(), juce::Array<juce::uint16> (3));
}

TEST_F (DorvanDSPElementTest, TheEmbeddedControllersPagesTakeTheProcessorsOwnControls)
{
    // The embedded controller's type is in no device library: its pages are
    // the processor's, whose definition takes the main family's controls.
    const juce::String controller = "<DORVAN_CONTROL_DEVICE DEF_ID=\"701012\" NAME=\"Hall\">"
                                    "<DORVAN_PANEL DEF_ID=\"130020\" NAME=\"Page 1\"/></DORVAN_CONTROL_DEVICE>";
    auto device = make (dorvan569);
    ASSERT_TRUE (device->XloadXML (*element ("", controller)));
    auto* embedded = device->XgetEmbeddedControlDevice();
    ASSERT_NE (embedded, nullptr);
    // With no definition of its own the embedded controller cannot say which controls its pages
    // take. The page's question therefore has to be answered by the processor that holds the
    // controller.
    EXPECT_EQ (embedded->XgetDefinition(), nullptr);
    ASSERT_EQ (embedded->XgetChildren().size(), 1);
    auto* page = dynamic_cast<XControlPanelContainer*> (embedded->XgetChildren().getFirst());
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->XownerAcceptsDSPControls());

    // The same controller on its own has nothing to answer for it.
    auto parsed = XUtility::XreadXmlText (controller, "test");
    ASSERT_NE (parsed, nullptr);
    // The unique_ptr keeps the object alive; aloneDevice and alonePage only point into it.
    std::unique_ptr<XBaseObject> alone (XBaseObject::XcreateObject (701012, nullptr));
    auto* aloneDevice = dynamic_cast<XDorvanControlDevice*> (alone.get());
    ASSERT_NE (aloneDevice, nullptr);
    ASSERT_TRUE (aloneDevice->XloadXML (*parsed));
    auto* alonePage = dynamic_cast<XControlPanelContainer*> (aloneDevice->XgetChildren().getFirst());
    ASSERT_NE (alonePage, nullptr);
    // The same XML gives the opposite answer here, so the result above comes from the owner and
    // not from the page or the controller.
    EXPECT_FALSE (alonePage->XownerAcceptsDSPControls());
}

TEST_F (DorvanDSPElementTest, AControlDeviceThatCannotBeMadeFailsTheLoad)
{
    auto device = make (dorvan569);
    // Emptied first, so that the lines counted below come from this load alone.
    log.clear();
    // The child has no DEF_ID, so no object can be created for it. That makes the whole load fail,
    // unlike a second control device, which is passed over.
    EXPECT_FALSE (device->XloadXML (*element ("", "<DORVAN_CONTROL_DEVICE NAME=\"NoId\"/>")));
    EXPECT_EQ (device->XgetEmbeddedControlDevice(), nullptr);
    EXPECT_EQ (lines ("9999999").size(), 2u);   // unknown, then not made
}

TEST_F (DorvanDSPElementTest, TheCANControllerBelongsOnlyToAModelWithCAN)
{
    auto withCAN = make (dorvan569);
    // The controller is there before anything is loaded, so it comes with the model and the
    // element only fills it in, here with the name "Bus".
    EXPECT_NE (withCAN->XgetCANController(), nullptr);
    ASSERT_TRUE (withCAN->XloadXML (*element ("", "<CAN_CONTROLLER NAME=\"Bus\"/>")));
    ASSERT_NE (withCAN->XgetCANController(), nullptr);
    EXPECT_EQ (withCAN->XgetCANController()->XgetName(), "Bus");

    auto without = make (byRate);
    EXPECT_EQ (without->XgetCANController(), nullptr);
    // For a model without CAN the element is no error: the load succeeds, no controller appears,
    // and the next save leaves the element out.
    ASSERT_TRUE (without->XloadXML (*element ("", "<CAN_CONTROLLER NAME=\"Bus\"/>")));
    EXPECT_EQ (without->XgetCANController(), nullptr);
    EXPECT_EQ (written ([&] (auto& out) { return without->XsaveXML (out, true, 0, false); }).find ("CAN_CONTROLLER"),
               std::string::npos);
}

TEST_F (DorvanDSPElementTest, ACloneCarriesOptionsAndTheControlDeviceButNotTheLinkedIds)
{
    auto source = make (dorvan569, "Source");
    ASSERT_TRUE (source->XloadXML (*element (" WEB_OPTION=\"TRUE\" SCHEDULE_OPTION=\"TRUE\" VISTAP_ID=\"12\"",
                                             twoControlDevices)));
    auto target = make (dorvan569, "Target");
    // The target is a complete device of the same model; the clone writes the source's state into
    // it.
    source->XobjectClone (target.get(), true);
    EXPECT_TRUE (target->XgetWebOption());
    EXPECT_TRUE (target->XgetOptionFlagB());
    EXPECT_FALSE (target->XgetOptionFlagA());
    ASSERT_NE (target->XgetEmbeddedControlDevice(), nullptr);
    // The target gets a control device of its own. A shared pointer would tie the two devices'
    // lifetimes and edits together.
    EXPECT_NE (target->XgetEmbeddedControlDevice(), source->XgetEmbeddedControlDevice());
    EXPECT_EQ (target->XgetEmbeddedControlDevice()->XgetName(), "First");
    // The id 12 stays behind with the source. The marker is present because the target now has an
    // embedded control device.
    EXPECT_EQ (target->XgetLinkedControlIDs(), juce::Array<juce::uint16> (0xFFFF));
    EXPECT_NE (target->XgetCANController(), nullptr);

    log.clear();
    // A target of another class is refused with a logged error. The call must cope with this
    // itself, since the parameter accepts any object.
    auto other = make<XDorvanControlDevice> (701012);
    source->XobjectClone (other.get(), true);
    EXPECT_EQ (lines ("XobjectClone"),
               std::vector<std::string> { "ERROR|XDorvanDSPDevice::XobjectClone: Invalid object type!" });
}

TEST_F (DorvanDSPElementTest, TheProjectDecidesTheOptionsOfNewDevicesOnly)
{
    auto p = project();
    ASSERT_NE (p, nullptr);
    // Nobody in the project holds either role yet, so the first new device gets both. The second
    // one finds them taken and gets neither.
    auto* first = add (*p, dorvan569, "First");
    EXPECT_TRUE (first->XgetOptionFlagB());
    EXPECT_TRUE (first->XgetOptionFlagA());

    auto* second = add (*p, dorvan569, "Second");
    EXPECT_FALSE (second->XgetOptionFlagB());
    EXPECT_FALSE (second->XgetOptionFlagA());

    // A copy arrives with the options on and counts itself.
    auto copy = make (dorvan569, "Copy", p.get());
    // The clone brings the options over switched on, so for a moment two devices claim the
    // scheduler. Adding the copy takes it from the copy and leaves it with the first device.
    first->XobjectClone (copy.get(), true);
    ASSERT_TRUE (copy->XgetOptionFlagB());
    auto* copied = copy.release();
    p->XaddChild (copied);
    EXPECT_FALSE (copied->XgetOptionFlagB());
    EXPECT_TRUE (first->XgetOptionFlagB());

    // A device read from a file keeps what it stored.
    auto read = make (dorvan569, "Read", p.get());
    // Reading has decided the options, so XaddChild leaves them alone. Two devices in one project
    // can therefore both have the scheduler on after a load.
    ASSERT_TRUE (read->XloadXMLAttribute (*element (" SCHEDULE_OPTION=\"TRUE\"")));
    auto* loaded = read.release();
    p->XaddChild (loaded);
    EXPECT_TRUE (loaded->XgetOptionFlagB());

    // A site manager schedules: a new device gets no scheduler.
    auto other = project();
    auto* manager = XBaseObject::XcreateObject (siteManagerId, other.get());
    ASSERT_NE (manager, nullptr);
    // The manager has to be in the project before the device is added, because the options are
    // decided at that moment. Only the scheduler is withheld; the controller role is free and goes
    // to the new device.
    other->XaddChild (manager);
    auto* late = add (*other, dorvan569, "Late");
    EXPECT_FALSE (late->XgetOptionFlagB());
    EXPECT_TRUE (late->XgetOptionFlagA());
}

TEST_F (DorvanDSPElementTest, TheOptionRowsHandTheRolesOver)
{
    auto p = project();
    auto* first = add (*p, dorvan569, "First");
    auto* second = add (*p, dorvan569, "Second");
    // The rows show and accept the user interface texts, not booleans. XsetPropertyValue is given
    // the same text that a row displays.
    const auto enable = XgetUIText (721), disable = XgetUIText (269);
    EXPECT_EQ (enable, "Enable as Master");
    EXPECT_EQ (disable, "Disable");

    Rows rows;
    // Row 166 is the scheduler and row 167 the controller. With true as the last argument the rows
    // can be edited; with false, as in the next call, row 166 comes back read-only.
    ASSERT_TRUE (second->XgetPropertyList (rows, true, true));
    EXPECT_EQ (rows.rows.at (166), std::make_pair (false, juce::var (disable)));
    EXPECT_EQ (rows.rows.at (167), std::make_pair (false, juce::var (disable)));
    Rows locked;
    ASSERT_TRUE (first->XgetPropertyList (locked, true, false));
    EXPECT_EQ (locked.rows.at (166), std::make_pair (true, juce::var (enable)));

    {
        // The boxes are answered from this list, and each block has its own, so the requests
        // counted are those of the block. Refusing the question leaves both devices as they were.
        ScriptedBoxes boxes ({ 0 });   // "No"
        EXPECT_FALSE (second->XsetPropertyValue (166, enable));
        ASSERT_EQ (boxes.requests.size(), 1u);
        EXPECT_EQ (boxes.requests[0].message, XgetMessageText (282));
        EXPECT_EQ (boxes.requests[0].title, "Please Select");
        EXPECT_TRUE (first->XgetOptionFlagB());
        EXPECT_FALSE (second->XgetOptionFlagB());
    }
    {
        // One answer for each role: taking over the scheduler and the controller are two separate
        // questions. Consent switches the option off at the first device and on at the second.
        ScriptedBoxes boxes ({ 1, 1 });   // "Yes"
        EXPECT_TRUE (second->XsetPropertyValue (166, enable));
        EXPECT_TRUE (second->XsetPropertyValue (167, enable));
        ASSERT_EQ (boxes.requests.size(), 2u);
        EXPECT_EQ (boxes.requests[1].message, XgetMessageText (283));
        EXPECT_FALSE (first->XgetOptionFlagB());
        EXPECT_FALSE (first->XgetOptionFlagA());
        EXPECT_TRUE (second->XgetOptionFlagB());
        EXPECT_TRUE (second->XgetOptionFlagA());

        // The same state, an unknown row: refused; turning off asks nothing.
        EXPECT_FALSE (second->XsetPropertyValue (166, enable));
        EXPECT_FALSE (second->XsetPropertyValue (9999, enable));
        // Nobody takes the role over here, so afterwards the project has no scheduler at all.
        EXPECT_TRUE (second->XsetPropertyValue (166, disable));
        EXPECT_FALSE (second->XgetOptionFlagB());
        EXPECT_EQ (boxes.requests.size(), 2u);
    }
    {
        // A site manager refuses the scheduler with a warning.
        auto* manager = XBaseObject::XcreateObject (siteManagerId, p.get());
        p->XaddChild (manager);
        ScriptedBoxes boxes ({ 1 });
        // No device holds the scheduler at this point, so the refusal can come only from the site
        // manager. The box is a warning, and the scripted 1 does not make the call succeed.
        EXPECT_FALSE (first->XsetPropertyValue (166, enable));
        ASSERT_EQ (boxes.requests.size(), 1u);
        EXPECT_EQ (boxes.requests[0].message, XgetMessageText (286));
        EXPECT_EQ (boxes.requests[0].title, "Warning Detected.");
        EXPECT_FALSE (first->XgetOptionFlagB());
    }
    // Outside a project nothing changes.
    auto alone = make (dorvan569);
    // The roles are settled among the devices of a project, so without one the change is refused.
    EXPECT_FALSE (alone->XsetPropertyValue (167, enable));
}

TEST_F (DorvanDSPElementTest, TheDrawingLabelsTheOptionsThatAreOn)
{
    auto device = make (dorvan569);
    // X 100, Y 50, width 250, height 120; the expected positions further down are worked out from
    // these numbers.
    device->XsetBounds (100, 50, 250, 120);
    device->XsetOptionFlagA (true);
    device->XsetOptionFlagB (true);
    int pageX = 0, pageY = 0;
    FakeDXFPage page (3000, 2000);
    // The writer picks the page origin, so the callback keeps it for the expected positions.
    // Origin and size are named variables, set up anew for each call.
    page.draw = [&] (juce::OutputStream& s, int x, int y, int& handle)
    {
        pageX = x;
        pageY = y;
        juce::Point<int> origin (x, y), size (0, 0);
        EXPECT_TRUE (device->XwriteDXFEntities (s, origin, size, handle, 0));
    };
    const auto drawing = morixtest::testHome().getChildFile ("labels.dxf");
    ASSERT_TRUE (XDXFWriter::XsaveDXF ({ &page }, drawing.getFullPathName()));
    const auto result = morixtest::readDxfBack (drawing);
    // The drawing is read by an outside Python library; a result without entities means that the
    // reading itself failed.
    ASSERT_TRUE (result.hasProperty ("entities")) << "python3-ezdxf did not read the drawing";
    EXPECT_EQ ((int) result["errors"], 0);

    std::map<juce::String, juce::var> texts;
    std::vector<juce::var> hatches;
    for (const auto& e : *result["entities"].getArray())
    {
        if (e["type"].toString() == "MTEXT")
            texts[e["text"].toString()] = e;
        // The grey fill marks the label boxes, one for each option that is on; hatches of other
        // colours are left out.
        if (e["type"].toString() == "HATCH" && (juce::int64) e["color"] == 0x808080)
            hatches.push_back (e);
    }
    ASSERT_EQ (hatches.size(), 2u);
    for (const auto& hatch : hatches)
    {
        EXPECT_NEAR ((double) hatch["box"][2] - (double) hatch["box"][0], 90, 1e-3);
        EXPECT_NEAR ((double) hatch["box"][3] - (double) hatch["box"][1], 15, 1e-3);
    }
    // Label x = (250 - 90) / 2 + X + page x; rows at page y - 120 - Y + 29 and + 46.
    const double left = (250 - 90) / 2 + 100 + pageX;
    const struct
    {
        const char* text;
        int row;
    } labels[] = { { "Project Controller", 29 }, { "Project Scheduler", 46 } };
    for (const auto& l : labels)
    {
        // Checked before the lookup, because operator[] would silently add an empty entry for a
        // missing label.
        ASSERT_EQ (texts.count (l.text), 1u) << l.text;
        const auto& t = texts[l.text];
        EXPECT_EQ ((juce::int64) t["color"], 0x0A0A0A);
        // In DXF, attachment 5 is middle centre, so x and y below name the centre of the text: x
        // is the left edge plus half of 90.
        EXPECT_EQ ((int) t["attachment"], 5);
        EXPECT_NEAR ((double) t["height"], 5.0, 1e-3);
        EXPECT_NEAR ((double) t["x"], left + 45, 1e-3) << l.text;
        // The text sits at the middle of its box (the writer halves the height in whole units).
        EXPECT_NEAR ((double) t["y"], pageY - 120 - 50 + l.row - 15 / 2, 1e-3) << l.text;
    }
}

TEST_F (DorvanDSPElementTest, TheInterfaceActsOnEverySchematicOrTheFirst)
{
    auto device = make (dorvan569);
    // Without a schematic the name is empty; the call does not need one to be present.
    EXPECT_EQ (device->XgetModuleName (5), "");
    auto* first = new FakeSchematic();
    auto* second = new FakeSchematic();
    device->XaddChild (first);
    device->XaddChild (second);
    // Module 5 is only in the first schematic and module 6 only in the second, so an answer about
    // 6 would show that the second one was asked.
    first->addModule (5, "Gain");
    second->addModule (6, "Delay");
    first->parameterNames[{ 5, 2 }] = "Level";
    second->parameterNames[{ 6, 2 }] = "Time";
    second->presets = { 7 };
    XProjectThirdPartyControlEntry a, b;
    a.moduleCompId = 5;
    a.name = "Zone A";
    b.moduleCompId = 6;
    b.name = "Zone B";
    first->entries = { a };
    second->entries = { b };

    // The first schematic only.
    EXPECT_EQ (device->XgetModuleName (5), "Gain");
    EXPECT_EQ (device->XgetModuleName (6), "");
    EXPECT_EQ (device->XgetModuleParameterName (5, 2), "Level");
    EXPECT_EQ (device->XgetModuleParameterName (6, 2), "");
    double maximum = -1, minimum = -1;
    int rawMaximum = -1, rawMinimum = -1;
    juce::String unit = "kept";
    // Module 6 is not in the first schematic, so the call leaves the unit as it was. Callers must
    // set the outputs beforehand.
    device->XgetModuleParameterRange (6, 2, maximum, minimum, rawMaximum, rawMinimum, unit);
    EXPECT_EQ (unit, "kept");

    // Every schematic.
    EXPECT_TRUE (device->XhasPreset (7));
    EXPECT_TRUE (device->XsetCurrentValueToPreset (9));
    // Each count is 0 or 1, so a sum of 2 means that the value was stored in both schematics.
    EXPECT_EQ (first->presets.count (9) + second->presets.count (9), 2u);
    EXPECT_TRUE (device->XrecallPreset (false, 3));
    EXPECT_EQ (first->applied, std::vector<int> { 3 });
    EXPECT_EQ (second->applied, std::vector<int> { 3 });
    // One schematic that fails is enough to make the whole copy report failure.
    first->copyPasses = false;
    EXPECT_FALSE (device->XcopyPreset (7, 8));
    EXPECT_TRUE (device->XhasThirdPartyControls());
    int total = 10;
    // The count is added to the variable passed in: 10 + 1 + 1 = 12. A caller who wants the plain
    // count must start from 0.
    device->XcountThirdPartyControls (total);
    EXPECT_EQ (total, 12);
    device->XrebuildThirdPartyNames();
    EXPECT_FALSE (device->XisThirdPartyNameFree ("Zone A"));
    EXPECT_FALSE (device->XisThirdPartyNameFree ("Zone B"));
    EXPECT_TRUE (device->XisThirdPartyNameFree ("Zone C"));
    juce::Array<XProjectThirdPartyControlEntry> list;
    device->XcollectThirdPartyControls (list);
    ASSERT_EQ (list.size(), 2);
    // Number and device name are not set in the entries above; collecting fills them in.
    EXPECT_EQ (list[1].number, 1);
    EXPECT_EQ (list[1].deviceName, "Dsp");
}

TEST_F (DorvanDSPElementTest, ThirdPartyRequestsOfAModuleReachItsDeviceThroughTheProject)
{
    auto p = project();
    auto* device = add (*p, dorvan569, "Main");
    // The default schematic already holds the components 5 and 6 used below.
    ASSERT_NE (device->XcreateDefaultChild(), nullptr);
    auto* schematic = dynamic_cast<XSchematicContainer*> (device->XgetChildren()[0]);
    auto* input = dynamic_cast<XComponent*> (schematic->XgetChildByCompID (5));
    auto* output = dynamic_cast<XComponent*> (schematic->XgetChildByCompID (6));
    ASSERT_NE (input, nullptr);

    EXPECT_TRUE (input->XrelayDeviceCommand (0x74000101, 0, 5, "Input A"));
    EXPECT_TRUE (output->XrelayDeviceCommand (0x75000101, 0, 6, "Output A"));
    // Names are shared by the whole device: "Input A" was registered by component 5 and is refused
    // for component 6. The count stays at 2.
    EXPECT_FALSE (output->XrelayDeviceCommand (0x75000102, 0, 6, "Input A"));   // the name is taken
    EXPECT_EQ (device->XgetThirdPartyControlCount(), 2);
    // True means that the name is still free.
    EXPECT_FALSE (input->XrelayDeviceQuery (0, "Output A"));
    EXPECT_TRUE (input->XrelayDeviceQuery (0, "Free"));
    EXPECT_EQ (input->XrelayDeviceLookup (0), 2);

    // A load counts and registers them again.
    const auto text = written ([&] (auto& out) { return device->XsaveXML (out, true, 0, false); });
    auto parsed = XUtility::XreadXmlText (juce::String (text), "test");
    // This device is in no project, so the count and the names are rebuilt by the load alone.
    auto again = make (dorvan569);
    ASSERT_TRUE (again->XloadXML (*parsed));
    EXPECT_EQ (again->XgetThirdPartyControlCount(), 2);
    EXPECT_FALSE (again->XisThirdPartyNameFree ("Input A"));

    // Component 0, entry -1: every list emptied.
    EXPECT_TRUE (input->XrelayDeviceSetting (-1, 0, 0));
    EXPECT_EQ (device->XgetThirdPartyControlCount(), 0);
    EXPECT_TRUE (device->XisThirdPartyNameFree ("Output A"));
    EXPECT_FALSE (device->XhasThirdPartyControls());
}

TEST_F (DorvanDSPElementTest, LinkedControllersAreControlDevicesOfTheProjectOrTheEmbeddedOne)
{
    auto p = project();
    auto* device = add (*p, dorvan569, "Main");
    auto* controller = XBaseObject::XcreateObject (701012, p.get());
    p->XaddChild (controller);
    auto* other = add (*p, dorvan569, "Other");

    // Refused because it is no control device. Null and a controller that is already linked are
    // refused the same way.
    EXPECT_FALSE (device->XaddLinkedControlDevice (other));
    EXPECT_FALSE (device->XaddLinkedControlDevice (nullptr));
    EXPECT_TRUE (device->XaddLinkedControlDevice (controller));
    EXPECT_FALSE (device->XaddLinkedControlDevice (controller));
    EXPECT_TRUE (device->XisLinkedControlDevice (controller));
    EXPECT_TRUE (device->XhasLinkedControlDevices());

    // The ids rebuilt: the embedded device for 0xFFFF, null for an unknown id.
    ASSERT_TRUE (device->XloadXML (*element (" VISTAP_ID=\"" + juce::String (controller->XgetComponentID()) + " 999\"",
                                             twoControlDevices)));
    // The load brings ids only; this step looks up the devices for them.
    device->XrebuildLinkedControlDevices();
    const auto devices = device->XgetLinkedControlDevices();
    ASSERT_EQ (devices.size(), 3);
    EXPECT_EQ (devices[0], static_cast<XBaseDevice*> (device->XgetEmbeddedControlDevice()));
    EXPECT_EQ (devices[1], dynamic_cast<XBaseDevice*> (controller));
    // The unknown id keeps its place as a null entry, so devices and ids stay in step. Whoever
    // walks this list must check for null.
    EXPECT_EQ (devices[2], nullptr);

    EXPECT_TRUE (device->XremoveLinkedControlDevice (controller));
    EXPECT_FALSE (device->XremoveLinkedControlDevice (controller));
}

TEST_F (DorvanDSPElementTest, EditorsAreMadeForTheSchematic)
{
    // The registration lasts as long as this object, so it has to outlive the calls that create
    // editors.
    auto editors = ScopedClassRegistration::withCreator<FakeEditor, XBaseObject> (XClassKey::XSchematicEditor);
    auto device = make (dorvan569);
    juce::Array<XBaseObject*> list;
    int kind = -1;
    EXPECT_FALSE (device->XcreateObjectEditor (nullptr, &kind, &list));
    EXPECT_EQ (lines ("XcreateObjectEditor"),
               std::vector<std::string> { "ERROR|XDorvanDSPDevice::XcreateObjectEditor: Not able to obtain schematic for device" });

    auto* schematic = device->XcreateDefaultChild();
    ASSERT_TRUE (device->XcreateObjectEditor (nullptr, &kind, &list));
    EXPECT_EQ (kind, 0);
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (dynamic_cast<FakeEditor*> (list[0])->edited, schematic);
    // The editor belongs to the caller, hence the unique_ptr. The child must be one of the
    // device's own; the stranger below is refused with an error.
    std::unique_ptr<XBaseObject> forChild (device->XcreateObjectEditorForChild (nullptr, schematic));
    EXPECT_NE (forChild, nullptr);
    XBaseObject stranger;
    EXPECT_EQ (device->XcreateObjectEditorForChild (nullptr, &stranger), nullptr);
    EXPECT_EQ (lines ("XcreateObjectEditorForChild"),
               std::vector<std::string> { "ERROR|XDorvanDSPDevice->XcreateObjectEditorForChild: Child not found!" });
    // The list holds plain pointers and does not delete the editors.
    for (auto* editor : list)
        delete editor;
}

TEST_F (DorvanDSPElementTest, CardChangesAndPointLabelsMeetTheSchematic)
{
    auto device = make (dorvan569);
    auto* schematic = dynamic_cast<XSchematicContainer*> (device->XcreateDefaultChild());
    ASSERT_NE (schematic, nullptr);
    // Reads the card modules afresh on each call, so the checks see the schematic as it stands
    // after each change.
    const auto slots = [&]
    {
        std::set<int> result;
        for (auto* card : schematic->XgetCardModules())
            result.insert (card->XgetCardSlot());
        return result;
    };
    ASSERT_EQ (slots().count (31), 0u);
    // This call names no slot; the card's module appears in slot 31, while the next call passes
    // its slot itself.
    device->XdanteCardChanged (65525, 8);
    EXPECT_EQ (slots().count (31), 1u);
    device->XslotCardChanged (3, 65527, 8);
    EXPECT_EQ (slots().count (3), 1u);
    // With 9999999 as the card the module is taken out of slot 3 again.
    device->XslotCardChanged (3, 9999999, 0);
    EXPECT_EQ (slots().count (3), 0u);

    // A label of a device point reaches the card module's point, and back.
    ASSERT_GT (device->XgetNumberOfInputs(), 0);
    auto* point = device->XgetInputPoint (0);
    EXPECT_TRUE (device->XsetModulePointLabelFromDevice (point, "Lectern"));
    // The other direction: the label is set at the module's side and must arrive at the device's
    // point, replacing "Lectern".
    EXPECT_TRUE (device->XsetPointLabelFromModule (point, false, "Podium"));
    EXPECT_EQ (point->XgetLabel(), "Podium");
    XIO stray;
    stray.XsetDirection (XIO::XINOUT);
    // A point that is neither plain input nor plain output cannot be matched. Below, the direction
    // is valid but the number 100000 is beyond the device's points.
    EXPECT_FALSE (device->XsetPointLabelFromModule (&stray, false, "x"));
    stray.XsetDirection (XIO::XINPUT);
    stray.XsetNumber (100000);
    EXPECT_FALSE (device->XsetPointLabelFromModule (&stray, true, "x"));
}

TEST_F (DorvanDSPElementTest, AnOnlineRecallGoesToTheMappedProcessorsProxy)
{
    auto device = make (dorvan569);
    // With no processor mapped there is nothing to send to, and that counts as success.
    EXPECT_TRUE (device->XrecallPreset (true, 4));   // mapped to nothing

    auto proxy = std::make_unique<morixtest::fakes::FakeDorvanDSPDeviceProxy> (new XDorvanDeviceID());
    proxy->XgetDeviceID()->XsetDeviceID (0x5021);
    auto* physical = new XDorvanDSPPhysicalDevice (proxy.get());
    // Mapping is given only the id, so the physical device must be registered under the same
    // 0x5021 first.
    ASSERT_TRUE (XPhysicalDeviceManager::getInstance()->XaddDevice (0x5021, physical));
    ASSERT_TRUE (device->XmapPhysicalDevice (0x5021));

    // The preset number is cut to its low 16 bits: 0x12345 goes out as 0x2345.
    EXPECT_TRUE (device->XrecallPreset (true, 0x12345));
    ASSERT_EQ (proxy->commands.size(), 1u);
    EXPECT_EQ (proxy->commands[0].mode, (int) XBaseProxy::XMODE_QUEUE);
    // Pins the number behind the enum name, so a reordered enum would be noticed.
    EXPECT_EQ (proxy->commands[0].mode, 0);
    EXPECT_EQ (proxy->commands[0].command, 21);
    ASSERT_EQ (proxy->commands[0].arguments.size(), 1u);
    EXPECT_EQ ((int) proxy->commands[0].arguments[0], 0x2345);

    proxy->refuses = true;
    // A refusal by the proxy is passed on to the caller, unlike the unmapped case above.
    EXPECT_FALSE (device->XrecallPreset (true, 1));
    // The order matters: the device lets go of the processor first, then the manager is deleted,
    // and the message loop runs while the proxy still exists, so that pending messages are handled
    // before it is destroyed.
    device->XunmapPhysicalDevice();
    XPhysicalDeviceManager::deleteInstance();
    morixtest::runMessageLoopFor (10);
}

} // namespace dorvandspdevicetest
