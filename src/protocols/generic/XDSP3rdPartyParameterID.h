#pragma once
#include "protocols/generic/XDSPDeviceValueRange.h"
#include "records/XDSPParameterID.h"

// The parameter id of a control that drives another maker's device with raw
// commands the user types (element THIRD_PARTY_CONTROL; readers also accept
// 3RD_PARTY_CONTROL): where the device is (IP, port, TCP or UDP), how a
// command is framed (an optional start byte, end bytes, a checksum), a write
// command with a place for the value, a read command, and the pattern of the
// reply to a read with a place for the value. The 3rd-party service sends the
// commands built here and hands back the replies; the test processor and the
// 3rd-party control screen use the same operations.
//
// Positions ("pos") count the bytes of a command from 1; -1 means unset.
//
// Command texts, by string format: 0 plain text (its UTF-8 bytes); 1 hex
// tokens separated by blanks; 2 hex tokens separated by commas; 3 decimal
// tokens separated by blanks; 4 decimal tokens separated by commas. A text
// parses into a byte block: the start byte (start type 1), the bytes of the
// text, the end bytes of the end type (1: 0x0D; 2: XEND_BYTE; 3: 0x0D then
// XEND_BYTE; 4: END_RAW), and with a checksum kind the checksum written in.
// The blocks follow the texts and the framing fields: every setter that
// changes one parses again, and so does reading the element.
//
// Value formats: 0 none; 1 decimal text (DSP_DECIMAL implied decimals,
// zero-padded to the value length); 2 32-bit big-endian; 3 16-bit big-endian
// (read unsigned); 4 one byte (read signed); 5 base-96 printable text (each
// byte 32 + a digit, most significant first).
//
// Checksum kinds: 0 none; 1 the sum of the bytes before the end bytes; 2 the
// same sum after the start byte; 3 one printable byte just before the end
// bytes. Outgoing sums take the bytes signed and are written least
// significant byte first; replies are summed unsigned, checked most
// significant byte first; kind 3 wraps the outgoing sum at 256 but not the
// reply's (devices that speak it expect exactly this).
//
// Keys: the key is the 64-bit text hash of the MD5 digest of the read
// command bytes (of the write command bytes when there are none); the short
// id (XgetPackedAddress) the 32-bit hash over the read command bytes; the
// device id holds the port in its low word and the IPv4 address in its high
// word, with bits 16-23 set (the mark of 3rd-party device ids). XgetPackedID
// computes device id and key, XgetCachedPackedID only when nothing is cached;
// XsetReadRawString and XsetStringFormat recompute key and short id, reading
// XML leaves them.
//
// The setters below with a 'changed' flag clear it first and set it when the
// stored value changes; they answer true unless said otherwise. (The range
// setters of XDSPDeviceValueRange only ever set it.)
//
// The device-side range, decimals, unit and the linear maps are
// XDSPDeviceValueRange's. Texts are written XML-escaped.
class XDSP3rdPartyParameterID : public XDSPParameterID, public XDSPDeviceValueRange
{
public:
    // The byte of end type 2 (and the second of end type 3); the 3rd-party
    // control screen labels it "LF <0x0f>".
    static constexpr juce::uint8 XEND_BYTE = 0x0F;
    static constexpr juce::uint8 XCARRIAGE_RETURN = 0x0D;
    // Longest command text parsed, in UTF-8 bytes.
    static constexpr int XMAX_RAW_TEXT_BYTES = 1024;

    XDSP3rdPartyParameterID() = default;
    ~XDSP3rdPartyParameterID() override = default;

    // --- XML ----------------------------------------------------------------------------------
    // Reads every attribute, then the derived settings; a framing that does
    // not parse writes "XDSP3rdPartyParameterID::XloadDSPParamXMLAttribute:
    // Error re-generating data buffer" (level 1). Always true.
    bool XloadXMLAttributes (const juce::XmlElement& element) override;
    // "\n<THIRD_PARTY_CONTROL", the attributes, ">", "\n</THIRD_PARTY_CONTROL>".
    bool XsaveXML (juce::OutputStream& out) override;
    // IP, PORT, TRANSPORT; TCP_KEEP when on, PERIODIC_READ when off; the
    // checksum with a kind; WRITE_ENABLE, READ_ENABLE when on; STRING_FORMAT,
    // VALUE_FORMAT; the range; START_TYPE (START_RAW with type 1), END_TYPE
    // (END_RAW with type 4) when not 0; the write command and its value place
    // with write enabled, the read command, reply and its value place with
    // read enabled (texts when not empty, places when not -1).
    bool XsaveXMLAttributes (juce::OutputStream& out) override;

