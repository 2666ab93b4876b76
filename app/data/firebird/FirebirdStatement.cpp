/*
 * Prepares a statement on the attachment, describes its columns, learns its type, and runs and
 * fetches it. prepare must succeed before anything else: it allocates the handle, prepares the
 * text, fills the output and input descriptors and asks the engine for the statement type. That
 * type then decides how execute and fetch behave. A procedure call gets its row in execute, and
 * fetch hands that row out once. Other row-returning statements open a cursor that fetch reads and
 * closeCursor closes. drop frees the handle on failure and on destruction.
 */
#include "FirebirdStatement.h"

namespace {
// Descriptors start with room for this many columns; a statement with more is described again at
// its real size.
constexpr int kFirstGuessOfColumns = 24;

// Reads a little-endian number of `length` bytes from an info answer.
int infoNumber(const char* at, int length) { return isc_vax_integer(at, short(length)); }
}

// The engine sets sqld to the number of columns even when sqln, the room allocated, is smaller;
// the descriptor is then grown to sqld and the describe repeated. Example: 30 columns with room
// for 24 gives sqld 30 and a second describe with room for 30.
bool FirebirdStatement::describe(FirebirdDescriptor& descriptor, bool input, FirebirdStatus& status)
{
    auto run = [&] {
        return input ? isc_dsql_describe_bind(status.vector(), &handle_, SQLDA_VERSION1, descriptor.get())
                     : isc_dsql_describe(status.vector(), &handle_, SQLDA_VERSION1, descriptor.get());
    };
    if (run())
        return false;
    if (descriptor.get()->sqld > descriptor.get()->sqln) {
        descriptor.resize(descriptor.get()->sqld);
        if (run())
            return false;
    }
    return true;
}

// The text goes as UTF-8 in dialect 3. A failure after the handle is allocated drops it, so
// isValid reports false.
bool FirebirdStatement::prepare(isc_tr_handle* transaction, FirebirdStatus& status)
{
    if (isc_dsql_allocate_statement(status.vector(), &db_, &handle_))
        return false;
    const QByteArray text = sql_.toUtf8();
    output_.resize(kFirstGuessOfColumns);
    input_.resize(kFirstGuessOfColumns);
    if (isc_dsql_prepare(status.vector(), transaction, &handle_, 0, text.constData(), SQL_DIALECT_V6, nullptr) ||
        !describe(output_, false, status) || !describe(input_, true, status)) {
        drop();
        return false;
    }
    output_.allocateOutput();
    input_.rememberDescribedInput();

    // The answer holds the item byte, a two-byte length at offset 1 and the value from offset 3.
    const char request[] = {isc_info_sql_stmt_type};
    char answer[16] = {};
    if (isc_dsql_sql_info(status.vector(), &handle_, sizeof request, request, sizeof answer, answer)) {
        drop();
        return false;
    }
    // Example: an answer of the item, then 4 and 0, then four bytes gives a length of 4 and the
    // type read from the four bytes at offset 3.
    type_ = infoNumber(answer + 3, infoNumber(answer + 1, 2));
    return true;
}

// A procedure call counts as returning rows even with no output columns; execute then leaves no
// row waiting.
bool FirebirdStatement::returnsRows() const
{
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd ||
           type_ == isc_info_sql_stmt_exec_procedure;
}

// Both the engine's type and the text must say SELECT; a select-type statement whose text starts
// otherwise, such as one starting with WITH, runs in a read-write transaction.
bool FirebirdStatement::onlyReads() const
{
    return type_ == isc_info_sql_stmt_select && sql_.trimmed().startsWith("SELECT", Qt::CaseInsensitive);
}

