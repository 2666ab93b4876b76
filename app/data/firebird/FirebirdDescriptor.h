#pragma once
// A statement's input or output columns (the client library's XSQLDA) with buffers of
// their own, and the conversions between those buffers and Qt values.
#include <QSqlField>
#include <QVariant>
#include <ibase.h>
#include <memory>
#include <vector>

class FirebirdStatus;

class FirebirdDescriptor {
public:
    explicit FirebirdDescriptor(int columns = 0) { resize(columns); }
    XSQLDA* get() { return area_.get() ? reinterpret_cast<XSQLDA*>(area_.get()) : nullptr; }
    const XSQLDA* get() const { return const_cast<FirebirdDescriptor*>(this)->get(); }
    int size() const { return get() ? get()->sqld : 0; }
    // Room for `columns` entries; what the library described is kept for later calls.
    void resize(int columns);

    // Output: buffers for the types the library described.
    void allocateOutput();
    bool isNull(int i) const;
    // A value of the type Qt's own Firebird driver gave (a scaled number is a double).
    QVariant value(int i, isc_db_handle* db, isc_tr_handle* transaction, FirebirdStatus& status) const;
    QSqlField field(int i) const;

    // Input: remembers the described types, then sets each entry from a bound value.
    void rememberDescribedInput();
    // False with `error` set when a value cannot be passed (a BLOB that cannot be written).
    bool bind(const QVariantList& values, isc_db_handle* db, isc_tr_handle* transaction,
              FirebirdStatus& status, QString& error);

private:
    struct Described {
        short type;
        short subType;
        short length;
        short scale;
    };
    void bindOne(int i, const QVariant& value, isc_db_handle* db, isc_tr_handle* transaction,
                 FirebirdStatus& status, QString& error);
    char* buffer(int i, int bytes);

    std::unique_ptr<char[]> area_;
    std::vector<Described> described_;
    std::vector<std::vector<char>> buffers_;
    std::vector<short> indicators_;
};
