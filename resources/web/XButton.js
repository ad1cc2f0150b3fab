/*
 * Web control page runtime: buttons. A toggle button switches between its
 * minimum and maximum (the reversed kind shows the other state); an action
 * button sends its action value; a page button opens its page. The name
 * ("_Name") shows the label of the state, the box the colour or image.
 */

var XButton = {
    isAction: function(obj)
    {
        return obj.entry.objType.indexOf("Action") === 0;
    },

    isPage: function(obj)
    {
        return obj.entry.objType.indexOf("Page") === 0;
    },

    isOn: function(obj)
    {
        var on = obj.value !== XobjectMin(obj.entry);
        return obj.entry.reverse ? !on : on;
    },

    build: function(obj)
    {
        var e = obj.entry;
        var box = XobjectBox(obj);
        XelementOrNew(obj, "_Name", "div", "XButtonName");
        box.classList.add("XButtonObject");
        box.setAttribute("role", "button");
        box.addEventListener("click", function()
        {
            if (XButton.isPage(obj))
            {
                if (typeof e.page === "string" && e.page.length)
                    window.location = e.page;
                return;
            }
            if (e.nonControl)
                return;
            if (XButton.isAction(obj))
            {
                XchangeValue(obj, XnumberOr(e.actionValue, XobjectMax(e)));
                return;
            }
            var on = obj.value !== XobjectMin(e);
            XchangeValue(obj, on ? XobjectMin(e) : XobjectMax(e));
        });
    },

    show: function(obj)
    {
        var e = obj.entry;
        var box = XobjectBox(obj);
        var on = !XButton.isAction(obj) && !XButton.isPage(obj) && XButton.isOn(obj);
        var label = on && typeof e.objOnLabel === "string" && e.objOnLabel.length ? e.objOnLabel : e.objLabel;
        XsetText(Xelement(obj, "_Name"), typeof label === "string" ? label : "");
        var image = on && e.onImage ? e.onImage : e.image;
        if (typeof image === "string" && image.length)
            box.style.backgroundImage = "url(\"" + encodeURI(image).replace(/"/g, "%22") + "\")";
        else
            box.style.backgroundColor = on ? (e.objColor || "") : (e.objOffColor || "");
        box.classList.toggle("XButtonOn", on);
    }
};

XregisterObjectFamily(["ToggleButton", "ToggleRoundButton", "ToggleColorButton", "ToggleImageButton", "ToggleSimpleButton",
                       "ActionButton", "ActionRoundButton", "ActionColorButton", "ActionImageButton", "ActionSimpleButton",
                       "PageButton", "PageImageButton"], XButton);
