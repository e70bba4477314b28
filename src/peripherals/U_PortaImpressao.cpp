/*
 * Keeps the chosen print port in a one-line text file and lets the operator edit it in a small
 * dialog. FormShow loads the stored port into the combo box; b_OKClick refuses an empty text,
 * writes the file and only then accepts the dialog. The reader and the writer share one line
 * layout, a fixed prefix followed by the port, so they must change together. Write failures travel
 * as exceptions.
 */
#include "U_PortaImpressao.h"

#include "ExceptionHook.h"
#include "ModalRunner.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>
#include <QCoreApplication>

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
    // The cut is one short of the 8-character prefix, and trimmed() takes the space left over:
    // "[PORTA] LPT1" gives " LPT1", then "LPT1". The prefix itself is not checked, and a line of 7
    // characters or fewer gives an empty port.
    return linha.mid(7).trimmed();
}

void GravaPortaImpressaoArquivo(const QString &arquivo, const QString &porta)
{
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw std::runtime_error(QCoreApplication::translate("U_PortaImpressao", "Não foi possível apagar o arquivo %1.").arg(arquivo).toStdString());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QCoreApplication::translate("U_PortaImpressao", "Não foi possível criar o arquivo %1: %2").arg(arquivo, f.errorString()).toStdString());
    const QByteArray linha = (kPrefixo + porta).toLocal8Bit();
    // The flush brings out errors that buffering would otherwise hide until close(); the error
    // text is copied before close() because closing resets it.
    const bool escrito = f.write(linha) == linha.size() && f.flush();
    const QString erro = f.errorString();
    f.close();
    if (!escrito)
        throw std::runtime_error(QCoreApplication::translate("U_PortaImpressao", "Erro de escrita no arquivo %1: %2").arg(arquivo, erro).toStdString());
}

TF_PortaImpressao::TF_PortaImpressao(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_PortaImpressao"));
    setWindowTitle(QCoreApplication::translate("U_PortaImpressao", "Porta Impressão"));

    b_OK = addSpeedButton(ToolBar1, QStringLiteral("b_OK"), QStringLiteral("&OK"), QCoreApplication::translate("U_PortaImpressao", "Confirma a Porta de Impressão"),
                          QStyle::SP_DialogOkButton);
    // OK comes before Sair on the strip.
    if (auto *barra = qobject_cast<QBoxLayout *>(ToolBar1->layout())) {
        barra->removeWidget(b_OK);
        // The index is taken after the removal, so it is already that of the shortened layout.
        barra->insertWidget(barra->indexOf(B_Sair), b_OK);
    }

    GroupBox1 = new QGroupBox(QCoreApplication::translate("U_PortaImpressao", "Porta"), clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("GENERIC"), QStringLiteral("LPT1"),
                         QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("COM1"),
                         QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    // Filling an empty combo box selects its first item; clearing this keeps PRN from passing as
    // the operator's choice.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    auto *grupo = new QVBoxLayout(GroupBox1);
    grupo->addWidget(ComboBox1);
    clientLayout()->addWidget(GroupBox1);

    // b_OKClick can leave by exception, which must not pass through Qt's signal delivery.
    connect(b_OK, &QToolButton::clicked, this, ExceptionHook::guarded([this](bool) { b_OKClick(); }));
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
        ModalRunner::error(this, QCoreApplication::translate("U_PortaImpressao", "Erro"), QCoreApplication::translate("U_PortaImpressao", "A porta de impressão não foi selecionada!"));
        // Leaves before the write and accept().
        throw ExceptionHook::Abort();
    }
    GravaPortaImpressaoArquivo(kArquivoPorta, ComboBox1->currentText());
    accept();
}
