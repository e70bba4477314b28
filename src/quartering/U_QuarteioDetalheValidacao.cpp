// The station's checks before a piece may be confirmed: the carcass label, the storage address and the
// production plan.
#include "U_QuarteioDetalhe.h"

#include "DBLookupComboBox.h"
#include "ExceptionHook.h"
#include "Panel.h"
#include "Query.h"
#include "Rotinas.h"
#include "RotinasBD.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_Quarteio.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSerialPort>
#include <QScopeGuard>
#include <QToolButton>

#include <stdexcept>

using namespace U_QuarteioDetalhe;

namespace {

// Digits of a label read as a number: anything else is a conversion error, which ends the operation through
// the exception dialog instead of checking a registration the label does not hold.
int inteiroDaEtiqueta(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(("'" + texto + "' is not a valid integer value").toStdString());
    return v;
}

double numeroDaEtiqueta(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(v))
        throw std::runtime_error(("'" + texto + "' is not a valid floating point value").toStdString());
    return v;
}

const QString kAbrir = QStringLiteral("F1-&Abrir Pesagem");
const QChar CR = QChar(13);
const QChar DQ = QLatin1Char('"');

void editavel(QLineEdit *edit, bool sim)
{
    edit->setReadOnly(!sim);
    edit->setStyleSheet(sim ? QStringLiteral("background-color: white;") : QStringLiteral("background-color: palette(button);"));
}

QString dataComoTexto(const QDateTime &d)
{
    if (d.time() == QTime(0, 0))
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString numeroComoTexto(const Field &f)
{
    if (f.isNull())
        return QString();
    return QString::number(f.asFloat(), 'g', 15);
}

} // namespace

QString TF_QuarteioDetalhe::ColunaFlagRegistroAbate(const QString &meiaETipo)
{
    static const QStringList colunas = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                        QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")};
    const QString c = meiaETipo.trimmed().toUpper();
    for (const QString &col : colunas) {
        if (c == col)
            return col;
    }
    return QString();
}

// Manual mode --------------------------------------------------------------------------------------

void TF_QuarteioDetalhe::chkManualClick()
{
    const bool serial = parametroPeriferico.TipoLeitor == QLatin1String("S");
    if (chkManual->isChecked()) {
        editavel(edtManualID, btnAbrirPesagem->text() != kAbrir);
        edtManualID->clear();
        if (serial)
            FechaPorta(ComPortLeitor);
    } else {
        editavel(edtManualID, false);
        if (serial)
            AbrePortaLeitor(ComPortLeitor, ComDataPacketLeitor, parametroPeriferico);
    }
    edtManualID->setFocus();
    lblMensagem->setCaption(QString());
}

void TF_QuarteioDetalhe::LocalizaParametros(double campo_chave, const QString &coluna_relacionada)
{
    Q_ParametoCodigoBarras->close();
    Q_ParametoCodigoBarras->paramByName(QStringLiteral("campo_chave")).setAsFloat(campo_chave);
    Q_ParametoCodigoBarras->paramByName(QStringLiteral("coluna_relacionada")).setAsString(coluna_relacionada);
    Q_ParametoCodigoBarras->open();
}

void TF_QuarteioDetalhe::edtManualIDExit()
{
    if (edtManualID->text().trimmed().isEmpty())
        return;
    // Moving the focus while the label is checked must not check the same label again from inside.
    if (m_lendoEtiqueta)
        return;
    m_lendoEtiqueta = true;
    const auto fim = qScopeGuard([this] { m_lendoEtiqueta = false; });
    CodBarra = edtManualID->text().trimmed().toUpper();
    if (CodBarra == QLatin1String("PA")) {
        tipo_peca = 9;
        etiqueta_lida = true;
        return;
    }
    if (chkManual->isChecked() && CodBarra.size() < 16) {
        const int n = int(CodBarra.size());
        LocalizaParametros(n, QStringLiteral("NUMERO_CAIXA"));
        const qint64 digitos = Q_ParametoCodigoBarras->isEmpty() ? 0 : Q_ParametoCodigoBarras->fieldByName(QStringLiteral("QTD_DIGITOS")).asInteger();
        if (digitos != n) {
            qtd_dig = 16 - n;
            const QChar primeiro = CodBarra.at(0);
            if (primeiro != QLatin1Char('R') && primeiro != QLatin1Char('A'))
                CodBarra = QStringLiteral("R") + QString(qtd_dig - 1, QLatin1Char('0')) + CodBarra;
            else
                CodBarra = QString(primeiro) + QString(qtd_dig, QLatin1Char('0')) + CodBarra.mid(1);
            edtManualID->setText(CodBarra);
        } else {
            tipo_peca = 0;
            etiqueta_lida = true;
        }
    }
    ValidaEtiquetaCarcaca(edtManualID, edtManualID->text(), erro);
    if (erro) {
        ReiniciaPesagem(true);
    } else {
        btnProduto->setEnabled(true);
        editavel(edtProduto, true);
    }
}

void TF_QuarteioDetalhe::AbreDadosEtiqueta(double idRegistroAbate, int bandaNumero, int tipo)
{
    Q_DadosEtiqueta->close();
    Q_DadosEtiqueta->paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setAsFloat(idRegistroAbate);
    Q_DadosEtiqueta->paramByName(QStringLiteral("BANDA")).setAsInteger(bandaNumero);
    Q_DadosEtiqueta->paramByName(QStringLiteral("TIPO")).setAsInteger(tipo);
    Q_DadosEtiqueta->open();
    const bool tem = !Q_DadosEtiqueta->isEmpty();
    auto campo = [&](const char *nome) { return tem ? Q_DadosEtiqueta->fieldByName(QLatin1String(nome)).asString() : QString(); };
    DBText1->setText(campo("DESCRICAO_ESPECIE"));
    DBText2->setText(campo("BANDA"));
    DBText3->setText(tem ? dataComoTexto(Q_DadosEtiqueta->fieldByName(QStringLiteral("DATA_ABATE")).asDateTime()) : QString());
    DBText4->setText(campo("ID_LOTE_ABATE"));
    DBText5->setText(campo("DESCRICAO_TIPO"));
    DBText6->setText(campo("SEQUENCIA_ABATE"));
    txtProdutoEstoquet->setText(campo("DESCRICAO_PRODUTO_ESTOQUE"));
}

