/*
 * Builds the label message on top of TMensagemGrande: a second, smaller line above the main text
 * in Panel1, then Sim, Não and OK in one row. A click, or Esc through No2, ends in a handler that
 * stores the answer in resultado and then closes the dialog. Sim and OK both close with Accepted,
 * so a caller has to read resultado to tell them apart; until an answer is given it holds 0.
 */
#include "U_ImpressaoEtiquetasMensagem.h"

#include "ExceptionHook.h"
#include "MediaPlayer.h"
#include "Panel.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kVermelhoEscuro(191, 0, 0);

QFont fonteMensagem(const QFont &base, int pontos)
{
    // Works on a copy, so the font passed in stays as it is. The Serif hint lets Qt pick another
    // serif face where Times New Roman is not installed.
    QFont f = base;
    f.setFamily(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setBold(true);
    f.setPointSize(pontos);
    return f;
}
} // namespace

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget *parent)
    : TMensagemGrande(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setMinimumSize(896, 130);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    Panel1->setFont(fonteMensagem(font(), 18));
    QPalette red = Panel1->palette();
    red.setColor(QPalette::WindowText, kVermelhoEscuro);
    Panel1->setPalette(red);

    Label1 = new TLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setMargin(10);
    Label1->setFont(fonteMensagem(font(), 12));
    // The cast is needed because insertWidget belongs to box layouts, not to QLayout. It is
    // unchecked, so Panel1 must keep a QVBoxLayout. Index 0 puts Label1 above what the panel
    // already holds.
    static_cast<QVBoxLayout *>(Panel1->layout())->insertWidget(0, Label1);

    SpeedButton2 = botao(Panel1, QStringLiteral("SpeedButton2"), QCoreApplication::translate("U_ImpressaoEtiquetasMensagem", "&Sim"),
                         Tamanho::Minimo);
    SpeedButton3 = botao(Panel1, QStringLiteral("SpeedButton3"), QCoreApplication::translate("U_ImpressaoEtiquetasMensagem", "&Não"),
                         Tamanho::Minimo);
    SpeedButton1 = botao(Panel1, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"), Tamanho::Minimo);
    fileira({SpeedButton2, SpeedButton3, SpeedButton1});
    layout->addWidget(Panel1);

    PlayerErro->setEnabled(false);

    // Esc answers no all the same.
    No2 = acaoEsc(QStringLiteral("No2"), QCoreApplication::translate("U_ImpressaoEtiquetasMensagem", "&Não"));

    using ExceptionHook::guarded;
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(No2, &QAction::triggered, this, guarded([this] { SpeedButton3Click(); }));
    FormCreate();
}

void TF_ImpressaoEtiquetasMensagem::FormCreate()
{
    montagem_pallet = false;
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click()
{
    clearActiveControl();
    resultado = 6;
    done(QDialog::Accepted);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click()
{
    clearActiveControl();
    // Stored before done, so the answer is in place when the modal call returns.
    resultado = 7;
    done(QDialog::Rejected);
}

void TF_ImpressaoEtiquetasMensagem::BitBtn1Click()
{
    resultado = 1;
    done(QDialog::Accepted);
}
