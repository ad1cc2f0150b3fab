// The drawing export: template sections, the pages' entities, the image
// definitions and the picture files, written to a temporary file that is then
// moved onto the target.
#include "core/export/XDXFWriter.h"
#include "core/app/XApplicationFolders.h"
#include "core/app/XLog.h"
#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/export/XDXFUtility.h"

namespace
{
    // Passes everything on and remembers whether any write was refused, so
    // that a damaged drawing is never moved over the target.
    class CheckedStream : public juce::OutputStream
    {
    public:
        explicit CheckedStream (juce::OutputStream& s) : stream (s) {}

        // The entity writers drop write results and return true, so the flag is what carries a
        // failure to the end of the export. It is not reset: after one refused write each later
        // call reports failure as well.
        bool write (const void* data, size_t size) override
        {
            if (! stream.write (data, size))
                failed = true;
            return ! failed;
        }

        void flush() override { stream.flush(); }
        juce::int64 getPosition() override { return stream.getPosition(); }
        // Refuses to move, so the drawing can only be written from front to back.
        bool setPosition (juce::int64) override { return false; }

        bool isIntact() const { return ! failed; }

    private:
        juce::OutputStream& stream;
        bool failed = false;
    };

    // Copies the bytes as they are and adds no line break, so a template and the text next to it
    // must fit together at the seam.
    void copyResource (juce::OutputStream& stream, const char* name)
    {
        int size = 0;
        if (auto* data = XResources::XgetNamedResource (name, size))
            stream.write (data, (size_t) size);
    }

    void logErrorDXFExport (const char* text)
    {
        XUtilityLog::XwriteLog (XUtilityLog::XLOG_ERROR, text);
    }
}

bool XDXFWriter::XwriteDXFImageDef (juce::OutputStream& s, int width, int height,
                                    const XDXFImage& image, const juce::String& relativePath)
{
    // The handle was fixed when the picture was registered and is reused here, not drawn from the
    // counter, because the IMAGE entities already refer to it.
    XwriteDXFString (s, "0");
    XwriteDXFString (s, "IMAGEDEF");
    XwriteDXFString (s, "5");
    XwriteDXFInteger (s, image.handle);
    XwriteDXFString (s, "100");
    XwriteDXFString (s, "AcDbRasterImageDef");
    XwriteDXFString (s, "1");
    XwriteDXFString (s, relativePath);
    XwriteDXFString (s, "10");
    XwriteDXFInteger (s, width);
    XwriteDXFString (s, "20");
    XwriteDXFInteger (s, height);
    XwriteDXFString (s, "280");
    XwriteDXFString (s, "1");
    return true;
}

bool XDXFWriter::XwriteDXFEndSection (juce::OutputStream& s)
{
    XwriteDXFString (s, "0");
    XwriteDXFString (s, "ENDSEC");
    return true;
}

bool XDXFWriter::XwriteDXFEndOfFile (juce::OutputStream& s)
{
    XwriteDXFString (s, "0");
    XwriteDXFString (s, "EOF");
    return true;
}

bool XDXFWriter::XwriteDXFEntitiesSectionStart (juce::OutputStream& s)
{
    XwriteDXFString (s, "0");
    XwriteDXFString (s, "SECTION");
    XwriteDXFString (s, "2");
    XwriteDXFString (s, "ENTITIES");
    return true;
}

juce::File XDXFWriter::XgetTempFile()
{
    const auto dataFolder = XSystemSettings::XgetSystemSettings().dataFolder.get();
    // The name is the same for each export, so two exports must not run at the same time.
    return juce::File (dataFolder + "/" + "temp_" + "DXFfile.dxf");
}

