#include "support/fakes/FakeProjectStandIns.h"
#include "core/util/XUtility.h"
#include "records/XUniqueAudioIOBufferID.h"
#include "records/XUniqueLogicIOBufferID.h"

namespace morixtest::fakes
{
    namespace
    {
        const char* const schematicTags[] = { "COMPONENT" };
    }

    FakeControlSchematic::FakeControlSchematic()
    {
        XsetAcceptedChildTags (schematicTags, 1);
        xsetGrowableCanvas (true);
    }

    bool FakeControlSchematic::XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag)
    {
        return XUtility::XwriteStringToStream (out, "\n<CTL_SCHEMATIC")
            && XDocumentContainer::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, "\n</CTL_SCHEMATIC>");
    }

    void FakeControlSchematic::XremoveAllChildren()
    {
        ++resets;
        XDocumentContainer::XremoveAllChildren();
    }

    bool FakeControlSchematic::xpreCompileSchematic (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic,
                                                     int& errorCode, juce::String& messages)
    {
        ++preCompiles;
        allocatorsWereCurrent = audio != nullptr && logic != nullptr && XUniqueAudioIOBufferID::XgetCurrent() == audio
                                && XUniqueLogicIOBufferID::XgetCurrent() == logic;
        if (preCompilePasses)
            return true;
        errorCode = preCompileCode;
        messages << preCompileMessage;
        return false;
    }

    bool FakeControlSchematic::XcompileProjectSchematic (const juce::File& file, const XProjectDeviceIDMaps& maps,
                                                         juce::String& hash, int& errorCode, juce::String& messages)
    {
        compiledFiles.push_back (file);
        compiledTargets.push_back (maps.deviceTargets);
        if (! compilePasses)
        {
            errorCode = compileCode;
            messages << compileMessage;
            return false;
        }
        if (file != juce::File())
            file.replaceWithText (compiledText);
        hash = compileHash;
        return true;
    }

    void FakeNetworkComponent::XobjectInitialize()
    {
        XNamedComponent::XobjectInitialize();
        xsetObjectKindBits (0x1);
    }

    bool FakeNetworkComponent::XsaveXML (juce::OutputStream& out, bool sub, int value, bool flag)
    {
        return XUtility::XwriteStringToStream (out, "\n<COMPONENT")
            && XNamedComponent::XsaveXML (out, sub, value, flag)
            && XUtility::XwriteStringToStream (out, "\n</COMPONENT>");
    }
}
