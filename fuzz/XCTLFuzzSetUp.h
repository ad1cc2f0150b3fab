#pragma once
// What both control-logic fuzz targets need once per process: the process
// objects, no log file, the library of real and test rows, and the frame
// classes under the ids of the test rows (the real kinds register themselves).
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

inline void XsetUpControlLogicFuzzProcess()
{
    XStartupObjects::XbuildProcessObjects();
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XUtility::XsetLogThreshold (0);
    // The test rows, and the real rows of the kinds built so far.
    const auto rows = std::string (morixtest::ctl::kTestRows)
                      + morixtest::ctl::realLibraryRows (morixtest::ctl::kConvertorAndNumericIds);
    if (! morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml", rows } }))
        std::abort();
    XObjectFactory::XregisterClass<XCTLCompilableComponent> (XClassKey::XCTLAND____CComponent);
    XObjectFactory::XregisterClass<XCTLCompilableComponent> (XClassKey::XCTLOR_____CComponent);
    XObjectFactory::XregisterClass<XCTLCompilableComponent> (XClassKey::XCTLXOR____CComponent);
    XObjectFactory::XregisterClass<XCTLFeedbackModuleComponent> (XClassKey::XCTLLFB____CComponent);
    XObjectFactory::XregisterClass<XCTLIOModuleComponent> (XClassKey::XCTLBUDPOUTCComponent);
}
