#include "records/XRecordText.h"
#include "core/util/XUtilityText.h"

juce::String XRecordText::XtextFromBytes (const void* bytes, size_t numBytes)
{
    return XUtilityText::XtextFromDeviceBytes (bytes, numBytes);
}
