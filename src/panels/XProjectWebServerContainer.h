#pragma once
#include "project/XNamedContainer.h"

// The web server of an older-family site master (WEB_SERVER, object type
// 130014): its children are the web pages of the site (WEB_PANEL,
// XControlPanelWebContainer), one editor 220013 per page.
class XProjectWebServerContainer : public XNamedContainer
{
public:
    static constexpr int kWebPageObjectID = 130015;
    static constexpr int kWebPageEditorObjectID = 220013;

    XProjectWebServerContainer();

    // "\n<WEB_SERVER", the named container's element, "\n</WEB_SERVER>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // A new web page (130015), added; null with a level-1 line when none can be made.
    XBaseObject* XcreateDefaultChild() override;
    // first = the parent view, second = the kind (int*, set to 1), third =
    // the editor list (juce::Array<XBaseObject*>*): one editor per web page child; true.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    // The editor of a web page child; null with a level-1 line otherwise.
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
};
