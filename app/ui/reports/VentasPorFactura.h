#pragma once
// The sales report "Ventas por Factura" without its window: the date range, the four
// queries and which of their tabs are shown. Credit notes count negative.
#include "ReportTable.h"

#include <QDate>
#include <QString>
#include <array>
#include <memory>

class Database;

// The four tabs in the order the window shows them.
enum class SalesTab { Detallado, DetalladoAP, DetalladoProducto, DetalladoFP };
inline constexpr std::array<SalesTab, 4> kSalesTabs = {SalesTab::Detallado, SalesTab::DetalladoAP,
                                                       SalesTab::DetalladoProducto, SalesTab::DetalladoFP};

struct SalesTabInfo {
    QString caption;    // "Detallado por Factura"
    QString gridName;   // "gdDetallado": names its saved layouts
    QString queryName;  // "qryConsulta"
};

class VentasPorFactura {
public:
    explicit VentasPorFactura(const Database& db);

    static SalesTabInfo info(SalesTab tab);
    static ReportColumns columns(SalesTab tab);
    // The payment-group tab without quick invoicing, the payment-form tab with it.
    static bool tabShown(SalesTab tab, int flagFacturacionRapida);
    // A new window's range: the first day of today's month to today.
    static std::pair<QDate, QDate> defaultRange(const QDate& today);

    // Fills the four tabs (qryConsulta, qryConsultaFP, qryDetalladoFP, qryConsultaPorProducto)
    // for the days from `start` to `end`, both included. A failing statement throws AppError
    // and leaves the tabs it did not fill empty.
    void obtenerDatos(const QDate& start, const QDate& end);

    std::shared_ptr<const ReportTable> table(SalesTab tab) const { return tables_[index(tab)]; }

private:
    static int index(SalesTab tab) { return static_cast<int>(tab); }

    const Database& db_;
    std::array<std::shared_ptr<const ReportTable>, 4> tables_;
};
