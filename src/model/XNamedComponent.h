#pragma once
#include "model/XSizableComponent.h"

// A sizable component with a name (NAME, property row 1) that is unique
// within its container: renaming goes through the container's name registry.
class XNamedComponent : public XSizableComponent
{
public:
    void XobjectInitialize() override;
    // Copies the name as it is, without the registry.
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;
    bool XgetPropertyList (XPropertyListInterface& list, bool flagA, bool flagB) override;
    // Id 1: renames through the registry; the failures are prompted.
    bool XsetPropertyValue (int propertyId, const juce::var& value) override;
    // The box, then the name bar (not for a sheet container).
    bool XwriteDXFEntities (juce::OutputStream& out, juce::Point<int>& origin, juce::Point<int>& size,
                            int& handleCounter, juce::uint32 colour) override;
    void XfillBOMList (XBOMData* bomData, bool add, bool& added, juce::Array<XBOMData*>& list,
                       bool countPrimary, int& primaryCounter, int& secondaryCounter) override;
    // The geometry line, then the label line.
    bool XgenerateWebFiles (juce::OutputStream* pageStream, juce::OutputStream* scriptStream, XParameterPageMap* pageMap,
                            int pageIndex, int& entryCounter) override;

    // Replaces the text, without the registry.
    void XsetName (const juce::String& name) { xname = name; }
    const juce::String& XgetName() const { return xname; }
    // The registry-checked rename within the parent container.
    bool XreplaceName (const juce::String& newName);

protected:
    juce::String xname { "Name" };
};
