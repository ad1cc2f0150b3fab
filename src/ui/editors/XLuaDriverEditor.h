#pragma once
#include "ui/editors/XBaseEditor.h"
#include <array>
#include <memory>
#include <optional>
#include <vector>

class XLuaDriverContainer;

// The identity page of a Lua driver (object 220021): a form over the
// driver's definition, every change written back at once and the form then
// refilled from the definition (the only store).
//
//     row  label                   control            definition field
//     1    "Driver ID : "          label              ID (decimal)
//     2    "Device Name:"          text               NAME (kept unique, see below)
//     3    "Description :"         text               DESC (kept unique)
//     4    "Manufacturer :"        text               MANUFACTURER, also written to CAT1
//     5    "Device Type : "        text               CAT2
//     6    "Driver Version : "     text               VERSION
//     7    "Author :"              text               AUTHOR
//     8    "Create Date :"         label              C_DATE
//     9    "Last Modified Date :"  label              M_DATE
//     10-13 the input, output and Dante input/output counts, combos "0".."31" (id = count + 1);
//           a Dante count also keeps CONF_MAP on while either Dante count is not 0
//
// Then one row per device parameter: number from 1, name, default value, data
// type ("Binary (Hex - 'ff ff')" 2, "Numeric" 11, "Boolean (0/1)" 12,
// "String" 13; stored as id - 1) and "Delete"; "Add Parameter" appends
// "New Parameter" / "Default" / text.
//
// A text field commits on Return or when it loses the focus; Escape refills
// the form. A name (description) that the Lua driver library already holds
// is offered with a numbered suffix: "Yes" stores the suggestion, "No"
// nothing. Edit mode (0) only; any other mode greys the fields (ffaaaaaa) and
// disables the combos and buttons.
//
// Layout, w the width, m = 10 when w <= 600, else (w - 600) / 2: rows 1-9 at
// y = 40 + 25 i, rows 10-13 at 290 + 25 i, label (m, y, 200, 20) and control
// (m + 205, y, w - 2 m - 210, 20); the parameter header at 410/435, the
// parameter rows from 460, 25 apart. Message thread only.
class XLuaDriverEditor : public XBaseEditor,
                         private juce::ComboBox::Listener,
                         private juce::TextEditor::Listener
{
public:
    static constexpr juce::uint32 XTEXT_COLOUR = 0xff323232;
    static constexpr juce::uint32 XFIELD_EDITABLE = 0xffffffff;
    static constexpr juce::uint32 XFIELD_READ_ONLY = 0xffaaaaaa;
    static constexpr juce::uint32 XBUTTON_COLOUR = 0xffffc0cb;
    static constexpr juce::uint32 XFRAME_COLOUR = 0xffdddddd;
    static constexpr juce::uint32 XSEPARATOR_COLOUR = 0xff555555;
    static constexpr juce::uint32 XWARNING_COLOUR = 0xffff0000;
    static constexpr int XMAX_COUNT = 31;

    // The form's text fields and count combos, in row order.
    enum Field { XNAME, XDESCRIPTION, XMANUFACTURER, XDEVICE_TYPE, XVERSION, XAUTHOR, XNUM_FIELDS };
    enum Count { XINPUTS, XOUTPUTS, XDANTE_INPUTS, XDANTE_OUTPUTS, XNUM_COUNTS };

    // One parameter row.
    struct Row
    {
        juce::Label index;
        juce::TextEditor name;
        juce::TextEditor defaultValue;
        juce::ComboBox type;
        juce::TextButton remove;
    };

    explicit XLuaDriverEditor (XBaseContainer* container);
    ~XLuaDriverEditor() override;

    void XsetDisplayMode (int mode) override;
    // Every control set from the definition without notification; parameter
    // rows reused, made or deleted to match; laid out again when their number changed.
    void XrefreshFromContainer();
    // The container's size: max (requested width, 600) x max (requested height, 800, 25 n + 280).
    void XresizeToContent();
    void XsetRequestedSize (int width, int height);

    bool XisFormEditable() const { return xformEditable; }

    // The controls, for the hosting panel and checks.
    juce::TextEditor& XgetField (Field field) { return xfields[(size_t) field]; }
    juce::ComboBox& XgetCount (Count count) { return xcounts[(size_t) count]; }
    juce::Label& XgetIdLabel() { return xidValue; }
    juce::Label& XgetCreateDateLabel() { return xcreateDate; }
    juce::Label& XgetModifiedDateLabel() { return xmodifiedDate; }
    juce::Label& XgetRowLabel (int row) { return xrowLabels[(size_t) row]; }
    juce::Label& XgetTitleLabel() { return xtitle; }
    juce::TextButton& XgetAddButton() { return xaddButton; }
    int XgetNumRows() const { return (int) xrows.size(); }
    Row& XgetRow (int index) { return *xrows[(size_t) index]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    void comboBoxChanged (juce::ComboBox* combo) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    void xcommit (juce::TextEditor& editor);
    void xupdateControls();
    void xstyleField (juce::TextEditor& editor);
    // The stored text, or the registry's suggestion when the text is taken
    // and the user accepts it; nothing when refused.
    std::optional<juce::String> xunique (const juce::String& text, bool name);
    void xmakeRow();
    int xmargin() const;
    XLuaDriverContainer* xgetDriver() const;

    juce::Label xtitle;
    juce::Label xsectionLabel;
    juce::Label xnameHeader;
    juce::Label xdefaultHeader;
    juce::Label xtypeHeader;
    std::array<juce::Label, 13> xrowLabels;
    juce::Label xidValue;
    juce::Label xcreateDate;
    juce::Label xmodifiedDate;
    std::array<juce::TextEditor, XNUM_FIELDS> xfields;
    std::array<juce::ComboBox, XNUM_COUNTS> xcounts;
    juce::TextButton xaddButton;
    std::vector<std::unique_ptr<Row>> xrows;
    bool xformEditable = true;
    bool xcommitting = false;
    int xpreferredWidth = 600;
    int xpreferredHeight = 800;
    int xrequestedWidth = 600;
    int xrequestedHeight = 800;

    JUCE_DECLARE_NON_COPYABLE (XLuaDriverEditor)
};
