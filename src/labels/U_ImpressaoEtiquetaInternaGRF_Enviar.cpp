#include "U_ImpressaoEtiquetaInternaGRF_Enviar.h"

#include "DBGrid.h"
#include "Database.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "Query.h"
#include "RotinasBD.h"
#include "U_EnvioImpressora.h"

#include <QHeaderView>
#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <stdexcept>
#include <QCoreApplication>

namespace {

const QString kSelecionado = QStringLiteral("SELECIONADO");
const QString kStatus = QStringLiteral("STATUS");
const QString kNomeArquivo = QStringLiteral("NOME_ARQUIVO");
const QString kIdArquivo = QStringLiteral("ID_ARQUIVOS_GRF");
const QString kPacote = QStringLiteral("DESCRICAO_PACOTE");

// The port that takes no files here: its raw spooler route is for labels only.
class PortaInvalida : public std::runtime_error
{
public:
    explicit PortaInvalida(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};

QString textoDoErro(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception &e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Erro desconhecido");
    }
}

} // namespace

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(Query *Q_GrfItem, QWidget *parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    setWindowTitle(QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Selecionar Arquivos"));
    resize(680, 460);

    btnConfirmar = addSpeedButton(ToolBar1, QStringLiteral("btnConfirmar"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "&Enviar"),
                                  QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Envia .GRF para a Impressora"), QStyle::SP_ArrowUp);
    // Enviar first, Sair after it.
    auto *linha = static_cast<QBoxLayout *>(ToolBar1->layout());
    linha->removeWidget(btnConfirmar);
    linha->insertWidget(linha->indexOf(B_Sair), btnConfirmar);

    Q_ArqGRF = new Query(QStringLiteral("Data_Base"));
    Q_ArqGRF->sql() = {QStringLiteral("SELECT ARQUIVO"), QStringLiteral("FROM KELDA_PCP.ARQUIVOS_GRF "),
                       QStringLiteral("WHERE ID_ARQUIVOS_GRF = :ID_ARQUIVOS_GRF")};

    grdGRFItem = new DBGrid(Q_GrfItem, clientArea());
    grdGRFItem->setObjectName(QStringLiteral("grdGRFItem"));
    grdGRFItem->setColumns({GridColumn(kSelecionado, QString(), 30, {}, Qt::AlignCenter, true),
                            GridColumn(kNomeArquivo, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Arquivo GRF"), 130),
                            GridColumn(kIdArquivo, QStringLiteral("ID"), 60),
                            GridColumn(kPacote, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Pacote"), 210),
                            GridColumn(kStatus, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Status"))});
    grdGRFItem->horizontalHeader()->setStretchLastSection(true);
    grdGRFItem->refresh();
    Memo1 = new QPlainTextEdit(clientArea());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(130);
    clientLayout()->addWidget(grdGRFItem, 1);
    clientLayout()->addWidget(Memo1);

    connect(btnConfirmar, &QToolButton::clicked, this, ExceptionHook::guarded([this] { btnConfirmarClick(); }));
    FormCreate();
}

TF_ImpressaoEtiquetaInternaGRF_Enviar::~TF_ImpressaoEtiquetaInternaGRF_Enviar()
{
    delete grdGRFItem; // its model reads the package screen's query until it goes
    delete Q_ArqGRF;
}

QueryModel *TF_ImpressaoEtiquetaInternaGRF_Enviar::itens() const
{
    return grdGRFItem->queryModel();
}

bool TF_ImpressaoEtiquetaInternaGRF_Enviar::algumMarcado() const
{
    for (int linha = 0; linha < itens()->rowCount(); ++linha) {
        if (itens()->value(linha, kSelecionado).toDouble() == 1.0)
            return true;
    }
    return false;
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::btnConfirmarClick()
{
    Memo1->clear();
    if (!algumMarcado()) {
        ModalRunner::warning(this, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Aviso"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "É Necessário selecionar ao menos um arquivo!"));
        return;
    }
    const QString estacao = NomeEstacao();
    int falhas = 0;
    for (int linha = 0; linha < itens()->rowCount(); ++linha) {
        if (itens()->value(linha, kSelecionado).toDouble() != 1.0)
            continue;
        try {
            if (!enviaArquivo(linha)) {
                ++falhas;
                continue;
            }
            registraEnvio(linha, estacao);
        } catch (...) {
            falhou(linha, QStringLiteral("FALHA: ") + textoDoErro(std::current_exception()) + QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", ". Arquivo ")
                              + itens()->value(linha, kNomeArquivo).toString());
            ++falhas;
        }
    }
    if (itens()->rowCount() > 0)
        grdGRFItem->setCurrentIndex(itens()->index(0, 0));
    if (falhas > 0)
        ModalRunner::warning(this, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Aviso"),
                             QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    else
        ModalRunner::information(this, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Informação"), QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Procedimento de Envio concluído!"));
}

QString TF_ImpressaoEtiquetaInternaGRF_Enviar::StatusFalhou()
{
    return QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Falhou");
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::falhou(int linha, const QString &textoLog)
{
    Memo1->appendPlainText(textoLog);
    itens()->setValue(linha, kStatus, StatusFalhou());
}

// The file's text goes as it is stored: no line end added, no check that it is GRF (the printer judges).
bool TF_ImpressaoEtiquetaInternaGRF_Enviar::enviaArquivo(int linha)
{
    const QString nome = itens()->value(linha, kNomeArquivo).toString();
    if (sPorta == QLatin1String("GENERIC")) {
        const QString texto = QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Porta inválida! (%1)").arg(sPorta);
        ModalRunner::error(this, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Erro"), texto);
        throw PortaInvalida(texto);
    }
    const bool dispositivoTexto = sPorta == QLatin1String("TSPRN") || sPorta == QLatin1String("PRN");
    SaidaImpressora saida(sPorta, dispositivoTexto, ConfiguracaoImpressao::carrega());
    if (!saida.abre()) {
        falhou(linha, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "FALHA: Acesso Negado. Arquivo %1").arg(nome));
        return false;
    }
    const QByteArray dados = conteudoArquivo(itens()->value(linha, kIdArquivo).toDouble());
    if (!saida.escreve(dados))
        throw std::runtime_error(MensagemFalhaEnviar().toStdString());
    if (!saida.fecha())
        throw std::runtime_error(MensagemFalhaFechar().toStdString());
    Memo1->appendPlainText(QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "SUCESSO: Arquivo %1 OK!").arg(nome));
    itens()->setValue(linha, kSelecionado, 0.0);
    itens()->setValue(linha, kStatus, QCoreApplication::translate("U_ImpressaoEtiquetaInternaGRF_Enviar", "Enviado com sucesso!"));
    return true;
}

QByteArray TF_ImpressaoEtiquetaInternaGRF_Enviar::conteudoArquivo(double idArquivo)
{
    Q_ArqGRF->close();
    Q_ArqGRF->paramByName(QStringLiteral("ID_ARQUIVOS_GRF")).setAsFloat(idArquivo);
    Q_ArqGRF->open();
    return Q_ArqGRF->fieldByName(QStringLiteral("ARQUIVO")).asString().toUtf8();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::registraEnvio(int linha, const QString &estacao)
{
    Query q(QStringLiteral("Data_Base"));
    q.sql() = {QStringLiteral("INSERT INTO kelda_pcp.arquivos_grf_impressao"),
               QStringLiteral("       (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote, nome_arquivo, data_impressao,"),
               QStringLiteral("        usuario_impressao, estacao_trabalho, porta_impressao)"),
               QStringLiteral("VALUES (nextval('kelda_pcp.sq_arquivos_grf_impressao'), :id_arquivos_grf, :descricao_pacote, :nome_arquivo,"),
               QStringLiteral("        sysdate(), trim(kelda_user()), :estacao_trabalho, :porta_impressao)")};
    q.paramByName(QStringLiteral("id_arquivos_grf")).setAsFloat(itens()->value(linha, kIdArquivo).toDouble());
    q.paramByName(QStringLiteral("descricao_pacote")).setAsString(itens()->value(linha, kPacote).toString());
    q.paramByName(QStringLiteral("nome_arquivo")).setAsString(itens()->value(linha, kNomeArquivo).toString());
    q.paramByName(QStringLiteral("estacao_trabalho")).setAsString(estacao);
    q.paramByName(QStringLiteral("porta_impressao")).setAsString(sPorta);
    Transaction transacao(q.database());
    q.execSql();
    transacao.commit();
}
