// The module layout of an Audio Weaver processor (a JSON text) turned into
// Audio Weaver modules on the schematic.
#include "core/util/XUtility.h"
#include "core/util/XUtilityJson.h"
#include "dsp/XAWDSPModuleComponent.h"
#include "dsp/XSchematicContainer.h"

namespace
{
    void logErrorSchematicContainerLayout (const juce::String& text)
    {
        XUtility::XwriteLogString (XUtility::XLOG_ERROR, text);
    }

    // The hexadecimal digits of the text as one number; any other character is ignored.
    juce::uint32 hexDigitsOf (const juce::String& text)
    {
        // Digits shift in from the right, four bits each: "0x1F" gives 0, skips the x, then gives
        // 1 and 31. Beyond eight digits the oldest ones fall out of the 32-bit value.
        juce::uint32 value = 0;
        for (auto c : text)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (c);
            if (digit >= 0)
                value = (value << 4) | (juce::uint32) digit;
        }
        return value;
    }
}

// Returns false for refused text, a failed parse or an element whose object cannot be made as a
// module. Children added before such an element stay in the schematic.
bool XSchematicContainer::XimportModuleLayout (const void* data, size_t length)
{
    if (length > XMAX_LAYOUT_BYTES)
    {
        logErrorSchematicContainerLayout ("XSchematicContainer::XimportModuleLayout: Module layout refused: " + juce::String ((juce::int64) length)
                  + " bytes, more than " + juce::String ((juce::int64) XMAX_LAYOUT_BYTES));
        return false;
    }
    // Bytes that are not UTF-8 would make a text the framework reads past its end.
    if (data != nullptr && ! XUtilityJson::XisStrictUTF8 (data, length))
    {
        logErrorSchematicContainerLayout ("XSchematicContainer::XimportModuleLayout: Module layout refused: not UTF-8 text");
        return false;
    }
    auto text = data != nullptr ? juce::String::fromUTF8 (static_cast<const char*> (data), (int) length) : juce::String();
    // The layout may arrive wrapped as one quoted string: "[{\"a\":1}]" becomes [{"a":1}]. This
    // has to precede the JSON checks, since the parser would otherwise yield a string and no
    // array.
    if (text.length() >= 2 && text.startsWithChar ('"') && text.endsWithChar ('"'))
        text = text.substring (1, text.length() - 1).replace ("\\\"", "\"");

    if (const auto refusal = XUtilityJson::XrefusalOfJson (text, XMAX_LAYOUT_DEPTH); refusal.isNotEmpty())
    {
        logErrorSchematicContainerLayout ("XSchematicContainer::XimportModuleLayout: Module layout refused: " + refusal);
        return false;
    }

    juce::var layout;
    if (juce::JSON::parse (text, layout).failed())
        return false;
    // Valid JSON that is not an array adds nothing and still counts as success.
    const auto* modules = layout.getArray();
    if (modules == nullptr)
        return true;

    int y = 10;
    for (const auto& element : *modules)
    {
        if (! element.hasProperty ("mod_name") || ! element.hasProperty ("classID"))
            continue;
        // The low 16 bits make the class ID, so "0x1BEEF" creates class 0xBEEF.
        const int classId = (int) (hexDigitsOf (element["classID"].toString()) & 0xFFFFu);
        auto* made = XBaseObject::XcreateObject (classId, this);
        if (made == nullptr)
            return false;
        // Until XaddChild below, the new object is still this function's to free, so one of the
        // wrong type is deleted here.
        auto* module = dynamic_cast<XAWDSPModuleComponent*> (made);
        if (module == nullptr)
        {
            delete made;
            return false;
        }

        // Stays 0 when no control matches the module's channel parameter; with several matches the
        // last one wins. The size is read as hexadecimal digits, so "10" means 16 channels.
        int channels = 0;
        if (const auto* controls = element["ctrlList"].getArray())
        {
            const auto channelParameter = module->XgetChannelParameterName();
            for (const auto& control : *controls)
                if (control.hasProperty ("ctrl_name") && control.hasProperty ("size")
                    && control["ctrl_name"].toString() == channelParameter)
                    channels = (int) hexDigitsOf (control["size"].toString());
        }

        // Modules stack in one column at y 10, 80, 150 and so on: 60 high with a gap of 10.
        // Skipped elements leave no hole, because y advances after a module is added.
        module->XsetBounds (10, y, 100, 60);
        module->XsetName (element["mod_name"].toString());
        module->XsetChannelCount (channels);
        XaddChild (module);
        y += 70;
    }
    return true;
}
