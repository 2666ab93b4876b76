#pragma once
// Prepared statements kept for the next use of the same text. Preparing is most of the cost
// of a short statement, and the program runs the same few hundred statements again and again.
#include "FirebirdStatement.h"

#include <unordered_map>
#include <deque>
#include <memory>
#include <vector>

class FirebirdStatementCache {
public:
    explicit FirebirdStatementCache(std::size_t capacity = 256) : capacity_(capacity) {}
    // A statement prepared earlier for `sql` and not in use, or nothing.
    std::unique_ptr<FirebirdStatement> take(const QString& sql);
    // Keeps a statement that is no longer in use; the longest unused go beyond the capacity.
    void keep(std::unique_ptr<FirebirdStatement> statement);
    // Drops them all: before a change of the metadata, which the engine refuses while a
    // prepared statement uses the object, and when the connection closes.
    void clear();
    std::size_t size() const { return order_.size(); }

private:
    void forget(FirebirdStatement* statement);

    std::size_t capacity_;
    std::unordered_map<QString, std::vector<std::unique_ptr<FirebirdStatement>>> free_;
    std::deque<FirebirdStatement*> order_;  // least recently kept first
};
