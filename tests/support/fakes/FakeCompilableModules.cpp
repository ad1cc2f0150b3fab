/*
 * Builds modules for the compile tests with points from the object factory, and serves their
 * buffer ids from whichever audio or logic allocator is current at the call. A point's type number
 * links the two halves: it selects the factory id when the point is made and the allocator when a
 * buffer is asked for or given back. The buffer calls log to one static list shared by the
 * modules, so a test can compare the order of events across modules, but entries from an earlier
 * case remain until the list is cleared.
 */
#include "support/fakes/FakeCompilableModules.h"
#include "core/util/XUtility.h"
#include "model/XCompilableIO.h"
#include "records/XUniqueAudioIOBufferID.h"
#include "records/XUniqueLogicIOBufferID.h"

namespace morixtest::fakes
{
    namespace
    {
        // The -1 covers plain points as well as unlisted letters; makePoint tells the two apart by
        // the letter itself.
        int typeOf (char c)
        {
            switch (c)
            {
                case 'a': return 0;
                case 'l': return 1;
                case 'c': return 6;
                case 'L': return 17;
                case 'N': return 18;
                case 'B': return 19;
                default: return -1;
            }
        }

        XIO* makePoint (char c, XBaseObject* parent, int direction)
        {
            const int type = typeOf (c);
            const bool plain = c == 'p' || c == 'P';
            // Typed points sit at 280000 plus their type, so 'L' (17) gives 280017, while 'x' has
            // type -1 and gets 80001.
            const int id = plain ? 80000 : type < 0 ? 80001 : 280000 + type;
            auto* object = XBaseObject::XcreateObject (id, parent);
            auto* point = dynamic_cast<XIO*> (object);
            if (point == nullptr)
            {
                // The cast fails when the factory returns nothing or an object that is no XIO; the
                // latter has no other owner here.
                delete object;
                return nullptr;
            }
            // 'P' overrides the direction of the side it is listed on.
            point->XsetDirection (c == 'P' ? XIO::XINOUT : direction);
            return point;
        }

        bool isAudio (int type) { return type == 0; }
        bool isLogic (int type) { return type == 1 || type == 6 || (type >= 17 && type <= 19); }
    }

    void FakeCompilableModule::XbuildPoints (const std::string& inputs, const std::string& outputs)
    {
        for (char c : inputs)
            XappendInputPoint (makePoint (c, this, XIO::XINPUT));
        for (char c : outputs)
            XappendOutputPoint (makePoint (c, this, XIO::XOUTPUT));
    }

    void FakeCompilableModule::removePoint (bool input, int index, bool leaveHole)
    {
        auto& points = input ? xinputPoints : xoutputPoints;
        if (! juce::isPositiveAndBelow (index, points.size()))
            return;
        // With leaveHole the array still holds the pointer until the slot is set to nullptr below;
        // otherwise the removal has already closed the gap. Either way the point is disconnected
        // before it is deleted at scope end.
        std::unique_ptr<XIO> point (leaveHole ? points[index] : points.removeAndReturn (index));
        point->XdisconnectAll();
        if (leaveHole)
        {
            points.set (index, nullptr);
            return;
        }
        // Taking index 1 out of four points renumbers the old 2 and 3 to 1 and 2, and the count
        // becomes 3. Empty slots are stepped over but still count.
        for (int i = index; i < points.size(); ++i)
            if (auto* p = points.getUnchecked (i))
                p->XsetNumber (i);
        (input ? xnumInputs : xnumOutputs) = points.size();
    }

    void FakeCompilableModule::record (const char* what, int pointType, juce::uint16 id)
    {
        // A typical entry is "take M audio 1a": the hex has no prefix or padding. Whatever is not
        // audio is labelled logic.
        events.push_back (std::string (what) + " " + XgetName().toStdString() + (isAudio (pointType) ? " audio " : " logic ")
                          + juce::String::toHexString ((int) id).toStdString());
    }

    juce::uint16 FakeCompilableModule::XgetNextIOBuffer (int pointType, juce::uint16&, juce::uint16&)
    {
        juce::uint16 id = 0;
        if (isAudio (pointType))
            id = XUniqueAudioIOBufferID::XgetNextIOBufferID();
        else if (isLogic (pointType))
            id = XUniqueLogicIOBufferID::XgetNextIOBufferID();
        else
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, "FakeCompilableModule::XgetNextIOBuffer: Invalid point type!");
            // Returns before record, so a refused type leaves no "take" event.
            return 0;
        }
        record ("take", pointType, id);
        return id;
    }

    void FakeCompilableModule::XreleaseIOBuffer (int pointType, juce::uint16 bufferId)
    {
        if (isAudio (pointType))
            XUniqueAudioIOBufferID::XreleaseIOBufferID (bufferId);
        else if (isLogic (pointType))
            XUniqueLogicIOBufferID::XreleaseIOBufferID (bufferId);
        else
        {
            XUtility::XwriteLogString (XUtility::XLOG_ERROR, "FakeCompilableModule::XreleaseIOBuffer: Invalid point type!");
            return;
        }
        record ("give", pointType, bufferId);
    }

    static juce::uint16 reserved (int pointType, bool first)
    {
        XIOBufferIDAllocator* allocator = nullptr;
        if (isAudio (pointType))
            allocator = XUniqueAudioIOBufferID::XgetCurrent();
        else if (isLogic (pointType))
            allocator = XUniqueLogicIOBufferID::XgetCurrent();
        // Without a current allocator, or for a type of neither kind, the id is 0, and the callers
        // still log it.
        if (allocator == nullptr)
            return 0;
        return first ? allocator->XgetFirstReservedID() : allocator->XgetSecondReservedID();
    }

    juce::uint16 FakeCompilableModule::XgetEmptyInputIOBuffer (int pointType, juce::uint16&, juce::uint16&)
    {
        const auto id = reserved (pointType, true);
        record ("empty-in", pointType, id);
        return id;
    }

    juce::uint16 FakeCompilableModule::XgetEmptyOutputIOBuffer (int pointType, juce::uint16&, juce::uint16&)
    {
        const auto id = reserved (pointType, false);
        record ("empty-out", pointType, id);
        return id;
    }

    bool FakeCompilableModule::XcompileObject()
    {
        ++compileCalls;
        return XCompilableComponent::XcompileObject();
    }

    XModulePreset& FakeCompilableModule::makeCurrentValues()
    {
        // A second call replaces the earlier preset, so references returned before it no longer
        // hold.
        xcurrentValues.reset (dynamic_cast<XModulePreset*> (XBaseObject::XcreateObject (XMODULE_PRESET_OBJECT_ID, this)));
        xcurrentValues->XsetPresetID (XCURRENT_VALUES_ID);
        return *xcurrentValues;
    }
}
