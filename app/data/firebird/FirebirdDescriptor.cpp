/*
 * Converts between Firebird XSQLDA descriptors and Qt values. resize() allocates the descriptor
 * area for the server to describe into. For results, allocateOutput() then gives each column a
 * buffer and a null indicator, so isNull(), value() and field() can read fetched rows. For
 * parameters, rememberDescribedInput() records the described types, and bind() rewrites each input
 * slot to fit the QVariant it is given. Buffers are kept per slot and enlarged when a value needs
 * more room.
 */
#include "FirebirdDescriptor.h"

#include "FirebirdStatus.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {
const QDate kDayZero(1858, 11, 17);
constexpr short kUtf8 = 4;
constexpr short kOctets = 1;
constexpr int kLongestText = 32765;

template <typename T>
T read(const char* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The low bit of sqltype flags a nullable column; masking it off gives the plain type either way.
short baseType(const XSQLVAR& v) { return v.sqltype & ~1; }

bool isText(short type) { return type == SQL_TEXT || type == SQL_VARYING; }

// Integers with a negative sqlscale hold NUMERIC values with decimals, so they map to double.
// Unknown types give an invalid QMetaType.
QMetaType metaTypeOf(const XSQLVAR& v)
{
    switch (baseType(v)) {
    case SQL_TEXT:
    case SQL_VARYING: return QMetaType::fromType<QString>();
    case SQL_SHORT:
    case SQL_LONG: return v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_INT64: return v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QMetaType::fromType<double>();
    case SQL_TYPE_DATE: return QMetaType::fromType<QDate>();
    case SQL_TYPE_TIME: return QMetaType::fromType<QTime>();
    case SQL_TIMESTAMP: return QMetaType::fromType<QDateTime>();
    case SQL_BLOB: return QMetaType::fromType<QByteArray>();
    case SQL_BOOLEAN: return QMetaType::fromType<bool>();
    default: return QMetaType();
    }
}

// Dividing by the power of ten, rather than multiplying by its inverse, gives the double
// nearest the exact decimal (1.2345, not 1.2345000000000002).
QVariant integerValue(qint64 number, short scale, QMetaType unscaled)
{
    if (scale >= 0)
        return unscaled == QMetaType::fromType<int>() ? QVariant(int(number)) : QVariant(qlonglong(number));
    // With scale -3, the stored 12345 is divided by 1000 to give 12.345.
    long double divisor = 1;
    for (int i = 0; i < -scale; ++i)
        divisor *= 10;
    return QVariant(double(static_cast<long double>(number) / divisor));
}

// ISC_TIME counts tenths of a millisecond, so 36000000 fractions become 3600000 ms, which is
// 01:00.
QTime timeOf(ISC_TIME fractions) { return QTime::fromMSecsSinceStartOfDay(int(fractions / 10)); }

QByteArray readBlob(ISC_QUAD* id, isc_db_handle* db, isc_tr_handle* transaction, FirebirdStatus& status)
{
    isc_blob_handle handle = 0;
    if (isc_open_blob2(status.vector(), db, transaction, &handle, id, 0, nullptr))
        return {};
    QByteArray bytes;
    char segment[16384];
    for (;;) {
        unsigned short read = 0;
        const ISC_STATUS result = isc_get_segment(status.vector(), &handle, &read, sizeof segment, segment);
        if (result != 0 && result != isc_segment)
            break;
        bytes.append(segment, read);
    }
    // Closing reports into its own vector, so it cannot overwrite the status left by the reads.
    ISC_STATUS_ARRAY closing;
    isc_close_blob(closing, &handle);
    return bytes;
}
}

void FirebirdDescriptor::resize(int columns)
{
    // At least one entry is allocated, so a statement without columns still gets a usable
    // descriptor.
    const int entries = columns > 0 ? columns : 1;
    area_ = std::make_unique<char[]>(XSQLDA_LENGTH(entries));
    XSQLDA* da = get();
    da->version = SQLDA_VERSION1;
    da->sqln = short(entries);
    // sqln is the capacity; sqld is the count the server fills in when describing, and it starts
    // at zero.
    da->sqld = 0;
}

char* FirebirdDescriptor::buffer(int i, int bytes)
{
    // Grows a slot's buffer, to at least 16 bytes, only when it is too small, so a slot reused for
    // a shorter value keeps its storage.
    std::vector<char>& b = buffers_[i];
    if (int(b.size()) < bytes)
        b.resize(std::max(bytes, 16));
    return b.data();
}

void FirebirdDescriptor::allocateOutput()
{
    XSQLDA* da = get();
    buffers_.assign(da->sqld, {});
    indicators_.assign(da->sqld, 0);
    for (int i = 0; i < da->sqld; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        // VARYING data carries a 2-byte length before the text, so its buffer needs sqllen + 2
        // bytes.
        v.sqldata = buffer(i, v.sqllen + (baseType(v) == SQL_VARYING ? 2 : 0));
        v.sqlind = &indicators_[i];
    }
}

