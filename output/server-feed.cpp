#include "output/server-feed.h"

#include "core/extension.h"
#include "core/number-text.h"
#include "output/escape.h"
#include "output/event-import.h"
#include "output/subscription.h"

#include <array>
#include <optional>

namespace
{
using namespace std::string_view_literals;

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

// What the page's PHP reads at the most: the bytes of a CSV or JSON file and the events of any
// source. Under PHP's usual memory limit (128 MB) the page then always comes out whole.
constexpr char16_t kMaxFeedBytes[] = u"4194304";
constexpr char16_t kMaxFeedBytesAndOne[] = u"4194305";
constexpr char16_t kMaxFeedEvents[] = u"50000";
constexpr char16_t kMaxFeedEventsAndOne[] = u"50001";

/// The feed's first lines: the events' JSON begun, and no failure yet.
void AppendFeedStart(CString& out)
{
    out += u"   $events_json = '[';\r\n"
           u"   $events_error = '';\r\n";
}

/// PHP that logs `reason` (a PHP expression) for the web server's error log and keeps `console`
/// for the page's one line in the browser's console, which tells that something failed but
/// never the server, user, path or query.
void AppendFeedFailure(CString& out, std::u16string_view indent, std::u16string_view console,
                       std::u16string_view reason)
{
    out += indent;
    out += u"error_log('Kalo Calendar: ' . ";
    out += reason;
    out += u");\r\n";
    out += indent;
    out += u"$events_error = '";
    out += console;
    out += u"';\r\n";
}

/// PHP that counts an event left out of a JSON file and keeps the first reason.
constexpr char16_t kJsonEventLeftOut[] =
    u"$left_out_reason = $left_out++ === 0 ? json_last_error_msg() : $left_out_reason;";

/// PHP that adds the event in `$event` to the events' JSON, each encoded alone: a value JSON
/// cannot hold (such as an infinite number) drops that event instead of the others, and then
/// runs `failure` (a PHP statement) when one is given.
void AppendEventJson(CString& out, std::u16string_view indent, std::u16string_view failure = {})
{
    out += indent;
    out += u"$event_json = json_encode($event, ";
    out += kJsonFlags;
    out += u");\r\n";
    out += indent;
    out += u"if ($event_json !== false)\r\n";
    out += indent;
    out += u"{\r\n";
    out += indent;
    out += u"   $events_json .= ($events_json === '[' ? '' : ',') . $event_json;\r\n";
    out += indent;
    out += u"}\r\n";
    if (failure.empty())
        return;
    out += indent;
    out += u"else\r\n";
    out += indent;
    out += u"{\r\n";
    out += indent;
    out += u"   ";
    out += failure;
    out += u"\r\n";
    out += indent;
    out += u"}\r\n";
}

/// PHP that stops the loop over events when `count` (a PHP expression) is past the cap.
void AppendEventCap(CString& out, std::u16string_view indent, std::u16string_view count)
{
    out += indent;
    out += u"if (";
    out += count;
    out += u" > ";
    out += kMaxFeedEvents;
    out += u")\r\n";
    out += indent;
    out += u"{\r\n";
    CString deeper(indent);
    deeper += u"   ";
    AppendFeedFailure(out, deeper.view(), u"TOO MANY EVENTS",
                      (CString(u"'the source holds more than ") + kMaxFeedEvents +
                       u" events; the calendar shows the first " + kMaxFeedEvents + u"'")
                          .view());
    out += deeper;
    out += u"break;\r\n";
    out += indent;
    out += u"}\r\n";
}

/// The events' JSON ended and printed as `events`, the last line indented by `indent`, then the
/// console's line when the feed failed.
void AppendFeedEnd(CString& out, std::u16string_view indent)
{
    out += u"   $events_json .= ']';\r\n"
           u"?>\r\n";
    out += indent;
    out += u"var events = <?php echo $events_json; ?>;\r\n"
           u"<?php if ($events_error !== '') echo \"      console.error(\\\"\" . $events_error . "
           u"\"\\\");\\r\\n\"; "
           u"?>\r\n";
}

/// PHP that reads at most one byte more than the cap from the address into `$text`, or logs
/// why it cannot (`console` for the console): the error log gets PHP's own reason, the page
/// none of PHP's warnings. PHP throws for an empty path or one with a null byte instead of
/// failing, and reads a folder as empty with a notice.
void AppendFeedRead(CString& out, const CString& url, std::u16string_view console)
{
    out += u"   $text = false;\r\n"
           u"   error_clear_last();\r\n"
           u"   try\r\n"
           u"   {\r\n"
           u"      $handle = @fopen('";
    AppendPhpString(out, url);
    out += u"', 'r');\r\n"
           u"      if ($handle !== false)\r\n"
           u"      {\r\n"
           u"         $text = @stream_get_contents($handle, ";
    out += kMaxFeedBytesAndOne;
    out += u");\r\n"
           u"         fclose($handle);\r\n"
           u"      }\r\n"
           u"   }\r\n"
           u"   catch (Throwable $error)\r\n"
           u"   {\r\n"
           u"      $text = false;\r\n"
           u"   }\r\n"
           u"   $reason = error_get_last();\r\n"
           u"   if (!is_string($text) || ($text === '' && $reason !== null))\r\n"
           u"   {\r\n";
    AppendFeedFailure(out, u"      ", console,
                      u"($reason ? $reason['message'] : 'the events file cannot be opened')");
    out += u"      $text = '';\r\n"
           u"   }\r\n"
           u"   $too_large = strlen($text) > ";
    out += kMaxFeedBytes;
    out += u";\r\n"
           u"   if ($too_large)\r\n"
           u"   {\r\n";
    AppendFeedFailure(out, u"      ", u"EVENTS FILE TOO LARGE",
                      (CString(u"'the events file is larger than ") + kMaxFeedBytes +
                       u" bytes; the calendar shows the events of its first " + kMaxFeedBytes + u" bytes'")
                          .view());
    out += u"      $text = substr($text, 0, ";
    out += kMaxFeedBytes;
    out += u");\r\n"
           u"   }\r\n";
}

/// PHP that cuts `$text`, read only in part, after its last line end, so that no row is cut.
void AppendCutAtLastLineEnd(CString& out, std::u16string_view indent)
{
    out += indent;
    out += u"if ($too_large)\r\n";
    out += indent;
    out += u"{\r\n";
    out += indent;
    out += u"   $end = max(strrpos($text, \"\\n\"), strrpos($text, \"\\r\"));\r\n";
    out += indent;
    out += u"   $text = $end === false ? '' : substr($text, 0, $end + 1);\r\n";
    out += indent;
    out += u"}\r\n";
}

/// PHP that makes `$text`, the CSV file's bytes, UTF-8 as the local CSV reader decodes a file:
/// UTF-16 in either byte order after its mark, UTF-8 after its mark or when it is valid UTF-8,
/// Windows-1252 otherwise; lines that end in a carriage return alone end in a line feed.
void AppendCsvDecoding(CString& out)
{
    // UTF-16 goes through JSON's \u escapes, with PHP's own string functions alone: a unit of
    // a surrogate pair without its other half becomes U+FFFD, as locally.
    out += u"   $mark = substr($text, 0, 2);\r\n"
           u"   if ($mark === \"\\xFF\\xFE\" || $mark === \"\\xFE\\xFF\")\r\n"
           u"   {\r\n"
           u"      $text = substr($text, 2, (strlen($text) - 2) & ~1);\r\n"
           u"      if ($mark === \"\\xFF\\xFE\")\r\n"
           u"      {\r\n"
           u"         $text = preg_replace('/(.)(.)/s', '$2$1', $text);\r\n"
           u"      }\r\n"
           u"      if ($text !== '')\r\n"
           u"      {\r\n"
           u"         $text = '\\\\u' . substr(chunk_split(bin2hex($text), 4, '\\\\u'), 0, -2);\r\n"
           u"         $text = preg_replace('/\\\\\\\\ud[89ab][0-9a-f]{2}(?!\\\\\\\\ud[c-f])|"
           u"(?<!\\\\\\\\ud[89ab][0-9a-f]{2})\\\\\\\\ud[c-f][0-9a-f]{2}/i', '\\\\ufffd', $text);\r\n"
           u"         $text = (string) json_decode('\"' . $text . '\"');\r\n"
           u"      }\r\n";
    AppendCutAtLastLineEnd(out, u"      ");
    out += u"   }\r\n"
           u"   else\r\n"
           u"   {\r\n";
    // Cut before the check, so that a character cut at the end does not make UTF-8 look like
    // something else.
    AppendCutAtLastLineEnd(out, u"      ");
    out += u"      if (substr($text, 0, 3) === \"\\xEF\\xBB\\xBF\")\r\n"
           u"      {\r\n"
           u"         $text = substr($text, 3);\r\n"
           u"      }\r\n"
           u"      else if (preg_match('//u', $text) !== 1)\r\n"
           u"      {\r\n"
           u"         $text = strtr($text, array(";
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
    {
        static constexpr char16_t kHex[] = u"0123456789ABCDEF";
        out += byte % 8 == 0 ? u"\r\n            " : u" ";
        out += u"\"\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
        out += u"\" => \"\\u{";
        const unsigned c = Windows1252ToUnicode(static_cast<unsigned char>(byte));
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(c >> shift) & 15];
        out += byte == 0xFF ? u"}\"" : u"}\",";
    }
    out += u"));\r\n"
           u"      }\r\n"
           u"   }\r\n"
           u"   if (strpos($text, \"\\n\") === false)\r\n"
           u"   {\r\n"
           u"      $text = str_replace(\"\\r\", \"\\n\", $text);\r\n"
           u"   }\r\n";
}

