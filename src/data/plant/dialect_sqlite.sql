-- The session tables' views on SQLite, in plain SQL so that any program can open the plant (the sqlite3
-- shell, a backup or reporting tool, a host's own connection). SQLite cannot tell one connection from
-- another in SQL: here every such connection shares the rows with the empty key. The module's own
-- connections read and write their own rows instead, through TEMP views of the same names that the data
-- layer makes on each of them (see SqliteDialect); a host's rows written here before it hands its
-- connection over become that connection's rows then.
-- Names inside a view or trigger are those of its own schema file.

CREATE VIEW IF NOT EXISTS kelda.kelda_session AS
  SELECT name, c_value, n_value FROM kelda_session_base WHERE sessao = '';

CREATE TRIGGER IF NOT EXISTS kelda.kelda_session_insert INSTEAD OF INSERT ON kelda_session
BEGIN
  INSERT INTO kelda_session_base (sessao, name, c_value, n_value)
  VALUES ('', NEW.name, NEW.c_value, NEW.n_value);
END;

CREATE TRIGGER IF NOT EXISTS kelda.kelda_session_delete INSTEAD OF DELETE ON kelda_session
BEGIN
  DELETE FROM kelda_session_base
   WHERE sessao = '' AND name IS OLD.name AND c_value IS OLD.c_value AND n_value IS OLD.n_value;
END;

CREATE VIEW IF NOT EXISTS kelda.clausula_in AS
  SELECT chave, numero, data, caracter FROM clausula_in_base WHERE sessao = '';

CREATE TRIGGER IF NOT EXISTS kelda.clausula_in_insert INSTEAD OF INSERT ON clausula_in
BEGIN
  INSERT INTO clausula_in_base (sessao, chave, numero, data, caracter)
  VALUES ('', NEW.chave, NEW.numero, NEW.data, NEW.caracter);
END;

CREATE TRIGGER IF NOT EXISTS kelda.clausula_in_delete INSTEAD OF DELETE ON clausula_in
BEGIN
  DELETE FROM clausula_in_base
   WHERE sessao = '' AND chave IS OLD.chave AND numero IS OLD.numero AND data IS OLD.data
     AND caracter IS OLD.caracter;
END;

CREATE VIEW IF NOT EXISTS kelda_fis.inconsistencia_contabilizacao AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM inconsistencia_contabilizacao_base WHERE sessao = '';

CREATE TRIGGER IF NOT EXISTS kelda_fis.inconsistencia_contabilizacao_insert INSTEAD OF INSERT ON inconsistencia_contabilizacao
BEGIN
  INSERT INTO inconsistencia_contabilizacao_base (sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)
  VALUES ('', NEW.codigo_empresa, NEW.data, NEW.chave, NEW.especie, NEW.documento, NEW.descricao_erro);
END;

CREATE TRIGGER IF NOT EXISTS kelda_fis.inconsistencia_contabilizacao_delete INSTEAD OF DELETE ON inconsistencia_contabilizacao
BEGIN
  DELETE FROM inconsistencia_contabilizacao_base
   WHERE sessao = '' AND codigo_empresa IS OLD.codigo_empresa AND data IS OLD.data AND chave IS OLD.chave
     AND especie IS OLD.especie AND documento IS OLD.documento AND descricao_erro IS OLD.descricao_erro;
END;

-- When a production lot was created and its label made, and not yet shipped: whatever the inserting
-- program left empty, with the local clock as the module's sysdate() gives it. The creating user is
-- known only to the module (SQLite has no logins): its connections fill it in with a TEMP trigger, and a
-- lot another program inserts without one keeps it empty.
CREATE TRIGGER IF NOT EXISTS kelda_pcp.lote_entrada_criacao AFTER INSERT ON lote_entrada
BEGIN
  UPDATE lote_entrada
     SET data_criacao = coalesce(NEW.data_criacao, datetime('now', 'localtime')),
         data_etiqueta = coalesce(NEW.data_etiqueta, datetime('now', 'localtime')),
         expedido = coalesce(NEW.expedido, 0)
   WHERE id_lote_entrada = NEW.id_lote_entrada;
END
