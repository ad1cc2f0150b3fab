#!/usr/bin/env python3
# A project with a control bound to another maker's device through raw
# commands: the given project (projects/level_to_meter.pjxml) with one page
# on its processor's CAN controller, the 4 buttons and knob template's page
# with a "3rd Party Control Slider" below the knob. The slider drives the
# device at ADDRESS:PORT over TCP with hexadecimal commands framed by a start
# byte 02, an end byte 03 and a one-byte sum of the bytes after the start
# byte in place 5:
#   write   02 53 4C vv cs 03   (the value vv at place 4, one byte)
#   read    02 3F 4C 00 cs 03
#   reply   02 52 4D vv cs 03   (the value vv at place 4, one byte)
#
# usage: raw_command_project.py <project in> <project out> <address> <port>
import sys

PAGE = """<CAN_PANEL DEF_ID="130024" COMP_ID="1" DISPLAY_ORDER="0" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" CONTAINER_WIDTH="800" CONTAINER_HEIGHT="600" NAME="Panel 1 (ID:0)" BUS_ID="0" RESOURCE="CAN_S4K1_xml">
<COMPONENT DEF_ID="113004" COMP_ID="1" DISPLAY_ORDER="0" NON_EDITABLE="TRUE" X="20" Y="20" WIDTH="80" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white">
</COMPONENT>
<COMPONENT DEF_ID="113004" COMP_ID="2" DISPLAY_ORDER="1" NON_EDITABLE="TRUE" X="20" Y="80" WIDTH="80" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white">
</COMPONENT>
<COMPONENT DEF_ID="113004" COMP_ID="3" DISPLAY_ORDER="2" NON_EDITABLE="TRUE" X="20" Y="140" WIDTH="80" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white">
</COMPONENT>
<COMPONENT DEF_ID="113004" COMP_ID="4" DISPLAY_ORDER="3" NON_EDITABLE="TRUE" X="20" Y="200" WIDTH="80" HEIGHT="40" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white">
</COMPONENT>
<COMPONENT DEF_ID="113005" COMP_ID="5" DISPLAY_ORDER="4" NON_EDITABLE="TRUE" X="140" Y="20" WIDTH="100" HEIGHT="100" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white">
</COMPONENT>
<COMPONENT DEF_ID="115001" COMP_ID="6" DISPLAY_ORDER="5" X="150" Y="140" WIDTH="60" HEIGHT="180" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" THIRD_PARTY="TRUE" MAX="100" MIN="0" STEP="1" VALUE="0">
<THIRD_PARTY_CONTROL IP="%(address)s" PORT="%(port)s" TRANSPORT="0" TCP_KEEP="TRUE" CHECK_SUM="2" CHECK_SUM_START="5" CHECK_SUM_LENGTH="1" WRITE_ENABLE="TRUE" READ_ENABLE="TRUE" STRING_FORMAT="1" VALUE_FORMAT="4" DSP_MAX="100" START_TYPE="1" START_RAW="2" END_TYPE="4" END_RAW="3" WRITE_RAW="53 4C 30 00" WRITE_VALUE_START="4" WRITE_VALUE_LENGTH="1" READ_RAW="3F 4C 00 00" READ_RESULT_RAW="52 4D 00 00" READ_RESULT_VALUE_START="4" READ_RESULT_VALUE_LENGTH="1" DESC_NAME="Screen Lift">
</THIRD_PARTY_CONTROL>
</COMPONENT>
</CAN_PANEL>
"""


def main():
    source, target, address, port = sys.argv[1:5]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    empty = '<CAN_CONTROLLER DEF_ID="130025"'
    if text.count(empty) != 1 or "<CAN_PANEL" in text:
        sys.exit("the project has not one CAN controller without pages")
    head, tail = text.split(empty, 1)
    opening, rest = tail.split(">\n", 1)
    with open(target, "w", encoding="utf-8") as f:
        f.write(head + empty + opening + ">\n" + PAGE % {"address": address, "port": port} + rest)


main()
