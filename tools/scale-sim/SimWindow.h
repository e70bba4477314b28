#pragma once

#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class ScaleEmitter;

// The simulator's window: the platform a person puts pieces on.
class SimWindow : public QWidget
{
    Q_OBJECT
public:
    // piece: the weight the window proposes for the next piece, in kg; language: the host's (1 Portuguese,
    // 2 Spanish, 3 English; any other value Portuguese).
    SimWindow(ScaleEmitter &emitter, const QString &endpoints, double piece = 25, int language = 1, QWidget *parent = nullptr);

    void setClients(int count);

    // The window's texts in one language.
    struct Texts;

private:
    void showFrame(const QByteArray &frame, double kg, bool stable);

    const Texts &m_texts;
    ScaleEmitter &m_emitter;
    QDoubleSpinBox *m_weight = nullptr;
    QLabel *m_reading = nullptr;
    QLabel *m_frame = nullptr;
    QLabel *m_clients = nullptr;
};