    // --- comparisons and copy -------------------------------------------------------------------
    // A 3rd-party id with the same stored key.
    bool XisSameParameter (const XDSPParameterID* other) const override;
    bool XisEqual (const XDSPParameterID* other) const override;
    // A 3rd-party id with the same IP text.
    bool XisSameDevice (const XDSPParameterID* other) const override;
    // The description from any id; from a 3rd-party id every field, the
    // stored key, short id and device id, the texts and the parsed blocks
    // (not the token lists, not the test fields).
    void XcopyFrom (const XDSPParameterID* other) override;

    // --- device id and keys ---------------------------------------------------------------------
    juce::int64 XgetDevicePhysicalID() const override { return xdeviceID; }
    juce::int64 XgetPackedID() override;
    // The short id.
    int XgetCachedPackedAddress() override;
    int XgetPackedAddress() override;

    // --- framing ----------------------------------------------------------------------------------
    // Start byte and count, end byte and count from the start and end
    // types, then the three texts parsed again; true when all three parse.
    bool XupdateDerivedSettings();
    // Writes the checksum into an outgoing command (whole block).
    bool XcomputeChecksum (juce::MemoryBlock& block) const;
    bool XcomputeChecksum (juce::uint8* bytes, int numBytes) const;
    // Checks the checksum of a reply; kind 0 passes.
    bool XverifyChecksum (const juce::uint8* bytes, int numBytes) const;
    // Writes the value into 'length' bytes at 'place' in the value format.
    bool XencodeValue (int format, juce::uint8* place, int length, int value) const;
    // Reads 'length' bytes at 'bytes' in the value format.
    bool XdecodeValue (int format, const juce::uint8* bytes, int length, int& value) const;

    // --- commands -----------------------------------------------------------------------------------
    // The buffer grows to at least the command's length and takes its bytes
    // at its start; with a checksum kind the checksum is computed over the
    // whole buffer and gives the result.
    bool XgetReadCommand (juce::MemoryBlock& buffer) const;
    bool XgetWriteCommand (juce::MemoryBlock& buffer) const;
    // The write command with the value written into its place (when there is
    // a value format and the place lies inside the command), then the checksum.
    bool XgetWriteCommandWithValue (juce::MemoryBlock& buffer, int value) const;
    // The reply expected to a read: its length (0 without a reply pattern),
    // the reply buffer grown to it, and the end byte that closes it.
    bool XgetReadCommandBuffer (juce::MemoryBlock& reply, int& expectedLength, bool& usesEndByte,
                                juce::uint8& endByte) const;
    void XgetReplyEndByte (bool& usesEndByte, juce::uint8& endByte) const;
    // Checks a reply against the reply pattern (equal outside the checksum
    // and value bytes, checksum right, not longer) and reads its value; a
    // decimal-text value may end early, at the reply's end bytes.
    bool XextractReadResultValue (const juce::uint8* reply, int numBytes, int& value) const;
    bool XextractReadResultValue (const juce::MemoryBlock& reply, int& value) const;

    // --- ranges offered to the configuration screen ------------------------------------------------
    // Positions and lengths where the value may stand in the write command
    // and in the reply; false for an empty block or value format 0.
    bool XgetWriteValueRange (int& lowestPos, int& highestPos, int& shortest, int& longest) const;
    bool XgetReadResultValueRange (int& lowestPos, int& highestPos, int& shortest, int& longest) const;
    // Where the checksum may stand in the shortest non-empty block; false
    // without one or for a kind other than 1 and 2.
    bool XgetCheckSumRange (int& lowestPos, int& highestPos, int& shortest, int& longest) const;