bool XDXFWriter::XsaveDXF (const juce::Array<XDXFPage*>& pages, const juce::String& target)
{
    if (pages.isEmpty())
        return false;

    auto& state = XDXFExportState::getInstance();
    // An empty target names no file (never the working folder): the move fails.
    const auto targetFile = target.isEmpty() ? juce::File()
                            : juce::File::isAbsolutePath (target)
                                ? juce::File (target)
                                : juce::File::getCurrentWorkingDirectory().getChildFile (target);
    const auto fullPath = targetFile.getFullPathName();
    // The + 1 keeps the closing separator, since the picture folder is built by appending the base
    // name directly. Both values must be set before the save below, whose body reads them through
    // the shared state.
    state.targetFolder = fullPath.substring (0, XUtilityDXF::XlastPathSeparator (fullPath) + 1);
    state.baseName = XUtilityDXF::XgetFileBaseName (fullPath);

    const auto temp = XgetTempFile();
    using Result = XApplicationFolders::XSaveResult;
    const auto result = XApplicationFolders::XsaveThroughTemporaryFile (temp, targetFile, {}, [&] (juce::OutputStream& file)
    {
        CheckedStream stream (file);

        copyResource (stream, "HEADER_dxf");
        copyResource (stream, "CLASSES_dxf");
        copyResource (stream, "TABLES_dxf");
        copyResource (stream, "BLOCKS_dxf");
        XwriteDXFEntitiesSectionStart (stream);

        // One counter runs through all pages, which keeps the handles unique across the whole
        // drawing.
        int handle = kFirstHandle;
        for (auto* page : pages)
        {
            if (page == nullptr)
                continue;
            int originX = state.nextPageX, originY = 50;
            int width = page->XgetPageWidth(), height = page->XgetPageHeight();
            // Copied before the call, so the step to the next page uses the page's own width even
            // if the call changes its argument.
            const int pageWidth = width;
            page->XsaveDXF (stream, originX, originY, width, height, handle);
            // Pages stand side by side with a gap of 50: a page 800 wide at x 50 puts the next one
            // at 900, provided the call leaves originX alone.
            state.nextPageX = originX + 50 + pageWidth;
        }

        XwriteDXFEndSection (stream);
        // The template has to leave its section open, because the image definitions belong inside
        // it and the ENDSEC after them closes it.
        copyResource (stream, "OBJECTS_dxf");
        state.XwriteDXFImageObjects (stream);
        XwriteDXFEndSection (stream);
        XwriteDXFEndOfFile (stream);

        // Must come after the image objects, which are written from this list. The next export
        // then starts with no pictures and at x 50 again.
        state.XclearImages();
        state.nextPageX = 50;
        return stream.isIntact();
    });

    switch (result)
    {
        case Result::temporaryFileFailed:
            logErrorDXFExport ("XProjectContainer::XsaveDXF: Error creating temp file");
            break;
        // A refused write or a short file: the drawing is damaged and must
        // not replace the target.
        case Result::bodyFailed:
        case Result::diskFailed:
            logErrorDXFExport ("XProjectContainer::XsaveDXF: Error writing temp file");
            break;
        case Result::checkFailed:
        case Result::replaceFailed:
            logErrorDXFExport ("XProjectContainer::XsaveDXF: Error copying temp file");
            break;
        case Result::saved:
        // Gives false to the caller like the other failures, but without a log entry here.
        case Result::streamFailed:
            break;
    }
    return result == Result::saved;
}

void XDXFWriter::XsaveDXFPerPage (const juce::Array<XDXFPage*>& pages,
                                  const juce::StringArray& folders, const juce::StringArray& names)
{
    for (int i = 0; i < pages.size(); ++i)
    {
        auto* page = pages[i];
        if (page == nullptr)
            continue;
        // Each page goes through XsaveDXF as a list of one and gets a drawing of its own. A
        // failure does not stop the pages after it, and its result is not passed on.
        juce::Array<XDXFPage*> one;
        one.add (page);
        // Joined without a separator, so each folder must end with one. If a list is shorter than
        // the pages, JUCE returns an empty string for the lacking entry.
        XsaveDXF (one, folders[i] + names[i]);
    }
}
