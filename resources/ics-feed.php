// $feed, set above, is the address of the calendar's feed.
// Kalo Calendar: this calendar's iCalendar feed, fetched here on the web server and kept in a
// cache that the server does not serve. The feed's address is in this file alone, which the
// server runs and never sends.
ini_set('display_errors', '0');
$cache = rtrim(sys_get_temp_dir(), '/\\') . '/kalo-calendar-' . hash('sha256', $feed) . '.ics';

// Why the feed could not be had, for the server's log: never with the address itself.
function kalo_reason($reason, $url)
{
   return str_replace($url, 'the feed', preg_replace('/^[a-z_]+\(.*?\): /', '', $reason));
}

// An address given by a redirect, made whole from the one that gave it.
function kalo_resolve($base, $location)
{
   if (preg_match('/^[a-z][a-z0-9+.-]*:/i', $location))
   {
      return $location;
   }
   $parts = parse_url($base);
   $origin = $parts['scheme'] . '://' . $parts['host'] . (isset($parts['port']) ? ':' . $parts['port'] : '');
   if (substr($location, 0, 2) === '//')
   {
      return $parts['scheme'] . ':' . $location;
   }
   if (substr($location, 0, 1) === '/')
   {
      return $origin . $location;
   }
   $path = isset($parts['path']) ? $parts['path'] : '/';
   return $origin . substr($path, 0, strrpos($path, '/') + 1) . $location;
}

// The seconds of an RFC 5545 duration (P1W, PT1H, P1DT12H), or null for none.
function kalo_duration($text)
{
   if (!preg_match('/^\+?P(?:(\d+)W)?(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)S)?)?$/i', trim($text), $m)
      || trim($text, "+Pp \t") === '')
   {
      return null;
   }
   $m = array_pad($m, 6, '0');
   return ((((int)$m[1] * 7 + (int)$m[2]) * 24 + (int)$m[3]) * 60 + (int)$m[4]) * 60 + (int)$m[5];
}

// How long a copy of the feed is reused: its REFRESH-INTERVAL, else its X-PUBLISHED-TTL, else
// 15 minutes, read before its first component; kept between a minute and a week.
function kalo_refresh($head)
{
   $head = preg_split('/^BEGIN:(?!VCALENDAR)/mi', $head, 2)[0];
   foreach (array('REFRESH-INTERVAL', 'X-PUBLISHED-TTL') as $name)
   {
      if (preg_match('/^' . $name . '(?:;[^:\r\n]*)?:([^\r\n]*)/mi', $head, $m))
      {
         $seconds = kalo_duration($m[1]);
         if ($seconds !== null)
         {
            return max(60, min(604800, $seconds));
         }
      }
   }
   return 900;
}

// Fetches the feed into the file $body: an array of the answer's status, ETag and Last-Modified,
// or the reason it failed. A copy held already is asked for again only when it changed.
function kalo_fetch($url, $body, $etag, $modified)
{
   $deadline = microtime(true) + 10;
   for ($redirects = 0; ; ++$redirects)
   {
      // A webcal address names the feed served over https.
      if (preg_match('/^webcal:/i', $url))
      {
         $url = 'https:' . substr($url, 7);
      }
      if (!preg_match('/^https?:\/\/[^\/]/i', $url))
      {
         return $redirects === 0 ? 'is no http or https address' : 'redirects to an address that is no http or https one';
      }
      $left = $deadline - microtime(true);
      if ($left <= 0)
      {
         return 'took more than 10 s';
      }
      $headers = "Accept: text/calendar, */*;q=0.1\r\n";
      if ($etag !== '')
      {
         $headers .= 'If-None-Match: ' . $etag . "\r\n";
      }
      if ($modified !== '')
      {
         $headers .= 'If-Modified-Since: ' . $modified . "\r\n";
      }
      $context = stream_context_create(array('http' => array(
         'method' => 'GET', 'header' => $headers, 'user_agent' => 'Kalo Calendar', 'protocol_version' => 1.1,
         'timeout' => min(5, $left), 'follow_location' => 0, 'ignore_errors' => true)));
      $stream = @fopen($url, 'rb', false, $context);
      if ($stream === false)
      {
         $error = error_get_last();
         return 'could not be fetched: ' . ($error ? kalo_reason($error['message'], $url) : 'no answer');
      }
      $meta = stream_get_meta_data($stream);
      $status = 0;
      $answer = array('etag' => '', 'modified' => '', 'location' => '');
      foreach ($meta['wrapper_data'] as $line)
      {
         if (preg_match('/^HTTP\/\S+\s+(\d{3})/', $line, $m))
         {
            $status = (int)$m[1];
         }
         else if (preg_match('/^(ETag|Last-Modified|Location):\s*(.*?)\s*$/i', $line, $m))
         {
            $answer[strtolower($m[1]) === 'last-modified' ? 'modified' : strtolower($m[1])] = $m[2];
         }
      }
      if ($status >= 300 && $status < 400 && $status !== 304 && $answer['location'] !== '')
      {
         fclose($stream);
         if ($redirects === 5)
         {
            return 'redirects more than 5 times';
         }
         $url = kalo_resolve($url, $answer['location']);
         continue;
      }
      if ($status === 304)
      {
         fclose($stream);
         $answer['status'] = 304;
         return $answer;
      }
      if ($status !== 200)
      {
         fclose($stream);
         return 'answered with the status ' . $status;
      }
      $out = fopen($body, 'wb');
      $size = 0;
      while (!feof($stream))
      {
         $left = $deadline - microtime(true);
         if ($left <= 0)
         {
            break;
         }
         stream_set_timeout($stream, (int)ceil($left));
         $part = fread($stream, 65536);
         $info = stream_get_meta_data($stream);
         if ($part === false || $info['timed_out'])
         {
            $left = 0;
            break;
         }
         $size += strlen($part);
         if ($size > 20971520)
         {
            break;
         }
         fwrite($out, $part);
      }
      fclose($out);
      fclose($stream);
      if ($left <= 0)
      {
         return 'took more than 10 s';
      }
      if ($size > 20971520)
      {
         return 'is larger than 20 MB';
      }
      $answer['status'] = 200;
      return $answer;
   }
}

