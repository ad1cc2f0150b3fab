/*
 * Builds one large protocol description as XML text, for tests that need broad coverage of the
 * format in a single document. The caller's id goes into the ID attribute of DEFINITION and
 * nowhere else; the rest is fixed, so equal ids give equal text. The function only joins strings:
 * parsing and loading are left to the caller. Its parts refer to each other by number, so changing
 * the id of a message, table, key or field means changing the places that name it as well.
 */
#pragma once
#include <string>

namespace gentest
{
    // A protocol that uses every element and attribute of a generic protocol
    // description, with "&", "<" and '"' in every text attribute. Ids 5 and
    // 106 (messages) and 0 and 101 (tables, DSP values) share slots of the
    // 101-slot maps. Every attribute is one the writer keeps for this
    // transport, frame type and field type.
    inline std::string everyElementProtocol (int id = 2500001)
    {
        // After parsing, this suffix is five characters: a space, an ampersand, a space, a
        // less-than sign and a double quote. It has to be written as entities here, because a raw
        // quote would end the attribute and a raw ampersand or less-than sign would make the XML
        // malformed. NAME, for example, reads as Every followed by those five characters.
        const std::string t = " &amp; &lt;&quot;";
        // Several references point forward: the start and periodic entries name message 6 before
        // it is declared, and message 5 uses value table 0 and string table 101. Message 77 is
        // named by a periodic entry but declared nowhere. Some attributes are left out in places,
        // such as DS in the entry for DSP 2 and ID in the second PROCESS_PROXY, so the document
        // covers absent values too. The order is part of the content: messages come as 5, 106, 6
        // and the FIELD_PROXY keys as 1, 0. The pieces join without a separator, so a line that
        // continues an element's attributes begins with a space.
        return "<DEFINITION ID=\"" + std::to_string (id) + "\" NAME=\"Every" + t + "\" DESC=\"All" + t + "\" CAT1=\"c1\" CAT2=\"c2\""
               " MANUFACTURER=\"Maker" + t + "\" OEM=\"OEM_ALL\" REGION=\"Europe\" CUSTOM=\"TRUE\""
               " TRANSPORT=\"0\" REMOTE_PORT=\"3100\" LOCAL_UDP_PORT=\"3101\" TCP_KEEP=\"TRUE\" NEED_UDP_SERVER=\"TRUE\""
               " UDP_SERVER_PORT=\"3102\" FRAME_TYPE=\"6\" START_BYTES=\"02 7E\" STOP_BYTES=\"03\" LENGTH_SIZE=\"2\" LENGTH_START=\"1\""
               " PROCESS_MESSAGE_ID_LIST=\"106 5\" YV_SPECIAL_HANDLE=\"TRUE\">"
               "<TCP_START_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"6\" PERIODIC_TIME=\"-1\" MSG_START_OFFSET=\"200\" MSG_SEND_GAP=\"50\"/></TCP_START_MESSAGE>"
               "<TCP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"6\" PERIODIC_TIME=\"1000\"/><OUT_MESSAGE MESSAGE_ID=\"77\"/></TCP_PERIODIC_MESSAGE>"
               "<UDP_PERIODIC_MESSAGE><OUT_MESSAGE MESSAGE_ID=\"6\" PERIODIC_TIME=\"300\" MSG_START_OFFSET=\"100\"/></UDP_PERIODIC_MESSAGE>"
               "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"1\" NAME=\"Command" + t + "\" DEFAULT=\"20 20 20 20\"/>"
               "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" NAME=\"Name" + t + "\" DEFAULT=\"x" + t + "\"/>"
               "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"Unit" + t + "\" DEFAULT=\"1\"/>"
               "<VALUE_TABLE TABLE_ID=\"0\" NUM_DECIMAL=\"1\">"
               "<ENTRY DSP=\"0\" UI=\"3\" DS=\"0.3" + t + "\"/><ENTRY DSP=\"101\" UI=\"5\" DS=\"0.5\"/><ENTRY DSP=\"2\" UI=\"360\"/>"
               "</VALUE_TABLE>"
               "<VALUE_TABLE TABLE_ID=\"101\" NUM_DECIMAL=\"4\"><ENTRY DSP=\"1\" UI=\"1\" DS=\"-inf\"/></VALUE_TABLE>"
               "<MSG ID=\"5\" NAME=\"Gain" + t + "\" DESC=\"Gain reply" + t + "\" LOOKUP_TABLE=\"0\" IN_OUT=\"1\">"
               "<FIELD ID=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"0\" DEFINED_V=\"02\" VALIDATE=\"TRUE\"/>"
               "<FIELD ID=\"1\" IS_KEY=\"TRUE\" PARAM_NUM=\"1\" WIDTH=\"0\" WRITE_TERM=\"TRUE\" READ_TERM=\"TRUE\" TERM_BYTE=\"20\""
               " FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"101\"/>"
               "<FIELD ID=\"2\" IS_VALUE=\"TRUE\" WIDTH=\"2\" BYTE_ORDER_LE=\"TRUE\" FIELD_D_TYPE=\"15\" VALUE_NUM_DEC=\"1\" CS_REQ=\"TRUE\"/>"
               "<FIELD ID=\"3\" WIDTH=\"2\" FIELD_D_TYPE=\"100\" CS_TYPE=\"2\" BYTE_ORDER_LE=\"TRUE\"/>"
               "<PROCESS_PROXY ID=\"1\" KEY_FIELDS=\"-1 1\" VALUE_FIELD=\"2\" VALUE_BIT_MASK=\"0x0f\" VALUE_BIT_SHIFT=\"1\" CREATE_PROXY_IF_NEEDED=\"TRUE\">"
               "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"0\" HARDCODED_VALUE=\"53 45 54 20\" VALUE_WIDTH=\"4\"/>"
               "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"30\" HARDCODED_VALUE=\"In" + t + "\" VALUE_WIDTH=\"9\"/>"
               "</PROCESS_PROXY>"
               "<PROCESS_PROXY KEY_FIELDS=\"0\" VALUE_FIELD=\"2\"/>"
               "</MSG>"
               "<MSG ID=\"106\" NAME=\"Status" + t + "\" DESC=\"\" IN_OUT=\"1\">"
               "<FIELD ID=\"0\" IS_DEVICE_KEY=\"TRUE\" PARAM_NUM=\"0\" WIDTH=\"1\" FIELD_D_TYPE=\"42\"/>"
               "<FIELD ID=\"1\" IS_SEQUENCE_NUMBER=\"TRUE\" WIDTH=\"4\" FIELD_D_TYPE=\"12\"/>"
               "</MSG>"
               "<MSG ID=\"6\" NAME=\"Poll" + t + "\" DESC=\"Poll" + t + "\" IN_OUT=\"0\">"
               "<FIELD ID=\"0\" WIDTH=\"4\" FIELD_D_TYPE=\"30\" DEFINED_V=\"G" + t + "\"/>"
               "<FIELD ID=\"1\" IS_PROXY=\"TRUE\" WIDTH=\"3\" STR_FORMAT=\"%03d" + t + "\" FIELD_D_TYPE=\"35\">"
               "<FIELD_PROXY><HARDCODE_PARAM_ID PARAM_KEY_NUM=\"1\" FIELD_D_TYPE=\"32\" HARDCODED_VALUE=\"Out" + t + "\" VALUE_WIDTH=\"5\"/>"
               "<HARDCODE_PARAM_ID PARAM_KEY_NUM=\"0\" FIELD_D_TYPE=\"10\" HARDCODED_VALUE=\"07\" VALUE_WIDTH=\"1\"/></FIELD_PROXY></FIELD>"
               "<FIELD ID=\"2\" IS_DYNAMIC_UDP_PORT=\"TRUE\" WIDTH=\"2\" FIELD_D_TYPE=\"11\"/>"
               "<FIELD ID=\"3\" FIELD_D_TYPE=\"20\" DEFINED_V=\"true\"/>"
               "</MSG>"
               "<STRING_TO_INT_TABLE TABLE_ID=\"101\"><ENTRY DSP_STR=\"A" + t + "\" DSP_INT=\"0\"/><ENTRY DSP_STR=\"B\" DSP_INT=\"1\"/>"
               "<ENTRY DSP_STR=\"A+B\" DSP_INT=\"2\"/></STRING_TO_INT_TABLE>"
               "<STRING_TO_INT_TABLE TABLE_ID=\"0\"><ENTRY DSP_STR=\"On\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>"
               "</DEFINITION>";
    }
}
