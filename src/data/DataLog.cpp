#include "DataLog.h"

#include <exception>

Q_LOGGING_CATEGORY(lcData, "quarteio.data")
Q_LOGGING_CATEGORY(lcConnection, "quarteio.data.connection")

QString caughtReason()
{
    const std::exception_ptr caught = std::current_exception();
    if (!caught)
        return QStringLiteral("no exception");
    try {
        std::rethrow_exception(caught);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what()).left(300);
    } catch (...) {
        return QStringLiteral("exception without a text");
    }
}
