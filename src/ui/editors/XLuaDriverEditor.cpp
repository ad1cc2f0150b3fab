/*
 * Turns a Lua driver's definition into a form and sends the user's edits back to it. The listener
 * callbacks identify the control by comparing its address with the members and the parameter rows,
 * call the matching setter on the driver, its definition or a parameter, and, for text fields and
 * buttons, refill the form from the definition. Row i of xrows stands for device parameter i
 * throughout, so the refill has to run whenever the number of parameters changes. The edit flag
 * decides what is enabled, while layout and painting share the same margin and fixed vertical
 * positions.
 */
#include "ui/editors/XLuaDriverEditor.h"
#include "core/object/XObjectFactory.h"
#include "definitions/lua/XLuaDeviceDriverDefinitionLibrary.h"
#include "project/XLuaDriverContainer.h"
#include "protocols/generic/XGenericParamDefinition.h"
#include "text/XLocalisedText.h"
#include "ui/kit/XMessageBoxes.h"

namespace
{
    // Initialising this constant is what registers the class with the factory. The value itself
    // carries no information, so the constructor only marks it as used.
    const bool registeredLuaDriverEditor
        = XObjectFactory::XregisterClassWithCreator<XLuaDriverEditor, XBaseContainer> (XClassKey::XLuaDriverEditor);

    constexpr int kTitleTextLuaDriverEditor = 909;
    constexpr int kSectionText = 913;
    constexpr int kNameHeaderText = 114;
    constexpr int kDefaultHeaderText = 914;
    constexpr int kTypeHeaderText = 915;
    constexpr int kAddText = 916;
    constexpr int kDeleteText = 89;
    constexpr int kNoParameterText = 924;
    // Text ids of the row captions, in the order of xrowLabels and of the controls array in
    // resized(). All three have 13 entries and are walked with the same index, so a new row must
    // go into each at the same place.
    constexpr int kRowTexts[13] = { 910, 188, 405, 24, 912, 911, 401, 935, 936, 122, 123, 900, 926 };

    // The data types a parameter may have: caption and item id (the stored type + 1).
    struct TypeItem
    {
        const char* caption;
        int id;
    };
    // The offset of 1 exists because JUCE reserves item id 0 for "nothing selected". A stored type
    // 10 selects id 11, "Numeric"; a stored type without an entry here leaves the combo blank.
    constexpr TypeItem kTypes[] = { { "Binary (Hex - 'ff ff')", 2 }, { "Numeric", 11 }, { "Boolean (0/1)", 12 }, { "String", 13 } };

    // The suggested name is appended directly after the closing dash, so the trailing space
    // belongs to the message.
    const char* const kDuplicateName
        = "Detected duplicated Lua Device name.\n\nDo you want to use the following suggested name instead.\n\n    - ";
    const char* const kDuplicateDescription
        = "Detected duplicated Lua Device description.\n\nDo you want to use the following suggested description instead.\n\n    - ";

    void setUpLabelLuaDriverEditor (juce::Label& label, const juce::String& text, float fontHeight,
                     juce::Justification justification = juce::Justification::centredLeft)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (fontHeight, juce::Font::plain));
        label.setJustificationType (justification);
        label.setColour (juce::Label::textColourId, juce::Colour (XLuaDriverEditor::XTEXT_COLOUR));
        // Clicks on a label fall through to whatever lies behind it.
        label.setInterceptsMouseClicks (false, false);
    }

    void setUpField (juce::TextEditor& field)
    {
        field.setFont (juce::Font (15.0f, juce::Font::plain));
        field.setMultiLine (false);
        field.setReturnKeyStartsNewLine (false);
    }
}

