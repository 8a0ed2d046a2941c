-- The table a MySQL (online) calendar reads: one row per event, the columns named as below.
CREATE TABLE events (
  id INT AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(200) NOT NULL,
  startdate VARCHAR(10) NOT NULL,
  starttime VARCHAR(8) NOT NULL DEFAULT '',
  enddate VARCHAR(10) NOT NULL DEFAULT '',
  endtime VARCHAR(8) NOT NULL DEFAULT '',
  color VARCHAR(20) NOT NULL DEFAULT '',
  url VARCHAR(500) NOT NULL DEFAULT '',
  published TINYINT NOT NULL DEFAULT 1
) CHARACTER SET utf8mb4;

INSERT INTO events (name, startdate, starttime, enddate, endtime, color, url, published) VALUES
  ('Team meeting', '2026-01-12', '10:30', '2026-01-12', '11:30', '#3788D8', '', 1),
  ('Product launch', '2026-01-20', '', '', '', '#E53935', 'https://example.com/launch', 1),
  ('Trade fair', '2026-01-26', '', '2026-01-28', '', '#43A047', '', 1),
  ('Draft: not shown while published = 0', '2026-01-27', '', '', '', '', '', 0);
