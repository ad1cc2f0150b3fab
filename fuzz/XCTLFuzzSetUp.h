#pragma once
// What both control-logic fuzz targets need once per process: the process
// objects, no log file, the library of real and test rows, and the frame
// classes under the ids of those rows.
#include "controllogic/XCTLFeedbackModuleComponent.h"
#include "controllogic/XCTLIOModuleComponent.h"
#include "core/app/XSystemSettings.h"
#include "core/constants/XStartupObjects.h"
#include "core/object/XObjectFactory.h"
#include "core/util/XUtility.h"
#include "support/ServedLibraries.h"
#include "support/ctl/XCTLTestRows.h"
#include <cstdlib>

inline void XsetUpControlLogicFuzzProcess()
{
    XStartupObjects::XbuildProcessObjects();
    XSystemSettings::XgetSystemSettings().logToFile = false;
    XUtility::XsetLogThreshold (0);
    if (! morixtest::loadServedLibraries ({ { "BernowCTLComponentConf_xml", morixtest::ctl::kTestRows } }))
        std::abort();
    XObjectFactory::XregisterClass<XCTLCompilableComponent> (XClassKey::XCTLAND____CComponent);
    XObjectFactory::XregisterClass<XCTLCompilableComponent> (XClassKey::XCTLOR_____CComponent);
    XObjectFactory::XregisterClass<XCTLCompilableComponent> (XClassKey::XCTLXOR____CComponent);
    XObjectFactory::XregisterClass<XCTLFeedbackModuleComponent> (XClassKey::XCTLLFB____CComponent);
    XObjectFactory::XregisterClass<XCTLIOModuleComponent> (XClassKey::XCTLBUDPOUTCComponent);
}
