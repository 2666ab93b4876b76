// The sources read on demand, on SQLite through its ODBC driver in place of the
// QuickBooks, Point of Sale, Pervasive and FoxPro drivers: the operator types the
// reference, "Importar" fills the transaction, "Guardar" prints it.
#include "ImportDesk.h"
#include "OdbcPeers.h"
#include "SourceTables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A SQLite file in a temporary directory, opened through its ODBC driver. Its tables are made from
// the given "name (columns)" texts, which SQLite accepts without column types.
struct SqliteSource {
    explicit SqliteSource(const QStringList& tables)
    {
        source.open({OdbcPeers::sqliteConnection(dir.filePath("source.db")), {}, {}});
        for (const QString& table : tables)
            source.exec("CREATE TABLE " + table);
    }
    void add(const QString& table, const QVariantMap& row) { SourceTables::insert(source, table, row); }
    // The same file as a direct connection string, for kinds whose desk takes CONECCION.
    QString connection() const { return OdbcPeers::sqliteConnection(dir.filePath("source.db")); }
    // The same file as data source attributes, for kinds that open a fixed data source name.
    QString dsnAttributes() const { return QString("Driver=%1;Database=%2").arg(OdbcPeers::sqliteDriver(), dir.filePath("source.db")); }
    QTemporaryDir dir;
    OdbcSource source{"test-on-demand"};
};

// Types the reference into a new transaction and presses "Importar"; the message shown, if any.
QString importReference(ImportDesk& d, const QString& reference)
{
    // Clearing first makes the returned text hold only this import's messages.
    d.env.notes.messages.clear();
    // A new transaction is made only when none is being edited, so a transaction left open by an
    // earlier call is reused.
    if (!d.model->tbMovimiento.isEditing())
        d.model->actNuevoExecute();
    try {
        // TRANSACCION is set before the link so the link field's guard sees it; the import may
        // still change it, as the credit memo and the return below show.
        d.model->tbMovimiento.setValue("TRANSACCION", 1);
        d.model->tbMovimiento.setValue("ENLACE", reference);
        d.model->actImportarExecute();
    } catch (const EAbort&) {
        // already shown
    } catch (const AppError& e) {
        // An AppError's message is added to the notes so the caller gets every message in one
        // string.
        d.env.notes.messages << e.message();
    }
    return d.env.notes.messages.join("|");
}

QStringList storedLines(ImportDesk& d)
{
    // Gives one "code|description|quantity|IDARANCEL" string per detail line of the current
    // transaction, in stored order, and an empty list when nothing was imported.
    QStringList out;
    QSqlQuery q = d.env.db().exec("SELECT CODIGO, DESCRIPCION, CAST(CANTIDAD AS VARCHAR(20)), IDARANCEL FROM "
                                  "MOVIMIENTODETALLE WHERE IDMOVIMIENTO = ? ORDER BY IDMOVIMIENTODETALLE",
                                  {d.model->tbMovimiento.value("IDMOVIMIENTO")});
    while (q.next())
        out << QString("%1|%2|%3|%4").arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                                          q.value(2).toString(), q.value(3).toString());
    return out;
}

QString payment(ImportDesk& d)
{
    QSqlQuery q = d.env.db().exec("SELECT IDFORMAPAGO, OBSERVACION FROM MOVIMIENTOPAGO WHERE IDMOVIMIENTO = ?",
                                  {d.model->tbMovimiento.value("IDMOVIMIENTO")});
    // Reads only the first payment row; an empty string means there is none.
    return q.next() ? q.value(0).toString() + " " + q.value(1).toString().trimmed() : QString();
}
}