// Any cursor left from an earlier run is closed first. Values are bound before execution. A
// procedure call uses execute2 to get its output row in the same call, passing no output area when
// it has no columns. Other statements open a cursor only when they have output columns.
bool FirebirdStatement::execute(isc_tr_handle* transaction, const QVariantList& values, FirebirdStatus& status,
                                QString& error)
{
    closeCursor();
    if (!input_.bind(values, &db_, transaction, status, error))
        return false;
    XSQLDA* in = input_.size() > 0 ? input_.get() : nullptr;
    if (type_ == isc_info_sql_stmt_exec_procedure) {
        XSQLDA* out = output_.size() > 0 ? output_.get() : nullptr;
        if (isc_dsql_execute2(status.vector(), transaction, &handle_, SQLDA_VERSION1, in, out))
            return false;
        rowWaiting_ = out != nullptr;
        return true;
    }
    if (isc_dsql_execute(status.vector(), transaction, &handle_, SQLDA_VERSION1, in))
        return false;
    cursorOpen_ = output_.size() > 0;
    return true;
}

// A procedure's row is handed out once; after that fetch reports the end.
bool FirebirdStatement::fetch(FirebirdStatus& status)
{
    if (type_ == isc_info_sql_stmt_exec_procedure) {
        const bool row = rowWaiting_;
        rowWaiting_ = false;
        return row;
    }
    if (!cursorOpen_)
        return false;
    return isc_dsql_fetch(status.vector(), &handle_, SQLDA_VERSION1, output_.get()) == 0;
}

// rowWaiting_ is cleared even without a cursor, so a procedure row not yet read is dropped.
// DSQL_close keeps the prepared statement for reuse, where DSQL_drop would free it.
void FirebirdStatement::closeCursor()
{
    rowWaiting_ = false;
    if (!cursorOpen_)
        return;
    cursorOpen_ = false;
    // The end of the transaction it ran in may have closed it already.
    ISC_STATUS_ARRAY ignored;
    isc_dsql_free_statement(ignored, &handle_, DSQL_close);
}

// countOf picks the count to return: rows read for a SELECT, or rows of that kind for UPDATE,
// DELETE and INSERT. A procedure call leaves it 0 and gets the sum of inserted, updated and
// deleted rows. Any other type returns -1 without asking.
int FirebirdStatement::rowsAffected()
{
    char countOf = 0;
    switch (type_) {
    case isc_info_sql_stmt_select: countOf = isc_info_req_select_count; break;
    case isc_info_sql_stmt_update: countOf = isc_info_req_update_count; break;
    case isc_info_sql_stmt_delete: countOf = isc_info_req_delete_count; break;
    case isc_info_sql_stmt_insert: countOf = isc_info_req_insert_count; break;
    case isc_info_sql_stmt_exec_procedure: break;
    default: return -1;
    }
    const char request[] = {isc_info_sql_records};
    char answer[64] = {};
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, &handle_, sizeof request, request, sizeof answer, answer))
        return -1;
    int result = -1;
    // After the records item and its two-byte length come clusters of an item byte, a two-byte
    // length and a value, until isc_info_end. Example: a procedure with 2 inserts and 3 updates
    // gives 2, then 5; when none of these counts appear, the result stays -1.
    for (const char* at = answer + 3; *at != isc_info_end && at < answer + sizeof answer - 3;) {
        const char item = *at++;
        const int length = infoNumber(at, 2);
        at += 2;
        const int value = infoNumber(at, length);
        at += length;
        const bool changed = item == isc_info_req_insert_count || item == isc_info_req_update_count ||
                             item == isc_info_req_delete_count;
        if (countOf == 0 && changed)
            result = std::max(result, 0) + value;
        else if (item == countOf)
            return value;
    }
    return result;
}

// The flags are cleared first so a dropped statement never reports a cursor or a row. Resetting
// handle_ lets drop run again harmlessly, as the destructor does.
void FirebirdStatement::drop()
{
    cursorOpen_ = false;
    rowWaiting_ = false;
    if (!handle_)
        return;
    ISC_STATUS_ARRAY ignored;
    isc_dsql_free_statement(ignored, &handle_, DSQL_drop);
    handle_ = 0;
}