/// The first character of the separator when it is one byte in UTF-8, as PHP's CSV reader
/// demands (it throws for any other), else ";".
CString CsvFeedSeparator(const CString& separator)
{
    return !separator.IsEmpty() && IsSingleByteSeparator(separator) ? separator.Left(1) : CString(u";");
}

// The readings below set $events_json (its "]" still to come) and $events_error, and give the
// indent of the page's line of events.
std::u16string_view AppendCsvFeed(const CMarvaneExtension& e, CString& out)
{
    out += u"   $keys = array('name', 'startdate', 'starttime', 'enddate', 'endtime', 'color', 'url');\r\n";
    AppendFeedStart(out);
    out += u"   $id = 1;\r\n";
    AppendFeedRead(out, e.m_strURL, u"CSV FILE ERROR");
    AppendCsvDecoding(out);
    // PHP's CSV reader reads the text from a temporary stream, which keeps a large one on disk.
    out += u"   $handle = fopen('php://temp', 'r+');\r\n"
           u"   fwrite($handle, $text);\r\n"
           u"   $text = '';\r\n"
           u"   rewind($handle);\r\n"
           u"   while (($row = fgetcsv($handle, 0, '";
    AppendPhpString(out, CsvFeedSeparator(e.m_strSeparator));
    // No escape character: in RFC 4180 a backslash is text, also before a quote. A row of only
    // white space is skipped as a blank one (one null field) is; short rows are padded so every
    // column exists.
    out += u"', '\"', '')) !== false) \r\n"
           u"   {\r\n"
           u"      if (trim(implode('', $row)) === '')\r\n"
           u"      {\r\n"
           u"         continue;\r\n"
           u"      }\r\n";
    AppendEventCap(out, u"      ", u"$id");
    out += u"      $row = array_pad($row, count($keys), '');\r\n"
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
           u"      $event['type'] = 'event';\r\n";
    AppendEventJson(out, u"      ");
    out += u"      $id++;\r\n"
           u"   }\r\n"
           u"   fclose($handle);\r\n";
    return u"      ";
}

