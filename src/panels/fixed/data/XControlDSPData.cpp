/*
 * Loads the embedded control configuration once and hands out its input and output parameter sets.
 * getInstance builds the shared object on demand and remembers a failure, XloadControlDspXML fills
 * the counts and the two sets, and the lookup methods pick a side by direction. The sets stay
 * owned by the object, so pointers from the lookups are dead after deleteInstance.
 */
#include "panels/fixed/data/XControlDSPData.h"
#include "core/app/XResources.h"
#include "core/util/XUtility.h"

namespace
{
    // The process-wide data and whether its load failed; touched on the
    // message thread only.
    std::unique_ptr<XControlDSPData>& instance()
    {
        static std::unique_ptr<XControlDSPData> data;
        return data;
    }

    bool& loadFailed()
    {
        static bool failed = false;
        return failed;
    }

    // A missing count reads as 0, and only the low byte is kept: 300 becomes 44.
    juce::uint8 readCount (const juce::XmlElement& root, const char* name)
    {
        return (juce::uint8) (root.getIntAttribute (name, 0) & 0xFF);
    }
}

XControlDSPData* XControlDSPData::getInstance()
{
    auto& data = instance();
    if (data == nullptr && ! loadFailed())
    {
        // The object is in the shared pointer before it loads, so a getInstance call made during
        // loading would get this same object and not start a second load.
        data = std::make_unique<XControlDSPData>();
        if (! data->XloadControlDspXML())
        {
            data.reset();
            loadFailed() = true;
        }
    }
    return data.get();
}

void XControlDSPData::deleteInstance()
{
    instance().reset();
    loadFailed() = false;
}

XControlDSPData::~XControlDSPData()
{
    // Members would otherwise be destroyed in reverse order of declaration, outputs first; the
    // explicit resets put the inputs first.
    inputs.reset();
    outputs.reset();
}

bool XControlDSPData::XloadControlDspXML()
{
    int size = 0;
    const char* bytes = XResources::XgetNamedResource (XRESOURCE_NAME, size);

    juce::String error;
    // A resource that is not found is passed on with length 0, so it ends in the same logged
    // failure as a broken document.
    const auto root = XUtility::XreadXmlData (bytes, bytes == nullptr ? 0 : (size_t) size,
                                              juce::String ("resource:") + XRESOURCE_NAME, error);
    if (root == nullptr)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR,
                                   juce::String ("XControlDSPData->XloadControlDspXML: Cannot Parse XML from resource:")
                                       + XRESOURCE_NAME + " *** Error : " + error);
        return false;
    }

    inputNumber = readCount (*root, "IN_NUM");
    outputNumber = readCount (*root, "OUT_NUM");
    physicalInputNumber = readCount (*root, "PHYSICAL_IN");
    physicalOutputNumber = readCount (*root, "PHYSICAL_OUT");

    for (auto* child : root->getChildIterator())
    {
        std::unique_ptr<XControlParameterSet>* side = nullptr;
        if (child->hasTagName ("INPUTS"))
            side = &inputs;
        else if (child->hasTagName ("OUTPUTS"))
            side = &outputs;
        if (side == nullptr)
            continue;
        auto set = std::make_unique<XControlParameterSet>();
        // The old set goes first and the new one is stored only after loading, so meanwhile this
        // side is null.
        side->reset();
        set->XloadXML (*child);
        *side = std::move (set);
    }
    return true;
}

XControlParameterSet* XControlDSPData::XgetParameterSet (int direction) const
{
    if (direction == 0)
        return inputs.get();
    if (direction == 1)
        return outputs.get();
    return nullptr;
}

XParameterBase* XControlDSPData::XgetParameterGroup (int direction, int kind, int index) const
{
    const auto* set = XgetParameterSet (direction);
    return set == nullptr ? nullptr : set->XfindParameterGroup (kind, index);
}
