/*
 * Web control page runtime: option dials. A list ("_Select") of the value
 * texts, or of the values from uimin to uimax with the unit.
 */

var XOption = {
    MAX_OPTIONS: 1000,

    build: function(obj)
    {
        var e = obj.entry;
        var select = XelementOrNew(obj, "_Select", "select", "XOptionSelect");
        var min = XobjectMin(e), max = XobjectMax(e), step = XobjectStep(e);
        for (var v = min, n = 0; v <= max && n < XOption.MAX_OPTIONS; v += step, ++n)
        {
            var option = document.createElement("option");
            option.value = String(v);
            var probe = { entry: e, value: v, decimals: obj.decimals };
            option.textContent = XdisplayText(probe) + (e.mapStr || !e.unit || e.showunit ? "" : " " + e.unit);
            select.appendChild(option);
        }
        if (e.nonControl)
            select.disabled = true;
        select.addEventListener("change", function() { XchangeValue(obj, Number(select.value)); });
    },

    show: function(obj)
    {
        var select = Xelement(obj, "_Select");
        if (select)
            select.value = String(obj.value);
    }
};

XregisterObjectFamily(["OptionDial"], XOption);
