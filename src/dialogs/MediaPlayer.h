#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// Where the station's sound files live: the "folder" of the [sounds] group of the deployment settings,
// else the module's data folder. The files keep the module's names ("Erro.wav", "ok.wav").
QString PastaSons();
QString ArquivoSom(const QString &nome);

// The hidden media player of the message windows: plays a WAV file, failing silently.
class TMediaPlayer : public QObject
{
    Q_OBJECT
public:
    explicit TMediaPlayer(const QString &fileName, QObject *parent = nullptr);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void Open();
    void Play();
    int playCount() const { return m_plays; }

private:
    QString m_fileName;
    bool m_enabled = false;
    int m_plays = 0;
    QSoundEffect *m_effect = nullptr;
};

// The error sound of a message window: the player's file when it exists (the player is enabled for it),
// else the system beep (the player is disabled). Nothing about it is ever reported.
void SomErro(TMediaPlayer *player);
