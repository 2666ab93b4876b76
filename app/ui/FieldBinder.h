#pragma once
// Ties form editors to the fields of a dataset: editors show the current row, typing
// starts an edit when the dataset allows it, and typed values go through the dataset's
// checks. Editors of a table that needs an explicit "Editar" stay read-only while browsing.
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>

class Dataset;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

using Choices = QVector<QPair<QVariant, QString>>;

class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return dataset_; }
    // `format` shows numbers with fixed decimals ("0.00"), see formatDisplayValue.
    void bindText(QLineEdit* editor, const QString& field, const QString& format = {});
    void bindMemo(QPlainTextEdit* editor, const QString& field);
    // Checked 1, unchecked 0; a tri-state box shows 2 (or no value) as undetermined.
    void bindCheck(QCheckBox* box, const QString& field);
    // A list of key -> text; an editable combo stores the typed text itself.
    void bindChoice(QComboBox* combo, const QString& field, const Choices& choices = {});
    void setChoices(QComboBox* combo, const Choices& choices);
    // An editor whose text is written to `field` but never shown from it (a new password).
    void bindWriteOnly(QLineEdit* editor, const QString& field);

    // Stores every typed value that is still pending; false (after showing why) when one
    // is refused: the row stays in edit with what was typed.
    bool commit();
    // Drops what is being typed into an editor, which shows the stored value again; false
    // when nothing was being typed there.
    bool revert(QWidget* editor);
    bool owns(const QWidget* w) const;
    // The editor of a field, and the first editor the operator can type into (null when none).
    QWidget* editorOf(const QString& field) const;
    QWidget* firstEditor() const;

public slots:
    void reload();

private:
    struct Binding {
        QPointer<QWidget> editor;
        QString field;
        enum class Kind { Text, Memo, Check, Choice, WriteOnly } kind;
        bool dirty = false;
        QString format;
        // The typed value was just refused and not changed since: leaving the editor does
        // not offer it again (the window that moved the focus has already said why).
        bool refused = false;
    };
    bool startEditing();
    bool store(Binding& b);
    QVariant editorValue(const Binding& b) const;
    void show(Binding& b);
    void markDirty(QWidget* editor);
    // A click or a choice is stored at once.
    void storeNow(QWidget* editor);
    void updateReadOnly();
    Binding* find(QWidget* editor);

    Dataset* dataset_;
    QVector<Binding> bindings_;
    bool loading_ = false;
    // A refused value is being reported: the focus going back to its editor takes the
    // focus from another one, and that must not store (and refuse) it a second time.
    bool reporting_ = false;
};
