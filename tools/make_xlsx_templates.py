#!/usr/bin/env python3
"""Builds the two workbook templates of the spreadsheet exports.

    python3 tools/make_xlsx_templates.py [output folder, default: resources]

writes BOM_Excel.xlsx (sheets "Equipment List" and "Cable List") and
ThirdParty_Excel.xlsx (sheet "Control Elements"). The exporter unpacks a
template, keeps everything up to the dimension element, from "<sheetViews>" up
to "</sheetData>" and from there to the end of each worksheet, and puts its own
dimension and data rows (with x14ac:dyDescent) in between. The heading cells
refer to the shared-string indices the exporter gives its fixed texts, so the
order of each HEADINGS list below must match the exporter's.

The output is reproducible: fixed entry times, fixed order, deflate level 9.
Only the standard library is used.
"""

import os
import struct
import sys
import zipfile
import zlib
from xml.sax.saxutils import escape

MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
MC_NS = "http://schemas.openxmlformats.org/markup-compatibility/2006"
X14AC_NS = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
ENTRY_TIME = (2024, 1, 1, 0, 0, 0)

# Neutral footer: no real maker, no real contact details.
FOOTER = '&amp;L&amp;"-,Bold"Morix Console&amp;C&amp;8www.example.com&amp;R&amp;P'

# Cell styles (indices into cellXfs below).
S_PLAIN, S_BOLD14, S_BOLD12, S_BOLD14U, S_HEADING = 0, 1, 2, 3, 4


# --- placeholder logo -------------------------------------------------------------
def png_logo(width=160, height=48):
    """A plain grey plaque with a darker frame and three bars: clearly a placeholder."""
    frame, fill, bar = (96, 96, 96), (224, 224, 224), (150, 150, 150)
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            colour = fill
            if x < 3 or y < 3 or x >= width - 3 or y >= height - 3:
                colour = frame
            elif 14 <= y < height - 14 and any(18 + 44 * i <= x < 50 + 44 * i for i in range(3)):
                colour = bar
            row += bytes(colour)
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


# --- package parts ------------------------------------------------------------------
def content_types(sheet_count):
    overrides = [
        ("/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"),
        ("/xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml"),
        ("/xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"),
        ("/xl/sharedStrings.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"),
        ("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"),
        ("/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml"),
    ]
    for i in range(1, sheet_count + 1):
        overrides.insert(1 + i - 1, (f"/xl/worksheets/sheet{i}.xml",
                                     "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"))
    text = (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="png" ContentType="image/png"/>'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="vml" ContentType="application/vnd.openxmlformats-officedocument.vmlDrawing"/>'
            '<Default Extension="xml" ContentType="application/xml"/>')
    for name, kind in overrides:
        text += f'<Override PartName="{name}" ContentType="{kind}"/>'
    return text + "</Types>"


def relationships(items):
    text = DECL + f'<Relationships xmlns="{PKG_REL_NS}">'
    for rid, kind, target in items:
        text += f'<Relationship Id="{rid}" Type="{kind}" Target="{target}"/>'
    return text + "</Relationships>"


OD = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def root_rels():
    return relationships([
        ("rId3", OD + "/extended-properties", "docProps/app.xml"),
        ("rId2", "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
         "docProps/core.xml"),
        ("rId1", OD + "/officeDocument", "xl/workbook.xml"),
    ])


def workbook_rels(sheet_count):
    items = [(f"rId{i}", OD + "/worksheet", f"worksheets/sheet{i}.xml") for i in range(1, sheet_count + 1)]
    n = sheet_count
    items += [(f"rId{n + 1}", OD + "/theme", "theme/theme1.xml"),
              (f"rId{n + 2}", OD + "/styles", "styles.xml"),
              (f"rId{n + 3}", OD + "/sharedStrings", "sharedStrings.xml")]
    return relationships(items)


