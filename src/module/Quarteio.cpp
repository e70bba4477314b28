#include "Quarteio.h"

#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "RotinasBD.h"
#include "U_Datamodule_Library.h"

#include <QApplication>
#include <QLocale>
#include <QSqlDatabase>
#include <QTextStream>

namespace Quarteio {

std::function<QDateTime()> localClock = [] { return QDateTime::currentDateTime(); };

namespace {
State g_state = State::Released;
bool g_started = false;

template<typename T>
void destroy(T *&instance)
{
    T *doomed = instance;
    instance = nullptr; // nothing may reach the object while it is being freed
    delete doomed;
}

// Dates the module writes with its default settings read day/month/year.
void setShortDateFormat()
{
    QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(locale);
}
} // namespace

State state()
{
    return g_state;
}

bool startedUp()
{
    return g_started;
}

void Startup()
{
    if (g_started)
        return;
    // The lookup dialogs and the error dialog come first, then the data module; no database work yet.
    DataModule_Library = new TDataModule_Library();
    setShortDateFormat();
    g_started = true;
    g_state = State::Loaded;
}

void DBSync(QSqlDatabase *handle)
{
    Startup();
    if (!handle)
        throw std::invalid_argument("DBSync: no database handle was given");
    Database *db = DataModule_Library->Database1;
    db->closeDatasets();
    db->close();
    db->attach(*handle);
    const QString parametros = CopiaParametrosSessao();
    // The parameter list can only change while detached.
    db->close();
    db->setParams(parametros.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    db->attach(*handle);

    bool ok = false;
    const int language = db->paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(ok ? language : 1);
    g_state = State::Attached;
}

bool ClockWithinBounds(const QDateTime &server, const QDateTime &local)
{
    constexpr qint64 threeHours = 3 * 60 * 60;
    return !(server.addSecs(-threeHours) > local) && !(server.addSecs(threeHours) < local);
}

void ExFQuarteio(bool modal)
{
    Startup();
    const QDateTime server = DataServidor();
    const QDateTime local = localClock();
    if (!modal) {
        QTextStream(stdout) << "Quarteio: a tela de quarteio ainda não está disponível nesta versão." << Qt::endl;
        return;
    }
    if (!ClockWithinBounds(server, local)) {
        ModalRunner::warning(nullptr, QApplication::applicationName(), kClockWarning);
        return;
    }
    QTextStream(stdout) << "Quarteio: relógio do servidor conferido (" << server.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                        << "); a tela de quarteio ainda não está disponível nesta versão." << Qt::endl;
}

void LibExit()
{
    if (!g_started)
        return;
    destroy(DataModule_Library);
    g_started = false;
    g_state = State::Released;
}

} // namespace Quarteio
