/*
 * Adds a fresh definition library, backed by a real folder on disk, to the fixture that answers
 * message boxes. SetUp empties the folder, the shared library manager and the custom ID counter; a
 * test then calls loadLibrary, which writes the user file and loads it into the same manager that
 * the dialogs read. TearDown clears the same three things, so neither files nor definitions pass
 * from one test to the next.
 */
#pragma once
#include "BuilderFixture.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "definitions/XGenericProtocolDefinition.h"
#include "support/TestEnvironment.h"

// The generic-protocol library of the library manager with the embedded
// protocols and a user file "CustomGenericProtocolConf.xml" in the data
// folder; message boxes answered with `answer` and recorded.
class BuilderLibraryFixture : public BuilderFixture
{
protected:
    void SetUp() override
    {
        BuilderFixture::SetUp();
        // Takes the place of the responder set by the base class. It reads the member when a box
        // appears, so a test can change the reply between two clicks.
        XDialogs::XsetResponder ([this] (const XDialogs::Request& r)
        {
            boxes.add (r.message);
            return answer;
        });
        configFolder().deleteRecursively();
        ASSERT_TRUE (configFolder().createDirectory());
        ASSERT_NE (XDefinitionLibraryManager::getInstance(), nullptr);
        XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        XGenericProtocolDefinition::XresetHighestCustomID();
    }

    void TearDown() override
    {
        XDefinitionLibraryManager::getInstance()->XclearDefinitionLibraries();
        XGenericProtocolDefinition::XresetHighestCustomID();
        // Clears the read-only flags through the whole tree first, because anything a test left
        // read-only could keep the delete from working.
        configFolder().setReadOnly (false, true);
        configFolder().deleteRecursively();
        BuilderFixture::TearDown();
    }

    static XGenericProtocolDefinitionLibrary& library()
    {
        return XDefinitionLibraryManager::getInstance()->XgetGenericProtocolLibrary();
    }

    static juce::File configFolder() { return juce::File (settings().dataFolder.get()).getChildFile ("ConfigXML"); }
    static juce::MemoryBlock fileBytes (const juce::File& f)
    {
        juce::MemoryBlock bytes;
        // A missing file leaves the block empty, so two equal results do not by themselves show
        // that the file exists.
        f.loadFileAsData (bytes);
        return bytes;
    }

    static juce::File customFile() { return configFolder().getChildFile ("CustomGenericProtocolConf.xml"); }

    // A user file holding the definitions.
    static juce::String libraryFile (const juce::String& definitions)
    {
        juce::MemoryOutputStream out;
        XUtility::XwriteXMLFileHeader (out, 4);
        out << "\n<LIBRARY>\n" << definitions << "</LIBRARY>\n";
        XUtility::XwriteXMLFileFooter (out);
        return out.toString();
    }

    // The embedded protocols (when asked) and the user file of these definitions.
    void loadLibrary (const juce::String& customDefinitions, bool embedded = true)
    {
        // Empty definitions write no file, and the load of the user file below must still succeed
        // without one. The ASSERT macros return from this helper alone, so the calling code goes
        // on after a failure here.
        if (customDefinitions.isNotEmpty())
            ASSERT_TRUE (customFile().replaceWithText (libraryFile (customDefinitions)));
        if (embedded)
            ASSERT_TRUE (library().XloadLibraryXML ("BernowGenericProtocolConf_xml"));
        ASSERT_TRUE (library().XloadLibraryConfigFile ("CustomGenericProtocolConf.xml"));
    }

    XGenericProtocolDefinition* protocol (int id) const
    {
        // The cast gives null for a definition of another kind and passes on a null from the
        // library, which is how tests check that a protocol is gone.
        return dynamic_cast<XGenericProtocolDefinition*> (library().XgetDefinition (id));
    }

    XGenericProtocolDefinition* protocol (const juce::String& name) const
    {
        return dynamic_cast<XGenericProtocolDefinition*> (library().XgetDefinition (name));
    }

    // The whole DEFINITION element a definition writes.
    static juce::String written (const XGenericProtocolDefinition& d)
    {
        juce::MemoryOutputStream out;
        d.XwriteXMLAttributes (out);
        return out.toString();
    }

    // Two custom protocols: "Mine" (TCP, two keys, a device parameter,
    // tables 4 and 9, messages 2 and 5, a start-up and a periodic entry) and
    // "Framed" (UDP, fixed length).
    static juce::String fixtureProtocols()
    {
        // Keep the cross-references in step when editing this text: message 2 uses table 9 and key
        // 1, message 5 uses table 4, key 0 and device parameter 0, the start-up entry sends
        // message 2 and the periodic entry message 5. Table and message IDs have gaps, so an ID
        // cannot pass for a position in a list.
        return "<DEFINITION ID=\"2500003\" NAME=\"Mine\" DESC=\"about Mine\" MANUFACTURER=\"User Defined\" CUSTOM=\"TRUE\""
               " REMOTE_PORT=\"23\" TRANSPORT=\"0\" TCP_KEEP=\"TRUE\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d 0a\">"
               "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"2\" MSG_START_OFFSET=\"0\" MSG_SEND_GAP=\"50\"/></TCP_START_MESSAGE>"
               "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"5\" PERIODIC_TIME=\"1000\" MSG_SEND_GAP=\"50\"/></TCP_PERIODIC_MESSAGE>"
               "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Zone\" DEFAULT=\"1\"/>"
               "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"2\" NAME=\"Input\" DEFAULT=\"2\"/>"
               "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"Unit\" DEFAULT=\"A\"/>"
               "<STRING_TO_INT_TABLE TABLE_ID=\"4\"><ENTRY DSP_STR=\"On\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>"
               "<STRING_TO_INT_TABLE TABLE_ID=\"9\"><ENTRY DSP_STR=\"A\" DSP_INT=\"0\"/></STRING_TO_INT_TABLE>"
               "<MSG ID=\"2\" NAME=\"Set\" DESC=\"set level\" LOOKUP_TABLE=\"9\" IN_OUT=\"0\">"
               "<FIELD ID=\"0\" IS_KEY=\"TRUE\" PARAM_NUM=\"1\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>"
               "<FIELD ID=\"1\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" WIDTH=\"-1\" STRING_LOOKUP_TABLE=\"9\"/></MSG>"
               "<MSG ID=\"5\" NAME=\"Get\" DESC=\"get level\" LOOKUP_TABLE=\"4\" IN_OUT=\"0\">"
               "<FIELD ID=\"0\" IS_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"10\" WIDTH=\"1\"/>"
               "<FIELD ID=\"1\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\" FIELD_D_TYPE=\"30\" WIDTH=\"-1\"/>"
               "<FIELD ID=\"2\" IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" WIDTH=\"-1\" STRING_LOOKUP_TABLE=\"4\"/></MSG>"
               "</DEFINITION>\n"
               "<DEFINITION ID=\"2500007\" NAME=\"Framed\" DESC=\"fixed frames\" MANUFACTURER=\"User Defined\" CUSTOM=\"TRUE\""
               " REMOTE_PORT=\"4000\" TRANSPORT=\"1\" FRAME_TYPE=\"3\" FIXED_LENGTH=\"8\"/>\n";
    }

    // 1 confirms a question and 0 cancels it.
    int answer = 1;
};
