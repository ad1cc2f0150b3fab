#pragma once
#include "ui/kit/XTextEditor.h"
#include <array>
#include <memory>

class XDocumentContainer;
class XProjectContainer;

// The body of "Project Information": the project's company name, company
// address, author, description and notes ("Project Data") and a document
// container's title, number and date ("Document Data"), each group shown only
// when its object is bound. Binding loads the editors from the stored texts;
// XcommitChanges writes back only the texts that differ and marks the bound
// objects modified when anything changed. Free texts, no checks.
//
// Heights: 285 with a project only, 125 with a document only, 410 with both
// (the document group then at 295), 0 with neither. Message thread only.
class XConsoleDocumentDataScreen : public juce::Component
{
public:
    // The eight fields in table order: five of the project, three of the document.
    enum XField
    {
        XCOMPANY_NAME,
        XCOMPANY_ADDRESS,
        XAUTHOR,
        XDESCRIPTION,
        XNOTES,
        XDOCUMENT_NAME,
        XDOCUMENT_NUMBER,
        XDOCUMENT_DATE,
        XNUM_FIELDS
    };
    static constexpr int XNUM_PROJECT_FIELDS = 5;
    // Each field: its label's UI text, the attribute it is saved as, its
    // offset below its group's top, its height and whether it is multi-line.
    struct XFieldRow
    {
        int labelText;
        const char* attribute;
        int top;
        int height;
        bool multiLine;
    };
    static constexpr std::array<XFieldRow, XNUM_FIELDS> XFIELDS { {
        { 403, "COMPANY_NAME", 20, 20, false },
        { 404, "COMPANY_ADDRESS", 45, 70, true },
        { 401, "AUTHOR", 120, 20, false },
        { 405, "DESC", 145, 20, false },
        { 406, "NOTE", 170, 100, true },
        { 407, "DOC_TITLE", 20, 20, false },
        { 408, "DOC_NUMBER", 45, 20, false },
        { 409, "DOC_DATE", 70, 20, false },
    } };
    static constexpr int XPROJECT_GROUP_HEIGHT = 285;
    static constexpr int XDOCUMENT_GROUP_HEIGHT = 125;
    static constexpr juce::uint32 XEDITOR_TEXT_COLOUR = 0xff000000;

    XConsoleDocumentDataScreen();
    ~XConsoleDocumentDataScreen() override;

    // Binds either or both (null: not shown), loads the shown editors and
    // sizes the screen (keeping its width).
    void XsetDocument (XProjectContainer* project, XDocumentContainer* document);
    // Stores the edited texts that differ from the stored ones; marks the
    // project modified when one of its fields changed, the document when any
    // field changed. Nothing bound: nothing written.
    void XcommitChanges();

    XProjectContainer* XgetProject() const { return project; }
    XDocumentContainer* XgetDocument() const { return document; }
    int XgetProjectGroupTop() const { return projectTop; }
    int XgetDocumentGroupTop() const { return documentTop; }
    juce::Label& XgetLabel (int field) { return *labels[(size_t) field]; }
    XTextEditor& XgetEditor (int field) { return *editors[(size_t) field]; }

    void resized() override;
    // The group frames and captions of the bound objects.
    void paint (juce::Graphics& g) override;

private:
    juce::String xstoredText (int field) const;
    void xstoreText (int field, const juce::String& text);

    XProjectContainer* project = nullptr;      // not owned
    XDocumentContainer* document = nullptr;    // not owned
    int projectTop = 10;
    int documentTop = 10;
    std::array<std::unique_ptr<juce::Label>, XNUM_FIELDS> labels;
    std::array<std::unique_ptr<XTextEditor>, XNUM_FIELDS> editors;

    JUCE_DECLARE_NON_COPYABLE (XConsoleDocumentDataScreen)
};
