#pragma once
// Protocols, a recording listener and the embedded YV protocol for the tests
// of the generic service and the generic parameter proxies.
#include "GenericRecordTestSupport.h"
#include "core/app/XResources.h"
#include "protocols/generic/XDSPGenericParameterID.h"
#include "protocols/generic/XGenericDSPServiceListener.h"
#include <mutex>
#include <string>
#include <vector>

namespace gentest
{
    // Messages of a small line protocol (every message ends with a line feed):
    //   1 in   "V" key value1 value2: two process proxies, (key, value1)
    //          creating proxies, and (hard-coded key 'z', value2)
    //   2, 3   start messages "S1", "S2"
    //   4      poll "P"
    //   5      write "W" key value sequence
    //   6 in   reply "R" key value: one process proxy (key, value)
    //   7      "U" and the dynamic UDP port (2 bytes, big-endian)
    //   8, 9, 10  "Q", "O", "N"
    //   11     write "X" key proxyValue1 proxyValue2 value (two proxy fields,
    //          keys 'p' and 'q')
    inline std::string lineMessages()
    {
        auto lf = std::string ("<FIELD WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"0A\"/>");
        auto text = [] (const std::string& t, bool validate = false)
        {
            return "<FIELD WIDTH=\"" + std::to_string (t.size()) + "\" FIELD_D_TYPE=\"30\" DEFINED_V=\"" + t + "\""
                   + (validate ? " VALIDATE=\"TRUE\"" : "") + "/>";
        };
        auto simple = [&] (int id, const std::string& t)
        {
            return "<MSG ID=\"" + std::to_string (id) + "\" IN_OUT=\"0\">" + text (t) + lf + "</MSG>";
        };
        const std::string byteField = "WIDTH=\"1\" FIELD_D_TYPE=\"10\"";
        return "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Key\" DEFAULT=\"0\"/>"
               "<MSG ID=\"1\" IN_OUT=\"1\">" + text ("V", true) + "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"0\" " + byteField + "/>"
               "<FIELD " + byteField + "/><FIELD " + byteField + "/>" + lf
               + "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\" CREATE_PROXY_IF_NEEDED=\"TRUE\"/>"
                 "<PROCESS_PROXY KEY_FIELDS=\"-1\" VALUE_FIELD=\"3\">"
                 "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"7A\"/></PROCESS_PROXY></MSG>"
               + simple (2, "S1") + simple (3, "S2") + simple (4, "P")
               + "<MSG ID=\"5\" IN_OUT=\"0\">" + text ("W") + "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"0\" " + byteField + "/>"
                 "<FIELD IS_VALUE=\"TRUE\" " + byteField + "/><FIELD IS_SEQUENCE_NUMBER=\"TRUE\" " + byteField + "/>" + lf + "</MSG>"
               + "<MSG ID=\"6\" IN_OUT=\"1\">" + text ("R", true) + "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"0\" " + byteField + "/>"
                 "<FIELD " + byteField + "/>" + lf + "<PROCESS_PROXY KEY_FIELDS=\"1\" VALUE_FIELD=\"2\"/></MSG>"
               + "<MSG ID=\"7\" IN_OUT=\"0\">" + text ("U") + "<FIELD IS_DYNAMIC_UDP_PORT=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"11\"/>" + lf + "</MSG>"
               + simple (8, "Q") + simple (9, "O") + simple (10, "N")
               + "<MSG ID=\"11\" IN_OUT=\"0\">" + text ("X") + "<FIELD IS_KEY=\"TRUE\" PARAM_NUM=\"0\" " + byteField + "/>"
                 "<FIELD IS_PROXY=\"TRUE\" " + byteField + "><FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\""
                 " HARDCODED_VALUE=\"70\" VALUE_WIDTH=\"1\"/></FIELD_PROXY></FIELD>"
                 "<FIELD IS_PROXY=\"TRUE\" " + byteField + "><FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\""
                 " HARDCODED_VALUE=\"71\" VALUE_WIDTH=\"1\"/></FIELD_PROXY></FIELD>"
                 "<FIELD IS_VALUE=\"TRUE\" " + byteField + "/>" + lf + "</MSG>";
    }

    inline std::string lineProtocolDefinition (int id, const std::string& attributes, const std::string& outMessages)
    {
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"Line" + std::to_string (id) + "\" MANUFACTURER=\"Test\" "
               + attributes + " FRAME_TYPE=\"2\" STOP_BYTES=\"0A\" PROCESS_MESSAGE_ID_LIST=\"1\">" + outMessages + lineMessages()
               + "</DEFINITION>";
    }

    inline std::string tcpLineAttributes (int port, bool keep = true)
    {
        return "TRANSPORT=\"0\" REMOTE_PORT=\"" + std::to_string (port) + "\"" + (keep ? " TCP_KEEP=\"TRUE\"" : "");
    }

    // A protocol description read from a DEFINITION element text.
    struct ProtocolFromText
    {
        explicit ProtocolFromText (const std::string& definition)
        {
            if (auto element = parse (definition))
                protocol.XloadXML (*element);
        }
        XGenericProtocolDescription protocol;
    };

    // The embedded YV/YW protocol's DEFINITION, its remote port moved to the given one.
    inline std::string embeddedYVDefinition (int port)
    {
        const auto data = XResources::XgetResourceData ("BernowGenericProtocolConf_xml");
        const auto text = data.toString().toStdString();
        const auto start = text.find ("<DEFINITION ID=\"2000000\"");
        const auto end = text.find ("</DEFINITION>", start);
        if (start == std::string::npos || end == std::string::npos)
            return {};
        auto definition = text.substr (start, end + 13 - start);
        const std::string from = "REMOTE_PORT=\"10001\"";
        const auto at = definition.find (from);
        if (at != std::string::npos)
            definition.replace (at, from.size(), "REMOTE_PORT=\"" + std::to_string (port) + "\"");
        return definition;
    }

    // Records every update: the id's key value 0 (or key 3 for YV), the
    // value, the create flag and the id object's address.
    class RecordingGenericListener : public XGenericDSPServiceListener
    {
    public:
        struct Update
        {
            int key = -1;
            juce::var value;
            bool create = false;
            const void* id = nullptr;
            juce::String ip;
            juce::int64 deviceId = 0;
        };

        explicit RecordingGenericListener (int keyIndex = 0) : keyIndex (keyIndex) {}

        void XDSPGenericDataUpdated (const XDSPGenericParameterID* id, const juce::var& value, bool create) override
        {
            Update u;
            juce::uint8 key = 0;
            if (id != nullptr && id->XgetKeyUInt8Value (keyIndex, key))
                u.key = key;
            u.value = value;
            u.create = create;
            u.id = id;
            if (id != nullptr)
            {
                u.ip = id->XgetIPAddress();
                u.deviceId = id->XgetDevicePhysicalID();
            }
            std::lock_guard<std::mutex> l (lock);
            updates.push_back (u);
        }

        std::vector<Update> all() const
        {
            std::lock_guard<std::mutex> l (lock);
            return updates;
        }

    private:
        const int keyIndex;
        mutable std::mutex lock;
        std::vector<Update> updates;
    };
}
