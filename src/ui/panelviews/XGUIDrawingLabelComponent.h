#pragma once
#include "ui/kit/XClickableLabel.h"
#include "ui/panelviews/XGUIDrawingComponent.h"
#include <memory>

// The view of a text label of a control panel (501304). A framework label,
// owned, covers the element (inset by 2 pixels unless the border colour is
// transparent black or white) and shows the label text centred in the text
// colour over the fill colour with a font of F_SIZE pixels. The label itself
// takes no clicks: the element selects, moves and resizes. A double click in
// design mode opens the label's in-place editor; the edited text goes into
// the model as its label text (property 33), and when the editor closes the
// label goes back behind the overlays.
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

    void labelTextChanged (juce::Label* label) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    XClickableLabel& XgetLabel() { return *xlabel; }

private:
    std::unique_ptr<XClickableLabel> xlabel;
    bool xcentred = false;
};
