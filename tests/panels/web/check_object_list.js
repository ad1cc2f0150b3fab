// Runs a page's object-list script with a stub XobjectListInit and checks
// every entry: a known object type, objName "X_<id>", the binding arrays
// numParam long, and y at least the 30 of the page header.
// Usage: node check_object_list.js <XObjectList_n.js> <expected page index> [<expected y of X_id>=<y> ...]
"use strict";
const fs = require("fs");
const vm = require("vm");

const known = new Set(["VerticalSlider", "HorizontalSlider", "VerticalSimpleSlider", "HorizontalSimpleSlider", "Label",
    "ToggleButton", "ToggleRoundButton", "ToggleColorButton", "ToggleImageButton", "ToggleSimpleButton", "ActionButton",
    "ActionRoundButton", "ActionColorButton", "ActionImageButton", "ActionSimpleButton", "PageButton", "PageImageButton",
    "VerticalMeter", "HorizontalMeter", "VerticalPeakMeter", "HorizontalPeakMeter", "OptionDial", "Dial", "SimpleDial",
    "TextDial", "UpDownDial", "UpDownScaleDial", "CompactDial", "Image", "Led", "PresetButton", "Rectangle", "SolidRectangle",
    "Ellipse", "SolidEllipse", "Line", "TextBox"]);
const arrays = ["device", "modName", "modType", "modNum", "channel", "aux", "param"];

const [file, pageIndex, ...expectations] = process.argv.slice(2);
let initCalls = 0;
const sandbox = { XobjectListInit: () => { ++initCalls; } };
vm.createContext(sandbox);
vm.runInContext(fs.readFileSync(file, "utf8"), sandbox, { filename: file });
const failures = [];
if (sandbox.G_pageIndex !== Number(pageIndex))
    failures.push(`G_pageIndex ${sandbox.G_pageIndex}, expected ${pageIndex}`);
sandbox.XscreenInit();
if (initCalls !== 1)
    failures.push(`XobjectListInit called ${initCalls} times`);
const list = sandbox.G_objectList;
const byName = {};
let entries = 0;
for (let i = 0; i < list.length; ++i) {
    const e = list[i];
    if (e === undefined)
        continue;
    ++entries;
    if (!known.has(e.objType))
        failures.push(`entry ${i}: unknown objType ${JSON.stringify(e.objType)}`);
    if (!/^X_[0-9]+$/.test(e.objName))
        failures.push(`entry ${i}: objName ${JSON.stringify(e.objName)}`);
    for (const key of ["x", "y", "width", "height", "fontSize"])
        if (typeof e[key] !== "number")
            failures.push(`entry ${i}: ${key} not a number`);
    if (e.y < 30)
        failures.push(`entry ${i}: y ${e.y} above the header band`);
    if (typeof e.numParam === "number" && e.numParam > 0)   // no binding: no arrays
        for (const key of arrays)
            if (!Array.isArray(e[key]) || e[key].length !== e.numParam)
                failures.push(`entry ${i}: ${key} is not ${e.numParam} long`);
    byName[e.objName] = e;
}
// Entries fill the array from 0 without gaps.
for (let i = 0; i < entries; ++i)
    if (list[i] === undefined)
        failures.push(`entry ${i} missing`);
for (const expectation of expectations) {
    const [name, y] = expectation.split("=");
    if (!byName[name] || byName[name].y !== Number(y))
        failures.push(`${name}: y ${byName[name] && byName[name].y}, expected ${y}`);
}
if (failures.length) {
    console.log(failures.join("\n"));
    process.exit(1);
}
console.log(`${entries} entries`);
