/*
 * Holds the database schema as SQL text for running against the database: the base tables, a
 * numbered list of upgrade steps, a separate quantity-type statement, the names of the program's
 * own tables and the seed rows. Each list is a function-local static that is built on the first
 * call and returned by reference after that. The lists depend on each other in one order: base
 * tables first, then the steps in rising number, then the seeds. Most steps are plain statements.
 * Column-to-domain steps come from a helper that also records the table, column and domain
 * involved.
 */
#include "Schema.h"

// The statements run in list order, so each table comes before any table whose foreign key names
// it. PAGO comes before FORMAPAGO, CLASIFICACIONCLIENTE before CLIENTE, CLIENTE and VENDEDOR
// before MOVIMIENTO, and MOVIMIENTO before its detail and payment tables. Each CREATE INDEX
// follows the table it indexes. The unique index TRNDOCTO on (TRANSACCION, DOCUMENTO) is the first
// key of a document. Steps 51, 52, 56 and 57 later replace it with wider keys.
const QStringList& baseTableStatements()
{
    // The tables created here match the fifteen names of ownTableNames one for one.
    // MOVIMIENTODETALLE and MOVIMIENTOPAGO rows are deleted with their MOVIMIENTO through ON
    // DELETE CASCADE. The money columns start as NUMERIC(9,2), and steps 13 to 19 move them to the
    // NUM_ domain, which has the same precision. SUBAGRUPADOR is keyed by IDSUBAGRUPADOR alone, so
    // a subgroup number is unique across all groups. IDAGRUPADOR carries only a non-unique index.
    static const QStringList statements = {
        R"(CREATE TABLE EMPRESA (
            IDEMPRESA INTEGER NOT NULL,
            IDT VARCHAR(100) NOT NULL,
            NOMBRECOMERCIAL VARCHAR(100) NOT NULL,
            RAZONSOCIAL VARCHAR(100) NOT NULL,
            DIRECCION VARCHAR(250) NOT NULL,
            TELEFONO VARCHAR(100) NOT NULL,
            EMAIL VARCHAR(100) NOT NULL,
            LOGO VARCHAR(200),
            PUERTOPRINTER VARCHAR(20) NOT NULL,
            MENSAJEFACL1 VARCHAR(100),
            MENSAJEFACL2 VARCHAR(100),
            CLAVEACCESO VARCHAR(250),
            CLAVEACCESO2 VARCHAR(250),
            FLAGCOPIAAUTOMATICA SMALLINT,
            ACTIVACION VARCHAR(255),
            CONECCION VARCHAR(1000) DEFAULT '',
            CONSTRAINT PK_EMPRESA PRIMARY KEY (IDEMPRESA)))",
        R"(CREATE TABLE MENU (
            IDMENU INTEGER NOT NULL,
            DESCRIPCION VARCHAR(50) NOT NULL,
            PADRE INTEGER NOT NULL,
            FORMA VARCHAR(50) NOT NULL,
            IMAGEN INTEGER NOT NULL,
            ORDEN INTEGER NOT NULL,
            CONSTRAINT PK_MENU PRIMARY KEY (IDMENU)))",
        R"(CREATE TABLE PAGO (
            IDPAGO INTEGER NOT NULL,
            DESCRIPCION VARCHAR(100) NOT NULL,
            CONSTRAINT PK_PAGO PRIMARY KEY (IDPAGO)))",
        R"(CREATE TABLE FORMAPAGO (
            IDFORMAPAGO INTEGER NOT NULL,
            IDPAGO INTEGER,
            DESCRIPCION VARCHAR(100) NOT NULL,
            CONSTRAINT PK_FORMAPAGO PRIMARY KEY (IDFORMAPAGO),
            CONSTRAINT FK_FORMAPAGO_PAGO FOREIGN KEY (IDPAGO) REFERENCES PAGO (IDPAGO)))",
        R"(CREATE TABLE CLASIFICACIONCLIENTE (
            IDCLASIFICACIONCLIENTE INTEGER NOT NULL,
            DESCRIPCION VARCHAR(100) NOT NULL,
            CONSTRAINT PK_CLASIFICACIONCLIENTE PRIMARY KEY (IDCLASIFICACIONCLIENTE),
            CONSTRAINT UQ_CLASIFICACIONCLIENTE_DESC UNIQUE (DESCRIPCION)))",
        R"(CREATE TABLE ARANCEL (
            IDARANCEL INTEGER NOT NULL,
            DESCRIPCION VARCHAR(50) NOT NULL,
            VALOR DOUBLE PRECISION,
            CONSTRAINT PK_ARANCEL PRIMARY KEY (IDARANCEL),
            CONSTRAINT UQ_ARANCEL_DESC UNIQUE (DESCRIPCION)))",
        R"(CREATE TABLE CLIENTE (
            IDCLIENTE BIGINT NOT NULL,
            IDT VARCHAR(50) NOT NULL,
            NOMBRE VARCHAR(100) NOT NULL,
            RAZONSOCIAL VARCHAR(255) NOT NULL,
            IDCLASIFICACIONCLIENTE INTEGER,
            DIRECCION VARCHAR(255),
            TELEFONO VARCHAR(100),
            EMAIL VARCHAR(100),
            OBSERVACION VARCHAR(8000),
            CONSTRAINT PK_CLIENTE PRIMARY KEY (IDCLIENTE),
            CONSTRAINT UQ_CLIENTE_IDT UNIQUE (IDT),
            CONSTRAINT FK_CLIENTE_CLASIFICACION FOREIGN KEY (IDCLASIFICACIONCLIENTE)
                REFERENCES CLASIFICACIONCLIENTE (IDCLASIFICACIONCLIENTE)))",
        R"(CREATE TABLE AGRUPADOR (
            IDAGRUPADOR INTEGER NOT NULL,
            DESCRIPCION VARCHAR(100) NOT NULL,
            CONSTRAINT PK_AGRUPADOR PRIMARY KEY (IDAGRUPADOR),
            CONSTRAINT UQ_AGRUPADOR_DESC UNIQUE (DESCRIPCION)))",
        R"(CREATE TABLE SUBAGRUPADOR (
            IDAGRUPADOR INTEGER NOT NULL,
            IDSUBAGRUPADOR INTEGER NOT NULL,
            DESCRIPCION VARCHAR(50) NOT NULL,
            CONSTRAINT PK_SUBAGRUPADOR PRIMARY KEY (IDSUBAGRUPADOR)))",
        "CREATE INDEX IDXAGRUPASUBAGRUPA ON SUBAGRUPADOR (IDAGRUPADOR)",
        R"(CREATE TABLE VENDEDOR (
            IDVENDEDOR INTEGER NOT NULL,
            NOMBRE VARCHAR(100) NOT NULL,
            COMISION DOUBLE PRECISION,
            CONSTRAINT PK_VENDEDOR PRIMARY KEY (IDVENDEDOR)))",
        R"(CREATE TABLE PRODUCTO (
            IDPRODUCTO BIGINT NOT NULL,
            CODIGO VARCHAR(100) NOT NULL,
            DESCRIPCION VARCHAR(250) NOT NULL,
            IDAGRUPADOR INTEGER,
            IDARANCEL INTEGER,
            FLAGPRODUCTO INTEGER,
            PRECIO DOUBLE PRECISION,
            COSTO DOUBLE PRECISION,
            IDSUBAGRUPADOR INTEGER NOT NULL,
            CONSTRAINT PK_PRODUCTO PRIMARY KEY (IDPRODUCTO)))",
        "CREATE INDEX IDX_PRODUCTO_CODIGO ON PRODUCTO (CODIGO)",
        R"(CREATE TABLE MOVIMIENTO (
            IDMOVIMIENTO BIGINT NOT NULL,
            FECHA DATE NOT NULL,
            TRANSACCION INTEGER NOT NULL,
            DOCUMENTO VARCHAR(100) NOT NULL,
            IDCLIENTE BIGINT,
            IDT VARCHAR(100),
            NOMBRECLIENTE VARCHAR(200) NOT NULL,
            DIRECCION VARCHAR(250),
            IDVENDEDOR INTEGER,
            OBSERVACIONES VARCHAR(1000),
            DOCUMENTOREF VARCHAR(100),
            SUBTOTAL NUMERIC(9,2),
            DESCUENTO NUMERIC(9,2),
            IMPUESTO NUMERIC(9,2),
            TOTAL NUMERIC(9,2),
            FLAGIMPRESO SMALLINT,
            ENLACE VARCHAR(50) DEFAULT '',
            CONSTRAINT PK_MOVIMIENTO PRIMARY KEY (IDMOVIMIENTO),
            CONSTRAINT FK_MOVIMIENTO_CLIENTE FOREIGN KEY (IDCLIENTE) REFERENCES CLIENTE (IDCLIENTE),
            CONSTRAINT FK_MOVIMIENTO_VENDEDOR FOREIGN KEY (IDVENDEDOR) REFERENCES VENDEDOR (IDVENDEDOR)))",
        "CREATE UNIQUE INDEX TRNDOCTO ON MOVIMIENTO (TRANSACCION, DOCUMENTO)",
        "CREATE INDEX IDX_MOVIMIENTO_ENLACE ON MOVIMIENTO (ENLACE)",
        R"(CREATE TABLE MOVIMIENTODETALLE (
            IDMOVIMIENTO BIGINT NOT NULL,
            IDMOVIMIENTODETALLE BIGINT NOT NULL,
            IDPRODUCTO BIGINT,
            CODIGO VARCHAR(50),
            DESCRIPCION VARCHAR(1000) NOT NULL,
            OBSERVACION VARCHAR(1000),
            CANTIDAD NUMERIC(18,3),
            FLAGDESCUENTO INTEGER,
            IDARANCEL INTEGER,
            PRECIO NUMERIC(9,4),
            DESCUENTO NUMERIC(9,2) NOT NULL,
            ARANCEL NUMERIC(9,2) NOT NULL,
            CONSTRAINT PK_MOVIMIENTODETALLE PRIMARY KEY (IDMOVIMIENTO, IDMOVIMIENTODETALLE),
            CONSTRAINT FK_MOVIMIENTODETALLE_MOV FOREIGN KEY (IDMOVIMIENTO) REFERENCES MOVIMIENTO (IDMOVIMIENTO)
                ON DELETE CASCADE))",
        R"(CREATE TABLE MOVIMIENTOPAGO (
            IDMOVIMIENTO BIGINT NOT NULL,
            IDMOVIMIENTOPAGO INTEGER NOT NULL,
            IDFORMAPAGO INTEGER,
            DOCUMENTO VARCHAR(50),
            OBSERVACION VARCHAR(500),
            VALOR NUMERIC(9,2),
            CONSTRAINT PK_MOVIMIENTOPAGO PRIMARY KEY (IDMOVIMIENTO, IDMOVIMIENTOPAGO),
            CONSTRAINT FK_MOVIMIENTOPAGO_MOV FOREIGN KEY (IDMOVIMIENTO) REFERENCES MOVIMIENTO (IDMOVIMIENTO)
                ON DELETE CASCADE))",
        R"(CREATE TABLE GENERADOR (
            TABLA VARCHAR(31) NOT NULL,
            ID BIGINT NOT NULL,
            CONSTRAINT PK_GENERADOR PRIMARY KEY (TABLA)))",
    };
    // The static lives until the program exits, so a caller may keep the returned reference.
    return statements;
}