void TF_QuarteioDetalhe::ValidaEtiquetaCarcaca(QWidget *Sender, const QString &Etiqueta, bool &Falha)
{
    const QString texto = Etiqueta.trimmed();
    if (texto.isEmpty())
        return;
    TF_Quarteio *lista = F_Quarteio;
    bool falhou = false;
    auto falha = [&](const QString &mensagem) {
        MensagemLinha(mensagem, 18);
        falhou = true;
        Falha = true;
    };

    // 1. The next exit of the product field checks again.
    codigo_produto_anterior.clear();

    // 2-4. Shape of the code.
    if (texto.left(1).trimmed().toUpper() != QLatin1String("R")) {
        falha(CR + QStringLiteral("Operação não permitida! A Etiqueta Lida ") + DQ + texto + DQ
              + QStringLiteral(" não é uma etiqueta de Rastreabilidade válida!"));
    } else {
        const QString meia = texto.mid(14, 1);
        if (meia.isEmpty() || !QStringLiteral("12AB").contains(meia)) {
            falha(CR + QStringLiteral("Operação não permitida! O código da Banda da carcaça informada está errado! São aceitos somente os "
                                      "valores: 1 ou 2 ou A ou B"));
        } else {
            const QString tipo = texto.mid(15, 1);
            if (tipo.isEmpty() || !QStringLiteral("123").contains(tipo)) {
                falha(CR + QStringLiteral("Operação não permitida! O tipo de carcaça informado está errado! São aceitos somente os valores: "
                                          "1, 2 ou 3 (Traseiro, PA ou Dianteiro)!"));
                Pesando = false;
            }
        }
    }

    // 5. Fresh parameters for every label.
    Query *par = lista->Q_Parametros;
    par->close();
    par->open();

    if (falhou)
        return; // step 16 needs a label that passed

    QString meia = texto.mid(14, 1);
    const QString tipoTexto = texto.mid(15, 1);
    const int tipo = tipoTexto.toInt();
    const int bandaNumero = (meia == QLatin1String("1") || meia == QLatin1String("A")) ? 1 : 2;

    // 7. Half-character standard of the plant.
    if (par->fieldByName(QStringLiteral("validar_padrao_etq_rastreab")).asInteger() == 1) {
        const QString padrao = par->fieldByName(QStringLiteral("padrao_etq_rastreabilidade")).asString();
        QString nova = meia;
        if (padrao == QLatin1String("N"))
            nova = meia == QLatin1String("A") ? QStringLiteral("1") : meia == QLatin1String("B") ? QStringLiteral("2") : meia;
        else if (padrao == QLatin1String("A"))
            nova = meia == QLatin1String("1") ? QStringLiteral("A") : meia == QLatin1String("2") ? QStringLiteral("B") : meia;
        if (nova != meia) {
            meia = nova;
            edtManualID->setText(texto.left(14) + meia + tipoTexto);
        }
    }

    const double registro = numeroDaEtiqueta(texto.mid(1, 13));

    // 8. Check-weighing release.
    const qint64 regra = par->fieldByName(QStringLiteral("bloqueia_quarteio_pesagem_conf")).asInteger();
    if (regra == 1) {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT * FROM ("),
            QStringLiteral("SELECT c.id_carcaca_pesagem_conferencia, c.peso_conferencia peso_frio,"),
            QStringLiteral("       CASE WHEN :banda = 1 THEN cp.peso1 ELSE cp.peso2 END peso_quente,"),
            QStringLiteral("       COALESCE((SELECT MAX(c2.id_carcaca_pesagem_conferencia) FROM kelda_pec.carcaca_pesagem_conferencia c2"),
            QStringLiteral("                  WHERE c2.id_registro_abate = c.id_registro_abate AND c2.banda = c.banda"),
            QStringLiteral("                    AND c2.situacao = 'L'), 0) existe_pesagem_liberada"),
            QStringLiteral("  FROM kelda_pec.carcaca_pesagem_conferencia c"),
            QStringLiteral("  JOIN kelda_pec.carcaca_pesagem cp ON cp.id_carcaca_pesagem = c.id_carcaca_pesagem"),
            QStringLiteral(" WHERE c.id_registro_abate = :id_registro_abate AND c.banda = :banda"),
            QStringLiteral(" ORDER BY c.data_conferencia DESC, c.id_carcaca_pesagem_conferencia DESC"),
            QStringLiteral(") X LIMIT 1"),
        };
        q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(registro);
        q.paramByName(QStringLiteral("banda")).setAsInteger(bandaNumero);
        q.open();
        if (q.isEmpty()) {
            falha(CR + QStringLiteral("Atenção! Esta carcaça não pode ser quarteada pois não existe Pesagem de Conferência para a mesma!"));
        } else if (q.fieldByName(QStringLiteral("existe_pesagem_liberada")).asFloat() == 0) {
            falha(CR + QStringLiteral("Atenção! Carcaça não pode ser quarteada pois esta com Peso Frio(") + numeroComoTexto(q.fieldByName(QStringLiteral("peso_frio")))
                  + QStringLiteral(") maior que o Peso Quente(") + numeroComoTexto(q.fieldByName(QStringLiteral("peso_quente"))) + QStringLiteral(")!"));
        }
    } else if (regra == 2) {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT CAST(string_agg(CAST(x.sequencia_abate AS VARCHAR(20)), ',') AS VARCHAR(100)) SEQUENCIAS_SEM_CONFERIR"),
            QStringLiteral("  FROM (SELECT DISTINCT CASE WHEN hi.conferir_pesagem = 1 THEN 1 ELSE 0 END conferir, r.sequencia_abate,"),
            QStringLiteral("               CASE WHEN EXISTS (SELECT 1 FROM kelda_pec.carcaca_pesagem_conferencia c"),
            QStringLiteral("                                  WHERE c.id_registro_abate = r.id_registro_abate AND c.situacao = 'L'"),
            QStringLiteral("                                    AND COALESCE(c.banda, :banda) = hi.banda) THEN 1 ELSE 0 END pesadas"),
            QStringLiteral("          FROM kelda_pec.registro_abate r"),
            QStringLiteral("          JOIN kelda_pcp.parametros p ON r.codigo_empresa = p.codigo_empresa"),
            QStringLiteral("          JOIN kelda_pec.historico_abertura_camara_item hi ON r.id_registro_abate = hi.id_registro_abate"),
            QStringLiteral("         WHERE hi.id_historico_abertura_camara = (SELECT MAX(hi2.id_historico_abertura_camara)"),
            QStringLiteral("                                                    FROM kelda_pec.historico_abertura_camara_item hi2"),
            QStringLiteral("                                                   WHERE hi2.id_registro_abate = :id_registro_abate AND hi2.banda = :banda)"),
            QStringLiteral("         ORDER BY r.sequencia_abate) x"),
            QStringLiteral(" WHERE x.pesadas = 0 AND x.conferir = 1"),
        };
        q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(registro);
        q.paramByName(QStringLiteral("banda")).setAsInteger(bandaNumero);
        q.open();
        const QString semConferir = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("SEQUENCIAS_SEM_CONFERIR")).asString().trimmed();
        if (!semConferir.isEmpty()) {
            falha(CR + QStringLiteral("As carcaças de sequência (") + semConferir
                  + QStringLiteral("), não estão liberadas na pesagem de conferência! Não permitido o quarteio das carcaças dessa câmara!Verifique!"));
        }
    }

    // 9. Carcass panel; another kind of piece needs another product.
    AbreDadosEtiqueta(registro, bandaNumero, tipo);
    const bool dados = !Q_DadosEtiqueta->isEmpty();
    const double tipoLido = dados ? Q_DadosEtiqueta->fieldByName(QStringLiteral("TIPO")).asFloat() : 0;
    const double especieLida = dados ? Q_DadosEtiqueta->fieldByName(QStringLiteral("ID_ESPECIE")).asFloat() : 0;
    if (tipoLido != vtipoPecaOld || especieLida != vidEspecieOld) {
        vtipoPecaOld = tipoLido;
        vidEspecieOld = especieLida;
        edtProduto->clear();
        txtProduto->clear();
    }
    const QString descricaoProduto = dados ? Q_DadosEtiqueta->fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).asString() : QString();
    const QString ordem = QString::number(lista->id_tabela_pcp);

    // 10. The order must be for this raw material and slaughter date.
    {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT op.data_abate FROM kelda_pcp.ordem_producao op"),
            QStringLiteral(" WHERE op.sequencial_produto = :sequencial_produto AND op.id_tabela_pcp = :id_tabela_pcp"),
        };
        if (dados)
            q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(Q_DadosEtiqueta->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
        else
            q.paramByName(QStringLiteral("sequencial_produto")).clear(FieldType::Float);
        q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(lista->id_tabela_pcp);
        q.open();
        if (q.isEmpty()) {
            falha(CR + QStringLiteral("Operação não permitida! A matéria-prima ") + descricaoProduto + QStringLiteral(" não está cadastra na ") + CR
                  + QStringLiteral("OP ") + ordem + QStringLiteral("!"));
        } else if (!q.fieldByName(QStringLiteral("data_abate")).isNull() && dados
                   && q.fieldByName(QStringLiteral("data_abate")).asDateTime().date()
                          != Q_DadosEtiqueta->fieldByName(QStringLiteral("DATA_ABATE")).asDateTime().date()) {
            falha(CR + QStringLiteral("Operação não permitida! A etiqueta lida pertence a ") + CR + QStringLiteral("data de abate ")
                  + dataComoTexto(Q_DadosEtiqueta->fieldByName(QStringLiteral("DATA_ABATE")).asDateTime()) + QStringLiteral(" não cadastrada na OP ")
                  + ordem + CR + QStringLiteral(" para o produto ") + descricaoProduto);
        }
    }

    QString codigo = edtProduto->text().trimmed();

    // 11. The product must be an item of the order.
    if (!falhou && !codigo.isEmpty()) {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT 1 FROM kelda_pcp.item_tabela_pcp IP"),
            QStringLiteral(" WHERE IP.sequencial_produto = :sequencial_produto AND IP.id_tabela_pcp = :id_tabela_pcp"),
        };
        q.paramByName(QStringLiteral("sequencial_produto")).setAsInteger(SequencialProduto(codigo));
        q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(lista->id_tabela_pcp);
        q.open();
        if (q.isEmpty()) {
            const QVariant descricao = BuscaCampo(QStringLiteral("KELDA_VEN.PRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_PRODUTO"),
                                                  QString(), codigo);
            falha(CR + QStringLiteral("Operação não permitida! O produto ") + descricao.toString() + QStringLiteral(" não está cadastrado na ") + CR
                  + QStringLiteral("OP ") + ordem + QStringLiteral("!"));
        }
    }

    // 12. The product must belong to the carcass product's group within the order's family.
    const double produtoCarcaca = dados ? Q_DadosEtiqueta->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO_CARCACA")).asFloat() : 0;
    if (!falhou && produtoCarcaca != 0) {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT pr.codigo_produto"),
            QStringLiteral("  FROM kelda_pcp.grupo g, kelda_ven.produto pr"),
            QStringLiteral(" WHERE pr.id_grupo = g.id_grupo"),
            QStringLiteral("   AND g.id_grupo IN (SELECT gm.id_grupo"),
            QStringLiteral("                        FROM kelda_pcp.grupo_materia_prima gm"),
            QStringLiteral("                        JOIN kelda_ven.produto p ON p.sequencial_produto = gm.sequencial_produto"),
            QStringLiteral("                        JOIN kelda_pcp.familia_materia_prima fmp ON fmp.codigo_material = p.codigo_material"),
            QStringLiteral("                       WHERE p.sequencial_produto = :sequencial_produto_carcaca AND fmp.id_familia = :id_familia)"),
            QStringLiteral("   AND g.id_familia = :id_familia"),
            QStringLiteral("   AND (pr.codigo_produto = :codigo_produto OR :codigo_produto = 'T')"),
            QStringLiteral("   AND EXISTS (SELECT 1 FROM kelda_pcp.item_tabela_pcp IP"),
            QStringLiteral("                 LEFT JOIN kelda_ven.produto P ON P.sequencial_produto = IP.sequencial_produto"),
            QStringLiteral("                WHERE IP.id_tabela_pcp = :id_tabela_pcp AND P.codigo_produto = pr.codigo_produto"),
        };
        if (texto.size() > 15)
            q.sql() << QStringLiteral("                  AND P.tipo_peca IN (") + TiposPeca(tipo) + QStringLiteral(")");
        q.sql() << QStringLiteral("               )");
        q.paramByName(QStringLiteral("sequencial_produto_carcaca")).setAsFloat(produtoCarcaca);
        q.paramByName(QStringLiteral("id_familia")).setAsFloat(lista->id_familia);
        q.paramByName(QStringLiteral("codigo_produto")).setAsString(codigo.isEmpty() ? QStringLiteral("T") : codigo);
        q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(lista->id_tabela_pcp);
        q.open();
        if (q.isEmpty() && !codigo.isEmpty()) {
            falha(CR + QStringLiteral("Atenção!O Produto ") + Q_DadosEtiqueta->fieldByName(QStringLiteral("DESCRICAO_PRODUTO_ESTOQUE")).asString()
                  + QStringLiteral(" não esta parametrizado como matéria-prima da família  ") + lista->codigo_familia + QStringLiteral(" - ")
                  + lista->descricao_familia + QStringLiteral(" da carcaça lida"));
            btnProduto->setEnabled(true);
            editavel(edtProduto, true);
            if (edtProduto->isVisible() && edtProduto->isEnabled())
                edtProduto->setFocus();
        } else if (q.recordCount() == 1 && codigo.isEmpty()) {
            edtProduto->setText(q.fieldByName(QStringLiteral("codigo_produto")).asString());
            edtProdutoExit();
        }
    }

    // 13. Propose the only product of the order that fits the piece.
    if (edtProduto->text().trimmed().isEmpty()) {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT pr.sequencial_produto, pr.codigo_produto, pr.descricao"),
            QStringLiteral("  FROM kelda_pcp.parametro_quarteio_especie p"),
            QStringLiteral("  JOIN kelda_pcp.item_tabela_pcp i ON i.sequencial_produto = p.sequencial_produto"),
            QStringLiteral("  JOIN kelda_ven.produto pr ON pr.sequencial_produto = p.sequencial_produto"),
            QStringLiteral(" WHERE pr.tipo_peca = :tipo_peca AND p.id_especie_gado = :id_especie_gado AND i.id_tabela_pcp = :id_tabela_pcp"),
        };
        q.paramByName(QStringLiteral("tipo_peca")).setAsInteger(tipo);
        q.paramByName(QStringLiteral("id_especie_gado")).setAsFloat(especieLida);
        q.paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(lista->id_tabela_pcp);
        q.open();
        if (q.recordCount() == 1 && Sender == edtManualID) {
            edtProduto->setText(q.fieldByName(QStringLiteral("codigo_produto")).asString());
            edtProdutoExit();
        }
    }

    codigo = edtProduto->text().trimmed();

    // 14. The carcass species must be allowed for the product.
    if (!falhou && !codigo.isEmpty()) {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT 1 FROM kelda_pcp.parametro_quarteio_especie P"),
            QStringLiteral(" WHERE P.sequencial_produto = :sequencial_produto AND P.id_especie_gado = :id_especie_gado"),
        };
        q.paramByName(QStringLiteral("sequencial_produto")).setAsInteger(SequencialProduto(codigo));
        q.paramByName(QStringLiteral("id_especie_gado")).setAsFloat(especieLida);
        q.open();
        if (q.isEmpty()) {
            falha(CR + QStringLiteral("Operação não permitida! A espécie da matéria prima não esta cadastrada como espécie de gado permitida nos "
                                      "Parâmetros do Quarteio do Produto."));
        }
    }

    // 15. Sex of the species against the product's.
    if (!falhou && !codigo.isEmpty()) {
        const QVariant ignorar = BuscaCampo(QStringLiteral("KELDA_VEN.PRODUTO"), QStringLiteral("IGNORAR_SEXO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                                            QString(), SequencialProduto(codigo));
        if (ignorar.isNull() || ignorar.toInt() != 1) {
            const QString sexoProduto = BuscaCampo(QStringLiteral("KELDA_VEN.PRODUTO"), QStringLiteral("SEXO"), QStringLiteral("CODIGO_PRODUTO"),
                                                   QString(), codigo)
                                            .toString();
            const QString sexoEspecie = dados ? Q_DadosEtiqueta->fieldByName(QStringLiteral("SEXO")).asString() : QString();
            if (sexoEspecie != sexoProduto)
                falha(CR + QStringLiteral("O sexo do produto não é o mesmo da espécie de gado da matéria-prima!"));
        }
    }

    // 16. Load the product the label settled on.
    if (!codigo.isEmpty() && !falhou && Sender == edtManualID)
        edtProdutoExit();
}

// Addresses and plan --------------------------------------------------------------------------------

bool TF_QuarteioDetalhe::VerificaEnderecoBloqueado(const QVariant &idEndereco)
{
    if (idEndereco.isNull())
        return true; // no address chosen: the confirmation's own address test refuses the piece
    Query q;
    q.sql() = {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT mb.descricao, h.observacao motivo_bloqueio, h.data, h.tipo"),
        QStringLiteral("  FROM kelda_mat.endereco_almoxarifado e"),
        QStringLiteral("  JOIN kelda_mat.historico_bloqueio_endereco h ON h.id_endereco_almoxarifado = e.id_endereco_almoxarifado"),
        QStringLiteral("  JOIN kelda_mat.motivo_bloqueio_endereco mb ON h.id_motivo_bloqueio_endereco = mb.id_motivo_bloqueio_endereco"),
        QStringLiteral(" WHERE h.tipo = 'B' AND e.situacao = 'B' AND e.id_endereco_almoxarifado = :id_endereco_almoxarifado"),
        QStringLiteral(" ORDER BY h.data DESC"),
        QStringLiteral(") X LIMIT 1"),
    };
    q.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(idEndereco.toDouble());
    q.open();
    if (!q.isEmpty() && q.fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("B")) {
        ExibeMensagemPadrao(QStringLiteral("Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: ") + DQ
                                + q.fieldByName(QStringLiteral("DESCRICAO")).asString() + DQ + QStringLiteral(" !"),
                            20, true);
        return false;
    }
    return true;
}

void TF_QuarteioDetalhe::cbxEnderecamentoExit()
{
    if (!VerificaEnderecoBloqueado(cbxEnderecamento->keyValue()))
        throw ExceptionHook::Abort();
}

bool TF_QuarteioDetalhe::VerificaCapacidadeEndereco(double idEndereco, double sequencialProduto)
{
    Query q;
    q.sql() = {
        QStringLiteral("SELECT X.*, X.ENDERECO || ' - ' || X.DESCRICAO ENDERECO_DESCRICAO,"),
        QStringLiteral("       X.NUMERO_POSICOES - X.QUANTIDADE_ENDERECADA NUMERO_POSICOES_DISPONIVEL"),
        QStringLiteral("  FROM (SELECT E.ID_CAMARA, E.DESCRICAO, E.BUSCA ENDERECO, E.ALOCADO, E.TIPO_ENDERECO, E.CODIGO_ALMOXARIFADO,"),
        QStringLiteral("               E.NUMERO_POSICOES, COALESCE(E.MODO_ARMAZENAGEM, 'C') MODO_ARMAZENAGEM,"),
        QStringLiteral("               COALESCE(E.PERMITE_MISTURAR_PRODUTOS, 1) PERMITE_MISTURAR_PRODUTOS,"),
        QStringLiteral("               (SELECT COUNT(*) FROM KELDA_PCP.QUARTEIO Q"),
        QStringLiteral("                 WHERE Q.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"),
        QStringLiteral("                   AND Q.ORIGEM = 'Q' AND Q.FORMA_PESAGEM = 'Q' AND Q.DATA_ESTORNO IS NULL AND Q.ID_PALLET IS NULL"),
        QStringLiteral("                   AND Q.DATA_MOVIMENTACAO BETWEEN add_days(sysdate(), -10) AND sysdate()) QUANTIDADE_ENDERECADA"),
        QStringLiteral("          FROM KELDA_MAT.ENDERECO_ALMOXARIFADO E"),
        QStringLiteral("          JOIN KELDA_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"),
        QStringLiteral("         WHERE E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO AND E.ATIVO = 1) X"),
    };
    q.paramByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).setAsFloat(idEndereco);
    q.open();

    auto recusa = [](const QString &texto) {
        ExibeMensagemPadrao(texto, 15, true);
        return false;
    };
    if (q.isEmpty())
        return recusa(QStringLiteral("Operação não permitida! Endereço não localizado ou não disponível!"));
    if (q.fieldByName(QStringLiteral("MODO_ARMAZENAGEM")).asString() != QLatin1String("C"))
        return recusa(QStringLiteral("Não é permitido endereçar Caixas/Peças em Endereços configurados para Armazenar Pallets! Por favor, verifique!"));
    const QString tipoEndereco = q.fieldByName(QStringLiteral("TIPO_ENDERECO")).asString();
    const QString mostrado = q.fieldByName(QStringLiteral("ENDERECO_DESCRICAO")).asString();
    const qint64 enderecada = q.fieldByName(QStringLiteral("QUANTIDADE_ENDERECADA")).asInteger();
    if (tipoEndereco == QLatin1String("U") && enderecada >= 1)
        return recusa(QStringLiteral("Operação não permitida! O Endereço ") + DQ + mostrado + DQ
                      + QStringLiteral(" é do tipo Único e já existe um Peças endereçado!"));
    if (q.fieldByName(QStringLiteral("ALOCADO")).asInteger() == 1 && tipoEndereco == QLatin1String("U"))
        return recusa(QStringLiteral("Operação não permitida! Endereço já alocado!"));
    if (tipoEndereco == QLatin1String("C") && q.fieldByName(QStringLiteral("NUMERO_POSICOES_DISPONIVEL")).asFloat() < 1)
        return recusa(QStringLiteral("Operação não permitida! O Endereço ") + DQ + mostrado + DQ + QStringLiteral(" é do tipo Coletivo com Capacidade para ")
                      + q.fieldByName(QStringLiteral("NUMERO_POSICOES")).asString() + QStringLiteral(" Peças, e já existem ")
                      + q.fieldByName(QStringLiteral("QUANTIDADE_ENDERECADA")).asString() + QStringLiteral(" Peças endereçadas!"));

    q.close();
    q.sql() = {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, COUNT(*) QTDE_PECAS"),
        QStringLiteral("  FROM KELDA_PCP.QUARTEIO Q"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = Q.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  JOIN KELDA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = Q.ID_ENDERECO_ALMOXARIFADO"),
        QStringLiteral("  LEFT JOIN KELDA_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA"),
        QStringLiteral(" WHERE Q.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO"),
        QStringLiteral("   AND Q.FORMA_PESAGEM = 'Q' AND Q.DATA_ESTORNO IS NULL AND Q.ORIGEM = 'Q'"),
        QStringLiteral("   AND E.PERMITE_MISTURAR_PRODUTOS = 0 AND E.ATIVO = 1"),
        QStringLiteral(" GROUP BY P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO"),
        QStringLiteral(") X WHERE X.SEQUENCIAL_PRODUTO <> :SEQUENCIAL_PRODUTO_LEITURA"),
    };
    q.paramByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).setAsFloat(idEndereco);
    q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO_LEITURA")).setAsFloat(sequencialProduto);
    q.open();
    if (!q.isEmpty())
        return recusa(QStringLiteral("Já existem ") + q.fieldByName(QStringLiteral("QTDE_PECAS")).asString() + QStringLiteral(" Peças do Produto ")
                      + q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString() + QStringLiteral(" - ")
                      + q.fieldByName(QStringLiteral("DESCRICAO_PRODUTO")).asString()
                      + QStringLiteral(" endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!"));
    return true;
}

