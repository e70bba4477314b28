/*
 * Builds a fixed-size message dialog whose three buttons each close it with their own result: 1
 * for Ok, 6 for Sim, 7 for Não. ExibeMensagemPadrao is the short way in: it sets text, font and
 * sound flag, leaves only Ok visible and blocks until the dialog closes. FormShow then plays the
 * sound if the flag asks for it, so DisparaSomErro must be set before showing.
 */
#include "U_MensagemPadrao.h"

#include "ExceptionHook.h"
#include "MediaPlayer.h"
#include "Panel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

TF_MensagemPadrao::TF_MensagemPadrao(QWidget *parent) : Form(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    setWindowTitle(QCoreApplication::translate("U_MensagemPadrao", "Mensagem"));
    setKeyPreview(true);
    setFixedSize(710, 295);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFrameShape(QFrame::Panel);
    pnlMsg->setFrameShadow(QFrame::Sunken);
    pnlMsg->setLineWidth(3);
    auto *panel = new QVBoxLayout(pnlMsg);
    lblMsg = new TLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumSize(300, 120);
    panel->addWidget(lblMsg, 1);
    layout->addWidget(pnlMsg, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto makeButton = [this, buttons](const QString &name, const QString &caption, QStyle::StandardPixmap glyph, int result) {
        auto *b = new QPushButton(style()->standardIcon(glyph), caption, this);
        b->setObjectName(name);
        b->setFixedSize(137, 28);
        // With auto-default on, a focused button would take over the Enter key; switched off,
        // btnOk stays the default button.
        b->setAutoDefault(false);
        // The result is captured by value, so each button keeps its own code after makeButton
        // returns.
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(b);
        return b;
    };
    btnSim = makeButton(QStringLiteral("btnSim"), QCoreApplication::translate("U_MensagemPadrao", "&Sim"), QStyle::SP_DialogYesButton, mrYes);
    btnOk = makeButton(QStringLiteral("btnOk"), QCoreApplication::translate("U_MensagemPadrao", "Ok"), QStyle::SP_DialogOkButton, mrOk);
    btnNao = makeButton(QStringLiteral("btnNao"), QCoreApplication::translate("U_MensagemPadrao", "&Não"), QStyle::SP_DialogNoButton, mrNo);
    btnOk->setDefault(true);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    PlayerErro = new TMediaPlayer(ArquivoSom(QStringLiteral("Erro.wav")), this);
}

void TF_MensagemPadrao::FormShow()
{
    if (DisparaSomErro)
        SomErro(PlayerErro);
    // Painted at once, before the caller's work goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ExibeMensagemPadrao(const QString &texto, int tamanhoFonte, bool disparaSomErro)
{
    auto *f = new TF_MensagemPadrao();
    // The dialog has no parent to delete it, so the guard does, also when an exception leaves the
    // function.
    const auto release = qScopeGuard([f] { delete f; });
    QFont font = f->lblMsg->font();
    // The size must be above zero; Qt ignores any other value with a warning and the label keeps
    // its font size.
    font.setPointSize(tamanhoFonte);
    f->lblMsg->setFont(font);
    f->lblMsg->setCaption(texto.trimmed());
    f->DisparaSomErro = disparaSomErro;
    f->btnSim->hide();
    f->btnNao->hide();
    f->btnOk->show();
    f->btnOk->setFocus();
    f->showModal();
}
