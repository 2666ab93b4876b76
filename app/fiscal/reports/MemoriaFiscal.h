#pragma once
// "Reportes de Memoria Fiscal" without its window: the report type and the three print
// buttons. Each button returns empty or the text to show.
#include "FiscalReportRequests.h"
#include "MemoryReport.h"

class MemoriaFiscal : public MemoryReport {
public:
    using MemoryReport::MemoryReport;

    TipoReporte tipo = TipoReporte::Detallado;

    QString imprimirPorFechas();
    QString imprimirPorNumeros();
    QString imprimirUltimoDocumento();
};
