// The module's whole boundary: three undecorated C functions the host looks up by name.
#include "Quarteio.h"
#include "quarteio_export.h"

#include <QCoreApplication>
#include <QSqlDatabase>

// Only the second argument is used: the host's open connection (a QSqlDatabase it owns).
extern "C" QUARTEIO_EXPORT void DBSync(void *, void *handle, void *)
{
    Quarteio::DBSync(static_cast<QSqlDatabase *>(handle));
}

extern "C" QUARTEIO_EXPORT void Ex_F_Quarteio(void *, unsigned char modal)
{
    Quarteio::ExFQuarteio(modal != 0);
}

extern "C" QUARTEIO_EXPORT void LibExit()
{
    Quarteio::LibExit();
}

namespace {
// The start-up block runs when the library is loaded into a process that already has its application
// object; otherwise the first call of an export runs it.
struct LoadTimeStartup
{
    LoadTimeStartup()
    {
        if (QCoreApplication::instance())
            Quarteio::StartupAtLoad();
    }
} loadTimeStartup;
} // namespace
