#pragma once
#include "net/XBernowFirmware.h"
#include <array>

// A current-family recovery image. A recovery file is (numbers big-endian):
//
//     0: CRC-32 of bytes 4..  | 4, 5: boot id (high, low) | 6: payload = block 1
//
// Loaded with kind 4 by an object of subtype 3, the payload is the combined
// layout instead: length 1, block 1, block 2 (always 32 MiB), length 3,
// block 3, length 4, block 4; a file may end before block 3 or block 4.
//
// For network recovery the image then gets its upload: "recovery.zip" (one
// entry "recovery.xfw" rebuilt from blocks 3 and 4, both written to the data
// folder) for the current family, or block 1 itself for the Brelt module. For
// USB recovery the proxy sends the blocks over the serial console.
//
// Blocks 1 to 4 are also reached as buffers 0 to 3 (XgetBufferData), for the
// operations that patch a boot id into an image.
class XDorvanRecoveryFirmware : public XBernowFirmware
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDorvanRecoveryFirmware>;

    static constexpr int XSUBTYPE_COMBINED = 3;
    static constexpr int XKIND_DORVAN = 4;
    static constexpr int XKIND_BRELT = 5;
    static constexpr int XHEADER_SIZE = 6;
    static constexpr juce::int64 XBLOCK2_SIZE = 0x2000000;   // 33,554,432 bytes
    static constexpr int XNUM_BLOCKS = 4;

    static const char* const XNETWORK_RECOVERY_FILE_NAME;   // "recovery.xfw"
    static const char* const XNETWORK_RECOVERY_ZIP_NAME;    // "recovery.zip"

    // The subtype selects the layout (3: combined); physical devices pass their
    // device kind code.
    explicit XDorvanRecoveryFirmware (int subtype);

    // Reads a recovery file: kind 4 for the current family (network or USB),
    // kind 5 for the Brelt module. Failure is reported by the result only; the
    // blocks of an earlier load then stay as they were.
    bool XloadRecoveryFile (int kind, const juce::String& path);

    // The in-memory forms of XloadRecoveryFile (what follows the opening).
    bool XloadRecoveryData (int kind, const void* data, size_t size);
    bool XloadRecoveryStream (int kind, juce::InputStream& in);

    // Writes "recovery.xfw" from blocks 3 and 4 and "recovery.zip" holding it to
    // the data folder (each through a temporary file that then replaces it) and
    // loads the zip into the image.
    bool XprepareDorvanNetworkRecoveryBuffer();

    // Moves block 1 into the image.
    bool XprepareBreltNetworkRecoveryBuffer();

    // The bytes "recovery.xfw" holds for the two blocks: CRC-32 of the rest,
    // length 3 + length 4 + 8, length 3, block 3, length 4, block 4. False when
    // the result would pass the 32-bit sizes.
    static bool XbuildNetworkRecoveryFile (const juce::MemoryBlock& block3, const juce::MemoryBlock& block4,
                                           juce::MemoryBlock& file);

    int XgetRecoverySubtype() const noexcept { return recoverySubtype; }
    juce::uint8 XgetBootIDHigh() const noexcept { return bootIdHigh; }
    juce::uint8 XgetBootIDLow() const noexcept { return bootIdLow; }

    // Block 1 to 4 (by number); an empty block for any other number.
    const juce::MemoryBlock& XgetBlock (int blockNumber) const noexcept;

    // Buffer 0 to 3 (blocks 1 to 4): its bytes, null when empty, and its size.
    juce::uint8* XgetBufferData (int bufferIndex, int& size) noexcept;

    // --- boot id ---------------------------------------------------------------------
    // Writes the boot id, low byte first, at offset 0x42000 of buffer 0; false
    // (with a level-1 line) when buffer 0 holds fewer than 0x42002 bytes.
    bool XreplaceTemraFirmwareInfo (juce::uint16 bootId);

    // The boot id stored in a recovery or firmware file: the big-endian 16-bit
    // number at offset 4 when the big-endian CRC-32 at offset 0 matches the
    // bytes from offset 4 on; 0 for anything else (no path, a folder, a file
    // that cannot be read whole, fewer than 6 bytes, a wrong CRC).
    static juce::uint16 XreadFirmwareFileBootID (const juce::String& path);
    // The same check on bytes in memory.
    static juce::uint16 XreadBootIDFromData (const void* data, size_t size);

private:
    int recoverySubtype = 0;
    std::array<juce::MemoryBlock, XNUM_BLOCKS> blocks;
    juce::uint8 bootIdHigh = 0;
    juce::uint8 bootIdLow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDorvanRecoveryFirmware)
};
