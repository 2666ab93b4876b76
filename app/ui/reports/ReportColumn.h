#pragma once
// One column of a report: what it holds, how it is shown, whether the footer sums it.
#include <QString>
#include <QVector>

enum class ReportColumnType { Text, Date, Number };

struct ReportColumn {
    QString field;    // the name saved layouts and exports know the column by
    QString caption;  // header text
    ReportColumnType type = ReportColumnType::Text;
    // Number columns keep exact integers of 10^-scale (money 4, quantities 3).
    int scale = 0;
    // "#,##0.00", "#,##0.000" for numbers, "dd/MM/yyyy" for dates; empty = plain.
    QString format;
    bool footerSum = false;
    bool hidden = false;
    int width = 0;  // a hint in pixels; 0 lets the view decide

    static ReportColumn text(const QString& field, const QString& caption, int width = 0)
    {
        return {field, caption, ReportColumnType::Text, 0, {}, false, false, width};
    }
    static ReportColumn date(const QString& field, const QString& caption)
    {
        return {field, caption, ReportColumnType::Date, 0, "dd/MM/yyyy", false, false, 110};
    }
    static ReportColumn number(const QString& field, const QString& caption, int scale, const QString& format,
                               bool footerSum)
    {
        return {field, caption, ReportColumnType::Number, scale, format, footerSum, false, 90};
    }
    // Money: four decimals kept, "#,##0.00" shown, summed in the footer.
    static ReportColumn money(const QString& field, const QString& caption)
    {
        return number(field, caption, 4, "#,##0.00", true);
    }
    ReportColumn& hide()
    {
        hidden = true;
        return *this;
    }
};

using ReportColumns = QVector<ReportColumn>;
