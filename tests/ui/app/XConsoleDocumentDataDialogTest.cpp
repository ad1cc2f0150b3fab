// "Project Information": the groups shown for what is bound, every field
// with its label and editor, committing only what changed, the saved file.
#include "LaunchedDialog.h"
#include "core/app/XDialogs.h"
#include "core/app/XSystemSettings.h"
#include "core/object/XBaseObject.h"
#include "project/XDocumentContainer.h"
#include "project/XProjectContainer.h"
#include "support/TestEnvironment.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/app/XConsoleDocumentDataDialog.h"
#include "ui/app/XConsoleDocumentDataScreen.h"
#include "ui/app/XDialogSingletons.h"
#include "ui/kit/XScrollWindow.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
    using S = XConsoleDocumentDataScreen;

    // Creates the container through the object factory by its numeric type and hands ownership to
    // the caller. The cast yields null when the factory returns something that is not an
    // XProjectContainer, and SetUp stops the test in that case.
    std::unique_ptr<XProjectContainer> newProject()
    {
        std::unique_ptr<XProjectContainer> p (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr)));
        return p;
    }

    // Binds one project and one free-standing document to the shared dialog instance. Both are
    // members, so they outlive each binding made during a test; the dialog itself is destroyed in
    // TearDown while they still exist.
    class DocumentDataDialogTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Answers 1 to every message box, so no test waits for a user.
            XDialogs::XsetResponder ([] (const XDialogs::Request&) { return 1; });
            project = newProject();
            ASSERT_NE (project, nullptr);
            project->XsetCompanyName ("Acme");
            project->XsetCompanyAddress ("1 Road\nTown");
            project->XsetAuthor ("Kim");
            project->XsetDescription ("Hall system");
            project->XsetNote ("old note");
            document.XsetDocumentTitle ("Rack A");
            document.XsetDocumentNumber ("D-7");
            document.XsetDocumentDate ("2026-12-01");
            // The flags are cleared last, after all the setters, so that a later XisModified tells
            // only what the dialog wrote.
            project->XsetModified (false);
            document.XsetModified (false);
        }

        // The window goes first because the dialog was added to it as a child; only then are the
        // dialogs destroyed. The responder stays in place until both are gone.
        void TearDown() override
        {
            window.reset();
            XdestroyAllDialogs();
            XDialogs::XresetResponder();
        }

        // Binds the given pair, either of which may be null, and returns the dialog ready for
        // inspection. The window is made on the first call of a test; later calls only bind again,
        // so the same screen and editors are reused with new content.
        XConsoleDocumentDataDialog& shown (XProjectContainer* p, XDocumentContainer* doc)
        {
            auto* d = XConsoleDocumentDataDialog::XgetInstance();
            d->XsetDocument (p, doc);
            if (window == nullptr)
            {
                window = std::make_unique<morixtest::TestWindow> (700, 560);
                d->setTopLeftPosition (0, 0);
                window->add (*d);
            }
            morixtest::settle();
            return *d;
        }

        std::unique_ptr<XProjectContainer> project;
        XDocumentContainer document;
        std::unique_ptr<morixtest::TestWindow> window;
    };
}

