#pragma once
#include "proxies/XDSPProxy.h"

// The parameter proxy of the maker's own processors (parameter ids of class
// XDSPBernowParameterID). Besides the value it knows how the device holds it,
// by data type code: 0 integer, 1 boolean, 2 floating point, 3 text, 4 byte
// block.
class XDSPBernowProxy : public XDSPProxy
{
public:
    XDSPBernowProxy() = default;
    ~XDSPBernowProxy() override = default;

    // Keeps a copy of a maker's parameter id; any other id is refused with
    // "XDSPBernowProxy->XinitializeDSPProxyObject: Invalid DSP Parameter."
    // and the copy held before stays.
    void XinitializeDSPProxyObject (const XDSPParameterID* parameterId) override;

    int XgetDataType() const { return dataType; }

protected:
    int dataType = 0;
};
