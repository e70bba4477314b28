#include "U_QuarteioImpressora.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSettings>
#include <QVBoxLayout>
#include <QCoreApplication>

namespace {
const QString kArquivo = QStringLiteral("PORTIMPRESSORA.INI");
const QString kChave = QStringLiteral("PORTIMPRESSORA");
} // namespace

TF_QuarteioImpressora::TF_QuarteioImpressora(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_QuarteioImpressora"));
    setWindowTitle(QCoreApplication::translate("U_QuarteioImpressora", "Impressora"));

    GroupBox1 = new QGroupBox(QCoreApplication::translate("U_QuarteioImpressora", "Porta Impressora"), clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    cmbPortaImpressora = new QComboBox(GroupBox1);
    cmbPortaImpressora->setObjectName(QStringLiteral("cmbPortaImpressora"));
    cmbPortaImpressora->setEditable(true);
    cmbPortaImpressora->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                                  QStringLiteral("LPT3"), QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")});
    cmbPortaImpressora->setCurrentIndex(-1);
    cmbPortaImpressora->setEditText(QStringLiteral("cmbPortaImpressora"));
    auto *grupo = new QVBoxLayout(GroupBox1);
    grupo->addWidget(cmbPortaImpressora);

    clientLayout()->addWidget(GroupBox1);
}

void TF_QuarteioImpressora::CarregaPortaImpressora(const QString &secao)
{
    QSettings ini(kArquivo, QSettings::IniFormat);
    ini.beginGroup(secao);
    cmbPortaImpressora->setEditText(ini.value(kChave, cmbPortaImpressora->currentText()).toString());
}

void TF_QuarteioImpressora::GravaPortaImpressora(const QString &secao)
{
    QSettings ini(kArquivo, QSettings::IniFormat);
    ini.beginGroup(secao);
    ini.setValue(kChave, cmbPortaImpressora->currentText());
    ini.endGroup();
    ini.sync();
}
