// The main of each peripherals test program: the class its program registers runs in a temporary folder
// of its own. A class name as the first argument picks that class (the rest of the arguments go to it).

#include "PeripheralsTest.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString &workFolder()
{
    static QString folder;
    return folder;
}
} // namespace

std::vector<PeripheralsTestEntry> &peripheralsTests()
{
    static std::vector<PeripheralsTestEntry> tests;
    return tests;
}

QString testWorkFolder()
{
    return workFolder();
}

void writeDeviceMap(const QList<QPair<QString, QString>> &entries)
{
    const QString file = qEnvironmentVariable("QUARTEIO_SETTINGS");
    QFile::remove(file);
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("devices"));
    for (const auto &e : entries)
        ini.setValue(e.first, e.second);
    ini.endGroup();
    ini.sync();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // used only while its owner's alone
}

int main(int argc, char **argv)
{
    // Everything the module writes (its temporary folder, the station settings, the working folder's
    // printer files) goes to one folder of this run.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    workFolder() = dir.path();
    QDir(dir.path()).mkpath(QStringLiteral("tmp"));
    QDir(dir.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(dir.path() + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path() + QStringLiteral("/runtime")));
    qputenv("TMPDIR", QFile::encodeName(dir.path() + QStringLiteral("/tmp")));
    qputenv("QUARTEIO_SETTINGS", QFile::encodeName(dir.path() + QStringLiteral("/quarteio.ini")));
    QDir::setCurrent(dir.path());

    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1) {
        for (const auto &t : peripheralsTests()) {
            if (args.at(1) == QLatin1String(t.name))
                only = args.at(1);
        }
        if (!only.isEmpty())
            args.removeAt(1);
    }
    int failed = 0;
    for (const auto &t : peripheralsTests()) {
        if (!only.isEmpty() && only != QLatin1String(t.name))
            continue;
        std::unique_ptr<QObject> test = t.make();
        failed += QTest::qExec(test.get(), args);
    }
    return failed == 0 ? 0 : 1;
}
