/*
 * Web control page runtime: sliders. A rail ("_Slit") with a thumb
 * ("_Thumb") moved by dragging or by a click on the rail, and a value box
 * ("_Value") that takes a typed display value.
 */

var XSlider = {
    isVertical: function(obj)
    {
        return obj.entry.objType.indexOf("Vertical") === 0;
    },

    fraction: function(obj)
    {
        var min = XobjectMin(obj.entry), max = XobjectMax(obj.entry);
        return max > min ? (obj.value - min) / (max - min) : 0;
    },

    build: function(obj)
    {
        var e = obj.entry;
        var box = XobjectBox(obj);
        var rail = XelementOrNew(obj, "_Slit", "div", XSlider.isVertical(obj) ? "XVerticalSliderSlit" : "XHorizontalSliderSlit");
        var thumb = XelementOrNew(obj, "_Thumb", "div", XSlider.isVertical(obj) ? "XVerticalSliderThumb" : "XHorizontalSliderThumb");
        if (e.objRailColor)
            rail.style.backgroundColor = e.objRailColor;
        if (e.objKnobColor)
            thumb.style.backgroundColor = e.objKnobColor;
        XtakeTypedValues(obj, Xelement(obj, "_Value"));
        if (e.nonControl)
            return;
        function follow(point)
        {
            var area = rail.getBoundingClientRect();
            var f = XSlider.isVertical(obj) ? (area.bottom - point.y) / Math.max(1, area.height)
                                            : (point.x - area.left) / Math.max(1, area.width);
            f = Math.min(1, Math.max(0, f));
            var min = XobjectMin(e), max = XobjectMax(e);
            XchangeValue(obj, XsnapValue(obj, min + f * (max - min)));
        }
        XtrackPointer(box, { down: follow, move: follow });
    },

    show: function(obj)
    {
        var thumb = Xelement(obj, "_Thumb");
        var f = XSlider.fraction(obj);
        if (thumb)
        {
            // Along the rail: 22% to 92% from the bottom, 5% to 70% from the left (XSlider.css).
            if (XSlider.isVertical(obj))
                thumb.style.bottom = (22 + f * 70).toFixed(2) + "%";
            else
                thumb.style.left = (5 + f * 65).toFixed(2) + "%";
        }
        XsetText(Xelement(obj, "_Value"), XdisplayText(obj));
    }
};

XregisterObjectFamily(["VerticalSlider", "HorizontalSlider", "VerticalSimpleSlider", "HorizontalSimpleSlider"], XSlider);
