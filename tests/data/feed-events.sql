-- The database the MySQL feed tests read: NULLs, empty texts, non-ASCII text, quotes,
-- markup and a script link in the rows; a table whose name holds a grave accent.
CREATE DATABASE kalo CHARACTER SET utf8mb4;
-- The password holds both quotes, a dollar sign and a backslash: p'w"d$x\y
CREATE USER 'kalo'@'localhost' IDENTIFIED BY 'p''w"d$x\\y';
GRANT ALL ON kalo.* TO 'kalo'@'localhost';
USE kalo;
CREATE TABLE events (
  id INT AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(255),
  startdate DATE,
  starttime TIME NULL,
  enddate DATE NULL,
  endtime TIME NULL,
  color VARCHAR(20) NULL,
  url VARCHAR(255) NULL,
  published INT NOT NULL DEFAULT 1
) CHARACTER SET utf8mb4;
INSERT INTO events (name, startdate, starttime, enddate, endtime, color, url, published) VALUES
  ('Party', '2025-03-05', NULL, NULL, NULL, NULL, NULL, 1),
  ('Meeting', '2025-03-12', '10:30', '2025-03-12', '12:30', '#FF0000', 'https://example.com/meeting', 1),
  ('Café Müller – Lesung', '2025-03-14', '19:00', NULL, NULL, '#00AA00', './readings.html', 1),
  ('O''Brien''s "night" & more', '2025-03-16', '20:00', NULL, NULL, '', ' JavaScript:alert(1)', 0),
  ('</script><script>document.title="owned"</script>', '2025-03-17', NULL, '2025-03-18', NULL, NULL, NULL, 1);
CREATE TABLE `odd``name` (name VARCHAR(255), startdate VARCHAR(20), starttime VARCHAR(20),
  enddate VARCHAR(20), endtime VARCHAR(20), color VARCHAR(20), url VARCHAR(255));
INSERT INTO `odd``name` VALUES ('Odd', '2025-04-01', ' ', ' ', NULL, '#123456', 'mailto:odd@example.com');
-- A character beyond the Basic Multilingual Plane, and an end time without an end date.
SET NAMES utf8mb4;
CREATE TABLE extra (name VARCHAR(255), startdate DATE, starttime TIME NULL, enddate DATE NULL,
  endtime TIME NULL, color VARCHAR(20) NULL, url VARCHAR(255) NULL) CHARACTER SET utf8mb4;
INSERT INTO extra VALUES ('Birthday 😀', '2025-03-20', '10:00', NULL, '11:30', NULL, NULL);
-- A password holding the host's element marker, which publishing must leave as it is.
CREATE USER 'marker'@'localhost' IDENTIFIED BY 'a$ID$b';
GRANT SELECT ON kalo.* TO 'marker'@'localhost';
-- More rows than a page takes.
CREATE TABLE many (id INT PRIMARY KEY, name VARCHAR(255), startdate DATE, starttime TIME NULL,
  enddate DATE NULL, endtime TIME NULL, color VARCHAR(20) NULL, url VARCHAR(255) NULL) CHARACTER SET utf8mb4;
INSERT INTO many (id, name, startdate, color, url)
  SELECT seq, CONCAT('Event ', seq), '2025-01-01' + INTERVAL (seq % 365) DAY, '#3788d8',
    CONCAT('https://example.com/events/', seq) FROM seq_1_to_300000;
