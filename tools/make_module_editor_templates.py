#!/usr/bin/env python3
"""Writes the page templates of the module editors, embedded as the resources
"Bernow_" + key + "_xml" (the files resources/templates/Bernow_<key>.xml).

    /usr/bin/python3 tools/make_module_editor_templates.py [output folder]

The default output folder is resources/templates beside this folder. The
pages are never edited by hand: change this script or the definition
libraries and run it again. The output depends on nothing but the libraries
read below and the tables here (same bytes on every run). Standard library
only.

Keys, one page each:
- every DSP module definition of resources/BernowDSPComponentConf.xml that is
  not HIDDEN;
- every control-logic module definition of resources/BernowCTLComponentConf.xml
  but 850000 (the hidden placeholder);
- the three Audio Weaver modules of resources/BernowAWDSPComponentConf.xml;
- the device views of DEVICE_VIEWS below, each bound to the hidden DSP module
  definitions it lists, and "SystemPresetPanel" (70 preset buttons and one
  preset update control on the CPU module).

Every page is one EXPANABLE_PANEL under the usual BERNOW root and header. Its
items are drawn once, for one channel; the module editor expands them. A
parameter becomes one control bound in the older attribute form (DEV_ID,
MOD_TYPE, MOD_ID, MOD_DEF_NAME, PARAM_ID, CHNL_ID, AUX_ID), with a name label
beside it, and its duplicate policy says how it repeats:

    MODULE, NONE   one control, channel 255
    CHANNEL        PER_INPUT, channel r + offset (a row across the inputs)
    AUX, AUX_CHNL0 PER_OUTPUT with USE_AUX (a row across the outputs, aux k),
                   or PER_FREQUENCY with USE_AUX for a multi-frequency module
                   (a row across the bands); channel 255 or 0
    CHANNEL_AUX    PER_INPUT and PER_OUTPUT (or PER_FREQUENCY) with USE_AUX,
                   "Vertical": a grid, inputs down, channel r and aux k

A page with a grid puts its per-input controls in columns beside the grid
rows and its per-output rows above the grid columns, so that the matrix
mixer reads as inputs down and outputs across. Header labels carry the
dynamic texts "Input #i", "Output #o", "Band #f" ("#GEQFrequency" for the
graphic equaliser).

A named choice of the module's inputs or outputs ("Input 1", "Channel 1",
"Output 1", after a "None" or not) follows the channel count (DYN_INPUT_MAX,
DYN_OUTPUT_MAX, with DYN_MAX_OFFSET 1 after "None").

Control per parameter: a toggle button for a 0..1 parameter, a meter for a
parameter that is no current value (a value the device reports), an option
box for a named choice of more than two values, a text box for text, byte
and (control-logic) decimal values, a round dial otherwise.

The definition libraries are read the way the application's reader takes
them: a closing tag closes the innermost open element whatever its name.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
RESOURCES = os.path.join(ROOT, "resources")

# Device views: key -> (title, [hidden DSP module definitions bound on it]).
# Where each is asked for: the hardware, system and CPU panel names of the
# processor models (HW_PANEL_NAME, SYS_PANEL_NAME, CPU_PANEL_NAME of the
# device libraries; a schematic takes HW_PANEL_NAME as its model text), the
# device-level request of the wall-panel I/O units and amplifiers (their
# hardware module), the mic/line pre page ("Bernow_MicPrePanel") and the
# Corvindale device control panel ("Bernow_CORVINDALE_xml"); the device
# resource request uses "DeviceResource" (DSP type 0) and
# "DorvanDeviceResource" (any other).
DEVICE_VIEWS = [
    ("DeviceResource", "Device Resource", ["SYSTEM_0", "CPU____0"]),
    ("DorvanDeviceResource", "Device Resource", ["DVNSYS10", "DVNSYS20", "DVNCPU_0"]),
    ("Halvorin_16HW", "Hardware (16 channels)", ["ANALOG_0"]),
    ("Halvorin_8HW", "Hardware (8 channels)", ["ANALOG_0"]),
    ("Halvorin_4HW", "Hardware (4 channels)", ["ANALOG_0"]),
    ("Halvorin_SYS", "System", ["SYSTEM_0"]),
    ("Halvorin_CPU", "CPU", ["CPU____0"]),
    ("Dorvan_HW", "Hardware", ["DVNANLG0"]),
    ("Dorvan_SYS", "System", ["DVNSYS10", "DVNSYS20"]),
    ("Dorvan_CPU", "CPU", ["DVNCPU_0"]),
    ("Pirel_HW", "Amplifier Hardware", ["PIREL_A0"]),
    ("PIREL_A0", "Pirel Amplifier", ["PIREL_A0"]),
    ("TUVEL_H0", "Wall Panel I/O", ["TUVEL_H0"]),
    ("TUVELBT0", "Wall Panel I/O (Bluetooth)", ["TUVELBT0"]),
    ("TUVELUS0", "Wall Panel I/O (USB)", ["TUVELUS0"]),
    ("TUVELXL0", "Wall Panel I/O (XLR)", ["TUVELXL0"]),
    ("MicPrePanel", "Mic/Line Pre Control Panel", ["ACardIn0"]),
    ("CORVINDALE", "Corvindale DSP", ["CORVIN_0"]),
]

PAGE_COLOUR = "darkslategrey"
LABEL_COLOUR = "white"
PITCH_X = 70          # column pitch of repeated controls
CONTROL_W = 60
NAME_W = 120
GRID_X = 140          # where the repeated cells start
ROW_GAP = 10

# --- reading the libraries -------------------------------------------------------------------------------

TAG = re.compile(r'<!--.*?-->|<\?.*?\?>|<(/?)([A-Za-z_][\w.:-]*)((?:\s+[\w.:-]+\s*=\s*"[^"]*")*)\s*(/?)>', re.S)
ATTR = re.compile(r'([\w.:-]+)\s*=\s*"([^"]*)"')
ENTITIES = {"&lt;": "<", "&gt;": ">", "&quot;": '"', "&apos;": "'", "&amp;": "&"}


def unescape(text):
    return re.sub(r"&(lt|gt|quot|apos|amp);", lambda m: ENTITIES[m.group(0)], text)


class Element:
    def __init__(self, tag, attributes):
        self.tag = tag
        self.attributes = attributes
        self.children = []

    def get(self, name, default=None):
        return self.attributes.get(name, default)


def read_definitions(file_name):
    with open(os.path.join(RESOURCES, file_name), encoding="utf-8") as f:
        text = f.read()
    root = Element("#document", {})
    stack = [root]
    for m in TAG.finditer(text):
        close, tag, attributes, self_closing = m.groups()
        if tag is None:
            continue
        if close:
            if len(stack) > 1:
                stack.pop()
            continue
        element = Element(tag, {k: unescape(v) for k, v in ATTR.findall(attributes)})
        stack[-1].children.append(element)
        if not self_closing:
            stack.append(element)
    found = []

    def walk(element):
        for child in element.children:
            if child.tag == "DEFINITION":
                found.append(child)
            walk(child)
    walk(root)
    return found


def parameters_of(definition):
    return [c for c in definition.children if c.tag in ("DSP_PARAMETER", "CTL_PARAMETER", "AW_DSP_PARAMETER")]


def io_of(definition):
    for child in definition.children:
        if child.tag == "IO":
            return child.attributes
    return {}


def has_outputs(definition):
    return any(re.fullmatch(r"G_\d+_T_\d+_OUT", k) for k in io_of(definition))


def has_inputs(definition):
    return any(re.fullmatch(r"G_\d+_T_\d+_IN", k) for k in io_of(definition))


def is_multi_frequency(definition):
    return definition.get("IS_MULTI_FREQUENCY") == "TRUE"


# --- writing ---------------------------------------------------------------------------------------------

def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
            .replace("'", "&apos;"))


def element(attributes):
    return "  <COMPONENT " + " ".join('%s="%s"' % (k, escape(str(v))) for k, v in attributes) + "/>\n"


def label(x, y, w, h, text, dynamic=None, expansion=()):
    attributes = [("DEF_ID", 112100), ("X", x), ("Y", y), ("WIDTH", w), ("HEIGHT", h), ("TEXT_COLOR", LABEL_COLOUR),
                  ("LABEL_TEXT", text)]
    if dynamic is not None:
        attributes.append(("DYNAMIC_LABEL_TEXT", dynamic))
    return element(attributes + list(expansion))


def control_kind(parameter, is_ctl):
    vt = parameter.get("VT", "0")
    d_min, d_max = parameter.get("D_MIN", "0"), parameter.get("D_MAX", "1")
    # A meter is a parameter of module type 1 (a value the processor reports
    # back); a number without current value is shown as one too.
    meter = parameter.get("MODTYPE") == "1" or parameter.get("NON_CURRENT_VALUE_PARAM") == "TRUE"
    if meter and vt in ("0", "2"):
        return "meter"
    if vt in ("3", "4") or (is_ctl and vt == "2"):
        return "text"
    if vt == "1" or (d_min == "0" and d_max == "1"):
        return "button"
    if parameter.get("MAP_STR") == "TRUE":
        return "option"
    return "dial"


HEIGHTS = {"meter": 60, "text": 25, "button": 30, "option": 25, "dial": 60}
TEXT_VT = {"0": 1, "2": 2, "3": 0, "4": 4}


def dynamic_maximum(parameter):
    """A choice of the module's channels follows the channel count."""
    first, second = parameter.get("STR_0"), parameter.get("STR_1")
    if parameter.get("MAP_STR") != "TRUE":
        return []
    if first in ("Input 1", "Channel 1"):
        return [("DYN_INPUT_MAX", "TRUE")]
    if first == "None" and second in ("Input 1", "Channel 1"):
        return [("DYN_INPUT_MAX", "TRUE"), ("DYN_MAX_OFFSET", 1)]
    if first == "Output 1":
        return [("DYN_OUTPUT_MAX", "TRUE")]
    return []


