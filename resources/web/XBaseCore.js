/*
 * Web control page runtime: the core.
 *
 * The page's object list (XObjectList_<n>.js) fills G_objectList and calls
 * XobjectListInit from XscreenInit. The core then gives every bound object
 * its network keys and device entries, lets the object's family script build
 * it, reads the page's values once, follows the device's update stream (or
 * reads the page every second where the browser has no event stream), sends
 * the writes of changed controls and tracks the devices' heartbeats.
 *
 * Family scripts register with XregisterObjectFamily(types, family), where
 * family has build(obj), show(obj) and optionally online(obj, on) and
 * peak(obj). An object is { entry, value, keys, decimals, online }.
 */

var XCore = {
    HEARTBEAT_COUNT: 3,
    TICK_MS: 1000,
    WRITE_DELAY_MS: 150,
    PEAK_MS: 2000,
    POLL_MS: 1000,
    STREAM_DELAY_MS: 1000,
    families: {},
    objects: [],
    byKey: {},
    devices: {},
    queue: [],
    writeTimer: null,
    polling: false,
    stream: null
};

function XregisterObjectFamily(types, family)
{
    for (var i = 0; i < types.length; ++i)
        XCore.families[types[i]] = family;
}

/* --- texts and numbers ---------------------------------------------------------------------- */

function XdeviceText(device)
{
    var hex = Number(device).toString(16).toUpperCase();
    while (hex.length < 12)
        hex = "0" + hex;
    return "0x" + hex;
}

function XnetworkKey(device, modName, modType, modNum, channel, aux, param)
{
    return [XdeviceText(device), String(modName), Number(modType), Number(modNum), Number(channel),
            Number(aux), Number(param)].join("|");
}

function XnumberOr(value, fallback)
{
    return typeof value === "number" && isFinite(value) ? value : fallback;
}

/* The number of decimals a display value needs: the precision, less the
   trailing decimal zeros of the step. */
function XdecimalsOf(precision, step)
{
    var decimals = Math.max(0, Math.floor(XnumberOr(precision, 0)));
    var s = Math.abs(Math.round(XnumberOr(step, 1)));
    while (decimals > 0 && s > 0 && s % 10 === 0)
    {
        s = s / 10;
        --decimals;
    }
    return decimals;
}

function XobjectMin(entry)
{
    return XnumberOr(entry.min, XnumberOr(entry.uimin, 0));
}

function XobjectMax(entry)
{
    return XnumberOr(entry.max, XnumberOr(entry.uimax, 100));
}

function XobjectStep(entry)
{
    var step = XnumberOr(entry.step, XnumberOr(entry.uistep, 1));
    return step > 0 && step < 2147483647 ? step : 1;
}

function XclampValue(obj, value)
{
    var min = XobjectMin(obj.entry), max = XobjectMax(obj.entry);
    if (min > max)
    {
        var t = min;
        min = max;
        max = t;
    }
    return Math.min(max, Math.max(min, value));
}

/* What the object shows for its value: the mapped text at the value's index,
   or the value scaled by the precision with its decimals (and unit). */
function XdisplayText(obj)
{
    var entry = obj.entry;
    if (entry.mapStr && entry.str && entry.str.length)
    {
        var index = Math.round(obj.value - XobjectMin(entry));
        if (index >= 0 && index < entry.str.length)
            return String(entry.str[index]);
    }
    var text = XdisplayValue(obj).toFixed(obj.decimals);
    if (entry.showunit && entry.unit)
        text += " " + entry.unit;
    return text;
}

function XdisplayValue(obj)
{
    return obj.value / Math.pow(10, XnumberOr(obj.entry.precision, 0));
}

function XvalueFromDisplay(obj, display)
{
    return Math.round(display * Math.pow(10, XnumberOr(obj.entry.precision, 0)));
}

/* The value snapped to the step grid from the minimum, within the range. */
function XsnapValue(obj, value)
{
    var min = XobjectMin(obj.entry), step = XobjectStep(obj.entry);
    return XclampValue(obj, min + Math.round((value - min) / step) * step);
}

/* --- elements ------------------------------------------------------------------------------- */