def core_props(title):
    return (DECL + '<cp:coreProperties '
            'xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
            'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
            'xmlns:dcmitype="http://purl.org/dc/dcmitype/" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            f'<dc:title>{escape(title)}</dc:title><dc:creator>Morix Console</dc:creator>'
            '<dcterms:created xsi:type="dcterms:W3CDTF">2024-01-01T00:00:00Z</dcterms:created>'
            '<dcterms:modified xsi:type="dcterms:W3CDTF">2024-01-01T00:00:00Z</dcterms:modified>'
            '</cp:coreProperties>')


def app_props(sheet_names):
    vt = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"
    titles = "".join(f"<vt:lpstr>{escape(n)}</vt:lpstr>" for n in sheet_names)
    return (DECL + '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
            f'xmlns:vt="{vt}"><Application>Morix Console</Application><DocSecurity>0</DocSecurity>'
            '<ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector size="2" baseType="variant">'
            '<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>'
            f'<vt:variant><vt:i4>{len(sheet_names)}</vt:i4></vt:variant></vt:vector></HeadingPairs>'
            f'<TitlesOfParts><vt:vector size="{len(sheet_names)}" baseType="lpstr">{titles}</vt:vector>'
            '</TitlesOfParts><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>'
            '<HyperlinksChanged>false</HyperlinksChanged><AppVersion>16.0300</AppVersion></Properties>')


def workbook(sheet_names, active_tab):
    sheets = "".join(f'<sheet name="{escape(n)}" sheetId="{i}" r:id="rId{i}"/>'
                     for i, n in enumerate(sheet_names, start=1))
    return (DECL + f'<workbook xmlns="{MAIN_NS}" xmlns:r="{REL_NS}">'
            '<workbookPr defaultThemeVersion="164011"/>'
            f'<bookViews><workbookView xWindow="0" yWindow="0" windowWidth="28800" windowHeight="12300" '
            f'activeTab="{active_tab}"/></bookViews>'
            f'<sheets>{sheets}</sheets><calcPr calcId="191029"/></workbook>')


def styles():
    fonts = [
        '<font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>',
        '<font><b/><sz val="14"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>',
        '<font><b/><sz val="12"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>',
        '<font><b/><u/><sz val="14"/><color theme="1"/><name val="Calibri"/><family val="2"/>'
        '<scheme val="minor"/></font>',
        '<font><b/><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>',
    ]
    fills = ['<fill><patternFill patternType="none"/></fill>',
             '<fill><patternFill patternType="gray125"/></fill>',
             '<fill><patternFill patternType="solid"><fgColor rgb="FFD9D9D9"/><bgColor indexed="64"/>'
             '</patternFill></fill>']
    xfs = ['<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>',
           '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>',
           '<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1"/>',
           '<xf numFmtId="0" fontId="3" fillId="0" borderId="0" xfId="0" applyFont="1"/>',
           '<xf numFmtId="0" fontId="4" fillId="2" borderId="0" xfId="0" applyFont="1" applyFill="1"/>']
    return (DECL + f'<styleSheet xmlns="{MAIN_NS}" xmlns:mc="{MC_NS}" mc:Ignorable="x14ac" '
            f'xmlns:x14ac="{X14AC_NS}">'
            f'<fonts count="{len(fonts)}" x14ac:knownFonts="1">{"".join(fonts)}</fonts>'
            f'<fills count="{len(fills)}">{"".join(fills)}</fills>'
            '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            f'<cellXfs count="{len(xfs)}">{"".join(xfs)}</cellXfs>'
            '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
            '<dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium2" '
            'defaultPivotStyle="PivotStyleLight16"/></styleSheet>')


