#pragma once
#include "core/Juce.h"
#include <memory>

class XBaseObject;
class XModulePreset;

// The module parameter file: a module's current values written to and read
// from a file of XML file type 12 ("DSPParameter.xml" form), or read from an
// embedded parameter resource of the same form:
//
//     <?xml ...?><BERNOW><BERNOW_HEADER XML_TYPE="12" .../>
//     <DSP_PARAMETER DSP_DEF_NAME="Gain" NUM_IN_GROUP="2" NUM_OUT_GROUP="1" NUM_AUX="0">
//     <PRESET DEF_ID="230000" ID="1000"> <DSP_V .../> ... </PRESET>
//     </DSP_PARAMETER>
//     </BERNOW>
//
// These helpers do the file work of a compilable module's export and import
// (see XCompilableComponent); the module supplies what identifies it (the
// module definition's name and its input, output and aux counts) and its
// current values. Failures come back as the module's error codes
// ("DSP0002" ... "DSP0010") or as the message texts of a refused file.
struct XModuleParameterFile
{
    static constexpr int kFileType = 12;
    static constexpr int kCurrentValuesPresetID = 1000;

    // The file that every export is written to first, in the data folder.
    static constexpr const char* kTempFileName = "temp_DSPParameter.xml";

    // What identifies the module a file belongs to.
    struct ModuleShape
    {
        juce::String definitionName;
        int numIn = 0;
        int numOut = 0;
        int numAux = 0;
    };

    // Message 71 ("Internal Error. Code=") followed by the code and a line break.
    static juce::String XgetInternalErrorText (const juce::String& code);

    // Writes the file into "temp_DSPParameter.xml" in the data folder, checks
    // what was written and then replaces the target in one step: the bytes
    // are copied into a file beside the target, checked, and renamed over it,
    // so that the target is at every moment either the old file or the new
    // one. Answers the empty text on success, otherwise the error code (the
    // log lines of the header, footer and copy failures are written here).
    // The temporary file stays in the data folder.
    static juce::String XexportToFile (const juce::File& target, const ModuleShape& shape,
                                       XModulePreset& currentValues);

    // The file's bytes onto a stream, stopping at the first write the stream
    // refuses: the empty text, or the code of the part that failed (header
    // "DSP0003" and footer "DSP0007" with their log lines; the DSP_PARAMETER
    // start "DSP0004", the values "DSP0005", its end "DSP0006").
    static juce::String XwriteParameterData (juce::OutputStream& out, const ModuleShape& shape,
                                             XModulePreset& currentValues);

    // How a reading of parameter data ended.
    enum class ReadResult
    {
        found,       // a PRESET with id 1000 was read into the result
        mismatch,    // a DSP_PARAMETER of another definition or other counts came first
        notFound     // no DSP_PARAMETER element, or none with a PRESET of id 1000
    };

    // Walks the DSP_PARAMETER children of the root in order. The first one
    // that does not match the shape ends the walk with mismatch; in a
    // matching one, every PRESET child is read (made through the object
    // factory with the given parent) until one of id 1000 reads, which is
    // handed back. Nothing outside the result is changed.
    static ReadResult XreadCurrentValues (const juce::XmlElement& root, const ModuleShape& shape,
                                          XBaseObject* parent, std::unique_ptr<XModulePreset>& result);

    XModuleParameterFile() = delete;
};
