#pragma once
#include "model/XSystemIO.h"

// The typed points of the network-view wiring, one class per point type,
// each made by the object factory under 280000 + its point type:
//
//     class            type  element   cables    drawn as
//     NetworkAudio       2   NA_*      NA_LNK    rounded box, grey
//     NetworkLogic       3   NL_*      NL_LNK    triangle, grey
//     Audio              4   SA_*      SA_LNK    rounded box, blue
//     Logic              5   SL_*      SL_LNK    triangle, blue
//     NetworkControl     7   NC_*      NC_LNK    triangle, grey
//     Control            8   SC_*      SC_LNK    triangle and box, blue
//     Ethernet           9   SE_*      SE_LNK    picture NetworkInterface_png
//     RS232             10   S232_*    S232_LNK  picture RS232_png
//     RS485             11   S485_*    S485_LNK  picture RS485_png
//     Pot               12   SPOT_*    SPOT_LNK  picture Pot_png
//     DanteDetail       13   DD_*      DD_LNK    nothing
//     USB               20   SUSB_*    SUSB_LNK  picture Usb_png
//
// The network points (NA, NL, NC) close their element on a line of its own.

#define XSYSTEM_IO_KIND(ClassName, objectId)                             \
    class ClassName : public XSystemIO                                   \
    {                                                                    \
    public:                                                              \
        static constexpr int XOBJECT_ID = objectId;                      \
        const XKind* XgetKind() const override;                          \
    };

XSYSTEM_IO_KIND (XSystemAudioIO, 280004)
XSYSTEM_IO_KIND (XSystemLogicIO, 280005)
XSYSTEM_IO_KIND (XSystemControlIO, 280008)
XSYSTEM_IO_KIND (XSystemEthernetIO, 280009)
XSYSTEM_IO_KIND (XSystemRS232IO, 280010)
XSYSTEM_IO_KIND (XSystemRS485IO, 280011)
XSYSTEM_IO_KIND (XSystemPotIO, 280012)
XSYSTEM_IO_KIND (XSystemUSBIO, 280020)

#undef XSYSTEM_IO_KIND

// A Dante channel of a device. Its Dante index (DANTE_IDX) is the channel of
// the Dante interface the point stands for: the component numbers its
// network-audio points from 0 in array order after loading and rebuilding.
// The index is written only when not 0 and is not copied with the point.
class XSystemNetworkAudioIO : public XSystemIO
{
public:
    static constexpr int XOBJECT_ID = 280002;
    const XKind* XgetKind() const override;

    // Index 0, then the point's initialisation.
    void XobjectInitialize() override;
    bool XloadXMLAttribute (const juce::XmlElement& element) override;
    bool XwriteXMLAttributes (juce::OutputStream& out, int optionValue, bool optionFlag) override;

    int XgetDanteIndex() const { return xdanteIndex; }
    // Stores the index (no change message); true: the point takes channel numbers.
    bool XsetDanteIndex (int index) override;

    // On a project device: NAME of its mapped physical device (empty when
    // not mapped) and the point's display label. Elsewhere both empty.
    void XgetRouteTexts (juce::String& deviceName, juce::String& channelLabel) const;
    // On an input point fed by a network-audio cable: the route texts of the
    // cable's source. Otherwise both empty.
    void XgetIncomingRouteTexts (juce::String& deviceName, juce::String& channelLabel) const;

private:
    int xdanteIndex = 0;
};

// A network logic point: carries logic between devices over the network.
class XSystemNetworkLogicIO : public XSystemIO
{
public:
    static constexpr int XOBJECT_ID = 280003;
    const XKind* XgetKind() const override;
    // On a project device: its mapped device id and the point's type
    // ordinal. Elsewhere 0 and 0.
    void XgetRouteSource (juce::uint64& deviceId, int& ordinal) const;
    // On an input point fed by a network-logic cable: the route source of
    // the cable's source. Otherwise 0 and 0.
    void XgetIncomingRouteSource (juce::uint64& deviceId, int& ordinal) const;
};

// A network control point: the same routing as a network logic point.
class XSystemNetworkControlIO : public XSystemIO
{
public:
    static constexpr int XOBJECT_ID = 280007;
    const XKind* XgetKind() const override;
    void XgetRouteSource (juce::uint64& deviceId, int& ordinal) const;
    void XgetIncomingRouteSource (juce::uint64& deviceId, int& ordinal) const;
};

// A point of the Dante connection-detail view: not editable, never copied
// nor persisted beyond its element. Its view follows its marked flag and
// index through change messages and shows the detail text its listeners
// are given.
class XSystemDanteConnectionDetailIO : public XSystemIO
{
public:
    static constexpr int XOBJECT_ID = 280013;
    const XKind* XgetKind() const override;

    // Spare 0, not marked, index -1; the point's initialisation; not editable.
    void XobjectInitialize() override;
    // Copies nothing: a log line.
    void XobjectClone (XBaseObject* target, bool deep) override;

    // Stores a changed flag and posts a change message.
    void XsetMarked (bool marked);
    bool XisMarked() const { return xmarked; }
    // Store the index (-1 for clear) and always post a change message.
    void XsetIndex (int index);
    void XclearIndex() { XsetIndex (-1); }
    int XgetIndex() const { return xindex; }
    // Tell the listeners, last registered first.
    void XclearDetailText();
    void XappendDetailText (const juce::String& text);

private:
    int xspare = 0;
    bool xmarked = false;
    int xindex = -1;
};
