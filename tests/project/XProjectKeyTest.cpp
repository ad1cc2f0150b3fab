// The project password: KEY holds the signed decimal of the format's 64-bit
// text hash, checked against values computed by python3 on its own; neither a
// password nor its hash ever reaches the log.
#include "ProjectFixture.h"
#include "core/export/XDXFWriter.h"
#include "core/app/XSystemSettings.h"
#include "records/XPropertyList.h"
#include <gtest/gtest.h>

using namespace projecttest;

namespace
{
    // The running value is multiplied by 101 and the next character's code point added, modulo
    // 2^64; results from 2^63 up are printed as negative numbers. For "ab" that is 97, then 97 *
    // 101 + 98 = 9895. Python integers do not wrap, so the modulo reproduces unsigned 64-bit
    // overflow. A character outside the basic plane counts as one step, not as two surrogates.
    const char* hashScript = R"PY(
import json, sys
def key(text):
    h = 0
    for c in text:
        h = (h * 101 + ord(c)) % (1 << 64)
    return str(h - (1 << 64) if h >= (1 << 63) else h)
words = json.load(open(sys.argv[1], encoding="utf-8"))
print(json.dumps([key(w) for w in words]))
)PY";

    // The hash texts python3 computes for the passwords, in order.
    juce::StringArray pythonHashes (const juce::StringArray& passwords)
    {
        const auto home = morixtest::testHome();
        juce::Array<juce::var> list;
        for (const auto& p : passwords)
            list.add (p);
        // Written as UTF-8 without a byte order mark, since json.load rejects a file that begins
        // with one.
        const auto input = home.getChildFile ("passwords.json");
        input.replaceWithText (juce::JSON::toString (juce::var (list)), false, false, nullptr);
        const auto script = home.getChildFile ("hash.py");
        script.replaceWithText (hashScript);
        juce::ChildProcess python;
        // If python cannot be started the result is empty, and the size check in the calling test
        // fails before any entry is compared.
        if (! python.start (juce::StringArray { "/usr/bin/python3", script.getFullPathName(), input.getFullPathName() }))
            return {};
        // Reading comes before waiting: it drains the pipe until the process ends, so a long
        // output cannot block the child. A python error text does not parse as a JSON array and so
        // also ends in an empty result.
        const auto output = python.readAllProcessOutput();
        python.waitForProcessToFinish (60000);
        juce::StringArray result;
        const auto parsed = juce::JSON::parse (output.trim());
        if (auto* array = parsed.getArray())
            for (const auto& v : *array)
                result.add (v.toString());
        return result;
    }

    // The order matters: hashes are matched by position and the hash test picks entry 3 by its
    // index, so further passwords belong at the end.
    juce::StringArray passwords()
    {
        // The plain const char* constructor of juce::String expects ASCII, so the escaped bytes
        // have to be marked as UTF-8.
        const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
        return { "secret",
                 utf8 ("P\xc3\xa4ssw\xc3\xb6rd"),                             // accented
                 utf8 ("\xe5\xaf\x86\xe7\xa0\x81\xe4\xbf\x9d\xe6\x8a\xa4"),    // CJK
                 "",
                 "a",
                 "A much longer pass phrase whose hash wraps 64 bits many times 0123456789!",
                 "correct horse battery staple",
                 utf8 ("\xf0\x9f\x94\x91 key") };                              // outside the basic plane
    }

    class ProjectKeyTest : public ProjectFixture
    {
    };
}

TEST_F (ProjectKeyTest, hash_text_matches_an_independent_computation)
{
    const auto table = passwords();
    const auto expected = pythonHashes (table);
    // This must stop the test on a mismatch, because the loop and the lookup below index both
    // arrays alike.
    ASSERT_EQ (expected.size(), table.size());
    for (int i = 0; i < table.size(); ++i)
        EXPECT_EQ (XProjectContainer::XgetPasswordHashText (table[i]), expected[i]) << table[i];
    // Both signs occur in the table, and the empty password hashes to 0.
    EXPECT_TRUE (expected.joinIntoString (" ").contains ("-"));
    EXPECT_EQ (expected[3], "0");
}

TEST_F (ProjectKeyTest, set_key_marks_modified_and_the_typed_password_is_checked_against_it)
{
    // The flag is cleared before each key change, so that a true afterwards can come from
    // XsetProjectKey alone.
    project->XsetModified (false);
    project->XsetProjectKey (XProjectContainer::XgetPasswordHashText ("open sesame"));
    EXPECT_TRUE (project->XisModified());
    EXPECT_TRUE (project->XisPasswordAccepted ("open sesame"));
    EXPECT_FALSE (project->XisPasswordAccepted ("Open sesame"));
    EXPECT_FALSE (project->XisPasswordAccepted (""));

    project->XsetModified (false);
    // An empty key removes the protection from the file: the KEY attribute is left out altogether,
    // not written empty.
    project->XsetProjectKey ({});
    EXPECT_TRUE (project->XisModified());
    EXPECT_FALSE (written ([&] (auto& o) { return project->XwriteXMLAttributes (o, 0, false); }).contains ("KEY"));
}

TEST_F (ProjectKeyTest, neither_password_nor_key_reaches_the_log)
{
    // The capture starts before the key is set, so lines written while setting it are searched
    // too.
    LogCapture everything { 4 };
    const juce::String password = "Tr0ub4dor&3";
    const auto hash = XProjectContainer::XgetPasswordHashText (password);
    project->XsetProjectKey (hash);
    project->XsetProjectType();
    project->XsetNote (password);   // a note is free text, never logged either
    addComponent ("Amp", 10, 10);

    // Everything the project does with the key: write, read, rows, drawing, failures.
    const auto text = written ([&] (auto& o) { return project->XsaveXML (o, true, 0, false); });
    auto copy = make<XProjectContainer> (130001);
    ASSERT_TRUE (copy->XloadXML (*element (text)));
    // The copy was never given the password; accepting it shows that the key survived both the
    // write and the read.
    EXPECT_TRUE (copy->XisPasswordAccepted (password));
    EXPECT_FALSE (copy->XisPasswordAccepted ("wrong"));
    XPropertyList rows;
    copy->XgetPropertyList (rows, true, true);
    copy->XsetPropertyValue (113, juce::String ("no such preset"));
    XSystemSettings::XgetSystemSettings().dataFolder = morixtest::testHome().getFullPathName();
    juce::Array<XDXFPage*> pages { copy.get() };
    XDXFWriter::XsaveDXF (pages, morixtest::testHome().getChildFile ("p.dxf").getFullPathName());
    copy->XcreateObjectEditorForChild (nullptr, project.get());
    // Here the hash sits on a child component, so a message quoting that element's attributes
    // would be caught as well.
    copy->XloadXML (*element ("<PROJECT><COMPONENT DEF_ID=\"4\" KEY=\"" + hash + "\"/></PROJECT>"));

    const auto lines = everything.lines();
    ASSERT_FALSE (lines.empty());   // the capture saw the project's own lines
    for (const auto& line : lines)
    {
        EXPECT_EQ (line.find (password.toStdString()), std::string::npos) << line;
        EXPECT_EQ (line.find (hash.toStdString()), std::string::npos) << line;
    }
}
