/*
 * Shows a scale's controls and its latest frame in a small window. Buttons and the rate box call
 * the emitter directly; the reading comes back only through frameSent, so the display follows what
 * was sent and not what was clicked. The TCP client count is handed in through setClients. The
 * window keeps a reference to the emitter, which must therefore outlive it.
 */
#include "SimWindow.h"

#include "DemoPlacement.h"
#include "ScaleEmitter.h"

#include <QDoubleSpinBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Bytes outside printable ASCII appear as two hex digits in angle brackets: with the default
// layout a stable 12.345 kg reads <02>S012345<03>. The cast to uchar matters where char is signed,
// since high bytes would otherwise be negative.
QString printable(const QByteArray &frame)
{
    QString s;
    for (const char c : frame) {
        const uchar u = uchar(c);
        if (u < 32 || u >= 127)
            s += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0'));
        else
            s += QLatin1Char(c);
    }
    return s;
}

} // namespace

// The window beside the station speaks the station's language: the demo's host hands its language on.
struct SimWindow::Texts
{
    // The tables below fill these fields by position, so a new text must go in at the same place
    // in every language. An ampersand marks a button's shortcut key, the rate text starts with a
    // space because it is a suffix, and the clients text needs its %1.
    const char *title, *place, *remove, *noise, *overload, *split, *fps, *piece, *rate, *clients, *lastFrame;
};

namespace {
// Returns 2 as Spanish, 3 as English and any other number as Portuguese. The tables are static, so
// the reference the window keeps stays valid.
const SimWindow::Texts &textsFor(int language)
{
    static const SimWindow::Texts portuguese{"Simulador de balança", "&Colocar peça", "&Retirar peça", "R&uído", "&Sobrecarga",
                                             "&Quadro partido", " quadros/s", "Peso da peça:", "Taxa:", "Clientes TCP ligados: %1",
                                             "Último quadro: "};
    static const SimWindow::Texts spanish{"Simulador de báscula", "&Colocar pieza", "&Retirar pieza", "R&uido", "&Sobrecarga",
                                          "Trama &partida", " tramas/s", "Peso de la pieza:", "Tasa:", "Clientes TCP conectados: %1",
                                          "Última trama: "};
    static const SimWindow::Texts english{"Scale simulator", "&Place piece", "&Remove piece", "&Noise", "&Overload", "&Split frame",
                                          " frames/s", "Piece weight:", "Rate:", "TCP clients connected: %1", "Last frame: "};
    return language == 2 ? spanish : language == 3 ? english : portuguese;
}
} // namespace

SimWindow::SimWindow(ScaleEmitter &emitter, const QString &endpoints, double piece, int language, QWidget *parent)
    : QWidget(parent), m_texts(textsFor(language)), m_emitter(emitter)
{
    setWindowTitle(QString::fromUtf8(m_texts.title));

    m_weight = new QDoubleSpinBox(this);
    // Decimals and range are set before the value, because the spin box rounds and clamps on
    // setValue: its default two decimals and upper limit of 99.99 would alter a piece of 123.456
    // kg.
    m_weight->setDecimals(emitter.layout().decimals);
    m_weight->setRange(-999999, 999999);
    m_weight->setValue(piece);
    m_weight->setSuffix(QStringLiteral(" kg"));

    auto *place = new QPushButton(QString::fromUtf8(m_texts.place), this);
    // Object names identify these buttons whatever language their captions are in.
    place->setObjectName(QStringLiteral("place"));
    auto *remove = new QPushButton(QString::fromUtf8(m_texts.remove), this);
    remove->setObjectName(QStringLiteral("remove"));
    auto *noise = new QPushButton(QString::fromUtf8(m_texts.noise), this);
    auto *overload = new QPushButton(QString::fromUtf8(m_texts.overload), this);
    auto *split = new QPushButton(QString::fromUtf8(m_texts.split), this);
    auto *fps = new QDoubleSpinBox(this);
    fps->setRange(0.1, 1000);
    // Filled before valueChanged is connected further down, so rounding or clamping the rate for
    // display does not change the emitter's.
    fps->setValue(emitter.framesPerSecond());
    fps->setSuffix(QString::fromUtf8(m_texts.fps));

    m_reading = new QLabel(this);
    QFont big = m_reading->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    m_reading->setFont(big);
    m_reading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_frame = new QLabel(this);
    m_frame->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_clients = new QLabel(this);
    auto *where = new QLabel(endpoints, this);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long frames and endpoints are cut rather than widen the window beyond its place beside the station.
    for (QLabel *text : {m_frame, where})
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8(m_texts.piece), this), 0, 0);
    grid->addWidget(m_weight, 0, 1);
    grid->addWidget(place, 0, 2);
    grid->addWidget(remove, 0, 3);
    grid->addWidget(noise, 1, 1);
    grid->addWidget(overload, 1, 2);
    grid->addWidget(split, 1, 3);
    grid->addWidget(new QLabel(QString::fromUtf8(m_texts.rate), this), 2, 0);
    grid->addWidget(fps, 2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(m_reading);
    layout->addLayout(grid);
    layout->addWidget(m_frame);
    layout->addWidget(m_clients);

    // The weight is read at the click; editing the box alone does not change what the scale shows.
    connect(place, &QPushButton::clicked, this, [this] { m_emitter.place(m_weight->value()); });
    connect(remove, &QPushButton::clicked, this, [this] { m_emitter.remove(); });
    connect(noise, &QPushButton::clicked, this, [this] { m_emitter.sendNoise(16); });
    // Overload and split requests add to the frames still pending, so two quick clicks on either
    // ask for ten frames.
    connect(overload, &QPushButton::clicked, this, [this] { m_emitter.sendOverload(5); });
    connect(split, &QPushButton::clicked, this, [this] { m_emitter.splitNext(5); });
    connect(fps, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_emitter.setFramesPerSecond(v); });
    connect(&emitter, &ScaleEmitter::frameSent, this, &SimWindow::showFrame);
    // Fills the label before any count arrives, so it starts at zero.
    setClients(0);
    // Comes after the contents are built and before the window is shown, since changing window
    // flags hides a visible widget. On a screen with enough room the 470 x 250 frame leaves a
    // client area of 462 x 212.
    DemoPlacement::keepBesideStation(this, DemoPlacement::Window::Scale);
}

void SimWindow::setClients(int count)
{
    m_clients->setText(QString::fromUtf8(m_texts.clients).arg(count));
}

void SimWindow::showFrame(const QByteArray &frame, double kg, bool stable)
{
    // The circle marks a stable reading and the tilde an unstable one. An overload frame arrives
    // with weight 0 and unstable, so the large label shows zero while the frame text below carries
    // the OL.
    m_reading->setText(QStringLiteral("%1 kg %2").arg(kg, 0, 'f', m_emitter.layout().decimals).arg(stable ? QStringLiteral("●") : QStringLiteral("~")));
    m_frame->setText(QString::fromUtf8(m_texts.lastFrame) + printable(frame));
}
