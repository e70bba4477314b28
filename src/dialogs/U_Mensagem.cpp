/*
 * Shows a large message in one of two panels that both fill the window: Panel1 with a caption and
 * up to three buttons, or pnlMsgLinhas with wrapped text and its own Ok. FormShow settles which
 * one is seen, from whether Panel1 has a caption. ExibeMensagem serves the second form: it creates
 * a dialog, publishes it in F_Mensagem while it runs, waits for the answer and deletes it.
 */
#include "U_Mensagem.h"

#include "ExceptionHook.h"
#include "Panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

TF_Mensagem *F_Mensagem = nullptr;

TF_Mensagem::TF_Mensagem(QWidget *parent)
    : TMensagemGrande(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F_Mensagem"));
    setFixedSize(760, 222);

    SpeedButton2 = botao(Panel1, QStringLiteral("SpeedButton2"), QCoreApplication::translate("U_Mensagem", "&Sim"), Tamanho::Fixo);
    SpeedButton1 = botao(Panel1, QStringLiteral("SpeedButton1"), QCoreApplication::translate("U_Mensagem", "&Ok <F5>"), Tamanho::Fixo);
    SpeedButton3 = botao(Panel1, QStringLiteral("SpeedButton3"), QCoreApplication::translate("U_Mensagem", "&Não"), Tamanho::Fixo);
    fileira({SpeedButton2, SpeedButton1, SpeedButton3});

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
    btnOkMsg = botao(pnlMsgLinhas, QStringLiteral("btnOkMsg"), QCoreApplication::translate("U_Mensagem", "&Ok <F5>"),
                     Tamanho::Fixo);
    auto *okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(btnOkMsg);
    okRow->addStretch(1);
    static_cast<QVBoxLayout *>(pnlMsgLinhas->layout())->addLayout(okRow);
    // Both panels get the same rectangle, so this one must lie on top to be seen when it is not
    // hidden.
    pnlMsgLinhas->raise();

    // Esc is swallowed and the message stays.
    No1 = acaoEsc(QStringLiteral("No1"), QCoreApplication::translate("U_Mensagem", "&Não"));
    // The shortcut belongs to the window, not to a button, so F5 also accepts a message in
    // pnlMsgLinhas, where btnOkMsg is the visible Ok.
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
    TMensagemGrande::resizeEvent(event);
    // The panels are in no layout of the window, so they are fitted by hand at each resize.
    Panel1->setGeometry(rect());
    pnlMsgLinhas->setGeometry(rect());
}

void TF_Mensagem::FormShow()
{
    // A caption of blanks counts as empty. The panel is only ever hidden here, so a dialog used
    // again for a line message needs pnlMsgLinhas shown by its caller.
    if (!Panel1->caption().trimmed().isEmpty())
        pnlMsgLinhas->hide();
    TMensagemGrande::FormShow();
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
    // Runs on an exception too. F_Mensagem is cleared only while it still points to this dialog: a
    // message opened from within the modal loop replaces the pointer, and the outer call must not
    // wipe what it did not set.
    const auto release = qScopeGuard([f] {
        if (F_Mensagem == f)
            F_Mensagem = nullptr;
        delete f;
    });
    // The caption has to be empty, or FormShow would hide the panel filled below.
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
