#pragma once
#include "net/XBernowFirmware.h"

// A current-family firmware image, loaded in one of four ways; the package
// kind records which, and the proxy picks the buffers to upload by it:
//
//   kind 1  XloadFirmwareFile     a firmware zip: image = the zip, unpacked image
//   kind 2  XloadFirmwarePackage  a package: image = its inner firmware zip,
//                                 unpacked image, main-board and third images
//   kind 0, 3  XloadIOFirmwareFile   the panel image (front panel or I/O card)
//   kind 7  XloadRawFirmwareFile  image = the whole file (all I/O cards)
//
// A firmware zip's first entry is an image (all numbers big-endian):
//
//     0: CRC-32 of bytes 4.. | 4: N = size - 8 | 8, 9: hardware type | 10: rest
//
// A package is a zip whose entries are named key + version + extension, the
// keys depending on the device's hardware id: key 1 + ".zip" the firmware zip,
// key 2 + ".xfw" the main-board image, key 3 + ".bin" the third component.
// XcheckFirmwareFiles finds the entries and records their versions; the
// package load then composes the names from those versions, so it comes second.
class XDorvanFirmware : public XBernowFirmware
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XDorvanFirmware>;

    static constexpr int XPACKAGE_KIND_CPU = 1;
    static constexpr int XPACKAGE_KIND_PACKAGE = 2;
    static constexpr int XPACKAGE_KIND_RAW = 7;

    XDorvanFirmware();

    // Loads a firmware zip. A missing file sets message 450 and the path; a bad
    // image sets "Invalid CRC32 checksum" (checked first) or "Detected invalid
    // Dorvan DSP fimware file!"; other failures leave the error unchanged.
    bool XloadFirmwareFile (int kind, const juce::String& path, juce::String& error) override;

    // Accepts the image for a device by its hardware type (the second argument
    // is not used). On refusal: message 213, bytes 8 and 9 as "%2x", "->" and the
    // device's id in hex.
    bool XvalidateFirmwareType (juce::uint16 hardwareId, juce::uint8 ignored, juce::String& error) override;

    // The in-memory form of XloadFirmwareFile: the zip's bytes as read.
    bool XloadFirmwareZipData (int kind, const juce::MemoryBlock& zip, juce::String& error);

    // Finds the package's entries for the device and records their versions.
    bool XcheckFirmwareFiles (juce::uint16 hardwareId, const juce::String& path, juce::String& error);

    // What XcheckFirmwareFiles does with the package's entry names.
    bool XcheckFirmwareEntryNames (juce::uint16 hardwareId, const juce::StringArray& entryNames,
                                   juce::String& error);

    // Loads the components of a package checked before. No error text.
    bool XloadFirmwarePackage (juce::uint16 hardwareId, int typeToSet, int packageKind, const juce::String& path);

    // The in-memory form of XloadFirmwarePackage: the package's bytes as read.
    bool XloadFirmwarePackageData (juce::uint16 hardwareId, int typeToSet, int packageKind,
                                   const juce::MemoryBlock& package);

    // Reads a file whole into the image; a short read sets "Cannot read fimware file!".
    bool XloadRawFirmwareFile (const juce::String& path, int packageKind, juce::String& error);

    // Reads a file whole into the panel image.
    bool XloadIOFirmwareFile (int packageKind, const juce::String& path);

    // The image types a device of the hardware id accepts.
    static bool XacceptsHardwareType (juce::uint16 deviceHardwareId, juce::uint16 imageHardwareType);

    // The package's entry keys for a hardware id, empty where the package has no
    // such entry; false for a hardware id without packages.
    struct XPackageKeys
    {
        juce::String cpu, mainBoard, third;
    };
    static bool XgetPackageKeys (juce::uint16 hardwareId, XPackageKeys& keys);

    juce::uint16 XgetHardwareType() const noexcept { return (juce::uint16) ((hardwareTypeHigh << 8) | hardwareTypeLow); }
    juce::uint8 XgetHardwareTypeHigh() const noexcept { return hardwareTypeHigh; }
    juce::uint8 XgetHardwareTypeLow() const noexcept { return hardwareTypeLow; }
    const juce::MemoryBlock& XgetUnpackedImage() const noexcept { return unpackedImage; }
    int XgetPackageKind() const noexcept { return packageKind; }
    const juce::String& XgetCPUVersion() const noexcept { return cpuVersion; }
    const juce::String& XgetMainBoardVersion() const noexcept { return mainBoardVersion; }
    const juce::String& XgetThirdComponentVersion() const noexcept { return thirdComponentVersion; }
    const juce::MemoryBlock& XgetMainBoardImage() const noexcept { return mainBoardImage; }
    const juce::MemoryBlock& XgetPanelImage() const noexcept { return panelImage; }
    const juce::MemoryBlock& XgetThirdComponentImage() const noexcept { return thirdComponentImage; }

private:
    juce::uint8 hardwareTypeHigh = 0;
    juce::uint8 hardwareTypeLow = 0;
    juce::MemoryBlock unpackedImage;
    int packageKind = XPACKAGE_KIND_CPU;
    juce::String cpuVersion;
    juce::String mainBoardVersion;
    juce::String thirdComponentVersion;
    juce::MemoryBlock mainBoardImage;
    juce::MemoryBlock panelImage;
    juce::MemoryBlock thirdComponentImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XDorvanFirmware)
};