// Whether the file holds a whole iCalendar text: from BEGIN:VCALENDAR to END:VCALENDAR.
function kalo_is_calendar($file)
{
   $in = fopen($file, 'rb');
   $head = fread($in, 65536);
   fseek($in, max(0, fstat($in)['size'] - 1024));
   $tail = fread($in, 1024);
   fclose($in);
   return preg_match('/^(?:\xEF\xBB\xBF)?\s*BEGIN:VCALENDAR\r?\n/i', $head) === 1
      && preg_match('/\nEND:VCALENDAR\s*$/i', "\n" . $tail) === 1;
}

// The copy's first line: what revalidates it and how long it is reused.
function kalo_header($file)
{
   $in = @fopen($file, 'rb');
   $line = $in ? fgets($in) : false;
   if ($in)
   {
      fclose($in);
   }
   $header = $line === false ? null : json_decode($line, true);
   return is_array($header) ? $header : null;
}

// Fetches the feed when the copy is older than its refresh time, and replaces the copy with a
// good new one; a failure leaves the copy, which is then reused for another refresh time.
function kalo_refresh_copy($feed, $cache)
{
   clearstatcache();
   $header = kalo_header($cache);
   if ($header !== null && time() - filemtime($cache) < $header['refresh'])
   {
      return;
   }
   $body = tempnam(dirname($cache), 'kalo-calendar-');
   if ($body === false)
   {
      error_log('Kalo Calendar: ' . basename(__FILE__) . ': no copy of the feed can be written in ' . dirname($cache));
      return;
   }
   $answer = kalo_fetch($feed, $body, $header ? $header['etag'] : '', $header ? $header['modified'] : '');
   if (is_array($answer) && $answer['status'] === 200 && !kalo_is_calendar($body))
   {
      $answer = 'gave no iCalendar text from BEGIN:VCALENDAR to END:VCALENDAR';
   }
   if (is_array($answer) && $answer['status'] === 200)
   {
      $in = fopen($body, 'rb');
      $refresh = kalo_refresh(fread($in, 65536));
      rewind($in);
      $copy = tempnam(dirname($cache), 'kalo-calendar-');
      $out = fopen($copy, 'wb');
      fwrite($out, json_encode(array('etag' => $answer['etag'], 'modified' => $answer['modified'],
         'refresh' => $refresh), JSON_UNESCAPED_SLASHES) . "\n");
      $copied = stream_copy_to_stream($in, $out);
      fclose($in);
      if (fclose($out) && $copied === filesize($body) && rename($copy, $cache))
      {
         $copy = null;
      }
      else
      {
         error_log('Kalo Calendar: ' . basename(__FILE__) . ': the copy of the feed could not be written in ' . dirname($cache));
      }
      if ($copy !== null)
      {
         @unlink($copy);
      }
   }
   else if (is_array($answer))
   {
      touch($cache); // not changed since the copy was made
   }
   else
   {
      error_log('Kalo Calendar: ' . basename(__FILE__) . ': the feed ' . $answer . '; '
         . ($header !== null ? 'the last good copy is served' : 'the calendar shows no events'));
      if ($header !== null)
      {
         touch($cache);
      }
   }
   @unlink($body);
}

// One visit refreshes the copy while the others serve the copy they find; with none yet they
// wait for it.
$lock = @fopen($cache . '.lock', 'c');
if ($lock !== false)
{
   if (flock($lock, LOCK_EX | LOCK_NB) || (!is_file($cache) && flock($lock, LOCK_EX)))
   {
      kalo_refresh_copy($feed, $cache);
      flock($lock, LOCK_UN);
   }
   fclose($lock);
}
else
{
   error_log('Kalo Calendar: ' . basename(__FILE__) . ': no cache can be kept in ' . dirname($cache));
}

$copy = @fopen($cache, 'rb');
if ($copy === false || fgets($copy) === false)
{
   http_response_code(503);
   header('Cache-Control: no-store');
   exit;
}
header('Content-Type: text/calendar; charset=utf-8');
header('Cache-Control: no-cache');
header('X-Content-Type-Options: nosniff');
header('Content-Length: ' . (fstat($copy)['size'] - ftell($copy)));
fpassthru($copy);
fclose($copy);
