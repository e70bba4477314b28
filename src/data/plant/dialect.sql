-- Accounts the data layer itself needs, on both engines.
-- Role passwords (the stand-alone connection switches to the suite's role) as slow salted hashes in
-- crypt(3)'s format, salt empty; an older row keeps its salt and hex SHA-256 until renewed.
CREATE TABLE kelda.kelda_role (
  role_name VARCHAR(60) PRIMARY KEY,
  salt VARCHAR(64) NOT NULL,
  password_hash VARCHAR(128) NOT NULL
);
