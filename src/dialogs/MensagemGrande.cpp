#include "MensagemGrande.h"

#include "MediaPlayer.h"
#include "Panel.h"
#include "ToolbarStrip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TMensagemGrande::TMensagemGrande(QWidget *parent, Qt::WindowFlags flags) : Form(parent, flags)
{
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setLoweredBevel(4);
    PlayerErro = new TMediaPlayer(ArquivoSom(QStringLiteral("Erro.wav")), this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
}

QToolButton *TMensagemGrande::botao(QWidget *parent, const QString &name, const QString &caption, Tamanho tamanho)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    if (tamanho == Tamanho::Fixo)
        b->setFixedSize(137, 30);
    else
        b->setMinimumSize(137, 30);
    b->setFocusPolicy(Qt::NoFocus);
    // The buttons keep their own size whatever size the panel's message takes.
    QFont f = b->font();
    f.setPointSize(10);
    b->setFont(f);
    applySpeedButtonStyle(b);
    return b;
}

void TMensagemGrande::fileira(std::initializer_list<QToolButton *> botoes)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QToolButton *b : botoes)
        row->addWidget(b);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(Panel1->layout())->addLayout(row);
}

QAction *TMensagemGrande::acaoEsc(const QString &name, const QString &caption)
{
    auto *esc = new QAction(caption, this);
    esc->setObjectName(name);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(esc);
    return esc;
}

void TMensagemGrande::FormShow()
{
    SomErro();
}

void TMensagemGrande::SomErro()
{
    ::SomErro(PlayerErro);
}
