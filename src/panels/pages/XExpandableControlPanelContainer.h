#pragma once
#include "panels/XControlPanelContainer.h"

class XCompilableComponent;

// The page of a module editor (EXPANABLE_PANEL, object type 130021): the
// editor loads the embedded template of the module's kind ("Bernow_" + key +
// "_xml") and expands it for the module. Its items are drawn once, for one
// channel; expansion repeats each item over the module's inputs (PER_INPUT),
// outputs (PER_OUTPUT) or frequency bands (PER_FREQUENCY), lays the copies out
// in a grid (CHANNEL_DIRECTION, MULTI_X_OFFSET, MULTI_Y_OFFSET), gives every
// control copy its channel and aux numbers, fills labels with the channel
// names, follows the counts with a control's maximum (DYN_*_MAX) and binds
// every control to its module (offline).
//
//     page->XloadContainerXMLFromResource ("Bernow_PEQ____0_xml");
//     page->XexpandMultiChannelControlElements (2, 2, 8, 0, &in, &out, -1, -1, modules);
//
// A later call with the same counts and names changes nothing; other values
// first remove the copies of the last expansion (through the undo buffer), so
// the page holds the template items plus one set of copies. Message thread only.
class XExpandableControlPanelContainer : public XControlPanelContainer
{
public:
    static constexpr int XOBJECT_ID = 130021;

    XExpandableControlPanelContainer();

    // Loads the page from the EXPANABLE_PANEL element of the named embedded
    // resource; false with a level-1 line naming this class when the resource
    // does not parse or holds no such element.
    bool XloadContainerXMLFromResource (const juce::String& resourceName) override;

    // a inputs, b outputs, c bands, d channel offset; the name lists may be
    // null; n and m the module's active input and output counts (-1 or 0
    // when it keeps none). The modules are not owned; the list is copied into
    // the page. Always true.
    bool XexpandMultiChannelControlElements (int inputCount, int outputCount, int bandCount, int channelOffset,
                                             const juce::StringArray* inputNames, const juce::StringArray* outputNames,
                                             int activeInputs, int activeOutputs,
                                             const juce::Array<XCompilableComponent*>& modules);

    const juce::Array<XCompilableComponent*>& XgetModules() const { return xmodules; }
    int XgetLastInputCount() const { return xlastInputs; }
    int XgetLastOutputCount() const { return xlastOutputs; }
    int XgetLastBandCount() const { return xlastBands; }

private:
    struct Counts;
    bool xisSameExpansion (int inputCount, int outputCount, int bandCount, const juce::StringArray* inputNames,
                           const juce::StringArray* outputNames) const;
    void xremoveExpandedCopies();
    void xexpandItem (XBaseObject* item, const Counts& counts);

    int xlastInputs = -1;
    int xlastOutputs = -1;
    int xlastBands = -1;
    juce::StringArray xlastInputNames;
    juce::StringArray xlastOutputNames;
    juce::Array<XCompilableComponent*> xmodules;   // not owned
};
