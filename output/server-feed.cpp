#include "output/server-feed.h"

#include "core/extension.h"
#include "output/escape.h"

#include <array>

namespace
{
// The JSON printed into the script can never end the script element or leave a string, and
// text that is not valid UTF-8 cannot make the encoding fail.
constexpr char16_t kJsonFlags[] = u"JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP | JSON_HEX_APOS | "
                                  u"JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE";

/// PHP that empties the link in `variable` when opening it would run script; browsers ignore
/// spaces and control characters in a link, so they are left out before the scheme is read.
void AppendLinkFilter(CString& out, std::u16string_view indent, std::u16string_view variable)
{
    out += indent;
    out += u"if (preg_match('/^(javascript|vbscript|data):/i', preg_replace('/[\\x00-\\x20]+/', '', ";
    out += variable;
    out += u")))\r\n";
    out += indent;
    out += u"{\r\n";
    out += indent;
    out += u"   ";
    out += variable;
    out += u" = '';\r\n";
    out += indent;
    out += u"}\r\n";
}

/// Ends the try block around an open: PHP throws for an empty path or one with a null byte
/// instead of failing, and `variable` is then false as for any address that cannot be opened.
void AppendOpenFailure(CString& out, std::u16string_view variable)
{
    out += u"   }\r\n"
           u"   catch (Throwable $error)\r\n"
           u"   {\r\n"
           u"      ";
    out += variable;
    out += u" = false;\r\n"
           u"   }\r\n";
}

/// PHP that sets `$date` from the four date and time values (their PHP expressions): the
/// start text, or the start and end texts when the trimmed end date or end time is not empty
/// (an end time alone ends on the start date).
void AppendDateBuilding(CString& out, std::u16string_view indent,
                        const std::array<std::u16string_view, 4>& values)
{
    const auto line = [&](std::u16string_view a, std::u16string_view b = {}, std::u16string_view c = {})
    {
        out += indent;
        out += a;
        out += b;
        out += c;
        out += u"\r\n";
    };
    line(u"$startdate = ", values[0], u";");
    line(u"$starttime = trim(", values[1], u");");
    line(u"if (!empty($starttime))");
    line(u"{");
    line(u"   $startdate .= ' ';");
    line(u"   $startdate .= $starttime;");
    line(u"}");
    line(u"$enddate = trim(", values[2], u");");
    // An end time without an end date ends on the start day.
    line(u"if (empty($enddate) && !empty(trim(", values[3], u")))");
    line(u"{");
    line(u"   $enddate = trim(", values[0], u");");
    line(u"}");
    line(u"if (!empty($enddate))");
    line(u"{");
    line(u"   $date = array();");
    line(u"   $endtime = trim(", values[3], u");");
    line(u"   if (!empty($endtime))");
    line(u"   {");
    line(u"      $enddate .= ' ';");
    line(u"      $enddate .= $endtime;");
    line(u"   }");
    line(u"   array_push($date, $startdate);");
    line(u"   array_push($date, $enddate);");
    line(u"}");
    line(u"else");
    line(u"{");
    line(u"   $date = $startdate;");
    line(u"}");
}

/// Encodes `$events`; a value JSON cannot hold (such as an infinite number) gives no events
/// instead of an empty statement, which would stop every calendar of the page.
void AppendEventsJson(CString& out)
{
    out += u"   $events_json = json_encode($events, ";
    out += kJsonFlags;
    out += u");\r\n"
           u"   if ($events_json === false)\r\n"
           u"   {\r\n"
           u"      $events_json = '[]';\r\n"
           u"   }\r\n";
}

/// The first character of the separator when it is one byte in UTF-8, as PHP's CSV reader
/// demands (it throws for any other), else ";".
CString CsvFeedSeparator(const CString& separator)
{
    return !separator.IsEmpty() && IsSingleByteSeparator(separator) ? separator.Left(1) : CString(u";");
}

void AppendCsvFeed(const CMarvaneExtension& e, CString& out)
{
    out += u"<?php\r\n"
           u"   $keys = array('name', 'startdate', 'starttime', 'enddate', 'endtime', 'color', 'url');\r\n"
           u"   $events = array();\r\n"
           u"   $id = 1;\r\n"
           u"   try\r\n"
           u"   {\r\n"
           u"      $handle = @fopen('";
    AppendPhpString(out, e.m_strURL);
    out += u"', 'r');\r\n";
    AppendOpenFailure(out, u"$handle");
    // The feed is read whole first: a folder or a failing read then gives no rows instead of a
    // notice in the page, and a byte-order mark is dropped before the first row is split.
    out +=
        u"   if ($handle !== false)\r\n"
        u"   {\r\n"
        u"      $text = (string) @stream_get_contents($handle);\r\n"
        u"      fclose($handle);\r\n"
        u"      $handle = fopen('php://temp', 'r+');\r\n"
        u"      fwrite($handle, substr($text, 0, 3) === \"\\xEF\\xBB\\xBF\" ? substr($text, 3) : $text);\r\n"
        u"      rewind($handle);\r\n"
        u"   }\r\n"
        u"   while ($handle !== false && ($row = fgetcsv($handle, 0, '";
    AppendPhpString(out, CsvFeedSeparator(e.m_strSeparator));
    // No escape character: in RFC 4180 a backslash is text, also before a quote. A row of only
    // white space is skipped as a blank one (one null field) is; short rows are padded so every
    // column exists.
    out += u"', '\"', '')) !== false) \r\n"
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
           u"         {\r\n";
    AppendDateBuilding(out, u"            ",
                       {u"$row[$i]", u"$row[array_search('starttime', $keys)]",
                        u"$row[array_search('enddate', $keys)]", u"$row[array_search('endtime', $keys)]"});
    out += u"            $event['date'] = $date;\r\n"
           u"         }\r\n"
           u"         else\r\n"
           u"         if ($key != 'startdate' && $key != 'enddate' && $key != 'starttime' && $key != "
           u"'endtime')\r\n"
           u"         {\r\n"
           u"            $event[$key] = $row[$i];\r\n"
           u"         }\r\n"
           u"      }\r\n";
    AppendLinkFilter(out, u"      ", u"$event['url']");
    out += u"      $event['id'] = $id;\r\n"
           u"      $event['type'] = 'event';\r\n"
           u"      array_push($events, $event);\r\n"
           u"      $id++;\r\n"
           u"   }\r\n"
           u"   if ($handle !== false)\r\n"
           u"   {\r\n"
           u"      fclose($handle);\r\n"
           u"   }\r\n";
    AppendEventsJson(out);
    out += u"?>\r\n"
           u"      var events = <?php echo $events_json; ?>;\r\n";
}

void AppendMySqlFeed(const CMarvaneExtension& e, CString& out)
{
    out += u"<?php\r\n"
           u"   $mysql_host = '";
    AppendPhpString(out, e.m_strMySQLServer);
    out += u"';\r\n"
           u"   $mysql_user = '";
    AppendPhpString(out, e.m_strMySQLUsername);
    out += u"';\r\n"
           u"   $mysql_password = '";
    AppendPhpString(out, e.m_strMySQLPassword);
    out += u"';\r\n"
           u"   $mysql_database = '";
    AppendPhpString(out, e.m_strMySQLDatabase);
    // Errors are looked at here instead of raised, so a refused connection or a failed query
    // leaves the page whole; PHP's own connection warning would show the server's reply. The
    // server's texts name tables and columns: they go to the web server's log, not the page.
    out += u"';\r\n"
           u"   mysqli_report(MYSQLI_REPORT_OFF);\r\n"
           u"   $db = @mysqli_connect($mysql_host, $mysql_user, $mysql_password);\r\n"
           u"   $result = false;\r\n"
           u"   $sql_error = '';\r\n"
           u"   if ($db)\r\n"
           u"   {\r\n"
           u"      mysqli_select_db($db, $mysql_database);\r\n"
           u"      mysqli_set_charset($db, 'utf8mb4');\r\n"
           u"      $sql = \"SELECT * FROM `";
    // The query is a PHP double-quoted string: the table name and the designer's filter are
    // escaped for it, so they reach the server exactly as written.
    CString table;
    AppendSqlIdentifier(table, e.m_strMySQLTable);
    AppendPhpDoubleQuotedString(out, table);
    out += u'`';
    if (!e.m_strMySQLFilter.IsEmpty())
    {
        out += u" WHERE ";
        AppendPhpDoubleQuotedString(out, e.m_strMySQLFilter);
    }
    out += u"\";\r\n"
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
           u"   {\r\n";
    AppendDateBuilding(out, u"      ",
                       {u"$row['startdate'] ?? ''", u"$row['starttime'] ?? ''", u"$row['enddate'] ?? ''",
                        u"$row['endtime'] ?? ''"});
    out += u"      $url = $row['url'] ?? '';\r\n";
    AppendLinkFilter(out, u"      ", u"$url");
    out += u"      $event = array(\r\n"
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
           u"   }\r\n";
    AppendEventsJson(out);
    // A failed query is still told in the browser's console, without the server's text.
    out +=
        u"?>\r\n"
        u"      var events = <?php echo $events_json; ?>;\r\n"
        u"<?php if ($sql_error !== '') echo \"      console.error(\\\"SQL QUERY ERROR\\\");\\r\\n\"; ?>\r\n";
}

void AppendJsonFeed(const CMarvaneExtension& e, CString& out)
{
    out += u"<?php\r\n"
           u"   try\r\n"
           u"   {\r\n"
           u"      $events_json = @file_get_contents('";
    AppendPhpString(out, e.m_strURL);
    out += u"');\r\n";
    AppendOpenFailure(out, u"$events_json");
    // Decoded and encoded again: whatever the file holds, the page gets a JSON array. A
    // byte-order mark is dropped and invalid UTF-8 substituted, so such files still decode.
    // In an event the widget's properties hold only texts (an id may be a number, a date a pair
    // of texts), so no array or object can turn into a link; a "__proto__" key would set the
    // event's prototype in the page's literal and is dropped.
    out += u"   if (is_string($events_json) && substr($events_json, 0, 3) === \"\\xEF\\xBB\\xBF\")\r\n"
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
           u"      }\r\n";
    out += u"      if (isset($event->url))\r\n"
           u"      {\r\n";
    AppendLinkFilter(out, u"         ", u"$event->url");
    out += u"      }\r\n"
           u"   }\r\n";
    AppendEventsJson(out);
    out += u"?>\r\n"
           u"   var events = <?php echo $events_json; ?>;\r\n";
}
} // namespace

void AppendServerFeed(const CMarvaneExtension& e, CString& out)
{
    out.Preallocate(out.GetLength() + 4096);
    switch (e.m_nDataSource)
    {
    case kSourceCsvOnline:
        AppendCsvFeed(e, out);
        break;
    case kSourceMySql:
        AppendMySqlFeed(e, out);
        break;
    case kSourceJson:
        AppendJsonFeed(e, out);
        break;
    default:
        break;
    }
}
