#pragma once

class XCTLModuleComponent;

// Told by a control-logic module that it has work to process, so that the
// control engine schedules a process step for it. The network modules call
// it from their transport threads; the engine that registers listeners lives
// on the device, so within this application the list stays empty.
class XCTLModuleListener
{
public:
    virtual ~XCTLModuleListener() = default;
    virtual void XmoduleProcessRequired (XCTLModuleComponent* module) = 0;
};