XLuaDriverEditor::XLuaDriverEditor (XBaseContainer* container)
    : XBaseEditor (container)
{
    juce::ignoreUnused (registeredLuaDriverEditor);

    setUpLabelLuaDriverEditor (xtitle, XgetUIText (kTitleTextLuaDriverEditor), 18.0f);
    setUpLabelLuaDriverEditor (xsectionLabel, XgetUIText (kSectionText), 18.0f);
    setUpLabelLuaDriverEditor (xnameHeader, XgetUIText (kNameHeaderText), 15.0f);
    setUpLabelLuaDriverEditor (xdefaultHeader, XgetUIText (kDefaultHeaderText), 15.0f);
    setUpLabelLuaDriverEditor (xtypeHeader, XgetUIText (kTypeHeaderText), 15.0f);
    // Bounded by xrowLabels, so kRowTexts must hold at least as many ids.
    for (size_t i = 0; i < xrowLabels.size(); ++i)
        setUpLabelLuaDriverEditor (xrowLabels[i], XgetUIText (kRowTexts[i]), 15.0f);
    for (auto* value : { &xidValue, &xcreateDate, &xmodifiedDate })
        setUpLabelLuaDriverEditor (*value, {}, 15.0f);
    xaddButton.setButtonText (XgetUIText (kAddText));

    for (juce::Component* part : { static_cast<juce::Component*> (&xtitle), static_cast<juce::Component*> (&xsectionLabel),
                                   static_cast<juce::Component*> (&xnameHeader), static_cast<juce::Component*> (&xdefaultHeader),
                                   static_cast<juce::Component*> (&xtypeHeader), static_cast<juce::Component*> (&xidValue),
                                   static_cast<juce::Component*> (&xcreateDate), static_cast<juce::Component*> (&xmodifiedDate),
                                   static_cast<juce::Component*> (&xaddButton) })
        addAndMakeVisible (part);
    for (auto& label : xrowLabels)
        addAndMakeVisible (label);
    for (auto& field : xfields)
    {
        setUpField (field);
        field.addListener (this);
        addAndMakeVisible (field);
    }
    for (auto& combo : xcounts)
    {
        // Counts 0 to 31 become ids 1 to 32, which keeps count 0 apart from JUCE's "nothing
        // selected".
        for (int count = 0; count <= XMAX_COUNT; ++count)
            combo.addItem (juce::String (count), count + 1);
        combo.addListener (this);
        addAndMakeVisible (combo);
    }
    xaddButton.addListener (this);

    // No parameter rows exist yet, so this sets up the fixed controls only. The refresh below
    // makes the rows and repeats the call if it made any.
    xupdateControls();
    xsetPlainBackgroundOnly();
    XrefreshFromContainer();
}

XLuaDriverEditor::~XLuaDriverEditor()
{
    // Row controls take their listener lists with them when destroyed, so only the controls that
    // are direct members are unregistered one by one below.
    xrows.clear();
    for (auto& field : xfields)
        field.removeListener (this);
    for (auto& combo : xcounts)
        combo.removeListener (this);
    xaddButton.removeListener (this);
}

// Gives null when the edited container is not a Lua driver, so each caller tests the result before
// using it.
XLuaDriverContainer* XLuaDriverEditor::xgetDriver() const
{
    return dynamic_cast<XLuaDriverContainer*> (XgetEditedContainer());
}

// Above 600 the form keeps a width of 600 and is centred: a width of 800 gives a margin of 100 on
// either side.
int XLuaDriverEditor::xmargin() const
{
    const int w = getWidth();
    return w <= 600 ? 10 : (w - 600) / 2;
}

// --- mode and controls -----------------------------------------------------------------------------

void XLuaDriverEditor::XsetDisplayMode (int mode)
{
    XBaseEditor::XsetDisplayMode (mode);
    // The flag must be set before xupdateControls(), which only reads it.
    xformEditable = mode == 0;
    xupdateControls();
}

// Reads xformEditable at the time of the call, so it has to be repeated after a mode change and
// for newly made rows.
void XLuaDriverEditor::xstyleField (juce::TextEditor& field)
{
    field.setEnabled (xformEditable);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (xformEditable ? XFIELD_EDITABLE : XFIELD_READ_ONLY));
    field.repaint();
}

