/*
 * Rebuilds, on every change of table, grouping, filter or sort, the whole group tree as a flat
 * vector of nodes: the filtered rows are stably sorted, then split recursively into buckets by
 * each group column in turn. Node 0 is the root; a model index carries in its internal id the node
 * whose child it is, so index() and parent() walk the vector by position. Text cells are indices
 * into the table's distinct texts, and rank() maps them to collation order, cached per column
 * until a new table arrives. entries() flattens the same tree for exports.
 */
#include "GroupedReportModel.h"

#include <QCollator>
#include <QFont>
#include <algorithm>
#include <map>
#include <numeric>

GroupedReportModel::GroupedReportModel(const ReportColumns& columns, QObject* parent)
    : QAbstractItemModel(parent), table_(std::make_shared<ReportTable>(columns))
{
    // Built at once so nodes_ always has a root; an empty table gives a root with no children.
    rebuild();
}

void GroupedReportModel::setTable(std::shared_ptr<const ReportTable> table)
{
    table_ = std::move(table);
    // The cached ranks index the old table's distinct texts and would mislead on the new one; the
    // other setters keep the table, so they keep the cache.
    ranks_.clear();
    rebuild();
}

void GroupedReportModel::setGroupColumns(const QVector<int>& columns)
{
    groupColumns_ = columns;
    rebuild();
}

void GroupedReportModel::setFilter(int column, const QString& text)
{
    // An empty text drops the column's filter instead of matching every row.
    if (text.isEmpty())
        filters_.remove(column);
    else
        filters_.insert(column, text);
    rebuild();
}

void GroupedReportModel::sort(int column, Qt::SortOrder order)
{
    sortColumn_ = column;
    sortOrder_ = order;
    rebuild();
}

void GroupedReportModel::rebuild()
{
    // The whole tree is replaced, so views must drop every index they hold.
    beginResetModel();
    // One root node at level -1; group() appends every other node after it.
    nodes_.assign(1, Node());
    visible_ = filteredRows();
    sortRows(visible_);
    group(0, visible_);
    endResetModel();
}

std::vector<int> GroupedReportModel::filteredRows() const
{
    // Text columns are filtered once per distinct text, not once per row.
    QHash<int, std::vector<bool>> textMatches;
    for (auto it = filters_.cbegin(); it != filters_.cend(); ++it) {
        // Other columns are matched below on their displayed text, row by row.
        if (table_->column(it.key()).type != ReportColumnType::Text)
            continue;
        const QVector<QString>& values = table_->textValues(it.key());
        std::vector<bool>& matches = textMatches[it.key()];
        // One flag per distinct text, looked up below by the cell's index.
        matches.reserve(values.size());
        for (const QString& v : values)
            matches.push_back(v.contains(it.value(), Qt::CaseInsensitive));
    }
    std::vector<int> rows;
    rows.reserve(table_->rowCount());
    for (int r = 0; r < table_->rowCount(); ++r) {
        bool keep = true;
        // Stops at the first filter the row fails.
        for (auto it = filters_.cbegin(); keep && it != filters_.cend(); ++it) {
            // Text columns: a null cell fails, since it has no text to contain the filter; other
            // columns format the cell and search that string.
            if (auto m = textMatches.constFind(it.key()); m != textMatches.cend())
                keep = !table_->isNull(r, it.key()) && (*m)[table_->cell(r, it.key())];
            else
                keep = table_->display(r, it.key()).contains(it.value(), Qt::CaseInsensitive);
        }
        if (keep)
            rows.push_back(r);
    }
    return rows;
}

std::vector<qint64> GroupedReportModel::ranks(int column) const
{
    const QVector<QString>& values = table_->textValues(column);
    // Sorts the indices of the distinct texts, not the texts, so the result can map each index to
    // its place.
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode puts "Item 9" before "Item 10"; stable_sort keeps texts the collator calls
    // equal, such as ones differing only in case, in table order.
    collator.setNumericMode(true);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(values[a], values[b]) < 0; });
    std::vector<qint64> rank(values.size());
    // Inverts the order: values {"b","a","c"} give order {1,0,2} and rank {1,0,2}.
    for (size_t i = 0; i < order.size(); ++i)
        rank[order[i]] = static_cast<qint64>(i);
    return rank;
}

