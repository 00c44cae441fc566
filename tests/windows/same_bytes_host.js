// Appended to a JScript host written by host_from_estimate.py: as same_bytes_host.vbs, the host
// hands its project and its chosen bill items to Vexil.clsVexil and waits in Init while the
// report dialog is used.
var hostDoc = HostProject();
var hostBills = HostSelection();
var vexil = new ActiveXObject("Vexil.clsVexil");
WScript.Echo("init");
vexil.Init(hostDoc, hostBills);
WScript.Echo("init returned");
vexil = null;
WScript.Echo("done");