bool FirebirdDescriptor::isNull(int i) const
{
    const XSQLVAR& v = get()->sqlvar[i];
    // Only nullable columns consult their indicator; -1 there marks a null.
    return (v.sqltype & 1) && *v.sqlind == -1;
}

QVariant FirebirdDescriptor::value(int i, isc_db_handle* db, isc_tr_handle* transaction, FirebirdStatus& status) const
{
    const XSQLVAR& v = get()->sqlvar[i];
    if (isNull(i))
        return QVariant(metaTypeOf(v));
    const char* data = v.sqldata;
    switch (baseType(v)) {
    // The first two bytes hold the byte length; the text is decoded as UTF-8 whatever the column's
    // character set.
    case SQL_VARYING: return QString::fromUtf8(data + 2, read<short>(data));
    // Fixed-length text is decoded at its full sqllen, so any padding the server wrote stays in
    // the string.
    case SQL_TEXT: return QString::fromUtf8(data, v.sqllen);
    case SQL_SHORT: return integerValue(read<short>(data), v.sqlscale, QMetaType::fromType<int>());
    case SQL_LONG: return integerValue(read<ISC_LONG>(data), v.sqlscale, QMetaType::fromType<int>());
    case SQL_INT64: return integerValue(read<ISC_INT64>(data), v.sqlscale, QMetaType::fromType<qlonglong>());
    case SQL_FLOAT: return double(read<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return read<double>(data);
    // Dates count days from kDayZero: a value of 1 is the day after it.
    case SQL_TYPE_DATE: return kDayZero.addDays(read<ISC_DATE>(data));
    case SQL_TYPE_TIME: return timeOf(read<ISC_TIME>(data));
    case SQL_TIMESTAMP: {
        const auto ts = read<ISC_TIMESTAMP>(data);
        return QDateTime(kDayZero.addDays(ts.timestamp_date), timeOf(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return *reinterpret_cast<const unsigned char*>(data) != 0;
    case SQL_BLOB: {
        auto id = read<ISC_QUAD>(data);
        // A BLOB column holds only an id; its contents are read now, through the given connection
        // and transaction.
        return readBlob(&id, db, transaction, status);
    }
    default: return {};
    }
}

QSqlField FirebirdDescriptor::field(int i) const
{
    const XSQLVAR& v = get()->sqlvar[i];
    // simplified() trims the alias and collapses runs of whitespace.
    QSqlField f(QString::fromUtf8(v.aliasname, v.aliasname_length).simplified(), metaTypeOf(v));
    f.setLength(v.sqllen);
    const short type = baseType(v);
    // Precision is the number of decimal places, so a column with sqlscale -2 reports 2.
    if (type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64)
        f.setPrecision(-v.sqlscale);
    f.setRequiredStatus((v.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
    return f;
}

// Keeps the described parameter types before bindOne overwrites sqltype, sqllen and sqlscale. A
// later null is sent with these saved values.
void FirebirdDescriptor::rememberDescribedInput()
{
    XSQLDA* da = get();
    described_.clear();
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR& v = da->sqlvar[i];
        described_.push_back({baseType(v), v.sqlsubtype, v.sqllen, v.sqlscale});
    }
    buffers_.assign(da->sqld, {});
    indicators_.assign(da->sqld, 0);
}

bool FirebirdDescriptor::bind(const QVariantList& values, isc_db_handle* db, isc_tr_handle* transaction,
                              FirebirdStatus& status, QString& error)
{
    // A count mismatch fails before any slot is touched.
    if (values.size() != size()) {
        error = QString("The statement takes %1 values and %2 were given").arg(size()).arg(values.size());
        return false;
    }
    // Binding stops at the first slot that reports an error.
    for (int i = 0; i < size() && error.isEmpty(); ++i)
        bindOne(i, values[i], db, transaction, status, error);
    return error.isEmpty();
}

void FirebirdDescriptor::bindOne(int i, const QVariant& value, isc_db_handle* db, isc_tr_handle* transaction,
                                 FirebirdStatus& status, QString& error)
{
    XSQLVAR& v = get()->sqlvar[i];
    const Described& d = described_[i];
    // Resetting the indicator and its pointer undoes a null left by an earlier bind of the same
    // slot.
    indicators_[i] = 0;
    v.sqlind = &indicators_[i];
    // Rewrites the slot to describe the value as it is actually sent, always marked nullable, and
    // returns a buffer large enough for it.
    auto pass = [&](short type, short subType, int length, short scale) {
        v.sqltype = short(type | 1);
        v.sqlsubtype = subType;
        v.sqllen = short(length);
        v.sqlscale = scale;
        v.sqldata = buffer(i, length + (type == SQL_VARYING ? 2 : 0));
        return v.sqldata;
    };
    // Texts over kLongestText bytes are refused, because the length must fit the 2-byte prefix.
    auto passText = [&](const QByteArray& bytes, short subType) {
        if (bytes.size() > kLongestText) {
            error = QString("A text of %1 bytes is longer than a statement takes").arg(bytes.size());
            return;
        }
        char* data = pass(SQL_VARYING, subType, int(bytes.size()), 0);
        const short length = short(bytes.size());
        std::memcpy(data, &length, sizeof length);
        std::memcpy(data + 2, bytes.constData(), bytes.size());
    };
    // Creates a blob in the transaction, writes it in segments of at most kLongestText bytes, and
    // then binds its id; 70000 bytes go as 32765, 32765 and 4470. After a failed write, the close
    // reports into a scratch vector so the first error is kept.
    auto passBlob = [&](const QByteArray& bytes) {
        ISC_QUAD id{};
        isc_blob_handle handle = 0;
        if (isc_create_blob2(status.vector(), db, transaction, &handle, &id, 0, nullptr) == 0) {
            for (qsizetype at = 0; at < bytes.size() && !status.failed(); at += kLongestText)
                isc_put_segment(status.vector(), &handle, (unsigned short)std::min<qsizetype>(kLongestText, bytes.size() - at),
                                bytes.constData() + at);
            ISC_STATUS_ARRAY closing;
            isc_close_blob(status.failed() ? closing : status.vector(), &handle);
        }
        if (status.failed()) {
            error = status.error("Could not write a BLOB", QSqlError::StatementError).databaseText();
            return;
        }
        std::memcpy(pass(SQL_BLOB, d.subType, sizeof id, 0), &id, sizeof id);
    };
    auto passInteger = [&](qint64 n) { std::memcpy(pass(SQL_INT64, 0, sizeof n, 0), &n, sizeof n); };

    // A null is sent with the described type and the -1 indicator, so the buffer contents do not
    // matter.
    if (value.isNull()) {
        pass(d.type, d.subType, d.length, d.scale);
        indicators_[i] = -1;
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // A bool goes as BOOLEAN only when the parameter is one; otherwise it is sent as the
        // integer 1 or 0.
        if (d.type == SQL_BOOLEAN)
            *reinterpret_cast<unsigned char*>(pass(SQL_BOOLEAN, 0, 1, 0)) = value.toBool() ? 1 : 0;
        else
            passInteger(value.toBool() ? 1 : 0);
        return;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Every signed or small integer is sent as a 64-bit integer.
        passInteger(value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned values above the qint64 maximum cannot fit INT64, so they are sent as decimal
        // text.
        if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
            passInteger(qint64(value.toULongLong()));
        else
            passText(value.toString().toUtf8(), kUtf8);
        return;
    case QMetaType::Float:
    case QMetaType::Double: {
        const double x = value.toDouble();
        // A float is widened to double.
        std::memcpy(pass(SQL_DOUBLE, 0, sizeof x, 0), &x, sizeof x);
        return;
    }
    case QMetaType::QDate: {
        const ISC_DATE days = ISC_DATE(kDayZero.daysTo(value.toDate()));
        std::memcpy(pass(SQL_TYPE_DATE, 0, sizeof days, 0), &days, sizeof days);
        return;
    }
    case QMetaType::QTime: {
        // Milliseconds times 10 give ISC_TIME fractions: 13:30 is 48600000 ms, stored as
        // 486000000.
        const ISC_TIME t = ISC_TIME(value.toTime().msecsSinceStartOfDay()) * 10;
        std::memcpy(pass(SQL_TYPE_TIME, 0, sizeof t, 0), &t, sizeof t);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = ISC_DATE(kDayZero.daysTo(at.date()));
        ts.timestamp_time = ISC_TIME(at.time().msecsSinceStartOfDay()) * 10;
        std::memcpy(pass(SQL_TIMESTAMP, 0, sizeof ts, 0), &ts, sizeof ts);
        return;
    }
    case QMetaType::QByteArray:
        // Bytes go into a blob for a BLOB parameter. Otherwise they are sent as text, keeping a
        // text parameter's character set and marking anything else as octets.
        if (d.type == SQL_BLOB)
            passBlob(value.toByteArray());
        else
            passText(value.toByteArray(), isText(d.type) ? d.subType : kOctets);
        return;
    default:
        // Any other type is sent in its string form, as UTF-8 text or as a blob.
        if (d.type == SQL_BLOB)
            passBlob(value.toString().toUtf8());
        else
            passText(value.toString().toUtf8(), isText(d.type) ? d.subType : kUtf8);
        return;
    }
}
