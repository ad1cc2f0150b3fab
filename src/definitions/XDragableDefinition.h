#pragma once
#include "definitions/XManufacturerDefinition.h"

// A maker definition whose objects the user places from the component
// library: picture, drag cursor and type, display order and the instance
// limit. Only the load is its own; writing, copying and the set-up of a
// user-made definition are the maker definition's, so none of these six
// attributes is written, copied or reset.
class XDragableDefinition : public XManufacturerDefinition
{
public:
    // The maker load; when it gives an id, "IMAGE", "DRAG_CUR", "DRAG_TYPE",
    // "DISPLAY_ORDER", "LIMITED_OBJ" (exactly "TRUE") and "TOTAL_LIMIT".
    int XloadXML (const juce::XmlElement* element) override;

    const juce::String& XgetImage() const { return image; }
    const juce::String& XgetDragCursor() const { return dragCursor; }
    const juce::String& XgetDragType() const { return dragType; }
    int XgetDisplayOrder() const { return displayOrder; }
    bool XisLimitedObject() const { return limitedObject; }
    int XgetTotalLimit() const { return totalLimit; }

    // How many objects of this kind one design may hold, -1 for no limit: for
    // a limited kind the per-core limit times the cores; when that is 0 the
    // total limit, else the smaller of both when the total limit is not 0.
    int XgetInstanceLimit (int perCoreLimit, int numCores) const;

    // The refusal shown when a design already holds the limit: message 122,
    // the description in double quotes, message 164, the limit, message 165.
    juce::String XgetInstanceLimitMessage (int limit) const;

private:
    juce::String image;
    juce::String dragCursor;
    juce::String dragType;
    int displayOrder = 0;
    bool limitedObject = false;
    int totalLimit = 0;
};
