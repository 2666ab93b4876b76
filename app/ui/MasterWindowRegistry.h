#pragma once
// Registers the master data windows under their class names (TfrmEmpresa, TfrmCliente ...).
class TdmGeneral;

void registerMasterWindows(TdmGeneral& dm);
