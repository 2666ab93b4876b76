#pragma once
// A till for tests: an installation with a known customer and known products, the
// transaction window on the virtual HKA printer, and a keyboard that sends every key to
// the widget holding the focus, as a cashier's keyboard does, and counts the keys.
#include "FiscalPrinting.h"
#include "HkaLibrary.h"
#include "InterfazFiscal.h"
#include "TestEnvironment.h"
#include "TfrmMovimiento.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

struct Till {
    explicit Till(const QString& empresa = {})
    {
        InterfazFiscal::instance().setLibrary(nullptr);
        TdmGeneral& dm = env.dm();
        if (!empresa.isEmpty())
            dm.ExecuteSQL("UPDATE EMPRESA SET " + empresa);
        dm.ExecuteSQL("INSERT INTO CLIENTE (IDCLIENTE, IDT, NOMBRE, RAZONSOCIAL, DIRECCION, TELEFONO, "
                      "IDCLASIFICACIONCLIENTE) VALUES (1, '101', 'Ferreteria Luna', 'Luna S.A.', 'Calle 5', '555-0101', 1)");
        const struct {
            const char* codigo;
            const char* descripcion;
            const char* precio;
        } products[] = {{"P1", "TORNILLO", "1.25"},   {"P2", "TUERCA", "2.50"}, {"P3", "ARANDELA", "3.75"},
                        {"P4", "CLAVO", "0.99"},      {"P5", "MARTILLO", "10.00"}};
        int id = 0;
        for (const auto& p : products)
            dm.ExecuteSQL("INSERT INTO PRODUCTO (IDPRODUCTO, CODIGO, DESCRIPCION, PRECIO, IDARANCEL, FLAGPRODUCTO, "
                          "IDAGRUPADOR, IDSUBAGRUPADOR, COSTO) VALUES (?, ?, ?, ?, 2, 1, 0, 0, 0)",
                          {++id, p.codigo, p.descripcion, p.precio});
        window = std::make_unique<TfrmMovimiento>(dm, installFiscalPrinting);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The window takes the keyboard, with or without a window manager.
        QApplication::setActiveWindow(window.get());
        EXPECT_EQ(QApplication::activeWindow(), window.get());
    }
    ~Till()
    {
        window.reset();
        InterfazFiscal::instance().setLibrary(nullptr);
    }

    QWidget* focused() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : window.get();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), static_cast<Qt::Key>(key), modifiers);
        ++keys;
    }
    // One key per character.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClicks(focused(), QString(c));
            ++keys;
        }
    }
    void enter(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            press(Qt::Key_Return);
    }
    QWidget* editor(MovimientoModel::Field field) const { return window->editorOf(field); }
    bool focusIn(const QWidget* w) const { return w && (focused() == w || w->isAncestorOf(focused())); }
    MovimientoModel& model() { return window->model(); }
    int count(const QString& sql) { return env.dm().FastQuery(sql).toInt(); }

    TestEnvironment env;
    std::unique_ptr<TfrmMovimiento> window;
    int keys = 0;
};
