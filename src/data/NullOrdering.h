#pragma once

#include <QString>

// SQLite orders nulls first in ascending order, PostgreSQL last (and first in descending order). Every ORDER BY
// term that does not say where its nulls go gets PostgreSQL's place, so grids and "first row" choices agree on
// both engines. Text in quotes and comments is left as it is.
namespace NullOrdering {
QString asPostgres(const QString &sql);
}
