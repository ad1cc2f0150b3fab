#pragma once
#include "ui/kit/XClickableLabel.h"
#include "ui/panelviews/XGUIDrawingComponent.h"
#include <memory>

// The view of a text label of a control panel (501304). The label covers
// the element (inset by 2 pixels unless the border colour is transparent
// black or white) and shows the label text centred in the text colour over
// the fill colour with a font of F_SIZE pixels. It takes no clicks: the
// element selects, moves and resizes. A double click in design mode opens
// the label's in-place editor; the edited text goes into the model as its
// label text (property 33), and when the editor closes the label goes back
// behind the overlays.
//
// A front panel shows hundreds of these and almost never edits one, so the
// framework label (owned, behind the overlays) is made only when it is asked
// for: by the in-place editor or by XgetLabel. Until then the view draws the
// label's area itself, as the framework's label draws (background, the text
// in its border of 1 and 5 pixels, the look and feel's outline colour, half
// alpha while disabled), with the font the label would be given, and
// answers screen readers for it.
class XGUIDrawingLabelComponent : public XGUIDrawingInactiveComponent,
                                  public juce::Label::Listener
{
public:
    static constexpr int XLABEL_TEXT_PROPERTY = 33;
    static constexpr int XLABEL_INSET = 2;

    explicit XGUIDrawingLabelComponent (XComponent* model);
    // Deletes the label first.
    ~XGUIDrawingLabelComponent() override;

    void XobtainDataFromModel() override;
    // The label's editor opens and takes the keyboard focus.
    void XchildDoubleClick (const juce::MouseEvent& e) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // While the view draws its label, screen readers find the label's text
    // on the view (role label), as they find it on a framework label.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    void labelTextChanged (juce::Label* label) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    // The framework label, made now when the view has drawn it until now.
    XClickableLabel& XgetLabel();
    // Whether the framework label has been made.
    bool XhasLabel() const { return xlabel != nullptr; }

private:
    juce::Rectangle<int> xlabelArea() const;
    // The label's area as the framework label would draw it.
    void xpaintLabel (juce::Graphics& g);

    std::unique_ptr<XClickableLabel> xlabel;
    // What the label shows, kept while there is no framework label.
    juce::String xtext;
    juce::Font xfont;
    bool xcentred = false;
};
