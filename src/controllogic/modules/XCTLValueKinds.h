#pragma once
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

    struct XBytes
    {
        using Type = juce::MemoryBlock;
        // Only a value that holds a byte block counts.
        static bool XfromVar (const juce::var& v, Type& out)
        {
            auto* block = v.getBinaryData();
            if (block == nullptr)
                return false;
            out = *block;
            return true;
        }
        static bool XsameValue (const Type& a, const Type& b) { return a == b; }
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
