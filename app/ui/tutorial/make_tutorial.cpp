// Renders the user's guide from its Markdown text into a PDF: make_tutorial <in.md> <out.pdf>.
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

// Exits with 2 on a wrong argument count and 1 when the input cannot be read. QGuiApplication is
// created first because fonts and QPdfWriter need a GUI application.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "uso: make_tutorial <guia.md> <salida.pdf>\n";
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "No se pudo leer " << in.fileName() << ": " << in.errorString() << '\n';
        return 1;
    }
    QTextDocument doc;
    // The style sheet is set before setMarkdown, so the HTML made from the Markdown picks up these
    // heading and code styles.
    doc.setDefaultStyleSheet("h1 { color: #1f4e79; } h2 { color: #2e75b6; } code { background: #f0f0f0; }");
    QFont font("DejaVu Sans", 10);
    doc.setDefaultFont(font);
    doc.setMarkdown(QString::fromUtf8(in.readAll()));

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle("TarnelKAV - Guia del usuario");
    pdf.setCreator("TarnelKAV");
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    // Letter pages with 20 mm margins on each side; doc.print paginates the document into the PDF.
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    doc.print(&pdf);
    return 0;
}
