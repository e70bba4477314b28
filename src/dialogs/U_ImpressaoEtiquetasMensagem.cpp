#include "U_ImpressaoEtiquetasMensagem.h"

#include "ExceptionHook.h"
#include "MediaPlayer.h"
#include "Panel.h"
#include "ToolbarStrip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {
const QColor kVermelhoEscuro(191, 0, 0);

QFont fonteMensagem(const QFont &base, int pontos)
{
    QFont f = base;
    f.setFamily(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setBold(true);
    f.setPointSize(pontos);
    return f;
}

QToolButton *botao(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setMinimumSize(137, 30);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setPointSize(10);
    b->setFont(f);
    applySpeedButtonStyle(b);
    return b;
}
} // namespace

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget *parent)
    : Form(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasMensagem"));
    setMinimumSize(896, 130);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setLoweredBevel(4);
    Panel1->setFont(fonteMensagem(font(), 18));
    QPalette red = Panel1->palette();
    red.setColor(QPalette::WindowText, kVermelhoEscuro);
    Panel1->setPalette(red);
    auto *panel = static_cast<QVBoxLayout *>(Panel1->layout());

    Label1 = new TLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setMargin(10);
    Label1->setFont(fonteMensagem(font(), 12));
    panel->insertWidget(0, Label1);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    SpeedButton2 = botao(Panel1, QStringLiteral("SpeedButton2"), QCoreApplication::translate("U_ImpressaoEtiquetasMensagem", "&Sim"));
    SpeedButton3 = botao(Panel1, QStringLiteral("SpeedButton3"), QCoreApplication::translate("U_ImpressaoEtiquetasMensagem", "&Não"));
    SpeedButton1 = botao(Panel1, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    row->addWidget(SpeedButton2);
    row->addWidget(SpeedButton3);
    row->addWidget(SpeedButton1);
    row->addStretch(1);
    panel->addLayout(row);
    layout->addWidget(Panel1);

    PlayerErro = new TMediaPlayer(ArquivoSom(QStringLiteral("Erro.wav")), this);
    PlayerErro->setEnabled(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    No2 = new QAction(QCoreApplication::translate("U_ImpressaoEtiquetasMensagem", "&Não"), this);
    No2->setObjectName(QStringLiteral("No2"));
    No2->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(No2); // no visible menu carries it: Esc answers no all the same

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

void TF_ImpressaoEtiquetasMensagem::FormShow()
{
    SomErro();
}

void TF_ImpressaoEtiquetasMensagem::SomErro()
{
    ::SomErro(PlayerErro);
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
    resultado = 7;
    done(QDialog::Rejected);
}

void TF_ImpressaoEtiquetasMensagem::BitBtn1Click()
{
    resultado = 1;
    done(QDialog::Accepted);
}
