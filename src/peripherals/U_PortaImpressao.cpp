#include "U_PortaImpressao.h"

#include "ExceptionHook.h"
#include "ModalRunner.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
const QString kArquivoPorta = QStringLiteral("PORT.INI");
const QString kPrefixo = QStringLiteral("[PORTA] ");
} // namespace

QString LePortaImpressaoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString linha = QString::fromLocal8Bit(f.readLine());
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')))
        linha.chop(1);
    return linha.mid(7).trimmed();
}

void GravaPortaImpressaoArquivo(const QString &arquivo, const QString &porta)
{
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw std::runtime_error(QStringLiteral("Não foi possível apagar o arquivo %1.").arg(arquivo).toStdString());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(arquivo, f.errorString()).toStdString());
    const QByteArray linha = (kPrefixo + porta).toLocal8Bit();
    const bool escrito = f.write(linha) == linha.size() && f.flush();
    const QString erro = f.errorString();
    f.close();
    if (!escrito)
        throw std::runtime_error(QStringLiteral("Erro de escrita no arquivo %1: %2").arg(arquivo, erro).toStdString());
}

TF_PortaImpressao::TF_PortaImpressao(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    setWindowTitle(QStringLiteral("Porta Impressão"));

    pnlBotoes = new QFrame(this);
    pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    b_OK = new QToolButton(pnlBotoes);
    b_OK->setObjectName(QStringLiteral("b_OK"));
    b_OK->setText(QStringLiteral("&OK"));
    b_OK->setToolTip(QStringLiteral("Confirma a Porta de Impressão"));
    auto *barra = new QHBoxLayout(pnlBotoes);
    barra->addWidget(b_OK);
    barra->addStretch();

    GroupBox1 = new QGroupBox(QStringLiteral("Porta"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
                         QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("COM1"),
                         QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    auto *grupo = new QVBoxLayout(GroupBox1);
    grupo->addWidget(ComboBox1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlBotoes);
    layout->addWidget(GroupBox1);

    connect(b_OK, &QToolButton::clicked, this, ExceptionHook::guarded([this](bool) { b_OKClick(); }));
}

void TF_PortaImpressao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ExceptionHook::guard([this] { FormShow(); });
}

void TF_PortaImpressao::FormShow()
{
    if (!QFile::exists(kArquivoPorta))
        return;
    ComboBox1->setEditText(LePortaImpressaoArquivo(kArquivoPorta));
}

void TF_PortaImpressao::b_OKClick()
{
    if (ComboBox1->currentText().isEmpty()) {
        ModalRunner::error(this, QStringLiteral("Erro"), QStringLiteral("A porta de impressão não foi selecionada!"));
        throw ExceptionHook::Abort();
    }
    GravaPortaImpressaoArquivo(kArquivoPorta, ComboBox1->currentText());
    accept();
}
