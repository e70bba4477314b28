#include "ProductionYear.h"

#include "DataError.h"

namespace ProductionYear {

Result generate(QSqlDatabase &, int)
{
    throw DataError(QStringLiteral("not yet written"));
}

} // namespace ProductionYear
