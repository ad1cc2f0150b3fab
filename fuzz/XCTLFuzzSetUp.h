#pragma once
// What both control-logic fuzz targets need once per process: the process
// objects, no log file, and a control-logic library: the test rows with the
// frame classes under their ids (the document target), or the embedded
// library with the real block kinds (the run-time target), where the frame
// class stands in only for kinds that have no class of their own yet.
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/XCTLIOModuleComponent.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLLibraryRows.h"
#include "support/ctl/XCTLTestRows.h"
#include <cstdlib>
#include <string>
#include <type_traits>

inline void XsetUpControlLogicFuzzProcess (bool embeddedRows = false)
{
    XStartupObjects::XbuildProcessObjects();
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XUtility::XsetLogThreshold (0);
    const auto rows = embeddedRows ? morixtest::ctl::embeddedLibraryBody() : std::string (morixtest::ctl::kTestRows);
    if (rows.empty() || ! morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml", rows } }))
        std::abort();
    const auto frame = [embeddedRows] (XClassKey key, auto* kind)
    {
        using Kind = std::remove_pointer_t<decltype (kind)>;
        if (! embeddedRows || ! XObjectFactory::XgetConstructor (key).XisSet())
            XObjectFactory::XregisterClass<Kind> (key);
    };
    frame (XClassKey::XCTLAND____CComponent, (XCTLCompilableComponent*) nullptr);
    frame (XClassKey::XCTLOR_____CComponent, (XCTLCompilableComponent*) nullptr);
    frame (XClassKey::XCTLXOR____CComponent, (XCTLCompilableComponent*) nullptr);
    frame (XClassKey::XCTLLFB____CComponent, (XCTLFeedbackModuleComponent*) nullptr);
}
