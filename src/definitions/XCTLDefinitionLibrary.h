#pragma once
#include "definitions/XDSPModuleDefinition.h"

// The control-logic module library ("BernowCTLComponentConf_xml"): the
// blocks of the control-logic schematics, as DSP module definitions whose
// parameters are "CTL_PARAMETER" children (XCTLParameterDefinition).
class XCTLDefinitionLibrary : public XDefinitionLibraryOf<XDSPModuleDefinition>
{
public:
    XCTLDefinitionLibrary() : XDefinitionLibraryOf ("XCTLDefinitionLibrary") {}
};
