/*
 * Produces the byte stream of a scale from a timer: each tick builds one frame, sends it through
 * bytesReady and reports it through frameSent. Placing, removing and showing only change state
 * that the next tick reads, while noise leaves at once, between frames. Pending overload frames
 * come before weight frames and pause the settling.
 */
#include "ScaleEmitter.h"

#include <cmath>

ScaleEmitter::ScaleEmitter(const ScaleLayout &layout, QObject *parent) : QObject(parent), m_layout(layout)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ScaleEmitter::tick);
    setFramesPerSecond(m_fps);
}

void ScaleEmitter::setFramesPerSecond(double fps)
{
    m_fps = fps > 0 ? fps : 10;
    // Timer intervals are whole milliseconds, so 30 frames per second becomes 33 ms, and the
    // minimum of 1 ms caps the rate.
    m_timer.setInterval(qMax(1, int(std::lround(1000.0 / m_fps))));
}

void ScaleEmitter::start()
{
    m_timer.start();
}

void ScaleEmitter::stop()
{
    m_timer.stop();
}

void ScaleEmitter::settleTo(double kg)
{
    m_from = m_target;
    m_target = kg;
    m_unstableLeft = m_settleFrames;
    m_holdUnstable = false;
}

void ScaleEmitter::place(double kg)
{
    settleTo(kg);
}

void ScaleEmitter::remove()
{
    settleTo(0);
}

void ScaleEmitter::show(double kg, bool stable)
{
    // With no settling frames left, the value stays constant and m_holdUnstable alone decides how
    // it is marked.
    m_from = m_target = kg;
    m_unstableLeft = 0;
    m_holdUnstable = !stable;
}

void ScaleEmitter::sendNoise(int bytes)
{
    QByteArray noise(qMax(bytes, 0), '\0');
    for (char &c : noise)
        c = char(m_random.bounded(256));
    emit bytesReady(noise);
}

void ScaleEmitter::sendOverload(int frames)
{
    m_overloadLeft += qMax(frames, 0);
}

void ScaleEmitter::splitNext(int frames)
{
    m_splitLeft += qMax(frames, 0);
}

// While settling the reading swings around the target with a shrinking amplitude, as a loaded
// platform does, and is never exactly the target.
double ScaleEmitter::currentReading()
{
    if (m_unstableLeft == 0)
        return m_target;
    const double span = std::fabs(m_target - m_from);
    // From 0 to 10 kg the span gives 0.5, so five settling frames read 10.5, 9.6, 10.3, 9.8 and
    // 10.1. Three display steps are the least starting swing, so a repeated weight moves too. The
    // divisor is kept above zero in case the settle count is set to 0 midway.
    const double amplitude = qMax(span * 0.05, std::pow(10.0, -m_layout.decimals) * 3) * m_unstableLeft / qMax(m_settleFrames, 1);
    const double sign = (m_unstableLeft % 2) ? 1.0 : -1.0;
    return m_target + sign * amplitude;
}

void ScaleEmitter::tick()
{
    QByteArray frame;
    double kg = 0;
    bool stable = false;
    if (m_overloadLeft > 0) {
        --m_overloadLeft;
        frame = m_layout.overloadFrame();
    } else {
        kg = currentReading();
        // Decided before the counter drops, so the last swinging value is still marked unstable.
        stable = m_unstableLeft == 0 && !m_holdUnstable;
        if (m_unstableLeft > 0)
            --m_unstableLeft;
        frame = m_layout.frame(kg, stable);
    }

    if (m_splitLeft > 0 && frame.size() > 1) {
        --m_splitLeft;
        // The frame leaves in three pieces spread over the tick, as a slow or busy line delivers it.
        const int a = int(frame.size()) / 3;
        // A default frame of 9 bytes leaves as 3 + 3 + 3; at 10 frames per second the pieces go at
        // 0, 25 and 50 ms, before the next tick.
        const int b = 2 * int(frame.size()) / 3;
        const int gap = qMax(1, m_timer.interval() / 4);
        emit bytesReady(frame.left(qMax(a, 1)));
        const QByteArray middle = frame.mid(qMax(a, 1), b - qMax(a, 1));
        const QByteArray rest = frame.mid(b);
        QTimer::singleShot(gap, this, [this, middle] {
            if (!middle.isEmpty())
                emit bytesReady(middle);
        });
        QTimer::singleShot(2 * gap, this, [this, rest] { emit bytesReady(rest); });
    } else {
        emit bytesReady(frame);
    }
    emit frameSent(frame, kg, stable);
}
