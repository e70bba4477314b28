<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>C_Consult_Form5</name>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Busca un registro</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Mostrar detalles del ítem seleccionado</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Imprimir los datos de la consulta</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Gráfico</translation>
    </message>
    <message>
        <source>Exibir o gráfico da consulta</source>
        <translation>Mostrar el gráfico de la consulta</translation>
    </message>
</context>
<context>
    <name>C_Filter5</name>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
</context>
<context>
    <name>C_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>C_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un Título&gt;</translation>
    </message>
</context>
<context>
    <name>C_PesquisaComum</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Busca un registro</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>Pesquisa</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Condição</source>
        <translation>Condición</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
</context>
<context>
    <name>C_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Pesquisa</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>C_PesquisaGlobal2</name>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Empieza</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
</context>
<context>
    <name>C_PesquisaGlobal5</name>
    <message>
        <source>Iniciado</source>
        <translation>Empieza</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
</context>
<context>
    <name>C_PesquisaGlobal5Report</name>
    <message>
        <source>Iniciado</source>
        <translation>Empieza</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Conteniendo</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Informe una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
</context>
<context>
    <name>ExceptionHook</name>
    <message>
        <source>Erro desconhecido</source>
        <translation>Error desconocido</translation>
    </message>
</context>
<context>
    <name>Rotinas</name>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Porta de Comunicação parametrizada &quot;</source>
        <translation>Puerto de Comunicación configurado &quot;</translation>
    </message>
    <message>
        <source>&quot; não existe ou está indisponível.</source>
        <translation>&quot; no existe o no está disponible.</translation>
    </message>
    <message>
        <source>Dispositivo desconhecido.<byte value="xd"/>Entre em contato com o suporte técnico!</source>
        <translation>Dispositivo desconocido.<byte value="xd"/>¡Póngase en contacto con el soporte técnico!</translation>
    </message>
    <message>
        <source>O arquivo de configuração de portas &quot;</source>
        <translation>El archivo de configuración de puertos &quot;</translation>
    </message>
    <message>
        <source>&quot; foi ignorado: ele pertence a outro usuário ou pode ser alterado por outros usuários.</source>
        <translation>&quot; fue ignorado: pertenece a otro usuario o puede ser modificado por otros usuarios.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;</source>
        <translation>No fue posible abrir el puerto de comunicación &quot;</translation>
    </message>
    <message>
        <source>Porta TCP fora do intervalo de 1 a 65535.</source>
        <translation>Puerto TCP fuera del intervalo de 1 a 65535.</translation>
    </message>
    <message>
        <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
        <translation>¡Atención! ¡Balanza no encontrada! ¡¡Verifique que la Balanza esté encendida y conectada a la Estación de Trabajo!!</translation>
    </message>
</context>
<context>
    <name>U_EnvioImpressora</name>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>¡Problemas al enviar datos a la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>¡Problemas al cerrar la conexión con la impresora!</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Código Técnico do Erro =&gt; </source>
        <translation><byte value="xd"/><byte value="xd"/>Código Técnico del Error =&gt; </translation>
    </message>
    <message>
        <source>Número de caixa inválido para o arquivo de impressão: </source>
        <translation>Número de caja inválido para el archivo de impresión: </translation>
    </message>
    <message>
        <source>Problemas ao transferir dados da impressão para fila de Impressão!</source>
        <translation>¡Problemas al transferir los datos de impresión a la cola de Impresión!</translation>
    </message>
    <message>
        <source>Problemas ao adicionar a impressão na fila de Impressão!</source>
        <translation>¡Problemas al agregar la impresión a la cola de Impresión!</translation>
    </message>
    <message>
        <source>Problemas ao escalonar impressão na fila de Impressão!</source>
        <translation>¡Problemas al programar la impresión en la cola de Impresión!</translation>
    </message>
    <message>
        <source>Impressora Padrão não localizada !<byte value="xd"/>Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta &quot;LPT1&quot;!</source>
        <translation>¡Impresora Predeterminada no encontrada!<byte value="xd"/>Si no existe una impresora Predeterminada instale una o imprima directamente al puerto de la Impresora seleccionando por ejemplo el puerto &quot;LPT1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir conexión con el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al acceder al archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al leer el archivo de impresión &quot;%1&quot;!</translation>
    </message>
</context>
<context>
    <name>U_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Erro desconhecido</source>
        <translation>Error desconocido</translation>
    </message>
