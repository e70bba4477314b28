-- Who may do what in a plant on the server. Two roles without a login, shared by every plant of the
-- server: quarteio_owner owns the plant's schemas and objects, quarteio_station holds what a station needs
-- (read and write the plant's rows, draw its sequences, run its functions) and owns nothing. Each station
-- logs in with its own login, a member of quarteio_station. The roles are made once per server; another
-- plant made at the same moment may make them first, which is no error. Rights are given per database.
DO $$
DECLARE
  r text;
BEGIN
  FOREACH r IN ARRAY ARRAY['quarteio_owner', 'quarteio_station'] LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = r) THEN
      BEGIN
        EXECUTE format('CREATE ROLE %I NOLOGIN', r);
      EXCEPTION WHEN duplicate_object OR unique_violation THEN
        NULL;
      END;
    END IF;
    -- A role made beforehand by hand must still be a role and not a login, nor carry powers its members
    -- would reach through it.
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles
                WHERE rolname = r AND (rolcanlogin OR rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication OR rolbypassrls)) THEN
      RAISE EXCEPTION 'role % must be a role without login and without special attributes (NOLOGIN NOSUPERUSER NOCREATEROLE NOCREATEDB NOREPLICATION NOBYPASSRLS)', r;
    END IF;
  END LOOP;
  -- Stations must not reach the owner's rights through membership.
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m
              WHERE m.member = 'quarteio_station'::regrole AND m.roleid <> 'quarteio_station'::regrole) THEN
    RAISE EXCEPTION 'role quarteio_station must not be a member of other roles';
  END IF;
  -- The login that makes the plant acts for its owner, also when it upgrades the plant later.
  IF NOT pg_catalog.pg_has_role(current_user, 'quarteio_owner', 'MEMBER') THEN
    EXECUTE format('GRANT quarteio_owner TO %I', current_user);
  END IF;
END $$;

-- The plant's schemas, tables, views, sequences and functions belong to quarteio_owner; the login that
-- creates or upgrades the plant acts for it. A sequence that belongs to a column goes with its table.
DO $$
DECLARE
  o record;
BEGIN
  -- The plant keeps dual and its helper functions in public: their owner must be able to create there.
  GRANT CREATE ON SCHEMA public TO quarteio_owner;
  FOR o IN SELECT n.nspname FROM pg_catalog.pg_namespace n
            WHERE (n.nspname = 'kelda' OR n.nspname LIKE 'kelda\_%') AND n.nspowner <> 'quarteio_owner'::regrole LOOP
    EXECUTE format('ALTER SCHEMA %I OWNER TO quarteio_owner', o.nspname);
  END LOOP;
  FOR o IN SELECT c.oid::regclass AS name, c.relkind
             FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
            WHERE ((n.nspname = 'kelda' OR n.nspname LIKE 'kelda\_%') OR (n.nspname = 'public' AND c.relname = 'dual'))
              AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
              AND c.relowner <> 'quarteio_owner'::regrole
              AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                               WHERE d.classid = 'pg_catalog.pg_class'::regclass AND d.objid = c.oid AND d.deptype IN ('a', 'i', 'e')) LOOP
    EXECUTE format('ALTER %s %s OWNER TO quarteio_owner',
                   CASE o.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, o.name);
  END LOOP;
  FOR o IN SELECT p.oid::regprocedure AS name
             FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
            WHERE (n.nspname IN ('kelda', 'public') OR n.nspname LIKE 'kelda\_%')
              AND p.prokind IN ('f', 'p')
              AND p.proowner <> 'quarteio_owner'::regrole
              AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d
                               WHERE d.classid = 'pg_catalog.pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e') LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO quarteio_owner', o.name);
  END LOOP;
END $$;

-- What a station may do. The password tables (suite role and embedded-plant users) stay the owner's
-- alone; the schema version is read only. Nothing may be created in the schemas by anyone but the owner.
DO $$
DECLARE
  o record;
BEGIN
  EXECUTE format('GRANT CONNECT ON DATABASE %I TO quarteio_station', current_database());
  IF pg_catalog.has_schema_privilege('quarteio_station', 'public', 'CREATE') THEN
    REVOKE CREATE ON SCHEMA public FROM PUBLIC;
  END IF;
  GRANT USAGE ON SCHEMA public TO quarteio_station;
  FOR o IN SELECT n.nspname FROM pg_catalog.pg_namespace n WHERE n.nspowner = 'quarteio_owner'::regrole LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO quarteio_station', o.nspname);
  END LOOP;
  FOR o IN SELECT c.oid::regclass AS name, c.relkind, n.nspname, c.relname
             FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
            WHERE c.relowner = 'quarteio_owner'::regrole AND c.relkind IN ('r', 'p', 'v', 'm', 'S') LOOP
    IF o.relkind = 'S' THEN
      EXECUTE format('GRANT USAGE, SELECT, UPDATE ON SEQUENCE %s TO quarteio_station', o.name);
    ELSIF o.nspname = 'kelda' AND o.relname IN ('kelda_role', 'kelda_user') THEN
      EXECUTE format('REVOKE ALL ON %s FROM quarteio_station', o.name);
    ELSIF o.nspname = 'kelda' AND o.relname = 'schema_version' THEN
      EXECUTE format('GRANT SELECT ON %s TO quarteio_station', o.name);
    ELSE
      EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO quarteio_station', o.name);
    END IF;
  END LOOP;
  FOR o IN SELECT p.oid::regprocedure AS name FROM pg_catalog.pg_proc p
            WHERE p.proowner = 'quarteio_owner'::regrole AND p.prokind IN ('f', 'p') LOOP
    EXECUTE format('GRANT EXECUTE ON ROUTINE %s TO quarteio_station', o.name);
  END LOOP;
  -- The role-password check would let a station guess passwords.
  REVOKE EXECUTE ON FUNCTION kelda.kelda_check_role_password(text, text) FROM quarteio_station;
END $$;