void XLuaDriverEditor::xupdateControls()
{
    for (auto& field : xfields)
        xstyleField (field);
    for (auto& combo : xcounts)
        combo.setEnabled (xformEditable);
    xaddButton.setEnabled (xformEditable);
    // New rows start out enabled in JUCE, so rows made in a read-only mode depend on this loop to
    // be locked.
    for (auto& row : xrows)
    {
        xstyleField (row->name);
        xstyleField (row->defaultValue);
        row->type.setEnabled (xformEditable);
        row->remove.setEnabled (xformEditable);
    }
}

// Appends one row with empty texts. The caller still has to fill it, apply the edit state and lay
// it out, as XrefreshFromContainer() does. Each row lives on the heap because JUCE holds pointers
// to its controls, which must stay valid when the vector grows.
void XLuaDriverEditor::xmakeRow()
{
    auto row = std::make_unique<Row>();
    setUpLabelLuaDriverEditor (row->index, {}, 15.0f, juce::Justification::centredRight);
    for (auto* field : { &row->name, &row->defaultValue })
    {
        setUpField (*field);
        field->addListener (this);
    }
    for (const auto& item : kTypes)
        row->type.addItem (item.caption, item.id);
    row->type.addListener (this);
    row->remove.setButtonText (XgetUIText (kDeleteText));
    row->remove.setColour (juce::TextButton::buttonColourId, juce::Colour (XBUTTON_COLOUR));
    row->remove.addListener (this);
    for (juce::Component* part : { static_cast<juce::Component*> (&row->index), static_cast<juce::Component*> (&row->name),
                                   static_cast<juce::Component*> (&row->defaultValue), static_cast<juce::Component*> (&row->type),
                                   static_cast<juce::Component*> (&row->remove) })
        addAndMakeVisible (part);
    xrows.push_back (std::move (row));
}

// Leaves the form as it is when there is no driver. The silent setters matter: a notifying combo
// would call comboBoxChanged() and write the value just read back into the driver.
void XLuaDriverEditor::XrefreshFromContainer()
{
    auto* driver = xgetDriver();
    if (driver == nullptr)
        return;
    const auto& definition = driver->XgetDriverDefinition();
    xidValue.setText (juce::String (definition.XgetID()), juce::dontSendNotification);
    xfields[XNAME].setText (definition.XgetName(), false);
    xfields[XDESCRIPTION].setText (definition.XgetDescription(), false);
    xfields[XMANUFACTURER].setText (definition.XgetManufacturer(), false);
    xfields[XDEVICE_TYPE].setText (definition.XgetCategory2(), false);
    xfields[XVERSION].setText (definition.XgetVersion(), false);
    xfields[XAUTHOR].setText (definition.XgetAuthor(), false);
    xcreateDate.setText (definition.XgetCreationDate(), juce::dontSendNotification);
    xmodifiedDate.setText (definition.XgetModificationDate(), juce::dontSendNotification);
    // Four inputs select id 5. A count above 31 has no item, so its combo shows no choice.
    xcounts[XINPUTS].setSelectedId (definition.XgetNumInputs() + 1, juce::dontSendNotification);
    xcounts[XOUTPUTS].setSelectedId (definition.XgetNumOutputs() + 1, juce::dontSendNotification);
    xcounts[XDANTE_INPUTS].setSelectedId (definition.XgetNumNetworkInputs() + 1, juce::dontSendNotification);
    xcounts[XDANTE_OUTPUTS].setSelectedId (definition.XgetNumNetworkOutputs() + 1, juce::dontSendNotification);

    // Rows are not bound to a particular parameter, so surplus ones are dropped from the end and
    // the rest refilled. After deleting B from A, B, C, the third row goes and the second now
    // shows C.
    const int wanted = definition.XgetNumDeviceParams();
    const bool changed = wanted != (int) xrows.size();
    while ((int) xrows.size() > wanted)
        xrows.pop_back();
    while ((int) xrows.size() < wanted)
        xmakeRow();
    for (int i = 0; i < wanted; ++i)
    {
        auto& row = *xrows[(size_t) i];
        const auto* parameter = definition.XgetDeviceParam (i);
        row.index.setText (juce::String (i + 1), juce::dontSendNotification);
        row.name.setText (parameter->XgetName(), false);
        row.defaultValue.setText (parameter->XgetDefault(), false);
        row.type.setSelectedId (parameter->XgetValueType() + 1, juce::dontSendNotification);
    }
    // Only a changed number of rows calls for new bounds and enabled states; plain value changes
    // skip this work.
    if (changed)
    {
        xupdateControls();
        resized();
        repaint();
    }
}