def control(kind, parameter, definition_name, x, y, w, channel, expansion=(), processor_type=None, extra=()):
    attributes = []
    if kind == "meter":
        attributes += [("DEF_ID", 112003)]
    elif kind == "text":
        attributes += [("DEF_ID", 116005), ("TEXT_VT", TEXT_VT.get(parameter.get("VT", "0"), 0))]
    elif kind == "button":
        attributes += [("DEF_ID", 112005), ("BUTTON_TYPE", 4), ("BUTTON_TEXT", "Off"), ("BUTTON_ON_TEXT", "On")]
    elif kind == "option":
        attributes += [("DEF_ID", 112000), ("DIAL_TYPE", 7)]
    else:
        attributes += [("DEF_ID", 112000), ("DIAL_TYPE", 1)]
    attributes += [("X", x), ("Y", y), ("WIDTH", w), ("HEIGHT", HEIGHTS[kind])]
    attributes += list(extra)
    attributes += [("DEV_ID", 0), ("MOD_TYPE", parameter.get("MODTYPE", "0")), ("MOD_ID", 0),
                   ("MOD_DEF_NAME", definition_name), ("PARAM_ID", parameter.get("ID")), ("CHNL_ID", channel),
                   ("AUX_ID", 0)]
    if processor_type is not None:
        attributes.append(("DVN_PROC_T", processor_type))
    return element(attributes + dynamic_maximum(parameter) + list(expansion))


