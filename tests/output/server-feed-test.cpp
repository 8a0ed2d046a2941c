/*
 * Checks the PHP and script text that AppendServerFeed writes for the settings in a
 * CMarvaneExtension. Ordinary fills in the settings, Feed returns the written text as UTF-8, and a
 * test compares that text either whole with an expected block or by single lines through HasLine.
 * PHP is not run here. The tests see text only, so a change to the wording, indentation or line
 * ends of the generated PHP has to be made in the expected blocks too.
 */
#include "core/extension.h"
#include "output/script.h"
#include "output/server-feed.h"

#include <gtest/gtest.h>

namespace
{
// The three blocks for ordinary settings, line by line.
constexpr const char16_t* kCsvFeed =
    u"<?php\r\n"
    u"   $keys = array('name', 'startdate', 'starttime', 'enddate', 'endtime', 'color', 'url');\r\n"
    u"   $events = array();\r\n"
    u"   $id = 1;\r\n"
    u"   try\r\n"
    u"   {\r\n"
    u"      $handle = @fopen('https://example.com/events.csv', 'r');\r\n"
    u"   }\r\n"
    u"   catch (Throwable $error)\r\n"
    u"   {\r\n"
    u"      $handle = false;\r\n"
    u"   }\r\n"
    u"   if ($handle !== false)\r\n"
    u"   {\r\n"
    u"      $text = (string) @stream_get_contents($handle);\r\n"
    u"      fclose($handle);\r\n"
    u"      $handle = fopen('php://temp', 'r+');\r\n"
    u"      fwrite($handle, substr($text, 0, 3) === \"\\xEF\\xBB\\xBF\" ? substr($text, 3) : $text);\r\n"
    u"      rewind($handle);\r\n"
    u"   }\r\n"
    u"   while ($handle !== false && ($row = fgetcsv($handle, 0, ';', '\"', '')) !== false) \r\n"
    u"   {\r\n"
    u"      if (trim(implode('', $row)) === '')\r\n"
    u"      {\r\n"
    u"         continue;\r\n"
    u"      }\r\n"
    u"      $row = array_pad($row, count($keys), '');\r\n"
    u"      $event = array();\r\n"
    u"      foreach ($keys as $i => $key)\r\n"
    u"      {\r\n"
    u"         if ($key == 'startdate')\r\n"
    u"         {\r\n"
    u"            $startdate = $row[$i];\r\n"
    u"            $starttime = trim($row[array_search('starttime', $keys)]);\r\n"
    u"            if (!empty($starttime))\r\n"
    u"            {\r\n"
    u"               $startdate .= ' ';\r\n"
    u"               $startdate .= $starttime;\r\n"
    u"            }\r\n"
    u"            $enddate = trim($row[array_search('enddate', $keys)]);\r\n"
    u"            if (empty($enddate) && !empty(trim($row[array_search('endtime', $keys)])))\r\n"
    u"            {\r\n"
    u"               $enddate = trim($row[$i]);\r\n"
    u"            }\r\n"
    u"            if (!empty($enddate))\r\n"
    u"            {\r\n"
    u"               $date = array();\r\n"
    u"               $endtime = trim($row[array_search('endtime', $keys)]);\r\n"
    u"               if (!empty($endtime))\r\n"
    u"               {\r\n"
    u"                  $enddate .= ' ';\r\n"
    u"                  $enddate .= $endtime;\r\n"
    u"               }\r\n"
    u"               array_push($date, $startdate);\r\n"
    u"               array_push($date, $enddate);\r\n"
    u"            }\r\n"
    u"            else\r\n"
    u"            {\r\n"
    u"               $date = $startdate;\r\n"
    u"            }\r\n"
    u"            $event['date'] = $date;\r\n"
    u"         }\r\n"
    u"         else\r\n"
    u"         if ($key != 'startdate' && $key != 'enddate' && $key != 'starttime' && $key != 'endtime')\r\n"
    u"         {\r\n"
    u"            $event[$key] = $row[$i];\r\n"
    u"         }\r\n"
    u"      }\r\n"
    u"      if (preg_match('/^(javascript|vbscript|data):/i', preg_replace('/[\\x00-\\x20]+/', '', "
    u"$event['url'])))\r\n"
    u"      {\r\n"
    u"         $event['url'] = '';\r\n"
    u"      }\r\n"
    u"      $event['id'] = $id;\r\n"
    u"      $event['type'] = 'event';\r\n"
    u"      array_push($events, $event);\r\n"
    u"      $id++;\r\n"
    u"   }\r\n"
    u"   if ($handle !== false)\r\n"
    u"   {\r\n"
    u"      fclose($handle);\r\n"
    u"   }\r\n"
    u"   $events_json = json_encode($events, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | "
    u"JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);\r\n"
    u"   if ($events_json === false)\r\n"
    u"   {\r\n"
    u"      $events_json = '[]';\r\n"
    u"   }\r\n"
    u"?>\r\n"
    u"      var events = <?php echo $events_json; ?>;\r\n";

// $result starts as false, so after a failed connection the loop is skipped and the page still
// gets an empty events array. MYSQLI_REPORT_OFF makes mysqli return false on failure instead of
// throwing, which the checks on $db and $result depend on. The database's own message goes to
// error_log, while the page gets only the fixed console text, and only after a failed query. An
// end time without an end date borrows the start date: startdate 'D' with endtime '10:00' gives
// the pair 'D' and 'D 10:00'.
constexpr const char16_t* kMySqlFeed =
    u"<?php\r\n"
    u"   $mysql_host = 'localhost';\r\n"
    u"   $mysql_user = 'user';\r\n"
    u"   $mysql_password = 'secret';\r\n"
    u"   $mysql_database = 'site';\r\n"
    u"   mysqli_report(MYSQLI_REPORT_OFF);\r\n"
    u"   $db = @mysqli_connect($mysql_host, $mysql_user, $mysql_password);\r\n"
    u"   $result = false;\r\n"
    u"   $sql_error = '';\r\n"
    u"   if ($db)\r\n"
    u"   {\r\n"
    u"      mysqli_select_db($db, $mysql_database);\r\n"
    u"      mysqli_set_charset($db, 'utf8mb4');\r\n"
    u"      $sql = \"SELECT * FROM `events`\";\r\n"
    u"      $result = mysqli_query($db, $sql);\r\n"
    u"      if ($result === false)\r\n"
    u"      {\r\n"
    u"         $sql_error = 'SQL QUERY ERROR: ' . mysqli_error($db);\r\n"
    u"         error_log($sql_error);\r\n"
    u"      }\r\n"
    u"   }\r\n"
    u"   else\r\n"
    u"   {\r\n"
    u"      error_log('SQL CONNECTION ERROR: ' . mysqli_connect_error());\r\n"
    u"   }\r\n"
    u"   $events = array();\r\n"
    u"   $id = 1;\r\n"
    u"   while ($result && ($row = mysqli_fetch_array($result, MYSQLI_ASSOC)))\r\n"
    u"   {\r\n"
    u"      $startdate = $row['startdate'] ?? '';\r\n"
    u"      $starttime = trim($row['starttime'] ?? '');\r\n"
    u"      if (!empty($starttime))\r\n"
    u"      {\r\n"
    u"         $startdate .= ' ';\r\n"
    u"         $startdate .= $starttime;\r\n"
    u"      }\r\n"
    u"      $enddate = trim($row['enddate'] ?? '');\r\n"
    u"      if (empty($enddate) && !empty(trim($row['endtime'] ?? '')))\r\n"
    u"      {\r\n"
    u"         $enddate = trim($row['startdate'] ?? '');\r\n"
    u"      }\r\n"
    u"      if (!empty($enddate))\r\n"
    u"      {\r\n"
    u"         $date = array();\r\n"
    u"         $endtime = trim($row['endtime'] ?? '');\r\n"
    u"         if (!empty($endtime))\r\n"
    u"         {\r\n"
    u"            $enddate .= ' ';\r\n"
    u"            $enddate .= $endtime;\r\n"
    u"         }\r\n"
    u"         array_push($date, $startdate);\r\n"
    u"         array_push($date, $enddate);\r\n"
    u"      }\r\n"
    u"      else\r\n"
    u"      {\r\n"
    u"         $date = $startdate;\r\n"
    u"      }\r\n"
    u"      $url = $row['url'] ?? '';\r\n"
    u"      if (preg_match('/^(javascript|vbscript|data):/i', preg_replace('/[\\x00-\\x20]+/', '', "
    u"$url)))\r\n"
    u"      {\r\n"
    u"         $url = '';\r\n"
    u"      }\r\n"
    u"      $event = array(\r\n"
    u"      'id' => $id,\r\n"
    u"      'name' => $row['name'] ?? '',\r\n"
    u"      'date' => $date,\r\n"
    u"      'color' => $row['color'] ?? '',\r\n"
    u"      'url' => $url,\r\n"
    u"      'type' => 'event');\r\n"
    u"      $events[] = $event;\r\n"
    u"      $id++;\r\n"
    u"   }\r\n"
    u"   if ($db)\r\n"
    u"   {\r\n"
    u"      mysqli_close($db);\r\n"
    u"   }\r\n"
    u"   $events_json = json_encode($events, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | "
    u"JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);\r\n"
    u"   if ($events_json === false)\r\n"
    u"   {\r\n"
    u"      $events_json = '[]';\r\n"
    u"   }\r\n"
    u"?>\r\n"
    u"      var events = <?php echo $events_json; ?>;\r\n"
    u"<?php if ($sql_error !== '') echo \"      console.error(\\\"SQL QUERY ERROR\\\");\\r\\n\"; ?>\r\n";

// Entries are decoded as objects, so changes made through $event reach $events without a
// reference. A missing property is read as '' and stays missing, while one of the wrong type is
// overwritten: id 7 is kept, name 7 becomes ''. This runs before the url check, so preg_replace is
// given a string there. Bytes up to a space are stripped first, so a tab inside 'javascript:' does
// not hide the scheme. The last line is indented by three spaces, not six as in the other blocks.
constexpr const char16_t* kJsonFeed =
    u"<?php\r\n"
    u"   try\r\n"
    u"   {\r\n"
    u"      $events_json = @file_get_contents('https://example.com/events.csv');\r\n"
    u"   }\r\n"
    u"   catch (Throwable $error)\r\n"
    u"   {\r\n"
    u"      $events_json = false;\r\n"
    u"   }\r\n"
    u"   if (is_string($events_json) && substr($events_json, 0, 3) === \"\\xEF\\xBB\\xBF\")\r\n"
    u"   {\r\n"
    u"      $events_json = substr($events_json, 3);\r\n"
    u"   }\r\n"
    u"   $events = is_string($events_json) ? json_decode($events_json, false, 512, "
    u"JSON_INVALID_UTF8_SUBSTITUTE) : null;\r\n"
    u"   if (!is_array($events))\r\n"
    u"   {\r\n"
    u"      $events = array();\r\n"
    u"   }\r\n"
    u"   foreach ($events as $event)\r\n"
    u"   {\r\n"
    u"      if (!is_object($event))\r\n"
    u"      {\r\n"
    u"         continue;\r\n"
    u"      }\r\n"
    u"      unset($event->__proto__);\r\n"
    u"      foreach (array('id', 'name', 'date', 'color', 'type', 'url') as $key)\r\n"
    u"      {\r\n"
    u"         $value = property_exists($event, $key) ? $event->$key : '';\r\n"
    u"         if (!is_string($value) && !($key == 'id' && is_int($value)) && !($key == 'date' && "
    u"is_array($value) && count($value) == 2 && is_string($value[0]) && is_string($value[1])))\r\n"
    u"         {\r\n"
    u"            $event->$key = '';\r\n"
    u"         }\r\n"
    u"      }\r\n"
    u"      if (isset($event->url))\r\n"
    u"      {\r\n"
    u"         if (preg_match('/^(javascript|vbscript|data):/i', preg_replace('/[\\x00-\\x20]+/', '', "
    u"$event->url)))\r\n"
    u"         {\r\n"
    u"            $event->url = '';\r\n"
    u"         }\r\n"
    u"      }\r\n"
    u"   }\r\n"
    u"   $events_json = json_encode($events, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | "
    u"JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);\r\n"
    u"   if ($events_json === false)\r\n"
    u"   {\r\n"
    u"      $events_json = '[]';\r\n"
    u"   }\r\n"
    u"?>\r\n"
    u"   var events = <?php echo $events_json; ?>;\r\n";
// Fills in the settings of all the sources whichever one is chosen, so the whole-text comparison
// also shows that settings of the other sources stay out of the text. The separator and the MySQL
// filter are not touched: the expected blocks rely on their defaults giving ';' and no WHERE. It
// returns the object it was given, which lets a call be nested inside Feed.
CMarvaneExtension& Ordinary(CMarvaneExtension& e, int source)
{
    e.m_nDataSource = source;
    e.m_strURL = u"https://example.com/events.csv";
    e.m_strMySQLServer = u"localhost";
    e.m_strMySQLUsername = u"user";
    e.m_strMySQLPassword = u"secret";
    e.m_strMySQLDatabase = u"site";
    e.m_strMySQLTable = u"events";
    return e;
}

// AppendServerFeed adds to the string it is given, so starting from an empty one makes the result
// exactly what a single call wrote.
std::string Feed(const CMarvaneExtension& e)
{
    CString out;
    AppendServerFeed(e, out);
    return out.ToUtf8();
}

TEST(ServerFeedText, OrdinarySettings)
{
    const std::pair<int, const char16_t*> cases[] = {
        {kSourceCsvOnline, kCsvFeed}, {kSourceMySql, kMySqlFeed}, {kSourceJson, kJsonFeed}};
    for (const auto& [source, expected] : cases)
    {
        CMarvaneExtension e;
        EXPECT_EQ(Feed(Ordinary(e, source)), CString(expected).ToUtf8()) << source;
    }
    // These sources have no server-side feed: nothing at all may be written for them, even with
    // the address and the database settings filled in.
    for (const int source : {kSourceCsvLocal, kSourceAccess, kSourceNone})
    {
        CMarvaneExtension e;
        EXPECT_EQ(Feed(Ordinary(e, source)), "") << source;
    }
}

// Looks for a whole line, so indentation and trailing spaces must match too: "$id = 1;" is not
// found without its three leading spaces. Because a CR LF is required in front, the first line of
// a text is never found.
bool HasLine(const std::string& text, const std::string& line)
{
    return text.find("\r\n" + line + "\r\n") != std::string::npos;
}

// The limit is one byte in UTF-8: U+007F still passes, while § takes two bytes and the emoji four.
// The fallback does not move on to the next character, so "é," gives ";" and not ",". An empty
// setting gives ";" as well. The quote and the backslash are one byte each but stand in a
// single-quoted PHP literal, so they are written with a backslash in front.
TEST(ServerFeedText, SeparatorIsTheFirstCharacter)
{
    // PHP's reader throws for a separator of more than one byte in UTF-8: ";" is used instead.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"", ";"},      {u",", ","},       {u";,", ";"}, {u"\t", "\t"}, {u"'", "\\'"},
        {u"\\", "\\\\"}, {u"\x7F", "\x7F"}, {u"§", ";"},  {u"é,", ";"},  {u"😀", ";"}};
    for (const auto& [separator, written] : cases)
    {
        CMarvaneExtension e;
        // This survives the call to Ordinary below only because Ordinary leaves the separator
        // alone.
        e.m_strSeparator = separator;
        EXPECT_TRUE(HasLine(Feed(Ordinary(e, kSourceCsvOnline)),
                            std::string("   while ($handle !== false && ($row = fgetcsv($handle, 0, '") +
                                written + "', '\"', '')) !== false) "))
            << written;
    }
}