// Only stores the request; XresizeToContent() applies it later.
void XLuaDriverEditor::XsetRequestedSize (int width, int height)
{
    xrequestedWidth = width;
    xrequestedHeight = height;
}

// With a requested height of 800, 20 parameters work out at 780 and leave it at 800, while 21 give
// 805. Without a driver the parameter count is taken as 0.
void XLuaDriverEditor::XresizeToContent()
{
    if (xcontainer == nullptr)
        return;
    auto* driver = xgetDriver();
    const int n = driver != nullptr ? driver->XgetNumDriverParameters() : 0;
    xcontainer->XsetContainerSize (juce::jmax (xrequestedWidth, 600), juce::jmax (xrequestedHeight, 800, 25 * n + 280));
}

// --- layout and paint ------------------------------------------------------------------------------

void XLuaDriverEditor::resized()
{
    const int w = getWidth();
    const int m = xmargin();
    xtitle.setBounds (10, 10, xpreferredWidth - 20, 20);

    // Must stay in the order of kRowTexts, since label i and control i share a line.
    juce::Component* controls[13] = { &xidValue, &xfields[XNAME], &xfields[XDESCRIPTION], &xfields[XMANUFACTURER],
                                      &xfields[XDEVICE_TYPE], &xfields[XVERSION], &xfields[XAUTHOR], &xcreateDate,
                                      &xmodifiedDate, &xcounts[XINPUTS], &xcounts[XOUTPUTS], &xcounts[XDANTE_INPUTS],
                                      &xcounts[XDANTE_OUTPUTS] };
    for (int i = 0; i < 13; ++i)
    {
        // The jump in y leaves room between the two frames drawn in paint(): index 8 sits at 240,
        // index 9 at 290 and index 12 at 365.
        const int y = i < 9 ? 40 + 25 * i : 290 + 25 * (i - 9);
        xrowLabels[(size_t) i].setBounds (m, y, 200, 20);
        // The control ends 5 pixels inside the right margin. At a width of 800, m is 100, so it
        // runs from 305 for 390 pixels to 695, with the frame edge at 700.
        controls[i]->setBounds (m + 205, y, w - 2 * m - 210, 20);
    }

    xsectionLabel.setBounds (10, 410, xpreferredWidth - 20, 20);
    // The column offsets 50, 210 and 370 are repeated in the row loop below; change both together
    // or the headers no longer stand over their columns.
    xnameHeader.setBounds (m + 50, 435, 150, 20);
    xdefaultHeader.setBounds (m + 210, 435, 150, 20);
    xtypeHeader.setBounds (m + 370, 435, 150, 20);
    xaddButton.setBounds (w - m - 90, 435, 70, 20);

    for (size_t i = 0; i < xrows.size(); ++i)
    {
        auto& row = *xrows[i];
        const int y = 460 + 25 * (int) i;
        row.index.setBounds (m + 10, y, 30, 20);
        row.name.setBounds (m + 50, y, 150, 20);
        row.defaultValue.setBounds (m + 210, y, 150, 20);
        row.type.setBounds (m + 370, y, 150, 20);
        row.remove.setBounds (m + 530, y, 50, 20);
    }
}

