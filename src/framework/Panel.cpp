#include "Panel.h"

#include <QLabel>
#include <QVBoxLayout>

TLabel::TLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString TLabel::paraTela(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void TLabel::setCaption(const QString &text)
{
    m_caption = text;
    setText(paraTela(text));
}

TPanel::TPanel(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_caption = new TLabel(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    layout->addWidget(m_caption, 1);
}

QString TPanel::caption() const
{
    return m_caption->caption();
}

void TPanel::setCaption(const QString &text)
{
    m_caption->setCaption(text);
}

void TPanel::setLoweredBevel(int borderWidth)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(2);
    layout()->setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Button));
    setPalette(p);
}
