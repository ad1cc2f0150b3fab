#pragma once
// What the project tools of the test build share: the console's edition
// (which the headers of saved and compiled files name), the shipped
// definition libraries, a work folder for the temporary files of saves and
// compiles (never the data folder of an application running), and the
// project read from its file as the application reads it.
#include "core/app/XSystemSettings.h"
#include "core/util/XUtility.h"
#include "definitions/XDefinitionLibraryManager.h"
#include "project/XProjectContainer.h"
#include <iostream>
#include <memory>

namespace projecttool
{
    // The edition set and the libraries loaded, with `work` as the data
    // folder; false after saying why.
    inline bool prepare (const juce::File& work)
    {
        XUtility::XsetEditionIndex (XUtility::kThisEdition);
        work.createDirectory();
        XSystemSettings::XgetSystemSettings().dataFolder = work.getFullPathName();
        auto* libraries = XDefinitionLibraryManager::getInstance();
        if (libraries == nullptr || ! libraries->XloadDefinitionLibraries())
        {
            std::cerr << "the definition libraries did not load\n";
            return false;
        }
        return true;
    }

    // The project read from the file (the object that owns it, and the
    // project through `project`); null after saying why.
    inline std::unique_ptr<XBaseObject> load (const juce::File& file, XProjectContainer*& project)
    {
        constexpr int kProjectObjectId = 130001;
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kProjectObjectId, nullptr));
        project = dynamic_cast<XProjectContainer*> (object.get());
        juce::String message;
        if (project == nullptr || ! project->XloadProjectXML (file.getFullPathName(), message))
        {
            std::cerr << "the project did not load: " << message << "\n";
            project = nullptr;
            return nullptr;
        }
        return object;
    }

    inline void finish()
    {
        if (auto* libraries = XDefinitionLibraryManager::getInstance())
            libraries->XclearDefinitionLibraries();
    }
}
