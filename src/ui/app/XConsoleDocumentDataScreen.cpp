/*
 * Edits project and document texts through one table of fields, where a field's index selects its
 * row in XFIELDS, its label, its editor and its case in the two switches. XsetDocument copies the
 * stored texts into the editors and fixes the group positions; XcommitChanges compares each editor
 * with the stored text and writes the differences. Between the two calls the edits live only in
 * the editors, so binding again discards them.
 */
#include "ui/app/XConsoleDocumentDataScreen.h"
#include "project/XDocumentContainer.h"
#include "project/XProjectContainer.h"
#include "text/XLocalisedText.h"
#include "ui/app/XBaseDialog.h"

namespace
{
    constexpr int kProjectCaption = 410;
    constexpr int kDocumentCaption = 394;
    constexpr float kFontHeightConsoleDocumentDataScreen = 15.0f;
    constexpr float kCaptionFontHeight = 12.0f;
}

XConsoleDocumentDataScreen::XConsoleDocumentDataScreen()
{
    setName ("DocumentDataScreen");
    for (size_t i = 0; i < XNUM_FIELDS; ++i)
    {
        const auto& row = XFIELDS[i];
        auto& label = labels[i];
        label = std::make_unique<juce::Label> (juce::String(), XgetUIText (row.labelText));
        label->setFont (juce::Font (kFontHeightConsoleDocumentDataScreen));
        label->setJustificationType (juce::Justification::centredRight);
        label->setColour (juce::Label::textColourId, juce::Colour (XBaseDialog::XTEXT_COLOUR));
        // Added hidden; XsetDocument decides which fields appear.
        addChildComponent (*label);

        auto& editor = editors[i];
        editor = std::make_unique<XTextEditor> (row.attribute);
        editor->setFont (juce::Font (kFontHeightConsoleDocumentDataScreen));
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (XBaseDialog::XEDITABLE_FIELD_COLOUR));
        editor->setColour (juce::TextEditor::textColourId, juce::Colour (XEDITOR_TEXT_COLOUR));
        if (row.multiLine)
        {
            // Wraps long lines as well, and the return key below then inserts a line break.
            editor->setMultiLine (true, true);
            editor->setReturnKeyStartsNewLine (true);
        }
        addChildComponent (*editor);
    }
}

XConsoleDocumentDataScreen::~XConsoleDocumentDataScreen() = default;

// Reads through project for fields 0 to 4 and through document for 5 to 7 without a null check, so
// callers must first test the object that owns the field. The split has to agree with
// XNUM_PROJECT_FIELDS.
juce::String XConsoleDocumentDataScreen::xstoredText (int field) const
{
    switch (field)
    {
        case XCOMPANY_NAME: return project->XgetCompanyName();
        case XCOMPANY_ADDRESS: return project->XgetCompanyAddress();
        case XAUTHOR: return project->XgetAuthor();
        case XDESCRIPTION: return project->XgetDescription();
        case XNOTES: return project->XgetNote();
        case XDOCUMENT_NAME: return document->XgetDocumentTitle();
        case XDOCUMENT_NUMBER: return document->XgetDocumentNumber();
        case XDOCUMENT_DATE: return document->XgetDocumentDate();
        default: return {};
    }
}

// The writing twin of xstoredText, with the same precondition. A field handled in one switch but
// not the other would be loaded and not saved, or the reverse.
void XConsoleDocumentDataScreen::xstoreText (int field, const juce::String& text)
{
    switch (field)
    {
        case XCOMPANY_NAME: project->XsetCompanyName (text); break;
        case XCOMPANY_ADDRESS: project->XsetCompanyAddress (text); break;
        case XAUTHOR: project->XsetAuthor (text); break;
        case XDESCRIPTION: project->XsetDescription (text); break;
        case XNOTES: project->XsetNote (text); break;
        case XDOCUMENT_NAME: document->XsetDocumentTitle (text); break;
        case XDOCUMENT_NUMBER: document->XsetDocumentNumber (text); break;
        case XDOCUMENT_DATE: document->XsetDocumentDate (text); break;
        default: break;
    }
}