def theme():
    a = "http://schemas.openxmlformats.org/drawingml/2006/main"
    colours = [("dk1", '<a:sysClr val="windowText" lastClr="000000"/>'),
               ("lt1", '<a:sysClr val="window" lastClr="FFFFFF"/>'),
               ("dk2", '<a:srgbClr val="44546A"/>'), ("lt2", '<a:srgbClr val="E7E6E6"/>'),
               ("accent1", '<a:srgbClr val="4472C4"/>'), ("accent2", '<a:srgbClr val="ED7D31"/>'),
               ("accent3", '<a:srgbClr val="A5A5A5"/>'), ("accent4", '<a:srgbClr val="FFC000"/>'),
               ("accent5", '<a:srgbClr val="5B9BD5"/>'), ("accent6", '<a:srgbClr val="70AD47"/>'),
               ("hlink", '<a:srgbClr val="0563C1"/>'), ("folHlink", '<a:srgbClr val="954F72"/>')]
    scheme = "".join(f"<a:{k}>{v}</a:{k}>" for k, v in colours)
    solid = '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
    line = ('<a:ln w="6350" cap="flat" cmpd="sng" algn="ctr">' + solid
            + '<a:prstDash val="solid"/><a:miter lim="800000"/></a:ln>')
    return (DECL + f'<a:theme xmlns:a="{a}" name="Office Theme"><a:themeElements>'
            f'<a:clrScheme name="Office">{scheme}</a:clrScheme>'
            '<a:fontScheme name="Office">'
            '<a:majorFont><a:latin typeface="Calibri Light" panose="020F0302020204030204"/>'
            '<a:ea typeface=""/><a:cs typeface=""/></a:majorFont>'
            '<a:minorFont><a:latin typeface="Calibri" panose="020F0502020204030204"/>'
            '<a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>'
            '<a:fmtScheme name="Office">'
            f'<a:fillStyleLst>{solid * 3}</a:fillStyleLst>'
            f'<a:lnStyleLst>{line * 3}</a:lnStyleLst>'
            '<a:effectStyleLst>' + '<a:effectStyle><a:effectLst/></a:effectStyle>' * 3 + '</a:effectStyleLst>'
            f'<a:bgFillStyleLst>{solid * 3}</a:bgFillStyleLst>'
            '</a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>')


def shared_strings(texts):
    items = "".join(f'<si><t xml:space="preserve">{escape(t)}</t></si>' for t in texts)
    return (DECL + f'<sst xmlns="{MAIN_NS}" count="{len(texts)}" uniqueCount="{len(texts)}">{items}</sst>')


def header_vml():
    """The page header's picture: shape "LH" is the left section's &G."""
    return ('<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" '
            'xmlns:x="urn:schemas-microsoft-com:office:excel">\r\n'
            ' <o:shapelayout v:ext="edit"><o:idmap v:ext="edit" data="1"/></o:shapelayout>\r\n'
            ' <v:shapetype id="_x0000_t75" coordsize="21600,21600" o:spt="75" o:preferrelative="t" '
            'path="m@4@5l@4@11@9@11@9@5xe" filled="f" stroked="f">\r\n'
            '  <v:stroke joinstyle="miter"/>\r\n'
            '  <v:formulas><v:f eqn="if lineDrawn pixelLineWidth 0"/><v:f eqn="sum @0 1 0"/>'
            '<v:f eqn="sum 0 0 @1"/><v:f eqn="prod @2 1 2"/><v:f eqn="prod @3 21600 pixelWidth"/>'
            '<v:f eqn="prod @3 21600 pixelHeight"/><v:f eqn="sum @0 0 1"/><v:f eqn="prod @6 1 2"/>'
            '<v:f eqn="prod @7 21600 pixelWidth"/><v:f eqn="sum @8 21600 0"/>'
            '<v:f eqn="prod @7 21600 pixelHeight"/><v:f eqn="sum @10 21600 0"/></v:formulas>\r\n'
            '  <v:path o:extrusionok="f" gradientshapeok="t" o:connecttype="rect"/>\r\n'
            '  <o:lock v:ext="edit" aspectratio="t"/>\r\n'
            ' </v:shapetype>\r\n'
            ' <v:shape id="LH" o:spid="_x0000_s1025" type="#_x0000_t75" '
            "style='position:absolute;margin-left:0;margin-top:0;width:120pt;height:36pt;z-index:1'>\r\n"
            '  <v:imagedata o:relid="rId1" o:title="logo"/>\r\n'
            '  <o:lock v:ext="edit" rotation="t"/>\r\n'
            ' </v:shape>\r\n'
            '</xml>')


