// Runs the page runtime (XBaseCore.js and the family scripts) over a
// generated page in a stub browser: elements from the page's ids, fake
// timers, requests recorded. Checks that every object builds, that values
// read are clamped and shown, that writes leave 150 ms after a change (a
// preset at once) with the binding's fields, that heartbeats switch the
// "_Off" overlays, and that an unknown type is reported.
// Usage: node check_runtime.js <runtime folder> <page.html> <XObjectList_n.js>
"use strict";
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const [runtime, pageFile, listFile] = process.argv.slice(2);
const failures = [];
const check = (ok, text) => { if (!ok) failures.push(text); };

function makeBrowser(html) {
    const byId = new Map();
    const timers = [];
    let now = 0;
    const requests = [];
    function element(tag, id) {
        const e = {
            tagName: tag.toUpperCase(), id: id || "", style: {}, children: [], listeners: {}, textContent: "", value: "",
            className: "", attributes: {},
            classList: {
                set: new Set(),
                add(c) { this.set.add(c); }, remove(c) { this.set.delete(c); },
                toggle(c, on) { if (on === undefined ? !this.set.has(c) : on) this.set.add(c); else this.set.delete(c); },
                contains(c) { return this.set.has(c); }
            },
            appendChild(child) { this.children.push(child); if (child.id) byId.set(child.id, child); return child; },
            addEventListener(name, f) { (this.listeners[name] = this.listeners[name] || []).push(f); },
            removeEventListener() {},
            setAttribute(n, v) { this.attributes[n] = String(v); },
            getBoundingClientRect() { return { left: 0, top: 0, right: 100, bottom: 100, width: 100, height: 100 }; },
            fire(name, ev) { for (const f of this.listeners[name] || []) f(Object.assign({ preventDefault() {} }, ev || {})); }
        };
        return e;
    }
    const tagOf = /<(\w+)[^>]*\bid="([^"]+)"/g;
    for (let m; (m = tagOf.exec(html)) !== null;)
        byId.set(m[2], element(m[1], m[2]));
    const body = element("body");
    const document = {
        body, documentElement: body,
        getElementById: (id) => byId.get(id) || null,
        createElement: (tag) => element(tag),
        addEventListener() {}, removeEventListener() {}
    };
    function attributesOf(text) {
        const result = {};
        for (let m, re = /([A-Z_]+)="([^"]*)"/g; (m = re.exec(text)) !== null;)
            result[m[1]] = m[2].replace(/&quot;/g, "\"").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&");
        return result;
    }
    class DOMParser {
        parseFromString(text) {
            const broken = (text.match(/</g) || []).length !== (text.match(/>/g) || []).length;
            return {
                getElementsByTagName(name) {
                    if (name === "parsererror")
                        return broken ? [{}] : [];
                    if (broken)
                        return [];
                    const list = [];
                    for (let m, re = new RegExp("<" + name + "(\\s[^>]*)?>", "g"); (m = re.exec(text)) !== null;) {
                        const a = attributesOf(m[1] || "");
                        list.push({ getAttribute: (n) => (n in a ? a[n] : null) });
                    }
                    return list;
                }
            };
        }
    }
    class XMLHttpRequest {
        open(method, url) { this.url = url; }
        send() { requests.push(this); }
        answer(text) { this.readyState = 4; this.status = 200; this.responseText = text; if (this.onreadystatechange) this.onreadystatechange(); }
    }
    const context = {
        document, DOMParser, XMLHttpRequest, console, Math, Number, String, parseInt, parseFloat, isFinite, encodeURIComponent,
        encodeURI, Date: { now: () => now },
        setTimeout: (f, ms) => { timers.push({ f, at: now + ms, every: 0 }); return timers.length; },
        setInterval: (f, ms) => { timers.push({ f, at: now + ms, every: ms }); return timers.length; },
        window: {}
    };
    context.window = context;
    vm.createContext(context);
    return {
        context, byId, requests,
        advance(ms) {
            const end = now + ms;
            for (;;) {
                const due = timers.filter((t) => t.at <= end && !t.done).sort((a, b) => a.at - b.at)[0];
                if (!due)
                    break;
                now = due.at;
                if (due.every)
                    due.at += due.every;
                else
                    due.done = true;
                due.f();
            }
            now = end;
        },
        run(file) { vm.runInContext(fs.readFileSync(file, "utf8"), context, { filename: file }); }
    };
}