void TF_QuarteioDetalhe::VerificaQuantidadePlano()
{
    if (erro)
        return;
    TF_Quarteio *lista = F_Quarteio;
    Query q;
    q.sql() = {
        QStringLiteral("SELECT COALESCE(I.QUANTIDADE_PRODUZIR, 0) QUANTIDADE_PRODUZIR,"),
        QStringLiteral("       CASE WHEN I.TIPO_UNIDADE_MEDIDA = 'U'"),
        QStringLiteral("            THEN (SELECT COUNT(*) FROM KELDA_PCP.LOTE_ENTRADA L"),
        QStringLiteral("                   WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP AND L.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND L.QUARTEIO = 1)"),
        QStringLiteral("            ELSE (SELECT SUM(L.PESO) FROM KELDA_PCP.LOTE_ENTRADA L"),
        QStringLiteral("                   WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP AND L.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND L.QUARTEIO = 1)"),
        QStringLiteral("       END QUANTIDADE_PRODUZIDA"),
        QStringLiteral("  FROM KELDA_PCP.ITEM_TABELA_PCP I"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral(" WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
    };
    q.paramByName(QStringLiteral("ID_TABELA_PCP")).setAsFloat(lista->id_tabela_pcp);
    q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(edtProduto->text().trimmed());
    q.open();
    if (q.isEmpty())
        return;
    const double produzir = q.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIR")).asFloat();
    const double produzida = q.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA")).isNull() ? 0 : q.fieldByName(QStringLiteral("QUANTIDADE_PRODUZIDA")).asFloat();
    if (produzir > produzida)
        return;
    erro = true;
    try {
        MensagemLinhaPlano(CR + QStringLiteral("Operação não permitida! A quantidade a produzir do produto ") + DQ + edtProduto->text() + DQ + CR
                           + QStringLiteral(" na OP ") + QString::number(lista->id_tabela_pcp) + QStringLiteral(" foi esgotada!"));
    } catch (...) {
    }
}

void TF_QuarteioDetalhe::MensagemLinhaPlano(const QString &texto)
{
    auto *f = new TF_Mensagem(this);
    const auto libera = qScopeGuard([f] { delete f; });
    QFont font = f->Panel1->font();
    font.setPointSize(14);
    f->Panel1->setFont(font);
    f->Panel1->setCaption(QString());
    f->SpeedButton2->hide();
    f->SpeedButton3->hide();
    QFont lf = f->lblPnlMsg->font();
    lf.setPointSize(14);
    f->lblPnlMsg->setFont(lf);
    f->lblPnlMsg->show();
    f->lblPnlMsg->setCaption(texto);
    f->showModal();
}

// Reading at confirmation --------------------------------------------------------------------------

namespace {

// A digit where the label must hold one; anything else ends the confirmation as a conversion error.

} // namespace

bool TF_QuarteioDetalhe::RegistroAbateLido(double idRegistro, const QString &meiaETipo)
{
    // The flag column is one of the six the slaughter record has; any other text names none.
    const QString coluna = ColunaFlagRegistroAbate(meiaETipo);
    if (coluna.isEmpty())
        return false;
    Q_RegistroAbate->close();
    Q_RegistroAbate->sql() = {
        QStringLiteral("select r.data_abate from kelda_pec.registro_abate r"),
        QStringLiteral(" where r.id_registro_abate = :id_registro_abate"),
        QStringLiteral("   and r.") + coluna + QStringLiteral(" = 1"),
    };
    Q_RegistroAbate->paramByName(QStringLiteral("id_registro_abate")).setAsFloat(idRegistro);
    Q_RegistroAbate->open();
    return !Q_RegistroAbate->isEmpty();
}

void TF_QuarteioDetalhe::LerEtiqueta()
{
    erro = false;
    if (edtManualID->text().trimmed().isEmpty())
        return;
    CodBarra = edtManualID->text().trimmed();
    TF_Quarteio *lista = F_Quarteio;

    if (chkManual->isChecked() && CodBarra.size() < 16) {
        qtd_dig = 16 - int(CodBarra.size());
        const QChar primeiro = CodBarra.at(0);
        if (primeiro != QLatin1Char('R') && primeiro != QLatin1Char('A'))
            CodBarra = QStringLiteral("R") + QString(qtd_dig - 1, QLatin1Char('0')) + CodBarra;
        else
            CodBarra = QString(primeiro) + QString(qtd_dig, QLatin1Char('0')) + CodBarra.mid(1);
        edtManualID->setText(CodBarra);
    }

    auto falhaEtiqueta = [this](bool limpaProduto) {
        if (limpaProduto)
            edtProduto->clear();
        edtManualID->clear();
        erro_codigo_barras = true;
        erro = true;
    };

    bool formaValida = false;
    if (CodBarra.size() == 16) {
        // Without the prefix the 16th character must be a digit: a letter there is a conversion error.
        formaValida = CodBarra.left(1).trimmed() == QLatin1String("R");
        if (!formaValida) {
            const int tipo16 = inteiroDaEtiqueta(CodBarra.mid(15, 1));
            formaValida = (tipo16 >= 1 && tipo16 <= 3)
                          || (Q_ParametoCodigoBarras->isActive() && !Q_ParametoCodigoBarras->isEmpty()
                              && Q_ParametoCodigoBarras->fieldByName(QStringLiteral("QTD_DIGITOS")).asInteger() == 16);
        }
    }
    if (!formaValida) {
        MensagemPainel(QStringLiteral("Código de Barras Inválido!"), 24);
        edtManualID->clear();
        edtManualID->setFocus();
        erro = true;
        return;
    }

    id_registro_abate = inteiroDaEtiqueta(CodBarra.mid(1, 13));
    QString meia = CodBarra.mid(14, 1);
    meia.replace(QLatin1Char('A'), QLatin1Char('1')).replace(QLatin1Char('B'), QLatin1Char('2'));
    banda = inteiroDaEtiqueta(meia);

    {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT R.ID_ESPECIE, R.DATA_ABATE, R.ID_LINHA_ABATE, L.DESCRICAO DESCRICAO_LINHA,"),
            QStringLiteral("       COALESCE(LB.DESCRICAO, L.DESCRICAO) DESCRICAO_LINHA_B,"),
            QStringLiteral("       COALESCE(R.ID_LINHA_ABATE_B, R.ID_LINHA_ABATE) ID_LINHA_ABATE_B"),
            QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
            QStringLiteral("  LEFT JOIN KELDA_PEC.LINHA_ABATE L ON L.ID_LINHA_ABATE = R.ID_LINHA_ABATE"),
            QStringLiteral("  LEFT JOIN KELDA_PEC.LINHA_ABATE LB ON LB.ID_LINHA_ABATE = R.ID_LINHA_ABATE_B"),
            QStringLiteral(" WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE"),
        };
        q.paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setAsFloat(id_registro_abate);
        q.open();
        id_especie = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("ID_ESPECIE")).asFloat();
        data_abate = q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("DATA_ABATE")).value();
        const bool b1 = banda == 1;
        id_linha_abate = q.isEmpty() ? 0 : q.fieldByName(b1 ? QStringLiteral("ID_LINHA_ABATE") : QStringLiteral("ID_LINHA_ABATE_B")).asFloat();
        descricao_linha = q.isEmpty() ? QString() : q.fieldByName(b1 ? QStringLiteral("DESCRICAO_LINHA") : QStringLiteral("DESCRICAO_LINHA_B")).asString();
    }
    {
        Query q;
        q.sql() = {
            QStringLiteral("SELECT E.ID_ESPECIE_GADO || ' - ' || E.DESCRICAO DESCRICAO FROM KELDA_PEC.ESPECIE_GADO E"),
            QStringLiteral(" WHERE E.ID_ESPECIE_GADO = :ID_ESPECIE_GADO"),
        };
        q.paramByName(QStringLiteral("ID_ESPECIE_GADO")).setAsFloat(id_especie);
        q.open();
        descricao_especie = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    }

    const int produto = SequencialProduto(edtProduto->text().trimmed());
    // A product with rows in a rule table accepts only what they list; without rows it accepts all.
    auto permitido = [&](const QString &tabela, const QString &coluna, double valor) {
        Query todos;
        todos.sql() = {QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO")};
        todos.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsInteger(produto);
        todos.open();
        if (todos.isEmpty())
            return true;
        Query um;
        um.sql() = {QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" P WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND P.")
                    + coluna + QStringLiteral(" = :VALOR")};
        um.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsInteger(produto);
        um.paramByName(QStringLiteral("VALOR")).setAsFloat(valor);
        um.open();
        return !um.isEmpty();
    };
    if (id_linha_abate != 0 && !permitido(QStringLiteral("KELDA_PCP.PARAMETRO_QUARTEIO_LINHA"), QStringLiteral("ID_LINHA_ABATE"), id_linha_abate)) {
        MensagemLinha(CR + QStringLiteral("Operação não permitida! ") + CR + QStringLiteral("A carcaça lida pertence a linha  ") + DQ + descricao_linha + DQ
                          + QStringLiteral(", ") + QStringLiteral(" que não é permitida para esse produto."),
                      0);
        edtManualID->setFocus();
        erro = true;
        return;
    }
    if (!permitido(QStringLiteral("KELDA_PCP.PARAMETRO_QUARTEIO_ESPECIE"), QStringLiteral("ID_ESPECIE_GADO"), id_especie)) {
        MensagemLinha(CR + QStringLiteral("Operação não permitida! ") + CR + QStringLiteral("A carcaça lida é da espécie ") + DQ + descricao_especie + DQ
                          + QStringLiteral(" que não é permitida para esse produto."),
                      0);
        edtManualID->setFocus();
        erro = true;
        return;
    }

    if (RegistroAbateLido(id_registro_abate, CodBarra.mid(14, 2))) {
        MensagemPainel(QStringLiteral("Esta Etiqueta já foi lida!"), 28);
        falhaEtiqueta(true);
        return;
    }

    if (!data_abate.isValid() || data_abate.isNull())
        throw std::runtime_error("the slaughter date of the carcass is missing");
    const qint64 dias = data_abate.toDateTime().date().daysTo(DataServidor().date());
    const Field limite = lista->Q_Linha->fieldByName(QStringLiteral("DIAS_LIMITE_DATA_ABATE"));
    const qint64 diasLimite = limite.isNull() ? 0 : limite.asInteger();
    if (dias > diasLimite) {
        ExibeMensagemPadrao(QStringLiteral("Essa carcaça foi abatida a (") + QString::number(dias)
                                + QStringLiteral(") dias! Não é permitido quartear carcaças com mais de (") + (limite.isNull() ? QString() : limite.asString())
                                + QStringLiteral(" ) dias de abate!"),
                            18, false);
        falhaEtiqueta(true);
        Pesando = false;
        return;
    }

    const QString tipoTexto = CodBarra.mid(15, 1);
    Q_VerificaComposicao->close();
    Q_VerificaComposicao->paramByName(QStringLiteral("codigo_produto")).setAsString(edtProduto->text());
    Q_VerificaComposicao->paramByName(QStringLiteral("referencia")).setAsInteger(inteiroDaEtiqueta(tipoTexto));
    Q_VerificaComposicao->open();
    for (Q_VerificaComposicao->first(); !Q_VerificaComposicao->eof(); Q_VerificaComposicao->next()) {
        const QString outra = CodBarra.mid(14, 1) + Q_VerificaComposicao->fieldByName(QStringLiteral("referencia_rastreabilidade")).asString();
        if (RegistroAbateLido(id_registro_abate, outra)) {
            MensagemPainel(QStringLiteral("Esta Etiqueta já foi lida!"), 28);
            falhaEtiqueta(true);
            return;
        }
    }

    if (banda != 1 && banda != 2) {
        MensagemPainel(QStringLiteral("Código de Barras Inválido!"), 28);
        falhaEtiqueta(false);
        return;
    }

    tipo_peca = inteiroDaEtiqueta(tipoTexto);
    Query pesagem;
    pesagem.sql() = {
        QStringLiteral("SELECT P.id_carcaca_pesagem, R.sexo, R.data_abate, h.motivo_desclassificacao"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN KELDA_PEC.CARCACA_PESAGEM P ON R.id_carcaca_pesagem = P.id_carcaca_pesagem"),
        QStringLiteral("  LEFT JOIN KELDA_PEC.HISTORICO_ANOMALIA h ON h.id_registro_abate = R.id_registro_abate"),
        QStringLiteral(" WHERE R.id_registro_abate = :id_registro_abate"),
    };
    pesagem.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(id_registro_abate);
    pesagem.open();
    if (pesagem.isEmpty()) {
        MensagemPainel(QStringLiteral("Não foi encontrada a pesagem da carcaça para esta etiqueta lida!"), 18);
        falhaEtiqueta(false);
        return;
    }

    const qint64 modo = lista->Q_Parametros->fieldByName(QStringLiteral("utiliza_bloq_mot_desclas_quart")).asInteger();
    if (modo == 0 && Q_ParametroQuarteioProdutoMotivo->isActive() && !Q_ParametroQuarteioProdutoMotivo->isEmpty()) {
        for (pesagem.first(); !pesagem.eof(); pesagem.next()) {
            const QString motivo = pesagem.fieldByName(QStringLiteral("motivo_desclassificacao")).asString();
            if (motivo.isEmpty())
                continue;
            if (!Q_ParametroQuarteioProdutoMotivo->locate(QStringLiteral("SIGLA"), motivo)) {
                ExibeMensagemPadrao(QStringLiteral("Operação não Permitida! Etiqueta lida Desclassificada com o Motivo ") + motivo
                                        + QStringLiteral(", Motivo Desclassificação não permitido para este Produto, verifique os Parâmetros do Quarteio."),
                                    24, true);
                falhaEtiqueta(false);
                break;
            }
        }
    } else if (modo == 1 && !pesagem.fieldByName(QStringLiteral("motivo_desclassificacao")).asString().isEmpty()) {
        QStringList motivos;
        bool achou = false;
        for (pesagem.first(); !pesagem.eof(); pesagem.next()) {
            const QString motivo = pesagem.fieldByName(QStringLiteral("motivo_desclassificacao")).asString();
            motivos << motivo;
            if (Q_MotivoDesclassificacaoProduto->isActive() && Q_MotivoDesclassificacaoProduto->locate(QStringLiteral("SIGLA"), motivo)) {
                achou = true;
                break;
            }
        }
        if (!achou) {
            ExibeMensagemPadrao(QStringLiteral("Operação não Permitida! Etiqueta lida Desclassificada com o Motivo: ") + motivos.join(QStringLiteral(", "))
                                    + QStringLiteral(". Verifique o Cadastro de Motivo Desclassificação"),
                                16, true);
            falhaEtiqueta(false);
        }
    }
    pesagem.first();

    Q_VerificaRastreabilidade->close();
    Q_VerificaRastreabilidade->paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setAsFloat(id_registro_abate);
    Q_VerificaRastreabilidade->paramByName(QStringLiteral("TIPO_PECA")).setAsInteger(tipo_peca);
    Q_VerificaRastreabilidade->paramByName(QStringLiteral("BANDA")).setAsInteger(banda);
    Q_VerificaRastreabilidade->open();
    if (!Q_VerificaRastreabilidade->isEmpty()) {
        MensagemPainel(QStringLiteral("Esta Etiqueta já foi lida!"), 28);
        falhaEtiqueta(true);
        return;
    }
    id_carcaca_pesagem = qint32(pesagem.fieldByName(QStringLiteral("id_carcaca_pesagem")).asInteger());
    sexo_carcaca = pesagem.fieldByName(QStringLiteral("sexo")).asString();
    data_abate = pesagem.fieldByName(QStringLiteral("data_abate")).value();
    etiqueta_lida = true;
    if (pesagemAberta())
        Pesando = true;
}

