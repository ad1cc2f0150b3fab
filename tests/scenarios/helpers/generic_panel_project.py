#!/usr/bin/env python3
# Another maker's processor with a control page of its own: the given project
# (projects/yv_processor.pjxml, a "YV 4" on the built-in YV protocol) with the
# device's control address set and one device control page holding two
# generic sliders bound to the device at ADDRESS:
#   "Stage level"  the built-in YV protocol (2000000): command bytes
#                  20 20 20 20, aux 0, column 0, input/output 5, channel 0;
#                  device values 0 to 255 on a 0 to 255 slider. The device
#                  tells its values unasked; the slider shows them.
#   "Lift level"   the user's own protocol 2500001 (its message 1 writes the
#                  value), channel 3; a 0 to 100 slider for the device
#                  values 0 to 1000.
# The page's name is "Lift"; the sliders stand side by side, 60 x 300 at
# (100, 40) and (300, 40) of the 699 x 395 page.
#
# usage: generic_panel_project.py <project in> <project out> <address>
import sys

PAGE = """<DORVAN_PANEL DEF_ID="130020" COMP_ID="1" DISPLAY_ORDER="0" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" CONTAINER_WIDTH="699" CONTAINER_HEIGHT="395" NAME="Lift">
<COMPONENT DEF_ID="116001" COMP_ID="1" DISPLAY_ORDER="0" X="100" Y="40" WIDTH="60" HEIGHT="300" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" DIAL_TYPE="2" GENERIC="TRUE" MAX="255" MIN="0" STEP="1" CTRL_DESC="Stage level">
<GENERIC_CONTROL IP="%(address)s" PROTOCOL="2000000" DSP_MAX="255">
<KEY_ATTR T="1" V="20 20 20 20" > </KEY_ATTR>
<KEY_ATTR T="2" V="0" > </KEY_ATTR>
<KEY_ATTR T="2" V="0" > </KEY_ATTR>
<KEY_ATTR T="2" V="5" > </KEY_ATTR>
<KEY_ATTR T="2" V="0" > </KEY_ATTR>
</GENERIC_CONTROL>
</COMPONENT>
<COMPONENT DEF_ID="116001" COMP_ID="2" DISPLAY_ORDER="1" X="300" Y="40" WIDTH="60" HEIGHT="300" COMP_COLOR="black" BORDER_COLOR="darkslategrey" TEXT_COLOR="white" DIAL_TYPE="2" GENERIC="TRUE" MAX="100" MIN="0" STEP="1" CTRL_DESC="Lift level">
<GENERIC_CONTROL IP="%(address)s" PROTOCOL="2500001" WRITE_MSG_ID="1" DSP_MAX="1000">
<KEY_ATTR T="2" V="3" > </KEY_ATTR>
</GENERIC_CONTROL>
</COMPONENT>
</DORVAN_PANEL>
"""


def main():
    source, target, address = sys.argv[1:4]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    device = '<DANTE_DEVICE DEF_ID="900001"'
    if text.count(device) != 1 or "<DORVAN_PANEL" in text:
        sys.exit("the project has not one YV 4 without pages")
    head, tail = text.split(device, 1)
    opening, rest = tail.split(">\n", 1)
    with open(target, "w", encoding="utf-8") as f:
        f.write(head + device + opening + ' MAPPED_CONTROL_IP="%s">\n' % address + PAGE % {"address": address} + rest)


main()