std::u16string_view AppendMySqlFeed(const CMarvaneExtension& e, CString& out)
{
    out += u"   $mysql_host = '";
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
    out += u"';\r\n";
    AppendFeedStart(out);
    // Errors are looked at here instead of raised, so a refused connection or a failed query
    // leaves the page whole; PHP's own connection warning would show the server's reply. The
    // server's texts name tables and columns: they go to the web server's log, not the page.
    // A server that does not answer holds the page for the timeouts at the most.
    out += u"   mysqli_report(MYSQLI_REPORT_OFF);\r\n"
           u"   $db = mysqli_init();\r\n"
           u"   mysqli_options($db, MYSQLI_OPT_CONNECT_TIMEOUT, 5);\r\n"
           u"   mysqli_options($db, MYSQLI_OPT_READ_TIMEOUT, 10);\r\n"
           u"   if (!@mysqli_real_connect($db, $mysql_host, $mysql_user, $mysql_password))\r\n"
           u"   {\r\n";
    AppendFeedFailure(out, u"      ", u"SQL CONNECTION ERROR",
                      u"'SQL CONNECTION ERROR: ' . mysqli_connect_error()");
    out += u"      $db = false;\r\n"
           u"   }\r\n"
           u"   $result = false;\r\n"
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
    // One row more than the cap tells that there were more.
    out += u" LIMIT ";
    out += kMaxFeedEventsAndOne;
    out += u"\";\r\n"
           u"      $result = mysqli_query($db, $sql);\r\n"
           u"      if ($result === false)\r\n"
           u"      {\r\n";
    AppendFeedFailure(out, u"         ", u"SQL QUERY ERROR", u"'SQL QUERY ERROR: ' . mysqli_error($db)");
    out += u"      }\r\n"
           u"   }\r\n"
           u"   $id = 1;\r\n"
           u"   while ($result && ($row = mysqli_fetch_array($result, MYSQLI_ASSOC)))\r\n"
           u"   {\r\n";
    AppendEventCap(out, u"      ", u"$id");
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
           u"      'type' => 'event');\r\n";
    AppendEventJson(out, u"      ");
    out += u"      $id++;\r\n"
           u"   }\r\n"
           u"   if ($db)\r\n"
           u"   {\r\n"
           u"      mysqli_close($db);\r\n"
           u"   }\r\n";
    return u"      ";
}

