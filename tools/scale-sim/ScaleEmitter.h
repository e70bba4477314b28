#pragma once

#include "ScaleLayout.h"

#include <QByteArray>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

// The indicator itself: sends one frame per tick at the configured rate. A piece placed on the
// platform shows a few unstable readings around its weight before it settles; a removed piece does
// the same on its way down to zero. Noise, overload texts and frames split into pieces can be mixed in.
class ScaleEmitter : public QObject
{
    Q_OBJECT
public:
    explicit ScaleEmitter(const ScaleLayout &layout, QObject *parent = nullptr);

    const ScaleLayout &layout() const { return m_layout; }
    void setFramesPerSecond(double fps);
    double framesPerSecond() const { return m_fps; }
    void setSettleFrames(int frames) { m_settleFrames = qMax(frames, 0); }

    void start();
    void stop();

    // A piece of this weight lands on the platform and settles.
    void place(double kg);
    // The piece is lifted off; the platform settles at zero.
    void remove();
    // The platform shows this weight at once, stable or not, until told otherwise.
    void show(double kg, bool stable);

    void sendNoise(int bytes);
    void sendOverload(int frames);
    void splitNext(int frames);

    double target() const { return m_target; }
    bool settled() const { return m_unstableLeft == 0 && !m_holdUnstable; }

signals:
    // Bytes for the line, in the order they leave the indicator.
    void bytesReady(const QByteArray &bytes);
    void frameSent(const QByteArray &frame, double kg, bool stable);

private:
    void tick();
    void settleTo(double kg);
    double currentReading();

    ScaleLayout m_layout;
    QTimer m_timer;
    QRandomGenerator m_random{20240611};
    double m_fps = 10;
    int m_settleFrames = 5;
    double m_from = 0;
    double m_target = 0;
    int m_unstableLeft = 0;
    bool m_holdUnstable = false;
    int m_overloadLeft = 0;
    int m_splitLeft = 0;
};