# --- worksheets ---------------------------------------------------------------------
def column_letter(n):
    return chr(ord("A") + n - 1)


def worksheet(last_col, widths, rows, landscape, selected, title):
    """rows: list of (row number, height or None, [(column, style, string index or None)])."""
    cols = "".join(f'<col min="{i}" max="{i}" width="{w}" customWidth="1"/>'
                   for i, w in enumerate(widths, start=1) if w is not None)
    data = ""
    for r, height, cells in rows:
        attrs = f' r="{r}" spans="1:{last_col}"'
        if height is not None:
            attrs += f' ht="{height}" customHeight="1"'
        data += f'<row{attrs} x14ac:dyDescent="0.45">'
        for col, style, index in cells:
            ref = f"{column_letter(col)}{r}"
            style_attr = f' s="{style}"' if style else ""
            if index is None:
                data += f'<c r="{ref}"{style_attr}/>'
            else:
                data += f'<c r="{ref}"{style_attr} t="s"><v>{index}</v></c>'
        data += "</row>"
    tab = ' tabSelected="1"' if selected else ""
    header = f'&amp;L&amp;G&amp;C&amp;"-,Bold"&amp;14 {escape(title)}' if title[0].isdigit() \
        else f'&amp;L&amp;G&amp;C&amp;"-,Bold"&amp;14{escape(title)}'
    return (DECL + f'<worksheet xmlns="{MAIN_NS}" xmlns:r="{REL_NS}" xmlns:mc="{MC_NS}" '
            f'mc:Ignorable="x14ac" xmlns:x14ac="{X14AC_NS}">'
            '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>'
            f'<dimension ref="A1:{column_letter(last_col)}7"/>'
            f'<sheetViews><sheetView{tab} view="pageLayout" zoomScaleNormal="100" workbookViewId="0">'
            '<selection activeCell="A8" sqref="A8"/></sheetView></sheetViews>'
            '<sheetFormatPr defaultRowHeight="14.5" x14ac:dyDescent="0.35"/>'
            f'<cols>{cols}</cols>'
            f'<sheetData>{data}</sheetData>'
            '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
            f'<pageSetup paperSize="9" orientation="{"landscape" if landscape else "portrait"}" '
            'fitToHeight="0"/>'
            f'<headerFooter><oddHeader>{header}</oddHeader><oddFooter>{FOOTER}</oddFooter></headerFooter>'
            '<legacyDrawingHF r:id="rId1"/></worksheet>')


def title_block(head_rows, title_index, company, company_value, project, project_value, author,
                author_value, with_row4):
    rows = [(1, 18.5, [(1, S_BOLD14, company), (2, S_PLAIN, company_value)]),
            (2, 18.5, [(1, S_BOLD14, project), (2, S_PLAIN, project_value)]),
            (3, 15.5, [(1, S_BOLD12, author), (2, S_PLAIN, author_value)])]
    if with_row4:
        rows.append((4, 18.5, [(1, S_BOLD14U, None)]))
    rows.append((5, 18.5, [(1, S_BOLD14U, title_index)]))
    rows.append((7, None, [(c, S_HEADING, i) for c, i in enumerate(head_rows, start=1)]))
    return rows


# Fixed texts in the exporter's order. Index 15, 16 and 18 (BOM) and 2, 3 and 5
# (3rd-party) are the project texts; the template carries the exporter's fillers.
BOM_TEXTS = ["Equipment List", "Items", "Device Name", "Manufacturer", "Model/Part", "Input Connections",
             "Related Cable Item", "Cable List", "Cable #", "Wire Type", "Cable ID", "Cable Length",
             "Description", "Project: ", "Company :", " ", "  ", "Author :", "   ", "Device Options"]

THIRD_PARTY_TEXTS = ["Project: ", "Company :", "", "N/A", "Author :", "Unknown", "Control Element List:",
                     "Device", "Items", "Module", "In Ch.", "Ch./Band", "Parameter", "Control Name",
                     "Data Type", "Capability", "Control Max", "Control Min", "Max (Raw)", "Min (Raw)",
                     "Support Toggle", "Support Increment"]


