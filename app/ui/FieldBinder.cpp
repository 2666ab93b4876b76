/*
 * Ties form editors to fields of a dataset's current row. Each bind call records a Binding and
 * connects the editor's signals. Typing marks a binding dirty through markDirty; check boxes and
 * combo choices are stored at once through storeNow; line edits store on editingFinished; commit
 * stores every dirty binding. Dataset signals trigger reload, which refreshes every clean editor
 * from the current row and sets which editors can be changed. loading_ is raised while the binder
 * writes to an editor itself, so the change signals this causes are not taken as typing.
 */
#include "FieldBinder.h"

#include "Dataset.h"
#include "DatasetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

FieldBinder::FieldBinder(Dataset* dataset, QObject* parent) : QObject(parent), dataset_(dataset)
{
    connect(dataset, &Dataset::currentChanged, this, &FieldBinder::reload);
    connect(dataset, &Dataset::rowsReset, this, &FieldBinder::reload);
    // Only a change to the current row affects the editors.
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row == dataset_->currentIndex())
            reload();
    });
    connect(dataset, &Dataset::stateChanged, this, [this] {
        // Leaving edit state drops every pending change, so the editors show the stored values
        // again.
        if (!dataset_->isEditing())
            for (Binding& b : bindings_)
                b.dirty = false;
        reload();
    });
}

FieldBinder::Binding* FieldBinder::find(QWidget* editor)
{
    for (Binding& b : bindings_)
        if (b.editor == editor)
            return &b;
    return nullptr;
}

bool FieldBinder::owns(const QWidget* w) const
{
    // The editor itself or any widget inside it.
    for (const Binding& b : bindings_)
        if (b.editor && (b.editor == w || b.editor->isAncestorOf(w)))
            return true;
    return false;
}

QWidget* FieldBinder::editorOf(const QString& field) const
{
    // The field name is matched ignoring case; the first binding wins.
    for (const Binding& b : bindings_)
        if (b.editor && b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.editor;
    return nullptr;
}

QWidget* FieldBinder::firstEditor() const
{
    // First in binding order that is enabled, visible within its window even while that window is
    // hidden, and able to take focus.
    for (const Binding& b : bindings_)
        if (b.editor && b.editor->isEnabled() && b.editor->isVisibleTo(b.editor->window()) &&
            b.editor->focusPolicy() != Qt::NoFocus)
            return b.editor;
    return nullptr;
}

bool FieldBinder::startEditing()
{
    if (dataset_->isEditing())
        return true;
    // Without automatic editing or without a current row, nothing is edited.
    if (!dataset_->autoEdit || dataset_->currentIndex() < 0)
        return false;
    try {
        dataset_->edit();
        return true;
    } catch (const AppError& e) {
        // A failing edit returns whatever reporting the failure returns.
        return reportDatasetFailure(e);
    }
}

void FieldBinder::markDirty(QWidget* editor)
{
    // Changes the binder makes itself are not typing.
    if (loading_)
        return;
    Binding* b = find(editor);
    if (!b)
        return;
    // When editing cannot start, the stored value is shown again, undoing the keystroke.
    if (!startEditing()) {
        show(*b);
        return;
    }
    b->dirty = true;
    // New typing clears an earlier refusal, so editingFinished will try to store again.
    b->refused = false;
}

void FieldBinder::storeNow(QWidget* editor)
{
    Binding* b = find(editor);
    if (!b || !startEditing()) {
        reload();  // the click or choice is not taken: show the stored value again
        return;
    }
    b->dirty = true;
    store(*b);
}

void FieldBinder::bindText(QLineEdit* editor, const QString& field, const QString& format)
{
    bindings_.push_back({editor, field, Binding::Kind::Text, false, format});
    connect(editor, &QLineEdit::textEdited, this, [this, editor] { markDirty(editor); });
    connect(editor, &QLineEdit::editingFinished, this, [this, editor] {
        // A refused value is not stored again just because focus leaves; only new typing, through
        // markDirty, allows that.
        if (Binding* b = find(editor); b && b->dirty && !b->refused)
            store(*b);
    });
    reload();
}

void FieldBinder::bindWriteOnly(QLineEdit* editor, const QString& field)
{
    // Has no editingFinished hook and never shows the stored value, so its text reaches the
    // dataset only through commit.
    bindings_.push_back({editor, field, Binding::Kind::WriteOnly});
    connect(editor, &QLineEdit::textEdited, this, [this, editor] { markDirty(editor); });
    reload();
}

void FieldBinder::bindMemo(QPlainTextEdit* editor, const QString& field)
{
    bindings_.push_back({editor, field, Binding::Kind::Memo});
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] { markDirty(editor); });
    reload();
}

void FieldBinder::bindCheck(QCheckBox* box, const QString& field)
{
    bindings_.push_back({box, field, Binding::Kind::Check});
    connect(box, &QCheckBox::clicked, this, [this, box] { storeNow(box); });
    reload();
}

void FieldBinder::bindChoice(QComboBox* combo, const QString& field, const Choices& choices)
{
    setChoices(combo, choices);
    bindings_.push_back({combo, field, Binding::Kind::Choice});
    connect(combo, &QComboBox::activated, this, [this, combo] { storeNow(combo); });
    // Editable combos also track typed text.
    if (combo->isEditable())
        connect(combo, &QComboBox::editTextChanged, this, [this, combo] { markDirty(combo); });
    reload();
}

void FieldBinder::setChoices(QComboBox* combo, const Choices& choices)
{
    const bool wasLoading = loading_;
    // Raised around clear and addItem so the text changes they cause are not marked as typing; the
    // earlier value is restored so nested calls keep it.
    loading_ = true;
    combo->clear();
    for (const auto& [key, text] : choices)
        combo->addItem(text, key);
    loading_ = wasLoading;
    reload();
}

