#pragma once
// Registers the three fiscal report windows with the main window's menu.
class TdmGeneral;

void registerFiscalReportWindows(TdmGeneral& dm);