    // --- value conversions ---------------------------------------------------------------------------
    // The linear maps between the DSP range and [low, high].
    juce::int64 XmapDSPToControlValue (int high, int low, int dspValue) const;
    int XmapControlToDSPValue (int high, int low, juce::int64 controlValue) const;
    // The mapped control value / the scale factor.
    double XgetControlValueAsDouble (int high, int low, int dspValue) const;
    // floor (number x factor + 0.5), mapped to the DSP range.
    int XgetControlValueFromDouble (int high, int low, double number) const;
    // The mapped control value; as XformatValue with value format 1.
    juce::String XgetControlValueText (int high, int low, int dspValue) const;
    // value / 10^decimals with 1 to 4 decimals, else the integer, whatever
    // the value format.
    juce::String XformatValue (juce::int64 value) const;
    // With value format 1 number x factor; floor (x + 0.5).
    juce::int64 XconvertDisplayToRaw (double number) const;
    // XformatValue with value format 1, else the integer.
    juce::String XgetDisplayValueString (juce::int64 value) const;

    // --- fields ---------------------------------------------------------------------------------------
    const juce::String& XgetIPAddress() const { return xip; }
    void XsetIPAddress (const juce::String& ip) { xip = ip; }
    int XgetPort() const { return xport; }
    void XsetPort (int port) { xport = port; }
    int XgetTransport() const { return xtransport; }
    void XsetTransport (int transport) { xtransport = transport; }
    bool XisTCPKeepAlive() const { return xtcpKeep; }
    void XsetTCPKeepAlive (bool on) { xtcpKeep = on; }
    bool XisPeriodicRead() const { return xperiodicRead; }
    void XsetPeriodicRead (bool on) { xperiodicRead = on; }
    bool XisWriteEnabled() const { return xwriteEnabled; }
    bool XisReadEnabled() const { return xreadEnabled; }
    int XgetCheckSumType() const { return xcheckSumType; }
    int XgetStringFormat() const { return xstringFormat; }
    int XgetValueFormat() const { return xvalueFormat; }
    int XgetStartType() const { return xstartType; }
    int XgetEndType() const { return xendType; }
    juce::uint8 XgetStartByte() const { return xstartByte; }
    juce::uint8 XgetEndByte() const { return xendByte; }
    juce::uint8 XgetStartRawByte() const { return xstartRaw; }
    juce::uint8 XgetEndRawByte() const { return xendRaw; }
    int XgetStartCount() const { return xstartCount; }
    int XgetEndCount() const { return xendCount; }
    int XgetCheckSumStart() const { return xcheckSumPos; }
    int XgetCheckSumLength() const { return xcheckSumLength; }
    int XgetWriteValueStart() const { return xwriteValuePos; }
    int XgetWriteValueLength() const { return xwriteValueLength; }
    int XgetReadResultValueStart() const { return xreadValuePos; }
    int XgetReadResultValueLength() const { return xreadValueLength; }
    const juce::String& XgetWriteRawString() const { return xwriteRaw; }
    const juce::String& XgetReadRawString() const { return xreadRaw; }
    const juce::String& XgetReadResultRawString() const { return xreadResultRaw; }
    const juce::MemoryBlock& XgetWriteRawData() const { return xwriteBytes; }
    const juce::MemoryBlock& XgetReadRawData() const { return xreadBytes; }
    const juce::MemoryBlock& XgetReadResultRawData() const { return xreadResultBytes; }
    // The tokens of each text, parsed with token collection when the list is empty.
    const juce::StringArray& XgetWriteTokens();
    const juce::StringArray& XgetReadTokens();
    const juce::StringArray& XgetReadResultTokens();

