/*
 * Examines workbooks through outside tools and prepares the settings, log and resources that
 * export tests run with. The unzip, xmllint and Python checks go through run, whose exit code
 * stays -1 unless the tool finished. The two openpyxl readers share runPythonReader, which turns a
 * script's JSON output into a var. To test with an altered template, take templateEntries, change
 * the texts, pack them with makeZip and pass the result to overrideResource, in that order,
 * because templateEntries drops an override already set.
 */
#include "XExcelTestSupport.h"

namespace morixtest::xlsx
{
    namespace
    {
        // Empty cells are skipped, so a reference absent from "cells" had no value. Values have to
        // be JSON types: a date cell would make json.dumps raise, and the read ends as an error.
        const char* const readerScript = R"PY(
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": [], "data": {}}
for ws in wb:
    out["sheets"].append(ws.title)
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                cells[c.coordinate] = {"v": c.value, "t": c.data_type}
    out["data"][ws.title] = {"cells": cells, "max_row": ws.max_row, "max_column": ws.max_column}
sys.stdout.write(json.dumps(out))
)PY";

        // Keys and list order here are what the template tests index by, so change both together.
        // Row numbers become strings because the tests look them up by name. A sheet without a
        // paper size makes int() raise, which fails the whole read instead of giving a partial
        // layout.
        const char* const layoutScript = R"PY(
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"active": wb.active.title, "sheets": {}}
for ws in wb:
    ps = ws.page_setup
    styles = {}
    for row in ws.iter_rows(min_row=1, max_row=7):
        for c in row:
            if c.has_style:
                fill = c.fill.fgColor.rgb if c.fill.fill_type == "solid" else ""
                styles[c.coordinate] = [bool(c.font.b), c.font.u or "", c.font.sz, fill]
    out["sheets"][ws.title] = {
        "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth},
        "heights": {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None},
        "defaultHeight": ws.sheet_format.defaultRowHeight,
        "orientation": ps.orientation, "paperSize": int(ps.paperSize),
        "fitToPage": bool(ws.sheet_properties.pageSetUpPr.fitToPage),
        "fitToWidth": int(ps.fitToWidth if ps.fitToWidth is not None else 1),
        "fitToHeight": int(ps.fitToHeight if ps.fitToHeight is not None else 1),
        "view": ws.sheet_view.view,
        "headerLeft": ws.oddHeader.left.text or "",
        "headerCenter": ws.oddHeader.center.text or "",
        "headerCenterSize": ws.oddHeader.center.size,
        "headerCenterFont": ws.oddHeader.center.font or "",
        "styles": styles,
    }
