/*
 * Builds preset lists through the object factory, fills them by calls or from XML, and compares
 * their names, choice ids, saved text and logged errors. Presets with ids 0 to 199 belong to the
 * table, while 200 and 1000 both read as "Last Power Off Value". Choice ids lie one above preset
 * ids, with 201 standing first for that built-in entry. Log checks compare the whole captured log,
 * so a test has to clear it between groups of expected errors.
 */
#include "ProjectTestSupport.h"
#include "project/XProjectPresetContainer.h"
#include "text/XLocalisedText.h"
#include <gtest/gtest.h>

using namespace projecttest;

// The project's preset list: adding and refusing presets, the table, the
// choice lists, names by id and ids by name, the XML of both elements and
// the listeners.
namespace
{
    // The cast gives null if the factory makes another class for this id, which the first test
    // checks before using the list.
    std::unique_ptr<XProjectPresetContainer> newList()
    {
        return std::unique_ptr<XProjectPresetContainer> (
            dynamic_cast<XProjectPresetContainer*> (XBaseObject::XcreateObject (78100, nullptr)));
    }

    // Uses the same arguments for each save, so that texts written before and after a reload can
    // be compared byte for byte.
    juce::String save (XBaseObject& object)
    {
        return written ([&] (juce::OutputStream& out) { return object.XsaveXML (out, true, 0, false); });
    }

    std::string add (const char* what) { return error (juce::String ("XProjectPresetContainer::XaddProjectPresetData: ") + what); }

    // Writes its tag into a vector shared by several listeners, which makes the order of
    // notification visible. The vector is held by reference and must outlive the listener. With
    // removeSelf set, the listener unregisters from inside the callback, while the container is
    // still telling the others.
    class Listener : public XProjectPresetContainerListener
    {
    public:
        Listener (std::vector<int>& log, int tag) : calls (log), id (tag) {}
        void XpresetContainerChanged (XProjectPresetContainer* c) override
        {
            calls.push_back (id);
            if (removeSelf)
                c->XremovePresetListener (this);
        }
        std::vector<int>& calls;
        int id;
        bool removeSelf = false;
    };
}

TEST (XProjectPresetContainer, AddingPresetsAndTheLists)
{
    LogCapture log (1);
    auto list = newList();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->XgetPresetNameList(), juce::StringArray ("Last Power Off Value"));
    EXPECT_EQ (list->XgetPresetChoiceIDs(), juce::Array<int> (201));

    EXPECT_TRUE (list->XaddProjectPresetData (199, "Evening", false));
    EXPECT_TRUE (list->XaddProjectPresetData (0, "Morning", true));
    // Each refusal has one cause: 200 is the first id past the table, the next has no name, then
    // id 0 is taken, then the name "Morning" is taken. The last two share one message.
    EXPECT_FALSE (list->XaddProjectPresetData (200, "Night", true));
    EXPECT_FALSE (list->XaddProjectPresetData (5, "", true));
    EXPECT_FALSE (list->XaddProjectPresetData (0, "Other", true));
    EXPECT_FALSE (list->XaddProjectPresetData (7, "Morning", true));
    EXPECT_EQ (log.lines(), (std::vector<std::string> { add ("Invalid preset ID:200"), add ("Preset name cannot be empty string."),
                                                        add ("Duplicate ID or name"), add ("Duplicate ID or name") }));
    // Without this the check for an empty log further down would still see the four refusals.
    log.clear();

    EXPECT_EQ (list->XgetNumChildren(), 2);
    ASSERT_NE (list->XgetTablePreset (199), nullptr);
    EXPECT_EQ (list->XgetTablePreset (199)->XgetName(), "Evening");
    EXPECT_FALSE (list->XgetTablePreset (199)->XisNoMute());
    EXPECT_EQ (list->XgetTablePreset (0), list->XgetPresetByID (0));
    EXPECT_EQ (list->XgetTablePreset (1), nullptr);
    EXPECT_EQ (list->XgetPresetNameList(), juce::StringArray ("Last Power Off Value", "Evening", "Morning"));
    // Preset 199 becomes 200 and preset 0 becomes 1. The entries follow the order of adding, not
    // the order of ids.
    EXPECT_EQ (list->XgetPresetChoiceIDs(), juce::Array<int> (201, 200, 1));

    EXPECT_EQ (list->XgetPresetName (1000), "Last Power Off Value");
    EXPECT_EQ (list->XgetPresetName (200), "Last Power Off Value");
    EXPECT_EQ (list->XgetPresetName (0), "Morning");
    EXPECT_TRUE (log.lines().empty());
    // An unknown id still yields a displayable text, and the failure shows in the log alone.
    EXPECT_EQ (list->XgetPresetName (4), "Invalid Preset");
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XProjectPresetContainer::XgetPresetName: Cannot locate preset:4") }));

    EXPECT_EQ (list->XgetPresetIDByName ("Evening"), 199);
    EXPECT_EQ (list->XgetPresetIDByName ("Last Power Off Value"), 1000);
    // An unknown name gives the same id as "Last Power Off Value", so the result by itself does
    // not tell the two apart.
    EXPECT_EQ (list->XgetPresetIDByName ("nothing"), 1000);

    // Renaming to another preset's name is accepted and marks the list modified.
    list->XsetModified (false);
    EXPECT_TRUE (list->XmodifyProjectPresetName (0, "Evening"));
    EXPECT_TRUE (list->XisModified());
    EXPECT_EQ (list->XgetPresetNameList(), juce::StringArray ("Last Power Off Value", "Evening", "Evening"));
    EXPECT_FALSE (list->XmodifyProjectPresetName (3, "x"));

    EXPECT_TRUE (list->XremoveProjectPresetData (199));
    EXPECT_EQ (list->XgetTablePreset (199), nullptr);
    EXPECT_FALSE (list->XremoveProjectPresetData (199));
    EXPECT_EQ (list->XgetPresetChoiceIDs(), juce::Array<int> (201, 1));
}

