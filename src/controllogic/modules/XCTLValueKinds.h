#pragma once
#include <cstring>
#include "controllogic/modules/XCTLRuntime.h"

// The three value kinds of the feedback and storage blocks: how a value is
// taken from the engine's table, compared, reported, put back into the
// table and read from a stored value or a parameter-write text.
namespace XCTLValueKinds
{
    struct XLogic
    {
        using Type = bool;
        static bool XfromVar (const juce::var& v, Type& out) { out = (bool) v; return true; }
        static bool XsameValue (Type a, Type b) { return a == b; }
        static juce::String XtoText (Type v) { return v ? "1" : "0"; }
        static juce::var XtoVar (Type v) { return v; }
        static Type XfromText (const juce::String& text) { return XCTLRuntime::XtextToInt (text) == 1; }
        static Type XfromStored (const XCTLCompilableComponent& m, int type, int channel, int parameter)
        {
            return XCTLRuntime::XstoredBool (m, type, channel, parameter);
        }
        // The settings of parameter 2 are true when their integer value is 1.
        static Type XfromStoredSetting (const XCTLCompilableComponent& m, int type, int channel, int parameter)
        {
            return XCTLRuntime::XstoredIsOne (m, type, channel, parameter);
        }
    };

    struct XNumeric
    {
        using Type = double;
        static bool XfromVar (const juce::var& v, Type& out) { out = (double) v; return true; }
        static bool XsameValue (Type a, Type b) { return a == b; }
        static juce::String XtoText (Type v) { return XCTLRuntime::XdoubleText (v); }
        static juce::var XtoVar (Type v) { return v; }
        static Type XfromText (const juce::String& text) { return XCTLRuntime::XtextToDouble (text); }
        static Type XfromStored (const XCTLCompilableComponent& m, int type, int channel, int parameter)
        {
            return XCTLRuntime::XstoredDouble (m, type, channel, parameter);
        }
        static Type XfromStoredSetting (const XCTLCompilableComponent& m, int type, int channel, int parameter)
        {
            return XfromStored (m, type, channel, parameter);
        }
    };

    // Copies a value; an empty byte block is never handed to the framework's
    // copy, which passes its null data to memcpy.
    template <class Target, class Source>
    inline void XcopyValue (Target&& target, const Source& source) { target = source; }
    inline void XcopyValue (juce::MemoryBlock& target, const juce::MemoryBlock& source)
    {
        if (source.isEmpty())
            target.reset();
        else
            target.replaceAll (source.getData(), source.getSize());
    }

    struct XBytes
    {
        using Type = juce::MemoryBlock;
        // Only a value that holds a byte block counts.
        static bool XfromVar (const juce::var& v, Type& out)
        {
            auto* block = v.getBinaryData();
            if (block == nullptr)
                return false;
            // The framework's copy hands an empty block's null data to memcpy.
            if (block->isEmpty())
                out.reset();
            else
                out.replaceAll (block->getData(), block->getSize());
            return true;
        }
        // Two empty blocks are the same without comparing their (null) data.
        static bool XsameValue (const Type& a, const Type& b)
        {
            return a.getSize() == b.getSize()
                && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
        }
        static juce::String XtoText (const Type& v) { return XCTLRuntime::XhexText (v); }
        static juce::var XtoVar (const Type& v) { return juce::var (v); }
        static Type XfromText (const juce::String& text) { return XCTLRuntime::XbytesFromHex (text); }
        static Type XfromStored (const XCTLCompilableComponent& m, int type, int channel, int parameter)
        {
            return XCTLRuntime::XstoredBlock (m, type, channel, parameter);
        }
        static Type XfromStoredSetting (const XCTLCompilableComponent& m, int type, int channel, int parameter)
        {
            return XfromStored (m, type, channel, parameter);
        }
    };
}
