#include "U_Mensagem.h"

#include "ExceptionHook.h"
#include "MediaPlayer.h"
#include "Panel.h"
#include "ToolbarStrip.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

TF_Mensagem *F_Mensagem = nullptr;

namespace {
QToolButton *messageButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setFixedSize(137, 30);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    // The buttons keep their own size whatever size the panel's message takes.
    QFont f = b->font();
    f.setPointSize(10);
    b->setFont(f);
    applySpeedButtonStyle(b);
    return b;
}
} // namespace

TF_Mensagem::TF_Mensagem(QWidget *parent) : Form(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_Mensagem"));
    setFixedSize(760, 222);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setLoweredBevel(4);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    SpeedButton2 = messageButton(Panel1, QStringLiteral("SpeedButton2"), QCoreApplication::translate("U_Mensagem", "&Sim"));
    SpeedButton1 = messageButton(Panel1, QStringLiteral("SpeedButton1"), QCoreApplication::translate("U_Mensagem", "&Ok <F5>"));
    SpeedButton3 = messageButton(Panel1, QStringLiteral("SpeedButton3"), QCoreApplication::translate("U_Mensagem", "&Não"));
    row->addWidget(SpeedButton2);
    row->addWidget(SpeedButton1);
    row->addWidget(SpeedButton3);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(Panel1->layout())->addLayout(row);
    PlayerErro = new TMediaPlayer(ArquivoSom(QStringLiteral("Erro.wav")), this);

    pnlMsgLinhas = new TPanel(this);
    pnlMsgLinhas->setObjectName(QStringLiteral("pnlMsgLinhas"));
    pnlMsgLinhas->setLoweredBevel(4);
    pnlMsgLinhas->captionLabel()->hide();
    lblPnlMsg = new TLabel(pnlMsgLinhas);
    lblPnlMsg->setObjectName(QStringLiteral("lblPnlMsg"));
    lblPnlMsg->setAlignment(Qt::AlignCenter);
    lblPnlMsg->setWordWrap(true);
    // Line messages that name no size are read at arm's length on the cutting floor, like the smallest
    // panel messages.
    QFont linhas = lblPnlMsg->font();
    linhas.setPointSize(kTamanhoLinhas);
    lblPnlMsg->setFont(linhas);
    pnlMsgLinhas->layout()->addWidget(lblPnlMsg);
    btnOkMsg = messageButton(pnlMsgLinhas, QStringLiteral("btnOkMsg"), QCoreApplication::translate("U_Mensagem", "&Ok <F5>"));
    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(btnOkMsg);
    okRow->addStretch(1);
    static_cast<QVBoxLayout *>(pnlMsgLinhas->layout())->addLayout(okRow);
    pnlMsgLinhas->raise();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    No1 = new QAction(QCoreApplication::translate("U_Mensagem", "&Não"), this);
    No1->setObjectName(QStringLiteral("No1"));
    No1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(No1); // in the form, not in the menu: Esc is swallowed and the message stays
    auto *f5 = new QAction(this);
    f5->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(f5);

    using ExceptionHook::guarded;
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(btnOkMsg, &QToolButton::clicked, this, guarded([this] { btnOkMsgClick(); }));
    connect(f5, &QAction::triggered, this, guarded([this] { SpeedButton1Click(); }));
}

void TF_Mensagem::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    Panel1->setGeometry(rect());
    pnlMsgLinhas->setGeometry(rect());
}

void TF_Mensagem::FormShow()
{
    if (!Panel1->caption().trimmed().isEmpty())
        pnlMsgLinhas->hide();
    SomErro();
}

void TF_Mensagem::SomErro()
{
    ::SomErro(PlayerErro);
}

void TF_Mensagem::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Mensagem::SpeedButton2Click()
{
    clearActiveControl();
    done(QDialog::Accepted);
}

void TF_Mensagem::SpeedButton3Click()
{
    clearActiveControl();
    done(QDialog::Rejected);
}

void TF_Mensagem::btnOkMsgClick()
{
    done(QDialog::Accepted);
}

void ExibeMensagem(const QString &texto, int tamanhoFonte)
{
    F_Mensagem = new TF_Mensagem();
    TF_Mensagem *f = F_Mensagem;
    const auto release = qScopeGuard([f] {
        if (F_Mensagem == f)
            F_Mensagem = nullptr;
        delete f;
    });
    f->Panel1->setCaption(QString());
    f->Panel1->hide();
    f->pnlMsgLinhas->show();
    QFont font = f->lblPnlMsg->font();
    font.setPointSize(tamanhoFonte);
    f->lblPnlMsg->setFont(font);
    f->lblPnlMsg->setCaption(texto);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    f->showModal();
}
