#pragma once
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/XPropertyInputBox.h"
#include "ui/kit/XTextEditor.h"
#include <vector>

// Records every report of the boxes it listens to.
struct ReportRecorder : XPropertyInputBoxListener
{
    struct Report
    {
        int index;
        juce::var value;
    };
    std::vector<Report> reports;

    void XpropertyDataChangedHandler (int propertyIndex, const juce::var& value) override
    {
        reports.push_back ({ propertyIndex, value });
    }

    juce::StringArray texts() const
    {
        juce::StringArray out;
        for (auto& r : reports)
            out.add (r.value.toString());
        return out;
    }
    void clear() { reports.clear(); }
};

class PropertyBoxFixture : public KitFixture
{
protected:
    // Lends the box as the property panel does: index 7, this recorder.
    void lend (XPropertyInputBox& box)
    {
        box.XsetPropertyIndex (7);
        box.XaddListener (&recorder);
    }

    // Places a box's component in the window and shows it.
    void place (morixtest::TestWindow& window, XPropertyInputBox& box, juce::Rectangle<int> r)
    {
        window.add (*box.XgetComponent());
        box.XsetVisible (true);
        box.XsetBounds (r.getX(), r.getY(), r.getWidth(), r.getHeight());
    }

    // A set-value call reports nothing, also once its queued notifications
    // have arrived.
    template <typename F>
    void setQuietly (F&& setValue)
    {
        const auto before = recorder.reports.size();
        setValue();
        morixtest::settle();
        EXPECT_EQ (recorder.reports.size(), before) << "a set-value call reported";
    }

    // Focuses an editor and waits for its select-all timer to have fired.
    static bool focusEditor (morixtest::TestWindow& window, XTextEditor& editor)
    {
        if (! window.focus (editor))
            return false;
        return morixtest::runMessageLoopUntil ([&] { return editor.XgetSelectTimerInterval() == 0; });
    }

    static juce::Colour pixel (const juce::Image& image, int px, int py)
    {
        return image.getPixelAt (px, py);
    }

    ReportRecorder recorder;
};
