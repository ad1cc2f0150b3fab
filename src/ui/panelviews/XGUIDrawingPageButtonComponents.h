#pragma once
#include "ui/panelviews/XGUIDrawingComponent.h"

// Told by the page buttons of a running panel what the user asked for. The
// control display implements it and passes the requests on to the panel
// that hosts it.
class XGUIDrawingPageButtonListener
{
public:
    virtual ~XGUIDrawingPageButtonListener() = default;
    virtual void XpageButtonClicked (const juce::String& pageName) = 0;
    virtual void XpageLogoutButtonClicked() = 0;
    virtual void XpanelLogoutButtonClicked() = 0;
};

// The view of a page button (501307): in the operating mode a press marks it
// pressed (a red frame, 5 pixels, at 0.3) and the release tells every
// listener, the last added first, the model's PAGE_NAME; whichever button is
// pressed, Ctrl gives the resizable handling back. The release comes even
// when the pointer has left the element, since it goes to the element that
// took the press. Type 1 draws its caption (NAME, else PAGE_NAME) over the
// fill colour, type 2 its picture stretched (the model's bytes, else the
// blank picture), other types only the base.
//
// Listeners are not owned, kept without duplicates (null refused) and
// dropped without notice when the element goes; the control display adds
// itself when the element joins it and leaves when it is removed.
class XGUIDrawingPageButtonComponent : public XGUIDrawingComponent
{
public:
    static constexpr juce::uint32 XPRESSED_COLOUR = 0xffff0000;
    static constexpr float XPRESSED_ALPHA = 0.3f;
    static constexpr float XPRESSED_STROKE = 5.0f;
    static constexpr int XMAX_CAPTION_LINES = 5;

    explicit XGUIDrawingPageButtonComponent (XComponent* model);

    void XaddPageButtonListener (XGUIDrawingPageButtonListener* listener);
    void XremovePageButtonListener (XGUIDrawingPageButtonListener* listener);
    int XgetNumPageButtonListeners() const { return xlisteners.size(); }

    // Not pressed; the resizable base; the type (0 without a page-button
    // model); the picture.
    void XobjectInitialize() override;
    // The picture again; a changed type also lays out and repaints.
    void XobtainDataFromModel() override;
    void XoperatingMouseDown (const juce::MouseEvent& e) override;
    void XoperatingMouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool XisPressed() const { return xpressed; }
    int XgetButtonType() const { return xbuttonType; }
    const juce::Image& XgetPicture() const { return xpicture; }

protected:
    // What a release tells the listeners; the page button tells the page.
    virtual void xnotifyRelease();
    template <class Call>
    void xforEachPageButtonListener (Call&& call)
    {
        for (int i = xlisteners.size(); --i >= 0;)
            if (i < xlisteners.size())
                call (*xlisteners.getUnchecked (i));
    }

private:
    void xloadPicture();

    bool xpressed = false;
    int xbuttonType = 0;
    juce::Image xpicture;
    int xpictureWidth = 0;
    int xpictureHeight = 0;
    juce::Array<XGUIDrawingPageButtonListener*> xlisteners;
};

// The page logout button (501323): its release asks the listeners to log out
// of the page.
class XGUIDrawingPageLogoutButtonComponent : public XGUIDrawingPageButtonComponent
{
public:
    using XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent;

protected:
    void xnotifyRelease() override;
};

// The panel logout button (501324): its release asks the listeners to log
// out of the whole panel.
class XGUIDrawingPanelLogoutButtonComponent : public XGUIDrawingPageButtonComponent
{
public:
    using XGUIDrawingPageButtonComponent::XGUIDrawingPageButtonComponent;

protected:
    void xnotifyRelease() override;
};