const scripts = ["XBaseCore.js", "XSlider.js", "XLabel.js", "XButton.js", "XMeter.js", "XImage.js", "XOption.js", "XTextDial.js",
                 "XPresetButton.js", "XRectangle.js", "XLed.js"];
const html = fs.readFileSync(pageFile, "utf8");
const b = makeBrowser(html);
b.run(path.join(runtime, scripts[0]));
b.run(listFile);
for (const s of scripts.slice(1))
    b.run(path.join(runtime, s));
b.context.XscreenInit();
const core = b.context.XCore;
const entries = b.context.G_objectList.filter((e) => e !== undefined);
check(core.objects.length === entries.length, `${core.objects.length} objects built of ${entries.length}`);
check(!b.byId.get("XMessageList"), "a message was shown: " + JSON.stringify((b.byId.get("XMessageList") || {}).children));

// Offline at first: every bound object shows its overlay.
const bound = core.objects.filter((o) => o.keys.length > 0);
for (const o of bound) {
    const off = b.byId.get(o.entry.objName + "_Off");
    if (off)
        check(off.style.display === "block", `${o.entry.objName}: overlay not shown while offline`);
}

// The page is read at load.
const read = b.requests.find((r) => r.url.startsWith("cgi/XDSPReadPage.php?PAGE=" + b.context.G_pageIndex + "&"));
check(read !== undefined, "no page read at load");