namespace {
// Firebird 3 refuses writes to its catalogue: switching a column to a domain is the
// equivalent column alteration.
UpgradeStep toDomain(int number, const char* table, const char* column, const char* domain)
{
    return {number, {QString("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, domain)}, table, column,
            domain};
}

// The cheque tables travel as a single script, step 30. Its statements run one by one and a
// failing one is skipped, so a database that already holds some of these objects still receives
// the rest.
QStringList chequeScript()
{
    // The foreign keys fix the order: chqCuenta, then chqCheque, then chqChequeDetalleConta.
    // Deleting or renumbering an account cascades to its cheques, and from a cheque to its
    // accounting lines. Through UQ_chqChequeNumero, a cheque number is unique only within its
    // account. FechaCreacion defaults to the moment of insertion.
    return {
        R"(create table chqCuenta (
            idchqCuenta bigint not null,
            Cuenta varchar(50) not null,
            DescripcionCuenta varchar(100) not null,
            EntidadFinanciera varchar(100),
            FormatoCheque blob sub_type 0,
            Observaciones blob sub_type 1,
            constraint PK_chqCuenta primary key (idchqCuenta),
            constraint UQ_chqCuenta unique (Cuenta)))",
        R"(create table chqCheque (
            idchqCheque bigint not null,
            idchqCuenta bigint not null,
            NumeroCheque varchar(50) not null,
            FechaCheque date not null,
            Beneficiario varchar(100) not null,
            Monto numeric(14,2),
            Memo varchar(100),
            Observaciones blob sub_type 1,
            FechaImpesion timestamp,
            FechaCreacion timestamp default 'NOW' not null,
            OperadoPor varchar(50),
            RevisadoPor varchar(50),
            AutorizadoPor varchar(50),
            idSistemaBase varchar(50),
            constraint pk_chqCheque primary key (idchqCheque),
            constraint FK_chkCheque_Cuenta foreign key (idchqCuenta) references chqCuenta (idchqCuenta)
                on update cascade on delete cascade,
            constraint UQ_chqChequeNumero unique (idchqCuenta, NumeroCheque)))",
        "create index idxchqChequeidSistemaBase on chqCheque (idSistemaBase)",
        R"(create table chqChequeDetalleConta (
            idchqChequeDetalleConta bigint not null,
            idchqCheque bigint not null,
            Orden integer,
            CuentaContableNumero varchar(100),
            CuentaContableNombre varchar(100),
            Debe numeric(14,2),
            Haber numeric(14,2),
            Observaciones blob sub_type 1,
            idSistemaBase varchar(50),
            constraint pkchqChequeDetalleConta primary key (idchqChequeDetalleConta),
            constraint fk_chqChequeDetalleConta_Cheque foreign key (idchqCheque) references chqCheque (idchqCheque)
                on update cascade on delete cascade))",
        "create index idxchqChequeDCidSistemaBase on chqChequeDetalleConta (idSistemaBase)",
        "create sequence seqUnico",
    };
}
}

