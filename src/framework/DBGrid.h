#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

class Query;

// One column of a data grid: the field it shows, its title, width and how its values are written.
struct GridColumn
{
    GridColumn() = default;
    GridColumn(const QString &field_, const QString &caption_, int width_ = -1, const QString &displayFormat_ = {},
               Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter, bool checkBox_ = false)
        : field(field_), caption(caption_), width(width_), displayFormat(displayFormat_), alignment(alignment_), checkBox(checkBox_)
    {
    }

    QString field;
    QString caption;
    int width = -1;           // pixels; -1 leaves the width to the grid
    QString displayFormat;    // numbers: a FormatFloat format; empty shows the value as it is
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool checkBox = false;    // 0/1 values shown (and toggled) as a check box
};

// The rows of an opened query as a table model. The rows are copied when the query (re)opens, so
// the view never reads rows the query has since dropped; values changed here (a ticked check box)
// live only in these cached rows, never in the database.
class QueryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueryModel(Query *query, QObject *parent = nullptr);

    Query *query() const { return m_query; }
    // Columns shown; with none given, every field of the result in its order.
    void setColumns(const QList<GridColumn> &columns);
    QList<GridColumn> columns() const { return m_columns; }
    // A field's own number format, used where its column names none (a column's format comes first).
    void setFieldDisplayFormat(const QString &field, const QString &format);

    // Takes the query's current rows (call after every opening); the query's cursor goes to the first row.
    void reload();
    // Reopens the query and takes its rows; the grid is empty if the opening fails.
    void open();

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const;
    QString columnField(int column) const;
    QVariant value(int row, const QString &field) const;
    QVariant value(int row, int fieldIndex) const;
    void setValue(int row, const QString &field, const QVariant &value);

    // Colour of a row's text (when valid), and the colours of the selected row.
    std::function<QColor(int row)> rowTextColor;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QString display(const GridColumn &column, const QVariant &value) const;
    GridColumn columnAt(int column) const;

    Query *m_query;
    QList<GridColumn> m_columns;
    QHash<QString, QString> m_fieldFormats; // upper-case field name -> format
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

// A read-only grid on a query: its current row is the query's current record, a click on a column
// title is reported with the column's field, and it keeps a selected column even while it has no rows.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(Query *query, QWidget *parent = nullptr);

    QueryModel *queryModel() const { return m_model; }
    void setColumns(const QList<GridColumn> &columns);
    // Reopens the query and shows its rows.
    void open();
    // Shows the rows the query holds now (after it was opened elsewhere).
    void refresh();
    void setFieldHidden(const QString &field, bool hidden);
    bool isFieldHidden(const QString &field) const;

    int selectedIndex() const;
    void setSelectedIndex(int column);
    // The selected column moves one to the right, from the last visible column back to the first.
    void selectNextColumn();
    int currentRow() const;

signals:
    void titleClick(int column, const QString &field);
    void afterOpen();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColumns();
    void syncCursor();

    QueryModel *m_model;
    QStringList m_hiddenFields;
    int m_selectedColumn = 0;
};

// A footer line under a grid: a summary placed under one column, following its position.
class GridFooter : public QLabel
{
    Q_OBJECT
public:
    GridFooter(DBGrid *grid, const QString &field, const QString &format, QWidget *parent = nullptr);
    // Writes the row count with the format.
    void update();

private:
    void place();

    DBGrid *m_grid;
    QString m_field;
    QString m_format;
};
