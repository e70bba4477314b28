#include "Quarteio.h"

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "RotinasBD.h"
#include "SaidaPorta.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "FilaPorta.h"
#include "U_GeraEtiquetaProducao.h"
#include "U_Quarteio.h"

#include <QApplication>
#include <QList>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QSqlDatabase>
#include <dlfcn.h>
#include <exception>
#include <utility>

namespace Quarteio {

std::function<QDateTime()> localClock = [] { return QDateTime::currentDateTime(); };

Q_LOGGING_CATEGORY(lcModule, "quarteio.module")

namespace {
// Every printer route gives up after its own wait, so a worker normally ends well within this.
constexpr int kEsperaTrabalhosEtiquetaMs = 60000;
static_assert(kEsperaTrabalhosEtiquetaMs >= 2 * kEsperaMaximaRotaMs, "a label's two layouts must fit in the module's wait for its workers");
State g_state = State::Released;
bool g_started = false;
// A start-up that failed while the library was being loaded, kept for the first export to raise.
std::exception_ptr g_loadFailure;
// List screens opened modelessly: they live until the module goes.
QList<QPointer<TF_Quarteio>> g_modeless;

// Creates the instance unless an earlier, failed start-up already did.
template<typename T>
void create(T *&instance)
{
    if (!instance)
        instance = new T();
}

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

// A label worker that did not end runs the library's code when it wakes: the library stays in the
// process until it exits, whatever the host unloads.
void mantemBibliotecaCarregada()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&mantemBibliotecaCarregada), &info) || !info.dli_fname) {
        qCCritical(lcModule) << "cannot find the module's library to keep it loaded for its label workers";
        return;
    }
    if (!dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
        qCCritical(lcModule) << "cannot keep the module's library loaded for its label workers:" << dlerror();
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

void StartupAtLoad() noexcept
{
    try {
        Startup();
    } catch (...) {
        g_loadFailure = std::current_exception();
    }
}

void Startup()
{
    if (g_loadFailure)
        std::rethrow_exception(std::exchange(g_loadFailure, nullptr));
    if (g_started)
        return;
    // The lookup dialogs and the error dialog come first, then the data module; no database work yet.
    // The dialogs are windows, so they need the widgets' application object. A retry after a failure
    // creates only what is still missing.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        create(F_PesquisaGlobal);
        create(F_PesquisaGlobal2);
        create(F_PesquisaGlobal5);
        create(F_PesquisaGlobal5Report);
        create(F_Erro);
    }
    create(DataModule_Library);
    setShortDateFormat();
    g_started = true;
    g_state = State::Loaded;
}

void DBSync(QSqlDatabase *handle)
{
    Startup();
    if (!handle)
        throw std::invalid_argument("DBSync: no database handle was given");
    // From here on every exception that escapes a screen's handler is shown by the error dialog.
    ExceptionHook::setHandler([](std::exception_ptr e) {
        if (!F_Erro)
            std::rethrow_exception(e);
        F_Erro->Translate(nullptr, e);
    });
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
    F_Quarteio = new TF_Quarteio();
    TF_Quarteio *tela = F_Quarteio;
    const QDateTime server = DataServidor();
    const QDateTime local = localClock();
    if (!modal) {
        g_modeless.append(tela);
        tela->show();
        return;
    }
    if (ClockWithinBounds(server, local))
        ModalRunner::exec(tela);
    else
        ModalRunner::warning(nullptr, QApplication::applicationName(), kClockWarning);
    if (F_Quarteio == tela)
        F_Quarteio = nullptr;
    delete tela;
}

void LibExit()
{
    // Label workers run their statements on the connection and their code is in the library: both
    // must outlive every worker.
    if (!TGeraEtiquetaTesteira::EncerraTrabalhos(kEsperaTrabalhosEtiquetaMs) && TGeraEtiquetaTesteira::emExecucao() > 0)
        mantemBibliotecaCarregada();
    // The printer ports' threads after the workers, which hand them their labels; a port thread that
    // does not end runs the library's code too.
    if (!EncerraSaidasImpressao(kEsperaTrabalhosEtiquetaMs))
        mantemBibliotecaCarregada();
    // Also after a failed start-up: what it did create goes.
    destroy(F_PesquisaGlobal);
    destroy(F_PesquisaGlobal2);
    destroy(F_PesquisaGlobal5);
    destroy(F_PesquisaGlobal5Report);
    ExceptionHook::clearHandler();
    destroy(F_Erro);
    destroy(DataModule_Library);
    // Modeless list screens go with the module: their code leaves with the library.
    for (const QPointer<TF_Quarteio> &tela : std::as_const(g_modeless))
        delete tela.data();
    g_modeless.clear();
    F_Quarteio = nullptr;
    g_started = false;
    g_state = State::Released;
    if (g_loadFailure)
        std::rethrow_exception(std::exchange(g_loadFailure, nullptr));
}

} // namespace Quarteio
