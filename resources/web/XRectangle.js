/*
 * Web control page runtime: drawing items. Rectangles and ellipses drawn by
 * their border (lineThickness wide) and, solid, filled in their colour; a
 * line is the horizontal rule across the middle of its box.
 */

var XRectangle = {
    build: function(obj)
    {
        var e = obj.entry;
        var box = XobjectBox(obj);
        var thickness = Math.max(0, Math.min(100, XnumberOr(e.lineThickness, 1)));
        var colour = e.borderColor || "white";
        box.style.boxSizing = "border-box";
        if (e.objType === "Line")
        {
            var rule = XelementOrNew(obj, "_Line", "div", "XLineRule");
            rule.style.borderTop = Math.max(1, thickness) + "px solid " + colour;
            return;
        }
        box.style.border = thickness + "px solid " + colour;
        if (e.objType.indexOf("Ellipse") >= 0)
            box.style.borderRadius = "50%";
        if (e.objType.indexOf("Solid") === 0)
            box.style.backgroundColor = e.objColor || colour;
    },

    show: function() {}
};

XregisterObjectFamily(["Rectangle", "SolidRectangle", "Ellipse", "SolidEllipse", "Line"], XRectangle);
