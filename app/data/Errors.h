#pragma once
// Exceptions of the program's own logic. They never cross a shared-library boundary.
#include <QString>
#include <stdexcept>

// A failure with a text meant for the operator.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A failure caused by the value of one field (a required field left empty, a value that
// does not fit the column): windows put the cursor on that field.
class FieldError : public AppError {
public:
    FieldError(const QString& field, const QString& message) : AppError(message), field_(field) {}
    // The column name, upper-case.
    const QString& field() const { return field_; }

private:
    QString field_;
};

// A silent cancel: the operation stops and nothing is shown.
class EAbort : public AppError {
public:
    EAbort() : AppError(QString()) {}
};

// "No se encontraron datos!"
class ENoDataFound : public AppError {
public:
    ENoDataFound() : AppError("No se encontraron datos!") {}
};

// A statement failed; the message is already worded for the operator, the detail
// keeps the server's own text for logs.
class DbError : public AppError {
public:
    enum class Kind { Other, UniqueViolation, ForeignKeyViolation, LockConflict, Connection };
    DbError(Kind kind, const QString& message, const QString& detail, const QString& constraint = {})
        : AppError(message), kind_(kind), detail_(detail), constraint_(constraint)
    {
    }
    Kind kind() const { return kind_; }
    const QString& detail() const { return detail_; }
    // The constraint named by a key violation, upper-cased; empty otherwise.
    const QString& constraint() const { return constraint_; }

private:
    Kind kind_;
    QString detail_;
    QString constraint_;
};
