#include "ExceptionHook.h"

#include "ModalRunner.h"

#include <QCoreApplication>
#include <stdexcept>

namespace ExceptionHook {

namespace {
Handler &installed()
{
    static Handler handler;
    return handler;
}

QString textOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("ExceptionHook", "Erro desconhecido");
    }
}
} // namespace

void setHandler(Handler handler)
{
    installed() = std::move(handler);
}

void clearHandler()
{
    installed() = nullptr;
}

bool hasHandler()
{
    return bool(installed());
}

void report(std::exception_ptr error)
{
    if (installed()) {
        // A handler that fails itself (the database that words the message is gone) must not let the
        // exception out into the event loop: the failure goes to the plain box instead.
        try {
            installed()(error);
            return;
        } catch (...) {
            error = std::current_exception();
        }
    }
    ModalRunner::error(nullptr, QCoreApplication::applicationName(), textOf(error));
}

} // namespace ExceptionHook
