-- Accounts the data layer itself needs, on both engines.
-- Role passwords (the stand-alone connection switches to the suite's role) as salted hashes.
CREATE TABLE kelda.kelda_role (
  role_name VARCHAR(60) PRIMARY KEY,
  salt VARCHAR(64) NOT NULL,
  password_hash VARCHAR(128) NOT NULL
);