bool TF_QuarteioDetalhe::ValidaQuartoTraseiroPA(int tipoPeca, int bandaNumero, double produto, double registro)
{
    Query q;
    if (tipoPeca == 2 || tipoPeca == 9) {
        q.sql() = {
            QStringLiteral("SELECT 1 FROM KELDA_PCP.QUARTEIO q JOIN KELDA_VEN.PRODUTO p ON q.sequencial_produto = p.sequencial_produto"),
            QStringLiteral(" WHERE p.quarto_traseiro = 1 AND q.banda = :banda AND q.id_registro_abate = :id_registro_abate"),
        };
        q.paramByName(QStringLiteral("banda")).setAsInteger(bandaNumero);
        q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(registro);
        q.open();
        if (!q.isEmpty()) {
            ExibeMensagemPadrao(QStringLiteral("Operação não permitida! Etiqueta de P.A. já baixada, foi produzido o quarto traseiro dessa carcaça."), 15, true);
            return false;
        }
        return true;
    }
    const QVariant traseiro = BuscaCampo(QStringLiteral("KELDA_VEN.PRODUTO"), QStringLiteral("QUARTO_TRASEIRO"), QStringLiteral("SEQUENCIAL_PRODUTO"),
                                         QString(), produto);
    if (traseiro.isNull() || traseiro.toInt() != 1)
        return true;
    q.sql() = {
        QStringLiteral("SELECT 1 FROM KELDA_PCP.QUARTEIO q"),
        QStringLiteral(" WHERE q.tipo_peca IN (2, 9) AND q.banda = :banda AND q.id_registro_abate = :id_registro_abate"),
    };
    q.paramByName(QStringLiteral("banda")).setAsInteger(bandaNumero);
    q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(registro);
    q.open();
    if (!q.isEmpty()) {
        ExibeMensagemPadrao(QStringLiteral("Operação não permitida! Não é possivel produzir quarto traseiro dessa carcaça pois a etiqueta de P.A já foi baixada"),
                            15, true);
        return false;
    }
    return true;
}

