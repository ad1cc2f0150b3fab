#!/usr/bin/env python3
"""Writes the schematic templates of the older family's legacy DSP devices:
one file in resources/ for every HALVORIN_DSP definition of
BernowHalvorinDeviceComponentConf.xml, named by its CHILD text. Each holds a
SCHEMATIC element of DSP type 0 with one core, the audio (3, 4) and logic
(73, 74) IO modules, the network IO modules (63, 64) when the model has
network channels, and the family's system components: hardware 65531,
system 65530 and the model's CPU module (65529 or 65528). The device sets
the channel counts and limits when it loads the template; models that differ
only in those share the same content. Standard library only.

    python3 tools/make_console_schematics.py [resources folder]
"""
import os
import sys
import re

HEADER = ('<?xml version="1.0" encoding="utf-8" ?>\n<BERNOW>\n'
          '  <BERNOW_HEADER XML_TYPE="1" XML_CONSOLE_APP="KanduConsole" XML_APP_VERSION="4.6.3" XML_OEM_ID="0">'
          '</BERNOW_HEADER>\n')


def module(def_id, comp_id, order, x, y, name):
    return ('<COMPONENT DEF_ID="%d" COMP_ID="%d" DISPLAY_ORDER="%d" X="%d" Y="%d" NAME="%s" DSP_TYPE="0">'
            '</COMPONENT>\n' % (def_id, comp_id, order, x, y, name))


def system(wrapper, def_id, comp_id, name):
    return ('<%s>\n<COMPONENT DEF_ID="%d" COMP_ID="%d" NAME="%s" DSP_TYPE="0"></COMPONENT>\n</%s>\n'
            % (wrapper, def_id, comp_id, name, wrapper))


def number(definition, name):
    text = definition.get(name, "0").strip()
    try:
        return int(text, 0)
    except ValueError:
        return 0


def template(definition):
    modules = [(3, "Input", 40, 80), (4, "Output", 1400, 80), (73, "Logic Input", 40, 600), (74, "Logic Output", 1400, 600)]
    if number(definition, "NUM_NET_IN") > 0 or number(definition, "NUM_NET_OUT") > 0:
        modules += [(63, "Network Input", 40, 1100), (64, "Network Output", 1400, 1100)]
    text = HEADER + ('<SCHEMATIC DEF_ID="130005" CONTAINER_WIDTH="3000" CONTAINER_HEIGHT="2000" NAME="Schematic"'
                     ' DSP_TYPE="0" NUM_DSP_CORE="1" SAMPLING_RATE="0">\n')
    for order, (def_id, name, x, y) in enumerate(modules):
        text += module(def_id, 5 + order, order, x, y, name)
    text += system("HW_COMP", 65531, 2, "Hardware")
    text += system("SYS_COMP", 65530, 3, "System")
    text += system("CPU_COMP", number(definition, "CPU_MOD_DEF") or 65529, 1, "CPU")
    return text + "</SCHEMATIC>\n</BERNOW>\n"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    with open(os.path.join(folder, "BernowHalvorinDeviceComponentConf.xml"), encoding="utf-8") as source:
        library = source.read()
    written = 0
    # Start tags read by pattern: the library has attributes without a blank between them.
    for tag in re.findall(r"<DEFINITION\b[^>]*>", library):
        definition = dict(re.findall(r'([A-Za-z0-9_]+)="([^"]*)"', tag))
        if definition.get("COMPILE_TYPE") != "HALVORIN_DSP":
            continue
        child = definition.get("CHILD", "")
        if not child or os.path.basename(child) != child:
            raise SystemExit("unexpected CHILD %r of definition %s" % (child, definition.get("ID")))
        with open(os.path.join(folder, child), "w", encoding="utf-8", newline="\n") as out:
            out.write(template(definition))
        written += 1
    print("%d templates written" % written)


if __name__ == "__main__":
    main()
