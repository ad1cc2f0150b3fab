/*
 * Web control page runtime: preset buttons. A click recalls the preset: its
 * action value (the preset id) is written at once to every binding, and to
 * every device of its device list when it acts on all devices.
 */

var XPresetButton = {
    build: function(obj)
    {
        var e = obj.entry;
        var box = XobjectBox(obj);
        obj.entry.actionValue = XnumberOr(e.presetID, 0);
        var name = XelementOrNew(obj, "_Name", "div", "XPresetName");
        name.textContent = typeof e.presetNameString === "string" ? e.presetNameString : "";
        box.classList.add("XPresetObject");
        box.setAttribute("role", "button");
        box.addEventListener("click", function()
        {
            if (e.nonControl)
                return;
            var value = obj.entry.actionValue;
            XwriteNow(obj, value);
            if (e.toAllDevice && e.deviceList && e.deviceList.length && obj.keys.length)
                for (var i = 0; i < e.deviceList.length; ++i)
                    if (Number(e.deviceList[i]) !== Number(e.device[0]))
                        XsendWrite(e.deviceList[i], e.modName[0], e.modType[0], e.modNum[0], e.channel[0], e.aux[0], e.param[0], value);
        });
    },

    show: function(obj)
    {
        XobjectBox(obj).classList.toggle("XPresetActive", obj.value === obj.entry.actionValue);
    }
};

XregisterObjectFamily(["PresetButton"], XPresetButton);