TEST(OnDemandSources, Kind3QuickBooksInvoiceCustomerAndTerms)
{
    SqliteSource s({"InvoiceLine (RefNumber, CustomerRefListID, SalesRepRefFullName, Memo, InvoiceLineItemRefFullName, "
                    "InvoiceLineDesc, InvoiceLineQuantity, InvoiceLineRate, SalesTaxPercentage, InvoiceLineSeqNo, "
                    "InvoiceLineSalesTaxCodeRefFullName, PONumber, TermsRefFullName, BillAddressAddr1, "
                    "CustomerRefFullName)",
                    "CreditMemoLine (RefNumber, CustomerRefListID, Memo, CreditMemoLineItemRefFullName, "
                    "CreditMemoLineDesc, CreditMemoLineQuantity, CreditMemoLineRate, SalesTaxPercentage, "
                    "CreditMemoLineSeqNo, CreditMemoLineTaxCodeRefFullName, PONumber, TermsRefFullName, "
                    "BillAddressAddr1, CustomerRefFullName)",
                    "Customer (ListID, Fax, BillAddressAddr1, BillAddressAddr2, BillAddressAddr3, BillAddressAddr4, "
                    "BillAddressCity, BillAddressCountry, SalesRepRefFullName, BillAddressNote, Phone, AltPhone, "
                    "EMail, Contact, AltContact)"});
    // Customer C1 has its name in BillAddressAddr1, its tax id in BillAddressNote and a second
    // phone; its seller name "No Asignado" is what the credit memo below picks up.
    s.add("Customer", {{"ListID", "C1"}, {"Fax", ""}, {"BillAddressAddr1", "O'NEIL, S.A."}, {"BillAddressAddr4", "BELLA VISTA"},
                       {"BillAddressCountry", "PANAMA"}, {"BillAddressNote", "RUC-77"}, {"AltPhone", "555-2"},
                       {"SalesRepRefFullName", "No Asignado"}});
    // The rate 10.005 rounds to 10.01, so the two priced lines of quantity 2 give 2 × 2 × 10.01 =
    // 40.04; the zero-quantity line adds nothing.
    const QVariantMap line = {{"RefNumber", "1001"}, {"CustomerRefListID", "C1"}, {"SalesRepRefFullName", "ANA"},
                              {"Memo", "ENTREGA, HOY"}, {"InvoiceLineQuantity", 2}, {"InvoiceLineRate", 10.005},
                              {"SalesTaxPercentage", 10}, {"TermsRefFullName", "Pago de Contado"}};
    // Copies the values over a copy of the base row, so each line differs from the others only
    // where its values say.
    auto withLine = [&](QVariantMap row, const QVariantMap& values) {
        for (auto it = values.begin(); it != values.end(); ++it)
            row[it.key()] = it.value();
        return row;
    };
    s.add("InvoiceLine", withLine(line, {{"InvoiceLineSeqNo", 1}, {"InvoiceLineItemRefFullName", "P-1"},
                                         {"InvoiceLineDesc", "TALADRO, 500W"}, {"InvoiceLineSalesTaxCodeRefFullName", "Tax"}}));
    s.add("InvoiceLine", withLine(line, {{"InvoiceLineSeqNo", 2}, {"InvoiceLineItemRefFullName", "P-2"},
                                         {"InvoiceLineDesc", "BROCA"}, {"InvoiceLineSalesTaxCodeRefFullName", "nOn"}}));
    s.add("InvoiceLine", withLine(line, {{"InvoiceLineSeqNo", 3}, {"InvoiceLineItemRefFullName", "NOTA"},
                                         {"InvoiceLineDesc", "GARANTIA 1 ANO"}, {"InvoiceLineQuantity", 0}}));
    // A line with an empty description is not stored, so four invoice rows give three lines.
    s.add("InvoiceLine", withLine(line, {{"InvoiceLineSeqNo", 4}, {"InvoiceLineDesc", ""}}));
    // A credit memo with the same number 1001, which must lose to the invoice.
    s.add("CreditMemoLine", {{"RefNumber", "1001"}, {"CustomerRefListID", "C1"}, {"CreditMemoLineDesc", "NO"}});
    s.add("CreditMemoLine", {{"RefNumber", "2002"}, {"CustomerRefListID", "C1"}, {"CreditMemoLineDesc", "DEVUELTO"},
                             {"CreditMemoLineQuantity", 1}, {"CreditMemoLineRate", 5}, {"SalesTaxPercentage", 0},
                             {"TermsRefFullName", "Net 30"}});
    // Registers the file under the data source name kind 3 opens.
    OdbcPeers::addDataSource("QuickBooks Data", s.dsnAttributes());
    ImportDesk d(3);

    EXPECT_EQ(importReference(d, "1001"), "");
    Dataset& h = d.model->tbMovimiento;
    EXPECT_EQ(h.integer("TRANSACCION"), 1) << "the invoice wins over a credit memo of the same number";
    EXPECT_EQ(h.text("IDT"), "RUC-77");
    // The apostrophe is dropped from the name, and PIEPAG1 carries the second phone after "Tel2 :
    // ".
    EXPECT_EQ(h.text("NOMBRECLIENTE"), "ONEIL, S.A.");
    EXPECT_EQ(h.text("PIEPAG1"), "Tel2 : 555-2");
    // Commas are removed from the memo and from the line descriptions.
    EXPECT_EQ(h.text("OBSERVACIONES"), "ENTREGA HOY");
    // Tax code "Tax" gives IDARANCEL 3 and "nOn" gives 1; the note line has quantity 0 and
    // IDARANCEL 0.
    EXPECT_EQ(storedLines(d), (QStringList{"P-1|TALADRO 500W|2.000|3", "P-2|BROCA|2.000|1", "NOTA|GARANTIA 1 ANO|0.000|0"}));
    EXPECT_EQ(h.money("SUBTOTAL").toString(2), "40.04") << "prices rounded to 2 decimals";
    // The payment observation is the terms text.
    EXPECT_EQ(payment(d), "1 Pago de Contado");
    EXPECT_EQ(d.env.dm().FastQuery("SELECT TRIM(NOMBRE) FROM VENDEDOR WHERE IDVENDEDOR = ?", {h.value("IDVENDEDOR")})
                  .toString(), "ANA");
    d.model->actImprimirExecute();
    EXPECT_EQ(h.text("DOCUMENTO"), "VIRTUAL000001 00000001") << d.env.notes.messages.join("|").toStdString();

    // After printing, a new transaction is opened for 2002, which exists only as a credit memo and
    // becomes TRANSACCION 2 although importReference set 1.
    EXPECT_EQ(importReference(d, "2002"), "");
    EXPECT_EQ(d.model->tbMovimiento.integer("TRANSACCION"), 2);
    EXPECT_EQ(d.model->tbMovimiento.integer("IDVENDEDOR"), 0) << "\"No Asignado\" is no seller";
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM VENDEDOR WHERE NOMBRE = 'No Asignado'"), 1) << "but QuickBooks records it";
    EXPECT_EQ(payment(d), "10 Net 30");
    d.model->actCancelarExecute();

    // An unknown number gives the message and stores no lines.
    EXPECT_EQ(importReference(d, "9999"), "ERROR: Referencia invalida.");
    EXPECT_EQ(storedLines(d), QStringList{});
}

