#include "U_Erro.h"

#include "ScreenLog.h"
#include "DataError.h"
#include "Database.h"
#include "ExceptionHook.h"
#include "Query.h"
#include "ToolbarStrip.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoreApplication>

TF_Erro *F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget *parent) : Form(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setFixedSize(479, 208);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
    Image1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFixedSize(305, 90);
    Memo1->viewport()->setAutoFillBackground(false);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Text, QColor(0, 0, 128));
    memo.setColor(QPalette::Base, Qt::transparent);
    Memo1->setPalette(memo);
    QFont memoFont = Memo1->font();
    memoFont.setPointSize(qMax(memoFont.pointSize(), 9) + 3);
    Memo1->setFont(memoFont);
    layout->addWidget(Memo1, 0, Qt::AlignHCenter);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setMinimumSize(80, 26);
    applySpeedButtonStyle(SpeedButton1);
    QFont okFont = SpeedButton1->font();
    okFont.setPointSize(qMax(okFont.pointSize(), 9) + 2);
    SpeedButton1->setFont(okFont);
    layout->addWidget(SpeedButton1, 0, Qt::AlignHCenter);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    addAction(Fechar1);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(p)); });

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    traduz();
}

// The box is made when the library loads, before the host gives the operator's language, and kept for
// the whole run: it is written again whenever a catalogue comes or goes.
void TF_Erro::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        traduz();
    Form::changeEvent(event);
}

void TF_Erro::traduz()
{
    setWindowTitle(QCoreApplication::translate("U_Erro", "Mensagem"));
    Copiarinformaestcnicas1->setText(QCoreApplication::translate("U_Erro", "Copiar informações técnicas"));
    Fechar1->setText(QCoreApplication::translate("U_Erro", "Fechar"));
}

void TF_Erro::paintEvent(QPaintEvent *event)
{
    // The background picture: white fading to a light blue, framed, as the window has no border.
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xdd, 0xe6, 0xf5));
    p.fillRect(rect(), g);
    p.setPen(QColor(0, 0, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    Form::paintEvent(event);
}

QString TF_Erro::mensagemDe(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const DataError &d) {
        return d.message();
    } catch (const std::exception &x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
        return QCoreApplication::translate("U_Erro", "Erro desconhecido");
    }
}

QString TF_Erro::textoInformacoesTecnicas(const QString &exibida, const QString &tecnica)
{
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), exibida, QString(),
                       QStringLiteral("****** Mensagem Técnica ******"), tecnica}
        .join(QLatin1Char('\n'));
}

void TF_Erro::Translate(QObject *, std::exception_ptr e)
{
    const QString mensagem = mensagemDe(e);
    if (mensagem.contains(QLatin1String("CTB_ONLINE"))) {
        contabilizacaoOnline();
        return;
    }
    sMensagemTecnica = mensagem;
    QString texto;
    try {
        Query q;
        q.setSql(QStringLiteral("select pkg_erro_mensagem_erro(:1) mensagem from dual"));
        q.paramByName(QStringLiteral("1")).setAsString(mensagem);
        q.open();
        texto = q.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (...) {
        // The database cannot word it (the connection may be gone): the raw text is what there is.
        qCWarning(lcScreens).noquote() << "error wording not read:" << caughtReason();
        texto = mensagem;
    }
    Memo1->setPlainText(texto);
    showModal();
}

// The accounting inconsistencies of the session are recorded, shown when there are any, and cleared
// again whatever happened while showing them.
void TF_Erro::contabilizacaoOnline()
{
    {
        Query grava;
        grava.setSql(QStringLiteral("SELECT pkg_inconsistencia_contabil_grava_inconsistencia() FROM dual"));
        grava.execSql();
    }
    std::exception_ptr falha;
    try {
        F_ProcessarContabilizacaoInconsistencia = new TF_ProcessarContabilizacaoInconsistencia();
        TF_ProcessarContabilizacaoInconsistencia *tela = F_ProcessarContabilizacaoInconsistencia;
        const auto release = qScopeGuard([tela] {
            if (F_ProcessarContabilizacaoInconsistencia == tela)
                F_ProcessarContabilizacaoInconsistencia = nullptr;
            delete tela;
        });
        tela->reabreInconsistencias();
        if (tela->Q_Inconsistencia->recordCount() > 0)
            tela->showModal();
    } catch (...) {
        falha = std::current_exception();
    }
    {
        Query limpa;
        Transaction t(limpa.database());
        limpa.setSql(QStringLiteral("SELECT pkg_inconsistencia_contabil_zera_inconsistencia() FROM dual"));
        limpa.execSql();
        limpa.setSql(QStringLiteral("DELETE FROM KELDA_FIS.INCONSISTENCIA_CONTABILIZACAO"));
        limpa.execSql();
        t.commit();
    }
    if (falha)
        std::rethrow_exception(falha);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QGuiApplication::clipboard()->setText(textoInformacoesTecnicas(Memo1->toPlainText(), sMensagemTecnica));
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}
