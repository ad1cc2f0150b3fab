#pragma once
#include "definitions/XConnectivityObjectDefinition.h"
#include "definitions/XObjectDefinitionLibrary.h"

// The definition of a wall panel of the maker: IO data, dragable and maker
// attributes, and its width and height (kept; neither written nor copied).
class XMiniPanelDefinition : public XConnectivityObjectDefinition
{
public:
    // The connectivity load; when it gives an id, "WIDTH" and "HEIGHT".
    int XloadXML (const juce::XmlElement* element) override;

    int XgetWidth() const { return width; }
    int XgetHeight() const { return height; }

private:
    int width = 0;
    int height = 0;
};

class XMiniPanelDefinitionLibrary : public XDefinitionLibraryOf<XMiniPanelDefinition>
{
public:
    XMiniPanelDefinitionLibrary() : XDefinitionLibraryOf ("XMiniPanelDefinitionLibrary") {}
};
