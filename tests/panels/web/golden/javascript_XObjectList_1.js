var G_pageIndex = 1;
var G_objectList = new Array(15);
function XscreenInit()
{
G_objectList[0] =
{
objType:"VerticalSlider", objName:"X_11", 
x:10, y:30, width:40, height:200,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
numParam:1,
device:[0x001122334455],
modName:["GAIN___A"],
modType:[3],
modNum:[3],
channel:[2],
aux:[0],
param:[1],
max:100, min:-100, step:5,
nonControl:false,
uimax:100, uimin:-100, uistep:5, unit:"dB", showunit:true, precision:1
};
G_objectList[1] =
{
objType:"VerticalPeakMeter", objName:"X_12", 
x:60, y:30, width:20, height:200,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
numParam:1,
device:[0x001122334455],
modName:["GAIN___A"],
modType:[3],
modNum:[3],
channel:[2],
aux:[0],
param:[3],
max:0, min:-100, step:1,
nonControl:false,
uimax:0, uimin:-100, uistep:1, unit:"", showunit:true, precision:0,
objLEDColor:"", objLEDOffColor:""
};
G_objectList[2] =
{
objType:"ToggleButton", objName:"X_13", 
x:90, y:30, width:60, height:30,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
numParam:1,
device:[0x001122334455],
modName:["GAIN___A"],
modType:[3],
modNum:[3],
channel:[2],
aux:[0],
param:[2],
max:3, min:0, step:1,
mapStr:true, str:["Off", "Low", "Mid", "High"],
nonControl:false,
uimax:3, uimin:0, uistep:1, unit:"", showunit:true, precision:0,
objLabel:"Off", objOnLabel:"On", objOffColor:"", reverse:false

};
G_objectList[3] =
{
objType:"ActionButton", objName:"X_14", 
x:160, y:30, width:60, height:30,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
numParam:1,
device:[0x001122334455],
modName:["GAIN___A"],
modType:[3],
modNum:[3],
channel:[2],
aux:[0],
param:[2],
max:3, min:0, step:1,
mapStr:true, str:["Off", "Low", "Mid", "High"],
nonControl:false,
uimax:3, uimin:0, uistep:1, unit:"", showunit:true, precision:0,
objLabel:"Go", actionValue:-1

};
G_objectList[4] =
{
objType:"PresetButton", objName:"X_15", 
x:230, y:30, width:60, height:30,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
numParam:1,
device:[0x001122334455],
modName:["GAIN___A"],
modType:[3],
modNum:[3],
channel:[2],
aux:[0],
param:[2],
max:3, min:0, step:1,
mapStr:true, str:["Off", "Low", "Mid", "High"],
nonControl:false,
uimax:3, uimin:0, uistep:1, unit:"", showunit:true, precision:0,
presetID:4, presetNameString:"Evening"

};
G_objectList[5] =
{
objType:"TextBox", objName:"X_16", 
x:300, y:30, width:80, height:30,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
numParam:0,
nonControl:false,
uimax:2147483647, uimin:-2147483647, uistep:2147483647, unit:"", showunit:true, precision:0
};
G_objectList[6] =
{
objType:"PageButton", objName:"X_17", 
x:390, y:30, width:60, height:30,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
image:"", objLabel:"To Lobby", page:"cgi/XLogin.php?PAGE=Lobby.html"

};
G_objectList[7] =
{
objType:"Image", objName:"X_18", 
x:10, y:250, width:60, height:60,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
image:""

};
G_objectList[8] =
{
objType:"Rectangle", objName:"X_19", 
x:80, y:250, width:60, height:60,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
lineThickness:1

};
G_objectList[9] =
{
objType:"Ellipse", objName:"X_20", 
x:150, y:250, width:60, height:60,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
lineThickness:1, halfWidth:30, halfHeight:30

};
G_objectList[10] =
{
objType:"Line", objName:"X_21", 
x:220, y:250, width:60, height:2,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
lineThickness:1

};
G_objectList[11] =
{
objType:"OptionDial", objName:"X_24", 
x:430, y:250, width:80, height:30,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
numParam:1,
device:[0x001122334455],
modName:["GAIN___A"],
modType:[3],
modNum:[3],
channel:[2],
aux:[0],
param:[2],
max:3, min:0, step:1,
mapStr:true, str:["Off", "Low", "Mid", "High"],
nonControl:false,
uimax:3, uimin:0, uistep:1, unit:"", showunit:true, precision:0
};
G_objectList[12] =
{
objType:"TextDial", objName:"X_25", 
x:520, y:250, width:80, height:60,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
numParam:1,
device:[0x001122334455],
modName:["GAIN___A"],
modType:[3],
modNum:[3],
channel:[2],
aux:[0],
param:[1],
max:100, min:-100, step:5,
nonControl:false,
uimax:100, uimin:-100, uistep:5, unit:"dB", showunit:true, precision:1
};
XobjectListInit();
}
