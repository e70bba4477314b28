#pragma once

#include <QSqlDatabase>

// A year of production on top of the demo plant: quartering records and their lots spread over the
// past 365 days, so the station's per-piece questions can be measured against a realistic database.
namespace ProductionYear {

struct Result
{
    int records = 0;
    int lots = 0;
    int days = 0;
};

Result generate(QSqlDatabase &db, int records);

} // namespace ProductionYear
