#pragma once
#include "core/object/XBaseObject.h"

// The control display of one panel page (object type 215000): what a device
// hands its owner for each panel it shows as a control screen. Made by the
// factory with the owner as parent and the panel as creator argument:
//
//     auto* display = XBaseObject::XcreateObject (215000, owner, XObjectCreator (panel));
//
// What is here is the display's tie to its panel; drawing and operating the
// controls come with the control-panel views. The panel is not owned and must
// outlive the display.
class XControlDisplay : public XBaseObject
{
public:
    static constexpr int XOBJECT_ID = 215000;

    explicit XControlDisplay (XBaseObject* panel);

    XBaseObject* XgetPanel() const { return xpanel; }

private:
    XBaseObject* xpanel = nullptr;   // not owned
};