// Two kinds of PHP literal are involved. Server and password stand in single quotes, where only
// the quote and the backslash are special, so $ and double quotes pass unchanged. The query stands
// in double quotes, where $ would start a variable and has to be escaped along with the double
// quote and the backslash.
TEST(ServerFeedText, SettingsStayInsideTheirLiterals)
{
    CMarvaneExtension e;
    // Has to come before the assignments below, since it would overwrite the server, password and
    // table.
    Ordinary(e, kSourceMySql);
    e.m_strMySQLServer = u"db'; system('x'); '";
    e.m_strMySQLPassword = u"p'w\"d$x\\";
    e.m_strMySQLTable = u"ev`ents$x";
    e.m_strMySQLFilter = u"published = 1 AND name <> \"a\\b\"";
    const std::string mysql = Feed(e);
    EXPECT_TRUE(HasLine(mysql, "   $mysql_host = 'db\\'; system(\\'x\\'); \\'';"));
    // The final backslash is doubled. Left single, it would escape the closing quote and the
    // literal would run on into the next line.
    EXPECT_TRUE(HasLine(mysql, "   $mysql_password = 'p\\'w\"d$x\\\\';"));
    // The table name is changed for two readers: the backtick is doubled for MySQL and $ is
    // escaped for PHP, so ev`ents$x becomes ev``ents\$x. The filter is escaped for PHP only, so
    // its SQL reaches the server as it was typed.
    EXPECT_TRUE(HasLine(
        mysql,
        "      $sql = \"SELECT * FROM `ev``ents\\$x` WHERE published = 1 AND name <> \\\"a\\\\b\\\"\";"));

    // Switches the same object to another source and resets the address, so the address for each
    // check is set after this call.
    Ordinary(e, kSourceJson);
    e.m_strURL = u"";
    EXPECT_TRUE(HasLine(Feed(e), "      $events_json = @file_get_contents('');"));
    e.m_strURL = u"https://example.com/it's.json";
    EXPECT_TRUE(
        HasLine(Feed(e), "      $events_json = @file_get_contents('https://example.com/it\\'s.json');"));
}
} // namespace
