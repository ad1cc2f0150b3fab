var G_pageIndex = 0;
var G_objectList = new Array(3);
function XscreenInit()
{
G_objectList[0] =
{
objType:"Dial", objName:"X_1", 
x:10, y:30, width:60, height:60,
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
objType:"Label", objName:"X_2", 
x:80, y:35, width:100, height:20,
fontSize:15, objColor:"black", borderColor:"darkslategrey", textColor:"white",
objLabel:"Welcome", labelText:"Welcome"
};
G_objectList[2] =
{
objType:"Led", objName:"X_3", 
x:200, y:35, width:20, height:20,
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
reverse:false, threshold:0, ledColor:""

};
XobjectListInit();
}