// A step is identified by its number, not by its position. The numbers rise through the list with
// gaps after 31 and after 44, and a new step takes a number above the last one and goes at the
// end. After step 57 the document key is (TRANSACCION, DOCUMENTO, PUESTO, VUELTA). For example,
// two rows with TRANSACCION 1, DOCUMENTO 000123 and PUESTO CAJA1 may coexist only if their VUELTA
// differs, such as 0 and 1. Step 55 declares VUELTA NOT NULL with default 0.
const std::vector<UpgradeStep>& upgradeSteps()
{
    // Order inside the list matters wherever one step uses what another made. The domain NUM_ (12)
    // exists before steps 13 to 19 switch columns to it, and NUM10_4 (22) before step 23.
    // DIARIOIMPRESION (40) exists before its index (42) and its PUESTO column (44). Each new
    // unique index on MOVIMIENTO (51, 56) exists before the older one is dropped (52, 57). Step 43
    // adds menu row 34 under group 30, which the seeds create. On a new database it runs before
    // the seeds, which works because MENU has no foreign key on PADRE.
    static const std::vector<UpgradeStep> steps = {
        {1, {"ALTER TABLE MOVIMIENTO ADD USUARIO VARCHAR(100)"}},
        {2, {"ALTER TABLE MOVIMIENTO ADD PIEPAG1 VARCHAR(100)"}},
        {3, {"ALTER TABLE MOVIMIENTO ADD PIEPAG2 VARCHAR(100)"}},
        {4, {"ALTER TABLE MOVIMIENTO ADD PIEPAG3 VARCHAR(100)"}},
        {5, {"ALTER TABLE MOVIMIENTO ADD PIEPAG4 VARCHAR(100)"}},
        {6, {"ALTER TABLE MOVIMIENTO ADD PIEPAG5 VARCHAR(100)"}},
        {7, {"ALTER TABLE MOVIMIENTO ADD PIEPAG6 VARCHAR(100)"}},
        {8, {"ALTER TABLE EMPRESA ADD IDIMPRESORA SMALLINT DEFAULT 0"}},
        {9, {"ALTER TABLE MOVIMIENTO ADD SERIEREF VARCHAR(13)"}},
        {10, {"ALTER TABLE MOVIMIENTO ADD FECHAREF DATE"}},
        {11, {"ALTER TABLE MOVIMIENTO ADD TELEFONO VARCHAR(100)"}},
        {12, {"CREATE DOMAIN NUM_ AS NUMERIC(9,2)"}},
        toDomain(13, "MOVIMIENTOPAGO", "VALOR", "NUM_"),
        toDomain(14, "MOVIMIENTO", "SUBTOTAL", "NUM_"),
        toDomain(15, "MOVIMIENTO", "DESCUENTO", "NUM_"),
        toDomain(16, "MOVIMIENTO", "IMPUESTO", "NUM_"),
        toDomain(17, "MOVIMIENTO", "TOTAL", "NUM_"),
        toDomain(18, "MOVIMIENTODETALLE", "DESCUENTO", "NUM_"),
        toDomain(19, "MOVIMIENTODETALLE", "ARANCEL", "NUM_"),
        {20, {"ALTER TABLE EMPRESA ADD NUMCOPIAS SMALLINT DEFAULT 1 NOT NULL"}},
        {21, {"CREATE INDEX DOCTO ON MOVIMIENTO (DOCUMENTO)"}},
        {22, {"CREATE DOMAIN NUM10_4 AS NUMERIC(10,4)"}},
        toDomain(23, "MOVIMIENTODETALLE", "PRECIO", "NUM10_4"),
        {24, {"ALTER TABLE EMPRESA ADD FLAGTRESDECIMALES SMALLINT DEFAULT 0"}},
        {25, {"ALTER TABLE EMPRESA ADD FLAGVUELDO SMALLINT DEFAULT 0"}},
        {26, {"ALTER TABLE EMPRESA ADD FLAGFACTURACIONRAPIDA SMALLINT DEFAULT 0"}},
        {27, {"ALTER TABLE MOVIMIENTO ADD CLIENTEALIAS VARCHAR(250) DEFAULT ''"}},
        {28, {"ALTER TABLE MOVIMIENTO ADD CLIENTETELEFONO VARCHAR(250) DEFAULT ''"}},
        {29, {"ALTER TABLE MOVIMIENTO ADD CONDICIONVENTA VARCHAR(250) DEFAULT ''"}},
        {30, chequeScript()},
        {31, {"alter table Empresa add FlagQBChequePlanilla smallint default 0 not null"}},
        // The print journal: one row per document sent to a fiscal printer (docs/journal.md).
        {40, {R"(CREATE TABLE DIARIOIMPRESION (
            IDDIARIO BIGINT NOT NULL,
            IDMOVIMIENTO BIGINT NOT NULL,
            TRANSACCION INTEGER NOT NULL,
            ENLACE VARCHAR(50),
            TIPOINTERFAZ SMALLINT NOT NULL,
            ARCHIVO VARCHAR(1000),
            SELLOARCHIVO VARCHAR(60),
            IDIMPRESORA SMALLINT NOT NULL,
            SERIAL VARCHAR(20) NOT NULL,
            ULTIMONUMERO BIGINT,
            FECHAIMPRESORA DATE,
            ESTADO VARCHAR(12) NOT NULL,
            DOCUMENTO VARCHAR(100),
            NOTA VARCHAR(500),
            CREADO TIMESTAMP NOT NULL,
            CAMBIADO TIMESTAMP NOT NULL,
            CONSTRAINT PK_DIARIOIMPRESION PRIMARY KEY (IDDIARIO)))"}},
        {41, {"CREATE SEQUENCE SEQDIARIOIMPRESION"}},
        {42, {"CREATE INDEX IDX_DIARIOIMPRESION_ESTADO ON DIARIOIMPRESION (ESTADO)"}},
        {43, {"INSERT INTO MENU VALUES (34, 'Documentos en duda', 30, 'TfrmDocumentosEnDuda', 15, 34)"}},
        // Each desk reconciles only what it sent to its own printer.
        {44, {"ALTER TABLE DIARIOIMPRESION ADD PUESTO VARCHAR(100) DEFAULT '' NOT NULL"}},
        // Several desks on one server: every transaction carries the desk that stored it, and
        // each desk may have one capture of each kind. The new unique index exists before the
        // old one goes, so at no moment may one desk hold two captures of a kind.
        {50, {"ALTER TABLE MOVIMIENTO ADD PUESTO VARCHAR(100) DEFAULT '' NOT NULL"}},
        {51, {"CREATE UNIQUE INDEX TRNDOCTOPUESTO ON MOVIMIENTO (TRANSACCION, DOCUMENTO, PUESTO)"}},
        {52, {"DROP INDEX TRNDOCTO"}},
        {53, {"CREATE DESCENDING INDEX IDX_MOVIMIENTO_PUESTO ON MOVIMIENTO (PUESTO, IDMOVIMIENTO)"}},
        // The sales report reads a date range: without it, every document ever stored is read.
        {54, {"CREATE INDEX IDX_MOVIMIENTO_FECHA ON MOVIMIENTO (FECHA)"}},
        // A printer whose counter starts again (Bematech after 999999) gives a number an older
        // document of the same printer holds: the turn of the counter tells them apart. Captures
        // and the documents of one turn stay unique as before.
        {55, {"ALTER TABLE MOVIMIENTO ADD VUELTA SMALLINT DEFAULT 0 NOT NULL"}},
        {56, {"CREATE UNIQUE INDEX TRNDOCTOVUELTA ON MOVIMIENTO (TRANSACCION, DOCUMENTO, PUESTO, VUELTA)"}},
        {57, {"DROP INDEX TRNDOCTOPUESTO"}},
    };
    // The vector is built once, so chequeScript() runs only during that first build.
    return steps;
}