qint64 GroupedReportModel::rank(int column, qint64 cell) const
{
    // Null cells, and cells of date and number columns, compare by their stored integer.
    if (cell == ReportTable::kNull || table_->column(column).type != ReportColumnType::Text)
        return cell;
    auto found = ranks_.find(column);
    if (found == ranks_.end())
        found = ranks_.insert(column, ranks(column));
    return (*found)[cell];
}

void GroupedReportModel::sortRows(std::vector<int>& rows) const
{
    // With no valid sort column, here -1 before any sort, rows stay in table order.
    if (sortColumn_ < 0 || sortColumn_ >= table_->columnCount())
        return;
    const int c = sortColumn_;
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const qint64 ra = rank(c, table_->cell(a, c));
        const qint64 rb = rank(c, table_->cell(b, c));
        // Swapping operands instead of negating keeps rows with equal keys in table order in both
        // directions.
        return descending ? rb < ra : ra < rb;
    });
}

void GroupedReportModel::group(int node, const std::vector<int>& rows)
{
    // The count of all data rows under the node, shown in its heading.
    nodes_[node].count = static_cast<int>(rows.size());
    if (!holdsGroups(node)) {
        nodes_[node].rows = rows;
        return;
    }
    const int level = nodes_[node].level + 1;
    // The root is level -1, so its children group by groupColumns_[0], their children by
    // groupColumns_[1], and so on.
    const int column = groupColumns_[level];
    // Within a bucket, rows keep the order sortRows gave them.
    std::map<qint64, std::vector<int>> buckets;  // ordered by the column's rank
    for (int r : rows)
        buckets[rank(column, table_->cell(r, column))].push_back(r);
    // Groups run descending only when the sort column is this group column; otherwise they stay
    // ascending.
    const bool descending = sortColumn_ == column && sortOrder_ == Qt::DescendingOrder;
    auto place = [&](const std::vector<int>& bucket) {
        // push_back and the recursion below can reallocate nodes_, so the parent is reached by
        // index each time and never through a held reference.
        const int child = static_cast<int>(nodes_.size());
        Node n;
        n.parent = node;
        n.rowInParent = static_cast<int>(nodes_[node].groups.size());
        n.level = level;
        n.column = column;
        // Ranks are distinct per cell value, so every row in a bucket shares this cell.
        n.key = table_->cell(bucket.front(), column);
        nodes_.push_back(n);
        nodes_[node].groups.push_back(child);
        group(child, bucket);
    };
    if (descending)
        for (auto it = buckets.rbegin(); it != buckets.rend(); ++it)
            place(it->second);
    else
        for (const auto& [rank, bucket] : buckets)
            place(bucket);
}

int GroupedReportModel::childCount(int node) const
{
    // A node at the last group level has its data rows as children.
    return static_cast<int>(holdsGroups(node) ? nodes_[node].groups.size() : nodes_[node].rows.size());
}

bool GroupedReportModel::isGroup(const QModelIndex& index) const
{
    return index.isValid() && holdsGroups(static_cast<int>(index.internalId()));
}

int GroupedReportModel::tableRow(const QModelIndex& index) const
{
    if (!index.isValid() || isGroup(index))
        return -1;
    // The internal id names the leaf node; the index's row picks one of its rows.
    return nodes_[index.internalId()].rows[index.row()];
}