void XLuaDriverEditor::paint (juce::Graphics& g)
{
    XBaseEditor::paint (g);
    const int w = getWidth();
    const int m = xmargin();
    g.setColour (juce::Colour (XFRAME_COLOUR));
    // Frames the rows placed by resized(): this one spans y 40 to 270 around the first nine, the
    // next 285 to 395 around the four counts. Moving rows there means moving the frames here.
    g.drawRoundedRectangle (juce::Rectangle<int> (m, 40, w - 2 * m, 230).toFloat(), 5.0f, 2.0f);
    g.drawRoundedRectangle (juce::Rectangle<int> (m, 285, w - 2 * m, 110).toFloat(), 5.0f, 2.0f);
    g.setColour (juce::Colour (XSEPARATOR_COLOUR));
    g.drawLine ((float) m, 430.0f, (float) (w - m), 430.0f, 2.0f);

    auto* driver = xgetDriver();
    // The notice takes the place of the first parameter row at y 460, which is free exactly when
    // there are no parameters.
    if (driver != nullptr && driver->XgetNumDriverParameters() == 0)
    {
        g.setColour (juce::Colour (XWARNING_COLOUR));
        g.setFont (juce::Font (15.0f, juce::Font::plain));
        g.drawText (XgetUIText (kNoParameterText), juce::Rectangle<int> (m, 460, w - 2 * m, 20), juce::Justification::centred, true);
    }
}

// --- edits -------------------------------------------------------------------------------------------

std::optional<juce::String> XLuaDriverEditor::xunique (const juce::String& text, bool name)
{
    // Names and descriptions are held in separate registers, so a text used as a name does not
    // clash with the same text as a description.
    auto& registers = XLuaDeviceDriverDefinitionLibrary::XgetNameRegisters();
    auto& registry = name ? registers.names : registers.descriptions;
    if (! registry.XhasName (text))
        return text;
    // The next free name by the registry's numbered-suffix rule.
    auto suggestion = registry.XmakeUniqueName (text);
    // A suggestion may itself be taken, so it is fed back in until the register does not hold it.
    while (registry.XhasName (suggestion))
        suggestion = registry.XmakeUniqueName (suggestion);
    if (XshowQuestionYesNoBox (juce::String (name ? kDuplicateName : kDuplicateDescription) + suggestion))
        return suggestion;
    // The caller then stores nothing, and the refill at the end of xcommit() puts the old text
    // back.
    return std::nullopt;
}

void XLuaDriverEditor::xcommit (juce::TextEditor& editor)
{
    // The question box opened by xunique() can take the focus from the field, which calls
    // textEditorFocusLost() and so this method again. Without the guard the same text could be
    // asked about twice.
    if (xcommitting)
        return;
    // Resets the flag on every way out, including the early return below.
    const juce::ScopedValueSetter<bool> committing (xcommitting, true);
    auto* driver = xgetDriver();
    if (driver == nullptr)
        return;
    const auto text = editor.getText();

    if (&editor == &xfields[XNAME])
    {
        // Unchanged text skips the register, so merely passing through the field raises no
        // question.
        if (text != driver->XgetDriverInfoText())
            if (const auto stored = xunique (text, true))
                driver->XsetDriverInfoText (*stored);
    }
    else if (&editor == &xfields[XDESCRIPTION])
    {
        if (text != driver->XgetDriverNoteText())
            if (const auto stored = xunique (text, false))
                driver->XsetDriverNoteText (*stored);
    }
    else if (&editor == &xfields[XMANUFACTURER])
    {
        // Unlike the name and description, this field and the three after it go to the driver on
        // each commit without a comparison.
        driver->XsetDriverManufacturer (text);
        driver->XsetDriverCategory1 (text);
    }
    else if (&editor == &xfields[XDEVICE_TYPE])
        driver->XsetDriverCategory2 (text);
    else if (&editor == &xfields[XVERSION])
        driver->XsetDriverVersion (text);
    else if (&editor == &xfields[XAUTHOR])
        driver->XsetDriverAuthor (text);
    else
    {
        // Reached when the editor is none of the fixed fields. Parameters are changed directly
        // here, so the driver has to be marked as modified explicitly, and the comparison keeps an
        // untouched field from doing so.
        for (size_t i = 0; i < xrows.size(); ++i)
        {
            auto* parameter = driver->XgetDriverParameter ((int) i);
            if (parameter == nullptr)
                break;
            if (&editor == &xrows[i]->name && text != parameter->XgetName())
            {
                parameter->XsetName (text);
                driver->XmarkModified (true);
            }
            else if (&editor == &xrows[i]->defaultValue && text != parameter->XgetDefault())
            {
                parameter->XsetDefaultValue (text);
                driver->XmarkModified (true);
            }
        }
    }
    // Also runs when nothing was stored, so that the field shows what the definition holds rather
    // than a refused text.
    XrefreshFromContainer();
}

