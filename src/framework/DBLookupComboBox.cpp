#include "DBLookupComboBox.h"

#include "Query.h"

DBLookupComboBox::DBLookupComboBox(Query *listSource, const QString &keyField, const QString &listField, QWidget *parent)
    : QComboBox(parent), m_list(listSource), m_keyField(keyField), m_listField(listField)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_list->moveTo(index);
        emit closeUp();
    });
}

void DBLookupComboBox::reload()
{
    const QVariant previous = keyValue();
    blockSignals(true);
    clear();
    if (m_list->isActive()) {
        for (m_list->first(); !m_list->eof(); m_list->next())
            addItem(m_list->fieldByName(m_listField).asString(), m_list->fieldByName(m_keyField).asString());
        m_list->first();
    }
    setCurrentIndex(-1);
    blockSignals(false);
    if (previous.isValid())
        setKeyValue(previous);
}

QVariant DBLookupComboBox::keyValue() const
{
    if (currentIndex() < 0)
        return {};
    return itemData(currentIndex());
}

void DBLookupComboBox::setKeyValue(const QVariant &key)
{
    const QString wanted = Field(m_keyField, key).asString();
    const int index = key.isNull() ? -1 : findData(wanted);
    setCurrentIndex(index);
    if (index >= 0)
        m_list->moveTo(index);
}