TEST(OnDemandSources, Kind9PointOfSaleReceiptInDescendingLineOrder)
{
    // SalesReceiptNumber is INTEGER, so the reference has to be a number; "abc" is refused below.
    SqliteSource s({"SalesReceiptItem (SalesReceiptNumber INTEGER, SalesReceiptType, BillingInformationLastName, "
                    "BillingInformationCity, SalesReceiptItemALU, SalesReceiptItemDesc1, SalesReceiptItemQty, "
                    "SalesReceiptItemPrice, TaxPercentage, SalesReceiptItemSeqNo, SalesReceiptItemTaxCode, TenderType)"});
    // Only the exact spelling "Tax" gives IDARANCEL 3; lower-case "tax" and "Exempt" both give 1,
    // as the expected lines show.
    const char* codes[] = {"Tax", "tax", "Exempt"};
    for (int seq = 1; seq <= 3; ++seq)
        s.add("SalesReceiptItem", {{"SalesReceiptNumber", 500}, {"SalesReceiptType", "Sales"},
                                   {"BillingInformationLastName", "PEREZ"}, {"SalesReceiptItemALU", QString("A%1").arg(seq)},
                                   {"SalesReceiptItemDesc1", QString("ARTICULO %1").arg(seq)}, {"SalesReceiptItemQty", 1},
                                   {"SalesReceiptItemPrice", 3}, {"TaxPercentage", 10}, {"SalesReceiptItemSeqNo", seq},
                                   {"SalesReceiptItemTaxCode", codes[seq - 1]}, {"TenderType", "Cash"}});
    // A Return receipt, which imports as TRANSACCION 2.
    s.add("SalesReceiptItem", {{"SalesReceiptNumber", 501}, {"SalesReceiptType", "Return"}, {"BillingInformationLastName", "PEREZ"},
                               {"SalesReceiptItemDesc1", "DEVOLUCION"}, {"SalesReceiptItemQty", 1},
                               {"SalesReceiptItemPrice", 3}, {"TenderType", "Credit"}});
    // Registers the file under the data source name kind 9 opens.
    OdbcPeers::addDataSource("QuickBooks POS Data", s.dsnAttributes());
    ImportDesk d(9);

    EXPECT_EQ(importReference(d, "500"), "");
    // Lines are stored in descending SalesReceiptItemSeqNo, so sequence 3 comes first.
    EXPECT_EQ(storedLines(d), (QStringList{"A3|ARTICULO 3|1.000|1", "A2|ARTICULO 2|1.000|1", "A1|ARTICULO 1|1.000|3"}));
    // With no tax id on the receipt, IDT is "C/F".
    EXPECT_EQ(d.model->tbMovimiento.text("IDT"), "C/F");
    EXPECT_EQ(payment(d), "1 Cash");
    d.model->actCancelarExecute();
    EXPECT_EQ(importReference(d, "501").toStdString(), "");
    EXPECT_EQ(d.model->tbMovimiento.integer("TRANSACCION"), 2);
    d.model->actCancelarExecute();
    EXPECT_EQ(importReference(d, "abc"), "ERROR: Referencia invalida.");
}

