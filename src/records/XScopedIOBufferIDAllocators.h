#pragma once
#include "records/XUniqueAudioIOBufferID.h"
#include "records/XUniqueLogicIOBufferID.h"

// Makes a compile's audio and logic allocators current for the life of the
// object and clears both when it ends, so that a compile that returns early
// cannot leave them set. Either may be null (that kind is then cleared).
//
//     XUniqueDorvanAudioIOBufferID audio (0x1000);
//     XUniqueDorvanLogicIOBufferID logic (0x1000);
//     XScopedIOBufferIDAllocators current (&audio, &logic);
class XScopedIOBufferIDAllocators
{
public:
    XScopedIOBufferIDAllocators (XUniqueAudioIOBufferID* audio, XUniqueLogicIOBufferID* logic)
    {
        XUniqueAudioIOBufferID::XsetCurrent (audio);
        XUniqueLogicIOBufferID::XsetCurrent (logic);
    }

    ~XScopedIOBufferIDAllocators()
    {
        XUniqueAudioIOBufferID::XsetCurrent (nullptr);
        XUniqueLogicIOBufferID::XsetCurrent (nullptr);
    }

    XScopedIOBufferIDAllocators (const XScopedIOBufferIDAllocators&) = delete;
    XScopedIOBufferIDAllocators& operator= (const XScopedIOBufferIDAllocators&) = delete;
};