def policy(parameter):
    return parameter.get("DUPLICATE_POLICY", "NONE")


class Page:
    def __init__(self, name):
        self.name = name
        self.items = []
        self.y = 10

    def add(self, text):
        self.items.append(text)

    def write(self):
        out = ['<?xml version="1.0" encoding="utf-8" ?>\n<BERNOW>\n',
               '  <BERNOW_HEADER XML_TYPE="3" XML_CONSOLE_APP="DorvanConsole" XML_APP_VERSION="4.6.3 Beta2" XML_OEM_ID="0">'
               '</BERNOW_HEADER>\n',
               '<EXPANABLE_PANEL DEF_ID="130021" DEF_NAME="DORVAN_EXPANABLE_PANEL" COMP_ID="1" NAME="%s" BG_COLOR="%s">\n'
               % (escape(self.name), PAGE_COLOUR)]
        out += self.items
        out.append("</EXPANABLE_PANEL>\n</BERNOW>\n")
        return "".join(out)


def add_module_section(page, definition, is_ctl=False, heading=None):
    """Adds the items of one module definition below what the page holds."""
    name = definition.get("NAME")
    processor_type = 1 if is_ctl else None
    multi_frequency = is_multi_frequency(definition)
    parameters = parameters_of(definition)
    module_wide = [p for p in parameters if policy(p) not in ("CHANNEL", "AUX", "AUX_CHNL0", "CHANNEL_AUX")]
    per_channel = [p for p in parameters if policy(p) == "CHANNEL"]
    per_aux = [p for p in parameters if policy(p) in ("AUX", "AUX_CHNL0")]
    grid = [p for p in parameters if policy(p) == "CHANNEL_AUX"]
    aux_flag = ("PER_FREQUENCY", "TRUE") if multi_frequency else ("PER_OUTPUT", "TRUE")

    page.add(label(10, page.y, 400, 20, heading or "%s (%s)" % (definition.get("DESC", name), name)))
    page.y += 30

    # Module-wide parameters: name above control, eight to a row.
    for start in range(0, len(module_wide), 8):
        row = module_wide[start:start + 8]
        height = 0
        for i, parameter in enumerate(row):
            kind = control_kind(parameter, is_ctl)
            x = 10 + i * (NAME_W + 10)
            page.add(label(x, page.y, NAME_W, 20, parameter.get("NAME")))
            page.add(control(kind, parameter, name, x, page.y + 20, NAME_W if kind in ("text", "option") else CONTROL_W, 255,
                             processor_type=processor_type))
            height = max(height, 20 + HEIGHTS[kind])
        page.y += height + ROW_GAP

    repeat = ("MULTI_X_OFFSET", PITCH_X - CONTROL_W)

    def aux_channel(parameter):
        return 255 if policy(parameter) == "AUX" else 0

    def add_aux_rows(x):
        if not per_aux:
            return
        if multi_frequency:
            dynamic = "#GEQFrequency" if name == "GEQ____0" else "Band #f"
            page.add(label(x, page.y, CONTROL_W, 20, "Band", dynamic,
                           [("PER_FREQUENCY", "TRUE"), ("CHANNEL_DIRECTION", "Horizontal"), repeat]))
        else:
            page.add(label(x, page.y, CONTROL_W, 20, "Output", "Output #o",
                           [("PER_OUTPUT", "TRUE"), ("CHANNEL_DIRECTION", "Horizontal"), repeat]))
        page.y += 20 + ROW_GAP
        for parameter in per_aux:
            kind = control_kind(parameter, is_ctl)
            page.add(label(10, page.y, NAME_W, 20, parameter.get("NAME")))
            page.add(control(kind, parameter, name, x, page.y, CONTROL_W, aux_channel(parameter),
                             [aux_flag, ("CHANNEL_DIRECTION", "Horizontal"), repeat], processor_type,
                             [("USE_AUX", "TRUE")]))
            page.y += HEIGHTS[kind] + ROW_GAP

    if not grid:
        if per_channel:
            page.add(label(GRID_X, page.y, CONTROL_W, 20, "Input", "Input #i",
                           [("PER_INPUT", "TRUE"), ("CHANNEL_DIRECTION", "Horizontal"), repeat]))
            page.y += 20 + ROW_GAP
            for parameter in per_channel:
                kind = control_kind(parameter, is_ctl)
                page.add(label(10, page.y, NAME_W, 20, parameter.get("NAME")))
                page.add(control(kind, parameter, name, GRID_X, page.y, CONTROL_W, 0,
                                 [("PER_INPUT", "TRUE"), ("CHANNEL_DIRECTION", "Horizontal"), repeat], processor_type))
                page.y += HEIGHTS[kind] + ROW_GAP
        add_aux_rows(GRID_X)
        page.y += 10
        return

    # A grid: per-input controls in columns left of it, per-output rows above it.
    grid_x = GRID_X + len(per_channel) * PITCH_X
    add_aux_rows(grid_x)
    cell_height = sum(HEIGHTS[control_kind(p, is_ctl)] for p in grid) + 10 * len(grid)
    for i, parameter in enumerate(per_channel):
        page.add(label(GRID_X + i * PITCH_X, page.y, CONTROL_W, 20, parameter.get("NAME")))
    page.y += 20 + ROW_GAP
    page.add(label(10, page.y, NAME_W, 20, "Input", "Input #i",
                   [("PER_INPUT", "TRUE"), ("CHANNEL_DIRECTION", "Vertical"), ("MULTI_Y_OFFSET", cell_height - 20)]))
    for i, parameter in enumerate(per_channel):
        kind = control_kind(parameter, is_ctl)
        page.add(control(kind, parameter, name, GRID_X + i * PITCH_X, page.y, CONTROL_W, 0,
                         [("PER_INPUT", "TRUE"), ("CHANNEL_DIRECTION", "Vertical"),
                          ("MULTI_Y_OFFSET", cell_height - HEIGHTS[kind])], processor_type))
    offset = 0
    for parameter in grid:
        kind = control_kind(parameter, is_ctl)
        page.add(control(kind, parameter, name, grid_x, page.y + offset, CONTROL_W, 0,
                         [("PER_INPUT", "TRUE"), aux_flag, ("CHANNEL_DIRECTION", "Vertical"), repeat,
                          ("MULTI_Y_OFFSET", cell_height - HEIGHTS[kind])], processor_type, [("USE_AUX", "TRUE")]))
        offset += HEIGHTS[kind] + 10
    page.y += cell_height + 10


