#include "MediaPlayer.h"

#include "ScreenLog.h"
#include "DeploymentSettings.h"
#include "NumEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>

QString PastaSons()
{
    const QString file = DeploymentSettings::usablePath();
    const QString folder = file.isEmpty() ? QString() : QSettings(file, QSettings::IniFormat).value(QStringLiteral("sounds/folder")).toString();
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quarteio/sounds");
}

QString ArquivoSom(const QString &nome)
{
    return QDir(PastaSons()).filePath(nome);
}

TMediaPlayer::TMediaPlayer(const QString &fileName, QObject *parent) : QObject(parent), m_fileName(fileName) {}

void TMediaPlayer::Open()
{
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    m_effect->setSource(QUrl::fromLocalFile(m_fileName));
}

void TMediaPlayer::Play()
{
    if (!m_enabled)
        return;
    if (!m_effect)
        Open();
    ++m_plays;
    m_effect->play(); // plays on while the window waits
}

void SomErro(TMediaPlayer *player)
{
    try {
        const bool exists = QFileInfo::exists(player->FileName());
        player->setEnabled(exists);
        if (exists) {
            player->Open();
            player->Play();
            return;
        }
        SystemBeep();
    } catch (...) {
        qCWarning(lcScreens).noquote() << "sound not played:" << caughtReason();
    }
}
