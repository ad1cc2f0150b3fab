/*
 * Feeds the property display with model objects whose rows a test writes by hand, and reads or
 * fills the editors of those rows. FakePropertyModel reports its rows from maps keyed by row
 * number and records each question and each offered value. Shown joins such a model to a view, and
 * viewsOf() gathers the views into the array of views a display works with. commitTyped() acts on
 * the editor side, so a test can compare what was typed with what the model was offered.
 */
#pragma once
#include "model/XComponent.h"
#include "records/XPropertyList.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "text/XLocalisedText.h"
#include "ui/editors/XObjectPropertyDisplay.h"
#include "ui/kit/KitFixture.h"
#include "ui/views/XGUISizableComponent.h"
#include "ui/views/XSharedViewResources.h"
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace displaytest
{
    // A model object that reports exactly the rows it is given and takes a
    // value for a row it has unless it refuses that row.
    class FakePropertyModel : public XComponent
    {
    public:
        struct Choices
        {
            juce::StringArray texts;
            juce::Array<int> values;
        };

        bool XgetPropertyList (XPropertyListInterface& list, bool editMode, bool editing) override
        {
            permissions.push_back ({ editMode, editing });
            // The map is sorted, so rows are reported by ascending number whatever order the test
            // added them in.
            for (const auto& [row, value] : values)
            {
                // Choices go in before their row is added, and only into a full XPropertyList;
                // another kind of list gets the plain rows.
                if (auto* full = dynamic_cast<XPropertyList*> (&list))
                    if (auto c = choices.find (row); c != choices.end())
                        full->XsetChoices (row, c->second.texts, c->second.values);
                list.XaddProperty (row, readOnly.count (row) != 0, value);
            }
            return true;
        }

        bool XsetPropertyValue (int row, const juce::var& value) override
        {
            // Recorded before the check, so refused values are found here too.
            offered.push_back ({ row, value });
            // An unknown row is refused, not created: with rows 1 and 2, a value for row 9 returns
            // false and leaves two rows.
            if (values.count (row) == 0 || refused.count (row) != 0)
                return false;
            values[row] = value;
            return true;
        }

        std::map<int, juce::var> values;
        std::set<int> readOnly;
        std::set<int> refused;
        std::map<int, Choices> choices;
        std::vector<std::pair<int, juce::var>> offered;
        // Pairs of edit mode and editing flag, one for each time the rows were asked for.
        std::vector<std::pair<bool, bool>> permissions;
    };

    using Rows = std::map<int, juce::var>;

    // A model and its view, as an editor would hold them.
    struct Shown
    {
        // Declared before the view, which is given its raw pointer, so the view is destroyed
        // first.
        std::unique_ptr<FakePropertyModel> model = std::make_unique<FakePropertyModel>();
        std::unique_ptr<XGUISizableComponent> view;

        explicit Shown (std::map<int, juce::var> values)
        {
            model->values = std::move (values);
            view = std::make_unique<XGUISizableComponent> (model.get());
        }
    };

    class PropertyDisplayFixture : public KitFixture
    {
    protected:
        void SetUp() override
        {
            KitFixture::SetUp();
            XcreateSharedViewResources();
        }

        void TearDown() override
        {
            XreleaseSharedViewResources();
            // The text languages are process-wide; back to 0, so a test that switches them does
            // not affect the next.
            XsetUITextLanguage (0);
            XsetMessageTextLanguage (0);
            XsetDeviceMessageTextLanguage (0);
            KitFixture::TearDown();
        }

        static juce::Array<XGUIComponent*> viewsOf (std::initializer_list<Shown*> shown)
        {
            juce::Array<XGUIComponent*> views;
            // A null entry stays in the array as a null view and keeps its position.
            for (auto* s : shown)
                views.add (s != nullptr ? s->view.get() : nullptr);
            return views;
        }

        // The text an editor shows (text and integer boxes, combos).
        static juce::String shownText (XObjectPropertyDisplay& display, int row);
        // Puts a text into a row's text or integer box as typing would, then
        // commits it as Return would.
        static void commitTyped (XObjectPropertyDisplay& display, int row, const juce::String& text);
    };
}

#include "ui/kit/XComboBoxes.h"
#include "ui/kit/XFileSelectionBox.h"
#include "ui/kit/XInputTextBoxes.h"

// Tries the known editor classes in turn. A row without an editor and an editor of another class
// both give an empty string, the same as an empty box.
inline juce::String displaytest::PropertyDisplayFixture::shownText (XObjectPropertyDisplay& display, int row)
{
    auto* editor = display.XgetEditor (row);
    if (auto* text = dynamic_cast<XBaseInputTextBox*> (editor))
        return text->XgetEditor().getText();
    if (auto* combo = dynamic_cast<XBaseComboBox*> (editor))
        return combo->XgetCombo().getText();
    if (auto* file = dynamic_cast<XFileSelectionBox*> (editor))
        return file->XgetPathEditor().getText();
    return {};
}

inline void displaytest::PropertyDisplayFixture::commitTyped (XObjectPropertyDisplay& display, int row,
                                                            const juce::String& text)
{
    auto* box = dynamic_cast<XBaseInputTextBox*> (display.XgetEditor (row));
    ASSERT_NE (box, nullptr) << row;
    // Setting the text also sends the change notice; settling delivers it before the commit, as it
    // would between typing and Return.
    box->XgetEditor().setText (text, true);
    morixtest::settle();
    box->XcommitText (box->XgetEditor());
    morixtest::settle();
}
