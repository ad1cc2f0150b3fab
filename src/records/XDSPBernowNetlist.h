#pragma once
#include "core/Juce.h"

class XDSPBernowParameterID;

// The compiled form of one processor's DSP schematic as the processor loads
// it: per DSP core a region of module data (a 24-byte header, 16-bit module
// words, a length word in the last four bytes), then sections that tie module
// and parameter identities together. Every number in the buffer is
// big-endian; a new buffer is 0xFF and every byte no operation writes stays
// 0xFF.
//
// The base owns the buffer, the core headers and write positions, the hash
// and the two id maps; the families (XDSPDorvanNetlist, XDSPHalvorinNetlist)
// size the buffer and lay out their sections. A netlist is shared by
// reference count between the device, the compile and the push; the last
// holder's release deletes it. It has no lock: a compile builds a new one and
// replaces the device's reference, so an older one never changes again.
//
//   XDSPBernowNetlist::Ptr netlist = new XDSPDorvanNetlist();
//   netlist->XinitializeNetlistHeader (deviceId, 2);
//
// Invalid core numbers and indexes log a level-1 line and change nothing.
class XDSPBernowNetlist : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDSPBernowNetlist>;

    static constexpr int kHeaderSize = 24;
    static constexpr int kMaxCores = 2;

    XDSPBernowNetlist();
    ~XDSPBernowNetlist() override;

    // --- layout ------------------------------------------------------------------
    // Checks the core count (family), sets the module limit, allocates and lays
    // out the buffer, stores the device id and cores and zeroes every header.
    virtual void XinitializeNetlistHeader (juce::uint64 deviceId, juce::uint32 numCores);
    // Sizes the buffer for the core count; a buffer of the same core region
    // total and size is kept as it is, any other is replaced by a 0xFF one.
    virtual void XallocateNetlistBuffer (juce::uint32 numCores) = 0;
    // Writes each core's write position into its length word.
    virtual void XfinalizeNetlist();
    // Sets the used size, reads the module counts back from the headers and
    // rebuilds the id map (the first entry of a perm id wins).
    virtual void XsetNetlistSize (juce::uint32 length);
    // The parameter dump "DSP_paramDebug.txt" in the data folder.
    virtual bool XwriteParamDebugFile();
    // The text of that dump (also walked by the fuzz target); false without buffer.
    virtual bool xformatParamDebugText (juce::MemoryOutputStream& out) const = 0;

    void XsetNetlistFlags (juce::uint8 first, juce::uint8 schedule, juce::uint8 controlLogic);
    juce::uint8 XgetFirstFlag() const { return xflags[0]; }
    juce::uint8 XgetScheduleFlag() const { return xflags[1]; }
    juce::uint8 XgetControlLogicFlag() const { return xflags[2]; }

    // The sum of the per-core module counts, at most cores x module limit.
    juce::uint16 XgetNumOfModules() const;

    // --- core headers ------------------------------------------------------------
    void XsetHeaderNumOfModule (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfAudioIOBuffer (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfIOPin (juce::uint32 core, juce::uint16 value);
    // The IIR, EQ, band and FIR counts are always stored as 0.
    void XsetHeaderNumOfIIR (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfEQ (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfBand (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfInterCoreAudioBuffer (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfFIR (juce::uint32 core, juce::uint16 value);
    void XsetHeaderNumOfLogicIOBuffer (juce::uint32 core, juce::uint16 value);
    // Stores the low byte of the value.
    void XsetHeaderSamplingRate (juce::uint32 core, juce::uint16 value);

    // Appends one module word to the core's region. A word that would reach
    // the length word in the region's last four bytes is refused like a full
    // region: false, and the position becomes the region size.
    // A compile writes thousands of words, so the usual case is written here
    // and anything else (no buffer, a bad core, a full region) goes to the
    // out-of-line path with its log line.
    bool XwriteBinaryDataArray (juce::uint32 core, juce::uint16 word)
    {
        if (xbuffer != nullptr && xnumCores > 0 && core < xnumCores && core < (juce::uint32) kMaxCores)
        {
            const juce::uint32 position = xwritePositions[core];
            const juce::uint32 at = core * xregionSize + position;
            if (position + 2 <= xregionSize - 4 && at <= xbufferSize && xbufferSize - at >= 2)
            {
                juce::uint8* const bytes = xbuffer.get() + at;
                bytes[0] = (juce::uint8) (word >> 8);
                bytes[1] = (juce::uint8) word;
                xwritePositions[core] = (juce::uint16) (position + 2);
                return true;
            }
        }
        return xwriteBinaryDataArrayChecked (core, word);
    }
    juce::uint16 XgetNetlistPos (juce::uint32 core) const;

    // --- id sections -------------------------------------------------------------
    // Accepted while fewer than cores x module limit entries are held.
    bool XaddPermID (juce::uint16 id) { return xappendID (xpermSection, xpermIdCount, id); }
    bool XaddDynamicID (juce::uint16 id) { return xappendID (xdynamicSection, xdynamicIdCount, id); }

    // --- hash, load and debug ---------------------------------------------------
    // MD5 text of the core regions only; stored and returned.
    juce::String XgenerateHash();
    // Loads netlist bytes into a netlist initialised with the device's core count.
    bool XloadFromMemoryBuffer (const void* data, size_t length);
    // --- cache file "<device id>_Netlist.dat" -------------------------------------
    // The first used-size bytes.
    bool XwriteToCacheFile();
    // Loads into a netlist initialised with the device's core count.
    bool XloadFromCacheFile();
    // The load's steps on a stream of the given length (the file's name for the log).
    bool XloadFromCacheStream (juce::InputStream& in, juce::int64 length, const juce::String& fileName);

    // "DSP_debug_<core>.txt" in the data folder: one "0x........," line per 4 bytes.
    bool XwriteCoreDebugFile (juce::uint32 core);
    // When the "LOG_DSP_DEBUG" setting is on: every core's file, then the
    // parameter dump (what the compile runs after hashing). False when off.
    bool XwriteDebugFilesWhenEnabled();

    // --- accessors ---------------------------------------------------------------
    juce::uint64 XgetDeviceID() const { return xdeviceId; }
    juce::uint32 XgetNumOfCores() const { return xnumCores; }
    juce::uint32 XgetModuleLimit() const { return xmoduleLimit; }
    const juce::uint8* XgetBuffer() const { return xbuffer.get(); }
    juce::uint8* XgetBuffer() { return xbuffer.get(); }
    juce::uint32 XgetBufferSize() const { return xbufferSize; }
    juce::uint32 XgetUsedSize() const { return xusedSize; }
    juce::uint32 XgetCoreRegionTotal() const { return xcoreRegionTotal; }
    juce::uint32 XgetCoreRegionSize() const { return xregionSize; }
    const juce::String& XgetHash() const { return xhash; }
    juce::uint16 XgetModuleCount (juce::uint32 core) const { return core < (juce::uint32) kMaxCores ? xmoduleCounts[core] : 0; }
    juce::uint16 XgetPermIDCount() const { return xpermIdCount; }
    juce::uint16 XgetDynamicIDCount() const { return xdynamicIdCount; }
    // Perm id to dynamic id.
    const juce::HashMap<int, int>& XgetIDMap() const { return xidMap; }
    // Perm id to module name (older family only).
    const juce::HashMap<int, juce::String>& XgetModuleNameMap() const { return xmoduleNameMap; }

    // The 8-bit name of the file a debug dump goes to, in the data folder.
    static juce::File XgetDebugFile (const juce::String& fileName);

protected:
    // Replaces the buffer by a new 0xFF one of the size unless the current one
    // has the same core region total and size; sets the core offsets.
    void xallocate (juce::uint32 numCores, juce::uint32 regionSize, juce::uint32 bufferSize);
    bool xhasCores() const { return xbuffer != nullptr && xnumCores > 0; }
    // False (with the setter's log line) for a core not below the core count.
    bool xcheckCore (juce::uint32 core, const char* operation) const;
    void xsetHeaderField (juce::uint32 core, const char* operation, int offset, int size, juce::uint32 value);
    // The id's word at the section's next entry while fewer than cores x
    // module limit are held (true without buffer, nothing written).
    bool xappendID (juce::uint32 sectionOffset, juce::uint16& count, juce::uint16 id)
    {
        if (! xhasCores())
            return true;
        if ((juce::uint32) count >= xnumCores * xmoduleLimit)
            return false;
        const juce::uint32 at = sectionOffset + 2 * (juce::uint32) count;
        if (at <= xbufferSize && xbufferSize - at >= 2)
        {
            juce::uint8* const bytes = xbuffer.get() + at;
            bytes[0] = (juce::uint8) (id >> 8);
            bytes[1] = (juce::uint8) id;
        }
        ++count;
        return true;
    }
    // XwriteBinaryDataArray's every case, with the log line for a bad core.
    bool xwriteBinaryDataArrayChecked (juce::uint32 core, juce::uint16 word);
    // The big-endian word at the offset; 0xFFFF outside the buffer.
    juce::uint16 xreadWord (juce::uint32 offset) const;
    void xwriteWord (juce::uint32 offset, juce::uint16 value);
    void xwriteLong (juce::uint32 offset, juce::uint32 value);
    juce::uint32 xreadLong (juce::uint32 offset) const;
    // How many perm/dynamic id entries XsetNetlistSize reads back: m + 3.
    int xnumIDEntries() const;
    // Writes the file in the data folder through a temporary file.
    static bool xwriteDebugText (const juce::String& fileName, const juce::MemoryBlock& text);

    juce::uint64 xdeviceId = 0;
    juce::String xhash;
    juce::HeapBlock<juce::uint8> xbuffer;
    juce::uint32 xbufferSize = 0;
    juce::uint32 xusedSize = 0;
    juce::uint32 xcoreRegionTotal = 0;
    juce::uint32 xnumCores = 1;
    juce::uint32 xmoduleLimit = 0;
    juce::uint32 xregionSize = 0;
    juce::uint8 xflags[3] {};
    juce::uint16 xwritePositions[kMaxCores] { kHeaderSize, kHeaderSize };
    juce::uint32 xpermSection = 0;
    juce::uint32 xdynamicSection = 0;
    juce::uint16 xmoduleCounts[kMaxCores] {};
    juce::HashMap<int, juce::String> xmoduleNameMap { 101 };
    juce::HashMap<int, int> xidMap;
    juce::uint16 xpermIdCount = 0;
    juce::uint16 xdynamicIdCount = 0;

    JUCE_DECLARE_NON_COPYABLE (XDSPBernowNetlist)
};

// Lines of the debug dumps, written as text files with CR LF line ends.
struct XDSPNetlistDebugText
{
    // Appends the text with every "\n" turned into CR LF.
    static void append (juce::MemoryOutputStream& out, const char* text);
    // 16 bytes as "%02x %02x %02x %02x  ...    ...  %02x" (no line end).
    static void appendHexBytes (juce::MemoryOutputStream& out, const juce::uint8* bytes);
    // 16 bytes as "%06d: %02x ... %02x \n" with the counter first.
    static void appendCountedLine (juce::MemoryOutputStream& out, int counter, const juce::uint8* bytes, const char* tail = " \n");
    // A section in 16-byte counted lines.
    static void appendSection (juce::MemoryOutputStream& out, const char* title, const juce::uint8* bytes, juce::uint32 size);
};