function Xelement(obj, suffix)
{
    return document.getElementById(obj.entry.objName + suffix);
}

/* The element of the suffix, made inside the object's box when the page has none. */
function XelementOrNew(obj, suffix, tag, cssClass)
{
    var element = Xelement(obj, suffix);
    if (element)
        return element;
    element = document.createElement(tag || "div");
    element.id = obj.entry.objName + suffix;
    if (cssClass)
        element.className = cssClass;
    var box = XobjectBox(obj);
    if (box !== element)
        box.appendChild(element);
    return element;
}

/* The "_Obj" element, placed at the entry's box (made when missing). */
function XobjectBox(obj)
{
    var box = Xelement(obj, "_Obj");
    if (!box)
    {
        box = document.createElement("div");
        box.id = obj.entry.objName + "_Obj";
        (document.body || document.documentElement).appendChild(box);
    }
    if (!obj.placed)
    {
        var e = obj.entry;
        box.style.position = "absolute";
        box.style.left = XnumberOr(e.x, 0) + "px";
        box.style.top = XnumberOr(e.y, 0) + "px";
        box.style.width = XnumberOr(e.width, 0) + "px";
        box.style.height = XnumberOr(e.height, 0) + "px";
        if (e.fontSize)
            box.style.fontSize = e.fontSize + "px";
        if (e.textColor)
            box.style.color = e.textColor;
        obj.placed = true;
    }
    return box;
}

function XsetText(element, text)
{
    if (!element)
        return;
    if ("value" in element && element.tagName === "INPUT")
        element.value = text;
    else
        element.textContent = text;
}

/* Pointer handling for controls: down, move and up with the pointer's page
   position, following the pointer outside the element while it is down. */
function XtrackPointer(element, handlers)
{
    function position(ev)
    {
        var touch = ev.touches && ev.touches.length ? ev.touches[0] : ev;
        return { x: touch.clientX, y: touch.clientY };
    }
    function move(ev)
    {
        if (handlers.move)
            handlers.move(position(ev));
        ev.preventDefault();
    }
    function up(ev)
    {
        document.removeEventListener("mousemove", move);
        document.removeEventListener("mouseup", up);
        document.removeEventListener("touchmove", move);
        document.removeEventListener("touchend", up);
        if (handlers.up)
            handlers.up(position(ev));
    }
    function down(ev)
    {
        if (handlers.down && handlers.down(position(ev)) === false)
            return;
        document.addEventListener("mousemove", move);
        document.addEventListener("mouseup", up);
        document.addEventListener("touchmove", move, { passive: false });
        document.addEventListener("touchend", up);
        ev.preventDefault();
    }
    element.addEventListener("mousedown", down);
    element.addEventListener("touchstart", down, { passive: false });
}

/* A text box of the object that takes a typed display value: snapped,
   written, or the shown value put back when it is no number. */
function XtakeTypedValues(obj, input)
{
    if (!input || input.tagName !== "INPUT")
        return;
    input.addEventListener("change", function()
    {
        var typed = parseFloat(input.value);
        if (isFinite(typed))
            XchangeValue(obj, XsnapValue(obj, XvalueFromDisplay(obj, typed)));
        else
            obj.family.show(obj);
    });
}

/* A message line in the page (bad object types, failed writes). */
function XshowMessage(text)
{
    var list = document.getElementById("XMessageList");
    if (!list)
    {
        list = document.createElement("div");
        list.id = "XMessageList";
        list.className = "XMessage";
        (document.body || document.documentElement).appendChild(list);
    }
    var line = document.createElement("p");
    line.textContent = text;
    list.appendChild(line);
}

/* --- the object list -------------------------------------------------------------------------- */