// The heights add up from the group tops. The project group starts at 10 and ends the screen at
// 285; with a document the second group starts 10 further down, at 295, and takes 115, giving 410.
// A document alone moves up to 10 and ends at 10 + 115 = 125.
TEST_F (DocumentDataDialogTest, the_groups_follow_what_is_bound)
{
    const struct
    {
        const char* what;
        bool withProject, withDocument;
        int height, documentTop;
    } rows[] = {
        { "project only", true, false, 285, 0 },
        { "project and document", true, true, 410, 295 },
        { "document only", false, true, 125, 10 },
        { "neither", false, false, 0, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto& d = shown (row.withProject ? project.get() : nullptr, row.withDocument ? &document : nullptr);
        auto* screen = d.XgetScreen();
        EXPECT_EQ (d.XgetProject(), row.withProject ? project.get() : nullptr);
        EXPECT_EQ (d.XgetDocument(), row.withDocument ? &document : nullptr);
        EXPECT_EQ (screen->getHeight(), row.height);
        EXPECT_EQ (screen->XgetProjectGroupTop(), 10);
        // The 0 in rows without a document is only a filler; the top is compared just when a
        // document is bound.
        if (row.withDocument)
            EXPECT_EQ (screen->XgetDocumentGroupTop(), row.documentTop);
        for (int i = 0; i < S::XNUM_FIELDS; ++i)
        {
            // The fields are numbered with the project's first, so the index alone tells which of
            // the two bindings decides whether a label and its editor show.
            const bool shownField = i < S::XNUM_PROJECT_FIELDS ? row.withProject : row.withDocument;
            EXPECT_EQ (screen->XgetLabel (i).isVisible(), shownField) << i;
            EXPECT_EQ (screen->XgetEditor (i).isVisible(), shownField) << i;
        }
    }
}

// Fields stack with a gap of 5: the address at 55 is 70 high, so the author comes at 55 + 70 + 5 =
// 130. Each group's first field sits 20 below the group top, 10 + 20 = 30 and 295 + 20 = 315.
TEST_F (DocumentDataDialogTest, every_field_has_its_label_editor_place_and_stored_text)
{
    auto& d = shown (project.get(), &document);
    auto* screen = d.XgetScreen();
    EXPECT_EQ (d.XgetScrollWindow()->getBounds(), juce::Rectangle<int> (0, 0, 626, 436));
    // The screen is 20 narrower than the scroll window, 626 - 20 = 606.
    EXPECT_EQ (screen->getWidth(), 606);
    // The buttons lie evenly about the middle, 313. Ok spans 203 to 273 and Cancel starts at 353,
    // so each keeps 40 from the centre.
    EXPECT_EQ (d.XgetOkButton().getBounds(), juce::Rectangle<int> (313 - 110, 451, 70, 30));
    EXPECT_EQ (d.XgetCancelButton().getBounds(), juce::Rectangle<int> (313 + 40, 451, 70, 30));
    const int w = 606;
    // The row order has to match the field indices, since the loop reads rows[i], XFIELDS[i] and
    // the label and editor of i together.
    const struct
    {
        int uiText;
        const char* attribute;
        int top, height;
        bool multiLine;
        const char* text;
    } rows[] = {
        { 403, "COMPANY_NAME", 30, 20, false, "Acme" },
        { 404, "COMPANY_ADDRESS", 55, 70, true, "1 Road\nTown" },
        { 401, "AUTHOR", 130, 20, false, "Kim" },
        { 405, "DESC", 155, 20, false, "Hall system" },
        { 406, "NOTE", 180, 100, true, "old note" },
        { 407, "DOC_TITLE", 315, 20, false, "Rack A" },
        { 408, "DOC_NUMBER", 340, 20, false, "D-7" },
        { 409, "DOC_DATE", 365, 20, false, "2026-12-01" },
    };
    for (int i = 0; i < S::XNUM_FIELDS; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.attribute);
        EXPECT_STREQ (S::XFIELDS[(size_t) i].attribute, row.attribute);
        auto& label = screen->XgetLabel (i);
        auto& editor = screen->XgetEditor (i);
        EXPECT_EQ (label.getText(), XgetUIText (row.uiText));
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (70, row.top, 120, row.height));
        EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centredRight));
        // The editor starts 5 right of the label's end (70 + 120 = 190) and leaves 70 free at the
        // right: 195 + 341 = 536 of 606.
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (195, row.top, w - 265, row.height));
        EXPECT_EQ (editor.isMultiLine(), row.multiLine);
        EXPECT_EQ (editor.getReturnKeyStartsNewLine(), row.multiLine);
        EXPECT_EQ (editor.getText(), row.text);
        EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), juce::Colour (0xff000000));
    }

    // A narrow dialog keeps the screen 480 wide.
    d.setSize (500, 490);
    // The screen is 24 narrower than the dialog, so 500 would give 476 and the lower limit
    // applies. At 504 the sum gives exactly 480, which tests the edge of that limit.
    EXPECT_EQ (screen->getWidth(), 480);
    d.setSize (504, 490);
    EXPECT_EQ (screen->getWidth(), 480);
    d.setSize (630, 490);
}