/// PHP that cleans `$event`, one decoded element of the JSON file's array. In an event the
/// widget's properties hold only texts (an id may be a number, a date a pair of texts), so no
/// array or object can turn into a link; a "__proto__" key would set the event's prototype in
/// the page's literal and is dropped.
void AppendJsonEventCleaning(CString& out, std::u16string_view indent)
{
    const auto line = [&](std::u16string_view text)
    {
        out += indent;
        out += text;
        out += u"\r\n";
    };
    line(u"if (is_object($event))");
    line(u"{");
    line(u"   unset($event->__proto__);");
    line(u"   foreach (array('id', 'name', 'date', 'color', 'type', 'url') as $key)");
    line(u"   {");
    line(u"      $value = property_exists($event, $key) ? $event->$key : '';");
    line(u"      if (!is_string($value) && !($key == 'id' && is_int($value)) && !($key == 'date' && "
         u"is_array($value) && count($value) == 2 && is_string($value[0]) && is_string($value[1])))");
    line(u"      {");
    line(u"         $event->$key = '';");
    line(u"      }");
    line(u"   }");
    line(u"   if (isset($event->url))");
    line(u"   {");
    CString deeper(indent);
    deeper += u"      ";
    AppendLinkFilter(out, deeper.view(), u"$event->url");
    line(u"   }");
    line(u"}");
}

