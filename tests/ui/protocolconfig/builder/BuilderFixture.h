/*
 * Gives the builder interface tests a base that runs without a user at the screen. Message boxes
 * go to a responder that returns 1 as the pressed button and stores the text, so a test can check
 * afterwards what was shown. The recorder does the same for component notifications, keeping them
 * in the order they arrive.
 */
#pragma once
#include "core/app/XDialogs.h"
#include "support/TestMessageLoop.h"
#include "support/WidgetDriver.h"
#include "ui/kit/KitFixture.h"
#include "ui/protocolconfig/builder/XGUIBuilderBaseComponent.h"
#include <memory>
#include <vector>

// Records the builder notifications it gets, by name.
struct BuilderRecorder : XGUIBuilderComponentListener
{
    juce::StringArray calls;
    void XcomponentSizeChanged() override { calls.add ("size"); }
    void XparameterNameChanged() override { calls.add ("name"); }
    void XparameterDefaultValueChanged() override { calls.add ("default"); }
    void XchecksumFieldChanged() override { calls.add ("checksum"); }
};

// Answers every message box with "Ok" and keeps what each showed.
class BuilderFixture : public KitFixture
{
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        XDialogs::XsetResponder ([this] (const XDialogs::Request& r)
        {
            boxes.add (r.message);
            return 1;
        });
    }

    void TearDown() override
    {
        // The responder holds a pointer to this fixture, so it has to go first; a box shown later
        // would write into a destroyed array.
        XDialogs::XresetResponder();
        KitFixture::TearDown();
    }

    // An element made from its XML text.
    static std::unique_ptr<juce::XmlElement> element (const juce::String& xml)
    {
        return juce::parseXML (xml);
    }

    static juce::Colour background (juce::ComboBox& box) { return box.findColour (juce::ComboBox::backgroundColourId); }
    static juce::Colour background (juce::TextEditor& e) { return e.findColour (juce::TextEditor::backgroundColourId); }

    juce::StringArray boxes;
};
