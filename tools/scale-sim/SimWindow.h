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
    // piece: the weight the window proposes for the next piece, in kg.
    SimWindow(ScaleEmitter &emitter, const QString &endpoints, double piece = 25, QWidget *parent = nullptr);

    void setClients(int count);

private:
    void showFrame(const QByteArray &frame, double kg, bool stable);

    ScaleEmitter &m_emitter;
    QDoubleSpinBox *m_weight = nullptr;
    QLabel *m_reading = nullptr;
    QLabel *m_frame = nullptr;
    QLabel *m_clients = nullptr;
};