void XConsoleDocumentDataScreen::XsetDocument (XProjectContainer* boundProject, XDocumentContainer* boundDocument)
{
    project = boundProject;
    document = boundDocument;
    projectTop = 10;
    // With both bound the document group starts at 10 + 285 = 295; alone it takes the project's
    // place at 10.
    documentTop = project != nullptr ? 10 + XPROJECT_GROUP_HEIGHT : 10;

    for (int i = 0; i < XNUM_FIELDS; ++i)
    {
        const bool shown = i < XNUM_PROJECT_FIELDS ? project != nullptr : document != nullptr;
        labels[(size_t) i]->setVisible (shown);
        editors[(size_t) i]->setVisible (shown);
        // The order of the test matters: xstoredText would use a null object for a hidden field.
        // Hidden editors are emptied, so no text of an earlier binding remains, and false keeps
        // the load from sending a text change message.
        editors[(size_t) i]->setText (shown ? xstoredText (i) : juce::String(), false);
    }

    const int height = (project != nullptr ? XPROJECT_GROUP_HEIGHT : 0) + (document != nullptr ? XDOCUMENT_GROUP_HEIGHT : 0);
    setSize (getWidth(), height);
    // setSize calls resized() only when the size really changes; this call places the fields in
    // either case, after the group tops are set.
    resized();
    repaint();
}

void XConsoleDocumentDataScreen::XcommitChanges()
{
    bool projectChanged = false, documentChanged = false;
    for (int i = 0; i < XNUM_FIELDS; ++i)
    {
        const bool projectField = i < XNUM_PROJECT_FIELDS;
        // The casts give the two unrelated pointer types a common type for the conditional.
        if ((projectField ? (void*) project : (void*) document) == nullptr)
            continue;
        const auto text = editors[(size_t) i]->getText();
        // Skipping equal texts keeps an Ok without edits from marking anything modified.
        if (text == xstoredText (i))
            continue;
        xstoreText (i, text);
        (projectField ? projectChanged : documentChanged) = true;
    }
    // Marked once, after all the writes. With both bound, a new author marks project and document,
    // while a new document title marks the document alone.
    if (project != nullptr && projectChanged)
        project->XmarkModified (true);
    if (document != nullptr && (projectChanged || documentChanged))
        document->XmarkModified (true);
}

void XConsoleDocumentDataScreen::resized()
{
    const int w = getWidth();
    for (int i = 0; i < XNUM_FIELDS; ++i)
    {
        const auto& row = XFIELDS[(size_t) i];
        const int top = (i < XNUM_PROJECT_FIELDS ? projectTop : documentTop) + row.top;
        labels[(size_t) i]->setBounds (70, top, 120, row.height);
        // For w = 606 the editor is 341 wide and ends at 536, which is 20 inside the frame's right
        // edge at 556, just as the label starts 20 inside its left edge at 50.
        editors[(size_t) i]->setBounds (195, top, w - 265, row.height);
    }
}

void XConsoleDocumentDataScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    auto group = [&] (int top, int height, int caption) {
        g.setColour (juce::Colour (XBaseDialog::XTEXT_COLOUR));
        g.drawRoundedRectangle (juce::Rectangle<int> (50, top, w - 100, height).toFloat(), 5.0f, 1.0f);
        g.setFont (juce::Font (kCaptionFontHeight));
        g.drawText (XgetUIText (caption), 55, top + 2, 400, 15, juce::Justification::centredLeft);
    };
    // The frame is 10 shorter than XPROJECT_GROUP_HEIGHT, which leaves the gap above the document
    // group. The notes end at offset 270, so a taller field needs both numbers raised.
    if (project != nullptr)
        group (projectTop, 275, kProjectCaption);
    if (document != nullptr)
        group (documentTop, 105, kDocumentCaption);
}