    // Store, report, parse again; a value place that no longer fits the
    // block becomes -1, -1. False when a changed text does not parse (the
    // text stays stored).
    bool XsetWriteRawString (const juce::String& text, bool& changed);
    bool XsetReadResultRawString (const juce::String& text, bool& changed);
    // Store, report, parse; then always recompute key and short id. False
    // when a changed text does not parse (the text stays stored).
    bool XsetReadRawString (const juce::String& text, bool& changed);
    // Parses the three non-empty texts again (as above) and recomputes key
    // and short id.
    bool XsetStringFormat (int format, bool& changed);
    // Formats 2, 3, 4, 5 set both value lengths to 4, 2, 1, 3; any other
    // sets a length below 1 to 4.
    bool XsetValueFormat (int format, bool& changed);
    // Kind 3, or a checksum length below 0, sets the length to 1.
    bool XsetCheckSumType (int kind, bool& changed);
    bool XsetStartType (int type, bool& changed);
    bool XsetEndType (int type, bool& changed);
    bool XsetStartRawByte (juce::uint8 value, bool& changed);
    bool XsetEndRawByte (juce::uint8 value, bool& changed);
    bool XsetCheckSumStart (int pos, bool& changed);
    bool XsetCheckSumLength (int length, bool& changed);
    bool XsetWriteEnable (bool on, bool& changed);
    bool XsetReadEnable (bool on, bool& changed);
    // Refused (false, nothing changed) when the place would not fit the
    // write command bytes (or the reply bytes).
    bool XsetWriteValueStart (int pos, bool& changed);
    bool XsetWriteValueLength (int length, bool& changed);
    bool XsetReadResultValueStart (int pos, bool& changed);
    bool XsetReadResultValueLength (int length, bool& changed);

    // --- the last command test (test processor and test screen) ------------------------------------
    int XgetTestStatus() const { return xtestStatus; }
    void XsetTestStatus (int status) { xtestStatus = status; }
    juce::MemoryBlock& XgetTestCommandBytes() { return xtestCommand; }
    juce::MemoryBlock& XgetTestReplyBytes() { return xtestReply; }
    void XclearTestCommandBytes() { xtestCommand.reset(); }
    void XclearTestReplyBytes() { xtestReply.reset(); }

private:
    juce::int64 xcomputeKey();
    // Parses a text into its block (with the framing and checksum); the
    // tokens are collected when asked.
    bool xparseRawString (const juce::String& text, juce::MemoryBlock& block, juce::StringArray& tokens,
                          bool collect) const;
    // Parses and drops a value place that no longer fits the block.
    bool xparseWithValuePlace (const juce::String& text, juce::MemoryBlock& block, int& pos, int& length);
    bool xgetValueRange (const juce::MemoryBlock& block, int pos, int length, int& lowestPos, int& highestPos,
                         int& shortest, int& longest) const;
    bool xgetCommand (const juce::MemoryBlock& command, juce::MemoryBlock& buffer) const;
    // Whether the block holds pos + length - 1 bytes.
    static bool xfits (const juce::MemoryBlock& block, int pos, int length);
    template <class T>
    bool xsetFraming (T& field, T value, bool& changed);

    juce::String xip;
    int xport = 0;
    int xtransport = 0;          // 0 TCP, 1 UDP
    bool xtcpKeep = true;
    bool xperiodicRead = true;
    int xshortID = -1;
    juce::int64 xdeviceID = 0;
    bool xwriteEnabled = true;
    bool xreadEnabled = false;
    int xcheckSumType = 0;
    int xstringFormat = 0;
    int xvalueFormat = 0;        // a new id has none; absent in XML reads as 1
    int xstartType = 0;
    int xendType = 0;
    juce::uint8 xstartByte = 0;  // derived
    juce::uint8 xendByte = 0;    // derived
    juce::uint8 xstartRaw = 0;
    juce::uint8 xendRaw = 0;
    int xstartCount = 0;         // derived
    int xendCount = 0;           // derived
    int xcheckSumPos = -1;
    int xcheckSumLength = -1;
    int xwriteValuePos = -1;
    int xwriteValueLength = -1;
    int xreadValuePos = -1;
    int xreadValueLength = -1;
    juce::String xwriteRaw;
    juce::String xreadRaw;
    juce::String xreadResultRaw;
    juce::MemoryBlock xwriteBytes;
    juce::MemoryBlock xreadBytes;
    juce::MemoryBlock xreadResultBytes;
    juce::StringArray xwriteTokens;
    juce::StringArray xreadTokens;
    juce::StringArray xreadResultTokens;
    int xtestStatus = 0;
    juce::MemoryBlock xtestCommand;
    juce::MemoryBlock xtestReply;
};