</context>
<context>
    <name>U_EtiquetaZPL</name>
    <message>
        <source>O campo Código ZPL %1 dpi do Layout Etiqueta (</source>
        <translation>El campo Código ZPL %1 dpi del Diseño de Etiqueta (</translation>
    </message>
    <message>
        <source>) está vazio. Por favor verifique.</source>
        <translation>) está vacío. Por favor verifique.</translation>
    </message>
    <message>
        <source>Layout Etiqueta (</source>
        <translation>Diseño de Etiqueta (</translation>
    </message>
    <message>
        <source>) não localizado. Por favor verifique.</source>
        <translation>) no encontrado. Por favor verifique.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (</source>
        <translation>El campo Comando SQL del Diseño de Etiqueta (</translation>
    </message>
    <message>
        <source>Problemas ao gravar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al grabar el archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Atención Problemas en el parámetro %1 con valor %2 y tipo de datos %3</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parámetro (%1) informado en el SQL del Diseño de Etiqueta (%2) no previsto en la Rutina de Impresión</translation>
    </message>
    <message>
        <source>Campo (%1) do Layout não existe no SQL da Etiqueta!</source>
        <translation>¡Campo (%1) del Diseño no existe en el SQL de la Etiqueta!</translation>
    </message>
</context>
<context>
    <name>U_GeraEtiquetaProducao</name>
    <message>
        <source>Problemas ao gravar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al grabar el archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Etiquetas Impressas: %1 de %2</source>
        <translation>Etiquetas Impresas: %1 de %2</translation>
    </message>
    <message>
        <source>Problemas com a impressão da Etiqueta Pallet!</source>
        <translation>¡Problemas con la impresión de la Etiqueta Pallet!</translation>
    </message>
    <message>
        <source>Problemas ao gerar Etiqueta Testeira! </source>
        <translation>¡Problemas al generar la Etiqueta Frontal! </translation>
    </message>
    <message>
        <source>Passo de etiqueta indisponível nesta compilação: %1</source>
        <translation>Paso de etiqueta no disponible en esta compilación: %1</translation>
    </message>
    <message>
        <source>Rastreabilidade Ativada para esta OP!</source>
        <translation>¡Trazabilidad Activada para esta OP!</translation>
    </message>
    <message>
        <source>Quantidade de Peças informada (</source>
        <translation>Cantidad de Piezas informada (</translation>
    </message>
    <message>
        <source>) ultrapassou a quantidade restante possível(</source>
        <translation>) superó la cantidad restante posible(</translation>
    </message>
    <message>
        <source>) em Relação a Matéria Prima que Entrou na Produção!</source>
        <translation>) en Relación a la Materia Prima que Entró en la Producción!</translation>
    </message>
    <message>
        <source>Ordem de Produção não informada!</source>
        <translation>¡Orden de Producción no informada!</translation>
    </message>
    <message>
        <source>É necessário Informar!</source>
        <translation>¡Es necesario Informarla!</translation>
    </message>
    <message>
        <source>Informe o Lote!</source>
        <translation>¡Informe el Lote!</translation>
    </message>
    <message>
        <source>Informe o Produto!</source>
        <translation>¡Informe el Producto!</translation>
    </message>
    <message>
        <source>Informe a Quantidade de Peças!</source>
        <translation>¡Informe la Cantidad de Piezas!</translation>
    </message>
    <message>
        <source>Tara inválida, não pode ser negativa!</source>
        <translation>¡Tara inválida, no puede ser negativa!</translation>
    </message>
    <message>
        <source>Peso inválido!</source>
        <translation>¡Peso inválido!</translation>
    </message>
    <message>
        <source>Peso 0(zerado)!</source>
        <translation>¡Peso 0(cero)!</translation>
    </message>
    <message>
        <source>Quantidade inferior à quantidade mínima exigida para cada caixa!</source>
        <translation>¡Cantidad inferior a la cantidad mínima exigida para cada caja!</translation>
    </message>
    <message>
        <source>( Mínimo: </source>
        <translation>( Mínimo: </translation>
    </message>
    <message>
        <source>Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: </source>
        <translation>¡Cantidad superior a la cantidad máxima permitida para cada caja! ( Máximo: </translation>
    </message>
    <message>
        <source>Item em Pausa!</source>
        <translation>¡Ítem en Pausa!</translation>
    </message>
    <message>
        <source>Item já concluído!</source>
        <translation>¡Ítem ya concluido!</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe lançamento de produção manual para este produto </source>
        <translation>¡Operación no permitida! Ya existe un registro de producción manual para este producto </translation>
    </message>
    <message>
        <source> e OP </source>
        <translation> y OP </translation>
    </message>
    <message>
        <source>Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!</source>
        <translation>¡Peso del retorno de Materia Prima superó el ítem programado en la OP!</translation>
    </message>
    <message>
        <source>Idioma não cadastrado para o produto selecionado!</source>
        <translation>¡Idioma no registrado para el producto seleccionado!</translation>
    </message>
    <message>
        <source>Data de Produção(</source>
        <translation>Fecha de Producción(</translation>
    </message>
    <message>
        <source>) inválida!!</source>
        <translation>) inválida!!</translation>
    </message>
    <message>
        <source>A maior data possível setada nos parâmetros de Materiais (parâmetro </source>
        <translation>La mayor fecha posible definida en los parámetros de Materiales (parámetro </translation>
    </message>
    <message>
        <source>Dias Futuro Estoque</source>
        <translation>Días Futuro Stock</translation>
    </message>
    <message>
        <source>) é </source>
        <translation>) es </translation>
    </message>
    <message>
        <source>Altere o parâmetro ou modifique a data de produção na Ordem de Produção.</source>
        <translation>Cambie el parámetro o modifique la fecha de producción en la Orden de Producción.</translation>
    </message>
    <message>
        <source>Data de Validade(</source>
        <translation>Fecha de Vencimiento(</translation>
    </message>
    <message>
        <source>Ordem de Produção não Iniciada pelo Controle de Produção!</source>
        <translation>¡Orden de Producción no Iniciada por el Control de Producción!</translation>
    </message>
    <message>
        <source>Rendimento ativado!!!</source>
        <translation>¡¡¡Rendimiento activado!!!</translation>
    </message>
    <message>
        <source>Produto </source>
        <translation>Producto </translation>
    </message>
    <message>
        <source> não possui </source>
        <translation> no posee </translation>
    </message>
    <message>
        <source>parâmetro de rendimento</source>
        <translation>parámetro de rendimiento</translation>
    </message>
    <message>
        <source> cadastrado.</source>
        <translation> registrado.</translation>
    </message>
    <message>
        <source>Processo abortado!</source>
        <translation>¡Proceso abortado!</translation>
    </message>
    <message>
        <source>Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: </source>
        <translation>¡Atención! ¡Saldo a producir insuficiente! Cantidad recibida: </translation>
    </message>
    <message>
        <source> Kg, Quantidade Produzida </source>
        <translation> Kg, Cantidad Producida </translation>
    </message>
    <message>
        <source> Kg. Ordem de Recebimento </source>
        <translation> Kg. Orden de Recepción </translation>
    </message>
    <message>
        <source> de </source>
        <translation> de </translation>
    </message>
    <message>
        <source> ID. Rastreio: </source>
        <translation> ID. Trazabilidad: </translation>
    </message>
    <message>
        <source>Kg lançados na Entrada da Produção !</source>
        <translation>Kg registrados en la Entrada de Producción!</translation>
    </message>
    <message>
        <source>É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código =&gt; </source>
        <translation>¡Es necesario configurar el Código de Fábrica en el Registro de Líneas de Producción! Línea código =&gt; </translation>
    </message>
    <message>
        <source>Peso inválido!<byte value="xd"/>Deve estar entre %1 e %2</source>
        <translation>¡Peso inválido!<byte value="xd"/>Debe estar entre %1 y %2</translation>
    </message>
    <message>
        <source>Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que exista ao menos </source>
        <translation>¡Atención! No hay saldo para realizar el Retorno de Stock. Para esta operación es necesario que existan al menos </translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <translation>Etiqueta no impresa, haga el pesaje nuevamente.Diseño (%1) ! Parámetros: %2Total parámetros: %3</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error al Imprimir Etiqueta. ¡Verifique el Diseño de Impresión!<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>¡Verifique la existencia del Diseño Informado(%1)!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>¡El Diseño Informado(%1) se encuentra inactivo! Por favor, verifique!</translation>
    </message>
    <message>
        <source>Etiquetas : 1 de %1</source>
        <translation>Etiquetas : 1 de %1</translation>
    </message>
    <message>
        <source>Não foi possível marcar o registro de abate do crachá %1 como impresso!<byte value="xd"/><byte value="xd"/>%2</source>
        <translation>¡No fue posible marcar el registro de faena de la credencial %1 como impreso!<byte value="xd"/><byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Não foi possível registrar a utilização do Layout (%1)!<byte value="xd"/><byte value="xd"/>%2</source>
        <translation>¡No fue posible registrar el uso del Diseño (%1)!<byte value="xd"/><byte value="xd"/>%2</translation>
    </message>
</context>
<context>
    <name>U_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation>Seleccionar Paquetes GRF</translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation>&amp;Archivos</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Envía .GRF a la Impresora</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Puerto</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Puerto Impresora</translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation>Paquetes</translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation>Diseños Utilizados</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Código Pacote</source>
        <translation>Código Paquete</translation>
    </message>
    <message>
        <source>Descrição Pacote</source>
        <translation>Descripción Paquete</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡El puerto de impresión no fue seleccionado!</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>¡Es Necesario seleccionar al menos un paquete con archivo!</translation>
    </message>
</context>
<context>
    <name>U_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Falhou</source>
        <translation>Falló</translation>
    </message>
    <message>
        <source>Erro desconhecido</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>Selecionar Arquivos</source>
        <translation>Seleccionar Archivos</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Envía .GRF a la Impresora</translation>
    </message>
    <message>
        <source>Arquivo GRF</source>
        <translation>Archivo GRF</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Paquete</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>¡Es Necesario seleccionar al menos un archivo!</translation>
    </message>
    <message>
        <source>. Arquivo </source>
        <translation>. Archivo </translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>¡Procedimiento de Envío concluido con fallas, verifique e intente nuevamente!</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>¡Procedimiento de Envío concluido!</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Porta inválida! (%1)</source>
        <translation>¡Puerto inválido! (%1)</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo %1</source>
        <translation>FALLA: Acceso Denegado. Archivo %1</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo %1 OK!</source>
        <translation>ÉXITO: Archivo %1 OK!</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>¡Enviado con éxito!</translation>
    </message>
</context>
<context>
    <name>U_ImpressaoEtiquetasMensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>U_Mensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Ok &lt;F5&gt;</source>
        <translation>&amp;Ok &lt;F5&gt;</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>U_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>U_PesagemGancheiraSegundaViaGarrao</name>
    <message>
        <source>..::Informação::..</source>
        <translation>..::Información::..</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a Data do Abate. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Es necesario informar la Fecha de Faena. Por favor verifique.</translation>
    </message>
    <message>
        <source>ATENÇÃO! É necessário informar a Sequencia do Abate. Por favor verifique.</source>
        <translation>¡ATENCIÓN! Es necesario informar la Secuencia de Faena. Por favor verifique.</translation>
    </message>
    <message>
        <source>É necessário informar uma das peças para realizar a impressão!</source>
        <translation>¡Es necesario informar una de las piezas para imprimir!</translation>
    </message>
    <message>
        <source>É necessário informar uma das bandas para realizar a impressão!</source>
        <translation>¡Es necesario informar una de las medias reses para imprimir!</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não foi encontrado dados para a Data Abate e Sequencia informada. Por favor verifique.</source>
        <translation>¡ATENCIÓN! No se encontraron datos para la Fecha de Faena y Secuencia informadas. Por favor verifique.</translation>
    </message>
    <message>
        <source>É necessário informar o layout e quantidade de etiquetas a ser impressa no programa &quot;Parâmetros Compra de Gado&quot; !</source>
        <translation>¡Es necesario informar el diseño y la cantidad de etiquetas a imprimir en el programa &quot;Parámetros Compra de Ganado&quot;!</translation>
    </message>
    <message>
        <source>Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!</source>
        <translation>¡Usuario sin permiso para emitir segunda vía de etiqueta! ¡Verifique los permisos en el registro de empleado!</translation>
    </message>
    <message>
        <source>Impressão 2ª Via Etiqueta Garrão</source>
        <translation>Impresión 2ª Vía Etiqueta Garrón</translation>
    </message>
    <message>
        <source>&amp;Confirmar</source>
        <translation>&amp;Confirmar</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Fecha Faena</translation>
    </message>
    <message>
        <source>Sequência</source>
        <translation>Secuencia</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Peça:</source>
        <translation>Pieza:</translation>
    </message>
    <message>
        <source>Traseiro</source>
        <translation>Trasero</translation>
    </message>
    <message>
        <source>Ponta De Agulha</source>
        <translation>Punta De Aguja</translation>
    </message>
    <message>
        <source>Dianteiro</source>
        <translation>Delantero</translation>
    </message>
    <message>
        <source>Banda:</source>
        <translation>Media res:</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inativo! Por favor, verifique! </source>
        <translation>¡El Diseño (%1) se encuentra inactivo! Por favor, verifique! </translation>
    </message>
    <message>
        <source>Campo (%1) do Layout não existe no SQL da Etiqueta!</source>
        <translation>¡Campo (%1) del Diseño no existe en el SQL de la Etiqueta!</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir el puerto %1 de la impresora!</translation>
    </message>
</context>
<context>
    <name>U_PortaImpressao</name>
    <message>
        <source>Não foi possível apagar o arquivo %1.</source>
        <translation>No fue posible borrar el archivo %1.</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo %1: %2</source>
        <translation>No fue posible crear el archivo %1: %2</translation>
    </message>
    <message>
        <source>Erro de escrita no arquivo %1: %2</source>
        <translation>Error de escritura en el archivo %1: %2</translation>
    </message>
    <message>
        <source>Porta Impressão</source>
        <translation>Puerto Impresión</translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation>Confirma el Puerto de Impresión</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡El puerto de impresión no fue seleccionado!</translation>
    </message>
</context>
<context>
    <name>U_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de Inconsistencias de Contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Emissão: %1</source>
        <translation>Emisión: %1</translation>
    </message>
    <message>
        <source>Pag.: %1</source>
        <translation>Pág.: %1</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
</context>
<context>
    <name>U_Quarteio</name>
    <message>
        <source>Operação não permitida para Versão de Controle de Estoque diferente de 2!</source>
        <translation>¡Operación no permitida para Versión de Control de Stock distinta de 2!</translation>
    </message>
    <message>
        <source>Terminal: %1. É necessário parametrizar a Balança / Leitor para esta estação!</source>
        <translation>Terminal: %1. ¡Es necesario configurar la Balanza / Lector para esta estación!</translation>
    </message>
    <message>
        <source>Não é possível iniciar a pesagem! <byte value="xd"/>Informe uma Data de Movimento!</source>
        <translation>¡No es posible iniciar el pesaje! <byte value="xd"/>¡Informe una Fecha de Movimiento!</translation>
    </message>
    <message>
        <source>Não é possível iniciar a pesagem! <byte value="xd"/>Não existe Ordem de Produção Tendal ativa  para a linha %1 - %2 !</source>
        <translation>¡No es posible iniciar el pesaje! <byte value="xd"/>¡No existe Orden de Producción Tendal activa  para la línea %1 - %2 !</translation>
    </message>
    <message>
        <source>Pesagem do Quarteio</source>
        <translation>Pesaje del Cuarteo</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Busca un registro</translation>
    </message>
    <message>
        <source>&amp;Pesagem</source>
        <translation>&amp;Pesaje</translation>
    </message>
    <message>
        <source>Realiza pesagem</source>
        <translation>Realiza el pesaje</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>&amp;Cargar GRF</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Data Movimento</source>
        <translation>Fecha Movimiento</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Qtde. Peças</source>
        <translation>Cant. Piezas</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Peso Líquido</source>
        <translation>Peso Neto</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>U_QuarteioDetalhe</name>
    <message>
        <source>F1-&amp;Abrir Pesagem</source>
        <translation>F1-&amp;Abrir Pesaje</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar Pesagem</source>
        <translation>F1-&amp;Terminar Pesaje</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Detalhes da Pesagem do Quarteio</source>
        <translation>Detalles del Pesaje del Cuarteo</translation>
    </message>
    <message>
        <source>Inicia Leitura de Pesos da Balança</source>
        <translation>Inicia la Lectura de Pesos de la Balanza</translation>
    </message>
    <message>
        <source>Ctrl+F2-&amp;Estorno</source>
        <translation>Ctrl+F2-&amp;Anulación</translation>
    </message>
    <message>
        <source>Estorna última Pesagem</source>
        <translation>Anula el último Pesaje</translation>
    </message>
    <message>
        <source>Ctrl+F3-&amp;Última Etiqueta</source>
        <translation>Ctrl+F3-Ú&amp;ltima Etiqueta</translation>
    </message>
    <message>
        <source>Última Etiqueta</source>
        <translation>Última Etiqueta</translation>
    </message>
    <message>
        <source>F10-2ª Via Etiq.&amp;Garrão</source>
        <translation>F10-2ª Vía Etiq.&amp;Garrón</translation>
    </message>
    <message>
        <source>Segunda Via de Etiqueta Garrão</source>
        <translation>Segunda Vía de Etiqueta Garrón</translation>
    </message>
    <message>
        <source>F11-2ª &amp;Via Etiq.Estoque</source>
        <translation>F11-2ª &amp;Vía Etiq.Stock</translation>
    </message>
    <message>
        <source>Segunda Via Etiqueta Estoque</source>
        <translation>Segunda Vía Etiqueta Stock</translation>
    </message>
    <message>
        <source>&amp;Impressora</source>
        <translation>&amp;Impresora</translation>
    </message>
    <message>
        <source>Configuração de Etiqueta</source>
        <translation>Configuración de Etiqueta</translation>
    </message>
    <message>
        <source>Etiqueta Carcaça &lt;F2&gt;</source>
        <translation>Etiqueta Canal &lt;F2&gt;</translation>
    </message>
    <message>
        <source>&lt;F6&gt;&amp;Manual ID</source>
        <translation>&lt;F6&gt;ID &amp;Manual</translation>
    </message>
    <message>
        <source>Espécie:</source>
        <translation>Especie:</translation>
    </message>
    <message>
        <source>Banda:</source>
        <translation>Media res:</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Data Abate:</source>
        <translation>Fecha Faena:</translation>
    </message>
    <message>
        <source>Lote:</source>
        <translation>Lote:</translation>
    </message>
    <message>
        <source>Sequencia Abate:</source>
        <translation>Secuencia Faena:</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Producto:</translation>
    </message>
    <message>
        <source>Pesagem</source>
        <translation>Pesaje</translation>
    </message>
    <message>
        <source>Pesagem Automática</source>
        <translation>Pesaje Automático</translation>
    </message>
    <message>
        <source>Ordem Produção:</source>
        <translation>Orden Producción:</translation>
    </message>
    <message>
        <source>&amp;Endereçamento &lt;F4&gt;:</source>
        <translation>&amp;Ubicación &lt;F4&gt;:</translation>
    </message>
    <message>
        <source>Produto &lt;F3&gt;:</source>
        <translation>Producto &lt;F3&gt;:</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
    <message>
        <source>Tara &lt;F8&gt;:</source>
        <translation>Tara &lt;F8&gt;:</translation>
    </message>
    <message>
        <source>&lt;F5&gt; - &amp;Confirma</source>
        <translation>&lt;F5&gt; - &amp;Confirma</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Piezas</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Serie</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Mensagem de Leitura</source>
        <translation>Mensaje de Lectura</translation>
    </message>
    <message>
        <source>É necessário informar o Almoxarifado de Produção no Cadastro de Linha de Produção! </source>
        <translation>¡Es necesario informar el Almacén de Producción en el Registro de Línea de Producción! </translation>
    </message>
    <message>
        <source>É necessário informar o Endereço do Almoxarifado no Cadastro de Linha de Produção! </source>
        <translation>¡Es necesario informar la Ubicación del Almacén en el Registro de Línea de Producción! </translation>
    </message>
    <message>
        <source>Endereço do Almoxarifado Inválido</source>
        <translation>Ubicación del Almacén Inválida</translation>
    </message>
    <message>
        <source>É necessário informar o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção! </source>
        <translation>¡Es necesario informar el Tipo de Movimiento de Entrada del Cuarteo en el Registro de Parámetros de Producción! </translation>
    </message>
    <message>
        <source>É necessário informar o Tipos de Movimento de Saída do Quarteio no Cadastro de Parâmetros de Produção! </source>
        <translation>¡Es necesario informar el Tipo de Movimiento de Salida del Cuarteo en el Registro de Parámetros de Producción! </translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção! </source>
        <translation>¡Es necesario configurar el Diseño de Etiqueta del Cuarteo en el Registro de Parámetros de Producción! </translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inativo! Por favor, verifique! </source>
        <translation>¡El Diseño (%1) se encuentra inactivo! Por favor, verifique! </translation>
    </message>
    <message>
        <source>Pesagem Desativada</source>
        <translation>Pesaje Desactivado</translation>
    </message>
    <message>
        <source>É necessário informar o Código de Barras!</source>
        <translation>¡Es necesario informar el Código de Barras!</translation>
    </message>
    <message>
        <source>Peso Zerado(0)!<byte value="xd"/>Peso Inválido!!</source>
        <translation>¡Peso en Cero(0)!<byte value="xd"/>¡¡Peso Inválido!!</translation>
    </message>
    <message>
        <source>Valor Tara (%1) não pode ser menor que zero!</source>
        <translation>¡Valor Tara (%1) no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Atenção! Informe o Endereçamento</source>
        <translation>¡Atención! Informe la Ubicación</translation>
    </message>
    <message>
        <source>Não existe Ordem de Produção de Tendal ativa!</source>
        <translation>¡No existe Orden de Producción de Tendal activa!</translation>
    </message>
    <message>
        <source>Não é possível Realizar a Pesagem, pois a Ordem de Produção %1, não esta Ativa!</source>
        <translation>¡No es posible Realizar el Pesaje, pues la Orden de Producción %1, no está Activa!</translation>
    </message>
    <message>
        <source>É Necessário Configurar o Código de Fábrica no Cadastro de Linha de Produção!</source>
        <translation>¡Es Necesario Configurar el Código de Fábrica en el Registro de Línea de Producción!</translation>
    </message>
    <message>
        <source>É necessário informar o Produto!</source>
        <translation>¡Es necesario informar el Producto!</translation>
    </message>
    <message>
        <source>Informe o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção!!</source>
        <translation>¡¡Informe el Tipo de Movimiento de Entrada del Cuarteo en el Registro de Parámetros de Producción!!</translation>
    </message>
    <message>
        <source>Informe o Tipo de Movimento de Saída do Quarteio no Cadastro de Parâmetros de Produção!!</source>
        <translation>¡¡Informe el Tipo de Movimiento de Salida del Cuarteo en el Registro de Parámetros de Producción!!</translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção!!</source>
        <translation>¡¡Es necesario configurar el Diseño de Etiqueta del Cuarteo en el Registro de Parámetros de Producción!!</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>¡El Diseño (%1) se encuentra inactivo! Por favor, verifique!</translation>
    </message>
    <message>
        <source>É necessário informar o Endereço do Almoxarifado!!</source>
        <translation>¡¡Es necesario informar la Ubicación del Almacén!!</translation>
    </message>
    <message>
        <source>Endereço do Almoxarifado Inválido!!</source>
        <translation>¡¡Ubicación del Almacén Inválida!!</translation>
    </message>
    <message>
        <source>Peso Inválido!!<byte value="xd"/>O peso deve estar entre %1 Kg e %2 Kg.</source>
        <translation>¡¡Peso Inválido!!<byte value="xd"/>El peso debe estar entre %1 Kg y %2 Kg.</translation>
    </message>
    <message>
        <source> - Traseiro</source>
        <translation> - Trasero</translation>
    </message>
    <message>
        <source> - Dianteiro</source>
        <translation> - Delantero</translation>
    </message>
    <message>
        <source> - Traseiro Capote</source>
        <translation> - Trasero Capote</translation>
    </message>
    <message>
        <source>Etiqueta : %1. Banda: %2%3. Peso Liquido: %4, Gravada com Sucesso</source>
        <translation>Etiqueta : %1. Media res: %2%3. Peso Neto: %4, Grabada con Éxito</translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção!!!</source>
        <translation>¡¡¡Es necesario configurar el Diseño de Etiqueta del Cuarteo en el Registro de Parámetros de Producción!!!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Produto não encontrado nesta ordem de produção!</source>
        <translation>¡Producto no encontrado en esta orden de producción!</translation>
    </message>
    <message>
        <source>Aguardando Pesagem Produto...</source>
        <translation>Esperando Pesaje Producto...</translation>
    </message>
    <message>
        <source>Atenção! Esta carcaça não pode ser quarteada pois não existe Pesagem de Conferência para a mesma!</source>
        <translation>¡Atención! ¡Esta canal no puede ser cuarteada pues no existe Pesaje de Control para la misma!</translation>
    </message>
    <message>
        <source>As carcaças de sequência (</source>
        <translation>Las canales de secuencia (</translation>
    </message>
    <message>
        <source>), não estão liberadas na pesagem de conferência! Não permitido o quarteio das carcaças dessa câmara!Verifique!</source>
        <translation>), no están liberadas en el pesaje de control! ¡No se permite el cuarteo de las canales de esta cámara!¡Verifique!</translation>
    </message>
    <message>
        <source>O sexo do produto não é o mesmo da espécie de gado da matéria-prima!</source>
        <translation>¡El sexo del producto no es el mismo de la especie de ganado de la materia prima!</translation>
    </message>
    <message>
        <source>Operação não permitida! Endereço não localizado ou não disponível!</source>
        <translation>¡Operación no permitida! ¡Ubicación no encontrada o no disponible!</translation>
    </message>
    <message>
        <source>Não é permitido endereçar Caixas/Peças em Endereços configurados para Armazenar Pallets! Por favor, verifique!</source>
        <translation>¡No se permite ubicar Cajas/Piezas en Ubicaciones configuradas para Almacenar Pallets! Por favor, verifique!</translation>
    </message>
    <message>
        <source>Operação não permitida! Endereço já alocado!</source>
        <translation>¡Operación no permitida! ¡Ubicación ya ocupada!</translation>
    </message>
    <message>
        <source>Esta Etiqueta já foi lida!</source>
        <translation>¡Esta Etiqueta ya fue leída!</translation>
    </message>
    <message>
        <source>Código de Barras Inválido!</source>
        <translation>¡Código de Barras Inválido!</translation>
    </message>
    <message>
        <source>Não foi encontrada a pesagem da carcaça para esta etiqueta lida!</source>
        <translation>¡No se encontró el pesaje de la canal para esta etiqueta leída!</translation>
    </message>
    <message>
        <source>Operação não permitida! Etiqueta de P.A. já baixada, foi produzido o quarto traseiro dessa carcaça.</source>
        <translation>¡Operación no permitida! Etiqueta de P.A. ya dada de baja, se produjo el cuarto trasero de esta canal.</translation>
    </message>
    <message>
        <source>Operação não permitida! Não é possivel produzir quarto traseiro dessa carcaça pois a etiqueta de P.A já foi baixada</source>
        <translation>¡Operación no permitida! No es posible producir el cuarto trasero de esta canal pues la etiqueta de P.A ya fue dada de baja</translation>
    </message>
    <message>
        <source>Produto sem permissão nos Parâmetros de Quarteio para produzir na operação!</source>
        <translation>¡Producto sin permiso en los Parámetros de Cuarteo para producir en la operación!</translation>
    </message>
    <message>
        <source>Produto não Encontrado!!</source>
        <translation>¡¡Producto no Encontrado!!</translation>
    </message>
    <message>
        <source>Produto não Encontrado!</source>
        <translation>¡Producto no Encontrado!</translation>
    </message>
    <message>
        <source>Produto não pertence a família do Traseiro!. Verifique no Parâmetros de Rendimento!!</source>
        <translation>¡Producto no pertenece a la familia del Trasero!. ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source>Produto não pertence a família do PA!. Verifique no Parâmetros de Rendimento!!</source>
        <translation>¡Producto no pertenece a la familia del PA!. ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source>Produto não pertence a família do Dianteiro!. Verifique no Parâmetros de Rendimento!!</source>
        <translation>¡Producto no pertenece a la familia del Delantero!. ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source>Produto não pertence a família da peça lida!. Verifique no Parâmetros de Rendimento!!</source>
        <translation>¡Producto no pertenece a la familia de la pieza leída!. ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source>O Sexo do produto informado não confere com o sexo da carcaça!</source>
        <translation>¡El Sexo del producto informado no coincide con el sexo de la canal!</translation>
    </message>
    <message>
        <source>É necessário informar o Código de Barras da Carcaça!</source>
        <translation>¡Es necesario informar el Código de Barras de la Canal!</translation>
    </message>
    <message>
        <source>Operação não permitida! A Etiqueta Lida &quot;%1&quot; não é uma etiqueta de Rastreabilidade válida!</source>
        <translation>¡Operación no permitida! La Etiqueta Leída &quot;%1&quot; no es una etiqueta de Trazabilidad válida!</translation>
    </message>
    <message>
        <source>Limite de Peso Mínimo muito baixo (%1) informado nos Parâmetros de Produção(Pesagem Quarteio)!<byte value="xd"/>A abertura de Novas Pesagens pode demorar mais tempo com valores baixos.</source>
        <translation>¡Límite de Peso Mínimo muy bajo (%1) informado en los Parámetros de Producción(Pesaje Cuarteo)!<byte value="xd"/>La apertura de Nuevos Pesajes puede demorar más con valores bajos.</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:%1</source>
        <translation>Error en la Rutina de Pesaje Genérica. Error:%1</translation>
    </message>
    <message>
        <source>Produto sem Peso Bruto Informado no cadastro!<byte value="xd"/>Acesse o cadastro de Produtos e informe o Peso Bruto</source>
        <translation>¡Producto sin Peso Bruto Informado en el registro!<byte value="xd"/>Acceda al registro de Productos e informe el Peso Bruto</translation>
    </message>
    <message>
        <source>Atenção! Carcaça não pode ser quarteada pois esta com Peso Frio(%1) maior que o Peso Quente(%2)!</source>
        <translation>¡Atención! ¡Canal no puede ser cuarteada pues tiene Peso Frío(%1) mayor que el Peso Caliente(%2)!</translation>
    </message>
    <message>
        <source>Essa carcaça foi abatida a (%1) dias! Não é permitido quartear carcaças com mais de (%2 ) dias de abate!</source>
        <translation>¡Esta canal fue faenada hace (%1) días! ¡No se permite cuartear canales con más de (%2 ) días de faena!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Etiqueta lida Desclassificada com o Motivo %1, Motivo Desclassificação não permitido para este Produto, verifique os Parâmetros do Quarteio.</source>
        <translation>¡Operación no Permitida! Etiqueta leída Desclasificada con el Motivo %1, Motivo de Desclasificación no permitido para este Producto, verifique los Parámetros del Cuarteo.</translation>
    </message>
    <message>
        <source>Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: &quot;%1&quot; !</source>
        <translation>¡La ubicación no puede ser utilizada porque está bloqueada por el Motivo: &quot;%1&quot; !</translation>
    </message>
    <message>
        <source>Operação não Permitida! Etiqueta lida Desclassificada com o Motivo: %1. Verifique o Cadastro de Motivo Desclassificação</source>
        <translation>¡Operación no Permitida! Etiqueta leída Desclasificada con el Motivo: %1. Verifique el Registro de Motivo de Desclasificación</translation>
    </message>
    <message>
        <source>Comunicação com a Balança perdida! Verifique se a Balança está ligada e conectada na Estação de Trabalho. A pesagem fica desativada até a Balança voltar; a conexão é refeita automaticamente.</source>
        <translation>¡Comunicación con la Balanza perdida! Verifique que la Balanza esté encendida y conectada a la Estación de Trabajo. El pesaje queda desactivado hasta que la Balanza vuelva; la conexión se rehace automáticamente.</translation>
    </message>
    <message>
        <source>Comunicação com o Leitor perdida! Verifique se o Leitor está conectado na Estação de Trabalho. A conexão é refeita automaticamente; os códigos podem ser digitados.</source>
        <translation>¡Comunicación con el Lector perdida! Verifique que el Lector esté conectado a la Estación de Trabajo. La conexión se rehace automáticamente; los códigos pueden ser digitados.</translation>
    </message>
    <message>
        <source>ATENÇÃO! Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens cadastradas, embalagem individual e coletiva</source>
        <translation>¡ATENCIÓN! ¡El valor de la tara del producto no puede ser menor que cero! Verifique en el registro del producto los envases registrados, envase individual y colectivo</translation>
    </message>
    <message>
        <source>Operação não permitida! O código da Banda da carcaça informada está errado! São aceitos somente os valores: 1 ou 2 ou A ou B</source>
        <translation>¡Operación no permitida! ¡El código de Media res de la canal informada está errado! Solo se aceptan los valores: 1 o 2 o A o B</translation>
    </message>
    <message>
        <source>Operação não permitida! O tipo de carcaça informado está errado! São aceitos somente os valores: 1, 2 ou 3 (Traseiro, PA ou Dianteiro)!</source>
        <translation>¡Operación no permitida! ¡El tipo de canal informado está errado! ¡Solo se aceptan los valores: 1, 2 o 3 (Trasero, PA o Delantero)!</translation>
    </message>
    <message>
        <source>Operação não permitida! A espécie da matéria prima não esta cadastrada como espécie de gado permitida nos Parâmetros do Quarteio do Produto.</source>
        <translation>¡Operación no permitida! La especie de la materia prima no está registrada como especie de ganado permitida en los Parámetros de Cuarteo del Producto.</translation>
    </message>
    <message>
        <source>Operação não permitida! O Endereço &quot;%1&quot; é do tipo Único e já existe um Peças endereçado!</source>
        <translation>¡Operación no permitida! ¡La Ubicación &quot;%1&quot; es del tipo Único y ya existe una Pieza ubicada!</translation>
    </message>
    <message>
        <source>Operação não permitida! O Endereço &quot;%1&quot; é do tipo Coletivo com Capacidade para %2 Peças, e já existem %3 Peças endereçadas!</source>
        <translation>¡Operación no permitida! ¡La Ubicación &quot;%1&quot; es del tipo Colectivo con Capacidad para %2 Piezas, y ya existen %3 Piezas ubicadas!</translation>
    </message>
    <message>
        <source>Já existem %1 Peças do Produto %2 - %3 endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!</source>
        <translation>¡Ya existen %1 Piezas del Producto %2 - %3 ubicadas en esta ubicación, y no se permite mezclar Productos! Por favor, verifique!</translation>
    </message>
    <message>
        <source>Operação não permitida! A matéria-prima %1 não está cadastra na <byte value="xd"/>OP %2!</source>
        <translation>¡Operación no permitida! La materia prima %1 no está registrada en la <byte value="xd"/>¡OP %2!</translation>
    </message>
    <message>
        <source>Operação não permitida! A etiqueta lida pertence a <byte value="xd"/>data de abate %1 não cadastrada na OP %2<byte value="xd"/> para o produto %3</source>
        <translation>¡Operación no permitida! La etiqueta leída pertenece a <byte value="xd"/>fecha de faena %1 no registrada en la OP %2<byte value="xd"/> para el producto %3</translation>
    </message>
    <message>
        <source>Operação não permitida! O produto %1 não está cadastrado na <byte value="xd"/>OP %2!</source>
        <translation>¡Operación no permitida! El producto %1 no está registrado en la <byte value="xd"/>¡OP %2!</translation>
    </message>
    <message>
        <source>Atenção!O Produto %1 não esta parametrizado como matéria-prima da família  %2 - %3 da carcaça lida</source>
        <translation>¡Atención!El Producto %1 no está configurado como materia prima de la familia  %2 - %3 de la canal leída</translation>
    </message>
    <message>
        <source>Operação não permitida! A quantidade a produzir do produto &quot;%1&quot;<byte value="xd"/> na OP %2 foi esgotada!</source>
        <translation>¡Operación no permitida! La cantidad a producir del producto &quot;%1&quot;<byte value="xd"/> en la OP %2 se agotó!</translation>
    </message>
    <message>
        <source>Operação não permitida! <byte value="xd"/>A carcaça lida pertence a linha  &quot;%1&quot;,  que não é permitida para esse produto.</source>
        <translation>¡Operación no permitida! <byte value="xd"/>La canal leída pertenece a la línea  &quot;%1&quot;,  que no está permitida para este producto.</translation>
    </message>
    <message>
        <source>Operação não permitida! <byte value="xd"/>A carcaça lida é da espécie &quot;%1&quot; que não é permitida para esse produto.</source>
        <translation>¡Operación no permitida! <byte value="xd"/>La canal leída es de la especie &quot;%1&quot; que no está permitida para este producto.</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.<byte value="xd"/>A mesma ultrapassou o limite de %1 segundos parametrizados. Data Produção Etiqueta: %2!</source>
        <translation>ATENCIÓN: No fue posible anular la última etiqueta producida.<byte value="xd"/>La misma superó el límite de %1 segundos configurados. Fecha Producción Etiqueta: %2!</translation>
    </message>
    <message>
        <source>Etiqueta Inexistente !</source>
        <translation>¡Etiqueta Inexistente!</translation>
    </message>
    <message>
        <source>Erro ao Imprimir a Última Etiqueta : %1. Tente Novamente!</source>
        <translation>Error al Imprimir la Última Etiqueta : %1. ¡Intente Nuevamente!</translation>
    </message>
</context>
<context>
    <name>U_QuarteioDetalheEstorno</name>
    <message>
        <source>Atenção</source>
        <translation>Atención</translation>
    </message>
    <message>
        <source>Estorno Pesagem</source>
        <translation>Anulación de Pesaje</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;OK</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancelar</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Con&amp;figurar</source>
        <translation>&lt;F8&gt; Con&amp;figurar</translation>
    </message>
    <message>
        <source>Forma de Entrada</source>
        <translation>Forma de Entrada</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>&lt;F2&gt; Última Pesagem</source>
        <translation>&lt;F2&gt; Último Pesaje</translation>
    </message>
    <message>
        <source>&lt;F3&gt; Etiqueta</source>
        <translation>&lt;F3&gt; Etiqueta</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Detalles de la Etiqueta</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Data de Produção</source>
        <translation>Fecha de Producción</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Número de Série</source>
        <translation>Número de Serie</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Peso Líquido</source>
        <translation>Peso Neto</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente ou já expedida!</source>
        <translation>¡Número de Etiqueta inexistente o ya expedida!</translation>
    </message>
    <message>
        <source>ATENÇÃO: Usuário sem Permissão para Estornar Etiquetas! Verificar Permissões no cadastro de Parâmetros Módulo Produção -&gt; Aba Permissões -&gt; Aba Estorno Produção.</source>
        <translation>ATENCIÓN: ¡Usuario sin Permiso para Anular Etiquetas! Verificar Permisos en el registro de Parámetros Módulo Producción -&gt; Pestaña Permisos -&gt; Pestaña Anulación Producción.</translation>
    </message>
    <message>
        <source>ATENÇÃO: Usuário sem Permissão para Estornar Última Etiqueta! Verificar Permissões no cadastro de Parâmetros Módulo Produção -&gt; Aba Permissões -&gt; Aba Estorno Produção.</source>
        <translation>ATENCIÓN: ¡Usuario sin Permiso para Anular la Última Etiqueta! Verificar Permisos en el registro de Parámetros Módulo Producción -&gt; Pestaña Permisos -&gt; Pestaña Anulación Producción.</translation>
    </message>
    <message>
        <source>Confirma o estorno da Última Pesagem?</source>
        <translation>¿Confirma la anulación del Último Pesaje?</translation>
    </message>
    <message>
        <source>Confirma o estorno da Etiqueta Informada?</source>
        <translation>¿Confirma la anulación de la Etiqueta Informada?</translation>
    </message>
    <message>
        <source>Estorno de Etiqueta realizado com sucesso!</source>
        <translation>¡Anulación de Etiqueta realizada con éxito!</translation>
    </message>
    <message>
        <source>Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!</source>
        <translation>Etiqueta generada por Expedición. ¡¡Realice la anulación por Expedición!!</translation>
    </message>
    <message>
        <source>Etiqueta gerada pela Recepção Produto. Efetue o estorno pela Recepção!!</source>
        <translation>Etiqueta generada por Recepción de Producto. ¡¡Realice la anulación por Recepción!!</translation>
    </message>
    <message>
        <source>Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!</source>
        <translation>Etiqueta generada en la Gancheira. ¡Realice la anulación en la Pantalla de Pesaje Gancheira!</translation>
    </message>
    <message>
        <source>Esta etiqueta está cancelada no sistema!</source>
        <translation>¡Esta etiqueta está cancelada en el sistema!</translation>
    </message>
    <message>
        <source>Não é possível estornar! Etiqueta não foi produzida na OP %1, pertence a OP %2 do dia %3</source>
        <translation>¡No es posible anular! La etiqueta no fue producida en la OP %1, pertenece a la OP %2 del día %3</translation>
    </message>
</context>
<context>
    <name>U_QuarteioDetalheEtiqueta</name>
    <message>
        <source>Informe o Número da Etiqueta....</source>
        <translation>Informe el Número de la Etiqueta....</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;OK</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancelar</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Forma de Entrada</source>
        <translation>Forma de Entrada</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Detalles de la Etiqueta</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Data de Produção</source>
        <translation>Fecha de Producción</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Número de Série</source>
        <translation>Número de Serie</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Peso Líquido</source>
        <translation>Peso Neto</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente !</source>
        <translation>¡Número de Etiqueta inexistente!</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente ou já expedida!</source>
        <translation>¡Número de Etiqueta inexistente o ya expedida!</translation>
    </message>
    <message>
        <source>Motivo Impressão 2ª Via não Localizado!</source>
        <translation>¡Motivo de Impresión 2ª Vía no Encontrado!</translation>
    </message>
    <message>
        <source>Motivo Impressão 2ª Via não informado!</source>
        <translation>¡Motivo de Impresión 2ª Vía no informado!</translation>
    </message>
    <message>
        <source>Erro ao imprimir Segunda Via da Etiqueta!</source>
        <translation>¡Error al imprimir la Segunda Vía de la Etiqueta!</translation>
    </message>
    <message>
        <source>Operação não Permitida! <byte value="xd"/>Essa etiqueta não foi gerada neste quarteio!</source>
        <translation>¡Operación no Permitida! <byte value="xd"/>¡Esta etiqueta no fue generada en este cuarteo!</translation>
    </message>
</context>
<context>
    <name>U_QuarteioDetalheSql</name>
    <message>
        <source>Traseiro</source>
        <translation>Trasero</translation>
    </message>
    <message>
        <source>Ponta de Agulha</source>
        <translation>Punta de Aguja</translation>
    </message>
    <message>
        <source>Dianteiro</source>
        <translation>Delantero</translation>
    </message>
    <message>
        <source>Quarteio</source>
        <translation>Cuarteo</translation>
    </message>
    <message>
        <source>Expedição</source>
        <translation>Expedición</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Gancheira</translation>
    </message>
    <message>
        <source>Recepção Produtos</source>
        <translation>Recepción de Productos</translation>
    </message>
    <message>
        <source>Cortes Menores</source>
        <translation>Cortes Menores</translation>
    </message>
    <message>
        <source>Produção Tendal</source>
        <translation>Producción Tendal</translation>
    </message>
    <message>
        <source>Reprocesso</source>
        <translation>Reproceso</translation>
    </message>
</context>
<context>
    <name>U_QuarteioImpressora</name>
    <message>
        <source>Impressora</source>
        <translation>Impresora</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Puerto Impresora</translation>
    </message>
</context>
<context>
    <name>U_VerificaSenha</name>
    <message>
        <source>Senha e usuário não combinam !</source>
        <translation>¡Contraseña y usuario no coinciden!</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Inicio de sesión</translation>
    </message>
    <message>
        <source>Digite o nome do usuário e a senha</source>
        <translation>Escriba el nombre de usuario y la contraseña</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
</context>
</TS>
