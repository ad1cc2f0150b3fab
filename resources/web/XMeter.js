/*
 * Web control page runtime: meters. The bar shows the value's share of the
 * range by uncovering the scale under its mask ("_Mask"); the peak meters
 * hold their highest value ("_Peak") until the next peak refresh.
 */

var XMeter = {
    isVertical: function(obj)
    {
        return obj.entry.objType.indexOf("Vertical") === 0;
    },

    fraction: function(obj, value)
    {
        var min = XobjectMin(obj.entry), max = XobjectMax(obj.entry);
        return max > min ? Math.min(1, Math.max(0, (value - min) / (max - min))) : 0;
    },

    build: function(obj)
    {
        var e = obj.entry;
        var bar = XelementOrNew(obj, "_Value", "div", XMeter.isVertical(obj) ? "XVerticalMeterBar" : "XHorizontalMeterBar");
        if (e.objLEDColor)
            bar.style.backgroundColor = e.objLEDColor;
        XelementOrNew(obj, "_Mask", "div", XMeter.isVertical(obj) ? "XVerticalMeterMask" : "XHorizontalMeterMask");
        obj.peakValue = obj.value;
    },

    place: function(obj, element, f)
    {
        if (!element)
            return;
        if (XMeter.isVertical(obj))
            element.style.height = ((1 - f) * 100).toFixed(2) + "%";
        else
            element.style.width = ((1 - f) * 100).toFixed(2) + "%";
    },

    show: function(obj)
    {
        XMeter.place(obj, Xelement(obj, "_Mask"), XMeter.fraction(obj, obj.value));
        if (obj.value > obj.peakValue)
            obj.peakValue = obj.value;
        var peak = Xelement(obj, "_Peak");
        if (peak)
        {
            var f = XMeter.fraction(obj, obj.peakValue);
            if (XMeter.isVertical(obj))
                peak.style.bottom = (f * 100).toFixed(2) + "%";
            else
                peak.style.left = (f * 100).toFixed(2) + "%";
        }
    },

    peak: function(obj)
    {
        obj.peakValue = obj.value;
        XMeter.show(obj);
    }
};

XregisterObjectFamily(["VerticalMeter", "HorizontalMeter", "VerticalPeakMeter", "HorizontalPeakMeter"], XMeter);