void TF_QuarteioDetalhe::ValidaProdutoCarcaca()
{
    if (!Q_Produto->isActive() && !edtProduto->text().trimmed().isEmpty())
        edtProdutoExit();

    // Read after the exit handler: a product its label check refused has been cleared.
    const QString codigo = edtProduto->text().trimmed();
    if (SequencialProduto(codigo) < 1) {
        if (Q_Produto->isActive() && !Q_Produto->isEmpty())
            ExibeMensagemPadrao(QStringLiteral("Produto sem permissão nos Parâmetros de Quarteio para produzir na operação!"), 24, true);
        else
            ExibeMensagemPadrao(QStringLiteral("Produto não Encontrado!!"), 26, true);
        erro = true;
    }

    if (!erro && !edtManualID->text().trimmed().isEmpty() && etiqueta_lida) {
        if (!Q_Produto->isActive() || Q_Produto->isEmpty()) {
            MensagemPainel(QStringLiteral("Produto não Encontrado!"), 24);
            edtManualID->clear();
            edtProduto->setFocus();
            txtProduto->clear();
            erro = true;
            return;
        }
        Q_ParametroRendimento->close();
        Q_ParametroRendimento->paramByName(QStringLiteral("tipo_peca")).setAsInteger(tipo_peca == 9 ? 2 : tipo_peca);
        Q_ParametroRendimento->paramByName(QStringLiteral("sequencial_produto")).setAsFloat(Q_Produto->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
        Q_ParametroRendimento->open();
        if (Q_ParametroRendimento->isEmpty()) {
            QString texto;
            if (tipo_peca == 1)
                texto = QStringLiteral("Produto não pertence a família do Traseiro!. Verifique no Parâmetros de Rendimento!!");
            else if (tipo_peca == 2 || tipo_peca == 9)
                texto = QStringLiteral("Produto não pertence a família do PA!. Verifique no Parâmetros de Rendimento!!");
            else if (tipo_peca == 3)
                texto = QStringLiteral("Produto não pertence a família do Dianteiro!. Verifique no Parâmetros de Rendimento!!");
            else
                texto = QStringLiteral("Produto não pertence a família da peça lida!. Verifique no Parâmetros de Rendimento!!");
            MensagemPainel(texto, 13);
            edtManualID->clear();
            edtProduto->setFocus();
            erro = true;
            return;
        }
        Query destino;
        destino.sql() = {
            QStringLiteral("SELECT d.validar_sexo_carcaca_quarteio FROM KELDA_PEC.REGISTRO_ABATE r"),
            QStringLiteral("  JOIN KELDA_PEC.LOTE_ABATE la ON la.id_lote_abate = r.id_lote_abate"),
            QStringLiteral("  JOIN KELDA_PEC.DESTINO_ABATE d ON la.id_destino_abate = d.id_destino_abate"),
            QStringLiteral(" WHERE r.id_registro_abate = :id_registro_abate"),
        };
        destino.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(id_registro_abate);
        destino.open();
        const bool regraSexo = destino.isEmpty() || destino.fieldByName(QStringLiteral("validar_sexo_carcaca_quarteio")).asInteger() == 1;
        if (regraSexo && !sexo_carcaca.isEmpty() && sexo_carcaca != Q_Produto->fieldByName(QStringLiteral("SEXO")).asString()) {
            MensagemPainel(QStringLiteral("O Sexo do produto informado não confere com o sexo da carcaça!"), 15);
            edtManualID->clear();
            edtProduto->setFocus();
            txtProduto->clear();
            erro = true;
        }
        return;
    }
    if (!erro && (edtManualID->text().trimmed().isEmpty() || !etiqueta_lida) && edtManualID->text().trimmed().isEmpty()) {
        MensagemPainel(QStringLiteral("É necessário informar o Código de Barras da Carcaça!"), 20);
        edtManualID->clear();
        edtManualID->setFocus();
        erro = true;
    }
}
