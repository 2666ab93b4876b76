/*
 * free_ holds the idle statements by their text, several for a text that was in use more than once
 * at a time. order_ holds the same statements from least to most recently kept. take hands out the
 * newest idle statement for a text, and keep adds one at the back, destroying the oldest beyond
 * the capacity.
 */
#include "FirebirdStatementCache.h"

#include <algorithm>

std::unique_ptr<FirebirdStatement> FirebirdStatementCache::take(const QString& sql)
{
    const auto found = free_.find(sql);
    if (found == free_.end() || found->second.empty())
        return nullptr;
    std::unique_ptr<FirebirdStatement> statement = std::move(found->second.back());
    found->second.pop_back();
    if (found->second.empty())
        free_.erase(found);
    // order_ must lose the pointer too, or it would later name a statement the cache no longer
    // owns.
    order_.erase(std::find(order_.begin(), order_.end(), statement.get()));
    return statement;
}

void FirebirdStatementCache::keep(std::unique_ptr<FirebirdStatement> statement)
{
    order_.push_back(statement.get());
    free_[statement->sql()].push_back(std::move(statement));
    while (order_.size() > capacity_) {
        FirebirdStatement* oldest = order_.front();
        order_.pop_front();
        forget(oldest);
    }
}

void FirebirdStatementCache::forget(FirebirdStatement* statement)
{
    const auto found = free_.find(statement->sql());
    auto& list = found->second;
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == statement; }));
    if (list.empty())
        free_.erase(found);
}

void FirebirdStatementCache::clear()
{
    free_.clear();
    order_.clear();
}
