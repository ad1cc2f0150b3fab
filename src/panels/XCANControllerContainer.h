#pragma once
#include "project/XNamedContainer.h"

class XControlPanelCANContainer;

// The controller of a CAN bus (CAN_CONTROLLER, object type 130025), owned
// by a main-family DSP device whose model has CAN: its children include the
// CAN pages (CAN_PANEL, XControlPanelCANContainer), no two of which share a
// bus id. Each page is made from an embedded template
// (XcreateSpecificChild); there is no default page. One editor 220019 per
// CAN page.
class XCANControllerContainer : public XNamedContainer
{
public:
    static constexpr int kCANPageObjectID = 130024;
    static constexpr int kCANPageEditorObjectID = 220019;
    // XgetFreeBusID when all sixteen ids are taken.
    static constexpr int kNoFreeBusID = 99;

    XCANControllerContainer();

    // "\n<CAN_CONTROLLER", the named container's element, "\n</CAN_CONTROLLER>".
    bool XsaveXML (juce::OutputStream& out, bool withSubRecords, int optionValue, bool optionFlag) override;
    // first = the parent view, second = the kind (int*, set to 1), third =
    // the editor list (juce::Array<XBaseObject*>*): one editor per CAN page; true.
    bool XcreateObjectEditor (void* first, void* second, void* third) override;
    // The editor of a CAN page child; else null with
    // "XCANControllerContainer->XcreateObjectEditorForChild: Child not found!".
    XBaseObject* XcreateObjectEditorForChild (void* first, void* second) override;
    // Refused with a level-1 line: pages come from templates only.
    XBaseObject* XcreateDefaultChild() override;

    // True when no CAN page among the children has the bus id; children of
    // other classes do not count.
    bool XisBusIDFree (juce::uint8 busId) const;
    // The lowest free bus id of 0 to 15, or 99.
    int XgetFreeBusID() const;
    // A CAN page loaded from the named template, with the page name and the
    // bus id (its suffix appended) and the resource name kept, added as a
    // child. Null with "XCANControllerContainer::XcreateSpecificChild: Error
    // creating child web panel :<resource> ID :<bus id>" for a bus id above
    // 15 or a template that does not load (nothing added).
    XControlPanelCANContainer* XcreateSpecificChild (const juce::String& resourceName, const juce::String& pageName, int busId);
};
