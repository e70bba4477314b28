-- The session tables' views on SQLite: each connection reads, adds and deletes only the rows of its
-- own key, kelda_session_id(), a function the data layer registers on every connection.
-- Names inside a view or trigger are those of its own schema file.

CREATE VIEW IF NOT EXISTS kelda.kelda_session AS
  SELECT name, c_value, n_value FROM kelda_session_base WHERE sessao = kelda_session_id();

CREATE TRIGGER IF NOT EXISTS kelda.kelda_session_insert INSTEAD OF INSERT ON kelda_session
BEGIN
  INSERT INTO kelda_session_base (sessao, name, c_value, n_value)
  VALUES (kelda_session_id(), NEW.name, NEW.c_value, NEW.n_value);
END;

CREATE TRIGGER IF NOT EXISTS kelda.kelda_session_delete INSTEAD OF DELETE ON kelda_session
BEGIN
  DELETE FROM kelda_session_base
   WHERE sessao = kelda_session_id() AND name IS OLD.name AND c_value IS OLD.c_value AND n_value IS OLD.n_value;
END;

CREATE VIEW IF NOT EXISTS kelda.clausula_in AS
  SELECT chave, numero, data, caracter FROM clausula_in_base WHERE sessao = kelda_session_id();

CREATE TRIGGER IF NOT EXISTS kelda.clausula_in_insert INSTEAD OF INSERT ON clausula_in
BEGIN
  INSERT INTO clausula_in_base (sessao, chave, numero, data, caracter)
  VALUES (kelda_session_id(), NEW.chave, NEW.numero, NEW.data, NEW.caracter);
END;

CREATE TRIGGER IF NOT EXISTS kelda.clausula_in_delete INSTEAD OF DELETE ON clausula_in
BEGIN
  DELETE FROM clausula_in_base
   WHERE sessao = kelda_session_id() AND chave IS OLD.chave AND numero IS OLD.numero AND data IS OLD.data
     AND caracter IS OLD.caracter;
END;

CREATE VIEW IF NOT EXISTS kelda_fis.inconsistencia_contabilizacao AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM inconsistencia_contabilizacao_base WHERE sessao = kelda_session_id();

CREATE TRIGGER IF NOT EXISTS kelda_fis.inconsistencia_contabilizacao_insert INSTEAD OF INSERT ON inconsistencia_contabilizacao
BEGIN
  INSERT INTO inconsistencia_contabilizacao_base (sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)
  VALUES (kelda_session_id(), NEW.codigo_empresa, NEW.data, NEW.chave, NEW.especie, NEW.documento, NEW.descricao_erro);
END;

CREATE TRIGGER IF NOT EXISTS kelda_fis.inconsistencia_contabilizacao_delete INSTEAD OF DELETE ON inconsistencia_contabilizacao
BEGIN
  DELETE FROM inconsistencia_contabilizacao_base
   WHERE sessao = kelda_session_id() AND codigo_empresa IS OLD.codigo_empresa AND data IS OLD.data AND chave IS OLD.chave
     AND especie IS OLD.especie AND documento IS OLD.documento AND descricao_erro IS OLD.descricao_erro;
END;

-- Who and when created a production lot, when its label was made, and not yet shipped: whatever the
-- inserting program left empty.
CREATE TRIGGER IF NOT EXISTS kelda_pcp.lote_entrada_criacao AFTER INSERT ON lote_entrada
BEGIN
  UPDATE lote_entrada
     SET usuario_criacao = coalesce(NEW.usuario_criacao, trim(kelda_user())),
         data_criacao = coalesce(NEW.data_criacao, sysdate()),
         data_etiqueta = coalesce(NEW.data_etiqueta, sysdate()),
         expedido = coalesce(NEW.expedido, 0)
   WHERE id_lote_entrada = NEW.id_lote_entrada;
END