QVariant FieldBinder::editorValue(const Binding& b) const
{
    switch (b.kind) {
    case Binding::Kind::Text:
    case Binding::Kind::WriteOnly:
        return static_cast<QLineEdit*>(b.editor.data())->text();
    case Binding::Kind::Memo:
        return static_cast<QPlainTextEdit*>(b.editor.data())->toPlainText();
    case Binding::Kind::Check: {
        const auto state = static_cast<QCheckBox*>(b.editor.data())->checkState();
        // Checked gives 1, unchecked 0 and partially checked 2.
        return state == Qt::Checked ? 1 : state == Qt::Unchecked ? 0 : 2;
    }
    case Binding::Kind::Choice: {
        const auto* combo = static_cast<QComboBox*>(b.editor.data());
        // An editable combo gives its typed text; otherwise the selected item's key.
        return combo->isEditable() ? QVariant(combo->currentText()) : combo->currentData();
    }
    }
    return {};
}

bool FieldBinder::store(Binding& b)
{
    // While a refusal is being reported, any store entered meanwhile returns false without
    // touching the dataset.
    if (reporting_)
        return false;
    // With no editor, or the dataset not in edit state, there is nothing to store.
    if (!b.editor || !dataset_->isEditing())
        return true;
    try {
        const QVariant value = editorValue(b);
        b.dirty = false;
        b.refused = false;
        dataset_->setEnteredValue(b.field, value);
        show(b);  // the stored form (trimmed, rounded) or a value a rule put back
        return true;
    } catch (const AppError& e) {
        // The binding stays dirty, so reload leaves the typed text in place.
        b.dirty = true;  // the typed text stays for the operator to correct
        b.refused = true;
        const QScopedValueRollback<bool> reporting(reporting_, true);
        b.editor->setFocus(Qt::OtherFocusReason);
        return reportDatasetFailure(e);
    }
}

bool FieldBinder::commit()
{
    for (Binding& b : bindings_)
        if (b.dirty && !store(b))
            return false;
    return true;
}

bool FieldBinder::revert(QWidget* editor)
{
    Binding* b = find(editor);
    // Only a binding with pending typing can be reverted.
    if (!b || !b->dirty)
        return false;
    b->dirty = false;
    show(*b);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();  // what is typed next replaces it
    return true;
}

void FieldBinder::show(Binding& b)
{
    if (!b.editor)
        return;
    // The earlier flag is restored so calls made inside setChoices keep loading_ raised.
    const bool wasLoading = loading_;
    loading_ = true;
    // With no current row every editor shows a null value.
    const QVariant v = dataset_->currentIndex() >= 0 ? dataset_->value(b.field) : QVariant();
    switch (b.kind) {
    case Binding::Kind::Text: {
        auto* e = static_cast<QLineEdit*>(b.editor.data());
        // The column's format wins, then Money with two decimals, then plain text.
        const QString text = !b.format.isEmpty() ? formatDisplayValue(v, b.format)
                             : v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toString(2)
                                                                             : v.toString();
        // Text is set only when it differs, so an unchanged editor keeps its cursor and selection.
        if (e->text() != text)
            e->setText(text);
        break;
    }
    case Binding::Kind::WriteOnly:
        if (!dataset_->isEditing())
            static_cast<QLineEdit*>(b.editor.data())->clear();
        break;
    case Binding::Kind::Memo: {
        auto* e = static_cast<QPlainTextEdit*>(b.editor.data());
        if (e->toPlainText() != v.toString())
            e->setPlainText(v.toString());
        break;
    }
    case Binding::Kind::Check: {
        auto* box = static_cast<QCheckBox*>(b.editor.data());
        // Null shows partial on a tristate box and unchecked otherwise. Values other than 0 and 1
        // show partial only on tristate boxes, so 2 on a two-state box shows unchecked.
        const int n = v.isNull() ? (box->isTristate() ? 2 : 0) : v.toInt();
        box->setCheckState(n == 1 ? Qt::Checked : n == 0 || !box->isTristate() ? Qt::Unchecked : Qt::PartiallyChecked);
        break;
    }
    case Binding::Kind::Choice: {
        auto* combo = static_cast<QComboBox*>(b.editor.data());
        int index = -1;
        // Matches the item key, or on editable combos the item text; the last match wins, and no
        // match gives index -1.
        for (int i = 0; i < combo->count() && !v.isNull(); ++i)
            if (combo->itemData(i).toString() == v.toString() || (combo->isEditable() && combo->itemText(i) == v.toString()))
                index = i;
        combo->setCurrentIndex(index);
        // An editable combo with no matching item shows the raw value as text.
        if (combo->isEditable() && index < 0)
            combo->setEditText(v.toString());
        break;
    }
    }
    loading_ = wasLoading;
}

void FieldBinder::updateReadOnly()
{
    // Editors can be changed while editing or when typing would start automatic editing on a
    // current row.
    const bool writable = dataset_->isEditing() || (dataset_->autoEdit && dataset_->currentIndex() >= 0);
    for (Binding& b : bindings_) {
        if (!b.editor)
            continue;
        // Text editors become read-only, so their text can still be selected; other editors are
        // disabled.
        if (auto* line = qobject_cast<QLineEdit*>(b.editor.data()))
            line->setReadOnly(!writable);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.editor.data()))
            memo->setReadOnly(!writable);
        else
            b.editor->setEnabled(writable);
    }
}

void FieldBinder::reload()
{
    for (Binding& b : bindings_)
        if (!b.dirty)
            show(b);
    updateReadOnly();
}