function XobjectListInit()
{
    if (typeof G_objectList === "undefined")
        return;
    for (var i = 0; i < G_objectList.length; ++i)
    {
        var entry = G_objectList[i];
        if (!entry)
            continue;
        var family = XCore.families[entry.objType];
        if (!family)
        {
            XshowMessage("XobjectListInit: Invalid Object type: " + entry.objType);
            continue;
        }
        var obj = { entry: entry, family: family, keys: [], decimals: 0, online: false, placed: false };
        obj.value = XclampValue(obj, XnumberOr(entry.objectValue, XnumberOr(entry.value, XobjectMin(entry))));
        XbindObject(obj);
        XCore.objects.push(obj);
        family.build(obj);
        family.show(obj);
        XshowOnline(obj);
    }
    setInterval(XcountDownDevices, XCore.TICK_MS);
    setInterval(XrefreshPeaks, XCore.PEAK_MS);
    setTimeout(XstartUpdates, XCore.STREAM_DELAY_MS);
    XreadPage();
}

function XbindObject(obj)
{
    var e = obj.entry;
    if (typeof e.numParam !== "number")
        return;
    obj.decimals = XdecimalsOf(e.precision, XobjectStep(e));
    var arrays = [e.device, e.modName, e.modType, e.modNum, e.channel, e.aux, e.param];
    for (var i = 0; i < e.numParam; ++i)
    {
        var complete = true;
        for (var a = 0; a < arrays.length; ++a)
            if (!arrays[a] || arrays[a].length <= i)
                complete = false;
        if (!complete)
            break;
        var key = XnetworkKey(e.device[i], e.modName[i], e.modType[i], e.modNum[i], e.channel[i], e.aux[i], e.param[i]);
        obj.keys.push(key);
        (XCore.byKey[key] = XCore.byKey[key] || []).push(obj);
        var device = XdeviceText(e.device[i]);
        if (!XCore.devices[device])
            XCore.devices[device] = { online: false, countdown: -1 };
    }
}

/* --- values ----------------------------------------------------------------------------------- */

/* A value from the device: clamped and shown. */
function XreceiveValue(obj, value)
{
    if (!isFinite(value))
        return;
    obj.value = XclampValue(obj, value);
    obj.family.show(obj);
}

/* A value the user set: clamped, shown and queued for writing. */
function XchangeValue(obj, value)
{
    if (!isFinite(value) || obj.entry.nonControl)
        return;
    obj.value = XclampValue(obj, value);
    obj.family.show(obj);
    XqueueWrite(obj);
}

function XqueueWrite(obj)
{
    if (XCore.queue.indexOf(obj) < 0)
        XCore.queue.push(obj);
    if (XCore.writeTimer === null)
        XCore.writeTimer = setTimeout(XflushWrites, XCore.WRITE_DELAY_MS);
}

function XflushWrites()
{
    var queue = XCore.queue;
    XCore.queue = [];
    XCore.writeTimer = null;
    for (var i = 0; i < queue.length; ++i)
        XwriteNow(queue[i], queue[i].value);
}

/* One write per binding with the value, sent at once. */
function XwriteNow(obj, value)
{
    var e = obj.entry;
    for (var i = 0; i < obj.keys.length; ++i)
        XsendWrite(e.device[i], e.modName[i], e.modType[i], e.modNum[i], e.channel[i], e.aux[i], e.param[i], value);
}

function XsendWrite(device, modName, modType, modNum, channel, aux, param, value)
{
    var url = "cgi/XDSPWrite.php?DEV=" + XdeviceText(device) + "&NAME=" + encodeURIComponent(modName) + "&MT=" + Number(modType)
              + "&MOD=" + Number(modNum) + "&CH=" + Number(channel) + "&AUX=" + Number(aux) + "&PARAM=" + Number(param)
              + "&V=" + Math.round(value) + "&TIME=" + Date.now();
    Xrequest(url, function(text)
    {
        if (XanswerHasError(text))
            XshowMessage("Failed to update DSP parameter!");
    });
}

function Xrequest(url, done)
{
    var request = new XMLHttpRequest();
    request.open("GET", url, true);
    request.onreadystatechange = function()
    {
        if (request.readyState === 4 && request.status === 200 && done)
            done(request.responseText);
    };
    request.send(null);
}

/* --- answers and events ----------------------------------------------------------------------- */

function XparseAnswer(text)
{
    if (typeof text !== "string" || text.indexOf("<") < 0)
        return null;
    var doc = new DOMParser().parseFromString(text, "text/xml");
    if (!doc || doc.getElementsByTagName("parsererror").length)
    {
        // An event may carry several elements without one root.
        doc = new DOMParser().parseFromString("<X>" + text.replace(/<\?xml[^>]*\?>/g, "") + "</X>", "text/xml");
        if (!doc || doc.getElementsByTagName("parsererror").length)
            return null;
    }
    return doc;
}

