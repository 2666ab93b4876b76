/*
 * Dumps an .xlsx workbook as text for golden-file tests by running the unzip program on its
 * members and reading their XML with QXmlStreamReader. xlsxCellDump first maps style indexes to
 * number formats and reads the sheet names. It then loads the shared strings if the package lists
 * them, and finally walks each sheet's cells. The sheet at position i in workbook.xml is read from
 * xl/worksheets/sheet<i+1>.xml. A member that cannot be read writes its message into the one error
 * string, and any message empties the result.
 */
#include "XlsxCells.h"

#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace {
QByteArray member(const QString& path, const QString& name, QString* error)
{
    QProcess unzip;
    // -p writes the member's bytes to standard output. A 30-second timeout or a non-zero exit puts
    // the command and unzip's stderr into error and returns empty bytes.
    unzip.start("unzip", {"-p", path, name});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        *error = QString("unzip -p %1 %2: %3").arg(path, name, QString::fromLocal8Bit(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

// The number format of every cell style, by style index.
QStringList styleFormats(const QByteArray& styles)
{
    // These are built-in format ids a style may use without a numFmt element. A numFmt with the
    // same id replaces the entry.
    QHash<int, QString> formats = {{0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
    QStringList byStyle;
    QXmlStreamReader xml(styles);
    bool inCellXfs = false;
    // numFmt elements come before cellXfs in styles.xml, so their ids are known when the xf
    // entries are read. The inCellXfs flag skips xf entries of other lists.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt")
            formats.insert(xml.attributes().value("numFmtId").toInt(), xml.attributes().value("formatCode").toString());
        else if (xml.isStartElement() && xml.name() == u"cellXfs")
            inCellXfs = true;
        else if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf")
            byStyle << formats.value(xml.attributes().value("numFmtId").toInt(), "?");
    }
    return byStyle;
}

QStringList sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"si")
            strings << r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return strings;
}

QStringList sheetNames(const QByteArray& workbook)
{
    QStringList names;
    QXmlStreamReader r(workbook);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"sheet")
            names << r.attributes().value("name").toString();
    }
    return names;
}

// Prints one line per c element. A shared string (t="s") is resolved through its index. Inline and
// formula strings print their text. Anything else prints as a number with the format of its style
// index s, which is 0 when the attribute is absent.
QString sheetCells(const QByteArray& sheet, const QStringList& formats, const QStringList& strings)
{
    QString out;
    QXmlStreamReader r(sheet);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != u"c")
            continue;
        const QString ref = r.attributes().value("r").toString();
        const QString type = r.attributes().value("t").toString();
        const QString format = formats.value(r.attributes().value("s").toInt());
        QString value;
        // Reads until the cell's end tag. An inline string keeps its text in a t element; other
        // cells keep their value in v.
        while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && (r.name() == u"v" || r.name() == u"t"))
                value = r.readElementText();
        }
        if (type == "s")
            out += QString("%1 s %2\n").arg(ref, strings.value(value.toInt()));
        else if (type == "inlineStr" || type == "str")
            out += QString("%1 s %2\n").arg(ref, value);
        else
            out += QString("%1 n %2 %3\n").arg(ref, value, format);
    }
    return out;
}
}

QString xlsxCellDump(const QString& path, QString* error)
{
    const QStringList formats = styleFormats(member(path, "xl/styles.xml", error));
    const QStringList names = sheetNames(member(path, "xl/workbook.xml", error));
    QProcess list;
    // The package is listed first so that a workbook without text, which has no sharedStrings.xml,
    // is not asked for that member.
    list.start("unzip", {"-Z1", path});
    list.waitForFinished(30000);
    const bool hasShared = QString::fromLocal8Bit(list.readAllStandardOutput()).contains("xl/sharedStrings.xml");
    const QStringList strings = hasShared ? sharedStrings(member(path, "xl/sharedStrings.xml", error)) : QStringList();
    QString dump;
    for (int i = 0; i < names.size(); ++i)
        dump += QString("[%1]\n").arg(names[i]) +
                sheetCells(member(path, QString("xl/worksheets/sheet%1.xml").arg(i + 1), error), formats, strings);
    // If any member failed, its message is in error and the partial dump is dropped.
    return error->isEmpty() ? dump : QString();
}
