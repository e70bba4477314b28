#pragma once

#include <QComboBox>
#include <QVariant>

class Query;

// A drop-down list of the rows of a query, showing one field and keyed by another. The selected item
// is always the query's current record: choosing an item moves the query's cursor to it.
class DBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    DBLookupComboBox(Query *listSource, const QString &keyField, const QString &listField, QWidget *parent = nullptr);

    // Takes the rows the query holds now; the query's cursor stays on its first row.
    void reload();
    QVariant keyValue() const;
    // Selects the row with this key and moves the query to it; with no such row nothing is selected
    // and the query's cursor stays where it is.
    void setKeyValue(const QVariant &key);

signals:
    // The operator closed the list by choosing an item.
    void closeUp();

private:
    Query *m_list;
    QString m_keyField;
    QString m_listField;
};
