/*
 * Shows the result of a Query in a table view, working from a copy of all its rows held in memory.
 * DBGrid opens the query, has the model reload its copy, applies widths and hidden fields, and
 * then emits afterOpen, which the footer uses to refresh its row count. Moving the current cell
 * moves the query's cursor to the same row, so row numbers in the model must match record
 * positions in the query. Values set through the model change only the copy and last until the
 * next reload.
 */
#include "DBGrid.h"

#include "FormatFloat.h"
#include "Query.h"

#include <QEvent>
#include <QHeaderView>
#include <QLocale>

QueryModel::QueryModel(Query *query, QObject *parent) : QAbstractTableModel(parent), m_query(query) {}

void QueryModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void QueryModel::reload()
{
    beginResetModel();
    m_fields.clear();
    m_rows.clear();
    // An inactive query leaves no fields and no rows, which is how callers empty the grid: close
    // the query, then reload.
    if (m_query && m_query->isActive()) {
        m_fields = m_query->fieldNames();
        for (m_query->first(); !m_query->eof(); m_query->next()) {
            QVariantList row;
            row.reserve(m_fields.size());
            for (int i = 0; i < m_fields.size(); ++i)
                row.append(m_query->field(i).value());
            m_rows.push_back(std::move(row));
        }
        // Copying has run the cursor past the last record, so it goes back to the first.
        m_query->first();
    }
    endResetModel();
}

void QueryModel::open()
{
    try {
        m_query->open();
    } catch (...) {
        reload(); // the closed query leaves an empty grid behind
        throw;
    }
    reload();
}

int QueryModel::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Without configured columns each query field is a column captioned with its own name. A column
// out of range gives a default GridColumn rather than an error.
GridColumn QueryModel::columnAt(int column) const
{
    if (!m_columns.isEmpty())
        return m_columns.value(column);
    GridColumn c;
    c.field = m_fields.value(column);
    c.caption = c.field;
    return c;
}

QString QueryModel::columnField(int column) const
{
    return columnAt(column).field;
}

QVariant QueryModel::value(int row, int index) const
{
    // Out-of-range positions give a null QVariant, which also covers the -1 that fieldIndex()
    // returns for an unknown field.
    if (row < 0 || row >= int(m_rows.size()) || index < 0 || index >= m_fields.size())
        return {};
    return m_rows[size_t(row)].at(index);
}

QVariant QueryModel::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

void QueryModel::setValue(int row, const QString &field, const QVariant &v)
{
    const int index = fieldIndex(field);
    if (row < 0 || row >= int(m_rows.size()) || index < 0)
        return;
    m_rows[size_t(row)][index] = v;
    // Several columns may show the same field, so every match is repainted, and a field without a
    // column changes silently.
    for (int c = 0; c < columnCount(); ++c) {
        if (columnAt(c).field.compare(field, Qt::CaseInsensitive) == 0)
            emit dataChanged(this->index(row, c), this->index(row, c));
    }
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_columns.isEmpty() ? int(m_fields.size()) : int(m_columns.size());
}

void QueryModel::setFieldDisplayFormat(const QString &field, const QString &format)
{
    // Keys are kept in upper case because display() looks them up that way, making field names
    // case-insensitive.
    m_fieldFormats.insert(field.toUpper(), format);
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

QString QueryModel::display(const GridColumn &column, const QVariant &v) const
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        // A time of exactly midnight is taken as a plain date: 3 May 2024 00:00:00 shows as
        // 03/05/2024, while one second later the time appears too.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy")) : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    if (v.metaType().id() == QMetaType::Double) {
        // The column's own format wins over the one set for the field. Only doubles are formatted;
        // integers fall through to toString().
        const QString format = column.displayFormat.isEmpty() ? m_fieldFormats.value(column.field.toUpper()) : column.displayFormat;
        if (!format.isEmpty())
            return FormatFloat(format, v.toDouble());
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, with the
        // locale's decimal sign.
        return QLocale().toString(v.toDouble(), 'g', 15);
    }
    return v.toString();
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn column = columnAt(index.column());
    const QVariant v = value(index.row(), column.field);
    switch (role) {
    case Qt::DisplayRole:
        // A check box cell has no text, or its 1 or 0 would be drawn beside the box.
        return column.checkBox ? QVariant() : QVariant(display(column, v));
    case Qt::CheckStateRole:
        if (!column.checkBox)
            return {};
        // A null value converts to 0.0 and so shows as unticked.
        return v.toDouble() != 0.0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    case Qt::ForegroundRole:
        if (rowTextColor) {
            const QColor c = rowTextColor(index.row());
            if (c.isValid())
                return c;
        }
        return {};
    default:
        return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return columnAt(section).caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags QueryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && columnAt(index.column()).checkBox)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool QueryModel::setData(const QModelIndex &index, const QVariant &v, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    const GridColumn column = columnAt(index.column());
    if (!column.checkBox)
        return false;
    // Stored as 1.0 or 0.0, since ticks are read back by comparing the number with zero.
    // setValue() emits dataChanged, so it is not emitted here.
    setValue(index.row(), column.field, v.toInt() == Qt::Checked ? 1.0 : 0.0);
    return true;
}

