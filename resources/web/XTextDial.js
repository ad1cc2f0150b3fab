/*
 * Web control page runtime: dials. A knob turned by dragging up and down
 * (its mark "_RotateMark" or thumb "_RotateThumb" turned over 270 degrees),
 * step buttons "_Up" and "_Down" and, for the coarse dials, "_1X", "_5X" and
 * "_10X" steps; the value shows in "_Value" or "_Number".
 */

var XTextDial = {
    SWEEP: 270,
    PIXELS_PER_RANGE: 150,

    fraction: function(obj)
    {
        var min = XobjectMin(obj.entry), max = XobjectMax(obj.entry);
        return max > min ? (obj.value - min) / (max - min) : 0;
    },

    stepBy: function(obj, steps)
    {
        XchangeValue(obj, XsnapValue(obj, obj.value + steps * XobjectStep(obj.entry)));
    },

    build: function(obj)
    {
        var e = obj.entry;
        var box = XobjectBox(obj);
        var knob = Xelement(obj, "_RotateThumb") || Xelement(obj, "_RotateMark") || XelementOrNew(obj, "_Indicator", "div", "XDialIndicator");
        if (e.objKnobColor)
            knob.style.backgroundColor = e.objKnobColor;
        var buttons = { "_Up": 1, "_Down": -1, "_1X": 1, "_5X": 5, "_10X": 10 };
        for (var suffix in buttons)
        {
            var button = Xelement(obj, suffix);
            if (button && !e.nonControl)
                (function(steps)
                {
                    button.addEventListener("click", function() { XTextDial.stepBy(obj, steps); });
                })(buttons[suffix]);
        }
        XtakeTypedValues(obj, Xelement(obj, "_Value"));
        if (e.nonControl)
            return;
        var start = null;
        XtrackPointer(knob === box ? box : knob.parentNode || box, {
            down: function(point) { start = { y: point.y, value: obj.value }; },
            move: function(point)
            {
                if (!start)
                    return;
                var min = XobjectMin(e), max = XobjectMax(e);
                XchangeValue(obj, XsnapValue(obj, start.value + (start.y - point.y) * (max - min) / XTextDial.PIXELS_PER_RANGE));
            },
            up: function() { start = null; }
        });
    },

    show: function(obj)
    {
        var angle = (XTextDial.fraction(obj) - 0.5) * XTextDial.SWEEP;
        var knob = Xelement(obj, "_RotateThumb") || Xelement(obj, "_RotateMark") || Xelement(obj, "_Indicator");
        if (knob)
            knob.style.transform = "rotate(" + angle.toFixed(1) + "deg)";
        XsetText(Xelement(obj, "_Value"), XdisplayText(obj));
        XsetText(Xelement(obj, "_Number"), XdisplayText(obj));
    }
};

XregisterObjectFamily(["Dial", "SimpleDial", "TextDial", "UpDownDial", "UpDownScaleDial", "CompactDial"], XTextDial);
