/*
 * Web control page runtime: LEDs. The lamp ("_Obj") lights in its colour
 * for any value other than 0 and is dark otherwise.
 */

var XLed = {
    build: function(obj)
    {
        XobjectBox(obj).classList.add("XLedLamp");
    },

    show: function(obj)
    {
        var lamp = XobjectBox(obj);
        var lit = obj.value !== 0;
        lamp.style.backgroundColor = lit ? (obj.entry.ledColor || "lime") : "";
        lamp.classList.toggle("XLedOn", lit);
    }
};

XregisterObjectFamily(["Led"], XLed);