DBGrid::DBGrid(Query *query, QWidget *parent) : QTableView(parent), m_model(new QueryModel(query, this))
{
    // The model must be set before the connection to selectionModel() below, because setModel()
    // creates a new selection model.
    setModel(m_model);
    // This stops text editing only; a click on a check box still reaches setData() through the
    // delegate.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit titleClick(column, m_model->columnField(column)); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // An invalid index leaves the remembered column alone, so refresh() can return to it.
        if (current.isValid())
            m_selectedColumn = current.column();
        syncCursor();
    });
}

void DBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Rows follow the grid's font, so a larger font stays readable.
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

void DBGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    applyColumns();
}

void DBGrid::open()
{
    try {
        m_model->query()->open();
    } catch (...) {
        refresh(); // the closed query leaves an empty grid behind
        throw;
    }
    refresh();
}

void DBGrid::refresh()
{
    m_model->reload();
    applyColumns();
    // The reload has dropped the current cell, so the first row is selected in the remembered
    // column, limited to the columns there are: column 5 in a grid of three becomes 2.
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, qBound(0, m_selectedColumn, m_model->columnCount() - 1)));
    // Emitted after every refresh, also for a closed query or a failed open, so listeners must
    // cope with an empty grid.
    emit afterOpen();
}

// Works from field names, so hidden fields stay hidden when their position changes. A width of 0
// leaves the section's present width.
void DBGrid::applyColumns()
{
    const auto columns = m_model->columns();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString field = m_model->columnField(c);
        setColumnHidden(c, isFieldHidden(field));
        if (c < columns.size() && columns.at(c).width > 0)
            setColumnWidth(c, columns.at(c).width);
    }
}

void DBGrid::setFieldHidden(const QString &field, bool hidden)
{
    // Removing the name first keeps it in the list at most once, whatever its case.
    m_hiddenFields.removeIf([&](const QString &f) { return f.compare(field, Qt::CaseInsensitive) == 0; });
    if (hidden)
        m_hiddenFields.append(field);
    applyColumns();
}

bool DBGrid::isFieldHidden(const QString &field) const
{
    return m_hiddenFields.contains(field, Qt::CaseInsensitive);
}

int DBGrid::selectedIndex() const
{
    return m_selectedColumn;
}

void DBGrid::setSelectedIndex(int column)
{
    // Remembered even when no row is current, so the next refresh() with rows uses it.
    m_selectedColumn = column;
    const int row = currentRow();
    if (row >= 0)
        setCurrentIndex(m_model->index(row, column));
}

void DBGrid::selectNextColumn()
{
    const int count = m_model->columnCount();
    if (count == 0)
        return;
    int next = m_selectedColumn;
    // Wraps round and skips hidden columns: from 2 of four columns with 3 hidden, it goes to 0.
    // The step limit ends the loop when all are hidden.
    for (int step = 0; step < count; ++step) {
        next = (next + 1) % count;
        if (!isColumnHidden(next))
            break;
    }
    setSelectedIndex(next);
}

int DBGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DBGrid::syncCursor()
{
    // reload() copied the rows in query order, so the row number is also the record position. The
    // lookups depend on this when they read the chosen row with Query->field().
    const int row = currentRow();
    if (row >= 0 && m_model->query())
        m_model->query()->moveTo(row);
}

GridFooter::GridFooter(DBGrid *grid, const QString &field, const QString &format, QWidget *parent)
    : QLabel(parent), m_grid(grid), m_field(field), m_format(format)
{
    setObjectName(QStringLiteral("footer_") + field);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrameShape(QFrame::StyledPanel);
    // The text has to follow its column when sections are resized or the header's geometry
    // changes, while the count changes only when the grid is refreshed.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { place(); });
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { place(); });
    connect(grid, &DBGrid::afterOpen, this, [this] { update(); });
    update();
}

void GridFooter::update()
{
    setText(FormatFloat(m_format, m_grid->queryModel()->rowCount()));
    place();
}

// Lines the text up with its column through the left margin: a section at 120 with a frame of 1
// gives 121, and one scrolled off to the left gives 0. An unknown field leaves the margin as it
// was.
void GridFooter::place()
{
    const QueryModel *m = m_grid->queryModel();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->columnField(c).compare(m_field, Qt::CaseInsensitive) != 0)
            continue;
        const int x = m_grid->horizontalHeader()->sectionViewportPosition(c) + m_grid->frameWidth();
        setContentsMargins(qMax(0, x), 0, 0, 0);
        return;
    }
}
