// A control-panel page of 50 image elements, each showing a distinct JPEG
// file of 1.9 MiB from the data folder, opened in its editor: the first
// opening (every picture decoded) and a reopening (the pictures shared
// through the image cache), each against decoding the 50 files in a plain loop.
#include "BenchRatio.h"
#include "core/Juce.h"
#include "core/app/XSystemSettings.h"
#include "core/util/XImageDecoder.h"
#include "panels/XControlPanelContainer.h"
#include "panels/drawing/XDrawingImageComponents.h"
#include "ui/editors/XComponentSelectionPanel.h"
#include "ui/editors/XControlPanelEditor.h"
#include "ui/editors/XObjectPropertyPanel.h"
#include "ui/views/XSharedViewResources.h"
#include <memory>
#include <vector>

namespace
{
    // Writes the picture files once, then times three benchmarks over those same files: a plain
    // read-and-decode loop as the yardstick, the opening of an editor on a page whose pictures
    // have left the cache, and another opening while they are still there. The benchmarks reach
    // the files through one global that main fills before the run and empties after it. A page is
    // always built before its editor and outlives it.
    constexpr int numImages = 50;
    constexpr size_t fileBytes = 1992294;   // 1.9 MiB
    constexpr int imageObjectId = 112101;

    // The pictures: noise of its own seed each, padded after the picture's end to the file size.
    struct Pictures
    {
        Pictures()
        {
            // createTempFile only picks an unused name, so the directory has to be made before
            // files can go in.
            folder = juce::File::createTempFile ("drawing_image_bench");
            folder.createDirectory();
            for (int i = 0; i < numImages; ++i)
            {
                juce::Image image (juce::Image::RGB, 800, 800, false);
                // Seeds 1 to 50 make the pictures differ from each other yet come out the same on
                // every run.
                juce::Random random (i + 1);
                for (int y = 0; y < 800; ++y)
                    for (int x = 0; x < 800; ++x)
                        image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
                juce::MemoryOutputStream out;
                juce::JPEGImageFormat jpeg;
                jpeg.setQuality (1.0f);
                jpeg.writeImageToStream (image, out);
                auto bytes = out.getMemoryBlock();
                // Only ever grows the data: a picture already larger keeps its full length, as
                // cutting it would damage the JPEG. The added bytes are zeros.
                if (bytes.getSize() < fileBytes)
                    bytes.setSize (fileBytes, true);
                const auto file = folder.getChildFile ("picture" + juce::String (i) + ".jpg");
                file.replaceWithData (bytes.getData(), bytes.getSize());
                files.push_back (file);
            }
            XSystemSettings::XgetSystemSettings().dataFolder.set (folder.getFullPathName());
        }
        ~Pictures() { folder.deleteRecursively(); }

        juce::File folder;
        std::vector<juce::File> files;
    };

    // Freed explicitly in main, so the folder is deleted while the framework is still up and not
    // during static destruction.
    std::unique_ptr<Pictures> thePictures;

    std::unique_ptr<XControlPanelContainer> makePage()
    {
        std::unique_ptr<XControlPanelContainer> page (dynamic_cast<XControlPanelContainer*> (XBaseObject::XcreateObject (130003, nullptr)));
        page->XsetContainerSize (2000, 1000);
        for (int i = 0; i < numImages; ++i)
        {
            auto* image = dynamic_cast<XDrawingImageComponent*> (XBaseObject::XcreateObject (imageObjectId, page.get()));
            // Ten columns and five rows of 200-pixel cells fill the 2000 x 1000 page: element 37
            // lands at x 1400, y 600, with a 20-pixel gap to its neighbours.
            image->XsetBounds ((i % 10) * 200, (i / 10) * 200, 180, 180);
            // The bare name has to match the one the Pictures constructor gave the file.
            image->XsetPropertyValue (31, "picture" + juce::String (i) + ".jpg");
            page->XaddChild (image);
        }
        return page;
    }

    // The editor is handed the page's address, so callers destroy the editor first.
    std::unique_ptr<XControlPanelEditor> openEditor (XControlPanelContainer& page)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (220008, nullptr, XObjectCreator (&page)));
        std::unique_ptr<XControlPanelEditor> editor (dynamic_cast<XControlPanelEditor*> (made.release()));
        editor->XsetEditingFlag (true);
        editor->XinstantiateContainerGUIComponent();
        return editor;
    }
}

static void filesDecodedInALoop (benchmark::State& state)
{
    for (auto _ : state)
        for (const auto& file : thePictures->files)
        {
            // A new block for each file, because loadFileAsData appends to what the block already
            // holds.
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            auto image = XImageDecoder::XdecodeImage (bytes.getData(), bytes.getSize());
            benchmark::DoNotOptimize (image);
        }
}
BENCHMARK (filesDecodedInALoop)->Unit (benchmark::kMillisecond);

static void pageOpenedFirst (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // The previous round's editor and page are gone by now, so the cache can let their
        // pictures go. Without this, later rounds would measure a reopening.
        juce::ImageCache::releaseUnusedImages();
        auto page = makePage();
        state.ResumeTiming();
        auto editor = openEditor (*page);
        benchmark::DoNotOptimize (editor.get());
        state.PauseTiming();
        editor.reset();
        page.reset();
        // The clock has to run again before the round ends, since the benchmark loop pauses it
        // itself when it finishes.
        state.ResumeTiming();
    }
}
BENCHMARK (pageOpenedFirst)->Unit (benchmark::kMillisecond);

static void pageReopened (benchmark::State& state)
{
    auto page = makePage();
    // An untimed opening fills the cache, so even the first timed round finds the pictures
    // decoded.
    openEditor (*page).reset();
    for (auto _ : state)
    {
        auto editor = openEditor (*page);
        benchmark::DoNotOptimize (editor.get());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (pageReopened)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // Declared first so that it is destroyed last, after all the cleanup below.
    juce::ScopedJuceInitialiser_GUI framework;
    XcreateSharedViewResources();
    int result = 0;
    {
        thePictures = std::make_unique<Pictures>();
        // BENCHMARK registers each function under its own name, so renaming one means changing its
        // string here too.
        result = XrunBenchmarksWithRatios (argc, argv,
                                           { // The first opening reads each file once (the model's read
                                             // serves the picture too) and decodes each picture once.
                                             { "pageOpenedFirst", "filesDecodedInALoop", 2.0 },
                                             // Reopened, no picture is decoded again.
                                             { "pageReopened", "filesDecodedInALoop", 0.5 } });
        thePictures.reset();
    }
    juce::ImageCache::releaseUnusedImages();
    XObjectPropertyPanel::XdeleteInstance();
    XComponentSelectionPanel::XdeleteInstance();
    XreleaseSharedViewResources();
    return result;
}
