#pragma once

#include <QString>
#include <QStringList>

// A name the station's statements write as text (a piece, an origin, a weighing kind), as the operator
// reads it: the statements keep the plant's Portuguese values, the screen shows their translation.
QString NomeDaConsulta(const QString &nome);

// The station's statements, one function each, as the screen and its data-only checks run them.
namespace SqlEstacao {

QStringList pesagemQuarteio();
QStringList parametroNumeroEtiqueta();
QStringList enderecamento();
QStringList produto();
QStringList tara();
QStringList motivoDesclassificacaoProduto();
QStringList parametroQuarteioProdutoMotivo();
QStringList parametroCodigoBarras();
QStringList dadosEtiqueta();
QStringList verificaRastreabilidade();
QStringList parametroRendimento();
QStringList verificaComposicao();
QStringList produtoPorCodigo();
QStringList conferenciaDaCarcaca();
QStringList camaraDaCarcaca();
QStringList materiaPrimaNaOrdem();
QStringList produtoNaOrdem();
QStringList produtosPropostos();
QStringList especieDoProduto();
QStringList registroAbate();
QStringList descricaoEspecie();
QStringList linhasDoProduto();
QStringList linhaDoProduto();
QStringList especiesDoProduto();
QStringList especieDoProdutoPermitida();
QStringList destinoDoAbate();
QStringList traseiroDaMeia();
QStringList pontaDeAgulhaDaMeia();
QStringList quartoTraseiroDoProduto();
QStringList pesagemDaCarcaca();
QStringList produtosDaFamilia(const QString &tiposPeca);
QStringList enderecoDoAlmoxarifado();

QStringList enderecoBloqueado();
QStringList capacidadeDoEndereco();
QStringList outrosProdutosNoEndereco();
QStringList quantidadeDoPlano();
QStringList registroAbateLido(const QString &coluna);

// The confirmation: its checks and the piece's record and lot.
QStringList ordemAtiva();
QStringList almoxarifadoDoProprietario();
QStringList itemDaOrdem();
QStringList limitesDePeso();
QStringList gravaQuarteio();
QStringList gravaLoteEntrada();
QStringList ligaLoteAoQuarteio();
QStringList idiomaLayout();

// Reversal and the last label.
QStringList ultimaPesagem();
QStringList etiquetaEstorno();
QStringList ultimoPeso();
QStringList ultimoPesoDoUsuario();
QStringList verificaEtiqueta();
QStringList ultimaEtiqueta();
QStringList estornaQuarteio();

} // namespace SqlEstacao
