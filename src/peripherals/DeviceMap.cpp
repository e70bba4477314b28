#include "DeviceMap.h"

#include "DeploymentSettings.h"

#include <QRegularExpression>
#include <QSettings>

namespace DeviceMap {

namespace {

QString fromSettings(const QString &portName)
{
    // A map others could write would let them send the station's labels anywhere.
    const QString file = DeploymentSettings::usablePath();
    if (file.isEmpty())
        return {};
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("devices"));
    const QStringList keys = ini.childKeys();
    for (const QString &key : keys) {
        if (key.compare(portName, Qt::CaseInsensitive) == 0)
            return ini.value(key).toString().trimmed();
    }
    return {};
}

QString byDefault(const QString &portName)
{
    static const QRegularExpression dosName(QStringLiteral("^(COM|LPT)([1-9][0-9]{0,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = dosName.match(portName);
    if (!m.hasMatch())
        return portName;
    const int index = m.captured(2).toInt() - 1;
    if (m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/dev/ttyS%1").arg(index);
    return QStringLiteral("/dev/usb/lp%1").arg(index);
}

} // namespace

QString devicePath(const QString &portName)
{
    const QString name = portName.trimmed();
    if (name.isEmpty())
        return {};
    const QString mapped = fromSettings(name);
    if (!mapped.isEmpty())
        return mapped;
    return byDefault(name);
}

} // namespace DeviceMap