def module_page(definition, is_ctl=False):
    page = Page(definition.get("DESC", definition.get("NAME")))
    add_module_section(page, definition, is_ctl)
    return page.write()


def device_page(title, definitions):
    page = Page(title)
    page.add(label(10, page.y, 400, 20, title))
    page.y += 30
    for definition in definitions:
        add_module_section(page, definition)
    return page.write()


def system_preset_page():
    page = Page("System Presets")
    binding = [("DEV_ID", 0), ("MOD_TYPE", 7), ("MOD_ID", 1), ("MOD_DEF_NAME", "CPU____0"), ("CHNL_ID", 255), ("AUX_ID", 0)]
    for preset in range(70):
        column, row = divmod(preset, 10)
        page.add(element([("DEF_ID", 112012), ("X", 10 + 160 * column), ("Y", 10 + 40 * row), ("WIDTH", 150), ("HEIGHT", 30),
                          ("TO_ALL_DEVICES", "TRUE"), ("PRESET_ID", preset)] + binding + [("PARAM_ID", 0)]))
    page.add(element([("DEF_ID", 112015), ("X", 250), ("Y", 410), ("WIDTH", 500), ("HEIGHT", 40), ("TO_ALL_DEVICES", "TRUE")]
                     + binding + [("PARAM_ID", 6)]))
    return page.write()


def pages():
    dsp = read_definitions("BernowDSPComponentConf.xml")
    ctl = read_definitions("BernowCTLComponentConf.xml")
    aw = read_definitions("BernowAWDSPComponentConf.xml")
    by_name = {d.get("NAME"): d for d in dsp}
    result = {}
    for definition in dsp:
        if definition.get("HIDDEN") != "TRUE":
            result[definition.get("NAME")] = module_page(definition)
    for definition in ctl:
        if definition.get("ID") != "850000":
            result[definition.get("NAME")] = module_page(definition, is_ctl=True)
    for definition in aw:
        result[definition.get("NAME")] = module_page(definition)
    for key, title, names in DEVICE_VIEWS:
        result[key] = device_page(title, [by_name[n] for n in names])
    result["SystemPresetPanel"] = system_preset_page()
    return result


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(RESOURCES, "templates")
    os.makedirs(folder, exist_ok=True)
    written = pages()
    for key in sorted(written):
        with open(os.path.join(folder, "Bernow_%s.xml" % key), "w", encoding="utf-8", newline="\n") as f:
            f.write(written[key])
    print("%d templates written to %s" % (len(written), folder))


if __name__ == "__main__":
    main()