def sheet_rels():
    return relationships([("rId1", OD + "/vmlDrawing", "../drawings/vmlDrawing1.vml")])


def vml_rels():
    return relationships([("rId1", OD + "/image", "../media/image1.png")])


def bom_parts():
    equipment = worksheet(
        7, [13.18, 28.09, 24.27, 23.82, 23.82, 18.45, 18.45],
        title_block([1, 2, 3, 4, 19, 5, 6], 0, 14, 16, 13, 15, 17, 18, True),
        landscape=True, selected=False, title="System Bill Of Maternal")
    cable = worksheet(
        5, [15.27, 22.73, 30, 18.09, 50.18],
        title_block([8, 9, 10, 11, 12], 7, 14, 16, 13, 15, 17, 18, False),
        landscape=False, selected=True, title="System Bill Of Maternal")
    names = ["Equipment List", "Cable List"]
    return [
        ("[Content_Types].xml", content_types(2)),
        ("_rels/.rels", root_rels()),
        ("docProps/app.xml", app_props(names)),
        ("docProps/core.xml", core_props("System Bill Of Maternal")),
        ("xl/workbook.xml", workbook(names, 1)),
        ("xl/_rels/workbook.xml.rels", workbook_rels(2)),
        ("xl/styles.xml", styles()),
        ("xl/theme/theme1.xml", theme()),
        ("xl/sharedStrings.xml", shared_strings(BOM_TEXTS)),
        ("xl/worksheets/sheet1.xml", equipment),
        ("xl/worksheets/sheet2.xml", cable),
        ("xl/worksheets/_rels/sheet1.xml.rels", sheet_rels()),
        ("xl/worksheets/_rels/sheet2.xml.rels", sheet_rels()),
        ("xl/drawings/vmlDrawing1.vml", header_vml()),
        ("xl/drawings/_rels/vmlDrawing1.vml.rels", vml_rels()),
        ("xl/media/image1.png", png_logo()),
    ]


def third_party_parts():
    control = worksheet(
        15, [21, 10.91, 24.27, 9.27, 9.27, 9.27, 30.09, None, 15.36, 13.82, 13.82, 13.82, 13.82, 16.63, 16.63],
        title_block(list(range(7, 22)), 6, 1, 3, 0, 2, 4, 5, True),
        landscape=True, selected=True, title="3rd Party Control Configuration")
    names = ["Control Elements"]
    return [
        ("[Content_Types].xml", content_types(1)),
        ("_rels/.rels", root_rels()),
        ("docProps/app.xml", app_props(names)),
        ("docProps/core.xml", core_props("3rd Party Control Configuration")),
        ("xl/workbook.xml", workbook(names, 0)),
        ("xl/_rels/workbook.xml.rels", workbook_rels(1)),
        ("xl/styles.xml", styles()),
        ("xl/theme/theme1.xml", theme()),
        ("xl/sharedStrings.xml", shared_strings(THIRD_PARTY_TEXTS)),
        ("xl/worksheets/sheet1.xml", control),
        ("xl/worksheets/_rels/sheet1.xml.rels", sheet_rels()),
        ("xl/drawings/vmlDrawing1.vml", header_vml()),
        ("xl/drawings/_rels/vmlDrawing1.vml.rels", vml_rels()),
        ("xl/media/image1.png", png_logo()),
    ]


def write_package(path, parts):
    with zipfile.ZipFile(path, "w") as archive:
        for name, content in parts:
            info = zipfile.ZipInfo(name, date_time=ENTRY_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            data = content if isinstance(content, bytes) else content.encode("utf-8")
            archive.writestr(info, data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    write_package(os.path.join(out, "BOM_Excel.xlsx"), bom_parts())
    write_package(os.path.join(out, "ThirdParty_Excel.xlsx"), third_party_parts())


if __name__ == "__main__":
    main()
