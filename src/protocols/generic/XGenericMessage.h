#pragma once
#include "core/Juce.h"

class XDSPGenericParameterID;
class XGenericMessageDescription;
class XGenericMessageField;
class XGenericProcessProxy;

// The bytes of one message of a generic protocol: built from a message
// description (MSG) and the values of one parameter, or read back from what
// a device sent.
//
//     XGenericMessage m (description);
//     int sequence = 0, length = 0;
//     m.XloadMessageParamID (&id, nullptr, juce::var (value), juce::var(), sequence);
//     if (auto* bytes = m.XgenerateMessageBuffer (length)) send (bytes, length);
//
//     XGenericMessage reply (replyDescription);
//     if (reply.XinterpretMessageBuffer (received, size))
//         for (int i = 0; i < replyDescription->XgetProcessProxyCount(); ++i)
//             reply.XreadMessageProxyParam (replyDescription->XgetProcessProxy (i), &id, value);
//
// Per field the object keeps where its value lies in the value store (or
// none), the value's length (0: no value) and how many bytes the field took
// in the last buffer generated or read. Values are kept in host byte order:
// 1, 2, 4 or 8-byte numbers by the field's data type, texts as their bytes
// (no quotes, no terminator), binary fields as their bytes. A field's
// defined value (DEFINED_V) has the same form.
//
// Both the value store and the message buffer hold 1,024 bytes. Loading
// values or generating bytes that would not fit refuses the message: one
// level-1 line naming the message id, no buffer and length 0 (until the next
// load). Reading received bytes never goes past them nor past the store: a
// field that would is a mismatch.
//
// No lock: one thread at a time builds, fills, generates and sends it. The
// description is not owned and must outlive the object.
class XGenericMessage
{
public:
    // Bytes in the value store and in the message buffer.
    static constexpr int XSTORE_SIZE = 1024;
    static constexpr int XBUFFER_SIZE = 1024;

    // One entry per field of the description (none without one).
    explicit XGenericMessage (const XGenericMessageDescription* description);
    ~XGenericMessage();

    const XGenericMessageDescription* XgetMessageDescription() const { return description; }

    // --- generation -------------------------------------------------------------------------------
    // Chooses every field's value, later sources replacing earlier ones:
    // the next present entry of the proxy values (IS_PROXY; a null entry is
    // not used and the list does not move on); then the first that applies
    // of: key value PARAM_NUM (IS_KEY), device value PARAM_NUM
    // (IS_DEVICE_KEY), the DSP value (IS_VALUE), the dynamic UDP port
    // (IS_DYNAMIC_UDP_PORT), the sequence number (IS_SEQUENCE_NUMBER; each
    // such field takes the current number and moves it on by one).
    // Variants are read as 32-bit integers; the doubles of types 18, 19 and
    // 34 and the default texts of types 30 to 32 are that integer over 10 to
    // the id's DSP_DECIMAL. False without a description or a parameter id
    // ("XGenericMessage::XloadMessageParamID: Null messsage description",
    // nothing loaded), and when the values pass the value store (refused).
    bool XloadMessageParamID (const XDSPGenericParameterID* parameterID,
                              const juce::Array<const juce::var*>* proxyValues,
                              const juce::var& dspValue, const juce::var& dynamicUDPPort,
                              int& sequenceNumber);

    // Writes every field in order, then the checksum into the last checksum
    // field, and returns the buffer with its length; null and 0 without a
    // description ("XGenericMessage::XgenerateMessageBuffer: Null messsage
    // description") or when the message is refused.
    const juce::uint8* XgenerateMessageBuffer (int& length);
    // The buffer and the length of the last generated message.
    const juce::uint8* XgetMessageBuffer (int& length) const;

    // --- interpretation -----------------------------------------------------------------------------
    // Reads the bytes field by field while they match and are not used up.
    // True when every field read whose defined value has VALIDATE carries it
    // and, when a checksum field was read, the checksum agrees; a buffer that
    // ends early matches as far as it goes. False without a description
    // ("XGenericMessage::XinterpretMessageBuffer: Null messsage description").
    bool XinterpretMessageBuffer (const void* bytes, int length);

    // Applies one process proxy to what was read: writes the key values the
    // message carries (or the proxy's hard-coded ones) into the id's key
    // store through its typed setters (a key of another type or number stays
    // as it is), and sets 'value' from the value field. False, changing
    // nothing, without a description, a proxy or an id
    // ("XGenericMessage::XreadMessageProxyParam: Null messsage description").
    bool XreadMessageProxyParam (const XGenericProcessProxy* proxy, XDSPGenericParameterID* parameterID,
                                 juce::var& value) const;
    // Key value 'key' of the id from bytes of a field data type, through the
    // id's typed setter for that type (a key of another type stays as it is).
    // Process proxies and field proxies set their keys this way.
    static void XsetKeyFromFieldBytes (XDSPGenericParameterID* parameterID, int key, int fieldDataType,
                                       const juce::uint8* bytes, int length);

    // --- what the fields hold --------------------------------------------------------------------
    int XgetFieldCount() const { return xvalueLengths.size(); }
    // The field's value in the store, or null; its length (0: none).
    const juce::uint8* XgetFieldValue (int field) const;
    int XgetFieldValueLength (int field) const { return xvalueLengths[field]; }
    // Bytes the field took in the last buffer generated or read.
    int XgetFieldLength (int field) const { return xfieldLengths[field]; }
    int XgetUsedValueBytes() const { return xusedValueBytes; }

    // --- number texts (also for the configuration screens) ---------------------------------------
    // The default text of a double: six significant digits, as a standard
    // stream writes it ("2.5", "1e-07", "1.23457e+06").
    static juce::String XdefaultDoubleText (double value);
    // Whether a STR_FORMAT may format a field of the data type (34 or 35):
    // literal text, "%%", and exactly one conversion of the type's kind
    // (d, i, u, x, X, o for 35; f, F, e, E, g, G, a for 34) with flags
    // "-+ #0", a width and a precision of at most two digits each, no length
    // modifier and no '*'.
    static bool XisSafeNumberFormat (const juce::String& format, int dataType);
    // A double times 10 to 'decimals', cut toward zero, from the shortest
    // decimal text that gives the double back (so 0.29 with 2 decimals is 29,
    // not 28); stops at the ends of the 32-bit range, not-a-number gives 0.
    static int XscaleToInteger (double value, int decimals);
    // The same for a float, from its own shortest text.
    static int XscaleToInteger (float value, int decimals);

private:
    void xresetEntries();
    void xstoreValue (int field, const void* bytes, int length, bool& fits);
    bool xvalueOfVariant (const XGenericMessageField& field, const juce::var& variant, double scale,
                          juce::MemoryBlock& bytes) const;
    int xwriteField (const XGenericMessageField& field, int fieldIndex, juce::uint8* out, int room) const;
    void xrefuse (const char* method);

    const XGenericMessageDescription* description = nullptr;
    juce::uint8 xstore[XSTORE_SIZE] {};
    int xusedValueBytes = 0;
    juce::Array<int> xvaluePositions;
    juce::Array<int> xvalueLengths;
    juce::Array<int> xfieldLengths;
    juce::uint8 xbuffer[XBUFFER_SIZE] {};
    int xmessageLength = 0;
    bool xrefused = false;

    JUCE_DECLARE_NON_COPYABLE (XGenericMessage)
};