std::u16string_view AppendJsonFeed(const CMarvaneExtension& e, CString& out)
{
    AppendFeedStart(out);
    AppendFeedRead(out, e.m_strURL, u"JSON FILE ERROR");
    // The array is split into its elements here and each decoded alone, so the memory an
    // element takes is never taken for the whole file, and an element PHP cannot decode (a
    // surrogate escape without its other half, a key that starts with a null character) is
    // dropped alone. Strings are passed over whole, so no bracket or comma inside one counts. A
    // byte-order mark is dropped and invalid UTF-8 substituted, so such files still decode.
    out += u"   if (substr($text, 0, 3) === \"\\xEF\\xBB\\xBF\")\r\n"
           u"   {\r\n"
           u"      $text = substr($text, 3);\r\n"
           u"   }\r\n"
           u"   $length = strlen($text);\r\n"
           u"   $at = strspn($text, \" \\t\\r\\n\");\r\n"
           u"   if ($at < $length && $text[$at] === '[')\r\n"
           u"   {\r\n"
           u"      $count = 0;\r\n"
           u"      $left_out = 0;\r\n"
           u"      $depth = 0;\r\n"
           u"      $start = ++$at;\r\n"
           u"      while ($at < $length && ($at += strcspn($text, '\"[]{},', $at)) < $length)\r\n"
           u"      {\r\n"
           u"         $c = $text[$at++];\r\n"
           u"         if ($c === '\"')\r\n"
           u"         {\r\n"
           u"            while ($at < $length && ($at += strcspn($text, '\"\\\\', $at)) < $length && "
           u"$text[$at] === '\\\\')\r\n"
           u"            {\r\n"
           u"               $at += 2;\r\n"
           u"            }\r\n"
           u"            $at++;\r\n"
           u"            continue;\r\n"
           u"         }\r\n"
           u"         if ($c === '[' || $c === '{')\r\n"
           u"         {\r\n"
           u"            $depth++;\r\n"
           u"            continue;\r\n"
           u"         }\r\n"
           u"         if ($depth > 0)\r\n"
           u"         {\r\n"
           u"            $depth -= $c === ',' ? 0 : 1;\r\n"
           u"            continue;\r\n"
           u"         }\r\n"
           u"         $element = trim(substr($text, $start, $at - 1 - $start));\r\n"
           u"         $start = $at;\r\n"
           u"         if ($element !== '')\r\n"
           u"         {\r\n";
    AppendEventCap(out, u"            ", u"++$count");
    out += u"            $event = json_decode($element, false, 512, JSON_INVALID_UTF8_SUBSTITUTE);\r\n"
           u"            if ($event === null && json_last_error() !== JSON_ERROR_NONE)\r\n"
           u"            {\r\n"
           u"               ";
    out += kJsonEventLeftOut;
    out += u"\r\n"
           u"            }\r\n"
           u"            else\r\n"
           u"            {\r\n";
    AppendJsonEventCleaning(out, u"               ");
    AppendEventJson(out, u"               ", kJsonEventLeftOut);
    out += u"            }\r\n"
           u"         }\r\n"
           u"         if ($c !== ',')\r\n"
           u"         {\r\n"
           u"            break;\r\n"
           u"         }\r\n"
           u"      }\r\n"
           u"      if ($left_out > 0)\r\n"
           u"      {\r\n";
    AppendFeedFailure(
        out, u"         ", u"JSON FILE ERROR",
        u"$left_out . ' events of the JSON file are left out, the first as ' . $left_out_reason");
    out += u"      }\r\n"
           u"   }\r\n"
           u"   else if ($events_error === '')\r\n"
           u"   {\r\n";
    AppendFeedFailure(out, u"      ", u"JSON FILE ERROR",
                      u"'the JSON file does not hold an array of events'");
    out += u"   }\r\n"
           u"   $text = '';\r\n";
    return u"   ";
}

// The reading of the calendar's online source, after "<?php"; the indent of the page's line of
// events, or nothing for another source, which reads nothing.
std::optional<std::u16string_view> AppendFeedReading(const CMarvaneExtension& e, CString& out)
{
    switch (e.m_nDataSource)
    {
    case kSourceCsvOnline:
        out += u"<?php\r\n";
        return AppendCsvFeed(e, out);
    case kSourceMySql:
        out += u"<?php\r\n";
        return AppendMySqlFeed(e, out);
    case kSourceJson:
        out += u"<?php\r\n";
        return AppendJsonFeed(e, out);
    default:
        return std::nullopt;
    }
}
} // namespace

void AppendServerFeed(const CMarvaneExtension& e, CString& out)
{
    out.Preallocate(out.GetLength() + 4096);
    if (const std::optional<std::u16string_view> indent = AppendFeedReading(e, out))
        AppendFeedEnd(out, *indent);
}

CString SubscriptionScript(const CMarvaneExtension& e, const CResourceModule& module)
{
    const CResourceEntry* code = FindResourceIn(module, u"PHP", u"KALO-CALENDAR-SUBSCRIPTION.PHP");
    CString script;
    if (!code || !AppendFeedReading(e, script))
        return CString();
    script += u"   $events_json .= ']';\r\n   $calendar_name = '"sv;
    AppendPhpString(script, SubscriptionName(e));
    script += u"';\r\n   $calendar_number = "sv;
    AppendInt(script, e.m_nID);
    script += u";\r\n"sv;
    script += CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(code->data), code->size));
    return script;
}
