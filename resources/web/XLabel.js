/*
 * Web control page runtime: labels (their fixed text) and text boxes (the
 * display text of their parameter's value).
 */

var XLabel = {
    build: function(obj)
    {
        var e = obj.entry;
        var box = XobjectBox(obj);
        var name = XelementOrNew(obj, "_Name", "div", "XLabelText");
        if (e.objType === "Label")
            name.textContent = typeof e.labelText === "string" ? e.labelText : "";
        if (e.objColor)
            box.style.backgroundColor = e.objColor;
        if (e.borderColor)
            box.style.borderColor = e.borderColor;
    },

    show: function(obj)
    {
        if (obj.entry.objType === "TextBox")
            XsetText(Xelement(obj, "_Value") || Xelement(obj, "_Name"), XdisplayText(obj));
    }
};

XregisterObjectFamily(["Label", "TextBox"], XLabel);