// Follows one edit from the keyboard through Ok into the project, then through the XML file and
// back out with a separate parser.
TEST_F (DocumentDataDialogTest, typing_a_new_line_in_the_notes_and_committing_only_the_changes)
{
    auto& d = shown (project.get(), &document);
    auto* screen = d.XgetScreen();

    // Ok without a change marks nothing.
    screen->XcommitChanges();
    EXPECT_FALSE (project->XisModified());
    EXPECT_FALSE (document.XisModified());

    // The return key starts a new line in the notes.
    auto& notes = screen->XgetEditor (S::XNOTES);
    // The text is set again at the start of the steps, so they begin from the same content however
    // often they are run. The ASSERT inside leaves only the lambda, not the test, so the text is
    // checked again afterwards.
    const bool steady = morixtest::withSteadyFocus (*window, [&] {
        notes.setText ("old note", false);
        ASSERT_TRUE (window->focus (notes));
        // The editor selects its whole text shortly after it gains the focus.
        morixtest::runMessageLoopFor (2 * XTextEditor::selectAllDelayMs);
        // Moving the caret drops the selection; otherwise the typed "!" would replace the whole
        // note instead of extending it.
        notes.moveCaretToEnd();
        window->typeAndSettle ("!");
        window->pressAndSettle (juce::KeyPress (juce::KeyPress::returnKey));
        window->typeAndSettle ("more");
        window->unfocus();
    });
    EXPECT_TRUE (steady);
    EXPECT_EQ (notes.getText(), "old note!\nmore");
    EXPECT_EQ (project->XgetNote(), "old note") << "nothing is written before Ok";

    const auto ok = dialogtest::launchAndAct (&d, 9, [&] { d.XgetOkButton().triggerClick(); });
    EXPECT_EQ (ok.result, 1);
    EXPECT_EQ (project->XgetNote(), "old note!\nmore");
    // The company name went through the same commit without an edit and must come out as it was.
    EXPECT_EQ (project->XgetCompanyName(), "Acme");
    EXPECT_TRUE (project->XisModified());
    EXPECT_TRUE (document.XisModified()) << "any change marks the document too";
    EXPECT_EQ (document.XgetDocumentTitle(), "Rack A");

    // The saved file carries the note.
    auto& settings = XSystemSettings::XgetSystemSettings();
    // The settings object is shared by the whole process, so the folder is kept here and put back
    // after the file has been read.
    const auto folderBefore = settings.dataFolder.get();
    settings.dataFolder = morixtest::testHome().getChildFile ("data").getFullPathName();
    morixtest::testHome().getChildFile ("data").createDirectory();
    const auto target = morixtest::testHome().getChildFile ("Info.pjxml");
    ASSERT_TRUE (project->XsaveProjectXML (target));
    // An XML parser turns a raw line feed inside an attribute into a space. The expected line
    // break therefore comes back only if the file holds it as a character reference. Error output
    // is merged in, so a failing xmllint explains itself in the test message.
    const auto command = "xmllint --xpath 'string(//*[@NOTE][1]/@NOTE)' '" + target.getFullPathName() + "' 2>&1";
    std::string output;
    // If the pipe can't be opened, output stays empty and the comparison below fails, so a missing
    // tool does not pass unnoticed.
    if (auto* pipe = popen (command.toRawUTF8(), "r"))
    {
        char buffer[256];
        while (fgets (buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        EXPECT_EQ (pclose (pipe), 0) << output;
    }
    // xmllint ends its answer with a line feed of its own.
    EXPECT_EQ (output, "old note!\nmore\n");
    settings.dataFolder = folderBefore;
}

// Edits one field of each group and cancels, then commits a document field alone. This shows that
// marking goes one way: a project change marks the document as well, but a document change leaves
// the project unmarked.
TEST_F (DocumentDataDialogTest, a_document_change_marks_only_the_document_and_cancel_changes_nothing)
{
    auto& d = shown (project.get(), &document);
    auto* screen = d.XgetScreen();
    screen->XgetEditor (S::XDOCUMENT_DATE).setText ("tomorrow", false);
    screen->XgetEditor (S::XAUTHOR).setText ("Lee", false);
    const auto cancel = dialogtest::launchAndAct (&d, 9, [&] { d.XgetCancelButton().triggerClick(); });
    EXPECT_EQ (cancel.result, 0);
    EXPECT_EQ (document.XgetDocumentDate(), "2026-12-01");
    EXPECT_EQ (project->XgetAuthor(), "Kim");
    EXPECT_FALSE (project->XisModified());

    // Opened again: the stored texts, not the cancelled edits.
    shown (project.get(), &document);
    // The screen is the same object that held "Lee", so the stored name can only be back because
    // binding refills the editors.
    EXPECT_EQ (screen->XgetEditor (S::XAUTHOR).getText(), "Kim");

    screen->XgetEditor (S::XDOCUMENT_NUMBER).setText ("D-8", false);
    // Commits on the screen directly, without launching the dialog; the Ok path is covered by the
    // test above.
    screen->XcommitChanges();
    EXPECT_EQ (document.XgetDocumentNumber(), "D-8");
    EXPECT_TRUE (document.XisModified());
    EXPECT_FALSE (project->XisModified());

    // Nothing bound: Ok writes nothing.
    shown (nullptr, nullptr);
    screen->XcommitChanges();
    EXPECT_EQ (screen->getHeight(), 0);
}
