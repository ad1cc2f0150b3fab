#pragma once
#include "core/Juce.h"
#include <memory>

// A firmware image the user picked for a device upgrade or recovery, held
// whole in memory. This base class holds a plain firmware file: any bytes,
// ending in a six-character ASCII trailer, the hardware id (four hex digits)
// and the subtype (two hex digits):
//
//     ...payload... '4' '0' '4' '0' '0' '0'      hardware id 0x4040, subtype 0
//
// A physical device creates the object, loads and checks it on its own thread,
// then hands a counted reference to its proxy, whose worker only reads it:
//
//     XBernowFirmware::Ptr firmware (new XBernowFirmware());
//     if (firmware->XloadFirmwareFile (1, path, error)
//         && firmware->XvalidateFirmwareType (bootId, 0, error)) ... queue command 23
//
// The current family's images (XDorvanFirmware, XDorvanRecoveryFirmware) derive
// from it. Loads report failure by their result and, where listed, by an error
// text (a row of the message table); they never throw. A failed load leaves
// the buffers of an earlier load in place. The objects carry no lock: they are
// filled before being handed over and not changed afterwards.
class XBernowFirmware : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XBernowFirmware>;

    // Image kinds: 1 the older family, 3 the touch panels, 4 the current family.
    static constexpr int XFIRMWARE_TYPE_NONE = 0;
    static constexpr int XFIRMWARE_TYPE_DORVAN = 4;

    XBernowFirmware() = default;
    ~XBernowFirmware() override = default;

    // Reads the plain firmware file at the path whole; the type becomes the kind.
    // A missing path, a folder or a file that cannot be read gives false with the
    // error unchanged; an empty file logs and sets message 211.
    virtual bool XloadFirmwareFile (int kind, const juce::String& path, juce::String& error);

    // Checks the trailer against the device: subtype first, then hardware id.
    // On a mismatch the error is message 213, the trailer's text, "->" and the
    // expected value in hex. An image shorter than the trailer sets message 211.
    virtual bool XvalidateFirmwareType (juce::uint16 hardwareId, juce::uint8 subtype, juce::String& error);

    // The in-memory form of XloadFirmwareFile (what follows the file read): an
    // empty image logs under the file name and sets message 211.
    bool XloadFirmwareData (int kind, const juce::MemoryBlock& data, const juce::String& fileName,
                            juce::String& error);

    // Writes the boot id as "%4x" (lower-case hex, blank-padded) over the
    // trailer's hardware id; nothing for an image of 5 bytes or fewer.
    void XreplaceBootID (juce::uint16 bootId);

    // The path text; for USB and serial recovery the serial port's display text.
    void XsetFirmwareFilePath (const juce::String& path) { firmwareFilePath = path; }
    const juce::String& XgetFirmwareFilePath() const noexcept { return firmwareFilePath; }

    int XgetType() const noexcept { return type; }
    int XgetImageSize() const noexcept { return (int) image.getSize(); }
    const void* XgetImageData() const noexcept { return image.getSize() > 0 ? image.getData() : nullptr; }
    const juce::MemoryBlock& XgetImage() const noexcept { return image; }

    // The largest file the loaders take: sizes are 32-bit signed numbers.
    static constexpr juce::int64 XMAX_FIRMWARE_FILE_SIZE = 0x7fffffff;

protected:
    enum class XReadResult
    {
        XNO_FILE,       // empty path, a folder or a missing file
        XCANNOT_OPEN,   // exists but cannot be opened, or is too large
        XSHORT_READ,    // fewer bytes arrived than the file holds
        XREAD_OK
    };

    // Every loader's path check: a non-empty path naming an existing file that
    // is not a folder.
    static bool XisLoadablePath (const juce::String& path);
    static juce::File XgetFileOfPath (const juce::String& path);

    // The file's name: the text after the last path separator.
    static juce::String XgetFileNameOfPath (const juce::String& path);

    // Opens the file for reading; null when it cannot be opened. The one place
    // loaders open files, so that tests can hand in a stream that ends early.
    virtual std::unique_ptr<juce::InputStream> XopenFirmwareFile (const juce::File& file);

    // Path check, open and read of the whole file into the block (replaced).
    XReadResult XreadWholeFile (const juce::String& path, juce::MemoryBlock& block);

    // Reads exactly count bytes into dest; false when the stream ends first.
    static bool XreadExactly (juce::InputStream& in, void* dest, juce::int64 count);

    int type = XFIRMWARE_TYPE_NONE;
    juce::MemoryBlock image;
    juce::String firmwareFilePath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XBernowFirmware)
};
