// Feeds arbitrary bytes to the firmware image readers: the plain image's
// trailer check and boot id patch, the current-family firmware zip and its
// hardware-type check, the package entry-name parsing and package load, and
// both recovery layouts. Every read must stay inside the bytes given
// (AddressSanitizer), and no crafted length may ask for more memory than the
// input could hold (libFuzzer's malloc limit).
#include "net/XBernowFirmware.h"
#include "net/XDorvanFirmware.h"
#include "net/XDorvanRecoveryFirmware.h"
#include "core/app/XLog.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>


namespace
{
    void require (bool condition)
    {
        if (! condition)
            std::abort();
    }

    // Every hardware id with a package, and one without.
    const juce::uint16 packageIds[] = { 0x5020, 0x5021, 0x6120, 0x6121, 0x6122, 0x6123, 0x6124, 0x4010 };

    juce::uint16 idAt (const uint8_t* data, size_t size, size_t offset)
    {
        return size > offset + 1 ? (juce::uint16) ((data[offset] << 8) | data[offset + 1]) : 0x6121;
    }

    void fuzzPlainImage (const juce::MemoryBlock& bytes, juce::uint16 id)
    {
        XBernowFirmware::Ptr firmware (new XBernowFirmware());
        juce::String error;

        if (firmware->XloadFirmwareData (1, bytes, "fuzz.bin", error))
            require (firmware->XgetImage() == bytes);

        firmware->XvalidateFirmwareType (id, (juce::uint8) id, error);
        firmware->XreplaceBootID (id);
        require (firmware->XgetImageSize() == (int) bytes.getSize());
        firmware->XvalidateFirmwareType (id, 0, error);
    }

    void fuzzFirmwareZip (const juce::MemoryBlock& bytes, juce::uint16 id)
    {
        XDorvanFirmware::Ptr firmware (new XDorvanFirmware());
        juce::String error;

        if (firmware->XloadFirmwareZipData (4, bytes, error))
        {
            require (firmware->XgetUnpackedImage().getSize() >= 10);
            require (firmware->XgetImage() == bytes);
        }

        firmware->XvalidateFirmwareType (id, 0, error);

        for (auto device : packageIds)
            firmware->XvalidateFirmwareType (device, 0, error);
    }

    // Entry names are the input's lines; the package load then composes its
    // names from the versions found and reads the same bytes as an archive.
    // The input's lines that are UTF-8, and the entry names of the input read
    // as an archive (as the file listing reads them, whatever bytes they hold).
    juce::StringArray namesOf (const juce::MemoryBlock& bytes)
    {
        juce::StringArray names;
        const auto* text = static_cast<const char*> (bytes.getData());
        size_t start = 0;

        for (size_t i = 0; i <= bytes.getSize(); ++i)
        {
            if (i < bytes.getSize() && text[i] != '\n')
                continue;

            const auto length = (int) (i - start);

            if (length > 0 && std::memchr (text + start, 0, (size_t) length) == nullptr
                && juce::CharPointer_UTF8::isValidString (text + start, length))
                names.add (juce::String::fromUTF8 (text + start, length));

            start = i + 1;
        }

        juce::MemoryInputStream in (bytes, false);
        juce::ZipFile zip (in);

        for (int i = 0; i < zip.getNumEntries(); ++i)
            names.add (zip.getEntry (i)->filename);

        return names;
    }

    void fuzzPackage (const juce::MemoryBlock& bytes)
    {
        const auto names = namesOf (bytes);

        for (auto id : packageIds)
        {
            XDorvanFirmware::Ptr firmware (new XDorvanFirmware());
            juce::String error;
            firmware->XcheckFirmwareEntryNames (id, names, error);

            // Versions as an archive's own names would give them.
            juce::String versionsError;
            firmware->XcheckFirmwareEntryNames (id, { "tuvel_v1.zip", "dorvan_unified_v1.zip", "temra_v1.zip", "pirel_v1.zip",
                                                      "dorvan_kx_main_v1.xfw", "dorvan_hv2_v1.xfw", "temra_mainboard_v1.xfw",
                                                      "tuvel_bt_mainboard_v1.xfw", "tuvel_usb_mainboard_v1.xfw",
                                                      "bm83_v1.bin", "pirel_amp_v1.bin" }, versionsError);

            if (firmware->XloadFirmwarePackageData (id, 4, 2, bytes))
                require (firmware->XgetUnpackedImage().getSize() >= 10);
        }
    }

    void fuzzRecovery (const juce::MemoryBlock& bytes, int subtype, int kind)
    {
        XDorvanRecoveryFirmware::Ptr recovery (new XDorvanRecoveryFirmware (subtype));

        if (! recovery->XloadRecoveryData (kind, bytes.getData(), bytes.getSize()))
            return;

        juce::int64 total = 0;

        for (int k = 0; k < XDorvanRecoveryFirmware::XNUM_BLOCKS; ++k)
        {
            int size = 0;
            const auto* data = recovery->XgetBufferData (k, size);
            require ((data == nullptr) == (size == 0));
            total += size;
        }

        require (total + XDorvanRecoveryFirmware::XHEADER_SIZE <= (juce::int64) bytes.getSize());

        juce::MemoryBlock file;

        if (XDorvanRecoveryFirmware::XbuildNetworkRecoveryFile (recovery->XgetBlock (3), recovery->XgetBlock (4), file))
            require ((juce::int64) file.getSize() == (juce::int64) (recovery->XgetBlock (3).getSize() + recovery->XgetBlock (4).getSize()) + 16);

        recovery->XprepareBreltNetworkRecoveryBuffer();
    }
}

// The readers' log lines are dropped.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    XUtilityLog::XsetLogThreshold (5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes (data, size);
    const auto id = idAt (data, size, 4);

    fuzzPlainImage (bytes, id);
    fuzzFirmwareZip (bytes, id);
    fuzzPackage (bytes);
    fuzzRecovery (bytes, 2, 4);
    fuzzRecovery (bytes, 3, 4);
    return 0;
}