sys.stdout.write(json.dumps(out))
)PY";

        juce::var runPythonReader (const char* scriptText, const juce::File& workbook, juce::String& error)
        {
            // One fixed name beside the workbook, overwritten by each call, so reads in the same
            // folder have to run one after another.
            const auto script = workbook.getParentDirectory().getChildFile ("read_workbook.py");

            if (! script.replaceWithText (scriptText))
            {
                error = "cannot write the reader script";
                return {};
            }

            const auto r = run ({ "/usr/bin/python3", script.getFullPathName(), workbook.getFullPathName() });

            if (! r.started || r.exitCode != 0)
            {
                // The output includes standard error, so a Python traceback ends up in the
                // message.
                error = "python3/openpyxl failed: " + r.output;
                return {};
            }

            auto parsed = juce::JSON::parse (r.output);

            // The parsed value is still returned, so callers test isObject() themselves before
            // using it.
            if (! parsed.isObject())
                error = "no JSON from the reader: " + r.output;

            return parsed;
        }
    }

    ToolResult run (const juce::StringArray& command, int timeoutMs)
    {
        ToolResult result;
        juce::ChildProcess process;

        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        result.started = true;
        // Drained before the wait: a child that fills its output pipe would block and never
        // finish.
        result.output = process.readAllProcessOutput();

        if (process.waitForProcessToFinish (timeoutMs))
            result.exitCode = (int) process.getExitCode();
        else
            process.kill();

        return result;
    }

    ToolResult unzipTest (const juce::File& workbook)
    {
        return run ({ "unzip", "-t", workbook.getFullPathName() });
    }

    juce::String xmlFailures (const juce::File& workbook, const juce::File& folder)
    {
        juce::ZipFile zip (workbook);

        // A file that is missing or not an archive also shows up as zero entries.
        if (zip.getNumEntries() == 0)
            return "no entries";

        if (zip.uncompressTo (folder).failed())
            return "cannot unpack";

        juce::String failures;
        int checked = 0;

        // Walks the folder, not the archive, so files left there earlier are checked too; give
        // each workbook its own folder.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.xml;*.rels;*.vml", juce::File::findFiles))
        {
            ++checked;
            const auto r = run ({ "xmllint", "--noout", entry.getFile().getFullPathName() });

            if (! r.started || r.exitCode != 0)
                failures << entry.getFile().getRelativePathFrom (folder) << ": " << r.output << "\n";
        }

        // Without this, an archive holding nothing but pictures would return an empty string and
        // count as passed.
        if (checked == 0)
            failures << "no XML part found";

        return failures;
    }

    juce::MemoryBlock entryBytes (const juce::File& workbook, const juce::String& entryName)
    {
        juce::ZipFile zip (workbook);
        const auto index = zip.getIndexOfFileName (entryName);
        juce::MemoryBlock block;

        if (index < 0)
            return block;

        // Declared after the archive so that it is destroyed first; the stream reads through it.
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

        if (in != nullptr)
            in->readIntoMemoryBlock (block);

        return block;
    }

    juce::String entryText (const juce::File& workbook, const juce::String& entryName)
    {
        const auto block = entryBytes (workbook, entryName);
        // The block has no terminating zero, so the size has to be passed along.
        return juce::String::fromUTF8 (static_cast<const char*> (block.getData()), (int) block.getSize());
    }

    juce::String dimensionOf (const juce::String& sheetXml)
    {
        // Without a dimension element the result is empty.
        return sheetXml.fromFirstOccurrenceOf ("<dimension ref=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    }

    Workbook readWithOpenpyxl (const juce::File& workbook)
    {
        Workbook book;
        const auto parsed = runPythonReader (readerScript, workbook, book.error);

        if (! parsed.isObject())
            return book;

        // Follows the JSON array to keep the workbook's tab order in sheetNames; the sheets map
        // sorts by name.
        for (const auto& name : *parsed["sheets"].getArray())
        {
            book.sheetNames.add (name.toString());
            const auto data = parsed["data"][juce::Identifier (name.toString())];
            Sheet sheet;
            sheet.maxRow = (int) data["max_row"];
            sheet.maxColumn = (int) data["max_column"];

            if (auto* cells = data["cells"].getDynamicObject())
                for (const auto& p : cells->getProperties())
                    sheet.cells[p.name.toString()] = Cell { p.value["v"], p.value["t"].toString() };

            book.sheets[name.toString()] = sheet;
        }

        book.loaded = true;
        return book;
    }

    juce::var readLayoutWithOpenpyxl (const juce::File& workbook, juce::String& error)
    {
        const auto parsed = runPythonReader (layoutScript, workbook, error);
        return parsed.isObject() ? parsed : juce::var();
    }

    juce::String text (const Sheet& sheet, const juce::String& ref)
    {
        const auto it = sheet.cells.find (ref);
        return it == sheet.cells.end() ? juce::String ("<missing>") : it->second.value.toString();
    }
}

#include "core/app/XResources.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "support/TestEnvironment.h"

namespace morixtest::xlsx
{
    juce::File useTestDataFolder()
    {
        const auto folder = morixtest::testHome().getChildFile ("data");
        folder.createDirectory();
        auto& settings = XSystemSettings::XgetSystemSettings();
        settings.dataFolder = folder.getFullPathName();
        settings.logToFile = true;
        XUtility::XsetLogThreshold (1);
        // Comes last, so the reset runs with the new folder, the log switch and the threshold in
        // place. stopLogging later reverts only the switch; folder and threshold stay as set here.
        XUtility::XresetLogForNewRun();
        return folder;
    }

    void stopLogging()
    {
        XSystemSettings::XgetSystemSettings().logToFile = false;
        XUtility::XresetLogForNewRun();
    }

    juce::String logText()
    {
        return XUtility::XgetLogFile().loadFileAsString();
    }

    juce::MemoryBlock makeZip (const std::vector<std::pair<juce::String, juce::String>>& entries)
    {
        juce::ZipFile::Builder builder;

        // The builder takes ownership of each stream, and the stream holds its own copy of the
        // text. 9 is the strongest compression level.
        for (const auto& [name, content] : entries)
            builder.addEntry (new juce::MemoryInputStream (content.toRawUTF8(), content.getNumBytesAsUTF8(), true), 9,
                              name, juce::Time::getCurrentTime());

        juce::MemoryBlock block;
        {
            // The stream trims the block to the bytes written when it is destroyed, so the scope
            // has to close before the block is returned.
            juce::MemoryOutputStream out (block, false);
            builder.writeToStream (out, nullptr);
        }
        return block;
    }

    std::vector<std::pair<juce::String, juce::String>> templateEntries (const juce::String& resourceName)
    {
        std::vector<std::pair<juce::String, juce::String>> entries;
        XResources::XresetOverride();
        const auto data = XResources::XgetResourceData (resourceName);
        // Reads the data without copying it, so data has to outlive both the stream and the
        // archive built on it.
        juce::MemoryInputStream source (data, false);
        juce::ZipFile zip (source);

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            // Turning picture bytes into UTF-8 text would damage them; an archive packed again
            // from these entries therefore lacks its PNG files.
            if (zip.getEntry (i)->filename.endsWith (".png"))
                continue;

            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            juce::MemoryBlock block;
            in->readIntoMemoryBlock (block);
            entries.emplace_back (zip.getEntry (i)->filename,
                                  juce::String::fromUTF8 (static_cast<const char*> (block.getData()), (int) block.getSize()));
        }

        return entries;
    }

    void overrideResource (const juce::String& resourceName, const juce::MemoryBlock& bytes)
    {
        // The callback hands out a raw pointer after this function has returned, so it shares
        // ownership of a copy that lives as long as the callback does.
        auto shared = std::make_shared<juce::MemoryBlock> (bytes);
        XResources::XsetOverride ([resourceName, shared] (const juce::String& name, int& size) -> const char* {
            if (name != resourceName)
                return nullptr;
            size = (int) shared->getSize();
            return static_cast<const char*> (shared->getData());
        });
    }
}