void XLuaDriverEditor::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    xcommit (editor);
}

void XLuaDriverEditor::textEditorFocusLost (juce::TextEditor& editor)
{
    // Also commits when nothing was typed, which is why xcommit() compares before storing names
    // and parameters.
    xcommit (editor);
}

void XLuaDriverEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Since the stored text is back in place, a later loss of focus does not commit the abandoned
    // one.
    XrefreshFromContainer();
}

void XLuaDriverEditor::comboBoxChanged (juce::ComboBox* combo)
{
    auto* driver = xgetDriver();
    if (driver == nullptr || combo == nullptr)
        return;
    const int id = combo->getSelectedId();
    // Id 0 means that no item is selected, so there is no value to store.
    if (id <= 0)
        return;
    // Undoes the id offset: id 5 is a count of 4. The type combos below use id - 1 as the type
    // instead.
    const auto count = (juce::uint16) (id - 1);
    if (combo == &xcounts[XINPUTS])
        driver->XsetNumberOfInputs (count);
    else if (combo == &xcounts[XOUTPUTS])
        driver->XsetNumberOfOutputs (count);
    else if (combo == &xcounts[XDANTE_INPUTS] || combo == &xcounts[XDANTE_OUTPUTS])
    {
        if (combo == &xcounts[XDANTE_INPUTS])
            driver->XsetNumberOfNetworkInputs (count);
        else
            driver->XsetNumberOfNetworkOutputs (count);
        // The configuration-mapping flag follows the Dante counts.
        auto& definition = driver->XgetDriverDefinition();
        // Worked out after the setter, so the new count is included. With 0 outputs, changing the
        // inputs from 0 to 4 turns the flag on; setting them back to 0 turns it off, unless the
        // outputs are not 0.
        const bool mapped = definition.XgetNumNetworkInputs() != 0 || definition.XgetNumNetworkOutputs() != 0;
        if (definition.XisConfMap() != mapped)
        {
            definition.XsetConfMap (mapped);
            driver->XmarkModified (true);
        }
    }
    else
    {
        // Choosing "String", id 13, stores type 12. Picking the type already stored changes
        // nothing and leaves the driver unmarked.
        for (size_t i = 0; i < xrows.size(); ++i)
            if (combo == &xrows[i]->type)
                if (auto* parameter = driver->XgetDriverParameter ((int) i); parameter != nullptr
                                                                           && parameter->XgetValueType() != id - 1)
                {
                    parameter->XsetValueType (id - 1);
                    driver->XmarkModified (true);
                }
    }
}

void XLuaDriverEditor::buttonClicked (juce::Button* button)
{
    auto* driver = xgetDriver();
    if (driver == nullptr || button == nullptr)
        return;
    bool handled = false;
    if (button == &xaddButton)
    {
        int index = 0;
        driver->XaddDriverParameter (index);
        handled = true;
    }
    else
    {
        for (size_t i = 0; i < xrows.size() && ! handled; ++i)
            if (button == &xrows[i]->remove)
            {
                // The removal goes straight to the definition, so the driver is marked here, and
                // only if a parameter was really removed.
                if (driver->XgetDriverDefinition().XremoveDeviceParam ((int) i))
                    driver->XmarkModified (true);
                handled = true;
            }
    }
    if (! handled)
        return;
    // The rows must match the definition before the container is resized. Do not use button after
    // this call: deleting the last parameter destroys the row that owns it.
    XrefreshFromContainer();
    XresizeToContent();
    repaint();
}