namespace {
// The journal of one invoice, INV-1: two taxed rows and one that is no line of it.
struct PervasiveSource : SqliteSource {
    // The tables link header, rows, customer, employee, item and tax through record numbers and
    // codes; every row shares PostOrder 70 with the header.
    PervasiveSource()
        : SqliteSource({"JrnlHdr (PostOrder, CustVendId, EmpRecordNumber, SalesTaxCode, ShipToAddress1, ShipToAddress2, "
                        "INV_POSOOrderNumber, Reference, JrnlKey_Partner, JrnlTypeEx, Module)",
                        "JrnlRow (PostOrder, ItemRecordNumber, RowDescription, Quantity, UnitCost, RowNumber, "
                        "SalesTaxType, RowType, DistNumber)",
                        "Customers (CustomerRecordNumber, CustomerID, Customer_Bill_Name)",
                        "Employee (EmpRecordNumber, EmployeeName)", "LineItem (ItemRecordNumber, ItemID, TaxFlag)",
                        "Tax_Code (ID, TaxAuthority1)", "Tax_Authority (ID, Rate1)"})
    {
        // The doubled backticks in the name become a double quote on import.
        add("Customers",
            {{"CustomerRecordNumber", 1}, {"CustomerID", "CLI-9"}, {"Customer_Bill_Name", "TALLER ``EL SOL``"}});
        add("Employee", {{"EmpRecordNumber", 4}, {"EmployeeName", "RAUL"}});
        add("LineItem", {{"ItemRecordNumber", 8}, {"ItemID", "TUBO-1"}});
        add("Tax_Code", {{"ID", "T"}, {"TaxAuthority1", "A"}});
        add("Tax_Authority", {{"ID", "A"}, {"Rate1", 10}});
        add("JrnlHdr", {{"PostOrder", 70}, {"CustVendId", 1}, {"EmpRecordNumber", 4}, {"SalesTaxCode", "T"},
                        {"ShipToAddress1", "VIA ESPANA"}, {"ShipToAddress2", "LOCAL 3"},
                        {"INV_POSOOrderNumber", "OC-55"}, {"Reference", "INV-1"}, {"JrnlKey_Partner", 0},
                        {"JrnlTypeEx", 7}, {"Module", "R"}});
        // Quantity -2 is stored as 2.000.
        const QVariantMap row = {{"PostOrder", 70}, {"ItemRecordNumber", 8}, {"Quantity", -2}, {"UnitCost", 4},
                                 {"RowType", 0}, {"DistNumber", 1}};
        auto with = [&](QVariantMap r, const QVariantMap& values) {
            for (auto it = values.begin(); it != values.end(); ++it)
                r[it.key()] = it.value();
            return r;
        };
        // The rows are added out of order, but the import orders them by RowNumber; SalesTaxType 0
        // gives IDARANCEL 3 and 1 gives 1.
        add("JrnlRow", with(row, {{"RowNumber", 2}, {"RowDescription", "TUBO EXENTO"}, {"SalesTaxType", 1}}));
        add("JrnlRow", with(row, {{"RowNumber", 1}, {"RowDescription", "TUBO GRAVADO"}, {"SalesTaxType", 0}}));
        // DistNumber 0 keeps this row out of the document.
        add("JrnlRow", with(row, {{"RowNumber", 3}, {"RowDescription", "NO ES DEL DOCUMENTO"}, {"DistNumber", 0}}));
    }
};
}

TEST(OnDemandSources, Kind4PervasiveJournalTaxTypes)
{
    PervasiveSource s;
    // Kind 4 reads through the CONECCION connection string, not through a data source name.
    ImportDesk d(4, {}, {{"CONECCION", s.connection()}});

    EXPECT_EQ(importReference(d, "INV-1"), "");
    EXPECT_EQ(storedLines(d), (QStringList{"TUBO-1|TUBO GRAVADO|2.000|3", "TUBO-1|TUBO EXENTO|2.000|1"}));
    EXPECT_EQ(d.model->tbMovimiento.text("NOMBRECLIENTE"), "TALLER \"EL SOL\"");
    // ShipToAddress1 and ShipToAddress2 are joined by a blank, and the order number becomes
    // DOCUMENTOREF.
    EXPECT_EQ(d.model->tbMovimiento.text("DIRECCION"), "VIA ESPANA LOCAL 3");
    EXPECT_EQ(d.model->tbMovimiento.text("DOCUMENTOREF"), "OC-55");
    // The payment row has form 10 and an empty observation.
    EXPECT_EQ(payment(d), "10 ");
    EXPECT_TRUE(d.model->Memo1().join(' ').contains("UNION ALL")) << "the statement shows in Memo1";
    d.model->actCancelarExecute();
    EXPECT_EQ(importReference(d, "INV-2"), "ERROR: Referencia invalida.");
}