// This is a separate function rather than a numbered step. It names the same NUMERIC(18,3) that
// the base MOVIMIENTODETALLE already declares, so on a database created by baseTableStatements it
// only confirms the existing type.
QString quantityDomainStatement()
{
    return "ALTER TABLE MOVIMIENTODETALLE ALTER COLUMN CANTIDAD TYPE NUMERIC(18,3)";
}

// A database holding these fifteen tables is taken as this program's. The list matches the CREATE
// TABLE statements of baseTableStatements one for one. It leaves out the tables that steps add
// (the cheque tables and DIARIOIMPRESION), because older installations may lack them.
const QStringList& ownTableNames()
{
    // The names are written in upper case, the form in which the database keeps the unquoted names
    // used in baseTableStatements.
    static const QStringList names = {"EMPRESA",  "MENU",        "PAGO",         "FORMAPAGO",  "CLASIFICACIONCLIENTE",
                                      "ARANCEL",  "CLIENTE",     "AGRUPADOR",    "SUBAGRUPADOR", "VENDEDOR",
                                      "PRODUCTO", "MOVIMIENTO",  "MOVIMIENTODETALLE", "MOVIMIENTOPAGO", "GENERADOR"};
    return names;
}

// The seeds must run after every step, because the EMPRESA insert lists IDIMPRESORA, NUMCOPIAS,
// FLAGTRESDECIMALES, FLAGVUELDO, FLAGFACTURACIONRAPIDA and FLAGQBCHEQUEPLANILLA, which only steps
// 8, 20, 24, 25, 26 and 31 add. Running the list a second time fails on the primary keys. In MENU
// the values are IDMENU, DESCRIPCION, PADRE, FORMA, IMAGEN and ORDEN. A group has PADRE 0, a
// window gives its group's IDMENU as PADRE, and ORDEN repeats IDMENU.
const QStringList& seedStatements()
{
    // Parents come before children within the list. PAGO rows 1 to 5 precede the FORMAPAGO rows
    // whose IDPAGO names them (ids 1, 2, 3, 7, 8 and 10, not consecutive), and AGRUPADOR 0
    // precedes SUBAGRUPADOR 0. ARANCEL.VALOR holds the rate as a percentage: 7 for the 7% row. The
    // two GENERADOR rows give MOVIMIENTODETALLE and MOVIMIENTOPAGO an ID of 1; no other table gets
    // a row here.
    static const QStringList statements = {
        R"(INSERT INTO EMPRESA (IDEMPRESA, IDT, NOMBRECOMERCIAL, RAZONSOCIAL, DIRECCION, TELEFONO, EMAIL,
            PUERTOPRINTER, FLAGCOPIAAUTOMATICA, ACTIVACION, CONECCION, FLAGVUELDO, IDIMPRESORA, NUMCOPIAS,
            FLAGTRESDECIMALES, FLAGFACTURACIONRAPIDA, FLAGQBCHEQUEPLANILLA)
           VALUES (1, '000-000-0000', 'MI NEGOCIO', 'MI NEGOCIO, S.A.', 'CIUDAD', '', '', 'COM1', 0, '', '', 0, 3, 1,
            0, 0, 0))",
        "INSERT INTO PAGO (IDPAGO, DESCRIPCION) VALUES (1, 'EFECTIVO')",
        "INSERT INTO PAGO (IDPAGO, DESCRIPCION) VALUES (2, 'TARJETA')",
        "INSERT INTO PAGO (IDPAGO, DESCRIPCION) VALUES (3, 'CHEQUE')",
        "INSERT INTO PAGO (IDPAGO, DESCRIPCION) VALUES (4, 'DESCUENTO')",
        "INSERT INTO PAGO (IDPAGO, DESCRIPCION) VALUES (5, 'CREDITO')",
        "INSERT INTO FORMAPAGO (IDFORMAPAGO, IDPAGO, DESCRIPCION) VALUES (1, 1, 'EFECTIVO')",
        "INSERT INTO FORMAPAGO (IDFORMAPAGO, IDPAGO, DESCRIPCION) VALUES (2, 2, 'TARJETA DE CREDITO')",
        "INSERT INTO FORMAPAGO (IDFORMAPAGO, IDPAGO, DESCRIPCION) VALUES (3, 2, 'TARJETA DE DEBITO')",
        "INSERT INTO FORMAPAGO (IDFORMAPAGO, IDPAGO, DESCRIPCION) VALUES (7, 3, 'CHEQUE')",
        "INSERT INTO FORMAPAGO (IDFORMAPAGO, IDPAGO, DESCRIPCION) VALUES (8, 4, 'DESCUENTO')",
        "INSERT INTO FORMAPAGO (IDFORMAPAGO, IDPAGO, DESCRIPCION) VALUES (10, 5, 'CREDITO')",
        "INSERT INTO CLASIFICACIONCLIENTE (IDCLASIFICACIONCLIENTE, DESCRIPCION) VALUES (1, 'GENERAL')",
        "INSERT INTO ARANCEL (IDARANCEL, DESCRIPCION, VALOR) VALUES (1, 'EXENTO', 0)",
        "INSERT INTO ARANCEL (IDARANCEL, DESCRIPCION, VALOR) VALUES (2, 'TASA 1 (7%)', 7)",
        "INSERT INTO ARANCEL (IDARANCEL, DESCRIPCION, VALOR) VALUES (3, 'TASA 2 (10%)', 10)",
        "INSERT INTO ARANCEL (IDARANCEL, DESCRIPCION, VALOR) VALUES (4, 'TASA 3 (15%)', 15)",
        "INSERT INTO ARANCEL (IDARANCEL, DESCRIPCION, VALOR) VALUES (5, 'IMPUESTO ADICIONAL', 0)",
        "INSERT INTO VENDEDOR (IDVENDEDOR, NOMBRE, COMISION) VALUES (0, 'MOSTRADOR', 0)",
        "INSERT INTO AGRUPADOR (IDAGRUPADOR, DESCRIPCION) VALUES (0, 'SIN GRUPO')",
        "INSERT INTO SUBAGRUPADOR (IDAGRUPADOR, IDSUBAGRUPADOR, DESCRIPCION) VALUES (0, 0, 'SIN SUBGRUPO')",
        "INSERT INTO GENERADOR (TABLA, ID) VALUES ('MOVIMIENTODETALLE', 1)",
        "INSERT INTO GENERADOR (TABLA, ID) VALUES ('MOVIMIENTOPAGO', 1)",
        // The menu: three groups, each window one level below.
        "INSERT INTO MENU VALUES (1, 'OPERACIONES', 0, 'OPERACIONES', 0, 1)",
        "INSERT INTO MENU VALUES (2, 'Movimientos', 1, 'TfrmMovimientos', 1, 2)",
        "INSERT INTO MENU VALUES (3, 'Ventas por Factura', 1, 'TfconsVentasPorFactura', 2, 3)",
        "INSERT INTO MENU VALUES (10, 'CATALOGOS', 0, 'CATALOGOS', 3, 10)",
        "INSERT INTO MENU VALUES (11, 'Empresa', 10, 'TfrmEmpresa', 4, 11)",
        "INSERT INTO MENU VALUES (12, 'Clientes', 10, 'TfrmCliente', 5, 12)",
        "INSERT INTO MENU VALUES (13, 'Clasificacion Cliente', 10, 'TfrmClasificacionCliente', 6, 13)",
        "INSERT INTO MENU VALUES (14, 'Productos', 10, 'TfrmProducto', 7, 14)",
        "INSERT INTO MENU VALUES (15, 'Agrupador Productos', 10, 'TfrmAgrupador', 8, 15)",
        "INSERT INTO MENU VALUES (16, 'Impuestos', 10, 'TfrmImpuesto', 9, 16)",
        "INSERT INTO MENU VALUES (17, 'Formas de Pago', 10, 'TfrmFormaPago', 10, 17)",
        "INSERT INTO MENU VALUES (18, 'Vendedores', 10, 'TfrmVendedor', 11, 18)",
        "INSERT INTO MENU VALUES (30, 'IMPRESORA FISCAL', 0, 'IMPRESORA FISCAL', 12, 30)",
        "INSERT INTO MENU VALUES (31, 'Reportes X y Z', 30, 'TfrmReporteXZ', 13, 31)",
        "INSERT INTO MENU VALUES (32, 'Reportes de Memoria Fiscal', 30, 'TfrmIFMemoriaFiscal', 14, 32)",
        "INSERT INTO MENU VALUES (33, 'Reportes de Memoria de Auditoria', 30, 'TfrmIFMemoriaAuditoria', 15, 33)",
    };
    return statements;
}