TEST (XProjectPresetContainer, ListenersAreToldLastToFirst)
{
    auto list = newList();
    std::vector<int> calls;
    Listener a (calls, 1), b (calls, 2), c (calls, 3);
    list->XaddPresetListener (&a);
    list->XaddPresetListener (&b);
    list->XaddPresetListener (&b);
    list->XaddPresetListener (nullptr);
    list->XaddPresetListener (&c);
    c.removeSelf = true;
    list->XaddProjectPresetData (1, "One", true);
    list->XremovePresetListener (&a);
    list->XaddProjectPresetData (2, "Two", true);
    // The first change reaches 3, 2 and 1: the second registration of b and the null are ignored,
    // and c leaving during its own call does not make the container skip b. By the second change a
    // and c are gone, which leaves 2.
    EXPECT_EQ (calls, (std::vector<int> { 3, 2, 1, 2 }));
}

TEST (XProjectPresetContainer, XmlOfPresetsAndList)
{
    auto list = newList();
    list->XaddProjectPresetData (3, "A&B", true);
    list->XaddProjectPresetData (0, "Zero", false);
    const auto text = save (*list);
    EXPECT_TRUE (text.startsWith ("\n<PROJECT_PRESET_LIST DEF_ID=\"78100\"")) << text;
    EXPECT_TRUE (text.contains (" LAST_ONLINE=\"1000\" LAST_OFFLINE=\"1000\">")) << text;
    EXPECT_TRUE (text.contains ("\n<PROJECT_PRESET DEF_ID=\"78101\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" ID=\"3\" NAME=\"A&amp;B\" NOMUTE=\"TRUE\">\n</PROJECT_PRESET>"))
        << text;
    EXPECT_TRUE (text.contains (" ID=\"0\" NAME=\"Zero\" NOMUTE=\"FALSE\">\n</PROJECT_PRESET>")) << text;
    EXPECT_TRUE (text.endsWith ("</PROJECT_PRESET>\n</PROJECT_PRESET_LIST>")) << text;

    auto back = newList();
    ASSERT_TRUE (back->XloadXML (*XUtility::XreadXmlText (text, "test")));
    // Saving the reloaded list must give the identical text, which also covers attributes not
    // checked one by one above.
    EXPECT_EQ (save (*back), text);
    EXPECT_EQ (back->XgetPresetChoiceIDs(), juce::Array<int> (201, 4, 1));
    EXPECT_EQ (back->XgetTablePreset (3)->XgetName(), "A&B");

    // Id 200 writes only the component attributes and reads back as 200, outside the table.
    LogCapture log (1);
    XProjectPreset none;
    none.XobjectInitialize();
    // This preset is not made by the factory, so the id that appears as DEF_ID has to be set by
    // hand.
    none.XsetObjectID (78101);
    none.XsetPresetID (200);
    none.XsetName ("ignored");
    EXPECT_EQ (save (none), "\n<PROJECT_PRESET DEF_ID=\"78101\">\n</PROJECT_PRESET>");

    auto older = newList();
    ASSERT_TRUE (older->XloadXML (*XUtility::XreadXmlText (
        "<PROJECT_PRESET_LIST><PROJECT_PRESET DEF_ID=\"78101\"/><PROJECT_PRESET DEF_ID=\"78101\" ID=\"4\" NAME=\"Four\"/></PROJECT_PRESET_LIST>",
        "test")));
    // A list element without the two attributes reads both as 200, whereas a new list writes 1000.
    EXPECT_EQ (older->XgetLastOnlinePreset(), 200);
    EXPECT_EQ (older->XgetLastOfflinePreset(), 200);
    ASSERT_EQ (older->XgetNumChildren(), 2);
    auto* first = dynamic_cast<XProjectPreset*> (older->XgetChildren()[0]);
    EXPECT_EQ (first->XgetPresetID(), 200);
    EXPECT_FALSE (first->XisNoMute());
    EXPECT_EQ (older->XgetTablePreset (4)->XgetName(), "Four");
    // The entry without an ID is kept although its adding logs an error; its 200 turns into a
    // second 201, and preset 4 into 5.
    EXPECT_EQ (older->XgetPresetChoiceIDs(), juce::Array<int> (201, 201, 5));

    // A preset above 199 is not removed.
    older->XremoveChild (first);
    EXPECT_EQ (older->XgetNumChildren(), 2);
    EXPECT_EQ (log.lines(), (std::vector<std::string> { error ("XProjectPresetContainer::XaddChild: Invalid preset ID or name"),
                                                        error ("XProjectPresetContainer::XremoveChild: Invalid preset ID") }));

    // Last presets: offline marks modified, online does not.
    older->XsetModified (false);
    older->XsetLastOnlinePreset (5);
    EXPECT_FALSE (older->XisModified());
    older->XsetLastOfflinePreset (6);
    EXPECT_TRUE (older->XisModified());
    EXPECT_TRUE (save (*older).contains (" LAST_ONLINE=\"5\" LAST_OFFLINE=\"6\">"));

    EXPECT_TRUE (older->XacceptsObjectKind (0x4));
    EXPECT_FALSE (older->XacceptsObjectKind (0x1));
}