// The link field's guard compares the typed text; the journal finds the document by the
// reference without blanks around it, and so must the second look before the import.
TEST(OnDemandSources, Kind4AReferenceImportedBeforeCancelsTheNewTransaction)
{
    PervasiveSource s;
    ImportDesk d(4, {}, {{"CONECCION", s.connection()}});
    // The reference is typed with a leading blank; the journal still finds INV-1, and the link is
    // stored trimmed.
    EXPECT_EQ(importReference(d, " INV-1"), "");
    EXPECT_EQ(d.model->tbMovimiento.text("ENLACE"), "INV-1") << "the link is kept as the journal names it";
    d.model->actImprimirExecute();
    ASSERT_EQ(d.model->tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000001");

    // The same text typed again is caught by the link field's guard before Importar runs.
    EXPECT_EQ(importReference(d, "INV-1"), "Error: Documento ya importado") << "the link field's own guard";
    EXPECT_EQ(storedLines(d), QStringList{});
    // Two leading blanks get past the guard, which compares the typed text, but the second look
    // trims them, refuses with its own message and cancels the transaction.
    EXPECT_EQ(importReference(d, "  INV-1"), "ERROR: Documento ya importado.");
    EXPECT_FALSE(d.model->tbMovimiento.isEditing()) << "the new transaction is cancelled";
    // Only the first transaction and its two lines remain.
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTO"), 1);
    EXPECT_EQ(d.count("SELECT COUNT(*) FROM MOVIMIENTODETALLE"), 2);
}

TEST(OnDemandSources, Kind8FoxProInvoice)
{
    // Company, invoice header, invoice lines and item names; nro_fact is INTEGER in both the
    // header and the lines.
    SqliteSource s({"empresas (cod_empre, name_empre, direcc1, direcc2)",
                    "comefac (nro_fact INTEGER, sold_to, slsperson, comentario, comenta2, comenta3, impuesto, total)",
                    "facturas (nro_fact INTEGER, item, cantidad, prec_unit)", "items (cod_item, des_item)"});
    s.add("empresas", {{"cod_empre", "E1"}, {"name_empre", "D'ANGELO"}, {"direcc1", "CALLE   8"}, {"direcc2", "CASA  2"}});
    // slsperson is empty and total is 0; the three comments are joined with single blanks on
    // import.
    s.add("comefac", {{"nro_fact", 77}, {"sold_to", "E1"}, {"slsperson", ""}, {"comentario", "ENTREGAR"},
                      {"comenta2", "EN    LA"}, {"comenta3", "TARDE"}, {"impuesto", 7}, {"total", 0}});
    s.add("facturas", {{"nro_fact", 77}, {"item", "X1"}, {"cantidad", 3}, {"prec_unit", 1.5}});
    s.add("items", {{"cod_item", "X1"}, {"des_item", "LAPIZ"}});
    ImportDesk d(8, {}, {{"CONECCION", s.connection()}});

    EXPECT_EQ(importReference(d, "77"), "");
    // The apostrophe is dropped, and runs of blanks in the address collapse to one.
    EXPECT_EQ(d.model->tbMovimiento.text("NOMBRECLIENTE"), "DANGELO");
    EXPECT_EQ(d.model->tbMovimiento.text("DIRECCION"), "CALLE 8 CASA 2");
    EXPECT_EQ(d.model->tbMovimiento.text("OBSERVACIONES"), "ENTREGAR EN LA TARDE");
    EXPECT_EQ(d.model->tbMovimiento.text("DOCUMENTOREF"), "77");
    EXPECT_EQ(storedLines(d), QStringList{"X1|LAPIZ|3.000|2"});
    d.model->actImprimirExecute();
    EXPECT_EQ(d.model->tbMovimiento.text("DOCUMENTO"), "VIRTUAL000001 00000001") << d.env.notes.messages.join("|").toStdString();
    EXPECT_EQ(importReference(d, "077"), "Error: Documento ya importado") << "invoice 77 however it is typed";
    EXPECT_EQ(storedLines(d), QStringList{});
    // 78 has no header row, so the reference is invalid.
    EXPECT_EQ(importReference(d, "78"), "ERROR: Referencia invalida.");
}