// Values read are clamped and shown on every object of the key.
const ranged = bound.find((o) => !(o.entry.mapStr) && o.entry.objType.indexOf("Slider") >= 0) || bound.find((o) => !(o.entry.mapStr));
if (ranged) {
    const e = ranged.entry;
    const dsp = (v) => `<DSP DEV="0x${e.device[0].toString(16).toUpperCase().padStart(12, "0")}" NAME="${e.modName[0]}" MT="${e.modType[0]}" MOD="${e.modNum[0]}" CH="${e.channel[0]}" AUX="${e.aux[0]}" PARAM="${e.param[0]}" V="${v}"></DSP>`;
    if (read)
        read.answer(`<?xml version="1.0" encoding="utf-8" ?>\n<DSP_DATA>\n${dsp(e.max + 1000)}\n</DSP_DATA>`);
    check(ranged.value === e.max, `${e.objName}: value ${ranged.value} not clamped to ${e.max}`);
    b.context.XhandleAnswer(`<DSP_DATA>${dsp(e.min + e.step)}</DSP_DATA>`);
    check(ranged.value === e.min + e.step, `${e.objName}: value ${ranged.value} after an update`);
    const shown = b.byId.get(e.objName + "_Value");
    if (shown)
        check(shown.value === b.context.XdisplayText(ranged), `${e.objName}: shows ${shown.value}`);
    b.context.XhandleAnswer(`<ERROR>busy</ERROR>${dsp(e.min)}`);
    check(ranged.value === e.min + e.step, `${e.objName}: an answer with ERROR was applied`);
    // Unknown devices, broken answers and no answer at all pass quietly.
    b.context.XhandleAnswer(`<DSP_DATA><DSP DEV="0x0000000000AA" NAME="X" MT="1" MOD="1" CH="1" AUX="1" PARAM="1" V="1"></DSP>`);
    b.context.XhandleAnswer(dsp(e.min).slice(0, -8) + "<");
    b.context.XhandleAnswer(`<DSP_DATA>${dsp("x")}</DSP_DATA>`);
    b.context.XhandleAnswer("");
    b.context.XhandleAnswer(undefined);
    check(ranged.value === e.min + e.step, `${e.objName}: value ${ranged.value} after broken answers`);

    // A change writes once, 150 ms after the first change, with the last value.
    const before = b.requests.length;
    b.context.XchangeValue(ranged, e.min);
    b.advance(100);
    b.context.XchangeValue(ranged, e.max);
    b.advance(49);
    check(b.requests.length === before, "a write left before 150 ms");
    b.advance(1);
    const writes = b.requests.slice(before).filter((r) => r.url.startsWith("cgi/XDSPWrite.php?"));
    check(writes.length === e.numParam, `${writes.length} writes for ${e.numParam} bindings`);
    if (writes.length) {
        const url = writes[0].url;
        const want = `DEV=0x${e.device[0].toString(16).toUpperCase().padStart(12, "0")}&NAME=${encodeURIComponent(e.modName[0])}&MT=${e.modType[0]}&MOD=${e.modNum[0]}&CH=${e.channel[0]}&AUX=${e.aux[0]}&PARAM=${e.param[0]}&V=${e.max}&TIME=`;
        check(url.indexOf(want) > 0, "write " + url + " lacks " + want);
        writes[0].answer("<ERROR>no</ERROR>");
        check(!!b.byId.get("XMessageList"), "a failed write was not shown");
    }

    // A typed display value goes back scaled by the precision.
    const input = b.byId.get(e.objName + "_Value");
    if (input && input.tagName === "INPUT" && !e.nonControl) {
        const typedBefore = b.requests.length;
        input.value = String((e.min + e.step) / Math.pow(10, e.precision || 0));
        input.fire("change");
        b.advance(150);
        const typed = b.requests.slice(typedBefore).filter((r) => r.url.startsWith("cgi/XDSPWrite.php?"));
        check(typed.length === e.numParam && typed[0].url.indexOf("&V=" + (e.min + e.step) + "&") > 0,
              "typed value not written: " + (typed[0] || {}).url);
    }

    // Heartbeats: online for three ticks, then offline again.
    const off = b.byId.get(e.objName + "_Off");
    b.context.XhandleAnswer(`<HEARTBEAT DEV="0x${e.device[0].toString(16).toUpperCase().padStart(12, "0")}"></HEARTBEAT>`);
    if (off)
        check(off.style.display === "none", "overlay shown while online");
    b.advance(3000);
    if (off)
        check(off.style.display === "none", "offline before the countdown ran out");
    b.advance(1000);
    if (off)
        check(off.style.display === "block", "still online after the countdown ran out");
}

// A preset button writes at once.
const preset = core.objects.find((o) => o.entry.objType === "PresetButton");
if (preset) {
    const before = b.requests.length;
    b.byId.get(preset.entry.objName + "_Obj").fire("click");
    const writes = b.requests.slice(before).filter((r) => r.url.startsWith("cgi/XDSPWrite.php?"));
    check(writes.length >= 1 && writes[0].url.indexOf("&V=" + preset.entry.presetID + "&") > 0, "the preset did not write at once");
}

// No event stream in this browser: the page is read every second.
const reads = () => b.requests.filter((r) => r.url.startsWith("cgi/XDSPReadPage.php")).length;
const readsBefore = reads();
b.advance(3000);
check(reads() - readsBefore >= 2, "no polling without an event stream");

// An unknown object type is reported with its name.
const other = makeBrowser("");
other.run(path.join(runtime, scripts[0]));
other.context.G_pageIndex = 0;
other.context.G_objectList = [{ objType: "Bogus", objName: "X_1", x: 0, y: 30, width: 1, height: 1 }];
other.context.XobjectListInit();
const list = other.byId.get("XMessageList");
check(list && list.children.length === 1 && list.children[0].textContent === "XobjectListInit: Invalid Object type: Bogus",
      "the unknown type was not reported");

if (failures.length) {
    console.log(failures.join("\n"));
    process.exit(1);
}
console.log(`${core.objects.length} objects`);