function XanswerHasError(text)
{
    if (typeof text !== "string")
        return true;
    var doc = XparseAnswer(text);
    return doc ? doc.getElementsByTagName("ERROR").length > 0 : text.indexOf("Success") < 0;
}

function XhandleAnswer(text)
{
    var doc = XparseAnswer(text);
    if (!doc || doc.getElementsByTagName("ERROR").length)
        return;
    var beats = doc.getElementsByTagName("HEARTBEAT");
    for (var b = 0; b < beats.length; ++b)
        XmarkOnline(beats[b].getAttribute("DEV"));
    var values = doc.getElementsByTagName("DSP");
    for (var d = 0; d < values.length; ++d)
    {
        var v = values[d];
        var device = parseInt(v.getAttribute("DEV"), 16);
        if (!isFinite(device))
            continue;
        var key = XnetworkKey(device, v.getAttribute("NAME"), v.getAttribute("MT"), v.getAttribute("MOD"), v.getAttribute("CH"),
                              v.getAttribute("AUX"), v.getAttribute("PARAM"));
        var value = Number(v.getAttribute("V"));
        var objects = XCore.byKey[key] || [];
        for (var o = 0; o < objects.length; ++o)
            XreceiveValue(objects[o], value);
        if (XCore.polling)
            XmarkOnline(v.getAttribute("DEV"));
    }
}

function XreadPage()
{
    Xrequest("cgi/XDSPReadPage.php?PAGE=" + G_pageIndex + "&TIME=" + Date.now(), XhandleAnswer);
}

function XstartUpdates()
{
    if (typeof EventSource === "undefined")
    {
        XstartPolling();
        return;
    }
    XCore.stream = new EventSource("cgi/XDSPUpdate.php");
    XCore.stream.onmessage = function(ev) { XhandleAnswer(ev.data); };
    XCore.stream.onerror = function()
    {
        if (XCore.stream && XCore.stream.readyState === 2)
        {
            XCore.stream = null;
            XstartPolling();
        }
    };
}

function XstartPolling()
{
    if (XCore.polling)
        return;
    XCore.polling = true;
    setInterval(XreadPage, XCore.POLL_MS);
}

/* --- devices ---------------------------------------------------------------------------------- */

function XmarkOnline(deviceText)
{
    var device = parseInt(deviceText, 16);
    if (!isFinite(device))
        return;
    var state = XCore.devices[XdeviceText(device)];
    if (!state)
        return;
    state.countdown = XCore.HEARTBEAT_COUNT;
    if (!state.online)
    {
        state.online = true;
        XdeviceStateChanged();
    }
}

function XcountDownDevices()
{
    var changed = false;
    for (var device in XCore.devices)
    {
        var state = XCore.devices[device];
        if (!state.online)
            continue;
        if (--state.countdown < 0)
        {
            state.online = false;
            changed = true;
        }
    }
    if (changed)
        XdeviceStateChanged();
}

function XdeviceStateChanged()
{
    for (var i = 0; i < XCore.objects.length; ++i)
        XshowOnline(XCore.objects[i]);
}

/* A bound object is online when every device of its bindings is; its "_Off"
   overlay shows while it is not. */
function XshowOnline(obj)
{
    if (!obj.keys.length)
        return;
    var online = true;
    for (var i = 0; i < obj.keys.length; ++i)
    {
        var state = XCore.devices[XdeviceText(obj.entry.device[i])];
        if (!state || !state.online)
            online = false;
    }
    obj.online = online;
    var off = Xelement(obj, "_Off");
    if (off)
        off.style.display = online ? "none" : "block";
    if (obj.family.online)
        obj.family.online(obj, online);
}

function XrefreshPeaks()
{
    for (var i = 0; i < XCore.objects.length; ++i)
        if (XCore.objects[i].family.peak)
            XCore.objects[i].family.peak(XCore.objects[i]);
}
