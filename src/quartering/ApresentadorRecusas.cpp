#include "ApresentadorRecusas.h"

#include "Panel.h"
#include "StationLog.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

void tamanhoDaFonte(QWidget *w, int tamanho)
{
    QFont f = w->font();
    f.setPointSize(tamanho);
    w->setFont(f);
}

} // namespace

void ApresentadorRecusas::mostra(const Recusa &recusa) const
{
    qCDebug(lcStation).noquote() << "refused:" << recusa.texto.simplified();
    switch (recusa.forma) {
    case Recusa::Forma::Painel:
        mostraNoPainel(recusa);
        break;
    case Recusa::Forma::Linha:
        mostraNaLinha(recusa, 12);
        break;
    case Recusa::Forma::LinhaPlano:
        mostraNaLinha(recusa, recusa.tamanho);
        break;
    case Recusa::Forma::Padrao:
        ExibeMensagemPadrao(recusa.texto, recusa.tamanho, recusa.som);
        break;
    }
    enviaOperador(recusa);
}

void ApresentadorRecusas::mostraNoPainel(const Recusa &recusa) const
{
    auto *f = new TF_Mensagem(m_tela);
    const auto libera = qScopeGuard([f] { delete f; });
    tamanhoDaFonte(f->Panel1, recusa.tamanho);
    f->Panel1->setCaption(recusa.texto);
    f->SpeedButton2->hide();
    f->SpeedButton3->hide();
    f->SpeedButton1->show();
    f->showModal();
}

void ApresentadorRecusas::mostraNaLinha(const Recusa &recusa, int tamanhoDoPainel) const
{
    auto *f = new TF_Mensagem(m_tela);
    const auto libera = qScopeGuard([f] { delete f; });
    tamanhoDaFonte(f->Panel1, tamanhoDoPainel);
    f->Panel1->setCaption(QString());
    f->SpeedButton2->hide();
    f->SpeedButton3->hide();
    f->lblPnlMsg->show();
    // Size 0: the line keeps its own.
    if (recusa.tamanho > 0)
        tamanhoDaFonte(f->lblPnlMsg, recusa.tamanho);
    f->lblPnlMsg->setCaption(recusa.texto);
    f->showModal();
}

void ApresentadorRecusas::enviaOperador(const Recusa &recusa) const
{
    for (const QString &nome : recusa.limpa) {
        QWidget *w = m_tela->findChild<QWidget *>(nome);
        if (auto *campo = qobject_cast<QLineEdit *>(w))
            campo->clear();
        else if (auto *rotulo = qobject_cast<QLabel *>(w))
            rotulo->clear();
    }
    if (recusa.foco.isEmpty())
        return;
    if (QWidget *w = m_tela->findChild<QWidget *>(recusa.foco))
        w->setFocus();
}