QString GroupedReportModel::groupText(int node) const
{
    const Node& n = nodes_[node];
    const ReportColumn& c = table_->column(n.column);
    QString value;
    if (n.key != ReportTable::kNull) {
        const int sample = [&] {
            // Descends through first children to a node holding rows; every bucket has at least
            // one row, so the walk always ends.
            for (const Node* leaf = &n;; leaf = &nodes_[leaf->groups.front()])
                if (!leaf->rows.empty())
                    return leaf->rows.front();
        }();
        value = table_->display(sample, n.column);
    }
    // "Transaccion", "Factura" and 3 rows give "Transaccion : Factura (3)"; a null key leaves the
    // value empty.
    return QString("%1 : %2 (%3)").arg(c.caption, value, QString::number(n.count));
}

void GroupedReportModel::appendEntries(int node, std::vector<Entry>& out) const
{
    if (holdsGroups(node)) {
        for (int child : nodes_[node].groups) {
            // Each heading precedes its subtree; data rows carry their leaf node and table row.
            out.push_back({nodes_[child].level, child, -1});
            appendEntries(child, out);
        }
        return;
    }
    for (int r : nodes_[node].rows)
        out.push_back({-1, node, r});
}

std::vector<GroupedReportModel::Entry> GroupedReportModel::entries() const
{
    std::vector<Entry> out;
    // An upper bound: one entry per visible row plus one per node.
    out.reserve(visible_.size() + nodes_.size());
    appendEntries(0, out);
    return out;
}

QModelIndex GroupedReportModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnCount() || row < 0)
        return {};
    // Only the first column of a group row has children.
    if (parent.isValid() && (parent.column() != 0 || !isGroup(parent)))
        return {};
    // The node a group row stands for; the root when the parent is invalid.
    const int node = parent.isValid() ? nodes_[parent.internalId()].groups[parent.row()] : 0;
    if (row >= childCount(node))
        return {};
    return createIndex(row, column, static_cast<quintptr>(node));
}

QModelIndex GroupedReportModel::parent(const QModelIndex& child) const
{
    const int node = child.isValid() ? static_cast<int>(child.internalId()) : 0;
    // Children of the root are top-level rows, with no parent.
    if (node == 0)
        return {};
    // The parent is the heading row of this node inside its own parent.
    return createIndex(nodes_[node].rowInParent, 0, static_cast<quintptr>(nodes_[node].parent));
}

int GroupedReportModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return childCount(0);
    if (parent.column() != 0 || !isGroup(parent))
        return 0;
    return childCount(nodes_[parent.internalId()].groups[parent.row()]);
}

int GroupedReportModel::columnCount(const QModelIndex&) const { return table_->columnCount(); }

QStringList GroupedReportModel::extremeTexts(int column) const
{
    int lowest = -1, highest = -1;
    // Compares the stored integers, so a number column's extremes are by value, nulls skipped.
    for (int row : visible_) {
        if (table_->isNull(row, column))
            continue;
        const qint64 cell = table_->cell(row, column);
        if (lowest < 0 || cell < table_->cell(lowest, column))
            lowest = row;
        if (highest < 0 || cell > table_->cell(highest, column))
            highest = row;
    }
    // No non-null value among the visible rows gives an empty list.
    if (lowest < 0)
        return {};
    return {table_->display(lowest, column), table_->display(highest, column)};
}

QVariant GroupedReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (isGroup(index)) {
        const int node = nodes_[index.internalId()].groups[index.row()];
        if (role == Qt::DisplayRole)
            return groupText(node);  // in every column, so a spanned heading shows it wherever it starts
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const int row = tableRow(index);
    switch (role) {
    case Qt::DisplayRole: return table_->display(row, index.column());
    case Qt::TextAlignmentRole:
        // Number columns are right-aligned, as in the exports and the printout.
        return QVariant::fromValue(table_->column(index.column()).type == ReportColumnType::Number
                                       ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant GroupedReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return table_->column(section).caption;
    return {};
}

Qt::ItemFlags GroupedReportModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A data row says it never has children, so expanding every group does not keep a
    // persistent index (and an expanded state) for each of half a million rows.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (isGroup(index) ? Qt::NoItemFlags : Qt::ItemNeverHasChildren);
}
